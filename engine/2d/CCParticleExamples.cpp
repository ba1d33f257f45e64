#include "2d/CCParticleExamples.h"
#include "base/lv_core_shells.h"

cocos2d::ParticleSpiral* cocos2d::ParticleSpiral::create() {
    auto* ret = new (std::nothrow) ParticleSpiral();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleSpiral::~ParticleSpiral() {
}

cocos2d::ParticleFireworks* cocos2d::ParticleFireworks::create() {
    auto* ret = new (std::nothrow) ParticleFireworks();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleFireworks::~ParticleFireworks() {
}

cocos2d::ParticleFire* cocos2d::ParticleFire::create() {
    auto* ret = new (std::nothrow) ParticleFire();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleFire::~ParticleFire() {
}

cocos2d::ParticleSnow* cocos2d::ParticleSnow::create() {
    auto* ret = new (std::nothrow) ParticleSnow();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleSnow::~ParticleSnow() {
}

cocos2d::ParticleSun* cocos2d::ParticleSun::create() {
    auto* ret = new (std::nothrow) ParticleSun();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleSun::~ParticleSun() {
}

cocos2d::ParticleFlower* cocos2d::ParticleFlower::create() {
    auto* ret = new (std::nothrow) ParticleFlower();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleFlower::~ParticleFlower() {
}

cocos2d::ParticleSmoke* cocos2d::ParticleSmoke::create() {
    auto* ret = new (std::nothrow) ParticleSmoke();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleSmoke::~ParticleSmoke() {
}

cocos2d::ParticleExplosion* cocos2d::ParticleExplosion::create() {
    auto* ret = new (std::nothrow) ParticleExplosion();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleExplosion::~ParticleExplosion() {
}

cocos2d::ParticleGalaxy* cocos2d::ParticleGalaxy::create() {
    auto* ret = new (std::nothrow) ParticleGalaxy();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleGalaxy::~ParticleGalaxy() {
}

cocos2d::ParticleMeteor* cocos2d::ParticleMeteor::create() {
    auto* ret = new (std::nothrow) ParticleMeteor();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleMeteor::~ParticleMeteor() {
}

cocos2d::ParticleRain* cocos2d::ParticleRain::create() {
    auto* ret = new (std::nothrow) ParticleRain();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParticleRain::~ParticleRain() {
}

