#include "renderer/CCTexture2D.h"
#include "base/lv_core_shells.h"

cocos2d::Texture2D::~Texture2D() {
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
    _contentSizeInPixels = Size(float(_pixelsWide), float(_pixelsHigh));
    _contentSize = _contentSizeInPixels;
}
} // namespace cocos2d


void cocos2d::Texture2D::setTexParameters(const TexParams& texParams) { _texParams = texParams; }
