// The near-name search and the name lists of the engine's lines about names
// that are not there (see the header).
#include "base/lv_near_names.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "base/CCConsole.h"

namespace cocos2d {

namespace {
// A quoted name keeps this much of itself.
const size_t kQuotedBytes = 200;
// Longer names are compared for case, extension and folder only.
const size_t kEditedNameBytes = 256;
// The most nodes the search for a near name looks at, whatever the names:
// several times what a name one, two or three letters off needs among a
// hundred thousand names alike, and so the bound of the work when names are
// alike in ways the search cannot rule out early (the nearest name found by
// then, if any, is taken).
const size_t kMostLooks = 4000;

unsigned char folded(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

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

// --- the letter tree

NameIndex::Tree::Tree(const NameIndex* owner, bool stems) : _owner(owner), _stems(stems), _nodes(1) {}

void NameIndex::Tree::clear() {
    std::vector<Node>(1).swap(_nodes);
    std::vector<uint32_t>().swap(_free);
}

uint32_t NameIndex::Tree::newNode(unsigned char byte) {
    uint32_t n;
    if (!_free.empty()) {
        n = _free.back();
        _free.pop_back();
        _nodes[n] = Node();
    } else {
        n = uint32_t(_nodes.size());
        _nodes.emplace_back();
    }
    _nodes[n].byte = byte;
    return n;
}

std::string_view NameIndex::Tree::keyOf(uint32_t mark) const {
    const Entry& e = _owner->_entries[mark];
    const std::string_view name(e.name);
    return _stems ? name.substr(e.stemAt, e.stemSize) : name;
}

namespace {
uint8_t lengthOf(size_t length) { return uint8_t(std::min<size_t>(length, 255)); }

bool sameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(static_cast<unsigned char>(a[i])) != folded(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
} // namespace

void NameIndex::Tree::pushDown(uint32_t leaf, size_t depth) {
    const uint32_t mark = _nodes[leaf].mark;
    const std::string_view key = keyOf(mark);
    const uint32_t n = newNode(static_cast<unsigned char>(key[depth]));
    _nodes[n].mark = mark;
    _nodes[n].shortest = _nodes[n].longest = lengthOf(key.size());
    _nodes[leaf].mark = kNone;
    _nodes[leaf].child = n;
}

uint32_t NameIndex::Tree::make(std::string_view key) {
    const uint8_t length = lengthOf(key.size());
    uint32_t at = 0;
    for (size_t depth = 0;; ++depth) {
        // A leaf on the way that holds a longer string than its letters: the
        // key's node, or one to give a node of its next letter.
        if (holdsRest(_nodes[at], depth)) {
            if (keyOf(_nodes[at].mark) == key) return at;
            pushDown(at, depth);
        }
        _nodes[at].shortest = std::min(_nodes[at].shortest, length);
        _nodes[at].longest = std::max(_nodes[at].longest, length);
        if (depth == key.size()) return at;
        const unsigned char c = static_cast<unsigned char>(key[depth]);
        uint32_t before = kNone, n = _nodes[at].child;
        while (n != kNone && _nodes[n].byte < c) {
            before = n;
            n = _nodes[n].sibling;
        }
        if (n == kNone || _nodes[n].byte != c) {
            // The first letter the key shares with no string held: a leaf,
            // whose letters left are read from the mark it is given.
            const uint32_t made = newNode(c);
            _nodes[made].sibling = n;
            if (before == kNone)
                _nodes[at].child = made;
            else
                _nodes[before].sibling = made;
            _nodes[made].shortest = _nodes[made].longest = length;
            return made;
        }
        at = n;
    }
}

uint32_t NameIndex::Tree::find(std::string_view key) const {
    uint32_t at = 0;
    for (size_t depth = 0;; ++depth) {
        const Node& node = _nodes[at];
        if (holdsRest(node, depth)) return keyOf(node.mark) == key ? at : kNone;
        if (depth == key.size()) return at;
        const unsigned char c = static_cast<unsigned char>(key[depth]);
        uint32_t n = node.child;
        while (n != kNone && _nodes[n].byte < c) n = _nodes[n].sibling;
        if (n == kNone || _nodes[n].byte != c) return kNone;
        at = n;
    }
}

void NameIndex::Tree::unmark(std::string_view key) {
    // Each node of the key with its parent and the sibling before it.
    struct Step {
        uint32_t parent, before, node;
    };
    std::vector<Step> path;
    uint32_t at = 0;
    for (size_t depth = 0;; ++depth) {
        const Node& node = _nodes[at];
        if (holdsRest(node, depth)) {
            if (keyOf(node.mark) != key) return;
            break;
        }
        if (depth == key.size()) break;
        const unsigned char c = static_cast<unsigned char>(key[depth]);
        uint32_t before = kNone, n = node.child;
        while (n != kNone && _nodes[n].byte < c) {
            before = n;
            n = _nodes[n].sibling;
        }
        if (n == kNone || _nodes[n].byte != c) return;
        path.push_back({at, before, n});
        at = n;
    }
    _nodes[at].mark = kNone;
    // From the end: the nodes that lead to no mark go, and the lengths of
    // those that stay are made again from their own mark and children (a
    // node on the way has children, so its mark's string ends at it).
    for (size_t i = path.size() + 1; i-- > 0;) {
        const uint32_t n = i ? path[i - 1].node : 0;
        Node& node = _nodes[n];
        if (i && node.mark == kNone && node.child == kNone) {
            const Step& s = path[i - 1];
            if (s.before == kNone)
                _nodes[s.parent].child = node.sibling;
            else
                _nodes[s.before].sibling = node.sibling;
            _free.push_back(n);
            continue;
        }
        node.shortest = node.mark != kNone ? lengthOf(i) : kLong;
        node.longest = node.mark != kNone ? lengthOf(i) : 0;
        for (uint32_t c = node.child; c != kNone; c = _nodes[c].sibling) {
            node.shortest = std::min(node.shortest, _nodes[c].shortest);
            node.longest = std::max(node.longest, _nodes[c].longest);
        }
    }
}

template <class Found>
void NameIndex::Tree::findFolded(std::string_view key, Found&& found) const {
    std::vector<std::pair<uint32_t, size_t>> stack{{0, 0}};
    while (!stack.empty()) {
        const auto [n, depth] = stack.back();
        stack.pop_back();
        const Node& node = _nodes[n];
        if (holdsRest(node, depth)) {
            if (sameFolded(keyOf(node.mark).substr(depth), key.substr(depth))) found(node.mark);
            continue;
        }
        if (depth == key.size()) {
            if (node.mark != kNone) found(node.mark);
            continue;
        }
        const unsigned char want = folded(static_cast<unsigned char>(key[depth]));
        for (uint32_t c = node.child; c != kNone; c = _nodes[c].sibling)
            if (folded(_nodes[c].byte) == want) stack.push_back({c, depth + 1});
    }
}

// The edit distance of the key to the string of each node, row by row down
// the tree: the row of a node is made from its parent's (and, for a swap,
// its grandparent's), so a prefix shared by many names is compared once, and
// a branch whose row is all past the bound is left, since no string below it
// can come back within it. A leaf's letters left are compared the same way,
// one row each. Only the band of each row within `bound` of its diagonal is
// made (a cell outside it is past the bound), and distances past the bound
// are kept as bound + 1. Each node or letter looked at takes one from
// `budget`; the walk stops when it is spent.
template <class Found>
void NameIndex::Tree::findNear(std::string_view key, int bound, size_t& budget, Found&& found) const {
    if (bound < 0 || _nodes[0].child == kNone) return;
    const size_t m = key.size(), b = size_t(bound);
    const uint8_t far = uint8_t(bound + 1);
    // A node deeper than this is past the bound at every letter of the key.
    const size_t deepest = m + b;
    std::vector<unsigned char> keyFolded(m);
    for (size_t j = 0; j < m; ++j) keyFolded[j] = folded(static_cast<unsigned char>(key[j]));
    const size_t width = m + 2;  // a row, and the cell past its end
    std::vector<uint8_t> rows((deepest + 1) * width, far);
    std::vector<unsigned char> path(deepest + 1);
    for (size_t j = 0; j <= std::min(m, b); ++j) rows[j] = uint8_t(j);
    // Makes the row of the letter `c` at `depth`, below the rows of the
    // letters before it; `fewest` and `most`: the letters the strings below
    // have left (INT_MAX: too many to say). Gives the least edits any string
    // below can be from the key, at the least (`far`: none is within bound).
    auto rowOf = [&](size_t depth, unsigned char c, int fewest, int most) {
        path[depth] = c;
        uint8_t* row = &rows[depth * width];
        const uint8_t* up = row - width;
        const uint8_t* upTwo = depth > 1 ? up - width : nullptr;
        const size_t lo = depth > b ? depth - b : 0, hi = std::min(m, depth + b);
        // The cells either side of the band read as past the bound.
        if (lo > 0) row[lo - 1] = far;
        row[hi + 1] = far;
        int least = far;
        for (size_t j = lo; j <= hi; ++j) {
            int d;
            if (j == 0) {
                d = int(depth);
            } else {
                d = std::min({up[j] + 1, row[j - 1] + 1, up[j - 1] + (keyFolded[j - 1] != c ? 1 : 0)});
                if (upTwo && j > 1 && c == keyFolded[j - 2] && path[depth - 1] == keyFolded[j - 1])
                    d = std::min(d, upTwo[j - 2] + 1);
            }
            row[j] = uint8_t(std::min(d, int(far)));
            // A cell whose key letters left are further from the letters the
            // strings have left than that is that many edits more.
            const int left = int(m - j);
            least = std::min(least, row[j] + (left < fewest ? fewest - left : left > most ? left - most : 0));
        }
        return least;
    };
    // The edits of the string ending at `depth`, or -1 when past the bound.
    auto editsAt = [&](size_t depth) {
        const uint8_t* row = &rows[depth * width];
        return depth + b >= m && row[m] < far ? int(row[m]) : -1;
    };
    std::vector<std::pair<uint32_t, size_t>> stack{{_nodes[0].child, 1}};
    while (!stack.empty() && budget > 0) {
        --budget;
        const auto [n, depth] = stack.back();
        stack.pop_back();
        const Node& node = _nodes[n];
        if (node.sibling != kNone) stack.push_back({node.sibling, depth});
        int least = rowOf(depth, folded(node.byte), std::max(0, int(node.shortest) - int(depth)),
                          node.longest == kLong ? INT_MAX : int(node.longest) - int(depth));
        if (holdsRest(node, depth)) {
            const std::string_view rest = keyOf(node.mark);
            size_t at = depth;
            while (least < far && at < rest.size() && at < deepest && budget > 0) {
                --budget;
                ++at;
                least = rowOf(at, folded(static_cast<unsigned char>(rest[at - 1])), int(rest.size() - at),
                              int(rest.size() - at));
            }
            const int edits = at == rest.size() && least < far ? editsAt(at) : -1;
            if (edits >= 0 && !found(node.mark, edits)) return;
            continue;
        }
        if (node.mark != kNone) {
            const int edits = editsAt(depth);
            if (edits >= 0 && !found(node.mark, edits)) return;
        }
        if (least < far && node.child != kNone && depth < deepest) stack.push_back({node.child, depth + 1});
    }
}

template <class Take>
void NameIndex::Tree::inOrder(Take&& take) const {
    std::vector<uint32_t> stack{0};
    while (!stack.empty()) {
        const uint32_t n = stack.back();
        stack.pop_back();
        const Node& node = _nodes[n];
        if (n != 0 && node.sibling != kNone) stack.push_back(node.sibling);
        if (node.mark != kNone && !take(node.mark)) return;
        if (node.child != kNone) stack.push_back(node.child);
    }
}

// --- the index

NameIndex::NameIndex(bool sorted) : _sorted(sorted) {}

void NameIndex::add(const std::string& name) {
    const uint32_t node = _names.make(name);
    uint32_t entry = _names.mark(node);
    if (entry == Tree::kNone) {
        if (!_freeEntries.empty()) {
            entry = _freeEntries.back();
            _freeEntries.pop_back();
        } else {
            entry = uint32_t(_entries.size());
            _entries.emplace_back();
        }
        Entry& e = _entries[entry];
        e.name = name;
        const std::string_view stem = stemOf(e.name);
        e.stemAt = uint32_t(stem.data() - e.name.data());
        e.stemSize = uint32_t(stem.size());
        // Marked at once: the new leaf reads its letters from its mark.
        _names.mark(node) = entry;
        const uint32_t stemNode = _stems.make(stem);
        e.sameStem = _stems.mark(stemNode);
        _stems.mark(stemNode) = entry;
    }
    ++_entries[entry].copies;
    ++_count;
    if (!_sorted) _order.push_back(entry);
}

void NameIndex::remove(const std::string& name) {
    const uint32_t node = _names.find(name);
    if (node == Tree::kNone || _names.mark(node) == Tree::kNone) return;
    const uint32_t entry = _names.mark(node);
    --_count;
    if (!_sorted) {
        auto last = std::find(_order.rbegin(), _order.rend(), entry);
        if (last != _order.rend()) _order.erase(std::next(last).base());
    }
    Entry& e = _entries[entry];
    if (--e.copies > 0) return;
    // Taken out of the trees while its name still reads: a leaf's letters
    // are read from it.
    _names.unmark(name);
    const std::string_view stem(e.name.data() + e.stemAt, e.stemSize);
    const uint32_t stemNode = _stems.find(stem);
    uint32_t* link = &_stems.mark(stemNode);
    while (*link != entry) link = &_entries[*link].sameStem;
    if (link == &_stems.mark(stemNode) && e.sameStem == Tree::kNone)
        _stems.unmark(stem);
    else
        *link = e.sameStem;
    std::string().swap(e.name);
    e.sameStem = Tree::kNone;
    _freeEntries.push_back(entry);
}

void NameIndex::clear() {
    _count = 0;
    _names.clear();
    _stems.clear();
    std::vector<Entry>().swap(_entries);
    std::vector<uint32_t>().swap(_freeEntries);
    std::vector<uint32_t>().swap(_order);
}

bool NameIndex::contains(const std::string& name) const {
    const uint32_t node = _names.find(name);
    return node != Tree::kNone && _names.mark(node) != Tree::kNone;
}

bool NameIndex::isAt(size_t i, const std::string& name) const {
    return !_sorted && i < _order.size() && _entries[_order[i]].name == name;
}

void NameIndex::consider(uint32_t entry, int edits, const std::string& asked, uint32_t& best, int& bestEdits) const {
    const std::string& name = _entries[entry].name;
    if (name == asked) return;
    if (best == Tree::kNone || edits < bestEdits || (edits == bestEdits && name < _entries[best].name)) {
        best = entry;
        bestEdits = edits;
    }
}

std::string NameIndex::nearest(const std::string& asked) const {
    if (asked.empty() || _count == 0) return std::string();
    uint32_t best = Tree::kNone;
    int bestEdits = 0;
    // The same but for case.
    _names.findFolded(asked, [&](uint32_t entry) { consider(entry, 0, asked, best, bestEdits); });
    if (best != Tree::kNone) return _entries[best].name;
    // The same but for folder, '#' or extension.
    const std::string_view askedStem = stemOf(asked);
    if (askedStem.empty()) return std::string();
    // Every name compared, in a stem's chain as in the walks below, takes
    // one from the budget: thousands of names of one stem (a folder each)
    // cost no more than the walks.
    size_t budget = kMostLooks;
    auto eachOfStem = [&](uint32_t first, int edits) {
        for (uint32_t entry = first; entry != Tree::kNone && budget > 0; entry = _entries[entry].sameStem, --budget)
            if (_entries[entry].name.size() <= kEditedNameBytes || edits == 0) consider(entry, edits, asked, best, bestEdits);
    };
    _stems.findFolded(askedStem, [&](uint32_t first) { eachOfStem(first, 0); });
    if (best != Tree::kNone) return _entries[best].name;
    // A few edits away, in the whole name or in its stem: a letter in four of
    // the stem asked for, between one and three, and fewer than its letters.
    if (asked.size() > kEditedNameBytes) return std::string();
    const int limit = std::min(3, std::max(1, int(askedStem.size()) / 4));
    const int bound = std::min(limit, int(askedStem.size()) - 1);
    // One edit first, then two, then three: the nearest names are found by
    // the narrowest walk. The whole names are walked in alphabetical order,
    // so the first one found is the one taken among them; their stems are
    // not, so every stem found is compared.
    for (int edits = 1; edits <= bound && best == Tree::kNone && budget > 0; ++edits) {
        _names.findNear(asked, edits, budget, [&](uint32_t entry, int found) {
            if (_entries[entry].name.size() <= kEditedNameBytes) consider(entry, found, asked, best, bestEdits);
            return best == Tree::kNone;
        });
        _stems.findNear(askedStem, edits, budget, [&](uint32_t first, int found) {
            eachOfStem(first, found);
            return true;
        });
    }
    return best == Tree::kNone ? std::string() : _entries[best].name;
}

namespace {
// "did you mean "x"? ", or `why` and "; " in its place.
std::string meantOrWhy(const std::string& why, const std::string& meant) {
    if (!why.empty()) return why + "; ";
    return meant.empty() ? std::string() : "did you mean " + quotedName(meant) + "? ";
}
} // namespace

std::string NameIndex::listed(std::string out, const char* whose, const std::vector<const std::string*>& first) const {
    const size_t shown = std::min(first.size(), kListed);
    out += whose;
    out += ": ";
    for (size_t i = 0; i < shown; ++i) {
        if (i) out += i + 1 == shown && _count == shown ? " and " : ", ";
        out += quotedName(*first[i]);
    }
    if (_count > shown) out += " and " + std::to_string(_count - shown) + " more";
    return out;
}

std::string NameIndex::hint(const std::string& asked, const char* whose, const char* none, const std::string& why) const {
    std::string out = meantOrWhy(why, why.empty() ? nearest(asked) : std::string());
    if (_count == 0) return out + none;
    std::vector<const std::string*> shown;
    if (_sorted) {
        _names.inOrder([&](uint32_t entry) {
            const Entry& e = _entries[entry];
            for (uint32_t i = 0; i < e.copies && shown.size() < kListed; ++i) shown.push_back(&e.name);
            return shown.size() < kListed;
        });
    } else {
        for (size_t i = 0; i < _order.size() && shown.size() < kListed; ++i) shown.push_back(&_entries[_order[i]].name);
    }
    return listed(std::move(out), whose, shown);
}

std::string NameIndex::hint(const std::string& asked, const char* whose, const char* none, const std::string& why,
                            const std::vector<const std::string*>& first) const {
    std::string out = meantOrWhy(why, why.empty() ? nearest(asked) : std::string());
    if (_count == 0) return out + none;
    return listed(std::move(out), whose, first);
}

} // namespace cocos2d
