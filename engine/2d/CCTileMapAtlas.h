#pragma once
// A tile map read from a TGA image: each pixel's colour is one tile (red
// picks the tile; 0 is empty), drawn from the tile file as an atlas node.
#include <cstddef>
#include <vector>

#include "base/lv_core_forward.h"
#include "base/ccTypes.h"
#include "2d/CCAtlasNode.h"
#include "2d/CCNode.h"

namespace cocos2d {

// A decoded TGA image: RGB pixels, rows from the bottom up.
struct sImageTGA {
    int status{0};
    unsigned char type{0};
    unsigned char pixelDepth{0};
    int width{0};
    int height{0};
    std::vector<unsigned char> imageData;  // width * height * 3 bytes
    int flipped{0};
};

// Decodes a TGA image (true colour or grey, 8/24/32 bits, plain or RLE);
// false for anything else or data that ends early. Images larger than
// kMaxTGAPixels are refused.
bool tgaLoadBuffer(const unsigned char* data, size_t size, sImageTGA* out);
constexpr size_t kMaxTGAPixels = size_t(4096) * 4096;

class TileMapAtlas : public AtlasNode {
public:
    // Null when either file cannot be read or the map is not a TGA image.
    static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    TileMapAtlas() {}
    ~TileMapAtlas() override;
    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    // The colour at a place of the map (x from the left, y from the
    // bottom); black outside the map or after releaseMap.
    Color3B getTileAt(const Vec2& position) const;
    // Writes a tile; places outside the map are ignored.
    void setTile(const Color3B& tile, const Vec2& position);
    // Drops the map's pixels.
    void releaseMap();

    sImageTGA* getTGAInfo() const { return _TGAInfo; }
    void setTGAInfo(sImageTGA* info);
    // Tiles that are not empty.
    ssize_t getItemsToRender() const { return _itemsToRender; }
    // One quad per tile that is not empty: the tile file's item picked by
    // the red value, at the tile's place (rows from the bottom).
    void updateAtlasValues() override;

protected:
    void countItems();

    sImageTGA* _TGAInfo{nullptr};
    ssize_t _itemsToRender{0};
};

} // namespace cocos2d
