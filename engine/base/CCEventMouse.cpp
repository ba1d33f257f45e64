/*
 * Tracks the mouse cursor. The first position set becomes both the start point and the previous
 * point. For example, setting (10,20) and then (15,25) leaves prev at (10,20).
 */
#include "base/CCEventMouse.h"
#include "base/lv_core_shells.h"

cocos2d::EventMouse::~EventMouse() {
}

namespace cocos2d {

void EventMouse::setCursorPosition(float x, float y) {
    if (!_startPointCaptured) {
        _startPoint = Vec2(x, y);
        _prevPoint = _startPoint;
        _startPointCaptured = true;
    } else {
        _prevPoint = Vec2(_x, _y);
    }
    _x = x;
    _y = y;
}
} // namespace cocos2d

