// Script host figures: VM start to ready, teardown, and pair lookups.
// Prints minimum and median over repeated runs; nothing here is a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_args.h"
#include "bench_figures.h"
#include "ScriptingCore.h"
#include "jsb_module_list.h"
#include "base/CCRef.h"
#include "base/CCScriptSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::Figures;

// Microseconds since t0 on the steady clock; the lookup figures turn these into nanoseconds per
// lookup.
double since(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// A bare Ref that serves as the native half of each pair; all of them are released at the end.
struct Obj : cocos2d::Ref {};

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "repeated runs, of which the median is shown", 20}};
    int status = bench::parseArgs(argc, argv, "bench_host",
                                  "Prints the script host figures: VM start and teardown, pair lookups.", numbers);
    if (status >= 0) return status;
    int runs = int(numbers[0].value);
    ScriptingCore* sc = ScriptingCore::getInstance();
    Figures start, teardown;
    for (int i = 0; i < runs; ++i) {
        // Modules are queued again before every start, and the natives' registration callback is
        // added again after each teardown.
        queue_binding_modules(sc);
        auto t0 = Clock::now();
        sc->startVM();
        start.add(since(t0));
        // A VM that fails to start ends the run with status 1, after printing the reason.
        if (!sc->isRunning()) {
            fprintf(stderr, "VM did not start: %s\n", sc->startFailure().c_str());
            return 1;
        }
        t0 = Clock::now();
        sc->teardownVM();
        teardown.add(since(t0));
        sc->addRegistrationCallback(register_script_host_natives);
    }
    start.print("VM start to ready (all modules)", "us");
    teardown.print("VM teardown", "us");

    // Lookups with 100 000 live pairs.
    queue_binding_modules(sc);
    sc->startVM();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    const int N = 100000;
    // Keeps all N plain objects rooted for the whole lookup phase, so they stay the same objects
    // that were paired.
    JS::RootedObjectVector objects(cx);
    std::vector<Obj*> natives;
    for (int i = 0; i < N; ++i) {
        JS::RootedObject o(cx, JS_NewPlainObject(cx));
        if (!objects.append(o)) return 1;
        Obj* n = new Obj();
        natives.push_back(n);
        js_add_object_root(cx, &new_proxy_pair(n, o)->jsObject, "bench");
    }
    Figures byJs, byNative;
    for (int r = 0; r < 15; ++r) {
        auto t0 = Clock::now();
        size_t found = 0;
        // Counts hits from both directions; every pair has to be found both ways, so each round
        // must total 2N.
        for (int i = 0; i < N; ++i) found += find_proxy_by_js(objects[i]) != nullptr;
        // Converts microseconds to nanoseconds per lookup: for example, 5 000 us over 100 000
        // lookups gives 50 ns.
        byJs.add(since(t0) * 1000.0 / N);
        t0 = Clock::now();
        for (int i = 0; i < N; ++i) found += find_proxy_by_native(natives[i]) != nullptr;
        byNative.add(since(t0) * 1000.0 / N);
        if (found != size_t(2 * N)) {
            fprintf(stderr, "lost pairs\n");
            return 1;
        }
    }
    byJs.print("find_proxy_by_js, 100000 pairs", "ns");
    byNative.print("find_proxy_by_native, 100000 pairs", "ns");
    cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(sc);
    for (Obj* n : natives) n->release();
    cocos2d::ScriptEngineManager::destroyInstance();
    return 0;
}
