#pragma once
// The command line shared by the benchmarks: "--help", or up to a few whole
// numbers (each from 1 up) in a fixed order, each with its default.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct Number {
    const char* name;   // as the usage shows it, e.g. "RUNS"
    const char* what;   // one line of help
    long value;         // the default, replaced by the argument
};

// Fills the numbers from the arguments. Returns -1 to go on, otherwise the
// exit status (0 after --help, 2 after a bad command line, which is named).
inline int parseArgs(int argc, char** argv, const char* program, const char* purpose, std::vector<Number>& numbers) {
    auto usage = [&](FILE* out) {
        fprintf(out, "usage: %s", program);
        for (auto& n : numbers) fprintf(out, " [%s", n.name);
        fprintf(out, "%s\n%s\n", std::string(numbers.size(), ']').c_str(), purpose);
        for (auto& n : numbers) fprintf(out, "  %-8s %s (default %ld)\n", n.name, n.what, n.value);
        fprintf(out, "  --help   show this text\n");
    };
    size_t next = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            usage(stdout);
            return 0;
        }
        if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
            fprintf(stderr, "%s: unknown option %s\n", program, a.c_str());
            usage(stderr);
            return 2;
        }
        if (next >= numbers.size()) {
            fprintf(stderr, "%s: unexpected argument %s\n", program, a.c_str());
            usage(stderr);
            return 2;
        }
        errno = 0;
        char* end = nullptr;
        long v = strtol(a.c_str(), &end, 10);
        if (errno != 0 || end == a.c_str() || *end != '\0' || v < 1 || v > 100000000) {
            fprintf(stderr, "%s: %s must be a whole number from 1 up, not \"%s\"\n", program, numbers[next].name,
                    a.c_str());
            usage(stderr);
            return 2;
        }
        numbers[next++].value = v;
    }
    return -1;
}

} // namespace bench
