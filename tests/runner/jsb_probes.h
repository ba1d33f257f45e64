#pragma once
// How a probe file hands its natives to the test runner: one read-only object
// of functions under a global name, defined each time a VM starts.
#include "ScriptingCore.h"
#include "jsb_glue.h"

void jsb_test_runner_add_module(sc_register_sth callback);

namespace jsb_probes {

inline void define(JSContext* cx, JS::HandleObject global, const char* name, const JSFunctionSpec* functions) {
    JS::RootedObject probes(cx, JS_NewPlainObject(cx));
    if (!probes || !JS_DefineFunctions(cx, probes, functions)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*probes));
    JS_DefineProperty(cx, global, name, v, JSPROP_READONLY | JSPROP_PERMANENT);
}

// The paired native of argument i as a T; null after reporting "<probes>:
// argument i is not a paired <class>".
template <class T>
T* native_arg(JSContext* cx, const JS::CallArgs& args, unsigned i, const char* probes) {
    T* native = nullptr;
    if (i < args.length() && args[i].isObject() &&
        jsb::native_of<T>(&args[i].toObject(), &native) == jsb::Native::Ok)
        return native;
    JS_ReportErrorUTF8(cx, "%s: argument %u is not a paired %s", probes, i, jsb::engine_class_name<T>());
    return nullptr;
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
