#include "2d/CCFontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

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

// Atlases by font path and pixel size; weak, so labels own them.
std::map<std::pair<std::string, int>, std::weak_ptr<FontAtlas>>& cache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<FontAtlas>> atlases;
    return atlases;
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

std::shared_ptr<FontAtlas> FontAtlas::get(const std::string& fontFile, float size) {
    int pixelSize = std::isfinite(size) ? int(std::lround(size)) : 1;
    pixelSize = std::max(1, std::min(512, pixelSize));
    std::string path = resolveFont(fontFile);
    auto key = std::make_pair(path, pixelSize);
    auto it = cache().find(key);
    if (it != cache().end()) {
        if (auto live = it->second.lock()) return live;
    }
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    // A file FreeType cannot read is no font: the default one stands in.
    if (!atlas->open(path, pixelSize) && path != defaultFontPath()) atlas->open(defaultFontPath(), pixelSize);
    cache()[key] = atlas;
    return atlas;
}

FontAtlas::~FontAtlas() {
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
    _face = face;
    _path = path;
    _ascender = float(face->size->metrics.ascender) / 64.0f;
    _descender = -float(face->size->metrics.descender) / 64.0f;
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

const FontGlyph* FontAtlas::glyph(uint32_t code) {
    auto it = _glyphs.find(code);
    if (it != _glyphs.end()) return &it->second;
    if (!_face) return nullptr;
    FT_Face face = static_cast<FT_Face>(_face);
    FontGlyph g;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = float(slot->advance.x) / 64.0f;
        g.bearingX = float(slot->bitmap_left);
        g.bearingY = float(slot->bitmap_top);
        int w = int(bm.width), h = int(bm.rows), x = 0, y = 0;
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && place(w, h, &x, &y)) {
            for (int row = 0; row < h; ++row) {
                const unsigned char* src = bm.buffer + long(row) * bm.pitch;
                unsigned char* dst = &_pixels[(size_t(y + row) * size_t(_width) + size_t(x)) * 4];
                for (int col = 0; col < w; ++col) {
                    unsigned char a = src[col];
                    dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = dst[col * 4 + 3] = a;
                }
            }
            g.texRect = Rect(float(x), float(y), float(w), float(h));
            _dirty = true;
        }
    }
    return &(_glyphs[code] = g);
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
