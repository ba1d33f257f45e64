/*
 * Holds the touches of one touch event. Each touch is retained while the event holds it.
 */
#include "base/CCEventTouch.h"
#include "base/lv_core_shells.h"

#include "base/CCTouch.h"

cocos2d::EventTouch::~EventTouch() {
    for (Touch* t : _touches)
        if (t) t->release();
}

void cocos2d::EventTouch::setTouches(const std::vector<Touch*>& touches) {
    // New touches are retained before old ones are released, so resetting the same touches never
    // frees them midway.
    for (Touch* t : touches)
        if (t) t->retain();
    std::vector<Touch*> old;
    old.swap(_touches);
    _touches = touches;
    for (Touch* t : old)
        if (t) t->release();
}

