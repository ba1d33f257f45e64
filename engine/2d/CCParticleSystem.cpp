#include "2d/CCParticleSystem.h"
#include "base/lv_core_shells.h"

void cocos2d::ParticleSystem::setBatchNode(ParticleBatchNode* value) {
    if (value) value->retain();
    if (_batchNode) _batchNode->release();
    _batchNode = value;
}

namespace cocos2d {

ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}
} // namespace cocos2d

