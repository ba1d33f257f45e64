#pragma once
// Text metrics of the labels: the lines and letter places of a text laid out
// with one advance per character, and the bitmap-font description read from a
// .fnt text file (the BMFont text format). System and TrueType fonts give
// FreeType's advances, kerning and line height (2d/CCFontAtlas.h), bitmap
// fonts and character maps their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ccTypes.h"
#include "base/lv_big_arrays.h"
#include "math/CCGeometry.h"

namespace cocos2d {

// The code points of a UTF-8 text (a malformed byte counts as one character).
std::vector<uint32_t> utf8CodePoints(const std::string& text);

// One character of a laid-out text: its line, its box within that line and
// where its bytes begin in the text. Its place along the line is a double: a
// float holds whole pixels only up to 2^24, and a line of a long paste runs
// far past that, where letters would land unevenly.
struct LabelLetter {
    uint32_t code = 0;
    int line = 0;
    double x = 0;
    float width = 0;
    uint32_t byte = 0;  // UINT32_MAX for a letter past 4 GiB
};
// A paste of a few MiB makes millions of them at once.
using LabelLetters = std::vector<LabelLetter, lv::BigArrayAllocator<LabelLetter>>;

struct LabelLayout {
    LabelLetters letters;  // one per code point ('\n' included)
    std::vector<float> lineWidths;
    float width = 0;                   // the widest line
    float lineHeight = 0;
    // Whether some letter is narrower than nothing (a negative kerning that
    // outweighs its advance): lines then do not only grow from left to right.
    bool backwardLetters = false;
    int lineCount() const { return int(lineWidths.size()); }
};

// Gives `v` (holding at most `needed` elements, which it keeps) room for
// `needed` in proportion to them, so that a label keeps memory for its text
// and not for a text it might get: a vector that had no room gets just that
// much (a label made with a short text keeps no more than it needs); one
// that runs out gets half as much again, so that a text growing a few
// letters at a time (typing, a log, the keys after a paste) moves its
// letters only now and then; one that needs under a quarter of its room
// gives the rest back.
template <class T, class A>
void fitRoom(std::vector<T, A>& v, size_t needed) {
    const size_t room = v.capacity();
    if (needed > room) {
        v.reserve(room == 0 ? needed : needed + needed / 2);
    } else if (needed < room / 4) {
        std::vector<T, A> fitted;
        fitted.reserve(needed);
        fitted.assign(v.begin(), v.end());
        v.swap(fitted);
    }
}

// Lays a text out in lines: '\n' ends a line; a positive maxWidth wraps at
// spaces (or anywhere when breakWithoutSpace is set, or when a word alone is
// wider than the line). A kerning function widens a character by the extra
// advance between it and the next one.
LabelLayout layoutLabelText(const std::string& text, const std::function<float(uint32_t)>& advance,
                            float lineHeight, float maxWidth, bool breakWithoutSpace,
                            const std::function<float(uint32_t, uint32_t)>& kerning = nullptr);

// Lays `text` out again in `layout`, which holds the layout of a text whose
// first `sameBytes` bytes were these, made with the same advances, kerning,
// line height and wrapping: the letters the change cannot move are kept,
// and only the rest is measured and placed again (typing at the end of a
// long text costs what was typed). The result is the layout
// layoutLabelText gives. Returns the index of the first letter laid out
// again (0 when all were).
size_t relayoutLabelText(LabelLayout& layout, const std::string& text, size_t sameBytes,
                         const std::function<float(uint32_t)>& advance, float lineHeight, float maxWidth,
                         bool breakWithoutSpace, const std::function<float(uint32_t, uint32_t)>& kerning = nullptr);

// One character of a bitmap font: its place on its page (pixels, y down),
// where it is drawn from the pen (xoffset right, yoffset down from the line
// top) and how far the pen moves.
struct BMFontChar {
    Rect rect;
    float xOffset = 0;
    float yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

// A bitmap font: line height, base, pages, characters and kerning pairs.
class BMFontConfiguration {
public:
    // The font of a .fnt text file found through the file utilities; null
    // when it cannot be read or names no line height.
    static std::shared_ptr<BMFontConfiguration> load(const std::string& fntFile);
    float getLineHeight() const { return _lineHeight; }
    float getBase() const { return _base; }
    const std::string& getAtlasName() const { return _atlasName; }
    // The advance of a character; 0 for a character the font does not have.
    float advance(uint32_t code) const;
    bool hasCharacter(uint32_t code) const { return _chars.count(code) != 0; }
    const BMFontChar* character(uint32_t code) const;
    // The extra advance between two characters (0 for most pairs).
    float kerning(uint32_t first, uint32_t second) const;
    // The page images by page id, as full paths beside the .fnt file.
    const std::vector<std::string>& getPagePaths() const { return _pagePaths; }

private:
    float _lineHeight = 0;
    float _base = 0;
    std::string _atlasName;
    std::unordered_map<uint32_t, BMFontChar> _chars;
    std::unordered_map<uint64_t, float> _kerning;
    std::vector<std::string> _pagePaths;
};

} // namespace cocos2d
