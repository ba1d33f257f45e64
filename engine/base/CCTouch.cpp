/*
 * Keeps one touch's id and its start, previous and current points across setTouchInfo calls, and
 * converts them to GL coordinates by flipping y against the director's window height.
 */
#include "base/CCTouch.h"

#include "base/CCDirector.h"

namespace cocos2d {

Vec2 convertViewToGL(const Vec2& point) {
    Size size = Director::getInstance()->getWinSize();
    // With a window height of 480, view y 100 becomes GL y 380.
    return Vec2(point.x, size.height - point.y);
}

Touch::Touch() : _id(0), _startPointCaptured(false) {}

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _prevPoint = _point;
    _point = Vec2(x, y);
    // On the first call the previous point equals the current one, so the first delta is zero.
    if (!_startPointCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startPointCaptured = true;
    }
}

Vec2 Touch::getLocation() const { return convertViewToGL(_point); }
Vec2 Touch::getPreviousLocation() const { return convertViewToGL(_prevPoint); }
Vec2 Touch::getStartLocation() const { return convertViewToGL(_startPoint); }
Vec2 Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

} // namespace cocos2d
