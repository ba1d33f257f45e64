// Readers on files made to cost time: a progressive JPEG declaring
// 4096x4096 whose last scan is repeated thousands of times (as an embedded
// particle image or an image file would carry it), and a TMX map with
// thousands of tilesets over a 1024x1024 layer, read from text. Prints
// whether each was accepted and how long it took. Nothing here is a test.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/fuzz/hostile_files.h"
#include "bench_args.h"
#include "bench_figures.h"
#include "2d/CCTMXXMLParser.h"
#include "base/CCAutoreleasePool.h"
#include "platform/CCImage.h"

using namespace cocos2d;
using Clock = std::chrono::steady_clock;

namespace {
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {
        {"SCANS", "copies of the JPEG's last scan", 5000},
        {"TILESETS", "tilesets of the map", 2000},
        {"SIDE", "tiles on a side of the map's layer", 1024},
        {"RUNS", "runs of each", 5},
    };
    int rc = bench::parseArgs(argc, argv, "bench_readers",
                              "Time to read a many-scan progressive JPEG and a map of many tilesets.", numbers);
    if (rc >= 0) return rc;
    const int scans = int(numbers[0].value), tilesets = int(numbers[1].value), side = int(numbers[2].value);
    const int runs = int(numbers[3].value);

    // Decodes `bytes` RUNS times; true when it was accepted.
    auto timeDecode = [runs](const std::string& bytes, bench::Figures& time) {
        bool accepted = false;
        for (int i = 0; i < runs; ++i) {
            Image* image = new Image();
            auto start = Clock::now();
            accepted = image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            time.add(msSince(start));
            image->release();
        }
        return accepted;
    };
    std::string jpg = lvhostile::manyScanJpeg(4096, 4096, scans);
    bench::Figures jpegTime;
    bool accepted = timeDecode(jpg, jpegTime);
    printf("JPEG 4096x4096, %d scans more, %zu kB: %s\n", scans, jpg.size() / 1024, accepted ? "decoded" : "refused");
    jpegTime.print("  decode", "ms");

    std::string plain = lvhostile::jpeg(4096, 4096, true);
    bench::Figures plainTime;
    accepted = timeDecode(plain, plainTime);
    printf("JPEG 4096x4096, progressive as encoders write it: %s\n", accepted ? "decoded" : "refused");
    plainTime.print("  decode", "ms");

    for (int sets : {1, tilesets}) {
        std::string map = lvhostile::manyTilesetMap(sets, side);
        bench::Figures mapTime;
        for (int i = 0; i < runs; ++i) {
            auto start = Clock::now();
            accepted = TMXMapInfo::createWithXML(map, "") != nullptr;
            mapTime.add(msSince(start));
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
        printf("TMX %dx%d, %d tileset(s), %zu kB: %s\n", side, side, sets, map.size() / 1024, accepted ? "read" : "refused");
        mapTime.print("  read", "ms");
    }
    return 0;
}
