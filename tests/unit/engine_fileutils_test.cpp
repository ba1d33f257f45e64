// File utilities on a scratch directory: lookup order, cache, reading, writing, writable path.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "cocos2d.h"

using namespace cocos2d;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the six X's in place, so the template has to be a writable array rather
        // than a string literal; its null return means no scratch directory exists.
        char tmpl[] = "/tmp/lv_fileutils_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = std::string(tmpl) + "/";
        // Destroying the singleton before fetching it drops any search paths, cached lookups and
        // lookup dictionary left by an earlier test.
        FileUtils::destroyInstance();
        fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(root + "res");
        ASSERT_TRUE(fu->createDirectory(root + "res"));
    }
    void TearDown() override {
        fu->removeDirectory(root);
        FileUtils::destroyInstance();
        // The variable is cleared so a writable path set by one test cannot steer later ones.
        unsetenv("LV_WRITABLE_PATH");
    }
    // The path is relative to the scratch root, and the parent is created first because writing
    // into a missing directory fails; for example, "b/hd/w.txt" creates root + "b/hd" and then
    // writes the file.
    void put(const std::string& rel, const std::string& text) {
        std::string full = root + rel;
        ASSERT_TRUE(fu->createDirectory(full.substr(0, full.find_last_of('/'))));
        ASSERT_TRUE(fu->writeStringToFile(text, full));
    }
    std::string root;
    FileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, SearchPathOrderResolutionsAndCache) {
    put("a/x.txt", "from a");
    put("b/x.txt", "from b");
    put("b/y.txt", "only b");
    put("res/x.txt", "from root");
    put("res/z.txt", "root only");
    put("b/hd/w.txt", "hd w");
    put("b/w.txt", "plain w");

    // With no search paths, the resource root is searched.
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), root + "res/x.txt");
    // Purging drops the cached res/x.txt result so the lookups below are decided by the new search
    // paths.
    fu->purgeCachedEntries();
    fu->setSearchPaths({root + "a", root + "b"});
    // The resource root is always appended as the last search path, with a trailing slash added.
    EXPECT_EQ(fu->getSearchPaths().back(), root + "res/");
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), root + "a/x.txt");
    EXPECT_EQ(fu->fullPathForFilename("y.txt"), root + "b/y.txt");
    EXPECT_EQ(fu->fullPathForFilename("z.txt"), root + "res/z.txt");
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename(""), "");
    // Absolute paths are taken as they are.
    EXPECT_EQ(fu->fullPathForFilename(root + "b/x.txt"), root + "b/x.txt");

    // Adding at the front wins; at the back comes before the resource root.
    fu->addSearchPath(root + "b", true);
    // The front entry b now comes before a, so x.txt resolves under b even though a also has it.
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), root + "b/x.txt");
    fu->setSearchPaths({});
    // A relative search path is joined to the resource root without being normalised, which is why
    // the results keep "res/../b".
    fu->addSearchPath("../b");  // relative to the resource root
    EXPECT_EQ(fu->fullPathForFilename("y.txt"), root + "res/../b/y.txt");
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), root + "res/../b/x.txt");

    // Resolution directories are tried inside each search path, in order.
    fu->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(fu->fullPathForFilename("w.txt"), root + "res/../b/hd/w.txt");
    // The set order comes back with a trailing slash on each entry and an empty entry appended, so
    // a file outside any resolution directory is still found.
    EXPECT_EQ(fu->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    fu->setSearchResolutionsOrder({""});
    EXPECT_EQ(fu->fullPathForFilename("w.txt"), root + "res/../b/w.txt");

    // Found paths are cached until purged, even after the file goes.
    EXPECT_EQ(fu->getStringFromFile("y.txt"), "only b");
    ASSERT_TRUE(fu->removeFile(root + "b/y.txt"));
    // The earlier lookup cached this path by name, so it is still returned after the file is gone
    // until the cache is purged.
    EXPECT_EQ(fu->fullPathForFilename("y.txt"), root + "res/../b/y.txt");
    fu->purgeCachedEntries();
    EXPECT_EQ(fu->fullPathForFilename("y.txt"), "");
    EXPECT_FALSE(fu->isFileExist("y.txt"));
    EXPECT_TRUE(fu->isFileExist("x.txt"));
    EXPECT_TRUE(fu->isFileExist(root + "a/x.txt"));
    // The file-existence check rejects directories.
    EXPECT_FALSE(fu->isFileExist(root + "a"));  // a directory is no file

    // A lookup dictionary renames before searching.
    ValueMap lookup;
    lookup["alias.txt"] = Value("x.txt");
    fu->setFilenameLookupDictionary(lookup);
    // alias.txt is renamed to x.txt, which the only search path, "../b", resolves to b's copy.
    EXPECT_EQ(fu->getStringFromFile("alias.txt"), "from b");
    ValueMap lookupFile;
    ValueMap names;
    names["other.txt"] = Value("z.txt");
    lookupFile["filenames"] = Value(names);
    ASSERT_TRUE(fu->writeToFile(lookupFile, root + "res/lookup.plist"));
    // Loading reads the "filenames" dictionary from the plist and replaces the one set above, so
    // alias.txt stops resolving.
    fu->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(fu->getStringFromFile("other.txt"), "root only");
    EXPECT_EQ(fu->fullPathForFilename("alias.txt"), "");  // replaced
}

TEST_F(FileUtilsTest, ReadWriteTextAndBinary) {
    // The length argument is needed because of the embedded NUL; without it the string would end
    // after "a".
    std::string binary("a\0b\xff\n\r", 6);
    Data d;
    d.copy(reinterpret_cast<const unsigned char*>(binary.data()), ssize_t(binary.size()));
    ASSERT_TRUE(fu->writeDataToFile(d, root + "res/bin.dat"));
    Data back = fu->getDataFromFile("bin.dat");
    ASSERT_EQ(back.getSize(), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.getBytes()), 6), binary);
    EXPECT_EQ(fu->getFileSize("bin.dat"), 6);
    EXPECT_EQ(fu->getFileSize(root + "res/bin.dat"), 6);
    EXPECT_EQ(fu->getFileSize("nope"), -1);

    ssize_t size = -1;
    unsigned char* raw = fu->getFileData("bin.dat", "rb", &size);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(size, 6);
    // The buffer from getFileData is released by the caller with free.
    free(raw);
    // The size starts at a non-zero value to show that a failed read resets it to 0.
    size = 99;
    EXPECT_EQ(fu->getFileData("nope", "rb", &size), nullptr);
    EXPECT_EQ(size, 0);

    // UTF-8 text goes through unchanged; an empty file reads as nothing.
    ASSERT_TRUE(fu->writeStringToFile("h\xC3\xA9llo\n", root + "res/t.txt"));
    EXPECT_EQ(fu->getStringFromFile("t.txt"), "h\xC3\xA9llo\n");
    ASSERT_TRUE(fu->writeStringToFile("", root + "res/empty.txt"));
    EXPECT_TRUE(fu->isFileExist("empty.txt"));
    EXPECT_EQ(fu->getStringFromFile("empty.txt"), "");
    // An empty file reads as null Data, the same as a missing one.
    EXPECT_TRUE(fu->getDataFromFile("empty.txt").isNull());
    EXPECT_TRUE(fu->getDataFromFile("missing").isNull());

    // Writing into a directory that does not exist fails.
    EXPECT_FALSE(fu->writeStringToFile("x", root + "no/such/dir/f.txt"));

    // The rename takes a directory plus old and new names; the purge that follows drops the cached
    // path of t.txt.
    ASSERT_TRUE(fu->renameFile(root + "res", "t.txt", "u.txt"));
    fu->purgeCachedEntries();
    EXPECT_FALSE(fu->isFileExist("t.txt"));
    EXPECT_EQ(fu->getStringFromFile("u.txt"), "h\xC3\xA9llo\n");
}

TEST_F(FileUtilsTest, DirectoriesCreateRecursivelyAndRemoveWholly) {
    std::string deep = root + "d1/d2/d3";
    EXPECT_FALSE(fu->isDirectoryExist(deep));
    EXPECT_TRUE(fu->createDirectory(deep));
    EXPECT_TRUE(fu->isDirectoryExist(root + "d1"));
    EXPECT_TRUE(fu->isDirectoryExist(deep));
    // Creating a directory that already exists, even with a trailing slash, still reports success.
    EXPECT_TRUE(fu->createDirectory(deep + "/"));  // already there
    put("d1/d2/file.txt", "x");
    // A symbolic link inside is removed, not followed.
    put("keep/precious.txt", "keep me");
    // The link points outside d1; removing d1 must delete the link itself and leave
    // keep/precious.txt untouched.
    ASSERT_EQ(symlink((root + "keep").c_str(), (root + "d1/link").c_str()), 0);
    EXPECT_TRUE(fu->removeDirectory(root + "d1"));
    EXPECT_FALSE(fu->isDirectoryExist(root + "d1"));
    EXPECT_EQ(fu->getStringFromFile(root + "keep/precious.txt"), "keep me");
    // Removing a directory that no longer exists fails.
    EXPECT_FALSE(fu->removeDirectory(root + "d1"));
    // Relative directories are found through the search paths.
    ASSERT_TRUE(fu->createDirectory(root + "res/sub"));
    EXPECT_TRUE(fu->isDirectoryExist("sub"));
    EXPECT_FALSE(fu->isDirectoryExist("nosub"));
}

TEST_F(FileUtilsTest, WritablePathFromEnvironmentCreatedOnDemand) {
    std::string w = root + "writable/inner";
    setenv("LV_WRITABLE_PATH", w.c_str(), 1);
    // The directory named by the environment gets a trailing slash and is created when the path is
    // asked for.
    EXPECT_EQ(fu->getWritablePath(), w + "/");
    EXPECT_TRUE(fu->isDirectoryExist(w));
    // An explicit path wins over the environment.
    fu->setWritablePath(root + "explicit");
    EXPECT_EQ(fu->getWritablePath(), root + "explicit/");
    // An empty explicit path clears the override, so the fallback below becomes the source again.
    fu->setWritablePath("");
    unsetenv("LV_WRITABLE_PATH");
    // The previous XDG_DATA_HOME is saved so the test can restore it afterwards.
    std::string xdgBefore = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (root + "xdg").c_str(), 1);
    // Under XDG_DATA_HOME, the writable path is a fixed application subdirectory with a trailing
    // slash.
    EXPECT_EQ(fu->getWritablePath(), root + "xdg/lumiverk/");
    if (xdgBefore.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1);
}

TEST_F(FileUtilsTest, PlistWriteAndReadBack) {
    ValueMap m;
    // The text holds XML special characters, so the writer has to escape them and the reader has
    // to unescape them.
    m["name"] = Value("a<b & c>");
    m["count"] = Value(3);
    m["ratio"] = Value(0.1);
    m["on"] = Value(true);
    m["list"] = Value(ValueVector{Value(1), Value("two"), Value(ValueMap())});
    ValueMap inner;
    inner["k"] = Value(false);
    m["inner"] = Value(inner);
    std::string path = root + "res/out.plist";
    ASSERT_TRUE(fu->writeToFile(m, path));
    std::string text = fu->getStringFromFile(path);
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(text.find("<string>a&lt;b &amp; c&gt;</string>"), std::string::npos);

    ValueMap back = fu->getValueMapFromFile("out.plist");
    EXPECT_EQ(back.at("name").asString(), "a<b & c>");
    EXPECT_EQ(back.at("count").asInt(), 3);
    // 0.1 is written as text and parsed back, so the comparison allows floating-point rounding.
    EXPECT_DOUBLE_EQ(back.at("ratio").asDouble(), 0.1);
    EXPECT_TRUE(back.at("on").asBool());
    ASSERT_EQ(back.at("list").asValueVector().size(), 3u);
    EXPECT_EQ(back.at("list").asValueVector()[1].asString(), "two");
    // An empty map inside an array keeps its MAP type after the round trip.
    EXPECT_EQ(back.at("list").asValueVector()[2].getType(), Value::Type::MAP);
    EXPECT_FALSE(back.at("inner").asValueMap().at("k").asBool());

    // An empty map is an empty dictionary.
    ASSERT_TRUE(fu->writeToFile(ValueMap(), root + "res/empty.plist"));
    EXPECT_NE(fu->getStringFromFile("empty.plist").find("<dict/>"), std::string::npos);
    EXPECT_TRUE(fu->getValueMapFromFile("empty.plist").empty());
    // Broken XML gives nothing.
    put("res/bad.plist", "<plist><dict><key>a</key>");
    EXPECT_TRUE(fu->getValueMapFromFile("bad.plist").empty());

    // A top-level array is written with the vector writer and read back with the vector reader.
    ASSERT_TRUE(fu->writeValueVectorToFile(ValueVector{Value(1.5), Value("x")}, root + "res/v.plist"));
    ValueVector vec = fu->getValueVectorFromFile("v.plist");
    ASSERT_EQ(vec.size(), 2u);
    EXPECT_DOUBLE_EQ(vec[0].asDouble(), 1.5);
}

} // namespace
