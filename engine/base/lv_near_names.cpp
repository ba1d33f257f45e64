// The near-name search and the name lists of the engine's lines about names
// that are not there (see the header).
#include "base/lv_near_names.h"

#include <algorithm>
#include <string_view>

#include "base/CCConsole.h"

namespace cocos2d {

namespace {
// A quoted name keeps this much of itself.
const size_t kQuotedBytes = 200;
// Names listed in a line.
const size_t kListedNames = 8;
// Names compared with the one asked for; the rest are only counted.
const size_t kComparedNames = 20000;
// Longer names are compared for case, extension and folder only.
const size_t kEditedNameBytes = 256;

char folded(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

// The name without its folders, a leading '#' and its extension: what stays
// of "res/potion.png" or "#potion.png" is "potion".
std::string_view stemOf(std::string_view name) {
    size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (!name.empty() && name[0] == '#') name.remove_prefix(1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

// The edit distance between `a` and `b` ignoring case, counting a swap of
// two neighbouring letters as one edit; any distance over `limit` is
// limit + 1. Only the band of the table within `limit` of its diagonal is
// filled, so the cost is the length times the limit.
int editDistance(std::string_view a, std::string_view b, int limit) {
    const int n = int(a.size()), m = int(b.size());
    if (std::abs(n - m) > limit) return limit + 1;
    const int far = limit + 1;
    std::vector<int> before(size_t(m) + 1, far), row(size_t(m) + 1, far), cur(size_t(m) + 1, far);
    for (int j = 0; j <= std::min(m, limit); ++j) row[size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        std::fill(cur.begin(), cur.end(), far);
        if (i <= limit) cur[0] = i;
        int rowMin = cur[0];
        for (int j = std::max(1, i - limit); j <= std::min(m, i + limit); ++j) {
            int cost = folded(a[size_t(i - 1)]) == folded(b[size_t(j - 1)]) ? 0 : 1;
            int d = std::min({row[size_t(j)] + 1, cur[size_t(j - 1)] + 1, row[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && folded(a[size_t(i - 1)]) == folded(b[size_t(j - 2)]) &&
                folded(a[size_t(i - 2)]) == folded(b[size_t(j - 1)]))
                d = std::min(d, before[size_t(j - 2)] + 1);
            cur[size_t(j)] = std::min(d, far);
            rowMin = std::min(rowMin, cur[size_t(j)]);
        }
        if (rowMin > limit) return far;
        before.swap(row);
        row.swap(cur);
    }
    return std::min(row[size_t(m)], far);
}
} // namespace

namespace {
ReportedOnce& reportedNames() {
    // Made once and never destroyed: a lookup may come from a destructor run
    // during the program's exit.
    static ReportedOnce* const reported = new ReportedOnce("(too many names not found: the rest are not named)");
    return *reported;
}
} // namespace

bool firstReportOfName(const char* kind, const std::string& where, const std::string& name) {
    return reportedNames().first(std::string(kind) + '\n' + where + '\n' + name);
}

void forgetReportedNames() { reportedNames().forget(); }

std::string quotedName(const std::string& name) {
    if (name.size() <= kQuotedBytes) return '"' + name + '"';
    size_t end = kQuotedBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return '"' + name.substr(0, end) + "...\"";
}

NearNames::NearNames(const std::string& asked, bool sorted) : _asked(asked), _sorted(sorted) {}

void NearNames::consider(const std::string& name) {
    ++_count;
    if (_sorted) {
        if (_shown.size() < kListedNames || name < _shown.back()) {
            _shown.insert(std::upper_bound(_shown.begin(), _shown.end(), name), name);
            if (_shown.size() > kListedNames) _shown.pop_back();
        }
    } else if (_shown.size() < kListedNames) {
        _shown.push_back(name);
    }
    if (_count > kComparedNames || _asked.empty() || name == _asked) return;
    // 0: the same but for case; 1: the same but for folder, '#' or
    // extension; 1 + n: n edits away, for a few edits and fewer than the
    // letters asked for.
    int score = -1;
    if (sameFolded(name, _asked)) {
        score = 0;
    } else {
        std::string_view askedStem = stemOf(_asked), stem = stemOf(name);
        if (!askedStem.empty() && sameFolded(askedStem, stem)) {
            score = 1;
        } else if (name.size() <= kEditedNameBytes && _asked.size() <= kEditedNameBytes) {
            // A letter in four of the name proper, between one and three.
            int limit = std::min(3, std::max(1, int(askedStem.size()) / 4));
            int d = std::min(editDistance(_asked, name, limit), editDistance(askedStem, stem, limit));
            if (d <= limit && size_t(d) < askedStem.size()) score = 1 + d;
        }
    }
    if (score < 0) return;
    if (_bestScore < 0 || score < _bestScore || (score == _bestScore && name < _best)) {
        _bestScore = score;
        _best = name;
    }
}

std::string NearNames::hint(const char* whose, const char* none) const {
    std::string out;
    if (!_why.empty())
        out = _why + "; ";
    else if (_bestScore >= 0)
        out = "did you mean " + quotedName(_best) + "? ";
    const size_t total = _count;
    if (total == 0) return out + none;
    out += whose;
    out += ": ";
    for (size_t i = 0; i < _shown.size(); ++i) {
        if (i) out += i + 1 == _shown.size() && total == _shown.size() ? " and " : ", ";
        out += quotedName(_shown[i]);
    }
    if (total > _shown.size()) out += " and " + std::to_string(total - _shown.size()) + " more";
    return out;
}

} // namespace cocos2d
