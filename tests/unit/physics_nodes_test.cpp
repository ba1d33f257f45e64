// The physics sprite and debug node on Chipmunk: the sprite shows its body's
// position and rotation (and moves it), the debug node turns a space's shapes
// and joints into marks and their triangles, in the colours of their bodies,
// and both let go of natives that die.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <chipmunk/chipmunk.h>

#include "physics/CCPhysicsDebugNode.h"
#include "physics/CCPhysicsSprite.h"
#include "renderer/CCTriangleMesh.h"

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
        floor = cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-100, 0), cpv(100, 0), 4));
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

using Kind = cocos2d::DrawNode::PrimitiveKind;
using Mark = PhysicsDebugNode::ShapeMark;

// The marks of one shape (or of the joints, for null) of the kind, in order.
std::vector<const Mark*> marksFor(const PhysicsDebugNode* node, const cpShape* shape, Kind kind) {
    std::vector<const Mark*> found;
    for (const Mark& m : node->getShapeMarks())
        if (m.shape == shape && m.primitive.kind == kind) found.push_back(&m);
    return found;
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
    EXPECT_TRUE(node->getShapeMarks().empty()) << "nothing before the first draw";
    EXPECT_EQ(node->getShapeMesh(), nullptr);

    node->drawSpace();
    const auto& dyn = PhysicsDebugNode::DYNAMIC_LOOK;
    const auto& fixed = PhysicsDebugNode::STATIC_LOOK;
    // A circle: a disc a unit smaller than it in the area's colour, its
    // outline a closed line along the inside of its rim, and a line from its
    // centre along the body's angle.
    auto discs = marksFor(node, w.circle, Kind::DOT);
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(node->getShapeVertices(*discs[0]), std::vector<Vec2>{Vec2(10, 50)});
    EXPECT_EQ(discs[0]->primitive.size, 4);
    EXPECT_EQ(discs[0]->primitive.fillColor, dyn.fill);
    auto rims = marksFor(node, w.circle, Kind::POLYGON);
    ASSERT_EQ(rims.size(), 1u);
    EXPECT_FALSE(rims[0]->primitive.filled);
    EXPECT_EQ(rims[0]->primitive.color, dyn.outline);
    std::vector<Vec2> ringVertices = node->getShapeVertices(*rims[0]);
    ASSERT_GE(ringVertices.size(), 8u);
    for (const Vec2& v : ringVertices) EXPECT_NEAR(v.distance(Vec2(10, 50)), 4.5, 1e-3) << "half a unit inside the rim";
    auto angle = marksFor(node, w.circle, Kind::SEGMENT);
    ASSERT_EQ(angle.size(), 1u);
    EXPECT_EQ(node->getShapeVertices(*angle[0]), (std::vector<Vec2>{Vec2(10, 50), Vec2(15, 50)}));
    // A segment shape (radius 4): a segment of radius 3 in the area's colour
    // inside an outline around both ends.
    auto floor = marksFor(node, w.floor, Kind::SEGMENT);
    ASSERT_EQ(floor.size(), 1u);
    EXPECT_EQ(node->getShapeVertices(*floor[0]), (std::vector<Vec2>{Vec2(-100, 0), Vec2(100, 0)}));
    EXPECT_EQ(floor[0]->primitive.size, 3);
    EXPECT_EQ(floor[0]->primitive.color, fixed.fill);
    auto outline = marksFor(node, w.floor, Kind::POLYGON);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->primitive.color, fixed.outline);
    float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
    for (const Vec2& v : node->getShapeVertices(*outline[0])) {
        left = std::min(left, v.x); right = std::max(right, v.x);
        low = std::min(low, v.y); high = std::max(high, v.y);
    }
    // (its sides stray at most a quarter unit inside)
    EXPECT_NEAR(left, -103.5 + 0.125, 0.125);
    EXPECT_NEAR(right, 103.5 - 0.125, 0.125);
    EXPECT_NEAR(low, -3.5, 1e-3);
    EXPECT_NEAR(high, 3.5, 1e-3) << "round ends around both ends";
    // A polygon: filled, with its outline, its vertices in world coordinates.
    auto box = marksFor(node, w.poly, Kind::POLYGON);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(box[0]->primitive.filled);
    EXPECT_EQ(box[0]->primitive.fillColor, dyn.fill);
    EXPECT_EQ(box[0]->primitive.color, dyn.outline);
    std::vector<Vec2> corners = node->getShapeVertices(*box[0]);
    ASSERT_EQ(corners.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vec2& v : corners) {
        minX = std::min(minX, v.x); maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y); maxY = std::max(maxY, v.y);
    }
    EXPECT_EQ(minX, -22); EXPECT_EQ(maxX, -18);
    EXPECT_EQ(minY, 28); EXPECT_EQ(maxY, 32) << "vertices in world coordinates";
    // A pin joint: a line between its anchors and a dot on each.
    EXPECT_EQ(marksFor(node, nullptr, Kind::SEGMENT).size(), 1u);
    EXPECT_EQ(marksFor(node, nullptr, Kind::DOT).size(), 2u);
    EXPECT_EQ(node->getShapeMarks().size(), 3u + 2u + 1u + 3u) << "circle, floor, box, joint";
    // Static shapes first, the moving ones over them.
    EXPECT_EQ(node->getShapeMarks().front().shape, w.floor);
    ASSERT_NE(node->getShapeMesh(), nullptr);
    EXPECT_FALSE(node->getShapeMesh()->empty()) << "the marks became triangles";

    // After steps the marks follow the bodies, and the angle line the turn.
    cpBodySetAngularVelocity(w.ball, 2);
    for (int i = 0; i < 30; i++) cpSpaceStep(w.space, 1.0 / 60);
    node->drawSpace();
    discs = marksFor(node, w.circle, Kind::DOT);
    ASSERT_EQ(discs.size(), 1u);
    cpVect p = cpBodyGetPosition(w.ball);
    const Vec2 centre = node->getShapeVertices(*discs[0])[0];
    EXPECT_FLOAT_EQ(centre.x, float(p.x));
    EXPECT_FLOAT_EQ(centre.y, float(p.y));
    angle = marksFor(node, w.circle, Kind::SEGMENT);
    ASSERT_EQ(angle.size(), 1u);
    const Vec2 rim = node->getShapeVertices(*angle[0])[1];
    const double turn = cpBodyGetAngle(w.ball);
    EXPECT_GT(std::fabs(turn), 0.1) << "the ball turned";
    EXPECT_NEAR(rim.x, p.x + 5 * std::cos(turn), 1e-3);
    EXPECT_NEAR(rim.y, p.y + 5 * std::sin(turn), 1e-3);

    // A refused or dying space is not read.
    PhysicsDebugNode::setSpaceCheck([](cpSpace*) { return false; });
    node->drawSpace();
    EXPECT_TRUE(node->getShapeMarks().empty());
    PhysicsDebugNode::setSpaceCheck(nullptr);
    node->drawSpace();
    EXPECT_FALSE(node->getShapeMarks().empty());
    PhysicsDebugNode::spaceGone(w.space);
    EXPECT_EQ(node->getSpace(), nullptr);
    EXPECT_TRUE(node->getShapeMarks().empty());
    node->drawSpace();
    EXPECT_TRUE(node->getShapeMarks().empty());
    node->release();
}

// Each kind of body has its colours; a sensor is its outline only.
TEST(PhysicsDebugNode, ColoursTellTheBody) {
    NoSpaceCheck noCheck;
    World w;
    cpBody* platform = cpSpaceAddBody(w.space, cpBodyNewKinematic());
    cpShape* moving = cpSpaceAddShape(w.space, cpBoxShapeNew(platform, 10, 2, 0));
    cpShape* sensor = cpSpaceAddShape(w.space, cpBoxShapeNew(w.box, 8, 8, 0));
    cpShapeSetSensor(sensor, cpTrue);
    cpShape* ring = cpSpaceAddShape(w.space, cpCircleShapeNew(cpSpaceGetStaticBody(w.space), 6, cpv(50, 20)));
    cpShapeSetSensor(ring, cpTrue);
    cpSpaceSetSleepTimeThreshold(w.space, 0.5);
    cpBodySleep(w.ball);
    if (!cpBodyIsSleeping(w.box)) cpBodySleep(w.box);
    PhysicsDebugNode* node = PhysicsDebugNode::create(w.space);
    node->retain();
    node->drawSpace();
    const struct {
        const char* what;
        const cpShape* shape;
        const PhysicsDebugNode::Look* look;
        bool filled;
    } rows[] = {
        {"static floor", w.floor, &PhysicsDebugNode::STATIC_LOOK, true},
        {"sleeping box", w.poly, &PhysicsDebugNode::SLEEPING_LOOK, true},
        {"kinematic platform", moving, &PhysicsDebugNode::KINEMATIC_LOOK, true},
        {"sensor on the sleeping box", sensor, &PhysicsDebugNode::SLEEPING_LOOK, false},
        {"static sensor circle", ring, &PhysicsDebugNode::STATIC_LOOK, false},
    };
    for (const auto& row : rows) {
        bool outlined = false, filled = false;
        for (const Mark& m : node->getShapeMarks()) {
            if (m.shape != row.shape) continue;
            outlined = outlined || m.primitive.color == row.look->outline;
            filled = filled || (m.primitive.filled && m.primitive.fillColor == row.look->fill);
        }
        EXPECT_TRUE(outlined) << row.what;
        EXPECT_EQ(filled, row.filled) << row.what;
    }
    auto discs = marksFor(node, w.circle, Kind::DOT);
    ASSERT_FALSE(discs.empty());
    EXPECT_EQ(discs[0]->primitive.fillColor, PhysicsDebugNode::SLEEPING_LOOK.fill) << "sleeping ball";
    node->release();
    cpBodyActivate(w.ball);
    cpBodyActivate(w.box);
    for (cpShape* s : {moving, sensor, ring}) {
        cpSpaceRemoveShape(w.space, s);
        cpShapeFree(s);
    }
    cpSpaceRemoveBody(w.space, platform);
    cpBodyFree(platform);
}
