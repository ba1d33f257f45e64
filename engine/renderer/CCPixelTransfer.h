#pragma once
// The GL state that decides how much memory a pixel transfer reads or
// writes: the pack and unpack pixel-store parameters and the pixel buffers
// bound. A script's `gl` calls share the engine's context and may leave any
// of it set (a row length of 8192, a pack buffer bound), so every transfer
// of the engine's own (texture uploads, render-texture read-backs and
// screenshots) runs inside a PixelTransferScope: the state is set to what
// the engine's tightly packed client buffers need and put back afterwards.
#include <GL/glew.h>

namespace cocos2d {

class PixelTransferScope {
public:
    PixelTransferScope() {
        for (int i = 0; i < kCount; ++i) {
            _saved[i] = 0;
            glGetIntegerv(kParams[i].name, &_saved[i]);
            glPixelStorei(kParams[i].name, kParams[i].value);
        }
        _buffers = glBindBuffer != nullptr;
        if (_buffers) {
            glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &_packBuffer);
            glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &_unpackBuffer);
            if (_packBuffer) glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
            if (_unpackBuffer) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        }
    }
    ~PixelTransferScope() {
        for (int i = 0; i < kCount; ++i) glPixelStorei(kParams[i].name, _saved[i]);
        if (_buffers) {
            if (_packBuffer) glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(_packBuffer));
            if (_unpackBuffer) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(_unpackBuffer));
        }
    }
    PixelTransferScope(const PixelTransferScope&) = delete;
    PixelTransferScope& operator=(const PixelTransferScope&) = delete;

private:
    struct Param {
        GLenum name;
        GLint value;
    };
    // Rows of bytes packed one after the other from the first pixel.
    static constexpr int kCount = 14;
    static constexpr Param kParams[kCount] = {
        {GL_PACK_ALIGNMENT, 1},     {GL_PACK_ROW_LENGTH, 0},      {GL_PACK_SKIP_PIXELS, 0},
        {GL_PACK_SKIP_ROWS, 0},     {GL_PACK_IMAGE_HEIGHT, 0},    {GL_PACK_SKIP_IMAGES, 0},
        {GL_PACK_SWAP_BYTES, 0},    {GL_UNPACK_ALIGNMENT, 1},     {GL_UNPACK_ROW_LENGTH, 0},
        {GL_UNPACK_SKIP_PIXELS, 0}, {GL_UNPACK_SKIP_ROWS, 0},     {GL_UNPACK_IMAGE_HEIGHT, 0},
        {GL_UNPACK_SKIP_IMAGES, 0}, {GL_UNPACK_SWAP_BYTES, 0},
    };
    GLint _saved[kCount];
    bool _buffers = false;
    GLint _packBuffer = 0;
    GLint _unpackBuffer = 0;
};

} // namespace cocos2d
