// Starts the script host with every binding module, as the program does, for
// a benchmark that runs script: null (after a line on standard error) when
// the VM does not start. Also the benchmarks' ways to run a line of script
// and to collect everything collectable between runs.
#pragma once
#include <cstdio>
#include <string>

#include "js/GCAPI.h"

#include "ScriptingCore.h"
#include "base/CCScriptSupport.h"
#include "jsb_module_list.h"

inline ScriptingCore* start_bench_vm() {
    ScriptingCore* sc = ScriptingCore::getInstance();
    queue_binding_modules(sc);
    sc->startVM();
    if (!sc->isRunning()) {
        fprintf(stderr, "VM did not start: %s\n", sc->startFailure().c_str());
        return nullptr;
    }
    cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(sc);
    return sc;
}

// Runs code in the global's realm; false (after a line on standard error
// naming the code) when it throws.
inline bool bench_eval(ScriptingCore* sc, const std::string& code, JS::MutableHandleValue out) {
    JSAutoRealm realm(sc->context, sc->globalObject);
    if (sc->evaluateString(code.c_str(), out)) return true;
    fprintf(stderr, "script failed: %.200s\n", code.c_str());
    return false;
}

inline bool bench_eval(ScriptingCore* sc, const std::string& code) {
    JS::RootedValue ignored(sc->context);
    return bench_eval(sc, code, &ignored);
}

// The number code gives, or `otherwise` when it throws or gives something else.
inline double bench_number(ScriptingCore* sc, const std::string& code, double otherwise) {
    JS::RootedValue v(sc->context);
    return bench_eval(sc, code, &v) && v.isNumber() ? v.toNumber() : otherwise;
}

inline void bench_collect(ScriptingCore* sc) {
    JS::PrepareForFullGC(sc->context);
    JS::NonIncrementalGC(sc->context, JS::GCOptions::Normal, JS::GCReason::API);
}
