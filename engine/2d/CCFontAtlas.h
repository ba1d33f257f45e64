#pragma once
// Glyphs of a TrueType font at one pixel size, rasterised through FreeType
// into one texture (white, the coverage as alpha, premultiplied) as they are
// first asked for. Atlases are shared by font file and size; a font file that
// cannot be opened falls back to the default system font (Debian's DejaVu
// Sans), and without it an atlas has no glyphs.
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
    // The shared atlas of a font file (found through the file utilities; a
    // name that is no readable font file means the default font) at a pixel
    // size within 1..512.
    static std::shared_ptr<FontAtlas> get(const std::string& fontFile, float size);
    static const std::string& defaultFontPath();
    static void purgeCache();

    ~FontAtlas();
    // The glyph of a code point, rasterised on first use; null when the font
    // has no face (no font file could be read).
    const FontGlyph* glyph(uint32_t code);
    float ascender() const { return _ascender; }
    float descender() const { return _descender; }  // below the baseline, positive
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

    void* _face = nullptr;  // FT_Face
    std::string _path;
    float _ascender = 0;
    float _descender = 0;
    int _width = 256;
    int _height = 256;
    int _penX = 1, _penY = 1, _rowHeight = 0;
    std::vector<unsigned char> _pixels;
    std::unordered_map<uint32_t, FontGlyph> _glyphs;
    Texture2D* _texture = nullptr;
    bool _dirty = true;
};

} // namespace cocos2d
