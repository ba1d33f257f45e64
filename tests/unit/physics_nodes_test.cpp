// The physics sprite and debug node on Chipmunk: the sprite shows its body's
// position and rotation (and moves it), the debug node turns a space's shapes
// and joints into primitives, and both let go of natives that die.
#include <gtest/gtest.h>

#include <cmath>

#include <chipmunk/chipmunk.h>

#include "physics/CCPhysicsDebugNode.h"
#include "physics/CCPhysicsSprite.h"

using cocos2d::Vec2;
using cocos2d::extension::PhysicsDebugNode;
using cocos2d::extension::PhysicsSprite;

namespace {

struct World {
    cpSpace* space = cpSpaceNew();
    cpBody* ball = nullptr;
    cpBody* box = nullptr;
    cpShape* floor = nullptr;
    cpShape* circle = nullptr;
    cpShape* poly = nullptr;
    cpConstraint* pin = nullptr;
    World() {
        cpSpaceSetGravity(space, cpv(0, -100));
        floor = cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-100, 0), cpv(100, 0), 2));
        ball = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, 5, cpvzero)));
        cpBodySetPosition(ball, cpv(10, 50));
        circle = cpSpaceAddShape(space, cpCircleShapeNew(ball, 5, cpvzero));
        box = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForBox(1, 4, 4)));
        cpBodySetPosition(box, cpv(-20, 30));
        poly = cpSpaceAddShape(space, cpBoxShapeNew(box, 4, 4, 0));
        pin = cpSpaceAddConstraint(space, cpPinJointNew(ball, box, cpvzero, cpvzero));
    }
    ~World() {
        cpSpaceRemoveConstraint(space, pin);
        cpConstraintFree(pin);
        for (cpShape* s : {floor, circle, poly}) {
            cpSpaceRemoveShape(space, s);
            cpShapeFree(s);
        }
        for (cpBody* b : {ball, box}) {
            cpSpaceRemoveBody(space, b);
            cpBodyFree(b);
        }
        cpSpaceFree(space);
    }
};

// The debug node walks every space in these tests (the bindings' registry
// check is for spaces that scripts made).
struct NoSpaceCheck {
    PhysicsDebugNode::SpaceCheck saved = PhysicsDebugNode::setSpaceCheck(nullptr);
    ~NoSpaceCheck() { PhysicsDebugNode::setSpaceCheck(saved); }
};

const PhysicsDebugNode::Primitive* findFor(const PhysicsDebugNode* node, const cpShape* shape,
                                           PhysicsDebugNode::Primitive::Kind kind) {
    for (const auto& p : node->getPrimitives())
        if (p.shape == shape && p.kind == kind) return &p;
    return nullptr;
}

} // namespace

TEST(PhysicsSprite, FollowsItsBodyThroughSteps) {
    World w;
    PhysicsSprite* sprite = PhysicsSprite::create();
    ASSERT_NE(sprite, nullptr);
    sprite->retain();
    sprite->setPosition(Vec2(1, 2));
    sprite->setCPBody(w.ball);
    EXPECT_EQ(sprite->getPosition(), Vec2(10, 50)) << "the body's position replaces the sprite's own";

    cpBodySetAngularVelocity(w.ball, 1.5);
    for (int i = 0; i < 40; i++) {
        cpSpaceStep(w.space, 1.0 / 60);
        cpVect p = cpBodyGetPosition(w.ball);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), float(p.x));
        EXPECT_FLOAT_EQ(sprite->getPositionY(), float(p.y));
        EXPECT_NEAR(sprite->getRotation(), -cpBodyGetAngle(w.ball) * 180 / M_PI, 1e-3);
    }
    EXPECT_LT(sprite->getPositionY(), 50) << "it fell";

    // The transform the renderer uses is the body's too.
    const cocos2d::Mat4& t = sprite->getNodeToParentTransform();
    cpVect p = cpBodyGetPosition(w.ball);
    EXPECT_NEAR(t.m[12], p.x, 1e-3);
    EXPECT_NEAR(t.m[13], p.y, 1e-3);

    // Writes go to the body; values the library refuses are dropped.
    sprite->setPosition(Vec2(3, 4));
    EXPECT_EQ(cpBodyGetPosition(w.ball).x, 3);
    EXPECT_EQ(cpBodyGetPosition(w.ball).y, 4);
    sprite->setRotation(90);
    EXPECT_NEAR(cpBodyGetAngle(w.ball), -M_PI / 2, 1e-6);
    sprite->setPosition(Vec2(NAN, 1));
    sprite->setRotation(INFINITY);
    EXPECT_EQ(cpBodyGetPosition(w.ball).x, 3);
    EXPECT_NEAR(cpBodyGetAngle(w.ball), -M_PI / 2, 1e-6);

    // Ignoring the body's rotation keeps the sprite's own.
    sprite->setIgnoreBodyRotation(true);
    sprite->setRotation(15);
    EXPECT_EQ(sprite->getRotation(), 15);
    EXPECT_NEAR(cpBodyGetAngle(w.ball), -M_PI / 2, 1e-6);

    // A body that dies is let go of; the sprite stays where it was.
    PhysicsSprite::bodyGone(w.ball);
    EXPECT_EQ(sprite->getCPBody(), nullptr);
    EXPECT_EQ(sprite->getPosition(), Vec2(3, 4));
    sprite->release();
}

TEST(PhysicsDebugNode, DrawsTheShapesAndJointsOfItsSpace) {
    NoSpaceCheck noCheck;
    World w;
    PhysicsDebugNode* node = PhysicsDebugNode::create(w.space);
    ASSERT_NE(node, nullptr);
    node->retain();
    EXPECT_EQ(node->getSpace(), w.space);
    EXPECT_TRUE(node->getPrimitives().empty()) << "nothing before the first draw";

    node->visit();
    using Kind = PhysicsDebugNode::Primitive::Kind;
    const auto* dot = findFor(node, w.circle, Kind::Dot);
    ASSERT_NE(dot, nullptr) << "a circle is a dot";
    EXPECT_EQ(dot->points[0], Vec2(10, 50));
    EXPECT_EQ(dot->radius, 5);
    const auto* floor = findFor(node, w.floor, Kind::Segment);
    ASSERT_NE(floor, nullptr) << "a segment shape is a fat segment";
    EXPECT_EQ(floor->points[0], Vec2(-100, 0));
    EXPECT_EQ(floor->points[1], Vec2(100, 0));
    EXPECT_EQ(floor->radius, 2);
    const auto* box = findFor(node, w.poly, Kind::Polygon);
    ASSERT_NE(box, nullptr) << "a polygon is a polygon";
    ASSERT_EQ(box->points.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vec2& v : box->points) {
        minX = std::min(minX, v.x); maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y); maxY = std::max(maxY, v.y);
    }
    EXPECT_EQ(minX, -22); EXPECT_EQ(maxX, -18);
    EXPECT_EQ(minY, 28); EXPECT_EQ(maxY, 32) << "vertices in world coordinates";
    int jointMarks = 0;
    for (const auto& p : node->getPrimitives()) jointMarks += p.shape == nullptr;
    EXPECT_EQ(jointMarks, 3) << "a pin joint is two anchor dots and a line";
    EXPECT_NE(dot->fillColor, floor->fillColor) << "static shapes look different";

    // After steps the primitives follow the bodies.
    for (int i = 0; i < 30; i++) cpSpaceStep(w.space, 1.0 / 60);
    node->draw();
    dot = findFor(node, w.circle, Kind::Dot);
    ASSERT_NE(dot, nullptr);
    cpVect p = cpBodyGetPosition(w.ball);
    EXPECT_FLOAT_EQ(dot->points[0].x, float(p.x));
    EXPECT_FLOAT_EQ(dot->points[0].y, float(p.y));
    EXPECT_EQ(node->getPrimitives().size(), 2u + 1u + 1u + 3u) << "dot and angle line, floor, box, joint";

    // A refused or dying space is not walked.
    PhysicsDebugNode::setSpaceCheck([](cpSpace*) { return false; });
    node->draw();
    EXPECT_TRUE(node->getPrimitives().empty());
    PhysicsDebugNode::setSpaceCheck(nullptr);
    node->draw();
    EXPECT_FALSE(node->getPrimitives().empty());
    PhysicsDebugNode::spaceGone(w.space);
    EXPECT_EQ(node->getSpace(), nullptr);
    node->draw();
    EXPECT_TRUE(node->getPrimitives().empty());
    node->release();
}
