#pragma once
// A draw node that shows the shapes and joints of a Chipmunk space. Every
// draw rebuilds its primitives from the space: a dot for a circle (with a
// line from the centre marking the body's angle), a fat segment for a
// segment shape, a polygon for a polygon shape, and lines and dots for the
// anchors of joints. The primitives are kept so that they can be inspected.
//
// The node does not own its space. Whoever frees the space tells the node
// first through PhysicsDebugNode::spaceGone (the physics bindings do this).
#include <vector>

#include <chipmunk/chipmunk.h>

#include "2d/CCDrawNode.h"
#include "base/ccTypes.h"
#include "math/Vec2.h"

namespace cocos2d {
namespace extension {

class PhysicsDebugNode : public DrawNode {
public:
    struct Primitive {
        enum class Kind { Dot, Segment, Polygon };
        Kind kind;
        std::vector<Vec2> points;  // world coordinates: centre, ends, or vertices
        float radius;              // dot radius, segment half width, polygon outline
        Color4F fillColor;
        Color4F outlineColor;
        const cpShape* shape;      // the shape drawn (null for joint marks)
    };

    static PhysicsDebugNode* create(cpSpace* space);
    PhysicsDebugNode();
    ~PhysicsDebugNode() override;

    cpSpace* getSpace() const { return _spacePtr; }
    void setSpace(cpSpace* space);

    // Rebuilds the primitives from the space (none without a usable space).
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;
    void draw() override;
    void drawSpace();
    void clear() { _primitives.clear(); }
    const std::vector<Primitive>& getPrimitives() const { return _primitives; }

    // Set by the physics bindings: whether a space may be walked (not
    // destroyed). Without a check every non-null space is walked.
    // Returns the check it replaces.
    typedef bool (*SpaceCheck)(cpSpace*);
    static SpaceCheck setSpaceCheck(SpaceCheck check);
    // The space is about to be freed: every node that shows it lets go.
    static void spaceGone(cpSpace* space);

    // Add the primitives of one shape or joint (the space walk calls them).
    void drawShape(cpShape* shape);
    void drawConstraint(cpConstraint* constraint);

protected:
    void addDot(const Vec2& c, float r, const Color4F& color, const cpShape* shape);
    void addSegment(const Vec2& a, const Vec2& b, float r, const Color4F& fill, const Color4F& outline,
                    const cpShape* shape);
    void addPolygon(std::vector<Vec2> verts, float r, const Color4F& fill, const Color4F& outline,
                    const cpShape* shape);

    cpSpace* _spacePtr{nullptr};
    std::vector<Primitive> _primitives;
};

} // namespace extension
} // namespace cocos2d
