#pragma once
// What the reader fuzz tests share: the script tests' fixture files, a small
// seeded generator, the mutations applied to a file (bytes changed, runs
// cut out or repeated, numbers in XML attributes replaced, the tail cut off).
// How fast the readers read is measured by bench_readers.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace lvfuzz {

// A file of tests/js/<dir>/fixtures/.
inline std::string fixture(const std::string& dir, const std::string& name) {
    std::string root = std::string(LV_TEST_JS_DIR) + "/" + dir + "/fixtures/";
    std::ifstream in(root + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Rng {
    uint32_t s;
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    size_t below(size_t n) { return n ? next() % n : 0; }
};

inline std::string mutate(const std::string& in, Rng& rng) {
    std::string s = in;
    int edits = 1 + int(rng.below(4));
    static const char* numbers[] = {"0", "-1", "4294967295", "99999999999", "1e30", "nan", "", "3.5", "65536", "x"};
    for (int e = 0; e < edits && !s.empty(); ++e) {
        size_t at = rng.below(s.size());
        switch (rng.below(5)) {
        case 0:
            s[at] = char(rng.next());
            break;
        case 1:
            s.erase(at, rng.below(64));
            break;
        case 2:
            s.insert(at, s.substr(at, rng.below(64)));
            break;
        case 3: {
            // A number in an attribute replaced.
            size_t q = s.find("=\"", at);
            if (q == std::string::npos) break;
            size_t end = s.find('"', q + 2);
            if (end == std::string::npos) break;
            s.replace(q + 2, end - q - 2, numbers[rng.below(10)]);
            break;
        }
        default:
            s.resize(at);
            break;
        }
    }
    return s;
}

} // namespace lvfuzz
