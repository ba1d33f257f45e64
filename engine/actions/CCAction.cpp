#include "actions/CCAction.h"
#include "base/lv_core_shells.h"
#include "actions/CCActionInterval.h"

namespace cocos2d {

Action::~Action() {
    if (_target) _target->release();
    if (_originalTarget) _originalTarget->release();
}

void Action::setTarget(Node* target) {
    if (target) target->retain();
    if (_target) _target->release();
    _target = target;
}

void Action::setOriginalTarget(Node* originalTarget) {
    if (originalTarget) originalTarget->retain();
    if (_originalTarget) _originalTarget->release();
    _originalTarget = originalTarget;
}

void Action::startWithTarget(Node* target) {
    setOriginalTarget(target);
    setTarget(target);
}

void Action::stop() { setTarget(nullptr); }
} // namespace cocos2d

cocos2d::FiniteTimeAction::~FiniteTimeAction() {
}

cocos2d::Follow::~Follow() {
}

namespace cocos2d {

void Speed::setInnerAction(ActionInterval* action) {
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    setInnerAction(action);
    _speed = speed;
    return true;
}

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* ret = new (std::nothrow) Speed();
    if (!ret) return nullptr;
    if (!ret->initWithAction(action, speed)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}

Speed* Speed::clone() const {
    if (!_innerAction) return nullptr;
    auto* inner = dynamic_cast<ActionInterval*>(_innerAction->clone());
    return inner ? Speed::create(inner, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void Speed::step(float dt) {
    if (_innerAction) _innerAction->step(dt * _speed);
}

void Speed::stop() {
    if (_innerAction && _innerAction->getTarget()) _innerAction->stop();
    Action::stop();
}

bool Speed::isDone() const { return !_innerAction || _innerAction->isDone(); }

Speed::~Speed() {
    if (_innerAction) _innerAction->release();
}
} // namespace cocos2d

