/*
 * Creates the asset manager's event and the listener that receives it. Each event retains its
 * manager while it exists and releases it when destroyed. A listener subscribes under the
 * manager's event name. Its forwarder casts each custom event and passes it to the stored
 * callback. A clone subscribes again with the same id and callback, so no manager is needed.
 */
#include "extensions/assets-manager/CCEventAssetsManagerEx.h"

#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/CCEventListenerAssetsManagerEx.h"

namespace cocos2d {
namespace extension {

EventAssetsManagerEx::EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager,
                                           const EventCode& code, float percent, float percentByFile,
                                           const std::string& assetId, const std::string& message, int curle_code,
                                           int curlm_code)
    : EventCustom(eventName),
      _code(code),
      _manager(manager),
      _message(message),
      _assetId(assetId),
      _curle_code(curle_code),
      _curlm_code(curlm_code),
      _percent(percent),
      _percentByFile(percentByFile) {
    // Paired with the release in the destructor, so getAssetsManagerEx stays usable while the
    // event lives; a null manager is stored as is.
    if (_manager) _manager->retain();
}

EventAssetsManagerEx::~EventAssetsManagerEx() {
    if (_manager) _manager->release();
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::create(
    AssetsManagerEx* manager, const std::function<void(EventAssetsManagerEx*)>& callback) {
    auto* ret = new (std::nothrow) EventListenerAssetsManagerEx();
    // A failed init, such as a null manager, deletes the object and returns null instead of
    // autoreleasing it.
    if (ret && ret->init(manager, callback)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerAssetsManagerEx::init(const AssetsManagerEx* manager,
                                        const std::function<void(EventAssetsManagerEx*)>& callback) {
    if (!manager) return false;
    return initWithId(manager->getEventName(), callback);
}

bool EventListenerAssetsManagerEx::initWithId(const std::string& id,
                                              const std::function<void(EventAssetsManagerEx*)>& callback) {
    _onAssetsManagerExEvent = callback;
    // Capturing `this` means dispatch reads the callback held at that moment, not the one assigned
    // above.
    auto forward = [this](EventCustom* event) {
        // A custom event with the same name but another type casts to null and is dropped.
        auto* e = dynamic_cast<EventAssetsManagerEx*>(event);
        // A copy: the handler may replace this listener's callback.
        auto handler = _onAssetsManagerExEvent;
        if (e && handler) handler(e);
    };
    return EventListenerCustom::init(id, forward);
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::clone() {
    auto* ret = new (std::nothrow) EventListenerAssetsManagerEx();
    // Reuses the stored listener id, so the clone needs no manager pointer.
    if (ret && ret->initWithId(_listenerID, _onAssetsManagerExEvent)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

} // namespace extension
} // namespace cocos2d
