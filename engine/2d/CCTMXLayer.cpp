#include "2d/CCTMXLayer.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

TMXLayer::~TMXLayer() {
    if (_tileSet) _tileSet->release();
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info) info->retain();
    if (_tileSet) _tileSet->release();
    _tileSet = info;
}
} // namespace cocos2d


namespace cocos2d {

void TMXLayer::setTiles(const Size& layerSize, const std::vector<uint32_t>& tiles) {
    setLayerSize(layerSize);
    _tiles = tiles;
}

namespace {
// Index of a tile position within the rows, or -1 outside the layer.
long tileIndex(const Size& size, size_t count, const Vec2& pos) {
    if (!(pos.x >= 0.0f) || !(pos.y >= 0.0f) || !(pos.x < size.width) || !(pos.y < size.height)) return -1;
    long columns = long(size.width);
    long index = long(pos.x) + long(pos.y) * columns;
    if (index < 0 || size_t(index) >= count) return -1;
    return index;
}
} // namespace

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) {
    long i = tileIndex(_layerSize, _tiles.size(), tileCoordinate);
    uint32_t tile = i < 0 ? 0u : _tiles[size_t(i)];
    if (flags) *flags = TMXTileFlags(tile & uint32_t(kTMXFlipedAll));
    return tile & uint32_t(kTMXFlippedMask);
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    long i = tileIndex(_layerSize, _tiles.size(), tileCoordinate);
    if (i >= 0) _tiles[size_t(i)] = gid;
}

} // namespace cocos2d
