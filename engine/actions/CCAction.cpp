/*
 * Actions hold counted references to the nodes they touch. setTarget and setOriginalTarget retain
 * the new node and release the old one, startWithTarget sets both, and stop clears only the
 * target. Follow moves its target each step so the followed node sits at the screen's centre,
 * clamped to bounds worked out once in initWithTarget. Speed retains an inner action and forwards
 * start, stop, done and step to it, with each step's time scaled by its factor.
 */
#include "actions/CCAction.h"
#include "base/lv_core_shells.h"
#include "base/CCRefHold.h"
#include "actions/CCActionInterval.h"

#include <algorithm>

#include "base/CCDirector.h"

namespace cocos2d {

// Either reference may still be held here. stop clears only the target, so the original target
// stays retained until it is replaced or until this point.
Action::~Action() {
    if (_target) _target->release();
    if (_originalTarget) _originalTarget->release();
}

// A restart on the same target (a repeated action restarts every run) leaves
// its count alone.
void Action::setTarget(Node* target) {
    if (target == _target) return;
    if (target) target->retain();
    if (_target) _target->release();
    _target = target;
}

void Action::setOriginalTarget(Node* originalTarget) {
    if (originalTarget == _originalTarget) return;
    if (originalTarget) originalTarget->retain();
    if (_originalTarget) _originalTarget->release();
    _originalTarget = originalTarget;
}

void Action::startWithTarget(Node* target) {
    setOriginalTarget(target);
    setTarget(target);
}

// The original target is left set and retained.
void Action::stop() { setTarget(nullptr); }
} // namespace cocos2d

cocos2d::FiniteTimeAction::~FiniteTimeAction() {
}

namespace cocos2d {

// --- Follow

Follow::~Follow() {
    if (_followedNode) _followedNode->release();
}

Follow* Follow::create(Node* followedNode, const Rect& rect) {
    auto* ret = new (std::nothrow) Follow();
    if (!ret) return nullptr;
    if (!ret->initWithTarget(followedNode, rect)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
    // A null node fails init, and create then deletes the object.
    if (!followedNode) return false;
    // The new node is retained before the old one is released, so initialising again with the same
    // node keeps it alive.
    followedNode->retain();
    if (_followedNode) _followedNode->release();
    _followedNode = followedNode;
    _worldRect = rect;
    // A zero rect means no boundary, and steps follow without clamping.
    _boundarySet = !rect.equals(Rect::ZERO);
    _boundaryFullyCovered = false;

    Size win = Director::getInstance()->getWinSize();
    _fullScreenSize = Vec2(win.width, win.height);
    _halfScreenSize = _fullScreenSize * 0.5f;
    if (_boundarySet) {
        // For a 2000x1000 world at the origin on a 960x640 screen, this gives left -1040, right 0,
        // top 0 and bottom -360. The target's x then stays in [-1040, 0] and its y in [-360, 0].
        _leftBoundary = -((rect.origin.x + rect.size.width) - _fullScreenSize.x);
        _rightBoundary = -rect.origin.x;
        _topBoundary = -rect.origin.y;
        _bottomBoundary = -((rect.origin.y + rect.size.height) - _fullScreenSize.y);
        // A world smaller than the screen: keep it centred on that axis.
        if (_rightBoundary < _leftBoundary) _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) / 2;
        if (_topBoundary < _bottomBoundary) _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) / 2;
        // This holds only when both axes have collapsed to a single value.
        _boundaryFullyCovered = _topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary;
    }
    return true;
}

// With no followed node there is nothing to copy, and the clone is null.
Follow* Follow::clone() const { return _followedNode ? Follow::create(_followedNode, _worldRect) : nullptr; }

Follow* Follow::reverse() const { return clone(); }

void Follow::step(float dt) {
    (void)dt;
    if (!_target || !_followedNode) return;
    // With a half screen of (480, 320) and the followed node at (1000, 500), this gives (-520,
    // -180), which lies inside the example bounds unchanged.
    Vec2 pos = _halfScreenSize - _followedNode->getPosition();
    if (_boundarySet) {
        // The boundary is fixed; nothing can move when it fills the screen exactly.
        if (_boundaryFullyCovered) return;
        pos.x = std::min(std::max(pos.x, _leftBoundary), _rightBoundary);
        pos.y = std::min(std::max(pos.y, _bottomBoundary), _topBoundary);
    }
    _target->setPosition(pos);
}

// The action is done once the followed node is gone or no longer running.
bool Follow::isDone() const { return !_followedNode || !_followedNode->isRunning(); }

void Follow::stop() { Action::stop(); }

} // namespace cocos2d

namespace cocos2d {

// Replaced while running (from a callback inside the inner action, say):
// the inner action leaving stops, the new one starts on the same target.
void Speed::setInnerAction(ActionInterval* action) {
    if (action == _innerAction) return;
    if (action) action->retain();
    ActionInterval* old = _innerAction;
    _innerAction = action;
    // The old action is stopped only if it was started and this Speed is running.
    if (old && old->getTarget() && _target) old->stop();
    if (old) old->release();
    // The new action starts on the same target only while this Speed is running; otherwise
    // startWithTarget starts it later.
    if (action && _target) action->startWithTarget(_target);
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    // A null inner action fails init. The speed is a plain multiplier of step time.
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
    // The clone must still be an interval action; if not, the result is null.
    auto* inner = dynamic_cast<ActionInterval*>(_innerAction->clone());
    return inner ? Speed::create(inner, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void Speed::step(float dt) {
    if (!_innerAction) return;
    // The inner action is held while it steps: a callback inside may
    // replace it or drop this one.
    RefHold<Speed> self(this);
    RefHold<ActionInterval> inner(_innerAction);
    // At speed 2, a step of 0.016 moves the inner action by 0.032.
    _innerAction->step(dt * _speed);
}

void Speed::stop() {
    // The inner action is stopped only if it has a target, that is, if it was started.
    if (_innerAction && _innerAction->getTarget()) _innerAction->stop();
    Action::stop();
}

// With no inner action, Speed reports done.
bool Speed::isDone() const { return !_innerAction || _innerAction->isDone(); }

// With no inner action, this returns true and leaves `moved` untouched.
bool Speed::addMovedSoFar(Vec2& moved) const { return !_innerAction || _innerAction->addMovedSoFar(moved); }

Speed::~Speed() {
    // This releases the reference taken in setInnerAction.
    if (_innerAction) _innerAction->release();
}
} // namespace cocos2d

