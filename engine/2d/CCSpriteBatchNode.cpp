#include "2d/CCSpriteBatchNode.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

SpriteBatchNode::~SpriteBatchNode() {
    if (_texture) _texture->release();
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}
} // namespace cocos2d

