#pragma once
// The shared cache of sprite frames by name, filled from sprite-sheet plists
// (formats 0 to 3: rect, offset, rotated flag and source size of each frame).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/lv_core_forward.h"
#include "base/CCMap.h"
#include "base/CCValue.h"
#include "base/lv_near_names.h"
#include "2d/CCSpriteFrame.h"

namespace cocos2d {

class SpriteFrameCache : public Ref {
public:
    SpriteFrameCache() {}
    ~SpriteFrameCache() override;
    // The one shared instance, made on first use.
    static SpriteFrameCache* getInstance();
    static void destroyInstance();
    bool init() { return true; }
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    // The frames of a plist; its texture is the file its metadata names (next
    // to the plist), else the plist's name with ".png". A file loaded once is
    // not read again until its frames are removed.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    // Null for a name the cache does not hold (aliases are looked up too),
    // and nothing logged: a game asks to learn whether a frame is there (an
    // animation's frames collected until the answer is null).
    SpriteFrame* getSpriteFrameByName(const std::string& name) { return findSpriteFrame(name); }
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    // The frame a call needs in order to show it (a sprite made or set by a
    // frame's name): null for a name the cache does not hold, which is then
    // logged as `reportMissingFrame` says.
    SpriteFrame* getSpriteFrameToShow(const std::string& name);
    // Logs, once per name, that the cache does not hold `name`, with the
    // nearest name it holds and the first of its names; `hint` (another way
    // to get what the game meant) goes at the end, after "; ".
    void reportMissingFrame(const std::string& name, const std::string& hint = "") const;
    // The two names a game mixes up: before `name` is loaded as an image file,
    // one that is no file but a frame here is logged as a missing image with
    // "a sprite frame of that name is loaded: `way`"; before it is looked up
    // as a frame, one that is no frame but an image file is logged as a
    // missing frame with "an image file of that name is there: `way`". The
    // load then logs nothing more.
    void reportImageThatIsAFrame(const std::string& name, const char* way) const;
    void reportFrameThatIsAnImage(const std::string& name, const char* way) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Frames held by nothing but the cache.
    void removeUnusedSpriteFrames();
    ssize_t getSpriteFrameCount() const { return _spriteFrames.size(); }

protected:
    // Adds the frames of a parsed plist; with a texture object or a texture file.
    void addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture, const std::string& textureFile);
    void removeSpriteFramesFromDictionary(const ValueMap& dict);

    // Every change of the frames goes through these, which keep the index
    // of their names.
    void putFrame(const std::string& name, SpriteFrame* frame);
    bool dropFrame(const std::string& name);
    void dropAllFrames();

    Map<std::string, SpriteFrame*> _spriteFrames;
    std::map<std::string, std::string> _aliases;
    std::set<std::string> _loadedFileNames;
    // The frames' names for the lines about a frame not held, kept up to
    // date by every change (a name added costs some tenths of a microsecond
    // and about a hundred bytes), so the first such line finds it made.
    NameIndex _frameNames{true};
};

} // namespace cocos2d
