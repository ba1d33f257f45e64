#include "2d/CCTransitionProgress.h"
#include "base/lv_core_shells.h"

cocos2d::TransitionProgress::~TransitionProgress() {
}

cocos2d::TransitionProgressVertical::~TransitionProgressVertical() {
}

cocos2d::TransitionProgressHorizontal::~TransitionProgressHorizontal() {
}

cocos2d::TransitionProgressRadialCCW::~TransitionProgressRadialCCW() {
}

cocos2d::TransitionProgressInOut::~TransitionProgressInOut() {
}

cocos2d::TransitionProgressOutIn::~TransitionProgressOutIn() {
}

cocos2d::TransitionProgressRadialCW::~TransitionProgressRadialCW() {
}

