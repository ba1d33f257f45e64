#pragma once
// What the log says about a name a game asked for that is not there (a sprite
// frame, an armature, a movement, a map's layer): the name held that is
// nearest to it, and a short list of the names held. Every lookup of such a
// name words its line from these parts, so that the same slip reads the same
// wherever it reaches the engine:
//
//     sprite frame "potion" is not in the sprite frame cache (did you mean "potion.png"? its frames: ...)
//
// Each slip is logged once per name for the game's life, as a missing file is
// (a restart forgets them): a lookup made every frame (a `play` in `update`)
// would otherwise bury the rest of the log under one line, and the first one
// already says all there is.
//
// The names a container holds are kept in a NameIndex, so that finding the
// near name costs about the same among ten names as among a hundred thousand:
// the names and their stems (the name without folders, a leading '#' and
// an extension) lie in two letter trees, which the search walks only along
// the branches still within a few edits of the name asked for. Adding a name
// is cheap enough that each container keeps its index up to date as names
// come and go, so its first miss costs what the later ones do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/lv_reported_once.h"

namespace cocos2d {

// True the first time the slip of asking for `name` of `kind` in `where` (a
// file, an armature: what holds the names, or "") is reported.
bool firstReportOfName(const char* kind, const std::string& where, const std::string& name);
// Forgets the slips reported: the game a restart starts hears of its own.
void forgetReportedNames();

// A name as a log line quotes it: in double quotes, and cut (at a character's
// start) with "..." past 200 bytes, so that a name of any length makes a line
// of a few hundred bytes.
std::string quotedName(const std::string& name);

// The names a container holds, for the lines about a name it does not hold.
// A name may be held more than once (two layers of one name): it is then
// counted and listed as often.
//
// The name taken for the one meant is, first, one that differs only in case;
// else one whose stem is the same but for case (a folder, a '#' or an
// extension added or left out); else the one fewest edits away (a letter
// added, left out, changed, or two neighbours swapped, in the whole names or
// in their stems), for at most a letter in four of the stem asked for (one to
// three) and fewer edits than it has letters. Names of more than 256 bytes are
// not compared by edits. Ties go to the first in alphabetical order.
class NameIndex {
public:
    // `sorted`: the names are listed in alphabetical order (a hash map's
    // keys); otherwise in the order they were added (a file's order).
    // The names a line lists.
    static constexpr size_t kListed = 8;

    explicit NameIndex(bool sorted);
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    // Adding a name costs about the same whatever the names held (a walk
    // down the letters it shares with them, and a node or two in each tree),
    // so a container keeps its index up to date as names come and go and
    // its first miss finds it made.
    void add(const std::string& name);
    // Takes one copy of `name` out (the last added); nothing when none is held.
    void remove(const std::string& name);
    void clear();
    // The names held, each copy counted.
    size_t size() const { return _count; }
    bool contains(const std::string& name) const;
    // For an index in the order added: whether `name` is the i-th name added
    // (and not removed).
    bool isAt(size_t i, const std::string& name) const;

    // The name held taken for `asked` (see above); "" when none is near.
    std::string nearest(const std::string& asked) const;
    // What goes in the parentheses after the slip: "did you mean "x"? " (when
    // a near name was found), or `why` and "; " in its place when given (the
    // name asked for is something else: an object group), then `whose` and
    // the first 8 names (`its layers: "a", "b" and 3 more`), or `none` when
    // no name is held.
    std::string hint(const std::string& asked, const char* whose, const char* none,
                     const std::string& why = std::string()) const;
    // The same, listing `first` (the first names in the container's own
    // order, kListed of them or all there are) in place of the index's.
    std::string hint(const std::string& asked, const char* whose, const char* none, const std::string& why,
                     const std::vector<const std::string*>& first) const;

private:
    // A tree of byte strings: each node a byte, its children in byte order.
    // A node where a string ends carries a mark (what it stands for). A
    // string's letters past those it shares with any other lie in no node:
    // its last node (a leaf) carries its mark, and the letters left are read
    // from the string itself (`keyOf` the mark), so that a string adds a
    // node or two however long it is.
    class Tree {
    public:
        static constexpr uint32_t kNone = UINT32_MAX;
        // `owner` gives the strings of the marks: the names, or their stems.
        Tree(const NameIndex* owner, bool stems);
        void clear();
        // The node of `key`, made when it is not there, for a mark: the
        // caller marks it at once (a new leaf reads its letters left from
        // its mark).
        uint32_t make(std::string_view key);
        // The node that stands for `key`, or kNone.
        uint32_t find(std::string_view key) const;
        // Takes the mark of `key` away, and the nodes that then lead to no
        // mark.
        void unmark(std::string_view key);
        uint32_t& mark(uint32_t node) { return _nodes[node].mark; }
        uint32_t mark(uint32_t node) const { return _nodes[node].mark; }
        // Calls found(mark) for each marked node whose string is `key` but
        // for case.
        template <class Found>
        void findFolded(std::string_view key, Found&& found) const;
        // Calls found(mark, edits) for each marked node within `bound` edits
        // of `key` (case ignored; a swap of neighbours is one edit), in byte
        // order, while it returns true; each letter looked at takes one from
        // `budget`, and the walk ends when it is spent.
        template <class Found>
        void findNear(std::string_view key, int bound, size_t& budget, Found&& found) const;
        // Calls take(mark) for the marks in byte order of their strings
        // until it returns false.
        template <class Take>
        void inOrder(Take&& take) const;

    private:
        struct Node {
            uint32_t child = kNone;
            uint32_t sibling = kNone;
            uint32_t mark = kNone;
            unsigned char byte = 0;
            // The lengths of the shortest and the longest marked string at or
            // below the node (255: that long or longer): a string whose
            // length is further from the key's than the edits allowed is
            // not looked for below it.
            uint8_t shortest = kLong, longest = 0;
        };
        static constexpr uint8_t kLong = 255;
        const NameIndex* _owner;
        bool _stems;
        std::vector<Node> _nodes;  // [0]: the root, the empty string
        std::vector<uint32_t> _free;
        uint32_t newNode(unsigned char byte);
        std::string_view keyOf(uint32_t mark) const;
        // Whether the node at `depth` is a leaf whose string goes on past it.
        bool holdsRest(const Node& node, size_t depth) const {
            return node.child == kNone && node.mark != kNone && keyOf(node.mark).size() > depth;
        }
        // Gives the leaf at `depth` whose string goes on a node of its next
        // letter, which takes its mark.
        void pushDown(uint32_t leaf, size_t depth);
    };

    struct Entry {
        std::string name;
        uint32_t stemAt = 0, stemSize = 0;  // where its stem lies in the name
        uint32_t copies = 0;      // 0: a free entry
        uint32_t sameStem = Tree::kNone;  // the next entry of the same stem
    };

    bool _sorted;
    size_t _count = 0;
    std::vector<Entry> _entries;
    std::vector<uint32_t> _freeEntries;
    Tree _names{this, false};  // marks: the entry of the name
    Tree _stems{this, true};   // marks: the first entry of the stem
    std::vector<uint32_t> _order;  // the entries in the order added (not sorted)

    // Whether the i-th entry's name is nearer than the best so far.
    void consider(uint32_t entry, int edits, const std::string& asked, uint32_t& best, int& bestEdits) const;
    std::string listed(std::string out, const char* whose, const std::vector<const std::string*>& first) const;
};

} // namespace cocos2d
