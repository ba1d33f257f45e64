#include "extensions/assets-manager/AssetsManagerEx.h"

#include <openssl/evp.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "base/lv_threads.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {
namespace extension {

const char* const AssetsManagerEx::VERSION_FILENAME = "version.manifest";
const char* const AssetsManagerEx::MANIFEST_FILENAME = "project.manifest";

namespace {

const char* const kVersionId = "@version";
const char* const kManifestId = "@manifest";
// Where the remote manifest waits until an update completes.
const char* const kRemoteManifestFile = "project.manifest.remote";
// The remote manifest of an update that ended with failed assets, with the
// download states of its assets: a later update to the same version skips
// what it fetched already.
const char* const kResumeFile = "project.manifest.temp";
// An asset is fetched beside its place and moved in once verified; a
// manifest being saved is written there and moved in once whole.
const char* const kPartSuffix = ".download";

unsigned s_managers = 0;

// The managers alive, in the order they were made (main thread only).
std::vector<AssetsManagerEx*>& liveManagers() {
    static auto* live = new std::vector<AssetsManagerEx*>();  // outlives static destruction
    return *live;
}

// The MD5 of a file as 32 lower-case hex digits; "" when it cannot be read.
std::string fileMd5(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx || EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1) {
        EVP_MD_CTX_free(ctx);
        return std::string();
    }
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        if (in.gcount() > 0) EVP_DigestUpdate(ctx, buf, size_t(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx, digest, &len);
    EVP_MD_CTX_free(ctx);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The storage directory for a script's path: "" when refused.
std::string resolveStorage(const std::string& path) {
    std::string writable = FileUtils::getInstance()->getWritablePath();
    if (!writable.empty() && writable.back() != '/') writable += '/';
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return std::string();
    std::string full;
    if (!path.empty() && path[0] == '/') {
        if (writable.empty() || path.compare(0, writable.size(), writable) != 0) {
            // The writable path itself without its slash is fine too.
            if (path + "/" != writable) return std::string();
        }
        full = path;
    } else {
        full = writable + path;
    }
    std::string rest = full.size() > 1 ? full.substr(1) : std::string();
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (!rest.empty() && !Manifest::isSafeRelativePath(rest)) return std::string();
    // Without "." and empty components, so that the writable folder itself
    // is known under any spelling.
    bool absolute = !full.empty() && full[0] == '/';
    std::string clean = absolute ? "/" : "";
    size_t start = absolute ? 1 : 0;
    while (start < full.size()) {
        size_t slash = full.find('/', start);
        if (slash == std::string::npos) slash = full.size();
        std::string part = full.substr(start, slash - start);
        if (!part.empty() && part != ".") clean += part + "/";
        start = slash + 1;
    }
    // The writable folder holds the game's store (jsb.sqlite and its log)
    // and its other files: an update never writes or removes there.
    if (clean == writable) return std::string();
    return clean;
}

// The files of the game's own store, beside which no asset may land.
const char* const kStoreFiles[] = {"jsb.sqlite", "jsb.sqlite-wal", "jsb.sqlite-shm", "jsb.sqlite-journal"};

std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

namespace {

// Why an asset key may not be written (see AssetsManagerEx::reservedReason);
// plain strings only, so that a worker may ask too.
std::string reservedReasonIn(const std::string& key, const std::string& storagePath, const std::string& writable,
                             const std::string& localManifestPath) {
    std::string target = storagePath + key;
    for (const char* store : kStoreFiles)
        if (target == writable + store) return "would replace the game's store";
    for (const char* own : {AssetsManagerEx::MANIFEST_FILENAME, AssetsManagerEx::VERSION_FILENAME,
                            kRemoteManifestFile, kResumeFile})
        if (key == own || key == std::string(own) + kPartSuffix) return "would replace the manager's own manifest";
    if (!localManifestPath.empty() && target == localManifestPath) return "would replace the local manifest";
    return std::string();
}

std::string writablePath() {
    std::string writable = FileUtils::getInstance()->getWritablePath();
    if (!writable.empty() && writable.back() != '/') writable += '/';
    return writable;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && path.find('\0') == std::string::npos && stat(path.c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

} // namespace

namespace {

// The files the managers of this process are writing now, as full paths:
// where a transfer lands (an asset's ".download" file, the version file, the
// remote manifest; the downloader writes it under "<file>.<n>.tmp" first)
// and a manifest being saved. A sweep of the part files an earlier run left
// passes over them: another manager may be fetching into the same storage.
// The sweep holds the lock while it removes a file, so a file is never
// taken into use while it is being removed.
struct FilesInUse {
    std::mutex lock;
    std::multiset<std::string> paths;
};

FilesInUse& filesInUse() {
    static auto* files = new FilesInUse();  // outlives static destruction
    return *files;
}

void useFile(const std::string& path) {
    FilesInUse& f = filesInUse();
    std::lock_guard<std::mutex> guard(f.lock);
    f.paths.insert(path);
}

void stopUsingFile(const std::string& path) {
    FilesInUse& f = filesInUse();
    std::lock_guard<std::mutex> guard(f.lock);
    auto it = f.paths.find(path);
    if (it != f.paths.end()) f.paths.erase(it);
}

// `name` without `suffix` at its end; false when it does not end so (or is
// nothing else).
bool stripSuffix(const std::string& name, const std::string& suffix, std::string* rest) {
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    *rest = name.substr(0, name.size() - suffix.size());
    return true;
}

// The downloader's part of a file: "<file>.<digits>.tmp"; false for any other name.
bool transferPartOf(const std::string& name, std::string* file) {
    std::string rest;
    if (!stripSuffix(name, ".tmp", &rest)) return false;
    size_t digits = rest.size();
    while (digits > 0 && rest[digits - 1] >= '0' && rest[digits - 1] <= '9') --digits;
    if (digits == rest.size() || digits < 2 || rest[digits - 1] != '.') return false;
    *file = rest.substr(0, digits - 1);
    return true;
}

// Removes from the storage the part files a stopped run of an update left
// (the process ended mid-transfer, or was killed): only names the manager and
// its downloader make, and only of files an update writes: for each asset key
// "<key>.download" (fetched, not yet verified) and "<key>.download.<n>.tmp"
// (a transfer's part); with `ownFiles`, in the storage folder itself, the
// parts of the version file and remote manifest ("version.manifest.<n>.tmp",
// "project.manifest.remote.<n>.tmp") and the manifests being saved
// ("project.manifest.download", "project.manifest.temp.download"). A name
// that is itself an asset key, and a file some manager of this process is
// writing now, stay. Runs on a worker (it lists folders); returns how many
// files it removed.
unsigned removeStaleParts(const std::string& storagePath, const std::map<std::string, Manifest::Asset>& assets,
                          bool ownFiles, const std::atomic<bool>& abandoned) {
    const std::string part = kPartSuffix;
    // The folders to look in, with the file names in each that updates write.
    std::map<std::string, std::set<std::string>> owners;
    if (ownFiles) owners[std::string()];
    for (const auto& kv : assets) {
        if (!Manifest::isSafeRelativePath(kv.first)) continue;
        size_t slash = kv.first.rfind('/');
        std::string dir = slash == std::string::npos ? std::string() : kv.first.substr(0, slash + 1);
        owners[dir].insert(kv.first.substr(dir.size()));
    }
    unsigned removed = 0, seen = 0;
    for (const auto& folder : owners) {
        const std::string& dir = folder.first;
        const std::set<std::string>& files = folder.second;
        DIR* listing = opendir((storagePath + dir).c_str());
        if (!listing) continue;
        std::vector<std::string> names;
        while (dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
        closedir(listing);
        for (const std::string& name : names) {
            if ((++seen & 1023) == 0 && abandoned.load()) return removed;
            if (assets.count(dir + name)) continue;  // an asset of that name
            // The file whose part this is; it must be one the update writes.
            std::string owner, asset;
            bool stale = false;
            if (transferPartOf(name, &owner)) {
                stale = (stripSuffix(owner, part, &asset) && files.count(asset)) ||
                        (ownFiles && dir.empty() &&
                         (owner == AssetsManagerEx::VERSION_FILENAME || owner == kRemoteManifestFile));
            } else if (stripSuffix(name, part, &asset)) {
                owner = name;
                stale = files.count(asset) ||
                        (ownFiles && dir.empty() &&
                         (asset == AssetsManagerEx::MANIFEST_FILENAME || asset == kResumeFile));
            }
            if (!stale) continue;
            std::string path = storagePath + dir + name;
            if (!isRegularFile(path)) continue;
            FilesInUse& inUse = filesInUse();
            std::lock_guard<std::mutex> guard(inUse.lock);
            if (inUse.paths.count(storagePath + dir + owner)) continue;
            if (std::remove(path.c_str()) == 0) ++removed;
        }
    }
    return removed;
}

} // namespace

// A version file or manifest read on a worker thread. The worker touches
// nothing but this: what it is given, and what it reads.
struct AssetsManagerEx::ReadJob {
    // Given on the main thread, before the worker starts.
    bool versionOnly = false;
    std::string path;         // the fetched file
    std::string resumePath;   // the states an earlier update left
    std::string storagePath;
    std::string writable;
    std::string localManifestPath;
    // Filled by the worker; read on the main thread once `done` is set.
    Manifest::Content content;
    bool ok = false;
    std::vector<std::string> logs;  // said on the main thread, in order
    std::atomic<bool> done{false};
    // The manager ended, or the process exits: the worker stops early.
    std::atomic<bool> abandoned{false};

    void run();
};

void AssetsManagerEx::ReadJob::run() {
    std::string refusal;
    ok = Manifest::readFile(path, versionOnly, &content, &refusal);
    if (!refusal.empty()) logs.push_back(refusal);
    if (ok && !versionOnly) {
        unsigned n = 0;
        for (const auto& kv : content.assets) {
            if ((++n & 1023) == 0 && abandoned.load()) break;
            std::string reason = reservedReasonIn(kv.first, storagePath, writable, localManifestPath);
            if (reason.empty()) continue;
            logs.push_back("Manifest: asset \"" + kv.first + "\" refused (" + reason + ")");
            ok = false;
            break;
        }
    }
    // Part files an earlier run of the update left (it was killed, or the
    // program ended mid-transfer) go before this run fetches anything: the
    // manager's own in the storage folder, and with the manifest those of
    // its assets.
    if (!abandoned.load()) {
        static const std::map<std::string, Manifest::Asset> none;
        unsigned removed = removeStaleParts(storagePath, ok && !versionOnly ? content.assets : none, true, abandoned);
        if (removed)
            logs.push_back("AssetsManagerEx: removed " + std::to_string(removed) +
                           " part file(s) an earlier update left in " + storagePath);
    }
    // An update to the same version that ended with failures: what it
    // fetched is in place and needs no transfer (only a file that is there
    // and was fetched for the same content).
    if (ok && !versionOnly && !abandoned.load() && isRegularFile(resumePath)) {
        Manifest::Content earlier;
        std::string earlierRefusal;
        bool read = Manifest::readFile(resumePath, false, &earlier, &earlierRefusal);
        if (!earlierRefusal.empty()) logs.push_back(earlierRefusal);
        if (read && earlier.version == content.version) {
            unsigned n = 0;
            for (const auto& kv : earlier.assets) {
                if ((++n & 1023) == 0 && abandoned.load()) break;
                auto it = content.assets.find(kv.first);
                if (it != content.assets.end() && kv.second.downloadState == Manifest::DownloadState::SUCCESSED &&
                    kv.second.md5 == it->second.md5 && isRegularFile(storagePath + kv.first))
                    it->second.downloadState = Manifest::DownloadState::SUCCESSED;
            }
        }
    }
    done.store(true);
}

namespace {

// The reading threads, joined at process exit.
struct Readers {
    std::mutex lock;
    std::list<std::pair<std::thread, std::shared_ptr<AssetsManagerEx::ReadJob>>> threads;
    bool stopping = false;
};

Readers& readers() {
    static Readers* r = new Readers();  // outlives static destruction
    return *r;
}

void stopReadersAtExit() {
    Readers& r = readers();
    std::list<std::pair<std::thread, std::shared_ptr<AssetsManagerEx::ReadJob>>> threads;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        r.stopping = true;
        threads.swap(r.threads);
    }
    for (auto& t : threads) {
        t.second->abandoned.store(true);
        if (t.first.joinable()) t.first.join();
    }
}

// Starts job on a thread of its own; false, with why, when no thread can be
// started (the read then fails; the next one tries again).
bool startReader(const std::shared_ptr<AssetsManagerEx::ReadJob>& job, std::string* why) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        atexit(stopReadersAtExit);
    }
    Readers& r = readers();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.stopping) {
        *why = "the program is ending";
        return false;
    }
    // Threads that have ended are joined here.
    for (auto it = r.threads.begin(); it != r.threads.end();) {
        if (it->second->done.load()) {
            if (it->first.joinable()) it->first.join();
            it = r.threads.erase(it);
        } else {
            ++it;
        }
    }
    std::thread thread;
    if (!startThread(&thread, why, [job] { job->run(); })) return false;
    r.threads.emplace_back(std::move(thread), job);
    return true;
}

} // namespace

std::string AssetsManagerEx::reservedReason(const std::string& key) const {
    return reservedReasonIn(key, _storagePath, writablePath(), _localManifestPath);
}

void AssetsManagerEx::removeOwnFiles(const Manifest* manifest, bool onlyFetched) {
    FileUtils* fu = FileUtils::getInstance();
    std::set<std::string> dirs;
    for (const auto& kv : manifest->getAssets()) {
        if (onlyFetched && kv.second.downloadState != Manifest::DownloadState::SUCCESSED) continue;
        if (!Manifest::isSafeRelativePath(kv.first) || !reservedReason(kv.first).empty()) continue;
        std::string target = _storagePath + kv.first;
        fu->removeFile(target);
        std::remove((target + kPartSuffix).c_str());
        for (std::string dir = dirOf(kv.first); !dir.empty(); dir = dirOf(dir.substr(0, dir.size() - 1)))
            dirs.insert(dir);
    }
    // Folders the downloads made go when nothing else is left in them,
    // deepest first.
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) rmdir((_storagePath + *it).c_str());
}

AssetsManagerEx::AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath)
    : _manifestUrl(manifestUrl), _downloader(std::make_shared<Downloader>()) {
    _eventName = "__cc_assets_manager_" + std::to_string(++s_managers);
    _downloader->setConnectionTimeout(8);
    _downloader->setSuccessCallback(
        [this](const std::string&, const std::string&, const std::string& id) { onSuccess(id); });
    _downloader->setErrorCallback([this](const Downloader::Error& e) { onError(e); });
    liveManagers().push_back(this);
    // The game that made it ends at a reset: so does its update.
    Director::getInstance()->addResetListener("assets managers", &AssetsManagerEx::stopAll);

    _localManifest = new Manifest();
    _storagePath = resolveStorage(storagePath);
    if (_storagePath.empty()) {
        log("AssetsManagerEx: storage path \"%s\" refused (outside the writable path, or the writable path itself)",
            storagePath.c_str());
        return;
    }
    FileUtils* fu = FileUtils::getInstance();
    fu->createDirectory(_storagePath);
    _localManifestPath = fu->fullPathForFilename(manifestUrl);
    _localManifest->parse(manifestUrl);
    _bundledVersion = _localManifest->isLoaded() ? _localManifest->getVersion() : std::string();
    // A manifest saved by an earlier update holds what the storage has.
    std::string cachedPath = _storagePath + MANIFEST_FILENAME;
    if (fu->isFileExist(cachedPath)) {
        auto* cached = new Manifest();
        bool parsed = cached->parse(cachedPath);
        if (parsed && (!_localManifest->isLoaded() ||
                       Manifest::compareVersions(cached->getVersion(), _localManifest->getVersion()) >= 0)) {
            _localManifest->release();
            _localManifest = cached;
            prependSearchPaths(_localManifest);
        } else {
            // The application ships something newer: the files the old
            // update fetched go, one by one from its list. The folder and
            // anything else in it stay.
            if (parsed) {
                log("AssetsManagerEx: the bundled version %s is newer than the downloaded %s; its files are removed",
                    _bundledVersion.c_str(), cached->getVersion().c_str());
                removeOwnFiles(cached, false);
            } else {
                log("AssetsManagerEx: %s cannot be read; the update is fetched again", cachedPath.c_str());
            }
            cached->release();
            auto* resume = new Manifest();
            if (resume->parse(_storagePath + kResumeFile)) removeOwnFiles(resume, true);
            resume->release();
            for (const char* own : {MANIFEST_FILENAME, kRemoteManifestFile, kResumeFile})
                fu->removeFile(_storagePath + own);
        }
    }
}

AssetsManagerEx::~AssetsManagerEx() {
    auto& live = liveManagers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // A read still running goes on unseen; what it read is dropped.
    if (_reading) _reading->abandoned.store(true);
    _downloader->setSuccessCallback(nullptr);
    _downloader->setErrorCallback(nullptr);
    if (_localManifest) _localManifest->release();
    if (_remoteManifest) _remoteManifest->release();
}

void AssetsManagerEx::stop() {
    if (_stopped) return;
    _stopped = true;
    _waitToUpdate = false;
    _downloader->setSuccessCallback(nullptr);
    _downloader->setErrorCallback(nullptr);
    _downloader->cancelAll();
    if (_reading) {
        _reading->abandoned.store(true);
        _reading.reset();
    }
    if (_writer) {
        _writer.reset();
        std::remove(_writerPath.c_str());
        stopUsingFile(_writerPath);
    }
    if (_inFlight) {
        // A transfer that completed before the cancel left its file where
        // this manager would have taken it in: it is not taken in.
        std::remove(_inFlightPath.c_str());
        stopUsingFile(_inFlightPath);
        _inFlight = false;
        release();  // the transfer's hold (the caller holds the manager)
    }
}

void AssetsManagerEx::stopAll() {
    std::vector<AssetsManagerEx*> live = liveManagers();
    for (AssetsManagerEx* m : live) m->retain();
    for (AssetsManagerEx* m : live) m->stop();
    for (AssetsManagerEx* m : live) m->release();
}

AssetsManagerEx* AssetsManagerEx::create(const std::string& manifestUrl, const std::string& storagePath) {
    auto* ret = new (std::nothrow) AssetsManagerEx(manifestUrl, storagePath);
    if (ret) ret->autorelease();
    return ret;
}

void AssetsManagerEx::dispatchUpdateEvent(EventAssetsManagerEx::EventCode code, const std::string& assetId,
                                          const std::string& message, int curle, int curlm) {
    float byFile = _queue.empty() ? (code == EventAssetsManagerEx::EventCode::UPDATE_FINISHED ? 100.f : 0.f)
                                  : 100.f * float(_done) / float(_queue.size());
    float percent = _totalBytes > 0 ? 100.f * float(_doneBytes) / float(_totalBytes) : byFile;
    auto* event = new EventAssetsManagerEx(_eventName, this, code, percent, byFile, assetId, message, curle, curlm);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
}

void AssetsManagerEx::setRemoteManifest(Manifest* manifest) {
    if (manifest) manifest->retain();
    if (_remoteManifest) _remoteManifest->release();
    _remoteManifest = manifest;
}

void AssetsManagerEx::startTransfer(const std::string& url, const std::string& path, const std::string& id) {
    // Updates carry no signature: over plain http anyone on the way can
    // hand the game its scripts. Said once per manager.
    if (!_toldPlainHttp && url.compare(0, 7, "http://") == 0) {
        _toldPlainHttp = true;
        log("AssetsManagerEx: %s is fetched over plain http: anyone on the network path can change the update",
            url.c_str());
    }
    if (!_inFlight) {
        _inFlight = true;
        retain();
    }
    _inFlightPath = path;
    useFile(path);
    _downloader->downloadAsync(url, path, id);
}

bool AssetsManagerEx::readyToCheck() {
    if (!_storagePath.empty() && _localManifest->isLoaded()) return true;
    dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ERROR_NO_LOCAL_MANIFEST, "",
                        _storagePath.empty() ? "storage path refused" : "no local manifest");
    return false;
}

void AssetsManagerEx::checkUpdate() {
    if (_stopped || !readyToCheck()) return;
    switch (_state) {
    case State::UNCHECKED:
    case State::PREDOWNLOAD_VERSION:
        downloadVersion();
        break;
    case State::UP_TO_DATE:
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ALREADY_UP_TO_DATE);
        break;
    case State::FAIL_TO_UPDATE:
    case State::NEED_UPDATE:
    case State::MANIFEST_LOADED:
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::NEW_VERSION_FOUND);
        break;
    default:
        break;  // a request is running
    }
}

void AssetsManagerEx::update() {
    if (_stopped || !readyToCheck()) return;
    switch (_state) {
    case State::UNCHECKED:
    case State::PREDOWNLOAD_VERSION:
        _waitToUpdate = true;
        downloadVersion();
        break;
    case State::VERSION_LOADED:
    case State::NEED_UPDATE:
    case State::MANIFEST_LOADED:
    case State::FAIL_TO_UPDATE:
        _waitToUpdate = true;
        if (_remoteManifest && _remoteManifest->isLoaded())
            startUpdate();
        else
            downloadManifest();
        break;
    case State::UP_TO_DATE:
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ALREADY_UP_TO_DATE);
        break;
    default:
        _waitToUpdate = true;  // the running request goes on to the update
        break;
    }
}

void AssetsManagerEx::downloadVersion() {
    const std::string& url = _localManifest->getVersionFileUrl();
    if (url.empty()) {
        _state = State::PREDOWNLOAD_MANIFEST;
        downloadManifest();
        return;
    }
    _state = State::DOWNLOADING_VERSION;
    startTransfer(url, _storagePath + VERSION_FILENAME, kVersionId);
}

void AssetsManagerEx::downloadManifest() {
    const std::string& url = _localManifest->getManifestFileUrl();
    if (url.empty()) {
        _state = State::UNCHECKED;
        _waitToUpdate = false;
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ERROR_DOWNLOAD_MANIFEST, "", "no remote manifest URL");
        return;
    }
    _state = State::DOWNLOADING_MANIFEST;
    startTransfer(url, _storagePath + kRemoteManifestFile, kManifestId);
}

void AssetsManagerEx::onVersionLoaded() { startReading(true); }

void AssetsManagerEx::onManifestLoaded() { startReading(false); }

void AssetsManagerEx::startReading(bool versionOnly) {
    // The state stays DOWNLOADING_VERSION / DOWNLOADING_MANIFEST until the
    // file is read: a request meanwhile waits for it as for the transfer.
    auto job = std::make_shared<ReadJob>();
    job->versionOnly = versionOnly;
    job->path = _storagePath + (versionOnly ? VERSION_FILENAME : kRemoteManifestFile);
    job->resumePath = _storagePath + kResumeFile;
    job->storagePath = _storagePath;
    job->writable = writablePath();
    job->localManifestPath = _localManifestPath;
    _reading = job;
    std::string why;
    if (!startReader(job, &why)) {
        // Not read on this thread either: the main thread reads no whole
        // file. The read fails as an unreadable file would.
        job->logs.push_back(std::string("AssetsManagerEx: the ") +
                            (versionOnly ? "version file" : "remote manifest") +
                            " cannot be read (its reading thread cannot start: " + why + ")");
        job->done.store(true);
    }
    continueNextFrame(&AssetsManagerEx::pollReading);
}

void AssetsManagerEx::pollReading() {
    if (!_reading) return;
    if (!_reading->done.load()) {
        continueNextFrame(&AssetsManagerEx::pollReading);
        return;
    }
    std::shared_ptr<ReadJob> job = std::move(_reading);
    _reading.reset();
    for (const std::string& line : job->logs) log("%s", line.c_str());
    if (job->versionOnly) {
        FileUtils::getInstance()->removeFile(_storagePath + VERSION_FILENAME);
        if (!job->ok) {
            // An unreadable version file: the manifest tells the version too.
            downloadManifest();
            return;
        }
        auto* version = new Manifest();
        version->adopt(job->content);
        setRemoteManifest(version);
        version->release();
        _state = State::VERSION_LOADED;
        settleVersion(&AssetsManagerEx::downloadManifest);
        return;
    }
    if (!job->ok) {
        FileUtils::getInstance()->removeFile(_storagePath + kRemoteManifestFile);
        _state = State::UNCHECKED;
        _waitToUpdate = false;
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ERROR_PARSE_MANIFEST, "", "remote manifest refused");
        return;
    }
    auto* remote = new Manifest();
    remote->adopt(job->content);
    setRemoteManifest(remote);
    remote->release();
    _state = State::MANIFEST_LOADED;
    settleVersion(&AssetsManagerEx::startUpdate);
}

void AssetsManagerEx::settleVersion(void (AssetsManagerEx::*next)()) {
    // Only a newer version is applied: a remote that offers the installed
    // one, or an older one than installed or bundled, changes nothing.
    const std::string& remote = _remoteManifest->getVersion();
    const std::string& installed = _localManifest->getVersion();
    bool older = Manifest::compareVersions(remote, installed) < 0 ||
                 (!_bundledVersion.empty() && Manifest::compareVersions(remote, _bundledVersion) < 0);
    if (older)
        log("AssetsManagerEx: the remote version %s is older than the installed %s; not applied", remote.c_str(),
            Manifest::compareVersions(installed, _bundledVersion) >= 0 ? installed.c_str() : _bundledVersion.c_str());
    if (older || _localManifest->versionEquals(_remoteManifest) || Manifest::compareVersions(remote, installed) == 0) {
        _state = State::UP_TO_DATE;
        _waitToUpdate = false;
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ALREADY_UP_TO_DATE);
        return;
    }
    _state = State::NEED_UPDATE;
    if (_waitToUpdate && next == &AssetsManagerEx::startUpdate)
        continueNextFrame(&AssetsManagerEx::startUpdateIfWaiting);  // reading a long manifest took this frame
    else if (_waitToUpdate)
        (this->*next)();
    else
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::NEW_VERSION_FOUND);
}

void AssetsManagerEx::onSuccess(const std::string& id) {
    // The transfer's hold on this manager ends when this step is done, and
    // so does its claim on the file it landed in (taken in by then).
    bool held = _inFlight;
    _inFlight = false;
    retain();
    if (held) release();
    std::string landed = held ? _inFlightPath : std::string();
    if (id == kVersionId)
        onVersionLoaded();
    else if (id == kManifestId)
        onManifestLoaded();
    else
        assetDone(id, true);
    if (held) stopUsingFile(landed);
    release();
}

void AssetsManagerEx::onError(const Downloader::Error& error) {
    bool held = _inFlight;
    _inFlight = false;
    retain();
    if (held) release();
    // The transfer wrote nothing that stays.
    if (held) stopUsingFile(_inFlightPath);
    if (error.customId == kVersionId) {
        log("AssetsManagerEx: version file not fetched (%s); fetching the manifest", error.message.c_str());
        downloadManifest();
    } else if (error.customId == kManifestId) {
        _state = State::UNCHECKED;
        _waitToUpdate = false;
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ERROR_DOWNLOAD_MANIFEST, "", error.message,
                            error.curle_code, error.curlm_code);
    } else {
        _failed.insert(error.customId);
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ERROR_UPDATING, error.customId, error.message,
                            error.curle_code, error.curlm_code);
        assetDone(error.customId, false);
    }
    release();
}

void AssetsManagerEx::startUpdateIfWaiting() {
    // Nothing else started the update meanwhile.
    if (_state == State::NEED_UPDATE && _waitToUpdate) startUpdate();
}

void AssetsManagerEx::startUpdate() {
    _waitToUpdate = false;
    _failed.clear();
    _deleted.clear();
    _deletedNext = 0;
    _state = State::UPDATING;
    _compared.clear();
    _compareLocal = _localManifest->getAssets().begin();
    _compareRemote = _remoteManifest->getAssets().begin();
    compareNext();
}

void AssetsManagerEx::compareNext() {
    // Both lists in key order side by side, a bounded number a frame: what
    // the remote adds or changes (and has not fetched yet) is fetched, what
    // it drops is deleted once the update completes. Neither manifest
    // changes while the state is UPDATING.
    const auto& mine = _localManifest->getAssets();
    const auto& theirs = _remoteManifest->getAssets();
    auto& l = _compareLocal;
    auto& r = _compareRemote;
    for (unsigned n = 0; l != mine.end() || r != theirs.end(); ++n) {
        if (n == kComparedPerFrame) {
            continueNextFrame(&AssetsManagerEx::compareNext);
            return;
        }
        const Manifest::Asset* fetch = nullptr;
        if (r == theirs.end() || (l != mine.end() && l->first < r->first)) {
            _deleted.push_back(l->first);
            ++l;
            continue;
        }
        if (l == mine.end() || r->first < l->first) {
            fetch = &r->second;  // added
        } else {
            const Manifest::Asset& a = l->second;
            const Manifest::Asset& b = r->second;
            bool changed = (!a.md5.empty() || !b.md5.empty()) ? a.md5 != b.md5 : a.size != b.size;
            if (changed) fetch = &b;
            ++l;
        }
        if (fetch && fetch->downloadState != Manifest::DownloadState::SUCCESSED) _compared.push_back(r->first);
        ++r;
    }
    std::vector<std::string> keys;
    keys.swap(_compared);
    startPass(std::move(keys));
}

void AssetsManagerEx::downloadFailedAssets() {
    if (_stopped || _state != State::FAIL_TO_UPDATE || _failed.empty() || !_remoteManifest) return;
    std::vector<std::string> keys(_failed.begin(), _failed.end());
    _failed.clear();
    startPass(std::move(keys));
}

void AssetsManagerEx::startPass(std::vector<std::string> keys) {
    _state = State::UPDATING;
    _queue.swap(keys);
    _next = 0;
    _done = 0;
    _doneBytes = 0;
    _totalBytes = 0;
    _sized = 0;
    sizeNext();
}

void AssetsManagerEx::sizeNext() {
    // The bytes the pass fetches, a bounded number of assets a frame.
    const auto& assets = _remoteManifest->getAssets();
    for (unsigned n = 0; _sized < _queue.size(); ++n) {
        if (n == kComparedPerFrame) {
            continueNextFrame(&AssetsManagerEx::sizeNext);
            return;
        }
        auto it = assets.find(_queue[_sized++]);
        if (it == assets.end() || it->second.size < 0) {
            _totalBytes = 0;  // sizes unknown: progress goes by files
            break;
        }
        _totalBytes += it->second.size;
    }
    downloadNext();
}

void AssetsManagerEx::continueNextFrame(void (AssetsManagerEx::*step)()) {
    // The manager stays alive until the step has run (or the scheduler drops
    // it, at a reset).
    retain();
    std::shared_ptr<AssetsManagerEx> hold(this, [](AssetsManagerEx* m) { m->release(); });
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([hold, step]() {
        if (!hold->_stopped) (hold.get()->*step)();
    });
}

void AssetsManagerEx::downloadNext() {
    unsigned handled = 0;
    while (_next < _queue.size()) {
        // A long list of assets that need no transfer is worked through a
        // bounded number a frame.
        if (++handled > kAssetsPerFrame) {
            continueNextFrame(&AssetsManagerEx::downloadNext);
            return;
        }
        const std::string key = _queue[_next++];
        const auto& assets = _remoteManifest->getAssets();
        auto it = assets.find(key);
        if (it == assets.end()) continue;
        if (it->second.compressed) {
            // Packed archives are not unpacked here.
            _failed.insert(key);
            dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ERROR_DECOMPRESS, key,
                                "compressed assets are not supported");
            ++_done;
            dispatchUpdateEvent(EventAssetsManagerEx::EventCode::UPDATE_PROGRESSION, key);
            continue;
        }
        std::string target = _storagePath + key;
        FileUtils::getInstance()->createDirectory(dirOf(target));
        _remoteManifest->setAssetDownloadState(key, Manifest::DownloadState::DOWNLOADING);
        startTransfer(_remoteManifest->getPackageUrl() + key, target + kPartSuffix, key);
        return;
    }
    finishPass();
}

void AssetsManagerEx::assetDone(const std::string& key, bool ok) {
    const auto& assets = _remoteManifest->getAssets();
    auto it = assets.find(key);
    std::string target = _storagePath + key;
    std::string part = target + kPartSuffix;
    if (ok && it != assets.end()) {
        std::string want = lower(it->second.md5);
        std::string got = want.empty() ? std::string() : fileMd5(part);
        if (!want.empty() && got != want) {
            std::remove(part.c_str());
            _failed.insert(key);
            _remoteManifest->setAssetDownloadState(key, Manifest::DownloadState::UNSTARTED);
            dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ERROR_UPDATING, key,
                                "MD5 mismatch: expected " + want + ", got " + got);
        } else if (std::rename(part.c_str(), target.c_str()) != 0) {
            std::remove(part.c_str());
            _failed.insert(key);
            _remoteManifest->setAssetDownloadState(key, Manifest::DownloadState::UNSTARTED);
            dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ERROR_UPDATING, key, "cannot write " + target);
        } else {
            _remoteManifest->setAssetDownloadState(key, Manifest::DownloadState::SUCCESSED);
            if (it->second.size > 0) _doneBytes += it->second.size;
            dispatchUpdateEvent(EventAssetsManagerEx::EventCode::ASSET_UPDATED, key);
        }
    } else if (!ok) {
        _remoteManifest->setAssetDownloadState(key, Manifest::DownloadState::UNSTARTED);
    }
    ++_done;
    dispatchUpdateEvent(EventAssetsManagerEx::EventCode::UPDATE_PROGRESSION, key);
    // A listener may have stopped caring, but the pass goes on to its end.
    downloadNext();
}

void AssetsManagerEx::finishPass() {
    FileUtils* fu = FileUtils::getInstance();
    if (!_failed.empty()) {
        if (!saveInSteps(kResumeFile, &AssetsManagerEx::finishPass)) return;
        _state = State::FAIL_TO_UPDATE;
        dispatchUpdateEvent(EventAssetsManagerEx::EventCode::UPDATE_FAILED, "",
                            std::to_string(_failed.size()) + " asset(s) failed");
        return;
    }
    // Assets the new version drops go, a bounded number a frame.
    unsigned removed = 0;
    while (_deletedNext < _deleted.size()) {
        if (++removed > kAssetsPerFrame) {
            continueNextFrame(&AssetsManagerEx::finishPass);
            return;
        }
        const std::string& key = _deleted[_deletedNext++];
        if (reservedReason(key).empty()) fu->removeFile(_storagePath + key);
    }
    if (!saveInSteps(MANIFEST_FILENAME, &AssetsManagerEx::finishPass)) return;
    _deleted.clear();
    _deletedNext = 0;
    fu->removeFile(_storagePath + kRemoteManifestFile);
    fu->removeFile(_storagePath + kResumeFile);
    Manifest* updated = _remoteManifest;
    updated->retain();
    _localManifest->release();
    _localManifest = updated;
    setRemoteManifest(nullptr);
    prependSearchPaths(_localManifest);
    _state = State::UP_TO_DATE;
    dispatchUpdateEvent(EventAssetsManagerEx::EventCode::UPDATE_FINISHED);
}

bool AssetsManagerEx::saveInSteps(const char* file, void (AssetsManagerEx::*step)()) {
    // Written beside its place and moved in whole: a manager stopped halfway
    // leaves the manifest that was there.
    if (!_writer) {
        _writer.reset(new Manifest::Writer(_remoteManifest));
        _writerPath = _storagePath + file + kPartSuffix;
        useFile(_writerPath);
    }
    bool ok = false;
    if (!_writer->step(kSavedPerFrame) || !_writer->saveSome(_writerPath, kSavedBytesPerFrame, &ok)) {
        continueNextFrame(step);
        return false;
    }
    _writer.reset();
    stopUsingFile(_writerPath);
    if (!ok || std::rename(_writerPath.c_str(), (_storagePath + file).c_str()) != 0) {
        log("AssetsManagerEx: %s%s cannot be written", _storagePath.c_str(), file);
        std::remove(_writerPath.c_str());
    }
    return true;
}

void AssetsManagerEx::prependSearchPaths(const Manifest* manifest) {
    FileUtils* fu = FileUtils::getInstance();
    std::vector<std::string> front;
    for (std::string p : manifest->getSearchPaths()) {
        if (!p.empty() && p.back() != '/') p += '/';
        front.push_back(_storagePath + p);
    }
    front.push_back(_storagePath);
    std::vector<std::string> paths = front;
    for (const std::string& p : fu->getSearchPaths()) {
        bool dup = false;
        for (const std::string& f : front) dup = dup || f == p;
        if (!dup) paths.push_back(p);
    }
    fu->setSearchPaths(paths);
}

} // namespace extension
} // namespace cocos2d
