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
// These aliases give names to the argument kinds used in the shape lists below. A macro argument
// splits at every top-level comma, so `KH<cpBody, true>` written directly inside a CP_SHAPED list
// would become two arguments. In the table, the variants with `true` appear only for the Free,
// Init and InitStatic functions.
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

// The functions by shape: CP_SHAPED(X, (result kind, argument kinds...),
// functions...) gives X(function, result kind, argument kinds...) for each.
#define CP_HANDLE_FUNCTIONS(X) \
    CP_SHAPED(X, (RInt, HArb), ArbiterGetCount, ArbiterIsFirstContact) \
    CP_SHAPED(X, (RNum, HArb, KInt32), ArbiterGetDepth) \
    CP_SHAPED(X, (RNum, HArb), ArbiterGetElasticity, ArbiterGetFriction, ArbiterTotalKE) \
    CP_SHAPED(X, (RVect, HArb, KInt32), ArbiterGetNormal, ArbiterGetPoint) \
    CP_SHAPED(X, (RVect, HArb), ArbiterGetSurfaceVelocity, ArbiterTotalImpulse, ArbiterTotalImpulseWithFriction) \
    CP_SHAPED(X, (RVoid, HArb), ArbiterIgnore) \
    CP_SHAPED(X, (RVoid, HArb, KNum), ArbiterSetElasticity, ArbiterSetFriction) \
    CP_SHAPED(X, (RVoid, HArb, KVect), ArbiterSetSurfaceVelocity) \
    CP_SHAPED(X, (RNum, KBB), BBArea) \
    CP_SHAPED(X, (RVect, KBB, KVect), BBClampVect, BBWrapVect) \
    CP_SHAPED(X, (RInt, KBB, KBB), BBContainsBB, BBIntersects) \
    CP_SHAPED(X, (RInt, KBB, KVect), BBContainsVect) \
    CP_SHAPED(X, (RBB, KBB, KVect), BBExpand) \
    CP_SHAPED(X, (RInt, KBB, KVect, KVect), BBIntersectsSegment) \
    CP_SHAPED(X, (RBB, KBB, KBB), BBMerge) \
    CP_SHAPED(X, (RNum, KBB, KBB), BBMergedArea) \
    CP_SHAPED(X, (RBB, KNum, KNum, KNum, KNum), BBNew) \
    CP_SHAPED(X, (RBB, KVect, KNum), BBNewForCircle) \
    CP_SHAPED(X, (RNum, KBB, KVect, KVect), BBSegmentQuery) \
    CP_SHAPED(X, (RVoid, HBody), BodyActivate, BodyDestroy, BodyResetForces, BodySleep) \
    CP_SHAPED(X, (RVoid, HBodyD), BodyFree) \
    CP_SHAPED(X, (RVoid, HBody, HShape), BodyActivateStatic) \
    CP_SHAPED(X, (RVoid, HBody, HBody), BodySleepWithGroup) \
    CP_SHAPED(X, (RVoid, HBody, KVect, KVect), BodyApplyForce, BodyApplyImpulse) \
    CP_SHAPED(X, (RNum, HBody), \
        BodyGetAngVel, BodyGetAngVelLimit, BodyGetAngle, BodyGetMass, BodyGetMoment, BodyGetTorque, BodyGetVelLimit, \
        BodyKineticEnergy) \
    CP_SHAPED(X, (RVect, HBody), BodyGetForce, BodyGetPos, BodyGetRot, BodyGetVel) \
    CP_SHAPED(X, (RH<cpSpace>, HBody), BodyGetSpace) \
    CP_SHAPED(X, (RHNew<cpBody>, HBodyD), BodyInitStatic) \
    CP_SHAPED(X, (RVect, HBody, KVect), \
        BodyGetVelAtLocalPoint, BodyGetVelAtWorldPoint, BodyLocal2World, BodyWorld2Local) \
    CP_SHAPED(X, (RHNew<cpBody>, HBodyD, KNum, KNum), BodyInit) \
    CP_SHAPED(X, (RInt, HBody), BodyIsRogue, BodyIsSleeping, BodyIsStatic) \
    CP_SHAPED(X, (RHNew<cpBody>, KNum, KNum), BodyNew) \
    CP_SHAPED(X, (RHNew<cpBody>), BodyNewStatic) \
    CP_SHAPED(X, (RVoid, HBody, KNum), \
        BodySetAngVel, BodySetAngVelLimit, BodySetAngle, BodySetMass, BodySetMoment, BodySetTorque, BodySetVelLimit, \
        BodyUpdatePosition) \
    CP_SHAPED(X, (RVoid, HBody, KVect), BodySetForce, BodySetPos, BodySetVel) \
    CP_SHAPED(X, (RVoid, HBody, KVect, KNum, KNum), BodyUpdateVelocity) \
    CP_SHAPED(X, (RHNew<cpShape>, HBody, KNum, KNum), BoxShapeNew) \
    CP_SHAPED(X, (RHNew<cpShape>, HBody, KBB), BoxShapeNew2) \
    CP_SHAPED(X, (RVect, HShape), \
        CircleShapeGetOffset, SegmentShapeGetA, SegmentShapeGetB, SegmentShapeGetNormal, ShapeGetSurfaceVelocity) \
    CP_SHAPED(X, (RNum, HShape), CircleShapeGetRadius, SegmentShapeGetRadius, ShapeGetElasticity, ShapeGetFriction) \
    CP_SHAPED(X, (RHNew<cpShape>, HBody, KNum, KVect), CircleShapeNew) \
    CP_SHAPED(X, (RInt, HShape), PolyShapeGetNumVerts, ShapeGetSensor) \
    CP_SHAPED(X, (RVect, HShape, KInt32), PolyShapeGetVert) \
    CP_SHAPED(X, (RVoid), ResetShapeIdCounter, InitChipmunk) \
    CP_SHAPED(X, (RHNew<cpShape>, HBody, KVect, KVect, KNum), SegmentShapeNew) \
    CP_SHAPED(X, (RVoid, HShape, KVect, KVect), SegmentShapeSetNeighbors) \
    CP_SHAPED(X, (RBB, HShape), ShapeCacheBB, ShapeGetBB) \
    CP_SHAPED(X, (RVoid, HShape), ShapeDestroy) \
    CP_SHAPED(X, (RVoid, HShapeD), ShapeFree) \
    CP_SHAPED(X, (RH<cpBody>, HShape), ShapeGetBody) \
    CP_SHAPED(X, (RH<cpSpace>, HShape), ShapeGetSpace) \
    CP_SHAPED(X, (RUint32, HShape), ShapeGetCollisionType, ShapeGetGroup, ShapeGetLayers) \
    CP_SHAPED(X, (RInt, HShape, KVect), ShapePointQuery) \
    CP_SHAPED(X, (RVoid, HShape, HBody), ShapeSetBody) \
    CP_SHAPED(X, (RVoid, HShape, KUint), ShapeSetCollisionType, ShapeSetGroup) \
    CP_SHAPED(X, (RVoid, HShape, KNum), ShapeSetElasticity, ShapeSetFriction) \
    CP_SHAPED(X, (RVoid, HShape, KUint32), ShapeSetLayers) \
    CP_SHAPED(X, (RVoid, HShape, KInt32), ShapeSetSensor) \
    CP_SHAPED(X, (RVoid, HShape, KVect), ShapeSetSurfaceVelocity) \
    CP_SHAPED(X, (RBB, HShape, KVect, KVect), ShapeUpdate) \
    CP_SHAPED(X, (RVoid, HCon), ConstraintActivateBodies, ConstraintDestroy) \
    CP_SHAPED(X, (RVoid, HConD), ConstraintFree) \
    CP_SHAPED(X, (RH<cpBody>, HCon), ConstraintGetA, ConstraintGetB) \
    CP_SHAPED(X, (RH<cpSpace>, HCon), ConstraintGetSpace) \
    CP_SHAPED(X, (RNum, HCon), \
        ConstraintGetErrorBias, ConstraintGetImpulse, ConstraintGetMaxBias, ConstraintGetMaxForce, \
        DampedRotarySpringGetDamping, DampedRotarySpringGetRestAngle, DampedRotarySpringGetStiffness, \
        DampedSpringGetDamping, DampedSpringGetRestLength, DampedSpringGetStiffness, GearJointGetPhase, \
        GearJointGetRatio, PinJointGetDist, RatchetJointGetAngle, RatchetJointGetPhase, RatchetJointGetRatchet, \
        RotaryLimitJointGetMax, RotaryLimitJointGetMin, SimpleMotorGetRate, SlideJointGetMax, SlideJointGetMin) \
    CP_SHAPED(X, (RVoid, HCon, KNum), \
        ConstraintSetErrorBias, ConstraintSetMaxBias, ConstraintSetMaxForce, DampedRotarySpringSetDamping, \
        DampedRotarySpringSetRestAngle, DampedRotarySpringSetStiffness, DampedSpringSetDamping, \
        DampedSpringSetRestLength, DampedSpringSetStiffness, GearJointSetPhase, GearJointSetRatio, PinJointSetDist, \
        RatchetJointSetAngle, RatchetJointSetPhase, RatchetJointSetRatchet, RotaryLimitJointSetMax, \
        RotaryLimitJointSetMin, SimpleMotorSetRate, SlideJointSetMax, SlideJointSetMin) \
    CP_SHAPED(X, (RHNew<cpConstraint>, HBody, HBody, KNum, KNum, KNum), DampedRotarySpringNew) \
    CP_SHAPED(X, (RVect, HCon), \
        DampedSpringGetAnchr1, DampedSpringGetAnchr2, GrooveJointGetAnchr2, GrooveJointGetGrooveA, \
        GrooveJointGetGrooveB, PinJointGetAnchr1, PinJointGetAnchr2, PivotJointGetAnchr1, PivotJointGetAnchr2, \
        SlideJointGetAnchr1, SlideJointGetAnchr2) \
    CP_SHAPED(X, (RHNew<cpConstraint>, HBody, HBody, KVect, KVect, KNum, KNum, KNum), DampedSpringNew) \
    CP_SHAPED(X, (RVoid, HCon, KVect), \
        DampedSpringSetAnchr1, DampedSpringSetAnchr2, GrooveJointSetAnchr2, GrooveJointSetGrooveA, \
        GrooveJointSetGrooveB, PinJointSetAnchr1, PinJointSetAnchr2, PivotJointSetAnchr1, PivotJointSetAnchr2, \
        SlideJointSetAnchr1, SlideJointSetAnchr2) \
    CP_SHAPED(X, (RHNew<cpConstraint>, HBody, HBody, KNum, KNum), \
        GearJointNew, RatchetJointNew, RotaryLimitJointNew) \
    CP_SHAPED(X, (RHNew<cpConstraint>, HBody, HBody, KVect, KVect, KVect), GrooveJointNew) \
    CP_SHAPED(X, (RHNew<cpConstraint>, HBody, HBody, KVect, KVect), PinJointNew, PivotJointNew2) \
    CP_SHAPED(X, (RHNew<cpConstraint>, HBody, HBody, KNum), SimpleMotorNew) \
    CP_SHAPED(X, (RHNew<cpConstraint>, HBody, HBody, KVect, KVect, KNum, KNum), SlideJointNew) \
    CP_SHAPED(X, (RVoid, HSpace, HShape), \
        SpaceActivateShapesTouchingShape, SpaceReindexShape, SpaceRemoveShape, SpaceRemoveStaticShape) \
    CP_SHAPED(X, (RVoid, HSpace, HBody), SpaceReindexShapesForBody, SpaceRemoveBody) \
    CP_SHAPED(X, (RVoid, HSpace, HCon), SpaceRemoveConstraint) \
    CP_SHAPED(X, (RH<cpBody>, HSpace, HBody), SpaceAddBody) \
    CP_SHAPED(X, (RH<cpConstraint>, HSpace, HCon), SpaceAddConstraint) \
    CP_SHAPED(X, (RH<cpShape>, HSpace, HShape), SpaceAddShape, SpaceAddStaticShape) \
    CP_SHAPED(X, (RInt, HSpace, HBody), SpaceContainsBody) \
    CP_SHAPED(X, (RInt, HSpace, HCon), SpaceContainsConstraint) \
    CP_SHAPED(X, (RInt, HSpace, HShape), SpaceContainsShape) \
    CP_SHAPED(X, (RVoid, HSpace), SpaceDestroy, SpaceReindexStatic) \
    CP_SHAPED(X, (RVoid, HSpaceD), SpaceFree) \
    CP_SHAPED(X, (RNum, HSpace), \
        SpaceGetCollisionBias, SpaceGetCollisionSlop, SpaceGetCurrentTimeStep, SpaceGetDamping, \
        SpaceGetIdleSpeedThreshold, SpaceGetSleepTimeThreshold) \
    CP_SHAPED(X, (RUint32, HSpace), SpaceGetCollisionPersistence) \
    CP_SHAPED(X, (RInt, HSpace), SpaceGetEnableContactGraph, SpaceGetIterations, SpaceIsLocked) \
    CP_SHAPED(X, (RVect, HSpace), SpaceGetGravity) \
    CP_SHAPED(X, (RH<cpBody>, HSpace), SpaceGetStaticBody) \
    CP_SHAPED(X, (RHNew<cpSpace>, HSpaceD), SpaceInit) \
    CP_SHAPED(X, (RHNew<cpSpace>), SpaceNew) \
    CP_SHAPED(X, (RVoid, HSpace, KNum), \
        SpaceSetCollisionBias, SpaceSetCollisionSlop, SpaceSetDamping, SpaceSetIdleSpeedThreshold, \
        SpaceSetSleepTimeThreshold, SpaceStep) \
    CP_SHAPED(X, (RVoid, HSpace, KUint32), SpaceSetCollisionPersistence) \
    CP_SHAPED(X, (RVoid, HSpace, KInt32), SpaceSetEnableContactGraph, SpaceSetIterations) \
    CP_SHAPED(X, (RVoid, HSpace, KVect), SpaceSetGravity) \
    CP_SHAPED(X, (RVoid, HSpace, KNum, KInt32), SpaceUseSpatialHash) \
    CP_SHAPED(X, (RNum, KNum, KNum), AreaForCircle, fmax, fmin) \
    CP_SHAPED(X, (RNum, KVect, KVect, KNum), AreaForSegment) \
    CP_SHAPED(X, (RNum, KNum, KNum, KNum), MomentForBox, fclamp, flerp, flerpconst) \
    CP_SHAPED(X, (RNum, KNum, KBB), MomentForBox2) \
    CP_SHAPED(X, (RNum, KNum, KNum, KNum, KVect), MomentForCircle) \
    CP_SHAPED(X, (RNum, KNum, KVect, KVect), MomentForSegment) \
    CP_SHAPED(X, (RNum, KNum), fabs, fclamp01) \
    CP_SHAPED(X, (RVect, KVect, KVect), vadd, vproject, vrotate, vsub, vunrotate) \
    CP_SHAPED(X, (RVect, KVect, KNum), vclamp, vmult) \
    CP_SHAPED(X, (RNum, KVect, KVect), vcross, vdist, vdistsq, vdot) \
    CP_SHAPED(X, (RInt, KVect, KVect), veql) \
    CP_SHAPED(X, (RVect, KNum), vforangle) \
    CP_SHAPED(X, (RNum, KVect), vlength, vlengthsq, vtoangle) \
    CP_SHAPED(X, (RVect, KVect, KVect, KNum), vlerp, vlerpconst, vslerp, vslerpconst) \
    CP_SHAPED(X, (RInt, KVect, KVect, KNum), vnear) \
    CP_SHAPED(X, (RVect, KVect), vneg, vnormalize, vnormalize_safe, vperp, vrperp)

// Makes one static native named JSB_cp<Fn>. It passes the result kind, the argument kinds, the
// name used in error messages and the address of cp6::Fn to callFn. The `##` before __VA_ARGS__
// removes the trailing comma when a shape has no argument kinds. For example, the `(RVoid)` row
// gives X(InitChipmunk, RVoid), which expands to callFn<RVoid>. Every listed name must exist as
// cp6::<name> for this to compile.
#define CP_DEFINE_NATIVE(Fn, R, ...)                                                    \
    static bool JSB_cp##Fn(JSContext* cx, unsigned argc, JS::Value* vp) {              \
        return callFn<R, ##__VA_ARGS__>(cx, argc, vp, "JSB_cp" #Fn, &cp6::Fn);         \
    }
// Expands the whole table, so one native is defined per listed function. A function that needs its
// own argument handling is written by hand below and left out of the table.
CP_HANDLE_FUNCTIONS(CP_DEFINE_NATIVE)
#undef CP_DEFINE_NATIVE

// pivotJointNew takes a pivot (3 arguments) or two anchors (4).
// script cp.pivotJointNew: (bodyA: body handle, bodyB: body handle, pivot: vector {x, y}) → constraint handle | (bodyA: body handle, bodyB: body handle, anchorA: vector {x, y}, anchorB: vector {x, y}) → constraint handle
static bool JSB_cpPivotJointNew(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The argument count picks the library function. Four arguments means two anchors and goes to
    // PivotJointNew2, the same function the table exposes as pivotJointNew2. Three arguments means
    // a single pivot.
    if (argc == 4) return callFn<RHNew<cpConstraint>, HBody, HBody, KVect, KVect>(cx, argc, vp, "JSB_cpPivotJointNew", &cp6::PivotJointNew2);
    // Any other count fails here, before any argument is converted.
    if (argc != 3) return JSBCP_FAIL(cx, "JSB_cpPivotJointNew", "Invalid number of arguments");
    return callFn<RHNew<cpConstraint>, HBody, HBody, KVect>(cx, argc, vp, "JSB_cpPivotJointNew", &cp6::PivotJointNew);
}

// spacePointQueryFirst: the shape's handle, or null.
static cpShape* spacePointQueryFirstShim(cpSpace* s, cpVect p, uint32_t layers, uint32_t group) {
    // Wraps the library call in a function with exactly these four parameter types, so callFn
    // receives a plain function pointer. It matches that pointer against the kinds HSpace, KVect,
    // KUint32, KUint.
    return cp6::SpacePointQueryFirst(s, p, layers, group);
}
namespace {
// A result kind used in place of the table's handle results. It reports a missing shape as null
// instead of failing the call.
struct RHOrNull {
    typedef cpShape* T;
    // A non-null shape that is still live as a shape handle becomes its integer id. A null
    // pointer, or a shape that is not live, becomes null. It returns true in both cases, so a
    // query that finds nothing is not an error.
    static bool set(JSContext*, JS::MutableHandleValue rv, T v) {
        if (v && jsb_handle_is_live(v, JSB_CP_KIND_SHAPE)) rv.setInt32(jsb_handle_id(v));
        else rv.setNull();
        return true;
    }
};
} // namespace
// script cp.spacePointQueryFirst: (space: space handle, point: vector {x, y}, layers: integer, group: integer) → shape handle or null
static bool JSB_cpSpacePointQueryFirst(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The script arguments come in the order space, point, layers, group. The space is looked up
    // by handle, and both numbers are read as unsigned.
    return callFn<RHOrNull, HSpace, KVect, KUint32, KUint>(cx, argc, vp, "JSB_cpSpacePointQueryFirst",
                                                          &spacePointQueryFirstShim);
}

namespace {
// One row of the registration table: the script name, the native that serves it, its declared
// argument count and its sort group.
struct FnEntry {
    // This is the script-side name. Names of library-type functions have their first letter
    // lowered (BodyGetPos becomes bodyGetPos). Names already starting lowercase (fmax, vadd) are
    // kept as they are.
    std::string name;
    JSNative native;
    // Passed to JS_DefineFunction as the function's declared length. It does not limit how many
    // arguments a caller may pass.
    unsigned nargs;
    int group;  // 0: named after library types, 1: scalars, 2: vectors
};

// Counts a function pointer's parameters at compile time. Table entries therefore report the
// parameter count of the cp6 function they call. For example, cp6::BodyApplyForce gets 3 if it
// takes a body and two vectors.
template <typename R, typename... A>
constexpr unsigned arity(R (*)(A...)) { return sizeof...(A); }

// Builds the rows for every table function plus the two hand-written natives, then orders them.
// The order of the rows is the order in which the properties are defined on `cp`.
std::vector<FnEntry> buildTable() {
    std::vector<FnEntry> t;
    // Chooses the name and group from the first character. An uppercase start is lowered and gets
    // group 0. A lowercase 'v' gets group 2 (vadd), and any other lowercase start gets group 1
    // (fclamp01). The first character is cast to unsigned char because passing a negative char to
    // islower or tolower is undefined.
    auto add = [&](const char* fn, JSNative native, unsigned nargs) {
        std::string js(fn);
        int group = 0;
        if (std::islower(static_cast<unsigned char>(js[0]))) group = js[0] == 'v' ? 2 : 1;
        else js[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(js[0])));
        t.push_back(FnEntry{js, native, nargs, group});
    };
// Each table function is registered with its generated native and the arity of the library
// function it calls.
#define CP_ADD_ENTRY(Fn, R, ...) add(#Fn, JSB_cp##Fn, arity(&cp6::Fn));
    CP_HANDLE_FUNCTIONS(CP_ADD_ENTRY)
#undef CP_ADD_ENTRY
    add("PivotJointNew", JSB_cpPivotJointNew, 3);
    // The declared length of 4 matches the four script arguments: space, point, layers, group.
    add("SpacePointQueryFirst", JSB_cpSpacePointQueryFirst, 4);
    // library-type functions in byte order, then the scalars in their own
    // order, then the vectors alphabetically
    std::stable_sort(t.begin(), t.end(), [](const FnEntry& a, const FnEntry& b) {
        // A lower group always comes first, so all library-type names precede fabs and fmax, which
        // precede vadd.
        if (a.group != b.group) return a.group < b.group;
        // Within each group, std::string compares by bytes, and uppercase letters sort before
        // lowercase. For example, "bBArea" sorts before "bodyActivate" because 'B' (66) is less
        // than 'o' (111).
        return a.name < b.name;
    });
    return t;
}
} // namespace

// Defines every row of the table as a function property of `cp`, in the sorted order. It returns
// the number of rows.
size_t jsb_cp_define_handle_functions(JSContext* cx, JS::HandleObject cp) {
    // A function-local static, so the table is built once, on the first call. Later calls reuse
    // it, even for another context or another `cp` object.
    static const std::vector<FnEntry> table = buildTable();
    for (const FnEntry& e : table)
        JS_DefineFunction(cx, cp, e.name.c_str(), e.native, e.nargs, JSPROP_ENUMERATE | JSPROP_PERMANENT);
    // The number of table rows, which is the count of defined functions.
    return table.size();
}
