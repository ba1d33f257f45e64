// The game's own data directory: its name (from config.json or the folder)
// and the writable path chosen from it, LV_WRITABLE_PATH and XDG_DATA_HOME.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "AppConfig.h"
#include "lv_game_folder.h"
#include "platform/CCFileUtils.h"

namespace {

// One row: the game's folder, the name configured for it (empty when none) and the data name
// expected.
struct NameCase {
    const char* folder;
    const char* configured;
    const char* expected;
};

TEST(GameFolder, DataNameFromConfigOrFolder) {
    // The rows show that a trailing slash is ignored, an empty configured name falls back to the
    // folder's last part, "/" and "" fall back to "game", a leading dot becomes "_"
    // ("/srv/.hidden" gives "_hidden"), and slashes, backslashes and tabs become "_".
    const NameCase cases[] = {
        {"/home/u/games/alpha", "", "alpha"},
        {"/home/u/games/alpha/", "", "alpha"},
        {"/home/u/games/alpha", "Beta: the game", "Beta: the game"},
        {"/", "", "game"},
        {"", "", "game"},
        {"/srv/.hidden", "", "_hidden"},
        {"/srv/x", "..", "_."},
        {"/srv/x", "a/b\\c", "a_b_c"},
        {"/srv/x", "tab\there", "tab_here"},
        {"relative", "", "relative"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(lv::gameDataName(c.folder, c.configured), c.expected) << c.folder << " / " << c.configured;
}

// Each test gets a fresh temporary folder as the only search path, so a config.json written there
// is the one read; both environment variables are saved and restored, and AppConfig is destroyed
// so that no earlier test's config is reused.
class GameWritablePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lv_game_folder_XXXXXX";
        // mkdtemp replaces the X's in `tmpl` in place, so the real path is read from `tmpl`
        // afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        saveEnv("LV_WRITABLE_PATH", &writable);
        saveEnv("XDG_DATA_HOME", &xdg);
        fu->setSearchPaths({root});
        fu->purgeCachedEntries();
        AppConfig::destroyInstance();
    }
    void TearDown() override {
        restoreEnv("LV_WRITABLE_PATH", writable);
        restoreEnv("XDG_DATA_HOME", xdg);
        // Cleared because choosing a path also sets it as the FileUtils writable path, which would
        // otherwise carry into later tests.
        fu->setWritablePath("");
        fu->setSearchPaths({});
        fu->purgeCachedEntries();
        AppConfig::destroyInstance();
        // A trailing slash is added, as FileUtils::removeDirectory expects.
        fu->removeDirectory(root + "/");
    }
    // A set variable is stored as "=" plus its value, so "" means unset while "=" means set but
    // empty; a value of "/a" is stored as "=/a".
    static void saveEnv(const char* name, std::string* out) {
        const char* v = getenv(name);
        *out = v ? std::string(1, '=') + v : "";
    }
    // Skips the leading "=" written by saveEnv, so "=/a" restores "/a" and "=" restores an empty
    // value.
    static void restoreEnv(const char* name, const std::string& saved) {
        if (saved.empty())
            unsetenv(name);
        else
            setenv(name, saved.c_str() + 1, 1);
    }
    // The cache purge and the AppConfig reset make the next choice read the new file.
    void writeConfig(const std::string& text) {
        FILE* f = fopen((root + "/config.json").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        fu->purgeCachedEntries();
        AppConfig::destroyInstance();
    }
    cocos2d::FileUtils* fu = cocos2d::FileUtils::getInstance();
    std::string root, writable, xdg;
};

// With only XDG_DATA_HOME set, the path is <xdg>/lumiverk/<data name>/, the folder is created, and
// it becomes FileUtils' writable path.
TEST_F(GameWritablePathTest, EachGameUnderTheUserDataDirectory) {
    unsetenv("LV_WRITABLE_PATH");
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    EXPECT_EQ(lv::chooseGameWritablePath("/games/alpha"), root + "/xdg/lumiverk/alpha/");
    EXPECT_TRUE(fu->isDirectoryExist(root + "/xdg/lumiverk/alpha"));
    EXPECT_EQ(fu->getWritablePath(), root + "/xdg/lumiverk/alpha/");
    // Choosing again (a second game in one process) starts from the user
    // data directory, not from the first game's.
    EXPECT_EQ(lv::chooseGameWritablePath("/games/beta"), root + "/xdg/lumiverk/beta/");
    writeConfig(R"({"init_cfg": {"name": "Gamma"}})");
    // The configured name "Gamma" replaces the folder's name "beta".
    EXPECT_EQ(lv::chooseGameWritablePath("/games/beta"), root + "/xdg/lumiverk/Gamma/");
}

// LV_WRITABLE_PATH is used as given plus a trailing slash, and no folder is made under
// XDG_DATA_HOME.
TEST_F(GameWritablePathTest, EnvironmentPathWins) {
    setenv("LV_WRITABLE_PATH", (root + "/mine").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    EXPECT_EQ(lv::chooseGameWritablePath("/games/alpha"), root + "/mine/");
    EXPECT_FALSE(fu->isDirectoryExist(root + "/xdg/lumiverk/alpha"));
}

} // namespace
