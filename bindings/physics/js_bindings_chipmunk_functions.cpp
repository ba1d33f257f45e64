// The handle-form functions on `cp`: one script function per library
// function, taking and returning natives as handle ids.
#include "js_bindings_chipmunk_functions.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "js_bindings_chipmunk_compat.h"

using namespace jsbcp;

namespace {
typedef KH<cpArbiter> HArb;
typedef KH<cpBody> HBody;
typedef KH<cpBody, true> HBodyD;  // destroyed bodies too (init, free)
typedef KH<cpShape> HShape;
typedef KH<cpShape, true> HShapeD;
typedef KH<cpConstraint> HCon;
typedef KH<cpConstraint, true> HConD;
typedef KH<cpSpace> HSpace;
typedef KH<cpSpace, true> HSpaceD;
} // namespace

// X(function, result kind, argument kinds...)
#define CP_HANDLE_FUNCTIONS(X)                                                                      \
    X(ArbiterGetCount, RInt, HArb)                                                                  \
    X(ArbiterIsFirstContact, RInt, HArb)                                                            \
    X(ArbiterGetDepth, RNum, HArb, KInt32)                                                          \
    X(ArbiterGetElasticity, RNum, HArb)                                                             \
    X(ArbiterGetFriction, RNum, HArb)                                                               \
    X(ArbiterTotalKE, RNum, HArb)                                                                   \
    X(ArbiterGetNormal, RVect, HArb, KInt32)                                                        \
    X(ArbiterGetPoint, RVect, HArb, KInt32)                                                         \
    X(ArbiterGetSurfaceVelocity, RVect, HArb)                                                       \
    X(ArbiterTotalImpulse, RVect, HArb)                                                             \
    X(ArbiterTotalImpulseWithFriction, RVect, HArb)                                                 \
    X(ArbiterIgnore, RVoid, HArb)                                                                   \
    X(ArbiterSetElasticity, RVoid, HArb, KNum)                                                      \
    X(ArbiterSetFriction, RVoid, HArb, KNum)                                                        \
    X(ArbiterSetSurfaceVelocity, RVoid, HArb, KVect)                                                \
    X(BBArea, RNum, KBB)                                                                            \
    X(BBClampVect, RVect, KBB, KVect)                                                               \
    X(BBWrapVect, RVect, KBB, KVect)                                                                \
    X(BBContainsBB, RInt, KBB, KBB)                                                                 \
    X(BBIntersects, RInt, KBB, KBB)                                                                 \
    X(BBContainsVect, RInt, KBB, KVect)                                                             \
    X(BBExpand, RBB, KBB, KVect)                                                                    \
    X(BBIntersectsSegment, RInt, KBB, KVect, KVect)                                                 \
    X(BBMerge, RBB, KBB, KBB)                                                                       \
    X(BBMergedArea, RNum, KBB, KBB)                                                                 \
    X(BBNew, RBB, KNum, KNum, KNum, KNum)                                                           \
    X(BBNewForCircle, RBB, KVect, KNum)                                                             \
    X(BBSegmentQuery, RNum, KBB, KVect, KVect)                                                      \
    X(BodyActivate, RVoid, HBody)                                                                   \
    X(BodyDestroy, RVoid, HBody)                                                                    \
    X(BodyFree, RVoid, HBodyD)                                                                      \
    X(BodyResetForces, RVoid, HBody)                                                                \
    X(BodySleep, RVoid, HBody)                                                                      \
    X(BodyActivateStatic, RVoid, HBody, HShape)                                                     \
    X(BodySleepWithGroup, RVoid, HBody, HBody)                                                      \
    X(BodyApplyForce, RVoid, HBody, KVect, KVect)                                                   \
    X(BodyApplyImpulse, RVoid, HBody, KVect, KVect)                                                 \
    X(BodyGetAngVel, RNum, HBody)                                                                   \
    X(BodyGetAngVelLimit, RNum, HBody)                                                              \
    X(BodyGetAngle, RNum, HBody)                                                                    \
    X(BodyGetMass, RNum, HBody)                                                                     \
    X(BodyGetMoment, RNum, HBody)                                                                   \
    X(BodyGetTorque, RNum, HBody)                                                                   \
    X(BodyGetVelLimit, RNum, HBody)                                                                 \
    X(BodyKineticEnergy, RNum, HBody)                                                               \
    X(BodyGetForce, RVect, HBody)                                                                   \
    X(BodyGetPos, RVect, HBody)                                                                     \
    X(BodyGetRot, RVect, HBody)                                                                     \
    X(BodyGetVel, RVect, HBody)                                                                     \
    X(BodyGetSpace, RH<cpSpace>, HBody)                                                             \
    X(BodyInitStatic, RHNew<cpBody>, HBodyD)                                                        \
    X(BodyGetVelAtLocalPoint, RVect, HBody, KVect)                                                  \
    X(BodyGetVelAtWorldPoint, RVect, HBody, KVect)                                                  \
    X(BodyLocal2World, RVect, HBody, KVect)                                                         \
    X(BodyWorld2Local, RVect, HBody, KVect)                                                         \
    X(BodyInit, RHNew<cpBody>, HBodyD, KNum, KNum)                                                  \
    X(BodyIsRogue, RInt, HBody)                                                                     \
    X(BodyIsSleeping, RInt, HBody)                                                                  \
    X(BodyIsStatic, RInt, HBody)                                                                    \
    X(BodyNew, RHNew<cpBody>, KNum, KNum)                                                           \
    X(BodyNewStatic, RHNew<cpBody>)                                                                 \
    X(BodySetAngVel, RVoid, HBody, KNum)                                                            \
    X(BodySetAngVelLimit, RVoid, HBody, KNum)                                                       \
    X(BodySetAngle, RVoid, HBody, KNum)                                                             \
    X(BodySetMass, RVoid, HBody, KNum)                                                              \
    X(BodySetMoment, RVoid, HBody, KNum)                                                            \
    X(BodySetTorque, RVoid, HBody, KNum)                                                            \
    X(BodySetVelLimit, RVoid, HBody, KNum)                                                          \
    X(BodyUpdatePosition, RVoid, HBody, KNum)                                                       \
    X(BodySetForce, RVoid, HBody, KVect)                                                            \
    X(BodySetPos, RVoid, HBody, KVect)                                                              \
    X(BodySetVel, RVoid, HBody, KVect)                                                              \
    X(BodyUpdateVelocity, RVoid, HBody, KVect, KNum, KNum)                                          \
    X(BoxShapeNew, RHNew<cpShape>, HBody, KNum, KNum)                                               \
    X(BoxShapeNew2, RHNew<cpShape>, HBody, KBB)                                                     \
    X(CircleShapeGetOffset, RVect, HShape)                                                          \
    X(SegmentShapeGetA, RVect, HShape)                                                              \
    X(SegmentShapeGetB, RVect, HShape)                                                              \
    X(SegmentShapeGetNormal, RVect, HShape)                                                         \
    X(ShapeGetSurfaceVelocity, RVect, HShape)                                                       \
    X(CircleShapeGetRadius, RNum, HShape)                                                           \
    X(SegmentShapeGetRadius, RNum, HShape)                                                          \
    X(ShapeGetElasticity, RNum, HShape)                                                             \
    X(ShapeGetFriction, RNum, HShape)                                                               \
    X(CircleShapeNew, RHNew<cpShape>, HBody, KNum, KVect)                                           \
    X(PolyShapeGetNumVerts, RInt, HShape)                                                           \
    X(ShapeGetSensor, RInt, HShape)                                                                 \
    X(PolyShapeGetVert, RVect, HShape, KInt32)                                                      \
    X(ResetShapeIdCounter, RVoid)                                                                   \
    X(SegmentShapeNew, RHNew<cpShape>, HBody, KVect, KVect, KNum)                                   \
    X(SegmentShapeSetNeighbors, RVoid, HShape, KVect, KVect)                                        \
    X(ShapeCacheBB, RBB, HShape)                                                                    \
    X(ShapeGetBB, RBB, HShape)                                                                      \
    X(ShapeDestroy, RVoid, HShape)                                                                  \
    X(ShapeFree, RVoid, HShapeD)                                                                    \
    X(ShapeGetBody, RH<cpBody>, HShape)                                                             \
    X(ShapeGetSpace, RH<cpSpace>, HShape)                                                           \
    X(ShapeGetCollisionType, RUint32, HShape)                                                       \
    X(ShapeGetGroup, RUint32, HShape)                                                               \
    X(ShapeGetLayers, RUint32, HShape)                                                              \
    X(ShapePointQuery, RInt, HShape, KVect)                                                         \
    X(ShapeSetBody, RVoid, HShape, HBody)                                                           \
    X(ShapeSetCollisionType, RVoid, HShape, KUint)                                                  \
    X(ShapeSetGroup, RVoid, HShape, KUint)                                                          \
    X(ShapeSetElasticity, RVoid, HShape, KNum)                                                      \
    X(ShapeSetFriction, RVoid, HShape, KNum)                                                        \
    X(ShapeSetLayers, RVoid, HShape, KUint32)                                                       \
    X(ShapeSetSensor, RVoid, HShape, KInt32)                                                        \
    X(ShapeSetSurfaceVelocity, RVoid, HShape, KVect)                                                \
    X(ShapeUpdate, RBB, HShape, KVect, KVect)                                                       \
    X(ConstraintActivateBodies, RVoid, HCon)                                                        \
    X(ConstraintDestroy, RVoid, HCon)                                                               \
    X(ConstraintFree, RVoid, HConD)                                                                 \
    X(ConstraintGetA, RH<cpBody>, HCon)                                                             \
    X(ConstraintGetB, RH<cpBody>, HCon)                                                             \
    X(ConstraintGetSpace, RH<cpSpace>, HCon)                                                        \
    X(ConstraintGetErrorBias, RNum, HCon)                                                           \
    X(ConstraintGetImpulse, RNum, HCon)                                                             \
    X(ConstraintGetMaxBias, RNum, HCon)                                                             \
    X(ConstraintGetMaxForce, RNum, HCon)                                                            \
    X(DampedRotarySpringGetDamping, RNum, HCon)                                                     \
    X(DampedRotarySpringGetRestAngle, RNum, HCon)                                                   \
    X(DampedRotarySpringGetStiffness, RNum, HCon)                                                   \
    X(DampedSpringGetDamping, RNum, HCon)                                                           \
    X(DampedSpringGetRestLength, RNum, HCon)                                                        \
    X(DampedSpringGetStiffness, RNum, HCon)                                                         \
    X(GearJointGetPhase, RNum, HCon)                                                                \
    X(GearJointGetRatio, RNum, HCon)                                                                \
    X(PinJointGetDist, RNum, HCon)                                                                  \
    X(RatchetJointGetAngle, RNum, HCon)                                                             \
    X(RatchetJointGetPhase, RNum, HCon)                                                             \
    X(RatchetJointGetRatchet, RNum, HCon)                                                           \
    X(RotaryLimitJointGetMax, RNum, HCon)                                                           \
    X(RotaryLimitJointGetMin, RNum, HCon)                                                           \
    X(SimpleMotorGetRate, RNum, HCon)                                                               \
    X(SlideJointGetMax, RNum, HCon)                                                                 \
    X(SlideJointGetMin, RNum, HCon)                                                                 \
    X(ConstraintSetErrorBias, RVoid, HCon, KNum)                                                    \
    X(ConstraintSetMaxBias, RVoid, HCon, KNum)                                                      \
    X(ConstraintSetMaxForce, RVoid, HCon, KNum)                                                     \
    X(DampedRotarySpringSetDamping, RVoid, HCon, KNum)                                              \
    X(DampedRotarySpringSetRestAngle, RVoid, HCon, KNum)                                            \
    X(DampedRotarySpringSetStiffness, RVoid, HCon, KNum)                                            \
    X(DampedSpringSetDamping, RVoid, HCon, KNum)                                                    \
    X(DampedSpringSetRestLength, RVoid, HCon, KNum)                                                 \
    X(DampedSpringSetStiffness, RVoid, HCon, KNum)                                                  \
    X(GearJointSetPhase, RVoid, HCon, KNum)                                                         \
    X(GearJointSetRatio, RVoid, HCon, KNum)                                                         \
    X(PinJointSetDist, RVoid, HCon, KNum)                                                           \
    X(RatchetJointSetAngle, RVoid, HCon, KNum)                                                      \
    X(RatchetJointSetPhase, RVoid, HCon, KNum)                                                      \
    X(RatchetJointSetRatchet, RVoid, HCon, KNum)                                                    \
    X(RotaryLimitJointSetMax, RVoid, HCon, KNum)                                                    \
    X(RotaryLimitJointSetMin, RVoid, HCon, KNum)                                                    \
    X(SimpleMotorSetRate, RVoid, HCon, KNum)                                                        \
    X(SlideJointSetMax, RVoid, HCon, KNum)                                                          \
    X(SlideJointSetMin, RVoid, HCon, KNum)                                                          \
    X(DampedRotarySpringNew, RHNew<cpConstraint>, HBody, HBody, KNum, KNum, KNum)                   \
    X(DampedSpringGetAnchr1, RVect, HCon)                                                           \
    X(DampedSpringGetAnchr2, RVect, HCon)                                                           \
    X(GrooveJointGetAnchr2, RVect, HCon)                                                            \
    X(GrooveJointGetGrooveA, RVect, HCon)                                                           \
    X(GrooveJointGetGrooveB, RVect, HCon)                                                           \
    X(PinJointGetAnchr1, RVect, HCon)                                                               \
    X(PinJointGetAnchr2, RVect, HCon)                                                               \
    X(PivotJointGetAnchr1, RVect, HCon)                                                             \
    X(PivotJointGetAnchr2, RVect, HCon)                                                             \
    X(SlideJointGetAnchr1, RVect, HCon)                                                             \
    X(SlideJointGetAnchr2, RVect, HCon)                                                             \
    X(DampedSpringNew, RHNew<cpConstraint>, HBody, HBody, KVect, KVect, KNum, KNum, KNum)           \
    X(DampedSpringSetAnchr1, RVoid, HCon, KVect)                                                    \
    X(DampedSpringSetAnchr2, RVoid, HCon, KVect)                                                    \
    X(GrooveJointSetAnchr2, RVoid, HCon, KVect)                                                     \
    X(GrooveJointSetGrooveA, RVoid, HCon, KVect)                                                    \
    X(GrooveJointSetGrooveB, RVoid, HCon, KVect)                                                    \
    X(PinJointSetAnchr1, RVoid, HCon, KVect)                                                        \
    X(PinJointSetAnchr2, RVoid, HCon, KVect)                                                        \
    X(PivotJointSetAnchr1, RVoid, HCon, KVect)                                                      \
    X(PivotJointSetAnchr2, RVoid, HCon, KVect)                                                      \
    X(SlideJointSetAnchr1, RVoid, HCon, KVect)                                                      \
    X(SlideJointSetAnchr2, RVoid, HCon, KVect)                                                      \
    X(GearJointNew, RHNew<cpConstraint>, HBody, HBody, KNum, KNum)                                  \
    X(RatchetJointNew, RHNew<cpConstraint>, HBody, HBody, KNum, KNum)                               \
    X(RotaryLimitJointNew, RHNew<cpConstraint>, HBody, HBody, KNum, KNum)                           \
    X(GrooveJointNew, RHNew<cpConstraint>, HBody, HBody, KVect, KVect, KVect)                       \
    X(PinJointNew, RHNew<cpConstraint>, HBody, HBody, KVect, KVect)                                 \
    X(PivotJointNew2, RHNew<cpConstraint>, HBody, HBody, KVect, KVect)                              \
    X(SimpleMotorNew, RHNew<cpConstraint>, HBody, HBody, KNum)                                      \
    X(SlideJointNew, RHNew<cpConstraint>, HBody, HBody, KVect, KVect, KNum, KNum)                   \
    X(SpaceActivateShapesTouchingShape, RVoid, HSpace, HShape)                                      \
    X(SpaceReindexShape, RVoid, HSpace, HShape)                                                     \
    X(SpaceReindexShapesForBody, RVoid, HSpace, HBody)                                              \
    X(SpaceRemoveBody, RVoid, HSpace, HBody)                                                        \
    X(SpaceRemoveConstraint, RVoid, HSpace, HCon)                                                   \
    X(SpaceRemoveShape, RVoid, HSpace, HShape)                                                      \
    X(SpaceRemoveStaticShape, RVoid, HSpace, HShape)                                                \
    X(SpaceAddBody, RH<cpBody>, HSpace, HBody)                                                      \
    X(SpaceAddConstraint, RH<cpConstraint>, HSpace, HCon)                                           \
    X(SpaceAddShape, RH<cpShape>, HSpace, HShape)                                                   \
    X(SpaceAddStaticShape, RH<cpShape>, HSpace, HShape)                                             \
    X(SpaceContainsBody, RInt, HSpace, HBody)                                                       \
    X(SpaceContainsConstraint, RInt, HSpace, HCon)                                                  \
    X(SpaceContainsShape, RInt, HSpace, HShape)                                                     \
    X(SpaceDestroy, RVoid, HSpace)                                                                  \
    X(SpaceFree, RVoid, HSpaceD)                                                                    \
    X(SpaceReindexStatic, RVoid, HSpace)                                                            \
    X(SpaceGetCollisionBias, RNum, HSpace)                                                          \
    X(SpaceGetCollisionSlop, RNum, HSpace)                                                          \
    X(SpaceGetCurrentTimeStep, RNum, HSpace)                                                        \
    X(SpaceGetDamping, RNum, HSpace)                                                                \
    X(SpaceGetIdleSpeedThreshold, RNum, HSpace)                                                     \
    X(SpaceGetSleepTimeThreshold, RNum, HSpace)                                                     \
    X(SpaceGetCollisionPersistence, RUint32, HSpace)                                                \
    X(SpaceGetEnableContactGraph, RInt, HSpace)                                                     \
    X(SpaceGetIterations, RInt, HSpace)                                                             \
    X(SpaceIsLocked, RInt, HSpace)                                                                  \
    X(SpaceGetGravity, RVect, HSpace)                                                               \
    X(SpaceGetStaticBody, RH<cpBody>, HSpace)                                                       \
    X(SpaceInit, RHNew<cpSpace>, HSpaceD)                                                           \
    X(SpaceNew, RHNew<cpSpace>)                                                                     \
    X(SpaceSetCollisionBias, RVoid, HSpace, KNum)                                                   \
    X(SpaceSetCollisionSlop, RVoid, HSpace, KNum)                                                   \
    X(SpaceSetDamping, RVoid, HSpace, KNum)                                                         \
    X(SpaceSetIdleSpeedThreshold, RVoid, HSpace, KNum)                                              \
    X(SpaceSetSleepTimeThreshold, RVoid, HSpace, KNum)                                              \
    X(SpaceStep, RVoid, HSpace, KNum)                                                               \
    X(SpaceSetCollisionPersistence, RVoid, HSpace, KUint32)                                         \
    X(SpaceSetEnableContactGraph, RVoid, HSpace, KInt32)                                            \
    X(SpaceSetIterations, RVoid, HSpace, KInt32)                                                    \
    X(SpaceSetGravity, RVoid, HSpace, KVect)                                                        \
    X(SpaceUseSpatialHash, RVoid, HSpace, KNum, KInt32)                                             \
    X(AreaForCircle, RNum, KNum, KNum)                                                              \
    X(AreaForSegment, RNum, KVect, KVect, KNum)                                                     \
    X(InitChipmunk, RVoid)                                                                          \
    X(MomentForBox, RNum, KNum, KNum, KNum)                                                         \
    X(MomentForBox2, RNum, KNum, KBB)                                                               \
    X(MomentForCircle, RNum, KNum, KNum, KNum, KVect)                                               \
    X(MomentForSegment, RNum, KNum, KVect, KVect)                                                   \
    X(fabs, RNum, KNum)                                                                             \
    X(fclamp01, RNum, KNum)                                                                         \
    X(fclamp, RNum, KNum, KNum, KNum)                                                               \
    X(flerp, RNum, KNum, KNum, KNum)                                                                \
    X(flerpconst, RNum, KNum, KNum, KNum)                                                           \
    X(fmax, RNum, KNum, KNum)                                                                       \
    X(fmin, RNum, KNum, KNum)                                                                       \
    X(vadd, RVect, KVect, KVect)                                                                    \
    X(vproject, RVect, KVect, KVect)                                                                \
    X(vrotate, RVect, KVect, KVect)                                                                 \
    X(vsub, RVect, KVect, KVect)                                                                    \
    X(vunrotate, RVect, KVect, KVect)                                                               \
    X(vclamp, RVect, KVect, KNum)                                                                   \
    X(vmult, RVect, KVect, KNum)                                                                    \
    X(vcross, RNum, KVect, KVect)                                                                   \
    X(vdist, RNum, KVect, KVect)                                                                    \
    X(vdistsq, RNum, KVect, KVect)                                                                  \
    X(vdot, RNum, KVect, KVect)                                                                     \
    X(veql, RInt, KVect, KVect)                                                                     \
    X(vforangle, RVect, KNum)                                                                       \
    X(vlength, RNum, KVect)                                                                         \
    X(vlengthsq, RNum, KVect)                                                                       \
    X(vtoangle, RNum, KVect)                                                                        \
    X(vlerp, RVect, KVect, KVect, KNum)                                                             \
    X(vlerpconst, RVect, KVect, KVect, KNum)                                                        \
    X(vslerp, RVect, KVect, KVect, KNum)                                                            \
    X(vslerpconst, RVect, KVect, KVect, KNum)                                                       \
    X(vnear, RInt, KVect, KVect, KNum)                                                              \
    X(vneg, RVect, KVect)                                                                           \
    X(vnormalize, RVect, KVect)                                                                     \
    X(vnormalize_safe, RVect, KVect)                                                                \
    X(vperp, RVect, KVect)                                                                          \
    X(vrperp, RVect, KVect)

#define CP_DEFINE_NATIVE(Fn, R, ...)                                                    \
    static bool JSB_cp##Fn(JSContext* cx, unsigned argc, JS::Value* vp) {              \
        return callFn<R, ##__VA_ARGS__>(cx, argc, vp, "JSB_cp" #Fn, &cp6::Fn);         \
    }
CP_HANDLE_FUNCTIONS(CP_DEFINE_NATIVE)
#undef CP_DEFINE_NATIVE

// pivotJointNew takes a pivot (3 arguments) or two anchors (4).
// script cp.pivotJointNew: (body handle, body handle, vector {x, y}) → constraint handle | (body handle, body handle, vector {x, y}, vector {x, y}) → constraint handle
static bool JSB_cpPivotJointNew(JSContext* cx, unsigned argc, JS::Value* vp) {
    if (argc == 4) return callFn<RHNew<cpConstraint>, HBody, HBody, KVect, KVect>(cx, argc, vp, "JSB_cpPivotJointNew", &cp6::PivotJointNew2);
    if (argc != 3) return JSBCP_FAIL(cx, "JSB_cpPivotJointNew", "Invalid number of arguments");
    return callFn<RHNew<cpConstraint>, HBody, HBody, KVect>(cx, argc, vp, "JSB_cpPivotJointNew", &cp6::PivotJointNew);
}

// spacePointQueryFirst: the shape's handle, or null.
static cpShape* spacePointQueryFirstShim(cpSpace* s, cpVect p, uint32_t layers, uint32_t group) {
    return cp6::SpacePointQueryFirst(s, p, layers, group);
}
namespace {
struct RHOrNull {
    typedef cpShape* T;
    static bool set(JSContext*, JS::MutableHandleValue rv, T v) {
        if (v && jsb_handle_is_live(v, JSB_CP_KIND_SHAPE)) rv.setInt32(jsb_handle_id(v));
        else rv.setNull();
        return true;
    }
};
} // namespace
// script cp.spacePointQueryFirst: (space handle, vector {x, y}, integer, integer) → shape handle or null
static bool JSB_cpSpacePointQueryFirst(JSContext* cx, unsigned argc, JS::Value* vp) {
    return callFn<RHOrNull, HSpace, KVect, KUint32, KUint>(cx, argc, vp, "JSB_cpSpacePointQueryFirst",
                                                          &spacePointQueryFirstShim);
}

namespace {
struct FnEntry {
    std::string name;
    JSNative native;
    unsigned nargs;
    int group;  // 0: named after library types, 1: scalars, 2: vectors
};

template <typename R, typename... A>
constexpr unsigned arity(R (*)(A...)) { return sizeof...(A); }

std::vector<FnEntry> buildTable() {
    std::vector<FnEntry> t;
    auto add = [&](const char* fn, JSNative native, unsigned nargs) {
        std::string js(fn);
        int group = 0;
        if (std::islower(static_cast<unsigned char>(js[0]))) group = js[0] == 'v' ? 2 : 1;
        else js[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(js[0])));
        t.push_back(FnEntry{js, native, nargs, group});
    };
#define CP_ADD_ENTRY(Fn, R, ...) add(#Fn, JSB_cp##Fn, arity(&cp6::Fn));
    CP_HANDLE_FUNCTIONS(CP_ADD_ENTRY)
#undef CP_ADD_ENTRY
    add("PivotJointNew", JSB_cpPivotJointNew, 3);
    add("SpacePointQueryFirst", JSB_cpSpacePointQueryFirst, 4);
    // library-type functions in byte order, then the scalars in their own
    // order, then the vectors alphabetically
    std::stable_sort(t.begin(), t.end(), [](const FnEntry& a, const FnEntry& b) {
        if (a.group != b.group) return a.group < b.group;
        return a.name < b.name;
    });
    return t;
}
} // namespace

size_t jsb_cp_define_handle_functions(JSContext* cx, JS::HandleObject cp) {
    static const std::vector<FnEntry> table = buildTable();
    for (const FnEntry& e : table)
        JS_DefineFunction(cx, cp, e.name.c_str(), e.native, e.nargs, JSPROP_ENUMERATE | JSPROP_PERMANENT);
    return table.size();
}
