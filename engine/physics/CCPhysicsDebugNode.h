#pragma once
// A draw node that shows the shapes and joints of a Chipmunk space. Every
// frame it draws reads the space again, so each shape is drawn where it is
// now: a circle as a disc with a line from its centre along its body's
// angle, a segment shape as a segment with round ends of its radius, a
// polygon filled with its outline, and joints as lines and dots between
// their anchors. Static shapes are drawn first, moving ones over them. The
// colour tells the body: static, dynamic, sleeping, or moved by the game (a
// kinematic body, or a static one kept out of the space); a sensor is its
// outline only.
//
// It draws as any draw node does (visibility, z order, the node's transform
// and opacity, its blend function, a program the game gives it), and keeps
// what the game draws on it with the draw node's own calls: that is drawn
// over the shapes.
//
// The node does not own its space. Whoever frees the space tells the node
// first through PhysicsDebugNode::spaceGone (the physics bindings do this),
// and a space that the check set by setSpaceCheck refuses is not read.
#include <memory>
#include <vector>

#include <chipmunk/chipmunk.h>

#include "2d/CCDrawNode.h"
#include "base/ccTypes.h"
#include "math/Vec2.h"

namespace cocos2d {
namespace extension {

class PhysicsDebugNode : public DrawNode {
public:
    // One shape's (or joint's) part of the last drawing: a draw-node
    // primitive whose vertices, in the space's coordinates, are
    // getShapeVertices(mark).
    struct ShapeMark {
        Primitive primitive;
        const cpShape* shape;  // null for a joint's marks
    };
    // The colours of a kind of body: the area and the outline (with a
    // circle's angle line, and the whole of a thin segment).
    struct Look {
        Color4F fill;
        Color4F outline;
    };
    static const Look STATIC_LOOK, DYNAMIC_LOOK, SLEEPING_LOOK, KINEMATIC_LOOK;
    static const Color4F JOINT_COLOR;

    static PhysicsDebugNode* create(cpSpace* space);
    PhysicsDebugNode();
    ~PhysicsDebugNode() override;

    cpSpace* getSpace() const { return _spacePtr; }
    // Null shows nothing.
    void setSpace(cpSpace* space);

    // Reads the space and adds its shapes' triangles, then the game's own
    // drawing, as the node's commands.
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;
    // Reads the space into the marks and their triangles (the draw does this
    // first); nothing without a usable space. Round shapes are made as the
    // node's program needs them.
    void drawSpace(RoundShapes round = RoundShapes::RIMS);
    const std::vector<ShapeMark>& getShapeMarks() const { return _marks; }
    std::vector<Vec2> getShapeVertices(const ShapeMark& mark) const;
    // The triangles of the last reading (null before the first).
    const TriangleMesh* getShapeMesh() const { return _shapeMesh.get(); }

    // Set by the physics bindings: whether a space may be read (not
    // destroyed). Without a check every non-null space is read.
    // Returns the check it replaces.
    typedef bool (*SpaceCheck)(cpSpace*);
    static SpaceCheck setSpaceCheck(SpaceCheck check);
    // The space is about to be freed: every node that shows it lets go.
    static void spaceGone(cpSpace* space);

    // Add the marks of one shape or joint; may throw std::bad_alloc.
    void drawShape(cpShape* shape);
    void drawConstraint(cpConstraint* constraint);
    // The same for the space walk, which no exception may cross; a shape
    // met in the walk is marked at once when static, else after the walk.
    void meetShape(cpShape* shape) noexcept;
    void markShape(cpShape* shape) noexcept;
    void markConstraint(cpConstraint* constraint) noexcept;

private:
    void addMark(PrimitiveKind kind, const Color4F& color, const Color4F& fill, bool filled, float size,
                 const cpShape* shape, const Vec2* vertices, size_t count);
    // A circle (a == b) or a segment with round ends: its area and outline.
    void addRound(const Vec2& a, const Vec2& b, float r, const Look& look, bool sensor, const cpShape* shape);
    void forgetShapes();

    cpSpace* _spacePtr{nullptr};
    std::vector<ShapeMark> _marks;
    std::vector<Vec2> _markVertices;
    // Shared with the renderer while a frame that drew it is queued.
    std::shared_ptr<TriangleMesh> _shapeMesh;
    // The shapes of moving bodies, met in the walk and marked after the
    // static ones (which lie under them); kept for its room.
    std::vector<cpShape*> _movingShapes;
    bool _walkFailed{false};
};

} // namespace extension
} // namespace cocos2d
