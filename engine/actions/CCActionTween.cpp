#include "actions/CCActionTween.h"
#include "base/lv_core_shells.h"

cocos2d::ActionTween::~ActionTween() {
}

