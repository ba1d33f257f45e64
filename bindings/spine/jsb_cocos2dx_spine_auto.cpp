// Generated natives of the skeletal-animation classes on `sp`, one toolkit
// row each, and their registration. The natives of the track-entry and
// animation-state listeners can never succeed: their first argument is a
// runtime record that no script value converts to.
#include "jsb_cocos2dx_spine_auto.h"

#include <typeinfo>

#include "jsb_module_tables.h"
#include "jsb_toolkit.h"
#include "spine/SkeletonAnimation.h"

using spine::SkeletonAnimation;
using spine::SkeletonRenderer;
using jsb::FormDefaults;
using jsb::Method;
using jsb::StaticChain;

namespace {
// Default sets handed to the natives below: Scale1 holds 1.f and is given to both createWithFile
// forms, and Track0 holds 0 and is given to clearTrack, whose row declares arity 0.
LV_DEFAULTS(Scale1, 1.f)
LV_DEFAULTS(Track0, 0)
using SR = SkeletonRenderer;
using SA = SkeletonAnimation;

// The record-taking listener natives: the count first, then the arguments
// that have a conversion; the record argument has none, so the call ends with
// "Error processing arguments" and the engine is never called.
bool never_converts(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site, unsigned expected,
                    std::initializer_list<unsigned> ints, int listenerIndex) {
    // The Call bundles the context, the argument count, the value array and this native's site,
    // which names the native in each error reported below.
    jsb::Call c(cx, argc, vp, site);
    SA* self = nullptr;
    // The receiver is checked before the count, so a call on a wrong receiver reports that failure
    // even when the argument count is also wrong.
    if (!c.receiver(&self)) return false;
    // The count must match exactly. For example, onTrackEntryEvent called with 3 arguments ends
    // here with the count error instead of the processing error below.
    if (argc != expected) return jsb::wrong_count(cx, site, argc, expected);
    // Each listed integer index is converted in order and the result is thrown away. For
    // onAnimationStateEvent the indices are 0, 1 and 3, skipping the record at 2.
    for (unsigned i : ints) {
        int32_t v = 0;
        // The first failed conversion stops the loop. Whether it stops early or not, control
        // reaches the same processing error at the end.
        if (!jsval_to_int32(cx, c.args[i], &v)) break;
    }
    // The event natives pass -1 because they take no function argument. The four
    // set-track-listener natives pass 1, the index of their function argument.
    if (listenerIndex >= 0) {
        // The receiver object is rooted so that it stays reachable while the callback wrapper is
        // built from it and the listener argument.
        JS::RootedObject thisObj(cx, c.thisObject());
        // Built and dropped again: there is no entry to give it to.
        auto listener = make_js_callback<void, int>(cx, thisObj, c.args[unsigned(listenerIndex)]);
        (void)listener;
    }
    // Every call that gets past the receiver and count checks ends here and returns false. No
    // engine member is reached on any path through this function.
    return jsb::error_processing(cx, site);
}
} // namespace

// Defines a native with its own site, built from the macro's name argument, this file and this
// line, and forwards it to never_converts. The trailing arguments become the list of integer
// indices. For example, setTrackStartListener expands with expected 2, listener index 1 and an
// empty list, so it converts no integers before failing.
#define LV_NEVER(name, expected, listenerIndex, ...)                                         \
    bool name(JSContext* cx, unsigned argc, JS::Value* vp) {                                 \
        static constexpr jsb::Site site{#name, __FILE__, __LINE__};                          \
        return never_converts(cx, argc, vp, site, expected, {__VA_ARGS__}, listenerIndex);   \
    }                                                                                        \
    LV_TYPED_ENTRY(name)

// Each row pairs a native name with a toolkit form built over a member pointer. The renderer rows
// use SR and the animation rows use SA. The two createWithFile rows use StaticChain over
// FormDefaults instead of Method.
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setTimeScale, Method<&SR::setTimeScale>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_getDebugSlotsEnabled, Method<&SR::getDebugSlotsEnabled>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setBonesToSetupPose, Method<&SR::setBonesToSetupPose>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setOpacityModifyRGB, Method<&SR::setOpacityModifyRGB>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setDebugSlotsEnabled, Method<&SR::setDebugSlotsEnabled>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setSlotsToSetupPose, Method<&SR::setSlotsToSetupPose>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_isOpacityModifyRGB, Method<&SR::isOpacityModifyRGB>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_getBlendFunc, Method<&SR::getBlendFunc>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setSkin, Method<&SR::setSkin>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setToSetupPose, Method<&SR::setToSetupPose>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setBlendFunc, Method<&SR::setBlendFunc>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_drawSkeleton, Method<&SR::drawSkeleton>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_updateWorldTransform, Method<&SR::updateWorldTransform>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setAttachment, Method<&SR::setAttachment>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_getDebugBonesEnabled, Method<&SR::getDebugBonesEnabled>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_getTimeScale, Method<&SR::getTimeScale>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_setDebugBonesEnabled, Method<&SR::setDebugBonesEnabled>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_getSkeleton, Method<&SR::getSkeleton>)
LV_NATIVE(js_cocos2dx_spine_SkeletonRenderer_createWithFile,
          StaticChain<FormDefaults<&SR::createWithFile, Scale1>>)

LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_setStartListener, Method<&SA::setStartListener>)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_setEndListener, Method<&SA::setEndListener>)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_setCompleteListener, Method<&SA::setCompleteListener>)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_setEventListener, Method<&SA::setEventListener>)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_setMix, Method<&SA::setMix>)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_clearTracks, Method<&SA::clearTracks>)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_clearTrack, jsb::Defaults<&SA::clearTrack, Track0>)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_getState, Method<&SA::getState>)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_update, Method<&SA::update>)
// script: (trackIndex: integer, type: integer, event: event record (no script value), loopCount: integer) → refused
LV_NEVER(js_cocos2dx_spine_SkeletonAnimation_onAnimationStateEvent, 4, -1, 0u, 1u, 3u)
// script: (trackIndex: integer, type: integer, event: event record (no script value), loopCount: integer) → refused
LV_NEVER(js_cocos2dx_spine_SkeletonAnimation_onTrackEntryEvent, 4, -1, 0u, 1u, 3u)
// script: (entry: track entry (no script value), listener: function) → refused
LV_NEVER(js_cocos2dx_spine_SkeletonAnimation_setTrackStartListener, 2, 1)
// script: (entry: track entry (no script value), listener: function) → refused
LV_NEVER(js_cocos2dx_spine_SkeletonAnimation_setTrackEndListener, 2, 1)
// script: (entry: track entry (no script value), listener: function) → refused
LV_NEVER(js_cocos2dx_spine_SkeletonAnimation_setTrackCompleteListener, 2, 1)
// script: (entry: track entry (no script value), listener: function) → refused
LV_NEVER(js_cocos2dx_spine_SkeletonAnimation_setTrackEventListener, 2, 1)
LV_NATIVE(js_cocos2dx_spine_SkeletonAnimation_createWithFile,
          StaticChain<FormDefaults<&SA::createWithFile, Scale1>>)
#undef LV_NEVER

namespace {

// One row per bound class, with the script name, the parent class and the constructor mode. SR's
// row comes first and has cocos2d::Node as its parent, and SA's row names SR as its parent.
const jsb::ModuleClassRow kClassRows[] = {
    LV_MODULE_CLASS_ROW(SR, "Skeleton", cocos2d::Node, LV_CTOR_SUBCLASS_ONLY),
    LV_MODULE_CLASS_ROW(SA, "SkeletonAnimation", SR, LV_CTOR_SUBCLASS_ONLY),
};

// Each row gives the class, the script-visible name, the native, the declared arity and whether
// the method is on instances or static. Both static rows are exposed to script as create with
// arity 2 and bind createWithFile. clearTrack is declared with arity 0, even though its native is
// built with the Track0 default.
const jsb::ModuleMethodRow kMethodRows[] = {
    LV_MODULE_METHOD_ROW(SR, "setTimeScale", js_cocos2dx_spine_SkeletonRenderer_setTimeScale, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "getDebugSlotsEnabled", js_cocos2dx_spine_SkeletonRenderer_getDebugSlotsEnabled, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setBonesToSetupPose", js_cocos2dx_spine_SkeletonRenderer_setBonesToSetupPose, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setOpacityModifyRGB", js_cocos2dx_spine_SkeletonRenderer_setOpacityModifyRGB, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setDebugSlotsEnabled", js_cocos2dx_spine_SkeletonRenderer_setDebugSlotsEnabled, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setSlotsToSetupPose", js_cocos2dx_spine_SkeletonRenderer_setSlotsToSetupPose, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "isOpacityModifyRGB", js_cocos2dx_spine_SkeletonRenderer_isOpacityModifyRGB, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "getBlendFunc", js_cocos2dx_spine_SkeletonRenderer_getBlendFunc, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setSkin", js_cocos2dx_spine_SkeletonRenderer_setSkin, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setToSetupPose", js_cocos2dx_spine_SkeletonRenderer_setToSetupPose, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setBlendFunc", js_cocos2dx_spine_SkeletonRenderer_setBlendFunc, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "drawSkeleton", js_cocos2dx_spine_SkeletonRenderer_drawSkeleton, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "updateWorldTransform", js_cocos2dx_spine_SkeletonRenderer_updateWorldTransform, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setAttachment", js_cocos2dx_spine_SkeletonRenderer_setAttachment, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "getDebugBonesEnabled", js_cocos2dx_spine_SkeletonRenderer_getDebugBonesEnabled, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "getTimeScale", js_cocos2dx_spine_SkeletonRenderer_getTimeScale, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "setDebugBonesEnabled", js_cocos2dx_spine_SkeletonRenderer_setDebugBonesEnabled, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "getSkeleton", js_cocos2dx_spine_SkeletonRenderer_getSkeleton, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SR, "create", js_cocos2dx_spine_SkeletonRenderer_createWithFile, 2, LV_STATIC),
    LV_MODULE_METHOD_ROW(SA, "setStartListener", js_cocos2dx_spine_SkeletonAnimation_setStartListener, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "setTrackEventListener", js_cocos2dx_spine_SkeletonAnimation_setTrackEventListener, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "onTrackEntryEvent", js_cocos2dx_spine_SkeletonAnimation_onTrackEntryEvent, 4, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "setTrackCompleteListener", js_cocos2dx_spine_SkeletonAnimation_setTrackCompleteListener, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "setTrackStartListener", js_cocos2dx_spine_SkeletonAnimation_setTrackStartListener, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "setCompleteListener", js_cocos2dx_spine_SkeletonAnimation_setCompleteListener, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "setTrackEndListener", js_cocos2dx_spine_SkeletonAnimation_setTrackEndListener, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "setEventListener", js_cocos2dx_spine_SkeletonAnimation_setEventListener, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "setMix", js_cocos2dx_spine_SkeletonAnimation_setMix, 3, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "setEndListener", js_cocos2dx_spine_SkeletonAnimation_setEndListener, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "clearTracks", js_cocos2dx_spine_SkeletonAnimation_clearTracks, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "clearTrack", js_cocos2dx_spine_SkeletonAnimation_clearTrack, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "onAnimationStateEvent", js_cocos2dx_spine_SkeletonAnimation_onAnimationStateEvent, 4, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "getState", js_cocos2dx_spine_SkeletonAnimation_getState, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "update", js_cocos2dx_spine_SkeletonAnimation_update, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(SA, "create", js_cocos2dx_spine_SkeletonAnimation_createWithFile, 2, LV_STATIC),
};

// A function-local static, so the tables are built once, on the first call, and every later call
// returns the same object.
const jsb::ModuleTables& tables() {
    // The module name "sp" is passed together with both row arrays. The class rows and method rows
    // are registered under that name by registerAll.
    static const jsb::ModuleTables t("sp", kClassRows, kMethodRows);
    return t;
}

} // namespace

// Registration here only delegates to the shared tables. Repeat calls reuse the same tables
// because of the static above.
void js_cocos2dx_spine_registerAll(JSContext* cx, JS::HandleObject global) { tables().registerAll(cx, global); }

// These prototype references are keyed by the runtime type of each engine class. The manual
// bindings read them to attach extra functions, and skip all of those functions if either
// reference is null.
const JSBPrototypeRef js_cocos2dx_spine_SkeletonRenderer_proto(typeid(spine::SkeletonRenderer));
const JSBPrototypeRef js_cocos2dx_spine_SkeletonAnimation_proto(typeid(spine::SkeletonAnimation));
