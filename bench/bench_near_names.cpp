// What the line about a name that is not there costs, with the near name it
// finds, by the number of names held: first the name index alone (what adding
// a name costs, the memory it takes, and the hint of a miss one letter off a
// name held, one off only in case, and one near nothing), among 10 to 100 000
// names like an animation's frames ("walk_017_05.png"); then each container
// the engine words such lines for, holding 100, 1 000 and 10 000 names: the
// sprite frame cache (filled by addSpriteFrame, then by a sprite sheet; its
// report of a frame not held, as createWithSpriteFrameName makes it), the
// armatures loaded, an armature's movements and a tile map's layers
// (getLayer). For each: what filling it costs per name, its first miss and
// a later one. Each time is the best and the median of RUNS runs (each on a
// container made afresh), in microseconds per name or per miss. Nothing here
// is a test.
//
//   bench_near_names [RUNS = 5] [MISSES = 200]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/CCTMXLayer.h"
#include "2d/CCTMXTiledMap.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/lv_near_names.h"
#include "renderer/CCTexture2D.h"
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

// One container's figures, each the best and median of RUNS runs, each run
// on a container made afresh: what filling it costs per name, then its
// first miss, then MISSES later misses (of names not asked for before).
struct Kind {
    std::string what;
    bench::Figures fill, first, later;
    void print(size_t held) {
        const std::string at = what + " (" + std::to_string(held) + "): ";
        fill.print((at + "filled, per name").c_str(), "us", 56);
        first.print((at + "the first miss").c_str(), "us", 56);
        later.print((at + "a later miss").c_str(), "us", 56);
    }
};

// Times fill() over a new container per run, then its first miss, then
// `misses` later ones.
template <class Fill, class FirstMiss, class LaterMiss, class Clear>
void timeKind(Kind& kind, size_t held, long runs, long misses, Fill fill, FirstMiss firstMiss, LaterMiss laterMiss,
              Clear clear) {
    size_t next = 0;
    for (long r = 0; r < runs; ++r) {
        forgetReportedNames();
        kind.fill.add(bench::timeMs(fill) * 1000.0 / double(held));
        kind.first.add(bench::timeMs(firstMiss) * 1000.0);
        kind.later.add(bench::timeMs([&] {
            for (long i = 0; i < misses; ++i) laterMiss(next++);
        }) * 1000.0 / double(misses));
        clear();
    }
    kind.print(held);
}

// A sprite sheet of `held` frames named as frameName names them.
std::string sheetOf(size_t held) {
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (size_t i = 0; i < held; ++i)
        plist += "<key>" + frameName(i) +
                 "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>"
                 "<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>";
    plist += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    return plist;
}

std::string mapOf(size_t held) {
    std::string xml = "<map version=\"1.0\" orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
                      "tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
                      "<image source=\"none.png\" width=\"8\" height=\"8\"/></tileset>";
    for (size_t i = 0; i < held; ++i)
        xml += "<layer name=\"floor_" + std::to_string(i) + "\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
    return xml + "</map>";
}

void containers(size_t held, long runs, long misses) {
    printf("--- each container holding %zu names: filling it, then the whole line of one miss\n", held);
    auto previous = setLogSink([](const std::string&) {});  // the lines go nowhere
    size_t sink = 0;

    // Sprite frames, added one by one, then from a sprite sheet.
    {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        SpriteFrame* frame = SpriteFrame::create("none.png", Rect(0, 0, 1, 1));
        frame->retain();
        std::vector<std::string> names;
        for (size_t i = 0; i < held; ++i) names.push_back(frameName(i));
        Kind added{"frames added (addSpriteFrame)"};
        timeKind(
            added, held, runs, misses, [&] { for (const std::string& name : names) cache->addSpriteFrame(frame, name); },
            [&] { cache->reportMissingFrame("walk_000_40.png"); },
            [&](size_t i) { cache->reportMissingFrame(missName(Miss(i % 3), i + 1, held)); },
            [&] { cache->removeSpriteFrames(); });
        auto* texture = new Texture2D();
        const std::string sheet = sheetOf(held);
        Kind loaded{"frames loaded (a sprite sheet)"};
        timeKind(
            loaded, held, runs, misses, [&] { cache->addSpriteFramesWithFileContent(sheet, texture); },
            [&] { cache->reportMissingFrame("walk_000_40.png"); },
            [&](size_t i) { cache->reportMissingFrame(missName(Miss(i % 3), i + 1, held)); },
            [&] { cache->removeSpriteFrames(); });
        texture->release();
        // Frames added and taken out between misses keep the index up to date.
        for (const std::string& name : names) cache->addSpriteFrame(frame, name);
        timeMisses("frames: one added, one taken out, then a miss", runs, misses, [&](size_t i) {
            cache->addSpriteFrame(frame, "extra_" + std::to_string(i));
            cache->removeSpriteFrameByName(frameName(i % held));
            cache->addSpriteFrame(frame, frameName(i % held));
            cache->reportMissingFrame(missName(Miss::OneLetter, i, held));
        });
        cache->removeSpriteFrames();
        // One stem in as many folders as names (a skin's idle.png each): a
        // miss compares the names of a stem only within the search's budget.
        for (size_t i = 0; i < held; ++i) cache->addSpriteFrame(frame, "skin" + std::to_string(i) + "/idle.png");
        timeMisses("frames of one stem in many folders", runs, misses, [&](size_t i) {
            cache->reportMissingFrame("hat" + std::to_string(i) + (i % 2 ? "/idle.png" : "/idlx.png"));
        });
        cache->removeSpriteFrames();
        frame->release();
    }

    // Armatures loaded.
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < held; ++i) names.push_back("knight_" + std::to_string(i));
        Kind armatures{"armatures"};
        timeKind(
            armatures, held, runs, misses,
            [&] {
                auto* manager = cocostudio::ArmatureDataManager::getInstance();
                for (const std::string& name : names) {
                    auto* data = new cocostudio::ArmatureData();
                    manager->addArmatureData(name, data, "");
                    data->release();
                }
            },
            [&] { cocostudio::ArmatureDataManager::getInstance()->reportMissingArmature("knigth_first"); },
            [&](size_t i) { cocostudio::ArmatureDataManager::getInstance()->reportMissingArmature("knigth_" + std::to_string(i)); },
            [&] { cocostudio::ArmatureDataManager::destroyInstance(); });
    }

    // An armature's movements.
    {
        cocostudio::AnimationData* animation = nullptr;
        Kind movements{"movements"};
        timeKind(
            movements, held, runs, misses,
            [&] {
                animation = cocostudio::AnimationData::create();
                animation->retain();
                for (size_t i = 0; i < held; ++i) {
                    auto* movement = cocostudio::MovementData::create();
                    movement->name = "attack_" + std::to_string(i);
                    animation->addMovement(movement);
                }
            },
            [&] { sink += animation->movementIndex().hint("atack_first", "its movements", "").size(); },
            [&](size_t i) { sink += animation->movementIndex().hint("atack_" + std::to_string(i), "its movements", "").size(); },
            [&] { animation->release(); });
    }

    // A tile map's layers.
    {
        const std::string xml = mapOf(held);
        TMXTiledMap* map = nullptr;
        Kind layers{"layers (getLayer)"};
        timeKind(
            layers, held, runs, misses,
            [&] {
                map = TMXTiledMap::createWithXML(xml, "");
                if (map) map->retain();
            },
            [&] { if (map) map->getLayer("flor_first"); },
            [&](size_t i) { if (map) map->getLayer("flor_" + std::to_string(i)); },
            [&] { if (map) map->release(); });
        map = TMXTiledMap::createWithXML(xml, "");
        if (map) {
            map->retain();
            timeMisses("layers: a name that is there (getLayer)", runs, misses,
                       [&](size_t i) { map->getLayer("floor_" + std::to_string((i * 7919) % held)); });
            timeMisses("layers: one renamed, then a miss (getLayer)", runs, misses, [&](size_t i) {
                if (auto* layer = map->getLayer("floor_" + std::to_string(i % held))) layer->setLayerName("floor_" + std::to_string(i % held));
                map->getLayer("flor_" + std::to_string(i));
            });
            map->release();
        }
    }
    setLogSink(previous);
    if (!sink) printf("(no hint)\n");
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
    for (size_t held : {size_t(100), size_t(1000), size_t(10000)}) containers(held, runs, misses);
    return 0;
}
