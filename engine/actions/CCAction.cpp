#include "actions/CCAction.h"
#include "base/lv_core_shells.h"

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

Speed::~Speed() {
    if (_innerAction) _innerAction->release();
}
} // namespace cocos2d

