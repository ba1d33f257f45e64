/*
 * Records drawing primitives (kind, colours, size and a run of vertices in one shared list) and
 * turns each into triangles as it is added, so a mesh is always ready to draw. That mesh keeps
 * round shapes as quads with rim coordinates for the engine's mesh program; a second mesh with
 * them as polygons is built the first time another program draws the node, then kept in step by
 * add. draw queues a command sharing whichever mesh applies. When memory runs out the primitive is
 * undone and the node takes nothing more until clear.
 */
#include "2d/CCDrawNode.h"

#include <cmath>
#include <exception>
#include <new>

#include "actions/CCActionCatmullRom.h"
#include "base/lv_core_shells.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCGLProgramCache.h"
#include "renderer/CCGLProgramState.h"
#include "renderer/CCRenderer.h"
#include "math/CCIntConversion.h"
#include "renderer/CCTriangleMesh.h"

namespace cocos2d {

namespace {

// Segments are capped: a script may ask for billions.
constexpr unsigned int kMaxSegments = 4096;

// A request of 10000 segments becomes 4096; zero stays zero.
unsigned int clampSegments(unsigned int segments) { return segments > kMaxSegments ? kMaxSegments : segments; }

// Evenly spaced points around an ellipse of radii radius*scaleX and radius*scaleY, the first at
// angle; e.g. radius 1, angle 0 and 4 segments give about (1,0), (0,1), (-1,0), (0,-1) around the
// centre. Zero segments give no points.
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

// Blending starts as premultiplied alpha; queueMesh passes it with each command.
bool DrawNode::init() {
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    return Node::init();
}

// Also lifts the refusal set by refuse, so the node takes primitives again.
void DrawNode::clear() {
    _primitives.clear();
    _vertices.clear();
    _mesh.reset();  // a frame still queued keeps drawing its own
    _polygonMesh.reset();
    _full = false;
}

std::vector<Vec2> DrawNode::getVertices(const Primitive& p) const {
    std::vector<Vec2> v;
    // Checked without adding the two counts, so a huge firstVertex or vertexCount cannot wrap; a
    // run outside the list gives an empty vector.
    if (p.firstVertex > _vertices.size() || p.vertexCount > _vertices.size() - p.firstVertex) return v;
    auto begin = _vertices.begin() + ptrdiff_t(p.firstVertex);
    v.assign(begin, begin + ptrdiff_t(p.vertexCount));
    return v;
}

namespace {

DrawNode::Primitive primitive(DrawNode::PrimitiveKind kind, const Color4F& color, const Color4F& fillColor,
                              bool filled, float size) {
    DrawNode::Primitive p;
    p.kind = kind;
    p.color = color;
    p.fillColor = fillColor;
    p.filled = filled;
    p.size = size;
    return p;
}

// Fill colour of outlines: buildShape never reads it for unfilled polygons.
const Color4F kNoColor(0, 0, 0, 0);

} // namespace

// Nothing is computed once the node is full; an exception from make (a failed allocation, say)
// sets the node full instead of escaping.
template <class Make>
void DrawNode::addMade(const Primitive& p, Make make) {
    if (_full) return;
    std::vector<Vec2> v;
    try {
        make(v);
    } catch (const std::exception&) {
        refuse();
        return;
    }
    add(p, v.data(), v.size());
}

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    // buildShape draws it as a square of side pointSize, at least 1.
    add(primitive(PrimitiveKind::POINT, color, color, false, pointSize), &point, 1);
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color) {
    drawPoints(position, numberOfPoints, 1.0f, color);
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, float pointSize, const Color4F& color) {
    // A null array adds nothing; a zero count still records an empty primitive.
    if (!position) return;
    add(primitive(PrimitiveKind::POINT, color, color, false, pointSize), position, numberOfPoints);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 v[] = {origin, destination};
    add(primitive(PrimitiveKind::LINE, color, color, false, 1.0f), v, 2);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners in turn (origin, destination.x with origin.y, destination, origin.x with
    // destination.y) go around the box without crossing.
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    const Vec2 v[] = {p1, p2, p3, p4};
    // An unfilled polygon: a closed outline one unit wide.
    add(primitive(PrimitiveKind::POLYGON, color, kNoColor, false, 1.0f), v, 4);
}

void DrawNode::drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color) {
    if (!poli) return;
    // A closed outline gets the edge from the last point back to the first; an open one is a line
    // strip without it.
    if (closePolygon)
        add(primitive(PrimitiveKind::POLYGON, color, kNoColor, false, 1.0f), poli, numberOfPoints);
    else
        add(primitive(PrimitiveKind::LINE, color, color, false, 1.0f), poli, numberOfPoints);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color) {
    // The centre, as last vertex, makes the closed outline run from the last rim point into the
    // centre and back out to the first.
    addMade(primitive(PrimitiveKind::POLYGON, color, kNoColor, false, 1.0f), [&](std::vector<Vec2>& v) {
        v = circlePoints(center, radius, angle, segments, scaleX, scaleY);
        if (drawLineToCenter) v.push_back(center);
    });
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                              unsigned int segments, const Color4F& color) {
    // Samples at t = i/segments (t summed step by step), then the exact destination; e.g. 2
    // segments give origin, 0.25*origin + 0.5*control + 0.25*destination, and destination. Zero
    // segments leave only the destination, which draws nothing.
    segments = clampSegments(segments);
    addMade(primitive(PrimitiveKind::LINE, color, color, false, 1.0f), [&](std::vector<Vec2>& v) {
        v.reserve(segments + 1);
        float t = 0;
        for (unsigned int i = 0; i < segments; ++i) {
            float u = 1 - t;
            v.emplace_back(u * u * origin.x + 2.0f * u * t * control.x + t * t * destination.x,
                           u * u * origin.y + 2.0f * u * t * control.y + t * t * destination.y);
            t += 1.0f / float(segments);
        }
        v.push_back(destination);
    });
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                               const Vec2& destination, unsigned int segments, const Color4F& color) {
    segments = clampSegments(segments);
    addMade(primitive(PrimitiveKind::LINE, color, color, false, 1.0f), [&](std::vector<Vec2>& v) {
        v.reserve(segments + 1);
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
    });
}

void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    if (!config || config->count() == 0) return;
    // Samples segments + 1 times at dt = i/segments; each control span covers deltaT = 1/(n-1).
    // E.g. 3 points, 4 segments: dt 0.25 lies in span 0 at lt 0.5, dt 0.5 starts span 1 at lt 0.
    segments = clampSegments(segments);
    const ssize_t n = config->count();
    addMade(primitive(PrimitiveKind::LINE, color, color, false, 1.0f), [&](std::vector<Vec2>& v) {
        v.reserve(segments + 1);
        // A single control point still gives a span of 1 rather than a division by zero.
        float deltaT = 1.0f / float(n - 1 > 0 ? n - 1 : 1);
        for (unsigned int i = 0; i < segments + 1; ++i) {
            float dt = segments ? float(i) / float(segments) : 1.0f;
            ssize_t p;
            float lt;
            // The last sample takes the final index with lt 1 instead of dividing.
            if (dt == 1) {
                p = n - 1;
                lt = 1;
            } else {
                p = ssize_t(dt / deltaT);
                lt = (dt - deltaT * float(p)) / deltaT;
            }
            v.push_back(ccCardinalSplineAt(config->getControlPointAtIndex(p - 1), config->getControlPointAtIndex(p),
                                           config->getControlPointAtIndex(p + 1),
                                           config->getControlPointAtIndex(p + 2), tension, lt));
        }
    });
}

void DrawNode::drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color) {
    drawCardinalSpline(points, 0.5f, segments, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    // A filled disc: size holds the radius and both colours are the given one.
    add(primitive(PrimitiveKind::DOT, color, color, true, radius), &pos, 1);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 v[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(v, 4, color);
}

void DrawNode::drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color) {
    if (!poli) return;
    add(primitive(PrimitiveKind::POLYGON, color, color, true, 0.0f), poli, numberOfPoints);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    // A filled fan over the rim points; fewer than 3 segments draw nothing.
    addMade(primitive(PrimitiveKind::POLYGON, color, color, true, 0.0f),
            [&](std::vector<Vec2>& v) { v = circlePoints(center, radius, angle, segments, scaleX, scaleY); });
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    const Vec2 v[] = {from, to};
    add(primitive(PrimitiveKind::SEGMENT, color, color, true, radius), v, 2);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    const Vec2 v[] = {p1, p2, p3};
    add(primitive(PrimitiveKind::POLYGON, color, color, true, 0.0f), v, 3);
}

void DrawNode::drawPolygon(Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // A null array or non-positive count records an empty primitive; otherwise a fill in fillColor
    // and, for a positive borderWidth, an outline of half-width borderWidth in borderColor.
    add(primitive(PrimitiveKind::POLYGON, borderColor, fillColor, true, borderWidth), verts,
        verts && count > 0 ? size_t(count) : 0);
}

// --- the triangles

namespace {

// Shapes as triangles of a mesh, in the node's space. Round shapes are
// quads whose texture coordinates tell the mesh program where their rim is
// (see TriangleMesh): it discards what lies beyond. A game's program knows
// nothing of that, so for it they are polygons, as round as a pixel tells.
class ShapeBuilder {
public:
    // Adds to mesh, which must outlive the builder; round chooses rim quads or polygons for
    // capsules and discs.
    ShapeBuilder(TriangleMesh& mesh, DrawNode::RoundShapes round) : _mesh(mesh), _round(round) {}

    void quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color,
              const Vec3& ta = Vec3(), const Vec3& tb = Vec3(), const Vec3& tc = Vec3(), const Vec3& td = Vec3()) {
        // The vertex count is given before any vertex is added; the two triangles share the
        // diagonal from a to c.
        _mesh.beginShape(4);
        uint16_t i = _mesh.addVertex(a, color, ta), j = _mesh.addVertex(b, color, tb),
                 k = _mesh.addVertex(c, color, tc), l = _mesh.addVertex(d, color, td);
        _mesh.addTriangle(i, j, k);
        _mesh.addTriangle(i, k, l);
    }
    // A strip of half-width w from a to b.
    void line(const Vec2& a, const Vec2& b, float w, const Color4B& color) {
        // Zero or NaN length draws nothing. E.g. a (0,0), b (10,0), w 0.5: normal (0, 0.5), a quad
        // from y -0.5 to 0.5, one unit thick.
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (!(len > 0)) return;
        Vec2 n(-dy / len * w, dx / len * w);
        quad(Vec2(a.x + n.x, a.y + n.y), Vec2(b.x + n.x, b.y + n.y), Vec2(b.x - n.x, b.y - n.y),
             Vec2(a.x - n.x, a.y - n.y), color);
    }
    void polyline(const Vec2* v, size_t count, bool closed, float w, const Color4B& color) {
        // count - 1 strips; the closing edge only for 3 or more points, since with 2 it would
        // repeat the only edge.
        for (size_t i = 0; i + 1 < count; ++i) line(v[i], v[i + 1], w, color);
        if (closed && count > 2) line(v[count - 1], v[0], w, color);
    }
    // A strip of half-width r from a to b with round ends (a disc when they
    // meet): one rectangle reaching r past either end.
    void capsule(const Vec2& a, const Vec2& b, float r, const Color4B& color) {
        if (!(r > 0)) return;
        if (_round == DrawNode::RoundShapes::POLYGONS) {
            roundPolygon(a, b, r, color);
            return;
        }
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        Vec2 t(r, 0), n(0, r);
        if (len > 0) {
            t = Vec2(dx / len * r, dy / len * r);
            n = Vec2(-dy / len * r, dx / len * r);
        } else {
            // A NaN length lands here too and is drawn as a disc.
            len = 0;
        }
        // Across the quad the texture x runs from -u to u in units of r (its length is len + 2r),
        // y from -1 to 1, and h is half the straight part in units of r. E.g. a (0,0), b (4,0), r
        // 1: h 2, u 3; a disc has h 0, u 1.
        const float h = len / (2 * r), u = h + 1;
        quad(Vec2(a.x - t.x - n.x, a.y - t.y - n.y), Vec2(b.x + t.x - n.x, b.y + t.y - n.y),
             Vec2(b.x + t.x + n.x, b.y + t.y + n.y), Vec2(a.x - t.x + n.x, a.y - t.y + n.y), color,
             Vec3(-u, -1, h), Vec3(u, -1, h), Vec3(u, 1, h), Vec3(-u, 1, h));
    }
    void disc(const Vec2& c, float r, const Color4B& color) { capsule(c, c, r, color); }
    // The same strip as one convex polygon (so a translucent one covers
    // each pixel once): a half circle around b, then one around a, each of
    // enough sides that no side strays more than a quarter of a pixel (in
    // the node's space) from the circle, and no more: every side costs a
    // triangle in every frame. A fan from its first vertex.
    void roundPolygon(const Vec2& a, const Vec2& b, float r, const Color4B& color) {
        // E.g. a (0,0), b (1,0): (sx, sy) starts at (0,-1) and turns counter-clockwise, so the
        // vertices go from below b round its far side to above it, then round a back to below.
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // The start of the half circle around b: the side of the strip.
        float sx = 0, sy = -1;
        if (len > 0) {
            sx = dy / len;
            sy = -dx / len;
        }
        const float straying = 0.25f;
        // A side of angle step strays r*(1 - cos(step/2)) from the circle, set to 0.25 here; e.g.
        // r 8 gives step about 0.5, so 7 sides per half. Radii of 0.25 or less take quarter turns.
        float step = r > straying ? 2.0f * std::acos(1.0f - straying / r) : float(M_PI) / 2;
        // A zero or NaN step falls back to a quarter turn.
        if (!(step > 0)) step = float(M_PI) / 2;
        unsigned int half = unsigned(std::ceil(float(M_PI) / step));
        half = half < 2 ? 2 : half > kMaxHalfSides ? kMaxHalfSides : half;
        const float turn = float(M_PI) / float(half), c = std::cos(turn), s = std::sin(turn);
        // half + 1 vertices around each end, both ends of each half circle included.
        _mesh.beginShape(2 * (half + 1));
        uint16_t first = 0, previous = 0;
        size_t made = 0;
        for (const Vec2* centre : {&b, &a}) {
            for (unsigned int k = 0; k <= half; ++k) {
                uint16_t index = _mesh.addVertex(Vec2(centre->x + sx * r, centre->y + sy * r), color);
                if (made == 0) first = index;
                // Each vertex from the third on closes a triangle with the first and the one
                // before it.
                if (made >= 2) _mesh.addTriangle(first, previous, index);
                previous = index;
                ++made;
                // The last vertex of a half is not turned, so the half around a starts in the
                // direction where the one around b ended.
                if (k < half) {
                    // Turned by the step (rounding drifts by far less than a pixel).
                    float x = sx * c - sy * s;
                    sy = sx * s + sy * c;
                    sx = x;
                }
            }
        }
    }
    // A fan around the first vertex (a convex polygon's area). A polygon
    // larger than a part goes on in the next, from its first vertex and the
    // last one reached.
    void fan(const Vec2* v, size_t count, const Color4B& color) {
        if (count < 3) return;
        _mesh.beginShape(3);
        uint16_t centre = _mesh.addVertex(v[0], color), previous = _mesh.addVertex(v[1], color);
        for (size_t i = 2; i < count; ++i) {
            // When the part is full, a new shape begins with the first vertex and the previous one
            // again, so the fan goes on unbroken.
            if (!_mesh.fits(1)) {
                _mesh.beginShape(3);
                centre = _mesh.addVertex(v[0], color);
                previous = _mesh.addVertex(v[i - 1], color);
            }
            uint16_t next = _mesh.addVertex(v[i], color);
            _mesh.addTriangle(centre, previous, next);
            previous = next;
        }
    }

private:
    // Caps a rounded shape at 2 * (256 + 1) = 514 vertices.
    static constexpr unsigned int kMaxHalfSides = 256;
    TriangleMesh& _mesh;
    DrawNode::RoundShapes _round;
};

// A colour as kept: bytes of the colour as given.
Color4B bytes(const Color4F& c) {
    // E.g. 0.5 becomes 127.5 plus the rounding half, so 128.
    auto byte = [](float v) { return GLubyte(clampToRange(double(v) * 255 + 0.5, 0, 255, 0)); };
    return Color4B(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

} // namespace

void DrawNode::buildShape(TriangleMesh& mesh, RoundShapes round, const Primitive& p, const Vec2* v, size_t count) {
    ShapeBuilder shapes(mesh, round);
    // Colour of outlines, points, lines and segments; fills and dots take fillColor.
    const Color4B color = bytes(p.color);
    switch (p.kind) {
    case DrawNode::PrimitiveKind::POINT: {
        // Side size, at least 1: size 4 gives half-side 2, size 0.3 half-side 0.5.
        float h = (p.size > 1 ? p.size : 1.0f) / 2;
        for (size_t i = 0; i < count; ++i)
            shapes.quad(Vec2(v[i].x - h, v[i].y - h), Vec2(v[i].x + h, v[i].y - h), Vec2(v[i].x + h, v[i].y + h),
                        Vec2(v[i].x - h, v[i].y + h), color);
        break;
    }
    case DrawNode::PrimitiveKind::LINE: shapes.polyline(v, count, false, 0.5f, color); break;
    case DrawNode::PrimitiveKind::POLYGON:
        if (!p.filled) {
            shapes.polyline(v, count, true, 0.5f, color);
            break;
        }
        // The fan assumes a convex polygon; the border's strips follow the fill's triangles in the
        // mesh.
        shapes.fan(v, count, bytes(p.fillColor));
        if (p.size > 0) shapes.polyline(v, count, true, p.size, color);
        break;
    case DrawNode::PrimitiveKind::DOT:
        if (count > 0) shapes.disc(v[0], p.size, bytes(p.fillColor));
        break;
    case DrawNode::PrimitiveKind::SEGMENT:
        if (count == 2) shapes.capsule(v[0], v[1], p.size, color);
        break;
    }
}

// Records the vertices and primitive, builds the triangles into the rim mesh, and into the polygon
// mesh only once it exists (makePolygonMesh builds it later from the records otherwise). The marks
// taken first let a failure anywhere, even making the first mesh, undo every part of this
// primitive.
void DrawNode::add(const Primitive& given, const Vec2* vertices, size_t count) {
    if (_full) return;
    if (!vertices) count = 0;
    const size_t vertexMark = _vertices.size(), primitiveMark = _primitives.size();
    TriangleMesh::Mark meshMark, polygonMark;
    if (_mesh) meshMark = _mesh->mark();
    if (_polygonMesh) polygonMark = _polygonMesh->mark();
    try {
        // Made inside the try, so a failed first allocation is caught as well.
        if (!_mesh) _mesh = std::make_shared<TriangleMesh>();
        Primitive p = given;
        p.firstVertex = vertexMark;
        p.vertexCount = count;
        for (size_t i = 0; i < count; ++i) _vertices.push_back(vertices[i]);
        _primitives.push_back(p);
        buildShape(*_mesh, RoundShapes::RIMS, p, vertices, count);
        if (_polygonMesh) buildShape(*_polygonMesh, RoundShapes::POLYGONS, p, vertices, count);
    } catch (const std::exception&) {
        // Nothing of the primitive stays.
        if (_mesh) _mesh->rollback(meshMark);
        if (_polygonMesh) _polygonMesh->rollback(polygonMark);
        if (_primitives.size() > primitiveMark) _primitives.pop_back();
        if (_vertices.size() > vertexMark) _vertices.resize(vertexMark);
        refuse();
    }
}

// Sets the node full and logs only on the first refusal; clear lifts it.
void DrawNode::refuse() {
    if (_full) return;
    _full = true;
    cocos2d::log("DrawNode: no memory for another primitive after %zu; the node takes no more until clear()",
                 _primitives.size());
}

// Built once from every recorded primitive, then kept current by add until clear drops it; an
// exception while building leaves no polygon mesh and reaches draw.
const TriangleMesh* DrawNode::makePolygonMesh() {
    if (_polygonMesh) return _polygonMesh.get();
    auto mesh = std::make_shared<TriangleMesh>();
    std::vector<Vec2> v;
    for (const Primitive& p : _primitives) {
        // add() and clear() change the primitives and their vertices together.
        auto begin = _vertices.begin() + ptrdiff_t(p.firstVertex);
        v.assign(begin, begin + ptrdiff_t(p.vertexCount));
        buildShape(*mesh, RoundShapes::POLYGONS, p, v.data(), v.size());
    }
    // Stored only when complete, so a failed build is tried again on the next draw.
    _polygonMesh = std::move(mesh);
    return _polygonMesh.get();
}

// No program state or program means the engine's mesh program draws, which cuts the rims; so does
// the cached program of that shader name. Any other program gets polygons.
DrawNode::RoundShapes DrawNode::roundShapesFor(const GLProgramState* state) {
    GLProgram* program = state ? state->getGLProgram() : nullptr;
    if (!program) return RoundShapes::RIMS;
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* meshProgram = cache ? cache->getGLProgram(GLProgramCache::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR)
                                   : nullptr;
    return program == meshProgram ? RoundShapes::RIMS : RoundShapes::POLYGONS;
}

void DrawNode::queueMesh(Renderer* renderer, const Mat4& transform, GLProgramState* state,
                         std::shared_ptr<const TriangleMesh> mesh) {
    MeshCommand command;
    // Opacity goes as a fraction: a displayed opacity of 128 gives about 0.502.
    command.init(_globalZOrder, state, _blendFunc, std::move(mesh), transform, _displayedOpacity / 255.0f,
                 _blendFunc.src == 1 /* GL_ONE */);
    renderer->addCommand(command);
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    // No renderer, no primitive yet, or no triangles: nothing is queued.
    if (!renderer || !_mesh || _mesh->empty()) return;
    try {
        GLProgramState* state = Renderer::programStateFor(this);
        // Shared with the queued command rather than borrowed.
        std::shared_ptr<TriangleMesh> mesh = _mesh;
        // The engine's mesh program (the one drawn without a program state)
        // cuts the rims; any other draws the round shapes as polygons.
        if (roundShapesFor(state) == RoundShapes::POLYGONS) {
            makePolygonMesh();
            mesh = _polygonMesh;
        }
        queueMesh(renderer, transform, state, mesh);
    } catch (const std::bad_alloc&) {
        // No program state or polygons could be made: the frame goes on
        // without the node.
    }
}

// draw queues the whole mesh itself; these do nothing.
void DrawNode::onDraw(const Mat4&, uint32_t) {}
void DrawNode::onDrawGLLine(const Mat4&, uint32_t) {}
void DrawNode::onDrawGLPoint(const Mat4&, uint32_t) {}

} // namespace cocos2d
