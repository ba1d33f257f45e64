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
#include <cstddef>
#include <string>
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

// Looks through the names held for the one a game probably meant, and keeps
// the first few of them to list. The work is bounded whatever the number of
// names: each is compared at most once, with an edit distance cut off at a few
// letters, and past 20 000 names the rest are only counted and listed.
class NearNames {
public:
    // `sorted`: list the names in alphabetical order (for a hash map's keys)
    // rather than in the order they are given (a file's order).
    NearNames(const std::string& asked, bool sorted);
    void consider(const std::string& name);
    // Says that `name` is the near miss whatever the names (an object group
    // of the name asked for a layer): `why` then stands in the line in place
    // of "did you mean".
    void explain(const std::string& why) { _why = why; }
    // What goes in the parentheses after the slip: "did you mean "x"? " (when
    // a near name was found), then `whose` and the list (`its layers: "a",
    // "b" and 3 more`), or `none` when no name was given.
    std::string hint(const char* whose, const char* none) const;

private:
    std::string _asked;
    bool _sorted;
    size_t _count = 0;
    std::vector<std::string> _shown;
    std::string _best;
    int _bestScore = -1;
    std::string _why;
};

} // namespace cocos2d
