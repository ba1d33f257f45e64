/*
 * Every wrapper here checks first and calls the library only when the check passes. On a failed
 * check it hands a message to refuse() and returns a neutral value: zero, cpvzero, an empty box,
 * nullptr or the object it was given. The body constructor reads that message back with
 * takeRefusal() and raises it as a script error. Destroy, free and init share one sequence:
 * notHeld and the ...FreeOk checks, then forgetNative and jsb_handle_register around the library
 * call, and setDestroyed to mark the state that later Free and Init calls test. Steps and queries
 * run inside a SpaceRun, and CP_SHAPED turns the tables at the end into one function or alias per
 * item.
 */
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
// ShapeSetSensor stores the script's integer here and gives the library only sensor != 0, so
// ShapeGetSensor reads the integer from this table and not from the library's flag.
int32_t shapeSensorValue(cpShape* s);
void setShapeSensorValue(cpShape* s, int32_t v);
// Only the side table holds this value: SpaceSetEnableContactGraph writes it and never passes it
// on to the library.
int32_t spaceContactGraph(cpSpace* s);
void setSpaceContactGraph(cpSpace* s, int32_t v);
// Membership bookkeeping: keeps the script objects of a member (and of the
// bodies of a shape or constraint) alive while it belongs to a space.
void memberAdded(void* member, uint32_t kind, const char* rootName);
// Called after the library has removed the member, just as memberAdded is called after the library
// has added it.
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
    // SpaceStep and SpacePointQueryFirst create one on the stack just before the library call on
    // the space.
    explicit SpaceRun(cpSpace* space);
    ~SpaceRun();
    SpaceRun(const SpaceRun&) = delete;
    SpaceRun& operator=(const SpaceRun&) = delete;
    // Called only after the library call has returned. SpaceStep skips it when spaceStep returns
    // false, and the SpaceRun is then simply destroyed.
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
// ShapeSetBody refuses to change the body of any shape for which this returns true.
bool shapeActive(const cpShape* s);
// Reindexes the shapes of a rogue body that are in the space.
void reindexRogueShapes(cpSpace* space, cpBody* body);
// A shape given another body keeps that body's script object alive instead.
void shapeBodyChanged(cpShape* s, cpBody* b);
// Backs ArbiterTotalImpulse. ArbiterTotalImpulseWithFriction uses the library's
// cpArbiterTotalImpulse instead.
cpVect arbiterTotalImpulseNormal(const cpArbiter* arb);
} // namespace jsbcp

// The tables of functions and joint fields list items that share a shape
// once: CP_SHAPED(X, (S...), items...) gives X(item, S...) for each item
// (up to 21).
#define CP_CALL(X, ...) X(__VA_ARGS__)
#define CP_UNPAREN(...) __VA_ARGS__
// Example: CP_ONE(X, (A, B), f) becomes X(f, A, B). With S = () it becomes X(f, ), which works for
// a macro whose last parameter is variadic.
#define CP_ONE(X, S, F) CP_CALL(X, F, CP_UNPAREN S)
#define CP_EACH_1(X, S, F) CP_ONE(X, S, F)
// Each level emits one item and hands the rest to the level one below, so CP_EACH_3(X, S, a, b, c)
// becomes X(a, ...) X(b, ...) X(c, ...).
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
// The items push the countdown to the right, so the number landing in N is the item count. For
// CP_COUNT(a, b, c) the 22nd argument is 3.
#define CP_COUNT(...) CP_PICK(__VA_ARGS__, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
#define CP_GLUE(a, b) a##b
// The extra level lets CP_COUNT expand to a number before ## pastes it. Pasting inside CP_SHAPED
// itself would produce the token CP_EACH_CP_COUNT.
#define CP_EACH_N(N) CP_GLUE(CP_EACH_, N)
// Example: CP_SHAPED(X, (T), a, b) counts 2 items and gives X(a, T) X(b, T).
#define CP_SHAPED(X, S, ...) CP_EACH_N(CP_COUNT(__VA_ARGS__))(X, S, __VA_ARGS__)

namespace cp6 {
using jsbcp::refuse;

// False for NaN and for both infinities. The setters below use it to reject values before they
// reach the library.
inline bool fin(double d) { return std::isfinite(d); }
inline bool fin(cpVect v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Messages shared by several checks below. kOwned goes to the Free wrappers, and kInUse goes to
// every native refused by notHeld.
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

// A nonzero lock count on the space means a step or query is running on it. unlocked() and the
// reindex wrappers refuse on it.
inline bool locked(const cpSpace* s) { return s->locked != 0; }
inline bool shapeIs(const cpShape* s, cpShapeType t) { return s->klass->type == t; }
inline bool isStatic(cpBody* b) { return cpBodyGetType(b) == CP_BODY_TYPE_STATIC; }

// Hands a value to a library setter that would assert on it unless `valid`;
// otherwise refuses with `invalid`.
template <typename O, typename V>
inline void setChecked(O* o, V v, bool valid, const char* invalid, void (*set)(O*, V)) {
    // Example: BodySetAngle(b, NaN) makes valid false, so the refusal is recorded and
    // cpBodySetAngle is never called.
    if (!valid) { refuse(invalid); return; }
    set(o, v);
}

// ================================================================ arbiters
inline bool arbIndex(cpArbiter* a, int i) {
    // Valid indices run from 0 to count - 1. With two contacts, index 2 and index -1 are both
    // refused.
    if (i < 0 || i >= cpArbiterGetCount(a)) {
        refuse("Index error: The specified contact index is invalid for this arbiter");
        return false;
    }
    return true;
}
inline int32_t ArbiterGetCount(cpArbiter* arbiter) { return cpArbiterGetCount(arbiter); }
inline int32_t ArbiterIsFirstContact(cpArbiter* arbiter) { return cpArbiterIsFirstContact(arbiter) ? 1 : 0; }
// A refused index gives a depth of 0.
inline double ArbiterGetDepth(cpArbiter* arbiter, int32_t index) { return arbIndex(arbiter, index) ? cpArbiterGetDepth(arbiter, index) : 0; }
// The old elasticity name maps to the library's restitution, here and in ArbiterSetElasticity.
inline double ArbiterGetElasticity(cpArbiter* arbiter) { return cpArbiterGetRestitution(arbiter); }
inline double ArbiterGetFriction(cpArbiter* arbiter) { return cpArbiterGetFriction(arbiter); }
inline double ArbiterTotalKE(cpArbiter* arbiter) { return cpArbiterTotalKE(arbiter); }
// The index is only checked for range. The normal itself comes from the arbiter as a whole.
inline cpVect ArbiterGetNormal(cpArbiter* arbiter, int32_t index) { return arbIndex(arbiter, index) ? cpArbiterGetNormal(arbiter) : cpvzero; }
inline cpVect ArbiterGetPoint(cpArbiter* arbiter, int32_t index) { return arbIndex(arbiter, index) ? cpArbiterGetPointA(arbiter, index) : cpvzero; }
inline cpVect ArbiterGetSurfaceVelocity(cpArbiter* arbiter) { return cpArbiterGetSurfaceVelocity(arbiter); }
inline cpVect ArbiterTotalImpulse(cpArbiter* arbiter) { return jsbcp::arbiterTotalImpulseNormal(arbiter); }
inline cpVect ArbiterTotalImpulseWithFriction(cpArbiter* arbiter) { return cpArbiterTotalImpulse(arbiter); }
inline void ArbiterIgnore(cpArbiter* arbiter) { cpArbiterIgnore(arbiter); }
inline void ArbiterSetElasticity(cpArbiter* arbiter, double elasticity) { cpArbiterSetRestitution(arbiter, elasticity); }
inline void ArbiterSetFriction(cpArbiter* arbiter, double friction) { cpArbiterSetFriction(arbiter, friction); }
inline void ArbiterSetSurfaceVelocity(cpArbiter* arbiter, cpVect surfaceVelocity) { cpArbiterSetSurfaceVelocity(arbiter, surfaceVelocity); }

// ================================================================ boxes
inline double BBArea(cpBB box) { return cpBBArea(box); }
inline cpVect BBClampVect(cpBB box, cpVect point) { return cpBBClampVect(box, point); }
inline cpVect BBWrapVect(cpBB box, cpVect point) { return cpBBWrapVect(box, point); }
// The library's bool becomes 1 or 0 as an int32, the form the other predicate wrappers here use
// too.
inline int32_t BBContainsBB(cpBB boxA, cpBB boxB) { return cpBBContainsBB(boxA, boxB) ? 1 : 0; }
inline int32_t BBIntersects(cpBB boxA, cpBB boxB) { return cpBBIntersects(boxA, boxB) ? 1 : 0; }
inline int32_t BBContainsVect(cpBB box, cpVect point) { return cpBBContainsVect(box, point) ? 1 : 0; }
inline cpBB BBExpand(cpBB box, cpVect point) { return cpBBExpand(box, point); }
inline int32_t BBIntersectsSegment(cpBB box, cpVect start, cpVect end) { return cpBBIntersectsSegment(box, start, end) ? 1 : 0; }
inline cpBB BBMerge(cpBB boxA, cpBB boxB) { return cpBBMerge(boxA, boxB); }
inline double BBMergedArea(cpBB boxA, cpBB boxB) { return cpBBMergedArea(boxA, boxB); }
inline cpBB BBNew(double left, double bottom, double right, double top) { return cpBBNew(left, bottom, right, top); }
inline cpBB BBNewForCircle(cpVect center, double radius) { return cpBBNewForCircle(center, radius); }
inline double BBSegmentQuery(cpBB box, cpVect start, cpVect end) { return cpBBSegmentQuery(box, start, end); }

// ================================================================ bodies
inline bool massOk(double m, double i) {
    // Written as !(x > 0) so that NaN is refused along with zero and negative values, while
    // +Infinity passes.
    if (!(m > 0.0)) { refuse("Mass must be positive and non-zero."); return false; }
    if (!(i > 0.0)) { refuse("Moment of Inertia must be positive and non-zero."); return false; }
    return true;
}
// A body with the given mass and moment; infinite mass gives a body that
// collisions and forces cannot move.
inline cpBody* initBody(cpBody* b, double m, double i) {
    if (std::isinf(m)) {
        // The library is given a unit mass to initialise with. m and m_inv are then set by hand,
        // and the zero inverse mass makes forces and impulses change nothing in the velocity.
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
    // Checked after the space test, so a body that is both in a space and still in use gets the
    // space message.
    if (jsbcp::bodyReferenced(b)) { refuse("Cannot free or destroy a body that shapes or constraints still use."); return false; }
    (void)what;
    return true;
}
inline bool bodyBodyChange(cpBody* b) {
    // A body outside any space always passes; a body whose space is locked is refused.
    if (b->space && locked(b->space)) { refuse(kLocked); return false; }
    return true;
}

inline void BodyActivate(cpBody* body) { cpBodyActivate(body); }
inline void BodyDestroy(cpBody* body) {
    // notHeld is checked first, so a body held by a running step or query gets kInUse even when it
    // is also in a space.
    if (!notHeld(body) || !bodyFree(body, "destroy")) return;
    cpBodyDestroy(body);
    // The mark lets a later BodyInit accept this body without checking its lists, because
    // bodyReinitOk returns true early for a destroyed body.
    jsbcp::setDestroyed(body, true);
}
inline void BodyFree(cpBody* body) {
    // A body owned by a script object can only be freed through that object, and this check runs
    // before every other one.
    if (jsb_handle_has_owner(body)) { refuse(kOwned); return; }
    if (!notHeld(body) || !bodyFree(body, "free")) return;
    // The side state is dropped while the pointer still names a live body; cpBodyFree then
    // releases the memory.
    jsbcp::forgetNative(body, JSB_CP_KIND_BODY);
    cpBodyFree(body);
}
inline void BodyResetForces(cpBody* body) {
    // Wakes the body and then zeroes the accumulated force and torque, which spaceStep is
    // described as keeping until a reset.
    cpBodyActivate(body);
    body->f = cpvzero;
    body->t = 0.0;
}
inline void BodySleepWithGroup(cpBody* body, cpBody* group) {
    // Only a dynamic body that is in a space can sleep, so a kinematic or rogue body is refused
    // here.
    if (cpBodyGetType(body) != CP_BODY_TYPE_DYNAMIC || !body->space) {
        refuse("Rogue (and static) bodies cannot be put to sleep.");
        return;
    }
    if (locked(body->space)) {
        refuse("Bodies cannot be put to sleep during a query or a call to cpSpaceStep(). Put these calls into a post-step callback.");
        return;
    }
    // Written as !(threshold < INFINITY) so that both INFINITY and NaN count as sleeping being
    // disabled.
    if (!(cpSpaceGetSleepTimeThreshold(body->space) < INFINITY)) {
        refuse("Sleeping is not enabled on the space. You cannot sleep a body without setting a sleep time threshold on the space.");
        return;
    }
    // A group must be a body already asleep in the same space. Its sleeping root then names the
    // group the body joins.
    if (group && (!cpBodyIsSleeping(group) || group->space != body->space)) {
        refuse("Cannot use a non-sleeping body as a group identifier.");
        return;
    }
    cpBody* root = group ? group->sleeping.root : nullptr;
    if (cpBodyIsSleeping(body)) {
        // Sleeping again with the same root is a silent no-op; a different root is refused.
        if (body->sleeping.root != root) refuse("The body is already sleeping and it's group cannot be reassigned.");
        return;
    }
    // A sleeping group wakes as a whole, and the library keeps the contacts
    // and joints of a sleeping body only with bodies that sleep and wake
    // together with it: a body touching or jointed to any other moving body
    // must join that body's sleeping group (or wait for the space to put the
    // whole pile to sleep).
    auto together = [&](cpBody* other) {
        // Static bodies, the body itself and bodies already asleep under the same root count as
        // sleeping together with it.
        return other == body || cpBodyGetType(other) == CP_BODY_TYPE_STATIC ||
               (root && other->space == body->space && other->sleeping.root == root);
    };
    // Each arbiter is threaded into the lists of both its bodies, so the next link is taken from
    // whichever side this body is on. The constraint loop below follows the same rule.
    for (cpArbiter* arb = body->arbiterList; arb; arb = arb->body_a == body ? arb->thread_a.next : arb->thread_b.next) {
        if (!together(arb->body_a == body ? arb->body_b : arb->body_a)) {
            refuse("A body touching an awake body or a body of another sleeping group cannot be put to sleep.");
            return;
        }
    }
    for (cpConstraint* c = body->constraintList; c; c = c->a == body ? c->next_a : c->next_b) {
        if (!together(c->a == body ? c->b : c->a)) {
            refuse("A body jointed to an awake body or a body of another sleeping group cannot be put to sleep.");
            return;
        }
    }
    // Reached only after every contact and joint partner has passed the check above.
    cpBodySleepWithGroup(body, group);
}
inline void BodySleep(cpBody* body) { BodySleepWithGroup(body, nullptr); }
inline void BodyActivateStatic(cpBody* body, cpShape* filter) {
    // Refuses any body whose type is not static before calling the library.
    if (!isStatic(body)) { refuse("cpBodyActivateStatic() called on a non-static body."); return; }
    cpBodyActivateStatic(body, filter);
}
inline void BodyApplyForce(cpBody* body, cpVect force, cpVect offset) {
    // Both new values are computed before anything is written, so a refusal leaves the body
    // untouched. Example: force (1, 0) at offset (0, 2) adds (0·0 − 2·1) = −2 to the torque.
    cpVect nf = cpvadd(body->f, force);
    double nt = body->t + cpvcross(offset, force);
    if (!fin(nf) || !fin(nt)) { refuse("Body's force is invalid."); return; }
    cpBodyActivate(body);
    body->f = nf;
    body->t = nt;
}
inline void BodyApplyImpulse(cpBody* body, cpVect impulse, cpVect offset) {
    // The velocity change scales by m_inv and the spin change by i_inv. A body of infinite mass,
    // with m_inv 0, keeps its linear velocity.
    cpVect nv = cpvadd(body->v, cpvmult(impulse, body->m_inv));
    double nw = body->w + body->i_inv * cpvcross(offset, impulse);
    if (!fin(nv) || !fin(nw)) { refuse("Body's velocity is invalid."); return; }
    cpBodyActivate(body);
    body->v = nv;
    body->w = nw;
}
inline double BodyGetAngVel(cpBody* body) { return cpBodyGetAngularVelocity(body); }
inline double BodyGetAngVelLimit(cpBody* body) { return jsbcp::bodyAngVelLimit(body); }
inline double BodyGetAngle(cpBody* body) { return cpBodyGetAngle(body); }
// Reads the field directly, so a body built with infinite mass reports Infinity.
inline double BodyGetMass(cpBody* body) { return body->m; }
inline double BodyGetMoment(cpBody* body) { return body->i; }
inline double BodyGetTorque(cpBody* body) { return body->t; }
inline double BodyGetVelLimit(cpBody* body) { return jsbcp::bodyVelLimit(body); }
inline double BodyKineticEnergy(cpBody* body) { return cpBodyKineticEnergy(body); }
inline cpVect BodyGetForce(cpBody* body) { return body->f; }
inline cpVect BodyGetPos(cpBody* body) { return cpBodyGetPosition(body); }
inline cpVect BodyGetRot(cpBody* body) { return cpBodyGetRotation(body); }
inline cpVect BodyGetVel(cpBody* body) { return cpBodyGetVelocity(body); }
inline cpSpace* BodyGetSpace(cpBody* body) { return body->space; }
inline cpVect BodyGetVelAtLocalPoint(cpBody* body, cpVect point) { return cpBodyGetVelocityAtLocalPoint(body, point); }
inline cpVect BodyGetVelAtWorldPoint(cpBody* body, cpVect point) { return cpBodyGetVelocityAtWorldPoint(body, point); }
inline cpVect BodyLocal2World(cpBody* body, cpVect point) { return cpBodyLocalToWorld(body, point); }
inline cpVect BodyWorld2Local(cpBody* body, cpVect point) { return cpBodyWorldToLocal(body, point); }
// A destroyed body can always be initialised once notHeld passes. A live one must be outside every
// space and have no shapes, constraints or arbiters.
inline bool bodyReinitOk(cpBody* b) {
    if (!notHeld(b)) return false;
    if (jsbcp::isDestroyed(b)) return true;
    if (b->space || b->shapeList || b->constraintList || b->arbiterList) {
        refuse("Cannot initialise a body that is in use. Remove it from its space first.");
        return false;
    }
    return true;
}
inline cpBody* BodyInit(cpBody* body, double mass, double moment) {
    // On refusal the body is returned as it was, so the caller gets the same pointer whether or
    // not initialisation happened.
    if (!massOk(mass, moment) || !bodyReinitOk(body)) return body;
    jsbcp::forgetNative(body, JSB_CP_KIND_ANY);  // side state of the old body
    // The handle is registered again as a body after forgetNative has dropped it, so the same
    // pointer keeps a handle.
    jsb_handle_register(body, JSB_CP_KIND_BODY);
    // the library reads the old body's kind while it initialises: start from
    // the blank memory it would allocate
    std::memset(static_cast<void*>(body), 0, sizeof(cpBody));
    initBody(body, mass, moment);
    // Clears the mark that BodyDestroy set, so BodyInit can now refuse this body while it is in
    // use.
    jsbcp::setDestroyed(body, false);
    return body;
}
inline cpBody* BodyInitStatic(cpBody* body) {
    if (!bodyReinitOk(body)) return body;
    jsbcp::forgetNative(body, JSB_CP_KIND_ANY);
    jsb_handle_register(body, JSB_CP_KIND_BODY);
    std::memset(static_cast<void*>(body), 0, sizeof(cpBody));
    // The mass and moment checks are skipped here; the body is initialised with zero mass and
    // moment and then typed static.
    cpBodyInit(body, 0.0, 0.0);
    cpBodySetType(body, CP_BODY_TYPE_STATIC);
    jsbcp::setDestroyed(body, false);
    return body;
}
// Only space membership is tested, so a body that was never added to a space also counts as rogue.
inline int32_t BodyIsRogue(cpBody* body) { return body->space == nullptr ? 1 : 0; }
inline int32_t BodyIsSleeping(cpBody* body) { return cpBodyIsSleeping(body) ? 1 : 0; }
inline int32_t BodyIsStatic(cpBody* body) { return isStatic(body) ? 1 : 0; }
inline cpBody* BodyNew(double mass, double moment) {
    // Returns nullptr on bad input; the constructor in the bodies file turns the recorded refusal
    // into its script error.
    if (!massOk(mass, moment)) return nullptr;
    return initBody(cpBodyAlloc(), mass, moment);
}
inline cpBody* BodyNewStatic() { return cpBodyNewStatic(); }
inline void BodySetAngVel(cpBody* body, double angVel) {
    setChecked(body, angVel, fin(angVel), "Body's angular velocity is invalid.", cpBodySetAngularVelocity);
}
inline void BodySetAngVelLimit(cpBody* body, double angVelLimit) { jsbcp::setBodyAngVelLimit(body, angVelLimit); }
inline void BodySetAngle(cpBody* body, double angle) { setChecked(body, angle, fin(angle), "Body's angle is invalid.", cpBodySetAngle); }
inline void BodySetMass(cpBody* body, double mass) {
    // A static body is refused before the mass is checked, and +Infinity is accepted. Example:
    // mass 4 gives m_inv 0.25, while Infinity gives m_inv 0.
    if (isStatic(body)) { refuse("You cannot set the mass of static bodies."); return; }
    if (!(mass > 0.0)) { refuse("Mass must be positive and non-zero."); return; }
    cpBodyActivate(body);
    body->m = mass;
    body->m_inv = std::isinf(mass) ? 0.0 : 1.0 / mass;
}
inline void BodySetMoment(cpBody* body, double moment) {
    // Unlike BodySetMass there is no static check. The moment follows the same rule: positive,
    // with Infinity giving i_inv 0.
    if (!(moment > 0.0)) { refuse("Moment of Inertia must be positive and non-zero."); return; }
    cpBodyActivate(body);
    body->i = moment;
    body->i_inv = std::isinf(moment) ? 0.0 : 1.0 / moment;
}
inline void BodySetTorque(cpBody* body, double torque) { setChecked(body, torque, fin(torque), "Body's torque is invalid.", cpBodySetTorque); }
inline void BodySetVelLimit(cpBody* body, double velLimit) { jsbcp::setBodyVelLimit(body, velLimit); }
inline void BodySetForce(cpBody* body, cpVect force) { setChecked(body, force, fin(force), "Body's force is invalid.", cpBodySetForce); }
inline void BodySetPos(cpBody* body, cpVect pos) { setChecked(body, pos, fin(pos), "Body's position is invalid.", cpBodySetPosition); }
inline void BodySetVel(cpBody* body, cpVect vel) { setChecked(body, vel, fin(vel), "Body's velocity is invalid.", cpBodySetVelocity); }
inline void BodyUpdatePosition(cpBody* body, double dt) {
    // Computes the position p + (v + v_bias)·dt and the angle a + (w + w_bias)·dt ahead of time.
    // If either is not finite, the library step is refused and the body does not move.
    cpVect p = cpvadd(body->p, cpvmult(cpvadd(body->v, body->v_bias), dt));
    double a = body->a + (body->w + body->w_bias) * dt;
    if (!fin(p) || !fin(a)) { refuse("Body's position is invalid."); return; }
    cpBodyUpdatePosition(body, dt);
}
inline void BodyUpdateVelocity(cpBody* body, cpVect gravity, double damping, double dt) {
    // Only a dynamic body needs a positive mass and moment; a static or kinematic body is not
    // checked for them.
    if (cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC && !(body->m > 0.0 && body->i > 0.0)) {
        refuse("Body's mass and moment must be positive to simulate.");
        return;
    }
    if (!fin(gravity) || !fin(damping) || !fin(dt)) { refuse("Body's velocity is invalid."); return; }
    // Calls the body's own velocity_func pointer rather than the library's default update, so any
    // function set on the body runs.
    body->velocity_func(body, gravity, damping, dt);
}

// ================================================================ shapes
inline bool kindCheck(cpShape* s, cpShapeType t) {
    if (shapeIs(s, t)) return true;
    // Any type other than circle or segment gets the poly message.
    refuse(t == CP_CIRCLE_SHAPE ? "Shape is not a circle shape." :
           t == CP_SEGMENT_SHAPE ? "Shape is not a segment shape." : "Shape is not a poly shape.");
    return false;
}
inline bool shapeFreeOk(cpShape* s) {
    if (!notHeld(s)) return false;
    // notHeld is checked first, then membership in a space; a shape outside every space passes.
    if (s->space) { refuse("Cannot free or destroy a shape that is in a space. Remove it first."); return false; }
    return true;
}
// Both box forms are built with a corner radius of 0.0.
inline cpShape* BoxShapeNew(cpBody* body, double width, double height) { return cpBoxShapeNew(body, width, height, 0.0); }
inline cpShape* BoxShapeNew2(cpBody* body, cpBB box) { return cpBoxShapeNew2(body, box, 0.0); }
inline cpVect CircleShapeGetOffset(cpShape* shape) { return kindCheck(shape, CP_CIRCLE_SHAPE) ? cpCircleShapeGetOffset(shape) : cpvzero; }
inline double CircleShapeGetRadius(cpShape* shape) { return kindCheck(shape, CP_CIRCLE_SHAPE) ? cpCircleShapeGetRadius(shape) : 0; }
inline cpShape* CircleShapeNew(cpBody* body, double radius, cpVect offset) { return cpCircleShapeNew(body, radius, offset); }
inline cpVect SegmentShapeGetA(cpShape* shape) { return kindCheck(shape, CP_SEGMENT_SHAPE) ? cpSegmentShapeGetA(shape) : cpvzero; }
inline cpVect SegmentShapeGetB(cpShape* shape) { return kindCheck(shape, CP_SEGMENT_SHAPE) ? cpSegmentShapeGetB(shape) : cpvzero; }
inline cpVect SegmentShapeGetNormal(cpShape* shape) {
    return kindCheck(shape, CP_SEGMENT_SHAPE) ? cpSegmentShapeGetNormal(shape) : cpvzero;
}
inline double SegmentShapeGetRadius(cpShape* shape) { return kindCheck(shape, CP_SEGMENT_SHAPE) ? cpSegmentShapeGetRadius(shape) : 0; }
inline cpShape* SegmentShapeNew(cpBody* body, cpVect endA, cpVect endB, double radius) { return cpSegmentShapeNew(body, endA, endB, radius); }
inline void SegmentShapeSetNeighbors(cpShape* shape, cpVect prev, cpVect next) {
    if (kindCheck(shape, CP_SEGMENT_SHAPE)) cpSegmentShapeSetNeighbors(shape, prev, next);
}
inline int32_t PolyShapeGetNumVerts(cpShape* shape) { return kindCheck(shape, CP_POLY_SHAPE) ? cpPolyShapeGetCount(shape) : 0; }
inline cpVect PolyShapeGetVert(cpShape* shape, int32_t index) {
    if (!kindCheck(shape, CP_POLY_SHAPE)) return cpvzero;
    // The vertex index must lie in 0 to count - 1; a refused index gives cpvzero.
    if (index < 0 || index >= cpPolyShapeGetCount(shape)) { refuse("Index out of range."); return cpvzero; }
    return cpPolyShapeGetVert(shape, index);
}
// Both functions do nothing. They exist so that script calls under these names still succeed.
inline void ResetShapeIdCounter() {}
inline void InitChipmunk() {}
inline cpVect ShapeGetSurfaceVelocity(cpShape* shape) { return cpShapeGetSurfaceVelocity(shape); }
inline double ShapeGetElasticity(cpShape* shape) { return cpShapeGetElasticity(shape); }
inline double ShapeGetFriction(cpShape* shape) { return cpShapeGetFriction(shape); }
inline int32_t ShapeGetSensor(cpShape* shape) { return jsbcp::shapeSensorValue(shape); }
inline cpBB ShapeCacheBB(cpShape* shape) {
    // A shape without a body is refused, and the result is then a zero-sized box at the origin.
    if (!shape->body) { refuse("The shape has no body."); return cpBBNew(0, 0, 0, 0); }
    return cpShapeCacheBB(shape);
}
inline cpBB ShapeGetBB(cpShape* shape) { return cpShapeGetBB(shape); }
inline void ShapeDestroy(cpShape* shape) {
    if (!shapeFreeOk(shape)) return;
    jsbcp::forgetNative(shape, JSB_CP_KIND_ANY);  // planes of a polygon die here
    // The handle is registered again as a shape after forgetNative, so ShapeFree can still find it
    // after the destroy.
    jsb_handle_register(shape, JSB_CP_KIND_SHAPE);
    cpShapeDestroy(shape);
    jsbcp::setDestroyed(shape, true);
}
inline void ShapeFree(cpShape* shape) {
    if (jsb_handle_has_owner(shape)) { refuse(kOwned); return; }
    if (!shapeFreeOk(shape)) return;
    // The destroyed mark is read before forgetNative runs. A destroyed shape's memory is released
    // with cpfree alone, while a live one goes through cpShapeFree.
    bool destroyed = jsbcp::isDestroyed(shape);
    jsbcp::forgetNative(shape, JSB_CP_KIND_SHAPE);
    if (destroyed) cpfree(shape);
    else cpShapeFree(shape);
}
inline cpBody* ShapeGetBody(cpShape* shape) { return shape->body; }
inline cpSpace* ShapeGetSpace(cpShape* shape) { return shape->space; }
inline uint32_t ShapeGetCollisionType(cpShape* shape) { return static_cast<uint32_t>(shape->type); }
// Group and layers are read back from the library's filter, with layers taken from the categories
// only.
inline uint32_t ShapeGetGroup(cpShape* shape) { return static_cast<uint32_t>(shape->filter.group); }
inline uint32_t ShapeGetLayers(cpShape* shape) { return static_cast<uint32_t>(shape->filter.categories); }
inline int32_t ShapePointQuery(cpShape* shape, cpVect point) {
    // The query fills in info, whose distance starts at INFINITY. Only a negative distance,
    // meaning the point lies inside the shape, gives 1, so a point exactly on the edge gives 0.
    cpPointQueryInfo info = {nullptr, cpvzero, INFINITY, cpvzero};
    cpShapePointQuery(shape, point, &info);
    return info.distance < 0.0 ? 1 : 0;
}
inline void ShapeSetBody(cpShape* shape, cpBody* body) {
    if (jsbcp::shapeActive(shape)) {
        refuse("You cannot change the body on an active shape. You must remove the shape from the space before changing the body.");
        return;
    }
    cpShapeSetBody(shape, body);
    // Called after the library has taken the new body, so the bindings' bookkeeping follows the
    // shape's actual body.
    jsbcp::shapeBodyChanged(shape, body);
}
inline void ShapeSetCollisionType(cpShape* shape, uint32_t collisionType) { cpShapeSetCollisionType(shape, collisionType); }
inline void ShapeSetGroup(cpShape* shape, uint32_t group) {
    // The rest of the filter is kept, and only the group changes.
    cpShapeFilter f = cpShapeGetFilter(shape);
    f.group = group;
    cpShapeSetFilter(shape, f);
}
inline void ShapeSetLayers(cpShape* shape, uint32_t layers) {
    cpShapeFilter f = cpShapeGetFilter(shape);
    // Categories and mask both get the layers. By the library's filter rule, two shapes then pass
    // it when their layers share a bit: 0b01 and 0b11 do, 0b01 and 0b10 do not.
    f.categories = layers;
    f.mask = layers;
    cpShapeSetFilter(shape, f);
}
inline void ShapeSetElasticity(cpShape* shape, double elasticity) {
    // Zero is accepted. Only values below zero, and NaN, are refused.
    setChecked(shape, elasticity, elasticity >= 0.0, "Elasticity must be positive.", cpShapeSetElasticity);
}
inline void ShapeSetFriction(cpShape* shape, double friction) { setChecked(shape, friction, friction >= 0.0, "Friction must be positive.", cpShapeSetFriction); }
inline void ShapeSetSensor(cpShape* shape, int32_t sensor) {
    jsbcp::setShapeSensorValue(shape, sensor);
    cpShapeSetSensor(shape, sensor != 0);
}
inline void ShapeSetSurfaceVelocity(cpShape* shape, cpVect surfaceVelocity) { cpShapeSetSurfaceVelocity(shape, surfaceVelocity); }
inline cpBB ShapeUpdate(cpShape* shape, cpVect pos, cpVect rot) {
    // rot is taken as (cos, sin) of the body's angle. The matrix rotates by it and then moves by
    // pos. Example: rot (0, 1) and pos (5, 0) send the local point (1, 0) to (5, 1).
    return cpShapeUpdate(shape, cpTransformNewTranspose(rot.x, -rot.y, pos.x, rot.y, rot.x, pos.y));
}

// ================================================================ constraints
inline bool constraintFreeOk(cpConstraint* c) {
    // The same order as shapeFreeOk: notHeld first, then membership in a space.
    if (!notHeld(c)) return false;
    if (c->space) { refuse("Cannot free or destroy a constraint that is in a space. Remove it first."); return false; }
    return true;
}
inline void ConstraintActivateBodies(cpConstraint* constraint) {
    // Wakes both bodies of the constraint.
    cpBodyActivate(constraint->a);
    cpBodyActivate(constraint->b);
}
inline void ConstraintDestroy(cpConstraint* constraint) {
    if (!constraintFreeOk(constraint)) return;
    cpConstraintDestroy(constraint);
    // The mark set here is the one that isDestroyed tests elsewhere.
    jsbcp::setDestroyed(constraint, true);
}
inline void ConstraintFree(cpConstraint* constraint) {
    if (jsb_handle_has_owner(constraint)) { refuse(kOwned); return; }
    if (!constraintFreeOk(constraint)) return;
    // forgetNative runs before cpConstraintFree, while the pointer still names the constraint.
    jsbcp::forgetNative(constraint, JSB_CP_KIND_CONSTRAINT);
    cpConstraintFree(constraint);
}
inline cpBody* ConstraintGetA(cpConstraint* constraint) { return constraint->a; }
inline cpBody* ConstraintGetB(cpConstraint* constraint) { return constraint->b; }
inline cpSpace* ConstraintGetSpace(cpConstraint* constraint) { return constraint->space; }
inline double ConstraintGetErrorBias(cpConstraint* constraint) { return cpConstraintGetErrorBias(constraint); }
inline double ConstraintGetImpulse(cpConstraint* constraint) { return cpConstraintGetImpulse(constraint); }
inline double ConstraintGetMaxBias(cpConstraint* constraint) { return cpConstraintGetMaxBias(constraint); }
inline double ConstraintGetMaxForce(cpConstraint* constraint) { return cpConstraintGetMaxForce(constraint); }
inline void ConstraintSetErrorBias(cpConstraint* constraint, double errorBias) {
    // The three constraint setters accept zero and refuse negative values and NaN.
    setChecked(constraint, errorBias, errorBias >= 0.0, "errorBias must be positive.", cpConstraintSetErrorBias);
}
inline void ConstraintSetMaxBias(cpConstraint* constraint, double maxBias) {
    setChecked(constraint, maxBias, maxBias >= 0.0, "maxBias must be positive.", cpConstraintSetMaxBias);
}
inline void ConstraintSetMaxForce(cpConstraint* constraint, double maxForce) {
    setChecked(constraint, maxForce, maxForce >= 0.0, "maxForce must be positive.", cpConstraintSetMaxForce);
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
// F is a parenthesised triple. Example: CP_SHAPED(CP6_JOINT_FIELD_OF, (PinJoint), (Dist, double,
// Dist)) becomes CP6_JOINT_FIELD(PinJoint, Dist, double, Dist), which defines PinJointGetDist and
// PinJointSetDist over the library's cpPinJointGetDist and cpPinJointSetDist.
#define CP6_JOINT_FIELD_OF(F, Joint) CP6_JOINT_CALL(CP6_JOINT_FIELD, Joint, CP_UNPAREN F)
// The old Anchr1 and Anchr2 names map to the library's AnchorA and AnchorB. The groove joint has
// only the second anchor.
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

inline cpConstraint* DampedRotarySpringNew(cpBody* bodyA, cpBody* bodyB, double restAngle, double stiffness, double damping) {
    // The joint constructors pass their arguments straight to the library, with no check made
    // here.
    return cpDampedRotarySpringNew(bodyA, bodyB, restAngle, stiffness, damping);
}
inline cpConstraint* DampedSpringNew(cpBody* bodyA, cpBody* bodyB, cpVect anchorA, cpVect anchorB, double restLength, double stiffness, double damping) {
    return cpDampedSpringNew(bodyA, bodyB, anchorA, anchorB, restLength, stiffness, damping);
}
inline cpConstraint* GearJointNew(cpBody* bodyA, cpBody* bodyB, double phase, double ratio) { return cpGearJointNew(bodyA, bodyB, phase, ratio); }
inline cpConstraint* GrooveJointNew(cpBody* bodyA, cpBody* bodyB, cpVect grooveA, cpVect grooveB, cpVect anchorB) {
    return cpGrooveJointNew(bodyA, bodyB, grooveA, grooveB, anchorB);
}
inline cpConstraint* PinJointNew(cpBody* bodyA, cpBody* bodyB, cpVect anchorA, cpVect anchorB) { return cpPinJointNew(bodyA, bodyB, anchorA, anchorB); }
inline cpConstraint* PivotJointNew(cpBody* bodyA, cpBody* bodyB, cpVect pivot) { return cpPivotJointNew(bodyA, bodyB, pivot); }
inline cpConstraint* PivotJointNew2(cpBody* bodyA, cpBody* bodyB, cpVect anchorA, cpVect anchorB) { return cpPivotJointNew2(bodyA, bodyB, anchorA, anchorB); }
inline cpConstraint* RatchetJointNew(cpBody* bodyA, cpBody* bodyB, double phase, double ratchet) {
    return cpRatchetJointNew(bodyA, bodyB, phase, ratchet);
}
inline cpConstraint* RotaryLimitJointNew(cpBody* bodyA, cpBody* bodyB, double min, double max) {
    return cpRotaryLimitJointNew(bodyA, bodyB, min, max);
}
inline cpConstraint* SimpleMotorNew(cpBody* bodyA, cpBody* bodyB, double rate) { return cpSimpleMotorNew(bodyA, bodyB, rate); }
inline cpConstraint* SlideJointNew(cpBody* bodyA, cpBody* bodyB, cpVect anchorA, cpVect anchorB, double min, double max) {
    return cpSlideJointNew(bodyA, bodyB, anchorA, anchorB, min, max);
}

// ================================================================ spaces
inline bool unlocked(cpSpace* s) {
    // Shared by every add, remove and step wrapper, so each of them is refused with kLocked while
    // the space is locked.
    if (locked(s)) { refuse(kLocked); return false; }
    return true;
}
// Whether a member now in `current` may join the space: the space unlocked,
// the member in no space yet (`again` and `elsewhere` tell which it is in).
inline bool joinable(cpSpace* s, cpSpace* current, const char* again, const char* elsewhere) {
    // The checks run in order: lock, then this space, then another space. Adding a body twice to
    // space S gives `again`, and adding it to S while it is in T gives `elsewhere`.
    if (!unlocked(s)) return false;
    if (current == s) { refuse(again); return false; }
    if (current) { refuse(elsewhere); return false; }
    return true;
}
// Whether a member now in `current` may leave the space.
inline bool leavable(cpSpace* s, cpSpace* current, const char* notAdded) {
    if (!unlocked(s)) return false;
    // Any current space other than s, including none, gets the notAdded message.
    if (current != s) { refuse(notAdded); return false; }
    return true;
}
inline cpBody* SpaceAddBody(cpSpace* space, cpBody* body) {
    if (!joinable(space, body->space, "You have already added this body to this space. You must not add it a second time.",
                  "You have already added this body to another space. You cannot add it to a second."))
        return body;
    cpSpaceAddBody(space, body);
    // The bookkeeping runs only after the library add, and only when every check has passed.
    jsbcp::memberAdded(body, JSB_CP_KIND_BODY, "cpBody");
    return body;
}
inline cpShape* addShape(cpSpace* s, cpShape* sh, const char* rootName) {
    if (!joinable(s, sh->space, "You have already added this shape to this space. You must not add it a second time.",
                  "You have already added this shape to another space. You cannot add it to a second."))
        return sh;
    // The body is checked after joinable, so a shape already in a space gets that message before
    // this one.
    if (!sh->body) { refuse("The shape's body is not defined."); return sh; }
    cpSpaceAddShape(s, sh);
    jsbcp::memberAdded(sh, JSB_CP_KIND_SHAPE, rootName);
    return sh;
}
inline cpShape* SpaceAddShape(cpSpace* space, cpShape* shape) { return addShape(space, shape, "cpShape"); }
// Static shapes take the same path as other shapes and differ only in the root name given to
// memberAdded.
inline cpShape* SpaceAddStaticShape(cpSpace* space, cpShape* shape) { return addShape(space, shape, "cpShape (static)"); }
inline cpConstraint* SpaceAddConstraint(cpSpace* space, cpConstraint* constraint) {
    if (!joinable(space, constraint->space, "You have already added this constraint to this space. You must not add it a second time.",
                  "You have already added this constraint to another space. You cannot add it to a second."))
        return constraint;
    cpSpaceAddConstraint(space, constraint);
    jsbcp::memberAdded(constraint, JSB_CP_KIND_CONSTRAINT, "cpConstraint");
    return constraint;
}
inline void SpaceRemoveBody(cpSpace* space, cpBody* body) {
    if (!unlocked(space)) return;
    // The space's own static body is refused before membership is checked.
    if (body == cpSpaceGetStaticBody(space)) { refuse("Cannot remove the designated static body for the space."); return; }
    if (!leavable(space, body->space, "Cannot remove a body that was not added to the space. (Removed twice maybe?)")) return;
    cpSpaceRemoveBody(space, body);
    jsbcp::memberRemoved(body);
}
inline void SpaceRemoveShape(cpSpace* space, cpShape* shape) {
    if (!leavable(space, shape->space, "Cannot remove a shape that was not added to the space. (Removed twice maybe?)")) return;
    cpSpaceRemoveShape(space, shape);
    jsbcp::memberRemoved(shape);
}
// Removing a static shape goes through the ordinary shape removal.
inline void SpaceRemoveStaticShape(cpSpace* space, cpShape* shape) { SpaceRemoveShape(space, shape); }
inline void SpaceRemoveConstraint(cpSpace* space, cpConstraint* constraint) {
    if (!leavable(space, constraint->space, "Cannot remove a constraint that was not added to the space. (Removed twice maybe?)")) return;
    cpSpaceRemoveConstraint(space, constraint);
    jsbcp::memberRemoved(constraint);
}
void ActivateShapesTouchingShape(cpSpace* s, cpShape* sh);
inline void SpaceActivateShapesTouchingShape(cpSpace* space, cpShape* shape) { ActivateShapesTouchingShape(space, shape); }
inline void SpaceReindexShape(cpSpace* space, cpShape* shape) {
    // The lock is checked before membership, so a locked space refuses even a shape that is not in
    // it.
    if (locked(space)) { refuse(kReindexLocked); return; }
    if (shape->space != space) { refuse("The shape is not in this space."); return; }
    cpSpaceReindexShape(space, shape);
}
// A rogue body (one kept out of every space, moved by the script) has its
// shapes in the space all the same: those are reindexed.
inline void SpaceReindexShapesForBody(cpSpace* space, cpBody* body) {
    if (locked(space)) { refuse(kReindexLocked); return; }
    // A body in no space is treated as rogue, and its shapes are reindexed in the space given.
    if (body->space == nullptr) {
        jsbcp::reindexRogueShapes(space, body);
        return;
    }
    if (body->space != space) { refuse("The body is not in this space."); return; }
    cpSpaceReindexShapesForBody(space, body);
}
inline void SpaceReindexStatic(cpSpace* space) {
    if (locked(space)) { refuse(kReindexLocked); return; }
    cpSpaceReindexStatic(space);
}
// Membership is a pointer comparison with the member's space field.
inline int32_t SpaceContainsBody(cpSpace* space, cpBody* body) { return body->space == space ? 1 : 0; }
inline int32_t SpaceContainsShape(cpSpace* space, cpShape* shape) { return shape->space == space ? 1 : 0; }
inline int32_t SpaceContainsConstraint(cpSpace* space, cpConstraint* constraint) { return constraint->space == space ? 1 : 0; }
// The space must be unlocked and not held by a running call that uses it.
inline bool spaceFreeOk(cpSpace* s) { return unlocked(s) && notHeld(s); }
inline void SpaceDestroy(cpSpace* space) {
    if (!spaceFreeOk(space)) return;
    // The space is emptied first, and its built-in static body is forgotten because that body goes
    // away with the space.
    jsbcp::spaceEmpty(space);
    jsbcp::forgetNative(cpSpaceGetStaticBody(space), JSB_CP_KIND_BODY);
    cpSpaceDestroy(space);
    jsbcp::setDestroyed(space, true);
}
inline void SpaceFree(cpSpace* space) {
    if (jsb_handle_has_owner(space)) { refuse(kOwned); return; }
    if (!spaceFreeOk(space)) return;
    // Read first: a destroyed space has already been emptied, so only the space itself is
    // forgotten and its memory released with cpfree.
    bool destroyed = jsbcp::isDestroyed(space);
    if (!destroyed) {
        jsbcp::spaceEmpty(space);
        jsbcp::forgetNative(cpSpaceGetStaticBody(space), JSB_CP_KIND_BODY);
    }
    jsbcp::forgetNative(space, JSB_CP_KIND_SPACE);
    if (destroyed) cpfree(space);
    else cpSpaceFree(space);
}
inline double SpaceGetCollisionBias(cpSpace* space) { return cpSpaceGetCollisionBias(space); }
inline double SpaceGetCollisionSlop(cpSpace* space) { return cpSpaceGetCollisionSlop(space); }
inline double SpaceGetCurrentTimeStep(cpSpace* space) { return cpSpaceGetCurrentTimeStep(space); }
inline double SpaceGetDamping(cpSpace* space) { return cpSpaceGetDamping(space); }
inline double SpaceGetIdleSpeedThreshold(cpSpace* space) { return cpSpaceGetIdleSpeedThreshold(space); }
inline double SpaceGetSleepTimeThreshold(cpSpace* space) { return cpSpaceGetSleepTimeThreshold(space); }
inline uint32_t SpaceGetCollisionPersistence(cpSpace* space) { return cpSpaceGetCollisionPersistence(space); }
inline int32_t SpaceGetEnableContactGraph(cpSpace* space) { return jsbcp::spaceContactGraph(space); }
inline int32_t SpaceGetIterations(cpSpace* space) { return cpSpaceGetIterations(space); }
// Gives the lock count as it is, so nested locks read as values above 1.
inline int32_t SpaceIsLocked(cpSpace* space) { return static_cast<int32_t>(space->locked); }
inline cpVect SpaceGetGravity(cpSpace* space) { return cpSpaceGetGravity(space); }
inline cpBody* SpaceGetStaticBody(cpSpace* space) { return cpSpaceGetStaticBody(space); }
inline cpSpace* SpaceInit(cpSpace* space) {
    if (!notHeld(space)) return space;
    // Only a space marked destroyed can be initialised, so a space from SpaceNew must go through
    // SpaceDestroy first.
    if (!jsbcp::isDestroyed(space)) { refuse("Cannot initialise a space that is in use. Destroy it first."); return space; }
    // a destroyed space holds nothing any more; the library initialises from
    // the blank memory it would allocate (its old static body would trip it)
    std::memset(static_cast<void*>(space), 0, sizeof(cpSpace));
    cpSpaceInit(space);
    jsbcp::setDestroyed(space, false);
    // Registered after cpSpaceInit, because the static body exists only once the space has been
    // initialised.
    jsbcp::spaceRegisterStatic(space);
    return space;
}
inline cpSpace* SpaceNew() {
    // Like SpaceInit, this registers the built-in static body as soon as the space exists.
    cpSpace* s = cpSpaceNew();
    jsbcp::spaceRegisterStatic(s);
    return s;
}
// Declared here so that it sits among the other space functions; it is defined after its callback
// below.
inline cpShape* SpacePointQueryFirst(cpSpace* space, cpVect point, uint32_t layers, uint32_t group);
inline void SpaceSetCollisionBias(cpSpace* space, double v) { cpSpaceSetCollisionBias(space, v); }
inline void SpaceSetCollisionSlop(cpSpace* space, double v) { cpSpaceSetCollisionSlop(space, v); }
inline void SpaceSetDamping(cpSpace* space, double v) { cpSpaceSetDamping(space, v); }
inline void SpaceSetIdleSpeedThreshold(cpSpace* space, double v) { cpSpaceSetIdleSpeedThreshold(space, v); }
inline void SpaceSetSleepTimeThreshold(cpSpace* space, double v) { cpSpaceSetSleepTimeThreshold(space, v); }
inline void SpaceStep(cpSpace* space, double dt) {
    if (!unlocked(space)) return;
    // Checked after the lock, so a locked space gives kLocked even for a NaN step.
    if (!fin(dt)) { refuse("The time step must be a finite number."); return; }
    jsbcp::SpaceRun run(space);
    if (jsbcp::spaceStep(space, dt)) run.finish();
}
inline void SpaceSetCollisionPersistence(cpSpace* space, uint32_t collisionPersistence) { cpSpaceSetCollisionPersistence(space, collisionPersistence); }
inline void SpaceSetEnableContactGraph(cpSpace* space, int32_t enableContactGraph) { jsbcp::setSpaceContactGraph(space, enableContactGraph); }
inline void SpaceSetIterations(cpSpace* space, int32_t iterations) {
    if (iterations <= 0) { refuse("Iterations must be positive and non-zero."); return; }
    cpSpaceSetIterations(space, iterations);
}
inline void SpaceSetGravity(cpSpace* space, cpVect gravity) { cpSpaceSetGravity(space, gravity); }
// 1 << 20 is 1,048,576 cells.
static const int32_t kMaxSpatialHashCells = 1 << 20;
inline void SpaceUseSpatialHash(cpSpace* space, double dim, int32_t count) {
    if (!unlocked(space)) return;
    // Written so that NaN fails the `dim > 0` test, and infinity fails fin.
    if (!(dim > 0.0) || !fin(dim) || count <= 0) { refuse("The cell size and count must be positive."); return; }
    // The table is allocated at once: a count beyond what any scene needs
    // would only exhaust memory.
    if (count > kMaxSpatialHashCells) { refuse("The cell count is too large."); return; }
    cpSpaceUseSpatialHash(space, dim, count);
}

// The same mapping as ShapeSetLayers: the layers go into both categories and mask.
inline cpShapeFilter layersFilter(uint32_t layers, uint32_t group) {
    cpShapeFilter f;
    f.group = group;
    f.categories = layers;
    f.mask = layers;
    return f;
}
struct FirstPointHit {
    cpShape* shape;
    // The most negative distance seen so far, starting at INFINITY.
    double best;
};
inline void firstPointHit(cpShape* shape, cpVect, cpFloat distance, cpVect, void* data) {
    FirstPointHit* h = static_cast<FirstPointHit*>(data);
    if (shape->sensor) return;  // sensors never answered this query
    // Keeps only hits inside or on the shape and prefers the deepest one. With distances -1 and
    // -3, the shape at -3 wins.
    if (distance <= 0.0 && distance < h->best) {
        h->best = distance;
        h->shape = shape;
    }
}
inline cpShape* SpacePointQueryFirst(cpSpace* space, cpVect point, uint32_t layers, uint32_t group) {
    FirstPointHit h{nullptr, INFINITY};
    jsbcp::SpaceRun run(space);
    // A max distance of 0.0 limits the library's query to shapes that contain or touch the point.
    cpSpacePointQuery(space, point, 0.0, layersFilter(layers, group), firstPointHit, &h);
    run.finish();
    return h.shape;
}

// ================================================================ areas, moments
inline double AreaForCircle(double innerRadius, double outerRadius) { return cpAreaForCircle(innerRadius, outerRadius); }
inline double AreaForSegment(cpVect endA, cpVect endB, double radius) { return cpAreaForSegment(endA, endB, radius); }
inline double MomentForBox(double mass, double width, double height) { return cpMomentForBox(mass, width, height); }
inline double MomentForBox2(double mass, cpBB box) { return cpMomentForBox2(mass, box); }
inline double MomentForCircle(double mass, double innerRadius, double outerRadius, cpVect offset) { return cpMomentForCircle(mass, innerRadius, outerRadius, offset); }
// The segment moment is computed with radius 0.0.
inline double MomentForSegment(double mass, cpVect endA, cpVect endB) { return cpMomentForSegment(mass, endA, endB, 0.0); }

// ================================================================ scalars and vectors
// The library's own functions under the old names (cp prefix dropped).
#define CP6_SAME_AS_LIBRARY(F, ...) static constexpr auto& F = cp##F;
CP_SHAPED(CP6_SAME_AS_LIBRARY, (), fabs, fclamp01, fclamp, flerp, flerpconst, fmax, fmin)
CP_SHAPED(CP6_SAME_AS_LIBRARY, (), vadd, vproject, vrotate, vsub, vunrotate, vclamp, vmult, vcross, vdist, vdistsq)
CP_SHAPED(CP6_SAME_AS_LIBRARY, (), vdot, vforangle, vlength, vlengthsq, vtoangle, vlerp, vlerpconst, vslerp,
          vslerpconst, vneg, vnormalize, vperp, vrperp)
#undef CP6_SAME_AS_LIBRARY
inline int32_t veql(cpVect a, cpVect b) { return cpveql(a, b) ? 1 : 0; }
inline int32_t vnear(cpVect a, cpVect b, double dist) { return cpvnear(a, b, dist) ? 1 : 0; }
// A zero vector gives cpvzero instead of being passed to cpvnormalize; any other vector is
// normalised.
inline cpVect vnormalize_safe(cpVect v) { return (v.x == 0.0 && v.y == 0.0) ? cpvzero : cpvnormalize(v); }

} // namespace cp6
