#pragma once
// The director: owns the frame loop, the scheduler, the view and the scene stack.
#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include "base/CCRef.h"
#include "base/ccTypes.h"
#include "platform/CCPlatformMacros.h"
#include "math/CCGeometry.h"

namespace cocos2d {

class Scheduler;
class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Renderer;
class TextureCache;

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
};

class Director : public Ref {
public:
    static Director* getInstance();
    // Ends the director at once (purge, then the instance is deleted).
    static void destroyInstance();

    Director();
    ~Director() override;

    // --- services
    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    // Not owned by the director: their creators keep them alive.
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager) { _actionManager = actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher) { _eventDispatcher = dispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    TextureCache* getTextureCache() const { return _textureCache; }
    // Retains the new cache, releases the old one.
    void setTextureCache(TextureCache* cache);

    // --- view (retained)
    GLView* getOpenGLView() const { return _openGLView; }
    void setOpenGLView(GLView* view);
    // The colour the view clears every frame to (kept for a view set later).
    void setClearColor(const Color4F& color);
    const Color4F& getClearColor() const { return _clearColor; }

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
    float getSecondsPerFrame() const { return _secondsPerFrame; }

    // --- frame loop
    // One frame: a pending end or restart first, then (when animating and
    // not paused) the scheduler tick and the scene change, then drawing,
    // then the autorelease pool is drained.
    void mainLoop();
    // Ends the director at the start of the next frame.
    void end();
    // Restarts at the start of the next frame: everything is reset and the
    // script engine receives the restart event.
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
    void removeResetListener(const std::string& key);

    // --- scenes
    void setSceneHooks(DirectorSceneHooks* hooks) { _sceneHooks = hooks; }
    DirectorSceneHooks* getSceneHooks() const { return _sceneHooks; }
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    size_t getSceneCount() const { return _scenesStack.size(); }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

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

protected:
    Color4F _clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    void calculateDeltaTime();
    void drawScene();
    void setNextScene();
    void reset();
    void purgeDirector();
    void restartDirector();

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    Renderer* _renderer;
    TextureCache* _textureCache;
    GLView* _openGLView;

    double _animationInterval;
    float _fixedDeltaTime;
    float _deltaTime;
    float _secondsPerFrame;
    bool _nextDeltaTimeZero;
    unsigned int _totalFrames;
    std::chrono::steady_clock::time_point _lastUpdate;

    bool _paused;
    bool _invalid;
    bool _purgeDirectorInNextLoop;
    bool _restartDirectorInNextLoop;
    bool _purged;
    float _contentScaleFactor;
    bool _displayStats;

    DirectorSceneHooks* _sceneHooks;
    Scene* _runningScene;
    Scene* _nextScene;
    bool _sendCleanupToScene;
    std::vector<Scene*> _scenesStack;

    std::vector<std::pair<std::string, std::function<void()>>> _resetListeners;
};

} // namespace cocos2d
