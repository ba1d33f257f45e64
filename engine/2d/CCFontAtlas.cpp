#include "2d/CCFontAtlas.h"

// One FreeType face per atlas; the effect layers come from the face's
// outlines through a stroker (rounded joins), the glow blurred afterwards.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/ccGLStateCache.h"

#ifndef LV_DEFAULT_FONT
#define LV_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace cocos2d {

namespace {
const int kMaxAtlasSide = 2048;

FT_Library library() {
    static FT_Library lib = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    return lib;
}

// Atlases by font path, pixel size, layer and effect width; weak, so labels
// own them.
typedef std::tuple<std::string, int, int, int> AtlasKey;
std::map<AtlasKey, std::weak_ptr<FontAtlas>>& cache() {
    static std::map<AtlasKey, std::weak_ptr<FontAtlas>> atlases;
    return atlases;
}

// Two passes of a box blur of the given radius over a coverage bitmap, in
// place (rows of w bytes): close enough to a Gaussian for a glow.
void blurCoverage(std::vector<unsigned char>& a, int w, int h, int radius) {
    if (radius <= 0 || w <= 0 || h <= 0) return;
    std::vector<unsigned char> tmp(a.size());
    const int span = 2 * radius + 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            int sum = 0;
            for (int x = -radius; x <= radius; ++x) sum += (x >= 0 && x < w) ? a[size_t(y * w + x)] : 0;
            for (int x = 0; x < w; ++x) {
                tmp[size_t(y * w + x)] = static_cast<unsigned char>(sum / span);
                int out = x - radius, in = x + radius + 1;
                if (out >= 0) sum -= a[size_t(y * w + out)];
                if (in < w) sum += a[size_t(y * w + in)];
            }
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += (y >= 0 && y < h) ? tmp[size_t(y * w + x)] : 0;
            for (int y = 0; y < h; ++y) {
                a[size_t(y * w + x)] = static_cast<unsigned char>(sum / span);
                int out = y - radius, in = y + radius + 1;
                if (out >= 0) sum -= tmp[size_t(out * w + x)];
                if (in < h) sum += tmp[size_t(in * w + x)];
            }
        }
    }
}

std::string resolveFont(const std::string& name) {
    if (!name.empty()) {
        FileUtils* files = FileUtils::getInstance();
        std::string full = files->fullPathForFilename(name);
        if (!full.empty() && files->isFileExist(full)) return full;
        // A font file the game names (not a system font's name) that is not
        // there: the label is drawn with the default font instead.
        std::string ext = files->getFileExtension(name);
        if (ext == ".ttf" || ext == ".otf" || ext == ".ttc")
            files->reportMissingFile(name, "font (the default font is used)");
    }
    return FontAtlas::defaultFontPath();
}
} // namespace

const std::string& FontAtlas::defaultFontPath() {
    static const std::string path = LV_DEFAULT_FONT;
    return path;
}

void FontAtlas::purgeCache() { cache().clear(); }

std::shared_ptr<FontAtlas> FontAtlas::get(const std::string& fontFile, float size, Layer layer, int effectWidth) {
    int pixelSize = std::isfinite(size) ? int(std::lround(std::max(-1e6f, std::min(1e6f, size)))) : 1;
    pixelSize = std::max(1, std::min(512, pixelSize));
    effectWidth = layer == Layer::GLYPHS ? 0 : std::max(1, std::min(kMaxEffectWidth, effectWidth));
    std::string path = resolveFont(fontFile);
    AtlasKey key(path, pixelSize, int(layer), effectWidth);
    auto it = cache().find(key);
    if (it != cache().end()) {
        if (auto live = it->second.lock()) return live;
    }
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->_layer = layer;
    atlas->_effectWidth = effectWidth;
    atlas->_pixelSize = pixelSize;
    // A file FreeType cannot read is no font: the default one stands in.
    if (!atlas->open(path, pixelSize) && path != defaultFontPath()) atlas->open(defaultFontPath(), pixelSize);
    cache()[key] = atlas;
    return atlas;
}

FontAtlas::~FontAtlas() {
    if (_stroker) FT_Stroker_Done(static_cast<FT_Stroker>(_stroker));
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
    if (_texture) _texture->release();
}

bool FontAtlas::open(const std::string& path, int pixelSize) {
    FT_Library lib = library();
    if (!lib) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return false;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        FT_Done_Face(face);
        return false;
    }
    if (_layer != Layer::GLYPHS) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(lib, &stroker) != 0) {
            FT_Done_Face(face);
            return false;
        }
        // The glow widens by half its width and blurs over the other half.
        int radius = _layer == Layer::OUTLINE ? _effectWidth : (_effectWidth + 1) / 2;
        FT_Stroker_Set(stroker, FT_Fixed(radius) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        _stroker = stroker;
    }
    _face = face;
    _path = path;
    _ascender = float(face->size->metrics.ascender) / 64.0f;
    _descender = -float(face->size->metrics.descender) / 64.0f;
    _lineHeight = float(face->size->metrics.height) / 64.0f;
    // A font that names no line gap: its ascender and descender.
    if (!(_lineHeight > 0)) _lineHeight = _ascender + _descender;
    _pixels.assign(size_t(_width) * size_t(_height) * 4, 0);
    return true;
}

bool FontAtlas::place(int w, int h, int* x, int* y) {
    if (w + 2 > _width) return false;
    if (_penX + w + 1 > _width) {
        _penX = 1;
        _penY += _rowHeight + 1;
        _rowHeight = 0;
    }
    while (_penY + h + 1 > _height) {
        if (_height * 2 > kMaxAtlasSide) return false;
        _height *= 2;
        _pixels.resize(size_t(_width) * size_t(_height) * 4, 0);
    }
    *x = _penX;
    *y = _penY;
    _penX += w + 1;
    _rowHeight = std::max(_rowHeight, h);
    return true;
}

bool FontAtlas::store(const unsigned char* coverage, int w, int h, long pitch, FontGlyph& g) {
    int x = 0, y = 0;
    if (w <= 0 || h <= 0 || !place(w, h, &x, &y)) return false;
    for (int row = 0; row < h; ++row) {
        const unsigned char* src = coverage + long(row) * pitch;
        unsigned char* dst = &_pixels[(size_t(y + row) * size_t(_width) + size_t(x)) * 4];
        for (int col = 0; col < w; ++col) {
            unsigned char a = src[col];
            dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = dst[col * 4 + 3] = a;
        }
    }
    g.texRect = Rect(float(x), float(y), float(w), float(h));
    _dirty = true;
    return true;
}

const FontGlyph* FontAtlas::glyph(uint32_t code) {
    auto it = _glyphs.find(code);
    if (it != _glyphs.end()) return &it->second;
    if (!_face) return nullptr;
    FT_Face face = static_cast<FT_Face>(_face);
    FontGlyph g;
    if (_layer == Layer::GLYPHS) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.advance = float(slot->advance.x) / 64.0f;
            g.bearingX = float(slot->bitmap_left);
            g.bearingY = float(slot->bitmap_top);
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) store(bm.buffer, int(bm.width), int(bm.rows), bm.pitch, g);
        }
        return &(_glyphs[code] = g);
    }
    FT_Glyph outline = nullptr;
    if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        FT_Get_Glyph(face->glyph, &outline) == 0) {
        g.advance = float(face->glyph->advance.x) / 64.0f;
        FT_Glyph widened = outline;
        // The outer border of the stroke is the ink grown by the radius.
        if (FT_Glyph_StrokeBorder(&widened, static_cast<FT_Stroker>(_stroker), 0, 1) == 0 &&
            FT_Glyph_To_Bitmap(&widened, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(widened);
            const FT_Bitmap& bm = bitmap->bitmap;
            int w = int(bm.width), h = int(bm.rows);
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && w > 0 && h > 0) {
                if (_layer == Layer::OUTLINE) {
                    g.bearingX = float(bitmap->left);
                    g.bearingY = float(bitmap->top);
                    store(bm.buffer, w, h, bm.pitch, g);
                } else {
                    // The blur spreads by twice its radius: room for it on every side.
                    int radius = std::max(1, (_effectWidth - (_effectWidth + 1) / 2 + 1) / 2);
                    int pad = 2 * radius;
                    int pw = w + 2 * pad, ph = h + 2 * pad;
                    std::vector<unsigned char> glow(size_t(pw) * size_t(ph), 0);
                    for (int row = 0; row < h; ++row)
                        std::copy(bm.buffer + long(row) * bm.pitch, bm.buffer + long(row) * bm.pitch + w,
                                  glow.begin() + long(row + pad) * pw + pad);
                    blurCoverage(glow, pw, ph, radius);
                    g.bearingX = float(bitmap->left - pad);
                    g.bearingY = float(bitmap->top + pad);
                    store(glow.data(), pw, ph, pw, g);
                }
            }
        }
        FT_Done_Glyph(widened);
    }
    return &(_glyphs[code] = g);
}

float FontAtlas::kerning(uint32_t left, uint32_t right) {
    if (!_face) return 0.0f;
    FT_Face face = static_cast<FT_Face>(_face);
    if (!FT_HAS_KERNING(face)) return 0.0f;
    uint64_t key = (uint64_t(left) << 32) | right;
    auto it = _kerning.find(key);
    if (it != _kerning.end()) return it->second;
    FT_Vector delta{0, 0};
    float amount = 0.0f;
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &delta) == 0)
        amount = float(delta.x) / 64.0f;
    return _kerning[key] = amount;
}

Texture2D* FontAtlas::texture() {
    // A texture made before a GL context existed is made again once one does.
    bool stale = _texture && _texture->getName() == 0 && GL::contextReady();
    if (_texture && !_dirty && !stale) return _texture;
    Image* image = new (std::nothrow) Image();
    if (!image) return _texture;
    if (image->initWithRawData(_pixels.data(), _width, _height, 4)) {
        if (!_texture) _texture = new (std::nothrow) Texture2D();
        if (_texture && _texture->initWithImage(image, Texture2D::PixelFormat::RGBA8888)) _dirty = false;
    }
    image->release();
    return _texture;
}

} // namespace cocos2d
