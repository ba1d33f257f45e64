#pragma once
// Glyphs of a TrueType font at one pixel size, rasterised through FreeType
// into pages of texture (white, the coverage as alpha, premultiplied) as they
// are first asked for, with the font's own advances, kerning and line metrics.
// A page grows in height as it fills until it is first drawn, when it takes
// its full height; a page that is full opens the next; a glyph larger than a
// page gets a page of its own size (at most the GL texture limit, beyond which
// it is scaled down to fit and drawn stretched back). Labels hold the pages
// they draw from
// (FontPageHold); a full page no label holds is freed when a label of the
// font lays out or draws, and its glyphs are rasterised again when next
// asked for, so a game that cycles through many characters keeps a bounded
// set of pages, whether its labels draw or not.
// An atlas may hold an effect layer instead of the plain glyphs: each glyph's
// outline ring from FreeType's stroker, or a glow (the glyph widened and
// blurred), placed from the same pen and baseline as the plain glyph.
// Atlases are shared by font file, size and effect; a font file that cannot
// be opened falls back to the default system font (Debian's DejaVu Sans), and
// without it an atlas has no glyphs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/lv_core_forward.h"
#include "math/CCGeometry.h"

struct FT_FaceRec_;  // FreeType's face, kept out of this header

namespace cocos2d {

struct FontGlyph {
    Rect texRect;       // in its page's pixels, y down; empty for blank glyphs
    int page = -1;      // the page holding the ink; -1 for blank glyphs
    // The ink's size in font pixels: the texture rectangle is smaller when a
    // glyph too large for any texture was scaled down to fit.
    float inkWidth = 0;
    float inkHeight = 0;
    float bearingX = 0; // from the pen to the ink's left edge
    float bearingY = 0; // from the baseline up to the ink's top edge
    float advance = 0;
    bool rasterised = false;  // false once its page was freed (metrics stay)
};

class FontAtlas {
public:
    // What the glyphs of an atlas are: the glyphs themselves, their outline
    // (the ink widened by the given width with round joins, drawn under the
    // glyphs so that only the ring around them shows), or their glow (the ink
    // widened and blurred over the width).
    enum class Layer { GLYPHS, OUTLINE, GLOW };
    // The widest outline or glow in pixels: wider ones are drawn this wide.
    static constexpr int kMaxEffectWidth = 16;
    // Shared pages: this wide, growing in height up to kMaxPageHeight.
    static constexpr int kPageWidth = 512;
    static constexpr int kMaxPageHeight = 1024;

    // The shared atlas of a font file (found through the file utilities; a
    // name that is no readable font file means the default font) at a pixel
    // size within 1..512; an effect layer of the given width (1..kMaxEffectWidth).
    static std::shared_ptr<FontAtlas> get(const std::string& fontFile, float size, Layer layer = Layer::GLYPHS,
                                          int effectWidth = 0);
    static const std::string& defaultFontPath();
    static void purgeCache();
    // The bytes of page pixels held by every atlas alive.
    static size_t livePageBytes();
    // The pages made since the program started, freed ones included.
    static uint64_t pagesMade();

    ~FontAtlas();
    // The glyph of a code point, rasterised on first use (and again after
    // its page was freed); null when the font has no face (no font file
    // could be read). A character the font lacks is drawn as the font's
    // missing-glyph box and one FreeType cannot load takes no room: both are
    // logged once per font and character.
    const FontGlyph* glyph(uint32_t code);
    float ascender() const { return _ascender; }
    float descender() const { return _descender; }  // below the baseline, positive
    // The distance between baselines the font asks for.
    float lineHeight() const { return _lineHeight; }
    // The pen's extra move between two characters (negative: closer); 0
    // when the font has no kerning for the pair.
    float kerning(uint32_t left, uint32_t right);
    Layer layer() const { return _layer; }
    // The size the glyphs are rasterised at (the asked size rounded into 1..512).
    int pixelSize() const { return _pixelSize; }
    int effectWidth() const { return _effectWidth; }
    const std::string& fontPath() const { return _path; }

    // Pages by index (indices of freed pages are used again). The texture of
    // a page's glyphs so far (remade after new ones; retained by the page),
    // null for a freed page.
    Texture2D* texture(int page);
    int pageCount() const { return int(_pages.size()); }
    bool pageAlive(int page) const { return page >= 0 && page < int(_pages.size()) && _pages[size_t(page)]; }
    int pageWidth(int page) const;
    int pageHeight(int page) const;
    // RGBA pixels of a page, rows from the top (empty for a freed page).
    const std::vector<unsigned char>& pixels(int page) const;
    size_t pageBytes() const;
    int livePages() const;

    // Labels hold the pages they draw from; a page nobody holds any more is
    // freed unless it is the one being filled.
    void holdPage(int page);
    void releasePage(int page);
    // Frees the full pages no label holds (their glyphs are rasterised again
    // when asked for). Called before a label lays out its text and before it
    // gathers its glyphs, never while it does.
    void trim();

private:
    struct Page {
        std::vector<unsigned char> pixels;
        int width = 0;
        int height = 0;
        int penX = 1, penY = 1, rowHeight = 0;
        bool own = false;  // one large glyph's own page
        int holders = 0;
        std::vector<uint32_t> codes;
        Texture2D* texture = nullptr;
        bool dirty = true;
    };

    FontAtlas() {}
    bool open(const std::string& path, int pixelSize);
    bool placeOnOpenPage(int w, int h, int* page, int* x, int* y);
    int newPage(int width, int height, bool own);
    void freePage(int page);
    // Copies a coverage bitmap (rows from the top) into a page.
    bool store(uint32_t code, const unsigned char* coverage, int w, int h, long pitch, FontGlyph& g);
    void rasterise(uint32_t code, FontGlyph& g);
    void reportGlyph(uint32_t code, bool missing);

    // The face of the font file, shared by its atlases (see sharedFace), made
    // ready to render at this atlas's size.
    ::FT_FaceRec_* activeFace();

    void* _face = nullptr;  // FT_Face, shared
    void* _size = nullptr;  // FT_Size, this atlas's own
    void* _stroker = nullptr;  // FT_Stroker, for the outline and glow layers
    Layer _layer = Layer::GLYPHS;
    int _effectWidth = 0;
    int _pixelSize = 1;
    std::string _path;
    float _ascender = 0;
    float _descender = 0;
    float _lineHeight = 0;
    std::vector<std::unique_ptr<Page>> _pages;
    int _openPage = -1;
    std::unordered_map<uint32_t, FontGlyph> _glyphs;
    std::unordered_map<uint64_t, float> _kerning;
};

// The pages of one atlas a label draws from, held until it draws from others
// or goes; holding them keeps the atlas too.
class FontPageHold {
public:
    FontPageHold() {}
    FontPageHold(const FontPageHold&) = delete;
    FontPageHold& operator=(const FontPageHold&) = delete;
    ~FontPageHold() { clear(); }
    // Holds the new pages, then lets the old ones go.
    void set(const std::shared_ptr<FontAtlas>& atlas, const std::vector<int>& pages);
    void clear();

private:
    std::shared_ptr<FontAtlas> _atlas;
    std::vector<int> _pages;
};

} // namespace cocos2d
