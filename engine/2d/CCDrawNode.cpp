#include "2d/CCDrawNode.h"

#include <cmath>

#include "actions/CCActionCatmullRom.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

namespace {

// Segments are capped: a script may ask for billions.
constexpr unsigned int kMaxSegments = 4096;

unsigned int clampSegments(unsigned int segments) { return segments > kMaxSegments ? kMaxSegments : segments; }

std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY) {
    segments = clampSegments(segments);
    std::vector<Vec2> v;
    if (segments == 0) return v;
    const float coef = 2.0f * float(M_PI) / float(segments);
    v.reserve(segments);
    for (unsigned int i = 0; i < segments; ++i) {
        float rads = float(i) * coef;
        v.emplace_back(radius * std::cos(rads + angle) * scaleX + center.x,
                       radius * std::sin(rads + angle) * scaleY + center.y);
    }
    return v;
}

} // namespace

DrawNode* DrawNode::create() {
    auto* ret = new (std::nothrow) DrawNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

DrawNode::~DrawNode() {}

bool DrawNode::init() {
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    return Node::init();
}

void DrawNode::clear() { _primitives.clear(); }

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    add(Primitive{PrimitiveKind::POINT, {point}, color, color, false, pointSize});
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color) {
    drawPoints(position, numberOfPoints, 1.0f, color);
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, float pointSize, const Color4F& color) {
    if (!position) return;
    add(Primitive{PrimitiveKind::POINT, std::vector<Vec2>(position, position + numberOfPoints), color, color, false,
                  pointSize});
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add(Primitive{PrimitiveKind::LINE, {origin, destination}, color, color, false, 1.0f});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    add(Primitive{PrimitiveKind::POLYGON, {p1, p2, p3, p4}, color, Color4F(0, 0, 0, 0), false, 1.0f});
}

void DrawNode::drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color) {
    if (!poli) return;
    std::vector<Vec2> v(poli, poli + numberOfPoints);
    if (closePolygon)
        add(Primitive{PrimitiveKind::POLYGON, std::move(v), color, Color4F(0, 0, 0, 0), false, 1.0f});
    else
        add(Primitive{PrimitiveKind::LINE, std::move(v), color, color, false, 1.0f});
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color) {
    std::vector<Vec2> v = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    if (drawLineToCenter) v.push_back(center);
    add(Primitive{PrimitiveKind::POLYGON, std::move(v), color, Color4F(0, 0, 0, 0), false, 1.0f});
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                              unsigned int segments, const Color4F& color) {
    segments = clampSegments(segments);
    std::vector<Vec2> v;
    float t = 0;
    for (unsigned int i = 0; i < segments; ++i) {
        float u = 1 - t;
        v.emplace_back(u * u * origin.x + 2.0f * u * t * control.x + t * t * destination.x,
                       u * u * origin.y + 2.0f * u * t * control.y + t * t * destination.y);
        t += 1.0f / float(segments);
    }
    v.push_back(destination);
    add(Primitive{PrimitiveKind::LINE, std::move(v), color, color, false, 1.0f});
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                               const Vec2& destination, unsigned int segments, const Color4F& color) {
    segments = clampSegments(segments);
    std::vector<Vec2> v;
    float t = 0;
    for (unsigned int i = 0; i < segments; ++i) {
        float u = 1 - t;
        v.emplace_back(u * u * u * origin.x + 3.0f * u * u * t * control1.x + 3.0f * u * t * t * control2.x +
                           t * t * t * destination.x,
                       u * u * u * origin.y + 3.0f * u * u * t * control1.y + 3.0f * u * t * t * control2.y +
                           t * t * t * destination.y);
        t += 1.0f / float(segments);
    }
    v.push_back(destination);
    add(Primitive{PrimitiveKind::LINE, std::move(v), color, color, false, 1.0f});
}

void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    if (!config || config->count() == 0) return;
    segments = clampSegments(segments);
    const ssize_t n = config->count();
    std::vector<Vec2> v;
    float deltaT = 1.0f / float(n - 1 > 0 ? n - 1 : 1);
    for (unsigned int i = 0; i < segments + 1; ++i) {
        float dt = segments ? float(i) / float(segments) : 1.0f;
        ssize_t p;
        float lt;
        if (dt == 1) {
            p = n - 1;
            lt = 1;
        } else {
            p = ssize_t(dt / deltaT);
            lt = (dt - deltaT * float(p)) / deltaT;
        }
        v.push_back(ccCardinalSplineAt(config->getControlPointAtIndex(p - 1), config->getControlPointAtIndex(p),
                               config->getControlPointAtIndex(p + 1), config->getControlPointAtIndex(p + 2), tension,
                               lt));
    }
    add(Primitive{PrimitiveKind::LINE, std::move(v), color, color, false, 1.0f});
}

void DrawNode::drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color) {
    drawCardinalSpline(points, 0.5f, segments, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    add(Primitive{PrimitiveKind::DOT, {pos}, color, color, true, radius});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 v[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(v, 4, color);
}

void DrawNode::drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color) {
    if (!poli) return;
    add(Primitive{PrimitiveKind::POLYGON, std::vector<Vec2>(poli, poli + numberOfPoints), color, color, true, 0.0f});
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    add(Primitive{PrimitiveKind::POLYGON, circlePoints(center, radius, angle, segments, scaleX, scaleY), color, color,
                  true, 0.0f});
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    add(Primitive{PrimitiveKind::SEGMENT, {from, to}, color, color, true, radius});
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    add(Primitive{PrimitiveKind::POLYGON, {p1, p2, p3}, color, color, true, 0.0f});
}

void DrawNode::drawPolygon(Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    Primitive p{PrimitiveKind::POLYGON, {}, borderColor, fillColor, true, borderWidth};
    if (verts && count > 0) p.vertices.assign(verts, verts + count);
    add(std::move(p));
}

void DrawNode::onDraw(const Mat4&, uint32_t) {}
void DrawNode::onDrawGLLine(const Mat4&, uint32_t) {}
void DrawNode::onDrawGLPoint(const Mat4&, uint32_t) {}

} // namespace cocos2d
