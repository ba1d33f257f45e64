/*
 * Vec2 is a plain two-float value type used for points, directions and sizes. In-place mutators
 * (set, add, scale, normalize, rotate about a pivot, clamp) sit beside const methods that return a
 * new vector. Angles are in radians, measured counterclockwise from the positive x axis through
 * atan2. The line and segment intersection helpers all go through isLineIntersect, which uses one
 * private cross-product formula for its denominator and for both positions. operator== compares
 * exactly, while equals and fuzzyEquals allow a per-axis tolerance.
 */
#pragma once
// Two-component vector (points, directions, sizes in point math).
#include <cmath>

namespace cocos2d {

class Vec2 {
public:
    float x;
    float y;

    Vec2() : x(0.0f), y(0.0f) {}
    Vec2(float xx, float yy) : x(xx), y(yy) {}
    // Holds p2 - p1, the vector from p1 to p2; p1=(1,2) and p2=(4,6) give (3,4).
    Vec2(const Vec2& p1, const Vec2& p2) : x(p2.x - p1.x), y(p2.y - p1.y) {}

    void set(float xx, float yy) { x = xx; y = yy; }
    void set(const Vec2& v) { x = v.x; y = v.y; }
    void setZero() { x = y = 0.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f; }

    void add(const Vec2& v) { x += v.x; y += v.y; }
    void subtract(const Vec2& v) { x -= v.x; y -= v.y; }
    void scale(float s) { x *= s; y *= s; }
    void scale(const Vec2& s) { x *= s.x; y *= s.y; }
    void negate() { x = -x; y = -y; }

    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    static float dot(const Vec2& a, const Vec2& b) { return a.dot(b); }
    // z component of the 3D cross product.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float getLength() const { return length(); }
    float getLengthSq() const { return lengthSquared(); }
    float distance(const Vec2& v) const { return Vec2(x - v.x, y - v.y).length(); }
    float distanceSquared(const Vec2& v) const { return Vec2(x - v.x, y - v.y).lengthSquared(); }
    float getDistance(const Vec2& v) const { return distance(v); }
    float getDistanceSq(const Vec2& v) const { return distanceSquared(v); }

    void normalize() {
        float n = x * x + y * y;
        // A vector already of unit length skips the sqrt; otherwise it is divided by its length,
        // so (3,4) gives n=25, then 5, and ends as (0.6,0.8).
        if (n == 1.0f) return;
        n = std::sqrt(n);
        if (n < 2e-37f) return;  // too close to zero: leave as is
        x /= n;
        y /= n;
    }
    Vec2 getNormalized() const { Vec2 v(*this); v.normalize(); return v; }

    float getAngle() const { return std::atan2(y, x); }
    // Signed angle from this vector to other.
    float getAngle(const Vec2& other) const {
        // Both vectors are normalized first, so the cross and dot are the sine and cosine of the
        // angle; atan2 then gives a value in (-pi, pi], positive when other lies counterclockwise
        // from this.
        Vec2 a = getNormalized(), b = other.getNormalized();
        float angle = std::atan2(a.cross(b), a.dot(b));
        // Results within a tiny threshold of zero snap to exactly 0.
        if (std::fabs(angle) < 1.192092896e-07f) return 0.0f;
        return angle;
    }
    // Unsigned angle between two vectors.
    static float angle(const Vec2& v1, const Vec2& v2) {
        // dz is the z of the cross product; taking its absolute value makes the result unsigned,
        // in [0, pi]. v1=(1,0) and v2=(0,1) give dz=1, dot=0 and atan2(1,0)=pi/2.
        float dz = v1.x * v2.y - v1.y * v2.x;
        return std::atan2(std::fabs(dz) + 1.0e-37f, dot(v1, v2));
    }

    // Turns a quarter counterclockwise, so (1,0) gives (0,1); getRPerp turns clockwise, so (1,0)
    // gives (0,-1).
    Vec2 getPerp() const { return Vec2(-y, x); }
    Vec2 getRPerp() const { return Vec2(y, -x); }
    Vec2 getMidpoint(const Vec2& o) const { return Vec2((x + o.x) / 2.0f, (y + o.y) / 2.0f); }
    // Projection of this onto o, which is o scaled by (this·o)/(o·o); (2,3) onto (1,0) gives
    // (2,0).
    Vec2 project(const Vec2& o) const { return o * (dot(o) / o.dot(o)); }
    // Complex multiplication: rotates this by other's angle and scales by its length.
    Vec2 rotate(const Vec2& o) const { return Vec2(x * o.x - y * o.y, x * o.y + y * o.x); }
    // Multiplies by o's conjugate, which undoes rotate: (0,1).unrotate((0,1)) gives (1,0).
    Vec2 unrotate(const Vec2& o) const { return Vec2(x * o.x + y * o.y, y * o.x - x * o.y); }
    // Rotates this point about point by angle (radians).
    void rotate(const Vec2& point, float angle) {
        float s = std::sin(angle), c = std::cos(angle);
        // With the origin as pivot the translate-in and translate-out steps are skipped, and both
        // branches give the same rotation. tx keeps the old x because y is computed from it. (1,0)
        // about (0,0) by pi/2 ends near (0,1).
        if (point.isZero()) {
            float tx = x * c - y * s;
            y = y * c + x * s;
            x = tx;
        } else {
            float tx = x - point.x, ty = y - point.y;
            x = tx * c - ty * s + point.x;
            y = ty * c + tx * s + point.y;
        }
    }
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const {
        // forAngle yields a unit vector, so the complex multiplication only rotates the offset
        // from pivot and never scales it; this stays unchanged.
        return pivot + (*this - pivot).rotate(Vec2::forAngle(angle));
    }
    // alpha is not clamped: 0 gives this, 1 gives other, 0.5 the midpoint, and values outside
    // [0,1] extrapolate.
    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.f - alpha) + other * alpha; }
    Vec2 getClampPoint(const Vec2& minInclusive, const Vec2& maxInclusive) const {
        return Vec2(clampf(x, minInclusive.x, maxInclusive.x), clampf(y, minInclusive.y, maxInclusive.y));
    }
    void clamp(const Vec2& mn, const Vec2& mx) { *this = getClampPoint(mn, mx); }
    bool fuzzyEquals(const Vec2& b, float var) const {
        // The test is an inclusive per-axis box of half-width var around this, not a circular
        // distance.
        return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
    }
    bool equals(const Vec2& v) const { return std::fabs(x - v.x) < 1.192092896e-07f && std::fabs(y - v.y) < 1.192092896e-07f; }

    static Vec2 forAngle(float a) { return Vec2(std::cos(a), std::sin(a)); }
    static float clampf(float v, float mn, float mx) {
        // Reversed bounds are swapped first, so clampf(5, 3, 1) clamps to [1,3] and returns 3.
        if (mn > mx) { float t = mn; mn = mx; mx = t; }
        return v < mn ? mn : v < mx ? v : mx;
    }
    // Intersection of lines A-B and C-D; S and T are the positions along each.
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D,
                                float* S = nullptr, float* T = nullptr) {
        // A zero-length segment defines no line, so it gives no intersection.
        if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
        const float denom = crossProduct2Vector(A, B, C, D);
        // A zero denominator means the lines are parallel or collinear; both cases report false.
        if (denom == 0) return false;
        // S is the position along A-B and T the position along C-D, so the crossing is A +
        // S*(B-A). A=(0,0), B=(2,0), C=(1,-1), D=(1,1) give denom=4, S=2/4=0.5, T=0.5 and the
        // point (1,0).
        if (S) *S = crossProduct2Vector(C, D, C, A) / denom;
        if (T) *T = crossProduct2Vector(A, B, C, A) / denom;
        return true;
    }
    static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
        float S, T;
        // Both positions must lie in [0,1] inclusive, so segments that meet at an endpoint count.
        return isLineIntersect(A, B, C, D, &S, &T) && S >= 0.0f && S <= 1.0f && T >= 0.0f && T <= 1.0f;
    }
    static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
        float S, T;
        if (isLineIntersect(A, B, C, D, &S, &T)) return Vec2(A.x + S * (B.x - A.x), A.y + S * (B.y - A.y));
        // Parallel, collinear or zero-length input yields ZERO.
        return Vec2::ZERO;
    }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2& operator+=(const Vec2& v) { add(v); return *this; }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2& operator-=(const Vec2& v) { subtract(v); return *this; }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2& operator*=(float s) { scale(s); return *this; }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    // Orders by x, and by y when the x values are equal.
    bool operator<(const Vec2& v) const { return x == v.x ? y < v.y : x < v.x; }
    bool operator>(const Vec2& v) const { return x == v.x ? y > v.y : x > v.x; }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;

private:
    static float crossProduct2Vector(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
        // Gives the z of the cross product of (B-A) and (D-C).
        return (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
    }
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

typedef Vec2 Point;

} // namespace cocos2d
