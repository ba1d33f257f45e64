// The studio armatures' behaviour: the animation processes and the
// armature animation's playback calls, and the bone tree of an armature
// (adding, removing and re-parenting bones, child armatures). The tweens'
// stepping and the bone transforms are in CCTween.cpp.
#include "studio/CocoStudio.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "base/lv_near_names.h"
#include "studio/CocoStudioInternal.h"
#include "math/CCIntConversion.h"

using namespace cocos2d;

namespace cocostudio {

// --- processes

void ProcessBase::play(int durationTo, int durationTween, int loop, int tweenEasing) {
    (void)durationTo;
    (void)tweenEasing;
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    _currentFrame = 0;
    _curFrameIndex = 0;
    _durationTween = durationTween;
    _loopType = loop;
}

void ProcessBase::pause() {
    _isPause = true;
    _isPlaying = false;
}

void ProcessBase::resume() {
    _isPause = false;
    _isPlaying = true;
}

void ProcessBase::stop() {
    _isComplete = true;
    _isPlaying = false;
}

void ProcessBase::gotoFrame(int frameIndex) {
    _curFrameIndex = frameIndex < 0 ? 0 : frameIndex;
    _currentFrame = float(_curFrameIndex);
}

void ProcessBase::update(float dt) {
    if (_isComplete || _isPause) return;
    if (_animationInternal <= 0) return;
    _currentFrame += _processScale * (dt / _animationInternal);
    _curFrameIndex = clampToInt32(_currentFrame, 0);
}

int ProcessBase::getCurrentFrameIndex() { return _curFrameIndex; }

Tween* Tween::create(Bone* bone) {
    Tween* t = new Tween();
    t->init(bone);
    return autoreleased(t);
}

bool Tween::init(Bone* bone) {
    _bone = bone;
    return true;
}

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    ArmatureAnimation* a = new ArmatureAnimation();
    a->init(armature);
    return autoreleased(a);
}

ArmatureAnimation::~ArmatureAnimation() {
    init(nullptr);
    if (_userObject) _userObject->release();
    if (_animationData) _animationData->release();
    if (_movementData) _movementData->release();
}

bool ArmatureAnimation::init(Armature* armature) {
    if (armature == _armature) return true;
    if (_armature) {
        std::vector<ArmatureAnimation*>& list = _armature->_animatedBy;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    _armature = armature;
    if (_armature) _armature->_animatedBy.push_back(this);
    return true;
}

void ArmatureAnimation::setUserObject(Ref* userObject) {
    if (userObject == _userObject) return;
    if (userObject) userObject->retain();
    Ref* old = _userObject;
    _userObject = userObject;
    if (old) old->release();
}

void ArmatureAnimation::setAnimationData(AnimationData* data) {
    if (data == _animationData) return;
    if (data) data->retain();
    if (_animationData) _animationData->release();
    _animationData = data;
}

long ArmatureAnimation::getMovementCount() const { return _animationData ? _animationData->getMovementCount() : 0; }

void ArmatureAnimation::emitMovement(MovementEventType type) {
    // The callback may replace itself or drop the armature: call a copy and
    // keep this animation alive across it.
    if (!_movementCallback) return;
    MovementCallback cb = _movementCallback;
    std::string id = _movementID;
    retain();
    cb(_armature, type, id);
    release();
}

void ArmatureAnimation::reportMissingMovement(const std::string* name, int index) const {
    // The armature as its animation data names it (the name it was made
    // with); an armature made without one by the name a script gave it.
    std::string owner = _animationData ? _animationData->name : _armature ? _armature->getName() : std::string();
    std::string asked = name ? quotedName(*name) : "of index " + std::to_string(index);
    if (!firstReportOfName(name ? "movement" : "movement index", owner, name ? *name : asked)) return;
    const char* none = "it has no movements";
    log("armature %s has no movement %s (%s)", owner.empty() ? "(unnamed)" : quotedName(owner).c_str(), asked.c_str(),
        _animationData ? _animationData->movementIndex().hint(name ? *name : std::string(), "its movements", none).c_str()
                       : none);
}

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    MovementData* data = _animationData ? _animationData->getMovement(animationName) : nullptr;
    if (!data) {
        reportMissingMovement(&animationName, 0);
        return;
    }
    data->retain();
    if (_movementData) _movementData->release();
    _movementData = data;
    _movementID = animationName;
    _rawDuration = data->duration;
    _loop = loop < 0 ? (data->loop ? 1 : 0) : loop;
    ProcessBase::play(durationTo < 0 ? data->durationTo : durationTo, data->durationTween, _loop, data->tweenEasing);
    _processScale = _speedScale * data->scale;
    startBoneTweens(durationTo < 0 ? data->durationTo : durationTo);
    emitMovement(START);
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    if (!_animationData || animationIndex < 0 || size_t(animationIndex) >= _animationData->movementNames.size()) {
        reportMissingMovement(nullptr, animationIndex);
        return;
    }
    play(_animationData->movementNames[size_t(animationIndex)], durationTo, loop);
}

void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    // A name the list reaches only later is said at once.
    for (const std::string& name : movementNames)
        if (!_animationData || !_animationData->getMovement(name)) reportMissingMovement(&name, 0);
    _movementList = movementNames;
    _movementIndex = 0;
    _listLoop = loop;
    if (!_movementList.empty()) play(_movementList[0], durationTo, 0);
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!_movementData) return;
    ProcessBase::gotoFrame(frameIndex);
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    _blendDone = _blendTotal;
    applyBoneTweens(_currentFrame, false);
    if (_armature) _armature->updateColliders();
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

void ArmatureAnimation::stop() {
    ProcessBase::stop();
    stopBoneTweens();
    _movementList.clear();
}

void ArmatureAnimation::update(float dt) {
    if (_isComplete || _isPause || !_movementData || _animationInternal <= 0) return;
    advanceFrames(_processScale * (dt / _animationInternal));
}

// --- bones and armatures

Bone* Bone::create() {
    Bone* b = new Bone();
    b->init();
    return autoreleased(b);
}

Bone* Bone::create(const std::string& name) {
    Bone* b = new Bone();
    b->init(name);
    return autoreleased(b);
}

Bone::~Bone() {
    // Tweens, display managers, skins and colliders a script keeps (this
    // bone's own or others pointed here) forget this bone.
    _weakLinkTargets.clear();
    setArmature(nullptr);
    const std::vector<Armature*> under = _armaturesUnder;
    for (Armature* armature : under) armature->setParentBone(nullptr);
    // Children may outlive their parent bone (their armature holds them).
    for (Bone* child : _childBones)
        if (child->_parentBone == this) child->_parentBone = nullptr;
    if (_boneData) _boneData->release();
    if (_displayManager) _displayManager->release();
    if (_tween) _tween->release();
    if (_worldInfo) _worldInfo->release();
    if (_childArmature) _childArmature->release();
}

bool Bone::init() { return init(""); }

bool Bone::init(const std::string& name) {
    Node::init();
    _boneName = name;
    setName(name);
    if (!_tween) {
        _tween = new Tween();
        _tween->init(this);
    }
    if (!_displayManager) {
        _displayManager = new DisplayManager();
        _displayManager->init(this);
    }
    if (!_worldInfo) _worldInfo = new BaseData();
    return true;
}

void Bone::addDisplay(Node* display, int index) {
    if (_displayManager) _displayManager->addDisplay(display, index);
}

void Bone::removeDisplay(int index) {
    if (_displayManager) _displayManager->removeDisplay(index);
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (_displayManager) _displayManager->changeDisplayWithIndex(index, force);
}

// A display's name is its node's name.
void Bone::changeDisplayWithName(const std::string& name, bool force) {
    if (!_displayManager) return;
    const auto& list = _displayManager->getDecorativeDisplayList();
    for (ssize_t i = 0; i < list.size(); ++i) {
        Node* d = list.at(i)->getDisplay();
        if (d && d->getName() == name) {
            _displayManager->changeDisplayWithIndex(int(i), force);
            return;
        }
    }
}

Node* Bone::getDisplayRenderNode() { return _displayManager ? _displayManager->getDisplayRenderNode() : nullptr; }

void Bone::addChildBone(Bone* child) {
    if (!child || child == this || _childBones.contains(child)) return;
    // A bone under its own descendant would make the tree a ring: the whole
    // chain of parents is searched, however long (a second cursor at half
    // speed ends the walk should the parents already form a ring).
    Bone* slow = this;
    int step = 0;
    for (Bone* p = _parentBone; p; p = p->_parentBone) {
        if (p == child) return;
        if (++step % 2 == 0) slow = slow->_parentBone;
        if (p == slow) return;
    }
    if (child->_parentBone) child->_parentBone->removeChildBone(child, false);
    _childBones.pushBack(child);
    child->_parentBone = this;
}

void Bone::removeChildBone(Bone* bone, bool recursion) {
    if (!bone || !_childBones.contains(bone)) return;
    bone->retain();
    if (recursion) {
        // Every bone under it leaves its parent too: walked through a list,
        // not the stack, since a script builds chains of any length. The
        // list holds each bone until all have left.
        cocos2d::Vector<Bone*> under;
        under.pushBack(bone);
        for (ssize_t i = 0; i < under.size(); ++i) {
            Bone* b = under.at(i);
            cocos2d::Vector<Bone*> children;
            std::swap(children, b->_childBones);
            for (Bone* c : children) {
                if (c->_parentBone == b) c->_parentBone = nullptr;
                under.pushBack(c);
            }
        }
    }
    bone->_parentBone = nullptr;
    _childBones.eraseObject(bone);
    bone->release();
}

void Bone::removeFromParent(bool recursion) {
    if (_parentBone) _parentBone->removeChildBone(this, recursion);
}

void Bone::setChildArmature(Armature* armature) {
    if (armature == _childArmature) return;
    if (armature) armature->retain();
    if (_childArmature) _childArmature->release();
    _childArmature = armature;
}

Armature* Armature::create() {
    Armature* a = new Armature();
    a->init();
    return autoreleased(a);
}

Armature* Armature::create(const std::string& name) {
    Armature* a = new Armature();
    a->init(name);
    return autoreleased(a);
}

Armature::~Armature() {
    if (_batchNode) _batchNode->release();
    if (_armatureData) _armatureData->release();
    // Bones and the animation may outlive the armature in scripts.
    for (const auto& entry : _boneDic) entry.second->setArmature(nullptr);
    const std::vector<Bone*> naming = _bonesNaming;
    for (Bone* bone : naming) bone->setArmature(nullptr);
    setParentBone(nullptr);
    const std::vector<ArmatureAnimation*> animations = _animatedBy;
    for (ArmatureAnimation* animation : animations) animation->init(nullptr);
    if (_animation) _animation->init(nullptr);
    if (_animation) _animation->release();
}

bool Armature::init() { return init(""); }

namespace {
template <class T>
void forget(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

void Armature::setParentBone(Bone* parent) {
    if (parent == _parentBone) return;
    if (_parentBone) forget(_parentBone->_armaturesUnder, this);
    _parentBone = parent;
    if (_parentBone) _parentBone->_armaturesUnder.push_back(this);
}

void Bone::setArmature(Armature* armature) {
    if (armature == _armature) return;
    if (_armature) forget(_armature->_bonesNaming, this);
    _armature = armature;
    if (_armature) _armature->_bonesNaming.push_back(this);
}

bool Armature::init(const std::string& name) {
    Node::init();
    setName(name);
    if (!_animation) {
        _animation = new ArmatureAnimation();
        _animation->init(this);
    }
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (!name.empty()) _animation->setAnimationData(manager->getAnimationData(name));
    ArmatureData* data = name.empty() ? nullptr : manager->getArmatureData(name);
    // A name of neither bones nor movements was never loaded (one a script
    // gave movements alone is made the way it asked).
    if (!name.empty() && !data && !manager->getAnimationData(name)) manager->reportMissingArmature(name);
    setArmatureData(data);
    if (data) {
        ArmatureBuild building(name, data->file);
        for (const ArmatureData::BoneInfo& info : data->bones) {
            Bone* bone = Bone::create(info.name);
            bone->setPosition(Vec2(info.x, info.y));
            bone->setRotation(info.rotation);
            bone->setScaleX(info.scaleX);
            bone->setScaleY(info.scaleY);
            bone->setLocalZOrder(info.zOrder);
            int index = 0;
            for (const BoneDisplayInfo& display : info.displayList) addBoneDisplay(bone, display, index++);
            if (!info.displayList.empty()) bone->changeDisplayWithIndex(0, true);
            addBone(bone, info.parent);
        }
    }
    scheduleUpdate();
    return true;
}

void Armature::setAnimation(ArmatureAnimation* animation) {
    if (animation == _animation) return;
    if (animation) animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
}

void Armature::addBone(Bone* bone, const std::string& parentName) {
    if (!bone || _boneDic.contains(bone->getBoneName())) return;
    bone->setArmature(this);
    bone->captureOriginPose();
    _boneDic.insert(bone->getBoneName(), bone);
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (parent)
        parent->addChildBone(bone);
    else
        _topBones.pushBack(bone);
    addChild(bone, bone->getLocalZOrder());
}

Bone* Armature::getBone(const std::string& name) const { return _boneDic.at(name); }

void Armature::removeBone(Bone* bone, bool recursion) {
    if (!bone || _boneDic.at(bone->getBoneName()) != bone) return;
    // The bone and (with recursion) the armature's bones under it, found
    // through a list rather than the stack (chains can be of any length),
    // then removed deepest first. The list holds them; removing one runs its
    // onExit, which may change the armature, so each is looked up again.
    cocos2d::Vector<Bone*> doomed;
    doomed.pushBack(bone);
    if (recursion) {
        std::unordered_set<Bone*> seen{bone};
        for (ssize_t i = 0; i < doomed.size(); ++i)
            for (Bone* c : doomed.at(i)->getChildren_())
                if (_boneDic.at(c->getBoneName()) == c && seen.insert(c).second) doomed.pushBack(c);
    }
    for (ssize_t i = doomed.size() - 1; i >= 0; --i) {
        Bone* b = doomed.at(i);
        if (_boneDic.at(b->getBoneName()) != b) continue;
        b->removeFromParent(recursion);
        _topBones.eraseObject(b);
        b->setArmature(nullptr);
        _boneDic.erase(b->getBoneName());
        removeChild(b, true);
    }
}

void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    if (!bone) return;
    bone->removeFromParent(false);
    _topBones.eraseObject(bone);
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (parent && parent != bone) parent->addChildBone(bone);
    if (!parent || bone->getParentBone() != parent) _topBones.pushBack(bone);
}

void Armature::update(float dt) {
    // The animation's callbacks and the components may drop this armature.
    retain();
    if (_animation) {
        _animation->update(dt);
        updateColliders();
    }
    // The armature's components (a controller) step with it.
    Node::update(dt);
    release();
}

BatchNode* BatchNode::create() {
    BatchNode* b = new BatchNode();
    b->init();
    return autoreleased(b);
}

} // namespace cocostudio
