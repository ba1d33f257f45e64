/*
 * Defines the empty out-of-line destructors of ProgressFromTo and ProgressTo.
 */
#include "actions/CCActionProgressTimer.h"
#include "base/lv_core_shells.h"

cocos2d::ProgressFromTo::~ProgressFromTo() {
}

cocos2d::ProgressTo::~ProgressTo() {
}

