// The nine-slice sprite (see UIScale9Sprite.h). Relies on the sprite frame
// cache for frame names and on Sprite for texture loading.
#include "ui/UIScale9Sprite.h"

#include <algorithm>

#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

namespace cocos2d {
namespace ui {

namespace {

// Builds a Scale9Sprite and runs the given init on it. On success the sprite is autoreleased and
// returned; otherwise it is deleted and null comes back. So every create below returns null on a
// failed allocation or a failed init.
template <class F>
Scale9Sprite* make(F init) {
    auto* s = new (std::nothrow) Scale9Sprite();
    if (s && init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

} // namespace

// Drops the reference updateWithSprite took on the source sprite.
Scale9Sprite::~Scale9Sprite() {
    if (_sprite) _sprite->release();
}

Scale9Sprite* Scale9Sprite::create() {
    return make([](Scale9Sprite* s) { return s->init(); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(capInsets, file); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

// Without a source the node has no texture, so rebuildSlices makes no quads and draw shows nothing
// until updateWithSprite or setSpriteFrame gives it one.
bool Scale9Sprite::init() {
    return init(nullptr, Rect::ZERO, false, Rect::ZERO);
}
// Without a frame the offset is zero and the original size is the rect's own size.
bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}
bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets) {
    return init(sprite, rect, false, capInsets);
}
bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                        const Rect& capInsets) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return updateWithSprite(sprite, rect, rotated, offset, originalSize, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return false;
    // A zero rect means the whole of the sprite's texture rect. The sprite made here is kept by
    // the retain in updateWithSprite.
    Rect r = rect.equals(Rect::ZERO) ? sprite->getTextureRect() : rect;
    return init(sprite, r, capInsets);
}
bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithFile(file, rect, Rect::ZERO);
}
bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, capInsets);
}
bool Scale9Sprite::initWithFile(const std::string& file) {
    return initWithFile(file, Rect::ZERO, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) return false;
    // A frame brings its own rect, rotation, offset and untrimmed original size. A null frame, or
    // one no sprite can be made from, fails the init.
    return init(sprite, frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(),
                capInsets);
}
bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    return initWithSpriteFrame(frame, Rect::ZERO);
}
bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // A name the cache does not know fails the init.
    SpriteFrame* frame = cache ? cache->getSpriteFrameToShow(name) : nullptr;
    return frame ? initWithSpriteFrame(frame, capInsets) : false;
}
bool Scale9Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrameName(name, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& capInsets) {
    // The fields are read into locals before the new sprite is made. It shares this one's source
    // sprite, which its own updateWithSprite retains again, and differs only in its insets.
    Sprite* sprite = _sprite;
    Rect rect = _spriteRect;
    bool rotated = _spriteRotated;
    Vec2 offset = _offset;
    Size original = _originalSize;
    return make([&](Scale9Sprite* s) { return s->init(sprite, rect, rotated, offset, original, capInsets); });
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets) {
    // The new sprite is retained before the old one is released, so passing the sprite already
    // held keeps it alive.
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    _spriteRect = rect;
    _spriteRotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    _capInsets = capInsets;
    // Runs after _originalSize is set, since the right and bottom insets are measured from it.
    insetsFromRect();
    // A preferred size with any positive side survives a change of source; otherwise the node
    // takes the source's original size.
    bool keepPreferred = _preferredSize.width > 0 || _preferredSize.height > 0;
    if (!keepPreferred) _preferredSize = originalSize;
    // Node's own setter is called here because the override goes through setPreferredSize, which
    // would rebuild the slices a second time.
    Node::setContentSize(_preferredSize);
    rebuildSlices();
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // A null frame, or one no sprite can be made from, leaves the current source in place.
    if (!frame) return;
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) return;
    updateWithSprite(sprite, frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(),
                     capInsets);
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    _preferredSize = size;
    Node::setContentSize(size);
    rebuildSlices();
}

// Content size and preferred size are kept the same, and every resize rebuilds the slices.
void Scale9Sprite::setContentSize(const Size& size) { setPreferredSize(size); }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    insetsFromRect();
    rebuildSlices();
}

void Scale9Sprite::insetsFromRect() {
    // Example: an original size of 30 by 30 with cap insets (10, 10, 10, 10) gives left 10, top
    // 10, right 30 - 10 - 10 = 10 and bottom 10. A zero rect gives four zero insets.
    _insetLeft = _capInsets.origin.x;
    _insetTop = _capInsets.origin.y;
    _insetRight = _capInsets.equals(Rect::ZERO) ? 0 : _originalSize.width - _insetLeft - _capInsets.size.width;
    _insetBottom = _capInsets.equals(Rect::ZERO) ? 0 : _originalSize.height - _insetTop - _capInsets.size.height;
}

void Scale9Sprite::rectFromInsets() {
    // The inverse of insetsFromRect. Four zero insets give the rect (0, 0, width, height), not
    // Rect::ZERO, so spans treats the whole source as the middle and stretches it as one piece.
    // Rect::ZERO instead cuts the source in thirds.
    _capInsets = Rect(_insetLeft, _insetTop, _originalSize.width - _insetLeft - _insetRight,
                      _originalSize.height - _insetTop - _insetBottom);
    rebuildSlices();
}

void Scale9Sprite::setInsetLeft(float value) {
    _insetLeft = value;
    rectFromInsets();
}
void Scale9Sprite::setInsetTop(float value) {
    _insetTop = value;
    rectFromInsets();
}
void Scale9Sprite::setInsetRight(float value) {
    _insetRight = value;
    rectFromInsets();
}
void Scale9Sprite::setInsetBottom(float value) {
    _insetBottom = value;
    rectFromInsets();
}

void Scale9Sprite::setState(State state) {
    _state = state;
    rebuildSlices();
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    rebuildSlices();
}

void Scale9Sprite::setFlippedX(bool flippedX) {
    _flippedX = flippedX;
    rebuildSlices();
}
void Scale9Sprite::setFlippedY(bool flippedY) {
    _flippedY = flippedY;
    rebuildSlices();
}

void Scale9Sprite::disableCascadeColor() { ProtectedNode::disableCascadeColor(); }
void Scale9Sprite::disableCascadeOpacity() { ProtectedNode::disableCascadeOpacity(); }

// The colour is read when drawing.
void Scale9Sprite::setOpacity(GLubyte opacity) { Node::setOpacity(opacity); }
void Scale9Sprite::setColor(const Color3B& color) { Node::setColor(color); }

// Three spans along one axis of the source: the two caps and the stretched
// middle (a third each when no insets are set, the caps shrunk evenly when
// the target is smaller than both caps).
namespace {
struct Spans {
    float src[3];
    float dst[3];
};
// Example along one axis: a source 30 long with a start cap of 10 and a middle of 10 ends in a cap
// of 10. Stretched to 100 the spans become 10, 80, 10. Stretched to 12, less than the caps' 20,
// both caps shrink by 0.6 to 6 each and the middle vanishes. Without stretching each span is
// scaled by the same factor, so a target of 60 gives 20, 20, 20. A source of length zero gives
// zero spans.
Spans spans(float srcLength, float capStart, float capMiddle, bool noInsets, float dstLength, bool stretch) {
    Spans s{};
    if (noInsets) {
        capStart = srcLength / 3;
        capMiddle = srcLength / 3;
    }
    // Clamped at zero when the insets reach past the source.
    float capEnd = std::max(0.f, srcLength - capStart - capMiddle);
    s.src[0] = std::max(0.f, capStart);
    s.src[1] = std::max(0.f, capMiddle);
    s.src[2] = capEnd;
    if (!stretch) {
        float k = srcLength > 0 ? dstLength / srcLength : 0;
        for (int i = 0; i < 3; ++i) s.dst[i] = s.src[i] * k;
        return s;
    }
    float caps = s.src[0] + s.src[2];
    if (dstLength >= caps) {
        s.dst[0] = s.src[0];
        s.dst[2] = s.src[2];
        s.dst[1] = dstLength - caps;
    } else {
        float k = caps > 0 ? dstLength / caps : 0;
        s.dst[0] = s.src[0] * k;
        s.dst[2] = s.src[2] * k;
        s.dst[1] = 0;
    }
    return s;
}
} // namespace

void Scale9Sprite::rebuildSlices() {
    // Cleared first, so a sprite without a usable texture draws nothing rather than stale slices.
    _quads.clear();
    Texture2D* texture = _sprite ? _sprite->getTexture() : nullptr;
    if (!texture) return;
    // Texture coordinates are the source points divided by the texture's pixel size.
    const float aw = float(texture->getPixelsWide()), ah = float(texture->getPixelsHigh());
    if (aw <= 0 || ah <= 0) return;
    bool noInsets = _capInsets.equals(Rect::ZERO);
    const Size upright = _spriteRect.size;  // the source as shown (a rotated rect lies turned in the texture)
    Spans h = spans(upright.width, _capInsets.origin.x, _capInsets.size.width, noInsets, _preferredSize.width,
                    _scale9Enabled);
    Spans v = spans(upright.height, _capInsets.origin.y, _capInsets.size.height, noInsets, _preferredSize.height,
                    _scale9Enabled);
    const Rect& r = _spriteRect;
    // Texture coordinates of a point of the upright source (x right, y down
    // from its top left corner).
    auto texAt = [&](float x, float y) {
        // A rotated source lies turned a quarter in the texture. Its x runs along the texture's y,
        // and its y runs back along the texture's x. So the upright top left corner maps to
        // (origin.x + height, origin.y).
        if (_spriteRotated) return Tex2F((r.origin.x + upright.height - y) / aw, (r.origin.y + x) / ah);
        return Tex2F((r.origin.x + x) / aw, (r.origin.y + y) / ah);
    };
    // Flips mirror the whole picture.
    auto at = [&](float x, float y) {
        return Vec3(_flippedX ? _preferredSize.width - x : x, _flippedY ? _preferredSize.height - y : y, 0);
    };
    // Rows are filled from the target's top down, reading the source from its top down as well.
    float srcY = 0;
    float dstTop = _preferredSize.height;
    for (int row = 0; row < 3; ++row) {
        float srcX = 0, dstX = 0;
        float dstBottom = dstTop - v.dst[row];
        for (int col = 0; col < 3; ++col) {
            // A slice with no length in source or target is skipped, so at most nine quads result.
            if (h.src[col] > 0 && v.src[row] > 0 && h.dst[col] > 0 && v.dst[row] > 0) {
                V3F_C4B_T2F_Quad q;
                float x1 = dstX, x2 = dstX + h.dst[col];
                q.tl.vertices = at(x1, dstTop);
                q.tr.vertices = at(x2, dstTop);
                q.bl.vertices = at(x1, dstBottom);
                q.br.vertices = at(x2, dstBottom);
                q.tl.texCoords = texAt(srcX, srcY);
                q.tr.texCoords = texAt(srcX + h.src[col], srcY);
                q.bl.texCoords = texAt(srcX, srcY + v.src[row]);
                q.br.texCoords = texAt(srcX + h.src[col], srcY + v.src[row]);
                _quads.push_back(q);
            }
            // The offsets advance even for a skipped slice, so the slices after it keep their
            // places in source and target.
            srcX += h.src[col];
            dstX += h.dst[col];
        }
        srcY += v.src[row];
        dstTop = dstBottom;
    }
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    Texture2D* texture = _sprite ? _sprite->getTexture() : nullptr;
    // Nothing is drawn without a renderer, a texture or any slice. A texture with no GL name is
    // skipped as well.
    if (!renderer || !texture || _quads.empty()) return;
    GLuint name = texture->prepareGLTexture();
    if (!name) return;
    const BlendFunc& blend = _sprite->getBlendFunc();
    // The gray state replaces the displayed colour with a fixed mid grey, while opacity still
    // follows the node.
    Color3B tint = _state == State::GRAY ? Color3B(128, 128, 128) : _displayedColor;
    GLubyte opacity = _displayedOpacity;
    Color4B color(tint.r, tint.g, tint.b, opacity);
    // Textures are uploaded premultiplied: with a blend that expects that,
    // the colour is too.
    if (blend.src == 1 /* GL_ONE */) {
        // Example: opacity 128 turns a channel of 255 into 255 * 128 / 255 = 128. The product is
        // taken in int, so it cannot overflow before the division.
        color.r = GLubyte(color.r * opacity / 255);
        color.g = GLubyte(color.g * opacity / 255);
        color.b = GLubyte(color.b * opacity / 255);
    }
    // The colour is written into every quad at each draw, so setColor and setOpacity need no
    // rebuild of the slices.
    for (V3F_C4B_T2F_Quad& q : _quads) q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = color;
    QuadCommand command;
    command.init(_globalZOrder, name, Renderer::programStateFor(this), blend, _quads.data(), ssize_t(_quads.size()),
                 transform);
    renderer->addCommand(command);
}

} // namespace ui
} // namespace cocos2d
