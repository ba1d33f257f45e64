/*
 * Builds labels from a system font, a TrueType configuration, a bitmap font or a character map,
 * and keeps their layout, content size and letter sprites in step with the text and settings.
 * Nearly every setter stores its value and calls updateContent. updateContent makes a kerning
 * function for the current font and resumes the layout from the unchanged bytes when the layout
 * key matches the last one. It then marks the kept glyphs stale from the first letter laid out
 * again, sets the content size, and re-places or drops the letter sprites. setString records in
 * _unchangedBytes how much of the old text survives; updateContent uses that count and resets it
 * to SIZE_MAX. The factories return autoreleased labels and delete any that fail to set up.
 */
#include "2d/CCLabel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "2d/CCSprite.h"
#include "base/CCRefHold.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"

namespace cocos2d {

namespace {
// Autoreleases and returns the label only when it was made and its setup succeeded; otherwise it
// deletes it (deleting null does nothing) and returns null, so each factory passes its setup
// result straight in.
template <class T>
T* autoreleased(T* label, bool ok) {
    if (label && ok) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

// An empty name counts as absent without asking FileUtils; any other name is resolved to a full
// path first, so the search paths apply.
bool fileExists(const std::string& name) {
    if (name.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    return files->isFileExist(files->fullPathForFilename(name));
}
} // namespace

// The atlas argument is ignored; the label lays out at once with the member defaults, as a
// system-font label.
Label::Label(void* atlas, TextHAlignment hAlignment, TextVAlignment vAlignment, bool useDistanceField,
             bool useA8Shader)
    : _hAlignment(hAlignment), _vAlignment(vAlignment), _useDistanceField(useDistanceField), _useA8Shader(useA8Shader) {
    (void)atlas;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    updateContent();
}

// Skips the first layout, so a factory can set the font, box and text and lay out once; the
// factories using it call updateContent themselves.
Label::Label(Unlaid, TextHAlignment hAlignment, TextVAlignment vAlignment)
    : _hAlignment(hAlignment), _vAlignment(vAlignment), _useDistanceField(false), _useA8Shader(false) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Releases the references the label took: the page textures, the char-map texture retained in
// setCharMap, and each letter sprite retained in getLetter.
Label::~Label() {
    dropPageTextures();
    if (_charMapTexture) _charMapTexture->release();
    for (auto& letter : _letters) letter.second->release();
}

Label* Label::create() {
    auto* ret = new (std::nothrow) Label();
    return autoreleased(ret, ret && ret->init());
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Everything is set before the one layout: laying out on the way (in
    // the default font, then in the named one at the default size) would
    // open fonts only to drop them, which costs a label per line of rich text.
    auto* ret = new (std::nothrow) Label(Unlaid{}, hAlignment, vAlignment);
    if (!ret) return nullptr;
    ret->_systemFont = font;
    ret->_systemFontSize = fontSize;
    ret->_currentLabelType = LabelType::STRING_TEXTURE;
    // The box is stored the way setDimensions stores it, without that method's extra layout.
    ret->_labelWidth = dimensions.width;
    ret->_labelHeight = dimensions.height;
    ret->_labelDimensions = Size(dimensions.width, dimensions.height);
    ret->_originalUTF8String = text;
    ret->updateContent();
    return autoreleased(ret, true);
}

Label* Label::createWithSystemFontOf(const Label& model, const std::string& text) {
    // A model that is not a system-font label, or has not found its atlas yet, gives a plain
    // system-font label. Both paths give LEFT/TOP alignment and no box; only the font name, size
    // and (on the second path) atlas come from the model.
    if (model._currentLabelType != LabelType::STRING_TEXTURE || !model._fontAtlas)
        return createWithSystemFont(text, model._systemFont, model._systemFontSize);
    auto* ret = new (std::nothrow) Label(Unlaid{}, TextHAlignment::LEFT, TextVAlignment::TOP);
    if (!ret) return nullptr;
    ret->_systemFont = model._systemFont;
    ret->_systemFontSize = model._systemFontSize;
    ret->_currentLabelType = LabelType::STRING_TEXTURE;
    // With _fontAtlas already set, textFont skips FontAtlas::get and the two labels share the
    // glyphs found so far.
    ret->_fontAtlas = model._fontAtlas;
    ret->_originalUTF8String = text;
    ret->updateContent();
    return autoreleased(ret, true);
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment alignment,
                            int maxLineWidth) {
    // This constructor lays out once in the default system font before setTTFConfig lays out
    // again; a configuration that fails its check gets the label deleted.
    auto* ret = new (std::nothrow) Label(nullptr, alignment);
    if (!ret || !ret->setTTFConfig(ttfConfig)) return autoreleased(ret, false);
    ret->setMaxLineWidth(float(maxLineWidth));
    ret->setString(text);
    return autoreleased(ret, true);
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, const TextHAlignment& alignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    auto* ret = new (std::nothrow) Label(nullptr, alignment);
    if (!ret || !ret->setBMFontFilePath(bmfontPath, imageOffset)) return autoreleased(ret, false);
    ret->setMaxLineWidth(float(maxLineWidth));
    ret->setString(text);
    return autoreleased(ret, true);
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    auto* ret = new (std::nothrow) Label();
    return autoreleased(ret, ret && ret->setCharMap(texture, itemWidth, itemHeight, startCharMap));
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    auto* ret = new (std::nothrow) Label();
    return autoreleased(ret, ret && ret->setCharMap(charMapFile, itemWidth, itemHeight, startCharMap));
}

Label* Label::createWithCharMap(const std::string& plistFile) {
    auto* ret = new (std::nothrow) Label();
    return autoreleased(ret, ret && ret->setCharMap(plistFile));
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    // Written as a negation so a NaN size fails as well as any size below 1, such as 0.5.
    if (ttfConfig.fontFilePath.empty() || !(ttfConfig.fontSize >= 1.0f)) return false;
    // A missing font file still makes a label (drawn with the default
    // font); the developer learns which file it was.
    if (!fileExists(ttfConfig.fontFilePath))
        FileUtils::getInstance()->reportMissingFile(ttfConfig.fontFilePath, "font (the default font is used)");
    // The custom glyph text is copied into the label, and only for CUSTOM collections that have
    // text; empty text ends up as a null pointer.
    _customGlyphs = (ttfConfig.glyphs == GlyphCollection::CUSTOM && ttfConfig.customGlyphs) ? ttfConfig.customGlyphs : "";
    _ttfConfig = ttfConfig;
    // Must follow the whole-config copy, which brought in the caller's pointer; afterwards the
    // stored config points at the label's own copy, so the caller's string only has to live for
    // this call.
    _ttfConfig.customGlyphs = _customGlyphs.empty() ? nullptr : _customGlyphs.c_str();
    _currentLabelType = LabelType::TTF;
    dropPageTextures();
    updateContent();
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset) {
    std::shared_ptr<BMFontConfiguration> font = BMFontConfiguration::load(bmfontFilePath);
    // A file that fails to load leaves the label as it was.
    if (!font) return false;
    _bmFont = font;
    _bmFontPath = bmfontFilePath;
    _bmImageOffset = imageOffset;
    _currentLabelType = LabelType::BMFONT;
    dropPageTextures();
    updateContent();
    return true;
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!texture || itemWidth <= 0 || itemHeight <= 0) return false;
    // Retaining the new texture before releasing the old keeps a texture that is already held from
    // being freed in between.
    texture->retain();
    if (_charMapTexture) _charMapTexture->release();
    _charMapTexture = texture;
    // Clearing the file name makes the texture the char map's only source.
    _charMapFile.clear();
    _charMapItemWidth = itemWidth;
    _charMapItemHeight = itemHeight;
    _charMapStartChar = startCharMap;
    _currentLabelType = LabelType::CHARMAP;
    dropPageTextures();
    updateContent();
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    // Only the file's existence is checked, and a failure changes nothing; the image is not loaded
    // here, only its name is kept.
    if (!fileExists(charMapFile) || itemWidth <= 0 || itemHeight <= 0) return false;
    if (_charMapTexture) _charMapTexture->release();
    _charMapTexture = nullptr;
    _charMapFile = charMapFile;
    _charMapItemWidth = itemWidth;
    _charMapItemHeight = itemHeight;
    _charMapStartChar = startCharMap;
    _currentLabelType = LabelType::CHARMAP;
    dropPageTextures();
    updateContent();
    return true;
}

bool Label::setCharMap(const std::string& plistFile) {
    if (!fileExists(plistFile)) return false;
    FileUtils* files = FileUtils::getInstance();
    ValueMap dict = files->getValueMapFromFile(plistFile);
    auto number = [&](const char* key) {
        auto it = dict.find(key);
        // A missing number reads as 0, which then fails the item-size check in the file overload.
        return it == dict.end() ? 0 : it->second.asInt();
    };
    auto textureIt = dict.find("textureFilename");
    if (textureIt == dict.end()) return false;
    // The image is named relative to the plist.
    std::string plistPath = files->fullPathForFilename(plistFile);
    // The image sits beside the plist: a plist at a/b/map.plist naming font.png gives
    // a/b/font.png. A full path without '/' gives npos + 1, which wraps to 0, so the bare image
    // name is used.
    std::string image = plistPath.substr(0, plistPath.find_last_of('/') + 1) + textureIt->second.asString();
    return setCharMap(image, number("itemWidth"), number("itemHeight"), number("firstChar"));
}

void Label::setSystemFontName(const std::string& systemFont) {
    _systemFont = systemFont;
    // Either font setter also turns a TrueType, bitmap-font or char-map label into a system-font
    // one.
    _currentLabelType = LabelType::STRING_TEXTURE;
    dropPageTextures();
    updateContent();
}

void Label::setSystemFontSize(float fontSize) {
    _systemFontSize = fontSize;
    _currentLabelType = LabelType::STRING_TEXTURE;
    dropPageTextures();
    updateContent();
}

void Label::setSystemFont(const std::string& systemFont, float fontSize) {
    // Does no work when nothing would change, so restyling to the same font costs no layout.
    if (_currentLabelType == LabelType::STRING_TEXTURE && _systemFont == systemFont && _systemFontSize == fontSize)
        return;
    _systemFont = systemFont;
    _systemFontSize = fontSize;
    _currentLabelType = LabelType::STRING_TEXTURE;
    dropPageTextures();
    updateContent();
}

void Label::setString(const std::string& text) {
    // How much of the text stays: typing into a long text lays out only its end.
    const std::string& old = _originalUTF8String;
    // Finds the common prefix with memcmp over 4096-byte blocks, then byte by byte. Old "hello"
    // and new "help" share 3 bytes.
    const size_t n = std::min(old.size(), text.size());
    size_t same = 0;
    constexpr size_t kBlock = 4096;
    while (same + kBlock <= n && std::memcmp(old.data() + same, text.data() + same, kBlock) == 0) same += kBlock;
    while (same < n && old[same] == text[same]) ++same;
    // The minimum keeps the shortest prefix when the text changes more than once before a layout.
    // Identical text leaves the count at its length, so the layout resumes at the end.
    _unchangedBytes = std::min(_unchangedBytes, same);
    if (same != old.size() || same != text.size()) {
        // A text much shorter than the last does not keep the last one's room.
        if (text.size() < old.capacity() / 4)
            std::string(text).swap(_originalUTF8String);
        else
            _originalUTF8String = text;
    }
    updateContent();
}

int Label::getStringLength() const {
    // Characters, not bytes: count the bytes that start a UTF-8 sequence.
    int n = 0;
    // For example, "é" is 0xC3 0xA9: only 0xC3 counts, so the length is 1.
    for (unsigned char ch : _originalUTF8String)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    // Unlike outline and glow, this neither lays out again nor marks glyphs stale.
    _shadowEnabled = true;
    _shadowColor = shadowColor;
    _shadowOffset = offset;
    _shadowBlurRadius = blurRadius;
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    // Outline and glow share the one effect field and replace each other. Restaling from letter 0
    // makes every kept glyph be gathered again; a size of 0 or less lets effectWidth derive one
    // from the font size.
    _currLabelEffect = LabelEffect::OUTLINE;
    _effectColor = outlineColor;
    _outlineSize = outlineSize;
    glyphsStaleFrom(0);
}

void Label::enableGlow(const Color4B& glowColor) {
    _currLabelEffect = LabelEffect::GLOW;
    _effectColor = glowColor;
    glyphsStaleFrom(0);
}

void Label::disableEffect() {
    _currLabelEffect = LabelEffect::NORMAL;
    // Also turns the shadow off, which enableOutline and enableGlow leave alone.
    _shadowEnabled = false;
    _outlineSize = 0;
    glyphsStaleFrom(0);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _lineBreakWithoutSpace = breakWithoutSpace;
    updateContent();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    _maxLineWidth = maxLineWidth;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    _labelWidth = width;
    _labelHeight = height;
    _labelDimensions = Size(width, height);
    updateContent();
}

void Label::setLineHeight(float height) {
    _lineHeight = height;
    updateContent();
}

// A set line height of 0 or less falls back to the font's.
float Label::getLineHeight() const { return _lineHeight > 0 ? _lineHeight : fontLineHeight(); }

void Label::setAdditionalKerning(float space) {
    _additionalKerning = space;
    updateContent();
}

float Label::fontAdvance(uint32_t code) const {
    // Gives the advance in label units and adds the extra kerning for every kind. FreeType
    // advances are atlas pixels scaled to the font size: 20 in a 32-pixel atlas at size 16 gives
    // 10. Glyphs the font lacks advance only by the extra kerning.
    float advance = 0;
    switch (_currentLabelType) {
    case LabelType::BMFONT:
        advance = _bmFont ? _bmFont->advance(code) : 0.0f;
        break;
    case LabelType::CHARMAP:
        advance = float(_charMapItemWidth);
        break;
    case LabelType::TTF:
    case LabelType::STRING_TEXTURE:
        if (FontAtlas* font = textFont()) {
            const FontGlyph* g = font->glyph(code);
            advance = g ? g->advance * textFontScale() : 0.0f;
        }
        break;
    }
    return advance + _additionalKerning;
}

FontAtlas* Label::textFont() const {
    if (_currentLabelType != LabelType::TTF && _currentLabelType != LabelType::STRING_TEXTURE) return nullptr;
    // The atlas is looked up on first need and cached in the mutable field; once it is found, the
    // previous atlas is let go.
    if (!_fontAtlas) {
        bool ttf = _currentLabelType == LabelType::TTF;
        _fontAtlas = FontAtlas::get(ttf ? _ttfConfig.fontFilePath : _systemFont,
                                    ttf ? _ttfConfig.fontSize : _systemFontSize);
        _previousFontAtlas.reset();
    }
    return _fontAtlas.get();
}

// Atlases hold whole pixel sizes within 1..512: other sizes scale what they
// measure (a size of 0 or less, or not a number, measures nothing).
float Label::textFontScale() const {
    float size = _currentLabelType == LabelType::TTF ? _ttfConfig.fontSize : _systemFontSize;
    FontAtlas* font = textFont();
    if (!font || !(size > 0) || !std::isfinite(size)) return 0.0f;
    // A size of 18 on an atlas of pixel size 24 gives 0.75.
    return size / float(font->pixelSize());
}

float Label::effectWidth() const {
    float size = _currentLabelType == LabelType::TTF ? _ttfConfig.fontSize : _systemFontSize;
    if (!(size > 0) || !std::isfinite(size)) return 0.0f;
    // Outlines without a size, and glows, grow with the font.
    if (_currLabelEffect == LabelEffect::OUTLINE)
        return _outlineSize > 0 ? float(_outlineSize) : std::max(1.0f, std::round(size / 16.0f));
    if (_currLabelEffect == LabelEffect::GLOW) return std::max(2.0f, std::round(size / 8.0f));
    return 0.0f;
}

float Label::fontLineHeight() const {
    switch (_currentLabelType) {
    case LabelType::BMFONT:
        return _bmFont ? _bmFont->getLineHeight() : 0.0f;
    case LabelType::CHARMAP:
        return float(_charMapItemHeight);
    case LabelType::TTF:
    case LabelType::STRING_TEXTURE:
        break;
    }
    FontAtlas* font = textFont();
    // FreeType line heights are atlas pixels, scaled like the advances.
    return font ? font->lineHeight() * textFontScale() : 0.0f;
}

Label::LayoutKey Label::currentLayoutKey() const {
    // Fonts are held weakly, so a kept key keeps no atlas alive. Calling textFont here may look
    // the atlas up.
    LayoutKey key;
    key.type = _currentLabelType;
    if (_currentLabelType == LabelType::BMFONT) {
        key.bmFont = _bmFont;
    } else if (textFont()) {
        key.font = _fontAtlas;
        key.fontScale = textFontScale();
    }
    key.charMapWidth = _charMapItemWidth;
    key.additionalKerning = _additionalKerning;
    key.lineHeight = getLineHeight();
    key.wrapWidth = _labelWidth > 0 ? _labelWidth : _maxLineWidth;
    key.breakWithoutSpace = _lineBreakWithoutSpace;
    key.laidOut = true;
    return key;
}

bool Label::sameLayoutKey(const LayoutKey& a, const LayoutKey& b) {
    // The same font object, not one made since at the same address.
    auto same = [](const auto& p, const auto& q) { return !p.owner_before(q) && !q.owner_before(p); };
    // A default key has laidOut false, so a label's first layout never resumes. The floats compare
    // exactly, so any change of scale, width or height restarts at byte 0.
    return a.laidOut && b.laidOut && a.type == b.type && same(a.font, b.font) && same(a.bmFont, b.bmFont) &&
           a.fontScale == b.fontScale && a.charMapWidth == b.charMapWidth &&
           a.additionalKerning == b.additionalKerning && a.lineHeight == b.lineHeight &&
           a.wrapWidth == b.wrapWidth && a.breakWithoutSpace == b.breakWithoutSpace;
}

void Label::updateContent() {
    // A set label width wraps in preference to the max line width.
    float wrapWidth = _labelWidth > 0 ? _labelWidth : _maxLineWidth;
    std::function<float(uint32_t, uint32_t)> kerning;
    if (_currentLabelType == LabelType::BMFONT && _bmFont) {
        std::shared_ptr<BMFontConfiguration> font = _bmFont;
        // The functor owns a copy of the shared pointer, so the bitmap font stays alive for the
        // layout call.
        kerning = [font](uint32_t a, uint32_t b) { return font->kerning(a, b); };
    } else if (FontAtlas* font = textFont()) {
        // Measuring rasterises the text's glyphs: the full pages no label
        // draws from go first, so a label that never draws (hidden, off
        // stage, used to measure) keeps no more than its own text's.
        font->trim();
        float scale = textFontScale();
        kerning = [font, scale](uint32_t a, uint32_t b) { return font->kerning(a, b) * scale; };
    }
    // A layout made with the same font, sizes and wrapping is resumed where
    // the text changed.
    LayoutKey key = currentLayoutKey();
    // A different key lays out from byte 0. Otherwise the layout resumes at the prefix setString
    // recorded, or at SIZE_MAX when the text is unchanged.
    size_t same = sameLayoutKey(key, _layoutKey) ? _unchangedBytes : 0;
    // The returned value is the first letter laid out again; kept glyphs from there on are
    // gathered again before the next draw.
    size_t from = relayoutLabelText(_layout, _originalUTF8String, same, [this](uint32_t c) { return fontAdvance(c); },
                                    key.lineHeight, wrapWidth, _lineBreakWithoutSpace, kerning);
    _layoutKey = std::move(key);
    // Reset so that the next layout counts the whole text as unchanged unless setString lowers the
    // count.
    _unchangedBytes = SIZE_MAX;
    glyphsStaleFrom(from);
    float width = _labelWidth > 0 ? _labelWidth : _layout.width;
    // Without a set height the height is line height times line count: 3 lines of 20 give 60.
    float height = _labelHeight > 0 ? _labelHeight : _layout.lineHeight * float(_layout.lineCount());
    // An empty text without a box measures 0 by 0, whatever the layout reports.
    if (_originalUTF8String.empty() && _labelWidth <= 0 && _labelHeight <= 0) width = height = 0;
    setContentSize(Size(width, height));
    // Letters handed out follow the text; those past its end go. A letter
    // leaving runs its exit handlers, which may set the text again (and so
    // come back here): each one is out of the map before it is removed, and
    // the walk goes on from the next index, read again from the map and the
    // text as they are then.
    RefHold<Label> self(this);
    for (int next = 0;;) {
        auto it = _letters.lower_bound(next);
        if (it == _letters.end()) break;
        const int index = it->first;
        next = index + 1;
        // A letter still inside the text and not a line break is re-placed; the rest are dropped.
        if (index < int(_layout.letters.size()) && _layout.letters[size_t(index)].code != '\n') {
            placeLetter(index, it->second);
            continue;
        }
        Sprite* letter = it->second;
        _letters.erase(it);
        // A letter is only removed when it is still this label's child, since a script may have
        // taken it away.
        if (letter->getParent() == this) removeChild(letter, true);
        letter->release();
    }
}

// Aligns each line inside the content width. With a box of 100 and a line of 60, CENTER shifts it
// by 20 and RIGHT by 40.
float Label::letterLeft(const LabelLetter& letter) const {
    const Size& box = getContentSize();
    float lineWidth = _layout.lineWidths[size_t(letter.line)];
    float x = float(letter.x);
    if (_hAlignment == TextHAlignment::CENTER)
        x += (box.width - lineWidth) / 2.0f;
    else if (_hAlignment == TextHAlignment::RIGHT)
        x += box.width - lineWidth;
    return x;
}

float Label::lineTop(int line) const {
    const Size& box = getContentSize();
    float textHeight = _layout.lineHeight * float(_layout.lineCount());
    float top = box.height;
    if (_vAlignment == TextVAlignment::CENTER)
        top -= (box.height - textHeight) / 2.0f;
    else if (_vAlignment == TextVAlignment::BOTTOM)
        top -= box.height - textHeight;
    return top - _layout.lineHeight * float(line);
}

// Sizes the sprite to the letter's width by the line height and centres it on that cell. getLetter
// sets the centre anchor this relies on.
void Label::placeLetter(int index, Sprite* sprite) const {
    const LabelLetter& letter = _layout.letters[size_t(index)];
    float y = lineTop(letter.line) - _layout.lineHeight * 0.5f;
    sprite->setContentSize(Size(letter.width, _layout.lineHeight));
    sprite->setPosition(Vec2(letterLeft(letter) + letter.width / 2.0f, y));
}

Sprite* Label::getLetter(int letterIndex) {
    // The index counts laid-out letters. A sprite is made once per letter and reused, and
    // updateContent keeps it placed as the text changes.
    if (letterIndex < 0 || letterIndex >= int(_layout.letters.size())) return nullptr;
    if (_layout.letters[size_t(letterIndex)].code == '\n') return nullptr;
    auto it = _letters.find(letterIndex);
    if (it != _letters.end()) return it->second;
    Sprite* sprite = Sprite::create();
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    placeLetter(letterIndex, sprite);
    addChild(sprite);
    // Kept by the label too, so a letter a script takes away stays valid here.
    sprite->retain();
    _letters[letterIndex] = sprite;
    return sprite;
}

} // namespace cocos2d
