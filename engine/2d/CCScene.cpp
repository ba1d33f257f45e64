#include "2d/CCScene.h"

#include <algorithm>
#include <cstdio>

#include "2d/CCCamera.h"
#include "base/CCDirector.h"
#include "base/CCRefHold.h"
#include "base/CCVector.h"
#include "renderer/CCRenderer.h"

namespace cocos2d {

Scene::Scene() : _defaultCamera(nullptr), _physicsWorld(nullptr), _renderCount(0) {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() {
    for (Camera* camera : _cameras) camera->_scene = nullptr;
    _cameras.clear();
    CC_SAFE_RELEASE(_defaultCamera);
}

void Scene::addCamera(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) != _cameras.end()) return;
    if (camera == _defaultCamera)
        _cameras.insert(_cameras.begin(), camera);
    else
        _cameras.push_back(camera);
}

void Scene::removeCamera(Camera* camera) {
    auto it = std::find(_cameras.begin(), _cameras.end(), camera);
    if (it != _cameras.end()) _cameras.erase(it);
}

Scene* Scene::create() {
    Scene* ret = new (std::nothrow) Scene();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Scene* Scene::createWithSize(const Size& size) {
    Scene* ret = new (std::nothrow) Scene();
    if (ret && ret->initWithSize(size)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Scene* Scene::createWithPhysics() {
    Scene* ret = new (std::nothrow) Scene();
    if (ret && ret->initWithPhysics()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    if (!_defaultCamera) {
        Camera* camera = Camera::create();
        if (!camera) return false;
        camera->retain();
        _defaultCamera = camera;
        addChild(camera);
        camera->setScene(this);
    }
    return true;
}

bool Scene::initWithPhysics() {
    // There is no physics engine behind scenes here: the world stays null.
    return init();
}

std::string Scene::getDescription() const {
    char buf[64];
    snprintf(buf, sizeof(buf), "<Scene | tag = %d>", _tag);
    return buf;
}

void Scene::onProjectionChanged(EventCustom*) {
    if (_defaultCamera) _defaultCamera->initDefault();
}

void Scene::visitThrough(Renderer* renderer, Camera* camera, int flag) {
    // A scene drawn while another draws (into a render texture) gives the
    // outer walk its camera back.
    Camera* const outerCamera = Camera::_visitingCamera;
    const int outerFlag = _visitingCameraFlag;
    Camera::_visitingCamera = camera;
    _visitingCameraFlag = flag;
    visit(renderer, Mat4::IDENTITY, 0);
    Camera::_visitingCamera = outerCamera;
    _visitingCameraFlag = outerFlag;
}

void Scene::render(Renderer* renderer) {
    ++_renderCount;
    // A scene made without a default camera, or whose default camera left
    // it, draws as its default camera would.
    const bool ownDefault = _defaultCamera && _defaultCamera->_scene == this;
    const int defaultFlag = static_cast<int>(CameraFlag::DEFAULT);
    bool others = false;
    for (Camera* camera : _cameras) others = others || camera != _defaultCamera;
    // The usual scene: its default camera alone, one walk, drawn with the
    // rest of the frame.
    if (!others) {
        if (!ownDefault)
            visitThrough(renderer, nullptr, defaultFlag);
        else if (_defaultCamera->isVisible())
            visitThrough(renderer, _defaultCamera, static_cast<int>(_defaultCamera->getCameraFlag()));
        return;
    }
    // A walk a camera, each drawn before the next. The walks run script,
    // which may take cameras out, add others or free them: the walk goes
    // over a held copy and skips a camera no longer the scene's.
    RefHold<Scene> self(this);
    Vector<Camera*> cameras;
    for (Camera* camera : _cameras) cameras.pushBack(camera);
    Director* director = Director::getInstance();
    if (!ownDefault) {
        visitThrough(renderer, nullptr, defaultFlag);
        if (renderer) renderer->render();
    }
    for (Camera* camera : cameras) {
        if (camera->_scene != this || !camera->isVisible()) continue;
        // The default camera draws as the director projects; another through
        // its own projection and view.
        const bool own = camera != _defaultCamera;
        if (own) {
            director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, camera->getViewProjectionMatrix());
        }
        visitThrough(renderer, camera, static_cast<int>(camera->getCameraFlag()));
        if (renderer) renderer->render();
        if (own) director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    }
}

} // namespace cocos2d
