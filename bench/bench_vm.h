// Starts the script host with every binding module, as the program does, for
// a benchmark that runs script: null (after a line on standard error) when
// the VM does not start. Also the benchmarks' ways to run a line of script
// and to collect everything collectable between runs.
#pragma once
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "js/GCAPI.h"

#include "ScriptingCore.h"
#include "bench_figures.h"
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

// A row of a script benchmark: what it times, a setup run before the clock
// starts, and the timed body; `n` holds the count.
struct BenchScriptRow {
    const char* what;
    const char* setup;
    const char* body;
};

// Times each row's body for every count up to `most`, RUNS times, and prints
// the best and median milliseconds and the best per `unit` in microseconds.
// `letGo` runs after each run (dropping what the row made), then a
// collection. False when a script fails.
inline bool bench_time_rows(ScriptingCore* sc, const std::vector<BenchScriptRow>& rows,
                            std::initializer_list<long> counts, long runs, long most, const char* unit,
                            const std::function<bool()>& letGo) {
    for (const BenchScriptRow& row : rows) {
        printf("%s\n", row.what);
        for (long count : counts) {
            if (count > most) break;
            bench::Figures ms;
            for (long r = 0; r < runs; ++r) {
                if (!bench_eval(sc, "n = " + std::to_string(count) + "; " + row.setup)) return false;
                bench_collect(sc);
                double took = bench_number(
                    sc, std::string("(function () { var s = Date.now(); ") + row.body + " return Date.now() - s; })()",
                    -1);
                if (took < 0) return false;
                ms.add(took);
                if (!letGo()) return false;
                bench_collect(sc);
            }
            double best = ms.min(), middle = ms.median();
            printf("  %8ld: %9.1f ms best, %9.1f ms median, %7.2f us per %s (best)\n", count, best, middle,
                   best * 1000.0 / double(count), unit);
            fflush(stdout);
        }
    }
    return true;
}
