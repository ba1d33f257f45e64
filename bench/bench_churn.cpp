// A long game, headless: a scene that churns every frame what a game makes
// and drops (sprites, labels, particles, actions, schedules, listeners,
// buttons, local storage, a scene transition now and then, and two physics
// bodies with a shape each, made and dropped, beside a space that steps),
// run for FRAMES frames of 1/60 s. Every INTERVAL frames it prints the
// resident memory, the native memory told to the collector, the live
// physics natives and pairs, and the slowest frame of the interval, by the
// wall clock and by the thread's CPU time (the wall clock also counts the
// time a busy machine makes the process wait). No script collection is
// asked for: the collector runs when it decides to, as in the game.
// Nothing here is a test; a long-run regression shows as a growing figure.
//
//   bench_churn [FRAMES = 200000] [INTERVAL = 10000]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "bench_args.h"
#include "platform/lv_platform.h"
#include "ScriptingCore.h"
#include "bench_vm.h"
#include "js_bindings_chipmunk_registration.h"
#include "js_native_memory.h"
#include "js_proxy.h"
#include "jsb_module_list.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"
#include "platform/CCFileUtils.h"

namespace {

// What the game's frames do, in the proportions of the soak that found the
// growth: every frame some of each kind, dropped a few frames later.
const char* kChurn = R"JS(
var churn = (function () {
  var director = cc.Director.getInstance();
  var frame = 0;
  var space = new cp.Space();
  space.setGravity({x: 0, y: -100});
  space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), {x: -500, y: 0}, {x: 500, y: 0}, 1));
  var fallers = [];
  var layer = null;
  var live = [];

  function makeScene() {
    var scene = new cc.Scene();
    layer = new cc.Layer();
    scene.addChild(layer);
    scene.update = step;
    scene.scheduleUpdate();
    live = [];
    return scene;
  }

  function spawn() {
    var made = [];
    var sprite = new cc.Sprite();
    sprite.setPosition(frame % 480, 100);
    sprite.runAction(cc.Sequence.create(cc.MoveBy.create(0.05, {x: 5, y: 5}), cc.FadeOut.create(0.05)));
    made.push(sprite);
    var label = cc.Label.createWithSystemFont('frame ' + frame, 'Arial', 12);
    made.push(label);
    if (frame % 4 === 0) {
      var particles = cc.ParticleSystem.createWithTotalParticles(8);
      made.push(particles);
    }
    var node = new cc.Node();
    node.schedule(function () { node.setRotation(node.getRotation() + 1); }, 0);
    node.scheduleOnce(function () { node.setScale(2); }, 0.02);
    made.push(node);
    var listener = cc.EventListenerTouchOneByOne.create();
    listener.onTouchBegan = function () { return true; };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    if (frame % 2 === 0) {
      var button = new ccui.Button();
      button.addTouchEventListener(function () {}, button);
      made.push(button);
    }
    for (var i = 0; i < made.length; i++) layer.addChild(made[i]);
    live.push(made);
    if (live.length > 6) {
      var old = live.shift();
      for (var j = 0; j < old.length; j++) old[j].removeFromParent(true);
    }
  }

  function physics() {
    // dropped at once, as the soak's game did
    for (var i = 0; i < 2; i++) new cp.CircleShape(new cp.Body(1, 1), 6, {x: 0, y: 0});
    // and a few that live in the space for a while
    var body = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 4, {x: 0, y: 0})));
    body.setPos({x: (frame * 7) % 400 - 200, y: 50});
    var shape = space.addShape(new cp.CircleShape(body, 4, {x: 0, y: 0}));
    fallers.push([body, shape]);
    if (fallers.length > 40) {
      var gone = fallers.shift();
      space.removeShape(gone[1]);
      space.removeBody(gone[0]);
    }
    space.step(1 / 60);
  }

  function storage() {
    var key = 'churn' + (frame % 16);
    sys.localStorage.setItem(key, String(frame));
    sys.localStorage.getItem(key);
    if (frame % 16 === 15) sys.localStorage.removeItem('churn' + ((frame + 1) % 16));
  }

  function step() {
    frame++;
    spawn();
    physics();
    if (frame % 10 === 0) storage();
    if (frame % 1200 === 0) director.replaceScene(cc.TransitionFade.create(0.2, makeScene()));
  }

  director.runWithScene(makeScene());
  return {frames: function () { return frame; }};
})();
)JS";

struct Clocks {
    double wall;
    double cpu;
    static Clocks now() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        double cpu = double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
        double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        return {wall, cpu};
    }
};

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"FRAMES", "frames to run", 200000},
                                          {"INTERVAL", "frames between two lines of figures", 10000}};
    int status = bench::parseArgs(argc, argv, "bench_churn",
                                  "Runs a churning scene (nodes, labels, particles, actions, schedules, listeners, "
                                  "buttons, storage, transitions, physics made and dropped) headless and prints the "
                                  "resident memory and the slowest frame every INTERVAL frames.",
                                  numbers);
    if (status >= 0) return status;
    long frames = numbers[0].value;
    long interval = numbers[1].value;

    // Local storage goes to a scratch directory of its own.
    char dir[] = "/tmp/bench_churn.XXXXXX";
    if (!mkdtemp(dir)) {
        perror("bench_churn: scratch directory");
        return 1;
    }
    cocos2d::FileUtils::getInstance()->setWritablePath(std::string(dir) + "/");

    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setFixedDeltaTime(1.0f / 60);
    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
    {
        JSAutoRealm ar(sc->context, sc->globalObject);
        JS::RootedValue ignored(sc->context);
        if (!sc->evaluateString(kChurn, &ignored)) {
            fprintf(stderr, "bench_churn: the churn script failed\n");
            return 1;
        }
    }

    printf("%ld frames of churn, figures every %ld frames\n", frames, interval);
    printf("%9s %10s %12s %9s %9s %14s %14s\n", "frame", "RSS MB", "told MB", "physics", "pairs", "slowest ms wall",
           "slowest ms CPU");
    double slowestWall = 0, slowestCpu = 0, worstWall = 0, worstCpu = 0;
    long rssAt20k = 0, rssMax = 0;
    for (long f = 1; f <= frames; ++f) {
        Clocks t0 = Clocks::now();
        director->mainLoop();
        Clocks t1 = Clocks::now();
        slowestWall = std::max(slowestWall, t1.wall - t0.wall);
        slowestCpu = std::max(slowestCpu, t1.cpu - t0.cpu);
        if (f % interval == 0 || f == frames) {
            long rss = lv::platform::residentKiB();
            if (f <= 20000) rssAt20k = rss;
            rssMax = std::max(rssMax, rss);
            printf("%9ld %10.1f %12.2f %9zu %9zu %14.1f %14.1f\n", f, rss / 1024.0,
                   jsb::told_native_memory() / (1024.0 * 1024.0), jsb_handle_live_count(), proxy_pair_count(),
                   slowestWall, slowestCpu);
            fflush(stdout);
            worstWall = std::max(worstWall, slowestWall);
            worstCpu = std::max(worstCpu, slowestCpu);
            slowestWall = slowestCpu = 0;
        }
    }
    {
        // A churn script that failed in every frame would leave the figures
        // of an idle scene.
        JSAutoRealm ar(sc->context, sc->globalObject);
        JS::RootedValue ran(sc->context);
        if (!sc->evaluateString("churn.frames()", &ran) || !ran.isNumber() || ran.toNumber() < double(frames)) {
            fprintf(stderr, "bench_churn: the scene did not churn in every frame\n");
            return 1;
        }
    }
    printf("slowest frame: %.1f ms wall, %.1f ms CPU\n", worstWall, worstCpu);
    if (rssAt20k > 0)
        printf("resident memory: %.1f MB at frame 20000 (or the last line before it), %.1f MB at most (%.2fx)\n",
               rssAt20k / 1024.0, rssMax / 1024.0, double(rssMax) / double(rssAt20k));
    sc->teardownVM();
    std::string rm = std::string("rm -rf ") + dir;
    if (system(rm.c_str()) != 0) fprintf(stderr, "bench_churn: could not remove %s\n", dir);
    return 0;
}
