/*
 * Builds sprite-frame animations and their frames. Each create allocates, runs the matching init,
 * then autoreleases the object, or deletes it on failure. An Animation keeps a running sum of its
 * frames' delay units, which setFrames rebuilds and addSpriteFrame extends. Frames made from image
 * files reuse or register a texture in the director's cache, keyed by full path, and a new texture
 * takes its size from the PNG header read by pngSize.
 */
#include "2d/CCAnimation.h"
#include <png.h>
#include <cstdio>
#include "2d/CCSpriteFrame.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

namespace cocos2d {

// --- AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    auto* ret = new (std::nothrow) AnimationFrame();
    if (ret && ret->initWithSpriteFrame(spriteFrame, delayUnits, userInfo)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

AnimationFrame::~AnimationFrame() {
    // Balances the retain taken in setSpriteFrame; a null sprite frame releases nothing.
    if (_spriteFrame) _spriteFrame->release();
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    setSpriteFrame(spriteFrame);
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

// The copy shares the same sprite frame and gets its own copy of the user info; only the frame
// object is new.
AnimationFrame* AnimationFrame::clone() const { return AnimationFrame::create(_spriteFrame, _delayUnits, _userInfo); }

void AnimationFrame::setSpriteFrame(SpriteFrame* value) {
    // Retaining before releasing keeps a sprite frame alive when it is set again on the frame
    // already holding it.
    if (value) value->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = value;
}

// --- Animation

Animation* Animation::create() {
    auto* ret = new (std::nothrow) Animation();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    auto* ret = new (std::nothrow) Animation();
    if (ret && ret->initWithAnimationFrames(frames, delayPerUnit, loops)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    auto* ret = new (std::nothrow) Animation();
    if (ret && ret->initWithSpriteFrames(frames, delay, loops)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Animation::~Animation() {}

bool Animation::init() { return initWithSpriteFrames(Vector<SpriteFrame*>(), 0.0f, 1); }

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    _delayPerUnit = delay;
    _loops = loops;
    Vector<AnimationFrame*> list;
    for (SpriteFrame* sf : frames) {
        // Each sprite frame gets one delay unit, so four frames with delay 0.1 make 4 units, a
        // 0.4-second loop. A frame whose creation fails is dropped.
        AnimationFrame* f = AnimationFrame::create(sf, 1.0f, ValueMap());
        if (f) list.pushBack(f);
    }
    setFrames(list);
    return true;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    setFrames(frames);
    return true;
}

void Animation::setFrames(const Vector<AnimationFrame*>& value) {
    _frames = value;
    // The sum is rebuilt from zero on each call. Frames of 1, 2 and 0.5 units sum to 3.5, which at
    // 0.1 seconds per unit is a 0.35-second loop.
    _totalDelayUnits = 0;
    for (AnimationFrame* f : _frames) _totalDelayUnits += f->getDelayUnits();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    AnimationFrame* f = AnimationFrame::create(frame, 1.0f, ValueMap());
    if (!f) return;
    _frames.pushBack(f);
    _totalDelayUnits += 1;
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    if (SpriteFrame* frame = lv_sprite_frame_from_file(filename)) addSpriteFrame(frame);
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (!frame) return;
    frame->autorelease();
    frame->setTexture(texture);
    frame->setRect(rect);
    // One rectangle serves as both the point and pixel rectangle, and its size as the original
    // size, so a texture pixel counts as a point.
    frame->setRectInPixels(rect);
    frame->setOriginalSize(rect.size);
    frame->setOriginalSizeInPixels(rect.size);
    addSpriteFrame(frame);
}

Animation* Animation::clone() const {
    Vector<AnimationFrame*> copies;
    for (AnimationFrame* f : _frames) {
        // Frames are copied, so edits to the copy's delay units or user info stay in the copy; the
        // sprite frames themselves are shared.
        AnimationFrame* c = f->clone();
        if (c) copies.pushBack(c);
    }
    Animation* a = Animation::create(copies, _delayPerUnit, _loops);
    if (a) a->setRestoreOriginalFrame(_restoreOriginalFrame);
    return a;
}

// --- frames from image files

// Width and height from a PNG file's header; false for anything else.
static bool pngSize(const std::string& path, int* width, int* height) {
    FILE* fp = fopen(path.c_str(), "rb");
    if (!fp) return false;
    unsigned char sig[8];
    // Only a file that starts with the eight-byte PNG signature reaches libpng; a shorter or
    // different file leaves ok false.
    bool ok = fread(sig, 1, 8, fp) == 8 && png_sig_cmp(sig, 0, 8) == 0;
    png_structp png = ok ? png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) ok = false;
    if (ok) {
        // libpng reports read errors by a long jump back to this point, where they become a false
        // result.
        if (setjmp(png_jmpbuf(png))) {
            ok = false;
        } else {
            png_init_io(png, fp);
            // The signature was already read, so libpng starts after it, and png_read_info reads
            // the header that holds the size.
            png_set_sig_bytes(png, 8);
            png_read_info(png, info);
            *width = int(png_get_image_width(png, info));
            *height = int(png_get_image_height(png, info));
        }
    }
    // Cleanup and fclose run on every path, on success or failure.
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    fclose(fp);
    return ok;
}

SpriteFrame* lv_sprite_frame_from_file(const std::string& filename) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (path.empty() || !FileUtils::getInstance()->isFileExist(path)) return nullptr;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // The cache is keyed by full path, so every name that resolves to one file shares one texture.
    Texture2D* texture = cache ? cache->getTextureForKey(path) : nullptr;
    if (!texture) {
        texture = new (std::nothrow) Texture2D();
        if (!texture) return nullptr;
        texture->autorelease();
        int w = 0, h = 0;
        // A new texture gets only a size, and only for a PNG; any other file leaves it unsized.
        // Caching it lets later calls reuse it.
        if (pngSize(path, &w, &h)) texture->setImageSize(w, h, Texture2D::PixelFormat::RGBA8888);
        if (cache) cache->addTexture(path, texture);
    }
    auto* frame = new (std::nothrow) SpriteFrame();
    if (!frame) return nullptr;
    frame->autorelease();
    // The frame covers the whole texture from its origin, at the content size the texture reports.
    Rect rect(Vec2::ZERO, texture->getContentSize());
    frame->setTexture(texture);
    frame->setRect(rect);
    frame->setRectInPixels(rect);
    frame->setOriginalSize(rect.size);
    frame->setOriginalSizeInPixels(rect.size);
    return frame;
}

} // namespace cocos2d
