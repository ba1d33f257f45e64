// Fuzz of the image and property-list readers: PNG and JPEG decoding (every
// prefix of the fixture images, then seeded mutations), and plists (sprite
// sheets and particle systems, as text) read into value maps and handed on to
// the sprite frame cache and the particle system that consume them. Nothing
// may crash; an image that decodes holds its whole pixel buffer. Progressive
// JPEGs repeating their scans are refused by a bound on their scans, with
// its line, before reading past it (a scan put after it that no decoder can
// read is never reached), and none of their mutations decodes more scans
// than the bound allows; JPEGs of the kinds refused by name
// (CMYK, 12-bit, lossless, too large), whole and mutated, are refused or
// decoded whole, a named refusal never beside pixels.
#include <gtest/gtest.h>

#include <cstdio>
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
using lvfuzz::mutate;
using lvfuzz::Rng;

namespace {

// What a decode came to: the pixels, or the refusal named (empty for a
// file that is merely broken).
struct Outcome {
    bool decoded = false;
    std::string refusal;
};

void decode(const std::string& bytes, Outcome* outcome = nullptr) {
    Image* image = new Image();
    const bool decoded = image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (outcome) *outcome = Outcome{decoded, image->getRefusal()};
    if (decoded) {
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

// The scans of a JPEG a decoder without a bound would decode: its
// start-of-scan markers up to its end of image, walked as a decoder walks
// them (marker segments skipped by their length, and in the coded data a
// 0xFF followed by a stuffed zero or a restart marker passed over). With
// `at`, where the marker of scan number `*at` starts (npos when it has
// fewer).
size_t scansIn(const std::string& jpg, size_t* at = nullptr) {
    const auto* b = reinterpret_cast<const unsigned char*>(jpg.data());
    const size_t n = jpg.size();
    const size_t wanted = at ? *at : 0;
    if (at) *at = std::string::npos;
    size_t scans = 0;
    for (size_t i = 2; i + 1 < n;) {
        const unsigned char m = b[i + 1];
        if (b[i] != 0xFF || m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            i += 2;
            continue;
        }
        if (m == 0xD9) break;
        if (m == 0xDA && ++scans == wanted) *at = i;
        if (i + 3 >= n) break;
        i += 2 + ((size_t(b[i + 2]) << 8) | size_t(b[i + 3]));
    }
    return scans;
}

// The JPEG with a scan no decoder can read put in front of scan number
// `scan`: one of a component the frame does not have, which ends a decode
// that reaches it as a broken file (no refusal named). A decoder that
// refuses the file before that scan never reads it.
std::string poisonedAt(const std::string& jpg, size_t scan) {
    size_t at = scan;
    scansIn(jpg, &at);
    if (at == std::string::npos) return jpg;
    static const unsigned char unreadable[] = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0xEE, 0x00, 0x00, 0x3F, 0x00};
    return jpg.substr(0, at) + std::string(reinterpret_cast<const char*>(unreadable), sizeof unreadable) +
           jpg.substr(at);
}

// The lines of the two bounds on a JPEG's scans.
std::string scanRefusal() {
    char line[160];
    std::snprintf(line, sizeof line, "a JPEG of more than %d scans", Image::MAX_JPEG_SCANS);
    return line;
}
std::string passRefusal() {
    char line[160];
    std::snprintf(line, sizeof line, "a JPEG whose scans pass over the image more than %d times", Image::MAX_JPEG_PASSES);
    return line;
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
    // and countless, and sizes between. Each is refused, with the line of
    // the bound it passed, as soon as it passes it: the scan after the
    // first one past the bound on scans is one no decoder can read, and a
    // decoder that weighed the scans only once it had read them (or not at
    // all) would reach it and fail the file as broken, naming no bound.
    const int files[][3] = {{4096, 4096, 5000}, {4096, 256, 3000}, {16, 16, 20000}, {1024, 1024, 90}, {640, 480, 12}};
    const size_t unreadable = size_t(Image::MAX_JPEG_SCANS) + 2;
    for (const auto& f : files) {
        std::string bytes = lvhostile::manyScanJpeg(f[0], f[1], f[2]);
        ASSERT_GT(scansIn(bytes), size_t(f[2])) << f[0] << "x" << f[1];
        bytes = poisonedAt(bytes, unreadable);
        Outcome outcome;
        decode(bytes, &outcome);
        EXPECT_FALSE(outcome.decoded) << f[0] << "x" << f[1] << " with " << f[2] << " scans more";
        EXPECT_TRUE(outcome.refusal == scanRefusal() || outcome.refusal == passRefusal())
            << f[0] << "x" << f[1] << " with " << f[2] << " scans more: \"" << outcome.refusal << "\"";
    }
    // The scan put in is one a decoder fails on when it reaches it.
    {
        std::string bytes = poisonedAt(lvhostile::jpeg(64, 64, true), 3);
        Outcome outcome;
        decode(bytes, &outcome);
        EXPECT_FALSE(outcome.decoded);
        EXPECT_EQ(outcome.refusal, "") << "broken, no bound named";
    }
    // Mutated, a file still decodes no more scans than the bound allows:
    // one with more is refused or fails as broken, never decoded.
    std::string bytes = lvhostile::manyScanJpeg(512, 512, 400);
    Rng rng{0x27D4EB2Fu};
    int past = 0;
    for (int i = 0; i < 300; ++i) {
        std::string mutated = mutate(bytes, rng);
        Outcome outcome;
        decode(mutated, &outcome);
        const size_t scans = scansIn(mutated);
        past += scans > size_t(Image::MAX_JPEG_SCANS);
        if (outcome.decoded) {
            ASSERT_LE(scans, size_t(Image::MAX_JPEG_SCANS)) << "mutation " << i << " decoded all its scans";
        }
    }
    EXPECT_GT(past, 150) << "most mutations keep more scans than the bound";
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
