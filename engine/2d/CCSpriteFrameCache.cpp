#include "2d/CCSpriteFrameCache.h"
#include "base/lv_core_shells.h"

cocos2d::SpriteFrameCache::~SpriteFrameCache() {
}

namespace cocos2d {

static SpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new (std::nothrow) SpriteFrameCache();
        if (s_sharedSpriteFrameCache && !s_sharedSpriteFrameCache->init()) {
            delete s_sharedSpriteFrameCache;
            s_sharedSpriteFrameCache = nullptr;
        }
    }
    return s_sharedSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    SpriteFrameCache* old = s_sharedSpriteFrameCache;
    s_sharedSpriteFrameCache = nullptr;
    if (old) old->release();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (frame) _spriteFrames.insert(frameName, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) { return _spriteFrames.at(name); }

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (!name.empty()) _spriteFrames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() { _spriteFrames.clear(); }
} // namespace cocos2d

