// Quad emitters: the factories of the emitter and its texture rectangle.
#include "2d/CCParticleSystemQuad.h"
#include "base/lv_core_shells.h"

#include <new>

namespace cocos2d {

namespace {
// Allocates with nothrow new and runs the given init on the new emitter; on success the emitter
// goes to the autorelease pool, and on a failed allocation or init it yields null, deleting the
// half-built object (deleting null does nothing).
template <class Init>
ParticleSystemQuad* make(Init init) {
    auto* ret = new (std::nothrow) ParticleSystemQuad();
    if (ret && init(ret)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}
} // namespace

ParticleSystemQuad* ParticleSystemQuad::create() {
    return make([](ParticleSystemQuad* p) { return p->init(); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& filename) {
    // The lambdas capture by reference, which is sound because make calls them before the factory
    // returns.
    return make([&](ParticleSystemQuad* p) { return p->initWithFile(filename); });
}

ParticleSystemQuad* ParticleSystemQuad::create(ValueMap& dictionary) {
    return make([&](ParticleSystemQuad* p) { return p->initWithDictionary(dictionary); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return make([&](ParticleSystemQuad* p) { return p->initWithTotalParticles(numberOfParticles); });
}

ParticleSystemQuad::~ParticleSystemQuad() {
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    // The texture is set before the rectangle; particleTextureRect reads the stored rectangle.
    setTexture(texture);
    _textureRect = rect;
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* spriteFrame) {
    // A null frame leaves both the texture and the rectangle as they were.
    if (!spriteFrame) return;
    setTextureWithRect(spriteFrame->getTexture(), spriteFrame->getRect());
}

} // namespace cocos2d
