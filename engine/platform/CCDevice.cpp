#include "platform/CCDevice.h"
#include "base/lv_core_shells.h"

cocos2d::Device::~Device() {
}

