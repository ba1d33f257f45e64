// Textures: the size, pixel format and pixels of a decoded image or a
// measured text, uploaded to GL when a context is current.
#include "renderer/CCTexture2D.h"
#include "2d/CCFontAtlas.h"
#include "2d/CCLabelLayout.h"
#include "base/lv_core_shells.h"
#include "platform/CCImage.h"
#include "renderer/CCPixelTransfer.h"
#include "renderer/ccGLStateCache.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <cstring>
#include <sstream>
#include "math/CCIntConversion.h"

cocos2d::Texture2D::~Texture2D() {
    for (TilesApart& t : _tilesApart) t.texture->release();
    releaseGLTexture();
    if (_gLProgram) _gLProgram->release();
}

void cocos2d::Texture2D::setGLProgram(GLProgram* value) {
    if (value) value->retain();
    if (_gLProgram) _gLProgram->release();
    _gLProgram = value;
}

namespace cocos2d {

static Texture2D::PixelFormat s_defaultAlphaPixelFormat = Texture2D::PixelFormat::RGBA8888;

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    // AUTO and unknown values do not name a format to convert to.
    int v = int(format);
    if (v <= int(PixelFormat::AUTO) || v > int(PixelFormat::ATC_INTERPOLATED_ALPHA)) return;
    s_defaultAlphaPixelFormat = format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

void Texture2D::setImageSize(int pixelsWide, int pixelsHigh, PixelFormat format) {
    _pixelsWide = pixelsWide < 0 ? 0 : pixelsWide;
    _pixelsHigh = pixelsHigh < 0 ? 0 : pixelsHigh;
    _pixelFormat = format;
    _pixelsPremultiplied = false;
    ++_pixelsVersion;
    _contentSizeInPixels = Size(float(_pixelsWide), float(_pixelsHigh));
    _contentSize = _contentSizeInPixels;
    _maxS = 1;
    _maxT = 1;
}

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) const {
    switch (format) {
    case PixelFormat::BGRA8888:
    case PixelFormat::RGBA8888: return 32;
    case PixelFormat::RGB888: return 24;
    case PixelFormat::RGB565:
    case PixelFormat::AI88:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1: return 16;
    case PixelFormat::A8:
    case PixelFormat::I8:
    case PixelFormat::S3TC_DXT3:
    case PixelFormat::S3TC_DXT5:
    case PixelFormat::ATC_EXPLICIT_ALPHA:
    case PixelFormat::ATC_INTERPOLATED_ALPHA: return 8;
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::ETC:
    case PixelFormat::S3TC_DXT1:
    case PixelFormat::ATC_RGB: return 4;
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A: return 2;
    default: return 0;  // AUTO, NONE and values that name no format
    }
}

const char* Texture2D::getStringForFormat() const {
    switch (_pixelFormat) {
    case PixelFormat::RGBA8888: return "RGBA8888";
    case PixelFormat::BGRA8888: return "BGRA8888";
    case PixelFormat::RGB888: return "RGB888";
    case PixelFormat::RGB565: return "RGB565";
    case PixelFormat::RGBA4444: return "RGBA4444";
    case PixelFormat::RGB5A1: return "RGB5A1";
    case PixelFormat::AI88: return "AI88";
    case PixelFormat::A8: return "A8";
    case PixelFormat::I8: return "I8";
    case PixelFormat::PVRTC4: return "PVRTC4";
    case PixelFormat::PVRTC2: return "PVRTC2";
    default: return nullptr;
    }
}

std::string Texture2D::getDescription() const {
    std::ostringstream out;
    out << "<Texture2D | Name = " << _name << " | Dimensions = " << _pixelsWide << " x " << _pixelsHigh
        << " | Coordinates = (" << _maxS << ", " << _maxT << ")>";
    return out.str();
}

namespace {
// RGBA pixels' colours multiplied by their alpha, in place.
void premultiplyAlpha(std::vector<unsigned char>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<unsigned char>(rgba[i + c] * a / 255);
    }
}

// Converts 8-bit RGB(A) pixels to one of the plain formats; false for formats
// that need an encoder this engine does not have.
bool convertPixels(const std::vector<unsigned char>& in, int bpp, size_t count, Texture2D::PixelFormat format,
                   std::vector<unsigned char>& out) {
    using PF = Texture2D::PixelFormat;
    out.clear();
    auto px = [&](size_t i, int c) -> unsigned { return c < bpp ? in[i * bpp + c] : 255u; };
    switch (format) {
    case PF::RGBA8888:
        out.resize(count * 4);
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c) out[i * 4 + c] = static_cast<unsigned char>(px(i, c));
        return true;
    case PF::RGB888:
        out.resize(count * 3);
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c) out[i * 3 + c] = static_cast<unsigned char>(px(i, c));
        return true;
    case PF::A8:
        out.resize(count);
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(px(i, 3));
        return true;
    case PF::I8:
        out.resize(count);
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>((px(i, 0) + px(i, 1) + px(i, 2)) / 3);
        return true;
    case PF::AI88:
        out.resize(count * 2);
        for (size_t i = 0; i < count; ++i) {
            out[i * 2] = static_cast<unsigned char>((px(i, 0) + px(i, 1) + px(i, 2)) / 3);
            out[i * 2 + 1] = static_cast<unsigned char>(px(i, 3));
        }
        return true;
    case PF::RGB565:
    case PF::RGBA4444:
    case PF::RGB5A1:
        out.resize(count * 2);
        for (size_t i = 0; i < count; ++i) {
            unsigned v;
            if (format == PF::RGB565)
                v = ((px(i, 0) >> 3) << 11) | ((px(i, 1) >> 2) << 5) | (px(i, 2) >> 3);
            else if (format == PF::RGBA4444)
                v = ((px(i, 0) >> 4) << 12) | ((px(i, 1) >> 4) << 8) | ((px(i, 2) >> 4) << 4) | (px(i, 3) >> 4);
            else
                v = ((px(i, 0) >> 3) << 11) | ((px(i, 1) >> 3) << 6) | ((px(i, 2) >> 3) << 1) | (px(i, 3) >> 7);
            out[i * 2] = static_cast<unsigned char>(v & 0xFF);
            out[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
        }
        return true;
    default: return false;
    }
}
} // namespace

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, PixelFormat::AUTO); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    if (format == PixelFormat::AUTO)
        format = image->hasAlpha() ? s_defaultAlphaPixelFormat : PixelFormat::RGB888;
    std::vector<unsigned char> pixels;
    size_t count = size_t(image->getWidth()) * size_t(image->getHeight());
    if (!convertPixels(image->getData(), image->getBytesPerPixel(), count, format, pixels)) return false;
    releaseGLTexture();
    _pixels.swap(pixels);
    setImageSize(image->getWidth(), image->getHeight(), format);
    _hasPremultipliedAlpha = image->hasAlpha();
    _hasMipmaps = false;
    prepareGLTexture();
    return true;
}

unsigned int Texture2D::prepareGLTexture() {
    if (_name || _pixels.empty() || !GL::contextReady()) return _name;
    // GL's own layouts of the plain formats (the 16-bit ones are packed
    // little-endian, as convertPixels writes them).
    GLenum fmt = 0, type = GL_UNSIGNED_BYTE;
    switch (_pixelFormat) {
    case PixelFormat::RGBA8888: fmt = GL_RGBA; break;
    case PixelFormat::RGB888: fmt = GL_RGB; break;
    case PixelFormat::A8: fmt = GL_ALPHA; break;
    case PixelFormat::I8: fmt = GL_LUMINANCE; break;
    case PixelFormat::AI88: fmt = GL_LUMINANCE_ALPHA; break;
    case PixelFormat::RGB565: fmt = GL_RGB; type = GL_UNSIGNED_SHORT_5_6_5; break;
    case PixelFormat::RGBA4444: fmt = GL_RGBA; type = GL_UNSIGNED_SHORT_4_4_4_4; break;
    case PixelFormat::RGB5A1: fmt = GL_RGBA; type = GL_UNSIGNED_SHORT_5_5_5_1; break;
    default: return 0;
    }
    size_t bytes = size_t(_pixelsWide) * size_t(_pixelsHigh) * getBitsPerPixelForFormat() / 8;
    if (_pixels.size() < bytes) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const unsigned char* data = _pixels.data();
    std::vector<unsigned char> premultiplied;
    if (_pixelFormat == PixelFormat::RGBA8888 && _hasPremultipliedAlpha && !_pixelsPremultiplied) {
        // The kept pixels stay as decoded; GL gets them premultiplied, as
        // the default blend function expects.
        premultiplied.assign(_pixels.begin(), _pixels.begin() + ptrdiff_t(bytes));
        premultiplyAlpha(premultiplied);
        data = premultiplied.data();
    }
    {
        PixelTransferScope transfer;
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(fmt), _pixelsWide, _pixelsHigh, 0, fmt, type, data);
    }
    _name = name;
    applyTexParameters();
    return _name;
}

void Texture2D::applyTexParameters() {
    if (!_name || !GL::contextReady()) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(_texParams.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(_texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(_texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(_texParams.wrapT));
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture2D::adoptGLTexture(unsigned int name, int pixelsWide, int pixelsHigh) {
    releaseGLTexture();
    _pixels.clear();
    setImageSize(pixelsWide, pixelsHigh, PixelFormat::RGBA8888);
    _hasPremultipliedAlpha = true;
    _name = name;
    applyTexParameters();
}

bool Texture2D::initWithMipmaps(_MipmapInfo*, int, PixelFormat, int, int) { return false; }

bool Texture2D::initWithString(const char* text, const FontDefinition& def) {
    return initWithString(text, def._fontName, float(def._fontSize), def._dimensions, def._alignment,
                          def._vertAlignment);
}

bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment, TextVAlignment) {
    if (!text) return false;
    if (!(fontSize > 0) || !std::isfinite(fontSize)) fontSize = 0;
    // Longest line and line count, as the labels measure: the font's
    // advances and kerning, its line height.
    float longest = 0, lineHeight = 0;
    size_t lines = 1;
    if (fontSize > 0) {
        std::shared_ptr<FontAtlas> font = FontAtlas::get(fontName, fontSize);
        float scale = fontSize / float(font->pixelSize());
        lineHeight = font->lineHeight() * scale;
        std::vector<uint32_t> codes = utf8CodePoints(text);
        float current = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == '\n') {
                ++lines;
                current = 0;
                continue;
            }
            const FontGlyph* g = font->glyph(codes[i]);
            current += (g ? g->advance : 0.0f) * scale;
            if (i + 1 < codes.size() && codes[i + 1] != '\n') current += font->kerning(codes[i], codes[i + 1]) * scale;
            longest = std::max(longest, current);
        }
    } else {
        for (const char* p = text; *p; ++p) lines += *p == '\n';
    }
    float w = dimensions.width > 0 ? dimensions.width : longest;
    float h = dimensions.height > 0 ? dimensions.height : lineHeight * float(lines);
    int pw = clampToRange(w, 0, Image::MAX_SIDE, 0);
    int ph = clampToRange(h, 0, Image::MAX_SIDE, 0);
    if (pw <= 0 || ph <= 0) return false;
    releaseGLTexture();
    _pixels.clear();  // no glyphs are drawn: only the measured size is kept
    setImageSize(pw, ph, PixelFormat::A8);
    _hasPremultipliedAlpha = false;
    return true;
}

void Texture2D::generateMipmap() {
    // Only power-of-two sizes can have mipmaps.
    auto pot = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    if (pot(_pixelsWide) && pot(_pixelsHigh)) _hasMipmaps = true;
}

void Texture2D::releaseGLTexture() {
    if (_name && GL::contextReady()) {
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
    _name = 0;
}

void Texture2D::setAliasTexParameters() {
    _antialiased = false;
    _texParams.minFilter = _hasMipmaps ? 0x2700 : 0x2600;  // GL_NEAREST(_MIPMAP_NEAREST)
    _texParams.magFilter = 0x2600;
    applyTexParameters();
}

void Texture2D::setAntiAliasTexParameters() {
    _antialiased = true;
    _texParams.minFilter = _hasMipmaps ? 0x2701 : 0x2601;  // GL_LINEAR(_MIPMAP_NEAREST)
    _texParams.magFilter = 0x2601;
    applyTexParameters();
}
} // namespace cocos2d

void cocos2d::Texture2D::setTexParameters(const TexParams& texParams) {
    _texParams = texParams;
    applyTexParameters();
}

namespace cocos2d {

namespace {
// Texels of its own edge around each tile set apart: enough for linear
// filtering at any scale without mipmaps, which reads the two texels nearest
// a sample point.
constexpr int kTileRing = 1;
// Grids of one texture kept at once (layers of other tile sizes over the
// same image), the least lately drawn going first: layers drawing from
// fewer grids than this never make a copy again frame after frame.
constexpr size_t kTileGridsKept = 16;

// A grid whose sides and gaps are sizes an image can have (so that their
// sums stay far within an int).
bool reasonable(const Texture2D::TileGrid& g) {
    auto within = [](int v, int least) { return v >= least && v <= (1 << 20); };
    return within(g.tileWidth, 1) && within(g.tileHeight, 1) && within(g.spacing, 0) && within(g.margin, 0);
}

// How many whole tiles of a grid an image side holds.
int tilesAlong(int side, int tile, int spacing, int margin) {
    long room = long(side) - 2L * margin + spacing, step = long(tile) + spacing;
    return tile > 0 && step > 0 && room >= step ? int(room / step) : 0;
}
} // namespace

Rect Texture2D::tileRectApart(const TileGrid& grid, const Rect& rect) {
    if (!reasonable(grid)) return rect;
    const float stepX = float(grid.tileWidth + grid.spacing), stepY = float(grid.tileHeight + grid.spacing);
    const float col = stepX > 0 ? std::floor((rect.origin.x - float(grid.margin)) / stepX + 0.5f) : 0.0f;
    const float row = stepY > 0 ? std::floor((rect.origin.y - float(grid.margin)) / stepY + 0.5f) : 0.0f;
    return Rect(col * float(grid.tileWidth + 2 * kTileRing) + kTileRing,
                row * float(grid.tileHeight + 2 * kTileRing) + kTileRing, rect.size.width, rect.size.height);
}

Texture2D* Texture2D::getTilesApart(const TileGrid& grid) {
    auto it = std::find_if(_tilesApart.begin(), _tilesApart.end(), [&](const TilesApart& t) { return t.grid == grid; });
    // A copy whose GL texture went (its pixels are dropped once uploaded)
    // is made again too.
    if (it != _tilesApart.end() &&
        (it->pixelsVersion != _pixelsVersion || (!it->texture->_name && it->texture->_pixels.empty()))) {
        it->texture->release();
        _tilesApart.erase(it);
        it = _tilesApart.end();
    }
    if (it != _tilesApart.end()) {
        std::rotate(it, it + 1, _tilesApart.end());
        it = _tilesApart.end() - 1;
    } else {
        Texture2D* made = makeTilesApart(grid);
        if (!made) return nullptr;
        if (_tilesApart.size() >= kTileGridsKept) {
            _tilesApart.front().texture->release();
            _tilesApart.erase(_tilesApart.begin());
        }
        _tilesApart.push_back(TilesApart{grid, _pixelsVersion, made});
        it = _tilesApart.end() - 1;
    }
    Texture2D* apart = it->texture;
    const TexParams& p = apart->_texParams;
    if (p.minFilter != _texParams.minFilter || p.magFilter != _texParams.magFilter || p.wrapS != _texParams.wrapS ||
        p.wrapT != _texParams.wrapT) {
        apart->_texParams = _texParams;
        apart->applyTexParameters();
    }
    return apart;
}

Texture2D* Texture2D::makeTilesApart(const TileGrid& grid) const {
    const unsigned bits = getBitsPerPixelForFormat();
    if (bits == 0 || bits % 8 != 0 || !reasonable(grid)) return nullptr;
    const size_t bpp = bits / 8;
    if (_pixels.size() < size_t(_pixelsWide) * size_t(_pixelsHigh) * bpp) return nullptr;
    const int cols = tilesAlong(_pixelsWide, grid.tileWidth, grid.spacing, grid.margin);
    const int rows = tilesAlong(_pixelsHigh, grid.tileHeight, grid.spacing, grid.margin);
    if (cols <= 0 || rows <= 0) return nullptr;
    const long cellW = long(grid.tileWidth) + 2 * kTileRing, cellH = long(grid.tileHeight) + 2 * kTileRing;
    if (cols * cellW > Image::MAX_SIDE || rows * cellH > Image::MAX_SIDE) return nullptr;
    // The copy is larger than the tileset: past what GL takes, the tileset
    // is drawn as it is rather than from a texture GL refused.
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (most > 0 && (cols * cellW > most || rows * cellH > most)) return nullptr;
    const size_t outW = size_t(cols * cellW), outH = size_t(rows * cellH);
    std::vector<unsigned char> out;
    try {
        out.resize(outW * outH * bpp);
    } catch (const std::bad_alloc&) {
        return nullptr;  // drawn from this texture as it is
    }
    const size_t inW = size_t(_pixelsWide);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const size_t srcX = size_t(grid.margin) + size_t(c) * size_t(grid.tileWidth + grid.spacing);
            const size_t srcY = size_t(grid.margin) + size_t(r) * size_t(grid.tileHeight + grid.spacing);
            const size_t dstX = size_t(c) * size_t(cellW), dstY = size_t(r) * size_t(cellH);
            for (long y = 0; y < cellH; ++y) {
                // The rows and columns of the ring repeat the tile's edge.
                const size_t sy = srcY + size_t(std::min(std::max(y - kTileRing, 0L), long(grid.tileHeight) - 1));
                const unsigned char* from = &_pixels[(sy * inW + srcX) * bpp];
                unsigned char* to = &out[((dstY + size_t(y)) * outW + dstX) * bpp];
                for (int k = 0; k < kTileRing; ++k) std::memcpy(to + size_t(k) * bpp, from, bpp);
                std::memcpy(to + kTileRing * bpp, from, size_t(grid.tileWidth) * bpp);
                const unsigned char* last = from + size_t(grid.tileWidth - 1) * bpp;
                for (int k = 0; k < kTileRing; ++k)
                    std::memcpy(to + (size_t(kTileRing + grid.tileWidth + k)) * bpp, last, bpp);
            }
        }
    }
    const bool premultiply = _pixelFormat == PixelFormat::RGBA8888 && _hasPremultipliedAlpha;
    if (premultiply) {
        // Here rather than in a copy made for GL: a large tileset's copy
        // is large too.
        premultiplyAlpha(out);
    }
    auto* apart = new (std::nothrow) Texture2D();
    if (!apart) return nullptr;
    apart->_pixels.swap(out);
    apart->setImageSize(int(outW), int(outH), _pixelFormat);
    apart->_pixelsPremultiplied = premultiply;
    apart->_hasPremultipliedAlpha = _hasPremultipliedAlpha;
    apart->_antialiased = _antialiased;
    apart->_texParams = _texParams;
    // Once in GL the copy's pixels are not needed: a GL texture lost is
    // made again from this texture's.
    if (apart->prepareGLTexture()) std::vector<unsigned char>().swap(apart->_pixels);
    return apart;
}

} // namespace cocos2d
