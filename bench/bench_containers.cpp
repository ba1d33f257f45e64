// The ccui containers filled and emptied from script, as a game builds a
// long menu: for several counts, ccui.PageView.addPage of new layouts (the
// creation counted in, as a game pays it, and made beforehand), then
// removeAllPages; the pages removed one by one from the last;
// ccui.ListView.pushBackCustomItem of new layouts, removeLastItem one by
// one; and ccui.Layout.addChild. Each figure
// is the best and the median of RUNS runs, in milliseconds for the whole
// count, and per item in microseconds: a container that adds and removes in
// constant time shows the same cost per item at every count. Nothing here is
// a test.
//
//   bench_containers [RUNS = 3] [MOST = 100000]
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptingCore.h"
#include "base/CCDirector.h"
#include "bench_args.h"
#include "bench_figures.h"
#include "bench_vm.h"

namespace {

// Each row: what it times, a setup run before the clock starts, and the
// timed body (bench_vm.h); `n` is the count and `c` the container made by the setup.

const std::vector<BenchScriptRow> kRows = {
    {"PageView.addPage (with creation)",
     "c = new ccui.PageView(); c.setContentSize({width: 100, height: 100});",
     "for (var i = 0; i < n; i++) c.addPage(new ccui.Layout());"},
    {"PageView.addPage (pages made beforehand)",
     "c = new ccui.PageView(); c.setContentSize({width: 100, height: 100});"
     "var made = []; for (var i = 0; i < n; i++) made.push(new ccui.Layout());",
     "for (var i = 0; i < n; i++) c.addPage(made[i]); made = null;"},
    {"PageView.removeAllPages",
     "c = new ccui.PageView(); c.setContentSize({width: 100, height: 100});"
     "for (var i = 0; i < n; i++) c.addPage(new ccui.Layout());",
     "c.removeAllPages();"},
    {"PageView.removePageAtIndex(last)",
     "c = new ccui.PageView(); c.setContentSize({width: 100, height: 100});"
     "for (var i = 0; i < n; i++) c.addPage(new ccui.Layout());",
     "for (var i = n - 1; i >= 0; i--) c.removePageAtIndex(i);"},
    {"ListView.pushBackCustomItem (with creation)", "c = new ccui.ListView();",
     "for (var i = 0; i < n; i++) c.pushBackCustomItem(new ccui.Layout());"},
    {"ListView.removeLastItem",
     "c = new ccui.ListView(); for (var i = 0; i < n; i++) c.pushBackCustomItem(new ccui.Layout());",
     "for (var i = 0; i < n; i++) c.removeLastItem();"},
    {"Layout.addChild (with creation)", "c = new ccui.Layout();",
     "for (var i = 0; i < n; i++) c.addChild(new ccui.Layout());"},
};

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "runs per row and count (best and median shown)", 3},
                                          {"MOST", "the largest count timed", 100000}};
    int status = bench::parseArgs(argc, argv, "bench_containers",
                                  "Times filling and emptying ccui page views, list views and layouts from script.",
                                  numbers);
    if (status >= 0) return status;
    const long runs = numbers[0].value, most = numbers[1].value;
    cocos2d::Director::getInstance();
    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
    if (!bench_eval(sc, "var c = null, n = 0;")) return 1;
    if (!bench_time_rows(sc, kRows, {4000L, 10000L, 20000L, 30000L, 100000L}, runs, most, "item", [&] { return bench_eval(sc, "c = null;"); }))
        return 1;
    return 0;
}
