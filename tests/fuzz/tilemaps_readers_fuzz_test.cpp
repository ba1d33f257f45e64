// Fuzz of the tile map readers: the TMX reader (through TMXMapInfo and
// TMXTiledMap) and the TGA reader get every prefix of the fixture files and
// seeded random mutations of them (bytes flipped, runs cut out or repeated,
// numbers in attributes replaced). Nothing may crash; whatever is accepted
// must hold together (a layer's tiles fill its size, and never hold more
// tiles than the text has characters). Maps of thousands of tilesets in any
// order, overlapping or without a size, are read with each tile kept when
// some tileset holds its GID and read as empty when none does. Fixed seeds,
// bounded counts. Relies on the fixtures next to the script tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "2d/CCTMXLayer.h"
#include "2d/CCTMXTiledMap.h"
#include "2d/CCTMXXMLParser.h"
#include "2d/CCTileMapAtlas.h"
#include "base/CCAutoreleasePool.h"
#include "hostile_files.h"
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

struct Tileset {
    uint32_t first;
    int imageSide;  // 0: no image size given
    int tileCount;  // 0: not given
};

// A map of the given tilesets (written in their order) over one layer of
// the given GIDs, its data in CSV.
std::string mapOf(const std::vector<Tileset>& sets, int side, const std::vector<uint32_t>& gids) {
    std::string s = "<map orientation=\"orthogonal\" width=\"" + std::to_string(side) + "\" height=\"" +
                    std::to_string(side) + "\" tilewidth=\"8\" tileheight=\"8\">";
    for (const Tileset& t : sets) {
        s += "<tileset firstgid=\"" + std::to_string(t.first) + "\" tilewidth=\"8\" tileheight=\"8\"";
        if (t.tileCount) s += " tilecount=\"" + std::to_string(t.tileCount) + "\"";
        s += "><image source=\"tiles.png\"";
        if (t.imageSide) s += " width=\"" + std::to_string(t.imageSide) + "\" height=\"" + std::to_string(t.imageSide) + "\"";
        s += "/></tileset>";
    }
    s += "<layer name=\"l\" width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) +
         "\"><data encoding=\"csv\">";
    for (size_t i = 0; i < gids.size(); ++i) s += (i ? "," : "") + std::to_string(gids[i]);
    return s + "</data></layer></map>";
}

} // namespace

TEST(TilemapReadersFuzz, ManyTilesetsWithinTheBound) {
    const int side = 512;
    Rng rng{0x165667B1u};
    for (int round = 0; round < 3; ++round) {
        // Tilesets in no particular order, some overlapping, some holding
        // every GID from their first (no image size, no tile count).
        std::vector<Tileset> sets;
        for (int i = 0; i < 4000; ++i)
            sets.push_back({uint32_t(1 + rng.below(40000)), int(rng.below(4)) * 8, rng.below(3) ? 0 : int(rng.below(9))});
        if (round == 0)
            for (Tileset& t : sets)
                if (t.imageSide == 0 && t.tileCount == 0) t.imageSide = 16;
        std::vector<uint32_t> gids(size_t(side) * side);
        for (uint32_t& g : gids) g = uint32_t(rng.below(40100)) | (uint32_t(rng.below(8)) << 29);
        std::string text = mapOf(sets, side, gids);

        TMXMapInfo* info = TMXMapInfo::createWithXML(text, "");
        ASSERT_NE(info, nullptr) << "round " << round;
        ASSERT_EQ(info->getLayers().size(), 1u);
        ASSERT_EQ(info->getTilesets().size(), sets.size());
        const std::vector<uint32_t>& tiles = info->getLayers().at(0)->_tiles;
        ASSERT_EQ(tiles.size(), gids.size());
        // Held: some tileset's first GID is not above it and its last (when
        // it has one) not below.
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        for (TMXTilesetInfo* ts : info->getTilesets()) ranges.emplace_back(ts->_firstGid, ts->getLastGID());
        size_t wrong = 0;
        for (size_t i = 0; i < gids.size(); i += 97) {
            uint32_t gid = gids[i] & 0x1fffffffu;
            bool held = false;
            for (const auto& r : ranges) held = held || (gid != 0 && gid >= r.first && (r.second == 0 || gid <= r.second));
            if (tiles[i] != (held ? gids[i] : 0u)) ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << "round " << round;
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The map as a level editor would write it: tilesets in order, a large
    // layer whose tiles walk through all their GIDs (bench_readers measures
    // how long it takes, against a map of one tileset).
    std::string text = lvhostile::manyTilesetMap(4000, 1024);
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, "");
    ASSERT_NE(map, nullptr);
    // Mutations of a smaller one. Whatever size a mutation claims, the
    // tiles of a map read came from its text (a character each, at least).
    text = lvhostile::manyTilesetMap(300, 32);
    for (int i = 0; i < 200; ++i) {
        std::string mutated = mutate(text, rng);
        readTMX(mutated);
        if (TMXMapInfo* info = TMXMapInfo::createWithXML(mutated, "")) {
            size_t tiles = 0;
            for (TMXLayerInfo* layer : info->getLayers()) tiles += layer->_tiles.size();
            ASSERT_LE(tiles, mutated.size()) << "mutation " << i;
        }
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
}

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
