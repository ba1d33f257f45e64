// What the line about a name that is not there costs, with the near name it
// finds, by the number of names held: first the name index alone (what adding
// a name costs, the memory it takes, and the hint of a miss one letter off a
// name held, one off only in case, and one near nothing), among 10 to 100 000
// names like an animation's frames ("walk_017_05.png"); then each container
// the engine words such lines for, holding 10 000 names: the sprite frame
// cache (its report of a frame not held, as createWithSpriteFrameName makes
// it), the armatures loaded, an armature's movements and a tile map's layers
// (getLayer, its own walk of the layers included); for those, the first
// miss, which makes the container's index, is shown apart. Each time is the
// best and the median of RUNS runs of MISSES misses, in microseconds per miss
// (or per name added). Nothing here is a test.
//
//   bench_near_names [RUNS = 5] [MISSES = 200]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/CCTMXTiledMap.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/lv_near_names.h"
#include "bench_args.h"
#include "bench_figures.h"
#include "studio/CocoStudioData.h"

using namespace cocos2d;

namespace {

// The i-th of many names, as a game names an animation's frames.
std::string frameName(size_t i) {
    char name[64];
    snprintf(name, sizeof name, "walk_%03zu_%02zu.png", i / 40, i % 40);
    return name;
}

// Misses of the three kinds, each a name not asked for before.
enum class Miss { OneLetter, Case, Nothing };
std::string missName(Miss kind, size_t i, size_t held) {
    char name[64];
    switch (kind) {
    case Miss::OneLetter:  // a frame past the last of an animation
        snprintf(name, sizeof name, "walk_%03zu_%02zu.png", (i * 7919) % (held / 40 + 1), 40 + i % 60);
        return name;
    case Miss::Case: {
        std::string n = frameName((i * 7919) % held);
        n[0] = 'W';
        return n;
    }
    case Miss::Nothing:
        snprintf(name, sizeof name, "potion_of_healing_%zu", i);
        return name;
    }
    return std::string();
}

const char* kindName(Miss kind) {
    return kind == Miss::OneLetter ? "one letter off" : kind == Miss::Case ? "only in case" : "near nothing";
}

// Microseconds per miss of `misses` calls of miss(i), best and median of `runs`.
template <class F>
void timeMisses(const std::string& what, long runs, long misses, F miss) {
    bench::Figures f;
    size_t next = 0;
    for (long r = 0; r < runs; ++r) {
        // The reports are said once per name and at most a few thousand
        // times: the record of those said is forgotten between runs.
        forgetReportedNames();
        double ms = bench::timeMs([&] {
            for (long i = 0; i < misses; ++i) miss(next++);
        });
        f.add(ms * 1000.0 / double(misses));
    }
    f.print(what.c_str(), "us", 52);
}

void indexAlone(long runs, long misses) {
    printf("--- the name index alone: the hint of one miss\n");
    for (size_t held : {size_t(10), size_t(1000), size_t(10000), size_t(100000)}) {
        std::vector<std::string> names;
        for (size_t i = 0; i < held; ++i) names.push_back(frameName(i));
        NameIndex index(true);
        const long before = bench::residentNowKiB();
        const double ms = bench::timeMs([&] {
            for (const std::string& name : names) index.add(name);
        });
        printf("%-52s %10.2f us   (%ld KiB in all)\n", (std::to_string(held) + " names added").c_str(), ms * 1000 / double(held),
               bench::residentNowKiB() - before);
        for (Miss kind : {Miss::OneLetter, Miss::Case, Miss::Nothing}) {
            size_t sink = 0;
            timeMisses(std::to_string(held) + " names, " + kindName(kind), runs, misses,
                       [&](size_t i) { sink += index.hint(missName(kind, i, held), "its frames", "").size(); });
            if (!sink) printf("(no hint)\n");
        }
    }
}

void containers(long runs, long misses) {
    const size_t held = 10000;
    printf("--- each container holding %zu names: the whole line of one miss\n", held);
    auto previous = setLogSink([](const std::string&) {});  // the lines go nowhere

    // Sprite frames.
    {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        SpriteFrame* frame = SpriteFrame::create("none.png", Rect(0, 0, 1, 1));
        for (size_t i = 0; i < held; ++i) cache->addSpriteFrame(frame, frameName(i));
        const long before = bench::residentNowKiB();
        const double first = bench::timeMs([&] { cache->reportMissingFrame("walk_000_40.png"); });
        printf("%-52s %10.2f us   (the index: %ld KiB)\n", "frames: the first miss (the index made)", first * 1000,
               bench::residentNowKiB() - before);
        for (Miss kind : {Miss::OneLetter, Miss::Case, Miss::Nothing}) {
            timeMisses(std::string("frames: ") + kindName(kind), runs, misses,
                       [&](size_t i) { cache->reportMissingFrame(missName(kind, i + 1, held)); });
        }
        // Frames added and taken out between misses keep the index up to date.
        timeMisses("frames: a frame added and one taken out, then a miss", runs, misses, [&](size_t i) {
            cache->addSpriteFrame(frame, "extra_" + std::to_string(i));
            cache->removeSpriteFrameByName(frameName(i % held));
            cache->addSpriteFrame(frame, frameName(i % held));
            cache->reportMissingFrame(missName(Miss::OneLetter, i, held));
        });
        cache->removeSpriteFrames();
    }

    // Armatures loaded.
    {
        auto* manager = cocostudio::ArmatureDataManager::getInstance();
        for (size_t i = 0; i < held; ++i) {
            auto* data = new cocostudio::ArmatureData();
            manager->addArmatureData("knight_" + std::to_string(i), data, "");
            data->release();
        }
        const double first = bench::timeMs([&] { manager->reportMissingArmature("knigth_first"); });
        printf("%-52s %10.2f us\n", "armatures: the first miss (the index made)", first * 1000);
        timeMisses("armatures: one letter off", runs, misses,
                   [&](size_t i) { manager->reportMissingArmature("knigth_" + std::to_string(i)); });
        cocostudio::ArmatureDataManager::destroyInstance();
    }

    // An armature's movements.
    {
        auto* animation = cocostudio::AnimationData::create();
        animation->retain();
        for (size_t i = 0; i < held; ++i) {
            auto* movement = cocostudio::MovementData::create();
            movement->name = "attack_" + std::to_string(i);
            animation->addMovement(movement);
        }
        size_t sink = 0;
        const double first = bench::timeMs([&] { sink += animation->movementIndex().hint("atack_7", "its movements", "").size(); });
        printf("%-52s %10.2f us\n", "movements: the first miss (the index made)", first * 1000);
        timeMisses("movements: one letter off", runs, misses, [&](size_t i) {
            sink += animation->movementIndex().hint("atack_" + std::to_string(i), "its movements", "").size();
        });
        animation->release();
        if (!sink) printf("(no hint)\n");
    }

    // A tile map's layers.
    {
        std::string xml = "<map version=\"1.0\" orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
                          "tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
                          "<image source=\"none.png\" width=\"8\" height=\"8\"/></tileset>";
        for (size_t i = 0; i < held; ++i)
            xml += "<layer name=\"floor_" + std::to_string(i) + "\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
        xml += "</map>";
        TMXTiledMap* map = TMXTiledMap::createWithXML(xml, "");
        if (!map) {
            printf("layers: the map of %zu layers could not be made\n", held);
        } else {
            map->retain();
            const double first = bench::timeMs([&] { map->getLayer("flor_first"); });
            printf("%-52s %10.2f us\n", "layers: the first miss (the index made)", first * 1000);
            timeMisses("layers: one letter off (getLayer)", runs, misses,
                       [&](size_t i) { map->getLayer("flor_" + std::to_string(i)); });
            timeMisses("layers: a name that is there (getLayer)", runs, misses,
                       [&](size_t i) { map->getLayer("floor_" + std::to_string((i * 7919) % held)); });
            map->release();
        }
    }
    setLogSink(previous);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "runs per figure (best and median shown)", 5},
                                          {"MISSES", "misses per run", 200}};
    int status = bench::parseArgs(argc, argv, "bench_near_names",
                                  "Times the lines about names that are not there, by the number of names held.", numbers);
    if (status >= 0) return status;
    const long runs = numbers[0].value, misses = std::min(numbers[1].value, 1000L);
    Director::getInstance();
    indexAlone(runs, misses);
    containers(runs, misses);
    return 0;
}
