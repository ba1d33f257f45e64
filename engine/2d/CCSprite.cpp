// Sprites: their texture, rectangle, frame and place in a batch node.
#include "2d/CCSprite.h"
#include "2d/CCAnimation.h"
#include "2d/CCAnimationCache.h"
#include "2d/CCSpriteBatchNode.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "renderer/CCGLProgramState.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureAtlas.h"
#include "renderer/CCTextureCache.h"

namespace cocos2d {

namespace {
// Every create overload goes through here. It allocates without throwing, runs the given init, and
// returns the sprite autoreleased when init succeeds. If allocation or init fails it returns null;
// `ret` may be null at the delete, which is then a no-op.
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

// An empty name, or a director without a texture cache, gives null. Callers therefore treat both
// cases like a file that failed to load.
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
    // A null frame returns before anything is allocated.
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

// The batch node is not retained, so it is told to drop this sprite from its atlas order and
// referrer set instead of being released. The texture, frame and atlas were retained by their
// setters and are released here.
Sprite::~Sprite() {
    if (_batchNode) _batchNode->forgetSprite(this);
    if (_texture) _texture->release();
    if (_spriteFrame) _spriteFrame->release();
    if (_textureAtlas) _textureAtlas->release();
}

// An empty sprite has no texture and a zero rectangle, so its content size is zero and draw adds
// nothing until a texture is set.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = loadTexture(filename);
    if (!texture) return false;
    // The whole texture is used: a 128x64 image gives rect (0,0,128,64) and content size 128x64.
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
    // An unknown name or a missing cache makes init fail instead of building an empty sprite.
    SpriteFrame* frame = cache ? cache->getSpriteFrameToShow(name) : nullptr;
    return frame ? initWithSpriteFrame(frame) : false;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    frame->retain();  // the init below may drop the last other reference
    // The rectangle is first applied as its own untrimmed size. On success, setSpriteFrame
    // re-applies it with the frame's offset and original size.
    bool ok = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    if (ok) setSpriteFrame(frame);
    frame->release();
    return ok;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // A default Rect is zero, and a null texture leaves it so.
    Rect rect;
    if (texture) rect.size = texture->getContentSize();
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // If the node part fails to initialise, no sprite state is touched.
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Flips and offset are reset before the rectangle is applied, because updateOffsetPosition
    // inside setTextureRect reads them.
    _flippedX = _flippedY = false;
    _dirty = false;
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Passing the current texture returns early and leaves its retain count as it was.
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// A file's texture is shown whole.
void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = loadTexture(filename);
    setTexture(texture);
    // A failed load sets a null texture but keeps the previous rectangle.
    if (texture) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The new frame is retained before the old one is released. Passing the current frame
    // therefore cannot free it partway through.
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
    if (!frame) return;
    // The offset must be set before setTextureRect, whose updateOffsetPosition reads it.
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    setTexture(frame->getTexture());
    // The drawn rect is the trimmed one, while the content size is the original size. Example: a
    // 40x30 rect of a 64x64 original with offset (2,-1) gives an offset position of (2+12, -1+17)
    // = (14,16).
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache ? cache->getSpriteFrameToShow(name) : nullptr;
    if (frame) setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Frames are compared by texture pointer and rectangle, not by identity, so another frame
    // object with the same texture and rect counts as displayed. A null frame gives false.
    return frame && frame->getTexture() == _texture && frame->getRect().equals(_textureRect);
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* animation = cache ? cache->getAnimation(animationName) : nullptr;
    if (!animation) return;
    const auto& frames = animation->getFrames();
    // A negative or past-the-end index returns before at() is reached.
    if (frameIndex < 0 || frameIndex >= frames.size()) return;
    AnimationFrame* frame = frames.at(frameIndex);
    if (frame && frame->getSpriteFrame()) setSpriteFrame(frame->getSpriteFrame());
}

void Sprite::setBatchNode(SpriteBatchNode* value) {
    // Setting the same batch node again returns early. Leaving the old batch node goes through
    // forgetSprite, which also takes the sprite out of that node's atlas order and clears its
    // index. Joining only registers the sprite as a referrer; its atlas place is given by the
    // batch node's own methods.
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
    // The new atlas is retained before the old is released, so passing the current atlas keeps it
    // alive.
    if (atlas) atlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    _textureRect = rect;
    // The content size must be set before updateOffsetPosition, which centres the rectangle inside
    // it. Only batched sprites are marked dirty.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    updateOffsetPosition();
    if (_batchNode) _dirty = true;
}

void Sprite::updateOffsetPosition() {
    // The offset position is the frame offset, negated per flipped axis, plus half the gap between
    // content and rectangle. Example: content 100x80, rect 60x80, offset (5,0), flipped in X gives
    // x = -5 + 20 = 15 and y = 0.
    Vec2 relative = _unflippedOffsetPositionFromCenter;
    if (_flippedX) relative.x = -relative.x;
    if (_flippedY) relative.y = -relative.y;
    const Size& content = getContentSize();
    _offsetPosition.x = relative.x + (content.width - _textureRect.size.width) / 2;
    _offsetPosition.y = relative.y + (content.height - _textureRect.size.height) / 2;
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    // Sprite children give up their atlas places, together with their own sprite descendants,
    // before they are removed as nodes. removeSpriteFromAtlas ignores sprites that belong to
    // another batch node.
    if (_batchNode) {
        std::vector<Sprite*> sprites;
        for (Node* child : getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child)) sprites.push_back(s);
        for (Sprite* s : sprites) _batchNode->removeSpriteFromAtlas(s);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

// Skew changes the transform, so a batched sprite is marked dirty.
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
    // The dirty mark is cleared only after the transform has been updated.
    _dirty = false;
}

// --- drawing

V3F_C4B_T2F_Quad Sprite::makeQuad() const {
    V3F_C4B_T2F_Quad quad;
    // Vertices are the rectangle placed at the offset position. An offset of (14,16) with a 40x30
    // rect gives corners from (14,16) to (54,46).
    float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    float x2 = x1 + _textureRect.size.width, y2 = y1 + _textureRect.size.height;
    quad.bl.vertices = Vec3(x1, y1, 0);
    quad.br.vertices = Vec3(x2, y1, 0);
    quad.tl.vertices = Vec3(x1, y2, 0);
    quad.tr.vertices = Vec3(x2, y2, 0);

    // Texture coordinates are normalised by the texture's pixel size. With no texture, or a zero
    // size, they are not set here.
    float aw = _texture ? float(_texture->getPixelsWide()) : 0;
    float ah = _texture ? float(_texture->getPixelsHigh()) : 0;
    if (aw > 0 && ah > 0) {
        const Rect& r = _textureRect;
        if (_rectRotated) {
            // The rectangle lies turned a quarter clockwise in the texture.
            float left = r.origin.x / aw, right = (r.origin.x + r.size.height) / aw;
            float top = r.origin.y / ah, bottom = (r.origin.y + r.size.width) / ah;
            if (_flippedX) std::swap(top, bottom);
            if (_flippedY) std::swap(left, right);
            quad.bl.texCoords = Tex2F(left, top);
            quad.br.texCoords = Tex2F(left, bottom);
            quad.tl.texCoords = Tex2F(right, top);
            quad.tr.texCoords = Tex2F(right, bottom);
        } else {
            float left = r.origin.x / aw, right = (r.origin.x + r.size.width) / aw;
            float top = r.origin.y / ah, bottom = (r.origin.y + r.size.height) / ah;
            if (_flippedX) std::swap(left, right);
            if (_flippedY) std::swap(top, bottom);
            // The bottom vertices take the larger V (origin.y + height), and the top vertices take
            // origin.y.
            quad.bl.texCoords = Tex2F(left, bottom);
            quad.br.texCoords = Tex2F(right, bottom);
            quad.tl.texCoords = Tex2F(left, top);
            quad.tr.texCoords = Tex2F(right, top);
        }
    }

    GLubyte opacity = _displayedOpacity;
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, opacity);
    // Textures are uploaded premultiplied (opaque ones trivially are): with a
    // blend that expects that (source factor one), the colour is too.
    if (_blendFunc.src == 1 /* GL_ONE */) {
        // The colour is scaled by the opacity. Colour (200,100,0) at opacity 128 gives 25600/255 =
        // 100, 12800/255 = 50 and 0.
        color.r = GLubyte(color.r * opacity / 255);
        color.g = GLubyte(color.g * opacity / 255);
        color.b = GLubyte(color.b * opacity / 255);
    }
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
    return quad;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    // A batched sprite is drawn by its batch node and adds nothing here. A missing texture, or one
    // whose prepare returns name 0, also adds nothing.
    if (!renderer || _batchNode || !_texture) return;
    GLuint name = _texture->prepareGLTexture();
    if (!name) return;
    V3F_C4B_T2F_Quad quad = makeQuad();
    QuadCommand command;
    command.init(_globalZOrder, name, Renderer::programStateFor(this), _blendFunc, &quad, 1, transform);
    renderer->addCommand(command);
}

} // namespace cocos2d
