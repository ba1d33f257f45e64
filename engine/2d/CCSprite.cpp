// Sprites: their texture, rectangle, frame and place in a batch node.
#include "2d/CCSprite.h"
#include "2d/CCAnimation.h"
#include "2d/CCAnimationCache.h"
#include "2d/CCSpriteBatchNode.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "renderer/CCTextureAtlas.h"
#include "renderer/CCTextureCache.h"

namespace cocos2d {

namespace {
template <class F>
Sprite* makeSprite(F init) {
    auto* ret = new (std::nothrow) Sprite();
    if (ret && init(ret)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Texture2D* loadTexture(const std::string& filename) {
    if (filename.empty()) return nullptr;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    return cache ? cache->addImage(filename) : nullptr;
}
} // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename); });
}
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return nullptr;
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite::~Sprite() {
    if (_batchNode) _batchNode->forgetSprite(this);
    if (_texture) _texture->release();
    if (_spriteFrame) _spriteFrame->release();
    if (_textureAtlas) _textureAtlas->release();
}

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = loadTexture(filename);
    if (!texture) return false;
    Rect rect(Vec2::ZERO, texture->getContentSize());
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = loadTexture(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache ? cache->getSpriteFrameByName(name) : nullptr;
    return frame ? initWithSpriteFrame(frame) : false;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    frame->retain();  // the init below may drop the last other reference
    bool ok = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    if (ok) setSpriteFrame(frame);
    frame->release();
    return ok;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect rect;
    if (texture) rect.size = texture->getContentSize();
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _flippedX = _flippedY = false;
    _dirty = false;
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Sprite::setTexture(const std::string& filename) { setTexture(loadTexture(filename)); }

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
    if (!frame) return;
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache ? cache->getSpriteFrameByName(name) : nullptr;
    if (frame) setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture && frame->getRect().equals(_textureRect);
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* animation = cache ? cache->getAnimation(animationName) : nullptr;
    if (!animation) return;
    const auto& frames = animation->getFrames();
    if (frameIndex < 0 || frameIndex >= frames.size()) return;
    AnimationFrame* frame = frames.at(frameIndex);
    if (frame && frame->getSpriteFrame()) setSpriteFrame(frame->getSpriteFrame());
}

void Sprite::setBatchNode(SpriteBatchNode* value) {
    if (value == _batchNode) return;
    if (_batchNode) _batchNode->forgetSprite(this);
    _batchNode = value;
    if (value) {
        value->_referrers.insert(this);
    } else {
        _atlasIndex = INDEX_NOT_INITIALIZED;
    }
}

void Sprite::setTextureAtlas(TextureAtlas* atlas) {
    if (atlas) atlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    _textureRect = rect;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    updateOffsetPosition();
    if (_batchNode) _dirty = true;
}

void Sprite::updateOffsetPosition() {
    Vec2 relative = _unflippedOffsetPositionFromCenter;
    if (_flippedX) relative.x = -relative.x;
    if (_flippedY) relative.y = -relative.y;
    const Size& content = getContentSize();
    _offsetPosition.x = relative.x + (content.width - _textureRect.size.width) / 2;
    _offsetPosition.y = relative.y + (content.height - _textureRect.size.height) / 2;
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (_batchNode) {
        std::vector<Sprite*> sprites;
        for (Node* child : getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child)) sprites.push_back(s);
        for (Sprite* s : sprites) _batchNode->removeSpriteFromAtlas(s);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::setRotationSkewX(float rotationX) {
    Node::setRotationSkewX(rotationX);
    if (_batchNode) _dirty = true;
}

void Sprite::setRotationSkewY(float rotationY) {
    Node::setRotationSkewY(rotationY);
    if (_batchNode) _dirty = true;
}

void Sprite::updateTransform() {
    Node::updateTransform();
    _dirty = false;
}

} // namespace cocos2d
