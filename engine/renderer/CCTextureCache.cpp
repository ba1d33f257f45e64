// The texture cache and its loading thread. The worker only reads files and
// decodes images; textures, the cache map and the callbacks stay on the main
// thread.
#include "renderer/CCTextureCache.h"
#include "base/CCConsole.h"
#include "base/lv_core_shells.h"
#include "base/lv_threads.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace cocos2d {

namespace {
// The registry of existing caches, filled by the constructor and emptied by the destructor; the
// static passes reach every cache through it and skip any destroyed mid-pass.
std::set<TextureCache*>& liveCaches() {
    // Never destroyed: a cache may go after the statics at exit.
    static auto* caches = new std::set<TextureCache*>();
    return *caches;
}
} // namespace

TextureCache::TextureCache() { liveCaches().insert(this); }

// Leaves the registry first, then stops the worker so nothing more lands in _done, then releases
// the images of finished loads whose callbacks never ran.
TextureCache::~TextureCache() {
    liveCaches().erase(this);
    waitForQuit();
    for (auto& r : _done)
        if (r.image) r.image->release();
    _done.clear();
}

// Tries the key as given, then its full path, so a short name finds a texture cached by full path.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    Texture2D* t = _textures.at(key);
    if (t) return t;
    return _textures.at(FileUtils::getInstance()->fullPathForFilename(key));
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) _textures.insert(key, texture);
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (_textures.at(key)) {
        _textures.erase(key);
        return;
    }
    _textures.erase(FileUtils::getInstance()->fullPathForFilename(key));
}

// One texture may sit under several keys; keys are collected first because erasing during the walk
// would break the iteration.
void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    std::vector<std::string> keys;
    for (auto& kv : _textures)
        if (kv.second == texture) keys.push_back(kv.first);
    for (auto& k : keys) _textures.erase(k);
}

// A count of 1 means the cache's own reference is the only one left.
void TextureCache::removeUnusedTextures() {
    std::vector<std::string> keys;
    for (auto& kv : _textures)
        if (kv.second->getReferenceCount() == 1) keys.push_back(kv.first);
    for (auto& k : keys) _textures.erase(k);
}

// Resolves the path, reports a missing file, returns a cached texture, else decodes and caches; a
// refusal without its own reason is reported with the formats that are read.
Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) {
        files->reportMissingFile(path, "image");
        return nullptr;
    }
    if (Texture2D* t = _textures.at(full)) return t;
    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(full)) {
        texture = addImage(image, full);
    } else {
        const std::string& refusal = image->getRefusal();
        std::string why = "cannot be decoded (" + (refusal.empty() ? std::string("PNG and JPEG are read") : refusal) + ")";
        files->reportUnreadableFile(path, full, "image", why.c_str());
    }
    image->release();
    return texture;
}

// A known key returns the cached texture and the image goes unused.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    if (Texture2D* t = _textures.at(key)) return t;
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    _textures.insert(key, texture);
    texture->release();  // the cache holds it
    return texture;
}

// An uncached file is loaded as usual; a cached one is decoded again into the same Texture2D, so
// every holder sees the new pixels.
bool TextureCache::reloadTexture(const std::string& fileName) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (full.empty()) return false;
    Texture2D* texture = _textures.at(full);
    if (!texture) return addImage(full) != nullptr;
    Image* image = new (std::nothrow) Image();
    if (!image) return false;
    bool ok = image->initWithImageFile(full) && texture->initWithImage(image);
    image->release();
    return ok;
}

// Nothing to read (unresolved path, or already cached) queues straight to _done, where
// processAsyncLoads hands over the cached texture or null.
void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    unsigned long id = _nextId++;
    // The key is the path the script gave: unbinding names it the same way.
    if (callback) _callbacks.emplace(id, std::make_pair(path, callback));
    // The request is stamped with the current tick, which keeps it from completing in the pass
    // that raises that tick.
    Request r{id, _tick, full, nullptr, false, nullptr, 0, std::string()};
    std::lock_guard<std::mutex> lock(_mutex);
    queueLocked(std::move(r), full.empty() || _textures.at(full));
}

// The callback is stored even when empty, since processAsyncLoads recognises a decode by its entry
// in _decodeCallbacks.
void TextureCache::decodeImageDataAsync(std::shared_ptr<const unsigned char> data, size_t size,
                                        const DecodeCallback& callback) {
    unsigned long id = _nextId++;
    _decodeCallbacks.emplace(id, callback);
    Request r{id, _tick, std::string(), nullptr, false, std::move(data), size, std::string()};
    std::lock_guard<std::mutex> lock(_mutex);
    queueLocked(std::move(r), false);
}

bool TextureCache::startWorkerLocked(std::string* why) {
    if (_worker.joinable() || _quit) return true;
    if (startThread(&_worker, why, &TextureCache::workerLoop, this)) return true;
    *why = "the texture cache's loading thread cannot start: " + *why;
    return false;
}

// Three outcomes: complete next frame without reading, fail now because no thread starts, or hand
// to the worker.
void TextureCache::queueLocked(Request r, bool nothingToRead) {
    if (nothingToRead || _quit) {
        r.data.reset();
        _done.push_back(std::move(r));  // completes on the next frame
        return;
    }
    // The reason lands in r.failure; only file loads are logged, while a decode request carries it
    // to its callback.
    if (!startWorkerLocked(&r.failure)) {
        // This load fails; the next one tries the thread again.
        r.data.reset();
        if (!r.fullPath.empty()) {
            auto found = _callbacks.find(r.id);
            // Names the path the script asked for when a callback holds it, and adds the full path
            // when it differs.
            const std::string& asked = found != _callbacks.end() ? found->second.first : r.fullPath;
            if (asked == r.fullPath)
                log("image \"%s\" cannot be loaded (%s)", asked.c_str(), r.failure.c_str());
            else
                log("image \"%s\" (%s) cannot be loaded (%s)", asked.c_str(), r.fullPath.c_str(), r.failure.c_str());
        }
        _done.push_back(std::move(r));
        return;
    }
    _requests.push_back(std::move(r));
    _cv.notify_one();
}

// Holds _mutex except while decoding; on quit it returns without taking more requests, since
// waitForQuit moves those to _done.
void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _cv.wait(lock, [this] { return _quit || !_requests.empty(); });
        if (_quit) return;
        Request r = _requests.front();
        _requests.pop_front();
        // Marks the request in flight so processAsyncLoads does not complete later ones before it.
        _decoding = r.id;
        lock.unlock();
        // Only the main thread releases images: a Ref's destruction reaches
        // the script engine.
        r.image = new (std::nothrow) Image();
        // Bytes in memory are decoded from memory, otherwise the file is read; a failed allocation
        // leaves image null and decoded false.
        if (r.image && r.data)
            r.decoded = r.image->initWithImageData(r.data.get(), r.size);
        else
            r.decoded = r.image && r.image->initWithImageFile(r.fullPath);
        // Drops the bytes before relocking so their memory goes as soon as they are decoded.
        r.data.reset();
        lock.lock();
        _decoding = 0;
        _done.push_back(r);
    }
}

// Hands finished loads to their callbacks in request order, at most once per request, on the main
// thread.
void TextureCache::processAsyncLoads() {
    std::vector<Request> ready;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Loads complete in the order they were asked for: one still being
        // read holds back those after it. Requests made during this frame
        // wait for the next one.
        unsigned long bound = ~0UL;
        // Ids grow in queue order, so the smallest pending id is the front, the one in flight, or
        // one finished this frame; nothing at or above it completes. With 1 and 3 done and 2
        // decoding, bound is 2: only 1 completes.
        if (!_requests.empty()) bound = std::min(bound, _requests.front().id);
        if (_decoding) bound = std::min(bound, _decoding);
        for (const Request& r : _done)
            if (r.tick >= _tick) bound = std::min(bound, r.id);
        for (auto it = _done.begin(); it != _done.end();) {
            if (it->tick < _tick && it->id < bound) {
                ready.push_back(*it);
                it = _done.erase(it);
            } else {
                ++it;
            }
        }
        ++_tick;
    }
    if (ready.empty()) return;
    // _done holds completion order; sorting restores request order.
    std::sort(ready.begin(), ready.end(), [](const Request& a, const Request& b) { return a.id < b.id; });
    retain();  // a callback may drop the last other reference to this cache
    for (size_t i = 0; i < ready.size(); ++i) {
        Request& r = ready[i];
        if (_decodeCallbacks.count(r.id)) {
            completeDecode(r);
            continue;
        }
        Texture2D* texture = nullptr;
        if (!r.fullPath.empty()) {
            // An earlier load of the same file in this pass, or a synchronous addImage, may have
            // cached it already; the decoded image is then just released.
            texture = _textures.at(r.fullPath);
            if (!texture && r.decoded) texture = addImage(r.image, r.fullPath);
        }
        // Released whether or not a callback remains, since the image is never kept past this
        // pass.
        if (r.image) {
            r.image->release();
            r.image = nullptr;
        }
        auto found = _callbacks.find(r.id);
        if (found == _callbacks.end()) continue;  // unbound
        // Taken out and erased before the call, so the callback may queue or unbind loads safely
        // and is no longer counted as pending.
        std::function<void(Texture2D*)> callback = std::move(found->second.second);
        _callbacks.erase(found);
        if (texture) texture->retain();  // the callback may remove it from the cache
        callback(texture);
        if (texture) texture->release();
    }
    release();
}

// The callback gets the image only for its duration; it is released right after, so a caller
// keeping it must retain it.
void TextureCache::completeDecode(Request& r) {
    auto found = _decodeCallbacks.find(r.id);
    DecodeCallback callback;
    if (found != _decodeCallbacks.end()) {
        callback = std::move(found->second);
        _decodeCallbacks.erase(found);
    }
    if (callback) {
        std::string failure = r.failure;
        // A request with no image and no recorded reason was never decoded, as with loads moved
        // aside by waitForQuit.
        if (!r.image && failure.empty()) failure = "the texture cache's loading thread has stopped";
        callback(r.image, failure);
    }
    if (r.image) {
        r.image->release();
        r.image = nullptr;
    }
}

// Matches the path as given to addImageAsync, not the full path; the loads still run and their
// textures are cached.
void TextureCache::unbindImageAsync(const std::string& filename) {
    for (auto it = _callbacks.begin(); it != _callbacks.end();) {
        if (it->second.first == filename)
            it = _callbacks.erase(it);
        else
            ++it;
    }
}

void TextureCache::unbindAllImageAsync() { _callbacks.clear(); }

// After this, queueLocked sends every new request straight to _done; the load in flight still
// finishes with its image.
void TextureCache::waitForQuit() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
        // Loads never started complete with null.
        for (auto& r : _requests) _done.push_back(r);
        _requests.clear();
        // Taking the handle out lets the join run without the lock the worker needs to see _quit,
        // and a second call finds nothing to join.
        worker.swap(_worker);
    }
    _cv.notify_all();
    if (worker.joinable()) worker.join();
}

std::string TextureCache::getCachedTextureInfo() const {
    std::ostringstream out;
    unsigned count = 0;
    unsigned long long totalBytes = 0;
    for (auto& kv : _textures) {
        Texture2D* t = kv.second;
        // Widened before multiplying; 256 x 256 at 32 bpp gives 262144 bytes, shown as 256 KB.
        unsigned long long bytes =
            (unsigned long long)t->getPixelsWide() * t->getPixelsHigh() * t->getBitsPerPixelForFormat() / 8;
        totalBytes += bytes;
        ++count;
        out << "\"" << kv.first << "\" rc=" << t->getReferenceCount() << " id=" << t->getName() << " "
            << t->getPixelsWide() << " x " << t->getPixelsHigh() << " @ " << t->getBitsPerPixelForFormat()
            << " bpp => " << bytes / 1024 << " KB\n";
    }
    out << "TextureCache dumpDebugInfo: " << count << " textures, for " << totalBytes / 1024 << " KB ("
        << (totalBytes / (1024.0 * 1024.0)) << " MB)\n";
    return out.str();
}

std::string TextureCache::getDescription() const {
    std::ostringstream out;
    out << "<TextureCache | Number of textures = " << _textures.size() << ">";
    return out.str();
}

void TextureCache::processAsyncLoadsOfAll() {
    // Copied because a callback may create or destroy caches; caches created during the pass wait
    // for the next one.
    std::vector<TextureCache*> caches(liveCaches().begin(), liveCaches().end());
    for (TextureCache* c : caches) {
        if (!liveCaches().count(c)) continue;  // destroyed by an earlier cache's callback
        c->processAsyncLoads();
    }
}

void TextureCache::unbindAllOfAll() {
    for (TextureCache* c : liveCaches()) c->unbindAllImageAsync();
}

} // namespace cocos2d
