// Fuzz of the tile map readers: the TMX reader (through TMXMapInfo and
// TMXTiledMap) and the TGA reader get every prefix of the fixture files and
// seeded random mutations of them (bytes flipped, runs cut out or repeated,
// numbers in attributes replaced). Nothing may crash; whatever is accepted
// must hold together (a layer's tiles fill its size). Fixed seeds, bounded
// counts. Relies on the fixtures next to the script tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "2d/CCTMXLayer.h"
#include "2d/CCTMXTiledMap.h"
#include "2d/CCTMXXMLParser.h"
#include "2d/CCTileMapAtlas.h"
#include "base/CCAutoreleasePool.h"
#include "reader_fuzz_support.h"

using namespace cocos2d;

using lvfuzz::fixture;
using lvfuzz::mutate;
using lvfuzz::Rng;

namespace {

void checkMap(TMXMapInfo* info) {
    if (!info) return;
    for (TMXLayerInfo* layer : info->getLayers())
        ASSERT_EQ(size_t(layer->_layerSize.width) * size_t(layer->_layerSize.height), layer->_tiles.size());
}

void readTMX(const std::string& text) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(text, "");
    checkMap(info);
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, "");
    if (map) {
        for (Node* child : map->getChildren()) {
            auto* layer = dynamic_cast<TMXLayer*>(child);
            ASSERT_NE(layer, nullptr);
            const Size& size = layer->getLayerSize();
            for (float y = -1; y <= size.height; ++y)
                for (float x = -1; x <= size.width; ++x) {
                    layer->getTileGIDAt(Vec2(x, y));
                    layer->getPositionAt(Vec2(x, y));
                }
        }
    }
}

void readTGA(const std::string& bytes) {
    sImageTGA img;
    if (tgaLoadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &img)) {
        ASSERT_EQ(img.imageData.size(), size_t(img.width) * size_t(img.height) * 3);
    }
}

} // namespace

TEST(TilemapReadersFuzz, TruncatedAndMutatedMaps) {
    for (const char* name : {"map_xml.tmx", "map_csv.tmx", "map_base64.tmx", "map_zlib.tmx", "map_gzip.tmx", "map_iso.tmx",
                             "map_hex.tmx"}) {
        std::string text = fixture("tilemaps", name);
        ASSERT_FALSE(text.empty()) << name;
        TMXMapInfo* whole = TMXMapInfo::createWithXML(text, "");
        ASSERT_NE(whole, nullptr) << name;
        for (size_t cut = 0; cut < text.size(); cut += 7) readTMX(text.substr(0, cut));
        Rng rng{0x9E3779B9u ^ uint32_t(text.size())};
        for (int i = 0; i < 400; ++i) readTMX(mutate(text, rng));
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

TEST(TilemapReadersFuzz, TruncatedAndMutatedTGA) {
    for (const char* name : {"map.tga", "map_rle.tga", "map_grey.tga"}) {
        std::string bytes = fixture("tilemaps", name);
        ASSERT_FALSE(bytes.empty()) << name;
        sImageTGA img;
        ASSERT_TRUE(tgaLoadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &img)) << name;
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            sImageTGA part;
            EXPECT_FALSE(tgaLoadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), cut, &part)) << name << cut;
        }
        Rng rng{0x85EBCA6Bu ^ uint32_t(bytes.size())};
        for (int i = 0; i < 4000; ++i) readTGA(mutate(bytes, rng));
    }
}
