#include "base/CCEventListenerKeyboard.h"
#include "base/lv_core_shells.h"

cocos2d::EventListenerKeyboard::~EventListenerKeyboard() {
}

namespace cocos2d {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* ret = new (std::nothrow) EventListenerKeyboard();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerKeyboard::init() { return EventListener::init(Type::KEYBOARD, "__cc_keyboard", nullptr); }
} // namespace cocos2d

