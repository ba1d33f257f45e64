#pragma once
// The director: owns the frame loop, the scheduler, the view and the scene stack.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "base/CCRef.h"
#include "base/ccTypes.h"
#include "platform/CCPlatformMacros.h"
#include "math/CCGeometry.h"
#include "math/Mat4.h"

namespace cocos2d {

// The director's three matrix stacks.
enum class MATRIX_STACK_TYPE { MATRIX_STACK_MODELVIEW, MATRIX_STACK_PROJECTION, MATRIX_STACK_TEXTURE };

class Scheduler;
class SchedulerFrameRunner;
class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Renderer;
class TextureCache;
class Console;
class Node;

// What the director needs of scenes. The node classes install an
// implementation; until then scenes are only kept as pointers.
class DirectorSceneHooks {
public:
    virtual ~DirectorSceneHooks() {}
    virtual void retainScene(Scene* scene) = 0;
    virtual void releaseScene(Scene* scene) = 0;
    virtual void onEnter(Scene* scene) = 0;
    virtual void onEnterTransitionDidFinish(Scene* scene) = 0;
    virtual void onExitTransitionDidStart(Scene* scene) = 0;
    virtual void onExit(Scene* scene) = 0;
    virtual void cleanup(Scene* scene) = 0;
    // Draws the scene (called between the view's clear and swap).
    virtual void render(Scene* scene) = 0;
    // True when the scene is a transition (the outgoing scene then gets no exit calls).
    virtual bool isTransition(Scene* scene) { return false; }
    // True when the scene has entered already (a transition's in-scene).
    virtual bool isRunning(Scene* scene) { return true; }
    // True when the transition leads from the scene (its out-scene, or its in-scene when that runs
    // already): the scene then leaves with the transition, not when the transition comes.
    virtual bool leadsFrom(Scene* transition, Scene* scene) { return true; }
};

class Director : public Ref {
public:
    // The projection set up for the window: orthographic (2D), a perspective
    // looking at the window's centre (3D), or whatever a game loads (custom).
    enum class Projection { _2D, _3D, CUSTOM, DEFAULT = _3D };

    static Director* getInstance();
    // Ends the director at once (purge, then the instance is deleted).
    static void destroyInstance();

    Director();
    ~Director() override;
    // Back to the defaults of the configuration and fresh matrix stacks;
    // scenes and services stay.
    bool init();

    // --- services
    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    // Retained while set, so a replaced one never dangles.
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher);
    Renderer* getRenderer() const { return _renderer; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    TextureCache* getTextureCache() const { return _textureCache; }
    // Retains the new cache, releases the old one.
    void setTextureCache(TextureCache* cache);
    // The text console (made on first use; it listens only when asked to).
    Console* getConsole();
    // A node drawn over every scene (retained; may be null).
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);
    // Drops what the caches can make again (the full-path cache of files).
    void purgeCachedData();

    // --- view (retained)
    GLView* getOpenGLView() const { return _openGLView; }
    void setOpenGLView(GLView* view);
    // The colour the view clears every frame to (kept for a view set later).
    void setClearColor(const Color4F& color);
    const Color4F& getClearColor() const { return _clearColor; }
    void setAlphaBlending(bool on) { _alphaBlending = on; }
    bool isAlphaBlending() const { return _alphaBlending; }
    void setDepthTest(bool on) { _depthTest = on; }
    bool isDepthTest() const { return _depthTest; }
    // The projection matrix for the window's design size (the view's
    // viewport too); CUSTOM leaves the projection stack alone.
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    // The viewport covering the design size.
    void setViewport();
    // Blending on, depth test off, the projection again.
    void setGLDefaultValues();
    // Frame rate, statistics and projection from the configuration.
    void setDefaultValues();
    // Distance of the eye from the window plane in the 3D projection.
    float getZEye() const;

    // --- timing
    virtual void setAnimationInterval(double interval);
    double getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // A positive value makes every frame advance by exactly that much
    // (tests and headless runs); 0 measures the wall clock.
    void setFixedDeltaTime(float dt) { _fixedDeltaTime = dt; }
    float getFixedDeltaTime() const { return _fixedDeltaTime; }
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    // Frames per second of the last frame (0 before the first timed one).
    float getFrameRate() const { return _frameRate; }

    // --- frame loop
    // One frame: a pending end or restart first, then (when animating and
    // not paused) the scheduler tick and the scene change, then drawing,
    // then the autorelease pool is drained.
    // A call made while a frame is running (from a callback) does nothing:
    // frames never nest.
    void mainLoop();
    // Draws one frame: timers, the scene change, the view (ignored while a
    // frame is running, like mainLoop).
    void drawScene();
    // Ends the director at the start of the next frame.
    void end();
    bool isEndPending() const { return _purgeDirectorInNextLoop; }
    // Restarts at the start of the next frame: everything is reset and the
    // script engine receives the restart event. The reset gives the next
    // game what a first start gives: no scene, schedule, action or listener
    // of the old one, the director's own scheduler (time scale 1, nothing
    // paused) and dispatcher (enabled), the view as its window was made, the
    // director's and the file utilities' settings as at the start. A restart
    // or an end the old game asks for while it is torn down is dropped.
    void restart();
    bool isRestartPending() const { return _restartDirectorInNextLoop; }
    // True after end() took effect.
    bool isPurged() const { return _purged; }
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    virtual void stopAnimation();
    virtual void startAnimation();
    bool isAnimating() const { return !_invalid; }

    // Called on a reset (restart or end), in the order added, after the
    // scenes and schedules are dropped; later subsystems purge their caches here.
    void addResetListener(const std::string& key, const std::function<void()>& listener);
    // Adds the listener unless one is kept under the key already (for
    // settings that put themselves back at a restart once first changed).
    void addResetListenerOnce(const std::string& key, const std::function<void()>& listener);
    void removeResetListener(const std::string& key);

    // --- scenes
    void setSceneHooks(DirectorSceneHooks* hooks) { _sceneHooks = hooks; }
    // Null runs the scheduler's update directly.
    void setSchedulerFrameRunner(SchedulerFrameRunner* runner) { _frameRunner = runner; }
    SchedulerFrameRunner* getSchedulerFrameRunner() const { return _frameRunner; }
    DirectorSceneHooks* getSceneHooks() const { return _sceneHooks; }
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }
    // While the running scene's exit handlers run at a scene change, the
    // scene replacing it (the running scene from the end of the change);
    // null at other times. A transition made then leads from that scene.
    Scene* getIncomingScene() const { return _incomingScene; }
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    size_t getSceneCount() const { return _scenesStack.size(); }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // A transition's hand-over at its end: `transition` gives its place to
    // `scene` (as replaceScene would) when it is the running scene and still
    // the last one the game asked for: nothing replaced it, was pushed over
    // it or popped it since. Otherwise nothing changes and false: the game's
    // request stands, and the transition is cut short when it leaves.
    bool handOverScene(Scene* transition, Scene* scene);
    // True while the hand-over `transition` made stands: no scene was asked
    // for after it (the transition then lets its in-scene finish entering
    // when it leaves; otherwise the in-scene leaves with it).
    bool isHandOverStanding(const Scene* transition) const {
        return transition && transition == _handOverFrom;
    }

    // --- sizes
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float scaleFactor) { _contentScaleFactor = scaleFactor; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // Window size used when there is no view.
    static const Size DEFAULT_WIN_SIZE;

    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }

    // --- points between the window (origin top left) and the GL plane
    // (origin bottom left), in design units
    Vec2 convertToGL(const Vec2& uiPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // --- matrix stacks: each starts as one identity matrix. An unknown
    // stack type is ignored (getMatrix gives the identity); popping the last
    // matrix of a stack leaves it in place.
    void initMatrixStack();
    void resetMatrixStack();
    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    size_t getMatrixStackDepth(MATRIX_STACK_TYPE type) const;

protected:
    Color4F _clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    void calculateDeltaTime();
    std::vector<Mat4>* stackOf(MATRIX_STACK_TYPE type);
    void setNextScene();
    // Forgets the hand-over (a request of the game came after it, or its
    // transition left).
    void dropHandOver();
    void reset();
    void purgeDirector();
    void restartDirector();

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    // The scheduler and dispatcher made with the director (retained): a
    // restart puts them back in place of any a game set.
    Scheduler* _startScheduler = nullptr;
    EventDispatcher* _startEventDispatcher = nullptr;
    Renderer* _renderer;
    // The renderer made with the director (setRenderer may point elsewhere).
    std::unique_ptr<Renderer> _ownRenderer;
    TextureCache* _textureCache;
    Console* _console = nullptr;
    GLView* _openGLView;

    double _animationInterval;
    float _fixedDeltaTime;
    float _deltaTime;
    float _secondsPerFrame;
    bool _nextDeltaTimeZero;
    float _frameRate;
    bool _inFrame;
    unsigned int _totalFrames;
    std::chrono::steady_clock::time_point _lastUpdate;

    bool _paused;
    bool _invalid;
    bool _purgeDirectorInNextLoop;
    bool _restartDirectorInNextLoop;
    bool _purged;
    float _contentScaleFactor;
    bool _displayStats;
    bool _alphaBlending;
    bool _depthTest;
    Projection _projection;
    Node* _notificationNode;
    std::vector<Mat4> _modelViewMatrixStack;
    std::vector<Mat4> _projectionMatrixStack;
    std::vector<Mat4> _textureMatrixStack;

    DirectorSceneHooks* _sceneHooks;
    SchedulerFrameRunner* _frameRunner = nullptr;
    Scene* _runningScene;
    Scene* _nextScene;
    bool _sendCleanupToScene;
    std::vector<Scene*> _scenesStack;
    Scene* _incomingScene = nullptr;  // held by the change that sets it
    // The last hand-over while it stands (both retained).
    Scene* _handOverFrom = nullptr;
    Scene* _handOverTo = nullptr;

    std::vector<std::pair<std::string, std::function<void()>>> _resetListeners;
};

} // namespace cocos2d
