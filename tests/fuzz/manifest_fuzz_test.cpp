// The asset manager's manifest reader fed truncated and mutated manifests,
// among them asset keys and search paths that try to leave the storage
// directory: a manifest is read whole or refused, never crashes, and what it
// holds once read names only paths below the storage directory and survives
// being saved and read again.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/CCAutoreleasePool.h"
#include "extensions/assets-manager/Manifest.h"
#include "reader_fuzz_support.h"

using cocos2d::extension::Manifest;
using lvfuzz::Rng;

namespace {

// The seed for every test has three assets (one compressed, one with a size) and two search paths.
// Its package URL has no trailing slash, and WholeManifestReads expects it read back with one.
const char* kManifest = R"({
  "packageUrl": "http://127.0.0.1:1/pkg",
  "remoteManifestUrl": "http://127.0.0.1:1/project.manifest",
  "remoteVersionUrl": "http://127.0.0.1:1/version.manifest",
  "version": "1.2.10", "engineVersion": "3.x",
  "assets": {
    "src/app.js": { "md5": "0123456789abcdef0123456789abcdef", "group": "1", "size": 120 },
    "res/a.png": { "md5": "fedcba9876543210fedcba9876543210", "compressed": false },
    "res/pack.zip": { "md5": "", "compressed": true, "downloadState": 2 }
  },
  "searchPaths": ["res/", "src"]
})";

// JSON edits aimed at the reader: structure characters, numbers, literals
// and path pieces that climb out of a directory.
std::string mutateManifest(const std::string& text, Rng& rng) {
    static const char* pieces[] = {"../", "/", "..", "\\", "\\u0000", "\"", "{", "}", "[", "]", ":", ",", "null",
                                   "true", "-1", "1e400", "99999999999999999999", "\"\"", " ", "."};
    std::string out = text;
    // below(5) yields 0 to 4, so there are one to five edits.
    int edits = 1 + int(rng.below(5));
    // Editing stops once an erase has emptied the text, because an empty text already occurs among
    // the truncations.
    for (int i = 0; i < edits && !out.empty(); ++i) {
        size_t at = rng.below(out.size());
        // Each edit is one of three, chosen evenly: insert a piece, erase 1 to 8 characters (erase
        // clamps at the end), or replace the whole text with the shared mutate's result.
        switch (rng.below(3)) {
        case 0: out.insert(at, pieces[rng.below(sizeof pieces / sizeof *pieces)]); break;
        case 1: out.erase(at, 1 + rng.below(8)); break;
        default: out = lvfuzz::mutate(out, rng); break;
        }
    }
    return out;
}

// Reads the text and checks what a read manifest holds.
void readAndCheck(const std::string& text, const std::string& savePath) {
    auto* m = new Manifest();
    // Whatever parseContent returns, isLoaded must report the same.
    bool ok = m->parseContent(text);
    EXPECT_EQ(ok, m->isLoaded());
    if (ok) {
        for (const auto& kv : m->getAssets()) {
            // The ASSERT leaves readAndCheck at the first unsafe key and prints that key.
            ASSERT_TRUE(Manifest::isSafeRelativePath(kv.first)) << kv.first;
            EXPECT_EQ(kv.first, kv.second.path);
        }
        for (const std::string& p : m->getSearchPaths()) ASSERT_TRUE(Manifest::isSafeRelativePath(p)) << p;
        // Diffs run both ways against the untouched seed. Their results are ignored; here only a
        // crash would fail.
        auto* original = new Manifest();
        ASSERT_TRUE(original->parseContent(kManifest));
        original->genDiff(m);
        m->genDiff(original);
        // This is a round trip: save to the temporary file, then parse it back with a fresh
        // manifest.
        ASSERT_TRUE(m->saveToFile(savePath));
        auto* back = new Manifest();
        ASSERT_TRUE(back->parse(savePath));
        EXPECT_EQ(back->getVersion(), m->getVersion());
        EXPECT_EQ(back->getSearchPaths(), m->getSearchPaths());
        EXPECT_EQ(back->getAssets().size(), m->getAssets().size());
        // An empty diff means genDiff finds no asset that differs between the reread manifest and
        // the one saved.
        EXPECT_TRUE(back->genDiff(m).empty());
        back->release();
        original->release();
    } else {
        // A refused text must leave nothing half read: no assets and no version.
        EXPECT_TRUE(m->getAssets().empty());
        EXPECT_TRUE(m->getVersion().empty());
    }
    m->release();
}

} // namespace

TEST(ManifestFuzz, WholeManifestReads) {
    auto* m = new Manifest();
    ASSERT_TRUE(m->parseContent(kManifest));
    EXPECT_TRUE(m->isVersionLoaded());
    EXPECT_EQ(m->getPackageUrl(), "http://127.0.0.1:1/pkg/");
    EXPECT_EQ(m->getVersion(), "1.2.10");
    EXPECT_EQ(m->getAssets().size(), 3u);
    EXPECT_TRUE(m->getAssets().at("res/pack.zip").compressed);
    EXPECT_EQ(m->getAssets().at("src/app.js").size, 120);
    EXPECT_EQ(m->getSearchPaths(), (std::vector<std::string>{"res/", "src"}));
    auto* v = new Manifest();
    // With true as the second argument, the test expects only the version fields: isVersionLoaded
    // holds, isLoaded does not, and no assets are read.
    ASSERT_TRUE(v->parseContent(kManifest, true));
    EXPECT_TRUE(v->isVersionLoaded());
    EXPECT_FALSE(v->isLoaded());
    EXPECT_TRUE(v->getAssets().empty());
    EXPECT_TRUE(m->versionEquals(v));
    v->release();
    m->release();
}

TEST(ManifestFuzz, PathsLeavingTheStorageAreRefused) {
    // (key, accepted)
    const std::pair<std::string, bool> keys[] = {
        {"a/b.txt", true},     {"a/./b", true},      {"..a", true},         {"a..", true},
        {"a/..b/c", true},     {"../x", false},      {"a/../../b", false},  {"/etc/passwd", false},
        {"a\\\\b", false},     {"a\\u0000b", false}, {"", false},           {"..", false},
        {"a/..", false},
    };
    // Each key is tried both as an asset key and as a search path, and both must get the same
    // verdict.
    for (const auto& [key, accepted] : keys) {
        for (const char* form : {R"({"assets": {"%s": {"md5": ""}}})", R"({"searchPaths": ["%s"]})"}) {
            std::string text = form;
            // Only the first "%s" (2 characters) is replaced.
            text.replace(text.find("%s"), 2, key);
            auto* m = new Manifest();
            EXPECT_EQ(m->parseContent(text), accepted) << text;
            m->release();
        }
    }
}

TEST(ManifestFuzz, VersionsCompareByParts) {
    // Parts compare as numbers, so 10 beats 9. "1.0" equals "1", which treats a missing part like
    // 0.
    EXPECT_GT(Manifest::compareVersions("1.10", "1.9"), 0);
    EXPECT_EQ(Manifest::compareVersions("1.0", "1"), 0);
    EXPECT_LT(Manifest::compareVersions("1.0.0", "1.0.1"), 0);
    EXPECT_LT(Manifest::compareVersions("", "0.1"), 0);
    // Non-numeric parts still order: "b" above "a". The last case has an 11-digit part and expects
    // the trailing "x" to rank higher.
    EXPECT_GT(Manifest::compareVersions("1.b", "1.a"), 0);
    EXPECT_LT(Manifest::compareVersions("1.99999999999", "1.99999999999x"), 0);
}

TEST(ManifestFuzz, TruncatedAndMutatedManifests) {
    // The process id keeps concurrent runs from sharing the file. Every readAndCheck call
    // overwrites the same path.
    std::string path = (std::filesystem::temp_directory_path() / ("lv_manifest_fuzz_" + std::to_string(getpid()) + ".json")).string();
    const std::string text = kManifest;
    // The condition is <=, so both the empty prefix and the whole text are read.
    for (size_t cut = 0; cut <= text.size(); cut += 3) readAndCheck(text.substr(0, cut), path);
    // A fixed seed gives the same 600 mutations on every run.
    Rng rng{0x3A11F357u};
    for (int i = 0; i < 600; ++i) readAndCheck(mutateManifest(text, rng), path);
    // Clearing the pool releases whatever the readers autoreleased.
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    std::remove(path.c_str());
}
