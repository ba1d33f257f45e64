// JPEGs that cost time rather than bytes: a progressive file repeating a
// near-empty scan is refused, by the image decoder and by the readers that
// use it (an image file, a particle file's embedded image, gzip-compressed
// as designers' tools write it), each named once in the log; JPEGs as
// encoders write them still decode. An image refused for what it is (its
// scans, colour space, sample precision, coding or size) is logged saying
// which. Files are made by tests/fuzz/hostile_files.h.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

#include <zlib.h>

#include "../fuzz/hostile_files.h"
#include "2d/CCParticleSystemQuad.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/ccDataCoding.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCTextureCache.h"

using namespace cocos2d;

namespace {

// Reports whether the image decoder accepts the bytes; the image is freed either way.
bool decodes(const std::string& bytes) {
    Image* image = new Image();
    bool ok = image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    image->release();
    return ok;
}

std::string gzip(const std::string& in) {
    z_stream z{};
    // A window of 15 plus 16 makes zlib write a gzip header and trailer rather than a bare zlib
    // stream, which matches the compressed form the particle test needs.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The deflateBound size plus slack lets a single Z_FINISH call end the stream; the string is
    // then cut to total_out.
    std::string out(deflateBound(&z, uLong(in.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

TEST(CostlyJpeg, RefusedUnlessAsEncodersWriteThem) {
    // [what, the file, decoded]
    const struct {
        const char* what;
        std::string bytes;
        bool decoded;
    } rows[] = {
        {"baseline colour", lvhostile::jpeg(64, 48, false), true},
        {"progressive colour (ten scans)", lvhostile::jpeg(640, 480, true), true},
        {"progressive grey", lvhostile::jpeg(300, 200, true, false), true},
        {"progressive, last scan repeated 60 times (too many passes)", lvhostile::manyScanJpeg(512, 512, 60), false},
        {"small, last scan repeated 2000 times", lvhostile::manyScanJpeg(16, 16, 2000), false},
        {"last scan repeated 5000 times", lvhostile::manyScanJpeg(256, 256, 5000), false},
    };
    // Each row is checked on its own, and its description names the row that failed.
    for (const auto& row : rows) EXPECT_EQ(decodes(row.bytes), row.decoded) << row.what;
}

// Each test gets a fresh temporary directory as its only search path, with the cached lookups
// purged so that names resolve there, and every log line captured; TearDown puts the previous sink
// and search paths back.
class CostlyJpegReaders : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lv_costly_jpeg_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        FileUtils::getInstance()->setSearchPaths({dir});
        FileUtils::getInstance()->purgeCachedEntries();
        previousSink = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        setLogSink(previousSink);
        for (const auto& f : files) unlink(f.c_str());
        rmdir(dir.c_str());
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->purgeCachedEntries();
    }
    void write(const std::string& name, const std::string& bytes) {
        std::string path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        files.push_back(path);
    }
    // Hands over the lines captured so far and empties the list; a call made before the step under
    // test throws away earlier output.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::string dir;
    std::vector<std::string> files;
    std::vector<std::string> lines;
    LogSink previousSink;
};

TEST_F(CostlyJpegReaders, AnImageFileIsRefusedWithOneLine) {
    write("scans.jpg", lvhostile::manyScanJpeg(1024, 1024, 3000));
    TextureCache* cache = Director::getInstance()->getTextureCache();
    ASSERT_NE(cache, nullptr);
    take();
    // Three failed loads of the same file must leave a single line, not one per attempt.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache->addImage("scans.jpg"), nullptr);
    std::vector<std::string> log = take();
    ASSERT_EQ(log.size(), 1u);
    // rfind at position 0 returns 0 only when the line begins with the text, so this is a prefix
    // check.
    EXPECT_EQ(log[0].rfind("image \"scans.jpg\" (" + dir + "/scans.jpg) cannot be decoded", 0), 0u) << log[0];
}

namespace {
// A PNG whose header claims `width` x `height` (its data is one empty row).
std::string pngOfSize(uint32_t width, uint32_t height) {
    // Each chunk is its 4-byte big-endian body length, the type and body, then a CRC-32 over type
    // and body, also big-endian; a 13-byte body gets the length bytes 0, 0, 0, 13.
    auto chunk = [](const char* kind, const std::string& body) {
        std::string out;
        for (int i = 3; i >= 0; --i) out += char((body.size() >> (8 * i)) & 0xFF);
        std::string typed = std::string(kind) + body;
        uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
        out += typed;
        for (int i = 3; i >= 0; --i) out += char((crc >> (8 * i)) & 0xFF);
        return out;
    };
    std::string ihdr;
    // Width and then height, each as 4 big-endian bytes, as the header chunk lays them out.
    for (uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i) ihdr += char((v >> (8 * i)) & 0xFF);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    std::string row(2, '\0');
    std::string idat(compressBound(uLong(row.size())), '\0');
    uLongf packed = uLongf(idat.size());
    compress(reinterpret_cast<Bytef*>(&idat[0]), &packed, reinterpret_cast<const Bytef*>(row.data()), uLong(row.size()));
    idat.resize(packed);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}
} // namespace

TEST_F(CostlyJpegReaders, ARefusalSaysWhatWasRefused) {
    // The limits are checked on each side and on the product: 20000 and 16385 are each over 16384
    // on one side, and 4097 × 4097 = 16785409 pixels is just over 16777216, which is 4096 × 4096.
    const std::string sizes = "; images of at most 16384 a side and 16777216 pixels in all are read)";
    // [file name, its bytes, what the log line says after "cannot be decoded "]
    const struct {
        const char* name;
        std::string bytes;
        std::string why;
    } rows[] = {
        {"passes.jpg", lvhostile::manyScanJpeg(512, 512, 60), "(a JPEG whose scans pass over the image more than 12 times)"},
        {"scans.jpg", lvhostile::manyScanJpeg(16, 16, 2000), "(a JPEG whose scans pass over the image more than 12 times)"},
        {"cmyk.jpg", lvhostile::cmykJpeg(16, 16), "(a CMYK JPEG; grey, RGB and YCbCr JPEGs are read)"},
        {"twelve.jpg", lvhostile::withFrame(lvhostile::jpeg(16, 16, false), 0, 12),
         "(a JPEG of 12-bit samples; 8-bit samples are read)"},
        {"sixteen.jpg", lvhostile::withFrame(lvhostile::jpeg(16, 16, true), 0, 16),
         "(a JPEG of 16-bit samples; 8-bit samples are read)"},
        {"lossless.jpg", lvhostile::withFrame(lvhostile::jpeg(16, 16, false), 0xC3, 0),
         "(a lossless or hierarchical JPEG; baseline and progressive JPEGs are read)"},
        {"wide.jpg", lvhostile::withFrame(lvhostile::jpeg(16, 16, false), 0, 0, 20000, 16), "(20000 x 16 pixels" + sizes},
        {"large.jpg", lvhostile::withFrame(lvhostile::jpeg(16, 16, false), 0, 0, 4097, 4097), "(4097 x 4097 pixels" + sizes},
        {"tall.png", pngOfSize(1, 16385), "(1 x 16385 pixels" + sizes},
        // No PNG or JPEG, or a broken one: what is read.
        {"text.png", "this is not an image at all", "(PNG and JPEG are read)"},
        {"cut.jpg", lvhostile::jpeg(64, 64, false).substr(0, 200), "(PNG and JPEG are read)"},
        {"cut.png", pngOfSize(4, 4).substr(0, 40), "(PNG and JPEG are read)"},
    };
    TextureCache* cache = Director::getInstance()->getTextureCache();
    ASSERT_NE(cache, nullptr);
    // Each file is written under its own name and its log line is compared whole, so the path and
    // the reason must match exactly.
    for (const auto& row : rows) {
        write(row.name, row.bytes);
        take();
        EXPECT_EQ(cache->addImage(row.name), nullptr) << row.name;
        std::vector<std::string> log = take();
        ASSERT_EQ(log.size(), 1u) << row.name;
        EXPECT_EQ(log[0], std::string("image \"") + row.name + "\" (" + dir + "/" + row.name + ") cannot be decoded " + row.why);
    }
}

TEST_F(CostlyJpegReaders, AParticleFilesEmbeddedImageIsRefusedWithOneLine) {
    // A few kilobytes of text declaring a 4096x4096 image.
    std::string packed = gzip(lvhostile::manyScanJpeg(4096, 4096, 300));
    // The JPEG is gzip-compressed and then base64-encoded before being embedded, as the file
    // header comment describes.
    std::string image = base64Encode(reinterpret_cast<const unsigned char*>(packed.data()), packed.size());
    write("sparks.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                          "<key>maxParticles</key><integer>10</integer>"
                          "<key>particleLifespan</key><real>1</real>"
                          "<key>textureImageData</key><string>" + image + "</string></dict></plist>");
    take();
    // The system is still created even though its embedded image is refused.
    ParticleSystemQuad* system = ParticleSystemQuad::create("sparks.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), nullptr);  // the engine's own particle image
    std::vector<std::string> log = take();
    ASSERT_EQ(log.size(), 1u);
    // A prefix check: the line must name the file, the key textureImageData, the reason and the
    // fallback image.
    EXPECT_EQ(log[0].rfind("particle file \"sparks.plist\" (" + dir +
                               "/sparks.plist) has an embedded image (textureImageData) that cannot be decoded (a JPEG "
                               "whose scans pass over the image more than 12 times); the default particle image is drawn",
                           0),
              0u)
        << log[0];
}
