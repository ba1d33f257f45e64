#include "actions/CCActionInterval.h"

#include <algorithm>
#include <cmath>

#include "2d/CCNode.h"
#include "base/lv_core_shells.h"
#include "base/CCRefHold.h"
#include "base/CCWorkInterrupt.h"
#include "base/lv_autoreleased.h"

cocos2d::ActionInterval::~ActionInterval() {
}

namespace cocos2d {

namespace {
// The fade a FadeIn or FadeOut turns into when reversed: retained, the one
// before released.
void keepReverse(FadeTo*& slot, FadeTo* action) {
    if (action) action->retain();
    if (slot) slot->release();
    slot = action;
}

float clamp01(float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    return t > 1.0f ? 1.0f : t;
}
} // namespace

bool ActionInterval::initWithDuration(float d) {
    // A zero duration would divide by zero in step().
    _duration = (d == 0.0f) ? kNoTime : d;
    _elapsed = 0.0f;
    _elapsedExact = 0.0;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0f;
    _elapsedExact = 0.0;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsedExact = 0.0;
    } else {
        _elapsedExact += double(dt);
    }
    _elapsed = float(_elapsedExact);
    double t = _duration > 0.0f ? _elapsedExact / double(_duration) : 1.0;
    update(clamp01(float(t >= 1.0 ? 1.0 : t)));
}

// --- MoveBy / MoveTo

MoveBy::~MoveBy() {
}

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    auto* ret = new (std::nothrow) MoveBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, deltaPosition));
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition) {
    auto* ret = new (std::nothrow) MoveBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, deltaPosition));
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    _is3D = false;
    _deltaZ = 0.0f;
    return true;
}

bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = Vec2(deltaPosition.x, deltaPosition.y);
    _is3D = true;
    _deltaZ = deltaPosition.z;
    return true;
}

MoveBy* MoveBy::clone() const {
    return _is3D ? MoveBy::create(_duration, Vec3(_positionDelta.x, _positionDelta.y, _deltaZ))
                 : MoveBy::create(_duration, _positionDelta);
}

MoveBy* MoveBy::reverse() const {
    return _is3D ? MoveBy::create(_duration, Vec3(-_positionDelta.x, -_positionDelta.y, -_deltaZ))
                 : MoveBy::create(_duration, -_positionDelta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _previousPosition = _startPosition = target->getPosition();
    _startZ = target->getPositionZ();
}

// Moves the target to start + offset. Whatever else moved the node since the
// last step is kept: the start follows it.
static void placeRelative(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    start = start + (target->getPosition() - previous);
    Vec2 next = start + offset;
    target->setPosition(next);
    previous = next;
}

void MoveBy::update(float t) {
    if (!_target) return;
    placeRelative(_target, _startPosition, _previousPosition, _positionDelta * t);
    if (_is3D) _target->setPositionZ(_startZ + _deltaZ * t);
}

MoveTo::~MoveTo() {
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* ret = new (std::nothrow) MoveTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, position));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    auto* ret = new (std::nothrow) MoveTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    _is3D = false;
    return true;
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = Vec2(position.x, position.y);
    _endZ = position.z;
    _is3D = true;
    return true;
}

MoveTo* MoveTo::clone() const {
    return _is3D ? MoveTo::create(_duration, Vec3(_endPosition.x, _endPosition.y, _endZ))
                 : MoveTo::create(_duration, _endPosition);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (!target) return;
    _positionDelta = _endPosition - target->getPosition();
    _deltaZ = _endZ - target->getPositionZ();
}

} // namespace cocos2d

namespace cocos2d {

// --- JumpBy / JumpTo

JumpBy::~JumpBy() {
}

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps) {
    auto* ret = new (std::nothrow) JumpBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, position, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }

JumpBy* JumpBy::reverse() const { return JumpBy::create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _previousPosition = _startPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Each jump is a parabola of the given height over its share of the time.
    float frac = std::fmod(t * float(_jumps), 1.0f);
    if (!std::isfinite(frac)) frac = 0.0f;
    float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * t;
    float x = _delta.x * t;
    placeRelative(_target, _startPosition, _previousPosition, Vec2(x, y));
}

JumpTo::~JumpTo() {
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* ret = new (std::nothrow) JumpTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, position, height, jumps));
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    JumpBy::initWithDuration(duration, position, height, jumps);
    _endPosition = position;
    return true;
}

JumpTo* JumpTo::clone() const { return JumpTo::create(_duration, _endPosition, _height, _jumps); }

// A jump to a place has no way back to an unknown start.
JumpTo* JumpTo::reverse() const { return nullptr; }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (target) _delta = _endPosition - target->getPosition();
}

} // namespace cocos2d

cocos2d::SkewTo::~SkewTo() {
}

cocos2d::SkewBy::~SkewBy() {
}

namespace cocos2d {

// --- FadeTo / FadeIn / FadeOut

FadeTo::~FadeTo() {
}

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    auto* ret = new (std::nothrow) FadeTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, GLubyte opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _toOpacity); }

// A fade to a value has no way back to an unknown start.
FadeTo* FadeTo::reverse() const { return nullptr; }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time) {
    if (!_target) return;
    float t = clamp01(time);
    float v = float(_fromOpacity) + (float(_toOpacity) - float(_fromOpacity)) * t;
    _target->setOpacity(GLubyte(v));
}

FadeIn::~FadeIn() {
    if (_reverseAction) _reverseAction->release();
}

FadeIn* FadeIn::create(float d) {
    auto* ret = new (std::nothrow) FadeIn();
    return autoreleased_if(ret, ret && ret->initWithDuration(d, 255));
}

void FadeIn::setReverseAction(FadeTo* ac) { keepReverse(_reverseAction, ac); }

FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }

FadeTo* FadeIn::reverse() const { return _reverseAction ? _reverseAction->clone() : FadeOut::create(_duration); }

void FadeIn::startWithTarget(Node* target) {
    _toOpacity = 255;
    FadeTo::startWithTarget(target);
}

FadeOut::~FadeOut() {
    if (_reverseAction) _reverseAction->release();
}

FadeOut* FadeOut::create(float d) {
    auto* ret = new (std::nothrow) FadeOut();
    return autoreleased_if(ret, ret && ret->initWithDuration(d, 0));
}

void FadeOut::setReverseAction(FadeTo* ac) { keepReverse(_reverseAction, ac); }

FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }

FadeTo* FadeOut::reverse() const { return _reverseAction ? _reverseAction->clone() : FadeIn::create(_duration); }

void FadeOut::startWithTarget(Node* target) {
    _toOpacity = 0;
    FadeTo::startWithTarget(target);
}

} // namespace cocos2d

namespace cocos2d {

// --- DelayTime

DelayTime::~DelayTime() {
}

DelayTime* DelayTime::create(float d) {
    auto* ret = new (std::nothrow) DelayTime();
    return autoreleased_if(ret, ret && ret->initWithDuration(d));
}

DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }

DelayTime* DelayTime::reverse() const { return DelayTime::create(_duration); }

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) RepeatForever();
    return autoreleased_if(ret, ret && ret->initWithAction(action));
}

// Replaced while running (from a callback inside the inner action, say):
// the inner action leaving stops, the new one starts on the same target.
void RepeatForever::setInnerAction(ActionInterval* action) {
    if (action == _innerAction) return;
    if (action) action->retain();
    ActionInterval* old = _innerAction;
    _innerAction = action;
    if (old && old->getTarget() && _target) old->stop();
    if (old) old->release();
    if (action && _target) action->startWithTarget(_target);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    setInnerAction(action);
    return true;
}

RepeatForever* RepeatForever::clone() const {
    if (!_innerAction) return nullptr;
    Action* inner = _innerAction->clone();
    auto* interval = dynamic_cast<ActionInterval*>(inner);
    return interval ? RepeatForever::create(interval) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _runsMoved = Vec2::ZERO;
    _runsPlaced = false;
    if (_innerAction) _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!_innerAction) return;
    // A callback inside may replace the inner action or drop this one: both
    // are held, and a replaced or stopped action ends the step.
    RefHold<RepeatForever> self(this);
    RefHold<ActionInterval> inner(_innerAction);
    _innerAction->step(dt);
    if (_innerAction != inner.get() || !_target) return;
    if (_innerAction->isDone()) {
        // Carry the time past the end into the next run (one restart per step).
        float over = _innerAction->getElapsed() - _innerAction->getDuration();
        if (!(over > 0.0f) || over > _innerAction->getDuration()) over = 0.0f;
        if (!_innerAction->addMovedSoFar(_runsMoved)) _runsPlaced = true;
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);
        if (over > 0.0f) _innerAction->step(over);
    }
}

void RepeatForever::prefetch(int levels) const {
    if (levels < 1 || !_innerAction) return;
    if (levels == 1)
        prefetchObject(_innerAction);
    else
        _innerAction->prefetch(levels - 1);
}

bool RepeatForever::addMovedSoFar(Vec2& moved) const {
    moved += _runsMoved;
    const bool inner = !_innerAction || _innerAction->addMovedSoFar(moved);
    return inner && !_runsPlaced;
}

void RepeatForever::stop() {
    if (_innerAction && _innerAction->getTarget()) _innerAction->stop();
    ActionInterval::stop();
}

RepeatForever::~RepeatForever() {
    if (_innerAction) _innerAction->release();
}
} // namespace cocos2d

cocos2d::TintBy::~TintBy() {
}

namespace cocos2d {

// --- Blink

Blink::~Blink() {
}

Blink* Blink::create(float duration, int blinks) {
    auto* ret = new (std::nothrow) Blink();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, blinks));
}

bool Blink::initWithDuration(float duration, int blinks) {
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

Blink* Blink::clone() const { return Blink::create(_duration, _times); }

Blink* Blink::reverse() const { return Blink::create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _originalState = target->isVisible();
}

void Blink::update(float time) {
    if (!_target || _times <= 0) return;
    // Each blink is hidden for the first half of its slice and shown for the second.
    float slice = 1.0f / float(_times);
    float m = std::fmod(clamp01(time), slice);
    _target->setVisible(m > slice / 2.0f);
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

} // namespace cocos2d


namespace cocos2d {

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* ret = new (std::nothrow) Repeat();
    return autoreleased_if(ret, ret && ret->initWithAction(action, times));
}

// Replaced while running: the inner action leaving stops, and the new one
// starts where the repeat's time is on the next update.
void Repeat::setInnerAction(FiniteTimeAction* action) {
    if (action == _innerAction) return;
    if (action) action->retain();
    FiniteTimeAction* old = _innerAction;
    _innerAction = action;
    if (old && _innerRunning && old->getTarget()) old->stop();
    _innerRunning = false;
    _innerMoves = false;
    if (old) old->release();
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    setInnerAction(action);
    _times = times;
    // Re-initialised while running: it starts over with the new action.
    _loop = 0;
    initWithDuration(action->getDuration() * float(times));
    return true;
}

Repeat* Repeat::clone() const {
    if (!_innerAction) return nullptr;
    auto* inner = dynamic_cast<FiniteTimeAction*>(_innerAction->clone());
    return inner ? Repeat::create(inner, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _loop = 0;
    _innerRunning = false;
    _innerMoves = false;
    _runsMoved = Vec2::ZERO;
    _runsPlaced = false;
    if (_innerAction && _times > 0) {
        _innerAction->startWithTarget(target);
        _innerRunning = _innerMoves = true;
    }
}

void Repeat::endRun() {
    if (!_innerMoves || !_innerAction) return;
    if (!_innerAction->addMovedSoFar(_runsMoved)) _runsPlaced = true;
    _innerMoves = false;
}

bool Repeat::addMovedSoFar(Vec2& moved) const {
    moved += _runsMoved;
    const bool inner = !_innerMoves || !_innerAction || _innerAction->addMovedSoFar(moved);
    return inner && !_runsPlaced;
}

void Repeat::update(float t) {
    if (!_innerAction || _times == 0) return;
    // An instant action has no length: every run of it is due at once (the
    // repeat's first step makes them all), and each run is made once.
    const bool instant = _innerAction->isInstant();
    // Which run the time falls in. An ease may give a time past either end
    // (back, elastic): it falls in the first or the last run, which swings
    // past its own end as it would alone, and the count of runs stays
    // within the repeat's. A time that is no number moves nothing.
    if (std::isnan(t)) return;
    double pos = double(t) * double(_times);
    unsigned int loop;
    if (instant) {
        loop = _times;
    } else {
        double whole = std::floor(pos);
        loop = whole <= 0.0 ? 0u : whole >= double(_times) ? _times - 1 : (unsigned int)whole;
    }
    // A callback inside may replace the inner action, stop or drop this
    // one: both are held, and the step ends when either changed.
    RefHold<Repeat> self(this);
    RefHold<FiniteTimeAction> inner(_innerAction);
    auto changed = [&] { return _innerAction != inner.get() || !_target; };
    // Finish the runs that the time has passed, each from its own start.
    // They may be all of them at once (a repeat of instant actions makes
    // every run in its first step): a stop from outside ends them between
    // two runs.
    WorkInterrupt::Scope working(this);
    while (_loop < loop) {
        if (WorkInterrupt::requested(this)) return;
        if (!_innerRunning) {
            _innerAction->startWithTarget(_target);
            _innerRunning = _innerMoves = true;
        }
        _innerAction->update(1.0f);
        if (changed()) return;
        endRun();
        _innerAction->stop();
        _innerRunning = false;
        ++_loop;
    }
    if (_loop >= _times || WorkInterrupt::requested(this)) return;
    if (!_innerRunning) {
        _innerAction->startWithTarget(_target);
        _innerRunning = _innerMoves = true;
    }
    // Measured from the start of the run in progress: a time that an ease
    // took back into an earlier run swings this one back past its start.
    _innerAction->update(float(pos - double(_loop)));
}

// The run in progress when it stopped goes on (a repeat of an instant action
// has made all its runs).
void Repeat::resumeWithTarget(Node* target) {
    ActionInterval::resumeWithTarget(target);
    if (!_innerAction || _loop >= _times || _innerAction->isInstant()) return;
    _innerAction->resumeWithTarget(target);
    _innerRunning = _innerMoves = true;
}

void Repeat::stop() {
    if (_innerAction && _innerRunning) {
        _innerAction->stop();
        _innerRunning = false;
    }
    ActionInterval::stop();
}

Repeat::~Repeat() {
    if (_innerAction) _innerAction->release();
}
} // namespace cocos2d

cocos2d::TintTo::~TintTo() {
}

cocos2d::TargetedAction::~TargetedAction() {
    // The inner action holds the forced target as its original one: both go.
    if (_action) _action->release();
    if (_forcedTarget) _forcedTarget->release();
}

void cocos2d::TargetedAction::setForcedTarget(Node* value) {
    if (value) value->retain();
    if (_forcedTarget) _forcedTarget->release();
    _forcedTarget = value;
}

cocos2d::RotateTo::~RotateTo() {
}

namespace cocos2d {

// --- Bezier

namespace {
float bezierat(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}
} // namespace

BezierBy::~BezierBy() {
}

BezierBy* BezierBy::create(float t, const ccBezierConfig& c) {
    auto* ret = new (std::nothrow) BezierBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(t, c));
}

bool BezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _config = c;
    return true;
}

BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _config); }

BezierBy* BezierBy::reverse() const {
    ccBezierConfig back;
    back.endPosition = -_config.endPosition;
    back.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    back.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return BezierBy::create(_duration, back);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    float x = bezierat(0.0f, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, t);
    float y = bezierat(0.0f, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, t);
    placeRelative(_target, _startPosition, _previousPosition, Vec2(x, y));
}

BezierTo::~BezierTo() {
}

BezierTo* BezierTo::create(float t, const ccBezierConfig& c) {
    auto* ret = new (std::nothrow) BezierTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(t, c));
}

bool BezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _toConfig = c;
    return true;
}

BezierTo* BezierTo::clone() const { return BezierTo::create(_duration, _toConfig); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 start = target ? target->getPosition() : Vec2();
    _config.controlPoint_1 = _toConfig.controlPoint_1 - start;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - start;
    _config.endPosition = _toConfig.endPosition - start;
}

} // namespace cocos2d

cocos2d::ScaleTo::~ScaleTo() {
}

cocos2d::Spawn::~Spawn() {
}

namespace cocos2d {

// --- Spawn

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    auto* ret = new (std::nothrow) Spawn();
    if (!ret) return nullptr;
    float d = 0.0f;
    for (auto* a : actions) {
        if (!a) continue;
        ret->_actions.pushBack(a);
        d = (a->getDuration() > d ? a->getDuration() : d);
    }
    if (ret->_actions.empty()) {
        delete ret;
        return nullptr;
    }
    ret->initWithDuration(d);
    ret->autorelease();
    return ret;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    auto* ret = new (std::nothrow) Spawn();
    return autoreleased_if(ret, ret && ret->initWithTwoActions(one, two));
}

// Re-initialised while running (from a callback inside it, say): the
// actions leaving stop, and the spawn starts over with the new ones on the
// same target.
bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    RefHold<FiniteTimeAction> keepOne(one), keepTwo(two);
    // The list leaves whole (a moved-from vector is empty): the children go
    // once the new ones are in.
    Vector<FiniteTimeAction*> leaving(std::move(_actions));
    if (_target) {
        for (ssize_t i = 0; i < leaving.size(); ++i)
            if (size_t(i) < _finished.size() && !_finished[size_t(i)] && leaving.at(i)->getTarget()) leaving.at(i)->stop();
    }
    _actions.pushBack(one);
    _actions.pushBack(two);
    float a = one->getDuration(), b = two->getDuration();
    bool ok = initWithDuration((a > b ? a : b));
    if (_target) {
        _finished.assign(2, false);
        one->startWithTarget(_target);
        two->startWithTarget(_target);
    }
    return ok;
}

Spawn* Spawn::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (auto* a : _actions) {
        auto* c = dynamic_cast<FiniteTimeAction*>(a->clone());
        if (!c) return nullptr;
        copies.pushBack(c);
    }
    return Spawn::create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(size_t(_actions.size()), false);
    for (auto* a : _actions) a->startWithTarget(target);
}

// Every action goes on from the start it took, and one of no length is made
// again from it on the next update (what it sets may have been set since);
// an instant action has been made.
void Spawn::resumeWithTarget(Node* target) {
    ActionInterval::resumeWithTarget(target);
    _finished.assign(size_t(_actions.size()), true);
    size_t i = 0;
    for (auto* a : _actions) {
        if (!a->isInstant()) {
            a->resumeWithTarget(target);
            _finished[i] = false;
        }
        ++i;
    }
}

void Spawn::update(float t) {
    // A stopped spawn moves nothing (and has nothing to take up again on).
    if (!_target) return;
    // A callback inside may re-initialise, stop or drop this spawn: it is
    // held with the action in use, and the list is read again after each.
    RefHold<Spawn> self(this);
    float elapsed = t * _duration;
    for (size_t i = 0; i < _finished.size() && i < size_t(_actions.size()); ++i) {
        if (WorkInterrupt::requested(this)) return;
        FiniteTimeAction* a = _actions.at(ssize_t(i));
        // An action of no length is made when the spawn starts, as an
        // instant action is.
        float local = (a->takesTime() && t < 1.0f) ? clamp01(elapsed / a->getDuration()) : 1.0f;
        if (_finished[i]) {
            // A time that falls back (an ease that swings, a reversed spawn)
            // takes an action with a length back from its end, from the
            // start it took; one of no length stays made.
            if (local >= 1.0f) continue;
            a->resumeWithTarget(_target);
            _finished[i] = false;
        }
        RefHold<FiniteTimeAction> hold(a);
        a->update(local);
        if (i >= size_t(_actions.size()) || _actions.at(ssize_t(i)) != a || !_target || i >= _finished.size()) return;
        if (local >= 1.0f) {
            a->stop();
            _finished[i] = true;
        }
    }
}

// Every action started with the spawn.
bool Spawn::addMovedSoFar(Vec2& moved) const {
    bool own = true;
    for (auto* a : _actions)
        if (!a->addMovedSoFar(moved)) own = false;
    return own;
}

void Spawn::stop() {
    size_t i = 0;
    for (auto* a : _actions) {
        if (i < _finished.size() && !_finished[i] && a->getTarget()) a->stop();
        ++i;
    }
    _finished.assign(_finished.size(), true);
    ActionInterval::stop();
}

} // namespace cocos2d

namespace cocos2d {

// --- Animate

namespace {
// Shows a frame on a sprite target (other nodes have no frame).
void showFrame(Node* target, SpriteFrame* frame) {
    if (auto* sprite = dynamic_cast<Sprite*>(target)) sprite->setSpriteFrame(frame);
}

float totalDelayUnits(const Animation* animation) {
    float units = 0.0f;
    for (AnimationFrame* f : animation->getFrames()) units += f->getDelayUnits();
    return units;
}
} // namespace

Animate::~Animate() {
    if (_animation) _animation->release();
    if (_originalFrame) _originalFrame->release();
}

Animate* Animate::create(Animation* animation) {
    auto* ret = new (std::nothrow) Animate();
    return autoreleased_if(ret, ret && ret->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    float single = animation->getDelayPerUnit() * totalDelayUnits(animation);
    ActionInterval::initWithDuration(single * float(animation->getLoops()));
    setAnimation(animation);
    return true;
}

void Animate::setAnimation(Animation* value) {
    if (value) value->retain();
    if (_animation) _animation->release();
    _animation = value;
}

Animate* Animate::clone() const { return _animation ? Animate::create(_animation) : nullptr; }

Animate* Animate::reverse() const {
    if (!_animation) return nullptr;
    Animation* backwards = Animation::create();
    if (!backwards) return nullptr;
    Vector<AnimationFrame*> frames;
    const auto& forwards = _animation->getFrames();
    for (ssize_t i = forwards.size() - 1; i >= 0; --i) frames.pushBack(forwards.at(i));
    backwards->setFrames(frames);
    backwards->setDelayPerUnit(_animation->getDelayPerUnit());
    backwards->setLoops(_animation->getLoops());
    backwards->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(backwards);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _splitTimes.clear();
    _nextFrame = 0;
    _currentFrameIndex = -1;
    _executedLoops = 0;
    if (_originalFrame) _originalFrame->release();
    _originalFrame = nullptr;
    if (!_animation) return;
    // The frames' start times as fractions of one loop (frames of no delay share a start).
    float units = totalDelayUnits(_animation);
    float sum = 0.0f;
    for (AnimationFrame* f : _animation->getFrames()) {
        _splitTimes.push_back(units > 0.0f ? sum / units : 0.0f);
        sum += f->getDelayUnits();
    }
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        _originalFrame = sprite->getSpriteFrame();
        if (_originalFrame) _originalFrame->retain();
    }
}

void Animate::update(float time) {
    if (!_animation || !_target) return;
    double t = clamp01(time);
    unsigned int loops = _animation->getLoops();
    if (t < 1.0) {
        double pos = t * double(loops);
        unsigned int loop = pos >= double(loops) ? loops : (unsigned int)pos;
        // A new loop shows its frames from the first again.
        if (loop > _executedLoops) {
            _nextFrame = 0;
            _executedLoops = loop;
        }
        t = pos - std::floor(pos);
    }
    const auto& frames = _animation->getFrames();
    int n = int(std::min<size_t>(size_t(frames.size()), _splitTimes.size()));
    for (int i = _nextFrame; i < n; ++i) {
        if (double(_splitTimes[size_t(i)]) > t) break;
        showFrame(_target, frames.at(i)->getSpriteFrame());
        _currentFrameIndex = i;
        _nextFrame = i + 1;
    }
}

void Animate::stop() {
    if (_animation && _animation->getRestoreOriginalFrame() && _target && _originalFrame)
        showFrame(_target, _originalFrame);
    if (_originalFrame) _originalFrame->release();
    _originalFrame = nullptr;
    ActionInterval::stop();
}

} // namespace cocos2d

cocos2d::ReverseTime::~ReverseTime() {
}

cocos2d::ScaleBy::~ScaleBy() {
}

cocos2d::RotateBy::~RotateBy() {
}

cocos2d::Sequence::~Sequence() {
}

namespace cocos2d {

// --- Sequence

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    auto* ret = new (std::nothrow) Sequence();
    if (!ret) return nullptr;
    ret->_actions.reserve(actions.size());
    float d = 0.0f;
    for (auto* a : actions) {
        if (!a) continue;
        ret->_actions.pushBack(a);
        d = d + a->getDuration();
    }
    if (ret->_actions.empty()) {
        delete ret;
        return nullptr;
    }
    ret->initWithDuration(d);
    ret->autorelease();
    return ret;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    auto* ret = new (std::nothrow) Sequence();
    return autoreleased_if(ret, ret && ret->initWithTwoActions(one, two));
}

// Re-initialised while running (from a callback inside it, say): the
// action in progress stops, and the sequence starts over with the new
// actions on its next step.
bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    RefHold<FiniteTimeAction> keepOne(one), keepTwo(two);
    // The list leaves whole (a moved-from vector is empty): the children go
    // once the new ones are in.
    Vector<FiniteTimeAction*> leaving(std::move(_actions));
    if (_target && _current >= 0 && _current < int(leaving.size()) && leaving.at(_current)->getTarget())
        leaving.at(_current)->stop();
    _current = -1;
    _currentEnded = false;
    _reached = -1;
    _stoppedAt = -1;
    _actions.pushBack(one);
    _actions.pushBack(two);
    float a = one->getDuration(), b = two->getDuration();
    return initWithDuration(a + b);
}

Sequence* Sequence::clone() const {
    Vector<FiniteTimeAction*> copies;
    for (auto* a : _actions) {
        auto* c = dynamic_cast<FiniteTimeAction*>(a->clone());
        if (!c) return nullptr;
        copies.pushBack(c);
    }
    return Sequence::create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = -1;
    _currentEnded = false;
    _reached = -1;
    _stoppedAt = -1;
}

// The list is one level, the actions the next.
void Sequence::prefetch(int levels) const {
    if (levels < 1 || _actions.empty()) return;
    if (levels == 1) {
        prefetchObject(&*_actions.begin(), sizeof(FiniteTimeAction*) * _actions.size());
    } else if (levels == 2) {
        for (auto* a : _actions) prefetchObject(a);
    } else {
        for (auto* a : _actions) a->prefetch(levels - 2);
    }
}

void Sequence::update(float t) {
    const int n = int(_actions.size());
    // A time that is no number moves nothing.
    if (n == 0 || std::isnan(t)) return;
    // The action the time falls in: the last one whose start has been reached
    // (actions of no length are passed through on the way); before the start
    // the first, past the end the last.
    double total = 0.0;
    for (auto* a : _actions) total += double(a->getDuration());
    const double elapsed = total > 0.0 ? double(t) * total : 0.0;
    int k = 0;
    double start = 0.0, kStart = 0.0;
    for (int i = 0; i < n; ++i) {
        if (start <= elapsed) {
            k = i;
            kStart = start;
        }
        start += double(_actions.at(i)->getDuration());
    }
    // The actions may run script (a callback) that re-initialises, stops or
    // drops this sequence: it is held with the action in use, and the step
    // ends when the list or the place in it changed meanwhile.
    RefHold<Sequence> self(this);
    auto moved = [&](int at, FiniteTimeAction* a) {
        return _current != at || at >= int(_actions.size()) || _actions.at(at) != a || !_target;
    };
    // Back (an ease that swings back, a reversed sequence): each action the
    // time leaves returns to its start, and the one before goes on from its
    // end. An action of no length stays made.
    while (_current > k) {
        if (WorkInterrupt::requested(this)) return;
        const int at = _current;
        FiniteTimeAction* a = _actions.at(at);
        RefHold<FiniteTimeAction> hold(a);
        if (a->getTarget()) {
            if (a->takesTime()) {
                a->update(0.0f);
                if (moved(at, a)) return;
            }
            a->stop();
        }
        --_current;
        takeUpAgain(_actions.at(_current));
    }
    // On: finish the action in progress and pass through those skipped.
    while (_current < k) {
        if (WorkInterrupt::requested(this)) return;
        if (_current >= 0) {
            const int at = _current;
            FiniteTimeAction* a = _actions.at(at);
            RefHold<FiniteTimeAction> hold(a);
            if (!_currentEnded) {
                a->update(1.0f);
                if (moved(at, a)) return;
            }
            if (a->getTarget()) a->stop();
        }
        ++_current;
        FiniteTimeAction* next = _actions.at(_current);
        if (_current <= _reached) {
            takeUpAgain(next);
        } else {
            _reached = _current;
            _currentEnded = false;
            next->startWithTarget(_target);
        }
    }
    if (WorkInterrupt::requested(this) || _currentEnded) return;
    FiniteTimeAction* a = _actions.at(k);
    RefHold<FiniteTimeAction> hold(a);
    const float d = a->getDuration();
    const bool timed = a->takesTime();
    // An ease that swings past either end (elastic, back) takes the first or
    // the last action past its end with it, as far as the ease's curve goes:
    // a move goes on along its line. An action of no length has no pace to
    // go on at: it is only made, as is one the swing would take out of all
    // measure (no finite progress).
    float local = 1.0f;
    if (timed) {
        double progress = (elapsed - kStart) / double(d);
        if (k > 0) progress = std::max(progress, 0.0);
        if (k < n - 1) progress = std::min(progress, 1.0);
        local = float(progress);
        if (!std::isfinite(local)) local = progress > 0.0 ? 1.0f : 0.0f;
    }
    a->update(local);
    if (!timed && !moved(k, a)) _currentEnded = true;
}

// An action this run has started before (the time fell back over it, or
// the sequence stopped and goes on) goes on from the start it took then:
// started again, a relative action would take its end for a new start and
// apply twice. An instant action has been made and is left alone; any other
// action of no length is made again when the time reaches it, from that same
// start (an action before it that went back may have set what it sets).
void Sequence::takeUpAgain(FiniteTimeAction* action) {
    _currentEnded = action->isInstant();
    if (!_currentEnded) action->resumeWithTarget(_target);
}

void Sequence::resumeWithTarget(Node* target) {
    ActionInterval::resumeWithTarget(target);
    if (_stoppedAt < 0 || _stoppedAt >= int(_actions.size())) return;
    _current = _stoppedAt;
    takeUpAgain(_actions.at(_current));
}

bool Sequence::addMovedSoFar(Vec2& moved) const {
    const int last = _current >= 0 ? _current : _stoppedAt;
    bool own = true;
    for (int i = 0; i <= last && i < int(_actions.size()); ++i)
        if (!_actions.at(i)->addMovedSoFar(moved)) own = false;
    return own;
}

void Sequence::stop() {
    _stoppedAt = _current;
    if (_current >= 0 && _current < int(_actions.size())) {
        FiniteTimeAction* a = _actions.at(_current);
        if (a->getTarget()) a->stop();
    }
    _current = -1;
    _currentEnded = false;
    ActionInterval::stop();
}

} // namespace cocos2d
