/*
 * Eases an inner interval action by feeding it a reshaped time. The tweenfunc functions map
 * normalised time to eased progress, mostly 0 at t = 0 and 1 at t = 1, with some overshooting in
 * between. ActionEase retains one inner action and takes its duration. It forwards start, resume
 * and stop to the inner action, and routes each update through updateInner, which guards
 * non-finite values and holds both objects during the inner step. Each subclass picks a curve:
 * create builds through finish_ease, clone clones the inner with the same parameters, and reverse
 * reverses the inner and picks the mirrored curve.
 */
#include "actions/CCActionEase.h"

#include <cmath>

#include "base/lv_core_shells.h"
#include "base/CCRefHold.h"

namespace cocos2d {

namespace tweenfunc {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
// kBack sets how far the back curves dip below 0 or overshoot 1. kBackInOut, about 2.595, is the
// larger value used by the in-out form, each half of which is squeezed into half the time.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
} // namespace

// Power curve: with rate 2, t = 0.5 gives 0.25. easeOut uses the reciprocal power, so rate 2 turns
// t = 0.25 into 0.5; a rate below 1 swaps their character.
float easeIn(float t, float rate) { return std::pow(t, rate); }
float easeOut(float t, float rate) { return std::pow(t, 1.0f / rate); }
// Runs the in curve on the first half at double speed and its point mirror on the second. With
// rate 2, t = 0.25 gives 0.5 × 0.5² = 0.125 and t = 0.75 gives 1 - 0.5 × 0.5² = 0.875; both halves
// meet at 0.5.
float easeInOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}
float expoEaseIn(float t) {
    if (t == 0.0f || t == 1.0f) return t;  // ends exactly where the inner action ends
    // Without the guard t = 1 would give 1 - 0.001 = 0.999; in between, t = 0.5 gives 2^-5 - 0.001
    // = 0.03025.
    return std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
}
// t = 0 already gives exactly 0 here; only t = 1 needs the special case, as 1 - 2^-10 is about
// 0.99902.
float expoEaseOut(float t) { return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float expoEaseInOut(float t) {
    if (t == 0.0f || t == 1.0f) return t;
    // Each half is the exponential curve scaled into half the range. Both branches give 0.5 at t =
    // 0.5, the first as 0.5 × 2^0 and the second as 0.5 × (2 - 2^0).
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (t * 2.0f - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t * 2.0f - 1.0f)));
}
// Quarter-cosine and quarter-sine curves; sineEaseInOut is half a cosine wave, giving 0 and 1 at
// the ends and 0.5 at t = 0.5.
float sineEaseIn(float t) { return 1.0f - std::cos(t * kHalfPi); }
float sineEaseOut(float t) { return std::sin(t * kHalfPi); }
float sineEaseInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }
float elasticEaseIn(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    // The phase offset of a quarter period makes the sine equal -1 when the shifted t reaches 0,
    // so the curve nears 1 at the end. With the default period 0.3, s = 0.075, and the
    // oscillations grow as 2^(10(t - 1)) rises to 1.
    float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}
float elasticEaseOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    float s = period / 4.0f;
    // Mirror of the in curve: at t = 0 the sine term is -1 times 2^0, so the curve starts at 0 and
    // settles on 1 as 2^(-10t) shrinks.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}
float elasticEaseInOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    t = t * 2.0f;
    // A zero period is replaced by 0.45 (0.3 × 1.5) before the divisions by period below.
    if (period == 0.0f) period = 0.3f * 1.5f;
    float s = period / 4.0f;
    // t now runs from -1 to 1. The negative half uses the in curve scaled by 0.5, and the positive
    // half uses the out curve scaled and lifted to end at 1.
    t -= 1.0f;
    if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) * 0.5f + 1.0f;
}
float bounceEaseOut(float t) {
    // Four parabolic arcs. 7.5625 is 2.75², so the first arc reaches exactly 1 at t = 1/2.75. Each
    // later arc dips to 0.75, 0.9375 and 0.984375 in turn at the centre of its interval and
    // returns to 1 at its edges. At t = 1, for example, 7.5625 × (0.125/2.75)² = 0.015625, plus
    // 0.984375 gives 1.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// The in curve is the point mirror of the out curve, so it bounces near 0 and ends with the
// largest arc.
float bounceEaseIn(float t) { return 1.0f - bounceEaseOut(1.0f - t); }
float bounceEaseInOut(float t) {
    // Each half runs its curve at double speed in half the range: t = 0.25 becomes
    // bounceEaseIn(0.5) × 0.5.
    if (t < 0.5f) return bounceEaseIn(t * 2.0f) * 0.5f;
    return bounceEaseOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}
// A cubic minus a kBack-weighted quadratic, so progress first goes negative: t = 0.5 gives 0.25 ×
// (2.70158 × 0.5 - 1.70158), about -0.088, before reaching 1 at t = 1.
float backEaseIn(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
float backEaseOut(float t) {
    // Shifting t by -1 builds the mirror of the in curve, which overshoots 1 before settling on
    // it.
    t -= 1.0f;
    return t * t * ((kBack + 1.0f) * t + kBack) + 1.0f;
}
float backEaseInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((kBackInOut + 1.0f) * t - kBackInOut)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((kBackInOut + 1.0f) * t + kBackInOut)) / 2.0f + 1.0f;
}
float quadraticIn(float t) { return t * t; }
// -t(t - 2) equals 1 - (1 - t)²; t = 0.5 gives 0.75.
float quadraticOut(float t) { return -t * (t - 2.0f); }
float quadraticInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return t * t * 0.5f;
    t -= 1.0f;
    return -0.5f * (t * (t - 2.0f) - 1.0f);
}
float quartEaseIn(float t) { return t * t * t * t; }
float quartEaseOut(float t) {
    // The quartic, quintic and cubic out forms share one pattern: shift t by -1, apply the power,
    // and negate or lift so that t = 1 lands on 1.
    t -= 1.0f;
    return -(t * t * t * t - 1.0f);
}
float quartEaseInOut(float t) {
    // In-out forms double t and use the in power scaled by 0.5 on the first half, then the shifted
    // out power lifted to 1 on the second half; both halves give 0.5 at t = 0.5.
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t;
    t -= 2.0f;
    return -0.5f * (t * t * t * t - 2.0f);
}
float quintEaseIn(float t) { return t * t * t * t * t; }
float quintEaseOut(float t) {
    t -= 1.0f;
    return t * t * t * t * t + 1.0f;
}
float quintEaseInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t * t * t + 2.0f);
}
// Quarter-circle arcs. For t outside [0, 1] the square root gets a negative argument and yields
// NaN, which updateInner then replaces.
float circEaseIn(float t) { return -(std::sqrt(1.0f - t * t) - 1.0f); }
float circEaseOut(float t) {
    t -= 1.0f;
    return std::sqrt(1.0f - t * t);
}
float circEaseInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
    t -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
}
float cubicEaseIn(float t) { return t * t * t; }
float cubicEaseOut(float t) {
    t -= 1.0f;
    return t * t * t + 1.0f;
}
float cubicEaseInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t + 2.0f);
}
float bezieratFunction(float a, float b, float c, float d, float t) {
    // Cubic Bernstein blend of four scalars: a at t = 0 and d at t = 1; at t = 0.5 the weights are
    // 0.125, 0.375, 0.375 and 0.125.
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

} // namespace tweenfunc

// Releases the one reference taken in initWithAction.
ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

// Re-initialised while running (from a callback inside it, say): the
// action leaving stops, and the ease starts over with the new one.
bool ActionEase::initWithAction(ActionInterval* action) {
    // On a null action the ease is left unchanged and false is returned.
    if (!action) return false;
    RefHold<ActionInterval> keep(action);
    ActionInterval* old = _inner;
    // The old inner is stopped only when it differs from the new one and both it and the ease have
    // a target, that is, were started.
    if (old && old != action && old->getTarget() && _target) old->stop();
    initWithDuration(action->getDuration());
    // Retaining the new action before releasing the old one keeps it alive when both are the same
    // object.
    action->retain();
    _inner = action;
    if (old) old->release();
    // A running ease starts its new inner at once on the same target; the same action passed again
    // is not restarted.
    if (_target && old != action) _inner->startWithTarget(_target);
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void ActionEase::resumeWithTarget(Node* target) {
    ActionInterval::resumeWithTarget(target);
    if (_inner) _inner->resumeWithTarget(target);
}

void ActionEase::stop() {
    // The inner is stopped only if it was started, and before the ease's own stop.
    if (_inner && _inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    // The base ease is linear: the eased time equals the raw time.
    updateInner(time, time);
}

void ActionEase::updateInner(float eased, float time) {
    if (!_inner) return;
    // Non-finite eased values fall back to the raw time clamped to [0, 1]. An eased NaN at time
    // 1.3 gives 1 and at time -0.2 gives 0; a NaN time fails both comparisons and also gives 0.
    if (!std::isfinite(eased)) eased = time > 1.0f ? 1.0f : time > 0.0f ? time : 0.0f;  // NaN time: 0
    // self and inner are held for the whole call, and the update goes through the local holder. So
    // a callback inside the inner update that re-initialises this ease or drops its last reference
    // does not free either object mid-call.
    RefHold<ActionEase> self(this);
    RefHold<ActionInterval> inner(_inner);
    inner.get()->update(eased);
}

EaseRateAction::~EaseRateAction() {
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    // The rate is stored only after the base init succeeds; on a null action the old rate stays.
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

EaseElastic::~EaseElastic() {
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (!ActionEase::initWithAction(action)) return false;
    _period = period;
    return true;
}

EaseBounce::~EaseBounce() {
}

EaseBezierAction::~EaseBezierAction() {
}

// create sets no curve parameters; setBezierParamer supplies them, as clone and reverse do.
EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseBezierAction();
    if (!ret) return nullptr;
    if (!ret->initWithAction(action)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}

void EaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

EaseBezierAction* EaseBezierAction::clone() const {
    // The clone is a fresh ease around a clone of the inner action with the same four parameters.
    // It is nullptr if there is no inner or its clone is not an interval action.
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    EaseBezierAction* ret = inner ? EaseBezierAction::create(inner) : nullptr;
    if (ret) ret->setBezierParamer(_p0, _p1, _p2, _p3);
    return ret;
}

void EaseBezierAction::update(float time) {
    // The parameters give the eased value directly: with 0, 0, 1, 1, t = 0.5 yields 0.5, and the
    // curve is slow at both ends.
    updateInner(tweenfunc::bezieratFunction(_p0, _p1, _p2, _p3, time), time);
}

namespace {
template <class E>
E* finish_ease(E* ret, bool ok) {
    if (!ret) return nullptr;
    if (!ok) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}
} // namespace

EaseExponentialIn::~EaseExponentialIn() {
}
EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseExponentialIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
// Clones repeat one pattern: the inner is cloned and cast to an interval action, and a clone that
// is missing or of another kind gives nullptr instead of an ease.
EaseExponentialIn* EaseExponentialIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseExponentialIn::create(inner) : nullptr;
}
// Subclass updates pass both the curved and the raw time, so updateInner can fall back on the raw
// one.
void EaseExponentialIn::update(float time) {
    updateInner(tweenfunc::expoEaseIn(time), time);
}

EaseExponentialOut::~EaseExponentialOut() {
}
EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseExponentialOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseExponentialOut* EaseExponentialOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseExponentialOut::create(inner) : nullptr;
}
void EaseExponentialOut::update(float time) {
    updateInner(tweenfunc::expoEaseOut(time), time);
}

EaseExponentialInOut::~EaseExponentialInOut() {
}
EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseExponentialInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseExponentialInOut* EaseExponentialInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseExponentialInOut::create(inner) : nullptr;
}
void EaseExponentialInOut::update(float time) {
    updateInner(tweenfunc::expoEaseInOut(time), time);
}

EaseSineIn::~EaseSineIn() {
}
EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseSineIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseSineIn* EaseSineIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseSineIn::create(inner) : nullptr;
}
void EaseSineIn::update(float time) {
    updateInner(tweenfunc::sineEaseIn(time), time);
}

EaseSineOut::~EaseSineOut() {
}
EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseSineOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseSineOut* EaseSineOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseSineOut::create(inner) : nullptr;
}
void EaseSineOut::update(float time) {
    updateInner(tweenfunc::sineEaseOut(time), time);
}

EaseSineInOut::~EaseSineInOut() {
}
EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseSineInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseSineInOut* EaseSineInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseSineInOut::create(inner) : nullptr;
}
void EaseSineInOut::update(float time) {
    updateInner(tweenfunc::sineEaseInOut(time), time);
}

EaseBackIn::~EaseBackIn() {
}
EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseBackIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseBackIn* EaseBackIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseBackIn::create(inner) : nullptr;
}
void EaseBackIn::update(float time) {
    updateInner(tweenfunc::backEaseIn(time), time);
}

EaseBackOut::~EaseBackOut() {
}
EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseBackOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseBackOut* EaseBackOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseBackOut::create(inner) : nullptr;
}
void EaseBackOut::update(float time) {
    updateInner(tweenfunc::backEaseOut(time), time);
}

EaseBackInOut::~EaseBackInOut() {
}
EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseBackInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseBackInOut* EaseBackInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseBackInOut::create(inner) : nullptr;
}
void EaseBackInOut::update(float time) {
    updateInner(tweenfunc::backEaseInOut(time), time);
}

EaseQuadraticActionIn::~EaseQuadraticActionIn() {
}
EaseQuadraticActionIn* EaseQuadraticActionIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuadraticActionIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuadraticActionIn* EaseQuadraticActionIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuadraticActionIn::create(inner) : nullptr;
}
void EaseQuadraticActionIn::update(float time) {
    updateInner(tweenfunc::quadraticIn(time), time);
}

EaseQuadraticActionOut::~EaseQuadraticActionOut() {
}
EaseQuadraticActionOut* EaseQuadraticActionOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuadraticActionOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuadraticActionOut* EaseQuadraticActionOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuadraticActionOut::create(inner) : nullptr;
}
void EaseQuadraticActionOut::update(float time) {
    updateInner(tweenfunc::quadraticOut(time), time);
}

EaseQuadraticActionInOut::~EaseQuadraticActionInOut() {
}
EaseQuadraticActionInOut* EaseQuadraticActionInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuadraticActionInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuadraticActionInOut* EaseQuadraticActionInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuadraticActionInOut::create(inner) : nullptr;
}
void EaseQuadraticActionInOut::update(float time) {
    updateInner(tweenfunc::quadraticInOut(time), time);
}

EaseQuarticActionIn::~EaseQuarticActionIn() {
}
EaseQuarticActionIn* EaseQuarticActionIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuarticActionIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuarticActionIn* EaseQuarticActionIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuarticActionIn::create(inner) : nullptr;
}
void EaseQuarticActionIn::update(float time) {
    updateInner(tweenfunc::quartEaseIn(time), time);
}

EaseQuarticActionOut::~EaseQuarticActionOut() {
}
EaseQuarticActionOut* EaseQuarticActionOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuarticActionOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuarticActionOut* EaseQuarticActionOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuarticActionOut::create(inner) : nullptr;
}
void EaseQuarticActionOut::update(float time) {
    updateInner(tweenfunc::quartEaseOut(time), time);
}

EaseQuarticActionInOut::~EaseQuarticActionInOut() {
}
EaseQuarticActionInOut* EaseQuarticActionInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuarticActionInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuarticActionInOut* EaseQuarticActionInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuarticActionInOut::create(inner) : nullptr;
}
void EaseQuarticActionInOut::update(float time) {
    updateInner(tweenfunc::quartEaseInOut(time), time);
}

EaseQuinticActionIn::~EaseQuinticActionIn() {
}
EaseQuinticActionIn* EaseQuinticActionIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuinticActionIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuinticActionIn* EaseQuinticActionIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuinticActionIn::create(inner) : nullptr;
}
void EaseQuinticActionIn::update(float time) {
    updateInner(tweenfunc::quintEaseIn(time), time);
}

EaseQuinticActionOut::~EaseQuinticActionOut() {
}
EaseQuinticActionOut* EaseQuinticActionOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuinticActionOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuinticActionOut* EaseQuinticActionOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuinticActionOut::create(inner) : nullptr;
}
void EaseQuinticActionOut::update(float time) {
    updateInner(tweenfunc::quintEaseOut(time), time);
}

EaseQuinticActionInOut::~EaseQuinticActionInOut() {
}
EaseQuinticActionInOut* EaseQuinticActionInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseQuinticActionInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseQuinticActionInOut* EaseQuinticActionInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseQuinticActionInOut::create(inner) : nullptr;
}
void EaseQuinticActionInOut::update(float time) {
    updateInner(tweenfunc::quintEaseInOut(time), time);
}

EaseCircleActionIn::~EaseCircleActionIn() {
}
EaseCircleActionIn* EaseCircleActionIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseCircleActionIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseCircleActionIn* EaseCircleActionIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseCircleActionIn::create(inner) : nullptr;
}
void EaseCircleActionIn::update(float time) {
    updateInner(tweenfunc::circEaseIn(time), time);
}

EaseCircleActionOut::~EaseCircleActionOut() {
}
EaseCircleActionOut* EaseCircleActionOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseCircleActionOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseCircleActionOut* EaseCircleActionOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseCircleActionOut::create(inner) : nullptr;
}
void EaseCircleActionOut::update(float time) {
    updateInner(tweenfunc::circEaseOut(time), time);
}

EaseCircleActionInOut::~EaseCircleActionInOut() {
}
EaseCircleActionInOut* EaseCircleActionInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseCircleActionInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseCircleActionInOut* EaseCircleActionInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseCircleActionInOut::create(inner) : nullptr;
}
void EaseCircleActionInOut::update(float time) {
    updateInner(tweenfunc::circEaseInOut(time), time);
}

EaseCubicActionIn::~EaseCubicActionIn() {
}
EaseCubicActionIn* EaseCubicActionIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseCubicActionIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseCubicActionIn* EaseCubicActionIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseCubicActionIn::create(inner) : nullptr;
}
void EaseCubicActionIn::update(float time) {
    updateInner(tweenfunc::cubicEaseIn(time), time);
}

EaseCubicActionOut::~EaseCubicActionOut() {
}
EaseCubicActionOut* EaseCubicActionOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseCubicActionOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseCubicActionOut* EaseCubicActionOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseCubicActionOut::create(inner) : nullptr;
}
void EaseCubicActionOut::update(float time) {
    updateInner(tweenfunc::cubicEaseOut(time), time);
}

EaseCubicActionInOut::~EaseCubicActionInOut() {
}
EaseCubicActionInOut* EaseCubicActionInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseCubicActionInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseCubicActionInOut* EaseCubicActionInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseCubicActionInOut::create(inner) : nullptr;
}
void EaseCubicActionInOut::update(float time) {
    updateInner(tweenfunc::cubicEaseInOut(time), time);
}

EaseBounceIn::~EaseBounceIn() {
}
EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseBounceIn();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseBounceIn* EaseBounceIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseBounceIn::create(inner) : nullptr;
}
void EaseBounceIn::update(float time) {
    updateInner(tweenfunc::bounceEaseIn(time), time);
}

EaseBounceOut::~EaseBounceOut() {
}
EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseBounceOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseBounceOut* EaseBounceOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseBounceOut::create(inner) : nullptr;
}
void EaseBounceOut::update(float time) {
    updateInner(tweenfunc::bounceEaseOut(time), time);
}

EaseBounceInOut::~EaseBounceInOut() {
}
EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    auto* ret = new (std::nothrow) EaseBounceInOut();
    return finish_ease(ret, ret && ret->initWithAction(action));
}
EaseBounceInOut* EaseBounceInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseBounceInOut::create(inner) : nullptr;
}
void EaseBounceInOut::update(float time) {
    updateInner(tweenfunc::bounceEaseInOut(time), time);
}

EaseIn::~EaseIn() {
}
// EaseIn, EaseOut and EaseInOut carry a rate that clone passes on unchanged.
EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ret = new (std::nothrow) EaseIn();
    return finish_ease(ret, ret && ret->initWithAction(action, rate));
}
EaseIn* EaseIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseIn::create(inner, _rate) : nullptr;
}
void EaseIn::update(float time) {
    updateInner(tweenfunc::easeIn(time, _rate), time);
}

EaseOut::~EaseOut() {
}
EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ret = new (std::nothrow) EaseOut();
    return finish_ease(ret, ret && ret->initWithAction(action, rate));
}
EaseOut* EaseOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseOut::create(inner, _rate) : nullptr;
}
void EaseOut::update(float time) {
    updateInner(tweenfunc::easeOut(time, _rate), time);
}

EaseInOut::~EaseInOut() {
}
EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ret = new (std::nothrow) EaseInOut();
    return finish_ease(ret, ret && ret->initWithAction(action, rate));
}
EaseInOut* EaseInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseInOut::create(inner, _rate) : nullptr;
}
void EaseInOut::update(float time) {
    updateInner(tweenfunc::easeInOut(time, _rate), time);
}

EaseElasticIn::~EaseElasticIn() {
}
// Without a period, the elastic eases use 0.3.
EaseElasticIn* EaseElasticIn::create(ActionInterval* action) { return create(action, 0.3f); }
EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* ret = new (std::nothrow) EaseElasticIn();
    return finish_ease(ret, ret && ret->initWithAction(action, period));
}
EaseElasticIn* EaseElasticIn::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseElasticIn::create(inner, _period) : nullptr;
}
void EaseElasticIn::update(float time) {
    updateInner(tweenfunc::elasticEaseIn(time, _period), time);
}

EaseElasticOut::~EaseElasticOut() {
}
EaseElasticOut* EaseElasticOut::create(ActionInterval* action) { return create(action, 0.3f); }
EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ret = new (std::nothrow) EaseElasticOut();
    return finish_ease(ret, ret && ret->initWithAction(action, period));
}
EaseElasticOut* EaseElasticOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseElasticOut::create(inner, _period) : nullptr;
}
void EaseElasticOut::update(float time) {
    updateInner(tweenfunc::elasticEaseOut(time, _period), time);
}

EaseElasticInOut::~EaseElasticInOut() {
}
EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action) { return create(action, 0.3f); }
EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    auto* ret = new (std::nothrow) EaseElasticInOut();
    return finish_ease(ret, ret && ret->initWithAction(action, period));
}
EaseElasticInOut* EaseElasticInOut::clone() const {
    auto* inner = _inner ? dynamic_cast<ActionInterval*>(_inner->clone()) : nullptr;
    return inner ? EaseElasticInOut::create(inner, _period) : nullptr;
}
void EaseElasticInOut::update(float time) {
    updateInner(tweenfunc::elasticEaseInOut(time, _period), time);
}



// Reverses: the inner action runs backwards through the mirrored curve
// (out(t) = 1 - in(1 - t), so an ease in reverses to the ease out).
namespace {
template <class E>
E* reversed_ease(ActionInterval* inner) {
    // The reversed inner must be an interval action; anything else, or a missing inner, gives
    // nullptr. The in-out curves are their own mirror, so they reverse to the same type.
    Action* back = inner ? inner->reverse() : nullptr;
    auto* interval = dynamic_cast<ActionInterval*>(back);
    return interval ? E::create(interval) : nullptr;
}
} // namespace

ActionEase* EaseExponentialIn::reverse() const { return reversed_ease<EaseExponentialOut>(_inner); }

ActionEase* EaseExponentialOut::reverse() const { return reversed_ease<EaseExponentialIn>(_inner); }

ActionEase* EaseExponentialInOut::reverse() const { return reversed_ease<EaseExponentialInOut>(_inner); }

ActionEase* EaseSineIn::reverse() const { return reversed_ease<EaseSineOut>(_inner); }

ActionEase* EaseSineOut::reverse() const { return reversed_ease<EaseSineIn>(_inner); }

ActionEase* EaseSineInOut::reverse() const { return reversed_ease<EaseSineInOut>(_inner); }

ActionEase* EaseBackIn::reverse() const { return reversed_ease<EaseBackOut>(_inner); }

ActionEase* EaseBackOut::reverse() const { return reversed_ease<EaseBackIn>(_inner); }

ActionEase* EaseBackInOut::reverse() const { return reversed_ease<EaseBackInOut>(_inner); }

ActionEase* EaseQuadraticActionIn::reverse() const { return reversed_ease<EaseQuadraticActionOut>(_inner); }

ActionEase* EaseQuadraticActionOut::reverse() const { return reversed_ease<EaseQuadraticActionIn>(_inner); }

ActionEase* EaseQuadraticActionInOut::reverse() const { return reversed_ease<EaseQuadraticActionInOut>(_inner); }

ActionEase* EaseQuarticActionIn::reverse() const { return reversed_ease<EaseQuarticActionOut>(_inner); }

ActionEase* EaseQuarticActionOut::reverse() const { return reversed_ease<EaseQuarticActionIn>(_inner); }

ActionEase* EaseQuarticActionInOut::reverse() const { return reversed_ease<EaseQuarticActionInOut>(_inner); }

ActionEase* EaseQuinticActionIn::reverse() const { return reversed_ease<EaseQuinticActionOut>(_inner); }

ActionEase* EaseQuinticActionOut::reverse() const { return reversed_ease<EaseQuinticActionIn>(_inner); }

ActionEase* EaseQuinticActionInOut::reverse() const { return reversed_ease<EaseQuinticActionInOut>(_inner); }

ActionEase* EaseCircleActionIn::reverse() const { return reversed_ease<EaseCircleActionOut>(_inner); }

ActionEase* EaseCircleActionOut::reverse() const { return reversed_ease<EaseCircleActionIn>(_inner); }

ActionEase* EaseCircleActionInOut::reverse() const { return reversed_ease<EaseCircleActionInOut>(_inner); }

ActionEase* EaseCubicActionIn::reverse() const { return reversed_ease<EaseCubicActionOut>(_inner); }

ActionEase* EaseCubicActionOut::reverse() const { return reversed_ease<EaseCubicActionIn>(_inner); }

ActionEase* EaseCubicActionInOut::reverse() const { return reversed_ease<EaseCubicActionInOut>(_inner); }

ActionEase* EaseBounceIn::reverse() const { return reversed_ease<EaseBounceOut>(_inner); }

ActionEase* EaseBounceOut::reverse() const { return reversed_ease<EaseBounceIn>(_inner); }

ActionEase* EaseBounceInOut::reverse() const { return reversed_ease<EaseBounceInOut>(_inner); }

ActionEase* EaseElasticIn::reverse() const {
    auto* back = dynamic_cast<ActionInterval*>(_inner ? _inner->reverse() : nullptr);
    // Elastic reversals keep the period and swap in for out.
    return back ? EaseElasticOut::create(back, _period) : nullptr;
}

ActionEase* EaseElasticOut::reverse() const {
    auto* back = dynamic_cast<ActionInterval*>(_inner ? _inner->reverse() : nullptr);
    return back ? EaseElasticIn::create(back, _period) : nullptr;
}

ActionEase* EaseElasticInOut::reverse() const {
    auto* back = dynamic_cast<ActionInterval*>(_inner ? _inner->reverse() : nullptr);
    return back ? EaseElasticInOut::create(back, _period) : nullptr;
}

ActionEase* EaseIn::reverse() const {
    auto* back = dynamic_cast<ActionInterval*>(_inner ? _inner->reverse() : nullptr);
    // EaseIn reverses to another EaseIn with the reciprocal rate: rate 2 becomes t^0.5 on the
    // reversed inner, and EaseOut does the same below.
    return back ? EaseIn::create(back, 1.0f / _rate) : nullptr;
}

ActionEase* EaseOut::reverse() const {
    auto* back = dynamic_cast<ActionInterval*>(_inner ? _inner->reverse() : nullptr);
    return back ? EaseOut::create(back, 1.0f / _rate) : nullptr;
}

ActionEase* EaseInOut::reverse() const {
    auto* back = dynamic_cast<ActionInterval*>(_inner ? _inner->reverse() : nullptr);
    // The in-out rate curve is its own mirror, so it reverses with the same rate.
    return back ? EaseInOut::create(back, _rate) : nullptr;
}

EaseBezierAction* EaseBezierAction::reverse() const {
    auto* back = dynamic_cast<ActionInterval*>(_inner ? _inner->reverse() : nullptr);
    // Example: parameters 0, 0.5, 1, 1 reverse to 0, 0, 0.5, 1.
    EaseBezierAction* ret = back ? EaseBezierAction::create(back) : nullptr;
    // The mirrored curve: 1 - B(1 - t) is the Bezier of the mirrored parameters.
    if (ret) ret->setBezierParamer(1.0f - _p3, 1.0f - _p2, 1.0f - _p1, 1.0f - _p0);
    return ret;
}

namespace {
// Builds a linear ActionEase around an action that clone or reverse has already produced. A null
// inner yields nullptr, and the result is autoreleased.
ActionEase* plain_ease(ActionInterval* inner) {
    if (!inner) return nullptr;
    auto* ret = new (std::nothrow) ActionEase();
    if (!ret) return nullptr;
    if (!ret->initWithAction(inner)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}
} // namespace

ActionEase* ActionEase::clone() const {
    return plain_ease(dynamic_cast<ActionInterval*>(_inner ? _inner->clone() : nullptr));
}

ActionEase* ActionEase::reverse() const {
    // The base reverse keeps the linear curve and only reverses the inner action.
    return plain_ease(dynamic_cast<ActionInterval*>(_inner ? _inner->reverse() : nullptr));
}

} // namespace cocos2d
