/*
 * Defines the acceleration event: an empty destructor, and a constructor that copies a reading
 * field by field.
 */
#include "base/CCEventAcceleration.h"
#include "base/lv_core_shells.h"

cocos2d::EventAcceleration::~EventAcceleration() {
}

namespace cocos2d {

EventAcceleration::EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION) {
    _acc.x = acc.x;
    _acc.y = acc.y;
    _acc.z = acc.z;
    _acc.timestamp = acc.timestamp;
}
} // namespace cocos2d

