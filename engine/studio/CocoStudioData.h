#pragma once
// The studio data records (armatures, animations, movements, textures and
// the base frame record) and the armature data manager that reads armature
// files into them. Relies on the core Ref and Map and on the bone key frame
// records (CCMovementBoneData.h).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CCMap.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "base/lv_near_names.h"
#include "studio/CCMovementBoneData.h"

namespace cocostudio {

// What a display is: its render node's kind (none shown: CS_DISPLAY_MAX).
enum DisplayType { CS_DISPLAY_SPRITE, CS_DISPLAY_ARMATURE, CS_DISPLAY_PARTICLE, CS_DISPLAY_MAX };

// --- data records

class BaseData : public cocos2d::Ref {
public:
    static BaseData* create();
    void copy(const BaseData* other);
    void setColor(const cocos2d::Color4B& color);
    cocos2d::Color4B getColor() const;

    float x = 0, y = 0;
    int zOrder = 0;
    float skewX = 0, skewY = 0;
    float scaleX = 1, scaleY = 1;
    float tweenRotate = 0;
    bool isUseColorInfo = false;
    int a = 255, r = 255, g = 255, b = 255;
};

class MovementData : public cocos2d::Ref {
public:
    static MovementData* create();
    // The per-bone records, under their bone's name.
    void addMovementBoneData(MovementBoneData* data);
    MovementBoneData* getMovementBoneData(const std::string& boneName);

    std::string name;
    int duration = 0;
    float scale = 1;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    struct FrameEvent {
        int frame = 0;
        std::string bone;
        std::string event;
    };
    std::vector<FrameEvent> frameEvents;
    cocos2d::Map<std::string, MovementBoneData*> movBoneDataDic;
};

class AnimationData : public cocos2d::Ref {
public:
    static AnimationData* create();
    void addMovement(MovementData* movData);
    MovementData* getMovement(const std::string& movementName);
    long getMovementCount() const;
    // Sets `movementNames` (a script sets the list this way).
    void setMovementNames(const std::vector<std::string>& names);
    // The movements' names, in order, for the lines about a movement not
    // there: kept up to date by addMovement and setMovementNames.
    const cocos2d::NameIndex& movementIndex() const;

    std::string name;
    cocos2d::Map<std::string, MovementData*> movementDataDic;
    std::vector<std::string> movementNames;

private:
    mutable cocos2d::NameIndex _movementIndex{false};
    void indexMovements() const;
};

// Records without a script class.
class ArmatureData : public cocos2d::Ref {
public:
    struct BoneInfo {
        std::string name;
        std::string parent;
        float x = 0, y = 0, rotation = 0;
        std::vector<std::string> displays;  // sprite files, in display order
        // The set-up pose beyond position and rotation, and every display
        // with its kind, offset and contour (`displays` names them).
        float scaleX = 1, scaleY = 1;
        int zOrder = 0;
        std::vector<BoneDisplayInfo> displayList;
    };
    std::string name;
    std::vector<BoneInfo> bones;
    std::string file;  // the armature file that defined it (empty: none)
};
class TextureData : public cocos2d::Ref {
public:
    std::string name;
};
class DisplayData : public cocos2d::Ref {};
class BoneData : public cocos2d::Ref {};

class ArmatureDataManager : public cocos2d::Ref {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();
    void addAnimationData(const std::string& id, AnimationData* data, const std::string& configFilePath);
    AnimationData* getAnimationData(const std::string& id) const { return _animationDatas.at(id); }
    void removeAnimationData(const std::string& id) { _animationDatas.erase(id); }
    void addArmatureData(const std::string& id, ArmatureData* data, const std::string& configFilePath);
    ArmatureData* getArmatureData(const std::string& id) const { return _armatureDatas.at(id); }
    void removeArmatureData(const std::string& id);
    // Logs, once per name, that no armature of this name is loaded, with the
    // nearest name loaded and the first of them.
    void reportMissingArmature(const std::string& id) const;
    const cocos2d::Map<std::string, AnimationData*>& getAnimationDatas() const { return _animationDatas; }
    const cocos2d::Map<std::string, ArmatureData*>& getArmatureDatas() const { return _armatureDatas; }
    bool isAutoLoadSpriteFile() const { return _autoLoadSpriteFile; }
    virtual bool init() { return true; }
    void addTextureData(const std::string& id, TextureData* data, const std::string& configFilePath);
    TextureData* getTextureData(const std::string& id) const { return _textureDatas.at(id); }
    void removeTextureData(const std::string& id) { _textureDatas.erase(id); }
    // A sprite sheet that belongs to an armature file (forgotten with it).
    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath);
    // Reads an armature file (the format: engine/studio/README.md) into the
    // armature and animation records under their names; a file that cannot
    // be read or parsed adds nothing.
    void addArmatureFileInfo(const std::string& configFilePath);
    void addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    void removeArmatureFileInfo(const std::string& configFilePath);
    // The same, one file per later frame; the target's selector hears the
    // share done after each (the last call: 1), and the target is retained
    // until then.
    void addArmatureFileInfoAsync(const std::string& configFilePath, cocos2d::Ref* target,
                                  void (cocos2d::Ref::*selector)(float));
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, cocos2d::Ref* target,
                                  void (cocos2d::Ref::*selector)(float));

private:
    cocos2d::Map<std::string, AnimationData*> _animationDatas;
    cocos2d::Map<std::string, ArmatureData*> _armatureDatas;
    // The armatures' names for the lines about one not loaded, kept up to
    // date by every change.
    cocos2d::NameIndex _armatureNames{true};
    bool _autoLoadSpriteFile = true;
    cocos2d::Map<std::string, TextureData*> _textureDatas;
    // What each armature file brought, so that removing the file forgets it.
    struct FileRecords {
        std::vector<std::string> armatures, animations, textures, plists;
    };
    std::vector<std::pair<std::string, FileRecords>> _fileRecords;
    FileRecords* recordsOf(const std::string& configFilePath, bool make);
};

} // namespace cocostudio
