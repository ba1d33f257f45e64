#pragma once
// Repeated measurements of one thing, shown as their minimum and median;
// the process's resident memory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// The resident memory of this process in KiB (0 when it cannot be read).
inline long residentKB() {
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
