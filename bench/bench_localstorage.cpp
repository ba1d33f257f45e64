// Local store figures: setItem and getItem per call (median and 90th
// percentile over thousands of keys) on a fresh store file in a scratch
// directory, the way sys.localStorage calls them. Nothing here is a test.
// Usage: bench_localstorage [KEYS] [DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "storage/local-storage/LocalStorage.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sorts the samples in place and reads the figures by index: with 5000 calls the median is element
// 2500, the 90th percentile element 4500 and the maximum the last.
void print(const char* what, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    printf("%-34s median %9.2f us   p90 %9.2f us   max %9.2f us   (%zu calls)\n", what, us[us.size() / 2],
           us[us.size() * 9 / 10], us.back(), us.size());
}

} // namespace

int main(int argc, char** argv) {
    int keys = argc > 1 ? atoi(argv[1]) : 5000;
    std::string base = argc > 2 ? argv[2] : "/tmp";
    // mkdtemp swaps the trailing XXXXXX for a unique suffix, writing into its argument, so the
    // template is copied into a writable, null-terminated buffer.
    std::string tmpl = base + "/lv-bench-ls-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        perror("mkdtemp");
        return 1;
    }
    std::string dir = buf.data();
    std::string path = dir + "/jsb.sqlite";
    if (!localStorageInit(path)) {
        fprintf(stderr, "cannot open %s: %s\n", path.c_str(), localStorageLastError().c_str());
        return 1;
    }
    // A typical saved setting: a short key and a value of some tens of bytes.
    auto keyOf = [](int i) { return "level." + std::to_string(i) + ".best"; };
    // A value depends on its index, so the replacing pass, which stores valueOf(i + 1), really
    // changes each stored value.
    auto valueOf = [](int i) { return "{\"score\":" + std::to_string(i * 37) + ",\"stars\":3,\"time\":61.5}"; };

    std::vector<double> setNew, setReplace, get, getMissing;
    for (int i = 0; i < keys; ++i) {
        auto t0 = Clock::now();
        bool ok = localStorageSetItem(keyOf(i), valueOf(i));
        setNew.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (!ok) {
            fprintf(stderr, "setItem failed: %s\n", localStorageLastError().c_str());
            return 1;
        }
    }
    // Every key already exists here, so these calls time overwriting a row, not inserting one.
    for (int i = 0; i < keys; ++i) {
        auto t0 = Clock::now();
        localStorageSetItem(keyOf(i), valueOf(i + 1));
        setReplace.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::string out;
    for (int i = 0; i < keys; ++i) {
        auto t0 = Clock::now();
        bool found = localStorageGetItem(keyOf(i), &out);
        get.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        // Checks against valueOf(i + 1), the value left by the replacing pass, so a read that
        // returned the first value or nothing stops the run.
        if (!found || out != valueOf(i + 1)) {
            fprintf(stderr, "getItem gave the wrong value for %s\n", keyOf(i).c_str());
            return 1;
        }
    }
    for (int i = 0; i < keys; ++i) {
        auto t0 = Clock::now();
        // No key with the "missing." prefix is ever set, so each of these lookups misses.
        localStorageGetItem("missing." + std::to_string(i), &out);
        getMissing.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    printf("local store at %s\n", path.c_str());
    print("setItem (new key)", setNew);
    print("setItem (replacing)", setReplace);
    print("getItem (present)", get);
    print("getItem (absent)", getMissing);
    localStorageFree();
    // Removes the store file and its SQLite write-ahead and shared-memory companions first, since
    // rmdir only removes an empty directory.
    for (const char* tail : {"", "-wal", "-shm"}) unlink((path + tail).c_str());
    rmdir(dir.c_str());
    return 0;
}
