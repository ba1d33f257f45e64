// Sprite frames: a rectangle of a texture with its offset, original size and
// rotation flag.
#include "2d/CCSpriteFrame.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "renderer/CCTextureCache.h"

namespace cocos2d {

namespace {
template <class F>
SpriteFrame* makeFrame(F init) {
    auto* ret = new (std::nothrow) SpriteFrame();
    if (ret && init(ret)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}
} // namespace

// The frame keeps only the file name and holds no texture; getTexture loads the image through the
// texture cache on its first call.
SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return makeFrame([&](SpriteFrame* f) { return f->initWithTextureFilename(filename, rect); });
}
SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return makeFrame(
        [&](SpriteFrame* f) { return f->initWithTextureFilename(filename, rect, rotated, offset, originalSize); });
}
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeFrame([&](SpriteFrame* f) { return f->initWithTexture(texture, rect); });
}
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return makeFrame([&](SpriteFrame* f) { return f->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

// Releases the one retain taken by setTexture or by the lazy load in getTexture.
SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

// Short form: no rotation, zero offset, and an original size equal to the rect's size, so a 32x48
// rect gives an original size of 32x48.
bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

// The point and pixel fields get the same values, with no content scale applied. The file name is
// cleared so that a frame given a null texture here never loads one by name later. Both forms of
// initialisation always return true.
bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _textureFilename.clear();
    _rect = _rectInPixels = rect;
    _offset = _offsetInPixels = offset;
    _originalSize = _originalSizeInPixels = originalSize;
    _rotated = rotated;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect) {
    return initWithTextureFilename(filename, rect, false, Vec2::ZERO, rect.size);
}

// Passing null releases any texture held before. The name must be stored after that call, because
// initWithTexture clears it.
bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    initWithTexture(nullptr, rect, rotated, offset, originalSize);
    _textureFilename = filename;
    return true;
}

// The pixel fields are copied after initWithTexture, which sets them equal to the point values, so
// any difference between the two survives. The copy shares the original's texture and retains it.
SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new (std::nothrow) SpriteFrame();
    if (!copy) return nullptr;
    copy->initWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
    copy->_textureFilename = _textureFilename;
    copy->_rectInPixels = _rectInPixels;
    copy->_offsetInPixels = _offsetInPixels;
    copy->_originalSizeInPixels = _originalSizeInPixels;
    copy->autorelease();
    return copy;
}

// Loads lazily; const callers can change _texture here. The retain matches the release in the
// destructor. If the cache is missing or the image fails to load, the texture stays null and the
// load is tried again on the next call.
Texture2D* SpriteFrame::getTexture() const {
    if (!_texture && !_textureFilename.empty()) {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        Texture2D* texture = cache ? cache->addImage(_textureFilename) : nullptr;
        if (texture) {
            texture->retain();
            _texture = texture;
        }
    }
    return _texture;
}

// Retains before releasing, so setting the texture already held never drops it to zero in between.
void SpriteFrame::setTexture(Texture2D* value) {
    if (value) value->retain();
    if (_texture) _texture->release();
    _texture = value;
}

} // namespace cocos2d
