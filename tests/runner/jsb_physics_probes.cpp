// Test-only natives on `__cpProbe`: counts of the physics registry (live
// natives, script objects entered for natives, frees waiting for a physics
// call to return), so that tests can see physics objects freed after their
// scripts dropped them; and whether a handle names a space not yet freed.
// Registered by the runner for every VM.
#include "jsb_probes.h"
#include "ScriptingCore.h"
#include "js_bindings_chipmunk_registration.h"
#include "bindings/physics/js_bindings_chipmunk_toolkit.h"


namespace {

bool P_liveNatives(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(double(jsb_handle_live_count()));
    return true;
}

bool P_objectEntries(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(double(jsb_handle_object_count()));
    return true;
}

// Frees a collection inside a physics call left for the call's end.
bool P_pendingFrees(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(double(jsbcp::pendingFreeCount()));
    return true;
}

// isLiveSpace(handle): true while the handle names a space that is not freed
// (a destroyed one included).
bool P_isLiveSpace(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t id = 0;
    if (!JS::ToInt32(cx, args.get(0), &id)) return false;
    void* native = nullptr;
    args.rval().setBoolean(jsb_handle_for_id(id, JSB_CP_KIND_SPACE, &native));
    return true;
}

const JSFunctionSpec probe_functions[] = {
    JS_FN("liveNatives", P_liveNatives, 0, 0),
    JS_FN("objectEntries", P_objectEntries, 0, 0),
    JS_FN("pendingFrees", P_pendingFrees, 0, 0),
    JS_FN("isLiveSpace", P_isLiveSpace, 1, 0),
    JS_FS_END};

LV_TEST_PROBES("__cpProbe", probe_functions)

} // namespace
