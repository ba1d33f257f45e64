#include "base/CCEventListenerFocus.h"
#include "base/lv_core_shells.h"

cocos2d::EventListenerFocus::~EventListenerFocus() {
}

namespace cocos2d {

EventListenerFocus* EventListenerFocus::create() {
    auto* ret = new (std::nothrow) EventListenerFocus();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerFocus::init() { return EventListener::init(Type::FOCUS, "__cc_focus_event", nullptr); }
} // namespace cocos2d

