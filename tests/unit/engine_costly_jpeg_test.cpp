// JPEGs that cost time rather than bytes: a progressive file repeating a
// near-empty scan is refused, by the image decoder and by the readers that
// use it (an image file, a particle file's embedded image, gzip-compressed
// as designers' tools write it), each named once in the log; JPEGs as
// encoders write them still decode. Files are made by tests/fuzz/hostile_files.h.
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

bool decodes(const std::string& bytes) {
    Image* image = new Image();
    bool ok = image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    image->release();
    return ok;
}

std::string gzip(const std::string& in) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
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
        {"small, last scan repeated 2000 times (too many scans)", lvhostile::manyScanJpeg(16, 16, 2000), false},
        {"last scan repeated 5000 times", lvhostile::manyScanJpeg(256, 256, 5000), false},
    };
    for (const auto& row : rows) EXPECT_EQ(decodes(row.bytes), row.decoded) << row.what;
}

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
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache->addImage("scans.jpg"), nullptr);
    std::vector<std::string> log = take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("image \"scans.jpg\" (" + dir + "/scans.jpg) cannot be decoded", 0), 0u) << log[0];
}

TEST_F(CostlyJpegReaders, AParticleFilesEmbeddedImageIsRefusedWithOneLine) {
    // A few kilobytes of text declaring a 4096x4096 image.
    std::string packed = gzip(lvhostile::manyScanJpeg(4096, 4096, 300));
    std::string image = base64Encode(reinterpret_cast<const unsigned char*>(packed.data()), packed.size());
    write("sparks.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                          "<key>maxParticles</key><integer>10</integer>"
                          "<key>particleLifespan</key><real>1</real>"
                          "<key>textureImageData</key><string>" + image + "</string></dict></plist>");
    take();
    ParticleSystemQuad* system = ParticleSystemQuad::create("sparks.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), nullptr);  // the engine's own particle image
    std::vector<std::string> log = take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("particle file \"sparks.plist\" (" + dir +
                               "/sparks.plist) has an embedded image (textureImageData) that cannot be decoded",
                           0),
              0u)
        << log[0];
}
