/*
 * Holds a retained texture with a quad capacity and count; negative capacities are refused, and
 * shrinking the capacity clamps the count to it.
 */
#include "renderer/CCTextureAtlas.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

TextureAtlas::~TextureAtlas() {
    if (_texture) _texture->release();
}

bool TextureAtlas::initWithTexture(Texture2D* texture, ssize_t capacity) {
    if (capacity < 0) return false;
    setTexture(texture);
    _capacity = capacity;
    _totalQuads = 0;
    return true;
}

bool TextureAtlas::resizeCapacity(ssize_t capacity) {
    if (capacity < 0) return false;
    _capacity = capacity;
    if (_totalQuads > capacity) _totalQuads = capacity;
    return true;
}

// Retaining first keeps a re-set of the same texture alive.
void TextureAtlas::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}
} // namespace cocos2d

