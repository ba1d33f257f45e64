// The frame loop at scale: on a running scene of many nodes, what a frame
// costs per node for an empty script `update`, an empty `schedule(fn, 0)`,
// an `update` that calls two natives, and a CallFunc in a repeated sequence,
// against the same scene without scripts and against calling the same empty
// function from C++ through a held function value. Then the time per target
// of scheduling, unscheduling and dropping many targets, which must not grow
// with their number, and frames after ten thousand schedules ran out
// against the first ones. Frames run from C++ with a fixed delta, outside any
// realm, as the application's loop runs them. Times are the thread's CPU
// time. Nothing here is a test.
#include <algorithm>
#include <ctime>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "ScriptingCore.h"
#include "bench_figures.h"
#include "bench_vm.h"
#include "jsb_module_list.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"

namespace {

// The thread's CPU time: the figures then hold on a machine busy with other
// work, where the wall clock would count the time the bench waits for a CPU.
struct Clock {
    using time_point = double;
    static double now() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
    }
};

double since(double t0) { return Clock::now() - t0; }

// Median nanoseconds of one frame of the running scene.
double frameNs(int frames, int runs) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    for (int i = 0; i < 5; ++i) director->mainLoop();  // enter the scene, warm the JIT
    std::vector<double> samples;
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) director->mainLoop();
        samples.push_back(since(t0) / frames);
    }
    return bench::median(samples);
}

// A new running scene of `nodes` children, each given `perNode` (with `n`
// the node), replacing the previous scene.
double sceneFrameNs(ScriptingCore* sc, int nodes, const std::string& perNode, int frames, int runs) {
    std::string code = "(function () { var scene = new cc.Scene();"
                       "for (var i = 0; i < " + std::to_string(nodes) + "; ++i) {"
                       "  var n = new cc.Node(); scene.addChild(n); " + perNode + " }"
                       "var d = cc.Director.getInstance();"
                       "if (d.getRunningScene()) d.replaceScene(scene); else d.runWithScene(scene); })()";
    if (!bench_eval(sc, code)) return -1;
    return frameNs(frames, runs);
}

// Nanoseconds of one call of `fn` from C++ with a node as `this`, the
// function held in a rooted value and the realm entered once.
double heldCallNs(ScriptingCore* sc, int calls, int runs) {
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    JS::RootedValue fn(cx), self(cx);
    if (!bench_eval(sc, "__empty", &fn) || !bench_eval(sc, "__benchThis", &self)) return -1;
    JS::RootedObject thisObj(cx, &self.toObject());
    JS::RootedValue arg(cx, JS::NumberValue(1.0 / 60));
    JS::RootedValue rval(cx);
    std::vector<double> samples;
    for (int r = 0; r < runs + 1; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < calls; ++i) {
            if (!JS_CallFunctionValue(cx, thisObj, fn, JS::HandleValueArray(arg), &rval)) return -1;
        }
        if (r > 0) samples.push_back(since(t0) / calls);  // the first run warms up
    }
    return bench::median(samples);
}

// The same held call made once with each child of the running scene as
// `this`, in their order: what a per-node callback pays for reaching the
// memory of each node's script object, which the reference, calling with one
// object, always finds in the cache.
double heldCallEachNs(ScriptingCore* sc, int runs) {
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    JS::RootedValue fn(cx), children(cx), v(cx);
    if (!bench_eval(sc, "__empty", &fn) || !bench_eval(sc, "cc.Director.getInstance().getRunningScene().getChildren()", &children) ||
        !children.isObject())
        return -1;
    JS::RootedObject list(cx, &children.toObject());
    uint32_t n = 0;
    if (!JS::GetArrayLength(cx, list, &n) || n == 0) return -1;
    JS::RootedObjectVector targets(cx);
    for (uint32_t i = 0; i < n; ++i) {
        if (!JS_GetElement(cx, list, i, &v) || !v.isObject() || !targets.append(&v.toObject())) return -1;
    }
    JS::RootedValue arg(cx, JS::NumberValue(1.0 / 60));
    JS::RootedValue rval(cx);
    JS::RootedObject thisObj(cx);
    std::vector<double> samples;
    for (int r = 0; r < runs + 1; ++r) {
        auto t0 = Clock::now();
        for (uint32_t i = 0; i < n; ++i) {
            thisObj = targets[i];
            if (!JS_CallFunctionValue(cx, thisObj, fn, JS::HandleValueArray(arg), &rval)) return -1;
        }
        if (r > 0) samples.push_back(since(t0) / n);
    }
    return bench::median(samples);
}

// One scheduling pass and its unscheduling, per target, with the page
// faults and collections of the scheduling.
struct ChurnPass {
    double schedule, unschedule;
    uint32_t majorGCs, minorGCs;
    long faults;
};

struct Churn {
    // first: on memory the process has not held before (its first touch is
    // paid here); again: the same targets scheduled once more after the
    // first pass was unscheduled, on memory the process already holds.
    ChurnPass first, again;
    double drop;
};

long pageFaults() {
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    return ru.ru_minflt + ru.ru_majflt;
}

double timedEvalNs(ScriptingCore* sc, const std::string& code) {
    auto t0 = Clock::now();
    if (!bench_eval(sc, code)) return -1;
    return since(t0);
}

ChurnPass churnPass(ScriptingCore* sc, int targets) {
    ChurnPass p{};
    uint32_t major = JS_GetGCParameter(sc->context, JSGC_MAJOR_GC_NUMBER);
    uint32_t minor = JS_GetGCParameter(sc->context, JSGC_MINOR_GC_NUMBER);
    long faults = pageFaults();
    p.schedule = timedEvalNs(sc, "for (var i = 0; i < __nodes.length; ++i) {"
                                 " __nodes[i].scheduleUpdate(); __nodes[i].schedule(__empty, 0); }") / targets;
    p.faults = pageFaults() - faults;
    p.majorGCs = JS_GetGCParameter(sc->context, JSGC_MAJOR_GC_NUMBER) - major;
    p.minorGCs = JS_GetGCParameter(sc->context, JSGC_MINOR_GC_NUMBER) - minor;
    p.unschedule = timedEvalNs(sc, "for (var i = 0; i < __nodes.length; ++i) {"
                                   " __nodes[i].unscheduleUpdate(); __nodes[i].unschedule(__empty); }") / targets;
    return p;
}

// Per target: scheduling (an update and a shared function), unscheduling
// both, twice, and dropping scheduled nodes from the running scene.
Churn churnNs(ScriptingCore* sc, int targets) {
    std::string n = std::to_string(targets);
    Churn c{};
    bench_eval(sc, "var __nodes = []; for (var i = 0; i < " + n +
                 "; ++i) { var k = new cc.Node(); k.update = __empty; __nodes.push(k); }");
    c.first = churnPass(sc, targets);
    c.again = churnPass(sc, targets);
    bench_eval(sc, "var __holder = new cc.Node(); cc.Director.getInstance().getRunningScene().addChild(__holder);"
             "for (var i = 0; i < __nodes.length; ++i) { var k = __nodes[i]; __holder.addChild(k);"
             " k.scheduleUpdate(); k.schedule(__empty, 0); }");
    c.drop = timedEvalNs(sc, "__holder.removeAllChildren(true);") / targets;
    bench_eval(sc, "__holder.removeFromParent(); __holder = null; __nodes = null;");
    cocos2d::Director::getInstance()->mainLoop();
    return c;
}

// This machine's cost of the first touch of a page the process never held:
// mapped fresh and written once, nanoseconds per page (the median of a few
// mappings of 64 MiB).
double firstTouchNsPerPage() {
    const size_t bytes = size_t(64) << 20;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<double> samples;
    for (int r = 0; r < 5; ++r) {
        auto t0 = Clock::now();
        void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return -1;
        auto* p = static_cast<volatile char*>(m);
        for (size_t i = 0; i < bytes; i += page) p[i] = 1;
        samples.push_back(since(t0) / double(bytes / page));
        munmap(m, bytes);
    }
    return bench::median(samples);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "repeated runs, of which the median is shown", 9}};
    int status = bench::parseArgs(argc, argv, "bench_frame_loop",
                                  "Prints the per-node cost of script updates, schedules and CallFunc actions in a "
                                  "frame of 10000 nodes, against a held-function call; and the time per target of "
                                  "scheduling, unscheduling and dropping 10000 and 100000 targets; and frames after 10000 "
                                  "schedules ran out against the first.",
                                  numbers);
    if (status >= 0) return status;
    int runs = int(numbers[0].value);
    const int nodes = 10000;
    const int frames = 10;

    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setFixedDeltaTime(1.0f / 60);
    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
    if (!bench_eval(sc, "var __empty = function (dt) {}; var __benchThis = new cc.Node(); var __calls = 0;"
                  "var __count = function () { ++__calls; };"
                  "var __turn = function (dt) { this.setRotation(this.getRotation() + 1); };"))
        return 1;

    double reference = heldCallNs(sc, nodes, runs * 3);
    double bare = sceneFrameNs(sc, nodes, "", frames, runs);
    double update = sceneFrameNs(sc, nodes, "n.update = __empty; n.scheduleUpdate();", frames, runs);
    double schedule = sceneFrameNs(sc, nodes, "n.schedule(__empty, 0);", frames, runs);
    double turn = sceneFrameNs(sc, nodes, "n.update = __turn; n.scheduleUpdate();", frames, runs);
    const char* seq = "n.runAction(cc.RepeatForever.create(cc.Sequence.create(cc.DelayTime.create(1 / 60), "
                      "cc.CallFunc.create(%s, n))));";
    char buf[256];
    // How many CallFunc calls a frame makes, counted once with a counting function.
    snprintf(buf, sizeof buf, seq, "__count");
    sceneFrameNs(sc, nodes, buf, frames, 1);
    bench_eval(sc, "__calls = 0;");
    for (int i = 0; i < 20; ++i) director->mainLoop();
    double callsPerFrame = bench_number(sc, "__calls", -1) / 20;
    snprintf(buf, sizeof buf, seq, "__empty");
    double callFunc = sceneFrameNs(sc, nodes, buf, frames, runs);
    double eachCall = heldCallEachNs(sc, runs);
    double callFuncCalls = callsPerFrame > 0 ? callsPerFrame : nodes;

    printf("scene of %d nodes, fixed delta 1/60 s, median of %d runs\n", nodes, runs);
    printf("%-52s %12s %10s\n", "", "ns", "x ref");
    auto row = [&](const char* what, double ns) { printf("%-52s %12.1f %10.2f\n", what, ns, ns / reference); };
    row("reference: held function call from C++", reference);
    row("empty update (scheduleUpdate), per node", (update - bare) / nodes);
    row("empty schedule (schedule(fn, 0)), per node", (schedule - bare) / nodes);
    row("update with getRotation + setRotation, per node", (turn - bare) / nodes);
    row("CallFunc in RepeatForever(Sequence), per call", (callFunc - bare) / callFuncCalls);
    row("held call with each scene node as this, per node", eachCall);
    printf("%-52s %12.1f   (%.2f per frame)\n", "CallFunc calls per node per frame", callFuncCalls / nodes,
           callFuncCalls);
    printf("%-52s %12.3f ms\n", "frame, no scripts", bare / 1e6);
    printf("%-52s %12.3f ms\n", "frame, empty update", update / 1e6);
    printf("%-52s %12.3f ms\n", "frame, empty schedule", schedule / 1e6);
    printf("%-52s %12.3f ms\n", "frame, update with two natives", turn / 1e6);
    printf("%-52s %12.3f ms\n", "frame, CallFunc sequence", callFunc / 1e6);
    bool emptyOk = (update - bare) / nodes <= 2 * reference && (schedule - bare) / nodes <= 2 * reference &&
                   (callFunc - bare) / callFuncCalls <= 2 * reference;
    printf("target: each empty callback at most 2 x the reference: %s\n", emptyOk ? "met" : "not met");
    printf("target: the two-native update scene at most 2 ms a frame: %s\n", turn <= 2e6 ? "met" : "not met");

    bench_eval(sc, "cc.Director.getInstance().replaceScene(new cc.Scene());");
    for (int i = 0; i < 3; ++i) director->mainLoop();
    printf("\n%-12s %16s %16s %16s\n", "targets", "schedule ns/t", "unschedule ns/t", "drop ns/t");
    Churn small = churnNs(sc, 10000);
    Churn large = churnNs(sc, 100000);
    printf("%-12d %16.1f %16.1f %16.1f\n", 10000, small.first.schedule, small.first.unschedule, small.drop);
    printf("%-12d %16.1f %16.1f %16.1f\n", 100000, large.first.schedule, large.first.unschedule, large.drop);
    printf("%-6d again %16.1f %16.1f %16s\n", 10000, small.again.schedule, small.again.unschedule, "");
    printf("%-6d again %16.1f %16.1f %16s\n", 100000, large.again.schedule, large.again.unschedule, "");
    auto flat = [](double a, double b) { return b <= 2 * a + 200; };
    printf("%-12s %16s %16s %16s\n", "scheduling:", "page faults/t", "major GCs", "minor GCs");
    printf("%-12d %16.2f %16u %16u\n", 10000, double(small.first.faults) / 10000, small.first.majorGCs,
           small.first.minorGCs);
    printf("%-12d %16.2f %16u %16u\n", 100000, double(large.first.faults) / 100000, large.first.majorGCs,
           large.first.minorGCs);
    printf("%-6d again %16.2f %16u %16u\n", 10000, double(small.again.faults) / 10000, small.again.majorGCs,
           small.again.minorGCs);
    printf("%-6d again %16.2f %16u %16u\n", 100000, double(large.again.faults) / 100000, large.again.majorGCs,
           large.again.minorGCs);
    double touch = firstTouchNsPerPage();
    printf("%-52s %12.1f ns/page\n", "first touch of a fresh page (mmap + write)", touch);
    printf("%-52s %12.1f ns/t\n", "of which first-touch faults, first pass at 100000",
           touch * double(large.first.faults) / 100000);
    printf("first pass: memory never held before, each new page faulted in; again: the same scheduling once the\n"
           "first was unscheduled, on memory the process already holds (the growth left is the algorithm's)\n");
    printf("target: time per target does not grow from 10000 to 100000, first pass: %s\n",
           flat(small.first.schedule, large.first.schedule) && flat(small.first.unschedule, large.first.unschedule) &&
                   flat(small.drop, large.drop)
               ? "met"
               : "not met");
    printf("target: time per target does not grow from 10000 to 100000, again: %s\n",
           flat(small.again.schedule, large.again.schedule) && flat(small.again.unschedule, large.again.unschedule)
               ? "met"
               : "not met");

    // Dropping targets that have running actions, one by one (each leaves
    // the action manager's table and stepping order).
    auto actionDropNs = [&](int targets) {
        std::string n = std::to_string(targets);
        bench_eval(sc, "var __holder = new cc.Node(); cc.Director.getInstance().getRunningScene().addChild(__holder);"
                 "var __nodes = []; for (var i = 0; i < " + n + "; ++i) { var k = new cc.Node(); __holder.addChild(k);"
                 " k.runAction(cc.RepeatForever.create(cc.RotateBy.create(1, 90))); __nodes.push(k); }");
        director->mainLoop();
        double ns = timedEvalNs(sc, "for (var i = 0; i < __nodes.length; ++i) __nodes[i].stopAllActions();") / targets;
        bench_eval(sc, "__holder.removeFromParent(); __holder = null; __nodes = null;");
        director->mainLoop();
        return ns;
    };
    double dropSmall = actionDropNs(10000), dropLarge = actionDropNs(100000);
    printf("\n%-12s %16s\n", "targets", "action drop ns/t");
    printf("%-12d %16.1f\n%-12d %16.1f\n", 10000, dropSmall, 100000, dropLarge);
    printf("target: dropping targets with actions costs each the same at 10000 and 100000: %s\n",
           flat(dropSmall, dropLarge) ? "met" : "not met");

    // Frames after many schedules ran out: twenty one-shot and repeat-count
    // schedules a frame on a node, a long-lived object and fresh objects,
    // for FRAMES frames; the median frame of the first and the last hundred.
    // (tests/js/core/test_schedule_runout_reentry counts the entries those
    // frames walk.)
    {
        const int runoutFrames = 500;
        bench_eval(sc, "var __ranOut = 0; var __runNode = new cc.Node();"
                       "cc.Director.getInstance().getRunningScene().addChild(__runNode); var __keeper = {};"
                       "var __scheduleMore = function (f) { var s = cc.Director.getInstance().getScheduler();"
                       " for (var k = 0; k < 20; ++k) switch (k % 4) {"
                       "  case 0: __runNode.scheduleOnce(function () { ++__ranOut; }, 0); break;"
                       "  case 1: __runNode.schedule(function () { ++__ranOut; }, 0, 1, 0); break;"
                       "  case 2: s.scheduleCallbackForTarget(__keeper, function () { ++__ranOut; }, 0, 0, 0, false); break;"
                       "  case 3: s.scheduleCallbackForTarget({ f: f }, function () { ++__ranOut; }, 0, 1, 0, false); break;"
                       " } };");
        std::vector<double> frameTimes;
        for (int f = 0; f < runoutFrames; ++f) {
            auto t0 = Clock::now();
            bench_eval(sc, "__scheduleMore(" + std::to_string(f) + ");");
            director->mainLoop();
            frameTimes.push_back(since(t0));
        }
        double firstRunout = bench::median(std::vector<double>(frameTimes.begin(), frameTimes.begin() + 100));
        double lastRunout = bench::median(std::vector<double>(frameTimes.end() - 100, frameTimes.end()));
        printf("\n%d frames of 20 new schedules each, which run out (median ms of a frame)\n", runoutFrames);
        printf("%-52s %12.3f\n%-52s %12.3f\n%-52s %12.2f\n", "first hundred frames", firstRunout / 1e6,
               "last hundred frames", lastRunout / 1e6, "ratio", lastRunout / firstRunout);
        printf("target: the last hundred frames at most 1.2 x the first: %s\n",
               lastRunout <= 1.2 * firstRunout ? "met" : "not met");
        bench_eval(sc, "__runNode.removeFromParent(true); __runNode = null; __keeper = null;");
        director->mainLoop();
    }

    bench_eval(sc, "cc.Director.getInstance().getRunningScene().removeAllChildren(true); __benchThis = null;");
    director->mainLoop();
    cocos2d::ScriptEngineManager::destroyInstance();
    return 0;
}
