#include "2d/CCAnimation.h"
#include "base/lv_core_shells.h"

cocos2d::AnimationFrame::~AnimationFrame() {
    if (_spriteFrame) _spriteFrame->release();
}

void cocos2d::AnimationFrame::setSpriteFrame(SpriteFrame* value) {
    if (value) value->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = value;
}

cocos2d::Animation* cocos2d::Animation::create() {
    auto* ret = new (std::nothrow) Animation();
    if (ret) ret->autorelease();
    return ret;
}

cocos2d::Animation::~Animation() {
}

