#include "actions/CCActionEase.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    initWithDuration(action->getDuration());
    action->retain();
    if (_inner) _inner->release();
    _inner = action;
    return true;
}
} // namespace cocos2d

cocos2d::EaseElastic::~EaseElastic() {
}

cocos2d::EaseElasticOut::~EaseElasticOut() {
}

cocos2d::EaseQuadraticActionInOut::~EaseQuadraticActionInOut() {
}

cocos2d::EaseBackOut::~EaseBackOut() {
}

cocos2d::EaseQuadraticActionOut::~EaseQuadraticActionOut() {
}

cocos2d::EaseSineInOut::~EaseSineInOut() {
}

cocos2d::EaseElasticInOut::~EaseElasticInOut() {
}

cocos2d::EaseBounce::~EaseBounce() {
}

cocos2d::EaseRateAction::~EaseRateAction() {
}

cocos2d::EaseOut::~EaseOut() {
}

cocos2d::EaseIn::~EaseIn() {
}

cocos2d::EaseExponentialInOut::~EaseExponentialInOut() {
}

cocos2d::EaseBackInOut::~EaseBackInOut() {
}

cocos2d::EaseExponentialOut::~EaseExponentialOut() {
}

cocos2d::EaseElasticIn::~EaseElasticIn() {
}

cocos2d::EaseCircleActionInOut::~EaseCircleActionInOut() {
}

cocos2d::EaseQuarticActionOut::~EaseQuarticActionOut() {
}

cocos2d::EaseCubicActionIn::~EaseCubicActionIn() {
}

cocos2d::EaseBounceOut::~EaseBounceOut() {
}

cocos2d::EaseCircleActionIn::~EaseCircleActionIn() {
}

cocos2d::EaseSineIn::~EaseSineIn() {
}

cocos2d::EaseBounceIn::~EaseBounceIn() {
}

cocos2d::EaseQuinticActionIn::~EaseQuinticActionIn() {
}

cocos2d::EaseQuinticActionInOut::~EaseQuinticActionInOut() {
}

cocos2d::EaseQuarticActionInOut::~EaseQuarticActionInOut() {
}

cocos2d::EaseCircleActionOut::~EaseCircleActionOut() {
}

cocos2d::EaseCubicActionInOut::~EaseCubicActionInOut() {
}

cocos2d::EaseBackIn::~EaseBackIn() {
}

cocos2d::EaseQuarticActionIn::~EaseQuarticActionIn() {
}

cocos2d::EaseInOut::~EaseInOut() {
}

cocos2d::EaseExponentialIn::~EaseExponentialIn() {
}

cocos2d::EaseQuinticActionOut::~EaseQuinticActionOut() {
}

cocos2d::EaseCubicActionOut::~EaseCubicActionOut() {
}

cocos2d::EaseBezierAction::~EaseBezierAction() {
}

cocos2d::EaseSineOut::~EaseSineOut() {
}

cocos2d::EaseBounceInOut::~EaseBounceInOut() {
}

cocos2d::EaseQuadraticActionIn::~EaseQuadraticActionIn() {
}

