#include "2d/CCScene.h"

#include <cstdio>

#include "2d/CCCamera.h"
#include "base/CCDirector.h"

namespace cocos2d {

Scene::Scene() : _defaultCamera(nullptr), _physicsWorld(nullptr), _renderCount(0) {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() { CC_SAFE_RELEASE(_defaultCamera); }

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

void Scene::render(Renderer* renderer) {
    ++_renderCount;
    visit(renderer, Mat4::IDENTITY, 0);
}

} // namespace cocos2d
