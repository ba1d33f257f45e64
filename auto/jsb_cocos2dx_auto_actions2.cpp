// Generated natives of the movement, rotation, scale, skew, tint, progress,
// visibility, sequencing, speed and targeted actions, and of the grid
// actions that ripple, shake, shatter, shuffle, split, turn off, twirl and
// wave a node's grid. One row per native on the typed toolkit
// (auto/jsb_toolkit.h); the natives that never reach the engine share the
// Refused shape below.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Form;
using jsb::Method;
using jsb::MethodShort;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;
using jsb::StaticDefaults;

namespace {
// RemoveSelf cleans its node up unless told otherwise.
LV_DEFAULTS(CleanUpDefault, true)

// A native whose engine method takes what no script value stands for (a
// pointer into the engine's own storage): after the receiver and the count
// (N, numbered message) it converts argument Probe as a P, for the side
// effects a script can see, and always ends with "Error processing
// arguments". Probe < 0 converts nothing.
template <class C, unsigned N, int Probe = -1, class P = float>
struct Refused {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        jsb::Call c(cx, argc, vp, site);
        C* self = nullptr;
        if (!c.receiver(&self)) return false;
        if (argc != N) return jsb::wrong_count(cx, site, argc, N);
        if constexpr (Probe >= 0) {
            typename jsb::Arg<P>::Storage st{};
            if (jsb::Arg<P>::from(c, c.args[unsigned(Probe)], st) == jsb::Conv::Abort) return false;
        }
        return jsb::error_processing(cx, site);
    }
};
} // namespace

// --- cc.MoveBy, cc.MoveTo: an object with a z takes the 3D form

LV_NATIVE(js_cocos2dx_MoveBy_create, StaticChain<Form<sel_static<MoveBy*(float, const Vec3&)>(&MoveBy::create)>,
                                                 Form<sel_static<MoveBy*(float, const Vec2&)>(&MoveBy::create)>>)
LV_NATIVE(js_cocos2dx_MoveBy_initWithDuration,
          Chain<MoveBy, Form<sel<bool(float, const Vec3&)>(&MoveBy::initWithDuration)>,
                Form<sel<bool(float, const Vec2&)>(&MoveBy::initWithDuration)>>)
LV_NATIVE(js_cocos2dx_MoveTo_create, StaticChain<Form<sel_static<MoveTo*(float, const Vec3&)>(&MoveTo::create)>,
                                                 Form<sel_static<MoveTo*(float, const Vec2&)>(&MoveTo::create)>>)
LV_NATIVE(js_cocos2dx_MoveTo_initWithDuration,
          Chain<MoveTo, Form<sel<bool(float, const Vec3&)>(&MoveTo::initWithDuration)>,
                Form<sel<bool(float, const Vec2&)>(&MoveTo::initWithDuration)>>)

// --- cc.OrbitCamera

LV_NATIVE(js_cocos2dx_OrbitCamera_create, Static<&OrbitCamera::create>)
LV_NATIVE(js_cocos2dx_OrbitCamera_initWithDuration, Method<&OrbitCamera::initWithDuration>)
LV_NATIVE(js_cocos2dx_OrbitCamera_sphericalRadius, Refused<OrbitCamera, 3>)

// --- cc.Place, cc.RemoveSelf, cc.Show, cc.ToggleVisibility

LV_NATIVE(js_cocos2dx_Place_create, Static<&Place::create>)
LV_NATIVE(js_cocos2dx_Place_initWithPosition, Method<&Place::initWithPosition>)
LV_NATIVE(js_cocos2dx_RemoveSelf_create, StaticDefaults<&RemoveSelf::create, CleanUpDefault>)
LV_NATIVE(js_cocos2dx_RemoveSelf_init, Method<&RemoveSelf::init>)
LV_NATIVE(js_cocos2dx_Show_create, Static<&Show::create>)
LV_NATIVE(js_cocos2dx_ToggleVisibility_create, Static<&ToggleVisibility::create>)

// --- cc.ProgressFromTo, cc.ProgressTo

LV_NATIVE(js_cocos2dx_ProgressFromTo_create, Static<&ProgressFromTo::create>)
LV_NATIVE(js_cocos2dx_ProgressFromTo_initWithDuration, Method<&ProgressFromTo::initWithDuration>)
LV_NATIVE(js_cocos2dx_ProgressTo_create, Static<&ProgressTo::create>)
LV_NATIVE(js_cocos2dx_ProgressTo_initWithDuration, Method<&ProgressTo::initWithDuration>)

// --- cc.Repeat, cc.RepeatForever, cc.ReverseTime

LV_NATIVE(js_cocos2dx_RepeatForever_create, Static<&RepeatForever::create>)
LV_NATIVE(js_cocos2dx_RepeatForever_getInnerAction, Method<&RepeatForever::getInnerAction>)
LV_NATIVE(js_cocos2dx_RepeatForever_initWithAction, Method<&RepeatForever::initWithAction>)
LV_NATIVE(js_cocos2dx_RepeatForever_setInnerAction, Method<&RepeatForever::setInnerAction>)
LV_NATIVE(js_cocos2dx_Repeat_create, Static<&Repeat::create>)
LV_NATIVE(js_cocos2dx_Repeat_getInnerAction, Method<&Repeat::getInnerAction>)
LV_NATIVE(js_cocos2dx_Repeat_initWithAction, Method<&Repeat::initWithAction>)
LV_NATIVE(js_cocos2dx_Repeat_setInnerAction, Method<&Repeat::setInnerAction>)
LV_NATIVE(js_cocos2dx_ReverseTime_create, Static<&ReverseTime::create>)
LV_NATIVE(js_cocos2dx_ReverseTime_initWithAction, Method<&ReverseTime::initWithAction>)

// --- cc.RotateBy, cc.RotateTo: an object angle takes the 3D form first

LV_NATIVE(js_cocos2dx_RotateBy_create,
          StaticChain<Form<sel_static<RotateBy*(float, float, float)>(&RotateBy::create)>,
                      Form<sel_static<RotateBy*(float, const Vec3&)>(&RotateBy::create)>,
                      Form<sel_static<RotateBy*(float, float)>(&RotateBy::create)>>)
LV_NATIVE(js_cocos2dx_RotateBy_initWithDuration,
          Chain<RotateBy, Form<sel<bool(float, float, float)>(&RotateBy::initWithDuration)>,
                Form<sel<bool(float, const Vec3&)>(&RotateBy::initWithDuration)>,
                Form<sel<bool(float, float)>(&RotateBy::initWithDuration)>>)
LV_NATIVE(js_cocos2dx_RotateTo_create,
          StaticChain<Form<sel_static<RotateTo*(float, const Vec3&)>(&RotateTo::create)>,
                      Form<sel_static<RotateTo*(float, float)>(&RotateTo::create)>,
                      Form<sel_static<RotateTo*(float, float, float)>(&RotateTo::create)>>)
LV_NATIVE(js_cocos2dx_RotateTo_initWithDuration,
          Chain<RotateTo, Form<sel<bool(float, const Vec3&)>(&RotateTo::initWithDuration)>,
                Form<sel<bool(float, float, float)>(&RotateTo::initWithDuration)>>)

// --- cc.ScaleBy, cc.ScaleTo

LV_NATIVE(js_cocos2dx_ScaleBy_create, StaticChain<Form<sel_static<ScaleBy*(float, float)>(&ScaleBy::create)>,
                                                  Form<sel_static<ScaleBy*(float, float, float)>(&ScaleBy::create)>,
                                                  Form<sel_static<ScaleBy*(float, float, float, float)>(&ScaleBy::create)>>)
LV_NATIVE(js_cocos2dx_ScaleTo_create, StaticChain<Form<sel_static<ScaleTo*(float, float)>(&ScaleTo::create)>,
                                                  Form<sel_static<ScaleTo*(float, float, float)>(&ScaleTo::create)>,
                                                  Form<sel_static<ScaleTo*(float, float, float, float)>(&ScaleTo::create)>>)
LV_NATIVE(js_cocos2dx_ScaleTo_initWithDuration,
          Chain<ScaleTo, Form<sel<bool(float, float)>(&ScaleTo::initWithDuration)>,
                Form<sel<bool(float, float, float)>(&ScaleTo::initWithDuration)>,
                Form<sel<bool(float, float, float, float)>(&ScaleTo::initWithDuration)>>)

// --- cc.Sequence, cc.Spawn

LV_NATIVE(js_cocos2dx_Sequence_initWithTwoActions, Method<&Sequence::initWithTwoActions>)
LV_NATIVE(js_cocos2dx_Spawn_initWithTwoActions, Method<&Spawn::initWithTwoActions>)

// --- cc.SkewBy, cc.SkewTo

LV_NATIVE(js_cocos2dx_SkewBy_create, Static<&SkewBy::create>)
LV_NATIVE(js_cocos2dx_SkewBy_initWithDuration, Method<&SkewBy::initWithDuration>)
LV_NATIVE(js_cocos2dx_SkewTo_create, Static<&SkewTo::create>)
LV_NATIVE(js_cocos2dx_SkewTo_initWithDuration, Method<&SkewTo::initWithDuration>)

// --- cc.Speed

LV_NATIVE(js_cocos2dx_Speed_create, Static<&Speed::create>)
LV_NATIVE(js_cocos2dx_Speed_getInnerAction, Method<&Speed::getInnerAction>)
LV_NATIVE(js_cocos2dx_Speed_getSpeed, Method<&Speed::getSpeed>)
LV_NATIVE(js_cocos2dx_Speed_initWithAction, Method<&Speed::initWithAction>)
LV_NATIVE(js_cocos2dx_Speed_setInnerAction, Method<&Speed::setInnerAction>)
LV_NATIVE(js_cocos2dx_Speed_setSpeed, Method<&Speed::setSpeed>)

// --- cc.TargetedAction

LV_NATIVE(js_cocos2dx_TargetedAction_create, Static<&TargetedAction::create>)
LV_NATIVE(js_cocos2dx_TargetedAction_getForcedTarget, MethodShort<&TargetedAction::getForcedTarget>)
LV_NATIVE(js_cocos2dx_TargetedAction_initWithTarget, Method<&TargetedAction::initWithTarget>)
LV_NATIVE(js_cocos2dx_TargetedAction_setForcedTarget, Method<&TargetedAction::setForcedTarget>)

// --- cc.TintBy, cc.TintTo

LV_NATIVE(js_cocos2dx_TintBy_create, Static<&TintBy::create>)
LV_NATIVE(js_cocos2dx_TintBy_initWithDuration, Method<&TintBy::initWithDuration>)
LV_NATIVE(js_cocos2dx_TintTo_create,
          StaticChain<Form<sel_static<TintTo*(float, const Color3B&)>(&TintTo::create)>,
                      Form<sel_static<TintTo*(float, GLubyte, GLubyte, GLubyte)>(&TintTo::create)>>)
LV_NATIVE(js_cocos2dx_TintTo_initWithDuration, Method<&TintTo::initWithDuration>)
