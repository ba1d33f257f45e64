#include "2d/CCTransitionPageTurn.h"
#include "base/lv_core_shells.h"

cocos2d::TransitionPageTurn::~TransitionPageTurn() {
}

