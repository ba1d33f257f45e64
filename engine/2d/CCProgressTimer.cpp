// The progress timer: a sprite shown in part, as a sweep about a midpoint
// or as a bar; drawn as triangles cut from the sprite's quad.
#include "2d/CCProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "2d/CCSprite.h"
#include "base/lv_core_shells.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

cocos2d::ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

void cocos2d::ProgressTimer::setSprite(Sprite* value) {
    // Retains before releasing, so setting the same sprite again cannot free it in between.
    if (value) value->retain();
    if (_sprite) _sprite->release();
    _sprite = value;
}


cocos2d::ProgressTimer* cocos2d::ProgressTimer::create(Sprite* sp) {
    auto* ret = new (std::nothrow) ProgressTimer();
    if (ret && ret->initWithSprite(sp)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool cocos2d::ProgressTimer::initWithSprite(Sprite* sp) {
    // A null sprite is refused, and Node's init must succeed before any field is set.
    if (!sp || !init()) return false;
    _percentage = 0.0f;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1.0f, 1.0f);
    _reverseDirection = false;
    _type = Type::RADIAL;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sp);
    // The content size is copied from the sprite at this moment only.
    setContentSize(sp->getContentSize());
    return true;
}

void cocos2d::ProgressTimer::setPercentage(float value) {
    // The negated test also turns NaN into 0; the result always lies in 0..100.
    if (!(value > 0.0f)) value = 0.0f;
    if (value > 100.0f) value = 100.0f;
    _percentage = value;
}

namespace cocos2d {

namespace {
// Where a ray from a point inside the unit square leaves it.
Vec2 exitPoint(const Vec2& from, const Vec2& dir) {
    // Each axis the ray moves along gives the distance to the wall it heads for, and the nearest
    // wall wins. For example, from (0.5,0.5) with direction (0,1), only the y test applies: t =
    // 0.5, giving (0.5,1). A direction below 1e-6 on both axes keeps t at 1e9.
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (1.0f - from.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -from.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1.0f - from.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -from.y / dir.y);
    return Vec2(from.x + dir.x * t, from.y + dir.y * t);
}

// A point of the sprite's quad at unit-square coordinates (both the place
// and the texture coordinates are interpolated over the four corners).
V3F_C4B_T2F lerpQuad(const V3F_C4B_T2F_Quad& q, const Vec2& p) {
    // Bilinear: each edge, bottom and top, is mixed along x, then the two results are mixed along
    // y; the colour comes from the bottom-left corner alone.
    auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    V3F_C4B_T2F v;
    float bx = mix(q.bl.vertices.x, q.br.vertices.x, p.x), by = mix(q.bl.vertices.y, q.br.vertices.y, p.x);
    float tx = mix(q.tl.vertices.x, q.tr.vertices.x, p.x), ty = mix(q.tl.vertices.y, q.tr.vertices.y, p.x);
    v.vertices = Vec3(mix(bx, tx, p.y), mix(by, ty, p.y), 0);
    float bu = mix(q.bl.texCoords.u, q.br.texCoords.u, p.x), bv = mix(q.bl.texCoords.v, q.br.texCoords.v, p.x);
    float tu = mix(q.tl.texCoords.u, q.tr.texCoords.u, p.x), tv = mix(q.tl.texCoords.v, q.tr.texCoords.v, p.x);
    v.texCoords = Tex2F(mix(bu, tu, p.y), mix(bv, tv, p.y));
    v.colors = q.bl.colors;
    return v;
}
} // namespace

std::vector<Vec2> ProgressTimer::shownPolygon() const {
    std::vector<Vec2> poly;
    const float alpha = _percentage / 100.0f;
    // Zero or NaN percentage gives an empty polygon, which draw skips.
    if (!(alpha > 0.0f)) return poly;
    auto clamp01 = [](float v) { return std::max(0.0f, std::min(1.0f, v)); };
    const Vec2 mid(clamp01(_midpoint.x), clamp01(_midpoint.y));
    if (_type == Type::BAR) {
        // The box grows from the midpoint along the change rate; a side that
        // would leave the sprite pushes the box back in.
        Vec2 half((1.0f - _barChangeRate.x + alpha * _barChangeRate.x) / 2.0f,
                  (1.0f - _barChangeRate.y + alpha * _barChangeRate.y) / 2.0f);
        Vec2 lo(mid.x - half.x, mid.y - half.y), hi(mid.x + half.x, mid.y + half.y);
        // The shift keeps the width: with mid.x 0.1 and half 0.25, lo -0.15 and hi 0.35 become 0
        // and 0.5.
        if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
        if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
        if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
        if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
        lo = Vec2(clamp01(lo.x), clamp01(lo.y));
        hi = Vec2(clamp01(hi.x), clamp01(hi.y));
        // The corners run counter-clockwise from lo, so draw's fan covers the box with two
        // triangles.
        poly = {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
        return poly;
    }
    // Radial: angles from twelve o'clock, clockwise (counter-clockwise reversed).
    const float side = _reverseDirection ? -1.0f : 1.0f;
    const float sweep = alpha * 6.2831853f;
    auto angleOf = [&](const Vec2& p) {
        // atan2(dx, dy) measures from +y, growing clockwise; negating x makes it grow
        // counter-clockwise. The result is wrapped into 0..2π.
        float a = std::atan2(side * (p.x - mid.x), p.y - mid.y);
        return a < 0 ? a + 6.2831853f : a;
    };
    auto along = [&](float a) { return exitPoint(mid, Vec2(side * std::sin(a), std::cos(a))); };
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float a = angleOf(c);
        // Only corners strictly inside the swept angle are kept; the epsilon keeps a corner at
        // angle 0 from repeating along(0). With mid (0.5,0.5) at 50%, (1,1) at π/4 and (1,0) at
        // 3π/4 are kept, giving mid, (0.5,1), (1,1), (1,0), (0.5,0).
        if (a > 1e-5f && a < sweep) corners.emplace_back(a, c);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The midpoint comes first, so draw's fan pivots on it.
    poly.push_back(mid);
    poly.push_back(along(0.0f));
    for (const auto& c : corners) poly.push_back(c.second);
    poly.push_back(along(sweep));
    return poly;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    if (!renderer || !_sprite || !_sprite->getTexture()) return;
    GLuint name = _sprite->getTexture()->prepareGLTexture();
    // A texture that yields no GL name is not drawn.
    if (!name) return;
    std::vector<Vec2> poly = shownPolygon();
    if (poly.size() < 3) return;
    const V3F_C4B_T2F_Quad quad = _sprite->makeQuad();
    std::vector<V3F_C4B_T2F> verts;
    for (const Vec2& p : poly) verts.push_back(lerpQuad(quad, p));
    // A fan (about the midpoint, or about the bar's first corner).
    std::vector<unsigned short> indices;
    // n vertices give n-2 triangles (0,i,i+1).
    for (size_t i = 1; i + 1 < verts.size(); ++i) {
        indices.push_back(0);
        indices.push_back((unsigned short)i);
        indices.push_back((unsigned short)(i + 1));
    }
    TrianglesCommand::Triangles triangles;
    triangles.verts = verts.data();
    triangles.vertCount = ssize_t(verts.size());
    triangles.indices = indices.data();
    triangles.indexCount = ssize_t(indices.size());
    TrianglesCommand command;
    // The command takes the node's global z order but the sprite's program state and blend
    // function.
    command.init(_globalZOrder, name, _sprite->getGLProgramState(), _sprite->getBlendFunc(), triangles, transform);
    renderer->addCommand(command);
}

} // namespace cocos2d
