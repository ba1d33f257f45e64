// Scene transitions: the base's scene hand-over and the effects of the
// transitions made of movement, scale, turn, fade and tile actions. Every
// effect is an action the transition owns (see runOwned): ending or dropping
// the transition stops them, so nothing steps for a transition that is gone.
#include "2d/CCTransition.h"

#include <algorithm>
#include <cmath>

#include "2d/CCActionManager.h"
#include "2d/CCLayer.h"
#include "2d/CCNodeGrid.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCSprite.h"
#include "actions/CCActionCamera.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionGrid.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTiledGrid.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCRefHold.h"
#include "base/lv_class_name.h"
#include "base/lv_near_names.h"
#include "math/CCIntConversion.h"

namespace cocos2d {

namespace {

// The slide transitions stop this far short of the window's edge.
const float kSlideAdjust = 0.5f;

Size winSize() { return Director::getInstance()->getWinSize(); }

// A sequence of the actions that exist (null when none does).
ActionInterval* sequenceOf(std::initializer_list<FiniteTimeAction*> list) {
    Vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* a : list)
        if (a) actions.pushBack(a);
    if (actions.empty()) return nullptr;
    if (actions.size() == 1) {
        auto* only = dynamic_cast<ActionInterval*>(actions.at(0));
        if (only) return only;
    }
    return Sequence::create(actions);
}

ActionInterval* spawnOf(FiniteTimeAction* a, FiniteTimeAction* b) {
    if (!a || !b) return dynamic_cast<ActionInterval*>(a ? a : b);
    return Spawn::createWithTwoActions(a, b);
}

// A grid of about 12 tiles high, as wide as the window's aspect makes it.
Size tileGridSize() {
    Size s = winSize();
    float aspect = s.height > 0 ? s.width / s.height : 1.0f;
    float x = std::floor(12.0f * aspect);
    if (!(x >= 1.0f)) x = 1.0f;
    if (x > 64.0f) x = 64.0f;
    return Size(x, 12.0f);
}

template <class T, class... A>
T* make(A... args) {
    T* ret = new (std::nothrow) T();
    if (ret && ret->initWithDuration(args...)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

} // namespace

// --- TransitionScene

TransitionScene* TransitionScene::create(float t, Scene* scene) { return make<TransitionScene>(t, scene); }

TransitionScene::~TransitionScene() {
    stopOwned(true);
    if (_gridProxy) _gridProxy->release();
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    if (!scene || scene == this || _started) return false;
    if (!Scene::init()) return false;
    _duration = (t >= 0.0f) ? t : 0.0f;  // NaN and negative: at once
    // The scene on show when this one comes: the running scene, or the one
    // replacing it when made in the running scene's exit handlers.
    Director* director = Director::getInstance();
    Scene* out = director->getIncomingScene() ? director->getIncomingScene() : director->getRunningScene();
    if (!out || out == scene || out == this) out = Scene::create();
    if (!out) return false;
    scene->retain();
    out->retain();
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
    _inScene = scene;
    _outScene = out;
    _finished = false;
    sceneOrder();
    return true;
}

void TransitionScene::resetScene(Scene* scene, bool visible) {
    if (!scene) return;
    scene->setVisible(visible);
    scene->setPosition(0.0f, 0.0f);
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
    scene->setAdditionalTransform(nullptr);
}

void TransitionScene::finish() {
    // A transition that has not started leaves the scenes alone (its
    // out-scene may be the one the director runs).
    if (!_started) return;
    // Handlers of the scenes may drop the last other reference to us.
    retain();
    // The scenes' effects end here; the transition's own timing (which may
    // be what called us) ends by itself.
    stopOwned(false);
    resetScene(_inScene, true);
    resetScene(_outScene, false);
    Director* director = Director::getInstance();
    if (_inScene && !_finished) {
        // Whether the director cleans up scenes it replaces (a push does not).
        bool sendCleanup = director->isSendCleanupToScene();
        // Only while this is still the scene the game last asked for: a
        // scene asked for since (in this frame or before it) comes instead.
        if (director->handOverScene(this, _inScene)) {
            _finished = true;
            _isSendCleanupToScene = sendCleanup;
        }
    }
    release();
}

void TransitionScene::hideOutShowIn() {
    if (_inScene) _inScene->setVisible(true);
    if (_outScene) _outScene->setVisible(false);
}

void TransitionScene::runOwned(Node* target, Action* action) {
    if (!target || !action) return;
    // The transition's own actions do not keep it alive (that would be a
    // cycle): they go with it.
    if (target != this) target->retain();
    action->retain();
    _owned.emplace_back(target, action);
    target->runAction(action);
}

void TransitionScene::stopOwned(bool includeSelf) {
    std::vector<std::pair<Node*, Action*>> owned;
    std::vector<std::pair<Node*, Action*>> kept;
    for (auto& p : _owned) (includeSelf || p.first != this ? owned : kept).push_back(p);
    _owned.swap(kept);
    for (auto& p : owned) p.first->stopAction(p.second);
    for (auto& p : owned) {
        p.second->release();
        if (p.first != this) p.first->release();
    }
}

NodeGrid* TransitionScene::makeGridProxy(Scene* target) {
    if (!_gridProxy) {
        _gridProxy = NodeGrid::create();
        if (!_gridProxy) return nullptr;
        _gridProxy->retain();
    }
    _gridProxy->setTarget(target);
    if (!_gridProxy->getParent()) addChild(_gridProxy);
    return _gridProxy;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Only a transition the director runs (one without a parent) leads from
    // scene to scene; added to a node it is a plain node and leaves the
    // scenes alone.
    if (_started || !_inScene || !_outScene || getParent()) return;
    _started = true;
    _finished = false;
    // Handlers of the scenes run script that may drop the last other
    // reference to the transition or change its scenes.
    retain();
    Scene* out = _outScene;
    Scene* in = _inScene;
    out->retain();
    in->retain();
    _outSceneWasVisible = out->isVisible();
    // The out-scene is leaving but does not get onExit before the end; the
    // in-scene enters now and finishes entering at the end. An out-scene
    // that left already (the transition is shown again, popped back to)
    // only shows.
    if (out->isRunning()) out->onExitTransitionDidStart();
    if (!in->isRunning()) in->onEnter();
    if (_started && _inScene == in && _outScene == out) {
        if (movesScenesAboutCentres()) sayIfScenesHaveNoSize();
        startTransition();
        // The hand-over comes after the duration, whatever the effects do.
        auto* delay = DelayTime::create(_duration);
        auto* done = CallFunc::create([this]() { finish(); });
        runOwned(this, sequenceOf({delay, done}));
    }
    in->release();
    out->release();
    release();
}

void TransitionScene::sayIfScenesHaveNoSize() {
    for (Scene* scene : {_outScene, _inScene}) {
        if (!scene) continue;
        const Size& size = scene->getContentSize();
        if (size.width > 0 && size.height > 0) continue;
        const std::string name = scriptClassName(typeid(*this));
        if (!firstReportOfName("transition of a scene of no size", "", name)) return;
        log("%s is given a scene of size %g x %g (%s): it scales and turns the scene about its anchor point, "
            "which is then its bottom-left corner, not the window's centre. new cc.Scene() makes a scene of no "
            "size; cc.Scene.create() (or init() on it) gives it the window's size",
            name.c_str(), double(size.width), double(size.height), scene->getDescription().c_str());
        return;
    }
}

void TransitionScene::onExit() {
    // The in-scene finishes entering only when the hand-over stands: a scene
    // the game asked for after it comes instead, and the in-scene leaves.
    // Read before any handler runs (they may ask for scenes too).
    bool handedOver = _finished && Director::getInstance()->isHandOverStanding(this);
    Scene::onExit();
    if (!_started) return;
    _started = false;
    retain();
    stopOwned(true);
    if (_gridProxy) {
        _gridProxy->setGrid(nullptr);
        _gridProxy->setTarget(nullptr);
        if (_gridProxy->getParent() == this) removeChild(_gridProxy, true);
    }
    Scene* out = _outScene;
    Scene* in = _inScene;
    if (out) out->retain();
    if (in) in->retain();
    if (out && out->isRunning()) out->onExit();
    // Nothing draws the out-scene through us any more, whether the hand-over
    // happened or was cut short: it gets back the look it had, in case it
    // runs again (a pushed scene popped later).
    if (out) resetScene(out, _outSceneWasVisible);
    if (in) {
        if (handedOver) {
            // The director runs the in-scene from now on.
            in->onEnterTransitionDidFinish();
        } else if (in->isRunning()) {
            // Ended before its time (another scene came, or a reset): the
            // in-scene leaves again; the director enters it anew if it is
            // the scene that comes.
            resetScene(in, true);
            in->onExitTransitionDidStart();
            in->onExit();
        }
    }
    if (in) in->release();
    if (out) out->release();
    release();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // A transition cut short was replaced with cleanup: the out-scene goes too.
    if (_outScene && !getParent() && (_isSendCleanupToScene || !_finished)) _outScene->cleanup();
}

// The transitions whose scenes are being drawn: a transition drawn again
// from inside its own scenes (one added as a child of its out-scene) draws
// no scenes that time, or the drawing would never end.
static std::vector<const TransitionScene*> s_drawing;

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, unsigned int flags) {
    Scene::draw(renderer, transform, flags);
    if (!drawsScenes()) return;
    if (std::find(s_drawing.begin(), s_drawing.end(), this) != s_drawing.end()) return;
    s_drawing.push_back(this);
    // The first scene's walk can run script (a flush of the renderer), which
    // may start the transition again with other scenes or drop this one:
    // both scenes and this node are held until the second has been drawn.
    RefHold<TransitionScene> self(this);
    RefHold<Scene> first(_isInSceneOnTop ? _outScene : _inScene);
    RefHold<Scene> second(_isInSceneOnTop ? _inScene : _outScene);
    RefHold<Node> shown(_gridProxy && _gridProxy->getParent() == this ? _gridProxy->getTarget() : nullptr);
    if (first.get() && first.get() != shown.get()) first.get()->visit(renderer, transform, flags);
    if (second.get() && second.get() != shown.get()) second.get()->visit(renderer, transform, flags);
    s_drawing.pop_back();
}

// --- TransitionSceneOriented

TransitionSceneOriented* TransitionSceneOriented::create(float t, Scene* scene, Orientation orientation) {
    return make<TransitionSceneOriented>(t, scene, orientation);
}

bool TransitionSceneOriented::initWithDuration(float t, Scene* scene, Orientation orientation) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _orientation = orientation;
    return true;
}

void TransitionSceneOriented::startFlip(float outAngleX, float inAngleX, bool positive, bool zoom) {
    float half = _duration / 2.0f;
    // The out-scene is orbited from the front to the edge (0 to 90 degrees),
    // the in-scene from the other edge to the front (270 to 360), or the
    // other way round (0 to -90, 90 to 0).
    float delta = positive ? 90.0f : -90.0f;
    float inStart = positive ? 270.0f : 90.0f;
    _inScene->setVisible(false);
    if (zoom) _inScene->setScale(0.5f);
    FiniteTimeAction* inTurn = OrbitCamera::create(half, 1.0f, 0.0f, inStart, delta, inAngleX, 0.0f);
    FiniteTimeAction* outTurn = OrbitCamera::create(half, 1.0f, 0.0f, 0.0f, delta, outAngleX, 0.0f);
    if (zoom) {
        inTurn = spawnOf(inTurn, ScaleTo::create(half, 1.0f));
        outTurn = spawnOf(outTurn, ScaleTo::create(half, 0.5f));
    }
    runOwned(_inScene, sequenceOf({DelayTime::create(half), Show::create(), inTurn}));
    runOwned(_outScene, sequenceOf({outTurn, Hide::create(), DelayTime::create(half)}));
}

// About the vertical axis (angle X 0), the horizontal one (90) or the
// diagonals (45 away, -45 in). RIGHT_OVER turns the X and angular flips
// the positive way, UP_OVER the Y flips; each kind is made with that one.
void TransitionFlipX::startTransition() { startFlip(0.0f, 0.0f, _orientation == Orientation::RIGHT_OVER, false); }
void TransitionFlipY::startTransition() { startFlip(90.0f, 90.0f, _orientation == Orientation::UP_OVER, false); }
void TransitionFlipAngular::startTransition() {
    startFlip(45.0f, -45.0f, _orientation == Orientation::RIGHT_OVER, false);
}
void TransitionZoomFlipX::startTransition() { startFlip(0.0f, 0.0f, _orientation == Orientation::RIGHT_OVER, true); }
void TransitionZoomFlipY::startTransition() { startFlip(90.0f, 90.0f, _orientation == Orientation::UP_OVER, true); }
void TransitionZoomFlipAngular::startTransition() {
    startFlip(45.0f, -45.0f, _orientation == Orientation::RIGHT_OVER, true);
}

#define LV_FLIP_CREATE(Class, byDefault)                                                   \
    Class* Class::create(float t, Scene* scene, Orientation o) { return make<Class>(t, scene, o); } \
    Class* Class::create(float t, Scene* scene) { return make<Class>(t, scene, Orientation::byDefault); } \
    Class::~Class() {}
LV_FLIP_CREATE(TransitionFlipX, RIGHT_OVER)
LV_FLIP_CREATE(TransitionFlipY, UP_OVER)
LV_FLIP_CREATE(TransitionFlipAngular, RIGHT_OVER)
LV_FLIP_CREATE(TransitionZoomFlipX, RIGHT_OVER)
LV_FLIP_CREATE(TransitionZoomFlipY, UP_OVER)
LV_FLIP_CREATE(TransitionZoomFlipAngular, RIGHT_OVER)
#undef LV_FLIP_CREATE

// --- RotoZoom, JumpZoom

TransitionRotoZoom* TransitionRotoZoom::create(float t, Scene* scene) { return make<TransitionRotoZoom>(t, scene); }

void TransitionRotoZoom::startTransition() {
    float half = _duration / 2.0f;
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    runOwned(_outScene, sequenceOf({spawnOf(ScaleTo::create(half, 0.001f), RotateBy::create(half, 720.0f)),
                                    DelayTime::create(half)}));
    runOwned(_inScene, sequenceOf({DelayTime::create(half),
                                   spawnOf(ScaleTo::create(half, 1.0f), RotateBy::create(half, 720.0f))}));
}

TransitionJumpZoom* TransitionJumpZoom::create(float t, Scene* scene) { return make<TransitionJumpZoom>(t, scene); }

void TransitionJumpZoom::startTransition() {
    Size s = winSize();
    float quarter = _duration / 4.0f;
    _inScene->setScale(0.5f);
    _inScene->setPosition(s.width, 0.0f);
    _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    auto jump = [&]() { return JumpBy::create(quarter, Vec2(-s.width, 0.0f), s.width / 4.0f, 2); };
    runOwned(_outScene, sequenceOf({ScaleTo::create(quarter, 0.5f), jump()}));
    runOwned(_inScene, sequenceOf({DelayTime::create(quarter * 2.0f), jump(), ScaleTo::create(quarter, 1.0f)}));
}

// --- MoveIn

TransitionMoveInL* TransitionMoveInL::create(float t, Scene* scene) { return make<TransitionMoveInL>(t, scene); }
TransitionMoveInR* TransitionMoveInR::create(float t, Scene* scene) { return make<TransitionMoveInR>(t, scene); }
TransitionMoveInT* TransitionMoveInT::create(float t, Scene* scene) { return make<TransitionMoveInT>(t, scene); }
TransitionMoveInB* TransitionMoveInB::create(float t, Scene* scene) { return make<TransitionMoveInB>(t, scene); }

ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Vec2(0.0f, 0.0f)); }

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) {
    return action ? EaseOut::create(action, 2.0f) : nullptr;
}

void TransitionMoveInL::initScenes() { _inScene->setPosition(-winSize().width, 0.0f); }
void TransitionMoveInR::initScenes() { _inScene->setPosition(winSize().width, 0.0f); }
void TransitionMoveInT::initScenes() { _inScene->setPosition(0.0f, winSize().height); }
void TransitionMoveInB::initScenes() { _inScene->setPosition(0.0f, -winSize().height); }

void TransitionMoveInL::startTransition() {
    initScenes();
    runOwned(_inScene, easeActionWithAction(action()));
}

// --- SlideIn

TransitionSlideInL* TransitionSlideInL::create(float t, Scene* scene) { return make<TransitionSlideInL>(t, scene); }
TransitionSlideInR* TransitionSlideInR::create(float t, Scene* scene) { return make<TransitionSlideInR>(t, scene); }
TransitionSlideInB* TransitionSlideInB::create(float t, Scene* scene) { return make<TransitionSlideInB>(t, scene); }
TransitionSlideInT* TransitionSlideInT::create(float t, Scene* scene) { return make<TransitionSlideInT>(t, scene); }

ActionInterval* TransitionSlideInL::action() {
    return MoveBy::create(_duration, Vec2(winSize().width - kSlideAdjust, 0.0f));
}
ActionInterval* TransitionSlideInR::action() {
    return MoveBy::create(_duration, Vec2(-(winSize().width - kSlideAdjust), 0.0f));
}
ActionInterval* TransitionSlideInB::action() {
    return MoveBy::create(_duration, Vec2(0.0f, winSize().height - kSlideAdjust));
}
ActionInterval* TransitionSlideInT::action() {
    return MoveBy::create(_duration, Vec2(0.0f, -(winSize().height - kSlideAdjust)));
}

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action) {
    return action ? EaseOut::create(action, 2.0f) : nullptr;
}

void TransitionSlideInL::initScenes() { _inScene->setPosition(-(winSize().width - kSlideAdjust), 0.0f); }
void TransitionSlideInR::initScenes() { _inScene->setPosition(winSize().width - kSlideAdjust, 0.0f); }
void TransitionSlideInB::initScenes() { _inScene->setPosition(0.0f, -(winSize().height - kSlideAdjust)); }
void TransitionSlideInT::initScenes() { _inScene->setPosition(0.0f, winSize().height - kSlideAdjust); }

void TransitionSlideInL::startTransition() {
    initScenes();
    runOwned(_inScene, easeActionWithAction(action()));
    runOwned(_outScene, easeActionWithAction(action()));
}

// --- ShrinkGrow

TransitionShrinkGrow* TransitionShrinkGrow::create(float t, Scene* scene) {
    return make<TransitionShrinkGrow>(t, scene);
}

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    return action ? EaseOut::create(action, 2.0f) : nullptr;
}

void TransitionShrinkGrow::startTransition() {
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    _inScene->setAnchorPoint(Vec2(2.0f / 3.0f, 0.5f));
    _outScene->setAnchorPoint(Vec2(1.0f / 3.0f, 0.5f));
    runOwned(_outScene, easeActionWithAction(ScaleTo::create(_duration, 0.01f)));
    runOwned(_inScene, easeActionWithAction(ScaleTo::create(_duration, 1.0f)));
}

// --- Fade

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    TransitionFade* ret = new (std::nothrow) TransitionFade();
    if (ret && ret->initWithDuration(duration, scene, color)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B(0, 0, 0));
}

bool TransitionFade::initWithDuration(float t, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    _color = color;
    return true;
}

bool TransitionFade::initWithDuration(float t, Scene* scene) { return initWithDuration(t, scene, Color3B(0, 0, 0)); }

void TransitionFade::startTransition() {
    if (Node* old = getChildByTag(kSceneFade)) removeChild(old, true);
    LayerColor* layer = LayerColor::create(Color4B(_color.r, _color.g, _color.b, 0));
    if (!layer) return;
    _inScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    float half = _duration / 2.0f;
    runOwned(layer, sequenceOf({FadeIn::create(half), CallFunc::create([this]() { hideOutShowIn(); }),
                                FadeOut::create(half)}));
}

TransitionFade::~TransitionFade() {}

// --- CrossFade

TransitionCrossFade* TransitionCrossFade::create(float t, Scene* scene) {
    return make<TransitionCrossFade>(t, scene);
}

void TransitionCrossFade::startTransition() {
    if (Node* old = getChildByTag(kSceneFade)) removeChild(old, true);
    Size s = winSize();
    Node* layer = Node::create();
    RenderTexture* inTexture = RenderTexture::create(clampToInt32(s.width, 0), clampToInt32(s.height, 0));
    RenderTexture* outTexture = RenderTexture::create(clampToInt32(s.width, 0), clampToInt32(s.height, 0));
    if (!layer || !inTexture || !outTexture) return;
    // Each scene drawn once into its texture; the textures stand for them.
    // The flushes run script, which may start this transition again with
    // other scenes: the scenes are held and read again after each flush.
    RefHold<TransitionCrossFade> self(this);
    inTexture->beginWithClear(0, 0, 0, 0);
    if (RefHold<Scene> scene(_inScene); scene.get()) scene.get()->visit();
    inTexture->end();
    outTexture->beginWithClear(0, 0, 0, 0);
    if (RefHold<Scene> scene(_outScene); scene.get()) scene.get()->visit();
    outTexture->end();
    // A render texture shows its picture centred on its position: both cover
    // the window, the out-scene's over the in-scene's. The out-scene's
    // picture (the render texture's sprite, which is not in the tree: the
    // texture node runs the fade for it) fades, so that the two blend until
    // only the in-scene's is left.
    for (RenderTexture* texture : {inTexture, outTexture}) {
        texture->setPosition(s.width / 2.0f, s.height / 2.0f);
        texture->setOpacity(255);
        if (Sprite* picture = texture->getSprite()) picture->setOpacity(255);
        layer->addChild(texture);
    }
    addChild(layer, 2, kSceneFade);
    if (Sprite* picture = outTexture->getSprite())
        runOwned(outTexture, TargetedAction::create(picture, FadeTo::create(_duration, 0)));
}

// --- TurnOffTiles

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float t, Scene* scene) {
    return make<TransitionTurnOffTiles>(t, scene);
}

ActionInterval* TransitionTurnOffTiles::easeActionWithAction(ActionInterval* action) { return action; }

void TransitionTurnOffTiles::startTransition() {
    NodeGrid* proxy = makeGridProxy(_outScene);
    if (!proxy) return;
    runOwned(proxy, easeActionWithAction(TurnOffTiles::create(_duration, tileGridSize())));
}

// --- SplitCols, SplitRows

TransitionSplitCols* TransitionSplitCols::create(float t, Scene* scene) { return make<TransitionSplitCols>(t, scene); }
TransitionSplitRows* TransitionSplitRows::create(float t, Scene* scene) { return make<TransitionSplitRows>(t, scene); }

ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2.0f, 3); }
ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2.0f, 3); }

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return action ? EaseInOut::create(action, 3.0f) : nullptr;
}

void TransitionSplitCols::switchTargetToInscene() {
    if (_gridProxy) _gridProxy->setTarget(_inScene);
    hideOutShowIn();
}

void TransitionSplitCols::startTransition() {
    NodeGrid* proxy = makeGridProxy(_outScene);
    if (!proxy) return;
    _inScene->setVisible(false);
    ActionInterval* split = action();
    ActionInterval* back = split ? dynamic_cast<ActionInterval*>(split->reverse()) : nullptr;
    ActionInterval* seq = sequenceOf({split, CallFunc::create([this]() { switchTargetToInscene(); }), back});
    runOwned(proxy, sequenceOf({easeActionWithAction(seq), StopGrid::create()}));
}

// --- FadeTR family

TransitionFadeTR* TransitionFadeTR::create(float t, Scene* scene) { return make<TransitionFadeTR>(t, scene); }
TransitionFadeBL* TransitionFadeBL::create(float t, Scene* scene) { return make<TransitionFadeBL>(t, scene); }
TransitionFadeUp* TransitionFadeUp::create(float t, Scene* scene) { return make<TransitionFadeUp>(t, scene); }
TransitionFadeDown* TransitionFadeDown::create(float t, Scene* scene) { return make<TransitionFadeDown>(t, scene); }

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }
ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(_duration, size); }
ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(_duration, size); }
ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(_duration, size);
}

ActionInterval* TransitionFadeTR::easeActionWithAction(ActionInterval* action) { return action; }

void TransitionFadeTR::startTransition() {
    NodeGrid* proxy = makeGridProxy(_outScene);
    if (!proxy) return;
    runOwned(proxy, sequenceOf({easeActionWithAction(actionWithSize(tileGridSize())), StopGrid::create()}));
}

// --- destructors

TransitionSceneOriented::~TransitionSceneOriented() {}
TransitionRotoZoom::~TransitionRotoZoom() {}
TransitionJumpZoom::~TransitionJumpZoom() {}
TransitionMoveInL::~TransitionMoveInL() {}
TransitionMoveInR::~TransitionMoveInR() {}
TransitionMoveInT::~TransitionMoveInT() {}
TransitionMoveInB::~TransitionMoveInB() {}
TransitionSlideInL::~TransitionSlideInL() {}
TransitionSlideInR::~TransitionSlideInR() {}
TransitionSlideInB::~TransitionSlideInB() {}
TransitionSlideInT::~TransitionSlideInT() {}
TransitionShrinkGrow::~TransitionShrinkGrow() {}
TransitionCrossFade::~TransitionCrossFade() {}
TransitionTurnOffTiles::~TransitionTurnOffTiles() {}
TransitionSplitCols::~TransitionSplitCols() {}
TransitionSplitRows::~TransitionSplitRows() {}
TransitionFadeTR::~TransitionFadeTR() {}
TransitionFadeBL::~TransitionFadeBL() {}
TransitionFadeUp::~TransitionFadeUp() {}
TransitionFadeDown::~TransitionFadeDown() {}

} // namespace cocos2d
