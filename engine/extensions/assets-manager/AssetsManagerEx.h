#pragma once
// The asset manager: keeps a game's files up to date from a remote package.
//
// It starts from a local manifest (a file the file utilities find) and a
// storage directory. A manifest saved there by an earlier update
// ("project.manifest") replaces the local one when its version is not older,
// and its search paths are put in front at once. checkUpdate fetches the
// remote version file (else the remote manifest) and tells whether the
// version differs; update goes on to fetch the remote manifest and every
// asset added or changed in it, each into the storage directory under its
// key, verified against its MD5. Assets that failed stay listed and
// downloadFailedAssets fetches them again; an update that ended with failures
// leaves its manifest with the assets' download states in the storage
// ("project.manifest.temp"), so that a later manager updating to the same
// version fetches only what is still missing. After a complete update the
// remote manifest is saved as the new local one, removed assets are deleted,
// and the storage directory with the manifest's search paths goes in front
// of the file utilities' search paths.
//
// An asset is fetched beside its place, as "<key>.download" (the downloader
// writes it under "<key>.download.<n>.tmp" first), and moved in once its MD5
// is right. A run that ended mid-transfer (the program was killed) leaves
// such part files; when the version file or the manifest of an update is
// read next, the part files of the manager's own files and of the manifest's
// assets are removed from the storage (on the reading thread), except those
// another manager of the process is writing now. Other files stay.
//
// Transfers run on the network's HTTP thread (Downloader); every step and event
// happens on the main thread, in the director's loop, one file at a time.
// While a transfer is in flight the manager keeps itself alive. A fetched
// version file or manifest is read on a worker thread of its own into plain
// data (Manifest::Content), which the main thread picks up on a later frame;
// the worker never touches the manager, and a manager that ends meanwhile
// drops what it read. Comparing the manifests, and saving a manifest, are
// spread over frames too, so that a manifest of many assets takes no long
// frame; a manifest is saved beside its place and moved in once whole.
//
// A director reset (a restart of the game) stops every manager alive then:
// its transfers are cancelled (their partial files removed), a read under
// way is dropped, no step of its update runs again and it sends no event.
// From then on it writes nothing into its storage (no asset, no manifest,
// no version file) and every request to it is ignored; what it had
// installed before stays.
//
// The storage path is relative to the writable path, or an absolute path
// inside it; one that names a ".." component (or lies elsewhere), and the
// writable path itself (which holds the game's store), are refused, and such
// a manager reports ERROR_NO_LOCAL_MANIFEST to every request. Only a remote
// version newer than the installed and the bundled one is applied; a bundled
// version newer than the downloaded one removes the downloaded files one by
// one from their manifest, never the storage folder.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/CCRef.h"
#include "extensions/assets-manager/CCEventAssetsManagerEx.h"
#include "extensions/assets-manager/Downloader.h"
#include "extensions/assets-manager/Manifest.h"

namespace cocos2d {
namespace extension {

class AssetsManagerEx : public Ref {
public:
    enum class State {
        UNCHECKED,
        PREDOWNLOAD_VERSION,
        DOWNLOADING_VERSION,
        VERSION_LOADED,
        PREDOWNLOAD_MANIFEST,
        DOWNLOADING_MANIFEST,
        MANIFEST_LOADED,
        NEED_UPDATE,
        UPDATING,
        UP_TO_DATE,
        FAIL_TO_UPDATE
    };

    static const char* const VERSION_FILENAME;   // "version.manifest"
    static const char* const MANIFEST_FILENAME;  // "project.manifest"

    AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath);
    ~AssetsManagerEx() override;
    static AssetsManagerEx* create(const std::string& manifestUrl, const std::string& storagePath);

    void checkUpdate();
    void update();
    void downloadFailedAssets();

    State getState() const { return _state; }
    // The storage directory (full path, ending in '/'); "" when refused.
    const std::string& getStoragePath() const { return _storagePath; }
    const Manifest* getLocalManifest() const { return _localManifest; }
    const Manifest* getRemoteManifest() const { return _remoteManifest; }
    // The name of this manager's events (its listeners' id).
    const std::string& getEventName() const { return _eventName; }
    // Keys of the assets that failed in the last pass.
    std::vector<std::string> getFailedAssets() const {
        return std::vector<std::string>(_failed.begin(), _failed.end());
    }

private:
    void dispatchUpdateEvent(EventAssetsManagerEx::EventCode code, const std::string& assetId = "",
                             const std::string& message = "", int curle = 0, int curlm = 0);
    void startTransfer(const std::string& url, const std::string& path, const std::string& id);
    void onSuccess(const std::string& id);
    void onError(const Downloader::Error& error);
    void downloadVersion();
    void downloadManifest();
    void onVersionLoaded();
    void onManifestLoaded();
    // A storage path and a local manifest are there; else the error event.
    bool readyToCheck();
    // The remote version is known: up to date, or an update is needed, which
    // `next` carries on with at once when an update was asked for.
    void settleVersion(void (AssetsManagerEx::*next)());
    // Reads the fetched version file or manifest on a worker thread, then
    // goes on in versionRead or manifestRead.
    void startReading(bool versionOnly);
    void pollReading();
    void startUpdate();
    void compareNext();
    void startUpdateIfWaiting();
    void startPass(std::vector<std::string> keys);
    void sizeNext();
    void downloadNext();
    void assetDone(const std::string& key, bool ok);
    void finishPass();
    void prependSearchPaths(const Manifest* manifest);
    // Writes the remote manifest into the storage as `file`, a bounded
    // number of assets a frame: false while it is not written yet (`step`
    // then runs again next frame).
    bool saveInSteps(const char* file, void (AssetsManagerEx::*step)());
    // Why an asset key may not be written: it would replace the game's
    // store or a manifest the manager uses. Empty when it may.
    std::string reservedReason(const std::string& key) const;
    // Removes the files a manifest lists from the storage (only those it
    // fetched, when asked), and the folders they leave empty.
    void removeOwnFiles(const Manifest* manifest, bool onlyFetched);
    // Runs step in the next frame, the manager kept alive until then.
    void continueNextFrame(void (AssetsManagerEx::*step)());
    void setRemoteManifest(Manifest* manifest);
    // Ends what is in flight and everything the manager would still do.
    void stop();
    // Stops every manager alive (at a director reset).
    static void stopAll();

    // Assets that need no transfer, or removals, handled in one frame.
    static constexpr unsigned kAssetsPerFrame = 256;
    // Assets compared, or written into a saved manifest, in one frame.
    static constexpr unsigned kComparedPerFrame = 8192;
    static constexpr unsigned kSavedPerFrame = 8192;
    static constexpr size_t kSavedBytesPerFrame = 1 << 20;

public:
    struct ReadJob;  // a manifest read on a worker thread (AssetsManagerEx.cpp)

private:

    std::string _manifestUrl;
    std::string _localManifestPath;
    std::string _bundledVersion;
    std::string _storagePath;
    std::string _eventName;
    State _state = State::UNCHECKED;
    bool _waitToUpdate = false;
    bool _inFlight = false;
    bool _stopped = false;
    // Where the transfer in flight lands.
    std::string _inFlightPath;
    bool _toldPlainHttp = false;
    Manifest* _localManifest = nullptr;
    Manifest* _remoteManifest = nullptr;
    std::shared_ptr<Downloader> _downloader;

    std::vector<std::string> _queue;
    size_t _next = 0;
    size_t _sized = 0;
    size_t _done = 0;
    std::set<std::string> _failed;
    std::vector<std::string> _deleted;
    size_t _deletedNext = 0;
    long _totalBytes = 0;
    long _doneBytes = 0;

    std::shared_ptr<ReadJob> _reading;
    // The comparison of the local and the remote manifest under way.
    std::map<std::string, Manifest::Asset>::const_iterator _compareLocal;
    std::map<std::string, Manifest::Asset>::const_iterator _compareRemote;
    std::vector<std::string> _compared;
    std::unique_ptr<Manifest::Writer> _writer;
    std::string _writerPath;
};

} // namespace extension
} // namespace cocos2d
