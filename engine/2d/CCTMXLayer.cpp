// A layer of a tile map: its GIDs (flip flags in the top bits), places and
// positions by orientation, and the sprites of the tiles asked for.
#include "2d/CCTMXLayer.h"

#include <cmath>

#include "2d/CCDrawQuads.h"
#include "2d/CCSprite.h"
#include "renderer/CCRenderer.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "2d/CCTMXTiledMap.h"
#include "2d/CCTMXXMLParser.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

void TMXLayer::setLayerName(const std::string& value) {
    if (value == _layerName) return;
    std::string before = std::move(_layerName);
    _layerName = value;
    if (auto* map = dynamic_cast<TMXTiledMap*>(getParent())) map->layerRenamed(before, _layerName);
}

void TMXLayer::setParent(Node* parent) {
    Node* before = getParent();
    Node::setParent(parent);
    if (getParent() == before) return;
    if (auto* map = dynamic_cast<TMXTiledMap*>(before)) map->layerLeft(this);
    if (auto* map = dynamic_cast<TMXTiledMap*>(getParent())) map->layerJoined(this);
}

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    auto* ret = new (std::nothrow) TMXLayer();
    if (ret && ret->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TMXLayer::~TMXLayer() {
    if (_tileSet) _tileSet->release();
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) return false;
    double count = double(layerInfo->_layerSize.width) * double(layerInfo->_layerSize.height);
    if (!(count >= 0) || count > TMXMapInfo::kMaxTiles || size_t(count) != layerInfo->_tiles.size()) return false;
    removeAllChildren();  // sprites of the tiles read before
    setTileSet(tilesetInfo);
    if (tilesetInfo) {
        if (Texture2D* texture = textureOfImageFile(tilesetInfo->_sourceImage)) setTexture(texture);
    }
    _layerName = layerInfo->_name;
    _layerSize = layerInfo->_layerSize;
    _tiles = layerInfo->_tiles;
    _properties = layerInfo->getProperties();
    _mapTileSize = mapInfo->getTileSize();
    _layerOrientation = mapInfo->getOrientation();
    setName(_layerName);
    setVisible(layerInfo->_visible);
    setOpacity(layerInfo->_opacity);
    setPosition(layerInfo->_offset);
    setupTiles();
    // The tiles are set apart now, with the map's loading, rather than in
    // the first frame that shows them (a large tileset takes a while).
    if (Texture2D* texture = getTexture()) {
        Texture2D::TileGrid grid;
        if (texture->getName()) tilesApart(&grid);
    }
    return true;
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info) info->retain();
    if (_tileSet) _tileSet->release();
    _tileSet = info;
}

void TMXLayer::setTiles(const Size& layerSize, const std::vector<uint32_t>& tiles) {
    setLayerSize(layerSize);
    _tiles = tiles;
}

void TMXLayer::setTiles(uint32_t* tiles) {
    if (!tiles) return;
    double count = double(_layerSize.width) * double(_layerSize.height);
    if (!(count >= 1) || count > TMXMapInfo::kMaxTiles) return;
    _tiles.assign(tiles, tiles + size_t(count));
}

void TMXLayer::setupTiles() {
    setContentSize(Size(_layerSize.width * _mapTileSize.width, _layerSize.height * _mapTileSize.height));
}

void TMXLayer::releaseMap() {
    _tiles.clear();
    _tiles.shrink_to_fit();
}

// Index of a tile place within the rows, or -1 outside the layer.
long TMXLayer::tileIndex(const Vec2& pos) const {
    if (!(pos.x >= 0.0f) || !(pos.y >= 0.0f) || !(pos.x < _layerSize.width) || !(pos.y < _layerSize.height)) return -1;
    long columns = long(_layerSize.width);
    long index = long(pos.x) + long(pos.y) * columns;
    if (index < 0 || size_t(index) >= _tiles.size()) return -1;
    return index;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) {
    long i = tileIndex(tileCoordinate);
    uint32_t tile = i < 0 ? 0u : _tiles[size_t(i)];
    if (flags) *flags = TMXTileFlags(tile & uint32_t(kTMXFlipedAll));
    return tile & uint32_t(kTMXFlippedMask);
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    long i = tileIndex(tileCoordinate);
    if (i < 0) return;
    _tiles[size_t(i)] = gid;
    if (Sprite* sprite = dynamic_cast<Sprite*>(getChildByTag(int(i)))) {
        if ((gid & uint32_t(kTMXFlippedMask)) == 0) removeChild(sprite, true);
        else if (_tileSet) sprite->setTextureRect(_tileSet->getRectForGID(gid));
    }
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags) {
    setTileGID(gid | uint32_t(flags), tileCoordinate);
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) {
    setTileGID(0u, tileCoordinate);
}

Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    long i = tileIndex(tileCoordinate);
    if (i < 0 || (_tiles[size_t(i)] & uint32_t(kTMXFlippedMask)) == 0) return nullptr;
    if (Sprite* sprite = dynamic_cast<Sprite*>(getChildByTag(int(i)))) return sprite;
    Sprite* sprite = Sprite::create();
    if (!sprite) return nullptr;
    // The sprite shows the tile from now on; the layer no longer draws it.
    if (getTexture()) sprite->setTexture(getTexture());
    if (_tileSet) sprite->setTextureRect(_tileSet->getRectForGID(_tiles[size_t(i)]));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(getPositionAt(tileCoordinate));
    addChild(sprite, int(i), int(i));
    return sprite;
}

Vec2 TMXLayer::getPositionAt(const Vec2& pos) {
    float tw = _mapTileSize.width, th = _mapTileSize.height;
    switch (_layerOrientation) {
    case TMXOrientationIso:
        return Vec2(tw / 2 * (_layerSize.width + pos.x - pos.y - 1),
                    th / 2 * ((_layerSize.height * 2 - pos.x - pos.y) - 2));
    case TMXOrientationHex: {
        // Odd columns sit half a tile lower.
        float diffY = std::fmod(std::trunc(pos.x), 2.0f) != 0.0f ? -th / 2 : 0.0f;
        return Vec2(pos.x * tw * 3 / 4, (_layerSize.height - pos.y - 1) * th + diffY);
    }
    default:
        return Vec2(pos.x * tw, (_layerSize.height - pos.y - 1) * th);
    }
}

Value TMXLayer::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

Texture2D* TMXLayer::tilesApart(Texture2D::TileGrid* grid) const {
    Texture2D* texture = getTexture();
    if (!texture || !_tileSet) return nullptr;
    const Size tileSize = _tileSet->_tileSize;
    if (!(tileSize.width >= 1 && tileSize.height >= 1 && tileSize.width <= float(Image::MAX_SIDE) &&
          tileSize.height <= float(Image::MAX_SIDE) && tileSize.width == std::floor(tileSize.width) &&
          tileSize.height == std::floor(tileSize.height)))
        return nullptr;
    *grid = {int(tileSize.width), int(tileSize.height), _tileSet->_spacing, _tileSet->_margin};
    return texture->getTilesApart(*grid);
}

namespace {
// Moves the texture coordinates of a quad drawn from the tileset image to
// the same texels of the tiles set apart from it; false when they do not lie
// within one tile.
bool quadIntoTilesApart(V3F_C4B_T2F_Quad& q, const Texture2D::TileGrid& grid, const Texture2D& image,
                        const Texture2D& apart) {
    const float w = float(image.getPixelsWide()), h = float(image.getPixelsHigh());
    const float aw = float(apart.getPixelsWide()), ah = float(apart.getPixelsHigh());
    if (!(w > 0 && h > 0 && aw > 0 && ah > 0)) return false;
    V3F_C4B_T2F* corners[] = {&q.bl, &q.br, &q.tl, &q.tr};
    float x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (V3F_C4B_T2F* c : corners) {
        x0 = std::min(x0, c->texCoords.u * w);
        x1 = std::max(x1, c->texCoords.u * w);
        y0 = std::min(y0, c->texCoords.v * h);
        y1 = std::max(y1, c->texCoords.v * h);
    }
    const float stepX = float(grid.tileWidth + grid.spacing), stepY = float(grid.tileHeight + grid.spacing);
    const float col = std::floor((x0 - float(grid.margin)) / stepX + 1e-3f);
    const float row = std::floor((y0 - float(grid.margin)) / stepY + 1e-3f);
    if (col < 0 || row < 0) return false;
    const Rect tile(float(grid.margin) + col * stepX, float(grid.margin) + row * stepY, float(grid.tileWidth),
                    float(grid.tileHeight));
    const float slack = 1e-3f;
    if (x0 < tile.getMinX() - slack || x1 > tile.getMaxX() + slack || y0 < tile.getMinY() - slack ||
        y1 > tile.getMaxY() + slack)
        return false;
    const Rect there = Texture2D::tileRectApart(grid, tile);
    if (there.getMaxX() > aw || there.getMaxY() > ah) return false;
    const float dx = there.origin.x - tile.origin.x, dy = there.origin.y - tile.origin.y;
    for (V3F_C4B_T2F* c : corners) c->texCoords = Tex2F((c->texCoords.u * w + dx) / aw, (c->texCoords.v * h + dy) / ah);
    return true;
}
} // namespace

// One quad per tile: its GID's rectangle of the tileset image, turned and
// mirrored by its flip flags, at its place by the layer's orientation. Tiles
// that a script took as sprites draw as those sprites. The quads show the
// tileset's tiles set apart (Texture2D::getTilesApart), so the texels next
// to a tile in the image never bleed into its edges, wherever the map is
// drawn; a tileset that cannot be set apart is drawn as it is.
void TMXLayer::draw(Renderer* renderer, const Mat4& transform, unsigned int flags) {
    Texture2D* texture = getTexture();
    const BlendFunc& blend = getBlendFunc();
    if (!renderer || !_tileSet || !texture || _tiles.empty()) return;
    // Nothing is drawn (nor set apart) without GL.
    if (!texture->prepareGLTexture()) return;
    const Size tileSize = _tileSet->_tileSize;
    Texture2D::TileGrid grid;
    Texture2D* apart = tilesApart(&grid);
    GLuint name = apart ? apart->prepareGLTexture() : 0;
    if (!name) {
        apart = nullptr;
        name = texture->prepareGLTexture();
    }
    if (!name) return;
    const long columns = long(_layerSize.width);
    if (columns <= 0) return;
    const Color4B color = drawnColor(_displayedColor, float(_displayedOpacity), blend);
    std::vector<V3F_C4B_T2F_Quad> quads;
    for (size_t i = 0; i < _tiles.size(); ++i) {
        uint32_t tile = _tiles[i];
        uint32_t gid = tile & uint32_t(kTMXFlippedMask);
        if (gid == 0 || gid < _tileSet->_firstGid) continue;
        if (getChildByTag(int(i))) continue;
        Vec2 place(float(long(i) % columns), float(long(i) / columns));
        Vec2 at = getPositionAt(place);
        Rect rect = _tileSet->getRectForGID(gid);
        if (apart) rect = Texture2D::tileRectApart(grid, rect);
        V3F_C4B_T2F_Quad q = texturedQuad(Rect(at.x, at.y, tileSize.width, tileSize.height), rect,
                                          apart ? apart : texture, color);
        // Diagonal first (a turn about the top-left to bottom-right line),
        // then horizontal, then vertical.
        if (tile & uint32_t(kTMXTileDiagonalFlag)) std::swap(q.bl.texCoords, q.tr.texCoords);
        if (tile & uint32_t(kTMXTileHorizontalFlag)) {
            std::swap(q.bl.texCoords, q.br.texCoords);
            std::swap(q.tl.texCoords, q.tr.texCoords);
        }
        if (tile & uint32_t(kTMXTileVerticalFlag)) {
            std::swap(q.bl.texCoords, q.tl.texCoords);
            std::swap(q.br.texCoords, q.tr.texCoords);
        }
        quads.push_back(q);
    }
    // The tiles taken as sprites, over the others, set apart the same way
    // (unless a script gave one of them a rectangle that is no single tile).
    bool spritesApart = false;
    if (apart) {
        const size_t tileCount = quads.size();
        collectSpriteQuads(quads);
        spritesApart = true;
        for (size_t i = tileCount; i < quads.size() && spritesApart; ++i)
            spritesApart = quadIntoTilesApart(quads[i], grid, *texture, *apart);
        if (!spritesApart) quads.resize(tileCount);
    }
    if (!quads.empty()) {
        QuadCommand command;
        command.init(_globalZOrder, name, _glProgramState, blend, quads.data(), ssize_t(quads.size()), transform);
        renderer->addCommand(command);
    }
    if (!spritesApart) SpriteBatchNode::draw(renderer, transform, flags);
}

} // namespace cocos2d
