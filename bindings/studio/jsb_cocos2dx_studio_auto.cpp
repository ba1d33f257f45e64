// Registration of the studio classes: the class table and the method tables
// (jsb_cocos2dx_studio_classes.inc, jsb_cocos2dx_studio_methods.inc)
// turned into script classes on `ccs` by the shared module tables
// (jsb_module_tables.h). The natives of the rows live beside them in
// jsb_cocos2dx_studio_auto_<group>.cpp.
#include "jsb_cocos2dx_studio_auto.h"

#include "jsb_module_tables.h"
#include "jsb_toolkit.h"
#include "studio/CocoStudio.h"

// The first pass over the method list declares each native it names, so that kMethodRows below can
// take their addresses. The natives themselves are defined in the group files. The same list is
// read a second time at kMethodRows to build the rows.
#define LV_STUDIO_METHOD LV_MODULE_DECLARE_NATIVE
#include "jsb_cocos2dx_studio_methods.inc"
#undef LV_STUDIO_METHOD

// The render component's constructor takes a node and a name as well.
bool js_cocos2dx_studio_ComRender_constructor(JSContext* cx, unsigned argc, JS::Value* vp);

namespace {

// A class with a constructor row of its own uses it; the others construct
// by their kind.
struct StudioConstruction : jsb::ModuleConstruction {
    // The constructor for class T with the given kind is chosen at compile time.
    // LV_MODULE_CLASS_ROW_OF passes StudioConstruction in, so every class row asks this function
    // for its constructor.
    template <class T, int kind>
    static constexpr JSNative constructor() {
        // Only ComRender gets the constructor declared above, which accepts either no arguments or
        // a node and a name. Every other class falls back to the shared construction for its kind.
        if constexpr (std::is_same<T, cocostudio::ComRender>::value)
            return js_cocos2dx_studio_ComRender_constructor;
        else
            return jsb::ModuleConstruction::constructor<T, kind>();
    }
};

// One row per LV_STUDIO_CLASS entry in the class list, each built through StudioConstruction.
const jsb::ModuleClassRow kClassRows[] = {
#define LV_STUDIO_CLASS(...) LV_MODULE_CLASS_ROW_OF(StudioConstruction, __VA_ARGS__),
#include "jsb_cocos2dx_studio_classes.inc"
#undef LV_STUDIO_CLASS
};
// The count must match the forty prototype globals at the end of this file and the header's "forty
// classes". Adding or removing an entry in the class list breaks the build until this number is
// changed.
static_assert(sizeof(kClassRows) / sizeof(kClassRows[0]) == 40, "the studio module registers forty classes");

// Unlike kClassRows, this array is closed by an end row after the last method from the list.
const jsb::ModuleMethodRow kMethodRows[] = {
#define LV_STUDIO_METHOD(...) LV_MODULE_METHOD_ROW(__VA_ARGS__),
#include "jsb_cocos2dx_studio_methods.inc"
#undef LV_STUDIO_METHOD
    LV_MODULE_END_ROW};

// Both registerAll and the class table read this one instance.
const jsb::ModuleTables& tables() {
    // As a function-local static, it is built on the first call rather than at program start, and
    // later calls return the same object.
    static const jsb::ModuleTables t("ccs", kClassRows, kMethodRows);
    return t;
}

} // namespace

// The classes go onto `ccs` in the order the shared tables choose.
void js_cocos2dx_studio_registerAll(JSContext* cx, JS::HandleObject global) { tables().registerAll(cx, global); }

// Returned by value, so each call gets its own vector.
std::vector<JSBStudioClassInfo> jsb_studio_class_table() { return tables().classInfo(); }

// --- the named prototype globals other binding modules read

#define LV_STUDIO_PROTOTYPE_GLOBAL(Class, Native) \
    const JSBPrototypeRef js_cocos2dx_studio_##Class##_proto(typeid(Native));
// Each line defines a global named js_cocos2dx_studio_<Class>_proto, keyed by the typeid of the
// native type. For example, this line yields js_cocos2dx_studio_Frame_proto built from
// typeid(cocostudio::timeline::Frame). The first argument must spell the name other modules read,
// and the second must be the exact native type.
LV_STUDIO_PROTOTYPE_GLOBAL(Frame, cocostudio::timeline::Frame)
LV_STUDIO_PROTOTYPE_GLOBAL(ScaleFrame, cocostudio::timeline::ScaleFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(ProcessBase, cocostudio::ProcessBase)
LV_STUDIO_PROTOTYPE_GLOBAL(Tween, cocostudio::Tween)
LV_STUDIO_PROTOTYPE_GLOBAL(ComAudio, cocostudio::ComAudio)
LV_STUDIO_PROTOTYPE_GLOBAL(ActionTimeline, cocostudio::timeline::ActionTimeline)
LV_STUDIO_PROTOTYPE_GLOBAL(InnerActionFrame, cocostudio::timeline::InnerActionFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(ActionTimelineData, cocostudio::timeline::ActionTimelineData)
LV_STUDIO_PROTOTYPE_GLOBAL(MovementData, cocostudio::MovementData)
LV_STUDIO_PROTOTYPE_GLOBAL(ArmatureDataManager, cocostudio::ArmatureDataManager)
LV_STUDIO_PROTOTYPE_GLOBAL(ColorFrame, cocostudio::timeline::ColorFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(ZOrderFrame, cocostudio::timeline::ZOrderFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(Timeline, cocostudio::timeline::Timeline)
LV_STUDIO_PROTOTYPE_GLOBAL(ColliderBody, cocostudio::ColliderBody)
LV_STUDIO_PROTOTYPE_GLOBAL(InputDelegate, cocostudio::InputDelegate)
LV_STUDIO_PROTOTYPE_GLOBAL(ComController, cocostudio::ComController)
LV_STUDIO_PROTOTYPE_GLOBAL(DecorativeDisplay, cocostudio::DecorativeDisplay)
LV_STUDIO_PROTOTYPE_GLOBAL(SkewFrame, cocostudio::timeline::SkewFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(RotationSkewFrame, cocostudio::timeline::RotationSkewFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(ColliderFilter, cocostudio::ColliderFilter)
LV_STUDIO_PROTOTYPE_GLOBAL(VisibleFrame, cocostudio::timeline::VisibleFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(PositionFrame, cocostudio::timeline::PositionFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(RotationFrame, cocostudio::timeline::RotationFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(ColliderDetector, cocostudio::ColliderDetector)
LV_STUDIO_PROTOTYPE_GLOBAL(BatchNode, cocostudio::BatchNode)
LV_STUDIO_PROTOTYPE_GLOBAL(ActionObject, cocostudio::ActionObject)
LV_STUDIO_PROTOTYPE_GLOBAL(AnimationData, cocostudio::AnimationData)
LV_STUDIO_PROTOTYPE_GLOBAL(EventFrame, cocostudio::timeline::EventFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(ComRender, cocostudio::ComRender)
LV_STUDIO_PROTOTYPE_GLOBAL(DisplayManager, cocostudio::DisplayManager)
LV_STUDIO_PROTOTYPE_GLOBAL(ArmatureAnimation, cocostudio::ArmatureAnimation)
LV_STUDIO_PROTOTYPE_GLOBAL(Armature, cocostudio::Armature)
LV_STUDIO_PROTOTYPE_GLOBAL(ActionManagerEx, cocostudio::ActionManagerEx)
LV_STUDIO_PROTOTYPE_GLOBAL(Bone, cocostudio::Bone)
LV_STUDIO_PROTOTYPE_GLOBAL(ComAttribute, cocostudio::ComAttribute)
LV_STUDIO_PROTOTYPE_GLOBAL(AlphaFrame, cocostudio::timeline::AlphaFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(Skin, cocostudio::Skin)
LV_STUDIO_PROTOTYPE_GLOBAL(AnchorPointFrame, cocostudio::timeline::AnchorPointFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(TextureFrame, cocostudio::timeline::TextureFrame)
LV_STUDIO_PROTOTYPE_GLOBAL(BaseData, cocostudio::BaseData)
#undef LV_STUDIO_PROTOTYPE_GLOBAL
