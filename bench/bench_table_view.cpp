// A cc.TableView whose data source puts every cell in view, as a long list
// of tiny rows does: for several counts, the table made (each cell asked of
// the script data source, taken back through dequeueCell when one is free)
// and then reloaded (every cell let go and asked for again), and the
// reload's share that lets the cells go (a data source of no cells). Each
// figure is the best and the median of RUNS runs, in milliseconds for the
// whole count, and per cell in microseconds: a table that handles its cells
// in time linear in their count shows the same cost per cell at every count.
// Nothing here is a test.
//
//   bench_table_view [RUNS = 3] [MOST = 200000]
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptingCore.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCDirector.h"
#include "bench_args.h"
#include "bench_figures.h"
#include "bench_vm.h"

namespace {

// Each row: what it times, a setup run before the clock starts, and the
// timed body (bench_vm.h); `n` is the count, `t` the table.

const std::vector<BenchScriptRow> kRows = {
    {"TableView.create (every cell in view)", "count = n;", "t = cc.TableView.create(source, view); t.retain();"},
    {"TableView.reloadData (every cell let go and asked again)",
     "count = n; t = cc.TableView.create(source, view); t.retain();", "t.reloadData();"},
    {"TableView.reloadData to no cells (every cell let go)",
     "count = n; t = cc.TableView.create(source, view); t.retain(); count = 0;", "t.reloadData();"},
};

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "runs per row and count (best and median shown)", 3},
                                          {"MOST", "the largest count timed", 200000}};
    int status = bench::parseArgs(argc, argv, "bench_table_view",
                                  "Times making and reloading a table view that shows every one of its cells.",
                                  numbers);
    if (status >= 0) return status;
    const long runs = numbers[0].value, most = numbers[1].value;
    cocos2d::Director::getInstance();
    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
    // Rows of 1/1024 (summed exactly) in a view 1000 high: a million cells
    // in view at most.
    if (!bench_eval(sc,
                    "var t = null, n = 0, count = 0;"
                    "var view = {width: 100, height: 1000};"
                    "var source = {"
                    "  numberOfCellsInTableView: function () { return count; },"
                    "  cellSizeForTable: function () { return {width: 100, height: 1 / 1024}; },"
                    "  tableCellAtIndex: function (table) { return table.dequeueCell() || new cc.TableViewCell(); }"
                    "};"))
        return 1;
    if (!bench_time_rows(sc, kRows, {10000L, 50000L, 100000L, 200000L, 400000L, 700000L, 1000000L}, runs, most, "cell", [&] {
                             if (!bench_eval(sc, "if (t) t.release(); t = null;")) return false;
                             cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
                             return true;
                         }))
        return 1;
    return 0;
}
