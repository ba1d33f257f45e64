#pragma once
// A node that draws many emitters with one texture: its children are
// particle systems, each told the batch node that holds it. The batch node
// draws the particles of all its visible emitters, in child order, in one
// command for each run of emitters that share a texture and blend function.
#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

namespace cocos2d {

class ParticleBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 500;
    // Capacities are kept within 0..MAX_CAPACITY.
    static constexpr int MAX_CAPACITY = 100000;

    ParticleBatchNode() {}
    static ParticleBatchNode* create(const std::string& fileImage, int capacity = DEFAULT_CAPACITY);
    static ParticleBatchNode* createWithTexture(Texture2D* tex, int capacity = DEFAULT_CAPACITY);
    bool initWithFile(const std::string& fileImage, int capacity);
    bool initWithTexture(Texture2D* tex, int capacity);
    int getCapacity() const { return _capacity; }

    // Texture (retained) and blend function.
    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    virtual void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* atlas);
    ~ParticleBatchNode() override;

    // Only particle systems are taken as children.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void insertChild(ParticleSystem* system, int index);
    void removeChild(Node* child, bool cleanup) override;
    void removeChildAtIndex(int index, bool doCleanup);
    void removeAllChildrenWithCleanup(bool doCleanup) override;
    // Empties the particle budget of the child at the index (out of range:
    // nothing happens).
    void disableParticle(int particleIndex);

    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;

protected:
    Texture2D* _texture{nullptr};
    TextureAtlas* _textureAtlas{nullptr};
    BlendFunc _blendFunc{BlendFunc::ALPHA_PREMULTIPLIED};
    int _capacity{0};
    std::vector<V3F_C4B_T2F_Quad> _drawQuads;
};

} // namespace cocos2d
