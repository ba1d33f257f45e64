#pragma once
// Armatures and their bones: the animation processes (ProcessBase, each
// bone's Tween, the ArmatureAnimation), the bone tree and the armature and
// batch nodes. Relies on the core node, the data records
// (CocoStudioData.h) and the weak links (CocoStudioWeakLink.h); a bone's
// displays and colliders are declared in CocoStudioDisplays.h.
#include <functional>
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "base/CCMap.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "math/Mat4.h"
#include "studio/CocoStudioData.h"
#include "studio/CocoStudioWeakLink.h"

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
    // Logs, once per armature and movement, that its animation has no
    // movement of this name (or, when `name` is null, of this index).
    void reportMissingMovement(const std::string* name, int index) const;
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

} // namespace cocostudio
