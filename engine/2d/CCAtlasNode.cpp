/*
 * Builds and draws a node whose picture is made of equal-sized items cut from a grid on one
 * texture. Initialisation resolves the tile file, takes or makes its texture, then creates the
 * texture atlas, and the node keeps both retained. Subclasses lay out _quads, with itemQuad
 * building one item's quad. draw sends the first quads-to-draw of them, tinted by the node's
 * colour, to the renderer.
 */
#include "2d/CCAtlasNode.h"

#include <algorithm>

#include "2d/CCDrawQuads.h"
#include "base/CCDirector.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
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
    if (!texture) texture = textureOfImageFile(path);
    // A file that does not decode still gives a texture, with nothing to draw.
    if (!texture) {
        texture = new (std::nothrow) Texture2D();
        if (!texture) return false;
        texture->autorelease();
        if (cache) cache->addTexture(path, texture);
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    // A null texture or a negative item count fails before any state changes.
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
    // The atlas starts with the reference from new, and setTextureAtlas retains it, so dropping
    // that reference leaves the node holding the atlas.
    atlas->release();
    setTexture(texture);
    _quadsToDraw = itemsToRender;
    return true;
}

void AtlasNode::setTexture(Texture2D* texture) {
    // Retaining first keeps the texture alive when the same one is set again; the atlas is
    // switched to it as well.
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

bool AtlasNode::itemQuad(long index, const Rect& box, V3F_C4B_T2F_Quad* quad) const {
    if (!_texture || _itemWidth <= 0 || _itemHeight <= 0 || index < 0) return false;
    long columns = _texture->getPixelsWide() / _itemWidth, rows = _texture->getPixelsHigh() / _itemHeight;
    // Only whole items count. A 256×128 texture with 32×32 items has 8 columns and 4 rows, so
    // indices 0 to 31; index 10 is column 2, row 1, at (64, 32). A texture narrower than one item
    // has no columns.
    if (columns <= 0 || index >= columns * rows) return false;
    Rect item(float(index % columns * _itemWidth), float(index / columns * _itemHeight), float(_itemWidth),
              float(_itemHeight));
    *quad = texturedQuad(box, item, _texture, Color4B::WHITE);
    return true;
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    // No more quads than are laid out are drawn, whatever quads-to-draw says.
    ssize_t count = std::min(ssize_t(_quads.size()), _quadsToDraw);
    if (!renderer || !_texture || count <= 0) return;
    GLuint name = _texture->prepareGLTexture();
    // A texture with no GL name draws nothing.
    if (!name) return;
    // The copies are coloured, so the stored quads stay white and take a fresh colour on each
    // draw.
    std::vector<V3F_C4B_T2F_Quad> quads(_quads.begin(), _quads.begin() + count);
    const Color4B color = drawnColor(_displayedColor, float(_displayedOpacity), _blendFunc);
    for (V3F_C4B_T2F_Quad& q : quads) q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    QuadCommand command;
    command.init(_globalZOrder, name, _glProgramState, _blendFunc, quads.data(), count, transform);
    renderer->addCommand(command);
}

} // namespace cocos2d
