#include "2d/CCAtlasNode.h"

#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

AtlasNode* AtlasNode::create(const std::string& filename, int tileWidth, int tileHeight, int itemsToRender) {
    auto* ret = new (std::nothrow) AtlasNode();
    if (ret && ret->initWithTileFile(filename, tileWidth, tileHeight, itemsToRender)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

AtlasNode::~AtlasNode() {
    if (_texture) _texture->release();
    if (_textureAtlas) _textureAtlas->release();
}

bool AtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(tile);
    if (path.empty() || !fu->isFileExist(path)) return false;
    // The texture of the file, shared through the director's cache when there is one.
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache ? cache->getTextureForKey(path) : nullptr;
    if (!texture) {
        texture = new (std::nothrow) Texture2D();
        if (!texture) return false;
        texture->autorelease();
        if (cache) cache->addTexture(path, texture);
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    if (!texture || itemsToRender < 0) return false;
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    auto* atlas = new (std::nothrow) TextureAtlas();
    if (!atlas) return false;
    if (!atlas->initWithTexture(texture, itemsToRender)) {
        atlas->release();
        return false;
    }
    setTextureAtlas(atlas);
    atlas->release();
    setTexture(texture);
    _quadsToDraw = itemsToRender;
    return true;
}

void AtlasNode::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    if (_textureAtlas && _textureAtlas->getTexture() != texture) _textureAtlas->setTexture(texture);
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (textureAtlas) textureAtlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = textureAtlas;
}

} // namespace cocos2d
