#pragma once
// A node that draws primitives: points, lines, rectangles, polygons, circles,
// dots, segments, triangles, Bezier curves and splines in colour. Every
// primitive is kept in the order it was given, as the outline or area a
// renderer draws (curves and circles already divided into their segments),
// and becomes the node's triangles when it is given: a frame draws the
// triangles kept, whatever the node's history. clear() forgets both.
//
// The look: lines and outlines are strips one unit wide, points squares of
// their size, dots discs, segments strips with round ends of their radius,
// filled polygons fans (convex shapes) with an optional border of the given
// half width. Under the engine's own program a round shape is a quad whose
// rim the program cuts; under a program the game gives the node, whose
// fragments know no rim, it is a polygon (those triangles are made at the
// first frame drawn so, and kept like the others). Colours are drawn premultiplied when the blend function's
// source factor is GL_ONE, and the node's opacity scales them.
//
// A primitive that cannot get the memory it needs is not added: the node
// logs it once and takes no more primitives until clear().
#include <deque>
#include <memory>
#include <vector>

#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

namespace cocos2d {

class GLProgramState;
class PointArray;
class TriangleMesh;

class DrawNode : public Node {
public:
    enum class PrimitiveKind {
        POINT,           // points of one size
        LINE,            // an open polyline (lines, curves, splines)
        POLYGON,         // a closed outline, optionally filled
        DOT,             // a filled disc (vertices: its centre)
        SEGMENT,         // a line with round ends of a radius
    };
    // How round shapes become triangles: quads for the engine's mesh program
    // to cut, or polygons that any program draws round.
    enum class RoundShapes { RIMS, POLYGONS };
    struct Primitive {
        PrimitiveKind kind;
        Color4F color;          // line, point or outline colour
        Color4F fillColor;      // POLYGON and DOT: the area's colour
        bool filled{false};
        float size{0};          // point size, dot or segment radius, outline width
        size_t firstVertex{0};  // its vertices in getVertices()
        size_t vertexCount{0};
    };

    static DrawNode* create();
    DrawNode() {}
    ~DrawNode() override;
    bool init() override;

    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4F& color);
    void drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color);
    void drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    // One filled polygon with a border.
    void drawPolygon(Vec2* verts, int count, const Color4F& fillColor, float borderWidth, const Color4F& borderColor);

    void clear();
    const std::deque<Primitive>& getPrimitives() const { return _primitives; }
    // The vertices of every primitive, one after the other.
    const std::deque<Vec2>& getVertices() const { return _vertices; }
    std::vector<Vec2> getVertices(const Primitive& p) const;
    // The triangles the primitives became (null before the first).
    const TriangleMesh* getMesh() const { return _mesh.get(); }
    // The same with round shapes as polygons, for a game's program (null
    // until first drawn under one).
    const TriangleMesh* getPolygonMesh() const { return _polygonMesh.get(); }
    // False once a primitive could not be added for want of memory, until clear().
    bool isTakingPrimitives() const { return !_full; }

    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setBlendFunc(const BlendFunc& value) { _blendFunc = value; }

    // Adds the kept triangles as one mesh command.
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;

    // Kept for compatibility: the renderer draws what draw() adds.
    void onDraw(const Mat4& transform, uint32_t flags);
    void onDrawGLLine(const Mat4& transform, uint32_t flags);
    void onDrawGLPoint(const Mat4& transform, uint32_t flags);

protected:
    // Keeps the primitive (its vertices given apart) and adds its triangles.
    void add(const Primitive& p, const Vec2* vertices, size_t count);
    // The same for vertices that `make` computes into a vector (curves,
    // circles): memory that runs out there refuses the primitive too.
    template <class Make>
    void addMade(const Primitive& p, Make make);
    // Takes no more primitives until clear(), with one log line.
    void refuse();
    static void buildShape(TriangleMesh& mesh, RoundShapes round, const Primitive& p, const Vec2* v, size_t count);
    // How round shapes must be made for a program: rims for the engine's
    // mesh program (and none given), polygons for any other.
    static RoundShapes roundShapesFor(const GLProgramState* state);
    // Queues triangles as one of the node's commands: its global z order,
    // program, blend function and opacity. May throw std::bad_alloc.
    void queueMesh(Renderer* renderer, const Mat4& transform, GLProgramState* state,
                   std::shared_ptr<const TriangleMesh> mesh);
    // The polygon triangles of every primitive kept; may throw std::bad_alloc
    // (then there are none).
    const TriangleMesh* makePolygonMesh();

    BlendFunc _blendFunc{BlendFunc::ALPHA_PREMULTIPLIED};
    std::deque<Primitive> _primitives;
    std::deque<Vec2> _vertices;
    // Shared with the renderer while a frame that drew it is queued.
    std::shared_ptr<TriangleMesh> _mesh;
    std::shared_ptr<TriangleMesh> _polygonMesh;
    bool _full{false};
};

} // namespace cocos2d
