#include "2d/CCSprite.h"
#include "base/lv_core_shells.h"

cocos2d::Sprite* cocos2d::Sprite::create() {
    auto* ret = new (std::nothrow) Sprite();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

void cocos2d::Sprite::setBatchNode(SpriteBatchNode* value) {
    if (value) value->retain();
    if (_batchNode) _batchNode->release();
    _batchNode = value;
}

namespace cocos2d {

Sprite::~Sprite() {
    if (_texture) _texture->release();
    if (_spriteFrame) _spriteFrame->release();
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
}
} // namespace cocos2d


#include "2d/CCSpriteFrame.h"

namespace cocos2d {

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return nullptr;
    Sprite* sprite = create();
    if (!sprite) return nullptr;
    sprite->setSpriteFrame(spriteFrame);
    sprite->setTexture(spriteFrame->getTexture());
    sprite->setTextureRect(spriteFrame->getRect());
    sprite->setContentSize(spriteFrame->getOriginalSize());
    return sprite;
}
} // namespace cocos2d
