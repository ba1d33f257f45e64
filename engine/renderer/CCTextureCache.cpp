#include "renderer/CCTextureCache.h"
#include "base/lv_core_shells.h"

cocos2d::TextureCache::~TextureCache() {
}

namespace cocos2d {

Texture2D* TextureCache::getTextureForKey(const std::string& key) const { return _textures.at(key); }

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) _textures.insert(key, texture);
}
} // namespace cocos2d

