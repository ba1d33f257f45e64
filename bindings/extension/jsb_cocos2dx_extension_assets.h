#pragma once
// The asset manager's hand-written natives: `retain` and `release` on the
// manager and its manifest, and `jsb.loadRemoteImg`, which downloads an
// image, puts it in the texture cache under its URL and calls back on the
// main thread. One __JSDownloaderDelegator carries each image request.
#include <memory>
#include <string>

#include "base/CCRef.h"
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
// unless null), the downloader and the buffer the image comes into. Its only
// reference is released by whichever completion runs; a completion after a
// VM reset calls nothing.
class __JSDownloaderDelegator : public cocos2d::Ref {
public:
    __JSDownloaderDelegator(JSContext* cx, const std::string& url, JS::HandleValue callback);
    ~__JSDownloaderDelegator() override;

    // Asks the size, then starts the download; a size that cannot be had
    // ends the request (callback with false): an address that is not
    // http(s) before this returns, a server's answer in a later frame (the
    // main thread never waits for it).
    void start();
    void onContentSize(long size);
    void onDownloadError(const cocos2d::extension::Downloader::Error& error);
    void onDownloadSuccess(const std::string& srcUrl, const std::string& storagePath, const std::string& customId);

private:
    void finish(bool ok, JS::HandleValue texture, bool withTexture);

    JS::Heap<JS::Value> _callback;
    unsigned char* _buffer = nullptr;
    long _size = 0;
    std::shared_ptr<cocos2d::extension::Downloader> _downloader;
    std::string _url;
    JSContext* _context;
    bool _rooted = false;
    unsigned _generation;
};
