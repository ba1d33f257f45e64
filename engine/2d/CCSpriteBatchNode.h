#pragma once
// A node that draws many sprites with one texture. Its sprites hold places in
// its texture atlas by index: `_descendants` is that order (index i is the
// sprite at i), and every index a script hands in is checked against it.
#include <set>
#include <vector>

#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

namespace cocos2d {

class SpriteBatchNode : public Node {
public:
    static const int DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* create(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* tex, ssize_t capacity = DEFAULT_CAPACITY);
    SpriteBatchNode() {}
    ~SpriteBatchNode() override;

    bool init() override;
    bool initWithFile(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);
    bool initWithTexture(Texture2D* tex, ssize_t capacity = DEFAULT_CAPACITY);

    // Texture (retained, also the atlas's) and blend function.
    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    virtual void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Retains the new value, releases the old one.
    void setTextureAtlas(TextureAtlas* textureAtlas);

    // The sprites below the batch node, depth first in child order.
    const std::vector<Sprite*>& getDescendants() const;
    // The sprites in atlas order (index i is the sprite at i).
    const std::vector<Sprite*>& getAtlasSprites() const { return _descendants; }

    // Sprite children take places in the atlas (other nodes are kept as
    // plain children).
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Puts the sprite at the end of the atlas.
    void appendChild(Sprite* sprite);
    // Puts the sprite at `index` (0 to the number of sprites) of the atlas.
    void insertQuadFromSprite(Sprite* sprite, ssize_t index);
    // Adds the sprite as a child at atlas index z without a place update of the others.
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* child, int z, int aTag);
    void removeSpriteFromAtlas(Sprite* sprite);
    // Removes the child at `index` of the children (out of range: nothing).
    void removeChildAtIndex(ssize_t index, bool doCleanup);
    ssize_t atlasIndexForChild(Sprite* sprite, int z);
    ssize_t highestAtlasIndexInChild(Sprite* sprite);
    ssize_t lowestAtlasIndexInChild(Sprite* sprite);
    // Gives the sprite and its descendants consecutive indices from `index`
    // (children below zero first); returns the next free index.
    ssize_t rebuildIndexInOrder(Sprite* parent, ssize_t index);
    void reorderBatch(bool reorder) { _reorderChildDirty = reorder; }
    void increaseAtlasCapacity();
    ssize_t getCapacity() const;

    // Adds the quads of its visible sprites, in drawing order (children
    // below zero, the sprite, the others), as one command.
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;

protected:
    // Appends the quads of its visible sprites, in drawing order, in this
    // node's space.
    void collectSpriteQuads(std::vector<V3F_C4B_T2F_Quad>& out);

private:
    friend class Sprite;
    // A sprite that goes (or leaves this batch node) gives up its place.
    void forgetSprite(Sprite* sprite);
    void renumber();
    void ensureCapacity(ssize_t quads);

    Texture2D* _texture{nullptr};
    TextureAtlas* _textureAtlas{nullptr};
    BlendFunc _blendFunc{BlendFunc::ALPHA_PREMULTIPLIED};
    std::vector<Sprite*> _descendants;
    std::set<Sprite*> _referrers;  // sprites whose batch node this is
    mutable std::vector<Sprite*> _treeSprites;
    std::vector<V3F_C4B_T2F_Quad> _drawQuads;
};

} // namespace cocos2d
