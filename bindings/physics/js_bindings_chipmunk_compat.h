#pragma once
// The physics interface the scripts are written against, on Chipmunk 7.
//
// Each function here has the name and meaning of the library function that
// the script functions and methods expose (cpBodyGetPos as BodyGetPos, ...),
// mapped onto Chipmunk 7: renamed calls, layers and groups through the shape
// filter, velocity limits and the sensor flag kept in side tables, and the
// checks that the library would make with a fatal assertion done first, as a
// refusal that the calling native reports as a script error.
#include "js_bindings_chipmunk_toolkit.h"

namespace jsbcp {
// ---- side state kept by the bindings (js_bindings_chipmunk_manual.cpp)
double bodyVelLimit(cpBody* b);
double bodyAngVelLimit(cpBody* b);
void setBodyVelLimit(cpBody* b, double v);
void setBodyAngVelLimit(cpBody* b, double v);
int32_t shapeSensorValue(cpShape* s);
void setShapeSensorValue(cpShape* s, int32_t v);
int32_t spaceContactGraph(cpSpace* s);
void setSpaceContactGraph(cpSpace* s, int32_t v);
// Membership bookkeeping: keeps the script objects of a member (and of the
// bodies of a shape or constraint) alive while it belongs to a space.
void memberAdded(void* member, uint32_t kind, const char* rootName);
void memberRemoved(void* member);
// A native is gone: its id dies and its side state is dropped.
void forgetNative(void* p, uint32_t kind);
// Takes a space apart before it is destroyed: its collision handlers and
// pending script post-step callbacks are dropped (no script runs), then its
// shapes, constraints and bodies are removed.
void spaceEmpty(cpSpace* space);
// A step, query or iteration of a space: the script post-step callbacks
// queued meanwhile run at finish() of the outermost one on that space.
class SpaceRun {
public:
    explicit SpaceRun(cpSpace* space);
    ~SpaceRun();
    SpaceRun(const SpaceRun&) = delete;
    SpaceRun& operator=(const SpaceRun&) = delete;
    void finish();

private:
    cpSpace* space_;
};
// Registers the built-in static body of a (new or re-initialised) space.
void spaceRegisterStatic(cpSpace* space);
// Whether a live shape or constraint still refers to the body.
bool bodyReferenced(cpBody* body);
// Steps a space the way scripts expect (forces kept until reset); false
// when refused.
bool spaceStep(cpSpace* space, double dt);
bool shapeActive(const cpShape* s);
// Reindexes the shapes of a rogue body that are in the space.
void reindexRogueShapes(cpSpace* space, cpBody* body);
// A shape given another body keeps that body's script object alive instead.
void shapeBodyChanged(cpShape* s, cpBody* b);
cpVect arbiterTotalImpulseNormal(const cpArbiter* arb);
} // namespace jsbcp

// The tables of functions and joint fields list items that share a shape
// once: CP_SHAPED(X, (S...), items...) gives X(item, S...) for each item
// (up to 21).
#define CP_CALL(X, ...) X(__VA_ARGS__)
#define CP_UNPAREN(...) __VA_ARGS__
#define CP_ONE(X, S, F) CP_CALL(X, F, CP_UNPAREN S)
#define CP_EACH_1(X, S, F) CP_ONE(X, S, F)
#define CP_EACH_2(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_1(X, S, __VA_ARGS__)
#define CP_EACH_3(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_2(X, S, __VA_ARGS__)
#define CP_EACH_4(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_3(X, S, __VA_ARGS__)
#define CP_EACH_5(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_4(X, S, __VA_ARGS__)
#define CP_EACH_6(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_5(X, S, __VA_ARGS__)
#define CP_EACH_7(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_6(X, S, __VA_ARGS__)
#define CP_EACH_8(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_7(X, S, __VA_ARGS__)
#define CP_EACH_9(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_8(X, S, __VA_ARGS__)
#define CP_EACH_10(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_9(X, S, __VA_ARGS__)
#define CP_EACH_11(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_10(X, S, __VA_ARGS__)
#define CP_EACH_12(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_11(X, S, __VA_ARGS__)
#define CP_EACH_13(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_12(X, S, __VA_ARGS__)
#define CP_EACH_14(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_13(X, S, __VA_ARGS__)
#define CP_EACH_15(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_14(X, S, __VA_ARGS__)
#define CP_EACH_16(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_15(X, S, __VA_ARGS__)
#define CP_EACH_17(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_16(X, S, __VA_ARGS__)
#define CP_EACH_18(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_17(X, S, __VA_ARGS__)
#define CP_EACH_19(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_18(X, S, __VA_ARGS__)
#define CP_EACH_20(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_19(X, S, __VA_ARGS__)
#define CP_EACH_21(X, S, F, ...) CP_ONE(X, S, F) CP_EACH_20(X, S, __VA_ARGS__)
#define CP_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, N, ...) N
#define CP_COUNT(...) CP_PICK(__VA_ARGS__, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
#define CP_GLUE(a, b) a##b
#define CP_EACH_N(N) CP_GLUE(CP_EACH_, N)
#define CP_SHAPED(X, S, ...) CP_EACH_N(CP_COUNT(__VA_ARGS__))(X, S, __VA_ARGS__)

namespace cp6 {
using jsbcp::refuse;

inline bool fin(double d) { return std::isfinite(d); }
inline bool fin(cpVect v) { return std::isfinite(v.x) && std::isfinite(v.y); }

static const char* const kLocked =
    "This operation cannot be done safely during a call to cpSpaceStep() or during a query. Put these calls into a post-step callback.";
static const char* const kReindexLocked =
    "You cannot manually reindex objects while the space is locked. Wait until the current query or step is complete.";
static const char* const kOwned = "The object is owned by a script object; use its methods instead.";
static const char* const kInUse =
    "Cannot destroy, free or initialise an object while a step, query or iteration that uses it is running. Do it after that call returns.";

// Whether the native may be destroyed, freed or initialised: no physics call
// further out (a step, query or iteration whose callback runs now) holds it.
inline bool notHeld(void* p) {
    if (jsbcp::heldOutside(p)) { refuse(kInUse); return false; }
    return true;
}

inline bool locked(const cpSpace* s) { return s->locked != 0; }
inline bool shapeIs(const cpShape* s, cpShapeType t) { return s->klass->type == t; }
inline bool isStatic(cpBody* b) { return cpBodyGetType(b) == CP_BODY_TYPE_STATIC; }

// Hands a value to a library setter that would assert on it unless `valid`;
// otherwise refuses with `invalid`.
template <typename O, typename V>
inline void setChecked(O* o, V v, bool valid, const char* invalid, void (*set)(O*, V)) {
    if (!valid) { refuse(invalid); return; }
    set(o, v);
}

// ================================================================ arbiters
inline bool arbIndex(cpArbiter* a, int i) {
    if (i < 0 || i >= cpArbiterGetCount(a)) {
        refuse("Index error: The specified contact index is invalid for this arbiter");
        return false;
    }
    return true;
}
inline int32_t ArbiterGetCount(cpArbiter* a) { return cpArbiterGetCount(a); }
inline int32_t ArbiterIsFirstContact(cpArbiter* a) { return cpArbiterIsFirstContact(a) ? 1 : 0; }
inline double ArbiterGetDepth(cpArbiter* a, int32_t i) { return arbIndex(a, i) ? cpArbiterGetDepth(a, i) : 0; }
inline double ArbiterGetElasticity(cpArbiter* a) { return cpArbiterGetRestitution(a); }
inline double ArbiterGetFriction(cpArbiter* a) { return cpArbiterGetFriction(a); }
inline double ArbiterTotalKE(cpArbiter* a) { return cpArbiterTotalKE(a); }
inline cpVect ArbiterGetNormal(cpArbiter* a, int32_t i) { return arbIndex(a, i) ? cpArbiterGetNormal(a) : cpvzero; }
inline cpVect ArbiterGetPoint(cpArbiter* a, int32_t i) { return arbIndex(a, i) ? cpArbiterGetPointA(a, i) : cpvzero; }
inline cpVect ArbiterGetSurfaceVelocity(cpArbiter* a) { return cpArbiterGetSurfaceVelocity(a); }
inline cpVect ArbiterTotalImpulse(cpArbiter* a) { return jsbcp::arbiterTotalImpulseNormal(a); }
inline cpVect ArbiterTotalImpulseWithFriction(cpArbiter* a) { return cpArbiterTotalImpulse(a); }
inline void ArbiterIgnore(cpArbiter* a) { cpArbiterIgnore(a); }
inline void ArbiterSetElasticity(cpArbiter* a, double e) { cpArbiterSetRestitution(a, e); }
inline void ArbiterSetFriction(cpArbiter* a, double u) { cpArbiterSetFriction(a, u); }
inline void ArbiterSetSurfaceVelocity(cpArbiter* a, cpVect v) { cpArbiterSetSurfaceVelocity(a, v); }

// ================================================================ boxes
inline double BBArea(cpBB bb) { return cpBBArea(bb); }
inline cpVect BBClampVect(cpBB bb, cpVect v) { return cpBBClampVect(bb, v); }
inline cpVect BBWrapVect(cpBB bb, cpVect v) { return cpBBWrapVect(bb, v); }
inline int32_t BBContainsBB(cpBB a, cpBB b) { return cpBBContainsBB(a, b) ? 1 : 0; }
inline int32_t BBIntersects(cpBB a, cpBB b) { return cpBBIntersects(a, b) ? 1 : 0; }
inline int32_t BBContainsVect(cpBB bb, cpVect v) { return cpBBContainsVect(bb, v) ? 1 : 0; }
inline cpBB BBExpand(cpBB bb, cpVect v) { return cpBBExpand(bb, v); }
inline int32_t BBIntersectsSegment(cpBB bb, cpVect a, cpVect b) { return cpBBIntersectsSegment(bb, a, b) ? 1 : 0; }
inline cpBB BBMerge(cpBB a, cpBB b) { return cpBBMerge(a, b); }
inline double BBMergedArea(cpBB a, cpBB b) { return cpBBMergedArea(a, b); }
inline cpBB BBNew(double l, double b, double r, double t) { return cpBBNew(l, b, r, t); }
inline cpBB BBNewForCircle(cpVect p, double r) { return cpBBNewForCircle(p, r); }
inline double BBSegmentQuery(cpBB bb, cpVect a, cpVect b) { return cpBBSegmentQuery(bb, a, b); }

// ================================================================ bodies
inline bool massOk(double m, double i) {
    if (!(m > 0.0)) { refuse("Mass must be positive and non-zero."); return false; }
    if (!(i > 0.0)) { refuse("Moment of Inertia must be positive and non-zero."); return false; }
    return true;
}
// A body with the given mass and moment; infinite mass gives a body that
// collisions and forces cannot move.
inline cpBody* initBody(cpBody* b, double m, double i) {
    if (std::isinf(m)) {
        cpBodyInit(b, 1.0, i);
        b->m = INFINITY;
        b->m_inv = 0.0;
    } else {
        cpBodyInit(b, m, i);
    }
    return b;
}
inline bool bodyFree(cpBody* b, const char* what) {
    if (b->space) { refuse("Cannot free or destroy a body that is in a space. Remove it first."); return false; }
    if (jsbcp::bodyReferenced(b)) { refuse("Cannot free or destroy a body that shapes or constraints still use."); return false; }
    (void)what;
    return true;
}
inline bool bodyBodyChange(cpBody* b) {
    if (b->space && locked(b->space)) { refuse(kLocked); return false; }
    return true;
}

inline void BodyActivate(cpBody* b) { cpBodyActivate(b); }
inline void BodyDestroy(cpBody* b) {
    if (!notHeld(b) || !bodyFree(b, "destroy")) return;
    cpBodyDestroy(b);
    jsbcp::setDestroyed(b, true);
}
inline void BodyFree(cpBody* b) {
    if (jsb_handle_has_owner(b)) { refuse(kOwned); return; }
    if (!notHeld(b) || !bodyFree(b, "free")) return;
    jsbcp::forgetNative(b, JSB_CP_KIND_BODY);
    cpBodyFree(b);
}
inline void BodyResetForces(cpBody* b) {
    cpBodyActivate(b);
    b->f = cpvzero;
    b->t = 0.0;
}
inline void BodySleepWithGroup(cpBody* b, cpBody* group) {
    if (cpBodyGetType(b) != CP_BODY_TYPE_DYNAMIC || !b->space) {
        refuse("Rogue (and static) bodies cannot be put to sleep.");
        return;
    }
    if (locked(b->space)) {
        refuse("Bodies cannot be put to sleep during a query or a call to cpSpaceStep(). Put these calls into a post-step callback.");
        return;
    }
    if (!(cpSpaceGetSleepTimeThreshold(b->space) < INFINITY)) {
        refuse("Sleeping is not enabled on the space. You cannot sleep a body without setting a sleep time threshold on the space.");
        return;
    }
    if (group && (!cpBodyIsSleeping(group) || group->space != b->space)) {
        refuse("Cannot use a non-sleeping body as a group identifier.");
        return;
    }
    cpBody* root = group ? group->sleeping.root : nullptr;
    if (cpBodyIsSleeping(b)) {
        if (b->sleeping.root != root) refuse("The body is already sleeping and it's group cannot be reassigned.");
        return;
    }
    // A sleeping group wakes as a whole, and the library keeps the contacts
    // and joints of a sleeping body only with bodies that sleep and wake
    // together with it: a body touching or jointed to any other moving body
    // must join that body's sleeping group (or wait for the space to put the
    // whole pile to sleep).
    auto together = [&](cpBody* other) {
        return other == b || cpBodyGetType(other) == CP_BODY_TYPE_STATIC ||
               (root && other->space == b->space && other->sleeping.root == root);
    };
    for (cpArbiter* arb = b->arbiterList; arb; arb = arb->body_a == b ? arb->thread_a.next : arb->thread_b.next) {
        if (!together(arb->body_a == b ? arb->body_b : arb->body_a)) {
            refuse("A body touching an awake body or a body of another sleeping group cannot be put to sleep.");
            return;
        }
    }
    for (cpConstraint* c = b->constraintList; c; c = c->a == b ? c->next_a : c->next_b) {
        if (!together(c->a == b ? c->b : c->a)) {
            refuse("A body jointed to an awake body or a body of another sleeping group cannot be put to sleep.");
            return;
        }
    }
    cpBodySleepWithGroup(b, group);
}
inline void BodySleep(cpBody* b) { BodySleepWithGroup(b, nullptr); }
inline void BodyActivateStatic(cpBody* b, cpShape* filter) {
    if (!isStatic(b)) { refuse("cpBodyActivateStatic() called on a non-static body."); return; }
    cpBodyActivateStatic(b, filter);
}
inline void BodyApplyForce(cpBody* b, cpVect f, cpVect r) {
    cpVect nf = cpvadd(b->f, f);
    double nt = b->t + cpvcross(r, f);
    if (!fin(nf) || !fin(nt)) { refuse("Body's force is invalid."); return; }
    cpBodyActivate(b);
    b->f = nf;
    b->t = nt;
}
inline void BodyApplyImpulse(cpBody* b, cpVect j, cpVect r) {
    cpVect nv = cpvadd(b->v, cpvmult(j, b->m_inv));
    double nw = b->w + b->i_inv * cpvcross(r, j);
    if (!fin(nv) || !fin(nw)) { refuse("Body's velocity is invalid."); return; }
    cpBodyActivate(b);
    b->v = nv;
    b->w = nw;
}
inline double BodyGetAngVel(cpBody* b) { return cpBodyGetAngularVelocity(b); }
inline double BodyGetAngVelLimit(cpBody* b) { return jsbcp::bodyAngVelLimit(b); }
inline double BodyGetAngle(cpBody* b) { return cpBodyGetAngle(b); }
inline double BodyGetMass(cpBody* b) { return b->m; }
inline double BodyGetMoment(cpBody* b) { return b->i; }
inline double BodyGetTorque(cpBody* b) { return b->t; }
inline double BodyGetVelLimit(cpBody* b) { return jsbcp::bodyVelLimit(b); }
inline double BodyKineticEnergy(cpBody* b) { return cpBodyKineticEnergy(b); }
inline cpVect BodyGetForce(cpBody* b) { return b->f; }
inline cpVect BodyGetPos(cpBody* b) { return cpBodyGetPosition(b); }
inline cpVect BodyGetRot(cpBody* b) { return cpBodyGetRotation(b); }
inline cpVect BodyGetVel(cpBody* b) { return cpBodyGetVelocity(b); }
inline cpSpace* BodyGetSpace(cpBody* b) { return b->space; }
inline cpVect BodyGetVelAtLocalPoint(cpBody* b, cpVect p) { return cpBodyGetVelocityAtLocalPoint(b, p); }
inline cpVect BodyGetVelAtWorldPoint(cpBody* b, cpVect p) { return cpBodyGetVelocityAtWorldPoint(b, p); }
inline cpVect BodyLocal2World(cpBody* b, cpVect p) { return cpBodyLocalToWorld(b, p); }
inline cpVect BodyWorld2Local(cpBody* b, cpVect p) { return cpBodyWorldToLocal(b, p); }
inline bool bodyReinitOk(cpBody* b) {
    if (!notHeld(b)) return false;
    if (jsbcp::isDestroyed(b)) return true;
    if (b->space || b->shapeList || b->constraintList || b->arbiterList) {
        refuse("Cannot initialise a body that is in use. Remove it from its space first.");
        return false;
    }
    return true;
}
inline cpBody* BodyInit(cpBody* b, double m, double i) {
    if (!massOk(m, i) || !bodyReinitOk(b)) return b;
    jsbcp::forgetNative(b, JSB_CP_KIND_ANY);  // side state of the old body
    jsb_handle_register(b, JSB_CP_KIND_BODY);
    // the library reads the old body's kind while it initialises: start from
    // the blank memory it would allocate
    std::memset(static_cast<void*>(b), 0, sizeof(cpBody));
    initBody(b, m, i);
    jsbcp::setDestroyed(b, false);
    return b;
}
inline cpBody* BodyInitStatic(cpBody* b) {
    if (!bodyReinitOk(b)) return b;
    jsbcp::forgetNative(b, JSB_CP_KIND_ANY);
    jsb_handle_register(b, JSB_CP_KIND_BODY);
    std::memset(static_cast<void*>(b), 0, sizeof(cpBody));
    cpBodyInit(b, 0.0, 0.0);
    cpBodySetType(b, CP_BODY_TYPE_STATIC);
    jsbcp::setDestroyed(b, false);
    return b;
}
inline int32_t BodyIsRogue(cpBody* b) { return b->space == nullptr ? 1 : 0; }
inline int32_t BodyIsSleeping(cpBody* b) { return cpBodyIsSleeping(b) ? 1 : 0; }
inline int32_t BodyIsStatic(cpBody* b) { return isStatic(b) ? 1 : 0; }
inline cpBody* BodyNew(double m, double i) {
    if (!massOk(m, i)) return nullptr;
    return initBody(cpBodyAlloc(), m, i);
}
inline cpBody* BodyNewStatic() { return cpBodyNewStatic(); }
inline void BodySetAngVel(cpBody* b, double w) {
    setChecked(b, w, fin(w), "Body's angular velocity is invalid.", cpBodySetAngularVelocity);
}
inline void BodySetAngVelLimit(cpBody* b, double v) { jsbcp::setBodyAngVelLimit(b, v); }
inline void BodySetAngle(cpBody* b, double a) { setChecked(b, a, fin(a), "Body's angle is invalid.", cpBodySetAngle); }
inline void BodySetMass(cpBody* b, double m) {
    if (isStatic(b)) { refuse("You cannot set the mass of static bodies."); return; }
    if (!(m > 0.0)) { refuse("Mass must be positive and non-zero."); return; }
    cpBodyActivate(b);
    b->m = m;
    b->m_inv = std::isinf(m) ? 0.0 : 1.0 / m;
}
inline void BodySetMoment(cpBody* b, double i) {
    if (!(i > 0.0)) { refuse("Moment of Inertia must be positive and non-zero."); return; }
    cpBodyActivate(b);
    b->i = i;
    b->i_inv = std::isinf(i) ? 0.0 : 1.0 / i;
}
inline void BodySetTorque(cpBody* b, double t) { setChecked(b, t, fin(t), "Body's torque is invalid.", cpBodySetTorque); }
inline void BodySetVelLimit(cpBody* b, double v) { jsbcp::setBodyVelLimit(b, v); }
inline void BodySetForce(cpBody* b, cpVect f) { setChecked(b, f, fin(f), "Body's force is invalid.", cpBodySetForce); }
inline void BodySetPos(cpBody* b, cpVect p) { setChecked(b, p, fin(p), "Body's position is invalid.", cpBodySetPosition); }
inline void BodySetVel(cpBody* b, cpVect v) { setChecked(b, v, fin(v), "Body's velocity is invalid.", cpBodySetVelocity); }
inline void BodyUpdatePosition(cpBody* b, double dt) {
    cpVect p = cpvadd(b->p, cpvmult(cpvadd(b->v, b->v_bias), dt));
    double a = b->a + (b->w + b->w_bias) * dt;
    if (!fin(p) || !fin(a)) { refuse("Body's position is invalid."); return; }
    cpBodyUpdatePosition(b, dt);
}
inline void BodyUpdateVelocity(cpBody* b, cpVect g, double damping, double dt) {
    if (cpBodyGetType(b) == CP_BODY_TYPE_DYNAMIC && !(b->m > 0.0 && b->i > 0.0)) {
        refuse("Body's mass and moment must be positive to simulate.");
        return;
    }
    if (!fin(g) || !fin(damping) || !fin(dt)) { refuse("Body's velocity is invalid."); return; }
    b->velocity_func(b, g, damping, dt);
}

// ================================================================ shapes
inline bool kindCheck(cpShape* s, cpShapeType t) {
    if (shapeIs(s, t)) return true;
    refuse(t == CP_CIRCLE_SHAPE ? "Shape is not a circle shape." :
           t == CP_SEGMENT_SHAPE ? "Shape is not a segment shape." : "Shape is not a poly shape.");
    return false;
}
inline bool shapeFreeOk(cpShape* s) {
    if (!notHeld(s)) return false;
    if (s->space) { refuse("Cannot free or destroy a shape that is in a space. Remove it first."); return false; }
    return true;
}
inline cpShape* BoxShapeNew(cpBody* b, double w, double h) { return cpBoxShapeNew(b, w, h, 0.0); }
inline cpShape* BoxShapeNew2(cpBody* b, cpBB box) { return cpBoxShapeNew2(b, box, 0.0); }
inline cpVect CircleShapeGetOffset(cpShape* s) { return kindCheck(s, CP_CIRCLE_SHAPE) ? cpCircleShapeGetOffset(s) : cpvzero; }
inline double CircleShapeGetRadius(cpShape* s) { return kindCheck(s, CP_CIRCLE_SHAPE) ? cpCircleShapeGetRadius(s) : 0; }
inline cpShape* CircleShapeNew(cpBody* b, double r, cpVect offset) { return cpCircleShapeNew(b, r, offset); }
inline cpVect SegmentShapeGetA(cpShape* s) { return kindCheck(s, CP_SEGMENT_SHAPE) ? cpSegmentShapeGetA(s) : cpvzero; }
inline cpVect SegmentShapeGetB(cpShape* s) { return kindCheck(s, CP_SEGMENT_SHAPE) ? cpSegmentShapeGetB(s) : cpvzero; }
inline cpVect SegmentShapeGetNormal(cpShape* s) {
    return kindCheck(s, CP_SEGMENT_SHAPE) ? cpSegmentShapeGetNormal(s) : cpvzero;
}
inline double SegmentShapeGetRadius(cpShape* s) { return kindCheck(s, CP_SEGMENT_SHAPE) ? cpSegmentShapeGetRadius(s) : 0; }
inline cpShape* SegmentShapeNew(cpBody* b, cpVect a, cpVect bb, double r) { return cpSegmentShapeNew(b, a, bb, r); }
inline void SegmentShapeSetNeighbors(cpShape* s, cpVect prev, cpVect next) {
    if (kindCheck(s, CP_SEGMENT_SHAPE)) cpSegmentShapeSetNeighbors(s, prev, next);
}
inline int32_t PolyShapeGetNumVerts(cpShape* s) { return kindCheck(s, CP_POLY_SHAPE) ? cpPolyShapeGetCount(s) : 0; }
inline cpVect PolyShapeGetVert(cpShape* s, int32_t i) {
    if (!kindCheck(s, CP_POLY_SHAPE)) return cpvzero;
    if (i < 0 || i >= cpPolyShapeGetCount(s)) { refuse("Index out of range."); return cpvzero; }
    return cpPolyShapeGetVert(s, i);
}
inline void ResetShapeIdCounter() {}
inline void InitChipmunk() {}
inline cpVect ShapeGetSurfaceVelocity(cpShape* s) { return cpShapeGetSurfaceVelocity(s); }
inline double ShapeGetElasticity(cpShape* s) { return cpShapeGetElasticity(s); }
inline double ShapeGetFriction(cpShape* s) { return cpShapeGetFriction(s); }
inline int32_t ShapeGetSensor(cpShape* s) { return jsbcp::shapeSensorValue(s); }
inline cpBB ShapeCacheBB(cpShape* s) {
    if (!s->body) { refuse("The shape has no body."); return cpBBNew(0, 0, 0, 0); }
    return cpShapeCacheBB(s);
}
inline cpBB ShapeGetBB(cpShape* s) { return cpShapeGetBB(s); }
inline void ShapeDestroy(cpShape* s) {
    if (!shapeFreeOk(s)) return;
    jsbcp::forgetNative(s, JSB_CP_KIND_ANY);  // planes of a polygon die here
    jsb_handle_register(s, JSB_CP_KIND_SHAPE);
    cpShapeDestroy(s);
    jsbcp::setDestroyed(s, true);
}
inline void ShapeFree(cpShape* s) {
    if (jsb_handle_has_owner(s)) { refuse(kOwned); return; }
    if (!shapeFreeOk(s)) return;
    bool destroyed = jsbcp::isDestroyed(s);
    jsbcp::forgetNative(s, JSB_CP_KIND_SHAPE);
    if (destroyed) cpfree(s);
    else cpShapeFree(s);
}
inline cpBody* ShapeGetBody(cpShape* s) { return s->body; }
inline cpSpace* ShapeGetSpace(cpShape* s) { return s->space; }
inline uint32_t ShapeGetCollisionType(cpShape* s) { return static_cast<uint32_t>(s->type); }
inline uint32_t ShapeGetGroup(cpShape* s) { return static_cast<uint32_t>(s->filter.group); }
inline uint32_t ShapeGetLayers(cpShape* s) { return static_cast<uint32_t>(s->filter.categories); }
inline int32_t ShapePointQuery(cpShape* s, cpVect p) {
    cpPointQueryInfo info = {nullptr, cpvzero, INFINITY, cpvzero};
    cpShapePointQuery(s, p, &info);
    return info.distance < 0.0 ? 1 : 0;
}
inline void ShapeSetBody(cpShape* s, cpBody* b) {
    if (jsbcp::shapeActive(s)) {
        refuse("You cannot change the body on an active shape. You must remove the shape from the space before changing the body.");
        return;
    }
    cpShapeSetBody(s, b);
    jsbcp::shapeBodyChanged(s, b);
}
inline void ShapeSetCollisionType(cpShape* s, uint32_t t) { cpShapeSetCollisionType(s, t); }
inline void ShapeSetGroup(cpShape* s, uint32_t g) {
    cpShapeFilter f = cpShapeGetFilter(s);
    f.group = g;
    cpShapeSetFilter(s, f);
}
inline void ShapeSetLayers(cpShape* s, uint32_t l) {
    cpShapeFilter f = cpShapeGetFilter(s);
    f.categories = l;
    f.mask = l;
    cpShapeSetFilter(s, f);
}
inline void ShapeSetElasticity(cpShape* s, double e) {
    setChecked(s, e, e >= 0.0, "Elasticity must be positive.", cpShapeSetElasticity);
}
inline void ShapeSetFriction(cpShape* s, double u) { setChecked(s, u, u >= 0.0, "Friction must be positive.", cpShapeSetFriction); }
inline void ShapeSetSensor(cpShape* s, int32_t v) {
    jsbcp::setShapeSensorValue(s, v);
    cpShapeSetSensor(s, v != 0);
}
inline void ShapeSetSurfaceVelocity(cpShape* s, cpVect v) { cpShapeSetSurfaceVelocity(s, v); }
inline cpBB ShapeUpdate(cpShape* s, cpVect pos, cpVect rot) {
    return cpShapeUpdate(s, cpTransformNewTranspose(rot.x, -rot.y, pos.x, rot.y, rot.x, pos.y));
}

// ================================================================ constraints
inline bool constraintFreeOk(cpConstraint* c) {
    if (!notHeld(c)) return false;
    if (c->space) { refuse("Cannot free or destroy a constraint that is in a space. Remove it first."); return false; }
    return true;
}
inline void ConstraintActivateBodies(cpConstraint* c) {
    cpBodyActivate(c->a);
    cpBodyActivate(c->b);
}
inline void ConstraintDestroy(cpConstraint* c) {
    if (!constraintFreeOk(c)) return;
    cpConstraintDestroy(c);
    jsbcp::setDestroyed(c, true);
}
inline void ConstraintFree(cpConstraint* c) {
    if (jsb_handle_has_owner(c)) { refuse(kOwned); return; }
    if (!constraintFreeOk(c)) return;
    jsbcp::forgetNative(c, JSB_CP_KIND_CONSTRAINT);
    cpConstraintFree(c);
}
inline cpBody* ConstraintGetA(cpConstraint* c) { return c->a; }
inline cpBody* ConstraintGetB(cpConstraint* c) { return c->b; }
inline cpSpace* ConstraintGetSpace(cpConstraint* c) { return c->space; }
inline double ConstraintGetErrorBias(cpConstraint* c) { return cpConstraintGetErrorBias(c); }
inline double ConstraintGetImpulse(cpConstraint* c) { return cpConstraintGetImpulse(c); }
inline double ConstraintGetMaxBias(cpConstraint* c) { return cpConstraintGetMaxBias(c); }
inline double ConstraintGetMaxForce(cpConstraint* c) { return cpConstraintGetMaxForce(c); }
inline void ConstraintSetErrorBias(cpConstraint* c, double v) {
    setChecked(c, v, v >= 0.0, "errorBias must be positive.", cpConstraintSetErrorBias);
}
inline void ConstraintSetMaxBias(cpConstraint* c, double v) {
    setChecked(c, v, v >= 0.0, "maxBias must be positive.", cpConstraintSetMaxBias);
}
inline void ConstraintSetMaxForce(cpConstraint* c, double v) {
    setChecked(c, v, v >= 0.0, "maxForce must be positive.", cpConstraintSetMaxForce);
}

// A joint's field in the old names (Field7: its name in the library): the
// getter and setter refuse a constraint of another kind (the getter then
// gives T's zero).
#define CP6_JOINT_FIELD(Joint, Field, T, Field7)                                                   \
    inline T Joint##Get##Field(cpConstraint* c) {                                                 \
        if (!cpConstraintIs##Joint(c)) { refuse("Constraint is not a cp" #Joint); return T{}; }   \
        return cp##Joint##Get##Field7(c);                                                         \
    }                                                                                             \
    inline void Joint##Set##Field(cpConstraint* c, T v) {                                         \
        if (!cpConstraintIs##Joint(c)) { refuse("Constraint is not a cp" #Joint); return; }       \
        cp##Joint##Set##Field7(c, v);                                                             \
    }
#define CP6_JOINT_CALL(M, ...) M(__VA_ARGS__)
#define CP6_JOINT_FIELD_OF(F, Joint) CP6_JOINT_CALL(CP6_JOINT_FIELD, Joint, CP_UNPAREN F)
CP_SHAPED(CP6_JOINT_FIELD_OF, (GrooveJoint), (Anchr2, cpVect, AnchorB), (GrooveA, cpVect, GrooveA), (GrooveB, cpVect, GrooveB))
CP_SHAPED(CP6_JOINT_FIELD_OF, (SimpleMotor), (Rate, double, Rate))
CP_SHAPED(CP6_JOINT_FIELD_OF, (PivotJoint), (Anchr1, cpVect, AnchorA), (Anchr2, cpVect, AnchorB))
CP_SHAPED(CP6_JOINT_FIELD_OF, (PinJoint), (Anchr1, cpVect, AnchorA), (Anchr2, cpVect, AnchorB), (Dist, double, Dist))
CP_SHAPED(CP6_JOINT_FIELD_OF, (SlideJoint), (Anchr1, cpVect, AnchorA), (Anchr2, cpVect, AnchorB), (Max, double, Max), (Min, double, Min))
CP_SHAPED(CP6_JOINT_FIELD_OF, (GearJoint), (Phase, double, Phase), (Ratio, double, Ratio))
CP_SHAPED(CP6_JOINT_FIELD_OF, (DampedRotarySpring), (Damping, double, Damping), (RestAngle, double, RestAngle), (Stiffness, double, Stiffness))
CP_SHAPED(CP6_JOINT_FIELD_OF, (DampedSpring), (Anchr1, cpVect, AnchorA), (Anchr2, cpVect, AnchorB), (Damping, double, Damping), (RestLength, double, RestLength), (Stiffness, double, Stiffness))
CP_SHAPED(CP6_JOINT_FIELD_OF, (RatchetJoint), (Angle, double, Angle), (Phase, double, Phase), (Ratchet, double, Ratchet))
CP_SHAPED(CP6_JOINT_FIELD_OF, (RotaryLimitJoint), (Max, double, Max), (Min, double, Min))
#undef CP6_JOINT_FIELD_OF
#undef CP6_JOINT_CALL
#undef CP6_JOINT_FIELD

inline cpConstraint* DampedRotarySpringNew(cpBody* a, cpBody* b, double rest, double k, double d) {
    return cpDampedRotarySpringNew(a, b, rest, k, d);
}
inline cpConstraint* DampedSpringNew(cpBody* a, cpBody* b, cpVect a1, cpVect a2, double rest, double k, double d) {
    return cpDampedSpringNew(a, b, a1, a2, rest, k, d);
}
inline cpConstraint* GearJointNew(cpBody* a, cpBody* b, double phase, double ratio) { return cpGearJointNew(a, b, phase, ratio); }
inline cpConstraint* GrooveJointNew(cpBody* a, cpBody* b, cpVect ga, cpVect gb, cpVect anchr2) {
    return cpGrooveJointNew(a, b, ga, gb, anchr2);
}
inline cpConstraint* PinJointNew(cpBody* a, cpBody* b, cpVect a1, cpVect a2) { return cpPinJointNew(a, b, a1, a2); }
inline cpConstraint* PivotJointNew(cpBody* a, cpBody* b, cpVect pivot) { return cpPivotJointNew(a, b, pivot); }
inline cpConstraint* PivotJointNew2(cpBody* a, cpBody* b, cpVect a1, cpVect a2) { return cpPivotJointNew2(a, b, a1, a2); }
inline cpConstraint* RatchetJointNew(cpBody* a, cpBody* b, double phase, double ratchet) {
    return cpRatchetJointNew(a, b, phase, ratchet);
}
inline cpConstraint* RotaryLimitJointNew(cpBody* a, cpBody* b, double mn, double mx) {
    return cpRotaryLimitJointNew(a, b, mn, mx);
}
inline cpConstraint* SimpleMotorNew(cpBody* a, cpBody* b, double rate) { return cpSimpleMotorNew(a, b, rate); }
inline cpConstraint* SlideJointNew(cpBody* a, cpBody* b, cpVect a1, cpVect a2, double mn, double mx) {
    return cpSlideJointNew(a, b, a1, a2, mn, mx);
}

// ================================================================ spaces
inline bool unlocked(cpSpace* s) {
    if (locked(s)) { refuse(kLocked); return false; }
    return true;
}
// Whether a member now in `current` may join the space: the space unlocked,
// the member in no space yet (`again` and `elsewhere` tell which it is in).
inline bool joinable(cpSpace* s, cpSpace* current, const char* again, const char* elsewhere) {
    if (!unlocked(s)) return false;
    if (current == s) { refuse(again); return false; }
    if (current) { refuse(elsewhere); return false; }
    return true;
}
// Whether a member now in `current` may leave the space.
inline bool leavable(cpSpace* s, cpSpace* current, const char* notAdded) {
    if (!unlocked(s)) return false;
    if (current != s) { refuse(notAdded); return false; }
    return true;
}
inline cpBody* SpaceAddBody(cpSpace* s, cpBody* b) {
    if (!joinable(s, b->space, "You have already added this body to this space. You must not add it a second time.",
                  "You have already added this body to another space. You cannot add it to a second."))
        return b;
    cpSpaceAddBody(s, b);
    jsbcp::memberAdded(b, JSB_CP_KIND_BODY, "cpBody");
    return b;
}
inline cpShape* addShape(cpSpace* s, cpShape* sh, const char* rootName) {
    if (!joinable(s, sh->space, "You have already added this shape to this space. You must not add it a second time.",
                  "You have already added this shape to another space. You cannot add it to a second."))
        return sh;
    if (!sh->body) { refuse("The shape's body is not defined."); return sh; }
    cpSpaceAddShape(s, sh);
    jsbcp::memberAdded(sh, JSB_CP_KIND_SHAPE, rootName);
    return sh;
}
inline cpShape* SpaceAddShape(cpSpace* s, cpShape* sh) { return addShape(s, sh, "cpShape"); }
inline cpShape* SpaceAddStaticShape(cpSpace* s, cpShape* sh) { return addShape(s, sh, "cpShape (static)"); }
inline cpConstraint* SpaceAddConstraint(cpSpace* s, cpConstraint* c) {
    if (!joinable(s, c->space, "You have already added this constraint to this space. You must not add it a second time.",
                  "You have already added this constraint to another space. You cannot add it to a second."))
        return c;
    cpSpaceAddConstraint(s, c);
    jsbcp::memberAdded(c, JSB_CP_KIND_CONSTRAINT, "cpConstraint");
    return c;
}
inline void SpaceRemoveBody(cpSpace* s, cpBody* b) {
    if (!unlocked(s)) return;
    if (b == cpSpaceGetStaticBody(s)) { refuse("Cannot remove the designated static body for the space."); return; }
    if (!leavable(s, b->space, "Cannot remove a body that was not added to the space. (Removed twice maybe?)")) return;
    cpSpaceRemoveBody(s, b);
    jsbcp::memberRemoved(b);
}
inline void SpaceRemoveShape(cpSpace* s, cpShape* sh) {
    if (!leavable(s, sh->space, "Cannot remove a shape that was not added to the space. (Removed twice maybe?)")) return;
    cpSpaceRemoveShape(s, sh);
    jsbcp::memberRemoved(sh);
}
inline void SpaceRemoveStaticShape(cpSpace* s, cpShape* sh) { SpaceRemoveShape(s, sh); }
inline void SpaceRemoveConstraint(cpSpace* s, cpConstraint* c) {
    if (!leavable(s, c->space, "Cannot remove a constraint that was not added to the space. (Removed twice maybe?)")) return;
    cpSpaceRemoveConstraint(s, c);
    jsbcp::memberRemoved(c);
}
void ActivateShapesTouchingShape(cpSpace* s, cpShape* sh);
inline void SpaceActivateShapesTouchingShape(cpSpace* s, cpShape* sh) { ActivateShapesTouchingShape(s, sh); }
inline void SpaceReindexShape(cpSpace* s, cpShape* sh) {
    if (locked(s)) { refuse(kReindexLocked); return; }
    if (sh->space != s) { refuse("The shape is not in this space."); return; }
    cpSpaceReindexShape(s, sh);
}
// A rogue body (one kept out of every space, moved by the script) has its
// shapes in the space all the same: those are reindexed.
inline void SpaceReindexShapesForBody(cpSpace* s, cpBody* b) {
    if (locked(s)) { refuse(kReindexLocked); return; }
    if (b->space == nullptr) {
        jsbcp::reindexRogueShapes(s, b);
        return;
    }
    if (b->space != s) { refuse("The body is not in this space."); return; }
    cpSpaceReindexShapesForBody(s, b);
}
inline void SpaceReindexStatic(cpSpace* s) {
    if (locked(s)) { refuse(kReindexLocked); return; }
    cpSpaceReindexStatic(s);
}
inline int32_t SpaceContainsBody(cpSpace* s, cpBody* b) { return b->space == s ? 1 : 0; }
inline int32_t SpaceContainsShape(cpSpace* s, cpShape* sh) { return sh->space == s ? 1 : 0; }
inline int32_t SpaceContainsConstraint(cpSpace* s, cpConstraint* c) { return c->space == s ? 1 : 0; }
inline bool spaceFreeOk(cpSpace* s) { return unlocked(s) && notHeld(s); }
inline void SpaceDestroy(cpSpace* s) {
    if (!spaceFreeOk(s)) return;
    jsbcp::spaceEmpty(s);
    jsbcp::forgetNative(cpSpaceGetStaticBody(s), JSB_CP_KIND_BODY);
    cpSpaceDestroy(s);
    jsbcp::setDestroyed(s, true);
}
inline void SpaceFree(cpSpace* s) {
    if (jsb_handle_has_owner(s)) { refuse(kOwned); return; }
    if (!spaceFreeOk(s)) return;
    bool destroyed = jsbcp::isDestroyed(s);
    if (!destroyed) {
        jsbcp::spaceEmpty(s);
        jsbcp::forgetNative(cpSpaceGetStaticBody(s), JSB_CP_KIND_BODY);
    }
    jsbcp::forgetNative(s, JSB_CP_KIND_SPACE);
    if (destroyed) cpfree(s);
    else cpSpaceFree(s);
}
inline double SpaceGetCollisionBias(cpSpace* s) { return cpSpaceGetCollisionBias(s); }
inline double SpaceGetCollisionSlop(cpSpace* s) { return cpSpaceGetCollisionSlop(s); }
inline double SpaceGetCurrentTimeStep(cpSpace* s) { return cpSpaceGetCurrentTimeStep(s); }
inline double SpaceGetDamping(cpSpace* s) { return cpSpaceGetDamping(s); }
inline double SpaceGetIdleSpeedThreshold(cpSpace* s) { return cpSpaceGetIdleSpeedThreshold(s); }
inline double SpaceGetSleepTimeThreshold(cpSpace* s) { return cpSpaceGetSleepTimeThreshold(s); }
inline uint32_t SpaceGetCollisionPersistence(cpSpace* s) { return cpSpaceGetCollisionPersistence(s); }
inline int32_t SpaceGetEnableContactGraph(cpSpace* s) { return jsbcp::spaceContactGraph(s); }
inline int32_t SpaceGetIterations(cpSpace* s) { return cpSpaceGetIterations(s); }
inline int32_t SpaceIsLocked(cpSpace* s) { return static_cast<int32_t>(s->locked); }
inline cpVect SpaceGetGravity(cpSpace* s) { return cpSpaceGetGravity(s); }
inline cpBody* SpaceGetStaticBody(cpSpace* s) { return cpSpaceGetStaticBody(s); }
inline cpSpace* SpaceInit(cpSpace* s) {
    if (!notHeld(s)) return s;
    if (!jsbcp::isDestroyed(s)) { refuse("Cannot initialise a space that is in use. Destroy it first."); return s; }
    // a destroyed space holds nothing any more; the library initialises from
    // the blank memory it would allocate (its old static body would trip it)
    std::memset(static_cast<void*>(s), 0, sizeof(cpSpace));
    cpSpaceInit(s);
    jsbcp::setDestroyed(s, false);
    jsbcp::spaceRegisterStatic(s);
    return s;
}
inline cpSpace* SpaceNew() {
    cpSpace* s = cpSpaceNew();
    jsbcp::spaceRegisterStatic(s);
    return s;
}
inline cpShape* SpacePointQueryFirst(cpSpace* s, cpVect p, uint32_t layers, uint32_t group);
inline void SpaceSetCollisionBias(cpSpace* s, double v) { cpSpaceSetCollisionBias(s, v); }
inline void SpaceSetCollisionSlop(cpSpace* s, double v) { cpSpaceSetCollisionSlop(s, v); }
inline void SpaceSetDamping(cpSpace* s, double v) { cpSpaceSetDamping(s, v); }
inline void SpaceSetIdleSpeedThreshold(cpSpace* s, double v) { cpSpaceSetIdleSpeedThreshold(s, v); }
inline void SpaceSetSleepTimeThreshold(cpSpace* s, double v) { cpSpaceSetSleepTimeThreshold(s, v); }
inline void SpaceStep(cpSpace* s, double dt) {
    if (!unlocked(s)) return;
    if (!fin(dt)) { refuse("The time step must be a finite number."); return; }
    jsbcp::SpaceRun run(s);
    if (jsbcp::spaceStep(s, dt)) run.finish();
}
inline void SpaceSetCollisionPersistence(cpSpace* s, uint32_t v) { cpSpaceSetCollisionPersistence(s, v); }
inline void SpaceSetEnableContactGraph(cpSpace* s, int32_t v) { jsbcp::setSpaceContactGraph(s, v); }
inline void SpaceSetIterations(cpSpace* s, int32_t v) {
    if (v <= 0) { refuse("Iterations must be positive and non-zero."); return; }
    cpSpaceSetIterations(s, v);
}
inline void SpaceSetGravity(cpSpace* s, cpVect g) { cpSpaceSetGravity(s, g); }
static const int32_t kMaxSpatialHashCells = 1 << 20;
inline void SpaceUseSpatialHash(cpSpace* s, double dim, int32_t count) {
    if (!unlocked(s)) return;
    if (!(dim > 0.0) || !fin(dim) || count <= 0) { refuse("The cell size and count must be positive."); return; }
    // The table is allocated at once: a count beyond what any scene needs
    // would only exhaust memory.
    if (count > kMaxSpatialHashCells) { refuse("The cell count is too large."); return; }
    cpSpaceUseSpatialHash(s, dim, count);
}

inline cpShapeFilter layersFilter(uint32_t layers, uint32_t group) {
    cpShapeFilter f;
    f.group = group;
    f.categories = layers;
    f.mask = layers;
    return f;
}
struct FirstPointHit {
    cpShape* shape;
    double best;
};
inline void firstPointHit(cpShape* shape, cpVect, cpFloat distance, cpVect, void* data) {
    FirstPointHit* h = static_cast<FirstPointHit*>(data);
    if (shape->sensor) return;  // sensors never answered this query
    if (distance <= 0.0 && distance < h->best) {
        h->best = distance;
        h->shape = shape;
    }
}
inline cpShape* SpacePointQueryFirst(cpSpace* s, cpVect p, uint32_t layers, uint32_t group) {
    FirstPointHit h{nullptr, INFINITY};
    jsbcp::SpaceRun run(s);
    cpSpacePointQuery(s, p, 0.0, layersFilter(layers, group), firstPointHit, &h);
    run.finish();
    return h.shape;
}

// ================================================================ areas, moments
inline double AreaForCircle(double r1, double r2) { return cpAreaForCircle(r1, r2); }
inline double AreaForSegment(cpVect a, cpVect b, double r) { return cpAreaForSegment(a, b, r); }
inline double MomentForBox(double m, double w, double h) { return cpMomentForBox(m, w, h); }
inline double MomentForBox2(double m, cpBB box) { return cpMomentForBox2(m, box); }
inline double MomentForCircle(double m, double r1, double r2, cpVect off) { return cpMomentForCircle(m, r1, r2, off); }
inline double MomentForSegment(double m, cpVect a, cpVect b) { return cpMomentForSegment(m, a, b, 0.0); }

// ================================================================ scalars and vectors
// The library's own functions under the old names (cp prefix dropped).
#define CP6_SAME_AS_LIBRARY(F, ...) static constexpr auto& F = cp##F;
CP_SHAPED(CP6_SAME_AS_LIBRARY, (), fabs, fclamp01, fclamp, flerp, flerpconst, fmax, fmin)
CP_SHAPED(CP6_SAME_AS_LIBRARY, (), vadd, vproject, vrotate, vsub, vunrotate, vclamp, vmult, vcross, vdist, vdistsq)
CP_SHAPED(CP6_SAME_AS_LIBRARY, (), vdot, vforangle, vlength, vlengthsq, vtoangle, vlerp, vlerpconst, vslerp,
          vslerpconst, vneg, vnormalize, vperp, vrperp)
#undef CP6_SAME_AS_LIBRARY
inline int32_t veql(cpVect a, cpVect b) { return cpveql(a, b) ? 1 : 0; }
inline int32_t vnear(cpVect a, cpVect b, double d) { return cpvnear(a, b, d) ? 1 : 0; }
inline cpVect vnormalize_safe(cpVect v) { return (v.x == 0.0 && v.y == 0.0) ? cpvzero : cpvnormalize(v); }

} // namespace cp6
