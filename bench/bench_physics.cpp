// Physics figures: steps of a space with N circles on a floor, driven from
// script through the host, against the same space stepped from C++ with no
// script in the loop; the cost of a collision-handler call into script; and
// the frees of bodies collected inside a step against outside one.
// Prints minimum and median over repeated runs; nothing here is a test.
//
//   bench_physics [N circles = 1000] [steps per run = 60] [runs = 7]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <chipmunk/chipmunk.h>

#include "ScriptingCore.h"
#include "bench_figures.h"
#include "bench_space.h"
#include "bench_vm.h"
#include "jsb_module_list.h"
#include "base/CCScriptSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the microseconds since t0 as a double; callers divide by the step count for microseconds
// per step, or by 1000 to get milliseconds.
double since(Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }

using bench::Figures;

// The fixed step of 1/60 s, matching the script's space.step(1 / 60), so that both forms advance
// the same simulated time per step.
const double kDt = 1.0 / 60.0;
// Matches bench.step(60) in the script's build, so both forms time steps that begin after the same
// 60 settling steps.
const int kWarmSteps = 60;

// The same scene in both forms: a floor and N circles of radius 5 in a grid
// of 40 columns, dropped from just above the floor.
const char* kScript = R"JS(
var bench = {
  build: function (n, handler) {
    var space = new cp.Space();
    space.setGravity({x: 0, y: -100});
    space.setIterations(10);
    var floor = space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), {x: -1000, y: 0}, {x: 1000, y: 0}, 0));
    floor.setFriction(1);
    floor.setCollisionType(1);
    var moment = cp.momentForCircle(1, 0, 5, {x: 0, y: 0});
    for (var i = 0; i < n; i++) {
      var body = space.addBody(new cp.Body(1, moment));
      body.setPos({x: (i % 40) * 11 - 220, y: 6 + Math.floor(i / 40) * 11});
      var shape = space.addShape(new cp.CircleShape(body, 5, {x: 0, y: 0}));
      shape.setFriction(1);
      shape.setCollisionType(1);
    }
    bench.calls = 0;
    if (handler === 'object')
      space.addCollisionHandler(1, 1, null, function (arb, space) { bench.calls++; return true; }, null, null);
    else if (handler === 'handle')
      cp.spaceAddCollisionHandler(space.getHandle(), 1, 1, null, function (arb, space) { bench.calls++; return true; },
                                  null, null);
    bench.space = space;
    bench.step(60);
    bench.calls = 0;
  },
  step: function (k) {
    var space = bench.space;
    for (var i = 0; i < k; i++) space.step(1 / 60);
  },
  drop: function () { bench.space = null; },
  dropBodies: function (n) {
    var kept = [];
    for (var i = 0; i < n; i++) kept.push(new cp.Body(1, 1));
    kept = null;
  },
  // A step whose post-step callback collects: the frees of what it collects
  // wait for the step's end.
  collectInsideStep: function () {
    var space = new cp.Space();
    space.addPostStepCallback(function () { __benchCollect(); });
    space.step(1 / 60);
  }
};
)JS";

// Exposed to script as __benchCollect, so that the post-step callback in collectInsideStep can run
// a collection while cpSpaceStep is still running; it returns undefined, and true so the script
// sees no exception.
bool benchCollect(JSContext*, unsigned argc, JS::Value* vp) {
    bench_collect(ScriptingCore::getInstance());
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// Builds the script's scene through the C API, keeping every body and shape in the lists inherited
// from bench::SpaceHolder.
struct NativeWorld : bench::SpaceHolder {
    explicit NativeWorld(int n) {
        cpSpaceSetGravity(space, cpv(0, -100));
        cpSpaceSetIterations(space, 10);
        cpShape* floor = cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-1000, 0),
                                                                  cpv(1000, 0), 0));
        cpShapeSetFriction(floor, 1);
        cpShapeSetCollisionType(floor, 1);
        shapes.push_back(floor);
        double moment = cpMomentForCircle(1, 0, 5, cpvzero);
        for (int i = 0; i < n; i++) {
            cpBody* b = cpSpaceAddBody(space, cpBodyNew(1, moment));
            // Integer division stands for the script's Math.floor: for i = 41 the column is 1 and
            // the row is 1, giving (-209, 17).
            cpBodySetPosition(b, cpv((i % 40) * 11 - 220, 6 + (i / 40) * 11));
            cpShape* s = cpSpaceAddShape(space, cpCircleShapeNew(b, 5, cpvzero));
            cpShapeSetFriction(s, 1);
            cpShapeSetCollisionType(s, 1);
            bodies.push_back(b);
            shapes.push_back(s);
        }
        // The settling steps run in the constructor, so they fall before the clock starts at the
        // timed loop.
        for (int i = 0; i < kWarmSteps; i++) cpSpaceStep(space, kDt);
    }
};

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, and the check below rejects that.
    int n = argc > 1 ? atoi(argv[1]) : 1000;
    int steps = argc > 2 ? atoi(argv[2]) : 60;
    int runs = argc > 3 ? atoi(argv[3]) : 7;
    if (n < 1 || steps < 1 || runs < 1) {
        fprintf(stderr, "usage: bench_physics [circles] [steps per run] [runs]\n");
        return 2;
    }

    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
    JS::RootedValue rv(sc->context);
    // Evaluated once; it defines the global bench object that every later evaluation uses.
    if (!bench_eval(sc, kScript, &rv)) return 1;

    printf("space of %d circles on a floor, %d steps of 1/60 s per run, %d runs\n", n, steps, runs);

    // C++ only.
    Figures native;
    for (int r = 0; r < runs; r++) {
        // A fresh world each run, so no run inherits a pile settled by an earlier one; building it
        // is not timed.
        NativeWorld w(n);
        auto t0 = Clock::now();
        for (int i = 0; i < steps; i++) cpSpaceStep(w.space, kDt);
        native.add(since(t0) / steps);
    }

    // From script, with no handler, then with a pre-solve handler in each form.
    struct Mode {
        const char* name;
        const char* handler;
        Figures perStep;
        Figures callsPerStep;
    } modes[] = {{"script loop, no handler", "null", {}, {}},
                 {"script loop, pre-solve handler (object form)", "'object'", {}, {}},
                 {"script loop, pre-solve handler (handle form)", "'handle'", {}, {}}};
    for (int r = 0; r < runs; r++) {
        // The three modes are interleaved within each run, so any drift over time falls on all of
        // them alike.
        for (Mode& m : modes) {
            char build[128];
            // For n = 1000 in the object mode this gives "bench.build(1000, 'object')".
            snprintf(build, sizeof build, "bench.build(%d, %s)", n, m.handler);
            if (!bench_eval(sc, build, &rv)) return 1;
            char step[64];
            snprintf(step, sizeof step, "bench.step(%d)", steps);
            auto t0 = Clock::now();
            if (!bench_eval(sc, step, &rv)) return 1;
            m.perStep.add(since(t0) / steps);
            // build resets bench.calls after its 60 settling steps, so this counts only the timed
            // steps' handler calls.
            m.callsPerStep.add(bench_number(sc, "bench.calls", 0) / steps);
            // The space is dropped and collected before the next build, so its memory is not
            // carried into the next mode.
            bench_eval(sc, "bench.drop()", &rv);
            bench_collect(sc);
        }
    }

    native.print("C++ cpSpaceStep (no script)", "us/step", 46);
    for (Mode& m : modes) m.perStep.print(m.name, "us/step", 46);
    // modes[0] has no handler and is the baseline for the handler costs below.
    double nativeMed = native.median(), scriptMed = modes[0].perStep.median();
    // Converts microseconds per step to steps per second: a median of 500 us gives 2000.
    printf("%-46s %10.1f (C++) vs %10.1f (script)\n", "steps per second (median)", 1e6 / nativeMed, 1e6 / scriptMed);
    printf("%-46s %10.3f\n", "ratio script / C++ step time (median)", scriptMed / nativeMed);
    // Handler modes only; the time above the baseline divided by calls per step gives the cost of
    // one call, e.g. 300 us extra over 2000 calls is 0.15 us; zero calls prints 0.
    for (int i = 1; i < 3; i++) {
        double calls = modes[i].callsPerStep.median();
        double extra = modes[i].perStep.median() - scriptMed;
        printf("%-46s %10.0f calls/step, %8.3f us per call\n",
               i == 1 ? "handler cost (object form)" : "handler cost (handle form)", calls,
               calls > 0 ? extra / calls : 0.0);
    }

    // 100 000 bodies freed by a collection outside any physics call, and as
    // many by one inside a step, whose frees wait for the step's end
    // (tests/js/physics/test_physics_native_memory checks they all happen).
    {
        // JS_DefineFunction needs the context to be in the global object's realm.
        JSAutoRealm realm(sc->context, sc->globalObject);
        JS::RootedObject global(sc->context, sc->globalObject);
        if (!JS_DefineFunction(sc->context, global, "__benchCollect", benchCollect, 0, 0)) return 1;
    }
    const int bodies = 100000;
    Figures outside, inside;
    for (int r = 0; r < runs; r++) {
        // Collects first so that garbage left by earlier work is not counted in the timed
        // collection.
        bench_collect(sc);
        if (!bench_eval(sc, "bench.dropBodies(" + std::to_string(bodies) + ")")) return 1;
        auto t0 = Clock::now();
        bench_collect(sc);
        // Microseconds divided by 1000, so these figures are in milliseconds.
        outside.add(since(t0) / 1000);
        if (!bench_eval(sc, "bench.dropBodies(" + std::to_string(bodies) + ")")) return 1;
        t0 = Clock::now();
        // Timed as a whole: creating the empty space, the step whose callback collects, and the
        // frees deferred to the step's end.
        if (!bench_eval(sc, "bench.collectInsideStep()")) return 1;
        inside.add(since(t0) / 1000);
    }
    printf("\n%d bodies collected\n", bodies);
    outside.print("outside physics calls", "ms", 46);
    inside.print("inside a step (freed at its end)", "ms", 46);
    // The bound is 8 times the outside median, but never below 160 ms because of the 20 ms floor:
    // an outside median of 12 ms gives 160 ms, and one of 30 ms gives 240 ms.
    printf("target: inside a step at most 8 x outside (or 160 ms): %s\n",
           inside.median() <= 8 * std::max(outside.median(), 20.0) ? "met" : "not met");
    // Tears down the script VM started by start_bench_vm before the process exits.
    sc->teardownVM();
    return 0;
}
