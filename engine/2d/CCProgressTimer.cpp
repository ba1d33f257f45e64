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

