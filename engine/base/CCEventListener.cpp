#include "base/CCEventListener.h"
#include "base/lv_core_shells.h"

cocos2d::EventListener::~EventListener() {
}

namespace cocos2d {

bool EventListener::init(Type t, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _type = t;
    _listenerID = listenerID;
    _onEvent = callback;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}
} // namespace cocos2d

