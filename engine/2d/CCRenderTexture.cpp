#include "2d/CCRenderTexture.h"
#include "base/lv_core_shells.h"

cocos2d::RenderTexture::~RenderTexture() {
    if (_sprite) _sprite->release();
}

void cocos2d::RenderTexture::setSprite(Sprite* value) {
    if (value) value->retain();
    if (_sprite) _sprite->release();
    _sprite = value;
}


#include <png.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"

namespace cocos2d {

RenderTexture* RenderTexture::create(int w, int h) {
    auto* ret = new (std::nothrow) RenderTexture();
    if (ret && ret->init() && ret->initWithWidthAndHeight(w, h)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) {
    return create(w, h, format, 0);
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat) {
    auto* ret = new (std::nothrow) RenderTexture();
    if (ret && ret->init() && ret->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int w, int h) {
    return initWithWidthAndHeight(w, h, Texture2D::PixelFormat::RGBA8888, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format,
                                           unsigned int depthStencilFormat) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    // Only the uncompressed formats can be drawn into.
    if (int(format) < int(Texture2D::PixelFormat::AUTO) || int(format) > int(Texture2D::PixelFormat::RGB5A1))
        return false;
    _pixelsWide = w;
    _pixelsHigh = h;
    _pixelFormat = format == Texture2D::PixelFormat::AUTO ? Texture2D::PixelFormat::RGBA8888 : format;
    _depthStencilFormat = depthStencilFormat;
    setContentSize(Size(float(w), float(h)));
    return true;
}

void RenderTexture::begin() {
    ++_beginDepth;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    _clearColor = Color4F(r, g, b, a);
    _clearFlags = 0x4000;  // colour
    begin();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    _clearColor = Color4F(r, g, b, a);
    _clearDepth = depthValue;
    _clearFlags = 0x4000 | 0x0100;  // colour and depth
    begin();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    _clearColor = Color4F(r, g, b, a);
    _clearDepth = depthValue;
    _clearStencil = stencilValue;
    _clearFlags = 0x4000 | 0x0100 | 0x0400;  // colour, depth and stencil
    begin();
}

void RenderTexture::end() {
    if (_beginDepth > 0) --_beginDepth;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearDepth(float depthValue) {
    _clearDepth = depthValue;
}

void RenderTexture::clearStencil(int stencilValue) {
    _clearStencil = stencilValue;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    (void)rtBegin;
    (void)fullRect;
    _virtualViewport = fullViewport;
}

Image* RenderTexture::newImage(bool flipImage) {
    (void)flipImage;
    auto* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    image->autorelease();
    return image;
}

namespace {

bool safeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return name.find('\0') == std::string::npos;
}

unsigned char channel(float c) {
    if (!(c > 0.0f)) return 0;
    if (c >= 1.0f) return 255;
    return (unsigned char)std::lround(c * 255.0f);
}

bool writePng(const std::string& path, int w, int h, bool rgba, const Color4F& color) {
    FILE* fp = fopen(path.c_str(), "wb");
    if (!fp) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        if (png) png_destroy_write_struct(&png, nullptr);
        fclose(fp);
        return false;
    }
    const int channels = rgba ? 4 : 3;
    std::vector<png_byte> row(size_t(w) * size_t(channels));
    const png_byte px[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < channels; ++c) row[size_t(x) * size_t(channels) + size_t(c)] = px[c];
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(fp) == 0;
}

std::string lowerExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = name.substr(dot);
    for (char& c : ext) c = char(tolower((unsigned char)c));
    return ext;
}

} // namespace

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA, SaveCallback callback) {
    std::string ext = lowerExtension(filename);
    if (ext == ".png") return saveToFile(filename, ImageFormat::PNG, isRGBA, callback);
    if (ext == ".jpg" || ext == ".jpeg") return saveToFile(filename, ImageFormat::JPG, isRGBA, callback);
    log("RenderTexture::saveToFile: only .png and .jpg files can be saved");
    return false;
}

bool RenderTexture::saveToFile(const std::string& filename, ImageFormat format, bool isRGBA, SaveCallback callback) {
    if (!safeRelativeName(filename)) {
        log("RenderTexture::saveToFile: refused file name");
        return false;
    }
    if (format != ImageFormat::PNG) {
        log("RenderTexture::saveToFile: only PNG images are written");
        return false;
    }
    std::string path = FileUtils::getInstance()->getWritablePath() + filename;
    int w = _pixelsWide > 0 ? _pixelsWide : 1;
    int h = _pixelsHigh > 0 ? _pixelsHigh : 1;
    if (!writePng(path, w, h, isRGBA, _clearColor)) {
        log("RenderTexture::saveToFile: cannot write the image");
        return false;
    }
    if (callback) {
        retain();
        callback(this, path);
        release();
    }
    return true;
}

} // namespace cocos2d
