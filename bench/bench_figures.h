#pragma once
// Repeated measurements of one thing, shown as their minimum and median, and
// the clocks and memory figures the benchmarks read.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// Milliseconds f() takes.
template <class F>
double timeMs(F f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Processor time the process has spent so far (all its threads: GL's
// rasteriser threads included), in milliseconds.
inline double processCpuMs() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double(ru.ru_utime.tv_sec) + double(ru.ru_stime.tv_sec)) * 1e3 +
           (double(ru.ru_utime.tv_usec) + double(ru.ru_stime.tv_usec)) / 1e3;
}

// The process's peak resident memory so far, in KiB (0 where unknown).
inline long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "VmHWM:\t") == 0) return atol(line.c_str() + 7);
    return 0;
}

// Starts the peak resident memory (VmHWM) over from what is resident now
// (Linux 4.0 and later; elsewhere the peak stays the process's).
inline void resetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
}

// The process's resident memory now, in KiB (0 where unknown).
inline long residentNowKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "VmRSS:\t") == 0) return atol(line.c_str() + 7);
    return 0;
}

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs run() in a child process of its own, so that its peak memory and
// its threads are its own, and waits for it.
template <class F>
void inChild(F run) {
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        int rc = run();
        fflush(stdout);
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Figures {
    std::vector<double> samples;
    void add(double v) { samples.push_back(v); }
    double min() {
        std::sort(samples.begin(), samples.end());
        return samples.empty() ? 0 : samples.front();
    }
    double median() { return bench::median(samples); }
    // One line: what, min, median (in unit) and the number of runs.
    void print(const char* what, const char* unit, int width = 34) {
        printf("%-*s min %10.2f %s   median %10.2f %s   (%zu runs)\n", width, what, min(), unit, median(), unit,
               samples.size());
    }
};

} // namespace bench
