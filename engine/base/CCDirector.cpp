#include "base/CCDirector.h"
#include <algorithm>
#include "base/CCAutoreleasePool.h"
#include "base/CCScheduler.h"
#include "base/CCScriptSupport.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "renderer/CCTextureCache.h"

namespace cocos2d {

static Director* s_sharedDirector = nullptr;

const Size Director::DEFAULT_WIN_SIZE(960.0f, 640.0f);

Director* Director::getInstance() {
    if (!s_sharedDirector) s_sharedDirector = new Director();
    return s_sharedDirector;
}

void Director::destroyInstance() {
    Director* d = s_sharedDirector;
    if (!d) return;
    if (!d->_purged) d->purgeDirector();
    s_sharedDirector = nullptr;
    d->release();
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(nullptr),
      _eventDispatcher(nullptr),
      _renderer(nullptr),
      _textureCache(new TextureCache()),
      _openGLView(nullptr),
      _animationInterval(1.0 / 60),
      _fixedDeltaTime(0.0f),
      _deltaTime(0.0f),
      _secondsPerFrame(0.0f),
      _nextDeltaTimeZero(true),
      _totalFrames(0),
      _lastUpdate(std::chrono::steady_clock::now()),
      _paused(false),
      _invalid(false),
      _purgeDirectorInNextLoop(false),
      _restartDirectorInNextLoop(false),
      _purged(false),
      _contentScaleFactor(1.0f),
      _displayStats(false),
      _sceneHooks(nullptr),
      _runningScene(nullptr),
      _nextScene(nullptr),
      _sendCleanupToScene(false) {}

Director::~Director() {
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
    if (_scheduler) _scheduler->release();
    if (_openGLView) _openGLView->release();
    if (_textureCache) _textureCache->release();
}

void Director::setScheduler(Scheduler* scheduler) {
    if (_scheduler == scheduler) return;
    if (scheduler) scheduler->retain();
    if (_scheduler) _scheduler->release();
    _scheduler = scheduler;
}

void Director::setTextureCache(TextureCache* cache) {
    if (_textureCache == cache) return;
    if (cache) cache->retain();
    if (_textureCache) _textureCache->release();
    _textureCache = cache;
}

void Director::setOpenGLView(GLView* view) {
    if (_openGLView == view) return;
    if (view) view->retain();
    if (_openGLView) _openGLView->release();
    _openGLView = view;
    if (view) view->setClearColor(_clearColor);
    _nextDeltaTimeZero = true;
}

void Director::setClearColor(const Color4F& color) {
    _clearColor = color;
    if (_openGLView) _openGLView->setClearColor(color);
}

void Director::setAnimationInterval(double interval) {
    _animationInterval = interval;
    if (Application* app = Application::getInstance()) app->setAnimationInterval(float(interval));
}

void Director::addResetListener(const std::string& key, const std::function<void()>& listener) {
    removeResetListener(key);
    _resetListeners.emplace_back(key, listener);
}

void Director::removeResetListener(const std::string& key) {
    _resetListeners.erase(std::remove_if(_resetListeners.begin(), _resetListeners.end(),
                                         [&key](const std::pair<std::string, std::function<void()>>& l) {
                                             return l.first == key;
                                         }),
                          _resetListeners.end());
}

void Director::calculateDeltaTime() {
    auto now = std::chrono::steady_clock::now();
    if (_fixedDeltaTime > 0.0f) {
        // Fixed steps are exact, even right after a start or a resume.
        _deltaTime = _fixedDeltaTime;
        _nextDeltaTimeZero = false;
    } else if (_nextDeltaTimeZero) {
        _deltaTime = 0;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = std::chrono::duration<float>(now - _lastUpdate).count();
        if (_deltaTime < 0) _deltaTime = 0;
        // A long stall (debugger, suspended process) counts as one slow frame.
        if (_deltaTime > 0.2f) _deltaTime = 1.0f / 60.0f;
    }
    _lastUpdate = now;
}

void Director::mainLoop() {
    if (_purged) return;
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();
        return;
    }
    if (_restartDirectorInNextLoop) {
        _restartDirectorInNextLoop = false;
        restartDirector();
        if (_purged) return;
    }
    if (!_invalid) drawScene();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::drawScene() {
    calculateDeltaTime();
    if (!_paused && _scheduler) _scheduler->update(_deltaTime);
    // Textures loaded in the background complete here, on the main thread.
    TextureCache::processAsyncLoadsOfAll();
    if (_nextScene) setNextScene();

    GLView* view = _openGLView;
    if (view) {
        view->retain();
        view->pollEvents();
        view->clearFrame();
    }
    if (_runningScene && _sceneHooks) _sceneHooks->render(_runningScene);
    if (view) {
        view->swapBuffers();
        view->release();
    }
    ++_totalFrames;
    _secondsPerFrame = _deltaTime;
}

void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::restart() { _restartDirectorInNextLoop = true; }

void Director::pause() {
    if (_paused) return;
    _paused = true;
}

void Director::resume() {
    if (!_paused) return;
    _paused = false;
    _deltaTime = 0;
    _nextDeltaTimeZero = true;
}

void Director::stopAnimation() { _invalid = true; }

void Director::startAnimation() {
    _invalid = false;
    _nextDeltaTimeZero = true;
}

// --- scenes
// Reference rules: the stack holds one reference per entry, the running
// scene one more; the next scene is always on the stack.

void Director::runWithScene(Scene* scene) {
    if (!scene || _runningScene) return;
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    _sendCleanupToScene = false;
    if (_sceneHooks) _sceneHooks->retainScene(scene);
    _scenesStack.push_back(scene);
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!_runningScene || _scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    _sendCleanupToScene = true;
    if (_sceneHooks) _sceneHooks->retainScene(scene);
    Scene* old = _scenesStack.back();
    _scenesStack.back() = scene;
    if (_sceneHooks) _sceneHooks->releaseScene(old);
    _nextScene = scene;
}

void Director::popScene() {
    if (!_runningScene || _scenesStack.empty()) return;
    Scene* top = _scenesStack.back();
    _scenesStack.pop_back();
    if (_sceneHooks) _sceneHooks->releaseScene(top);
    if (_scenesStack.empty()) {
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = _scenesStack.back();
    }
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

void Director::popToSceneStackLevel(int level) {
    if (!_runningScene) return;
    if (level == 0) {
        end();
        return;
    }
    if (level < 0 || size_t(level) >= _scenesStack.size()) return;
    while (_scenesStack.size() > size_t(level)) {
        Scene* current = _scenesStack.back();
        _scenesStack.pop_back();
        if (_sceneHooks) {
            // The running scene exits in setNextScene.
            if (current != _runningScene) _sceneHooks->cleanup(current);
            _sceneHooks->releaseScene(current);
        }
    }
    _nextScene = _scenesStack.back();
    _sendCleanupToScene = true;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;
    if (!next || next == _runningScene) return;
    Scene* old = _runningScene;
    bool runningIsTransition = _sceneHooks && old && _sceneHooks->isTransition(old);
    bool newIsTransition = _sceneHooks && _sceneHooks->isTransition(next);
    if (old && !newIsTransition && _sceneHooks) {
        _sceneHooks->onExitTransitionDidStart(old);
        _sceneHooks->onExit(old);
        if (_sendCleanupToScene) _sceneHooks->cleanup(old);
    }
    if (_sceneHooks) _sceneHooks->retainScene(next);
    _runningScene = next;
    if (old && _sceneHooks) _sceneHooks->releaseScene(old);
    if (!runningIsTransition && _sceneHooks) {
        _sceneHooks->onEnter(next);
        _sceneHooks->onEnterTransitionDidFinish(next);
    }
}

// --- sizes

Size Director::getWinSize() const {
    if (_openGLView) {
        Size s = _openGLView->getDesignResolutionSize();
        if (s.width > 0 && s.height > 0) return s;
        s = _openGLView->getFrameSize();
        if (s.width > 0 && s.height > 0) return s;
    }
    return DEFAULT_WIN_SIZE;
}

Size Director::getWinSizeInPixels() const { return getWinSize() * _contentScaleFactor; }

Size Director::getVisibleSize() const {
    if (_openGLView) {
        Size s = _openGLView->getVisibleSize();
        if (s.width > 0 && s.height > 0) return s;
    }
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

// --- reset, end and restart

void Director::reset() {
    // Scenes leave first: their exit handlers may still unschedule things.
    if (_runningScene && _sceneHooks) {
        _sceneHooks->onExit(_runningScene);
        _sceneHooks->cleanup(_runningScene);
    }
    Scene* running = _runningScene;
    _runningScene = nullptr;
    _nextScene = nullptr;
    std::vector<Scene*> stack;
    stack.swap(_scenesStack);
    if (_sceneHooks) {
        if (running) _sceneHooks->releaseScene(running);
        for (Scene* s : stack) _sceneHooks->releaseScene(s);
    }
    if (_scheduler) {
        _scheduler->unscheduleAll();
        _scheduler->removeAllFunctionsToBePerformedInCocosThread();
    }
    // Loads still running must not call into the scripts of a finished VM.
    TextureCache::unbindAllOfAll();
    // Files may have changed while the game ran (development restarts).
    FileUtils::getInstance()->purgeCachedEntries();
    std::vector<std::pair<std::string, std::function<void()>>> listeners(_resetListeners);
    for (auto& l : listeners) l.second();
    _paused = false;
    _totalFrames = 0;
    _deltaTime = 0;
    _nextDeltaTimeZero = true;
}

void Director::purgeDirector() {
    reset();
    stopAnimation();
    PoolManager::getInstance()->getCurrentPool()->clear();
    if (_openGLView) {
        GLView* view = _openGLView;
        _openGLView = nullptr;
        view->end();
        view->release();
    }
    _purged = true;
}

void Director::restartDirector() {
    reset();
    PoolManager::getInstance()->getCurrentPool()->clear();
    startAnimation();
    // The script engine tears its runtime down and launches the program again.
    ScriptEventRecord event(kRestartGame, nullptr);
    ScriptEngineManager::sendEventToScript(event);
}

} // namespace cocos2d
