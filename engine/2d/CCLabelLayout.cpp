#include "2d/CCLabelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

#include "platform/CCFileUtils.h"

namespace cocos2d {

namespace {

// The code point at text[i], and how many bytes it takes (a malformed byte
// is one character of its own value).
uint32_t decodeAt(const std::string& text, size_t i, size_t* length) {
    const size_t n = text.size();
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    uint32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
        if (i + size_t(k) >= n) {
            ok = false;
            break;
        }
        unsigned char cc = static_cast<unsigned char>(text[i + size_t(k)]);
        if ((cc & 0xC0) != 0x80) ok = false;
        code = (code << 6) | (cc & 0x3F);
    }
    if (!ok) {
        *length = 1;
        return c;
    }
    *length = size_t(extra) + 1;
    return code;
}

// A character decoded from at most this many bytes: a letter whose first
// byte lies this far before a change is read as it was.
constexpr size_t kLongestCharacter = 4;

// Whether the line breaking starts a new unit (a word, a space, a line
// feed) at letter i.
bool unitStartsAt(const LabelLetters& letters, size_t i, bool breakWithoutSpace) {
    if (i == 0 || breakWithoutSpace) return true;
    uint32_t before = letters[i - 1].code, here = letters[i].code;
    return before == ' ' || before == '\n' || here == ' ' || here == '\n';
}

// The advances and kernings of ASCII characters, asked of the font once
// each; others are asked every time. Off, it asks every time.
constexpr size_t kMemoFrom = 1024;  // letters laid out at once from which a memo pays
class WidthMemo {
public:
    explicit WidthMemo(bool on) {
        if (!on) return;
        _advances.assign(128, kUnknown);
        _kernings.assign(128 * 128, kUnknown);
    }
    float advance(uint32_t code, const std::function<float(uint32_t)>& ask) {
        if (code >= 128 || _advances.empty()) return ask(code);
        float& w = _advances[code];
        if (std::isnan(w)) w = ask(code);
        return w;
    }
    float kerning(uint32_t a, uint32_t b, const std::function<float(uint32_t, uint32_t)>& ask) {
        if (a >= 128 || b >= 128 || _kernings.empty()) return ask(a, b);
        float& k = _kernings[a * 128 + b];
        if (std::isnan(k)) k = ask(a, b);
        return k;
    }

private:
    static constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> _advances;
    std::vector<float> _kernings;
};

} // namespace

std::vector<uint32_t> utf8CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0, length = 0; i < text.size(); i += length) out.push_back(decodeAt(text, i, &length));
    return out;
}

LabelLayout layoutLabelText(const std::string& text, const std::function<float(uint32_t)>& advance,
                            float lineHeight, float maxWidth, bool breakWithoutSpace,
                            const std::function<float(uint32_t, uint32_t)>& kerning) {
    LabelLayout layout;
    relayoutLabelText(layout, text, 0, advance, lineHeight, maxWidth, breakWithoutSpace, kerning);
    return layout;
}

size_t relayoutLabelText(LabelLayout& layout, const std::string& text, size_t sameBytes,
                         const std::function<float(uint32_t)>& advance, float lineHeight, float maxWidth,
                         bool breakWithoutSpace, const std::function<float(uint32_t, uint32_t)>& kerning) {
    LabelLetters& letters = layout.letters;
    const bool wrap = maxWidth > 0;
    // Letters keep their byte offsets in 32 bits (those past them hold the
    // largest): only letters before that resume.
    sameBytes = std::min({sameBytes, text.size(), size_t(UINT32_MAX) - 2 * kLongestCharacter});
    // The first letter the change can touch: one read from a byte at or past
    // the change (the letter before it then changes its kerning, so the
    // layout resumes one letter earlier at least).
    size_t changed = size_t(std::partition_point(letters.begin(), letters.end(), [&](const LabelLetter& l) {
                                return size_t(l.byte) + kLongestCharacter <= sameBytes;
                            }) - letters.begin());
    size_t from = changed == 0 ? 0 : changed - 1;
    if (wrap && from > 0) {
        // Whether a word goes to the next line depends on its whole width:
        // the layout resumes at the start of the word holding the change,
        // unless that word begins a line of its own (after a line feed or
        // at the start), where only its letters' own widths decide.
        size_t unit = from;
        while (unit > 0 && !unitStartsAt(letters, unit, breakWithoutSpace)) --unit;
        bool lineStart = unit == 0 || letters[unit - 1].code == '\n' ||
                         letters[unit - 1].x + letters[unit - 1].width <= 0;
        if (!lineStart) from = unit;
    }
    const bool inUnit = from > 0 && !unitStartsAt(letters, from, breakWithoutSpace);
    if (from == 0) layout.backwardLetters = false;

    // Where the pen stands before the first letter laid out again.
    int line = 0;
    double x = 0;
    if (from > 0) {
        const LabelLetter& before = letters[from - 1];
        line = before.code == '\n' ? before.line + 1 : before.line;
        x = before.code == '\n' ? 0.0 : before.x + before.width;
    }
    const int firstLine = line;
    const size_t startByte = from < letters.size() ? letters[from].byte : 0;
    letters.resize(from);
    // One letter a byte that does not continue a character (a malformed
    // byte also takes one: the vector grows for those).
    size_t estimate = 0;
    for (size_t i = startByte; i < text.size(); ++i) estimate += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    fitRoom(letters, from + estimate);
    for (size_t i = startByte, length = 0; i < text.size(); i += length) {
        LabelLetter letter;
        letter.code = decodeAt(text, i, &length);
        letter.byte = uint32_t(std::min(i, size_t(UINT32_MAX)));
        letters.push_back(letter);
    }
    const size_t n = letters.size();
    // A long text asks the font about the same few characters again and
    // again: the widths of ASCII letters and pairs are asked once.
    WidthMemo memo(n - from >= kMemoFrom);
    for (size_t i = from; i < n; ++i) {
        uint32_t code = letters[i].code;
        if (code == '\n') {
            letters[i].width = 0;
            continue;
        }
        const uint32_t next = i + 1 < n ? letters[i + 1].code : '\n';
        float w = memo.advance(code, advance);
        if (kerning && next != '\n') w += memo.kerning(code, next, kerning);
        letters[i].width = w;
        if (w < 0) layout.backwardLetters = true;
    }

    size_t i = from;
    bool resumeInUnit = inUnit;
    while (i < n) {
        if (letters[i].code == '\n') {
            letters[i].line = line;
            letters[i].x = x;
            ++line;
            x = 0;
            ++i;
            continue;
        }
        // The next unit: one character, or a word with the spaces after it.
        size_t end = i + 1;
        if (!breakWithoutSpace && letters[i].code != ' ') {
            while (end < n && letters[end].code != ' ' && letters[end].code != '\n') ++end;
        }
        if (wrap && !resumeInUnit) {
            double unit = 0;
            for (size_t k = i; k < end; ++k) unit += letters[k].width;
            if (x > 0 && x + unit > maxWidth && letters[i].code != ' ') {
                ++line;
                x = 0;
            }
        }
        resumeInUnit = false;
        for (size_t k = i; k < end; ++k) {
            float w = letters[k].width;
            // A word wider than a whole line breaks between its characters.
            if (wrap && x > 0 && x + w > maxWidth && letters[k].code != ' ') {
                ++line;
                x = 0;
            }
            letters[k].line = line;
            letters[k].x = x;
            x += w;
        }
        i = end;
    }

    // Lines are as wide as their ink: trailing spaces do not widen them.
    layout.lineWidths.resize(size_t(firstLine));
    fitRoom(layout.lineWidths, size_t(line) + 1);
    layout.lineWidths.resize(size_t(line) + 1, 0.0f);
    auto ink = [](const LabelLetter& l) { return l.code != ' ' && l.code != '\n'; };
    float& resumed = layout.lineWidths[size_t(firstLine)];
    // The letters kept on the line the layout resumed in: with every letter
    // moving the pen right, the last one with ink reaches furthest.
    for (size_t k = from; k-- > 0 && letters[k].line == firstLine;) {
        if (!ink(letters[k])) continue;
        resumed = std::max(resumed, float(letters[k].x + letters[k].width));
        if (!layout.backwardLetters) break;
    }
    for (size_t k = from; k < n; ++k)
        if (ink(letters[k]))
            layout.lineWidths[size_t(letters[k].line)] =
                std::max(layout.lineWidths[size_t(letters[k].line)], float(letters[k].x + letters[k].width));
    layout.lineHeight = lineHeight;
    layout.width = 0;
    for (float w : layout.lineWidths) layout.width = std::max(layout.width, w);
    return from;
}

namespace {

// The value of key=value in one line of a .fnt file (quotes removed).
bool fntField(const std::string& line, const std::string& key, std::string* out) {
    std::string needle = " " + key + "=";
    size_t pos = (" " + line).find(needle);
    if (pos == std::string::npos) return false;
    size_t start = pos + needle.size() - 1;
    if (start < line.size() && line[start] == '"') {
        size_t close = line.find('"', start + 1);
        *out = line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        return true;
    }
    size_t stop = line.find_first_of(" \t\r", start);
    *out = line.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    return true;
}

bool fntNumber(const std::string& line, const std::string& key, float* out) {
    std::string v;
    if (!fntField(line, key, &v)) return false;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (end == v.c_str()) return false;
    *out = float(d);
    return true;
}

} // namespace

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    if (fntFile.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fntFile);
    if (path.empty() || !files->isFileExist(path)) {
        files->reportMissingFile(fntFile, "bitmap font");
        return nullptr;
    }
    // Labels of one font share its description while any of them lives: a
    // list of many labels reads the file once.
    static auto* loaded = new std::map<std::string, std::weak_ptr<BMFontConfiguration>>;  // never destroyed
    auto known = loaded->find(path);
    if (known != loaded->end()) {
        if (auto live = known->second.lock()) return live;
    }
    std::string text = files->getStringFromFile(path);
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    auto config = std::make_shared<BMFontConfiguration>();
    bool hasCommon = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 7, "common ") == 0) {
            hasCommon = fntNumber(line, "lineHeight", &config->_lineHeight) && config->_lineHeight > 0;
            fntNumber(line, "base", &config->_base);
        } else if (line.compare(0, 5, "page ") == 0) {
            std::string file;
            float id = 0;
            if (!fntField(line, "file", &file)) continue;
            if (config->_atlasName.empty()) config->_atlasName = file;
            // Page ids index a small table: ids past 255 are not kept.
            if (fntNumber(line, "id", &id) && id >= 0 && id < 256) {
                size_t index = size_t(id);
                if (config->_pagePaths.size() <= index) config->_pagePaths.resize(index + 1);
                config->_pagePaths[index] = dir + file;
            }
        } else if (line.compare(0, 5, "char ") == 0) {
            float id = 0, v = 0;
            BMFontChar ch;
            if (!fntNumber(line, "id", &id) || id < 0 || !fntNumber(line, "xadvance", &ch.xAdvance)) continue;
            float x = 0, y = 0, w = 0, h = 0;
            fntNumber(line, "x", &x);
            fntNumber(line, "y", &y);
            fntNumber(line, "width", &w);
            fntNumber(line, "height", &h);
            ch.rect = Rect(x, y, std::max(0.0f, w), std::max(0.0f, h));
            fntNumber(line, "xoffset", &ch.xOffset);
            fntNumber(line, "yoffset", &ch.yOffset);
            if (fntNumber(line, "page", &v) && v >= 0 && v < 256) ch.page = int(v);
            config->_chars[uint32_t(id)] = ch;
        } else if (line.compare(0, 8, "kerning ") == 0) {
            float first = 0, second = 0, amount = 0;
            if (fntNumber(line, "first", &first) && fntNumber(line, "second", &second) &&
                fntNumber(line, "amount", &amount) && first >= 0 && second >= 0)
                config->_kerning[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
        }
    }
    if (!hasCommon) return nullptr;
    (*loaded)[path] = config;
    return config;
}

float BMFontConfiguration::advance(uint32_t code) const {
    auto it = _chars.find(code);
    return it == _chars.end() ? 0.0f : it->second.xAdvance;
}

const BMFontChar* BMFontConfiguration::character(uint32_t code) const {
    auto it = _chars.find(code);
    return it == _chars.end() ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    if (_kerning.empty()) return 0.0f;
    auto it = _kerning.find((uint64_t(first) << 32) | second);
    return it == _kerning.end() ? 0.0f : it->second;
}

} // namespace cocos2d
