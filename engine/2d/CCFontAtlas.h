#pragma once
// Glyphs of a TrueType font at one pixel size, rasterised through FreeType
// into one texture (white, the coverage as alpha, premultiplied) as they are
// first asked for, with the font's own advances, kerning and line metrics.
// An atlas may hold an effect layer instead of the plain glyphs: each glyph's
// outline ring from FreeType's stroker, or a glow (the glyph widened and
// blurred), placed from the same pen and baseline as the plain glyph.
// Atlases are shared by font file, size and effect; a font file that cannot
// be opened falls back to the default system font (Debian's DejaVu Sans), and
// without it an atlas has no glyphs.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/lv_core_forward.h"
#include "math/CCGeometry.h"

namespace cocos2d {

struct FontGlyph {
    Rect texRect;       // in texture pixels, y down; empty for blank glyphs
    float bearingX = 0; // from the pen to the ink's left edge
    float bearingY = 0; // from the baseline up to the ink's top edge
    float advance = 0;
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

    // The shared atlas of a font file (found through the file utilities; a
    // name that is no readable font file means the default font) at a pixel
    // size within 1..512; an effect layer of the given width (1..kMaxEffectWidth).
    static std::shared_ptr<FontAtlas> get(const std::string& fontFile, float size, Layer layer = Layer::GLYPHS,
                                          int effectWidth = 0);
    static const std::string& defaultFontPath();
    static void purgeCache();

    ~FontAtlas();
    // The glyph of a code point, rasterised on first use; null when the font
    // has no face (no font file could be read).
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
    // The texture of the glyphs rasterised so far (remade after new ones;
    // retained by the atlas).
    Texture2D* texture();
    int width() const { return _width; }
    int height() const { return _height; }
    // RGBA pixels, rows from the top.
    const std::vector<unsigned char>& pixels() const { return _pixels; }

private:
    FontAtlas() {}
    bool open(const std::string& path, int pixelSize);
    bool place(int w, int h, int* x, int* y);
    // Copies a coverage bitmap (rows from the top) into the atlas.
    bool store(const unsigned char* coverage, int w, int h, long pitch, FontGlyph& g);

    void* _face = nullptr;  // FT_Face
    void* _stroker = nullptr;  // FT_Stroker, for the outline and glow layers
    Layer _layer = Layer::GLYPHS;
    int _effectWidth = 0;
    int _pixelSize = 1;
    std::string _path;
    float _ascender = 0;
    float _descender = 0;
    float _lineHeight = 0;
    int _width = 256;
    int _height = 256;
    int _penX = 1, _penY = 1, _rowHeight = 0;
    std::vector<unsigned char> _pixels;
    std::unordered_map<uint32_t, FontGlyph> _glyphs;
    std::unordered_map<uint64_t, float> _kerning;
    Texture2D* _texture = nullptr;
    bool _dirty = true;
};

} // namespace cocos2d
