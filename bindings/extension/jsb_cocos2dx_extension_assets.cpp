// retain / release of the asset manager and its manifest, and remote images
// into the texture cache. Relies on the extension module's registration
// (the two prototypes) and on the engine's downloader delivering on the
// main thread.
#include "jsb_cocos2dx_extension_assets.h"

#include <new>
#include <unordered_map>
#include <unordered_set>

#include "ScriptingCore.h"
#include "base/CCDirector.h"
#include "bindings/core/cocos2d_specifics_core.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "jsb_cocos2dx_extension_auto.h"
#include "jsb_toolkit.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "js_watchdog.h"
#include "network/NetService.h"

using namespace cocos2d;
using cocos2d::extension::AssetsManagerEx;
using cocos2d::extension::Downloader;
using cocos2d::extension::Manifest;

namespace {

const char* const kCallbackRoot = "JSB_DownloadDelegator_jsCallback";

// The references scripts hold through retain, per object: a release beyond
// them would free an object the engine still uses.
std::unordered_map<Ref*, unsigned>& scriptRetains() {
    static auto* retains = new std::unordered_map<Ref*, unsigned>();
    return *retains;
}

// The asset manager or manifest paired with `this`; null when there is none.
Ref* lifetimeReceiver(JSContext* cx, const JS::CallArgs& args) {
    JSObject* self = jsb::this_object(cx, args);
    if (!self) return nullptr;
    JSProxyRecord* rec = find_proxy_by_js(self);
    if (!rec || !rec->native) return nullptr;
    if (jsb::native_as<AssetsManagerEx>(rec->native) || jsb::native_as<Manifest>(rec->native))
        return static_cast<Ref*>(rec->native);
    return nullptr;
}

} // namespace

// script cc.AssetsManager#retain: () → undefined
// script cc.Manifest#retain: () → undefined
bool js_extension_retain(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Ref* native = lifetimeReceiver(cx, args);
    if (!native) {
        if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "Invalid Native Object.");
        return false;
    }
    native->retain();
    ++scriptRetains()[native];
    return true;
}

// script cc.AssetsManager#release: () → undefined
// script cc.Manifest#release: () → undefined
bool js_extension_release(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Ref* native = lifetimeReceiver(cx, args);
    if (!native) {
        if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "Invalid Native Object.");
        return false;
    }
    auto& retains = scriptRetains();
    auto it = retains.find(native);
    if (it == retains.end()) {
        JS_ReportErrorUTF8(cx, "js_extension_release : release without a matching retain");
        return false;
    }
    if (--it->second == 0) retains.erase(it);
    native->release();
    return true;
}

// ---------------------------------------------------------------------------
// Remote images

namespace {

// The requests under way (main thread): those a VM's end must drop.
std::unordered_set<__JSDownloaderDelegator*>& liveRequests() {
    static auto* live = new std::unordered_set<__JSDownloaderDelegator*>();
    return *live;
}

} // namespace

__JSDownloaderDelegator::__JSDownloaderDelegator(JSContext* cx, const std::string& url, JS::HandleValue callback)
    : _callback(callback), _url(url), _context(cx), _generation(js_roots_generation()) {
    _downloader = std::make_shared<Downloader>();
    _downloader->setConnectionTimeout(8);
    _downloader->setErrorCallback([this](const Downloader::Error& e) { onDownloadError(e); });
    _downloader->setSuccessCallback([this](const std::string& src, const std::string& path, const std::string& id) {
        onDownloadSuccess(src, path, id);
    });
    if (!_callback.get().isNull()) _rooted = js_add_value_root(cx, &_callback, kCallbackRoot);
    liveRequests().insert(this);
}

__JSDownloaderDelegator::~__JSDownloaderDelegator() {
    liveRequests().erase(this);
    _downloader->setErrorCallback(nullptr);
    _downloader->setSuccessCallback(nullptr);
    _downloader.reset();
    if (_generation != js_roots_generation() || !ScriptingCore::hasInstance()) {
        // The value belongs to a VM that is gone: no barrier may reach it.
        js_heap_forget(_callback);
        return;
    }
    if (_rooted) js_remove_value_root(_context, &_callback);
}

void __JSDownloaderDelegator::start() {
    // The delegator may end inside the call (an address that is not
    // http(s) is answered at once): nothing of it is used after.
    _downloader->getContentSize(_url, [this](long size, const std::string& why) { onContentSize(size, why); });
}

void __JSDownloaderDelegator::onContentSize(long size, const std::string& why) {
    if (size < 0) {
        fail("cannot be downloaded (its size request failed: " + why + ")");
        return;
    }
    if (size == 0) {
        fail("cannot be downloaded (its size request gives a length of 0)");
        return;
    }
    // Nothing is set aside for the size told: the bytes take memory as
    // they come.
    _size = size;
    _downloader->downloadToBufferAsync(_url, &_bytes, _size, "");
}

void __JSDownloaderDelegator::onDownloadError(const Downloader::Error& error) {
    fail("cannot be downloaded (its download failed: " + error.message + ")");
}

void __JSDownloaderDelegator::onDownloadSuccess(const std::string&, const std::string&, const std::string&) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache) {
        fail("cannot be decoded (there is no texture cache)", true);
        return;
    }
    // The decode holds the delegator: a VM's end while it runs drops the
    // request, and the image then goes nowhere.
    retain();
    std::shared_ptr<__JSDownloaderDelegator> hold(this, [](__JSDownloaderDelegator* d) { d->release(); });
    // The decode holds the bytes alone, and lets them go once decoded.
    Downloader::Bytes bytes = std::move(_bytes);
    if (!bytes) {
        fail("cannot be decoded (its bytes were not kept)");
        return;
    }
    const size_t size = bytes->size();
    std::shared_ptr<const unsigned char> data(bytes, bytes->data());
    bytes.reset();
    cache->decodeImageDataAsync(std::move(data), size,
                                [hold](Image* image, const std::string& failure) { hold->onDecoded(image, failure); });
}

void __JSDownloaderDelegator::onDecoded(Image* image, const std::string& failure) {
    if (_ended) return;
    // Not decoded at all (no loading thread): a failure before decoding.
    if (!image) {
        fail("cannot be decoded (" + failure + ")");
        return;
    }
    // An image that did not decode is left empty.
    if (image->getData().empty()) {
        const std::string& refusal = image->getRefusal();
        fail("cannot be decoded (" + (refusal.empty() ? std::string("PNG and JPEG are read") : refusal) + ")", true);
        return;
    }
    if (!jsb::callback_live(_generation)) {
        end();
        return;
    }
    JSContext* cx = _context;
    JSAutoRealm realm(cx, jsb::host_global());
    JS::RootedValue texture(cx, JS::NullValue());
    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage(image, _url);
    if (tex) {
        void* key = jsb::native_key(tex);
        JSProxyRecord* rec = find_proxy_by_native(key);
        if (!rec) {
            if (JSTypeRecord* type = type_record_for_native<Texture2D>(tex))
                rec = jsb::make_script_object(cx, type, key, "cocos2d::Texture2D");
        }
        if (rec && rec->jsObject) texture.setObject(*rec->jsObject.get());
        if (JS_IsExceptionPending(cx)) jsb::callback_report(cx);
    }
    finish(true, texture, true);
}

void __JSDownloaderDelegator::fail(const std::string& what, bool decoding) {
    log("remote image \"%s\" %s", _url.c_str(), what.c_str());
    // Bytes that do not decode call back with (false, null); a failure
    // before them with (false).
    JS::Value none = JS::NullValue();
    finish(false, JS::HandleValue::fromMarkedLocation(&none), decoding);
}

void __JSDownloaderDelegator::finish(bool ok, JS::HandleValue texture, bool withTexture) {
    if (_ended) return;
    // The callback is read only while the VM that gave it runs.
    if (jsb::callback_live(_generation) && !_callback.get().isNull()) {
        JSContext* cx = _context;
        JSAutoRealm realm(cx, jsb::host_global());
        JS::RootedValueArray<2> argv(cx);
        argv[0].setBoolean(ok);
        argv[1].set(texture);
        JS::RootedValue fn(cx, _callback);
        JS::RootedObject global(cx, jsb::host_global());
        JS::RootedValue rval(cx);
        JS::HandleValueArray callArgs = withTexture ? JS::HandleValueArray(argv)
                                                    : JS::HandleValueArray::subarray(argv, 0, 1);
        // Ended first: nothing the callback does reaches this request again.
        _ended = true;
        liveRequests().erase(this);
        if (!jsb::call_script(cx, global, fn, callArgs, &rval)) jsb::callback_report(cx);
    }
    end();
}

void __JSDownloaderDelegator::end() {
    _ended = true;
    liveRequests().erase(this);
    if (_rooted && jsb::callback_live(_generation)) {
        js_remove_value_root(_context, &_callback);
        _callback = JS::NullValue();
    }
    _rooted = false;
    release();
}

void __JSDownloaderDelegator::dropAll() {
    std::vector<__JSDownloaderDelegator*> live(liveRequests().begin(), liveRequests().end());
    for (__JSDownloaderDelegator* d : live) {
        d->_downloader->setErrorCallback(nullptr);
        d->_downloader->setSuccessCallback(nullptr);
        d->_downloader->cancelAll();
        d->end();
    }
}

// script jsb.loadRemoteImg: (url: string, callback: function (succeeded: boolean[, texture: cc.Texture2D])) → undefined
bool js_load_remote_image(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr jsb::Site site{"js_load_remote_image", __FILE__, __LINE__};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "js_load_remote_image : wrong number of arguments");
        return false;
    }
    std::string url;
    // A URL that does not convert starts nothing.
    if (!jsval_to_string(cx, args[0], &url)) return jsb::error_processing(cx, site);
    auto* delegator = new (std::nothrow) __JSDownloaderDelegator(cx, url, args[1]);
    if (!delegator) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    delegator->start();
    args.rval().setUndefined();
    return true;
}

bool register_assets_manager_lifetime(JSContext* cx) {
    constexpr unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    // What scripts retained and never released goes with their VM.
    ScriptingCore::getInstance()->addTeardownHook("assets manager retains", [] {
        std::unordered_map<Ref*, unsigned> held;
        held.swap(scriptRetains());
        for (auto& entry : held)
            for (unsigned i = 0; i < entry.second; ++i) entry.first->release();
    });
    for (JSObject* p : {js_cocos2dx_extension_AssetsManagerEx_proto.get(), js_cocos2dx_extension_Manifest_proto.get()}) {
        JS::RootedObject proto(cx, p);
        if (!proto) continue;
        if (!JS_DefineFunction(cx, proto, "retain", js_extension_retain, 0, attrs) ||
            !JS_DefineFunction(cx, proto, "release", js_extension_release, 0, attrs))
            return false;
    }
    return true;
}

bool register_remote_image(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_namespace(cx, global, "jsb", &ns);
    if (!ns) return false;
    // No request outlives its VM: the next one never hears of it.
    ScriptingCore::getInstance()->addTeardownHook("remote images", [] { __JSDownloaderDelegator::dropAll(); });
    return JS_DefineFunction(cx, ns, "loadRemoteImg", js_load_remote_image, 2, JSPROP_READONLY | JSPROP_PERMANENT);
}
