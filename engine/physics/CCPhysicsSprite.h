#pragma once
// A sprite that follows a Chipmunk body: its position and rotation are read
// from the body, and setting them moves the body. Without a body it is an
// ordinary sprite.
//
// The sprite does not own its body. Whoever frees the body tells the sprite
// first through PhysicsSprite::bodyGone (the physics bindings do this for
// every body that dies), so a sprite never reads a freed body.
#include <string>

#include <chipmunk/chipmunk.h>

#include "2d/CCSprite.h"
#include "math/CCGeometry.h"

namespace cocos2d {
namespace extension {

class PhysicsSprite : public Sprite {
public:
    static PhysicsSprite* create();
    // A sprite showing an image file (all of it, or a rectangle of it in
    // points). Null when the file cannot be loaded.
    static PhysicsSprite* create(const std::string& filename);
    static PhysicsSprite* create(const std::string& filename, const Rect& rect);
    // Null when the frame is null, or when no frame of that name is cached.
    static PhysicsSprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static PhysicsSprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    PhysicsSprite();
    ~PhysicsSprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* spriteFrame);

    cpBody* getCPBody() const { return _CPBody; }
    // Follows the body from now on (null: stops following; the sprite keeps
    // the last position and rotation it showed).
    void setCPBody(cpBody* body);
    bool isIgnoreBodyRotation() const { return _ignoreBodyRotation; }
    // When set, the rotation is the sprite's own and the body's angle is
    // neither read nor written.
    void setIgnoreBodyRotation(bool ignore);

    // A sprite on a body moves every step: it is always redrawn.
    bool isDirty() const override { return true; }

    // Position and rotation (degrees, clockwise) come from the body.
    const Vec2& getPosition() const override;
    void getPosition(float* x, float* y) const override;
    float getPositionX() const override;
    float getPositionY() const override;
    Vec3 getPosition3D() const override;
    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    void setPositionX(float x) override;
    void setPositionY(float y) override;
    void setPosition3D(const Vec3& position) override;
    float getRotation() const override;
    void setRotation(float rotation) override;
    const Mat4& getNodeToParentTransform() const override;

    // The body is about to be freed: every sprite that follows it lets go.
    static void bodyGone(cpBody* body);
    // The number of live physics sprites (tests).
    static size_t liveCount();

protected:
    // Copies the body's position and angle into the node's own fields.
    void syncFromBody() const;

    cpBody* _CPBody{nullptr};
    bool _ignoreBodyRotation{false};
    mutable Vec2 _bodyPosition;
};

} // namespace extension
} // namespace cocos2d
