/*
 * Builds the mouse listener. One forwarder, under the fixed mouse ID, maps each mouse event's type
 * to one of four handler members: down, up, move or scroll. Those members are assigned after
 * create and read at each event, so they can be changed while the listener is added.
 */
#include "base/CCEventListenerMouse.h"
#include "base/lv_core_shells.h"
#include "base/CCEventMouse.h"

cocos2d::EventListenerMouse::~EventListenerMouse() {
}

namespace cocos2d {

const std::string EventListenerMouse::LISTENER_ID = "__cc_mouse";

EventListenerMouse* EventListenerMouse::create() {
    auto* ret = new (std::nothrow) EventListenerMouse();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerMouse::init() {
    auto forward = [this](Event* event) {
        auto* mouse = dynamic_cast<EventMouse*>(event);
        if (!mouse) return;
        // The handler starts empty, so any type not matched in the switch calls nothing. An
        // unassigned handler also calls nothing.
        std::function<void(Event*)> handler;
        // Each event calls exactly one handler, chosen by its type. For example, a MOUSE_SCROLL
        // event runs onMouseScroll and none of the others.
        switch (mouse->getMouseEventType()) {
            case EventMouse::MouseEventType::MOUSE_DOWN: handler = onMouseDown; break;
            case EventMouse::MouseEventType::MOUSE_UP: handler = onMouseUp; break;
            case EventMouse::MouseEventType::MOUSE_MOVE: handler = onMouseMove; break;
            case EventMouse::MouseEventType::MOUSE_SCROLL: handler = onMouseScroll; break;
            default: break;
        }
        // Every handler receives the whole event and reads the position or button from it itself.
        if (handler) handler(event);
    };
    return EventListener::init(Type::MOUSE, LISTENER_ID, forward);
}

// All four handlers are copied; create has already registered the forwarder.
EventListenerMouse* EventListenerMouse::clone() {
    auto* ret = create();
    if (ret) {
        ret->onMouseDown = onMouseDown;
        ret->onMouseUp = onMouseUp;
        ret->onMouseMove = onMouseMove;
        ret->onMouseScroll = onMouseScroll;
    }
    return ret;
}
} // namespace cocos2d

