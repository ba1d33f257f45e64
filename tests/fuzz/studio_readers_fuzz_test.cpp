// The studio JSON readers fed truncated and mutated documents: armature
// files (through the data manager, from a temporary file) and action
// descriptions (through the action manager) must refuse or skip what they
// cannot read, never crash, and leave consistent records behind.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <rapidjson/document.h>

#include "base/CCAutoreleasePool.h"
#include "studio/CocoStudio.h"
#include "reader_fuzz_support.h"

using namespace cocostudio;

namespace {

// Bone "leg" names a parent that does not exist, and WholeFilesLoad expects it to end up without
// one. Displays mix plain names, a contour of arrays and objects, the armature "fz" itself and a
// particle. tweenEasing appears both as a name and as a number.
const char* kArmatureFile = R"({
  "armatures": [{ "name": "fz", "bones": [
      { "name": "body", "x": 1, "y": 2, "scale": 2, "z": 1,
        "displays": ["a.png", { "file": "b.png", "x": 1, "contour": [[0, 0], [4, 0], { "x": 0, "y": 4 }] }] },
      { "name": "arm", "parent": "body", "rotation": 5,
        "displays": ["c.png", { "armature": "fz", "rotation": 9 }, { "particle": "none.plist" }] },
      { "name": "leg", "parent": "nobody" } ] }],
  "animations": [{ "name": "fz", "movements": [
      { "name": "walk", "duration": 6, "loop": true, "events": [{ "frame": 2, "bone": "leg", "event": "step" }],
        "bones": [{ "name": "arm", "frames": [
                     { "frame": 0, "rotation": 0, "tweenEasing": "bounceInOut", "display": 1 },
                     { "frame": 3, "rotation": 90, "a": 100, "event": "e", "z": 2, "display": 2 },
                     { "frame": 6, "tween": false, "scale": 2 }] },
                  { "name": "body", "frames": [{ "frame": 2, "x": 5, "tweenEasing": 27 }, { "frame": 4, "skewX": 30 }] }] },
      { "name": "hit", "duration": 3, "loop": false, "scale": 2, "durationTo": 2,
        "bones": [{ "name": "body", "frames": [{ "frame": 0, "y": -3, "r": 10 }] }] } ] }],
  "textures": [{ "name": "fz_body" }, { "name": "fz_arm" }]
})";

// "a" carries timing fields; "b" has only a name and loop.
const char* kActionFile = R"({"actionlist": [{"name": "a", "loop": true, "unittime": 0.5, "totaltime": 2},
                                             {"name": "b", "loop": false}]})";

using lvfuzz::Rng;

// JSON-shaped edits: structural characters, digits and literals put in,
// changed or cut out.
std::string mutateJson(const std::string& text, Rng& rng) {
    std::string out = text;
    // "\\t" puts a backslash and a 't' in the pool, not a tab. "0-9" is three characters, not a
    // range. sizeof(pool) - 1 leaves out the terminating NUL.
    const char pool[] = "{}[]\":,0-9.eE \\tnull";
    int edits = 1 + int(rng.next() % 6);
    for (int i = 0; i < edits && !out.empty(); ++i) {
        // The loop guard keeps out non-empty, so the modulo never divides by zero.
        size_t at = rng.next() % out.size();
        switch (rng.next() % 3) {
        case 0: out[at] = pool[rng.next() % (sizeof(pool) - 1)]; break;
        case 1: out.erase(at, 1 + rng.next() % 8); break;
        default: out.insert(at, 1, pool[rng.next() % (sizeof(pool) - 1)]); break;
        }
    }
    return out;
}

// Loads the text as an armature file and uses what it made.
void loadArmature(const std::string& path, const std::string& text) {
    {
        // The inner scope closes the stream, so the file is complete before the data manager reads
        // it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    ArmatureDataManager* dm = ArmatureDataManager::getInstance();
    dm->addArmatureFileInfo(path);
    // The test requires an armature for every input, even the empty prefix.
    Armature* armature = Armature::create("fz");
    ASSERT_NE(armature, nullptr);
    for (const auto& kv : armature->getBoneDic()) {
        Bone* bone = kv.second;
        ASSERT_EQ(armature->getBone(bone->getBoneName()), bone);
        // Display index 1 is asked of every bone, including bones with fewer displays.
        bone->changeDisplayWithIndex(1, true);
    }
    ArmatureAnimation* animation = armature->getAnimation();
    // An empty callback makes event frames go through the callback path.
    animation->setFrameEventCallFunc([](Bone*, const std::string&, int, int) {});
    animation->playWithIndex(0);
    for (int i = 0; i < 10; ++i) armature->update(1.0f / 60);
    // "hit" is played by name and may be missing from a mutated file.
    animation->play("hit");
    for (int i = 0; i < 5; ++i) armature->update(1.0f / 60);
    // What the key frames and displays made: bounds, world poses, colliders.
    armature->getBoundingBox();
    for (const auto& kv : armature->getBoneDic()) kv.second->getWorldInfo();
    armature->updateColliders();
    // Whatever the file brought goes with it, however little that was.
    dm->removeArmatureFileInfo(path);
    ASSERT_EQ(dm->getTextureData("fz_body"), nullptr);
    // Animation and armature data are also removed by name, so the next load starts without an
    // "fz" left by an earlier file.
    dm->removeAnimationData("fz");
    dm->removeArmatureData("fz");
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

void loadActions(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // Only documents rapidjson parses reach the action manager.
    if (doc.HasParseError()) return;
    ActionManagerEx* am = ActionManagerEx::getInstance();
    // Actions are registered under "fz.json", the same name getActionByName looks them up by.
    am->initWithDictionary("fz.json", doc, nullptr);
    if (ActionObject* a = am->getActionByName("fz.json", "a")) {
        a->play();
        a->simulationActionUpdate(3);
    }
    // Released actions do not carry into the next document.
    am->releaseActions();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace

TEST(StudioReadersFuzz, WholeFilesLoad) {
    // The process id keeps concurrent runs apart.
    std::string path = (std::filesystem::temp_directory_path() / ("lv_studio_fuzz_" + std::to_string(getpid()) + ".json")).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << kArmatureFile;
    }
    ArmatureDataManager* dm = ArmatureDataManager::getInstance();
    dm->addArmatureFileInfo(path);
    ASSERT_NE(dm->getAnimationData("fz"), nullptr);
    EXPECT_EQ(dm->getAnimationData("fz")->getMovementCount(), 2);
    Armature* armature = Armature::create("fz");
    // The three bones are body, arm and leg. leg gets no parent because "nobody" names no bone.
    EXPECT_EQ(armature->getBoneDic().size(), 3);
    EXPECT_EQ(armature->getBone("arm")->getParentBone(), armature->getBone("body"));
    EXPECT_EQ(armature->getBone("leg")->getParentBone(), nullptr);
    EXPECT_NE(dm->getTextureData("fz_body"), nullptr);
    // Removing the file info alone is expected to drop its animation and texture data.
    dm->removeArmatureFileInfo(path);
    EXPECT_EQ(dm->getAnimationData("fz"), nullptr);
    EXPECT_EQ(dm->getTextureData("fz_body"), nullptr);
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    std::remove(path.c_str());
}

TEST(StudioReadersFuzz, TruncatedAndMutatedArmatureFiles) {
    std::string path = (std::filesystem::temp_directory_path() / ("lv_studio_fuzz_cut_" + std::to_string(getpid()) + ".json")).string();
    const std::string text = kArmatureFile;
    // The condition is <, so every fifth prefix is read, the empty one included and the whole text
    // left out.
    for (size_t cut = 0; cut < text.size(); cut += 5) loadArmature(path, text.substr(0, cut));
    // A fixed seed gives the same 300 mutations on every run.
    Rng rng{0x5EED17u};
    for (int i = 0; i < 300; ++i) loadArmature(path, mutateJson(text, rng));
    std::remove(path.c_str());
}

TEST(StudioReadersFuzz, TruncatedAndMutatedActionDescriptions) {
    const std::string text = kActionFile;
    // Every third prefix is read, then 400 seeded mutations.
    for (size_t cut = 0; cut < text.size(); cut += 3) loadActions(text.substr(0, cut));
    Rng rng{0xAC710Eu};
    for (int i = 0; i < 400; ++i) loadActions(mutateJson(text, rng));
}
