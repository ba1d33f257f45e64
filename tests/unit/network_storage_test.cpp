// The engine's local store on SQLite.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "storage/local-storage/LocalStorage.h"

namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lv-ls-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/jsb.sqlite";
        ASSERT_TRUE(localStorageInit(path));
    }
    void TearDown() override {
        localStorageFree();
        unlink(path.c_str());
        rmdir(dir.c_str());
    }
    std::string dir, path;
};

TEST_F(LocalStorageTest, SetGetReplaceRemove) {
    std::string v = "untouched";
    EXPECT_FALSE(localStorageGetItem("missing", &v));
    EXPECT_EQ(v, "");
    EXPECT_TRUE(localStorageSetItem("k", "1"));
    EXPECT_TRUE(localStorageSetItem("k", "2"));
    EXPECT_TRUE(localStorageGetItem("k", &v));
    EXPECT_EQ(v, "2");
    EXPECT_TRUE(localStorageSetItem("empty", ""));
    EXPECT_TRUE(localStorageGetItem("empty", &v));
    EXPECT_EQ(v, "");
    EXPECT_TRUE(localStorageRemoveItem("k"));
    EXPECT_FALSE(localStorageGetItem("k", &v));
    EXPECT_TRUE(localStorageRemoveItem("never-there"));
}

TEST_F(LocalStorageTest, ValuesComeBackByteForByte) {
    const std::string cases[] = {
        "it's \"quoted\"",
        "'); DROP TABLE data; --",
        "x' OR '1'='1",
        std::string("nul\0inside", 10),
        "h\xc3\xa9llo \xe2\x9c\x93 \xf0\x9f\x98\x80",
        std::string(100000, 'z'),
        "line\nbreak\r\n\ttab",
    };
    for (const std::string& c : cases) {
        ASSERT_TRUE(localStorageSetItem(c, c));
        std::string back;
        ASSERT_TRUE(localStorageGetItem(c, &back));
        EXPECT_EQ(back, c);
    }
    // The SQL-looking texts did nothing to the table.
    std::string back;
    EXPECT_TRUE(localStorageGetItem("it's \"quoted\"", &back));
}

TEST_F(LocalStorageTest, KeysDifferingAfterNulAreDistinct) {
    std::string a("k\0a", 3), b("k\0b", 3);
    localStorageSetItem(a, "A");
    localStorageSetItem(b, "B");
    std::string v;
    ASSERT_TRUE(localStorageGetItem(a, &v));
    EXPECT_EQ(v, "A");
    ASSERT_TRUE(localStorageGetItem(b, &v));
    EXPECT_EQ(v, "B");
    EXPECT_FALSE(localStorageGetItem("k", &v));
}

TEST_F(LocalStorageTest, SurvivesCloseAndReopen) {
    localStorageSetItem("score", "42");
    localStorageFree();
    EXPECT_FALSE(localStorageIsOpen());
    std::string v;
    EXPECT_FALSE(localStorageGetItem("score", &v)) << "nothing is read while closed";
    EXPECT_FALSE(localStorageSetItem("x", "y"));
    ASSERT_TRUE(localStorageInit(path));
    EXPECT_TRUE(localStorageGetItem("score", &v));
    EXPECT_EQ(v, "42");
}

TEST_F(LocalStorageTest, FreeTwiceAndInitAgainAreSafe) {
    localStorageFree();
    localStorageFree();
    ASSERT_TRUE(localStorageInit(path));
    ASSERT_TRUE(localStorageInit(path)); // closes the open one first
    EXPECT_TRUE(localStorageSetItem("a", "b"));
}

TEST(LocalStorageOpen, UnopenablePathFailsCleanly) {
    localStorageFree();
    EXPECT_FALSE(localStorageInit("/nonexistent-dir-lv/sub/jsb.sqlite"));
    EXPECT_FALSE(localStorageIsOpen());
    std::string v;
    EXPECT_FALSE(localStorageGetItem("a", &v));
    localStorageFree();
}

} // namespace
