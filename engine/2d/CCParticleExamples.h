/*
 * Declares the ready-made emitters and the record of values that sets each one up. Every effect
 * class derives from the quad emitter and overrides only init and initWithTotalParticles; both end
 * in one shared routine that applies a ParticlePreset, with init passing the preset's default
 * particle count. The create functions return autoreleased objects, or null when setup fails.
 * ParticlePreset's fields map onto the emitter's setters and must stay in the order the preset
 * constants list their values.
 */
#pragma once
// Ready-made particle effects: quad emitters whose init sets a whole effect
// (budget, life, colours, sizes, emission, mode and motion).
#include "base/lv_core_forward.h"
#include "2d/CCParticleSystemQuad.h"
#include "2d/CCNode.h"

namespace cocos2d {

// One preset's values, applied by its initWithTotalParticles.
struct ParticlePreset {
    // Budget used by init and create; createWithTotalParticles replaces it.
    int defaultTotal;
    // Seconds of emission, or ParticleSystem::DURATION_INFINITY to emit without end.
    float duration;
    ParticleSystem::Mode mode;
    // Degrees; each particle's direction is angle plus angleVar times a random value in -1..1.
    float angle, angleVar;
    // Seconds a particle lives, varied the same way; together with the budget and duration it sets
    // the emission rate.
    float life, lifeVar;
    // endSize may be START_SIZE_EQUAL_TO_END_SIZE, which the emitter treats as no change in size.
    float startSize, startSizeVar, endSize;
    // Channels in 0..1; each particle's start and end colours are clamped to that range after
    // variance is added.
    Color4F startColor, startColorVar, endColor, endColorVar;
    // gravity mode
    Vec2 gravity;
    // Gravity-mode speed in units per second and accelerations in units per second squared; radial
    // acts along the line from the emitter's origin, tangential at right angles to it.
    float speed, speedVar, radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
    // radius mode
    float startRadius, startRadiusVar, endRadius, rotatePerSecond, rotatePerSecondVar;
    // Half-width of the random spread around the emission point on each axis.
    Vec2 posVar;
    // True draws the particles with additive blending.
    bool blendAdditive;
};

// One class per preset, all with the same members, written by the preset macro in the source file.
class ParticleFire : public ParticleSystemQuad {
public:
    static ParticleFire* create();
    static ParticleFire* createWithTotalParticles(int numberOfParticles);
    ParticleFire() {}
    ~ParticleFire() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleFireworks : public ParticleSystemQuad {
public:
    static ParticleFireworks* create();
    static ParticleFireworks* createWithTotalParticles(int numberOfParticles);
    ParticleFireworks() {}
    ~ParticleFireworks() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleSun : public ParticleSystemQuad {
public:
    static ParticleSun* create();
    static ParticleSun* createWithTotalParticles(int numberOfParticles);
    ParticleSun() {}
    ~ParticleSun() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleGalaxy : public ParticleSystemQuad {
public:
    static ParticleGalaxy* create();
    static ParticleGalaxy* createWithTotalParticles(int numberOfParticles);
    ParticleGalaxy() {}
    ~ParticleGalaxy() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleFlower : public ParticleSystemQuad {
public:
    static ParticleFlower* create();
    static ParticleFlower* createWithTotalParticles(int numberOfParticles);
    ParticleFlower() {}
    ~ParticleFlower() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleMeteor : public ParticleSystemQuad {
public:
    static ParticleMeteor* create();
    static ParticleMeteor* createWithTotalParticles(int numberOfParticles);
    ParticleMeteor() {}
    ~ParticleMeteor() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleSpiral : public ParticleSystemQuad {
public:
    static ParticleSpiral* create();
    static ParticleSpiral* createWithTotalParticles(int numberOfParticles);
    ParticleSpiral() {}
    ~ParticleSpiral() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleExplosion : public ParticleSystemQuad {
public:
    static ParticleExplosion* create();
    static ParticleExplosion* createWithTotalParticles(int numberOfParticles);
    ParticleExplosion() {}
    ~ParticleExplosion() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleSmoke : public ParticleSystemQuad {
public:
    static ParticleSmoke* create();
    static ParticleSmoke* createWithTotalParticles(int numberOfParticles);
    ParticleSmoke() {}
    ~ParticleSmoke() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleSnow : public ParticleSystemQuad {
public:
    static ParticleSnow* create();
    static ParticleSnow* createWithTotalParticles(int numberOfParticles);
    ParticleSnow() {}
    ~ParticleSnow() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

class ParticleRain : public ParticleSystemQuad {
public:
    static ParticleRain* create();
    static ParticleRain* createWithTotalParticles(int numberOfParticles);
    ParticleRain() {}
    ~ParticleRain() override;
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

} // namespace cocos2d
