/*
 * Vec3 is a three-float value type with arithmetic, dot and cross products, length and
 * normalization. lookAtAxes builds a viewer frame of unit axes from a back direction and an up
 * hint by chaining normalize and cross.
 */
#pragma once
#include <cmath>

namespace cocos2d {

class Vec3 {
public:
    float x, y, z;
    Vec3() : x(0), y(0), z(0) {}
    Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    void set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
    bool isZero() const { return x == 0 && y == 0 && z == 0; }
    void add(const Vec3& v) { x += v.x; y += v.y; z += v.z; }
    void subtract(const Vec3& v) { x -= v.x; y -= v.y; z -= v.z; }
    void scale(float s) { x *= s; y *= s; z *= s; }
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Right-handed: (1,0,0)×(0,1,0) = (0*0-0*1, 0*0-1*0, 1*1-0*0) = (0,0,1), so UNIT_X cross
    // UNIT_Y gives UNIT_Z.
    Vec3 cross(const Vec3& v) const { return Vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const Vec3& v) const { return (*this - v).length(); }
    void normalize() {
        float n = length();
        // Near-zero vectors stay as they are, and unit ones skip the divisions.
        if (n < 2e-37f || n == 1.0f) return;
        x /= n; y /= n; z /= n;
    }
    Vec3 getNormalized() const { Vec3 v(*this); v.normalize(); return v; }
    Vec3 lerp(const Vec3& t, float a) const { return *this * (1.f - a) + t * a; }
    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3& operator+=(const Vec3& v) { add(v); return *this; }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3& operator-=(const Vec3& v) { subtract(v); return *this; }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3& operator*=(float s) { scale(s); return *this; }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    // The axes of a viewer looking along -back with `up` leaning its top:
    // right, top and back, each of length one, or zero where there is no
    // such axis (an up along the view leaves no right, and so no top).
    static void lookAtAxes(const Vec3& back, const Vec3& up, Vec3* right, Vec3* top, Vec3* unitBack) {
        *unitBack = back.getNormalized();
        *right = up.getNormalized().cross(*unitBack);
        // The cross of two unit vectors has the length of the sine of their angle, so it is
        // rescaled here. When up lies along back the cross is zero, and normalize leaves it zero.
        right->normalize();
        *top = unitBack->cross(*right);
        // back and right are perpendicular unit vectors, so top is already near unit length and
        // this only removes rounding; a zero right gives a zero top.
        top->normalize();
    }

    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

} // namespace cocos2d
