/*
 * Builds the acceleration listener: create returns an autoreleased instance, and init stores the
 * callback and registers a forwarder under the fixed acceleration ID. The forwarder passes each
 * acceleration event's data to the current callback.
 */
#include "base/CCEventListenerAcceleration.h"
#include "base/lv_core_shells.h"
#include "base/CCEventAcceleration.h"

cocos2d::EventListenerAcceleration::~EventListenerAcceleration() {
}

namespace cocos2d {

const std::string EventListenerAcceleration::LISTENER_ID = "__cc_acceleration";

EventListenerAcceleration* EventListenerAcceleration::create(const std::function<void(Acceleration*, Event*)>& callback) {
    auto* ret = new (std::nothrow) EventListenerAcceleration();
    if (ret && ret->init(callback)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerAcceleration::init(const std::function<void(Acceleration*, Event*)>& callback) {
    onAccelerationEvent = callback;
    // The forwarder reads onAccelerationEvent at each event, so replacing the callback after init
    // takes effect. A local copy keeps it alive even if the callback replaces itself.
    auto forward = [this](Event* event) {
        auto* acc = dynamic_cast<EventAcceleration*>(event);
        // Events of other kinds fail the cast and are ignored.
        if (!acc) return;
        auto handler = onAccelerationEvent;
        if (handler) handler(const_cast<Acceleration*>(&acc->getAcceleration()), event);
    };
    return EventListener::init(Type::ACCELERATION, LISTENER_ID, forward);
}

// The clone's callback is copied from this listener's current one.
EventListenerAcceleration* EventListenerAcceleration::clone() {
    return create(onAccelerationEvent);
}
} // namespace cocos2d

