#include "physics/CCPhysicsDebugNode.h"

#include <cstdint>
#include <unordered_set>

#include <chipmunk/chipmunk_structs.h>

namespace cocos2d {
namespace extension {

namespace {

std::unordered_set<PhysicsDebugNode*>& liveNodes() {
    static auto* nodes = new std::unordered_set<PhysicsDebugNode*>;  // never destroyed: objects die during exit too
    return *nodes;
}

bool (*g_spaceCheck)(cpSpace*) = nullptr;

const Color4F kOutline(0.8f, 1.0f, 0.8f, 1.0f);
const Color4F kConstraintColor(0.5f, 1.0f, 0.5f, 1.0f);
const Color4F kStaticColor(0.5f, 0.5f, 0.5f, 0.5f);
const Color4F kSleepingColor(0.2f, 0.2f, 0.2f, 0.5f);
const Color4F kSensorColor(1.0f, 1.0f, 1.0f, 0.1f);
const float kAnchorRadius = 3.0f;

Vec2 toVec2(cpVect v) { return Vec2(float(v.x), float(v.y)); }

// A colour of its own for every dynamic shape, from its address.
Color4F shapeColor(cpShape* shape, cpBody* body) {
    if (cpShapeGetSensor(shape)) return kSensorColor;
    if (cpBodyGetType(body) == CP_BODY_TYPE_STATIC) return kStaticColor;
    if (cpBodyIsSleeping(body)) return kSleepingColor;
    uint64_t h = reinterpret_cast<uintptr_t>(shape);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    float r = float(h & 0xff) / 255.0f, g = float((h >> 8) & 0xff) / 255.0f, b = float((h >> 16) & 0xff) / 255.0f;
    // light enough to see on a dark background
    return Color4F(0.3f + 0.7f * r, 0.3f + 0.7f * g, 0.3f + 0.7f * b, 1.0f);
}

void eachShape(cpShape* shape, void* data) { static_cast<PhysicsDebugNode*>(data)->drawShape(shape); }
void eachConstraint(cpConstraint* c, void* data) { static_cast<PhysicsDebugNode*>(data)->drawConstraint(c); }

} // namespace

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
    if (!space) _primitives.clear();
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

void PhysicsDebugNode::draw(Renderer*, const Mat4&, unsigned int) { drawSpace(); }

void PhysicsDebugNode::draw() { drawSpace(); }

void PhysicsDebugNode::drawSpace() {
    _primitives.clear();
    cpSpace* space = _spacePtr;
    if (!space || (g_spaceCheck && !g_spaceCheck(space))) return;
    cpSpaceEachShape(space, eachShape, this);
    cpSpaceEachConstraint(space, eachConstraint, this);
}

void PhysicsDebugNode::addDot(const Vec2& c, float r, const Color4F& color, const cpShape* shape) {
    _primitives.push_back(Primitive{Primitive::Kind::Dot, {c}, r, color, color, shape});
}

void PhysicsDebugNode::addSegment(const Vec2& a, const Vec2& b, float r, const Color4F& fill,
                                  const Color4F& outline, const cpShape* shape) {
    _primitives.push_back(Primitive{Primitive::Kind::Segment, {a, b}, r, fill, outline, shape});
}

void PhysicsDebugNode::addPolygon(std::vector<Vec2> verts, float r, const Color4F& fill, const Color4F& outline,
                                  const cpShape* shape) {
    _primitives.push_back(Primitive{Primitive::Kind::Polygon, std::move(verts), r, fill, outline, shape});
}

void PhysicsDebugNode::drawShape(cpShape* shape) {
    cpBody* body = cpShapeGetBody(shape);
    if (!body || !shape->klass) return;  // no place in the world
    Color4F color = shapeColor(shape, body);
    switch (shape->klass->type) {
    case CP_CIRCLE_SHAPE: {
        cpFloat radius = cpCircleShapeGetRadius(shape);
        cpVect c = cpBodyLocalToWorld(body, cpCircleShapeGetOffset(shape));
        addDot(toVec2(c), float(radius), color, shape);
        // a line from the centre along the body's angle
        cpVect rim = cpvadd(c, cpvmult(cpBodyGetRotation(body), radius));
        addSegment(toVec2(c), toVec2(rim), 1.0f, kOutline, kOutline, shape);
        break;
    }
    case CP_SEGMENT_SHAPE: {
        cpVect a = cpBodyLocalToWorld(body, cpSegmentShapeGetA(shape));
        cpVect b = cpBodyLocalToWorld(body, cpSegmentShapeGetB(shape));
        float r = float(cpSegmentShapeGetRadius(shape));
        addSegment(toVec2(a), toVec2(b), r > 1.0f ? r : 1.0f, color, kOutline, shape);
        break;
    }
    case CP_POLY_SHAPE: {
        int count = cpPolyShapeGetCount(shape);
        std::vector<Vec2> verts;
        if (count > 0) verts.reserve(size_t(count));
        for (int i = 0; i < count; i++) verts.push_back(toVec2(cpBodyLocalToWorld(body, cpPolyShapeGetVert(shape, i))));
        float r = float(cpPolyShapeGetRadius(shape));
        addPolygon(std::move(verts), r > 1.0f ? r : 1.0f, color, kOutline, shape);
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
    auto line = [&](cpVect p, cpVect q) { addSegment(toVec2(p), toVec2(q), 1.0f, kConstraintColor, kConstraintColor, nullptr); };
    auto dot = [&](cpVect p) { addDot(toVec2(p), kAnchorRadius, kConstraintColor, nullptr); };
    if (cpConstraintIsPinJoint(c)) {
        cpVect p = cpBodyLocalToWorld(a, cpPinJointGetAnchorA(c)), q = cpBodyLocalToWorld(b, cpPinJointGetAnchorB(c));
        dot(p); dot(q); line(p, q);
    } else if (cpConstraintIsSlideJoint(c)) {
        cpVect p = cpBodyLocalToWorld(a, cpSlideJointGetAnchorA(c)), q = cpBodyLocalToWorld(b, cpSlideJointGetAnchorB(c));
        dot(p); dot(q); line(p, q);
    } else if (cpConstraintIsPivotJoint(c)) {
        dot(cpBodyLocalToWorld(a, cpPivotJointGetAnchorA(c)));
        dot(cpBodyLocalToWorld(b, cpPivotJointGetAnchorB(c)));
    } else if (cpConstraintIsGrooveJoint(c)) {
        line(cpBodyLocalToWorld(a, cpGrooveJointGetGrooveA(c)), cpBodyLocalToWorld(a, cpGrooveJointGetGrooveB(c)));
        dot(cpBodyLocalToWorld(b, cpGrooveJointGetAnchorB(c)));
    } else if (cpConstraintIsDampedSpring(c)) {
        cpVect p = cpBodyLocalToWorld(a, cpDampedSpringGetAnchorA(c)), q = cpBodyLocalToWorld(b, cpDampedSpringGetAnchorB(c));
        dot(p); dot(q); line(p, q);
    }
    // rotary joints, motors and gears have no place to draw
}

} // namespace extension
} // namespace cocos2d
