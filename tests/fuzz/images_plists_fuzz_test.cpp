// Fuzz of the image and property-list readers: PNG and JPEG decoding (every
// prefix of the fixture images, then seeded mutations), and plists (sprite
// sheets and particle systems, as text) read into value maps and handed on to
// the sprite frame cache and the particle system that consume them. Nothing
// may crash; an image that decodes holds its whole pixel buffer. Progressive
// JPEGs repeating their scans, whole and mutated, are each decoded or refused
// within the time bound of one input; JPEGs of the kinds refused by name
// (CMYK, 12-bit, lossless, too large), whole and mutated, are refused or
// decoded whole, a named refusal never beside pixels.
#include <gtest/gtest.h>

#include <string>

#include <zlib.h>

#include "2d/CCParticleSystemQuad.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "hostile_files.h"
#include "reader_fuzz_support.h"

using namespace cocos2d;

using lvfuzz::fixture;
using lvfuzz::kSecondsPerInput;
using lvfuzz::secondsOf;
using lvfuzz::mutate;
using lvfuzz::Rng;

namespace {

void decode(const std::string& bytes) {
    Image* image = new Image();
    if (image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        ASSERT_GT(image->getWidth(), 0);
        ASSERT_GT(image->getHeight(), 0);
        ASSERT_EQ(image->getData().size(),
                  size_t(image->getWidth()) * size_t(image->getHeight()) * size_t(image->getBytesPerPixel()));
        ASSERT_TRUE(image->getRefusal().empty());
    } else {
        ASSERT_TRUE(image->getData().empty());
        ASSERT_LT(image->getRefusal().size(), 160u);
    }
    image->release();
}

// Mutated PNG chunks would mostly stop at their checksum; rewriting each
// chunk's CRC lets the mutations reach the decoder behind it.
std::string withChunkCrcs(std::string png) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        size_t length = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | size_t(p[3]);
        if (length > png.size() - at - 12) break;
        uLong crc = crc32(0L, p + 4, uInt(length + 4));
        for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = char((crc >> (24 - 8 * i)) & 0xFF);
        at += 12 + length;
    }
    return png;
}

Texture2D* sheetTexture() {
    Image* image = new Image();
    std::string bytes = fixture("sprites", "sheet.png");
    EXPECT_TRUE(image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    Texture2D* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithImage(image));
    image->release();
    return texture;
}

void readPlist(const std::string& text, Texture2D* texture) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(text, texture);
    ValueMap dict = FileUtils::getInstance()->getValueMapFromData(text.data(), int(text.size()));
    if (ParticleSystemQuad* system = ParticleSystemQuad::create(dict)) {
        // A few steps: whatever the dictionary said, emitting stays in bounds.
        for (int i = 0; i < 3; ++i) system->update(0.1f);
    }
}

} // namespace

TEST(ImageReadersFuzz, TruncatedAndMutatedImages) {
    for (const char* name : {"red4x3.png", "rgb2x2.png", "sheet.png", "blue5x7.jpg"}) {
        std::string bytes = fixture("sprites", name);
        ASSERT_FALSE(bytes.empty()) << name;
        Image whole;
        ASSERT_TRUE(whole.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
            << name;
        for (size_t cut = 0; cut < bytes.size(); ++cut) decode(bytes.substr(0, cut));
        Rng rng{0xC2B2AE35u ^ uint32_t(bytes.size())};
        bool png = std::string(name).find(".png") != std::string::npos;
        for (int i = 0; i < 3000; ++i) {
            std::string mutated = mutate(bytes, rng);
            decode(png ? withChunkCrcs(mutated) : mutated);
        }
    }
}

TEST(ImageReadersFuzz, ManyScanJpegsWithinTheBound) {
    // [width, height, copies of the last scan]: large and near-empty, small
    // and countless, and sizes between.
    const int files[][3] = {{4096, 4096, 5000}, {4096, 256, 3000}, {16, 16, 20000}, {1024, 1024, 90}, {640, 480, 12}};
    for (const auto& f : files) {
        std::string bytes = lvhostile::manyScanJpeg(f[0], f[1], f[2]);
        double seconds = secondsOf([&] { decode(bytes); });
        EXPECT_LT(seconds, kSecondsPerInput) << f[0] << "x" << f[1] << " with " << f[2] << " scans more";
    }
    std::string bytes = lvhostile::manyScanJpeg(512, 512, 400);
    Rng rng{0x27D4EB2Fu};
    for (int i = 0; i < 300; ++i) {
        std::string mutated = mutate(bytes, rng);
        double seconds = secondsOf([&] { decode(mutated); });
        ASSERT_LT(seconds, kSecondsPerInput) << "mutation " << i;
    }
}

TEST(ImageReadersFuzz, JpegsOfKindsRefusedByName) {
    const std::string files[] = {
        lvhostile::cmykJpeg(48, 32),
        lvhostile::withFrame(lvhostile::jpeg(48, 32, false), 0, 12),
        lvhostile::withFrame(lvhostile::jpeg(48, 32, true), 0xC3, 0),
        lvhostile::withFrame(lvhostile::jpeg(48, 32, true), 0, 0, 16385, 8),
    };
    uint32_t seed = 0x165667B1u;
    for (const std::string& bytes : files) {
        decode(bytes);
        for (size_t cut = 0; cut < bytes.size(); cut += 7) decode(bytes.substr(0, cut));
        Rng rng{seed++};
        for (int i = 0; i < 1000; ++i) decode(mutate(bytes, rng));
    }
}

TEST(PlistReadersFuzz, TruncatedAndMutatedPlists) {
    Texture2D* texture = sheetTexture();
    struct Source {
        const char* dir;
        const char* name;
    };
    for (Source src : {Source{"sprites", "sheet.plist"}, Source{"particles", "flame.plist"},
                       Source{"particles", "swirl.plist"}}) {
        std::string text = fixture(src.dir, src.name);
        ASSERT_FALSE(text.empty()) << src.name;
        ASSERT_FALSE(FileUtils::getInstance()->getValueMapFromData(text.data(), int(text.size())).empty())
            << src.name;
        for (size_t cut = 0; cut < text.size(); cut += 5) readPlist(text.substr(0, cut), texture);
        Rng rng{0x27D4EB2Fu ^ uint32_t(text.size())};
        for (int i = 0; i < 1500; ++i) {
            readPlist(mutate(text, rng), texture);
            if (i % 100 == 0) PoolManager::getInstance()->getCurrentPool()->clear();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    texture->release();
}
