// What a bone shows and where: bone displays and their kinds and colours,
// the armature's hit test, display managers and decorative displays, and
// skins following their bone.
#include "studio/CocoStudio.h"
#include "base/CCRefHold.h"

#include "studio/CocoStudioInternal.h"

#include "2d/CCParticleSystem.h"
#include "math/CCAffineTransform.h"

using namespace cocos2d;

namespace cocostudio {

namespace {
// Retains the new, releases the old.
template <class T>
void exchange(T*& slot, T* value) {
    // The new value is retained before the old one is released, so an old object that holds the
    // last reference to the new one cannot free it first; the early return skips a useless retain
    // and release of the same object.
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

} // namespace

// --- Bone

void Bone::addDisplay(DisplayData* displayData, int index) {
    // A bone without a display manager drops the display without adding it.
    if (_displayManager) _displayManager->addDisplay(displayData, index);
}

DisplayType Bone::getDisplayRenderNodeType() {
    // CS_DISPLAY_MAX stands for both cases where nothing can be shown: there is no manager, or the
    // manager shows no node.
    return _displayManager ? _displayManager->getDisplayRenderNodeType() : CS_DISPLAY_MAX;
}

void Bone::updateColor() {
    Node* display = getDisplayRenderNode();
    // With no shown node or no world info, the display keeps its current colour and opacity.
    if (!display || !_worldInfo) return;
    display->setColor(Color3B(GLubyte(_worldInfo->r), GLubyte(_worldInfo->g), GLubyte(_worldInfo->b)));
    display->setOpacity(GLubyte(_worldInfo->a));
}

void Bone::updateZOrder() {
    // The z order is written only when the world info's value differs from the current one.
    if (_worldInfo && _worldInfo->zOrder != getLocalZOrder()) setLocalZOrder(_worldInfo->zOrder);
}

void Bone::setBoneData(BoneData* boneData) { exchange(_boneData, boneData); }

// --- Armature

bool Armature::init(const std::string& name, Bone* parentBone) {
    // The parent bone is set before the named init runs.
    setParentBone(parentBone);
    return init(name);
}

Armature* Armature::create(const std::string& name, Bone* parentBone) {
    Armature* a = new (std::nothrow) Armature();
    if (!a) return nullptr;
    a->init(name, parentBone);
    a->autorelease();
    return a;
}

Bone* Armature::getBoneAtPoint(float x, float y) const {
    const Vector<Node*>& children = getChildren();
    // The loop runs from the last child to the first, so the child added latest wins where
    // displays overlap. An empty list gives -1 as the start, and ssize_t lets the loop skip at
    // once.
    for (ssize_t i = children.size() - 1; i >= 0; --i) {
        Bone* bone = dynamic_cast<Bone*>(children.at(i));
        // Children that are not bones, and bones with no manager, are passed over.
        if (bone && bone->getDisplayManager() && bone->getDisplayManager()->containPoint(x, y)) return bone;
    }
    return nullptr;
}

void Armature::updateOffsetPoint() {
    Rect rect = getBoundingBox();
    // The offset is the negated box origin. A box at (-30, 10) gives (30, -10), which moves the
    // box corner onto the origin.
    _offsetPoint = Vec2(-rect.origin.x, -rect.origin.y);
}

bool Armature::getArmatureTransformDirty() const { return isTransformDirty(); }

void Armature::setBatchNode(BatchNode* batchNode) { exchange(_batchNode, batchNode); }

void Armature::setArmatureData(ArmatureData* armatureData) { exchange(_armatureData, armatureData); }

// --- Skin

Skin* Skin::createWithSpriteFrameName(const std::string& spriteFrameName) {
    Skin* s = new (std::nothrow) Skin();
    if (!s) return nullptr;
    // This is not yet autoreleased and holds its only reference, so a failed init deletes it
    // directly.
    if (!s->initWithSpriteFrameName(spriteFrameName)) {
        delete s;
        return nullptr;
    }
    s->_displayName = spriteFrameName;
    s->autorelease();
    return s;
}

void Skin::updateArmatureTransform() {
    _skinTransform = getNodeToParentTransform();
    // Only a skin placed directly under its own bone is carried into armature space. Otherwise the
    // transform stays the node-to-parent one.
    if (_bone && getParent() == _bone) _skinTransform = _bone->getNodeToArmatureTransform() * _skinTransform;
}

// The skin's transform into the world with its anchor point as the origin.
Mat4 Skin::getNodeToWorldTransformAR() const {
    Mat4 display = _skinTransform;
    Vec3 anchor(getAnchorPointInPoints().x, getAnchorPointInPoints().y, 0);
    display.transformPoint(&anchor);
    // The translation is replaced with the moved anchor. With a skin transform translating by (10,
    // 5) and an anchor of (4, 4) in points, the anchor lands at (14, 9), and that becomes the
    // translation.
    display.m[12] = anchor.x;
    display.m[13] = anchor.y;
    Armature* armature = _bone ? _bone->getArmature() : nullptr;
    // The armature's world transform is preferred; without it the parent's is used, and without
    // either the display matrix alone.
    if (armature) return armature->getNodeToWorldTransform() * display;
    const Node* parent = getParent();
    return parent ? parent->getNodeToWorldTransform() * display : display;
}

// --- DecorativeDisplay

void DecorativeDisplay::setDisplayData(DisplayData* data) { exchange(_displayData, data); }

// --- DisplayManager

// A display made from data alone shows nothing until it has a node.
void DisplayManager::addDisplay(DisplayData* displayData, int index) {
    DecorativeDisplay* decorative = DecorativeDisplay::create();
    decorative->setDisplayData(displayData);
    // Any other index, negative ones included, appends. Replacing the shown slot first hides it,
    // so its node leaves the bone, and the index stays -1: the new entry is not shown.
    if (index >= 0 && index < int(_displays.size())) {
        if (index == _displayIndex) changeDisplayWithIndex(-1, true);
        _displays.replace(index, decorative);
    } else {
        _displays.pushBack(decorative);
    }
}

void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    for (ssize_t i = 0; i < _displays.size(); ++i) {
        Node* d = _displays.at(i)->getDisplay();
        // Entries made from data alone have no node, so they never match. If no name matches, the
        // shown display stays as it is.
        if (d && d->getName() == name) {
            changeDisplayWithIndex(int(i), force);
            return;
        }
    }
}

DecorativeDisplay* DisplayManager::getDecorativeDisplayByIndex(int index) const {
    // getCurrentDecorativeDisplay relies on this check to return null while _displayIndex is -1.
    if (index < 0 || index >= int(_displays.size())) return nullptr;
    return _displays.at(index);
}

void DisplayManager::setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay) {
    if (!decoDisplay) {
        changeDisplayWithIndex(-1, true);
        return;
    }
    ssize_t index = _displays.getIndex(decoDisplay);
    // A display that is not in this manager's list is ignored.
    if (index >= 0) changeDisplayWithIndex(int(index), true);
}

// The bone's display list starts again from its data.
void DisplayManager::initDisplayList(BoneData* boneData) {
    (void)boneData;  // bone records carry no displays in this library
    // Hiding comes before the clear, so the shown node is taken off the bone while the list still
    // knows it.
    changeDisplayWithIndex(-1, true);
    _displays.clear();
}

DisplayType DisplayManager::getDisplayRenderNodeType() const {
    Node* node = getDisplayRenderNode();
    if (!node) return CS_DISPLAY_MAX;
    // The armature test comes first. Every other node, skins included, counts as a sprite.
    if (dynamic_cast<Armature*>(node)) return CS_DISPLAY_ARMATURE;
    if (dynamic_cast<ParticleSystem*>(node)) return CS_DISPLAY_PARTICLE;
    return CS_DISPLAY_SPRITE;
}

Size DisplayManager::getContentSize() const {
    Node* node = getDisplayRenderNode();
    return node ? node->getContentSize() : Size();
}

Rect DisplayManager::getBoundingBox() const {
    Node* node = getDisplayRenderNode();
    return node ? node->getBoundingBox() : Rect();
}

Vec2 DisplayManager::getAnchorPoint() const {
    Node* node = getDisplayRenderNode();
    return node ? node->getAnchorPoint() : Vec2();
}

Vec2 DisplayManager::getAnchorPointInPoints() const {
    Node* node = getDisplayRenderNode();
    return node ? node->getAnchorPointInPoints() : Vec2();
}

bool DisplayManager::containPoint(Vec2& point) {
    Node* node = getDisplayRenderNode();
    // The manager's own visible flag is checked, not the node's. The point is tested against the
    // content rectangle in node space. With the anchor at (0, 0), an unscaled 50x20 node at (100,
    // 100) contains (120, 110), which is (20, 10) locally.
    if (!_visible || !node) return false;
    Vec2 local = node->convertToNodeSpace(point);
    const Size& size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool DisplayManager::containPoint(float x, float y) {
    Vec2 point(x, y);
    return containPoint(point);
}

// --- skins and display records

namespace {
// Keeps an object alive for a scope: a node's onExit or a callback may drop
// the last other reference.
using Hold = cocos2d::RefHold<cocos2d::Ref>;
} // namespace

Skin* Skin::create() {
    Skin* s = new Skin();
    s->init();
    return autoreleased(s);
}

Skin* Skin::create(const std::string& fileName) {
    Skin* s = new Skin();
    // The image's size is the skin's (a missing image: an empty skin).
    if (!s->initWithFile(fileName)) s->init();
    // The file name is kept even when the image failed to load.
    s->_displayName = fileName;
    return autoreleased(s);
}

// --- displays

DecorativeDisplay* DecorativeDisplay::create() { return autoreleased(new DecorativeDisplay()); }

DecorativeDisplay::~DecorativeDisplay() {
    // Each field's held reference is given up here.
    if (_displayData) _displayData->release();
    if (_display) _display->release();
    if (_colliderDetector) _colliderDetector->release();
}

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

bool DisplayManager::init(Bone* bone) {
    _bone = bone;
    return true;
}

void DisplayManager::addDisplay(Node* display, int index) {
    DecorativeDisplay* decorative = DecorativeDisplay::create();
    decorative->setDisplay(display);
    // The index is corrected to where the entry went, so the check below compares the real slot.
    if (index >= 0 && index < int(_displays.size())) {
        _displays.replace(index, decorative);
    } else {
        index = int(_displays.size());
        _displays.pushBack(decorative);
    }
    if (index == _displayIndex) {
        // Storing -1 first lets the unforced change go ahead and attach the new node when this
        // slot is the shown one.
        _displayIndex = -1;
        changeDisplayWithIndex(index, false);
    }
}

void DisplayManager::removeDisplay(int index) {
    if (index < 0 || index >= int(_displays.size())) return;
    // Both this manager and the display are kept alive until the end of the call.
    Hold self(this);
    // Taking the shown display off its bone runs its onExit, which may
    // change the list: the index is checked again.
    DecorativeDisplay* display = _displays.at(index);
    Hold keep(display);
    if (index == _displayIndex) changeDisplayWithIndex(-1, true);
    ssize_t now = _displays.getIndex(display);
    if (now < 0) return;
    _displays.erase(now);
    // A shown entry after the removed one shifts down one place. If 3 is shown and 1 is removed, 2
    // becomes the shown index.
    if (_displayIndex > int(now)) --_displayIndex;
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    // An index past the end changes nothing. Any negative index means that nothing is shown, and
    // without force, choosing the same index again does nothing.
    if (index >= int(_displays.size())) return;
    if (index < 0) index = -1;
    if (!force && index == _displayIndex) return;
    // The displays' onExit and onEnter may drop the bone (and with it this
    // manager) or change the list.
    Hold self(this);
    Bone* bone = _bone;
    Hold keepBone(bone);
    Node* old = getDisplayRenderNode();
    // Only a node that currently hangs under this bone is detached; a node parented elsewhere is
    // left where it is.
    if (old && bone && old->getParent() == bone) old->removeFromParent();
    // The removal's onExit may have shortened the list, so the index is checked again.
    if (index >= int(_displays.size())) index = -1;
    _displayIndex = index;
    Node* now = getDisplayRenderNode();
    // The bone is read again after the old node's onExit.
    bone = _bone;
    // Only a parentless node is added, so a node already placed elsewhere is not moved.
    if (now && bone && now->getParent() == nullptr) bone->addChild(now);
}

Node* DisplayManager::getDisplayRenderNode() const {
    // Any index outside the list, including -1, gives null, which the measures above turn into
    // zero and the hit test into false.
    if (_displayIndex < 0 || _displayIndex >= int(_displays.size())) return nullptr;
    return _displays.at(_displayIndex)->getDisplay();
}

ColliderDetector* ColliderDetector::create() { return autoreleased(new ColliderDetector()); }

ColliderDetector* ColliderDetector::create(Bone* bone) {
    ColliderDetector* d = create();
    // The bone is set on the created detector.
    d->setBone(bone);
    return d;
}

} // namespace cocostudio
