#pragma once
// How a probe file hands its natives to the test runner: one read-only object
// of functions under a global name, defined each time a VM starts.
#include "ScriptingCore.h"

void jsb_test_runner_add_module(sc_register_sth callback);

namespace jsb_probes {

inline void define(JSContext* cx, JS::HandleObject global, const char* name, const JSFunctionSpec* functions) {
    JS::RootedObject probes(cx, JS_NewPlainObject(cx));
    if (!probes || !JS_DefineFunctions(cx, probes, functions)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*probes));
    JS_DefineProperty(cx, global, name, v, JSPROP_READONLY | JSPROP_PERMANENT);
}

} // namespace jsb_probes

// Registers `functions` as the global `name` in every VM the runner starts.
#define LV_TEST_PROBES(name, functions)                                                           \
    void lv_register_probes(JSContext* cx, JS::HandleObject global) {                              \
        jsb_probes::define(cx, global, name, functions);                                           \
    }                                                                                              \
    struct LvProbesInstall {                                                                       \
        LvProbesInstall() { jsb_test_runner_add_module(lv_register_probes); }                     \
    } lv_probes_install;
