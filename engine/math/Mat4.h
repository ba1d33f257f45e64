/*
 * Holds a 4x4 float matrix in column-major order, with building, multiplying, transposing and
 * transforming of column vectors. translate and scale post-multiply, so each acts in the matrix's
 * local space, before the transform it already holds.
 */
#pragma once
// 4x4 matrix of floats, stored column-major: m[col * 4 + row].
#include <cstring>
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace cocos2d {

class Mat4 {
public:
    // Translation sits in m[12], m[13] and m[14].
    float m[16];

    Mat4() { setIdentity(); }
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
         float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
        set(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
    }
    explicit Mat4(const float* mat) { set(mat); }

    // Arguments in row-major reading order.
    void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
             float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
        // Row r and column c go to m[(c-1)*4 + (r-1)], so m12 lands in m[4] and m14 in the
        // translation slot m[12].
        m[0] = m11; m[1] = m21; m[2] = m31; m[3] = m41;
        m[4] = m12; m[5] = m22; m[6] = m32; m[7] = m42;
        m[8] = m13; m[9] = m23; m[10] = m33; m[11] = m43;
        m[12] = m14; m[13] = m24; m[14] = m34; m[15] = m44;
    }
    void set(const float* mat) { std::memcpy(m, mat, sizeof(m)); }
    void setIdentity() { std::memcpy(m, IDENTITY_DATA, sizeof(m)); }
    void setZero() { std::memset(m, 0, sizeof(m)); }
    bool isIdentity() const { return std::memcmp(m, IDENTITY_DATA, sizeof(m)) == 0; }

    void multiply(const Mat4& b) { multiply(*this, b, this); }
    // Computes a times b into a temporary first, so dst may be a or b itself, which the
    // one-argument overload relies on.
    static void multiply(const Mat4& a, const Mat4& b, Mat4* dst) {
        float r[16];
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                // Entry (row, c) is that row of a dotted with column c of b.
                for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
                r[c * 4 + row] = s;
            }
        std::memcpy(dst->m, r, sizeof(r));
    }
    static void createTranslation(float x, float y, float z, Mat4* dst) {
        dst->setIdentity();
        dst->m[12] = x; dst->m[13] = y; dst->m[14] = z;
    }
    static void createScale(float x, float y, float z, Mat4* dst) {
        dst->setIdentity();
        dst->m[0] = x; dst->m[5] = y; dst->m[10] = z;
    }
    // this becomes this times T: after scale(2,2,2), translate(1,0,0) makes the matrix send the
    // origin to (2,0,0), not (1,0,0).
    void translate(float x, float y, float z) { Mat4 t; createTranslation(x, y, z, &t); multiply(t); }
    void scale(float x, float y, float z) { Mat4 s; createScale(x, y, z, &s); multiply(s); }
    void transpose() {
        for (int c = 0; c < 4; ++c)
            for (int r = c + 1; r < 4; ++r) { float t = m[c * 4 + r]; m[c * 4 + r] = m[r * 4 + c]; m[r * 4 + c] = t; }
    }
    // Multiplies M by v taken as a column vector.
    Vec4 transformVector(const Vec4& v) const {
        return Vec4(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
                    v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
                    v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
                    v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
    }
    // w is 1, so translation applies; the resulting w is dropped without dividing by it.
    void transformPoint(Vec3* p) const {
        Vec4 r = transformVector(Vec4(p->x, p->y, p->z, 1.0f));
        p->set(r.x, r.y, r.z);
    }
    Mat4 operator*(const Mat4& b) const { Mat4 r; multiply(*this, b, &r); return r; }
    Mat4& operator*=(const Mat4& b) { multiply(b); return *this; }
    // Compares bits, as isIdentity does, so 0.0f and -0.0f differ while NaNs with identical bits
    // compare equal.
    bool operator==(const Mat4& b) const { return std::memcmp(m, b.m, sizeof(m)) == 0; }
    bool operator!=(const Mat4& b) const { return !(*this == b); }

    static const Mat4 ZERO;
    static const Mat4 IDENTITY;

private:
    static constexpr float IDENTITY_DATA[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

} // namespace cocos2d
