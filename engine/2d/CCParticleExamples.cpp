// The ready-made particle effects: each is a quad emitter with its own
// values, set by its initWithTotalParticles (init uses its own budget).
#include "2d/CCParticleExamples.h"
#include "2d/CCDrawQuads.h"
#include "base/lv_core_shells.h"

#include <new>

namespace cocos2d {

namespace {

// Runs the quad emitter's own setup for the particle budget, then copies the preset's values into
// the system. The call names ParticleSystemQuad explicitly so it does not dispatch back to the
// preset class's initWithTotalParticles, which calls this function and would recurse without end.
// Returns false only when that base setup fails, leaving the preset values unapplied.
bool applyPreset(ParticleSystemQuad* system, int numberOfParticles, const ParticlePreset& v) {
    if (!system->ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    system->setDuration(v.duration);
    // Every preset below uses gravity mode, and the radius-mode values set further down are zero
    // in each of them.
    system->setEmitterMode(v.mode);
    system->setAngle(v.angle);
    system->setAngleVar(v.angleVar);
    system->setLife(v.life);
    system->setLifeVar(v.lifeVar);
    system->setStartSize(v.startSize);
    system->setStartSizeVar(v.startSizeVar);
    system->setEndSize(v.endSize);
    system->setStartColor(v.startColor);
    system->setStartColorVar(v.startColorVar);
    system->setEndColor(v.endColor);
    system->setEndColorVar(v.endColorVar);
    system->setGravity(v.gravity);
    system->setSpeed(v.speed);
    system->setSpeedVar(v.speedVar);
    system->setRadialAccel(v.radialAccel);
    system->setRadialAccelVar(v.radialAccelVar);
    system->setTangentialAccel(v.tangentialAccel);
    system->setTangentialAccelVar(v.tangentialAccelVar);
    system->setStartRadius(v.startRadius);
    system->setStartRadiusVar(v.startRadiusVar);
    system->setEndRadius(v.endRadius);
    system->setRotatePerSecond(v.rotatePerSecond);
    system->setRotatePerSecondVar(v.rotatePerSecondVar);
    // posVar spreads the emission point: fire's (40, 20) puts each particle up to 40 units left or
    // right and 20 up or down of the source, since the variance is scaled by a random value in
    // -1..1.
    system->setPosVar(v.posVar);
    // When set, the emitter's quads are drawn with the additive blend function in place of the
    // stored one, so overlapping particles brighten.
    system->setBlendAdditive(v.blendAdditive);
    // Enough particles a second to keep the budget full over a life, or to
    // emit all of it within a shorter duration (an explosion's 0.1 s).
    system->setEmissionRate(ParticleSystem::budgetRate(system->getTotalParticles(), v.life, v.duration));
    // The engine's soft disc until the game gives an image.
    system->setTexture(defaultParticleTexture());
    // The system is now configured; it emits only once update runs, which starts when it enters a
    // running scene.
    return true;
}

const ParticlePreset kParticleFire{250, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, 90, 10, 3, 0.25, 54, 10, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.76f, 0.25f, 0.12f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Color4F(0.0f, 0.0f, 0.0f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Vec2(0, 0), 60, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, Vec2(40, 20), true};
const ParticlePreset kParticleFireworks{1500, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, 90, 20, 3.5, 1, 8, 2, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.5f, 0.5f, 0.5f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0.1f), Color4F(0.1f, 0.1f, 0.1f, 0.2f), Color4F(0.1f, 0.1f, 0.1f, 0.2f), Vec2(0, -90), 180, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, Vec2(0, 0), false};
const ParticlePreset kParticleSun{350, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, 90, 360, 1, 0.5, 30, 10, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.76f, 0.25f, 0.12f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Color4F(0.0f, 0.0f, 0.0f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Vec2(0, 0), 20, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, Vec2(0, 0), true};
// Galaxy pulls particles inward with radial acceleration -80 and pushes them sideways with
// tangential 80, curling them around the emitter's origin.
const ParticlePreset kParticleGalaxy{200, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, 90, 360, 4, 1, 37, 10, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.12f, 0.25f, 0.76f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Color4F(0.0f, 0.0f, 0.0f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Vec2(0, 0), 60, 10, -80, 0, 80, 0, 0, 0, 0, 0, 0, Vec2(0, 0), true};
const ParticlePreset kParticleFlower{250, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, 90, 360, 4, 1, 30, 10, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.5f, 0.5f, 0.5f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0.5f), Color4F(0.0f, 0.0f, 0.0f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Vec2(0, 0), 80, 10, -60, 0, 15, 0, 0, 0, 0, 0, 0, Vec2(0, 0), true};
const ParticlePreset kParticleMeteor{150, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, 90, 360, 2, 1, 60, 10, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.2f, 0.4f, 0.7f, 1.0f), Color4F(0.0f, 0.0f, 0.2f, 0.1f), Color4F(0.0f, 0.0f, 0.0f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Vec2(-200, 200), 15, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, Vec2(0, 0), true};
// Spiral's strong inward pull of -380 against its 150 speed and 45 tangential push bends each
// particle back toward the centre along a curve; a 12 s life gives 500 / 12 ≈ 41.7 particles a
// second.
const ParticlePreset kParticleSpiral{500, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, 90, 0, 12, 0, 20, 0, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.5f, 0.5f, 0.5f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0.0f), Color4F(0.5f, 0.5f, 0.5f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0.0f), Vec2(0, 0), 150, 0, -380, 0, 45, 0, 0, 0, 0, 0, 0, Vec2(0, 0), false};
// Explosion is the only finite preset: its 0.1 s duration is shorter than the 5 s life, so
// budgetRate spreads all 700 particles over 0.1 s, a rate of 7000 a second, and update's last
// frame adds any that frame steps left out.
const ParticlePreset kParticleExplosion{700, 0.1, ParticleSystem::Mode::GRAVITY, 90, 360, 5, 2, 15, 10, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.7f, 0.1f, 0.2f, 1.0f), Color4F(0.5f, 0.5f, 0.5f, 0.0f), Color4F(0.5f, 0.5f, 0.5f, 0.0f), Color4F(0.5f, 0.5f, 0.5f, 0.0f), Vec2(0, 0), 70, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, Vec2(0, 0), false};
const ParticlePreset kParticleSmoke{200, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, 90, 5, 4, 1, 60, 10, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.8f, 0.8f, 0.8f, 1.0f), Color4F(0.02f, 0.02f, 0.02f, 0.0f), Color4F(0.0f, 0.0f, 0.0f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Vec2(0, 0), 25, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, Vec2(20, 0), false};
// Snow and rain both emit downward (angle -90) from a band 240 units to either side; snow lives 45
// ± 15 s, giving 700 / 45 ≈ 15.6 particles a second.
const ParticlePreset kParticleSnow{700, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, -90, 5, 45, 15, 10, 5, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(1.0f, 1.0f, 1.0f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Color4F(1.0f, 1.0f, 1.0f, 0.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Vec2(0, -1), 5, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, Vec2(240, 0), false};
// Rain lives 4.5 s, giving 1000 / 4.5 ≈ 222 a second, and its gravity (10, -10) drags drops down
// and to the right on top of their 130 speed.
const ParticlePreset kParticleRain{1000, ParticleSystem::DURATION_INFINITY, ParticleSystem::Mode::GRAVITY, -90, 5, 4.5, 0, 4, 2, ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE, Color4F(0.7f, 0.8f, 1.0f, 1.0f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Color4F(0.7f, 0.8f, 1.0f, 0.5f), Color4F(0.0f, 0.0f, 0.0f, 0.0f), Vec2(10, -10), 130, 30, 0, 1, 0, 1, 0, 0, 0, 0, 0, Vec2(240, 0), false};

} // namespace

// Writes the five members each preset class declares: both factories, the destructor, init and
// initWithTotalParticles. The name is pasted onto k, so ParticleFire uses kParticleFire, and every
// name passed in needs a constant spelled exactly that way above. init passes the preset's own
// default budget, so ParticleFire::create() gives 250 particles.
#define LV_PARTICLE_PRESET(Name)                                                       \
    Name* Name::create() {                                                             \
        auto* ret = new (std::nothrow) Name();                                         \
        if (ret && ret->init()) {                                                      \
            ret->autorelease();                                                        \
            return ret;                                                                \
        }                                                                              \
        delete ret;                                                                    \
        return nullptr;                                                                \
    }                                                                                  \
    Name* Name::createWithTotalParticles(int numberOfParticles) {                      \
        auto* ret = new (std::nothrow) Name();                                         \
        if (ret && ret->initWithTotalParticles(numberOfParticles)) {                   \
            ret->autorelease();                                                        \
            return ret;                                                                \
        }                                                                              \
        delete ret;                                                                    \
        return nullptr;                                                                \
    }                                                                                  \
    Name::~Name() {}                                                                   \
    bool Name::init() { return initWithTotalParticles(k##Name.defaultTotal); }         \
    bool Name::initWithTotalParticles(int numberOfParticles) {                         \
        return applyPreset(this, numberOfParticles, k##Name);                          \
    }

// One expansion per preset class in the header; a new preset needs its class there, a constant
// above and a line here.
LV_PARTICLE_PRESET(ParticleFire)
LV_PARTICLE_PRESET(ParticleFireworks)
LV_PARTICLE_PRESET(ParticleSun)
LV_PARTICLE_PRESET(ParticleGalaxy)
LV_PARTICLE_PRESET(ParticleFlower)
LV_PARTICLE_PRESET(ParticleMeteor)
LV_PARTICLE_PRESET(ParticleSpiral)
LV_PARTICLE_PRESET(ParticleExplosion)
LV_PARTICLE_PRESET(ParticleSmoke)
LV_PARTICLE_PRESET(ParticleSnow)
LV_PARTICLE_PRESET(ParticleRain)

#undef LV_PARTICLE_PRESET

} // namespace cocos2d
