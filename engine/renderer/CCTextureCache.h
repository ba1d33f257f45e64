#pragma once
// The texture cache: textures by the full path of their file. addImage loads
// at once; addImageAsync reads and decodes on a worker thread and completes
// on the main thread, in the director's loop, on a frame after the request.
// Unbinding drops the callbacks of pending loads (the textures still load).
// decodeImageDataAsync decodes bytes in memory on the same thread. The
// thread is started at the first load; when no thread can be made (the
// process's threads or address space spent) the load fails, with a log line
// or a reason for its caller, and the next load tries again.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/lv_core_forward.h"
#include "base/CCMap.h"
#include "renderer/CCTexture2D.h"

namespace cocos2d {

class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;
    // Textures by key (the full path of their file).
    Texture2D* getTextureForKey(const std::string& key) const;
    void addTexture(const std::string& key, Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures() { _textures.clear(); }
    void removeTexture(Texture2D* texture);
    // Textures no one else holds.
    void removeUnusedTextures();

    // The cached texture of the file, else a new one (null when the file
    // cannot be read or decoded).
    Texture2D* addImage(const std::string& path);
    // A texture of the image under the key (the cached one when the key is known).
    Texture2D* addImage(Image* image, const std::string& key);
    virtual void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    // Decodes an image's bytes (a PNG or JPEG in memory, `size` bytes at
    // `data`, which the request holds until they are decoded) on the loading
    // thread and hands the image to `callback` on the main thread, in order
    // with the file loads, in a frame after the call: decoded, or empty with
    // its refusal (getRefusal), or null with why no decode ran (the loading
    // thread cannot start, or has quit). Nothing is cached and nothing is
    // logged: the caller does what it wants with the image. These callbacks
    // are never unbound.
    typedef std::function<void(Image* image, const std::string& failure)> DecodeCallback;
    void decodeImageDataAsync(std::shared_ptr<const unsigned char> data, size_t size, const DecodeCallback& callback);
    virtual void unbindImageAsync(const std::string& filename);
    virtual void unbindAllImageAsync();
    // Reads the file again into the cached texture (or a new one).
    bool reloadTexture(const std::string& fileName);
    // Stops the worker thread (loads still queued complete with null).
    void waitForQuit();
    std::string getCachedTextureInfo() const;
    virtual std::string getDescription() const;
    // Loads and decodes asked for whose callbacks have not run yet.
    size_t getPendingAsyncCount() const { return _callbacks.size() + _decodeCallbacks.size(); }

    // Completes the finished loads of every cache (the director calls it once a frame).
    static void processAsyncLoadsOfAll();
    // Drops the pending callbacks of every cache (VM reset).
    static void unbindAllOfAll();

private:
    struct Request {
        unsigned long id;
        unsigned long tick;
        std::string fullPath;
        Image* image;  // made on the worker, released on the main thread
        bool decoded;
        // The bytes of a decodeImageDataAsync, dropped once decoded.
        std::shared_ptr<const unsigned char> data;
        size_t size;
        // Why it was not read: the loading thread could not start.
        std::string failure;
    };
    // Starts the loading thread unless it runs (or has quit); false with
    // why when no thread can be made. Under _mutex.
    bool startWorkerLocked(std::string* why);
    // Queues a load for the worker, or completes it at the next frame when
    // there is nothing to read or no worker.
    void queueLocked(Request request, bool nothingToRead);
    void processAsyncLoads();
    void completeDecode(Request& r);
    void workerLoop();

    Map<std::string, Texture2D*> _textures;
    // Main thread only: the callbacks of pending loads by request id.
    std::map<unsigned long, std::pair<std::string, std::function<void(Texture2D*)>>> _callbacks;
    std::map<unsigned long, DecodeCallback> _decodeCallbacks;
    unsigned long _nextId{1};
    unsigned long _tick{0};
    // Shared with the worker.
    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<Request> _requests;
    std::deque<Request> _done;
    unsigned long _decoding{0};  // the request the worker is reading, 0 for none
    bool _quit{false};
    std::thread _worker;
};

} // namespace cocos2d
