#pragma once
// The particle emitter drawn with quads: the emitter that scripts create
// from a particle file, a dictionary or a particle budget.
#include "base/lv_core_forward.h"
#include "2d/CCParticleSystem.h"
#include "2d/CCNode.h"

namespace cocos2d {

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& filename);
    static ParticleSystemQuad* create(ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
    ParticleSystemQuad() {}
    ~ParticleSystemQuad() override;

    // The texture and the part of it each particle shows.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void setDisplayFrame(SpriteFrame* spriteFrame);
    const Rect& getTextureRect() const { return _textureRect; }
    Rect particleTextureRect() const override { return _textureRect; }
    // Nothing to rebuild: no vertex buffers are kept.
    void listenRendererRecreated(EventCustom* event) { (void)event; }

protected:
    Rect _textureRect;
};

} // namespace cocos2d
