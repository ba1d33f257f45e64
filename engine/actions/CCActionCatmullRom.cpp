/*
 * Moves a node along a cardinal spline through a list of control points. PointArray holds the
 * points and returns clamped lookups; ccCardinalSplineAt blends four neighbouring points for a
 * local parameter. CardinalSplineTo maps the action's normalised time to a segment and a local
 * parameter, then evaluates the curve. It adds any offset that other movers gave the node since
 * the last step, and writes the result through the virtual updatePosition. CardinalSplineBy adds
 * the recorded start position in its updatePosition, so its points act as offsets. The Catmull-Rom
 * classes fix the tension at 0.5.
 */
#include "actions/CCActionCatmullRom.h"

#include <cmath>

#include "2d/CCNode.h"
#include "base/lv_core_shells.h"
#include "math/CCIntConversion.h"

namespace cocos2d {

PointArray* PointArray::create(ssize_t capacity) {
    auto* ret = new (std::nothrow) PointArray();
    if (!ret) return nullptr;
    // Only a capacity from 1 to 65535 is reserved ahead; zero, negative or larger values leave
    // nothing reserved.
    if (capacity > 0 && capacity < 65536) ret->_points.reserve(size_t(capacity));
    ret->autorelease();
    return ret;
}

// Out-of-range indices clamp to the first or last point, so update can ask for p - 1 at the start
// and p + 2 at the end and get the end point repeated; an empty array yields a zero vector.
Vec2 PointArray::getControlPointAtIndex(ssize_t index) const {
    if (_points.empty()) return Vec2();
    if (index < 0) index = 0;
    if (index >= ssize_t(_points.size())) index = ssize_t(_points.size()) - 1;
    return _points[size_t(index)];
}

PointArray* PointArray::clone() const {
    PointArray* ret = PointArray::create(count());
    if (ret) ret->_points = _points;
    return ret;
}

// Weights four points with cubic basis terms scaled by s = (1 - tension) / 2. At t = 0 the weights
// are (0, 1, 0, 0), giving p1, and at t = 1 they are (0, 0, 1, 0), giving p2. So each segment runs
// from p1 to p2, while p0 and p3 only shape its tangents; tension 0.5 gives s = 0.25.
Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    float s = (1.0f - tension) / 2.0f;
    float b1 = s * ((-t3 + (2.0f * t2)) - t);
    float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

// --- CardinalSplineTo

CardinalSplineTo::~CardinalSplineTo() {
    if (_points) _points->release();
}

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    auto* ret = new (std::nothrow) CardinalSplineTo();
    if (!ret) return nullptr;
    if (!ret->initWithDuration(duration, points, tension)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    if (!points) return false;
    ActionInterval::initWithDuration(duration);
    setPoints(points);
    _tension = tension;
    return true;
}

void CardinalSplineTo::setPoints(PointArray* points) {
    // Retaining the new array before releasing the old one keeps the count above zero when the
    // same array is set again.
    if (points) points->retain();
    if (_points) _points->release();
    _points = points;
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    // The clone gets its own copy of the points rather than the shared array; with no points it
    // returns nullptr.
    PointArray* points = _points ? _points->clone() : nullptr;
    return points ? CardinalSplineTo::create(_duration, points, _tension) : nullptr;
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ssize_t n = _points ? _points->count() : 0;
    // One segment per pair of neighbouring points (no division by zero for
    // fewer than two points).
    _deltaT = n > 1 ? 1.0f / float(n - 1) : 1.0f;
    _accumulatedDiff = Vec2();
    _previousPosition = target ? target->getPosition() : Vec2();
}

void CardinalSplineTo::update(float time) {
    // A time that is no number (an ease of an ease past its ends) moves nothing.
    if (!_target || !_points || std::isnan(time)) return;
    ssize_t n = _points->count();
    if (n == 0) return;
    ssize_t p;
    float lt;
    // At or past the end, and for a single point, the last segment is evaluated at its far end.
    if (time >= 1.0f || n == 1) {
        p = n - 1;
        lt = 1.0f;
    } else {
        p = clampToInt32(time / _deltaT, 0);  // update() takes any time from script
        if (p > n - 2) p = n - 2;
        if (p < 0) p = 0;
        // lt is the fraction through segment p. Example: 5 points give _deltaT 0.25; at time 0.6
        // with p = 2, lt = (0.6 - 0.5) / 0.25 = 0.4, between points 2 and 3.
        lt = (time - _deltaT * float(p)) / _deltaT;
    }
    Vec2 pp0 = _points->getControlPointAtIndex(p - 1);
    Vec2 pp1 = _points->getControlPointAtIndex(p);
    Vec2 pp2 = _points->getControlPointAtIndex(p + 1);
    Vec2 pp3 = _points->getControlPointAtIndex(p + 2);
    Vec2 newPos = ccCardinalSplineAt(pp0, pp1, pp2, pp3, _tension, lt);
    // With one point every index clamps to it, so the node is placed exactly on that point.
    if (n == 1) newPos = pp1;
    // Movements by other actions since the last step are kept.
    Vec2 diff = _target->getPosition() - _previousPosition;
    // Only nonzero offsets are added; the sum was cleared in startWithTarget and shifts every
    // later position.
    if (diff.x != 0.0f || diff.y != 0.0f) _accumulatedDiff = _accumulatedDiff + diff;
    newPos = newPos + _accumulatedDiff;
    updatePosition(newPos);
}

void CardinalSplineTo::updatePosition(Vec2& newPosition) {
    if (_target) _target->setPosition(newPosition);
    // _previousPosition must equal what was just set, so the next diff measures only movement from
    // elsewhere.
    _previousPosition = newPosition;
    _lastPosition = newPosition;
}

// --- CardinalSplineBy

CardinalSplineBy::~CardinalSplineBy() {
}

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    auto* ret = new (std::nothrow) CardinalSplineBy();
    if (!ret) return nullptr;
    if (!ret->initWithDuration(duration, points, tension)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}

CardinalSplineBy* CardinalSplineBy::clone() const {
    PointArray* points = _points ? _points->clone() : nullptr;
    return points ? CardinalSplineBy::create(_duration, points, _tension) : nullptr;
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    _startPosition = target ? target->getPosition() : Vec2();
}

void CardinalSplineBy::updatePosition(Vec2& newPosition) {
    // Points are offsets from the start: a curve value of (10, 0) with a start of (100, 50) puts
    // the node at (110, 50). The absolute position is stored so the next diff compares against
    // what was set.
    Vec2 p = newPosition + _startPosition;
    if (_target) _target->setPosition(p);
    _previousPosition = p;
    _lastPosition = p;
}

// --- Catmull-Rom

CatmullRomTo::~CatmullRomTo() {
}

CatmullRomTo* CatmullRomTo::create(float dt, PointArray* points) {
    auto* ret = new (std::nothrow) CatmullRomTo();
    if (!ret) return nullptr;
    if (!ret->initWithDuration(dt, points)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}

bool CatmullRomTo::initWithDuration(float dt, PointArray* points) {
    // Catmull-Rom here is the cardinal spline with tension fixed at 0.5.
    return CardinalSplineTo::initWithDuration(dt, points, 0.5f);
}

CatmullRomTo* CatmullRomTo::clone() const {
    PointArray* points = _points ? _points->clone() : nullptr;
    return points ? CatmullRomTo::create(_duration, points) : nullptr;
}

CatmullRomBy::~CatmullRomBy() {
}

CatmullRomBy* CatmullRomBy::create(float dt, PointArray* points) {
    auto* ret = new (std::nothrow) CatmullRomBy();
    if (!ret) return nullptr;
    if (!ret->initWithDuration(dt, points)) {
        delete ret;
        return nullptr;
    }
    ret->autorelease();
    return ret;
}

bool CatmullRomBy::initWithDuration(float dt, PointArray* points) {
    return CardinalSplineTo::initWithDuration(dt, points, 0.5f);
}

CatmullRomBy* CatmullRomBy::clone() const {
    PointArray* points = _points ? _points->clone() : nullptr;
    return points ? CatmullRomBy::create(_duration, points) : nullptr;
}

} // namespace cocos2d
