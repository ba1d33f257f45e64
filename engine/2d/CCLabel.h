#pragma once
// The label: a text in a system font, a TrueType font, a bitmap font or a
// character map, with its alignment, dimensions, wrapping, colour and
// effects. Its content size follows its text as drawn: system and TrueType
// fonts measure with FreeType's advances, kerning and line height
// (2d/CCFontAtlas.h), bitmap fonts and character maps with their own
// (2d/CCLabelLayout.h); single letters are sprites made on request. Outline
// and glow are drawn for system and TrueType fonts only.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "base/lv_core_forward.h"
#include "2d/CCFontAtlas.h"
#include "2d/CCLabelLayout.h"
#include "2d/CCSpriteBatchNode.h"
#include "2d/CCNode.h"

namespace cocos2d {

enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

// A TrueType font description. customGlyphs points at text the caller keeps
// alive for the call that takes the configuration (the label copies it).
typedef struct _ttfConfig {
    std::string fontFilePath;
    float fontSize;
    GlyphCollection glyphs;
    const char* customGlyphs;
    bool distanceFieldEnabled;
    int outlineSize;

    _ttfConfig(const char* filePath = "", float size = 12, GlyphCollection glyphCollection = GlyphCollection::DYNAMIC,
               const char* customGlyphCollection = nullptr, bool useDistanceField = false, int outline = 0)
        : fontFilePath(filePath),
          fontSize(size),
          glyphs(glyphCollection),
          customGlyphs(customGlyphCollection),
          distanceFieldEnabled(useDistanceField),
          outlineSize(outline) {}
} TTFConfig;

enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW };

class Label : public SpriteBatchNode {
public:
    // What the label draws its characters from.
    enum class LabelType { TTF, BMFONT, CHARMAP, STRING_TEXTURE };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // A label in the system font and size of another system-font label,
    // sharing the glyphs that label has found (the font is not looked up
    // again): rich text makes one per line of a text it has measured.
    static Label* createWithSystemFontOf(const Label& model, const std::string& text);
    // A label in a TrueType font (a file that cannot be read as a font is
    // set in the default font). Null when the configuration names no font
    // file or a size below 1.
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Null when the .fnt file cannot be read.
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   const TextHAlignment& alignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    // Character maps: a texture or an image file with the item size and the
    // first character, or a plist naming them. Null when the map cannot be read.
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& plistFile);

    // Label(atlas, hAlignment, vAlignment, useDistanceField, useA8Shader): the
    // font atlas is not kept (no font rendering here).
    explicit Label(void* atlas = nullptr, TextHAlignment hAlignment = TextHAlignment::LEFT,
                   TextVAlignment vAlignment = TextVAlignment::TOP, bool useDistanceField = false,
                   bool useA8Shader = false);
    ~Label() override;

    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    // The configuration in use; its customGlyphs points into the label.
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    const std::string& getCustomGlyphs() const { return _customGlyphs; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& plistFile);
    virtual void setSystemFontName(const std::string& systemFont);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    // Both at once, laid out once in the new font (nothing is done when the
    // label is in that system font and size already).
    void setSystemFont(const std::string& systemFont, float fontSize);
    virtual void requestSystemFontRefresh() { updateContent(); }
    LabelType getLabelType() const { return _currentLabelType; }

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _originalUTF8String; }
    int getStringNumLines() const { return _layout.lineCount(); }
    int getStringLength() const;

    virtual void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    // Effects: a shadow besides one of outline and glow.
    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void enableGlow(const Color4B& glowColor);
    virtual void disableEffect();
    LabelEffect getLabelEffectType() const { return _currLabelEffect; }
    const Color4B& getEffectColor() const { return _effectColor; }
    int getOutlineSize() const { return _outlineSize; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlurRadius; }

    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getTextAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // Wrapping and the box of the text.
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setWidth(float width) { setDimensions(width, _labelHeight); }
    float getWidth() const { return _labelWidth; }
    void setHeight(float height) { setDimensions(_labelWidth, height); }
    float getHeight() const { return _labelHeight; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _labelDimensions; }
    // The distance between lines: the font's until one is set.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }
    void setClipMarginEnabled(bool clipEnabled) { _clipEnabled = clipEnabled; }
    bool isClipMarginEnabled() const { return _clipEnabled; }

    // The sprite of the character at a code-point index, a child of the
    // label; null past the text and for a line break.
    virtual Sprite* getLetter(int letterIndex);
    // Lays the text out again and sets the content size.
    virtual void updateContent();

    // One glyph as drawn: its box in the label's space and the part of a
    // texture it shows (pixels, y down); texture indexes the textures list.
    struct GlyphQuad {
        Rect dest;
        Rect src;
        int texture;
    };
    // The glyphs of the text as laid out and aligned, and the textures they
    // come from (held by the label). Blanks, line breaks and characters the
    // font lacks give no quad.
    void collectGlyphs(std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures);
    // The outline or glow under the glyphs (empty without one, and for bitmap
    // fonts and character maps), in the same form, from the effect's own
    // textures (held by the label).
    void collectEffectGlyphs(std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures);
    // The text as laid out: each letter's line, place and advance.
    const LabelLayout& getTextLayout() const { return _layout; }
    // The bytes the label keeps for its text: the text, its layout and the
    // glyphs drawn, with the room reserved for more (the font's pages and
    // the textures apart, which labels share).
    size_t textBytes() const;
    // Draws the shadow (when enabled), the outline or glow, then the glyphs
    // in the text colour: those of them that can be seen, when the label
    // draws with the engine's own program (a program of the game's may
    // place vertices anywhere).
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;

protected:
    // A label whose font, box and text are set before its first layout.
    struct Unlaid {};
    Label(Unlaid, TextHAlignment hAlignment, TextVAlignment vAlignment);

    // A glyph kept between frames: the letter it draws and the font's glyph
    // (a FreeType atlas's, a bitmap font's character; none for a character
    // map item), whose place is worked out as it is drawn.
    struct PlacedGlyph {
        union {
            const FontGlyph* font;
            const BMFontChar* bitmap;
        } source;
        uint32_t letter;  // index into the laid-out text's letters
        int texture;      // index into its set's textures
    };
    // Glyphs that follow each other in the text, within one box: they are
    // drawn or skipped together.
    struct GlyphChunk {
        int firstLine;
        int lastLine;
        double x;  // the pen of its first glyph along its line
        // Its box relative to that pen and the lines' tops (doubles: far
        // along a line a float rounds by pixels).
        double x0, y0, x1, y1;
    };
    static constexpr size_t kGlyphsPerChunk = 128;
    // Whole chunks are also grouped this many to a block, whose box holds
    // theirs: a frame skips a block out of view at once, so a long text
    // costs a frame a test per block, not per chunk.
    static constexpr size_t kChunksPerBlock = 64;
    // The glyphs of one layer (the text, or its outline or glow), in letter
    // order, and the textures they come from.
    struct GlyphSet {
        std::vector<PlacedGlyph, lv::BigArrayAllocator<PlacedGlyph>> glyphs;
        std::vector<int> pages;            // the atlas page or page slot of each texture
        std::vector<size_t> uses;          // glyphs on each texture
        std::vector<Texture2D*> textures;  // null for a texture no glyph uses or that is gone
        std::vector<GlyphChunk> chunks;
        std::vector<GlyphChunk> blocks;    // x is 0: their boxes are the label's
        std::shared_ptr<FontAtlas> atlas;  // the FreeType atlas the glyphs come from
        std::shared_ptr<BMFontConfiguration> bmFont;  // the bitmap font they come from
        FontPageHold hold;                 // its pages the glyphs use
        void clear();
        // Keeps the glyphs of the letters before `letter`.
        void cut(size_t letter);
        // Room for this many more glyphs.
        void reserveFor(size_t more);
        // The texture index of an atlas page or page slot, added when new.
        int textureOf(int page);
        // Adds the glyph of the letter at `letter`, drawn from `page` (a
        // character map's cells: no source).
        void add(uint32_t letter, int page, const FontGlyph* font) { add(letter, page).source.font = font; }
        void add(uint32_t letter, int page, const BMFontChar* bitmap) { add(letter, page).source.bitmap = bitmap; }
        PlacedGlyph& add(uint32_t letter, int page);
        // Makes the chunks of the glyphs not yet in a whole one.
        void rechunk(const Label& label);
        size_t bytes() const;
    };

    Texture2D* pageTexture(size_t page);
    void dropPageTextures();
    // Brings the kept glyphs up to date with the layout: the glyphs of the
    // letters laid out again since the last time are gathered again.
    void refreshGlyphs();
    void gatherFontGlyphs(FontAtlas& atlas, GlyphSet& set, size_t fromLetter);
    void gatherEffectGlyphs(size_t fromLetter);
    void gatherPageGlyphs(size_t fromLetter);
    // What places a set's glyphs: the scale of a FreeType atlas's pixels
    // and the baseline below a line's top.
    struct GlyphPlacing {
        float scale;
        float baseline;
    };
    GlyphPlacing glyphPlacing() const;
    // A glyph's box relative to its letter's pen (y from the line's top)
    // and the part of its texture; false when it draws nothing.
    bool placedGlyph(const PlacedGlyph& g, const GlyphPlacing& placing, Rect* dest, Rect* src) const;
    // The same box in the label's space, its corners in doubles.
    bool glyphInLabel(const PlacedGlyph& g, const GlyphPlacing& placing, double& x0, double& y0, double& x1,
                      double& y1, Rect* src) const;
    // Where a line's left end and top stand in the label.
    Vec2 lineOrigin(int line) const;
    // The horizontal alignment's shifts of the lines in [first, last]: the
    // least and the most.
    void alignmentShifts(int first, int last, float* least, float* most) const;
    void quadsOf(const GlyphSet& set, std::vector<GlyphQuad>& quads, std::vector<Texture2D*>& textures) const;
    // What the layout depends on besides the text: a layout made with the
    // same is resumed where the text changed rather than made anew.
    struct LayoutKey {
        LabelType type{LabelType::STRING_TEXTURE};
        std::weak_ptr<FontAtlas> font;
        std::weak_ptr<BMFontConfiguration> bmFont;
        float fontScale{0};
        int charMapWidth{0};
        float additionalKerning{0};
        float lineHeight{0};
        float wrapWidth{0};
        bool breakWithoutSpace{false};
        bool laidOut{false};
    };
    LayoutKey currentLayoutKey() const;
    static bool sameLayoutKey(const LayoutKey& a, const LayoutKey& b);
    float lineTop(int line) const;
    float letterLeft(const LabelLetter& letter) const;
    float fontAdvance(uint32_t code) const;
    float fontLineHeight() const;
    // The FreeType glyphs of a system or TrueType label (null for the other
    // kinds) and the factor from their pixels to the label's font size.
    FontAtlas* textFont() const;
    float textFontScale() const;
    // The width of the outline or glow in the label's units.
    float effectWidth() const;
    void placeLetter(int index, Sprite* sprite) const;

    LabelType _currentLabelType{LabelType::STRING_TEXTURE};
    std::string _originalUTF8String;
    TTFConfig _ttfConfig;
    std::string _customGlyphs;
    std::string _systemFont{"Helvetica"};
    float _systemFontSize{12};
    std::string _bmFontPath;
    Vec2 _bmImageOffset;
    std::shared_ptr<BMFontConfiguration> _bmFont;
    std::string _charMapFile;
    Texture2D* _charMapTexture{nullptr};
    int _charMapItemWidth{0};
    int _charMapItemHeight{0};
    int _charMapStartChar{0};

    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    bool _useDistanceField;
    bool _useA8Shader;
    float _labelWidth{0};
    float _labelHeight{0};
    Size _labelDimensions;
    float _maxLineWidth{0};
    bool _lineBreakWithoutSpace{false};
    float _lineHeight{0};
    float _additionalKerning{0};
    bool _clipEnabled{false};
    Color4B _textColor{Color4B::WHITE};

    LabelEffect _currLabelEffect{LabelEffect::NORMAL};
    Color4B _effectColor{Color4B::BLACK};
    int _outlineSize{0};
    bool _shadowEnabled{false};
    Color4B _shadowColor{Color4B::BLACK};
    Size _shadowOffset;
    int _shadowBlurRadius{0};

    LabelLayout _layout;
    std::map<int, Sprite*> _letters;  // retained; children of the label
    mutable std::shared_ptr<FontAtlas> _fontAtlas;  // TrueType and system fonts
    // The atlas before a font change, kept until the new one is found: a
    // change back to the same font and size (a restyle) reuses it.
    mutable std::shared_ptr<FontAtlas> _previousFontAtlas;
    std::shared_ptr<FontAtlas> _effectAtlas;        // their outline or glow
    std::vector<Texture2D*> _pageTextures;     // retained; bitmap-font pages or the char map
    LayoutKey _layoutKey;
    // The leading bytes of the text that are as they were when it was last
    // laid out (all of them when it has not changed since).
    size_t _unchangedBytes{SIZE_MAX};
    // The glyphs drawn, kept from frame to frame: those of letters from
    // _staleGlyphsFrom on are gathered again before the next draw.
    GlyphSet _glyphSet;
    GlyphSet _effectSet;
    size_t _staleGlyphsFrom{0};
    void glyphsStaleFrom(size_t letter) { _staleGlyphsFrom = std::min(_staleGlyphsFrom, letter); }
};

} // namespace cocos2d
