/*
 * Keeps named animations in a map and fills it from animation property lists. A file is resolved
 * and read through FileUtils into a dictionary, and its "properties"/"format" entry picks the
 * parser for format 1 or format 2. Each parser turns every well-formed animation entry into an
 * Animation stored under its key. Missing frames are logged and skipped, and an animation left
 * with no frames is not stored. The shared instance is made lazily and emptied by a reset listener
 * registered with the director.
 */
#include "2d/CCAnimationCache.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"

cocos2d::AnimationCache::~AnimationCache() {
}

namespace cocos2d {

static AnimationCache* s_sharedAnimationCache = nullptr;

AnimationCache* AnimationCache::getInstance() {
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new (std::nothrow) AnimationCache();
        // An instance whose init fails is dropped, which leaves the pointer null so a later call
        // tries again.
        if (s_sharedAnimationCache && !s_sharedAnimationCache->init()) {
            delete s_sharedAnimationCache;
            s_sharedAnimationCache = nullptr;
        }
        // A restarted game finds no animation of the last one under a name.
        if (s_sharedAnimationCache)
            Director::getInstance()->addResetListener("animations", [] {
                // The listener reads the static pointer when it runs, so after destroyInstance it
                // finds null and does nothing.
                if (AnimationCache* cache = s_sharedAnimationCache) cache->removeAllAnimations();
            });
    }
    return s_sharedAnimationCache;
}

void AnimationCache::destroyInstance() {
    AnimationCache* old = s_sharedAnimationCache;
    // Clearing the pointer before releasing means the reset listener and getInstance see null
    // rather than the object being released.
    s_sharedAnimationCache = nullptr;
    if (old) old->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Null animations are never stored, so a null from getAnimation means the name is absent.
    if (animation) _animations.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) { return _animations.at(name); }

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

void AnimationCache::removeAllAnimations() { _animations.clear(); }

static SpriteFrame* frameNamed(const std::string& name) {
    // An empty name matches nothing, so blank entries in a frame list are logged as not found.
    if (name.empty()) return nullptr;
    // Its own line names a frame found neither way.
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame(name)) return f;
    return lv_sprite_frame_from_file(name);
}

static const Value& entry(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    // A missing key gives a reference to the shared null Value instead of inserting into the const
    // map, so callers can test its type directly.
    return it == map.end() ? Value::Null : it->second;
}

void AnimationCache::parseVersion1(const ValueMap& animations) {
    for (const auto& anim : animations) {
        if (anim.second.getType() != Value::Type::MAP) continue;
        const ValueMap& dict = anim.second.asValueMap();
        const Value& names = entry(dict, "frames");
        if (names.getType() != Value::Type::VECTOR) {
            log("AnimationCache: animation \"%s\" has no frames", anim.first.c_str());
            continue;
        }
        Vector<AnimationFrame*> frames;
        for (const Value& name : names.asValueVector()) {
            SpriteFrame* sf = frameNamed(name.asString());
            if (!sf) {
                log("AnimationCache: animation \"%s\" refers to frame \"%s\" which is not found", anim.first.c_str(),
                    name.asString().c_str());
                // Only this frame is skipped; the rest of the animation is still built.
                continue;
            }
            // Format 1 has no per-frame units, so each frame is one unit. Three names with one
            // missing and a delay of 0.1 give 2 units lasting 0.2 seconds.
            if (AnimationFrame* f = AnimationFrame::create(sf, 1.0f, ValueMap())) frames.pushBack(f);
        }
        if (frames.empty()) {
            log("AnimationCache: none of the frames of animation \"%s\" were found; it is not added",
                anim.first.c_str());
            continue;
        }
        float delay = entry(dict, "delay").asFloat();
        // Format 1 has no loop count or restore flag, so each animation loops once and keeps the
        // default restore setting.
        if (Animation* a = Animation::create(frames, delay, 1)) addAnimation(a, anim.first);
    }
}

void AnimationCache::parseVersion2(const ValueMap& animations) {
    for (const auto& anim : animations) {
        if (anim.second.getType() != Value::Type::MAP) continue;
        const ValueMap& dict = anim.second.asValueMap();
        const Value& list = entry(dict, "frames");
        // Unlike format 1, an animation without a frames list is skipped here with no message.
        if (list.getType() != Value::Type::VECTOR) continue;
        Vector<AnimationFrame*> frames;
        for (const Value& item : list.asValueVector()) {
            if (item.getType() != Value::Type::MAP) continue;
            const ValueMap& fd = item.asValueMap();
            std::string name = entry(fd, "spriteframe").asString();
            SpriteFrame* sf = frameNamed(name);
            if (!sf) {
                log("AnimationCache: animation \"%s\" refers to frame \"%s\" which is not found", anim.first.c_str(),
                    name.c_str());
                continue;
            }
            const Value& units = entry(fd, "delayUnits");
            const Value& info = entry(fd, "notification");
            // An absent delayUnits means one unit. A notification dictionary becomes the frame's
            // user info; anything else leaves the user info empty.
            AnimationFrame* f = AnimationFrame::create(sf, units.isNull() ? 1.0f : units.asFloat(),
                                                       info.getType() == Value::Type::MAP ? info.asValueMap()
                                                                                          : ValueMap());
            if (f) frames.pushBack(f);
        }
        if (frames.empty()) {
            log("AnimationCache: none of the frames of animation \"%s\" were found; it is not added",
                anim.first.c_str());
            continue;
        }
        const Value& loops = entry(dict, "loops");
        Animation* a = Animation::create(frames, entry(dict, "delayPerUnit").asFloat(),
                                         loops.isNull() ? 1u : unsigned(loops.asInt()));
        if (!a) continue;
        // This is set after create because the restore flag is not one of its arguments.
        a->setRestoreOriginalFrame(entry(dict, "restoreOriginalFrame").asBool());
        addAnimation(a, anim.first);
    }
}

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
    const Value& animations = entry(dictionary, "animations");
    if (animations.getType() != Value::Type::MAP) {
        log("AnimationCache: no animations were found in \"%s\"", plist.c_str());
        return;
    }
    // A dictionary without properties or format is read as format 1. Any format other than 1 or 2
    // is logged and adds nothing.
    int version = 1;
    const Value& properties = entry(dictionary, "properties");
    if (properties.getType() == Value::Type::MAP) {
        const Value& format = entry(properties.asValueMap(), "format");
        if (!format.isNull()) version = format.asInt();
    }
    switch (version) {
    case 1: parseVersion1(animations.asValueMap()); break;
    case 2: parseVersion2(animations.asValueMap()); break;
    default: log("AnimationCache: unsupported animation format %d in \"%s\"", version, plist.c_str()); break;
    }
}

void AnimationCache::addAnimationsWithFile(const std::string& plist) {
    if (plist.empty()) return;
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("AnimationCache: the file \"%s\" is not found", plist.c_str());
        return;
    }
    // The file's contents come back as a dictionary; addAnimationsWithDictionary reports one that
    // has no animations.
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(path);
    addAnimationsWithDictionary(dict, plist);
}

} // namespace cocos2d
