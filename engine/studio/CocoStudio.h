#pragma once
// The studio library: armature data records, armatures and bones, their
// animation processes, displays and colliders, the action manager and its
// action objects, timeline actions with their frames, and the studio
// components. Relies on the core node, sprite, action and component classes.
#include <functional>
#include <string>
#include <vector>

#include "2d/CCComponent.h"
#include "2d/CCNode.h"
#include "2d/CCSprite.h"
#include "actions/CCAction.h"
#include "base/CCMap.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/CCTouch.h"
#include "math/Mat4.h"
#include "studio/CCMovementBoneData.h"

#include <rapidjson/document.h>

namespace cocos2d {
class CallFunc;
class Scheduler;
}

// The binary studio format's reader types: only ever named, never made here.
namespace cocostudio {
class CocoLoader;
struct stExpCocoNode;
}

namespace cocostudio {

class Armature;
class BatchNode;
class Bone;
class ColliderDetector;
class DecorativeDisplay;
class DisplayManager;
class MovementData;
class ArmatureData;
class TextureData;
class DisplayData;
class BoneData;

// A link back to an object that cannot be owned (it owns the holder, or a
// script points it anywhere): the target clears every such link to itself
// when it dies, so the holder reads null rather than freed memory. A bone's
// tween, display manager, skins and collider detectors name their bone this
// way; a timeline frame its timeline; a timeline its action.
class WeakLinkBase {
protected:
    friend class WeakLinkTargets;
    void* _target = nullptr;
};

// Kept by a link target: the links that name it.
class WeakLinkTargets {
public:
    WeakLinkTargets() = default;
    WeakLinkTargets(const WeakLinkTargets&) = delete;
    WeakLinkTargets& operator=(const WeakLinkTargets&) = delete;
    ~WeakLinkTargets() { clear(); }
    void add(WeakLinkBase* link) { _links.push_back(link); }
    void remove(WeakLinkBase* link) {
        for (size_t i = 0; i < _links.size(); ++i)
            if (_links[i] == link) {
                _links[i] = _links.back();
                _links.pop_back();
                return;
            }
    }
    // Every link reads null from now on (the target is going).
    void clear() {
        for (WeakLinkBase* link : _links) link->_target = nullptr;
        _links.clear();
    }

private:
    std::vector<WeakLinkBase*> _links;
};

// T gives its WeakLinkTargets through weakLinkTargets().
template <class T>
class WeakLink : private WeakLinkBase {
public:
    WeakLink() = default;
    WeakLink(const WeakLink&) = delete;
    WeakLink& operator=(const WeakLink&) = delete;
    ~WeakLink() { reset(nullptr); }
    WeakLink& operator=(T* target) {
        reset(target);
        return *this;
    }
    void reset(T* target) {
        if (target == get()) return;
        if (T* old = get()) old->weakLinkTargets().remove(this);
        _target = target;
        if (target) target->weakLinkTargets().add(this);
    }
    T* get() const { return static_cast<T*>(_target); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
};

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

    std::string name;
    cocos2d::Map<std::string, MovementData*> movementDataDic;
    std::vector<std::string> movementNames;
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
};
class TextureData : public cocos2d::Ref {
public:
    std::string name;
};
class DisplayData : public cocos2d::Ref {};
class BoneData : public cocos2d::Ref {};

// --- processes

class ProcessBase : public cocos2d::Ref {
public:
    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    virtual void gotoFrame(int frameIndex);
    virtual void update(float dt);
    virtual int getCurrentFrameIndex();

    void setProcessScale(float scale) { _processScale = scale; }
    float getProcessScale() const { return _processScale; }
    void setIsPause(bool pause) { _isPause = pause; }
    bool isPause() const { return _isPause; }
    void setIsComplete(bool complete) { _isComplete = complete; }
    bool isComplete() const { return _isComplete; }
    void setIsPlaying(bool playing) { _isPlaying = playing; }
    bool isPlaying() const { return _isPlaying; }
    float getCurrentPercent() const { return _rawDuration > 0 ? _currentFrame / float(_rawDuration) : 0; }
    int getRawDuration() const { return _rawDuration; }
    void setAnimationInternal(float interval) { _animationInternal = interval; }
    float getAnimationInternal() const { return _animationInternal; }

protected:
    float _processScale = 1;
    bool _isPause = true;
    bool _isComplete = true;
    bool _isPlaying = false;
    float _currentPercent = 0;
    int _rawDuration = 0;
    int _loopType = 0;
    float _currentFrame = 0;
    int _curFrameIndex = 0;
    int _durationTween = 0;
    float _animationInternal = 1.0f / 60;
};

class Tween : public ProcessBase {
public:
    static Tween* create(Bone* bone);
    bool init(Bone* bone);
    // Kept (retained) for scripts that ask for it back.
    void setAnimation(cocos2d::Ref* animation);
    cocos2d::Ref* getAnimation() const { return _animation; }
    // --- key frames (CCTween.cpp)
    ~Tween() override;
    // Starts moving the bone through the key frames: first `durationTo`
    // frames blending from the pose it has now to the first key frame, then
    // the key frames from frame 0 (loop > 0: round and round).
    void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing);
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);
    void update(float dt) override;
    // Puts the bone at a (fractional) frame of the key frames, or at a share
    // of the blend towards the first key frame.
    void setMovementFrame(float frame);
    void setBlendPercent(float percent);
    MovementBoneData* getKeyFrames() const { return _keyFrames; }
    const BoneKeyFrame& getPose() const { return _pose; }
    // The values the key frames give at a frame (between two key frames:
    // eased by the earlier one's easing, or held when it does not tween).
    static BoneKeyFrame poseAt(const std::vector<BoneKeyFrame>& frames, float frame);

private:
    void applyPose();

    WeakLink<Bone> _bone;
    cocos2d::Ref* _animation = nullptr;
    MovementBoneData* _keyFrames = nullptr;
    BoneKeyFrame _pose;
    BoneKeyFrame _blendFrom;
};

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

class ArmatureAnimation : public ProcessBase {
public:
    static ArmatureAnimation* create(Armature* armature);
    ~ArmatureAnimation() override;
    bool init(Armature* armature);

    void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);
    void stop() override;
    void update(float dt) override;

    void setSpeedScale(float speedScale);
    float getSpeedScale() const { return _speedScale; }
    long getMovementCount() const;
    std::string getCurrentMovementID() const { return _movementID; }
    void setAnimationData(AnimationData* data);
    AnimationData* getAnimationData() const { return _animationData; }
    void setUserObject(cocos2d::Ref* userObject);
    cocos2d::Ref* getUserObject() const { return _userObject; }

    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameCallback = std::function<void(Bone*, const std::string&, int, int)>;
    void setMovementEventCallFunc(MovementCallback cb) { _movementCallback = std::move(cb); }
    void setFrameEventCallFunc(FrameCallback cb) { _frameCallback = std::move(cb); }

    // --- bone key frames (CCTween.cpp)
    // The movements at these indexes of the animation data, one after another.
    void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    void pause() override;
    void resume() override;
    // Frames still to blend from the pose before play to the movement's first frame.
    float getBlendFramesLeft() const { return _blendTotal - _blendDone; }

private:
    void emitMovement(MovementEventType type);
    // Advances the movement by a number of frames: blend first, then the
    // movement's frames, bone events, loop and completion.
    void advanceFrames(float frames);
    void startBoneTweens(int durationTo);
    void applyBoneTweens(float frame, bool blending);
    void stopBoneTweens();
    float _blendTotal = 0;
    float _blendDone = 0;

    Armature* _armature = nullptr;
    AnimationData* _animationData = nullptr;
    MovementData* _movementData = nullptr;
    cocos2d::Ref* _userObject = nullptr;
    std::string _movementID;
    float _speedScale = 1;
    int _loop = 0;
    std::vector<std::string> _movementList;
    size_t _movementIndex = 0;
    bool _listLoop = false;
    MovementCallback _movementCallback;
    FrameCallback _frameCallback;
};

// --- armature tree

class Bone : public cocos2d::Node {
public:
    static Bone* create();
    static Bone* create(const std::string& name);
    ~Bone() override;
    bool init() override;
    bool init(const std::string& name);

    void addChildBone(Bone* child);
    void removeChildBone(Bone* bone, bool recursion);
    void removeFromParent(bool recursion);
    Bone* getParentBone() const { return _parentBone; }
    // The parent keeps this bone among its children (a bone under its own
    // descendant is refused); null takes it out of its parent.
    void setParentBone(Bone* parent);
    const cocos2d::Vector<Bone*>& getChildren_() const { return _childBones; }
    // The bone and the armature named here forget each other when either goes.
    void setArmature(Armature* armature);
    Armature* getArmature() const { return _armature; }
    void setChildArmature(Armature* armature);
    Armature* getChildArmature() const { return _childArmature; }
    Tween* getTween() const { return _tween; }
    void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    bool isBlendDirty() const { return _blendDirty; }
    void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }
    const std::string& getBoneName() const { return _boneName; }
    // Displays: kept by the bone's display manager, the current one shown
    // as the bone's child.
    void addDisplay(cocos2d::Node* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);
    cocos2d::Node* getDisplayRenderNode();
    DisplayManager* getDisplayManager() const { return _displayManager; }
    void addDisplay(DisplayData* displayData, int index);
    DisplayType getDisplayRenderNodeType();
    // The display takes the world info's colour and z order.
    void updateColor();
    void updateZOrder();
    void setTransformDirty(bool dirty) { _boneTransformDirty = dirty; }
    bool isTransformDirty() const { return _boneTransformDirty; }
    virtual void setBlendFunc(const cocos2d::BlendFunc& blendFunc) { _blendFunc = blendFunc; _blendDirty = true; }
    virtual cocos2d::BlendFunc getBlendFunc() { return _blendFunc; }
    void setBoneData(BoneData* boneData);
    BoneData* getBoneData() const { return _boneData; }

    // --- pose and transforms (CCTween.cpp)
    // A bone's node transform composes its own pose down the bone tree, so
    // the bone (a child of its armature) draws in the armature's space.
    const cocos2d::Mat4& getNodeToParentTransform() const override;
    const cocos2d::Mat4& getParentToNodeTransform() const override;
    // From the bone's space to its armature's.
    virtual cocos2d::Mat4 getNodeToArmatureTransform() const;
    // The bone's pose in the armature's space: x, y, rotation skews in
    // degrees, scale, z order and colour; refreshed on every call.
    BaseData* getWorldInfo();
    // The set-up pose that key frames add to; taken when the bone joins an armature.
    void setOriginPose(const BoneKeyFrame& origin) { _origin = origin; }
    const BoneKeyFrame& getOriginPose() const { return _origin; }
    void captureOriginPose();
    void applyTweenPose(const BoneKeyFrame& pose);
    // The collider detector of the display shown now (none without one).
    ColliderDetector* getColliderDetector() const;
    // The tweens, display managers, skins and detectors that name this bone.
    WeakLinkTargets& weakLinkTargets() { return _weakLinkTargets; }

private:
    WeakLinkTargets _weakLinkTargets;
    BoneKeyFrame _origin;
    BaseData* _worldInfo = nullptr;
    mutable cocos2d::Mat4 _armatureTransform;
    BoneData* _boneData = nullptr;
    bool _boneTransformDirty = true;
    cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
    std::string _boneName;
    DisplayManager* _displayManager = nullptr;
    Bone* _parentBone = nullptr;
    cocos2d::Vector<Bone*> _childBones;
    Armature* _armature = nullptr;
    Armature* _childArmature = nullptr;
    Tween* _tween = nullptr;
    friend class Armature;
    std::vector<Armature*> _armaturesUnder;  // armatures naming this bone their parent
    bool _blendDirty = false;
    bool _ignoreMovementBoneData = false;
};

class Armature : public cocos2d::Node {
public:
    static Armature* create();
    static Armature* create(const std::string& name);
    ~Armature() override;
    bool init() override;
    bool init(const std::string& name);

    void addBone(Bone* bone, const std::string& parentName);
    Bone* getBone(const std::string& name) const;
    void removeBone(Bone* bone, bool recursion);
    void changeBoneParent(Bone* bone, const std::string& parentName);
    const cocos2d::Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    ArmatureAnimation* getAnimation() const { return _animation; }
    void setAnimation(ArmatureAnimation* animation);
    // The parent bone and this armature forget each other when either goes.
    void setParentBone(Bone* parent);
    Bone* getParentBone() const { return _parentBone; }
    void setVersion(float version) { _version = version; }
    float getVersion() const { return _version; }
    bool getArmatureData_exists() const { return _armatureData != nullptr; }
    void update(float dt) override;
    bool init(const std::string& name, Bone* parentBone);
    static Armature* create(const std::string& name, Bone* parentBone);
    // The top-most bone whose display holds the world point.
    Bone* getBoneAtPoint(float x, float y) const;
    void updateOffsetPoint();
    const cocos2d::Vec2& getOffsetPoints() const { return _offsetPoint; }
    bool getArmatureTransformDirty() const;
    void setBatchNode(BatchNode* batchNode);
    BatchNode* getBatchNode() const { return _batchNode; }
    void setBlendFunc(const cocos2d::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const cocos2d::BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setArmatureData(ArmatureData* armatureData);
    virtual ArmatureData* getArmatureData() const { return _armatureData; }

    // --- bounds and colliders (CCTween.cpp)
    // The union of the shown displays' boxes, in the parent's space.
    cocos2d::Rect getBoundingBox() const override;
    // Moves every bone's collider vertices with its world transform.
    void updateColliders();

private:
    // Animations made for this armature (its own or free-standing ones a
    // script keeps) forget it when it goes.
    friend class ArmatureAnimation;
    friend class Bone;
    std::vector<ArmatureAnimation*> _animatedBy;
    std::vector<Bone*> _bonesNaming;  // bones naming this armature theirs
    BatchNode* _batchNode = nullptr;
    cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
    cocos2d::Vec2 _offsetPoint;
    cocos2d::Map<std::string, Bone*> _boneDic;
    cocos2d::Vector<Bone*> _topBones;
    ArmatureAnimation* _animation = nullptr;
    Bone* _parentBone = nullptr;
    ArmatureData* _armatureData = nullptr;
    float _version = 0;
};

class BatchNode : public cocos2d::Node {
public:
    static BatchNode* create();
};

class Skin : public cocos2d::Sprite {
public:
    static Skin* create();
    static Skin* create(const std::string& fileName);
    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone; }
    const std::string& getDisplayName() const { return _displayName; }
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);
    // Follows the bone: the skin's transform becomes the bone's in the armature.
    void updateArmatureTransform();
    cocos2d::Mat4 getNodeToWorldTransformAR() const;

private:
    cocos2d::Mat4 _skinTransform;
    WeakLink<Bone> _bone;
    std::string _displayName;
};

class DecorativeDisplay : public cocos2d::Ref {
public:
    static DecorativeDisplay* create();
    ~DecorativeDisplay() override;
    void setDisplay(cocos2d::Node* display);
    cocos2d::Node* getDisplay() const { return _display; }
    virtual bool init() { return true; }
    void setDisplayData(DisplayData* data);
    DisplayData* getDisplayData() const { return _displayData; }
    // The contour bodies of this display, moved with its bone.
    void setColliderDetector(ColliderDetector* detector);
    ColliderDetector* getColliderDetector() const { return _colliderDetector; }

private:
    DisplayData* _displayData = nullptr;
    cocos2d::Node* _display = nullptr;
    ColliderDetector* _colliderDetector = nullptr;
};

class DisplayManager : public cocos2d::Ref {
public:
    static DisplayManager* create(Bone* bone);
    bool init(Bone* bone);
    void addDisplay(cocos2d::Node* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    int getCurrentDisplayIndex() const { return _displayIndex; }
    cocos2d::Node* getDisplayRenderNode() const;
    const cocos2d::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _displays; }
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    bool isForceChangeDisplay() const { return _forceChangeDisplay; }
    void addDisplay(DisplayData* displayData, int index);
    void changeDisplayWithName(const std::string& name, bool force);
    DecorativeDisplay* getDecorativeDisplayByIndex(int index) const;
    DecorativeDisplay* getCurrentDecorativeDisplay() const { return getDecorativeDisplayByIndex(_displayIndex); }
    void setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay);
    void initDisplayList(BoneData* boneData);
    DisplayType getDisplayRenderNodeType() const;
    // The shown display's measures (nothing shown: zero).
    cocos2d::Size getContentSize() const;
    cocos2d::Rect getBoundingBox() const;
    cocos2d::Vec2 getAnchorPoint() const;
    cocos2d::Vec2 getAnchorPointInPoints() const;
    // A point in world space over the shown display.
    bool containPoint(cocos2d::Vec2& point);
    bool containPoint(float x, float y);

private:
    WeakLink<Bone> _bone;
    cocos2d::Vector<DecorativeDisplay*> _displays;
    int _displayIndex = -1;
    bool _visible = true;
    bool _forceChangeDisplay = false;
};

class ColliderBody : public cocos2d::Ref {
public:
    std::vector<cocos2d::Vec2>& getCalculatedVertexList() { return _vertices; }
    // A body of a contour given in its bone's space; its calculated vertices
    // start as the contour itself.
    static ColliderBody* create(const std::vector<cocos2d::Vec2>& contour);
    const std::vector<cocos2d::Vec2>& getContourVertices() const { return _contour; }

private:
    std::vector<cocos2d::Vec2> _vertices;
    std::vector<cocos2d::Vec2> _contour;
};

class ColliderFilter {};

class ColliderDetector : public cocos2d::Ref {
public:
    static ColliderDetector* create();
    static ColliderDetector* create(Bone* bone);
    void setActive(bool active) { _active = active; }
    bool getActive() const { return _active; }
    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone; }
    const cocos2d::Vector<ColliderBody*>& getColliderBodyList() const { return _bodies; }
    void removeAll() { _bodies.clear(); }
    virtual bool init() { return true; }
    virtual bool init(Bone* bone) { _bone = bone; return true; }
    void addColliderBody(ColliderBody* body);
    // Each body's calculated vertices become its contour moved by `t`.
    void updateTransform(cocos2d::Mat4& t);

private:
    bool _active = false;
    WeakLink<Bone> _bone;
    cocos2d::Vector<ColliderBody*> _bodies;
};

class ArmatureDataManager : public cocos2d::Ref {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();
    void addAnimationData(const std::string& id, AnimationData* data, const std::string& configFilePath);
    AnimationData* getAnimationData(const std::string& id) const { return _animationDatas.at(id); }
    void removeAnimationData(const std::string& id) { _animationDatas.erase(id); }
    void addArmatureData(const std::string& id, ArmatureData* data, const std::string& configFilePath);
    ArmatureData* getArmatureData(const std::string& id) const { return _armatureDatas.at(id); }
    void removeArmatureData(const std::string& id) { _armatureDatas.erase(id); }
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
    bool _autoLoadSpriteFile = true;
    cocos2d::Map<std::string, TextureData*> _textureDatas;
    // What each armature file brought, so that removing the file forgets it.
    struct FileRecords {
        std::vector<std::string> armatures, animations, textures, plists;
    };
    std::vector<std::pair<std::string, FileRecords>> _fileRecords;
    FileRecords* recordsOf(const std::string& configFilePath, bool make);
};

// --- action manager

class ActionNode : public cocos2d::Ref {};

class ActionObject : public cocos2d::Ref {
public:
    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() const { return _name.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool getLoop() const { return _loop; }
    void setUnitTime(float time) { _unitTime = time; }
    float getUnitTime() const { return _unitTime; }
    void setCurrentTime(float time) { _currentTime = time; }
    float getCurrentTime() const { return _currentTime; }
    float getTotalTime() const { return _totalTime; }
    bool isPlaying() const { return _playing; }
    // Playing steps the action every frame of the director until it ends.
    void play();
    void pause() { _paused = true; }
    void stop();
    void updateToFrameByTime(float time) { _currentTime = time; }
    void simulationActionUpdate(float dt);
    void setTotalTime(float time) { _totalTime = time; }
    // Plays, then calls `func` (run on no node) when the action ends.
    void play(cocos2d::CallFunc* func);
    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);
    const cocos2d::Vector<ActionNode*>& getActionNodes() const { return _actionNodes; }
    void initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, cocos2d::Ref* root);
    ~ActionObject() override;

private:
    void setSteppedByFrames(bool stepped);
    // The end of a play: the stepping stops and the end function runs once.
    void finished();
    cocos2d::Vector<ActionNode*> _actionNodes;
    cocos2d::CallFunc* _endFunc = nullptr;
    cocos2d::Scheduler* _stepper = nullptr;  // retained while it steps this action
    std::string _name;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    float _unitTime = 0.1f;
    float _currentTime = 0;
    float _totalTime = 0;
};

class ActionManagerEx : public cocos2d::Ref {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();
    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* stopActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, cocos2d::CallFunc* func);
    void initWithBinary(const char* file, cocos2d::Ref* root, CocoLoader* cocoLoader, stExpCocoNode* cocoNode);
    void releaseActions();
    // Reads {"actionlist": [{"name", "loop", "unittime", "totaltime"}]} for
    // a file name; anything else in the description is left alone.
    void initWithDictionary(const char* jsonName, const rapidjson::Value& dic, cocos2d::Ref* root);
    // Adds an action object for a file (the reader's entry point).
    void addActionObject(const std::string& fileName, ActionObject* action);

private:
    std::vector<std::pair<std::string, cocos2d::Vector<ActionObject*>>> _actions;
};

// --- components

class ComAttribute : public cocos2d::Component {
public:
    static ComAttribute* create();
    ComAttribute() { _name = "CCComAttribute"; }
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool parse(const std::string& jsonFile);

private:
    struct Entry {
        enum { Int, Float, Bool, String } kind;
        double number;
        std::string text;
    };
    std::vector<std::pair<std::string, Entry>> _values;
    const Entry* find(const std::string& key) const;
    void put(const std::string& key, Entry entry);
};

// Flags of a touch/key/accelerometer receiver; never made by scripts.
class InputDelegate {
public:
    virtual ~InputDelegate() = default;
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled) { _accelerometerEnabled = enabled; }
    virtual bool isKeypadEnabled() const { return _keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled) { _keypadEnabled = enabled; }
    virtual void setTouchMode(cocos2d::Touch::DispatchMode mode) { _touchMode = mode; }
    virtual cocos2d::Touch::DispatchMode getTouchMode() const { return _touchMode; }
    virtual void setTouchPriority(int priority) { _touchPriority = priority; }
    virtual int getTouchPriority() const { return _touchPriority; }

private:
    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keypadEnabled = false;
    cocos2d::Touch::DispatchMode _touchMode = cocos2d::Touch::DispatchMode::ALL_AT_ONCE;
    int _touchPriority = 0;
};

// A script's behaviour on a node: entering the scene schedules the owner's
// update, so the controller's update runs every frame while the owner runs.
class ComController : public cocos2d::Component, public InputDelegate {
public:
    static ComController* create();
    ComController() { _name = "CCComController"; }
    void onEnter() override;
};

class ComRender : public cocos2d::Component {
public:
    static ComRender* create();
    static ComRender* create(cocos2d::Node* node, const char* comName);
    ComRender() { _name = "CCComRender"; }
    // Holds `node` (retained) under the component name `comName`.
    ComRender(cocos2d::Node* node, const char* comName);
    ~ComRender() override;
    void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _render; }

private:
    cocos2d::Node* _render = nullptr;
};

// A sound on a node: its file and loop flag, played through the shared audio
// engine, whose state (music, effects, volumes) every call reads and drives.
class ComAudio : public cocos2d::Component {
public:
    static ComAudio* create();
    ComAudio() { _name = "CCComAudio"; }
    void setFile(const char* file) { _file = file ? file : ""; }
    const char* getFile() const { return _file.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume();
    void setEffectsVolume(float volume);
    float getEffectsVolume();
    void end();

    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop);
    void playBackgroundMusic(const char* filePath);
    void playBackgroundMusic();
    void stopBackgroundMusic(bool releaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();

    unsigned int playEffect(const char* filePath, bool loop);
    unsigned int playEffect(const char* filePath);
    unsigned int playEffect();
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* filePath);
    void unloadEffect(const char* filePath);

private:
    std::string _file;
    bool _loop = false;
};


namespace timeline {

class ActionTimeline;
class Timeline;

struct AnimationInfo {
    AnimationInfo() {}
    AnimationInfo(const std::string& otherName, int otherStartIndex, int otherEndIndex)
        : name(otherName), startIndex(otherStartIndex), endIndex(otherEndIndex) {}
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

class Frame : public cocos2d::Ref {
public:
    ~Frame() override;
    virtual Frame* clone() = 0;
    void setFrameIndex(unsigned int index) { _frameIndex = index; }
    unsigned int getFrameIndex() const { return _frameIndex; }
    // The timeline is named, not owned (it owns its frames); the node is
    // owned: a frame never writes to a node that has gone.
    void setTimeline(Timeline* timeline);
    Timeline* getTimeline() const;
    virtual void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _node; }
    void setTween(bool tween) { _tween = tween; }
    bool isTween() const { return _tween; }
    virtual void onEnter(Frame* nextFrame) { (void)nextFrame; }
    virtual void apply(float percent) { (void)percent; }
    // A frame that acts even when a step jumps over it (events do).
    bool isEnterWhenPassed() const { return _enterWhenPassed; }

protected:
    bool _enterWhenPassed = false;
    void cloneProperty(Frame* to) const;
    unsigned int _frameIndex = 0;
    bool _tween = true;
    WeakLink<Timeline> _timeline;
    cocos2d::Node* _node = nullptr;  // retained
};

#define LV_STUDIO_FRAME_KIND(Name)                                       \
    static Name* create() {                                              \
        Name* f = new Name();                                            \
        f->autorelease();                                                \
        return f;                                                        \
    }                                                                    \
    Frame* clone() override {                                            \
        Name* f = create();                                              \
        cloneProperty(f);                                                \
        copyTo(f);                                                       \
        return f;                                                        \
    }

class VisibleFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(VisibleFrame)
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(VisibleFrame* f) const { f->_visible = _visible; }
    bool _visible = true;
};

class TextureFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(TextureFrame)
    void setTextureName(std::string name) { _textureName = std::move(name); }
    std::string getTextureName() const { return _textureName; }
    void onEnter(Frame* nextFrame) override;
    // Only a sprite shows a texture: another node is kept but not changed.
    void setNode(cocos2d::Node* node) override;
    cocos2d::Sprite* getSprite() const { return _sprite; }

private:
    void copyTo(TextureFrame* f) const { f->_textureName = _textureName; }
    std::string _textureName;
    cocos2d::Sprite* _sprite = nullptr;
};

class RotationFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(RotationFrame)
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;

protected:
    void copyTo(RotationFrame* f) const { f->_rotation = _rotation; }
    float _rotation = 0;
    float _betwennRotation = 0;
};

class SkewFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(SkewFrame)
    void setSkewX(float skew) { _skewX = skew; }
    float getSkewX() const { return _skewX; }
    void setSkewY(float skew) { _skewY = skew; }
    float getSkewY() const { return _skewY; }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;

protected:
    void copyTo(SkewFrame* f) const { f->_skewX = _skewX; f->_skewY = _skewY; }
    float _skewX = 0, _skewY = 0;
    float _betweenSkewX = 0, _betweenSkewY = 0;
};

// Its two angles drive the node's rotation skew (getRotationSkewX/Y), not
// its skew.
class RotationSkewFrame : public SkewFrame {
public:
    static RotationSkewFrame* create() {
        RotationSkewFrame* f = new RotationSkewFrame();
        f->autorelease();
        return f;
    }
    Frame* clone() override {
        RotationSkewFrame* f = create();
        cloneProperty(f);
        SkewFrame::copyTo(f);
        return f;
    }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;
};

class PositionFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(PositionFrame)
    void setPosition(const cocos2d::Vec2& position) { _position = position; }
    cocos2d::Vec2 getPosition() const { return _position; }
    void setX(float x) { _position.x = x; }
    float getX() const { return _position.x; }
    void setY(float y) { _position.y = y; }
    float getY() const { return _position.y; }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;

private:
    void copyTo(PositionFrame* f) const { f->_position = _position; }
    cocos2d::Vec2 _position;
    float _betweenX = 0, _betweenY = 0;
};

class ScaleFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(ScaleFrame)
    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScaleX(float scale) { _scaleX = scale; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scale) { _scaleY = scale; }
    float getScaleY() const { return _scaleY; }
    void onEnter(Frame* nextFrame) override;
    void apply(float percent) override;

private:
    void copyTo(ScaleFrame* f) const { f->_scaleX = _scaleX; f->_scaleY = _scaleY; }
    float _scaleX = 1, _scaleY = 1;
    float _betweenScaleX = 0, _betweenScaleY = 0;
};

class AnchorPointFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(AnchorPointFrame)
    void setAnchorPoint(const cocos2d::Vec2& point) { _anchorPoint = point; }
    cocos2d::Vec2 getAnchorPoint() const { return _anchorPoint; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(AnchorPointFrame* f) const { f->_anchorPoint = _anchorPoint; }
    cocos2d::Vec2 _anchorPoint;
};

class InnerActionFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(InnerActionFrame)
    void setInnerActionType(int type) { _innerActionType = type; }
    int getInnerActionType() const { return _innerActionType; }
    void setStartFrameIndex(int index) { _startFrameIndex = index; }
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setEndFrameIndex(int index) { _endFrameIndex = index; }
    int getEndFrameIndex() const { return _endFrameIndex; }
    void setSingleFrameIndex(int index) { _singleFrameIndex = index; }
    int getSingleFrameIndex() const { return _singleFrameIndex; }
    // Play a named range of the inner action instead of the frame indexes.
    void setEnterWithName(bool isEnterWithName) { _enterWithName = isEnterWithName; }
    bool isEnterWithName() const { return _enterWithName; }
    void setAnimationName(const std::string& animationName) { _animationName = animationName; }
    const std::string& getAnimationName() const { return _animationName; }

private:
    bool _enterWithName = false;
    std::string _animationName;
    void copyTo(InnerActionFrame* f) const {
        f->_enterWithName = _enterWithName;
        f->_animationName = _animationName;
        f->_innerActionType = _innerActionType;
        f->_startFrameIndex = _startFrameIndex;
        f->_endFrameIndex = _endFrameIndex;
        f->_singleFrameIndex = _singleFrameIndex;
    }
    int _innerActionType = 0;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    int _singleFrameIndex = 0;
};

class ColorFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(ColorFrame)
    void setColor(const cocos2d::Color3B& color) { _color = color; }
    cocos2d::Color3B getColor() const { return _color; }
    void setAlpha(uint8_t alpha) { _alpha = alpha; }
    uint8_t getAlpha() const { return _alpha; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(ColorFrame* f) const { f->_color = _color; f->_alpha = _alpha; }
    cocos2d::Color3B _color{255, 255, 255};
    uint8_t _alpha = 255;
};

class AlphaFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(AlphaFrame)
    void setAlpha(uint8_t alpha) { _alpha = alpha; }
    uint8_t getAlpha() const { return _alpha; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(AlphaFrame* f) const { f->_alpha = _alpha; }
    uint8_t _alpha = 255;
};

class EventFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(EventFrame)
    void setEvent(std::string event) { _event = std::move(event); }
    std::string getEvent() const { return _event; }
    void onEnter(Frame* nextFrame) override;
    // An event is told even when a step passes over its frame.
    EventFrame() { _enterWhenPassed = true; }
    void init() { _enterWhenPassed = true; }
    void setNode(cocos2d::Node* node) override;

private:
    void copyTo(EventFrame* f) const { f->_event = _event; }
    std::string _event;
};

class ZOrderFrame : public Frame {
public:
    LV_STUDIO_FRAME_KIND(ZOrderFrame)
    void setZOrder(int zorder) { _zorder = zorder; }
    int getZOrder() const { return _zorder; }
    void onEnter(Frame* nextFrame) override;

private:
    void copyTo(ZOrderFrame* f) const { f->_zorder = _zorder; }
    int _zorder = 0;
};

#undef LV_STUDIO_FRAME_KIND

class Timeline : public cocos2d::Ref {
public:
    static Timeline* create();
    ~Timeline() override;
    Timeline* clone();
    void gotoFrame(int frameIndex);
    void stepToFrame(int frameIndex);
    void addFrame(Frame* frame);
    void insertFrame(Frame* frame, int index);
    void removeFrame(Frame* frame);
    const cocos2d::Vector<Frame*>& getFrames() const { return _frames; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    // The node is owned (retained) and handed to every frame; the action
    // is named, not owned (it owns its timelines).
    void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _node; }
    // The node an action timeline picks when it starts, for a timeline that
    // was given none; setNode makes the node the timeline's own again.
    void setNodeFromAction(cocos2d::Node* node) {
        setNode(node);
        _nodeFromAction = true;
    }
    bool hasOwnNode() const { return _node && !_nodeFromAction; }
    void setActionTimeline(ActionTimeline* action);
    ActionTimeline* getActionTimeline() const;
    // The frames that name this timeline.
    WeakLinkTargets& weakLinkTargets() { return _weakLinkTargets; }

private:
    WeakLinkTargets _weakLinkTargets;
    cocos2d::Vector<Frame*> _frames;
    Frame* _currentKeyFrame = nullptr;
    int _actionTag = 0;
    cocos2d::Node* _node = nullptr;  // retained
    bool _nodeFromAction = false;
    WeakLink<ActionTimeline> _actionTimeline;
};

class ActionTimelineData : public cocos2d::Ref {
public:
    static ActionTimelineData* create(int actionTag);
    bool init(int actionTag) { _actionTag = actionTag; return true; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }

private:
    int _actionTag = 0;
};

class ActionTimeline : public cocos2d::Action {
public:
    static ActionTimeline* create();
    ~ActionTimeline() override;
    bool init() { return true; }
    void gotoFrameAndPause(int startIndex);
    void gotoFrameAndPlay(int startIndex);
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    void play(std::string animationName, bool loop);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }
    void setDuration(int duration) { _duration = duration; }
    int getDuration() const { return _duration; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    void setCurrentFrame(int frameIndex);
    int getCurrentFrame() const { return _currentFrame; }
    void addTimeline(Timeline* timeline);
    void removeTimeline(Timeline* timeline);
    const cocos2d::Vector<Timeline*>& getTimelines() const { return _timelines; }
    void setFrameEventCallFunc(std::function<void(Frame*)> listener) { _frameEventListener = std::move(listener); }
    void clearFrameEventCallFunc() { _frameEventListener = nullptr; }
    void setLastFrameCallFunc(std::function<void()> listener) { _lastFrameListener = std::move(listener); }
    void clearLastFrameCallFunc() { _lastFrameListener = nullptr; }
    // Named frame ranges, played by name.
    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(std::string animationName);
    bool IsAnimationInfoExists(const std::string& animationName);
    AnimationInfo getAnimationInfo(const std::string& animationName);
    // The listener may replace itself or drop this action: a copy runs,
    // with the action and the frame held.
    void emitFrameEvent(Frame* frame);
    // The timelines that name this action.
    WeakLinkTargets& weakLinkTargets() { return _weakLinkTargets; }

    void startWithTarget(cocos2d::Node* target) override;
    void step(float delta) override;
    bool isDone() const override { return false; }
    cocos2d::Action* clone() const override;

private:
    void gotoFrame(int frameIndex);
    void stepToFrame(int frameIndex);

    WeakLinkTargets _weakLinkTargets;
    cocos2d::Vector<Timeline*> _timelines;
    bool _playing = false;
    bool _loop = false;
    float _timeSpeed = 1;
    float _time = 0;
    float _frameInternal = 1.0f / 60;
    int _duration = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    int _currentFrame = 0;
    std::function<void(Frame*)> _frameEventListener;
    std::function<void()> _lastFrameListener;
    std::vector<AnimationInfo> _animationInfos;
};

} // namespace timeline
} // namespace cocostudio
