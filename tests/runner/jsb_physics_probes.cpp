// Test-only natives on `__cpProbe`: counts of the physics registry (live
// natives, script objects entered for natives, pinned natives), so that
// tests can see physics objects freed after their scripts dropped them.
// Registered by the runner for every VM.
#include "ScriptingCore.h"
#include "chipmunk/js_bindings_chipmunk_registration.h"

void jsb_test_runner_add_module(sc_register_sth callback);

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

const JSFunctionSpec probe_functions[] = {
    JS_FN("liveNatives", P_liveNatives, 0, 0),
    JS_FN("objectEntries", P_objectEntries, 0, 0),
    JS_FS_END};

void register_physics_probes(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject probes(cx, JS_NewPlainObject(cx));
    if (!probes || !JS_DefineFunctions(cx, probes, probe_functions)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*probes));
    JS_DefineProperty(cx, global, "__cpProbe", v, JSPROP_READONLY | JSPROP_PERMANENT);
}

struct Install {
    Install() { jsb_test_runner_add_module(register_physics_probes); }
} install;

} // namespace
