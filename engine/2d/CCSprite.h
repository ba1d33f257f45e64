#pragma once
// The sprite: a node that shows a rectangle of a texture, from a file, a
// texture, a sprite frame or a frame of the shared sprite frame cache. Its
// content size is the rectangle's untrimmed size. A sprite in a batch node
// holds a place (its atlas index) in the batch node's atlas; the batch node
// is not retained (it forgets its sprites when it goes, and they it).
#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

namespace cocos2d {

class Sprite : public Node {
public:
    static const ssize_t INDEX_NOT_INITIALIZED = -1;

    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    // A sprite showing a frame (null for a null frame); it takes the frame's size.
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    Sprite() {}
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

    // Texture (retained) and blend function.
    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    // The texture of the file through the director's texture cache.
    virtual void setTexture(const std::string& filename);
    virtual void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The frame shown (retained).
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A frame of the shared cache; an unknown name changes nothing.
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // Frame `frameIndex` of a cached animation; unknown names and indices
    // out of range change nothing.
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex);

    virtual ssize_t getAtlasIndex() const { return _atlasIndex; }
    virtual void setAtlasIndex(ssize_t value) { _atlasIndex = value; }
    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(SpriteBatchNode* value);
    virtual TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Retains the new value, releases the old one.
    virtual void setTextureAtlas(TextureAtlas* atlas);
    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool value) { _dirty = value; }
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedX(bool value) {
        _flippedX = value;
        updateOffsetPosition();
    }
    virtual bool isFlippedY() const { return _flippedY; }
    virtual void setFlippedY(bool value) {
        _flippedY = value;
        updateOffsetPosition();
    }

    virtual const Rect& getTextureRect() const { return _textureRect; }
    // The rectangle with its own size as the content size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect) { _vertexRect = rect; }
    const Rect& getVertexRect() const { return _vertexRect; }
    virtual bool isTextureRectRotated() const { return _rectRotated; }
    // Where the rectangle sits inside the untrimmed size.
    virtual const Vec2& getOffsetPosition() const { return _offsetPosition; }

    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setRotationSkewX(float rotationX) override;
    void setRotationSkewY(float rotationY) override;
    void updateTransform() override;

    // Adds the sprite's quad (drawn by its batch node instead when it has one).
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;
    // The quad as drawn, in the sprite's own space: the rectangle at its
    // offset, texture coordinates of the (rotated, flipped) rectangle, and
    // the displayed colour with the displayed opacity (premultiplied for a
    // premultiplied blend).
    V3F_C4B_T2F_Quad makeQuad() const;

protected:
    void updateOffsetPosition();

    Texture2D* _texture{nullptr};
    SpriteFrame* _spriteFrame{nullptr};
    TextureAtlas* _textureAtlas{nullptr};
    BlendFunc _blendFunc{BlendFunc::ALPHA_PREMULTIPLIED};
    ssize_t _atlasIndex{INDEX_NOT_INITIALIZED};
    SpriteBatchNode* _batchNode{nullptr};
    bool _dirty{false};
    bool _flippedX{false};
    bool _flippedY{false};
    bool _rectRotated{false};
    Rect _textureRect;
    Rect _vertexRect;
    Vec2 _unflippedOffsetPositionFromCenter;
    Vec2 _offsetPosition;

    friend class SpriteBatchNode;
};

} // namespace cocos2d
