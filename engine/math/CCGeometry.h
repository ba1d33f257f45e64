/*
 * Defines Size, a width and height pair with arithmetic and comparison, and Rect, an origin plus a
 * size with edge queries and overlap tests. Rect's min and max getters treat origin as the lower
 * corner, so its tests assume non-negative width and height.
 */
#pragma once
// Sizes and axis-aligned rectangles.
#include <algorithm>
#include <cmath>
#include "math/Vec2.h"

namespace cocos2d {

class Size {
public:
    float width;
    float height;

    Size() : width(0), height(0) {}
    Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& p) : width(p.x), height(p.y) {}
    operator Vec2() const { return Vec2(width, height); }

    void setSize(float w, float h) { width = w; height = h; }
    // The tolerance is absolute, about 1.19e-7 per dimension. Near zero it forgives rounding, but
    // at 1000.0f neighbouring floats are about 6.1e-5 apart, so there it behaves like ==.
    bool equals(const Size& s) const {
        return std::fabs(width - s.width) < 1.192092896e-07f && std::fabs(height - s.height) < 1.192092896e-07f;
    }
    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }

    static const Size ZERO;
};

class Rect {
public:
    Vec2 origin;
    Size size;

    Rect() {}
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& pos, const Size& dim) : origin(pos), size(dim) {}

    void setRect(float x, float y, float w, float h) { origin.set(x, y); size.setSize(w, h); }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    bool equals(const Rect& r) const { return origin.equals(r.origin) && size.equals(r.size); }
    // Points on an edge count as inside.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only share an edge count as intersecting, since only a strict gap on one
    // axis rules them out.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Works from the distances between the centres on each axis. Too far on either axis rules a
    // hit out; a circle centre inside the rectangle's band on either axis is then a hit; otherwise
    // the nearest corner decides. Example: Rect(-1,-1,2,2) and a circle at (2,2) with radius 1
    // give dx = dy = 2 and corner offsets 1 and 1, and 2 > 1, so no hit.
    bool intersectsCircle(const Vec2& center, float radius) const {
        Vec2 rc(getMidX(), getMidY());
        float w = size.width / 2, h = size.height / 2;
        float dx = std::fabs(center.x - rc.x), dy = std::fabs(center.y - rc.y);
        if (dx > radius + w || dy > radius + h) return false;
        if (dx <= w || dy <= h) return true;
        float cx = dx - w, cy = dy - h;
        return cx * cx + cy * cy <= radius * radius;
    }
    // Smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const {
        float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
        float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    void merge(const Rect& r) { *this = unionWithRect(r); }
    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator!=(const Rect& r) const { return !(*this == r); }

    static const Rect ZERO;
};

} // namespace cocos2d
