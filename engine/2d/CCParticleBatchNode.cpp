#include "2d/CCParticleBatchNode.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

ParticleBatchNode::~ParticleBatchNode() {
    if (_texture) _texture->release();
}

void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}
} // namespace cocos2d

