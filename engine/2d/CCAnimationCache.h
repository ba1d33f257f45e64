#pragma once
// Named animations. The shared cache (getInstance) is the one the engine
// uses; other caches can be made for a game's own use. Animation property
// lists are read in both formats: format 1 ("frames": sprite-frame names,
// "delay") and format 2 ("frames": dictionaries with "spriteframe",
// "delayUnits" and "notification"; "delayPerUnit", "loops",
// "restoreOriginalFrame"). A frame name is looked up in the sprite-frame
// cache, then as an image file.
#include "base/lv_core_forward.h"
#include "base/CCMap.h"
#include "2d/CCAnimation.h"

namespace cocos2d {

class AnimationCache : public Ref {
public:
    AnimationCache() {}
    ~AnimationCache() override;
    // The one shared instance, made on first use.
    static AnimationCache* getInstance();
    static void destroyInstance();
    bool init() { return true; }
    // A null animation is ignored; a name already there is replaced.
    void addAnimation(Animation* animation, const std::string& name);
    // Null for a name the cache does not hold.
    Animation* getAnimation(const std::string& name);
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);
    // Reads the property list found through FileUtils.
    void addAnimationsWithFile(const std::string& plist);

protected:
    void parseVersion1(const ValueMap& animations);
    void parseVersion2(const ValueMap& animations);

    Map<std::string, Animation*> _animations;

public:
};

} // namespace cocos2d
