#include "base/CCEventTouch.h"
#include "base/lv_core_shells.h"

cocos2d::EventTouch::~EventTouch() {
}

