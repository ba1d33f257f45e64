/*
 * Builds the two touch listener kinds, one-by-one and all-at-once. Each is created autoreleased
 * under its own fixed ID. Unlike the other listener kinds, no forwarding function is registered
 * for either. Their handlers are public members that clone copies onto a fresh instance.
 */
#include "base/CCEventListenerTouch.h"
#include "base/lv_core_shells.h"

cocos2d::EventListenerTouchAllAtOnce::~EventListenerTouchAllAtOnce() {
}

namespace cocos2d {

// Two distinct IDs keep one-by-one and all-at-once listeners in separate groups.
const std::string EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";
const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__cc_touch_all_at_once";

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* ret = new (std::nothrow) EventListenerTouchAllAtOnce();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// A null callback is passed: no forwarder routes events to the onTouches handlers here.
bool EventListenerTouchAllAtOnce::init() { return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr); }

// Copies all four batch handlers; the clone begins with the same behaviour.
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto* ret = create();
    if (ret) {
        ret->onTouchesBegan = onTouchesBegan;
        ret->onTouchesMoved = onTouchesMoved;
        ret->onTouchesEnded = onTouchesEnded;
        ret->onTouchesCancelled = onTouchesCancelled;
    }
    return ret;
}
} // namespace cocos2d

cocos2d::EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {
}

namespace cocos2d {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* ret = new (std::nothrow) EventListenerTouchOneByOne();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// Also registers no forwarder; touch phases go only to the onTouch handler members.
bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr); }

// Claimed touch ids are kept by the dispatcher per listener pointer, so the clone starts with none
// claimed.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* ret = create();
    if (ret) {
        ret->onTouchBegan = onTouchBegan;
        ret->onTouchMoved = onTouchMoved;
        ret->onTouchEnded = onTouchEnded;
        ret->onTouchCancelled = onTouchCancelled;
        // The swallowing flag is copied too, so the clone also keeps claimed touches from later
        // listeners.
        ret->setSwallowTouches(_needSwallow);
    }
    return ret;
}
} // namespace cocos2d

