// The config.json reader: defaults, the rules for each key, unreadable files.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

#include "AppConfig.h"
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

namespace {

// Fixture in which each test reads config.json from its own new temporary directory, the only
// search path, through a fresh AppConfig, with every log line collected in logLines.
class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lv_app_config_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        cocos2d::FileUtils::getInstance()->setSearchPaths({dir});
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
        // Dropping the instance makes the next getInstance read this test's directory rather than
        // reuse a config built in an earlier test.
        AppConfig::destroyInstance();
        // The sink captures this fixture, so TearDown must put the previous sink back before the
        // fixture is gone.
        previousSink = cocos2d::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        AppConfig::destroyInstance();
        cocos2d::setLogSink(previousSink);
        unlink((dir + "/config.json").c_str());
        // rmdir succeeds only on an empty directory, and config.json is the only file these tests
        // write into it.
        rmdir(dir.c_str());
        cocos2d::FileUtils::getInstance()->setSearchPaths({});
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }
    void writeConfig(const std::string& text) {
        FILE* f = fopen((dir + "/config.json").c_str(), "wb");
        // An ASSERT in a void helper returns only from the helper, and the calling test goes on.
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        // Purging after each write keeps FileUtils from answering with a lookup cached before the
        // file existed or changed.
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }
    // The values a missing or unusable config must give: 960 by 640, landscape, not on top, ports
    // 6050, 6060 and 5086, no screen sizes.
    static void expectDefaults(AppConfig* c) {
        EXPECT_EQ(c->getViewName(), "VurivIdudadirud");
        EXPECT_EQ(c->getEntryFile(), "main.js");
        EXPECT_EQ(c->getInitialViewSize().width, 960.0f);
        EXPECT_EQ(c->getInitialViewSize().height, 640.0f);
        EXPECT_TRUE(c->isLandscape());
        EXPECT_FALSE(c->isWindowTop());
        EXPECT_EQ(c->getConsolePort(), 6050);
        EXPECT_EQ(c->getUploadPort(), 6060);
        EXPECT_EQ(c->getDebugPort(), 5086);
        EXPECT_EQ(c->getDebugAddress(), "127.0.0.1");
        EXPECT_EQ(c->getScreenSizeCount(), 0);
    }

    std::string dir;
    std::vector<std::string> logLines;
    cocos2d::LogSink previousSink;
};

// With no config.json the defaults come without a log line, unlike text that fails to parse.
TEST_F(AppConfigTest, NoFileGivesDefaultsSilently) {
    expectDefaults(AppConfig::getInstance());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(AppConfigTest, ReadsEveryKey) {
    writeConfig(R"({"init_cfg": {"width": 1024, "height": 768, "name": "Game", "isLandscape": false,
                    "entry": "start.js", "consolePort": 7001, "debugPort": 7000, "uploadPort": 7002,
                    "isWindowTop": true, "debugAddress": "0.0.0.0"}})");
    AppConfig* c = AppConfig::getInstance();
    EXPECT_EQ(c->getInitialViewSize().width, 1024.0f);
    EXPECT_EQ(c->getInitialViewSize().height, 768.0f);
    EXPECT_EQ(c->getViewName(), "Game");
    EXPECT_FALSE(c->isLandscape());
    EXPECT_EQ(c->getEntryFile(), "start.js");
    EXPECT_EQ(c->getConsolePort(), 7001);
    EXPECT_EQ(c->getDebugPort(), 7000);
    EXPECT_EQ(c->getUploadPort(), 7002);
    EXPECT_TRUE(c->isWindowTop());
    EXPECT_EQ(c->getDebugAddress(), "0.0.0.0");
}

TEST_F(AppConfigTest, SizeKeepsWidthNotSmallerThanHeight) {
    // 640 by 960 comes back as 960 by 640, because the larger side is kept as the width.
    writeConfig(R"({"init_cfg": {"width": 640, "height": 960}})");
    EXPECT_EQ(AppConfig::getInstance()->getInitialViewSize().width, 960.0f);
    EXPECT_EQ(AppConfig::getInstance()->getInitialViewSize().height, 640.0f);
}

// A missing key, a string, a negative or a fractional value leaves both sides at 960 by 640, even
// when the other key is valid.
TEST_F(AppConfigTest, SizeNeedsBothKeysAsWholeNumbers) {
    const char* cases[] = {
        R"({"init_cfg": {"width": 1200}})",
        R"({"init_cfg": {"height": 1200}})",
        R"({"init_cfg": {"width": "1200", "height": 700}})",
        R"({"init_cfg": {"width": -1200, "height": 700}})",
        R"({"init_cfg": {"width": 1200.5, "height": 700}})",
    };
    for (const char* text : cases) {
        writeConfig(text);
        // Each case reads its own file only because the instance is dropped before getInstance.
        AppConfig::destroyInstance();
        EXPECT_EQ(AppConfig::getInstance()->getInitialViewSize().width, 960.0f) << text;
        EXPECT_EQ(AppConfig::getInstance()->getInitialViewSize().height, 640.0f) << text;
    }
}

TEST_F(AppConfigTest, PortsOutsideTheRangeGiveDefaults) {
    struct Case { const char* value; int32_t expected; };
    // Only whole numbers from 1 to 65535 are taken, so 1 and 65535 stay; 0, -5, 65536, a string,
    // 7000.5 and null give 6050.
    const Case cases[] = {{"0", 6050}, {"-5", 6050}, {"1", 1}, {"65535", 65535}, {"65536", 6050},
                          {"\"7000\"", 6050}, {"7000.5", 6050}, {"null", 6050}};
    for (const Case& c : cases) {
        writeConfig(std::string(R"({"init_cfg": {"consolePort": )") + c.value + "}}");
        AppConfig::destroyInstance();
        EXPECT_EQ(AppConfig::getInstance()->getConsolePort(), c.expected) << c.value;
        // A bad consolePort leaves the other ports at their defaults.
        EXPECT_EQ(AppConfig::getInstance()->getDebugPort(), 5086) << c.value;
    }
    writeConfig(R"({"init_cfg": {"debugPort": 0, "uploadPort": -1}})");
    AppConfig::destroyInstance();
    EXPECT_EQ(AppConfig::getInstance()->getDebugPort(), 5086);
    EXPECT_EQ(AppConfig::getInstance()->getUploadPort(), 6060);
}

TEST_F(AppConfigTest, WrongTypesKeepDefaults) {
    writeConfig(R"({"init_cfg": {"name": 5, "entry": false, "isLandscape": 0, "isWindowTop": "yes",
                    "debugAddress": 1}})");
    expectDefaults(AppConfig::getInstance());
    // Roots that are not objects, an init_cfg that is not an object and a simulator_screen_size
    // that is not an array all give defaults without a log line.
    const char* roots[] = {"[1, 2, 3]", "\"text\"", "42", R"({"init_cfg": [1]})", R"({"init_cfg": "x"})",
                           R"({"simulator_screen_size": {"title": "a", "width": 1, "height": 2}})"};
    for (const char* text : roots) {
        writeConfig(text);
        AppConfig::destroyInstance();
        expectDefaults(AppConfig::getInstance());
    }
    EXPECT_TRUE(logLines.empty());
}

// An entry needs a string title, a width and a height. "no height", the bare 5 and the numeric
// title are dropped, so three remain in file order.
TEST_F(AppConfigTest, ScreenSizeListKeepsCompleteEntriesInOrder) {
    writeConfig(R"({"simulator_screen_size": [
        {"title": "iPhone", "width": 640, "height": 960},
        {"title": "no height", "width": 1},
        {"title": "iPad", "width": 768, "height": 1024},
        5,
        {"title": 7, "width": 1, "height": 2},
        {"title": "negative", "width": -3, "height": 4}]})");
    AppConfig* c = AppConfig::getInstance();
    ASSERT_EQ(c->getScreenSizeCount(), 3);
    EXPECT_EQ(c->getScreenSize(0).title, "iPhone");
    EXPECT_EQ(c->getScreenSize(0).width, 640);
    EXPECT_EQ(c->getScreenSize(0).height, 960);
    EXPECT_EQ(c->getScreenSize(1).title, "iPad");
    EXPECT_EQ(c->getScreenSize(2).title, "negative");
    // Negative sizes are kept here, unlike the width and height of init_cfg.
    EXPECT_EQ(c->getScreenSize(2).width, -3);
    EXPECT_THROW(c->getScreenSize(3), std::out_of_range);
    EXPECT_THROW(c->getScreenSize(-1), std::out_of_range);
}

TEST_F(AppConfigTest, TextThatDoesNotParseIsLogged) {
    // A trailing comma and text of only whitespace both fail to parse.
    for (const char* text : {"{\"init_cfg\": {\"name\": \"x\",}", "   \n"}) {
        logLines.clear();
        writeConfig(text);
        AppConfig::destroyInstance();
        expectDefaults(AppConfig::getInstance());
        ASSERT_EQ(logLines.size(), 1u) << text;
        std::string full = dir + "/config.json";
        // rfind with position 0 is a starts-with test: the one line names the full path, and a
        // nonempty reason must follow the prefix.
        EXPECT_EQ(logLines[0].rfind("read json file " + full + " failed because of ", 0), 0u) << logLines[0];
        EXPECT_GT(logLines[0].size(), std::string("read json file " + full + " failed because of ").size());
    }
}

// The instance keeps what it read, so rewriting the file changes nothing until destroyInstance
// forces a new read.
TEST_F(AppConfigTest, FileIsReadOncePerInstance) {
    writeConfig(R"({"init_cfg": {"name": "First"}})");
    AppConfig* c = AppConfig::getInstance();
    EXPECT_EQ(c->getViewName(), "First");
    writeConfig(R"({"init_cfg": {"name": "Second"}})");
    EXPECT_EQ(AppConfig::getInstance()->getViewName(), "First");
    AppConfig::destroyInstance();
    EXPECT_EQ(AppConfig::getInstance()->getViewName(), "Second");
}

TEST_F(AppConfigTest, TextStopsAtTheFirstNul) {
    writeConfig(R"({"init_cfg": {"name": "ab\u0000cd", "entry": "e.js\u0000x"}})");
    EXPECT_EQ(AppConfig::getInstance()->getViewName(), "ab");
    EXPECT_EQ(AppConfig::getInstance()->getEntryFile(), "e.js");
}

} // namespace
