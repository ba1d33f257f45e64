// Rotations, scalings, skews, tints, reversed time, targeted actions, the
// progress actions and the instant actions that place, toggle and remove
// their target. Relies on the node's transform and colour setters and on
// ActionInterval::step, which hands update() the fraction done.
#include <cmath>
#include <new>

#include "2d/CCNode.h"
#include "2d/CCProgressTimer.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCRefHold.h"
#include "actions/CCActionProgressTimer.h"
#include "base/lv_autoreleased.h"

namespace cocos2d {

namespace {
// An angle brought into (-360, 360), as a node keeps its rotation.
float wrap360(float a) { return std::fmod(a, 360.0f); }

// The way from `from` to `to` that turns at most half a circle.
float shortWay(float from, float to) {
    // For example, going from 350 to 10 gives -340, which becomes +20; going from 10 to 350 gives
    // 340, which becomes -20. A difference of exactly 180 is kept as it is.
    float diff = to - from;
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    return diff;
}

// Clamps to 0..255 and truncates the fraction: 127.9 gives 127, -3 gives 0 and 300 gives 255. The
// negated test also sends NaN to 0.
GLubyte channel(float v) {
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? GLubyte(255) : GLubyte(v);
}
} // namespace

// --- RotateTo

RotateTo* RotateTo::create(float duration, float dstAngle) { return create(duration, dstAngle, dstAngle); }

// The single-angle creator forwards here with the same angle for X and Y, which makes a 2D
// rotation.
RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    auto* ret = new (std::nothrow) RotateTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, dstAngleX, dstAngleY));
}

RotateTo* RotateTo::create(float duration, const Vec3& dstAngle3D) {
    auto* ret = new (std::nothrow) RotateTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, dstAngle3D));
}

bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY) {
    ActionInterval::initWithDuration(duration);
    // In 2D mode Z is unused; _is3D false makes startWithTarget and update use the rotation skews
    // instead of setRotation3D.
    _dstAngle = Vec3(dstAngleX, dstAngleY, 0.0f);
    _is3D = false;
    return true;
}

bool RotateTo::initWithDuration(float duration, const Vec3& dstAngle3D) {
    ActionInterval::initWithDuration(duration);
    _dstAngle = dstAngle3D;
    _is3D = true;
    return true;
}

RotateTo* RotateTo::clone() const {
    // Picks the overload by _is3D so the copy keeps the same mode.
    return _is3D ? RotateTo::create(_duration, _dstAngle) : RotateTo::create(_duration, _dstAngle.x, _dstAngle.y);
}

// The start angle is wrapped and the difference taken the short way round, once per run. A node at
// 730 is treated as 10, so a target of 350 turns back 20 degrees. A target of 370 gives a
// difference of 360, which folds to 0, so the node stays at 10.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    if (_is3D) {
        Vec3 r = target->getRotation3D();
        _startAngle = Vec3(wrap360(r.x), wrap360(r.y), wrap360(r.z));
        _diffAngle = Vec3(shortWay(_startAngle.x, _dstAngle.x), shortWay(_startAngle.y, _dstAngle.y),
                          shortWay(_startAngle.z, _dstAngle.z));
    } else {
        _startAngle = Vec3(wrap360(target->getRotationSkewX()), wrap360(target->getRotationSkewY()), 0.0f);
        _diffAngle = Vec3(shortWay(_startAngle.x, _dstAngle.x), shortWay(_startAngle.y, _dstAngle.y), 0.0f);
    }
}

// Plain linear interpolation. At t = 1 the node sits at start + diff, which may differ from the
// requested angle by a whole turn, as in the 370 example.
void RotateTo::update(float t) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(Vec3(_startAngle.x + _diffAngle.x * t, _startAngle.y + _diffAngle.y * t,
                                    _startAngle.z + _diffAngle.z * t));
    } else {
        _target->setRotationSkewX(_startAngle.x + _diffAngle.x * t);
        _target->setRotationSkewY(_startAngle.y + _diffAngle.y * t);
    }
}

// --- RotateBy

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* ret = new (std::nothrow) RotateBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, deltaAngle));
}

RotateBy* RotateBy::create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    auto* ret = new (std::nothrow) RotateBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, deltaAngleZ_X, deltaAngleZ_Y));
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
    auto* ret = new (std::nothrow) RotateBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, deltaAngle3D));
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    // A single delta is applied to both the X and Y rotation skews, in 2D mode.
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = Vec3(deltaAngleZ_X, deltaAngleZ_Y, 0.0f);
    _is3D = false;
    return true;
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle3D) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle3D;
    _is3D = true;
    return true;
}

RotateBy* RotateBy::clone() const {
    return _is3D ? RotateBy::create(_duration, _deltaAngle) : RotateBy::create(_duration, _deltaAngle.x, _deltaAngle.y);
}

RotateBy* RotateBy::reverse() const {
    // Negates every component while keeping the mode and duration.
    return _is3D ? RotateBy::create(_duration, Vec3(-_deltaAngle.x, -_deltaAngle.y, -_deltaAngle.z))
                 : RotateBy::create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Unlike RotateTo, the start is not wrapped and no short way is taken, so a delta of 720 spins
    // the node twice.
    _startAngle = _is3D ? target->getRotation3D()
                        : Vec3(target->getRotationSkewX(), target->getRotationSkewY(), 0.0f);
}

// Start plus delta times t; the start captured in startWithTarget stays fixed for the whole run.
void RotateBy::update(float t) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(Vec3(_startAngle.x + _deltaAngle.x * t, _startAngle.y + _deltaAngle.y * t,
                                    _startAngle.z + _deltaAngle.z * t));
    } else {
        _target->setRotationSkewX(_startAngle.x + _deltaAngle.x * t);
        _target->setRotationSkewY(_startAngle.y + _deltaAngle.y * t);
    }
}

// --- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s, 1.0f); }

// The 2D creators pass a Z scale of 1.
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return create(duration, sx, sy, 1.0f); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
    auto* ret = new (std::nothrow) ScaleTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, sx, sy, sz));
}

bool ScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s, 1.0f); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy) { return initWithDuration(duration, sx, sy, 1.0f); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    _endScaleZ = sz;
    return true;
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    // Deltas come from the scale the node has when the run starts. For example, start 2 and end
    // 0.5 give -1.5, so t = 0.5 sets 1.25.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * t);
    _target->setScaleY(_startScaleY + _deltaY * t);
    _target->setScaleZ(_startScaleZ + _deltaZ * t);
}

ScaleBy* ScaleBy::create(float duration, float s) { return create(duration, s, s, 1.0f); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return create(duration, sx, sy, 1.0f); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy, float sz) {
    auto* ret = new (std::nothrow) ScaleBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, sx, sy, sz));
}

// For ScaleBy the _endScale fields hold factors, not final scales.
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no way back; its reverse keeps the scale.
    auto inv = [](float f) { return f == 0.0f ? 1.0f : 1.0f / f; };
    // For example, a factor of 4 reverses to 0.25.
    return ScaleBy::create(_duration, inv(_endScaleX), inv(_endScaleY), inv(_endScaleZ));
}

void ScaleBy::startWithTarget(Node* target) {
    // ScaleTo's start runs first to capture the start scales, then its deltas are replaced so that
    // the end is start times factor. For example, start 2 with factor 3 gives a delta of 4 and
    // ends at 6.
    ScaleTo::startWithTarget(target);
    if (!target) return;
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
    _deltaZ = _startScaleZ * _endScaleZ - _startScaleZ;
}

// --- SkewTo / SkewBy

SkewTo* SkewTo::create(float t, float sx, float sy) {
    auto* ret = new (std::nothrow) SkewTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(t, sx, sy));
}

bool SkewTo::initWithDuration(float t, float sx, float sy) {
    ActionInterval::initWithDuration(t);
    // The target skew is also stored in _skewX and _skewY.
    _endSkewX = _skewX = sx;
    _endSkewY = _skewY = sy;
    return true;
}

SkewTo* SkewTo::clone() const { return SkewTo::create(_duration, _endSkewX, _endSkewY); }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // As with RotateTo, the start is wrapped and the short way is taken. A skew of 350 heading to
    // 10 moves +20 rather than -340.
    _startSkewX = wrap360(target->getSkewX());
    _startSkewY = wrap360(target->getSkewY());
    _deltaX = shortWay(_startSkewX, _endSkewX);
    _deltaY = shortWay(_startSkewY, _endSkewY);
}

void SkewTo::update(float t) {
    if (!_target) return;
    // Interpolates from the start captured at the start of the run.
    _target->setSkewX(_startSkewX + _deltaX * t);
    _target->setSkewY(_startSkewY + _deltaY * t);
}

SkewBy* SkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
    auto* ret = new (std::nothrow) SkewBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(t, deltaSkewX, deltaSkewY));
}

bool SkewBy::initWithDuration(float t, float deltaSkewX, float deltaSkewY) {
    ActionInterval::initWithDuration(t);
    _skewX = deltaSkewX;
    _skewY = deltaSkewY;
    return true;
}

SkewBy* SkewBy::clone() const { return SkewBy::create(_duration, _skewX, _skewY); }

SkewBy* SkewBy::reverse() const { return SkewBy::create(_duration, -_skewX, -_skewY); }

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // By: the whole amount, however far round it goes.
    _startSkewX = target->getSkewX();
    _startSkewY = target->getSkewY();
    _deltaX = _skewX;
    _deltaY = _skewY;
    _endSkewX = _startSkewX + _deltaX;
    _endSkewY = _startSkewY + _deltaY;
}

// --- TintTo / TintBy

TintTo* TintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    auto* ret = new (std::nothrow) TintTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }

bool TintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}

TintTo* TintTo::clone() const { return TintTo::create(_duration, _to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start colour is taken when the run starts, so the same action reused on another node
    // tints from that node's colour.
    if (target) _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    // Each channel is interpolated in float, then clamped and truncated by channel. For example,
    // red going from 200 to 100 at t = 0.25 gives 175.
    _target->setColor(Color3B(channel(_from.r + (_to.r - _from.r) * t),
                              channel(_from.g + (_to.g - _from.g) * t), channel(_from.b + (_to.b - _from.b) * t)));
}

// The deltas are signed shorts, so a channel can be darkened or pushed past 255.
TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    auto* ret = new (std::nothrow) TintBy();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue));
}

bool TintBy::initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    ActionInterval::initWithDuration(duration);
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const { return TintBy::create(_duration, _deltaR, _deltaG, _deltaB); }

TintBy* TintBy::reverse() const {
    // The casts keep the negated deltas as shorts to match create.
    return TintBy::create(_duration, short(-_deltaR), short(-_deltaG), short(-_deltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    const Color3B& c = target->getColor();
    // The starting channels are kept separately from the deltas so that update can add a delta to
    // each.
    _fromR = c.r;
    _fromG = c.g;
    _fromB = c.b;
}

void TintBy::update(float t) {
    if (!_target) return;
    // Sums outside 0..255 are clamped. For example, red 200 with a delta of +100 at t = 1 gives
    // 300, which becomes 255.
    _target->setColor(Color3B(channel(_fromR + _deltaR * t), channel(_fromG + _deltaG * t),
                              channel(_fromB + _deltaB * t)));
}

// --- ReverseTime

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    auto* ret = new (std::nothrow) ReverseTime();
    return autoreleased_if(ret, ret && ret->initWithAction(action));
}

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    // A null action or the action itself as its own inner action is refused.
    if (!action || action == this) return false;
    // Re-initialised while running (from a callback inside it, say): the
    // action leaving stops, and this one starts over with the new one.
    RefHold<FiniteTimeAction> keep(action);
    FiniteTimeAction* old = _other;
    // The old action is stopped only if it was started and this action is running, and only when
    // it is actually being replaced.
    if (old && old != action && old->getTarget() && _target) old->stop();
    // The reversed action lasts exactly as long as the inner one.
    ActionInterval::initWithDuration(action->getDuration());
    // The retain comes before releasing the old action, so passing the same action again does not
    // drop its count to zero.
    action->retain();
    _other = action;
    if (old) old->release();
    // Only a running action with a new inner action restarts it, on the current target with
    // _entered cleared so that the first update jumps to its end.
    if (_target && old != action) {
        _entered = false;
        _other->startWithTarget(_target);
    }
    return true;
}

ReverseTime* ReverseTime::clone() const {
    if (!_other) return nullptr;
    // A deep copy wraps a clone of the inner action; null results when there is no inner action or
    // when cloning fails.
    auto* inner = static_cast<FiniteTimeAction*>(_other->clone());
    return inner ? ReverseTime::create(inner) : nullptr;
}

// Reversing a reversal gives another ReverseTime of a cloned inner action.
ReverseTime* ReverseTime::reverse() const { return clone(); }

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // _entered is cleared so that each run replays the inner action's jump to its end.
    _entered = false;
    if (_other) _other->startWithTarget(target);
}

void ReverseTime::resumeWithTarget(Node* target) {
    ActionInterval::resumeWithTarget(target);
    if (_other) _other->resumeWithTarget(target);
}

void ReverseTime::update(float t) {
    if (!_other) return;
    // A callback inside may re-initialise or drop this action.
    RefHold<ReverseTime> self(this);
    RefHold<FiniteTimeAction> other(_other);
    // Its run begins at the inner action's end, whatever time it is first
    // given (a coarse step, an ease's jump): what the inner action makes on
    // the way there (a callback) is made once, as a run that began at 0
    // makes it, and never depends on the step. An inner action of no length
    // has no time to run back through: it is only made (an instant action
    // once a run).
    if (!_entered) {
        _entered = true;
        _other->update(1.0f);
        // The inner action was replaced or the target was dropped during that call, so running the
        // reversed step now would act on the wrong action.
        if (_other != other.get() || !_target) return;
    }
    // An instant inner action gets no further calls after its single one. A timed inner action
    // gets 1 - t, so t = 0.25 drives it to 0.75; an inner action that reports no duration is held
    // at 1.
    if (!_other->isInstant()) _other->update(_other->takesTime() ? 1.0f - t : 1.0f);
}

// With no inner action it reports true; otherwise the inner action answers and adds to moved.
bool ReverseTime::addMovedSoFar(Vec2& moved) const { return !_other || _other->addMovedSoFar(moved); }

void ReverseTime::stop() {
    // The inner action is stopped only if it was started, that is, if it has a target; this action
    // stops afterwards.
    if (_other && _other->getTarget()) _other->stop();
    ActionInterval::stop();
}

// --- TargetedAction

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    auto* ret = new (std::nothrow) TargetedAction();
    return autoreleased_if(ret, ret && ret->initWithTarget(target, action));
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    // As in ReverseTime, a null action or the action itself is refused.
    if (!action || action == this) return false;
    // Re-initialised while running (from a callback inside it, say): the
    // action leaving stops, the new one starts on the new forced target.
    RefHold<FiniteTimeAction> keep(action);
    FiniteTimeAction* old = _action;
    if (old && old != action && old->getTarget() && _target) old->stop();
    ActionInterval::initWithDuration(action->getDuration());
    // The forced target is set before the restart below so that the new action starts on the node
    // now given.
    setForcedTarget(target);
    action->retain();
    _action = action;
    if (old) old->release();
    // A restart needs both a running action and a non-null forced target, and happens only when
    // the action changes.
    if (_target && _forcedTarget && old != action) {
        _made = false;
        _action->startWithTarget(_forcedTarget);
    }
    return true;
}

TargetedAction* TargetedAction::clone() const {
    if (!_action) return nullptr;
    auto* inner = static_cast<FiniteTimeAction*>(_action->clone());
    // The copy shares the same forced target node.
    return inner ? TargetedAction::create(_forcedTarget, inner) : nullptr;
}

TargetedAction* TargetedAction::reverse() const {
    if (!_action) return nullptr;
    // Only the inner action is reversed; the forced target stays the same.
    auto* inner = static_cast<FiniteTimeAction*>(_action->reverse());
    return inner ? TargetedAction::create(_forcedTarget, inner) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _made = false;
    // The base records the node the action runs on, but the inner action always runs on the forced
    // target.
    if (_action && _forcedTarget) _action->startWithTarget(_forcedTarget);
}

void TargetedAction::resumeWithTarget(Node* target) {
    ActionInterval::resumeWithTarget(target);
    if (_action && _forcedTarget) _action->resumeWithTarget(_forcedTarget);
}

void TargetedAction::update(float t) {
    if (!_action || !_forcedTarget) return;
    // A callback inside may re-initialise or drop this action.
    RefHold<TargetedAction> self(this);
    RefHold<FiniteTimeAction> action(_action);
    // This also keeps the forced node alive if a callback detaches it during the update.
    RefHold<Node> target(_forcedTarget);
    // An instant action (a callback) is made once a run, however often the
    // time is given.
    if (_action->isInstant()) {
        if (_made) return;
        _made = true;
    }
    // Time is passed through unchanged, so the inner action runs in step with this one.
    _action->update(t);
}

bool TargetedAction::addMovedSoFar(Vec2& moved) const {
    // Movement on a node other than the one this action runs on is not counted; the method reports
    // true and leaves moved alone.
    if (!_action || !_forcedTarget || _forcedTarget != _originalTarget) return true;
    return _action->addMovedSoFar(moved);
}

void TargetedAction::stop() {
    // The inner action is stopped only if it was started.
    if (_action && _action->getTarget()) _action->stop();
    ActionInterval::stop();
}

// --- ProgressTo / ProgressFromTo

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* ret = new (std::nothrow) ProgressTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, percent));
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const { return ProgressTo::create(_duration, _to); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // A node that is not a ProgressTimer starts from 0, and update then does nothing.
    _from = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    // For example, going from 20 to 80 gives 50 at t = 0.5.
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* ret = new (std::nothrow) ProgressFromTo();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, fromPercentage, toPercentage));
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    ActionInterval::initWithDuration(duration);
    _from = fromPercentage;
    _to = toPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return ProgressFromTo::create(_duration, _from, _to); }

// The reverse swaps the endpoints and keeps the duration.
ProgressFromTo* ProgressFromTo::reverse() const { return ProgressFromTo::create(_duration, _to, _from); }

void ProgressFromTo::update(float t) {
    // The timer's current percentage is ignored; the value always runs from _from to _to.
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * t);
}

// --- Place, ToggleVisibility, RemoveSelf

Place* Place::create(const Vec2& pos) {
    auto* ret = new (std::nothrow) Place();
    return autoreleased_if(ret, ret && ret->initWithPosition(pos));
}

bool Place::initWithPosition(const Vec2& pos) {
    _position = pos;
    return true;
}

void Place::update(float time) {
    (void)time;
    // Time is ignored; each call puts the target at the stored position.
    if (_target) _target->setPosition(_position);
}

Place* Place::clone() const { return Place::create(_position); }

void ToggleVisibility::update(float time) {
    (void)time;
    // Each call flips visibility, so two calls leave it unchanged.
    if (_target) _target->setVisible(!_target->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    auto* ret = new (std::nothrow) RemoveSelf();
    return autoreleased_if(ret, ret && ret->init(isNeedCleanUp));
}

bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}

void RemoveSelf::update(float time) {
    (void)time;
    // The stored flag goes straight to removeFromParentAndCleanup.
    if (_target) _target->removeFromParentAndCleanup(_isNeedCleanUp);
}

// The copy keeps the cleanup flag.
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_isNeedCleanUp); }

} // namespace cocos2d
