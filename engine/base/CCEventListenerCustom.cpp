/*
 * Builds listeners for named custom events: init stores the callback and registers a forwarder
 * that hands each custom event to it.
 */
#include "base/CCEventListenerCustom.h"
#include "base/lv_core_shells.h"

cocos2d::EventListenerCustom::~EventListenerCustom() {
}

namespace cocos2d {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    auto* ret = new (std::nothrow) EventListenerCustom();
    if (ret && ret->init(eventName, callback)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// The event name becomes the listener ID. All listeners for one name therefore share an ID, which
// is the key they are grouped and matched under.
bool EventListenerCustom::init(const std::string& listenerId, const std::function<void(EventCustom*)>& callback) {
    _onCustomEvent = callback;
    auto forward = [this](Event* event) {
        auto* custom = dynamic_cast<EventCustom*>(event);
        if (!custom) return;
        auto handler = _onCustomEvent;
        if (handler) handler(custom);
    };
    return EventListener::init(Type::CUSTOM, listenerId, forward);
}

// _listenerID holds the event name given at init, so the clone listens for the same name.
EventListenerCustom* EventListenerCustom::clone() { return create(_listenerID, _onCustomEvent); }
} // namespace cocos2d

