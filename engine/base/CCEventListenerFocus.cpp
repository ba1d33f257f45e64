/*
 * Builds the focus listener: create takes no callback, so onFocusChanged is assigned afterwards.
 * The forwarder hands each focus event's two widgets to it.
 */
#include "base/CCEventListenerFocus.h"
#include "base/lv_core_shells.h"
#include "base/CCEventFocus.h"

cocos2d::EventListenerFocus::~EventListenerFocus() {
}

namespace cocos2d {

const std::string EventListenerFocus::LISTENER_ID = "__cc_focus_event";

EventListenerFocus* EventListenerFocus::create() {
    auto* ret = new (std::nothrow) EventListenerFocus();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerFocus::init() {
    // onFocusChanged is read at each event, so assigning it after create still works. An empty
    // handler makes the event a no-op.
    auto forward = [this](Event* event) {
        auto* focus = dynamic_cast<EventFocus*>(event);
        if (!focus) return;
        auto handler = onFocusChanged;
        // The handler's arguments are the widget losing focus first, then the widget gaining it.
        if (handler) handler(focus->getWidgetLoseFocus(), focus->getWidgetGetFocus());
    };
    return EventListener::init(Type::FOCUS, LISTENER_ID, forward);
}

// Only onFocusChanged needs copying; create already registers the forwarder.
EventListenerFocus* EventListenerFocus::clone() {
    auto* ret = create();
    if (ret) ret->onFocusChanged = onFocusChanged;
    return ret;
}
} // namespace cocos2d

