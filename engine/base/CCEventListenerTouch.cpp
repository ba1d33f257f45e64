#include "base/CCEventListenerTouch.h"
#include "base/lv_core_shells.h"

cocos2d::EventListenerTouchAllAtOnce::~EventListenerTouchAllAtOnce() {
}

namespace cocos2d {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* ret = new (std::nothrow) EventListenerTouchAllAtOnce();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerTouchAllAtOnce::init() { return EventListener::init(Type::TOUCH_ALL_AT_ONCE, "__cc_touch_all_at_once", nullptr); }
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

bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, "__cc_touch_one_by_one", nullptr); }
} // namespace cocos2d

