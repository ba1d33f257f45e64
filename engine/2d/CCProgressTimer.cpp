#include "2d/CCProgressTimer.h"
#include "base/lv_core_shells.h"

cocos2d::ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

void cocos2d::ProgressTimer::setSprite(Sprite* value) {
    if (value) value->retain();
    if (_sprite) _sprite->release();
    _sprite = value;
}


cocos2d::ProgressTimer* cocos2d::ProgressTimer::create(Sprite* sp) {
    auto* ret = new (std::nothrow) ProgressTimer();
    if (ret && ret->initWithSprite(sp)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool cocos2d::ProgressTimer::initWithSprite(Sprite* sp) {
    if (!sp || !init()) return false;
    _percentage = 0.0f;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1.0f, 1.0f);
    _reverseDirection = false;
    _type = Type::RADIAL;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sp);
    setContentSize(sp->getContentSize());
    return true;
}

void cocos2d::ProgressTimer::setPercentage(float value) {
    if (!(value > 0.0f)) value = 0.0f;
    if (value > 100.0f) value = 100.0f;
    _percentage = value;
}
