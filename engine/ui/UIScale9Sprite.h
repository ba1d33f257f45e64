#pragma once
// The nine-slice sprite: a node that shows a sprite's rectangle stretched to
// a preferred size, with the four corners (outside the cap insets) kept at
// their size, the edges stretched along their length and the centre both
// ways. It draws itself as up to nine quads of the source texture in one
// command; their geometry is rebuilt whenever the sprite, the insets, the
// preferred size or the flips change, their colour taken when drawn.
#include <string>
#include <vector>

#include "2d/CCProtectedNode.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"

namespace cocos2d {
namespace ui {

class Scale9Sprite : public ProtectedNode {
public:
    // Whether the slices draw normally or in grey (a disabled control).
    enum class State { NORMAL, GRAY };

    Scale9Sprite() {}
    ~Scale9Sprite() override;

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect);
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);

    bool init() override;
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                      const Rect& capInsets);
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);

    // A new nine-slice sprite of the same sprite with other insets.
    Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets);

    // The source: a rectangle of a sprite's texture (a null sprite clears).
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);

    Sprite* getSprite() const { return _sprite; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setPreferredSize(const Size& size);
    Size getPreferredSize() const { return _preferredSize; }
    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const { return _capInsets; }
    // Each inset is the distance from an edge of the original size; the
    // cap-insets rectangle is kept in step.
    void setInsetLeft(float value);
    float getInsetLeft() const { return _insetLeft; }
    void setInsetTop(float value);
    float getInsetTop() const { return _insetTop; }
    void setInsetRight(float value);
    float getInsetRight() const { return _insetRight; }
    void setInsetBottom(float value);
    float getInsetBottom() const { return _insetBottom; }
    void setState(State state);
    State getState() const { return _state; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return _flippedY; }
    void disableCascadeColor() override;
    void disableCascadeOpacity() override;

    void setContentSize(const Size& size) override;
    void setOpacity(GLubyte opacity) override;
    void setColor(const Color3B& color) override;

    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;

private:
    void insetsFromRect();
    void rectFromInsets();
    void rebuildSlices();

    Sprite* _sprite{nullptr};  // retained
    Rect _spriteRect;
    bool _spriteRotated{false};
    Vec2 _offset;
    Size _originalSize;
    Size _preferredSize;
    Rect _capInsets;
    float _insetLeft{0}, _insetTop{0}, _insetRight{0}, _insetBottom{0};
    State _state{State::NORMAL};
    bool _scale9Enabled{true};
    bool _flippedX{false}, _flippedY{false};
    // The slices: positions in the node's space and texture coordinates.
    std::vector<V3F_C4B_T2F_Quad> _quads;
};

} // namespace ui
} // namespace cocos2d
