#include "2d/CCSpriteFrame.h"
#include "base/lv_core_shells.h"

cocos2d::SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

void cocos2d::SpriteFrame::setTexture(Texture2D* value) {
    if (value) value->retain();
    if (_texture) _texture->release();
    _texture = value;
}

