#include "2d/CCRenderTexture.h"
#include "base/lv_core_shells.h"

cocos2d::RenderTexture::~RenderTexture() {
    if (_sprite) _sprite->release();
}

void cocos2d::RenderTexture::setSprite(Sprite* value) {
    if (value) value->retain();
    if (_sprite) _sprite->release();
    _sprite = value;
}

