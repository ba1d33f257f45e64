/*
 * Defines the custom event's destructor, which does nothing.
 */
#include "base/CCEventCustom.h"
#include "base/lv_core_shells.h"

cocos2d::EventCustom::~EventCustom() {
}

