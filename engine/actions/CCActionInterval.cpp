#include "actions/CCActionInterval.h"

#include <cmath>

#include "2d/CCNode.h"
#include "base/lv_core_shells.h"

cocos2d::ActionInterval::~ActionInterval() {
}

namespace cocos2d {

namespace {
template <class T>
T* autoreleased_if(T* obj, bool ok) {
    if (!obj) return nullptr;
    if (!ok) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

float clamp01(float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    return t > 1.0f ? 1.0f : t;
}
} // namespace

bool ActionInterval::initWithDuration(float d) {
    // A zero duration would divide by zero in step().
    _duration = (d == 0.0f) ? 1.1920929e-07f : d;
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

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    return true;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _positionDelta); }

MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_positionDelta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _previousPosition = _startPosition = target->getPosition();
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
}

MoveTo::~MoveTo() {
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* ret = new (std::nothrow) MoveTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _endPosition); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (target) _positionDelta = _endPosition - target->getPosition();
}

} // namespace cocos2d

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

RepeatForever* RepeatForever::clone() const {
    if (!_innerAction) return nullptr;
    Action* inner = _innerAction->clone();
    auto* interval = dynamic_cast<ActionInterval*>(inner);
    return interval ? RepeatForever::create(interval) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!_innerAction) return;
    _innerAction->step(dt);
    if (_innerAction->isDone()) {
        // Carry the time past the end into the next run (one restart per step).
        float over = _innerAction->getElapsed() - _innerAction->getDuration();
        if (!(over > 0.0f) || over > _innerAction->getDuration()) over = 0.0f;
        _innerAction->startWithTarget(_target);
        _innerAction->step(0.0f);
        if (over > 0.0f) _innerAction->step(over);
    }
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

cocos2d::Blink::~Blink() {
}

cocos2d::JumpTo::~JumpTo() {
}

namespace cocos2d {

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* ret = new (std::nothrow) Repeat();
    return autoreleased_if(ret, ret && ret->initWithAction(action, times));
}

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

Repeat* Repeat::clone() const {
    if (!_innerAction) return nullptr;
    auto* inner = dynamic_cast<FiniteTimeAction*>(_innerAction->clone());
    return inner ? Repeat::create(inner, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _loop = 0;
    _innerRunning = false;
    if (_innerAction && _times > 0) {
        _innerAction->startWithTarget(target);
        _innerRunning = true;
    }
}

void Repeat::update(float t) {
    if (!_innerAction || _times == 0) return;
    // Which run the time falls in, and how far into it.
    double pos = double(t) * double(_times);
    unsigned int loop;
    float local;
    if (t >= 1.0f) {
        loop = _times - 1;
        local = 1.0f;
    } else {
        double whole = std::floor(pos);
        loop = whole >= double(_times) ? _times - 1 : (unsigned int)whole;
        local = float(pos - whole);
    }
    // Finish the runs that the time has passed, each from its own start.
    while (_loop < loop) {
        if (!_innerRunning) {
            _innerAction->startWithTarget(_target);
            _innerRunning = true;
        }
        _innerAction->update(1.0f);
        _innerAction->stop();
        _innerRunning = false;
        ++_loop;
    }
    if (!_innerRunning) {
        _innerAction->startWithTarget(_target);
        _innerRunning = true;
    }
    _innerAction->update(clamp01(local));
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

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    _actions.clear();
    _actions.pushBack(one);
    _actions.pushBack(two);
    float a = one->getDuration(), b = two->getDuration();
    return initWithDuration((a > b ? a : b));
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

void Spawn::update(float t) {
    float elapsed = t * _duration;
    size_t i = 0;
    for (auto* a : _actions) {
        if (i >= _finished.size()) break;
        if (!_finished[i]) {
            float d = a->getDuration();
            float local = (d > 0.0f && t < 1.0f) ? clamp01(elapsed / d) : 1.0f;
            a->update(local);
            if (local >= 1.0f) {
                a->stop();
                _finished[i] = true;
            }
        }
        ++i;
    }
}

void Spawn::stop() {
    size_t i = 0;
    for (auto* a : _actions) {
        if (i < _finished.size() && !_finished[i]) a->stop();
        ++i;
    }
    _finished.assign(_finished.size(), true);
    ActionInterval::stop();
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

// --- Sequence

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    auto* ret = new (std::nothrow) Sequence();
    if (!ret) return nullptr;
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

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    _actions.clear();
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
}

void Sequence::update(float t) {
    const int n = int(_actions.size());
    if (n == 0) return;
    // The action the time falls in: the last one whose start has been reached
    // (actions of no length are passed through on the way).
    float total = 0.0f;
    for (auto* a : _actions) total += a->getDuration();
    float elapsed = t >= 1.0f ? total : t * total;
    int k = 0;
    float start = 0.0f, kStart = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (start <= elapsed) {
            k = i;
            kStart = start;
        }
        start += _actions.at(i)->getDuration();
    }
    if (k < _current) return;  // time never runs backwards within one run
    // Finish the action in progress and pass through those skipped.
    while (_current < k) {
        if (_current >= 0) {
            FiniteTimeAction* a = _actions.at(_current);
            a->update(1.0f);
            a->stop();
        }
        ++_current;
        _actions.at(_current)->startWithTarget(_target);
        if (_current < k) continue;
    }
    FiniteTimeAction* a = _actions.at(k);
    float d = a->getDuration();
    float local = (d > 0.0f && t < 1.0f) ? clamp01((elapsed - kStart) / d) : 1.0f;
    a->update(local);
}

void Sequence::stop() {
    if (_current >= 0 && _current < int(_actions.size())) {
        FiniteTimeAction* a = _actions.at(_current);
        if (a->getTarget()) a->stop();
    }
    _current = -1;
    ActionInterval::stop();
}

} // namespace cocos2d
