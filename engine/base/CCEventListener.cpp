#include "base/CCEventListener.h"
#include "base/lv_core_shells.h"

cocos2d::EventListener::~EventListener() {
}

namespace cocos2d {

bool EventListener::init(Type t, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _type = t;
    _listenerID = listenerID;
    _onEvent = callback;
    // A listener set up again while added keeps its place and state.
    return true;
}
} // namespace cocos2d

