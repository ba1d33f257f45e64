// Generated natives of the movement, rotation, scale, skew, tint, progress,
// visibility, sequencing, speed and targeted actions, and of the grid
// actions that ripple, shake, shatter, shuffle, split, turn off, twirl and
// wave a node's grid. One row per native on the typed toolkit
// (host/jsb_toolkit.h); the natives that never reach the engine share the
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
    // The result comes only from the toolkit's failure helpers or from an aborted conversion, and
    // no step calls the C method the row stands for, so a script call never changes engine state
    // through this native. The checks run in a fixed order: receiver, then count, then the probe.
    // The first failure met is the one reported. An OrbitCamera sphericalRadius call on an object
    // of another class fails at the receiver even with a wrong count, while one on a real
    // OrbitCamera with 2 arguments gets the count message for 2 against 3.
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        // The context, count, value vector and site go into one call object, and the receiver and
        // argument reads below both come from it, while the same site is handed to each failure
        // helper further down.
        jsb::Call c(cx, argc, vp, site);
        C* self = nullptr;
        // A receiver that does not convert to a C returns false at once, before the count is
        // looked at and without the processing-error message, so whatever the receiver step
        // reported is the only failure the script sees.
        if (!c.receiver(&self)) return false;
        // The count must equal N exactly, and there are no defaults, so too few and too many both
        // end here. For ShuffleTiles placeTile N is 2, so placeTile(p) gives argc 1 and the
        // message reports 1 against 2 with no argument converted.
        if (argc != N) return jsb::wrong_count(cx, site, argc, N);
        // This branch is compiled only for rows that name a probe. With the default of -1, as in
        // the OrbitCamera row, it vanishes, and a call with the right receiver and count goes
        // straight to the error. The count check above guarantees N arguments, so a row's Probe
        // must be below N to name one; the rows here use 0 of 2 and 1 of 2. The cast to unsigned
        // is reached only when Probe is at least 0.
        if constexpr (Probe >= 0) {
            // The storage is value-initialised and lives only inside this branch, and the
            // converted value is never passed anywhere. For placeTile it holds a Vec2 read from
            // the point argument; for the two shuffle rows it holds an unsigned int read from the
            // len argument.
            typename jsb::Arg<P>::Storage st{};
            // Only an Abort result stops the call here, returning false without the
            // processing-error message. Any other result, success included, is dropped and the
            // call falls through to the error. So shuffle(arr, 5) converts 5 and still ends in the
            // error, and its first argument is never read.
            if (jsb::Arg<P>::from(c, c.args[unsigned(Probe)], st) == jsb::Conv::Abort) return false;
        }
        // Every call whose receiver and count pass and whose probe did not abort reaches this
        // line, so a well-formed call and one whose probe failed without aborting end the same
        // way.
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
// script: (radius: number (no script value), zenith: number (no script value), azimuth: number (no script value)) → refused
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

// --- cc.PageTurn3D, cc.ReuseGrid, cc.StopGrid

LV_NATIVE(js_cocos2dx_PageTurn3D_create, Static<&PageTurn3D::create>)
LV_NATIVE(js_cocos2dx_PageTurn3D_getGrid, Method<&Grid3DAction::getGrid, PageTurn3D>)
LV_NATIVE(js_cocos2dx_ReuseGrid_create, Static<&ReuseGrid::create>)
LV_NATIVE(js_cocos2dx_ReuseGrid_initWithTimes, Method<&ReuseGrid::initWithTimes>)
LV_NATIVE(js_cocos2dx_StopGrid_create, Static<&StopGrid::create>)

// --- cc.Ripple3D

LV_NATIVE(js_cocos2dx_Ripple3D_create, Static<&Ripple3D::create>)
LV_NATIVE(js_cocos2dx_Ripple3D_getAmplitude, Method<&Ripple3D::getAmplitude>)
LV_NATIVE(js_cocos2dx_Ripple3D_getAmplitudeRate, Method<&Ripple3D::getAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Ripple3D_getPosition, Method<&Ripple3D::getPosition>)
LV_NATIVE(js_cocos2dx_Ripple3D_initWithDuration, Method<&Ripple3D::initWithDuration>)
LV_NATIVE(js_cocos2dx_Ripple3D_setAmplitude, Method<&Ripple3D::setAmplitude>)
LV_NATIVE(js_cocos2dx_Ripple3D_setAmplitudeRate, Method<&Ripple3D::setAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Ripple3D_setPosition, Method<&Ripple3D::setPosition>)

// --- cc.Shaky3D, cc.ShakyTiles3D, cc.ShatteredTiles3D

LV_NATIVE(js_cocos2dx_Shaky3D_create, Static<&Shaky3D::create>)
LV_NATIVE(js_cocos2dx_Shaky3D_initWithDuration, Method<&Shaky3D::initWithDuration>)
LV_NATIVE(js_cocos2dx_ShakyTiles3D_create, Static<&ShakyTiles3D::create>)
LV_NATIVE(js_cocos2dx_ShakyTiles3D_initWithDuration, Method<&ShakyTiles3D::initWithDuration>)
LV_NATIVE(js_cocos2dx_ShatteredTiles3D_create, Static<&ShatteredTiles3D::create>)
LV_NATIVE(js_cocos2dx_ShatteredTiles3D_initWithDuration, Method<&ShatteredTiles3D::initWithDuration>)

// --- cc.ShuffleTiles: placing and shuffling work on engine storage

LV_NATIVE(js_cocos2dx_ShuffleTiles_create, Static<&ShuffleTiles::create>)
LV_NATIVE(js_cocos2dx_ShuffleTiles_getDelta, Method<&ShuffleTiles::getDelta>)
LV_NATIVE(js_cocos2dx_ShuffleTiles_initWithDuration, Method<&ShuffleTiles::initWithDuration>)
// script: (pos: point {x, y}, tile: no script value) → refused
LV_NATIVE(js_cocos2dx_ShuffleTiles_placeTile, Refused<ShuffleTiles, 2, 0, Vec2>)
// script: (array: integer (no script value), len: integer) → refused
LV_NATIVE(js_cocos2dx_ShuffleTiles_shuffle, Refused<ShuffleTiles, 2, 1, unsigned int>)

// --- cc.SplitCols, cc.SplitRows

LV_NATIVE(js_cocos2dx_SplitCols_create, Static<&SplitCols::create>)
LV_NATIVE(js_cocos2dx_SplitCols_initWithDuration, Method<&SplitCols::initWithDuration>)
LV_NATIVE(js_cocos2dx_SplitRows_create, Static<&SplitRows::create>)
LV_NATIVE(js_cocos2dx_SplitRows_initWithDuration, Method<&SplitRows::initWithDuration>)

// --- cc.TiledGrid3DAction, cc.TiledGrid3D

LV_NATIVE(js_cocos2dx_TiledGrid3DAction_getGrid, Method<&TiledGrid3DAction::getGrid>)
LV_NATIVE(js_cocos2dx_TiledGrid3D_create,
          StaticChain<Form<sel_static<TiledGrid3D*(const Size&)>(&TiledGrid3D::create)>,
                      Form<sel_static<TiledGrid3D*(const Size&, Texture2D*, bool)>(&TiledGrid3D::create)>>)

// --- cc.TurnOffTiles

LV_NATIVE(js_cocos2dx_TurnOffTiles_create,
          StaticChain<Form<sel_static<TurnOffTiles*(float, const Size&, unsigned int)>(&TurnOffTiles::create)>,
                      Form<sel_static<TurnOffTiles*(float, const Size&)>(&TurnOffTiles::create)>>)
LV_NATIVE(js_cocos2dx_TurnOffTiles_initWithDuration, Method<&TurnOffTiles::initWithDuration>)
// script: (array: integer (no script value), len: integer) → refused
LV_NATIVE(js_cocos2dx_TurnOffTiles_shuffle, Refused<TurnOffTiles, 2, 1, unsigned int>)
LV_NATIVE(js_cocos2dx_TurnOffTiles_turnOffTile, Method<&TurnOffTiles::turnOffTile>)
LV_NATIVE(js_cocos2dx_TurnOffTiles_turnOnTile, Method<&TurnOffTiles::turnOnTile>)

// --- cc.Twirl

LV_NATIVE(js_cocos2dx_Twirl_create, Static<&Twirl::create>)
LV_NATIVE(js_cocos2dx_Twirl_getAmplitude, Method<&Twirl::getAmplitude>)
LV_NATIVE(js_cocos2dx_Twirl_getAmplitudeRate, Method<&Twirl::getAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Twirl_getPosition, Method<&Twirl::getPosition>)
LV_NATIVE(js_cocos2dx_Twirl_initWithDuration, Method<&Twirl::initWithDuration>)
LV_NATIVE(js_cocos2dx_Twirl_setAmplitude, Method<&Twirl::setAmplitude>)
LV_NATIVE(js_cocos2dx_Twirl_setAmplitudeRate, Method<&Twirl::setAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Twirl_setPosition, Method<&Twirl::setPosition>)

// --- cc.Waves3D, cc.WavesTiles3D, cc.Waves

LV_NATIVE(js_cocos2dx_Waves3D_create, Static<&Waves3D::create>)
LV_NATIVE(js_cocos2dx_Waves3D_getAmplitude, Method<&Waves3D::getAmplitude>)
LV_NATIVE(js_cocos2dx_Waves3D_getAmplitudeRate, Method<&Waves3D::getAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Waves3D_initWithDuration, Method<&Waves3D::initWithDuration>)
LV_NATIVE(js_cocos2dx_Waves3D_setAmplitude, Method<&Waves3D::setAmplitude>)
LV_NATIVE(js_cocos2dx_Waves3D_setAmplitudeRate, Method<&Waves3D::setAmplitudeRate>)
LV_NATIVE(js_cocos2dx_WavesTiles3D_create, Static<&WavesTiles3D::create>)
LV_NATIVE(js_cocos2dx_WavesTiles3D_getAmplitude, Method<&WavesTiles3D::getAmplitude>)
LV_NATIVE(js_cocos2dx_WavesTiles3D_getAmplitudeRate, Method<&WavesTiles3D::getAmplitudeRate>)
LV_NATIVE(js_cocos2dx_WavesTiles3D_initWithDuration, Method<&WavesTiles3D::initWithDuration>)
LV_NATIVE(js_cocos2dx_WavesTiles3D_setAmplitude, Method<&WavesTiles3D::setAmplitude>)
LV_NATIVE(js_cocos2dx_WavesTiles3D_setAmplitudeRate, Method<&WavesTiles3D::setAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Waves_create, Static<&Waves::create>)
LV_NATIVE(js_cocos2dx_Waves_getAmplitude, Method<&Waves::getAmplitude>)
LV_NATIVE(js_cocos2dx_Waves_getAmplitudeRate, Method<&Waves::getAmplitudeRate>)
LV_NATIVE(js_cocos2dx_Waves_initWithDuration, Method<&Waves::initWithDuration>)
LV_NATIVE(js_cocos2dx_Waves_setAmplitude, Method<&Waves::setAmplitude>)
LV_NATIVE(js_cocos2dx_Waves_setAmplitudeRate, Method<&Waves::setAmplitudeRate>)
