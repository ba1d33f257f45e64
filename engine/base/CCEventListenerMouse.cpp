#include "base/CCEventListenerMouse.h"
#include "base/lv_core_shells.h"

cocos2d::EventListenerMouse::~EventListenerMouse() {
}

namespace cocos2d {

EventListenerMouse* EventListenerMouse::create() {
    auto* ret = new (std::nothrow) EventListenerMouse();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerMouse::init() { return EventListener::init(Type::MOUSE, "__cc_mouse", nullptr); }
} // namespace cocos2d

