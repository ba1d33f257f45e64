#include "2d/CCAnimationCache.h"
#include "base/lv_core_shells.h"

cocos2d::AnimationCache::~AnimationCache() {
}

namespace cocos2d {

static AnimationCache* s_sharedAnimationCache = nullptr;

AnimationCache* AnimationCache::getInstance() {
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new (std::nothrow) AnimationCache();
        if (s_sharedAnimationCache && !s_sharedAnimationCache->init()) {
            delete s_sharedAnimationCache;
            s_sharedAnimationCache = nullptr;
        }
    }
    return s_sharedAnimationCache;
}

void AnimationCache::destroyInstance() {
    AnimationCache* old = s_sharedAnimationCache;
    s_sharedAnimationCache = nullptr;
    if (old) old->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) _animations.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) { return _animations.at(name); }

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }
} // namespace cocos2d

