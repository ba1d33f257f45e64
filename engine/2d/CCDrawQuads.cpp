/*
 * Builds the quads and textures the node kinds share. texturedQuad maps a node-space box and a
 * pixel rectangle of a texture to four corners with normalised texture coordinates, and drawnColor
 * turns a colour and opacity into the bytes drawn. The texture helpers load an image file, or make
 * textures from raw pixels that live for the process. whiteTexture and defaultParticleTexture keep
 * their texture in a function-local static, made on the first call and tried again on any later
 * call while it is still null.
 */
#include "2d/CCDrawQuads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

namespace cocos2d {

V3F_C4B_T2F_Quad texturedQuad(const Rect& box, const Rect& texRect, const Texture2D* texture, const Color4B& color,
                              bool flipX, bool flipY) {
    V3F_C4B_T2F_Quad quad;
    float x1 = box.getMinX(), y1 = box.getMinY(), x2 = box.getMaxX(), y2 = box.getMaxY();
    quad.bl.vertices = Vec3(x1, y1, 0);
    quad.br.vertices = Vec3(x2, y1, 0);
    quad.tl.vertices = Vec3(x1, y2, 0);
    quad.tr.vertices = Vec3(x2, y2, 0);
    // A null texture, or one with no pixels, leaves the coordinates at 0..1, which is the whole
    // texture.
    float w = texture ? float(texture->getPixelsWide()) : 0.0f, h = texture ? float(texture->getPixelsHigh()) : 0.0f;
    float left = 0, right = 1, top = 0, bottom = 1;
    if (w > 0 && h > 0) {
        // Example: texRect x from 32 to 64 on a 128-pixel-wide texture gives left 0.25 and right
        // 0.5.
        left = texRect.getMinX() / w;
        right = texRect.getMaxX() / w;
        top = texRect.getMinY() / h;
        bottom = texRect.getMaxY() / h;
    }
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    // Bottom corners take texRect's largest y, because texture rows run down while the box runs
    // up.
    quad.bl.texCoords = Tex2F(left, bottom);
    quad.br.texCoords = Tex2F(right, bottom);
    quad.tl.texCoords = Tex2F(left, top);
    quad.tr.texCoords = Tex2F(right, top);
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
    return quad;
}

Color4B drawnColor(const Color3B& color, float opacity, const BlendFunc& blend) {
    // Opacity is clamped to 0..255 before the byte cast, so 300 becomes 255 instead of wrapping.
    float a = std::max(0.0f, std::min(255.0f, opacity));
    Color4B c(color.r, color.g, color.b, GLubyte(a));
    // Example: red 200 at opacity 128 gives 200*128/255, about 100.4, which is truncated to 100.
    if (blend.src == 1 /* GL_ONE */) {
        c.r = GLubyte(float(c.r) * a / 255.0f);
        c.g = GLubyte(float(c.g) * a / 255.0f);
        c.b = GLubyte(float(c.b) * a / 255.0f);
    }
    return c;
}

Texture2D* textureOfImageFile(const std::string& path) {
    if (path.empty()) return nullptr;
    // When a cache exists, its addImage result is returned as is; the file is only decoded here
    // when there is no cache.
    if (TextureCache* cache = Director::getInstance()->getTextureCache()) return cache->addImage(path);
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    Texture2D* texture = image->initWithImageFile(full) ? autoreleasedTextureOf(image) : nullptr;
    // The image is released on both paths, once the texture has been made from it or has failed.
    image->release();
    return texture;
}

Texture2D* autoreleasedTextureOf(Image* image) {
    auto* texture = new (std::nothrow) Texture2D();
    // A texture that fails to initialise is released here, so callers get null and never a
    // half-made texture.
    if (texture && !texture->initWithImage(image)) {
        texture->release();
        texture = nullptr;
    }
    if (texture) texture->autorelease();
    return texture;
}

namespace {
// A texture of raw RGBA pixels, kept for the life of the process; null when
// it cannot be made (asked again next time).
Texture2D* permanentTexture(const unsigned char* rgba, int width, int height) {
    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithRawData(rgba, width, height, 4)) {
        texture = new (std::nothrow) Texture2D();
        if (texture && !texture->initWithImage(image, Texture2D::PixelFormat::RGBA8888)) {
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    return texture;
}
} // namespace

Texture2D* whiteTexture() {
    static Texture2D* white = nullptr;
    if (!white) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white = permanentTexture(pixel, 1, 1);
    }
    return white;
}

Texture2D* defaultParticleTexture() {
    static Texture2D* disc = nullptr;
    if (!disc) {
        const int side = 64;
        std::vector<unsigned char> pixels(size_t(side) * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Maps pixel centres to the range -1..1: with side 64, x 0 gives dx = 0.5/32 - 1,
                // about -0.984.
                float dx = (float(x) + 0.5f) / (side / 2.0f) - 1.0f, dy = (float(y) + 0.5f) / (side / 2.0f) - 1.0f;
                // Clamping the distance to 1 gives corners outside the disc an alpha of 0.
                float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                // Smooth to the rim: no hard edge, most of the light inside.
                float a = (1.0f - d * d) * (1.0f - d * d);
                // Example: at d 0.5, a = 0.75 squared = 0.5625, which is stored as 143.
                unsigned char v = static_cast<unsigned char>(std::lround(a * 255.0f));
                unsigned char* p = &pixels[(size_t(y) * side + size_t(x)) * 4];
                p[0] = p[1] = p[2] = p[3] = v;  // white, premultiplied
            }
        disc = permanentTexture(pixels.data(), side, side);
    }
    return disc;
}

} // namespace cocos2d
