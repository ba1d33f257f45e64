// Test-only natives on `__typedProbe`: what the JIT does with the bound
// classes' typed natives. `eagerJit()` makes the JIT compile a function after
// a few calls, on the calling thread, so a short loop reaches compiled code;
// `watch(fn)` counts the calls that reach fn through its typed entry (false
// when fn has none), `typedCalls(fn)` reads the count back. Registered by
// the runner for every VM; the JIT settings hold for the whole process.
#include <deque>

#include <js/experimental/JitInfo.h>

#include "jsb_probes.h"

namespace {

// A copy of a native's typed descriptor whose entry counts, then calls the
// native's own entry.
struct Watched {
    JSJitInfo info;
    const JSJitInfo* original;
    double calls;
};
// Kept for the life of the process: a function of an earlier VM may still
// point at one until that VM is gone.
std::deque<Watched>& watched() {
    static auto* list = new std::deque<Watched>();
    return *list;
}

bool countingEntry(JSContext* cx, JS::HandleObject obj, void* self, const JSJitMethodCallArgs& args) {
    JS::Value callee = JS::ObjectValue(args.callee());
    auto* w = reinterpret_cast<Watched*>(const_cast<JSJitInfo*>(FUNCTION_VALUE_TO_JITINFO(callee)));
    ++w->calls;
    return w->original->method(cx, obj, self, args);
}

// The typed descriptor of a native function value (null: none, or not a
// native function).
const JSJitInfo* typedInfo(const JS::Value& v) {
    if (!v.isObject() || !JS_ObjectIsFunction(&v.toObject())) return nullptr;
    auto* fun = reinterpret_cast<JS::shadow::Function*>(&v.toObject());
    if (fun->flagsAndArgCount() & js::JS_FUNCTION_INTERPRETED_BITS) return nullptr;
    const JSJitInfo* info = FUNCTION_VALUE_TO_JITINFO(v);
    return info && info->type() == JSJitInfo::Method ? info : nullptr;
}

bool P_watch(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || !args[0].isObject() || !JS_ObjectIsFunction(&args[0].toObject())) {
        JS_ReportErrorUTF8(cx, "__typedProbe: argument 0 is not a function");
        return false;
    }
    JSFunction* fun = JS_GetObjectFunction(&args[0].toObject());
    const JSJitInfo* info = typedInfo(args[0]);
    if (!info) {
        args.rval().setBoolean(false);
        return true;
    }
    if (info->method != countingEntry) {
        watched().push_back(Watched{*info, info, 0});
        Watched& w = watched().back();
        w.info.method = countingEntry;
        SET_JITINFO(fun, &w.info);
    }
    args.rval().setBoolean(true);
    return true;
}

bool P_typedCalls(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double calls = 0;
    const JSJitInfo* info = args.length() >= 1 ? typedInfo(args[0]) : nullptr;
    if (info && info->method == countingEntry) calls = reinterpret_cast<const Watched*>(info)->calls;
    args.rval().setNumber(calls);
    return true;
}

bool P_eagerJit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Baseline at once, so its inline caches see the first calls; the
    // optimizing compiler after a few, from what those caches learned.
    JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_BASELINE_INTERPRETER_WARMUP_TRIGGER, 0);
    JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_BASELINE_WARMUP_TRIGGER, 0);
    JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_ION_NORMAL_WARMUP_TRIGGER, 4);
    JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_OFFTHREAD_COMPILATION_ENABLE, 0);
    args.rval().setUndefined();
    return true;
}

const JSFunctionSpec probe_functions[] = {
    JS_FN("watch", P_watch, 1, 0),
    JS_FN("typedCalls", P_typedCalls, 1, 0),
    JS_FN("eagerJit", P_eagerJit, 0, 0),
    JS_FS_END};

LV_TEST_PROBES("__typedProbe", probe_functions)

} // namespace
