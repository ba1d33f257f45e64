#include "actions/CCActionCatmullRom.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

PointArray* PointArray::create(ssize_t capacity) {
    auto* ret = new (std::nothrow) PointArray();
    if (!ret) return nullptr;
    if (capacity > 0 && capacity < 65536) ret->_points.reserve(size_t(capacity));
    ret->autorelease();
    return ret;
}
} // namespace cocos2d

namespace cocos2d {

CardinalSplineTo::~CardinalSplineTo() {
    if (_points) _points->release();
}

void CardinalSplineTo::setPoints(PointArray* points) {
    if (points) points->retain();
    if (_points) _points->release();
    _points = points;
}
} // namespace cocos2d

cocos2d::CardinalSplineBy::~CardinalSplineBy() {
}

cocos2d::CatmullRomTo::~CatmullRomTo() {
}

cocos2d::CatmullRomBy::~CatmullRomBy() {
}

