#include "base/CCEventListenerAcceleration.h"
#include "base/lv_core_shells.h"

cocos2d::EventListenerAcceleration::~EventListenerAcceleration() {
}

namespace cocos2d {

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
    return EventListener::init(Type::ACCELERATION, "__cc_acceleration", nullptr);
}
} // namespace cocos2d

