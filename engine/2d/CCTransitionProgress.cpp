// Progress wipe transitions: the changing scene drawn once into a render
// texture, shown through a progress timer whose percentage a ProgressFromTo
// moves over the duration.
#include "2d/CCTransitionProgress.h"

#include "2d/CCProgressTimer.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCSprite.h"
#include "actions/CCActionProgressTimer.h"
#include "base/CCDirector.h"
#include "base/CCRefHold.h"
#include "base/lv_autoreleased.h"
#include "math/CCIntConversion.h"

namespace cocos2d {

namespace {

// Every create below goes through this helper. It builds a T, calls its two-argument
// initWithDuration only if the allocation succeeded, and passes the object and that outcome to
// autoreleased_if.
template <class T>
T* make(float t, Scene* scene) {
    T* ret = new (std::nothrow) T();
    return autoreleased_if(ret, ret && ret->initWithDuration(t, scene));
}

// A timer over a sprite of the window's size standing for the texture.
ProgressTimer* timerFor(RenderTexture* texture) {
    // The texture's own sprite is used when there is one, otherwise a fresh Sprite. Either way it
    // is sized to the window, so the timer covers the whole screen.
    Sprite* sprite = texture && texture->getSprite() ? texture->getSprite() : Sprite::create();
    if (!sprite) return nullptr;
    Size s = Director::getInstance()->getWinSize();
    sprite->setContentSize(s);
    ProgressTimer* node = ProgressTimer::create(sprite);
    if (!node) return nullptr;
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The timer is centred on the window, so a 960x640 window puts it at (480, 320).
    node->setPosition(s.width / 2.0f, s.height / 2.0f);
    return node;
}

ProgressTimer* radialTimer(RenderTexture* texture, bool reverse) {
    ProgressTimer* node = timerFor(texture);
    if (!node) return nullptr;
    node->setType(ProgressTimer::Type::RADIAL);
    // The CCW wipe passes false here and the CW wipe passes true; nothing else differs between
    // them.
    node->setReverseDirection(reverse);
    return node;
}

// A bar growing from `midpoint`, along the axes `rate` names.
ProgressTimer* barTimer(RenderTexture* texture, const Vec2& midpoint, const Vec2& rate) {
    ProgressTimer* node = timerFor(texture);
    if (!node) return nullptr;
    node->setType(ProgressTimer::Type::BAR);
    // The midpoint is where the bar is pinned. The change rate picks which axes grow, 1 for an
    // axis that changes and 0 for one that stays full.
    node->setMidpoint(midpoint);
    node->setBarChangeRate(rate);
    return node;
}

} // namespace

// Each factory only picks the type for make; the behaviour comes from the setupTransition and
// progressTimerNodeWithRenderTexture overrides.
TransitionProgress* TransitionProgress::create(float t, Scene* scene) { return make<TransitionProgress>(t, scene); }
TransitionProgressRadialCCW* TransitionProgressRadialCCW::create(float t, Scene* scene) {
    return make<TransitionProgressRadialCCW>(t, scene);
}
TransitionProgressRadialCW* TransitionProgressRadialCW::create(float t, Scene* scene) {
    return make<TransitionProgressRadialCW>(t, scene);
}
TransitionProgressHorizontal* TransitionProgressHorizontal::create(float t, Scene* scene) {
    return make<TransitionProgressHorizontal>(t, scene);
}
TransitionProgressVertical* TransitionProgressVertical::create(float t, Scene* scene) {
    return make<TransitionProgressVertical>(t, scene);
}
TransitionProgressInOut* TransitionProgressInOut::create(float t, Scene* scene) {
    return make<TransitionProgressInOut>(t, scene);
}
TransitionProgressOutIn* TransitionProgressOutIn::create(float t, Scene* scene) {
    return make<TransitionProgressOutIn>(t, scene);
}

// By default the out-scene is captured and its picture runs from 100 to 0, so it is wiped away.
// The out-in wipe uses this default.
void TransitionProgress::setupTransition() {
    _sceneToBeModified = _outScene;
    _from = 100.0f;
    _to = 0.0f;
}

void TransitionProgressInOut::setupTransition() {
    // The in-out wipe captures the in-scene instead, and its picture grows from 0 to 100.
    _sceneToBeModified = _inScene;
    _from = 0.0f;
    _to = 100.0f;
}

// With no timer, startTransition returns at the null check after the capture and adds no child.
ProgressTimer* TransitionProgress::progressTimerNodeWithRenderTexture(RenderTexture*) { return nullptr; }

void TransitionProgress::startTransition() {
    // This must run first, since the scene to capture and the two percentages are read below.
    setupTransition();
    // A timer left from an earlier start is removed, so only one child carries the tag.
    if (Node* old = getChildByTag(kSceneRadial)) removeChild(old, true);
    Size s = Director::getInstance()->getWinSize();
    RenderTexture* texture = RenderTexture::create(clampToInt32(s.width, 0), clampToInt32(s.height, 0));
    // Without a texture or a scene to draw, nothing is captured and no timer is added.
    if (!texture || !_sceneToBeModified) return;
    // The changing scene is drawn once; the timer shows that picture.
    // The flushes run script, which may start this transition again with
    // other scenes: this node and the scene drawn are held throughout.
    RefHold<TransitionProgress> self(this);
    RefHold<Scene> scene(_sceneToBeModified);
    // The texture is cleared to opaque black, the scene is drawn between begin and end, and the
    // timer then shows that still picture.
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    scene.get()->visit();
    texture->end();
    ProgressTimer* node = progressTimerNodeWithRenderTexture(texture);
    if (!node) return;
    // When the out-scene is captured, hideOutShowIn runs. Otherwise the live in-scene is hidden,
    // so the in-scene is seen only through the growing picture.
    if (_sceneToBeModified == _outScene)
        hideOutShowIn();
    else if (_inScene)
        _inScene->setVisible(false);
    // The start percentage is set before the node is added, so its first frame already matches
    // where ProgressFromTo begins.
    node->setPercentage(_from);
    addChild(node, 2, kSceneRadial);
    runOwned(node, ProgressFromTo::create(_duration, _from, _to));
}

void TransitionProgress::onExit() {
    // The timer is removed before the base onExit, so it does not stay a child once the transition
    // leaves.
    if (Node* old = getChildByTag(kSceneRadial)) removeChild(old, true);
    TransitionScene::onExit();
}

ProgressTimer* TransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return radialTimer(texture, false);
}

ProgressTimer* TransitionProgressRadialCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return radialTimer(texture, true);
}

ProgressTimer* TransitionProgressHorizontal::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // Only x changes, with the bar pinned at x = 1.
    return barTimer(texture, Vec2(1.0f, 0.0f), Vec2(1.0f, 0.0f));
}

ProgressTimer* TransitionProgressVertical::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // Only y changes, with the bar pinned at y = 0.
    return barTimer(texture, Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f));
}

// In-out and out-in grow and shrink the same centred bar; what differs is
// the scene drawn and the direction (setupTransition).
ProgressTimer* TransitionProgressInOut::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return barTimer(texture, Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f));
}

ProgressTimer* TransitionProgressOutIn::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return barTimer(texture, Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f));
}

TransitionProgress::~TransitionProgress() {}
TransitionProgressRadialCCW::~TransitionProgressRadialCCW() {}
TransitionProgressRadialCW::~TransitionProgressRadialCW() {}
TransitionProgressHorizontal::~TransitionProgressHorizontal() {}
TransitionProgressVertical::~TransitionProgressVertical() {}
TransitionProgressInOut::~TransitionProgressInOut() {}
TransitionProgressOutIn::~TransitionProgressOutIn() {}

} // namespace cocos2d
