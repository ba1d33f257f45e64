#include "2d/CCFontAtlas.h"

// One FreeType face per atlas; the effect layers come from the face's
// outlines through a stroker (rounded joins), the glow blurred afterwards.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SIZES_H

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>
#include <tuple>

#include "base/CCConfiguration.h"
#include "base/CCConsole.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCPixelTransfer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/ccGLStateCache.h"

#ifndef LV_DEFAULT_FONT
#define LV_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace cocos2d {

namespace {
// Shared pages start a few rows high and grow as glyphs are added, until
// their texture is first made: then they take their full height at once, so
// that the texture is updated in place from then on (a new texture would
// leave the glyphs already queued for drawing this frame with a deleted
// one). A label that only measures (made, then given another font or size
// before it is drawn; hidden; used to measure) then costs rows, not a page.
const int kFirstPageHeight = 32;

uint64_t s_pagesMade = 0;

// The side no page may pass: the GL limit (and the configuration's, which
// a game may lower).
int maxPageSide() {
    static int glLimit = 0;
    if (glLimit == 0 && GL::contextReady()) {
        GLint n = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &n);
        glLimit = n > 0 ? int(n) : -1;
    }
    int limit = Configuration::getInstance()->getMaxTextureSize();
    if (limit <= 0) limit = 2048;
    if (glLimit > 0) limit = std::min(limit, glLimit);
    return std::max(16, limit);
}

// A coverage bitmap shrunk to dw x dh, each pixel the mean of the source
// pixels under it.
std::vector<unsigned char> shrinkCoverage(const unsigned char* src, int w, int h, long pitch, int dw, int dh) {
    std::vector<unsigned char> out(size_t(dw) * size_t(dh), 0);
    for (int y = 0; y < dh; ++y) {
        int y0 = int(long(y) * h / dh), y1 = std::max(y0 + 1, int(long(y + 1) * h / dh));
        for (int x = 0; x < dw; ++x) {
            int x0 = int(long(x) * w / dw), x1 = std::max(x0 + 1, int(long(x + 1) * w / dw));
            unsigned long sum = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) sum += src[long(sy) * pitch + sx];
            out[size_t(y) * size_t(dw) + size_t(x)] =
                static_cast<unsigned char>(sum / (unsigned long)((y1 - y0) * (x1 - x0)));
        }
    }
    return out;
}

FT_Library library() {
    static FT_Library lib = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    return lib;
}

// One face per font file, opened once and kept (loaded fonts stay, restarts
// included): an atlas is a size of it, so a label that passes through a font
// and size on its way to its own does not parse the file again. Null when
// FreeType cannot read the file (asked again next time: it may appear).
FT_Face sharedFace(const std::string& path) {
    static auto* faces = new std::map<std::string, FT_Face>;  // never destroyed: atlases die during exit too
    auto it = faces->find(path);
    if (it != faces->end()) return it->second;
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
    (*faces)[path] = face;
    return face;
}

// Atlases by font path, pixel size, layer and effect width; weak, so labels
// own them.
typedef std::tuple<std::string, int, int, int> AtlasKey;
std::map<AtlasKey, std::weak_ptr<FontAtlas>>& cache() {
    static auto* atlases = new std::map<AtlasKey, std::weak_ptr<FontAtlas>>;  // never destroyed: objects die during exit too
    return *atlases;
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
    if (_size) FT_Done_Size(static_cast<FT_Size>(_size));
    for (auto& page : _pages)
        if (page && page->texture) page->texture->release();
}

uint64_t FontAtlas::pagesMade() { return s_pagesMade; }

size_t FontAtlas::livePageBytes() {
    size_t bytes = 0;
    for (auto& entry : cache())
        if (auto atlas = entry.second.lock()) bytes += atlas->pageBytes();
    return bytes;
}

bool FontAtlas::open(const std::string& path, int pixelSize) {
    FT_Library lib = library();
    FT_Face face = lib ? sharedFace(path) : nullptr;
    if (!face) return false;
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return false;
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        FT_Done_Size(size);
        return false;
    }
    if (_layer != Layer::GLYPHS) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(lib, &stroker) != 0) {
            FT_Done_Size(size);
            return false;
        }
        // The glow widens by half its width and blurs over the other half.
        int radius = _layer == Layer::OUTLINE ? _effectWidth : (_effectWidth + 1) / 2;
        FT_Stroker_Set(stroker, FT_Fixed(radius) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        _stroker = stroker;
    }
    _face = face;
    _size = size;
    _path = path;
    _ascender = float(size->metrics.ascender) / 64.0f;
    _descender = -float(size->metrics.descender) / 64.0f;
    _lineHeight = float(size->metrics.height) / 64.0f;
    // A font that names no line gap: its ascender and descender.
    if (!(_lineHeight > 0)) _lineHeight = _ascender + _descender;
    return true;
}

FT_Face FontAtlas::activeFace() {
    // The face is shared by every size of the font: this atlas's size is the
    // one it renders and measures with.
    if (!_face || FT_Activate_Size(static_cast<FT_Size>(_size)) != 0) return nullptr;
    return static_cast<FT_Face>(_face);
}

int FontAtlas::newPage(int width, int height, bool own) {
    std::unique_ptr<Page> page(new (std::nothrow) Page());
    if (!page) return -1;
    page->width = width;
    page->height = height;
    page->own = own;
    page->pixels.assign(size_t(width) * size_t(height) * 4, 0);
    ++s_pagesMade;
    for (size_t i = 0; i < _pages.size(); ++i)
        if (!_pages[i]) {
            _pages[i] = std::move(page);
            return int(i);
        }
    _pages.push_back(std::move(page));
    return int(_pages.size() - 1);
}

bool FontAtlas::placeOnOpenPage(int w, int h, int* pageIndex, int* x, int* y) {
    const int side = maxPageSide();
    const int width = std::min(kPageWidth, side), tallest = std::min(kMaxPageHeight, side);
    if (w + 2 > width || h + 2 > tallest) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pageAlive(_openPage)) {
            _openPage = newPage(width, std::min(kFirstPageHeight, tallest), false);
            if (_openPage < 0) return false;
        }
        Page& page = *_pages[size_t(_openPage)];
        int penX = page.penX, penY = page.penY, rowHeight = page.rowHeight;
        if (penX + w + 1 > page.width) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        int height = page.height;
        while (!page.texture && penY + h + 1 > height && height < tallest) height = std::min(tallest, height * 2);
        if (penY + h + 1 > height) {
            // Full: the next glyphs go on a new page; this one stays while
            // labels hold it.
            _openPage = -1;
            continue;
        }
        if (height != page.height) {
            page.height = height;
            page.pixels.resize(size_t(page.width) * size_t(height) * 4, 0);
        }
        *pageIndex = _openPage;
        *x = penX;
        *y = penY;
        page.penX = penX + w + 1;
        page.penY = penY;
        page.rowHeight = std::max(rowHeight, h);
        return true;
    }
    return false;
}

bool FontAtlas::store(uint32_t code, const unsigned char* coverage, int w, int h, long pitch, FontGlyph& g) {
    if (w <= 0 || h <= 0) return false;
    int pageIndex = -1, x = 1, y = 1;
    std::vector<unsigned char> shrunk;
    int sw = w, sh = h;
    if (!placeOnOpenPage(w, h, &pageIndex, &x, &y)) {
        // Larger than a shared page: a page of its own, scaled down to the
        // largest texture when it is larger still.
        const int side = maxPageSide() - 2;
        if (w > side || h > side) {
            double f = std::min(double(side) / w, double(side) / h);
            sw = std::max(1, std::min(side, int(w * f)));
            sh = std::max(1, std::min(side, int(h * f)));
            shrunk = shrinkCoverage(coverage, w, h, pitch, sw, sh);
            coverage = shrunk.data();
            pitch = sw;
        }
        pageIndex = newPage(sw + 2, sh + 2, true);
        if (pageIndex < 0) return false;
    }
    Page& page = *_pages[size_t(pageIndex)];
    for (int row = 0; row < sh; ++row) {
        const unsigned char* src = coverage + long(row) * pitch;
        unsigned char* dst = &page.pixels[(size_t(y + row) * size_t(page.width) + size_t(x)) * 4];
        for (int col = 0; col < sw; ++col) {
            unsigned char a = src[col];
            dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = dst[col * 4 + 3] = a;
        }
    }
    page.codes.push_back(code);
    page.dirty = true;
    g.texRect = Rect(float(x), float(y), float(sw), float(sh));
    g.page = pageIndex;
    g.inkWidth = float(w);
    g.inkHeight = float(h);
    return true;
}

void FontAtlas::freePage(int index) {
    if (!pageAlive(index)) return;
    std::unique_ptr<Page> page = std::move(_pages[size_t(index)]);
    for (uint32_t code : page->codes) {
        auto it = _glyphs.find(code);
        if (it != _glyphs.end() && it->second.page == index) {
            it->second.page = -1;
            it->second.texRect = Rect::ZERO;
            it->second.rasterised = false;
        }
    }
    if (page->texture) page->texture->release();
    if (_openPage == index) _openPage = -1;
}

void FontAtlas::holdPage(int page) {
    if (pageAlive(page)) ++_pages[size_t(page)]->holders;
}

void FontAtlas::releasePage(int page) {
    if (!pageAlive(page)) return;
    Page& p = *_pages[size_t(page)];
    if (p.holders > 0) --p.holders;
    if (p.holders == 0 && page != _openPage) freePage(page);
}

void FontAtlas::trim() {
    for (size_t i = 0; i < _pages.size(); ++i)
        if (_pages[i] && _pages[i]->holders == 0 && int(i) != _openPage) freePage(int(i));
}

int FontAtlas::pageWidth(int page) const { return pageAlive(page) ? _pages[size_t(page)]->width : 0; }

int FontAtlas::pageHeight(int page) const { return pageAlive(page) ? _pages[size_t(page)]->height : 0; }

const std::vector<unsigned char>& FontAtlas::pixels(int page) const {
    static const std::vector<unsigned char> none;
    return pageAlive(page) ? _pages[size_t(page)]->pixels : none;
}

size_t FontAtlas::pageBytes() const {
    size_t bytes = 0;
    for (auto& page : _pages)
        if (page) bytes += page->pixels.size();
    return bytes;
}

int FontAtlas::livePages() const {
    int n = 0;
    for (auto& page : _pages) n += page ? 1 : 0;
    return n;
}

void FontAtlas::reportGlyph(uint32_t code, bool missing) {
    // Once per font file and character, whatever the size or layer.
    static std::set<std::pair<std::string, uint32_t>> reported;
    if (code == '\n' || code == '\r' || !reported.insert({_path, code}).second) return;
    if (missing)
        log("font \"%s\" has no glyph for U+%04X: its missing-glyph box is drawn", _path.c_str(), unsigned(code));
    else
        log("font \"%s\" cannot render U+%04X: it is left out", _path.c_str(), unsigned(code));
}

const FontGlyph* FontAtlas::glyph(uint32_t code) {
    auto it = _glyphs.find(code);
    if (it != _glyphs.end() && it->second.rasterised) return &it->second;
    if (!_face) return nullptr;
    FontGlyph& g = _glyphs[code];
    rasterise(code, g);
    return &g;
}

void FontAtlas::rasterise(uint32_t code, FontGlyph& g) {
    g = FontGlyph();
    g.rasterised = true;
    FT_Face face = activeFace();
    if (!face) {
        reportGlyph(code, false);
        return;
    }
    if (_layer == Layer::GLYPHS) {
        if (FT_Get_Char_Index(face, code) == 0)
            reportGlyph(code, true);
        FT_Error error = FT_Load_Char(face, code, FT_LOAD_RENDER);
        if (error != 0) {
            // Nothing to draw: it takes no room either.
            reportGlyph(code, false);
            return;
        }
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = float(slot->advance.x) / 64.0f;
        g.bearingX = float(slot->bitmap_left);
        g.bearingY = float(slot->bitmap_top);
        if (bm.width > 0 && bm.rows > 0) {
            if (bm.pixel_mode != FT_PIXEL_MODE_GRAY ||
                !store(code, bm.buffer, int(bm.width), int(bm.rows), bm.pitch, g)) {
                reportGlyph(code, false);
                g.advance = 0;
            }
        }
        return;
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
                    store(code, bm.buffer, w, h, bm.pitch, g);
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
                    store(code, glow.data(), pw, ph, pw, g);
                }
            }
        }
        FT_Done_Glyph(widened);
    }
}

float FontAtlas::kerning(uint32_t left, uint32_t right) {
    if (!_face || !FT_HAS_KERNING(static_cast<FT_Face>(_face))) return 0.0f;
    uint64_t key = (uint64_t(left) << 32) | right;
    auto it = _kerning.find(key);
    if (it != _kerning.end()) return it->second;
    FT_Vector delta{0, 0};
    float amount = 0.0f;
    FT_Face face = activeFace();
    if (face && FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &delta) == 0)
        amount = float(delta.x) / 64.0f;
    return _kerning[key] = amount;
}

Texture2D* FontAtlas::texture(int index) {
    if (!pageAlive(index)) return nullptr;
    Page& page = *_pages[size_t(index)];
    if (!page.own && !page.texture) {
        // Drawn from now on: the page's full height, for the texture to keep.
        const int full = std::max(page.height, std::min(kMaxPageHeight, maxPageSide()));
        if (full != page.height) {
            try {
                page.pixels.resize(size_t(page.width) * size_t(full) * 4, 0);
                page.height = full;
            } catch (const std::bad_alloc&) {
                // The page stays as high as it is; it takes no more glyphs.
                page.penY = page.height;
                if (_openPage == index) _openPage = -1;
            }
        }
    }
    // A texture made before a GL context existed is made again once one does.
    bool stale = page.texture && page.texture->getName() == 0 && GL::contextReady();
    if (page.texture && !page.dirty && !stale) return page.texture;
    if (page.texture && !stale && page.texture->getName() != 0 && page.texture->getPixelsWide() == page.width &&
        page.texture->getPixelsHigh() == page.height) {
        // New glyphs into the same GL texture, premultiplied as the texture
        // first took its pixels.
        std::vector<unsigned char> data(page.pixels);
        for (size_t i = 0; i + 3 < data.size(); i += 4) {
            unsigned a = data[i + 3];
            for (int c = 0; c < 3; ++c) data[i + size_t(c)] = static_cast<unsigned char>(data[i + size_t(c)] * a / 255);
        }
        glBindTexture(GL_TEXTURE_2D, page.texture->getName());
        {
            PixelTransferScope transfer;
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.width, page.height, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        page.dirty = false;
        return page.texture;
    }
    Image* image = new (std::nothrow) Image();
    if (!image) return page.texture;
    if (image->initWithRawData(page.pixels.data(), page.width, page.height, 4)) {
        if (!page.texture) page.texture = new (std::nothrow) Texture2D();
        if (page.texture && page.texture->initWithImage(image, Texture2D::PixelFormat::RGBA8888)) page.dirty = false;
    }
    image->release();
    return page.texture;
}

void FontPageHold::set(const std::shared_ptr<FontAtlas>& atlas, const std::vector<int>& pages) {
    std::shared_ptr<FontAtlas> oldAtlas = std::move(_atlas);
    std::vector<int> oldPages = std::move(_pages);
    _atlas = atlas;
    _pages = atlas ? pages : std::vector<int>();
    for (int page : _pages) atlas->holdPage(page);
    if (oldAtlas)
        for (int page : oldPages) oldAtlas->releasePage(page);
}

void FontPageHold::clear() { set(nullptr, {}); }

} // namespace cocos2d
