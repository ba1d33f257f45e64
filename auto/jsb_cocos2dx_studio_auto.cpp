// Registration of the studio classes: the class table and the method tables
// (auto/jsb_cocos2dx_studio_classes.inc, auto/jsb_cocos2dx_studio_methods.inc)
// turned into script classes on `ccs`, through the same class registration
// as the core and UI classes. The natives of the rows live beside them in
// auto/jsb_cocos2dx_studio_auto_<group>.cpp.
#include "jsb_cocos2dx_studio_auto.h"

#include <cstring>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "studio/CocoStudio.h"

// Every native the tables name ("ctor" rows excepted, which take the
// class's construction native).
#define LV_STUDIO_METHOD(NativeType, scriptName, nativeName, nargs, table) \
    bool nativeName(JSContext* cx, unsigned argc, JS::Value* vp);
#include "jsb_cocos2dx_studio_methods.inc"
#undef LV_STUDIO_METHOD

// A class made with a constructor of its own rows (not only the default one).
bool js_cocos2dx_studio_ComRender_constructor(JSContext* cx, unsigned argc, JS::Value* vp);

namespace {

// Chooses how each class row is constructed. LV_CTOR_OWN gets a real constructor and a native
// maker. LV_CTOR_REFUSING gets refusing_constructor and no maker. LV_CTOR_SUBCLASS_ONLY gets
// subclass_only_constructor<T>, also with no maker. The class table passes the kind as an int
// template argument, so the choice is made at compile time.
enum CtorKind { LV_CTOR_OWN, LV_CTOR_REFUSING, LV_CTOR_SUBCLASS_ONLY };
// A method row whose table equals LV_STATIC goes to the class's static table. Every other value,
// LV_INSTANCE included, lands in the instance method table.
enum TableKind { LV_INSTANCE, LV_STATIC };

// Class rows without a parent name this. parentOf<void> then yields nullptr, which becomes a null
// parentTypeKey at registration and an empty parentName in the class table.
#define LV_NO_PARENT void

template <class T>
constexpr const std::type_info* parentOf() {
    if constexpr (std::is_void<T>::value)
        return nullptr;
    else
        return &typeid(T);
}

// The first matching branch wins, so a refusing or subclass-only kind overrides the ComRender
// case. Only an own-kind ComRender row reaches its own declared constructor; every other own-kind
// row gets jsb_default_constructor<T>.
template <class T, int kind>
constexpr JSNative constructorOf() {
    if constexpr (kind == LV_CTOR_REFUSING)
        return refusing_constructor;
    else if constexpr (kind == LV_CTOR_SUBCLASS_ONLY)
        return subclass_only_constructor<T>;
    else if constexpr (std::is_same<T, cocostudio::ComRender>::value)
        return js_cocos2dx_studio_ComRender_constructor;
    else
        return jsb_default_constructor<T>;
}

// Only own-kind classes get a maker. Refusing and subclass-only rows carry nullptr, which
// registration receives as spec.make.
template <class T, int kind>
constexpr JSNativeMaker makerOf() {
    if constexpr (kind != LV_CTOR_OWN)
        return nullptr;
    else
        return jsb_make_native<T>;
}

// One compile-time row per class. type is the lookup key into classTables() and, through name(),
// the typeKey passed to registration. parent supplies parentTypeKey the same way. refused is read
// only by jsb_studio_class_table().
struct ClassRow {
    const std::type_info* type;
    const char* scriptName;
    const std::type_info* parent;
    JSNative constructor;
    bool refused;
    JSNativeMaker make;
};

// jsb_studio_class_table() and js_cocos2dx_studio_registerAll() both walk these rows in the order
// the class file lists them.
const ClassRow kClassRows[] = {
#define LV_STUDIO_CLASS(NativeType, ScriptName, ParentNativeType, kind)                                   \
    {&typeid(NativeType), ScriptName, parentOf<ParentNativeType>(), constructorOf<NativeType, kind>(), \
     kind == LV_CTOR_REFUSING, makerOf<NativeType, kind>()},
#include "jsb_cocos2dx_studio_classes.inc"
#undef LV_STUDIO_CLASS
};
// Adding or removing a row in the class file breaks the build until this count is changed. The
// prototype globals at the end of this file also list forty entries.
static_assert(sizeof(kClassRows) / sizeof(kClassRows[0]) == 40, "the studio module registers forty classes");

// isCtor is constexpr so the method-row macro can use it inside a bool_constant. It matches
// exactly "ctor": "ctors" fails at the fifth character. A shorter name such as "ct" fails at its
// terminator, and && short-circuits there, so no character past the end is read.
constexpr bool isCtor(const char* name) {
    return name[0] == 'c' && name[1] == 't' && name[2] == 'o' && name[3] == 'r' && name[4] == 0;
}

// nargs is narrowed to uint16_t when the function spec is built. table is compared only against
// LV_STATIC.
struct MethodRow {
    const std::type_info* type;
    const char* scriptName;
    JSNative native;
    unsigned nargs;
    int table;
};

// A "ctor" row gets the class's script-side construction native.
#define LV_STUDIO_METHOD(NativeType, scriptName, nativeName, nargs, table)                        \
    {&typeid(NativeType), scriptName,                                                          \
     [](auto ctorRow) -> JSNative {                                                            \
         if constexpr (decltype(ctorRow)::value)                                               \
             return jsb_ctor_native<NativeType>;                                               \
         else                                                                                  \
             return nativeName;                                                                \
     }(std::bool_constant<isCtor(scriptName)>{}),                                              \
     nargs, table},

// The all-null row ends the array. classTables() stops at the first row whose type is null.
const MethodRow kMethodRows[] = {
#include "jsb_cocos2dx_studio_methods.inc"
    {nullptr, nullptr, nullptr, 0, 0}};
#undef LV_STUDIO_METHOD

// methods always ends with JS_FS_END, even for a class with no method rows. statics gets a
// terminator only when it holds at least one entry; otherwise it is passed on as nullptr. hasCtor
// records that a "ctor" row was seen, and that row still stays in methods.
struct ClassTables {
    std::vector<JSFunctionSpec> methods;
    std::vector<JSFunctionSpec> statics;
    bool hasCtor = false;
};

// Built once: the tables hold constant names and natives only.
std::unordered_map<const std::type_info*, ClassTables>& classTables() {
    // The map is keyed by type_info address. The data() pointers of its vectors are handed to
    // registration, so the map must not change once built.
    static std::unordered_map<const std::type_info*, ClassTables> tables;
    // The map is filled on the first call only. With forty class rows it is never empty
    // afterwards, so later calls return it as is.
    if (tables.empty()) {
        // Every class entry is created first. This way, classes without method rows still get a
        // terminated table, and the operator[] lookups in both callers below never insert.
        for (const ClassRow& c : kClassRows) tables[c.type];
        for (const MethodRow& row : kMethodRows) {
            if (!row.type) break;
            auto it = tables.find(row.type);
            // A method row whose type has no class row is dropped.
            if (it == tables.end()) continue;
            ClassTables& t = it->second;
            if (isCtor(row.scriptName)) t.hasCtor = true;
            JSFunctionSpec spec = JS_FN(row.scriptName, row.native, uint16_t(row.nargs),
                                        JSPROP_ENUMERATE | JSPROP_PERMANENT);
            (row.table == LV_STATIC ? t.statics : t.methods).push_back(spec);
        }
        // Terminators are appended only after all rows are placed, so rows of one class need not
        // be adjacent in the method file.
        for (auto& kv : tables) {
            kv.second.methods.push_back(JS_FS_END);
            if (!kv.second.statics.empty()) kv.second.statics.push_back(JS_FS_END);
        }
    }
    return tables;
}

// `ccs` on the global: the object there (converted to an object), or a new
// plain object.
JSObject* namespaceObject(JSContext* cx, JS::HandleObject global, const char* name) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, name, &v)) return nullptr;
    // Any value already on the global is converted, not only an object. A primitive would become a
    // wrapper object, and the classes would be defined on that wrapper. A failed conversion, or
    // one that gives no object, returns nullptr.
    if (!v.isUndefined()) {
        JS::RootedObject obj(cx);
        if (JS_ValueToObject(cx, v, &obj) && obj) return obj;
        return nullptr;
    }
    // A fresh object is made only when the property is undefined. It is stored on the global
    // before any class is added to it.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    JS::RootedValue objVal(cx, JS::ObjectValue(*obj));
    if (!JS_SetProperty(cx, global, name, objVal)) return nullptr;
    return obj;
}

} // namespace

void js_cocos2dx_studio_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, namespaceObject(cx, global, "ccs"));
    // On failure no class is registered. This function returns void, so an exception the lookup
    // left pending is reported here.
    if (!ns) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    auto& tables = classTables();
    for (const ClassRow& c : kClassRows) {
        const ClassTables& t = tables[c.type];
        JSBClassSpec spec;
        spec.scriptName = c.scriptName;
        spec.typeKey = c.type->name();
        spec.parentTypeKey = c.parent ? c.parent->name() : nullptr;
        spec.constructor = c.constructor;
        spec.methods = t.methods.data();
        // statics stays null for classes without static rows, matching the terminator rule in
        // classTables().
        spec.statics = t.statics.empty() ? nullptr : t.statics.data();
        spec.make = c.make;
        jsb_register_class(cx, ns, spec);
    }
}

std::vector<JSBStudioClassInfo> jsb_studio_class_table() {
    std::vector<JSBStudioClassInfo> out;
    auto& tables = classTables();
    for (const ClassRow& c : kClassRows) {
        const ClassTables& t = tables[c.type];
        JSBStudioClassInfo info;
        info.scriptName = c.scriptName;
        info.nativeName = jsb::demangled_name(*c.type);
        info.parentName = c.parent ? jsb::demangled_name(*c.parent) : "";
        info.refused = c.refused;
        info.hasCtor = t.hasCtor;
        // The count excludes the terminator and the "ctor" row. For example, three instance rows
        // plus "ctor" make five specs, so 5 - 1 - 1 = 3. For statics, two rows plus a terminator
        // give 3 - 1 = 2, and an empty vector gives 0.
        info.methods = t.methods.size() - 1 - (t.hasCtor ? 1 : 0);
        info.statics = t.statics.empty() ? 0 : t.statics.size() - 1;
        out.push_back(info);
    }
    return out;
}

// --- the named prototype globals other binding modules read

#define LV_STUDIO_PROTOTYPE_GLOBAL(Class, Native) \
    const JSBPrototypeRef js_cocos2dx_studio_##Class##_proto(typeid(Native));
// Each constant is built from the typeid of its native type, the same kind of key the class rows
// use.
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
#undef LV_STUDIO_CLASS
