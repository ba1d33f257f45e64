#include "2d/CCDrawNode.h"

#include <cmath>

#include "actions/CCActionCatmullRom.h"
#include "base/lv_core_shells.h"
#include "renderer/CCRenderer.h"
#include "math/CCIntConversion.h"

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

// --- drawing

namespace {

// Coloured triangles in the node's space, split into 16-bit indexed parts.
class TriangleSink {
public:
    explicit TriangleSink(bool premultiply) : _premultiply(premultiply) {}

    void triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
        if (_verts.size() + 3 > 65535) flushPart();
        Color4B c4 = toBytes(color);
        for (const Vec2* p : {&a, &b, &c}) {
            V3F_C4B_T2F v;
            v.vertices = Vec3(p->x, p->y, 0);
            v.colors = c4;
            _indices.push_back(static_cast<unsigned short>(_verts.size()));
            _verts.push_back(v);
        }
    }
    void quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
        triangle(a, b, c, color);
        triangle(a, c, d, color);
    }
    // A line of half-width w from a to b.
    void line(const Vec2& a, const Vec2& b, float w, const Color4F& color) {
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (!(len > 0)) return;
        Vec2 n(-dy / len * w, dx / len * w);
        quad(Vec2(a.x + n.x, a.y + n.y), Vec2(b.x + n.x, b.y + n.y), Vec2(b.x - n.x, b.y - n.y),
             Vec2(a.x - n.x, a.y - n.y), color);
    }
    void disc(const Vec2& c, float r, const Color4F& color) {
        if (!(r > 0)) return;
        const int segments = r < 4 ? 12 : 32;
        Vec2 prev(c.x + r, c.y);
        for (int i = 1; i <= segments; ++i) {
            float a = 2.0f * float(M_PI) * float(i) / float(segments);
            Vec2 next(c.x + r * std::cos(a), c.y + r * std::sin(a));
            triangle(c, prev, next, color);
            prev = next;
        }
    }
    void polyline(const std::vector<Vec2>& v, bool closed, float w, const Color4F& color) {
        for (size_t i = 0; i + 1 < v.size(); ++i) line(v[i], v[i + 1], w, color);
        if (closed && v.size() > 2) line(v.back(), v.front(), w, color);
    }

    template <class Emit>
    void finish(Emit emit) {
        flushPart();
        for (auto& part : _parts) emit(part.first, part.second);
    }

private:
    Color4B toBytes(const Color4F& c) const {
        auto byte = [](float v) { return GLubyte(clampToRange(v * 255 + 0.5f, 0, 255, 0)); };
        float k = _premultiply ? c.a : 1.0f;
        return Color4B(byte(c.r * k), byte(c.g * k), byte(c.b * k), byte(c.a));
    }
    void flushPart() {
        if (_verts.empty()) return;
        _parts.emplace_back(std::move(_verts), std::move(_indices));
        _verts.clear();
        _indices.clear();
    }
    bool _premultiply;
    std::vector<V3F_C4B_T2F> _verts;
    std::vector<unsigned short> _indices;
    std::vector<std::pair<std::vector<V3F_C4B_T2F>, std::vector<unsigned short>>> _parts;
};

} // namespace

void DrawNode::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    if (!renderer || _primitives.empty()) return;
    // A blend with source factor one expects premultiplied colours.
    TriangleSink sink(_blendFunc.src == 1 /* GL_ONE */);
    // The node's opacity scales every colour's alpha.
    float opacity = _displayedOpacity / 255.0f;
    auto faded = [opacity](Color4F c) {
        c.a *= opacity;
        return c;
    };
    for (const Primitive& p : _primitives) {
        const std::vector<Vec2>& v = p.vertices;
        switch (p.kind) {
        case PrimitiveKind::POINT: {
            float h = (p.size > 1 ? p.size : 1.0f) / 2;
            for (const Vec2& pt : v)
                sink.quad(Vec2(pt.x - h, pt.y - h), Vec2(pt.x + h, pt.y - h), Vec2(pt.x + h, pt.y + h),
                          Vec2(pt.x - h, pt.y + h), faded(p.color));
            break;
        }
        case PrimitiveKind::LINE: sink.polyline(v, false, 0.5f, faded(p.color)); break;
        case PrimitiveKind::POLYGON:
            if (p.filled)
                for (size_t i = 1; i + 1 < v.size(); ++i) sink.triangle(v[0], v[i], v[i + 1], faded(p.fillColor));
            if (!p.filled)
                sink.polyline(v, true, 0.5f, faded(p.color));
            else if (p.size > 0)
                sink.polyline(v, true, p.size, faded(p.color));
            break;
        case PrimitiveKind::DOT:
            if (!v.empty()) sink.disc(v[0], p.size, faded(p.fillColor));
            break;
        case PrimitiveKind::SEGMENT:
            if (v.size() == 2) {
                sink.line(v[0], v[1], p.size, faded(p.color));
                sink.disc(v[0], p.size, faded(p.color));
                sink.disc(v[1], p.size, faded(p.color));
            }
            break;
        }
    }
    sink.finish([&](const std::vector<V3F_C4B_T2F>& verts, const std::vector<unsigned short>& indices) {
        TrianglesCommand::Triangles t;
        t.verts = verts.data();
        t.vertCount = ssize_t(verts.size());
        t.indices = indices.data();
        t.indexCount = ssize_t(indices.size());
        TrianglesCommand command;
        command.init(_globalZOrder, 0, Renderer::programStateFor(this), _blendFunc, t, transform);
        renderer->addCommand(command);
    });
}

void DrawNode::onDraw(const Mat4&, uint32_t) {}
void DrawNode::onDrawGLLine(const Mat4&, uint32_t) {}
void DrawNode::onDrawGLPoint(const Mat4&, uint32_t) {}

} // namespace cocos2d
