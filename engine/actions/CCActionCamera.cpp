#include "actions/CCActionCamera.h"
#include "base/lv_core_shells.h"

cocos2d::ActionCamera::~ActionCamera() {
}

cocos2d::ActionCamera* cocos2d::ActionCamera::clone() const {
    auto* ret = new (std::nothrow) ActionCamera();
    if (!ret) return nullptr;
    ret->initWithDuration(_duration);
    ret->_center = _center;
    ret->_eye = _eye;
    ret->_up = _up;
    ret->autorelease();
    return ret;
}

// Standing still needs no way back.
cocos2d::ActionCamera* cocos2d::ActionCamera::reverse() const { return clone(); }

cocos2d::OrbitCamera::~OrbitCamera() {
}

