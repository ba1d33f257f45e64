// The tile map atlas and its TGA reader. Every size comes from the file and
// is checked against the bytes there are before anything is read.
#include "2d/CCTileMapAtlas.h"

#include <cmath>

#include "base/CCData.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

// Reads the 18-byte header (ID length at byte 0, colour map type at 1, image type at 2,
// little-endian width and height at 12 to 15, bit depth at 16, descriptor at 17), unpacks the
// pixels into a raw buffer of the file's own layout, then converts that buffer into the RGB rows
// of out.
bool tgaLoadBuffer(const unsigned char* data, size_t size, sImageTGA* out) {
    if (!data || size < 18 || !out) return false;
    unsigned idLength = data[0];
    unsigned colorMapType = data[1];
    unsigned type = data[2];
    unsigned width = unsigned(data[12]) | (unsigned(data[13]) << 8);
    unsigned height = unsigned(data[14]) | (unsigned(data[15]) << 8);
    unsigned depth = data[16];
    unsigned descriptor = data[17];
    if (colorMapType != 0) return false;
    bool rle = type == 10 || type == 11;
    bool grey = type == 3 || type == 11;
    if (type != 2 && type != 3 && type != 10 && type != 11) return false;
    if (grey ? depth != 8 : (depth != 24 && depth != 32)) return false;
    // The pixel cap is checked before anything is allocated; each side is at most 65535, so the
    // product cannot overflow size_t.
    if (width == 0 || height == 0 || size_t(width) * height > kMaxTGAPixels) return false;
    size_t bpp = depth / 8;
    size_t pixels = size_t(width) * height;
    // The image ID field that follows the header is skipped unread.
    size_t pos = 18 + idLength;
    if (pos > size) return false;
    std::vector<unsigned char> raw(pixels * bpp);
    if (!rle) {
        if (size - pos < raw.size()) return false;
        std::copy(data + pos, data + pos + raw.size(), raw.begin());
    } else {
        size_t done = 0;
        while (done < pixels) {
            if (pos >= size) return false;
            unsigned header = data[pos++];
            // The low seven bits hold the run length minus one: header 0x83 repeats one pixel 4
            // times, header 0x03 copies 4 literal pixels; a run that would pass the last pixel
            // refuses the file.
            size_t run = (header & 0x7f) + 1;
            if (run > pixels - done) return false;
            if (header & 0x80) {
                if (size - pos < bpp) return false;
                for (size_t i = 0; i < run; ++i) std::copy(data + pos, data + pos + bpp, raw.begin() + long((done + i) * bpp));
                pos += bpp;
            } else {
                if (size - pos < run * bpp) return false;
                std::copy(data + pos, data + pos + run * bpp, raw.begin() + long(done * bpp));
                pos += run * bpp;
            }
            done += run;
        }
    }
    // RGB rows from the bottom up, whatever the file's origin.
    bool topDown = (descriptor & 0x20) != 0;
    // Bit 5 of the descriptor marks a file whose first stored row is the top one; such rows are
    // taken in reverse, so row 0 of the output is always the bottom row.
    out->imageData.assign(pixels * 3, 0);
    for (size_t row = 0; row < height; ++row) {
        size_t srcRow = topDown ? height - 1 - row : row;
        for (size_t x = 0; x < width; ++x) {
            const unsigned char* s = &raw[(srcRow * width + x) * bpp];
            unsigned char* d = &out->imageData[(row * width + x) * 3];
            if (grey) {
                d[0] = d[1] = d[2] = s[0];
            } else {
                // True-colour pixels are stored blue, green, red (then alpha for 32 bits); the
                // alpha byte is dropped.
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
    }
    out->status = 0;
    out->type = static_cast<unsigned char>(type);
    out->pixelDepth = static_cast<unsigned char>(depth);
    out->width = int(width);
    out->height = int(height);
    out->flipped = topDown ? 1 : 0;
    return true;
}

TileMapAtlas* TileMapAtlas::create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight) {
    auto* ret = new (std::nothrow) TileMapAtlas();
    if (ret && ret->initWithTileFile(tile, mapFile, tileWidth, tileHeight)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TileMapAtlas::~TileMapAtlas() {
    delete _TGAInfo;
}

// The map is decoded first, because the tile count it gives is the capacity handed to
// AtlasNode::initWithTileFile.
bool TileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight) {
    if (tileWidth <= 0 || tileHeight <= 0) return false;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(mapFile);
    if (path.empty() || !fu->isFileExist(path)) return false;
    Data bytes = fu->getDataFromFile(path);
    auto* info = new (std::nothrow) sImageTGA();
    if (!info) return false;
    if (!tgaLoadBuffer(bytes.getBytes(), size_t(bytes.getSize()), info)) {
        delete info;
        return false;
    }
    // An earlier map is replaced only once the new one has decoded.
    delete _TGAInfo;
    _TGAInfo = info;
    countItems();
    if (!AtlasNode::initWithTileFile(tile, tileWidth, tileHeight, int(_itemsToRender))) {
        // Drops the map again when the atlas cannot be set up, so no pixels remain for a node that
        // failed to initialise.
        releaseMap();
        return false;
    }
    // For example, a 10 x 8 map with 16 x 16 tiles gives a content size of 160 x 128.
    setContentSize(Size(float(_TGAInfo->width) * tileWidth, float(_TGAInfo->height) * tileHeight));
    updateAtlasValues();
    return true;
}

void TileMapAtlas::countItems() {
    _itemsToRender = 0;
    if (!_TGAInfo) return;
    // Counts one item for each pixel whose red byte, the first of its three, is not 0.
    for (size_t i = 0; i < _TGAInfo->imageData.size(); i += 3)
        if (_TGAInfo->imageData[i] != 0) ++_itemsToRender;
}

namespace {
long pixelIndex(const sImageTGA* info, const Vec2& p) {
    // The comparisons are negated so that a NaN coordinate also gives -1; the result is a byte
    // offset with y counting rows from the bottom.
    if (!info || !(p.x >= 0) || !(p.y >= 0) || !(p.x < float(info->width)) || !(p.y < float(info->height))) return -1;
    return (long(p.y) * info->width + long(p.x)) * 3;
}
} // namespace

Color3B TileMapAtlas::getTileAt(const Vec2& position) const {
    long i = pixelIndex(_TGAInfo, position);
    if (i < 0) return Color3B(0, 0, 0);
    const unsigned char* d = &_TGAInfo->imageData[size_t(i)];
    return Color3B(d[0], d[1], d[2]);
}

void TileMapAtlas::setTile(const Color3B& tile, const Vec2& position) {
    long i = pixelIndex(_TGAInfo, position);
    if (i < 0) return;
    unsigned char* d = &_TGAInfo->imageData[size_t(i)];
    // _itemsToRender is kept in step with each change instead of being counted again.
    bool wasEmpty = d[0] == 0;
    d[0] = tile.r;
    d[1] = tile.g;
    d[2] = tile.b;
    if (wasEmpty && tile.r != 0) ++_itemsToRender;
    if (!wasEmpty && tile.r == 0) --_itemsToRender;
    updateAtlasValues();
}

// Every quad is rebuilt on each call; tiles for which itemQuad gives no quad are left out, so
// _quadsToDraw may be lower than _itemsToRender.
void TileMapAtlas::updateAtlasValues() {
    _quads.clear();
    if (_TGAInfo) {
        for (int y = 0; y < _TGAInfo->height; ++y) {
            for (int x = 0; x < _TGAInfo->width; ++x) {
                unsigned char red = _TGAInfo->imageData[(size_t(y) * size_t(_TGAInfo->width) + size_t(x)) * 3];
                V3F_C4B_T2F_Quad quad;
                Rect box(float(x * _itemWidth), float(y * _itemHeight), float(_itemWidth), float(_itemHeight));
                if (red != 0 && itemQuad(long(red), box, &quad)) _quads.push_back(quad);
            }
        }
    }
    _quadsToDraw = ssize_t(_quads.size());
}

void TileMapAtlas::releaseMap() {
    delete _TGAInfo;
    _TGAInfo = nullptr;
    _itemsToRender = 0;
    updateAtlasValues();
}

// The atlas takes ownership of info and deletes the map it held; passing the current pointer again
// changes nothing and deletes nothing.
void TileMapAtlas::setTGAInfo(sImageTGA* info) {
    if (info == _TGAInfo) return;
    delete _TGAInfo;
    _TGAInfo = info;
    countItems();
    updateAtlasValues();
}

} // namespace cocos2d
