/*
 * Builds the keyboard listener. One forwarder, registered under the fixed keyboard ID, picks
 * onKeyPressed or onKeyReleased from each event's pressed flag. Both handlers are public members
 * assigned after create and read anew at each event.
 */
#include "base/CCEventListenerKeyboard.h"
#include "base/lv_core_shells.h"
#include "base/CCEventKeyboard.h"

cocos2d::EventListenerKeyboard::~EventListenerKeyboard() {
}

namespace cocos2d {

const std::string EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* ret = new (std::nothrow) EventListenerKeyboard();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerKeyboard::init() {
    auto forward = [this](Event* event) {
        // Non-keyboard events fail the cast and are dropped.
        auto* key = dynamic_cast<EventKeyboard*>(event);
        if (!key) return;
        // Copied: the handler may replace itself.
        auto handler = key->isPressed() ? onKeyPressed : onKeyReleased;
        // The handler receives the key code as a plain integer, plus the event itself.
        if (handler) handler(key->getKeyCode(), event);
    };
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, forward);
}

// Copies both handlers, so the clone reacts to presses and releases the same way.
EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* ret = create();
    if (ret) {
        ret->onKeyPressed = onKeyPressed;
        ret->onKeyReleased = onKeyReleased;
    }
    return ret;
}
} // namespace cocos2d

