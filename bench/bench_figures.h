#pragma once
// Repeated measurements of one thing, shown as their minimum and median.
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

struct Figures {
    std::vector<double> samples;
    void add(double v) { samples.push_back(v); }
    double min() {
        std::sort(samples.begin(), samples.end());
        return samples.empty() ? 0 : samples.front();
    }
    double median() {
        std::sort(samples.begin(), samples.end());
        return samples.empty() ? 0 : samples[samples.size() / 2];
    }
    // One line: what, min, median (in unit) and the number of runs.
    void print(const char* what, const char* unit, int width = 34) {
        printf("%-*s min %10.2f %s   median %10.2f %s   (%zu runs)\n", width, what, min(), unit, median(), unit,
               samples.size());
    }
};

} // namespace bench
