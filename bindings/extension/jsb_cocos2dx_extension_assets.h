#pragma once
// The asset manager's hand-written natives: `retain` and `release` on the
// manager and its manifest, and `jsb.loadRemoteImg`, which downloads an
// image, decodes it off the main thread, puts it in the texture cache under
// its URL and calls back on the main thread. One __JSDownloaderDelegator
// carries each image request.
#include <memory>
#include <string>
#include <vector>

#include "base/CCRef.h"
#include "base/lv_core_forward.h"
#include "extensions/assets-manager/Downloader.h"
#include "js_engine.h"

// Defines retain and release on the prototypes of cc.AssetsManager and
// cc.Manifest; false with an exception pending when that fails.
bool register_assets_manager_lifetime(JSContext* cx);
// Defines loadRemoteImg on `jsb` (made when absent).
bool register_remote_image(JSContext* cx, JS::HandleObject global);

bool js_extension_retain(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_extension_release(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_load_remote_image(JSContext* cx, unsigned argc, JS::Value* vp);

// One image request: the script callback (rooted until it has been called,
// unless null), the downloader and the bytes the image comes into. Its
// creation reference is the request's own, released when the request ends:
// by its completion, or by the end of the VM that made it, whatever the
// request is doing then (its size request and download are cancelled, a
// decode under way is left to finish unseen, and the callback is dropped).
// A failure is logged with the URL and its cause.
class __JSDownloaderDelegator : public cocos2d::Ref {
public:
    __JSDownloaderDelegator(JSContext* cx, const std::string& url, JS::HandleValue callback);
    ~__JSDownloaderDelegator() override;

    // Asks the size, then starts the download; a size that cannot be had
    // ends the request (callback with false): an address that is not
    // http(s) before this returns, a server's answer in a later frame (the
    // main thread never waits for it).
    void start();
    void onContentSize(long size, const std::string& why);
    void onDownloadError(const cocos2d::extension::Downloader::Error& error);
    // Hands the bytes to the texture cache's loading thread to decode.
    void onDownloadSuccess(const std::string& srcUrl, const std::string& storagePath, const std::string& customId);

    // Ends every request under way without calling anything (the host's
    // teardown, while the VM still exists).
    static void dropAll();

private:
    // The decoded image (empty when the bytes did not decode), or null with
    // why no decode ran.
    void onDecoded(cocos2d::Image* image, const std::string& failure);
    // Logs `remote image "URL" <what>`, then calls back with false (and
    // null when the bytes came but did not decode).
    void fail(const std::string& what, bool decoding = false);
    void finish(bool ok, JS::HandleValue texture, bool withTexture);
    // Unroots the callback and lets go of the request's reference.
    void end();

    JS::Heap<JS::Value> _callback;
    cocos2d::extension::Downloader::Bytes _bytes;  // the download's, until decoded
    long _size = 0;
    std::shared_ptr<cocos2d::extension::Downloader> _downloader;
    std::string _url;
    JSContext* _context;
    bool _rooted = false;
    bool _ended = false;
    unsigned _generation;
};
