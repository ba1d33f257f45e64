#include "physics/CCPhysicsDebugNode.h"

#include <cmath>
#include <new>
#include <unordered_set>

#include <chipmunk/chipmunk_structs.h>

#include "renderer/CCRenderer.h"
#include "renderer/CCTriangleMesh.h"

namespace cocos2d {
namespace extension {

namespace {

std::unordered_set<PhysicsDebugNode*>& liveNodes() {
    static auto* nodes = new std::unordered_set<PhysicsDebugNode*>;  // never destroyed: objects die during exit too
    return *nodes;
}

bool (*g_spaceCheck)(cpSpace*) = nullptr;

Color4F bytes(int r, int g, int b) { return Color4F(float(r) / 255, float(g) / 255, float(b) / 255, 1); }

const float kAnchorRadius = 3.0f;
// Half the width of outlines, angle lines and joint lines.
const float kLine = 1.0f;

Vec2 toVec2(cpVect v) { return Vec2(float(v.x), float(v.y)); }

// A static body kept out of the space (its shapes in it) is one the game
// moves, like a kinematic body: both are drawn as moving.
bool movedByTheGame(cpBody* body) {
    const cpBodyType type = cpBodyGetType(body);
    return type == CP_BODY_TYPE_KINEMATIC || (type == CP_BODY_TYPE_STATIC && !cpBodyGetSpace(body));
}

bool isStatic(cpBody* body) { return cpBodyGetType(body) == CP_BODY_TYPE_STATIC && !movedByTheGame(body); }

const PhysicsDebugNode::Look& lookOf(cpBody* body) {
    if (movedByTheGame(body)) return PhysicsDebugNode::KINEMATIC_LOOK;
    if (isStatic(body)) return PhysicsDebugNode::STATIC_LOOK;
    return cpBodyIsSleeping(body) ? PhysicsDebugNode::SLEEPING_LOOK : PhysicsDebugNode::DYNAMIC_LOOK;
}

void eachShape(cpShape* shape, void* data) { static_cast<PhysicsDebugNode*>(data)->meetShape(shape); }
void eachConstraint(cpConstraint* c, void* data) { static_cast<PhysicsDebugNode*>(data)->markConstraint(c); }

} // namespace

// Opaque areas in a dark tone of the body's colour, outlines in a light one:
// readable on any background, and the node's opacity makes all of it
// translucent at once.
const PhysicsDebugNode::Look PhysicsDebugNode::STATIC_LOOK{bytes(40, 110, 40), bytes(120, 220, 120)};
const PhysicsDebugNode::Look PhysicsDebugNode::DYNAMIC_LOOK{bytes(30, 80, 160), bytes(110, 180, 255)};
const PhysicsDebugNode::Look PhysicsDebugNode::SLEEPING_LOOK{bytes(50, 50, 80), bytes(120, 120, 160)};
const PhysicsDebugNode::Look PhysicsDebugNode::KINEMATIC_LOOK{bytes(150, 80, 20), bytes(255, 170, 60)};
const Color4F PhysicsDebugNode::JOINT_COLOR = bytes(230, 200, 60);

PhysicsDebugNode* PhysicsDebugNode::create(cpSpace* space) {
    PhysicsDebugNode* node = new (std::nothrow) PhysicsDebugNode();
    if (node && node->init()) {
        node->_spacePtr = space;
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

PhysicsDebugNode::PhysicsDebugNode() { liveNodes().insert(this); }

PhysicsDebugNode::~PhysicsDebugNode() { liveNodes().erase(this); }

void PhysicsDebugNode::setSpace(cpSpace* space) {
    _spacePtr = space;
    if (!space) forgetShapes();
}

void PhysicsDebugNode::forgetShapes() {
    _marks.clear();
    _markVertices.clear();
    _shapeMesh.reset();  // a frame still queued keeps drawing its own
}

PhysicsDebugNode::SpaceCheck PhysicsDebugNode::setSpaceCheck(SpaceCheck check) {
    SpaceCheck previous = g_spaceCheck;
    g_spaceCheck = check;
    return previous;
}

void PhysicsDebugNode::spaceGone(cpSpace* space) {
    if (!space) return;
    for (PhysicsDebugNode* n : liveNodes()) {
        if (n->_spacePtr == space) n->setSpace(nullptr);
    }
}

std::vector<Vec2> PhysicsDebugNode::getShapeVertices(const ShapeMark& mark) const {
    const Primitive& p = mark.primitive;
    if (p.firstVertex > _markVertices.size() || p.vertexCount > _markVertices.size() - p.firstVertex) return {};
    auto begin = _markVertices.begin() + ptrdiff_t(p.firstVertex);
    return std::vector<Vec2>(begin, begin + ptrdiff_t(p.vertexCount));
}

void PhysicsDebugNode::draw(Renderer* renderer, const Mat4& transform, unsigned int flags) {
    if (renderer) {
        try {
            GLProgramState* state = Renderer::programStateFor(this);
            drawSpace(roundShapesFor(state));
            if (_shapeMesh && !_shapeMesh->empty()) queueMesh(renderer, transform, state, _shapeMesh);
        } catch (const std::bad_alloc&) {
            // The frame goes on without the shapes.
        }
    }
    DrawNode::draw(renderer, transform, flags);  // what the game drew on the node, over them
}

void PhysicsDebugNode::drawSpace(RoundShapes round) {
    forgetShapes();
    cpSpace* space = _spacePtr;
    if (!space || (g_spaceCheck && !g_spaceCheck(space))) return;
    // Reading runs no script: the walk calls only the library's getters. No
    // exception may cross the library (the space would stay locked): a mark
    // that finds no memory ends the reading, and the frame has no shapes.
    _walkFailed = false;
    _movingShapes.clear();
    cpSpaceEachShape(space, eachShape, this);  // marks the static shapes, keeps the others
    for (cpShape* shape : _movingShapes) markShape(shape);
    _movingShapes.clear();
    cpSpaceEachConstraint(space, eachConstraint, this);
    if (_walkFailed) {
        forgetShapes();
        throw std::bad_alloc();
    }
    try {
        auto mesh = std::make_shared<TriangleMesh>();
        for (const ShapeMark& m : _marks)
            buildShape(*mesh, round, m.primitive, _markVertices.data() + m.primitive.firstVertex,
                       m.primitive.vertexCount);
        _shapeMesh = std::move(mesh);
    } catch (const std::bad_alloc&) {
        forgetShapes();
        throw;
    }
}

void PhysicsDebugNode::addMark(PrimitiveKind kind, const Color4F& color, const Color4F& fill, bool filled,
                               float size, const cpShape* shape, const Vec2* vertices, size_t count) {
    ShapeMark m;
    m.primitive.kind = kind;
    m.primitive.color = color;
    m.primitive.fillColor = fill;
    m.primitive.filled = filled;
    m.primitive.size = size;
    m.primitive.firstVertex = _markVertices.size();
    m.primitive.vertexCount = count;
    m.shape = shape;
    _markVertices.insert(_markVertices.end(), vertices, vertices + count);
    _marks.push_back(m);
}

void PhysicsDebugNode::meetShape(cpShape* shape) noexcept {
    if (_walkFailed) return;
    cpBody* body = cpShapeGetBody(shape);
    if (!body || isStatic(body)) {
        markShape(shape);
        return;
    }
    try {
        _movingShapes.push_back(shape);
    } catch (const std::bad_alloc&) {
        _walkFailed = true;
    }
}

void PhysicsDebugNode::markShape(cpShape* shape) noexcept {
    if (_walkFailed) return;
    try {
        drawShape(shape);
    } catch (const std::bad_alloc&) {
        _walkFailed = true;
    }
}

void PhysicsDebugNode::markConstraint(cpConstraint* constraint) noexcept {
    if (_walkFailed) return;
    try {
        drawConstraint(constraint);
    } catch (const std::bad_alloc&) {
        _walkFailed = true;
    }
}

void PhysicsDebugNode::addRound(const Vec2& a, const Vec2& b, float r, const Look& look, bool sensor,
                                const cpShape* shape) {
    if (!(r > kLine)) {
        // too thin for an area: a line (a dot) two units wide
        const Vec2 ends[] = {a, b};
        addMark(PrimitiveKind::SEGMENT, look.outline, look.outline, true, kLine, shape, ends, 2);
        return;
    }
    // The area, inside the outline: no pixel is drawn twice, so the node's
    // opacity shows each colour as it is.
    if (!sensor) {
        const Vec2 ends[] = {a, b};
        if (a == b)
            addMark(PrimitiveKind::DOT, look.fill, look.fill, true, r - kLine, shape, ends, 1);
        else
            addMark(PrimitiveKind::SEGMENT, look.fill, look.fill, true, r - kLine, shape, ends, 2);
    }
    // The outline: a closed line one unit wide along the inside of the rim,
    // half circles around b and a (one circle when they meet) whose sides
    // stray at most a quarter unit from it.
    const float ring = r - kLine / 2;
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    float sx = 0, sy = -1;  // from a centre to the rim, starting beside the segment
    if (length > 0) {
        sx = dy / length;
        sy = -dx / length;
    }
    float step = 2 * std::acos(1 - 0.25f / ring);
    if (!(step > 0)) step = float(M_PI) / 2;
    unsigned half = unsigned(std::ceil(float(M_PI) / step));
    half = half < 4 ? 4 : half > 128 ? 128 : half;
    const float turn = float(M_PI) / float(half), cs = std::cos(turn), sn = std::sin(turn);
    const size_t first = _markVertices.size();
    auto around = [&](const Vec2& centre, unsigned sides, bool last) {
        for (unsigned k = 0; k < sides; ++k) {
            _markVertices.push_back(Vec2(centre.x + sx * ring, centre.y + sy * ring));
            if (k + 1 < sides || !last) {
                const float x = sx * cs - sy * sn;
                sy = sx * sn + sy * cs;
                sx = x;
            }
        }
    };
    if (length > 0) {
        around(b, half + 1, true);  // ends opposite where it began
        around(a, half + 1, true);
    } else {
        around(a, 2 * half, false);
    }
    ShapeMark m;
    m.primitive.kind = PrimitiveKind::POLYGON;
    m.primitive.color = look.outline;
    m.primitive.fillColor = Color4F(0, 0, 0, 0);
    m.primitive.filled = false;
    m.primitive.size = kLine;
    m.primitive.firstVertex = first;
    m.primitive.vertexCount = _markVertices.size() - first;
    m.shape = shape;
    _marks.push_back(m);
}

void PhysicsDebugNode::drawShape(cpShape* shape) {
    cpBody* body = cpShapeGetBody(shape);
    if (!body || !shape->klass) return;  // no place in the world
    const Look& look = lookOf(body);
    const bool sensor = cpShapeGetSensor(shape);
    const Color4F none(0, 0, 0, 0);
    switch (shape->klass->type) {
    case CP_CIRCLE_SHAPE: {
        const float r = float(cpCircleShapeGetRadius(shape));
        const cpVect c = cpBodyLocalToWorld(body, cpCircleShapeGetOffset(shape));
        const Vec2 centre = toVec2(c);
        addRound(centre, centre, r, look, sensor, shape);
        // a line from the centre to the rim along the body's angle
        const Vec2 line[] = {centre, toVec2(cpvadd(c, cpvmult(cpBodyGetRotation(body), r)))};
        addMark(PrimitiveKind::SEGMENT, look.outline, look.outline, true, kLine, shape, line, 2);
        break;
    }
    case CP_SEGMENT_SHAPE:
        addRound(toVec2(cpBodyLocalToWorld(body, cpSegmentShapeGetA(shape))),
                 toVec2(cpBodyLocalToWorld(body, cpSegmentShapeGetB(shape))), float(cpSegmentShapeGetRadius(shape)),
                 look, sensor, shape);
        break;
    case CP_POLY_SHAPE: {
        const int count = cpPolyShapeGetCount(shape);
        if (count < 1) break;
        const size_t first = _markVertices.size();
        for (int i = 0; i < count; i++)
            _markVertices.push_back(toVec2(cpBodyLocalToWorld(body, cpPolyShapeGetVert(shape, i))));
        // A rounded polygon's outline is as wide as its radius.
        const float r = float(cpPolyShapeGetRadius(shape));
        ShapeMark m;
        m.primitive.kind = PrimitiveKind::POLYGON;
        m.primitive.color = look.outline;
        m.primitive.fillColor = sensor ? none : look.fill;
        m.primitive.filled = !sensor;
        m.primitive.size = r > kLine / 2 ? r : kLine / 2;
        m.primitive.firstVertex = first;
        m.primitive.vertexCount = size_t(count);
        m.shape = shape;
        _marks.push_back(m);
        break;
    }
    default:
        break;
    }
}

void PhysicsDebugNode::drawConstraint(cpConstraint* c) {
    cpBody* a = cpConstraintGetBodyA(c);
    cpBody* b = cpConstraintGetBodyB(c);
    if (!a || !b) return;
    auto line = [&](cpVect p, cpVect q) {
        const Vec2 v[] = {toVec2(p), toVec2(q)};
        addMark(PrimitiveKind::SEGMENT, JOINT_COLOR, JOINT_COLOR, true, kLine, nullptr, v, 2);
    };
    auto dot = [&](cpVect p) {
        const Vec2 v = toVec2(p);
        addMark(PrimitiveKind::DOT, JOINT_COLOR, JOINT_COLOR, true, kAnchorRadius, nullptr, &v, 1);
    };
    if (cpConstraintIsPinJoint(c)) {
        cpVect p = cpBodyLocalToWorld(a, cpPinJointGetAnchorA(c)), q = cpBodyLocalToWorld(b, cpPinJointGetAnchorB(c));
        line(p, q); dot(p); dot(q);
    } else if (cpConstraintIsSlideJoint(c)) {
        cpVect p = cpBodyLocalToWorld(a, cpSlideJointGetAnchorA(c)), q = cpBodyLocalToWorld(b, cpSlideJointGetAnchorB(c));
        line(p, q); dot(p); dot(q);
    } else if (cpConstraintIsPivotJoint(c)) {
        dot(cpBodyLocalToWorld(a, cpPivotJointGetAnchorA(c)));
        dot(cpBodyLocalToWorld(b, cpPivotJointGetAnchorB(c)));
    } else if (cpConstraintIsGrooveJoint(c)) {
        line(cpBodyLocalToWorld(a, cpGrooveJointGetGrooveA(c)), cpBodyLocalToWorld(a, cpGrooveJointGetGrooveB(c)));
        dot(cpBodyLocalToWorld(b, cpGrooveJointGetAnchorB(c)));
    } else if (cpConstraintIsDampedSpring(c)) {
        cpVect p = cpBodyLocalToWorld(a, cpDampedSpringGetAnchorA(c)), q = cpBodyLocalToWorld(b, cpDampedSpringGetAnchorB(c));
        line(p, q); dot(p); dot(q);
    }
    // rotary joints, motors and gears have no place to draw
}

} // namespace extension
} // namespace cocos2d
