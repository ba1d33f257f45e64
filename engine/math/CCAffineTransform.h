/*
 * Builds and combines 2D affine transforms held as six floats, where a point maps to (a*x + c*y +
 * tx, b*x + d*y + ty). The __CC-prefixed functions are reached through plain-named macros.
 * Translate, Scale and Rotate each apply their step in the transform's local space, before t
 * itself, and Concat and Invert use the same column-vector layout. The GL helpers move the six
 * values to and from a column-major 4x4 matrix.
 */
#pragma once
// 2D affine transform: [a c tx; b d ty; 0 0 1].
#include <cmath>
#include "math/CCGeometry.h"
#include "math/Mat4.h"

namespace cocos2d {

struct AffineTransform {
    float a, b, c, d;
    float tx, ty;
    static const AffineTransform IDENTITY;
};

inline AffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a; t.b = b; t.c = c; t.d = d; t.tx = tx; t.ty = ty;
    return t;
}
#define AffineTransformMake __CCAffineTransformMake

inline Vec2 __CCPointApplyAffineTransform(const Vec2& p, const AffineTransform& t) {
    return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}
#define PointApplyAffineTransform __CCPointApplyAffineTransform

// Applies only the linear part, since a size is a difference between points; a negative scale
// gives a negative width or height.
inline Size __CCSizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
    return Size(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}
#define SizeApplyAffineTransform __CCSizeApplyAffineTransform

inline AffineTransform AffineTransformMakeIdentity() { return __CCAffineTransformMake(1, 0, 0, 1, 0, 0); }

// Equals t times a translation: the offset is first mapped through t's linear part, so when t
// scales by 2, translate(1,0) moves tx by 2.
inline AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return __CCAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}
inline AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return __CCAffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}
// angle is in radians (std::sin). The result is t times a rotation, so the turn happens before t's
// own scale and offset.
inline AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    return __CCAffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s,
                                   t.tx, t.ty);
}
// t1 then t2.
inline AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    // Example: with t1 a move by (1,0) and t2 a scale by 2, the origin goes to (1,0) and then to
    // (2,0), and the result's tx is 1*2 = 2.
    return __CCAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                                   t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                                   t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}
inline bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}
// Inverts the 2x2 part through its determinant and maps the offset back through that inverse: a
// pure move by (3,4) inverts to a move by (-3,-4).
inline AffineTransform AffineTransformInvert(const AffineTransform& t) {
    float det = 1 / (t.a * t.d - t.b * t.c);
    return __CCAffineTransformMake(det * t.d, -det * t.b, -det * t.c, det * t.a, det * (t.c * t.ty - t.d * t.tx),
                                   det * (t.b * t.tx - t.a * t.ty));
}
// Maps all four corners and returns their bounding box, so a rotated rectangle grows: a 2 by 1
// rectangle at the origin, turned a quarter turn, gives Rect(-1, 0, 1, 2).
inline Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
    float top = r.getMinY(), left = r.getMinX(), right = r.getMaxX(), bottom = r.getMaxY();
    Vec2 tl = PointApplyAffineTransform(Vec2(left, top), t);
    Vec2 tr = PointApplyAffineTransform(Vec2(right, top), t);
    Vec2 bl = PointApplyAffineTransform(Vec2(left, bottom), t);
    Vec2 br = PointApplyAffineTransform(Vec2(right, bottom), t);
    float minX = std::min(std::min(tl.x, tr.x), std::min(bl.x, br.x));
    float maxX = std::max(std::max(tl.x, tr.x), std::max(bl.x, br.x));
    float minY = std::min(std::min(tl.y, tr.y), std::min(bl.y, br.y));
    float maxY = std::max(std::max(tl.y, tr.y), std::max(bl.y, br.y));
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Affine part of a 4x4 matrix (column-major) and back.
inline AffineTransform GLToCGAffine(const float* m) {
    // Reads rows 0 and 1 of columns 0, 1 and 3 of the column-major matrix; the z and perspective
    // terms are dropped.
    return __CCAffineTransformMake(m[0], m[1], m[4], m[5], m[12], m[13]);
}
inline void CGAffineToGL(const AffineTransform& t, float* m) {
    // Sets the z row and column and the perspective row to identity values, so all 16 entries are
    // written, not only the six affine ones.
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
    m[10] = m[15] = 1.0f;
    m[0] = t.a; m[4] = t.c; m[12] = t.tx;
    m[1] = t.b; m[5] = t.d; m[13] = t.ty;
}
inline AffineTransform GLToCGAffine(const Mat4& m) { return GLToCGAffine(m.m); }

} // namespace cocos2d
