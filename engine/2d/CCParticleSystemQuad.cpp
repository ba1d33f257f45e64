#include "2d/CCParticleSystemQuad.h"
#include "base/lv_core_shells.h"

cocos2d::ParticleSystemQuad* cocos2d::ParticleSystemQuad::create() {
    auto* ret = new (std::nothrow) ParticleSystemQuad();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleSystemQuad::~ParticleSystemQuad() {
}

