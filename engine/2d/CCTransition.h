#pragma once
// Scene transitions: a scene that leads, over its duration, from the scene
// running when it was made (the out-scene) to the scene it was given (the
// in-scene). Run through Director::replaceScene, it sends the out-scene
// onExitTransitionDidStart and the in-scene onEnter when it enters, runs its
// actions on the two scenes (and on helper nodes of its own) through the
// action manager frame by frame, and after its duration puts the in-scene in
// place and has the director replace it with the in-scene; when it leaves,
// the out-scene gets onExit and the in-scene onEnterTransitionDidFinish. A
// scene the game asks for before that hand-over is made, or after it before
// the in-scene runs, comes instead: the in-scene then leaves with the
// transition (onExitTransitionDidStart, onExit).
// Both scenes are retained while the transition holds them.
#include <vector>
#include "base/lv_core_forward.h"
#include "2d/CCScene.h"
#include "2d/CCNode.h"

namespace cocos2d {

class ActionInterval;
class NodeGrid;

class TransitionScene : public Scene {
public:
    enum class Orientation { LEFT_OVER = 0, RIGHT_OVER = 1, UP_OVER = 0, DOWN_OVER = 1 };

    static TransitionScene* create(float duration, Scene* scene);
    TransitionScene() {}
    ~TransitionScene() override;

    // Takes the in-scene (retained) and the director's running scene as the
    // out-scene (the scene replacing it when made in its exit handlers; a
    // new empty scene when none runs, or when the in-scene is the running
    // one). A null scene, the transition itself, or a transition
    // that is running refuse (false). A duration that is not a number or is
    // negative counts as 0.
    virtual bool initWithDuration(float duration, Scene* scene);

    // Once started: puts both scenes back to their plain state (in shown,
    // out hidden) and, when this transition is the director's running scene
    // and still the last scene the game asked for, has the director replace
    // it with the in-scene (Director::handOverScene). Before: nothing.
    void finish();
    // Shows the in-scene and hides the out-scene.
    void hideOutShowIn();

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // True once finish() handed the in-scene to the director.
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws the two scenes, the in-scene over the out-scene or under it.
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;

protected:
    // Which scene is drawn on top (subclasses change it).
    virtual void sceneOrder() { _isInSceneOnTop = true; }
    // Starts the transition's own effect (the scenes have entered).
    virtual void startTransition() {}
    // Whether draw() shows the scenes themselves (false when helper nodes
    // stand for them).
    virtual bool drawsScenes() const { return true; }
    // Whether the effect scales or turns the scenes about their anchor
    // points, the centres of scenes of the window's size. A scene of no size
    // (made with `new` and no init) has its anchor at its bottom-left corner:
    // the transition says so in the log, once per kind of transition.
    virtual bool movesScenesAboutCentres() const { return false; }
    void sayIfScenesHaveNoSize();

    // Runs an action the transition owns on a node: stopped when the
    // transition ends or goes. A null action or node is ignored.
    void runOwned(Node* target, Action* action);
    void stopOwned(bool includeSelf);
    // A node grid drawn as a child of the transition that shows `target`
    // through its grid (the in- or out-scene); the scene itself is hidden
    // from the transition's own drawing while the proxy shows it.
    NodeGrid* makeGridProxy(Scene* target);
    void resetScene(Scene* scene, bool visible);

    Scene* _inScene{nullptr};   // retained
    Scene* _outScene{nullptr};  // retained
    float _duration{0.0f};
    bool _isInSceneOnTop{false};
    bool _isSendCleanupToScene{false};
    bool _started{false};
    bool _finished{false};
    // Whether the out-scene was shown when the transition began: the
    // transition hides it, and a scene that comes back later (a pushed
    // scene popped again) must look as it did.
    bool _outSceneWasVisible{true};
    NodeGrid* _gridProxy{nullptr};  // a child while the effect runs
    std::vector<std::pair<Node*, Action*>> _owned;  // both retained
};

class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create(float duration, Scene* scene, Orientation orientation);
    TransitionSceneOriented() {}
    ~TransitionSceneOriented() override;
    // (The flips turn the scenes about their anchor points.)
    bool movesScenesAboutCentres() const override { return true; }
    virtual bool initWithDuration(float duration, Scene* scene, Orientation orientation);
    using TransitionScene::initWithDuration;
    Orientation getOrientation() const { return _orientation; }

protected:
    // The flips: an orbit camera turns the out-scene edge-on, then the
    // in-scene from its edge to the front (the zooming ones shrink to half
    // on the way out and grow back on the way in). The angles X are the
    // orbits' (0 about the vertical axis, 90 about the horizontal one);
    // `positive` orbits from 0 towards 90.
    void startFlip(float outAngleX, float inAngleX, bool positive, bool zoom);
    Orientation _orientation{Orientation::LEFT_OVER};
};

// Interface of the transitions that ease their inner action.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() {}
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

// Zooms and turns the out-scene away, then the in-scene in.
class TransitionRotoZoom : public TransitionScene {
public:
    static TransitionRotoZoom* create(float duration, Scene* scene);
    TransitionRotoZoom() {}
    ~TransitionRotoZoom() override;

protected:
    void startTransition() override;
    bool movesScenesAboutCentres() const override { return true; }
};

// The out-scene shrinks and jumps away, the in-scene jumps in and grows.
class TransitionJumpZoom : public TransitionScene {
public:
    static TransitionJumpZoom* create(float duration, Scene* scene);
    TransitionJumpZoom() {}
    ~TransitionJumpZoom() override;

protected:
    void startTransition() override;
    bool movesScenesAboutCentres() const override { return true; }
};

// The in-scene moves in from the left over the out-scene.
class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
    TransitionMoveInL() {}
    ~TransitionMoveInL() override;
    // The move of the in-scene to its place.
    virtual ActionInterval* action();
    // Eases out (rate 2).
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    // Where the in-scene starts.
    virtual void initScenes();
    void startTransition() override;
};

class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);
    TransitionMoveInR() {}
    ~TransitionMoveInR() override;

protected:
    void initScenes() override;
};

class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);
    TransitionMoveInT() {}
    ~TransitionMoveInT() override;

protected:
    void initScenes() override;
};

class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);
    TransitionMoveInB() {}
    ~TransitionMoveInB() override;

protected:
    void initScenes() override;
};

// Both scenes slide: the in-scene in from the left, pushing the out-scene.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);
    TransitionSlideInL() {}
    ~TransitionSlideInL() override;
    // The move both scenes make.
    virtual ActionInterval* action();
    // Eases out (rate 2).
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    virtual void initScenes();
    void startTransition() override;
};

class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);
    TransitionSlideInR() {}
    ~TransitionSlideInR() override;
    ActionInterval* action() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = true; }
    void initScenes() override;
};

class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create(float duration, Scene* scene);
    TransitionSlideInB() {}
    ~TransitionSlideInB() override;
    ActionInterval* action() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = true; }
    void initScenes() override;
};

class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);
    TransitionSlideInT() {}
    ~TransitionSlideInT() override;
    ActionInterval* action() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void initScenes() override;
};

// The out-scene shrinks away while the in-scene grows.
class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionShrinkGrow* create(float duration, Scene* scene);
    TransitionShrinkGrow() {}
    ~TransitionShrinkGrow() override;
    // Eases out (rate 2).
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void startTransition() override;
    bool movesScenesAboutCentres() const override { return true; }
};

// Flips: the out-scene turns edge-on in the first half (about the vertical
// axis for X, the horizontal one for Y, a diagonal for angular), the
// in-scene turns in from its edge in the second half, both drawn in
// perspective. X and angular flips are RIGHT_OVER unless told, Y flips
// UP_OVER; the other orientation turns the other way round. The zooming
// flips also shrink the scenes to half while they turn.
class TransitionFlipX : public TransitionSceneOriented {
public:
    static TransitionFlipX* create(float duration, Scene* scene, Orientation o);
    static TransitionFlipX* create(float duration, Scene* scene);
    TransitionFlipX() {}
    ~TransitionFlipX() override;

protected:
    void startTransition() override;
};

class TransitionFlipY : public TransitionSceneOriented {
public:
    static TransitionFlipY* create(float duration, Scene* scene, Orientation o);
    static TransitionFlipY* create(float duration, Scene* scene);
    TransitionFlipY() {}
    ~TransitionFlipY() override;

protected:
    void startTransition() override;
};

class TransitionFlipAngular : public TransitionSceneOriented {
public:
    static TransitionFlipAngular* create(float duration, Scene* scene, Orientation o);
    static TransitionFlipAngular* create(float duration, Scene* scene);
    TransitionFlipAngular() {}
    ~TransitionFlipAngular() override;

protected:
    void startTransition() override;
};

class TransitionZoomFlipX : public TransitionSceneOriented {
public:
    static TransitionZoomFlipX* create(float duration, Scene* scene, Orientation o);
    static TransitionZoomFlipX* create(float duration, Scene* scene);
    TransitionZoomFlipX() {}
    ~TransitionZoomFlipX() override;

protected:
    void startTransition() override;
};

class TransitionZoomFlipY : public TransitionSceneOriented {
public:
    static TransitionZoomFlipY* create(float duration, Scene* scene, Orientation o);
    static TransitionZoomFlipY* create(float duration, Scene* scene);
    TransitionZoomFlipY() {}
    ~TransitionZoomFlipY() override;

protected:
    void startTransition() override;
};

class TransitionZoomFlipAngular : public TransitionSceneOriented {
public:
    static TransitionZoomFlipAngular* create(float duration, Scene* scene, Orientation o);
    static TransitionZoomFlipAngular* create(float duration, Scene* scene);
    TransitionZoomFlipAngular() {}
    ~TransitionZoomFlipAngular() override;

protected:
    void startTransition() override;
};

// A colour layer over both scenes fades in during the first half; then the
// in-scene shows and the layer fades out.
class TransitionFade : public TransitionScene {
public:
    // The colour layer's tag among the transition's children.
    static const int kSceneFade = 0x0FADEFAD;
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);
    TransitionFade() {}
    ~TransitionFade() override;
    // Black when no colour is given.
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override;
    const Color3B& getColor() const { return _color; }

protected:
    void startTransition() override;
    Color3B _color{Color3B(0, 0, 0)};
};

// The out-scene fades out over the in-scene: both are drawn once, as the
// transition starts, into render textures (under a node tagged kSceneFade,
// a child of the transition) that cover the window, and the out-scene's
// picture (its texture's sprite) fades over the in-scene's: the two blend.
class TransitionCrossFade : public TransitionScene {
public:
    static const int kSceneFade = 0x0FADEFAD;
    static TransitionCrossFade* create(float duration, Scene* scene);
    TransitionCrossFade() {}
    ~TransitionCrossFade() override;

protected:
    void startTransition() override;
    bool drawsScenes() const override { return false; }
};

// The out-scene's tiles turn off in random order, showing the in-scene.
class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionTurnOffTiles* create(float duration, Scene* scene);
    TransitionTurnOffTiles() {}
    ~TransitionTurnOffTiles() override;
    // No easing: the action as it is.
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startTransition() override;
};

// The out-scene splits into columns that move away; then the in-scene's
// columns move in.
class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSplitCols* create(float duration, Scene* scene);
    TransitionSplitCols() {}
    ~TransitionSplitCols() override;
    // The split of half the duration.
    virtual ActionInterval* action();
    // Eases in and out (rate 3).
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void startTransition() override;
    void switchTargetToInscene();
};

class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float duration, Scene* scene);
    TransitionSplitRows() {}
    ~TransitionSplitRows() override;
    ActionInterval* action() override;
};

// The out-scene's tiles fade away from the bottom-left corner to the
// top-right one (the subclasses: other directions), showing the in-scene.
class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeTR* create(float duration, Scene* scene);
    TransitionFadeTR() {}
    ~TransitionFadeTR() override;
    // The tile fade over a grid of the given size.
    virtual ActionInterval* actionWithSize(const Size& size);
    // No easing: the action as it is.
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startTransition() override;
};

class TransitionFadeBL : public TransitionFadeTR {
public:
    static TransitionFadeBL* create(float duration, Scene* scene);
    TransitionFadeBL() {}
    ~TransitionFadeBL() override;
    ActionInterval* actionWithSize(const Size& size) override;
};

class TransitionFadeUp : public TransitionFadeTR {
public:
    static TransitionFadeUp* create(float duration, Scene* scene);
    TransitionFadeUp() {}
    ~TransitionFadeUp() override;
    ActionInterval* actionWithSize(const Size& size) override;
};

class TransitionFadeDown : public TransitionFadeTR {
public:
    static TransitionFadeDown* create(float duration, Scene* scene);
    TransitionFadeDown() {}
    ~TransitionFadeDown() override;
    ActionInterval* actionWithSize(const Size& size) override;
};

} // namespace cocos2d
