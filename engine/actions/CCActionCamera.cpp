#include "actions/CCActionCamera.h"
#include "base/lv_core_shells.h"

cocos2d::ActionCamera::~ActionCamera() {
}

cocos2d::OrbitCamera::~OrbitCamera() {
}

