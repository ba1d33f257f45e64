/*
 * 3D grid effects that bend a single grid: a one-cell flip around its middle line along x or y, a
 * lens that raises or sinks a disc, and a liquid ripple of the inner vertices. Each update reaches
 * the grid through targetGrid and does nothing when the target has no matching grid. Factories
 * allocate, initialise and hand the result to autoreleased_if together with whether init
 * succeeded. Clones copy the values set through setters as well as the factory arguments.
 */
#include "actions/CCActionGrid3D.h"

#include <cmath>

#include "base/lv_autoreleased.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

namespace {
constexpr float kPi = 3.14159265358979323846f;
} // namespace

// --- FlipX3D / FlipY3D

FlipX3D* FlipX3D::create(float duration) {
    auto* ret = new (std::nothrow) FlipX3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration));
}

bool FlipX3D::initWithDuration(float duration) { return initWithSize(Size(1, 1), duration); }

bool FlipX3D::initWithSize(const Size& gridSize, float duration) {
    // Any size other than 1x1 fails init, because turnCell moves only the four corners of cell (0,
    // 0).
    if (gridSize.width != 1.0f || gridSize.height != 1.0f) return false;
    return GridAction::initWithDuration(duration, gridSize);
}

// Only the duration is copied; the grid size of a flip is always 1x1.
FlipX3D* FlipX3D::clone() const { return FlipX3D::create(_duration); }

namespace {
// Turns the four corners of a one-cell grid by an angle around the middle
// line across one axis (0: x moves, 1: y moves); the moving coordinate goes
// round the middle, the depth follows the sine.
void turnCell(Grid3DAction* action, float angle, int axis) {
    Vec2 corners[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)};
    Vec3 o[4];
    for (int i = 0; i < 4; ++i) o[i] = action->getOriginalVertex(corners[i]);
    // lo and hi come from opposite corners, so mid is the line the cell turns around.
    float lo = axis == 0 ? o[0].x : o[0].y, hi = axis == 0 ? o[3].x : o[3].y;
    float mid = (lo + hi) / 2.0f;
    float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
        Vec3 v = o[i];
        float& along = axis == 0 ? v.x : v.y;
        float d = along - mid;
        // For example, with lo 0, hi 100, mid 50 and angle pi/2 (time 0.5), a corner at 0 has d
        // -50. It goes to 50 with z lowered by 50, so the cell stands edge-on. At angle pi it
        // lands on 100, mirrored.
        along = mid + d * c;
        v.z = o[i].z + d * s;
        action->setVertex(corners[i], v);
    }
}
} // namespace

// Time 0 to 1 turns the cell through 0 to pi, leaving it mirrored at the end.
void FlipX3D::update(float time) { turnCell(this, kPi * time, 0); }

FlipY3D* FlipY3D::create(float duration) {
    auto* ret = new (std::nothrow) FlipY3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration));
}

FlipY3D* FlipY3D::clone() const { return FlipY3D::create(_duration); }

void FlipY3D::update(float time) { turnCell(this, kPi * time, 1); }

// --- Lens3D

Lens3D* Lens3D::create(float duration, const Size& gridSize, const Vec2& position, float radius) {
    auto* ret = new (std::nothrow) Lens3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, position, radius));
}

bool Lens3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _radius = radius;
    // The lens starts with strength 0.7 and convex; setLensEffect and setConcave change this after
    // create.
    _lensEffect = 0.7f;
    _concave = false;
    return true;
}

Lens3D* Lens3D::clone() const {
    Lens3D* ret = Lens3D::create(_duration, _gridSize, _position, _radius);
    if (ret) {
        ret->setLensEffect(_lensEffect);
        ret->setConcave(_concave);
    }
    return ret;
}

void Lens3D::update(float time) {
    (void)time;  // the lens stands still; it moves only with its position
    GridBase* grid = targetGrid();
    // A radius that is not positive, or is NaN, draws nothing, which also keeps the division below
    // away from zero.
    if (!grid || !(_radius > 0.0f)) return;
    float sign = _concave ? -1.0f : 1.0f;
    moveVertices(grid, [&](int, int, Vec3& v) {
        float r = Vec2(v.x, v.y).distance(_position);
        if (r < _radius) {
            float depth = (_radius - r) / _radius;  // 1 at the centre, 0 at the rim
            // For example, with radius 100, effect 0.7 and a vertex at r 50, depth is 0.5 and z
            // rises by 0.7 * 100 * 0.25 = 17.5. A concave lens lowers it by the same amount.
            v.z += sign * _lensEffect * _radius * depth * depth;
        }
    });
}

// --- Liquid

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    auto* ret = new (std::nothrow) Liquid();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, waves, amplitude));
}

bool Liquid::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

Liquid* Liquid::clone() const {
    Liquid* ret = Liquid::create(_duration, _gridSize, _waves, _amplitude);
    if (ret) ret->setAmplitudeRate(_amplitudeRate);
    return ret;
}

void Liquid::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    // Each wave is 2pi of phase, so the action plays _waves full cycles over its duration; with 2
    // waves at time 0.25 the phase is pi.
    float phase = time * kPi * float(_waves) * 2.0f;
    float amp = _amplitude * _amplitudeRate;
    // The edges stay where they are.
    moveVertices(
        grid,
        [&](int, int, Vec3& v) {
            // The phase on each axis also varies with that coordinate, at 0.01 per unit, so
            // neighbouring vertices move out of step.
            v.x += std::sin(phase + v.x * 0.01f) * amp;
            v.y += std::sin(phase + v.y * 0.01f) * amp;
        },
        1);
}

} // namespace cocos2d

cocos2d::FlipX3D::~FlipX3D() {
}

cocos2d::FlipY3D::~FlipY3D() {
}

cocos2d::Waves3D::~Waves3D() {
}

cocos2d::Twirl::~Twirl() {
}

cocos2d::Ripple3D::~Ripple3D() {
}

cocos2d::Lens3D::~Lens3D() {
}

cocos2d::Liquid::~Liquid() {
}

cocos2d::Waves::~Waves() {
}

cocos2d::Shaky3D::~Shaky3D() {
}

