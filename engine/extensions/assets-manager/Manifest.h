#pragma once
// A manifest of the asset manager: a JSON document naming where a package
// lives and what it holds.
//
//   { "packageUrl": "http://host/pkg/",          assets are fetched from here + key
//     "remoteManifestUrl": "http://host/project.manifest",
//     "remoteVersionUrl": "http://host/version.manifest",
//     "version": "1.0.2", "engineVersion": "3.x",
//     "assets": { "res/a.png": { "md5": "<32 hex>", "compressed": false,
//                                "group": "1", "size": 1234 } },
//     "searchPaths": ["res/"] }
//
// A version file holds the first five keys only. Every key is optional; a
// value of the wrong kind counts as absent. Asset keys and search paths are
// relative paths below the storage directory: a manifest naming an absolute
// path, a ".." component, a backslash or a NUL is refused as a whole (it
// comes from the network and must not direct writes elsewhere).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CCRef.h"

namespace cocos2d {
namespace extension {

class Manifest : public Ref {
public:
    enum class DownloadState { UNSTARTED = 0, DOWNLOADING = 1, SUCCESSED = 2 };
    struct Asset {
        std::string md5;
        std::string path;  // the key
        bool compressed = false;
        std::string group;
        long size = -1;  // bytes, when the manifest gives them
        DownloadState downloadState = DownloadState::UNSTARTED;
    };
    enum class DiffType { ADDED, DELETED, MODIFIED };
    struct AssetDiff {
        Asset asset;
        DiffType type;
    };

    // What a manifest file holds, as plain data: read on any thread, then
    // handed to a Manifest on the main thread (adopt).
    struct Content {
        bool versionLoaded = false;
        bool loaded = false;
        std::string packageUrl;
        std::string remoteManifestUrl;
        std::string remoteVersionUrl;
        std::string version;
        std::string engineVersion;
        std::map<std::string, Asset> assets;
        std::vector<std::string> searchPaths;
    };

    // Writes a manifest as saveToFile does, a bounded number of assets a
    // step, so that a long one is spread over frames. The manifest must stay
    // alive, with the same assets, until the writer is done.
    class Writer {
    public:
        explicit Writer(const Manifest* manifest);
        ~Writer();
        // Writes up to `assets` more assets; true once the document is whole.
        bool step(size_t assets);
        // Writes the document (once whole) to the file; false when it
        // cannot be written.
        bool save(const std::string& fullPath) const;
        // The same, up to `bytes` more a call: true once done, with *ok
        // telling whether the file was written.
        bool saveSome(const std::string& fullPath, size_t bytes, bool* ok);

    private:
        struct State;
        std::unique_ptr<State> _s;
    };

    Manifest() {}
    ~Manifest() override {}

    // Reads the whole manifest from a file (a path the file utilities
    // resolve); false (and nothing loaded) when it is missing or refused.
    bool parse(const std::string& path);
    // Reads only the version part of a file.
    bool parseVersion(const std::string& path);
    // The same from text in memory.
    bool parseContent(const std::string& json, bool versionOnly = false);

    // Reads text into `out` without touching any engine object, so any
    // thread may call it. False when the text is no manifest; `refusal` then
    // tells a refused path (empty for text that is no JSON object).
    static bool readContent(const std::string& json, bool versionOnly, Content* out, std::string* refusal);
    // The same from a file given by its full path, read with plain file
    // reads (not the file utilities, which belong to the main thread).
    static bool readFile(const std::string& fullPath, bool versionOnly, Content* out, std::string* refusal);
    // Takes what `content` holds (left empty): main thread.
    void adopt(Content& content);

    bool isVersionLoaded() const { return _content.versionLoaded; }
    bool isLoaded() const { return _content.loaded; }

    const std::string& getPackageUrl() const { return _content.packageUrl; }
    const std::string& getManifestFileUrl() const { return _content.remoteManifestUrl; }
    const std::string& getVersionFileUrl() const { return _content.remoteVersionUrl; }
    const std::string& getVersion() const { return _content.version; }
    const std::string& getEngineVersion() const { return _content.engineVersion; }
    std::vector<std::string> getSearchPaths() const { return _content.searchPaths; }
    const std::map<std::string, Asset>& getAssets() const { return _content.assets; }

    bool versionEquals(const Manifest* other) const;
    // What changes from this manifest to `other`: assets new in it, gone
    // from it, or with another MD5 (or, without MD5s, another size).
    std::map<std::string, AssetDiff> genDiff(const Manifest* other) const;
    void setAssetDownloadState(const std::string& key, DownloadState state);

    // Writes the manifest as JSON (download states included); false when
    // the file cannot be written.
    bool saveToFile(const std::string& fullPath) const;

    // True for a non-empty relative path that stays below its root.
    static bool isSafeRelativePath(const std::string& path);
    // Compares dotted versions part by part, numerically where both parts
    // are numbers ("1.10" > "1.9"); <0, 0 or >0.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    void clear();

    Content _content;
};

} // namespace extension
} // namespace cocos2d
