// ccui layouts in the frame loop: what a frame costs, in milliseconds, for a
// running scene holding layouts of many children, laid out again every frame
// or not at all, with children hopping or still. Each scene: a vertical
// layout of texts (still; one text's string changing every frame, which lays
// the layout out again; that and every child hopping), a relative layout of
// a chain of widgets (its first widget resized every frame), a list view of
// texts (which places its items every frame; still, and every item
// hopping), and a page view whose pages hop. Frames run from C++ with a
// fixed delta, as the application's loop runs them; times are the thread's
// CPU time, the median of RUNS runs. Nothing here is a test.
//
//   bench_layouts [RUNS = 5] [CHILDREN = 1000]
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptingCore.h"
#include "base/CCDirector.h"
#include "bench_args.h"
#include "bench_figures.h"
#include "bench_vm.h"

namespace {

double cpuNs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Each row: what the scene is, and the script that fills `scene` with `n`
// children. `__hop(node)` sets a node hopping for ever; `__each(fn)` runs fn
// every frame.
struct Row {
    const char* what;
    const char* fill;
};

const char* const kHelpers =
    "var __hop = function (w) { w.runAction(cc.RepeatForever.create(cc.JumpBy.create(0.5, {x: 0, y: 0}, 20, 1))); };"
    "var __each = function (scene, fn) { var t = new cc.Node(); scene.addChild(t); t.schedule(fn, 0); };"
    "var __texts = function (layout, n, hop) { for (var i = 0; i < n; ++i) {"
    "  var t = ccui.Text.create('Score ' + i, 'Arial', 14); layout.addChild(t); if (hop) __hop(t); } };";

const std::vector<Row> kRows = {
    {"vertical layout of texts, still",
     "var l = ccui.VBox.create({width: 400, height: 20 * n}); scene.addChild(l); __texts(l, n, false);"},
    {"vertical layout of texts, a string grows every frame",
     "var l = ccui.VBox.create({width: 400, height: 20 * n}); scene.addChild(l); __texts(l, n, false);"
     "var k = 0, first = l.getChildren()[0];"
     "__each(scene, function () { first.setString(++k % 2 ? 'Score 1000' : 'Score 11'); });"},
    {"vertical layout of hopping texts, a string grows every frame",
     "var l = ccui.VBox.create({width: 400, height: 20 * n}); scene.addChild(l); __texts(l, n, true);"
     "var k = 0, first = l.getChildren()[0];"
     "__each(scene, function () { first.setString(++k % 2 ? 'Score 1000' : 'Score 11'); });"},
    {"relative chain of widgets, the first resized every frame",
     "var l = ccui.RelativeBox.create({width: 400, height: 400}); scene.addChild(l);"
     "for (var i = 0; i < n; ++i) { var w = ccui.Widget.create(); w.setContentSize({width: 10, height: 2});"
     "  var p = ccui.RelativeLayoutParameter.create(); p.setRelativeName('w' + i);"
     "  if (i) { p.setRelativeToWidgetName('w' + (i - 1)); p.setAlign(19); } else p.setAlign(1);"
     "  w.setLayoutParameter(p); l.addChild(w); }"
     "var k = 0, head = l.getChildren()[0];"
     "__each(scene, function () { head.setContentSize({width: 10, height: 2 + (++k % 2)}); });"},
    {"list view of texts, still",
     "var l = ccui.ListView.create(); l.setContentSize({width: 400, height: 300}); scene.addChild(l);"
     "__texts(l, n, false);"},
    {"list view of hopping texts",
     "var l = ccui.ListView.create(); l.setContentSize({width: 400, height: 300}); scene.addChild(l);"
     "__texts(l, n, true);"},
    {"page view of hopping pages",
     "var l = ccui.PageView.create(); l.setContentSize({width: 400, height: 300}); scene.addChild(l);"
     "for (var i = 0; i < n; ++i) { var p = ccui.Layout.create(); l.addPage(p); __hop(p); }"},
};

// Median nanoseconds of one frame of a new running scene filled by `fill`.
double sceneFrameNs(ScriptingCore* sc, const char* fill, int children, int frames, int runs) {
    std::string code = "(function () { var scene = new cc.Scene(); var n = " + std::to_string(children) + "; " +
                       fill +
                       " var d = cc.Director.getInstance();"
                       " if (d.getRunningScene()) d.replaceScene(scene); else d.runWithScene(scene); })()";
    if (!bench_eval(sc, code)) return -1;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    for (int i = 0; i < 5; ++i) director->mainLoop();  // enter the scene, warm up
    std::vector<double> samples;
    for (int r = 0; r < runs; ++r) {
        double t0 = cpuNs();
        for (int i = 0; i < frames; ++i) director->mainLoop();
        samples.push_back((cpuNs() - t0) / frames);
    }
    return bench::median(samples);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "repeated runs, of which the median is shown", 5},
                                          {"CHILDREN", "children of each layout", 1000}};
    int status = bench::parseArgs(argc, argv, "bench_layouts",
                                  "Prints the time of a frame of a running scene holding a ccui layout, list view "
                                  "or page view of many children, laid out again every frame or still, with "
                                  "children hopping or not.",
                                  numbers);
    if (status >= 0) return status;
    const int runs = int(numbers[0].value);
    const int children = int(numbers[1].value);
    const int frames = 20;

    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setFixedDeltaTime(1.0f / 60);
    ScriptingCore* sc = start_bench_vm();
    if (!sc || !bench_eval(sc, kHelpers)) return 1;
    printf("%d children, fixed delta 1/60 s, median of %d runs of %d frames\n", children, runs, frames);
    printf("%-62s %12s\n", "", "ms/frame");
    for (const Row& row : kRows) {
        double ns = sceneFrameNs(sc, row.fill, children, frames, runs);
        if (ns < 0) return 1;
        printf("%-62s %12.3f\n", row.what, ns / 1e6);
    }
    return 0;
}
