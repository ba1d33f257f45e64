#include "2d/CCLabelLayout.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/CCFileUtils.h"

namespace cocos2d {

std::vector<uint32_t> utf8CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    size_t i = 0, n = text.size();
    while (i < n) {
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
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(code);
        i += size_t(extra) + 1;
    }
    return out;
}

LabelLayout layoutLabelText(const std::string& text, const std::function<float(uint32_t)>& advance,
                            float lineHeight, float maxWidth, bool breakWithoutSpace,
                            const std::function<float(uint32_t, uint32_t)>& kerning) {
    LabelLayout layout;
    layout.lineHeight = lineHeight;
    std::vector<uint32_t> codes = utf8CodePoints(text);
    layout.letters.resize(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        layout.letters[i].code = codes[i];
        layout.letters[i].width = codes[i] == '\n' ? 0.0f : advance(codes[i]);
        if (kerning && codes[i] != '\n' && i + 1 < codes.size() && codes[i + 1] != '\n')
            layout.letters[i].width += kerning(codes[i], codes[i + 1]);
    }
    int line = 0;
    float x = 0;
    auto endLine = [&]() {
        layout.lineWidths.push_back(x);
        ++line;
        x = 0;
    };
    const bool wrap = maxWidth > 0;
    size_t i = 0;
    while (i < codes.size()) {
        if (codes[i] == '\n') {
            layout.letters[i].line = line;
            layout.letters[i].x = x;
            endLine();
            ++i;
            continue;
        }
        // The next unit: one character, or a word with the spaces after it.
        size_t end = i + 1;
        if (!breakWithoutSpace && codes[i] != ' ') {
            while (end < codes.size() && codes[end] != ' ' && codes[end] != '\n') ++end;
        }
        float unit = 0;
        for (size_t k = i; k < end; ++k) unit += layout.letters[k].width;
        if (wrap && x > 0 && x + unit > maxWidth && codes[i] != ' ') endLine();
        for (size_t k = i; k < end; ++k) {
            float w = layout.letters[k].width;
            // A word wider than a whole line breaks between its characters.
            if (wrap && x > 0 && x + w > maxWidth && codes[k] != ' ') endLine();
            layout.letters[k].line = line;
            layout.letters[k].x = x;
            x += w;
        }
        i = end;
    }
    layout.lineWidths.push_back(x);
    // Trailing spaces do not widen a line.
    std::vector<float> visible(layout.lineWidths.size(), 0.0f);
    for (const LabelLetter& l : layout.letters)
        if (l.code != ' ' && l.code != '\n') visible[size_t(l.line)] = std::max(visible[size_t(l.line)], l.x + l.width);
    layout.lineWidths = visible;
    for (float w : layout.lineWidths) layout.width = std::max(layout.width, w);
    return layout;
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
