// Skeleton record figures: findBone and findSlot on the far end of a skeleton
// whose bones form one chain, so that each answer carries the whole chain up
// to the root (a bone and a bone data record per link). Chains of 5 000 and
// 100 000 bones are written to a scratch folder and loaded from script.
// Prints minimum and median over repeated runs (a full collection between
// runs, not timed); nothing here is a test.
//
//   bench_spine_records [RUNS = 15]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_args.h"
#include "ScriptingCore.h"
#include "bench_figures.h"
#include "bench_vm.h"
#include "jsb_module_list.h"
#include "base/CCScriptSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

using bench::Figures;

// A chain of `n` bones: root, b1 under it, b2 under b1, ...; the slot "tip"
// hangs on the last.
bool writeChain(const std::string& file, int n) {
    std::ofstream out(file);
    out << "{\"bones\": [{\"name\": \"root\"}";
    for (int i = 1; i < n; ++i)
        out << ",{\"name\": \"b" << i << "\", \"parent\": \"" << (i == 1 ? std::string("root") : "b" + std::to_string(i - 1))
            << "\", \"x\": 1, \"length\": 2}";
    out << "], \"slots\": [{\"name\": \"tip\", \"bone\": \"b" << (n - 1)
        << "\", \"attachment\": \"r\"}], \"skins\": {\"default\": {\"tip\": {\"r\": {}}}}}";
    std::ofstream atlas(file + ".atlas.json");
    atlas << "{\"pages\": [{\"image\": \"none.png\", \"regions\": {\"r\": [0, 0, 1, 1]}}]}";
    return bool(out) && bool(atlas);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "repeated runs of each call, of which the median is shown", 15}};
    int status = bench::parseArgs(argc, argv, "bench_spine_records",
                                  "Prints findBone/findSlot times on skeletons of one long bone chain.", numbers);
    if (status >= 0) return status;
    int runs = int(numbers[0].value);

    char dirTemplate[] = "/tmp/bench_spine_records.XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) {
        perror("mkdtemp");
        return 1;
    }

    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
    JS::RootedValue rv(sc->context);

    int result = 0;
    std::vector<std::string> files;
    for (int n : {5000, 100000}) {
        std::string file = std::string(dir) + "/chain" + std::to_string(n) + ".json";
        files.push_back(file);
        files.push_back(file + ".atlas.json");
        if (!writeChain(file, n)) {
            fprintf(stderr, "cannot write %s\n", file.c_str());
            result = 1;
            break;
        }
        std::string load = "var benchSkeleton = sp.SkeletonAnimation.create('" + file + "', '" + file +
                           ".atlas.json'); !!benchSkeleton.findBone('b" +
                           std::to_string(n - 1) + "')";
        if (!bench_eval(sc, load, &rv) || !rv.isTrue()) {
            fprintf(stderr, "the chain of %d bones did not load\n", n);
            result = 1;
            break;
        }
        std::string findBone = "benchSkeleton.findBone('b" + std::to_string(n - 1) + "') !== null";
        std::string findSlot = "benchSkeleton.findSlot('tip') !== null";
        Figures bone, slot;
        for (int r = 0; r < runs && result == 0; ++r) {
            bench_collect(sc);
            auto t0 = Clock::now();
            if (!bench_eval(sc, findBone, &rv) || !rv.isTrue()) result = 1;
            bone.add(since(t0));
            bench_collect(sc);
            t0 = Clock::now();
            if (!bench_eval(sc, findSlot, &rv) || !rv.isTrue()) result = 1;
            slot.add(since(t0));
        }
        if (result) break;
        char what[64];
        snprintf(what, sizeof what, "findBone, chain of %d bones", n);
        bone.print(what, "ms");
        snprintf(what, sizeof what, "findSlot, chain of %d bones", n);
        slot.print(what, "ms");
        bench_eval(sc, "benchSkeleton = null; true", &rv);
        bench_collect(sc);
    }
    sc->teardownVM();
    for (const std::string& f : files) unlink(f.c_str());
    rmdir(dir);
    return result;
}
