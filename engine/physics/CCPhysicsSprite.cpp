/*
 * Makes sprites that mirror a Chipmunk body. Getters read the body's position and angle directly,
 * and setters write them to the body. Both setters and getNodeToParentTransform then copy the
 * body's pose into the node's own fields through syncFromBody, so the drawn sprite follows the
 * simulation. Each constructed sprite joins a process-wide set, which bodyGone walks to detach
 * every sprite on a body before that body is freed. The factories hand each new sprite to made,
 * which autoreleases it when init succeeded and deletes it otherwise.
 */
#include "physics/CCPhysicsSprite.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

namespace cocos2d {
namespace extension {

namespace {

// Every live physics sprite, so that a dying body can be let go of.
std::unordered_set<PhysicsSprite*>& liveSprites() {
    static auto* sprites = new std::unordered_set<PhysicsSprite*>;  // never destroyed: objects die during exit too
    return *sprites;
}

// Conversions negate the body's angle to get the sprite's clockwise degrees: a body angle of π/2
// reads as -90.
const double kRadiansToDegrees = 180.0 / M_PI;

bool finite(double v) { return std::isfinite(v); }

// The texture of an image file, decoded and entered into the director's
// texture cache the way every sprite loads it, so that sprites made later
// from the same file share it. Null when the file is missing or no image.
Texture2D* textureForFile(const std::string& filename) {
    // An empty name fails before the cache is touched; a null cache also yields null.
    if (filename.empty()) return nullptr;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    return cache ? cache->addImage(filename) : nullptr;
}

template <class T>
T* made(T* p, bool ok) {
    // The caller computes ok as p && init, so init is never called on a null sprite; delete on
    // null does nothing.
    if (p && ok) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

} // namespace

PhysicsSprite* PhysicsSprite::create() {
    PhysicsSprite* p = new (std::nothrow) PhysicsSprite();
    return made(p, p && p->init());
}

PhysicsSprite* PhysicsSprite::create(const std::string& filename) {
    PhysicsSprite* p = new (std::nothrow) PhysicsSprite();
    return made(p, p && p->initWithFile(filename));
}

PhysicsSprite* PhysicsSprite::create(const std::string& filename, const Rect& rect) {
    PhysicsSprite* p = new (std::nothrow) PhysicsSprite();
    return made(p, p && p->initWithFile(filename, rect));
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return nullptr;
    PhysicsSprite* p = new (std::nothrow) PhysicsSprite();
    return made(p, p && p->initWithSpriteFrame(spriteFrame));
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameToShow(spriteFrameName);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

// Registering here, not in init, means a sprite that fails init is still removed by its destructor
// when made deletes it.
PhysicsSprite::PhysicsSprite() { liveSprites().insert(this); }

PhysicsSprite::~PhysicsSprite() { liveSprites().erase(this); }

bool PhysicsSprite::init() {
    if (!Sprite::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool PhysicsSprite::initWithFile(const std::string& filename) {
    Texture2D* texture = textureForFile(filename);
    if (!texture) return false;
    Size size = texture->getContentSize();
    // The rectangle covers the whole texture: a 64x32 image gives Rect(0, 0, 64, 32).
    return initWithFile(filename, Rect(0, 0, size.width, size.height));
}

bool PhysicsSprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = textureForFile(filename);
    // The texture is loaded before init, so a missing file fails without initializing the sprite.
    if (!texture || !init()) return false;
    setTexture(texture);
    setTextureRect(rect);
    setContentSize(rect.size);
    return true;
}

bool PhysicsSprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame || !init()) return false;
    setSpriteFrame(spriteFrame);
    setTexture(spriteFrame->getTexture());
    setTextureRect(spriteFrame->getRect());
    setContentSize(spriteFrame->getOriginalSize());
    return true;
}

void PhysicsSprite::setCPBody(cpBody* body) {
    // The old body's pose is copied into the node first, so after letting go (or before the new
    // body's first sync) the Sprite getters return where the sprite last was.
    if (_CPBody) syncFromBody();  // keep showing where the old body was
    _CPBody = body;
    markTransformDirty();
}

void PhysicsSprite::setIgnoreBodyRotation(bool ignore) {
    // Turning the flag on copies the body's angle into the node first, so the sprite keeps its
    // shown rotation instead of jumping to a stale one of its own.
    if (_CPBody && ignore && !_ignoreBodyRotation) syncFromBody();  // the rotation shown stays
    _ignoreBodyRotation = ignore;
    markTransformDirty();
}

void PhysicsSprite::syncFromBody() const {
    if (!_CPBody) return;
    // This runs from const getters, so the cast is needed. It writes through Node's setters, not
    // this class's overrides, which would write back to the body and call this again.
    PhysicsSprite* self = const_cast<PhysicsSprite*>(this);
    cpVect p = cpBodyGetPosition(_CPBody);
    Vec2 pos(float(p.x), float(p.y));
    // Setters run only on a change, so an unchanged pose leaves the node untouched.
    if (!(pos == _position)) self->Node::setPosition(pos);
    if (!_ignoreBodyRotation) {
        float r = float(-cpBodyGetAngle(_CPBody) * kRadiansToDegrees);
        // Node::setRotation sets both rotation fields to r, so a mismatch in either one triggers
        // it.
        if (r != _rotationZ_X || r != _rotationZ_Y) self->Node::setRotation(r);
    }
}

const Vec2& PhysicsSprite::getPosition() const {
    if (!_CPBody) return Sprite::getPosition();
    cpVect p = cpBodyGetPosition(_CPBody);
    // A mutable copy lets a const getter return a reference; it is overwritten by the next call.
    _bodyPosition = Vec2(float(p.x), float(p.y));
    return _bodyPosition;
}

void PhysicsSprite::getPosition(float* x, float* y) const {
    const Vec2& p = getPosition();
    if (x) *x = p.x;
    if (y) *y = p.y;
}

float PhysicsSprite::getPositionX() const { return getPosition().x; }
float PhysicsSprite::getPositionY() const { return getPosition().y; }

Vec3 PhysicsSprite::getPosition3D() const {
    const Vec2& p = getPosition();
    return Vec3(p.x, p.y, getPositionZ());
}

void PhysicsSprite::setPosition(const Vec2& position) {
    if (!_CPBody) {
        Sprite::setPosition(position);
        return;
    }
    // A NaN or infinite coordinate is logged and dropped; the body keeps its position.
    if (!finite(position.x) || !finite(position.y)) {
        log("PhysicsSprite::setPosition: the position is not finite; the body keeps its own");
        return;
    }
    cpBodySetPosition(_CPBody, cpv(position.x, position.y));
    syncFromBody();
}

void PhysicsSprite::setPosition(float x, float y) { setPosition(Vec2(x, y)); }
// The untouched coordinate is read back from the body through getPosition.
void PhysicsSprite::setPositionX(float x) { setPosition(Vec2(x, getPosition().y)); }
void PhysicsSprite::setPositionY(float y) { setPosition(Vec2(getPosition().x, y)); }

void PhysicsSprite::setPosition3D(const Vec3& position) {
    // Only z stays on the node; x and y go to the body.
    setPositionZ(position.z);
    setPosition(Vec2(position.x, position.y));
}

float PhysicsSprite::getRotation() const {
    if (!_CPBody || _ignoreBodyRotation) return Sprite::getRotation();
    return float(-cpBodyGetAngle(_CPBody) * kRadiansToDegrees);
}

void PhysicsSprite::setRotation(float rotation) {
    if (!_CPBody || _ignoreBodyRotation) {
        Sprite::setRotation(rotation);
        return;
    }
    if (!finite(rotation)) {
        log("PhysicsSprite::setRotation: the rotation is not finite; the body keeps its angle");
        return;
    }
    // This is the inverse of the read: a rotation of 90 degrees sets the angle to -π/2.
    cpBodySetAngle(_CPBody, -double(rotation) / kRadiansToDegrees);
    syncFromBody();
}

const Mat4& PhysicsSprite::getNodeToParentTransform() const {
    syncFromBody();
    return Sprite::getNodeToParentTransform();
}

void PhysicsSprite::bodyGone(cpBody* body) {
    if (!body) return;
    for (PhysicsSprite* s : liveSprites()) {
        // setCPBody(nullptr) copies the pose first, so it must run while the body is still valid.
        if (s->_CPBody == body) s->setCPBody(nullptr);
    }
}

size_t PhysicsSprite::liveCount() { return liveSprites().size(); }

} // namespace extension
} // namespace cocos2d
