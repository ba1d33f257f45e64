// The studio library's behaviour: data records, the bone tree of an
// armature, movement playback stepped by the armature's update, displays,
// the action manager, the components and the timeline actions stepped by
// the action manager's frames. Reads component attributes with RapidJSON.
#include "studio/CocoStudio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <rapidjson/document.h>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "2d/CCSprite.h"

using namespace cocos2d;

namespace cocostudio {

namespace {
// Hands a freshly allocated object to the current autorelease pool and returns it, so each create
// function below returns an object that the pool releases at the end of the frame unless someone
// retains it first.
template <class T>
T* autoreleased(T* obj) {
    obj->autorelease();
    return obj;
}

// Keeps an object alive for a scope: a node's onExit or a callback may drop
// the last other reference.
class Hold {
public:
    // Retains on construction and releases in the destructor, so the object stays alive until the
    // scope closes. A null pointer is allowed and does nothing either way. Copying is deleted
    // because a copy would release the same object a second time.
    explicit Hold(Ref* r) : _r(r) {
        if (_r) _r->retain();
    }
    ~Hold() {
        if (_r) _r->release();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    // Not owned beyond the one retain taken by the constructor.
    Ref* _r;
};
} // namespace

// --- data records

BaseData* BaseData::create() { return autoreleased(new BaseData()); }

// Copying from null or from itself returns at once. Otherwise the position, z order, skew, scale,
// tween rotation and colour fields (including the flag that says whether the colour is used) are
// taken from the other record.
void BaseData::copy(const BaseData* other) {
    if (!other || other == this) return;
    x = other->x;
    y = other->y;
    zOrder = other->zOrder;
    skewX = other->skewX;
    skewY = other->skewY;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    tweenRotate = other->tweenRotate;
    isUseColorInfo = other->isUseColorInfo;
    a = other->a;
    r = other->r;
    g = other->g;
    b = other->b;
}

// Stores the four channels one by one, so getColor reads the same values back.
void BaseData::setColor(const Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

// Casts each stored channel back to GLubyte when the colour is read.
Color4B BaseData::getColor() const { return Color4B(GLubyte(r), GLubyte(g), GLubyte(b), GLubyte(a)); }

MovementData* MovementData::create() { return autoreleased(new MovementData()); }

// A bone's key frames are found by the bone's name.
void MovementData::addMovementBoneData(MovementBoneData* data) {
    // Records are keyed by their own name field; a null record is ignored.
    if (data) movBoneDataDic.insert(data->name, data);
}

// Looks the bone up by name in the key-frame dictionary, so a bone with no key frames in this
// movement gets null and play paths have to check for it.
MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) { return movBoneDataDic.at(boneName); }

AnimationData* AnimationData::create() { return autoreleased(new AnimationData()); }

// movementNames keeps the order in which names first arrived and lists each name once. Adding a
// movement whose name is already known replaces the record under that name but keeps its old
// position, so playWithIndex indexes stay stable.
void AnimationData::addMovement(MovementData* movData) {
    if (!movData) return;
    if (!movementDataDic.contains(movData->name)) movementNames.push_back(movData->name);
    movementDataDic.insert(movData->name, movData);
}

MovementData* AnimationData::getMovement(const std::string& movementName) { return movementDataDic.at(movementName); }

// Counts distinct movement names, not calls to addMovement.
long AnimationData::getMovementCount() const { return long(movementDataDic.size()); }

// --- processes

void ProcessBase::play(int durationTo, int durationTween, int loop, int tweenEasing) {
    (void)durationTo;
    (void)tweenEasing;
    // Starting a play rewinds to frame 0 and clears complete and pause. durationTo and tweenEasing
    // are not used by this base step.
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    _currentFrame = 0;
    _curFrameIndex = 0;
    _durationTween = durationTween;
    _loopType = loop;
}

// Pausing and playing are kept as opposites, so isPlaying reads false while paused.
void ProcessBase::pause() {
    _isPause = true;
    _isPlaying = false;
}

// Does not rewind; the frame counter continues from where pause left it.
void ProcessBase::resume() {
    _isPause = false;
    _isPlaying = true;
}

// Marks the process complete, which makes update return at once until play is called again.
void ProcessBase::stop() {
    _isComplete = true;
    _isPlaying = false;
}

// Negative indexes clamp to 0. The fractional frame is dropped, so the next update counts on from
// a whole frame.
void ProcessBase::gotoFrame(int frameIndex) {
    _curFrameIndex = frameIndex < 0 ? 0 : frameIndex;
    _currentFrame = float(_curFrameIndex);
}

// Frames advance by elapsed time over the per-frame interval, scaled by _processScale. Example: dt
// 1/30, interval 1/60, scale 1 gives +2.0 frames, and an index of 2 when starting from 0. A zero
// or negative interval leaves the frame where it is rather than dividing by it.
void ProcessBase::update(float dt) {
    if (_isComplete || _isPause) return;
    if (_animationInternal <= 0) return;
    _currentFrame += _processScale * (dt / _animationInternal);
    _curFrameIndex = int(_currentFrame);
}

int ProcessBase::getCurrentFrameIndex() { return _curFrameIndex; }

Tween* Tween::create(Bone* bone) {
    Tween* t = new Tween();
    t->init(bone);
    return autoreleased(t);
}

// The bone is a back-pointer only; it is not retained, because the bone owns this tween.
bool Tween::init(Bone* bone) {
    _bone = bone;
    return true;
}

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    ArmatureAnimation* a = new ArmatureAnimation();
    a->init(armature);
    return autoreleased(a);
}

// Unregistering first takes this animation out of the armature's _animatedBy list, so the
// armature's destructor never calls into a freed animation. Only then are the references it owns
// released.
ArmatureAnimation::~ArmatureAnimation() {
    init(nullptr);
    if (_userObject) _userObject->release();
    if (_animationData) _animationData->release();
    if (_movementData) _movementData->release();
}

// Each animation sits in at most one armature's _animatedBy list. Passing the current armature
// returns early so the list gets no duplicate, and a new armature moves the entry. Passing null
// simply detaches.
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

// The new object is retained before the old one is released, and the field is switched before that
// release. A destructor that runs during the release therefore already sees the new value, and
// passing the current object does nothing.
void ArmatureAnimation::setUserObject(Ref* userObject) {
    if (userObject == _userObject) return;
    if (userObject) userObject->retain();
    Ref* old = _userObject;
    _userObject = userObject;
    if (old) old->release();
}

// Same retain-new-then-release-old order, so a value that is both old and new is never freed in
// between.
void ArmatureAnimation::setAnimationData(AnimationData* data) {
    if (data == _animationData) return;
    if (data) data->retain();
    if (_animationData) _animationData->release();
    _animationData = data;
}

long ArmatureAnimation::getMovementCount() const { return _animationData ? _animationData->getMovementCount() : 0; }

// Does nothing when no callback is set.
void ArmatureAnimation::emitMovement(MovementEventType type) {
    // The callback may replace itself or drop the armature: call a copy and
    // keep this animation alive across it.
    if (!_movementCallback) return;
    MovementCallback cb = _movementCallback;
    std::string id = _movementID;
    retain();
    // The id is a copy, so the callback still gets the right name even when it starts another
    // movement.
    cb(_armature, type, id);
    release();
}

// An unknown name, or no animation data at all, leaves the current movement playing unchanged. The
// new record is retained before the old one is released.
void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    MovementData* data = _animationData ? _animationData->getMovement(animationName) : nullptr;
    if (!data) return;
    data->retain();
    if (_movementData) _movementData->release();
    _movementData = data;
    _movementID = animationName;
    _rawDuration = data->duration;
    // A negative loop takes the movement's own loop flag as 1 or 0; otherwise the caller's value
    // is used as given.
    _loop = loop < 0 ? (data->loop ? 1 : 0) : loop;
    ProcessBase::play(durationTo < 0 ? data->durationTo : durationTo, data->durationTween, _loop, data->tweenEasing);
    // Set after ProcessBase::play. Example: speed scale 2 and movement scale 0.5 give 1, so frames
    // follow real time.
    _processScale = _speedScale * data->scale;
    startBoneTweens(durationTo < 0 ? data->durationTo : durationTo);
    // The start event goes out last, so the callback sees the movement, id and frame counters
    // already set.
    emitMovement(START);
}

// Indexes follow the order in which movements were first added. An index out of range, or no
// animation data, plays nothing.
void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    if (!_animationData || animationIndex < 0 || size_t(animationIndex) >= _animationData->movementNames.size()) return;
    play(_animationData->movementNames[size_t(animationIndex)], durationTo, loop);
}

// The whole list is stored and only its first name is played now, with loop 0. An empty list
// clears the stored list and leaves the current movement as it is.
void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    _movementList = movementNames;
    _movementIndex = 0;
    _listLoop = loop;
    if (!_movementList.empty()) play(_movementList[0], durationTo, 0);
}

// Needs a movement already chosen by play; without one it returns at once. It jumps to the frame,
// marks the process playing again and sets the blend counter to its total. The bones are then
// posed at the new frame directly, and the colliders are refreshed after the pose.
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

// Applies the pose through gotoAndPlay before pausing, so a paused jump still shows the target
// frame.
void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

// Clearing the movement list means a sequence started by playWithNames is not continued after a
// stop.
void ArmatureAnimation::stop() {
    ProcessBase::stop();
    stopBoneTweens();
    _movementList.clear();
}

// The same time-to-frames scaling as ProcessBase::update. The frames are handed to advanceFrames,
// and nothing runs without a movement or with a zero interval.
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

// The copy lets setParentBone remove entries from _armaturesUnder while this loop walks the
// snapshot.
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
    // The bone owns these objects from init, where they were created with new and never
    // autoreleased, so each is released once here.
    if (_boneData) _boneData->release();
    if (_displayManager) _displayManager->release();
    if (_tween) _tween->release();
    if (_worldInfo) _worldInfo->release();
    if (_childArmature) _childArmature->release();
}

// An unnamed bone goes through the named path with an empty name.
bool Bone::init() { return init(""); }

// The tween, display manager and world info are created only when missing, so calling init again
// renames the bone but keeps its displays and tween. The bone and node names are set to the same
// string.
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

// Each display call forwards to the manager and does nothing if there is none.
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

// Null, the bone itself, or a bone that is already a child is ignored.
void Bone::addChildBone(Bone* child) {
    if (!child || child == this || _childBones.contains(child)) return;
    // A bone under its own descendant would make the tree a ring: the whole
    // chain of parents is searched, however long (a second cursor at half
    // speed ends the walk should the parents already form a ring).
    Bone* slow = this;
    // Example of the guard: with parents P1, P2, P3, the slow cursor moves to P1 at step 2 and to
    // P2 at step 4. A ring of any size is caught when p lands on slow.
    int step = 0;
    for (Bone* p = _parentBone; p; p = p->_parentBone) {
        if (p == child) return;
        if (++step % 2 == 0) slow = slow->_parentBone;
        if (p == slow) return;
    }
    // The child leaves its old parent without recursion, so it keeps its own subtree when it moves
    // here.
    if (child->_parentBone) child->_parentBone->removeChildBone(child, false);
    _childBones.pushBack(child);
    child->_parentBone = this;
}

// Ignores bones that are not direct children. The retain keeps the bone alive even if _childBones
// held its last reference, until both of its links are cleared.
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
            // Swapping empties the bone's child list before its children are walked, so every
            // descendant loses its children. With recursion the subtree is taken apart, not moved
            // as one piece.
            std::swap(children, b->_childBones);
            for (Bone* c : children) {
                if (c->_parentBone == b) c->_parentBone = nullptr;
                under.pushBack(c);
            }
        }
    }
    // Cleared before the erase, while the retain still holds the bone.
    bone->_parentBone = nullptr;
    _childBones.eraseObject(bone);
    bone->release();
}

// A bone with no parent is left as it is.
void Bone::removeFromParent(bool recursion) {
    if (_parentBone) _parentBone->removeChildBone(this, recursion);
}

// Retain-new-then-release-old; the armature is owned by the bone until the bone changes it or is
// destroyed.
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

// Only the references the armature owns are released here; back-pointers held elsewhere are
// cleared below.
Armature::~Armature() {
    if (_batchNode) _batchNode->release();
    if (_armatureData) _armatureData->release();
    // Bones and the animation may outlive the armature in scripts.
    for (const auto& entry : _boneDic) entry.second->setArmature(nullptr);
    // A copy, because setArmature(nullptr) removes each bone from _bonesNaming while the loop
    // runs.
    const std::vector<Bone*> naming = _bonesNaming;
    for (Bone* bone : naming) bone->setArmature(nullptr);
    setParentBone(nullptr);
    // A copy, because init(nullptr) removes each animation from _animatedBy during the walk.
    const std::vector<ArmatureAnimation*> animations = _animatedBy;
    for (ArmatureAnimation* animation : animations) animation->init(nullptr);
    // A second init(nullptr) on an animation that is already detached returns at once, so the
    // owned animation is detached before its final release even if the loop above reached it.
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

// Keeps the parent bone's _armaturesUnder list in step with this back-pointer, so the bone's
// destructor can clear it later.
void Armature::setParentBone(Bone* parent) {
    if (parent == _parentBone) return;
    if (_parentBone) forget(_parentBone->_armaturesUnder, this);
    _parentBone = parent;
    if (_parentBone) _parentBone->_armaturesUnder.push_back(this);
}

// Keeps the armature's _bonesNaming list in step with this back-pointer, so either side can clear
// the other when it is destroyed.
void Bone::setArmature(Armature* armature) {
    if (armature == _armature) return;
    if (_armature) forget(_armature->_bonesNaming, this);
    _armature = armature;
    if (_armature) _armature->_bonesNaming.push_back(this);
}

// Animation data and armature data are both looked up by the armature's name; an empty name loads
// neither. The owned animation is created only once, so init can run again.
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
    setArmatureData(data);
    if (data) {
        // Bones are built in data order. A parent is found only if it was added earlier, so a bone
        // listed before its parent, or naming an unknown parent, becomes a top bone.
        for (const ArmatureData::BoneInfo& info : data->bones) {
            Bone* bone = Bone::create(info.name);
            bone->setPosition(Vec2(info.x, info.y));
            bone->setRotation(info.rotation);
            bone->setScaleX(info.scaleX);
            bone->setScaleY(info.scaleY);
            bone->setLocalZOrder(info.zOrder);
            int index = 0;
            for (const BoneDisplayInfo& display : info.displayList) addBoneDisplay(bone, display, index++);
            // The first display is shown with force, so it is attached even though index 0 might
            // already count as current.
            if (!info.displayList.empty()) bone->changeDisplayWithIndex(0, true);
            addBone(bone, info.parent);
        }
    }
    // Registers the armature for per-frame update(dt) calls, which drive the animation.
    scheduleUpdate();
    return true;
}

// Retain-new-then-release-old. Registration in the new animation's _animatedBy link is left to its
// own init.
void Armature::setAnimation(ArmatureAnimation* animation) {
    if (animation == _animation) return;
    if (animation) animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
}

// A second bone with a name that is already taken is ignored, and the first bone keeps it. The
// origin pose is captured before the bone is linked into the tree.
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
    // Every bone becomes a scene child of the armature itself, whatever its bone parent, so the
    // bone tree is logical while the node tree stays flat.
    addChild(bone, bone->getLocalZOrder());
}

// Null when no bone has that name.
Bone* Armature::getBone(const std::string& name) const { return _boneDic.at(name); }

void Armature::removeBone(Bone* bone, bool recursion) {
    // Only the exact bone registered under its name is removed, so a foreign bone with a clashing
    // name is left alone.
    if (!bone || _boneDic.at(bone->getBoneName()) != bone) return;
    // The bone and (with recursion) the armature's bones under it, found
    // through a list rather than the stack (chains can be of any length),
    // then removed deepest first. The list holds them; removing one runs its
    // onExit, which may change the armature, so each is looked up again.
    cocos2d::Vector<Bone*> doomed;
    doomed.pushBack(bone);
    if (recursion) {
        // The seen set stops a bone from being listed twice when the child links reach it more
        // than once.
        std::unordered_set<Bone*> seen{bone};
        for (ssize_t i = 0; i < doomed.size(); ++i)
            for (Bone* c : doomed.at(i)->getChildren_())
                if (_boneDic.at(c->getBoneName()) == c && seen.insert(c).second) doomed.pushBack(c);
    }
    // Walking backwards removes children before their parents. Example: bone A with child B with
    // child C is removed in the order C, B, A.
    for (ssize_t i = doomed.size() - 1; i >= 0; --i) {
        Bone* b = doomed.at(i);
        // Skipped if an earlier removal's onExit already took this bone out or put another bone
        // under its name.
        if (_boneDic.at(b->getBoneName()) != b) continue;
        b->removeFromParent(recursion);
        _topBones.eraseObject(b);
        b->setArmature(nullptr);
        _boneDic.erase(b->getBoneName());
        removeChild(b, true);
    }
}

// The bone leaves its parent with its subtree intact. A missing parent name, or a parent that
// refuses it (itself or one of its own descendants), makes it a top bone. Example: moving a bone
// under its own child is refused by addChildBone, so getParentBone differs and the bone joins
// _topBones.
void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    if (!bone) return;
    bone->removeFromParent(false);
    _topBones.eraseObject(bone);
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (parent && parent != bone) parent->addChildBone(bone);
    if (!parent || bone->getParentBone() != parent) _topBones.pushBack(bone);
}

// The animation advances first and colliders are refreshed from the new pose. Only then do the
// node's components run, so they see this frame's pose.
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

Skin* Skin::create() {
    Skin* s = new Skin();
    s->init();
    return autoreleased(s);
}

// _displayName keeps the file name even when the image failed and the skin is empty.
Skin* Skin::create(const std::string& fileName) {
    Skin* s = new Skin();
    // The image's size is the skin's (a missing image: an empty skin).
    if (!s->initWithFile(fileName)) s->init();
    s->_displayName = fileName;
    return autoreleased(s);
}

// --- displays

DecorativeDisplay* DecorativeDisplay::create() { return autoreleased(new DecorativeDisplay()); }

// The record, the display node and the collider detector are each owned by one reference held
// here.
DecorativeDisplay::~DecorativeDisplay() {
    if (_displayData) _displayData->release();
    if (_display) _display->release();
    if (_colliderDetector) _colliderDetector->release();
}

// Retain-new-then-release-old; setting the same node does nothing.
void DecorativeDisplay::setDisplay(Node* display) {
    if (display == _display) return;
    if (display) display->retain();
    if (_display) _display->release();
    _display = display;
}

DisplayManager* DisplayManager::create(Bone* bone) {
    DisplayManager* d = new DisplayManager();
    d->init(bone);
    return autoreleased(d);
}

// The bone is a back-pointer and is not retained, because the bone owns the manager.
bool DisplayManager::init(Bone* bone) {
    _bone = bone;
    return true;
}

// An index inside the list replaces that slot; a negative or too large one appends. Example:
// displays [A, B] with B shown: adding C at 1 replaces B. The index is reset so that
// changeDisplayWithIndex does not skip the equal index, and C gets attached.
void DisplayManager::addDisplay(Node* display, int index) {
    DecorativeDisplay* decorative = DecorativeDisplay::create();
    decorative->setDisplay(display);
    if (index >= 0 && index < int(_displays.size())) {
        _displays.replace(index, decorative);
    } else {
        index = int(_displays.size());
        _displays.pushBack(decorative);
    }
    if (index == _displayIndex) {
        _displayIndex = -1;
        changeDisplayWithIndex(index, false);
    }
}

// Out-of-range indexes are ignored. Removing the shown display first shows none (-1). A removal
// below the shown one shifts it: shown 2, remove 0, shown becomes 1.
void DisplayManager::removeDisplay(int index) {
    if (index < 0 || index >= int(_displays.size())) return;
    Hold self(this);
    // Taking the shown display off its bone runs its onExit, which may
    // change the list: the index is checked again.
    DecorativeDisplay* display = _displays.at(index);
    Hold keep(display);
    if (index == _displayIndex) changeDisplayWithIndex(-1, true);
    ssize_t now = _displays.getIndex(display);
    if (now < 0) return;
    _displays.erase(now);
    if (_displayIndex > int(now)) --_displayIndex;
}

// Indexes past the end are ignored and negatives mean show nothing. Without force, asking for the
// current index does nothing.
void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    if (index >= int(_displays.size())) return;
    if (index < 0) index = -1;
    if (!force && index == _displayIndex) return;
    // The displays' onExit and onEnter may drop the bone (and with it this
    // manager) or change the list.
    Hold self(this);
    Bone* bone = _bone;
    Hold keepBone(bone);
    Node* old = getDisplayRenderNode();
    // Only a node still under this bone is taken off, so a display moved elsewhere by a script is
    // left where it is.
    if (old && bone && old->getParent() == bone) old->removeFromParent();
    // Checked again because the old node's onExit may have shortened the list.
    if (index >= int(_displays.size())) index = -1;
    _displayIndex = index;
    Node* now = getDisplayRenderNode();
    bone = _bone;
    // A node that already has a parent is not taken from it; only an unparented node is added to
    // the bone, which is read afresh after the callbacks.
    if (now && bone && now->getParent() == nullptr) bone->addChild(now);
}

// -1, or an index left stale by a shrunken list, yields null.
Node* DisplayManager::getDisplayRenderNode() const {
    if (_displayIndex < 0 || _displayIndex >= int(_displays.size())) return nullptr;
    return _displays.at(_displayIndex)->getDisplay();
}

ColliderDetector* ColliderDetector::create() { return autoreleased(new ColliderDetector()); }

ColliderDetector* ColliderDetector::create(Bone* bone) {
    ColliderDetector* d = create();
    d->setBone(bone);
    return d;
}

// --- data manager

namespace {
// Created lazily on first getInstance. destroyInstance releases the object and clears the pointer,
// so the next getInstance builds a fresh one.
ArmatureDataManager* s_dataManager = nullptr;
ActionManagerEx* s_actionManager = nullptr;
} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_dataManager) s_dataManager = new ArmatureDataManager();
    return s_dataManager;
}

void ArmatureDataManager::destroyInstance() {
    if (s_dataManager) s_dataManager->release();
    s_dataManager = nullptr;
}

// A null record is ignored. The id is also listed in the file's records when recordsOf returns
// them, which ties the data to the file it came from.
void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* data,
                                           const std::string& configFilePath) {
    if (!data) return;
    _animationDatas.insert(id, data);
    if (FileRecords* records = recordsOf(configFilePath, true)) records->animations.push_back(id);
}

namespace {

// A missing or non-numeric member gives the default.
float numberOf(const rapidjson::Value& obj, const char* key, float def) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsNumber() ? float(it->value.GetDouble()) : def;
}

// A missing or non-string member gives an empty string, which the readers below treat as absent.
std::string textOf(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

// Null unless the member exists and is an array, so callers can test and loop in one step.
const rapidjson::Value* arrayOf(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

// Values outside the int range fall back to the default rather than being converted. Example: 3e9
// gives def, and NaN fails both tests and also gives def. Fractions truncate, so 2.7 becomes 2.
int intOf(const rapidjson::Value& obj, const char* key, int def) {
    float v = numberOf(obj, key, float(def));
    return v > -2147483648.0f && v < 2147483648.0f ? int(v) : def;
}

} // namespace

// A missing file is reported, while an empty file returns silently. Armatures, then animations,
// then textures are read. Entries without a name are skipped, and data records sharing an id
// replace earlier ones in the manager.
void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(configFilePath);
    if (full.empty() || !files->isFileExist(full)) {
        files->reportMissingFile(configFilePath, "armature file");
        return;
    }
    std::string text = files->getStringFromFile(configFilePath);
    if (text.empty()) return;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        files->reportUnreadableFile(configFilePath, full, "armature file", "is not a JSON armature document");
        return;
    }
    if (const rapidjson::Value* armatures = arrayOf(doc, "armatures")) {
        for (const rapidjson::Value& a : armatures->GetArray()) {
            if (!a.IsObject() || textOf(a, "name").empty()) continue;
            ArmatureData* data = new ArmatureData();
            data->autorelease();
            data->name = textOf(a, "name");
            if (const rapidjson::Value* bones = arrayOf(a, "bones")) {
                for (const rapidjson::Value& b : bones->GetArray()) {
                    if (!b.IsObject() || textOf(b, "name").empty()) continue;
                    ArmatureData::BoneInfo info;
                    info.name = textOf(b, "name");
                    info.parent = textOf(b, "parent");
                    info.x = numberOf(b, "x", 0);
                    info.y = numberOf(b, "y", 0);
                    info.rotation = numberOf(b, "rotation", 0);
                    // Each axis falls back on the shared "scale", then on 1. Example: {"scale": 2,
                    // "scaleY": 3} gives scaleX 2 and scaleY 3.
                    info.scaleX = numberOf(b, "scaleX", numberOf(b, "scale", 1));
                    info.scaleY = numberOf(b, "scaleY", numberOf(b, "scale", 1));
                    info.zOrder = intOf(b, "z", 0);
                    if (const rapidjson::Value* displays = arrayOf(b, "displays"))
                        for (const rapidjson::Value& d : displays->GetArray()) {
                            BoneDisplayInfo display;
                            // Displays that readBoneDisplay rejects are skipped. The name list and
                            // the full display list are filled together, so they stay the same
                            // length.
                            if (!readBoneDisplay(d, display)) continue;
                            info.displays.push_back(display.name);
                            info.displayList.push_back(display);
                        }
                    data->bones.push_back(info);
                }
            }
            addArmatureData(data->name, data, configFilePath);
        }
    }
    if (const rapidjson::Value* animations = arrayOf(doc, "animations")) {
        for (const rapidjson::Value& a : animations->GetArray()) {
            if (!a.IsObject() || textOf(a, "name").empty()) continue;
            AnimationData* data = AnimationData::create();
            data->name = textOf(a, "name");
            if (const rapidjson::Value* movements = arrayOf(a, "movements")) {
                for (const rapidjson::Value& m : movements->GetArray()) {
                    if (!m.IsObject() || textOf(m, "name").empty()) continue;
                    MovementData* movement = MovementData::create();
                    movement->name = textOf(m, "name");
                    movement->duration = intOf(m, "duration", 0);
                    movement->durationTo = intOf(m, "durationTo", 0);
                    movement->durationTween = intOf(m, "durationTween", 0);
                    movement->scale = numberOf(m, "scale", 1);
                    movement->tweenEasing = intOf(m, "tweenEasing", 0);
                    auto loop = m.FindMember("loop");
                    // Loops unless "loop" is the boolean false. A missing or non-boolean value,
                    // for example the string "no", counts as true.
                    movement->loop = loop == m.MemberEnd() || !loop->value.IsBool() || loop->value.GetBool();
                    if (const rapidjson::Value* events = arrayOf(m, "events")) {
                        for (const rapidjson::Value& e : events->GetArray()) {
                            if (!e.IsObject()) continue;
                            // Events lacking a frame fire at frame 0, and a missing bone or event
                            // name becomes an empty string.
                            movement->frameEvents.push_back({intOf(e, "frame", 0), textOf(e, "bone"), textOf(e, "event")});
                        }
                    }
                    if (const rapidjson::Value* bones = arrayOf(m, "bones")) {
                        for (const rapidjson::Value& b : bones->GetArray()) {
                            // The movement's duration goes to the key-frame reader; a bone entry
                            // it rejects gives null and is skipped.
                            MovementBoneData* keyFrames = readBoneKeyFrames(b, movement->duration);
                            if (keyFrames) movement->addMovementBoneData(keyFrames);
                        }
                    }
                    data->addMovement(movement);
                }
            }
            addAnimationData(data->name, data, configFilePath);
        }
    }
    if (const rapidjson::Value* textures = arrayOf(doc, "textures")) {
        for (const rapidjson::Value& t : textures->GetArray()) {
            if (!t.IsObject() || textOf(t, "name").empty()) continue;
            TextureData* data = new TextureData();
            data->autorelease();
            data->name = textOf(t, "name");
            addTextureData(data->name, data, configFilePath);
        }
    }
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    // The sprite sheet is registered before the data file is read, so frames named by the data are
    // already known.
    if (!plistPath.empty()) addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
    addArmatureFileInfo(configFilePath);
}


void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, Ref* target,
                                                   void (Ref::*selector)(float)) {
    // With no image or sheet the job has a single step, so the target hears 1.0 once, after the
    // data is read.
    addArmatureFileInfoAsync("", "", configFilePath, target, selector);
}

// One step per frame: the image, the sprite sheet (when given), then the
// data file; the target hears each step's share.
void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, Ref* target,
                                                   void (Ref::*selector)(float)) {
    // Shared by every queued run of the step, so the count survives between frames.
    struct Job {
        int total;
        int done = 0;
        std::string config;
        Ref* target;
        void (Ref::*selector)(float);
    };
    auto job = std::make_shared<Job>();
    // One step for the data plus one for each path given. Example: both paths given make 3 steps,
    // reported as 1/3, 2/3 and 1.0.
    job->total = 1 + (imagePath.empty() ? 0 : 1) + (plistPath.empty() ? 0 : 1);
    job->config = configFilePath;
    job->target = target;
    job->selector = selector;
    // The target and the manager are retained until the last step, so neither is freed while runs
    // are still queued.
    if (target) target->retain();
    retain();
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, job, step]() {
        job->done++;
        // Only the last step reads the data file, and it does so before the target hears 1.0.
        // Earlier steps only count and report.
        if (job->done == job->total) addArmatureFileInfo(job->config);
        if (job->target && job->selector) (job->target->*(job->selector))(float(job->done) / float(job->total));
        if (job->done < job->total) {
            // Each run queues the next one on the main thread, giving one step per scheduled pass.
            Director::getInstance()->getScheduler()->performFunctionInCocosThread(*step);
            return;
        }
        if (job->target) job->target->release();
        *step = nullptr;  // breaks the cycle through the captured step
        release();
    };
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(*step);
}

void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* data,
                                          const std::string& configFilePath) {
    // A null record is ignored; the id is noted in the file's records as with animation data.
    if (!data) return;
    _armatureDatas.insert(id, data);
    if (FileRecords* records = recordsOf(configFilePath, true)) records->armatures.push_back(id);
}

// --- action manager

void ActionObject::simulationActionUpdate(float dt) {
    // Paused or stopped actions do not accumulate time.
    if (!_playing || _paused) return;
    _currentTime += dt;
    if (_currentTime < _totalTime) return;
    // Example: total 2, time 1.9, dt 0.3 gives 2.2. Looping wraps it to 0.2, while a non-looping
    // action clamps to 2, stops and calls finished. A zero total always ends, which avoids fmod by
    // zero.
    if (_loop && _totalTime > 0) {
        _currentTime = std::fmod(_currentTime, _totalTime);
    } else {
        _currentTime = _totalTime;
        _playing = false;
        finished();
    }
}

ActionManagerEx* ActionManagerEx::getInstance() {
    if (!s_actionManager) s_actionManager = new ActionManagerEx();
    return s_actionManager;
}

void ActionManagerEx::destroyInstance() {
    if (s_actionManager) s_actionManager->release();
    s_actionManager = nullptr;
}

// Actions are grouped by file name in the order the files first appear. A null action is ignored,
// and the same action can be added more than once.
void ActionManagerEx::addActionObject(const std::string& fileName, ActionObject* action) {
    if (!action) return;
    for (auto& entry : _actions) {
        if (entry.first == fileName) {
            entry.second.pushBack(action);
            return;
        }
    }
    _actions.emplace_back(fileName, cocos2d::Vector<ActionObject*>());
    _actions.back().second.pushBack(action);
}

// Returns the first action in that file's list whose name matches, or null when either name is
// null or nothing matches.
ActionObject* ActionManagerEx::getActionByName(const char* jsonName, const char* actionName) {
    if (!jsonName || !actionName) return nullptr;
    for (auto& entry : _actions) {
        if (entry.first != jsonName) continue;
        for (ActionObject* a : entry.second)
            if (std::string(a->getName()) == actionName) return a;
    }
    return nullptr;
}

// The looked-up action is returned whether or not it was started; null means not found.
ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName) {
    ActionObject* a = getActionByName(jsonName, actionName);
    if (a) a->play();
    return a;
}

ActionObject* ActionManagerEx::stopActionByName(const char* jsonName, const char* actionName) {
    ActionObject* a = getActionByName(jsonName, actionName);
    if (a) a->stop();
    return a;
}

// Drops every file's list at once.
void ActionManagerEx::releaseActions() { _actions.clear(); }

void ActionManagerEx::initWithDictionary(const char* jsonName, const rapidjson::Value& dic, Ref* root) {
    (void)root;
    // The root argument is not used. Each object in "actionlist" becomes one action; non-object
    // entries are skipped, and fields that are missing or of the wrong type keep the action's
    // defaults.
    if (!jsonName || !dic.IsObject()) return;
    auto list = dic.FindMember("actionlist");
    if (list == dic.MemberEnd() || !list->value.IsArray()) return;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        ActionObject* action = new ActionObject();
        action->autorelease();
        auto name = entry.FindMember("name");
        if (name != entry.MemberEnd() && name->value.IsString()) action->setName(name->value.GetString());
        auto loop = entry.FindMember("loop");
        if (loop != entry.MemberEnd() && loop->value.IsBool()) action->setLoop(loop->value.GetBool());
        auto unit = entry.FindMember("unittime");
        if (unit != entry.MemberEnd() && unit->value.IsNumber()) action->setUnitTime(float(unit->value.GetDouble()));
        auto total = entry.FindMember("totaltime");
        if (total != entry.MemberEnd() && total->value.IsNumber()) action->setTotalTime(float(total->value.GetDouble()));
        addActionObject(jsonName, action);
    }
}

// --- components

ComAttribute* ComAttribute::create() {
    ComAttribute* c = new ComAttribute();
    c->init();
    return autoreleased(c);
}

// A linear search over insertion order; null means the key is absent.
const ComAttribute::Entry* ComAttribute::find(const std::string& key) const {
    for (auto& kv : _values)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

// An existing key is overwritten in place, keeping its position; a new key is appended.
void ComAttribute::put(const std::string& key, Entry entry) {
    for (auto& kv : _values) {
        if (kv.first == key) {
            kv.second = std::move(entry);
            return;
        }
    }
    _values.emplace_back(key, std::move(entry));
}

// Every numeric kind is stored as a double with a kind tag, and booleans as 1 or 0, so the getters
// can convert between kinds.
void ComAttribute::setInt(const std::string& key, int value) { put(key, Entry{Entry::Int, double(value), ""}); }
void ComAttribute::setFloat(const std::string& key, float value) { put(key, Entry{Entry::Float, value, ""}); }
void ComAttribute::setBool(const std::string& key, bool value) { put(key, Entry{Entry::Bool, value ? 1.0 : 0.0, ""}); }
void ComAttribute::setString(const std::string& key, const std::string& value) {
    put(key, Entry{Entry::String, 0, value});
}

// Strings go through atoi, so non-numeric text gives 0 rather than the default. Numbers outside
// the int range, and NaN, give the default; the rest truncate toward zero, so 2.9 becomes 2 and
// -2.9 becomes -2.
int ComAttribute::getInt(const std::string& key, int def) const {
    const Entry* e = find(key);
    if (!e) return def;
    if (e->kind == Entry::String) return std::atoi(e->text.c_str());
    double v = e->number;
    if (!(v > -2147483649.0 && v < 2147483648.0)) return def;
    return int(v);
}

float ComAttribute::getFloat(const std::string& key, float def) const {
    const Entry* e = find(key);
    if (!e) return def;
    // Text is parsed with atof, so "abc" gives 0.
    if (e->kind == Entry::String) return float(std::atof(e->text.c_str()));
    return float(e->number);
}

bool ComAttribute::getBool(const std::string& key, bool def) const {
    const Entry* e = find(key);
    if (!e) return def;
    // Only the exact texts "true" and "1" count as true; numbers are true when nonzero.
    if (e->kind == Entry::String) return e->text == "true" || e->text == "1";
    return e->number != 0;
}

// Booleans come back as "true" or "false". Other numbers use the stream's default formatting of
// six significant digits, so 42 gives "42" and 3.14159265 gives "3.14159".
std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    const Entry* e = find(key);
    if (!e) return def;
    if (e->kind == Entry::String) return e->text;
    if (e->kind == Entry::Bool) return e->number != 0 ? "true" : "false";
    std::ostringstream out;
    out << e->number;
    return out.str();
}

// A flat JSON object: numbers, booleans and texts become attributes.
bool ComAttribute::parse(const std::string& jsonFile) {
    // An empty or unreadable file, or a document that is not an object, returns false and leaves
    // the attributes unchanged.
    std::string text = FileUtils::getInstance()->getStringFromFile(jsonFile);
    if (text.empty()) return false;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& v = it->value;
        // Booleans are tested first and integers before other numbers, so whole numbers that fit
        // an int are stored as Int and larger ones as Float. Nulls, arrays and objects are
        // skipped, and keys not in the file keep their old values.
        if (v.IsBool())
            setBool(key, v.GetBool());
        else if (v.IsInt())
            setInt(key, v.GetInt());
        else if (v.IsNumber())
            setFloat(key, float(v.GetDouble()));
        else if (v.IsString())
            setString(key, std::string(v.GetString(), v.GetStringLength()));
    }
    return true;
}

ComController* ComController::create() {
    ComController* c = new ComController();
    c->init();
    return autoreleased(c);
}

ComRender* ComRender::create() {
    ComRender* c = new ComRender();
    c->init();
    return autoreleased(c);
}

// The render node is owned through the single retain taken in setNode.
ComRender::~ComRender() {
    if (_render) _render->release();
}

// Retain-new-then-release-old; passing the current node does nothing.
void ComRender::setNode(Node* node) {
    if (node == _render) return;
    if (node) node->retain();
    if (_render) _render->release();
    _render = node;
}

ComAudio* ComAudio::create() {
    ComAudio* c = new ComAudio();
    c->init();
    return autoreleased(c);
}

namespace timeline {

// Releases the node reference taken by setNode.
Frame::~Frame() {
    if (_node) _node->release();
}

// A back-pointer only, not retained, because the timeline holds its frames.
void Frame::setTimeline(Timeline* timeline) { _timeline = timeline; }

Timeline* Frame::getTimeline() const { return _timeline; }

// The new node is retained before the old one is released, and the field is switched first, so a
// destructor run by that release sees the new node.
void Frame::setNode(Node* node) {
    if (node == _node) return;
    if (node) node->retain();
    Node* old = _node;
    _node = node;
    if (old) old->release();
}

// Copies the shared key-frame settings into a clone. The target node is left for the clone's
// timeline to set.
void Frame::cloneProperty(Frame* to) const {
    to->_frameIndex = _frameIndex;
    to->_tween = _tween;
    to->_enterWhenPassed = _enterWhenPassed;
}

void VisibleFrame::onEnter(Frame*) {
    if (_node) _node->setVisible(_visible);
}

void TextureFrame::onEnter(Frame*) {
    if (_sprite) _sprite->setTexture(_textureName);
}

// The key value is set on entry. The gap to the next frame is stored only when tweening and the
// next frame is also a rotation frame; otherwise it is 0 and apply leaves the rotation alone.
void RotationFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setRotation(_rotation);
    auto* next = dynamic_cast<RotationFrame*>(nextFrame);
    _betwennRotation = _tween && next ? next->_rotation - _rotation : 0;
}

void RotationFrame::apply(float percent) {
    // Example: rotation 10 with the next key at 40, at percent 0.5, gives 10 + 0.5 × 30 = 25.
    if (_node && _tween && _betwennRotation != 0) _node->setRotation(_rotation + percent * _betwennRotation);
}

void SkewFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setSkewX(_skewX);
    _node->setSkewY(_skewY);
    auto* next = dynamic_cast<SkewFrame*>(nextFrame);
    // Both gaps fall to 0 without a tween or a skew frame next, so apply then holds the key
    // values.
    _betweenSkewX = _tween && next ? next->_skewX - _skewX : 0;
    _betweenSkewY = _tween && next ? next->_skewY - _skewY : 0;
}

void SkewFrame::apply(float percent) {
    if (!_node || !_tween) return;
    _node->setSkewX(_skewX + percent * _betweenSkewX);
    _node->setSkewY(_skewY + percent * _betweenSkewY);
}

void PositionFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setPosition(_position);
    auto* next = dynamic_cast<PositionFrame*>(nextFrame);
    // Example: from (0, 0) to (100, 50), at percent 0.2, the node sits at (20, 10).
    _betweenX = _tween && next ? next->_position.x - _position.x : 0;
    _betweenY = _tween && next ? next->_position.y - _position.y : 0;
}

void PositionFrame::apply(float percent) {
    if (_node && _tween) _node->setPosition(Vec2(_position.x + percent * _betweenX, _position.y + percent * _betweenY));
}

void ScaleFrame::onEnter(Frame* nextFrame) {
    if (!_node) return;
    _node->setScaleX(_scaleX);
    _node->setScaleY(_scaleY);
    auto* next = dynamic_cast<ScaleFrame*>(nextFrame);
    // Example: scale X 1 with the next key at 3, at percent 0.25, gives 1.5.
    _betweenScaleX = _tween && next ? next->_scaleX - _scaleX : 0;
    _betweenScaleY = _tween && next ? next->_scaleY - _scaleY : 0;
}

void ScaleFrame::apply(float percent) {
    if (!_node || !_tween) return;
    _node->setScaleX(_scaleX + percent * _betweenScaleX);
    _node->setScaleY(_scaleY + percent * _betweenScaleY);
}

void AnchorPointFrame::onEnter(Frame*) {
    if (_node) _node->setAnchorPoint(_anchorPoint);
}

// Colour and opacity change together on entry and are not tweened.
void ColorFrame::onEnter(Frame*) {
    if (!_node) return;
    _node->setColor(_color);
    _node->setOpacity(_alpha);
}

void AlphaFrame::onEnter(Frame*) {
    if (_node) _node->setOpacity(_alpha);
}

void EventFrame::onEnter(Frame*) {
    // With no timeline or no owning action the event goes nowhere.
    Timeline* timeline = _timeline;
    if (ActionTimeline* action = timeline ? timeline->getActionTimeline() : nullptr) action->emitFrameEvent(this);
}

void ZOrderFrame::onEnter(Frame*) {
    if (_node) _node->setLocalZOrder(_zorder);
}

Timeline* Timeline::create() { return autoreleased(new Timeline()); }

// Releases the node reference taken by setNode.
Timeline::~Timeline() {
    _weakLinkTargets.clear();
    if (_node) _node->release();
}

// A back-pointer, not retained, because the action holds its timelines.
void Timeline::setActionTimeline(ActionTimeline* action) { _actionTimeline = action; }

ActionTimeline* Timeline::getActionTimeline() const { return _actionTimeline; }

// The copy gets the action tag and a clone of each frame, but no node; the node is picked again
// when its action starts.
Timeline* Timeline::clone() {
    Timeline* t = create();
    t->_actionTag = _actionTag;
    for (Frame* f : _frames) t->addFrame(f->clone());
    return t;
}

// Appended in call order. stepToFrame reads frames in list order, so results follow frame indexes
// only when frames are kept ascending.
void Timeline::addFrame(Frame* frame) {
    if (!frame) return;
    _frames.pushBack(frame);
    frame->setTimeline(this);
    frame->setNode(_node);
}

void Timeline::insertFrame(Frame* frame, int index) {
    if (!frame) return;
    // An out-of-range index appends.
    if (index < 0 || index > int(_frames.size())) index = int(_frames.size());
    _frames.insert(index, frame);
    frame->setTimeline(this);
    frame->setNode(_node);
}

void Timeline::removeFrame(Frame* frame) {
    if (!frame || !_frames.contains(frame)) return;
    // Clearing the current key frame makes the next step enter a key frame afresh.
    if (frame == _currentKeyFrame) _currentKeyFrame = nullptr;
    frame->setTimeline(nullptr);
    frame->setNode(nullptr);
    _frames.eraseObject(frame);
}

// A node set here counts as set by hand, not picked by the action. Every frame gets the same node,
// and the old one is released last.
void Timeline::setNode(Node* node) {
    _nodeFromAction = false;
    if (node) node->retain();
    Node* old = _node;
    _node = node;
    for (Frame* f : _frames) f->setNode(node);
    if (old) old->release();
}

// The key frame at or before frameIndex and the one after it; entering a
// new key frame applies it once, the tween between the two applies on
// every frame.
void Timeline::stepToFrame(int frameIndex) {
    // Example with keys at 0, 10 and 20: frame 15 gives from 10 and to 20, and an applied percent
    // of 0.5. Frame 25 gives from 20 and no to, so nothing is tweened. Frames before the first key
    // do nothing.
    if (_frames.empty()) return;
    Frame* from = nullptr;
    Frame* to = nullptr;
    for (Frame* f : _frames) {
        if (int(f->getFrameIndex()) <= frameIndex)
            from = f;
        else if (!to)
            to = f;
    }
    if (!from) return;
    // Entering a frame may emit an event whose handler edits the timeline.
    retain();
    from->retain();
    if (to) to->retain();
    if (from != _currentKeyFrame) {
        // Frames stepped over that still want to act (events) act first.
        if (_currentKeyFrame && _currentKeyFrame->getFrameIndex() < from->getFrameIndex()) {
            unsigned int low = _currentKeyFrame->getFrameIndex();
            cocos2d::Vector<Frame*> passed;
            for (Frame* f : _frames)
                if (f->isEnterWhenPassed() && f->getFrameIndex() > low && f->getFrameIndex() < from->getFrameIndex())
                    passed.pushBack(f);
            for (Frame* f : passed) f->onEnter(nullptr);
        }
        _currentKeyFrame = from;
        from->onEnter(to);
    }
    // The contains test skips the tween if an event handler removed the from frame. A zero span
    // gives percent 0, not a division by zero.
    if (to && from->isTween() && _frames.contains(from)) {
        int span = int(to->getFrameIndex()) - int(from->getFrameIndex());
        float percent = span > 0 ? float(frameIndex - int(from->getFrameIndex())) / float(span) : 0;
        from->apply(percent);
    }
    if (to) to->release();
    from->release();
    release();
}

void Timeline::gotoFrame(int frameIndex) {
    // Forgetting the current key frame makes the key at the target enter even if it is the same
    // one. No passed frames fire on a jump.
    _currentKeyFrame = nullptr;
    stepToFrame(frameIndex);
}

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    ActionTimelineData* d = new ActionTimelineData();
    d->init(actionTag);
    return autoreleased(d);
}

ActionTimeline* ActionTimeline::create() { return autoreleased(new ActionTimeline()); }

// Timelines that still name this action (its own, or others a script
// pointed here) forget it.
ActionTimeline::~ActionTimeline() { _weakLinkTargets.clear(); }

// The listener is copied and both objects are retained, so the call is safe even if the listener
// replaces itself or drops the action or frame.
void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (!_frameEventListener) return;
    std::function<void(Frame*)> listener = _frameEventListener;
    retain();
    if (frame) frame->retain();
    listener(frame);
    if (frame) frame->release();
    release();
}

// Duplicates and null are ignored; the timeline's back-pointer is set to this action.
void ActionTimeline::addTimeline(Timeline* timeline) {
    if (!timeline || _timelines.contains(timeline)) return;
    _timelines.pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (!timeline || !_timelines.contains(timeline)) return;
    // The back-pointer is cleared only if it still names this action, so one moved to another
    // action keeps its new link.
    if (timeline->getActionTimeline() == this) timeline->setActionTimeline(nullptr);
    _timelines.eraseObject(timeline);
}

void ActionTimeline::gotoFrame(int frameIndex) {
    // A copy of the list, so handlers that remove timelines during the walk do not disturb it.
    cocos2d::Vector<Timeline*> timelines = _timelines;
    for (Timeline* t : timelines) t->gotoFrame(frameIndex);
}

void ActionTimeline::stepToFrame(int frameIndex) {
    cocos2d::Vector<Timeline*> timelines = _timelines;
    for (Timeline* t : timelines) t->stepToFrame(frameIndex);
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    // Frames outside the current start-to-end range are ignored. Example: frame 30 with an
    // interval of 1/60 sets the time to 0.5 seconds.
    if (frameIndex < _startFrame || frameIndex > _endFrame) return;
    _currentFrame = frameIndex;
    _time = float(_currentFrame) * _frameInternal;
    gotoFrame(frameIndex);
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    // The start becomes the given frame and the end becomes the full duration, so an earlier named
    // range is dropped.
    _startFrame = _currentFrame = startIndex;
    _endFrame = _duration;
    _time = float(_currentFrame) * _frameInternal;
    _playing = false;
    gotoFrame(startIndex);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) {
    gotoFrameAndPause(startIndex);
    // Always loops over the whole timeline from the start frame.
    _loop = true;
    _playing = true;
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    // A name already present is ignored, so the first range added under it wins.
    if (IsAnimationInfoExists(info.name)) return;
    _animationInfos.push_back(info);
}

void ActionTimeline::removeAnimationInfo(std::string animationName) {
    // Removes only the first range with that name.
    for (auto it = _animationInfos.begin(); it != _animationInfos.end(); ++it) {
        if (it->name == animationName) {
            _animationInfos.erase(it);
            return;
        }
    }
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& animationName) {
    for (const AnimationInfo& info : _animationInfos)
        if (info.name == animationName) return true;
    return false;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& animationName) {
    for (const AnimationInfo& info : _animationInfos)
        if (info.name == animationName) return info;
    // An unknown name yields a default-constructed range.
    return AnimationInfo();
}

// A named range plays from its start to its end (an end below zero: the
// timeline's duration); an unknown name plays nothing.
void ActionTimeline::play(std::string animationName, bool loop) {
    if (!IsAnimationInfoExists(animationName)) return;
    AnimationInfo info = getAnimationInfo(animationName);
    // The start frame is shown at once, and the end is then narrowed to the range.
    gotoFrameAndPause(info.startIndex);
    _endFrame = info.endIndex < 0 ? _duration : info.endIndex;
    _loop = loop;
    _playing = true;
}

// A timeline given a node keeps it. One without takes the node of the
// target's tree (the target first, then its descendants in child order)
// whose tag record carries the timeline's action tag, else the target: so
// one action timeline animates a tree of nodes. A node picked at an earlier
// start is picked again, for this target.
void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (!target) return;
    std::unordered_map<int, Node*> tagged;
    bool walked = false;
    for (Timeline* t : _timelines) {
        // Timelines with a node of their own are skipped, and the tree is walked at most once per
        // start.
        if (t->hasOwnNode()) continue;
        if (!walked) {
            walked = true;
            // A walk with its own stack: a script can build a tree of any depth.
            std::vector<Node*> pending{target};
            while (!pending.empty()) {
                Node* node = pending.back();
                pending.pop_back();
                if (auto* data = dynamic_cast<ActionTimelineData*>(node->getUserObject()))
                    tagged.emplace(data->getActionTag(), node);
                const auto& children = node->getChildren();
                // Children are pushed in reverse so the first child is popped first, giving a
                // pre-order walk in child order.
                for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
            }
        }
        auto found = tagged.find(t->getActionTag());
        t->setNodeFromAction(found != tagged.end() ? found->second : target);
    }
}

void ActionTimeline::step(float delta) {
    // Nothing runs while stopped, with no timelines, or with zero duration.
    if (!_playing || _timelines.empty() || _duration == 0) return;
    _time += delta * _timeSpeed;
    int frame = int(_time / _frameInternal);
    // Example: interval 1/60 and time 0.49, plus 0.02 at speed 1, gives 0.51, so frame 30. If that
    // was already the current frame, nothing is redrawn.
    if (frame == _currentFrame) return;
    // The retain keeps the action alive while event and last-frame callbacks run.
    retain();
    const bool hadTarget = getTarget() != nullptr;
    _currentFrame = frame;
    // Example: end 60 and a computed frame of 62 show frame 60 and run its events. Then the play
    // either loops to the start frame or stops.
    if (_currentFrame > _endFrame) {
        // A step that passes the end frame (a speed above 1, a long frame)
        // still shows it, and tells the events on the way, before the play
        // ends or loops back.
        _currentFrame = _endFrame;
        stepToFrame(_endFrame);
        if (_lastFrameListener) {
            // A copy, so the callback may replace the listener while it runs.
            std::function<void()> last = _lastFrameListener;
            last();
        }
        if (_loop) {
            _currentFrame = _startFrame;
            _time = float(_startFrame) * _frameInternal;
            // Stopped from inside (by an end-frame event or the last-frame
            // call), it drives its nodes no more: they may be gone.
            if (!hadTarget || getTarget()) gotoFrame(_currentFrame);
        } else {
            _playing = false;
        }
    } else {
        stepToFrame(_currentFrame);
    }
    release();
}

Action* ActionTimeline::clone() const {
    // The clone gets the duration, the speed and a clone of each timeline; each cloned timeline
    // points back to the new action through addTimeline.
    ActionTimeline* a = create();
    a->_duration = _duration;
    a->_timeSpeed = _timeSpeed;
    for (Timeline* t : _timelines) a->addTimeline(t->clone());
    return a;
}

} // namespace timeline
} // namespace cocostudio
