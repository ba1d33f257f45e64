/*
 * Each setter stores its value in a shared slot, then registers a director reset listener under
 * the key "device" that turns the accelerometer and keep-screen-on off and sets the interval to
 * zero.
 */
#include "platform/CCDevice.h"
#include "base/lv_core_shells.h"
#include "base/CCDirector.h"

cocos2d::Device::~Device() {
}


void cocos2d::Device::restoreDefaultsAtRestart() {
    Director::getInstance()->addResetListenerOnce("device", [] {
        s_accelerometerEnabled() = false;
        s_accelerometerInterval() = 0.0f;
        s_keepScreenOn() = false;
    });
}

void cocos2d::Device::setAccelerometerEnabled(bool isEnabled) {
    s_accelerometerEnabled() = isEnabled;
    restoreDefaultsAtRestart();
}

void cocos2d::Device::setAccelerometerInterval(float interval) {
    s_accelerometerInterval() = interval;
    restoreDefaultsAtRestart();
}

void cocos2d::Device::setKeepScreenOn(bool value) {
    s_keepScreenOn() = value;
    restoreDefaultsAtRestart();
}
