#include "actions/CCActionInterval.h"
#include "base/lv_core_shells.h"

cocos2d::ActionInterval::~ActionInterval() {
}

namespace cocos2d {

bool ActionInterval::initWithDuration(float d) {
    // A zero duration would divide by zero in step().
    _duration = (d == 0.0f) ? 1.1920929e-07f : d;
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    float t = _duration > 0.0f ? _elapsed / _duration : 1.0f;
    if (!(t > 0.0f)) t = 0.0f;  // also NaN
    if (t > 1.0f) t = 1.0f;
    update(t);
}
} // namespace cocos2d

cocos2d::MoveBy::~MoveBy() {
}

cocos2d::MoveTo::~MoveTo() {
}

cocos2d::JumpBy::~JumpBy() {
}

cocos2d::SkewTo::~SkewTo() {
}

cocos2d::SkewBy::~SkewBy() {
}

cocos2d::FadeTo::~FadeTo() {
}

cocos2d::FadeIn::~FadeIn() {
}

cocos2d::FadeOut::~FadeOut() {
}

cocos2d::DelayTime::~DelayTime() {
}

namespace cocos2d {

void RepeatForever::setInnerAction(ActionInterval* action) {
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    setInnerAction(action);
    return true;
}

RepeatForever::~RepeatForever() {
    if (_innerAction) _innerAction->release();
}
} // namespace cocos2d

cocos2d::TintBy::~TintBy() {
}

cocos2d::Blink::~Blink() {
}

cocos2d::JumpTo::~JumpTo() {
}

namespace cocos2d {

void Repeat::setInnerAction(FiniteTimeAction* action) {
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    setInnerAction(action);
    _times = times;
    initWithDuration(action->getDuration() * float(times));
    return true;
}

Repeat::~Repeat() {
    if (_innerAction) _innerAction->release();
}
} // namespace cocos2d

cocos2d::TintTo::~TintTo() {
}

cocos2d::TargetedAction::~TargetedAction() {
    if (_forcedTarget) _forcedTarget->release();
}

void cocos2d::TargetedAction::setForcedTarget(Node* value) {
    if (value) value->retain();
    if (_forcedTarget) _forcedTarget->release();
    _forcedTarget = value;
}

cocos2d::RotateTo::~RotateTo() {
}

cocos2d::BezierBy::~BezierBy() {
}

cocos2d::BezierTo::~BezierTo() {
}

cocos2d::ScaleTo::~ScaleTo() {
}

cocos2d::Spawn::~Spawn() {
}

namespace cocos2d {

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    auto* ret = new (std::nothrow) Spawn();
    if (!ret) return nullptr;
    float d = 0.0f;
    for (auto* a : actions) {
        if (!a) continue;
        ret->_actions.pushBack(a);
        d = (a->getDuration() > d ? a->getDuration() : d);
    }
    ret->initWithDuration(d);
    ret->autorelease();
    return ret;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    auto* ret = new (std::nothrow) Spawn();
    if (ret && ret->initWithTwoActions(one, two)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    _actions.clear();
    _actions.pushBack(one);
    _actions.pushBack(two);
    float a = one->getDuration(), b = two->getDuration();
    return initWithDuration((a > b ? a : b));
}
} // namespace cocos2d

cocos2d::Animate::~Animate() {
    if (_animation) _animation->release();
}

void cocos2d::Animate::setAnimation(Animation* value) {
    if (value) value->retain();
    if (_animation) _animation->release();
    _animation = value;
}

cocos2d::ReverseTime::~ReverseTime() {
}

cocos2d::ScaleBy::~ScaleBy() {
}

cocos2d::RotateBy::~RotateBy() {
}

cocos2d::Sequence::~Sequence() {
}

namespace cocos2d {

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    auto* ret = new (std::nothrow) Sequence();
    if (!ret) return nullptr;
    float d = 0.0f;
    for (auto* a : actions) {
        if (!a) continue;
        ret->_actions.pushBack(a);
        d = d + a->getDuration();
    }
    ret->initWithDuration(d);
    ret->autorelease();
    return ret;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    auto* ret = new (std::nothrow) Sequence();
    if (ret && ret->initWithTwoActions(one, two)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    _actions.clear();
    _actions.pushBack(one);
    _actions.pushBack(two);
    float a = one->getDuration(), b = two->getDuration();
    return initWithDuration(a + b);
}
} // namespace cocos2d

