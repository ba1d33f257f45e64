// The armature data manager's records per armature file: what a file brings
// (armatures, animations, textures, its sprite sheet) is forgotten with it,
// data added without a file stays, and a second file keeps its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "2d/CCSpriteFrameCache.h"
#include "studio/CocoStudio.h"

using namespace cocostudio;

namespace {

// The temporary ofstream is flushed and closed at the end of its statement, so the file is
// complete before the path is returned.
std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

// Three texture entries, the last with no name, to check that an unnamed entry is skipped rather
// than stored under an empty name.
const char* kHero = R"({
  "armatures": [{ "name": "hero", "bones": [{ "name": "body" }] }],
  "animations": [{ "name": "hero", "movements": [{ "name": "walk", "duration": 4 }] }],
  "textures": [{ "name": "hero_body" }, { "name": "hero_arm" }, { "nameless": 1 }]
})";

// A second file with its own armature and texture, so removing the first can be checked against
// it.
const char* kCoin = R"({
  "armatures": [{ "name": "coin" }],
  "textures": [{ "name": "coin_face" }]
})";

} // namespace

TEST(EngineStudioFiles, RemovingAFileForgetsWhatItBrought) {
    // The manager is a shared instance; destroyInstance at the end keeps what this test loaded
    // from reaching later tests.
    ArmatureDataManager* dm = ArmatureDataManager::getInstance();
    std::string hero = writeFile("studio_hero.json", kHero);
    std::string coin = writeFile("studio_coin.json", kCoin);
    dm->addArmatureFileInfo(hero);
    dm->addArmatureFileInfo(coin);
    AnimationData* own = AnimationData::create();
    // Given with an empty file path, so no file's removal takes it away.
    dm->addAnimationData("own", own, "");

    ASSERT_NE(dm->getArmatureData("hero"), nullptr);
    ASSERT_NE(dm->getAnimationData("hero"), nullptr);
    ASSERT_NE(dm->getTextureData("hero_body"), nullptr);
    EXPECT_EQ(dm->getTextureData("hero_arm")->name, "hero_arm");
    EXPECT_EQ(dm->getTextureData(""), nullptr) << "an entry without a name is skipped";

    dm->removeArmatureFileInfo(hero);
    EXPECT_EQ(dm->getArmatureData("hero"), nullptr);
    EXPECT_EQ(dm->getAnimationData("hero"), nullptr);
    EXPECT_EQ(dm->getTextureData("hero_body"), nullptr);
    EXPECT_EQ(dm->getTextureData("hero_arm"), nullptr);
    EXPECT_NE(dm->getArmatureData("coin"), nullptr) << "another file keeps its data";
    EXPECT_NE(dm->getTextureData("coin_face"), nullptr);
    EXPECT_EQ(dm->getAnimationData("own"), own) << "data added without a file stays";

    // Removing a file already removed must change nothing; coin is then removed to show its
    // texture goes only with its own file.
    dm->removeArmatureFileInfo(hero);  // a second time: nothing left to forget
    dm->removeArmatureFileInfo(coin);
    EXPECT_EQ(dm->getTextureData("coin_face"), nullptr);
    dm->addArmatureFileInfo(hero);
    EXPECT_NE(dm->getArmatureData("hero"), nullptr) << "a removed file can be read again";
    ArmatureDataManager::destroyInstance();
    // The temporary files are deleted once the manager no longer needs them.
    std::remove(hero.c_str());
    std::remove(coin.c_str());
}
