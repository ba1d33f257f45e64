#include "base/CCDirector.h"
#include <algorithm>
#include <cmath>
#include "2d/CCActionManager.h"
#include "2d/CCNode.h"
#include "base/CCRefHold.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConfiguration.h"
#include "base/CCConsole.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "base/CCScriptSupport.h"
#include "base/lv_near_names.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTextureCache.h"
#include "renderer/ccGLStateCache.h"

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
      _eventDispatcher(new EventDispatcher()),
      _renderer(new Renderer()),
      _textureCache(new TextureCache()),
      _openGLView(nullptr),
      _animationInterval(1.0 / 60),
      _fixedDeltaTime(0.0f),
      _deltaTime(0.0f),
      _secondsPerFrame(0.0f),
      _nextDeltaTimeZero(true),
      _frameRate(0.0f),
      _inFrame(false),
      _totalFrames(0),
      _lastUpdate(std::chrono::steady_clock::now()),
      _paused(false),
      _invalid(false),
      _purgeDirectorInNextLoop(false),
      _restartDirectorInNextLoop(false),
      _purged(false),
      _contentScaleFactor(1.0f),
      _displayStats(false),
      _alphaBlending(true),
      _depthTest(false),
      _projection(Projection::DEFAULT),
      _notificationNode(nullptr),
      _sceneHooks(nullptr),
      _runningScene(nullptr),
      _nextScene(nullptr),
      _sendCleanupToScene(false) {
    _ownRenderer.reset(_renderer);
    // A game may put others in their place; a restart gives these back.
    _startScheduler = _scheduler;
    _startScheduler->retain();
    _startEventDispatcher = _eventDispatcher;
    _startEventDispatcher->retain();
    initMatrixStack();
}

Director::~Director() {
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
    _ownRenderer.reset();
    if (_notificationNode) _notificationNode->release();
    if (_scheduler) _scheduler->release();
    if (_actionManager) _actionManager->release();
    if (_eventDispatcher) _eventDispatcher->release();
    if (_startScheduler) _startScheduler->release();
    if (_startEventDispatcher) _startEventDispatcher->release();
    if (_openGLView) _openGLView->release();
    if (_textureCache) _textureCache->release();
    delete _console;
}

bool Director::init() {
    setDefaultValues();
    initMatrixStack();
    return true;
}

void Director::setActionManager(ActionManager* actionManager) {
    if (_actionManager == actionManager) return;
    if (actionManager) actionManager->retain();
    if (_actionManager) _actionManager->release();
    _actionManager = actionManager;
}

void Director::setEventDispatcher(EventDispatcher* dispatcher) {
    if (_eventDispatcher == dispatcher) return;
    if (dispatcher) dispatcher->retain();
    if (_eventDispatcher) _eventDispatcher->release();
    _eventDispatcher = dispatcher;
}

void Director::setNotificationNode(Node* node) {
    if (_notificationNode == node) return;
    if (node) node->retain();
    if (_notificationNode) _notificationNode->release();
    _notificationNode = node;
}

void Director::purgeCachedData() { FileUtils::getInstance()->purgeCachedEntries(); }

// --- GL state and projection

float Director::getZEye() const { return getWinSize().height / 1.1566f; }

void Director::setViewport() {
    if (!_openGLView) return;
    Size size = getWinSize();
    _openGLView->setViewPortInPoints(0, 0, size.width, size.height);
}

void Director::setProjection(Projection projection) {
    Size size = getWinSize();
    setViewport();
    switch (projection) {
    case Projection::_2D: {
        // Orthographic over the design size, depth -1024..1024.
        float l = 0, r = size.width, b = 0, t = size.height, n = -1024, f = 1024;
        Mat4 ortho;
        ortho.setZero();
        ortho.m[0] = 2 / (r - l);
        ortho.m[5] = 2 / (t - b);
        ortho.m[10] = 2 / (n - f);
        ortho.m[12] = (l + r) / (l - r);
        ortho.m[13] = (t + b) / (b - t);
        ortho.m[14] = (n + f) / (n - f);
        ortho.m[15] = 1;
        loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, ortho);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        break;
    }
    case Projection::_3D: {
        // About 60 degrees vertically, the eye on the window's centre line
        // at getZEye(): the angle is the one under which the plane z = 0
        // fills the view exactly, so a point of it lands where the 2D
        // projection puts it and a texture drawn at whole points shows its
        // texels one to a pixel (at a plain 60 degrees the plane would be
        // drawn 0.16 % too large, and every texture resampled).
        float zeye = getZEye();
        float aspect = size.height > 0 ? size.width / size.height : 1.0f;
        float zNear = 10, zFar = zeye + size.height / 2;
        float fy = size.height > 0 ? 2 * zeye / size.height : 1.0f / std::tan(float(M_PI) / 6.0f);
        Mat4 persp;
        persp.setZero();
        persp.m[0] = fy / aspect;
        persp.m[5] = fy;
        persp.m[10] = (zFar + zNear) / (zNear - zFar);
        persp.m[11] = -1;
        persp.m[14] = 2 * zFar * zNear / (zNear - zFar);
        // Looking from (w/2, h/2, zeye) at (w/2, h/2, 0): a translation.
        Mat4 view;
        view.m[12] = -size.width / 2;
        view.m[13] = -size.height / 2;
        view.m[14] = -zeye;
        loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, persp * view);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        break;
    }
    case Projection::CUSTOM: break;
    default: return;  // not a projection: nothing changes
    }
    _projection = projection;
}

void Director::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(_projection);
}

void Director::setDefaultValues() {
    Configuration* conf = Configuration::getInstance();
    if (!conf) return;
    double fps = conf->getValue("cocos2d.x.fps", Value(60)).asDouble();
    if (fps > 0) setAnimationInterval(1.0 / fps);
    setDisplayStats(conf->getValue("cocos2d.x.display_fps", Value(false)).asBool());
    std::string projection = conf->getValue("cocos2d.x.gl.projection", Value("3d")).asString();
    if (projection == "2d")
        _projection = Projection::_2D;
    else if (projection == "custom")
        _projection = Projection::CUSTOM;
    else
        _projection = Projection::_3D;
}

// --- points

Vec2 Director::convertToGL(const Vec2& uiPoint) const { return Vec2(uiPoint.x, getWinSize().height - uiPoint.y); }

Vec2 Director::convertToUI(const Vec2& glPoint) const { return Vec2(glPoint.x, getWinSize().height - glPoint.y); }

// --- matrix stacks

std::vector<Mat4>* Director::stackOf(MATRIX_STACK_TYPE type) {
    switch (type) {
    case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW: return &_modelViewMatrixStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION: return &_projectionMatrixStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE: return &_textureMatrixStack;
    }
    return nullptr;
}

void Director::initMatrixStack() {
    for (std::vector<Mat4>* s : {&_modelViewMatrixStack, &_projectionMatrixStack, &_textureMatrixStack}) {
        s->clear();
        s->push_back(Mat4::IDENTITY);
    }
}

void Director::resetMatrixStack() { initMatrixStack(); }

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
    if (std::vector<Mat4>* s = stackOf(type)) s->push_back(s->back());
}

void Director::popMatrix(MATRIX_STACK_TYPE type) {
    std::vector<Mat4>* s = stackOf(type);
    if (s && s->size() > 1) s->pop_back();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) {
    if (std::vector<Mat4>* s = stackOf(type)) s->back().setIdentity();
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    if (std::vector<Mat4>* s = stackOf(type)) s->back() = mat;
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    if (std::vector<Mat4>* s = stackOf(type)) s->back().multiply(mat);
}

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
    std::vector<Mat4>* s = const_cast<Director*>(this)->stackOf(type);
    return s ? s->back() : Mat4::IDENTITY;
}

size_t Director::getMatrixStackDepth(MATRIX_STACK_TYPE type) const {
    std::vector<Mat4>* s = const_cast<Director*>(this)->stackOf(type);
    return s ? s->size() : 0;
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
    if (view) {
        view->setClearColor(_clearColor);
        // The projection for the view's design size.
        setGLDefaultValues();
    }
    _nextDeltaTimeZero = true;
}

void Director::setClearColor(const Color4F& color) {
    _clearColor = color;
    if (_openGLView) _openGLView->setClearColor(color);
}

void Director::setAnimationInterval(double interval) {
    // An interval that is no number or infinite (1 / 0 frames a second) would
    // never come round: no frame, update or key would be handled again. It
    // is taken as 0 is, a frame every sixtieth of a second.
    if (!std::isfinite(interval)) interval = 0;
    _animationInterval = interval;
    if (Application* app = Application::getInstance()) app->setAnimationInterval(float(interval));
}

void Director::addResetListener(const std::string& key, const std::function<void()>& listener) {
    removeResetListener(key);
    _resetListeners.emplace_back(key, listener);
}

void Director::addResetListenerOnce(const std::string& key, const std::function<void()>& listener) {
    for (const auto& kept : _resetListeners)
        if (kept.first == key) return;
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
    if (_purged || _inFrame) return;
    // A loop that script runs itself (director.mainLoop() in main.js, or
    // from a promise job) cannot end the script it runs in: the end or the
    // restart asked for waits for the application's loop, and so does the
    // autorelease pool (it holds what the script made and still uses).
    ScriptEngineProtocol* engine =
        ScriptEngineManager::hasInstance() ? ScriptEngineManager::getInstance()->getScriptEngine() : nullptr;
    bool fromScript = engine && engine->isRunningScript();
    if (_purgeDirectorInNextLoop && !fromScript) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();
        return;
    }
    if (_restartDirectorInNextLoop && !fromScript) {
        _restartDirectorInNextLoop = false;
        restartDirector();
        if (_purged) return;
    }
    if (!_invalid) drawScene();
    if (!fromScript) PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::drawScene() {
    if (_inFrame || _purged) return;
    _inFrame = true;
    calculateDeltaTime();
    if (!_paused && _scheduler) {
        if (_frameRunner)
            _frameRunner->runUpdate(_scheduler, _deltaTime);
        else
            _scheduler->update(_deltaTime);
    }
    // Textures loaded in the background complete here, on the main thread.
    TextureCache::processAsyncLoadsOfAll();
    if (_nextScene) setNextScene();

    GLView* view = _openGLView;
    if (view) {
        view->retain();
        view->pollEvents();
        view->clearFrame();
    }
    if (_renderer) _renderer->resetStats();
    {
        // The walk can run script (a render texture or grid flushes the
        // renderer), which may end the director or drop either node.
        // The scene is held through the hooks, which own scenes for the director.
        if (Scene* scene = _runningScene; scene && _sceneHooks) {
            DirectorSceneHooks* hooks = _sceneHooks;
            hooks->retainScene(scene);
            hooks->render(scene);
            hooks->releaseScene(scene);
        }
        RefHold<Node> notification(_notificationNode);
        if (notification.get()) notification.get()->visit(_renderer, Mat4::IDENTITY, 0);
    }
    // Everything visited is drawn now (or dropped when there is no GL).
    if (_renderer) _renderer->render();
    if (view) {
        view->swapBuffers();
        view->release();
    }
    ++_totalFrames;
    _secondsPerFrame = _deltaTime;
    if (_deltaTime > 0) _frameRate = 1.0f / _deltaTime;
    _inFrame = false;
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
// scene one more; the next scene is always on the stack. The last scene the
// game asks for is the one that comes, whatever else was asked in the same
// frame: every request below starts from the stack as the requests before it
// left it, and a transition's hand-over at its end gives way to any request
// made after the transition began (handOverScene) or after the hand-over
// itself (dropHandOver).

void Director::runWithScene(Scene* scene) {
    if (!scene || _runningScene) return;
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    dropHandOver();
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
    dropHandOver();
    _sendCleanupToScene = true;
    if (_sceneHooks) _sceneHooks->retainScene(scene);
    Scene* old = _scenesStack.back();
    _scenesStack.back() = scene;
    if (_sceneHooks) _sceneHooks->releaseScene(old);
    _nextScene = scene;
}

bool Director::handOverScene(Scene* transition, Scene* scene) {
    if (!transition || !scene || transition == scene || _runningScene != transition) return false;
    if (_scenesStack.empty() || _scenesStack.back() != transition) return false;
    if (_nextScene && _nextScene != transition) return false;
    replaceScene(scene);
    if (_sceneHooks) {
        _sceneHooks->retainScene(transition);
        _sceneHooks->retainScene(scene);
    }
    _handOverFrom = transition;
    _handOverTo = scene;
    return true;
}

void Director::dropHandOver() {
    Scene* from = _handOverFrom;
    Scene* to = _handOverTo;
    _handOverFrom = _handOverTo = nullptr;
    if (_sceneHooks) {
        if (to) _sceneHooks->releaseScene(to);
        if (from) _sceneHooks->releaseScene(from);
    }
}

void Director::popScene() {
    if (!_runningScene || _scenesStack.empty()) return;
    dropHandOver();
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
    // A scene handed over by the running transition has entered with it:
    // it leaves when the transition does, not here.
    Scene* entering = _sceneHooks ? _handOverTo : nullptr;
    if (entering) _sceneHooks->retainScene(entering);
    dropHandOver();
    while (_scenesStack.size() > size_t(level)) {
        Scene* current = _scenesStack.back();
        _scenesStack.pop_back();
        if (_sceneHooks) {
            // The running scene exits in setNextScene.
            if (current != _runningScene && current != entering) _sceneHooks->cleanup(current);
            _sceneHooks->releaseScene(current);
        }
    }
    if (entering) _sceneHooks->releaseScene(entering);
    _nextScene = _scenesStack.back();
    _sendCleanupToScene = true;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;
    if (!next || next == _runningScene) return;
    Scene* old = _runningScene;
    bool runningIsTransition = _sceneHooks && old && _sceneHooks->isTransition(old);
    // A transition that comes leads from the running scene, which leaves
    // with it; one that leads from another (a transition shown again when a
    // scene pushed over it pops) leaves the running scene to leave now.
    bool newIsTransition = _sceneHooks && _sceneHooks->isTransition(next) && (!old || _sceneHooks->leadsFrom(next, old));
    // A scene that left the stack (replaced or popped, by whichever request)
    // is cleaned up; one still on it (pushed over) comes back later. Decided
    // on the requests made so far, before any handler asks again.
    bool cleanupOld = old && std::find(_scenesStack.begin(), _scenesStack.end(), old) == _scenesStack.end();
    // The running reference is taken first: exit handlers may replace the
    // scene again and so drop the stack's reference to the next scene.
    if (_sceneHooks) _sceneHooks->retainScene(next);
    if (old && !newIsTransition && _sceneHooks) {
        Scene* outerIncoming = _incomingScene;
        _incomingScene = next;
        _sceneHooks->onExitTransitionDidStart(old);
        _sceneHooks->onExit(old);
        if (cleanupOld) _sceneHooks->cleanup(old);
        _incomingScene = outerIncoming;
    }
    // The transition that handed over has left (or goes on drawing inside
    // the next one, which ends it): its hand-over is spent.
    if (old && old == _handOverFrom) dropHandOver();
    _runningScene = next;
    if (old && _sceneHooks) _sceneHooks->releaseScene(old);
    // After a transition its in-scene has entered; a scene that cut the
    // transition short has not.
    bool entered = runningIsTransition && _sceneHooks && _sceneHooks->isRunning(next);
    if (!entered && _sceneHooks) {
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
    // Scenes leave first: their exit handlers may still unschedule things
    // (and change any setting below, which is why those come after). A
    // hand-over not made yet is not made: the running transition's scenes
    // leave with it.
    dropHandOver();
    if (_runningScene && _sceneHooks) {
        _sceneHooks->onExit(_runningScene);
        _sceneHooks->cleanup(_runningScene);
    }
    // An exit handler may have finished the transition by hand.
    dropHandOver();
    Scene* running = _runningScene;
    _runningScene = nullptr;
    _nextScene = nullptr;
    std::vector<Scene*> stack;
    stack.swap(_scenesStack);
    if (_sceneHooks) {
        if (running) _sceneHooks->releaseScene(running);
        for (Scene* s : stack) _sceneHooks->releaseScene(s);
    }
    // A scheduler or dispatcher the game put in place goes, emptied (it may
    // hold script callbacks), and the director's own come back.
    if (_scheduler != _startScheduler) {
        if (_scheduler) {
            _scheduler->unscheduleAll();
            _scheduler->removeAllFunctionsToBePerformedInCocosThread();
        }
        setScheduler(_startScheduler);
    }
    if (_eventDispatcher && _eventDispatcher != _startEventDispatcher) _eventDispatcher->removeAllEventListeners();
    setEventDispatcher(_startEventDispatcher);
    if (_scheduler) {
        _scheduler->unscheduleAll();
        _scheduler->removeAllFunctionsToBePerformedInCocosThread();
        // What is left is the engine's own, which runs at its own pace
        // whatever the old game paused or slowed down.
        _scheduler->setTimeScale(1.0f);
        _scheduler->resumeTargets(_scheduler->pauseAllTargets());
    }
    // A first start has no listener (the ones of the old game could never
    // be called again, and kept what they hold alive), and takes input.
    if (_eventDispatcher) {
        _eventDispatcher->removeAllEventListeners();
        _eventDispatcher->setEnabled(true);
    }
    // Loads still running must not call into the scripts of a finished VM.
    TextureCache::unbindAllOfAll();
    // The next game loads its textures as at a first start: none a script
    // made or changed under a file's key, in the default pixel format.
    if (_textureCache) _textureCache->removeAllTextures();
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    // The search paths and the rest of the file settings the game changed.
    FileUtils::getInstance()->restoreStartSettings();
    // Files may have changed while the game ran (development restarts).
    FileUtils::getInstance()->purgeCachedEntries();
    forgetReportedNames();
    std::vector<std::pair<std::string, std::function<void()>>> listeners(_resetListeners);
    for (auto& l : listeners) l.second();
    setNotificationNode(nullptr);
    _contentScaleFactor = 1.0f;
    _displayStats = false;
    setAnimationInterval(1.0 / 60);
    // The view as the window was made: its frame, no design size of the
    // game's, no scissor; keys and buttons held now end in no game.
    if (_openGLView) _openGLView->reset();
    // The window's context is kept too: what the old game turned on or
    // bound in it (gl.enable of the scissor test, the blending the last
    // frame drew with) is not the next game's.
    if (_openGLView && GL::contextReady()) {
        GL::restoreContextDefaults();
        Renderer::invalidateState();
    }
    // The next game starts from the GL state of a first start. The view is
    // kept, so nothing else would make its projection again: without this
    // the emptied projection stack (the identity) puts every node outside
    // the clip space and only the clear colour is drawn.
    initMatrixStack();
    _projection = Projection::DEFAULT;
    setClearColor(Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    if (_openGLView) setGLDefaultValues();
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
    // What the old game asked for while it was torn down (its exit handlers
    // ran in the reset) is not for the game that comes next.
    if (_restartDirectorInNextLoop) {
        _restartDirectorInNextLoop = false;
        log("Director: a restart asked for while the last game was torn down is dropped");
    }
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        log("Director: an end asked for while the last game was torn down is dropped");
    }
    startAnimation();
    // The script engine tears its runtime down and launches the program again.
    ScriptEventRecord event(kRestartGame, nullptr);
    ScriptEngineManager::sendEventToScript(event);
}

} // namespace cocos2d
