// The physics classes on `cp`: class records, constructors, finalizers,
// method tables and property accessors.
#include <cstdlib>

#include "js_roots.h"
#include "js_bindings_chipmunk_compat.h"
#include "js_bindings_chipmunk_natives.h"

using namespace jsbcp;

// ============================================================== classes and prototypes
namespace {
// Never destroyed: their destructors would run after the runtime is gone.
JS::Heap<JSObject*>* const g_protos = new JS::Heap<JSObject*>[CP_CLASS_COUNT];
// Stamps, per class index, the roots generation in which g_protos got its prototype. jsb_cp_proto
// compares it with js_roots_generation, so a prototype stored under an earlier generation is never
// returned. Registration also uses it to choose between removing the old root and forgetting the
// old heap pointer.
unsigned g_protoGeneration[CP_CLASS_COUNT];

// Physics objects keep their record in slot 0; slots 1 and 2 keep the script
// objects of the bodies a shape or constraint was made with alive.
const uint32_t kClassFlags = JSCLASS_HAS_RESERVED_SLOTS(3) | JSCLASS_FOREGROUND_FINALIZE;

// The finalizer contract. While a physics native is running (a collection
// inside one of its callbacks or conversions) the native may still be in
// the library's hands: it is freed once no physics native runs any more.
void finalizeOwned(JSObject* obj, void (*freeOwned)(void*)) {
    // An object without a record has no native to release and no record to free, so the finalizer
    // stops at once.
    jsb_c_class_record* rec = jsb_get_c_class_record(obj);
    if (!rec) return;
    // Handle and ownership are copied out first because the record itself is freed at the end,
    // after the native has been dealt with.
    void* h = rec->handle;
    // Only a record flagged exactly JSB_C_FLAG_OWNED may free its native. A borrowed record, such
    // as the shape objects recordShapeGet makes for query records, only loses its record.
    bool owned = rec->flags == JSB_C_FLAG_OWNED;
    // The handle-to-object mapping is removed for every finalized object, owned or not, so lookups
    // by handle stop finding this dying object even when the native lives on.
    jsb_unmap_handle(h, obj);
    // The native is freed only when all of these hold: the class passes a free function
    // (finalizeNothing passes none), the handle is non-null, the handle is still registered as
    // live under any kind, and it has no owner. Failing any one of them leaves the native alone.
    if (owned && freeOwned && h && jsb_handle_is_live(h, JSB_CP_KIND_ANY) && !jsb_handle_has_owner(h)) {
        // While a physics native is running, the free is queued through freeWhenIdle instead of
        // running now, as the contract above requires.
        if (callsRunning()) {
            freeWhenIdle(freeOwned, h);
        } else {
            // finalizeOwned has no JSContext to report to. An AssertionError raised while freeing
            // under the guard is caught and dropped, and the record is still freed below.
            try {
                LibraryGuard guard;
                freeOwned(h);
            } catch (const AssertionError&) {
            }
        }
    }
    // Reached on every path once a record was found, so each finalized object gives back its
    // record exactly once.
    jsb_free_c_class_record(obj);
}

// Frees an owned body. It first takes the body, and every shape and constraint attached to it, out
// of its space, then releases the body itself.
void freeBody(void* p) {
    cpBody* b = static_cast<cpBody*>(p);
    if (stranded(p)) return;  // left to the stranded space: never freed
    // Only a body that is in a space needs its members removed; a body with no space goes straight
    // to the release below.
    if (cpSpace* s = b->space) {
        if (cp6::locked(s)) return;  // cannot leave a running step: leaked
        // its shapes and constraints leave the space with it
        while (b->shapeList) {
            cpShape* sh = b->shapeList;
            cpSpaceRemoveShape(s, sh);
            // memberRemoved is told of each native right after it leaves the space: each shape
            // here, each constraint below, and finally the body.
            memberRemoved(sh);
        }
        // Same pattern for constraints: each removal unlinks the head, so this loop empties the
        // body's constraint list.
        while (b->constraintList) {
            cpConstraint* c = b->constraintList;
            cpSpaceRemoveConstraint(s, c);
            memberRemoved(c);
        }
        // The space's own static body is never passed to cpSpaceRemoveBody, though it still goes
        // through memberRemoved like the others.
        if (s->staticBody != b) cpSpaceRemoveBody(s, b);
        memberRemoved(b);
    }
    // A body already destroyed through destroy() has had its contents released. Only its block
    // goes back, through cpfree, because cpBodyFree would run the destroy step a second time.
    bool destroyed = isDestroyed(b);
    // Drops the body from the native bookkeeping under the body kind before its memory is
    // released.
    forgetNative(b, JSB_CP_KIND_BODY);
    if (destroyed) cpfree(b);
    else cpBodyFree(b);
}
// Frees an owned shape. It leaves its space if it is in one, then is released the same way
// freeBody releases a body.
void freeShape(void* p) {
    cpShape* s = static_cast<cpShape*>(p);
    if (stranded(p)) return;  // left to the stranded space: never freed
    if (s->space) {
        // A shape in a space that is mid-step cannot be removed. It is left in place and not
        // freed, as a body is in the same case.
        if (cp6::locked(s->space)) return;
        cpSpaceRemoveShape(s->space, s);
    }
    // Same rule as for bodies: a shape already destroyed goes back through cpfree alone, since
    // cpShapeFree would destroy it again.
    bool destroyed = isDestroyed(s);
    forgetNative(s, JSB_CP_KIND_SHAPE);
    if (destroyed) cpfree(s);
    else cpShapeFree(s);
}
// Frees an owned constraint. It is removed from its space first; if that space is locked, nothing
// is freed.
void freeConstraint(void* p) {
    cpConstraint* c = static_cast<cpConstraint*>(p);
    if (stranded(p)) return;  // left to the stranded space: never freed
    if (c->space) {
        if (cp6::locked(c->space)) return;
        cpSpaceRemoveConstraint(c->space, c);
    }
    forgetNative(c, JSB_CP_KIND_CONSTRAINT);
    cpConstraintFree(c);
}
// Frees a query-info record. Its handle is unregistered first so it no longer counts as live, then
// the block goes back through free, matching the calloc that the shape query natives below use.
void freeRecord(void* p) {
    jsb_handle_unregister(p);
    free(p);
}

// finalizeNothing passes no free function. Base, Arbiter and SplittingPlane objects only lose
// their record and mapping; their natives are never freed from here.
void finalizeNothing(JS::GCContext*, JSObject* obj) { finalizeOwned(obj, nullptr); }
// Each of these binds finalizeOwned to the free function for its kind; the JSClassOps tables below
// choose which one a class gets.
void finalizeBody(JS::GCContext*, JSObject* obj) { finalizeOwned(obj, freeBody); }
void finalizeShape(JS::GCContext*, JSObject* obj) { finalizeOwned(obj, freeShape); }
void finalizeConstraint(JS::GCContext*, JSObject* obj) { finalizeOwned(obj, freeConstraint); }
void finalizeQueryRecord(JS::GCContext*, JSObject* obj) { finalizeOwned(obj, freeRecord); }

// Every ops table except the space's sets only the finalize hook; all other hooks stay null.
const JSClassOps kNothingOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeNothing, nullptr, nullptr, nullptr};
const JSClassOps kBodyOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeBody, nullptr, nullptr, nullptr};
const JSClassOps kShapeOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeShape, nullptr, nullptr, nullptr};
const JSClassOps kConstraintOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeConstraint, nullptr, nullptr, nullptr};
// Space objects finalize through JSB_cpSpace_onFinalize instead of finalizeOwned. They are the
// only class with a trace hook, JSB_cpSpace_trace.
const JSClassOps kSpaceOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, JSB_cpSpace_onFinalize, nullptr, nullptr, JSB_cpSpace_trace};
// Query-info records finalize through freeRecord, since they are plain allocated blocks and not
// library objects.
const JSClassOps kRecordOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeQueryRecord, nullptr, nullptr, nullptr};

// Indexed by the CP_CLASS_ constants. The order here must match that enumeration, kClassKinds and
// the index fields of kDefs, since every lookup goes by index.
const JSClass kClasses[CP_CLASS_COUNT] = {
    {"Base", kClassFlags, &kNothingOps},
    {"Constraint", kClassFlags, &kConstraintOps},
    {"GrooveJoint", kClassFlags, &kConstraintOps},
    {"SimpleMotor", kClassFlags, &kConstraintOps},
    {"PivotJoint", kClassFlags, &kConstraintOps},
    {"PinJoint", kClassFlags, &kConstraintOps},
    {"SlideJoint", kClassFlags, &kConstraintOps},
    {"GearJoint", kClassFlags, &kConstraintOps},
    {"DampedRotarySpring", kClassFlags, &kConstraintOps},
    {"DampedSpring", kClassFlags, &kConstraintOps},
    {"RatchetJoint", kClassFlags, &kConstraintOps},
    {"RotaryLimitJoint", kClassFlags, &kConstraintOps},
    {"Arbiter", kClassFlags, &kNothingOps},
    {"Space", kClassFlags, &kSpaceOps},
    {"Body", kClassFlags, &kBodyOps},
    {"Shape", kClassFlags, &kShapeOps},
    {"CircleShape", kClassFlags, &kShapeOps},
    {"SegmentShape", kClassFlags, &kShapeOps},
    {"PolyShape", kClassFlags, &kShapeOps},
    {"SegmentQueryInfo", kClassFlags, &kRecordOps},
    {"NearestPointQueryInfo", kClassFlags, &kRecordOps},
    {"SplittingPlane", kClassFlags, &kNothingOps},
};
// The native kind of each class, in the same order as kClasses. jsb_cp_register_classes registers
// each class with its kind, e.g. every joint class with JSB_CP_KIND_CONSTRAINT and every shape
// class with JSB_CP_KIND_SHAPE.
const uint32_t kClassKinds[CP_CLASS_COUNT] = {
    JSB_CP_KIND_ANY, JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_CONSTRAINT,
    JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_CONSTRAINT,
    JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_CONSTRAINT, JSB_CP_KIND_ARBITER, JSB_CP_KIND_SPACE,
    JSB_CP_KIND_BODY, JSB_CP_KIND_SHAPE, JSB_CP_KIND_SHAPE, JSB_CP_KIND_SHAPE, JSB_CP_KIND_SHAPE,
    JSB_CP_KIND_SEGMENT_QUERY, JSB_CP_KIND_POINT_QUERY, JSB_CP_KIND_SPLITTING_PLANE,
};
} // namespace

// No range check is made: index must be one of the CP_CLASS_ values.
const JSClass* jsb_cp_class(int index) { return &kClasses[index]; }
JSObject* jsb_cp_proto(int index) {
    // A prototype stored under an earlier roots generation is reported as absent (null) rather
    // than handed out.
    if (g_protoGeneration[index] != js_roots_generation()) return nullptr;
    return g_protos[index];
}
// When the prototype is absent, the object is made with a null prototype. It then has none of the
// class's methods, though its class is still the right one.
JSObject* jsb_cp_new_object(JSContext* cx, int index) {
    JS::RootedObject proto(cx, jsb_cp_proto(index));
    return JS_NewObjectWithGivenProto(cx, jsb_cp_class(index), proto);
}
namespace {
// What an owned native costs besides its own block: the object's record,
// its id in both id tables and its entry in the handle -> object table,
// each a node of its own with the allocator's header.
const size_t kRegistryBytes = 320;
// A space takes about 7 KB when made and two 32 KB blocks of index nodes
// and contacts with its first shape; spaces are few, so the whole is told.
const size_t kSpaceBytes = 72 * 1024;
// The largest joint (a groove joint) with its header.
const size_t kConstraintBytes = sizeof(cpGrooveJoint) + 16;

// The native memory an owned native stands for, as the collector is told.
size_t ownedNativeBytes(void* native, uint32_t kind) {
    // Picks an estimate by kind; only poly shapes vary with the native's contents.
    switch (kind) {
    case JSB_CP_KIND_SPACE:
        // A space is always told at the same fixed size, however many members it holds.
        return kSpaceBytes;
    case JSB_CP_KIND_BODY:
        return sizeof(cpBody) + kRegistryBytes;
    // Shapes are sized by their class's type: circles and segments by their struct size, and any
    // other type as a poly shape.
    case JSB_CP_KIND_SHAPE: {
        const cpShape* shape = static_cast<const cpShape*>(native);
        switch (shape->klass->type) {
        case CP_CIRCLE_SHAPE:
            return sizeof(cpCircleShape) + kRegistryBytes;
        case CP_SEGMENT_SHAPE:
            return sizeof(cpSegmentShape) + kRegistryBytes;
        default: {
            // planes beyond the inline ones are a block of their own
            int count = cpPolyShapeGetCount(const_cast<cpShape*>(shape));
            // Only counts above CP_POLY_SHAPE_INLINE_ALLOC add an outside block, of two planes per
            // vertex. A count n above that limit adds 2·n·sizeof(cpSplittingPlane) bytes; at or
            // below it the planes add nothing.
            size_t planes = count > CP_POLY_SHAPE_INLINE_ALLOC ? 2 * size_t(count) * sizeof(cpSplittingPlane) : 0;
            return sizeof(cpPolyShape) + planes + kRegistryBytes;
        }
        }
    }
    // Every joint type is counted at the groove-joint size, the largest, so no constraint is
    // under-told.
    case JSB_CP_KIND_CONSTRAINT:
        return kConstraintBytes + kRegistryBytes;
    case JSB_CP_KIND_SEGMENT_QUERY:
        return sizeof(cpSegmentQueryInfo) + kRegistryBytes;
    case JSB_CP_KIND_POINT_QUERY:
        return sizeof(cpPointQueryInfo) + kRegistryBytes;
    // Arbiters, splitting planes and any other kind are counted at the registry overhead alone.
    default:
        return kRegistryBytes;
    }
}
} // namespace

// Registers the handle under its kind first, then gives the object its record and maps the handle
// back to the object. After this call the native is live, and the object and the native can each
// be found from the other.
void jsb_cp_adopt(JSObject* obj, void* native, uint32_t kind, uint32_t flags) {
    jsb_handle_register(native, kind);
    jsb_set_c_class_record(obj, native, flags);
    jsb_map_handle_to_object(obj, native);
    // The object frees the native when it is finalized: the collector must
    // see what that frees to collect in time.
    if (flags == JSB_C_FLAG_OWNED && native) jsb_c_class_record_tell_memory(obj, ownedNativeBytes(native, kind));
}
// Class pointers that other binding code uses to create or recognise body, space, shape and
// arbiter objects.
const JSClass* JSB_cpBody_jsclass = &kClasses[CP_CLASS_Body];
const JSClass* JSB_cpSpace_jsclass = &kClasses[CP_CLASS_Space];
const JSClass* JSB_cpShape_jsclass = &kClasses[CP_CLASS_Shape];
const JSClass* JSB_cpArbiter_jsclass = &kClasses[CP_CLASS_Arbiter];

// ============================================================== constructors
namespace {
// Makes the object of a constructor, converts, creates the native and gives
// the object an owned record (slots 1 and 2 keep the bodies' objects).
template <typename R, typename... AK>
bool construct(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, int classIndex, uint32_t kind,
               R* (*make)(typename AK::T...)) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The argument count must equal the number of converters exactly; a groove joint, for one,
    // takes five: two bodies and three vectors.
    if (argc != sizeof...(AK)) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    // The object is made before the arguments are converted, but its failure is checked only after
    // conversion. A bad argument is therefore reported as such even when allocation also failed.
    JS::RootedObject obj(cx, jsb_cp_new_object(cx, classIndex));
    std::tuple<typename AK::T...> vals{};
    // convertAll fills the tuple from argument 0 onward; a failed conversion fails the call before
    // any native is created.
    if (!convertAll<AK...>(cx, args, 0, vals)) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    if (!obj) return false;
    R* native = nullptr;
    // A refusal left over from earlier is taken and discarded here, so the check after the call
    // sees only what make itself raised.
    takeRefusal();
    try {
        LibraryGuard guard;
        // std::apply passes the converted values to make as its arguments, in the order of the
        // converter list.
        native = std::apply(make, vals);
    } catch (const AssertionError& e) {
        return JSBCP_FAIL(cx, fn, e.what());
    }
    // A refusal raised during creation fails the call with the refusal's own text.
    if (const char* r = takeRefusal()) return JSBCP_FAIL(cx, fn, r);
    // A null native with neither a refusal nor an assertion is reported as an allocation failure.
    if (!native) return JSBCP_FAIL(cx, fn, "Error allocating memory");
    // From here the object owns the native, so finalizing the object frees the native through its
    // class's finalizer.
    jsb_cp_adopt(obj, native, kind, JSB_C_FLAG_OWNED);
    // body objects given as the first arguments stay alive with this one
    unsigned slot = 1;
    // Leading arguments that are body objects go into slots 1 and 2, stopping at the first
    // argument that is not one. A pivot joint made with (bodyA, bodyB, point) fills both slots, a
    // circle shape made with (body, radius, offset) fills only slot 1, and a space fills none.
    for (unsigned i = 0; i < argc && slot < 3; i++) {
        if (!args[i].isObject()) break;
        jsb_c_class_record* rec = jsb_get_c_class_record(&args[i].toObject());
        // A record of any other kind, such as a shape object in first place, also ends the scan.
        if (!rec || rec->kind != JSB_CP_KIND_BODY) break;
        JS::SetReservedSlot(obj, slot++, args[i]);
    }
    args.rval().setObject(*obj);
    return true;
}

// For classes that cannot be made from script, every call fails: with the arity message when
// arguments were given, and with "No constructor" otherwise.
bool noConstructor(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn) {
    if (argc != 0) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    return JSBCP_FAIL(cx, fn, "No constructor");
}

// Argument converters that turn a script object into its body, shape or constraint native.
typedef KO<cpBody> OBody;
typedef KO<cpShape> OShape;
typedef KO<cpConstraint> OCon;
} // namespace

static bool JSB_cpConstraint_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return noConstructor(cx, argc, vp, "JSB_cpConstraint_constructor");
}
static bool JSB_cpShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return noConstructor(cx, argc, vp, "JSB_cpShape_constructor");
}
static bool JSB_cpArbiter_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return noConstructor(cx, argc, vp, "JSB_cpArbiter_constructor");
}

namespace {
// Zero-argument wrapper, so construct<cpSpace> can take it with an empty converter list.
cpSpace* newSpace() { return cp6::SpaceNew(); }
} // namespace

static bool JSB_cpSpace_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpSpace>(cx, argc, vp, "JSB_cpSpace_constructor", CP_CLASS_Space, JSB_CP_KIND_SPACE, &newSpace);
}
static bool JSB_cpGrooveJoint_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KVect, KVect, KVect>(cx, argc, vp, "JSB_cpGrooveJoint_constructor",
        CP_CLASS_GrooveJoint, JSB_CP_KIND_CONSTRAINT, &cp6::GrooveJointNew);
}
static bool JSB_cpSimpleMotor_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KNum>(cx, argc, vp, "JSB_cpSimpleMotor_constructor",
        CP_CLASS_SimpleMotor, JSB_CP_KIND_CONSTRAINT, &cp6::SimpleMotorNew);
}
static bool JSB_cpPivotJoint_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Four arguments select the two-anchor form. Any other count goes to the one-anchor form,
    // which accepts only three, so five arguments, for example, fail there with the arity message.
    if (argc == 4)
        return construct<cpConstraint, OBody, OBody, KVect, KVect>(cx, argc, vp, "JSB_cpPivotJoint_constructor",
            CP_CLASS_PivotJoint, JSB_CP_KIND_CONSTRAINT, &cp6::PivotJointNew2);
    return construct<cpConstraint, OBody, OBody, KVect>(cx, argc, vp, "JSB_cpPivotJoint_constructor",
        CP_CLASS_PivotJoint, JSB_CP_KIND_CONSTRAINT, &cp6::PivotJointNew);
}
static bool JSB_cpPinJoint_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KVect, KVect>(cx, argc, vp, "JSB_cpPinJoint_constructor",
        CP_CLASS_PinJoint, JSB_CP_KIND_CONSTRAINT, &cp6::PinJointNew);
}
static bool JSB_cpSlideJoint_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KVect, KVect, KNum, KNum>(cx, argc, vp,
        "JSB_cpSlideJoint_constructor", CP_CLASS_SlideJoint, JSB_CP_KIND_CONSTRAINT, &cp6::SlideJointNew);
}
static bool JSB_cpGearJoint_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KNum, KNum>(cx, argc, vp, "JSB_cpGearJoint_constructor",
        CP_CLASS_GearJoint, JSB_CP_KIND_CONSTRAINT, &cp6::GearJointNew);
}
static bool JSB_cpDampedRotarySpring_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KNum, KNum, KNum>(cx, argc, vp,
        "JSB_cpDampedRotarySpring_constructor", CP_CLASS_DampedRotarySpring, JSB_CP_KIND_CONSTRAINT,
        &cp6::DampedRotarySpringNew);
}
static bool JSB_cpDampedSpring_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KVect, KVect, KNum, KNum, KNum>(cx, argc, vp,
        "JSB_cpDampedSpring_constructor", CP_CLASS_DampedSpring, JSB_CP_KIND_CONSTRAINT, &cp6::DampedSpringNew);
}
static bool JSB_cpRatchetJoint_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KNum, KNum>(cx, argc, vp, "JSB_cpRatchetJoint_constructor",
        CP_CLASS_RatchetJoint, JSB_CP_KIND_CONSTRAINT, &cp6::RatchetJointNew);
}
static bool JSB_cpRotaryLimitJoint_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpConstraint, OBody, OBody, KNum, KNum>(cx, argc, vp, "JSB_cpRotaryLimitJoint_constructor",
        CP_CLASS_RotaryLimitJoint, JSB_CP_KIND_CONSTRAINT, &cp6::RotaryLimitJointNew);
}
static bool JSB_cpCircleShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpShape, OBody, KNum, KVect>(cx, argc, vp, "JSB_cpCircleShape_constructor",
        CP_CLASS_CircleShape, JSB_CP_KIND_SHAPE, &cp6::CircleShapeNew);
}
static bool JSB_cpSegmentShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return construct<cpShape, OBody, KVect, KVect, KNum>(cx, argc, vp, "JSB_cpSegmentShape_constructor",
        CP_CLASS_SegmentShape, JSB_CP_KIND_SHAPE, &cp6::SegmentShapeNew);
}

// ============================================================== methods
namespace {
// Result converter: a null native pointer becomes script null, and any other pointer becomes the
// object for that native under class C.
template <int C, typename P>
struct RONull {
    typedef P* T;
    static bool set(JSContext* cx, JS::MutableHandleValue rv, T v) {
        if (!v) rv.setNull();
        else rv.set(jsb_cp_object_for_native(cx, v, C));
        return true;
    }
};
// Result converters that return a space, body or shape native as its script object; the shape one
// maps null to null.
typedef RO<CP_CLASS_Space, cpSpace> OSpaceR;
typedef RO<CP_CLASS_Body, cpBody> OBodyR;
typedef RONull<CP_CLASS_Shape, cpShape> ROShapeOrNull;
// Plain function around shapeActive, so callMethod can take its address.
bool ShapeActive(cpShape* s) { return shapeActive(s); }
} // namespace

// Defines the native JSB_cp<Cls>_<method>. It hands callMethod the this-type P, the result
// converter R, the argument converters and the allowDestroyed flag.
#define CPM_(Cls, P, method, Fn, allowDestroyed, R, ...)                                             \
    static bool JSB_cp##Cls##_##method(JSContext* cx, unsigned argc, JS::Value* vp) {               \
        return callMethod<P, R, ##__VA_ARGS__>(cx, argc, vp, "JSB_cp" #Cls "_" #method, &Fn, allowDestroyed); \
    }
// Same as CPM_, with destroyed natives always refused.
#define CPM_DEF(Cls, P, method, Fn, R, ...) CPM_(Cls, P, method, cp6::Fn, false, R, ##__VA_ARGS__)
// A method-table entry whose declared length is the library function's parameter count less one,
// the first parameter being the this native.
#define CPM_FN(Cls, P, method, Fn, R, ...) JS_FN(#method, JSB_cp##Cls##_##method, arity(&cp6::Fn) - 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),

namespace {
// Counts a function pointer's parameters at compile time. BodyApplyForce, taking a body and two
// vectors, gives 3, so its entry gets length 2.
template <typename R, typename... A>
constexpr unsigned arity(R (*)(A...)) { return sizeof...(A); }
}

// ---- cp.Body
#define BODY_METHODS(X)                                                          \
    X(Body, cpBody, activate, BodyActivate, RVoid)                               \
    X(Body, cpBody, activateStatic, BodyActivateStatic, RVoid, OShape)           \
    X(Body, cpBody, applyForce, BodyApplyForce, RVoid, KVect, KVect)             \
    X(Body, cpBody, applyImpulse, BodyApplyImpulse, RVoid, KVect, KVect)         \
    X(Body, cpBody, destroy, BodyDestroy, RVoid)                                 \
    X(Body, cpBody, getAngVel, BodyGetAngVel, RNum)                              \
    X(Body, cpBody, getAngVelLimit, BodyGetAngVelLimit, RNum)                    \
    X(Body, cpBody, getAngle, BodyGetAngle, RNum)                                \
    X(Body, cpBody, getForce, BodyGetForce, RVect)                               \
    X(Body, cpBody, getMass, BodyGetMass, RNum)                                  \
    X(Body, cpBody, getMoment, BodyGetMoment, RNum)                              \
    X(Body, cpBody, getPos, BodyGetPos, RVect)                                   \
    X(Body, cpBody, getRot, BodyGetRot, RVect)                                   \
    X(Body, cpBody, getSpace, BodyGetSpace, OSpaceR)                             \
    X(Body, cpBody, getTorque, BodyGetTorque, RNum)                              \
    X(Body, cpBody, getVel, BodyGetVel, RVect)                                   \
    X(Body, cpBody, getVelAtLocalPoint, BodyGetVelAtLocalPoint, RVect, KVect)    \
    X(Body, cpBody, getVelAtWorldPoint, BodyGetVelAtWorldPoint, RVect, KVect)    \
    X(Body, cpBody, getVelLimit, BodyGetVelLimit, RNum)                          \
    X(Body, cpBody, init, BodyInit, OBodyR, KNum, KNum)                          \
    X(Body, cpBody, initStatic, BodyInitStatic, OBodyR)                          \
    X(Body, cpBody, isRogue, BodyIsRogue, RInt)                                  \
    X(Body, cpBody, isSleeping, BodyIsSleeping, RInt)                            \
    X(Body, cpBody, isStatic, BodyIsStatic, RInt)                                \
    X(Body, cpBody, kineticEnergy, BodyKineticEnergy, RNum)                      \
    X(Body, cpBody, local2World, BodyLocal2World, RVect, KVect)                  \
    X(Body, cpBody, resetForces, BodyResetForces, RVoid)                         \
    X(Body, cpBody, setAngVel, BodySetAngVel, RVoid, KNum)                       \
    X(Body, cpBody, setAngVelLimit, BodySetAngVelLimit, RVoid, KNum)             \
    X(Body, cpBody, setAngle, BodySetAngle, RVoid, KNum)                         \
    X(Body, cpBody, setForce, BodySetForce, RVoid, KVect)                        \
    X(Body, cpBody, setMass, BodySetMass, RVoid, KNum)                           \
    X(Body, cpBody, setMoment, BodySetMoment, RVoid, KNum)                       \
    X(Body, cpBody, setPos, BodySetPos, RVoid, KVect)                            \
    X(Body, cpBody, setTorque, BodySetTorque, RVoid, KNum)                       \
    X(Body, cpBody, setVel, BodySetVel, RVoid, KVect)                            \
    X(Body, cpBody, setVelLimit, BodySetVelLimit, RVoid, KNum)                   \
    X(Body, cpBody, sleep, BodySleep, RVoid)                                     \
    X(Body, cpBody, sleepWithGroup, BodySleepWithGroup, RVoid, OBody)            \
    X(Body, cpBody, updatePosition, BodyUpdatePosition, RVoid, KNum)             \
    X(Body, cpBody, updateVelocity, BodyUpdateVelocity, RVoid, KVect, KNum, KNum) \
    X(Body, cpBody, world2Local, BodyWorld2Local, RVect, KVect)

// ---- cp.Shape and kinds
#define SHAPE_METHODS(X)                                                         \
    X(Shape, cpShape, cacheBB, ShapeCacheBB, RBB)                                \
    X(Shape, cpShape, destroy, ShapeDestroy, RVoid)                              \
    X(Shape, cpShape, getBB, ShapeGetBB, RBB)                                    \
    X(Shape, cpShape, getBody, ShapeGetBody, OBodyR)                             \
    X(Shape, cpShape, getCollisionType, ShapeGetCollisionType, RUint32)          \
    X(Shape, cpShape, getElasticity, ShapeGetElasticity, RNum)                   \
    X(Shape, cpShape, getFriction, ShapeGetFriction, RNum)                       \
    X(Shape, cpShape, getGroup, ShapeGetGroup, RUint32)                          \
    X(Shape, cpShape, getLayers, ShapeGetLayers, RUint32)                        \
    X(Shape, cpShape, getSensor, ShapeGetSensor, RInt)                           \
    X(Shape, cpShape, getSpace, ShapeGetSpace, OSpaceR)                          \
    X(Shape, cpShape, getSurfaceVelocity, ShapeGetSurfaceVelocity, RVect)        \
    X(Shape, cpShape, pointQuery, ShapePointQuery, RInt, KVect)                  \
    X(Shape, cpShape, setBody, ShapeSetBody, RVoid, OBody)                       \
    X(Shape, cpShape, setCollisionType, ShapeSetCollisionType, RVoid, KUint)     \
    X(Shape, cpShape, setElasticity, ShapeSetElasticity, RVoid, KNum)            \
    X(Shape, cpShape, setFriction, ShapeSetFriction, RVoid, KNum)                \
    X(Shape, cpShape, setGroup, ShapeSetGroup, RVoid, KUint)                     \
    X(Shape, cpShape, setLayers, ShapeSetLayers, RVoid, KUint32)                 \
    X(Shape, cpShape, setSensor, ShapeSetSensor, RVoid, KInt32)                  \
    X(Shape, cpShape, setSurfaceVelocity, ShapeSetSurfaceVelocity, RVoid, KVect) \
    X(Shape, cpShape, update, ShapeUpdate, RBB, KVect, KVect)
// Each row of these lists gives the script class, the native type of this, the method name, the
// cp6 function, the result converter, then one converter per argument. The lists are expanded
// twice: once into natives and once into table entries.
#define CIRCLE_METHODS(X)                                                        \
    X(CircleShape, cpShape, getOffset, CircleShapeGetOffset, RVect)              \
    X(CircleShape, cpShape, getRadius, CircleShapeGetRadius, RNum)
#define SEGMENT_METHODS(X)                                                       \
    X(SegmentShape, cpShape, getA, SegmentShapeGetA, RVect)                      \
    X(SegmentShape, cpShape, getB, SegmentShapeGetB, RVect)                      \
    X(SegmentShape, cpShape, getNormal, SegmentShapeGetNormal, RVect)            \
    X(SegmentShape, cpShape, getRadius, SegmentShapeGetRadius, RNum)             \
    X(SegmentShape, cpShape, setNeighbors, SegmentShapeSetNeighbors, RVoid, KVect, KVect)
#define POLY_METHODS(X)                                                          \
    X(PolyShape, cpShape, getNumVerts, PolyShapeGetNumVerts, RInt)               \
    X(PolyShape, cpShape, getVert, PolyShapeGetVert, RVect, KInt32)

// ---- cp.Constraint and joints
#define CONSTRAINT_METHODS(X)                                                    \
    X(Constraint, cpConstraint, activateBodies, ConstraintActivateBodies, RVoid) \
    X(Constraint, cpConstraint, destroy, ConstraintDestroy, RVoid)               \
    X(Constraint, cpConstraint, getA, ConstraintGetA, OBodyR)                    \
    X(Constraint, cpConstraint, getB, ConstraintGetB, OBodyR)                    \
    X(Constraint, cpConstraint, getErrorBias, ConstraintGetErrorBias, RNum)      \
    X(Constraint, cpConstraint, getImpulse, ConstraintGetImpulse, RNum)          \
    X(Constraint, cpConstraint, getMaxBias, ConstraintGetMaxBias, RNum)          \
    X(Constraint, cpConstraint, getMaxForce, ConstraintGetMaxForce, RNum)        \
    X(Constraint, cpConstraint, getSpace, ConstraintGetSpace, OSpaceR)           \
    X(Constraint, cpConstraint, setErrorBias, ConstraintSetErrorBias, RVoid, KNum) \
    X(Constraint, cpConstraint, setMaxBias, ConstraintSetMaxBias, RVoid, KNum)   \
    X(Constraint, cpConstraint, setMaxForce, ConstraintSetMaxForce, RVoid, KNum)
// Builds a joint row from a field name: JOINT_GET(X, PinJoint, Dist, RNum) becomes X(PinJoint,
// cpConstraint, getDist, PinJointGetDist, RNum). Every joint's this type is cpConstraint, so any
// constraint object passes the this check.
#define JOINT_GET(X, J, F, R) X(J, cpConstraint, get##F, J##Get##F, R)
// The setter form returns nothing and takes one argument through converter A.
#define JOINT_SET(X, J, F, A) X(J, cpConstraint, set##F, J##Set##F, RVoid, A)
#define GROOVE_METHODS(X)                                                        \
    JOINT_GET(X, GrooveJoint, Anchr2, RVect) JOINT_GET(X, GrooveJoint, GrooveA, RVect)           \
    JOINT_GET(X, GrooveJoint, GrooveB, RVect) JOINT_SET(X, GrooveJoint, Anchr2, KVect)           \
    JOINT_SET(X, GrooveJoint, GrooveA, KVect) JOINT_SET(X, GrooveJoint, GrooveB, KVect)
#define MOTOR_METHODS(X) JOINT_GET(X, SimpleMotor, Rate, RNum) JOINT_SET(X, SimpleMotor, Rate, KNum)
#define PIVOT_METHODS(X)                                                         \
    JOINT_GET(X, PivotJoint, Anchr1, RVect) JOINT_GET(X, PivotJoint, Anchr2, RVect)              \
    JOINT_SET(X, PivotJoint, Anchr1, KVect) JOINT_SET(X, PivotJoint, Anchr2, KVect)
#define PIN_METHODS(X)                                                           \
    JOINT_GET(X, PinJoint, Anchr1, RVect) JOINT_GET(X, PinJoint, Anchr2, RVect)                  \
    JOINT_GET(X, PinJoint, Dist, RNum) JOINT_SET(X, PinJoint, Anchr1, KVect)                     \
    JOINT_SET(X, PinJoint, Anchr2, KVect) JOINT_SET(X, PinJoint, Dist, KNum)
#define SLIDE_METHODS(X)                                                         \
    JOINT_GET(X, SlideJoint, Anchr1, RVect) JOINT_GET(X, SlideJoint, Anchr2, RVect)              \
    JOINT_GET(X, SlideJoint, Max, RNum) JOINT_GET(X, SlideJoint, Min, RNum)                      \
    JOINT_SET(X, SlideJoint, Anchr1, KVect) JOINT_SET(X, SlideJoint, Anchr2, KVect)              \
    JOINT_SET(X, SlideJoint, Max, KNum) JOINT_SET(X, SlideJoint, Min, KNum)
#define GEAR_METHODS(X)                                                          \
    JOINT_GET(X, GearJoint, Phase, RNum) JOINT_GET(X, GearJoint, Ratio, RNum)                    \
    JOINT_SET(X, GearJoint, Phase, KNum) JOINT_SET(X, GearJoint, Ratio, KNum)
#define ROTSPRING_METHODS(X)                                                     \
    JOINT_GET(X, DampedRotarySpring, Damping, RNum) JOINT_GET(X, DampedRotarySpring, RestAngle, RNum) \
    JOINT_GET(X, DampedRotarySpring, Stiffness, RNum) JOINT_SET(X, DampedRotarySpring, Damping, KNum)  \
    JOINT_SET(X, DampedRotarySpring, RestAngle, KNum) JOINT_SET(X, DampedRotarySpring, Stiffness, KNum)
#define SPRING_METHODS(X)                                                        \
    JOINT_GET(X, DampedSpring, Anchr1, RVect) JOINT_GET(X, DampedSpring, Anchr2, RVect)          \
    JOINT_GET(X, DampedSpring, Damping, RNum) JOINT_GET(X, DampedSpring, RestLength, RNum)       \
    JOINT_GET(X, DampedSpring, Stiffness, RNum) JOINT_SET(X, DampedSpring, Anchr1, KVect)        \
    JOINT_SET(X, DampedSpring, Anchr2, KVect) JOINT_SET(X, DampedSpring, Damping, KNum)          \
    JOINT_SET(X, DampedSpring, RestLength, KNum) JOINT_SET(X, DampedSpring, Stiffness, KNum)
#define RATCHET_METHODS(X)                                                       \
    JOINT_GET(X, RatchetJoint, Angle, RNum) JOINT_GET(X, RatchetJoint, Phase, RNum)              \
    JOINT_GET(X, RatchetJoint, Ratchet, RNum) JOINT_SET(X, RatchetJoint, Angle, KNum)            \
    JOINT_SET(X, RatchetJoint, Phase, KNum) JOINT_SET(X, RatchetJoint, Ratchet, KNum)
#define ROTLIMIT_METHODS(X)                                                      \
    JOINT_GET(X, RotaryLimitJoint, Max, RNum) JOINT_GET(X, RotaryLimitJoint, Min, RNum)          \
    JOINT_SET(X, RotaryLimitJoint, Max, KNum) JOINT_SET(X, RotaryLimitJoint, Min, KNum)

// ---- cp.Space and cp.Arbiter
#define SPACE_METHODS(X)                                                         \
    X(Space, cpSpace, activateShapesTouchingShape, SpaceActivateShapesTouchingShape, RVoid, OShape) \
    X(Space, cpSpace, containsBody, SpaceContainsBody, RInt, OBody)              \
    X(Space, cpSpace, containsConstraint, SpaceContainsConstraint, RInt, OCon)   \
    X(Space, cpSpace, containsShape, SpaceContainsShape, RInt, OShape)           \
    X(Space, cpSpace, destroy, SpaceDestroy, RVoid)                              \
    X(Space, cpSpace, getCollisionBias, SpaceGetCollisionBias, RNum)             \
    X(Space, cpSpace, getCollisionPersistence, SpaceGetCollisionPersistence, RUint32) \
    X(Space, cpSpace, getCollisionSlop, SpaceGetCollisionSlop, RNum)             \
    X(Space, cpSpace, getCurrentTimeStep, SpaceGetCurrentTimeStep, RNum)         \
    X(Space, cpSpace, getDamping, SpaceGetDamping, RNum)                         \
    X(Space, cpSpace, getEnableContactGraph, SpaceGetEnableContactGraph, RInt)   \
    X(Space, cpSpace, getGravity, SpaceGetGravity, RVect)                        \
    X(Space, cpSpace, getIdleSpeedThreshold, SpaceGetIdleSpeedThreshold, RNum)   \
    X(Space, cpSpace, getIterations, SpaceGetIterations, RInt)                   \
    X(Space, cpSpace, getSleepTimeThreshold, SpaceGetSleepTimeThreshold, RNum)   \
    X(Space, cpSpace, getStaticBody, SpaceGetStaticBody, OBodyR)                 \
    X(Space, cpSpace, init, SpaceInit, OSpaceR)                                  \
    X(Space, cpSpace, isLocked, SpaceIsLocked, RInt)                             \
    X(Space, cpSpace, pointQueryFirst, SpacePointQueryFirst, ROShapeOrNull, KVect, KUint32, KUint) \
    X(Space, cpSpace, reindexShape, SpaceReindexShape, RVoid, OShape)            \
    X(Space, cpSpace, reindexShapesForBody, SpaceReindexShapesForBody, RVoid, OBody) \
    X(Space, cpSpace, reindexStatic, SpaceReindexStatic, RVoid)                  \
    X(Space, cpSpace, setCollisionBias, SpaceSetCollisionBias, RVoid, KNum)      \
    X(Space, cpSpace, setCollisionPersistence, SpaceSetCollisionPersistence, RVoid, KUint32) \
    X(Space, cpSpace, setCollisionSlop, SpaceSetCollisionSlop, RVoid, KNum)      \
    X(Space, cpSpace, setDamping, SpaceSetDamping, RVoid, KNum)                  \
    X(Space, cpSpace, setEnableContactGraph, SpaceSetEnableContactGraph, RVoid, KInt32) \
    X(Space, cpSpace, setGravity, SpaceSetGravity, RVoid, KVect)                 \
    X(Space, cpSpace, setIdleSpeedThreshold, SpaceSetIdleSpeedThreshold, RVoid, KNum) \
    X(Space, cpSpace, setIterations, SpaceSetIterations, RVoid, KInt32)          \
    X(Space, cpSpace, setSleepTimeThreshold, SpaceSetSleepTimeThreshold, RVoid, KNum) \
    X(Space, cpSpace, step, SpaceStep, RVoid, KNum)                              \
    X(Space, cpSpace, useSpatialHash, SpaceUseSpatialHash, RVoid, KNum, KInt32)
#define ARBITER_METHODS(X)                                                       \
    X(Arbiter, cpArbiter, getCount, ArbiterGetCount, RInt)                       \
    X(Arbiter, cpArbiter, getDepth, ArbiterGetDepth, RNum, KInt32)               \
    X(Arbiter, cpArbiter, getElasticity, ArbiterGetElasticity, RNum)             \
    X(Arbiter, cpArbiter, getFriction, ArbiterGetFriction, RNum)                 \
    X(Arbiter, cpArbiter, getNormal, ArbiterGetNormal, RVect, KInt32)            \
    X(Arbiter, cpArbiter, getPoint, ArbiterGetPoint, RVect, KInt32)              \
    X(Arbiter, cpArbiter, getSurfaceVelocity, ArbiterGetSurfaceVelocity, RVect)  \
    X(Arbiter, cpArbiter, ignore, ArbiterIgnore, RVoid)                          \
    X(Arbiter, cpArbiter, isFirstContact, ArbiterIsFirstContact, RInt)           \
    X(Arbiter, cpArbiter, setElasticity, ArbiterSetElasticity, RVoid, KNum)      \
    X(Arbiter, cpArbiter, setFriction, ArbiterSetFriction, RVoid, KNum)          \
    X(Arbiter, cpArbiter, setSurfaceVelocity, ArbiterSetSurfaceVelocity, RVoid, KVect) \
    X(Arbiter, cpArbiter, totalImpulse, ArbiterTotalImpulse, RVect)              \
    X(Arbiter, cpArbiter, totalImpulseWithFriction, ArbiterTotalImpulseWithFriction, RVect) \
    X(Arbiter, cpArbiter, totalKE, ArbiterTotalKE, RNum)

// init methods take destroyed natives; everything else does not
#define CPM_GEN(Cls, P, method, Fn, R, ...) \
    CPM_(Cls, P, method, cp6::Fn, (std::string(#method) == "init" || std::string(#method) == "initStatic"), R, ##__VA_ARGS__)
// Expands every list into one native per row. Only rows named init or initStatic allow a destroyed
// native, so Body.init and Space.init accept one, while Body.destroy and every other row refuse
// it. The names are compared as strings each time the native runs.
BODY_METHODS(CPM_GEN)
SHAPE_METHODS(CPM_GEN)
CIRCLE_METHODS(CPM_GEN)
SEGMENT_METHODS(CPM_GEN)
POLY_METHODS(CPM_GEN)
CONSTRAINT_METHODS(CPM_GEN)
GROOVE_METHODS(CPM_GEN)
MOTOR_METHODS(CPM_GEN)
PIVOT_METHODS(CPM_GEN)
PIN_METHODS(CPM_GEN)
SLIDE_METHODS(CPM_GEN)
GEAR_METHODS(CPM_GEN)
ROTSPRING_METHODS(CPM_GEN)
SPRING_METHODS(CPM_GEN)
RATCHET_METHODS(CPM_GEN)
ROTLIMIT_METHODS(CPM_GEN)
SPACE_METHODS(CPM_GEN)
ARBITER_METHODS(CPM_GEN)

// Shape: active, nearestPointQuery, segmentQuery (written by hand).
// script: () → boolean
static bool JSB_cpShape_active(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Goes through the ShapeActive wrapper and returns a boolean, where the generated predicates
    // such as isSleeping return integers.
    return callMethod<cpShape, RBool>(cx, argc, vp, "JSB_cpShape_active", &ShapeActive);
}
// script: (point: vector {x, y}) → cp.NearestPointQueryInfo
static bool JSB_cpShape_nearestPointQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpShape_nearestPointQuery";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Exactly one argument is allowed, and this is checked before the argument is converted.
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    if (!checkThis<cpShape>(cx, args, fn)) return false;
    cpVect p;
    // The conversion result is held, and acted on only after the shape is fetched again, since a
    // conversion can run script that frees the shape.
    bool ok = KVect::conv(cx, args[0], p);
    cpShape* shape = nullptr;
    // Fetched after conversion for that reason. A this that no longer names a usable shape fails
    // here, before any argument error is reported.
    if (!thisNative<cpShape>(cx, args, fn, &shape)) return false;
    if (!ok) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    // The zeroed record is filled by cpShapePointQuery and handed to jsb_cp_point_query_object to
    // make the returned object. Records of the NearestPointQueryInfo class are released through
    // freeRecord with free.
    cpPointQueryInfo* info = static_cast<cpPointQueryInfo*>(calloc(1, sizeof(cpPointQueryInfo)));
    cpShapePointQuery(shape, p, info);
    args.rval().set(jsb_cp_point_query_object(cx, info));
    return true;
}
// script: (start: vector {x, y}, end: vector {x, y}) → cp.SegmentQueryInfo or null
static bool JSB_cpShape_segmentQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpShape_segmentQuery";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Exactly two arguments, handled in the same order as nearestPointQuery: this is checked, both
    // vectors are converted, and the shape is fetched again before conversion errors are reported.
    if (argc != 2) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    if (!checkThis<cpShape>(cx, args, fn)) return false;
    cpVect a, b;
    bool ok = KVect::conv(cx, args[0], a);
    // The conversion comes before `&& ok` so that the end vector is converted even when the start
    // failed.
    ok = KVect::conv(cx, args[1], b) && ok;
    cpShape* shape = nullptr;
    if (!thisNative<cpShape>(cx, args, fn, &shape)) return false;
    if (!ok) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    cpSegmentQueryInfo* info = static_cast<cpSegmentQueryInfo*>(calloc(1, sizeof(cpSegmentQueryInfo)));
    // Queried with a zero radius. On a miss the record is freed here and the script gets null
    // instead of an object.
    if (!cpShapeSegmentQuery(shape, a, b, 0.0, info)) {
        free(info);
        args.rval().setNull();
        return true;
    }
    args.rval().set(jsb_cp_segment_query_object(cx, info));
    return true;
}

// ============================================================== accessors
namespace {
// The record of `this` when it is a live native of the kind; otherwise a
// script error.
template <typename T>
bool accessorTarget(JSContext* cx, const JS::CallArgs& args, uint32_t kind, T** out) {
    // Fails with "Invalid private object" when this is not an object, has no record, has a null
    // handle, or has a handle that is not usable as the given kind; usable is asked with its last
    // argument false.
    jsb_c_class_record* rec = args.thisv().isObject() ? jsb_get_c_class_record(&args.thisv().toObject()) : nullptr;
    if (!rec || !rec->handle || !usable(rec->handle, kind, false)) {
        JS_ReportErrorUTF8(cx, "Invalid private object");
        return false;
    }
    *out = static_cast<T*>(rec->handle);
    return true;
}

// Shared getter for the four arbiter properties: which 0 picks a, 1 picks b, 2 picks body_a and 3
// picks body_b.
bool arbiterObject(JSContext* cx, unsigned argc, JS::Value* vp, int which) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpArbiter* arb = nullptr;
    if (!accessorTarget(cx, args, JSB_CP_KIND_ARBITER, &arb)) return false;
    void* p = which == 0 ? (void*)arb->a : which == 1 ? (void*)arb->b : which == 2 ? (void*)arb->body_a : (void*)arb->body_b;
    // Only a script object already mapped to the native is returned, and none is made here. A null
    // pointer, or a native with no object, is a script error.
    JSObject* o = p ? jsb_object_for_handle(p) : nullptr;
    if (!o) {
        JS_ReportErrorUTF8(cx, "No script object for this native");
        return false;
    }
    args.rval().setObject(*o);
    return true;
}
bool arb_a(JSContext* cx, unsigned argc, JS::Value* vp) { return arbiterObject(cx, argc, vp, 0); }
bool arb_b(JSContext* cx, unsigned argc, JS::Value* vp) { return arbiterObject(cx, argc, vp, 1); }
bool arb_body_a(JSContext* cx, unsigned argc, JS::Value* vp) { return arbiterObject(cx, argc, vp, 2); }
bool arb_body_b(JSContext* cx, unsigned argc, JS::Value* vp) { return arbiterObject(cx, argc, vp, 3); }

// Body fields chosen by F: 0 is v.x, 1 is v.y, 2 is m_inv, anything else is i_inv. These match vx,
// vy, m_inv and i_inv in kBodyProps, which gives them no setter.
template <int F>
bool bodyNumber(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpBody* b;
    if (!accessorTarget(cx, args, JSB_CP_KIND_BODY, &b)) return false;
    double v = F == 0 ? b->v.x : F == 1 ? b->v.y : F == 2 ? b->m_inv : b->i_inv;
    args.rval().set(JS::NumberValue(v));
    return true;
}

// Returns a reference so that getter and setter pick the field the same way: 0 is l, 1 is b, 2 is
// r and anything else is t. These match bb_l, bb_b, bb_r and bb_t.
double& bbField(cpShape* s, int f) { return f == 0 ? s->bb.l : f == 1 ? s->bb.b : f == 2 ? s->bb.r : s->bb.t; }
template <int F>
bool shapeBBGet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpShape* s;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SHAPE, &s)) return false;
    args.rval().set(JS::NumberValue(bbField(s, F)));
    return true;
}
template <int F>
bool shapeBBSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpShape* s;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SHAPE, &s)) return false;
    double d;
    // A value that cannot be converted leaves the box unchanged. The setter fails only if the
    // conversion left an exception pending; otherwise it quietly returns undefined.
    bool ok = to_number(cx, args.get(0), &d);
    // the shape again: the conversion may have freed it
    if (!accessorTarget(cx, args, JSB_CP_KIND_SHAPE, &s)) return false;
    if (ok) bbField(s, F) = d;
    else if (JS_IsExceptionPending(cx)) return false;
    args.rval().setUndefined();
    return true;
}

template <int F>
bool segmentTangent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpShape* s;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SHAPE, &s)) return false;
    // The type is checked before the cast, so only segment shapes are read as cpSegmentShape.
    if (!cp6::shapeIs(s, CP_SEGMENT_SHAPE)) {
        JS_ReportErrorUTF8(cx, "Shape is not a segment shape.");
        return false;
    }
    cpSegmentShape* seg = reinterpret_cast<cpSegmentShape*>(s);
    // F 0 reads a_tangent; any other F reads b_tangent.
    args.rval().set(cpVect_to_jsval(cx, F == 0 ? seg->a_tangent : seg->b_tangent));
    return true;
}

// Shared by verts and planes: returns the live shape of this, accepted only when its type is a
// poly shape.
bool polyTarget(JSContext* cx, const JS::CallArgs& args, cpPolyShape** out) {
    cpShape* s;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SHAPE, &s)) return false;
    if (!cp6::shapeIs(s, CP_POLY_SHAPE)) {
        JS_ReportErrorUTF8(cx, "Shape is not a poly shape.");
        return false;
    }
    *out = reinterpret_cast<cpPolyShape*>(s);
    return true;
}
bool polyVerts(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpPolyShape* poly;
    if (!polyTarget(cx, args, &poly)) return false;
    // Builds a flat array of coordinates, x then y for each vertex; a triangle gives six numbers,
    // at indices 0 to 5.
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 0));
    if (!arr) return false;
    for (int i = 0; i < poly->count; i++) {
        // Vertices are read from the second half of the planes array, at count + i, which fits
        // ownedNativeBytes counting two planes per vertex.
        cpVect v = poly->planes[poly->count + i].v0;
        if (!JS_DefineElement(cx, arr, 2 * i, v.x, JSPROP_ENUMERATE) ||
            !JS_DefineElement(cx, arr, 2 * i + 1, v.y, JSPROP_ENUMERATE))
            return false;
    }
    args.rval().setObject(*arr);
    return true;
}
// Returns one cp.SplittingPlane per vertex, again from the second half of the planes array, on
// each read.
bool polyPlanes(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpPolyShape* poly;
    if (!polyTarget(cx, args, &poly)) return false;
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 0));
    if (!arr) return false;
    JS::RootedValue v(cx);
    for (int i = 0; i < poly->count; i++) {
        cpSplittingPlane* plane = &poly->planes[poly->count + i];
        // Registered under the splitting-plane kind so that accessorTarget accepts it in planeN
        // and planeD. The object gets the SplittingPlane class, whose finalizer frees nothing, so
        // the plane stays part of the shape's memory.
        jsb_handle_register(plane, JSB_CP_KIND_SPLITTING_PLANE);
        v.set(jsb_cp_object_for_native(cx, plane, CP_CLASS_SplittingPlane));
        if (!JS_DefineElement(cx, arr, i, v, JSPROP_ENUMERATE)) return false;
    }
    args.rval().setObject(*arr);
    return true;
}

bool planeN(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSplittingPlane* p;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SPLITTING_PLANE, &p)) return false;
    args.rval().set(cpVect_to_jsval(cx, p->n));
    return true;
}
// d is not stored: it is the dot product of the normal and the plane's point, so n (0, 1) with v0
// (3, 5) gives 5.
bool planeD(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSplittingPlane* p;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SPLITTING_PLANE, &p)) return false;
    args.rval().set(JS::NumberValue(cpvdot(p->n, p->v0)));
    return true;
}

// A new borrowed cp.Shape around the record's shape (not entered in the table).
bool recordShapeGet(JSContext* cx, const JS::CallArgs& args, const cpShape* shape) {
    // A record with no shape reads as null.
    if (!shape) {
        args.rval().setNull();
        return true;
    }
    // A fresh object is made on each read, so two reads of .shape give two different objects. The
    // borrowed flag keeps finalizeOwned from freeing the shape, and no memory is told for it.
    JS::RootedObject obj(cx, jsb_cp_new_object(cx, CP_CLASS_Shape));
    if (!obj) return false;
    jsb_set_c_class_record(obj, const_cast<cpShape*>(shape), JSB_C_FLAG_BORROWED);
    args.rval().setObject(*obj);
    return true;
}
// Whatever the argument, this setter succeeds. A value that does not convert to a shape leaves the
// field unchanged and has its exception cleared.
bool recordShapeSet(JSContext* cx, const JS::CallArgs& args, const cpShape** field) {
    cpShape* s = nullptr;
    if (KO<cpShape>::conv(cx, args.get(0), s)) *field = s;
    else JS_ClearPendingException(cx);
    args.rval().setUndefined();
    return true;
}

bool sqShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSegmentQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SEGMENT_QUERY, &q)) return false;
    return recordShapeGet(cx, args, q->shape);
}
bool sqShapeSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSegmentQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SEGMENT_QUERY, &q)) return false;
    return recordShapeSet(cx, args, &q->shape);
}
// t reads the record's alpha, the fraction along the queried segment that SqHitPoint interpolates
// with.
bool sqT(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSegmentQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SEGMENT_QUERY, &q)) return false;
    args.rval().set(JS::NumberValue(q->alpha));
    return true;
}
bool sqTSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSegmentQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SEGMENT_QUERY, &q)) return false;
    double d;
    // As with the box setters, a value that fails to convert without an exception is ignored,
    // while a pending exception fails the set.
    if (to_number(cx, args.get(0), &d)) q->alpha = d;
    else if (JS_IsExceptionPending(cx)) return false;
    args.rval().setUndefined();
    return true;
}
bool sqN(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSegmentQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SEGMENT_QUERY, &q)) return false;
    args.rval().set(cpVect_to_jsval(cx, q->normal));
    return true;
}
bool sqNSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSegmentQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_SEGMENT_QUERY, &q)) return false;
    cpVect v;
    // Unlike the number setters, a failed vector conversion is cleared and ignored, leaving the
    // normal unchanged.
    if (jsval_to_cpVect(cx, args.get(0), &v)) q->normal = v;
    else JS_ClearPendingException(cx);
    args.rval().setUndefined();
    return true;
}
bool npShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpPointQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_POINT_QUERY, &q)) return false;
    return recordShapeGet(cx, args, q->shape);
}
bool npShapeSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpPointQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_POINT_QUERY, &q)) return false;
    return recordShapeSet(cx, args, &q->shape);
}
bool npP(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpPointQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_POINT_QUERY, &q)) return false;
    args.rval().set(cpVect_to_jsval(cx, q->point));
    return true;
}
bool npPSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpPointQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_POINT_QUERY, &q)) return false;
    cpVect v;
    // Same as the normal setter: a value that does not convert leaves the point unchanged and has
    // its exception cleared.
    if (jsval_to_cpVect(cx, args.get(0), &v)) q->point = v;
    else JS_ClearPendingException(cx);
    args.rval().setUndefined();
    return true;
}
bool npD(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpPointQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_POINT_QUERY, &q)) return false;
    args.rval().set(JS::NumberValue(q->distance));
    return true;
}
bool npDSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpPointQueryInfo* q;
    if (!accessorTarget(cx, args, JSB_CP_KIND_POINT_QUERY, &q)) return false;
    double d;
    if (to_number(cx, args.get(0), &d)) q->distance = d;
    else if (JS_IsExceptionPending(cx)) return false;
    args.rval().setUndefined();
    return true;
}

// cp.SegmentQueryInfo methods
cpVect SqHitPoint(cpSegmentQueryInfo* q, cpVect a, cpVect b) { return cpvlerp(a, b, q->alpha); }
// The segment's length scaled by alpha, rounded through float: from (0, 0) to (3, 4) with alpha
// 0.5 this gives 2.5.
double SqHitDist(cpSegmentQueryInfo* q, cpVect a, cpVect b) {
    return static_cast<double>(static_cast<float>(cpvdist(a, b) * q->alpha));
}
} // namespace

// Ties cpSegmentQueryInfo to the segment-query kind for the jsbcp templates, so callMethod below
// accepts only live segment-query records as this.
template <> struct jsbcp::KindOf<cpSegmentQueryInfo> { static const uint32_t k = JSB_CP_KIND_SEGMENT_QUERY; };
// script: (start: vector {x, y}, end: vector {x, y}) → vector {x, y}
static bool JSB_cpSegmentQueryInfo_hitPoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Both natives take the segment's start and end again, because the record does not keep them.
    return callMethod<cpSegmentQueryInfo, RVect, KVect, KVect>(cx, argc, vp, "JSB_cpSegmentQueryInfo_hitPoint", &SqHitPoint);
}
// script: (start: vector {x, y}, end: vector {x, y}) → number
static bool JSB_cpSegmentQueryInfo_hitDist(JSContext* cx, unsigned argc, JS::Value* vp) {
    return callMethod<cpSegmentQueryInfo, RNum, KVect, KVect>(cx, argc, vp, "JSB_cpSegmentQueryInfo_hitDist", &SqHitDist);
}

// ============================================================== tables
#define ATTRS (JSPROP_ENUMERATE | JSPROP_PERMANENT)
// Table entry for a list row; its declared length comes from arity, as in CPM_FN.
#define FN_ENTRY(Cls, P, method, Fn, R, ...) JS_FN(#method, JSB_cp##Cls##_##method, arity(&cp6::Fn) - 1, ATTRS),

// Empty tables for classes with no methods or no properties.
static const JSFunctionSpec kNoFunctions[] = {JS_FS_END};
static const JSPropertySpec kNoProperties[] = {JS_PS_END};

// Base methods, inherited by every class whose prototype chain reaches Base.
static const JSFunctionSpec kBaseMethods[] = {
    JS_FN("getHandle", JSB_cpBase_getHandle, 0, ATTRS), JS_FN("setHandle", JSB_cpBase_setHandle, 1, ATTRS), JS_FS_END};
static const JSFunctionSpec kConstraintMethods[] = {CONSTRAINT_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kGrooveMethods[] = {GROOVE_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kMotorMethods[] = {MOTOR_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kPivotMethods[] = {PIVOT_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kPinMethods[] = {PIN_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kSlideMethods[] = {SLIDE_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kGearMethods[] = {GEAR_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kRotSpringMethods[] = {ROTSPRING_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kSpringMethods[] = {SPRING_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kRatchetMethods[] = {RATCHET_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kRotLimitMethods[] = {ROTLIMIT_METHODS(FN_ENTRY) JS_FS_END};
// Arbiter table: the generated rows, plus getShapes and getBodies with a declared length of two.
static const JSFunctionSpec kArbiterMethods[] = {ARBITER_METHODS(FN_ENTRY)
    JS_FN("getShapes", JSB_cpArbiter_getShapes, 2, ATTRS), JS_FN("getBodies", JSB_cpArbiter_getBodies, 2, ATTRS),
    JS_FS_END};
// Space table: the generated rows plus the hand-listed add, remove, query, collision-handler and
// post-step natives, each with its declared length.
static const JSFunctionSpec kSpaceMethods[] = {SPACE_METHODS(FN_ENTRY)
    JS_FN("addShape", JSB_cpSpace_addShape, 1, ATTRS),
    JS_FN("addCollisionHandler", JSB_cpSpace_addCollisionHandler, 6, ATTRS),
    JS_FN("setDefaultCollisionHandler", JSB_cpSpace_setDefaultCollisionHandler, 4, ATTRS),
    JS_FN("addStaticShape", JSB_cpSpace_addStaticShape, 1, ATTRS),
    JS_FN("removeConstraint", JSB_cpSpace_removeConstraint, 1, ATTRS),
    JS_FN("removeBody", JSB_cpSpace_removeBody, 1, ATTRS),
    JS_FN("removeCollisionHandler", JSB_cpSpace_removeCollisionHandler, 2, ATTRS),
    JS_FN("removeStaticShape", JSB_cpSpace_removeStaticShape, 1, ATTRS),
    JS_FN("addConstraint", JSB_cpSpace_addConstraint, 1, ATTRS),
    JS_FN("addBody", JSB_cpSpace_addBody, 1, ATTRS),
    JS_FN("removeShape", JSB_cpSpace_removeShape, 1, ATTRS),
    JS_FN("pointQuery", JSB_cpSpace_pointQuery, 4, ATTRS),
    JS_FN("nearestPointQuery", JSB_cpSpace_nearestPointQuery, 5, ATTRS),
    JS_FN("segmentQuery", JSB_cpSpace_segmentQuery, 5, ATTRS),
    JS_FN("bbQuery", JSB_cpSpace_bbQuery, 4, ATTRS),
    JS_FN("addPostStepCallback", JSB_cpSpace_addPostStepCallback, 1, ATTRS),
    JS_FS_END};
// Body table: the generated rows plus the user-data natives and the each* iteration natives.
static const JSFunctionSpec kBodyMethods[] = {BODY_METHODS(FN_ENTRY)
    JS_FN("setUserData", JSB_cpBody_setUserData, 1, ATTRS), JS_FN("getUserData", JSB_cpBody_getUserData, 0, ATTRS),
    JS_FN("eachShape", JSB_cpBody_eachShape, 1, ATTRS), JS_FN("eachConstraint", JSB_cpBody_eachConstraint, 1, ATTRS),
    JS_FN("eachArbiter", JSB_cpBody_eachArbiter, 1, ATTRS), JS_FS_END};
// Written out instead of expanded from SHAPE_METHODS, so that active, nearestPointQuery and
// segmentQuery sit beside the generated shape natives; each length is given by hand.
static const JSFunctionSpec kShapeMethods[] = {
    JS_FN("cacheBB", JSB_cpShape_cacheBB, 0, ATTRS), JS_FN("destroy", JSB_cpShape_destroy, 0, ATTRS),
    JS_FN("getBB", JSB_cpShape_getBB, 0, ATTRS), JS_FN("getBody", JSB_cpShape_getBody, 0, ATTRS),
    JS_FN("getCollisionType", JSB_cpShape_getCollisionType, 0, ATTRS),
    JS_FN("getElasticity", JSB_cpShape_getElasticity, 0, ATTRS), JS_FN("getFriction", JSB_cpShape_getFriction, 0, ATTRS),
    JS_FN("getGroup", JSB_cpShape_getGroup, 0, ATTRS), JS_FN("getLayers", JSB_cpShape_getLayers, 0, ATTRS),
    JS_FN("getSensor", JSB_cpShape_getSensor, 0, ATTRS), JS_FN("getSpace", JSB_cpShape_getSpace, 0, ATTRS),
    JS_FN("getSurfaceVelocity", JSB_cpShape_getSurfaceVelocity, 0, ATTRS),
    JS_FN("pointQuery", JSB_cpShape_pointQuery, 1, ATTRS), JS_FN("setBody", JSB_cpShape_setBody, 1, ATTRS),
    JS_FN("setCollisionType", JSB_cpShape_setCollisionType, 1, ATTRS),
    JS_FN("setElasticity", JSB_cpShape_setElasticity, 1, ATTRS), JS_FN("setFriction", JSB_cpShape_setFriction, 1, ATTRS),
    JS_FN("setGroup", JSB_cpShape_setGroup, 1, ATTRS), JS_FN("setLayers", JSB_cpShape_setLayers, 1, ATTRS),
    JS_FN("setSensor", JSB_cpShape_setSensor, 1, ATTRS),
    JS_FN("setSurfaceVelocity", JSB_cpShape_setSurfaceVelocity, 1, ATTRS), JS_FN("update", JSB_cpShape_update, 2, ATTRS),
    JS_FN("active", JSB_cpShape_active, 0, ATTRS), JS_FN("nearestPointQuery", JSB_cpShape_nearestPointQuery, 1, ATTRS),
    JS_FN("segmentQuery", JSB_cpShape_segmentQuery, 2, ATTRS), JS_FS_END};
static const JSFunctionSpec kCircleMethods[] = {CIRCLE_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kSegmentMethods[] = {SEGMENT_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kPolyMethods[] = {POLY_METHODS(FN_ENTRY) JS_FS_END};
static const JSFunctionSpec kSegmentQueryMethods[] = {
    JS_FN("hitPoint", JSB_cpSegmentQueryInfo_hitPoint, 2, ATTRS), JS_FN("hitDist", JSB_cpSegmentQueryInfo_hitDist, 2, ATTRS),
    JS_FS_END};

// Getters only, so a, b, body_a and body_b cannot be assigned from script.
static const JSPropertySpec kArbiterProps[] = {
    JS_PSGS("a", arb_a, nullptr, ATTRS), JS_PSGS("b", arb_b, nullptr, ATTRS),
    JS_PSGS("body_a", arb_body_a, nullptr, ATTRS), JS_PSGS("body_b", arb_body_b, nullptr, ATTRS), JS_PS_END};
static const JSPropertySpec kBodyProps[] = {
    JS_PSGS("vx", bodyNumber<0>, nullptr, ATTRS), JS_PSGS("vy", bodyNumber<1>, nullptr, ATTRS),
    JS_PSGS("m_inv", bodyNumber<2>, nullptr, ATTRS), JS_PSGS("i_inv", bodyNumber<3>, nullptr, ATTRS), JS_PS_END};
// The bounding-box fields can be both read and written from script.
static const JSPropertySpec kShapeProps[] = {
    JS_PSGS("bb_l", shapeBBGet<0>, shapeBBSet<0>, ATTRS), JS_PSGS("bb_b", shapeBBGet<1>, shapeBBSet<1>, ATTRS),
    JS_PSGS("bb_r", shapeBBGet<2>, shapeBBSet<2>, ATTRS), JS_PSGS("bb_t", shapeBBGet<3>, shapeBBSet<3>, ATTRS),
    JS_PS_END};
static const JSPropertySpec kSegmentProps[] = {
    JS_PSGS("a_tangent", segmentTangent<0>, nullptr, ATTRS), JS_PSGS("b_tangent", segmentTangent<1>, nullptr, ATTRS),
    JS_PS_END};
// Both are computed afresh on each read; planes registers each plane it returns.
static const JSPropertySpec kPolyProps[] = {
    JS_PSGS("verts", polyVerts, nullptr, ATTRS), JS_PSGS("planes", polyPlanes, nullptr, ATTRS), JS_PS_END};
// Query records can be read and written: shape, t and n on segment-query records, and shape, p and
// d on nearest-point records.
static const JSPropertySpec kSegmentQueryProps[] = {
    JS_PSGS("shape", sqShape, sqShapeSet, ATTRS), JS_PSGS("t", sqT, sqTSet, ATTRS), JS_PSGS("n", sqN, sqNSet, ATTRS),
    JS_PS_END};
static const JSPropertySpec kPointQueryProps[] = {
    JS_PSGS("shape", npShape, npShapeSet, ATTRS), JS_PSGS("p", npP, npPSet, ATTRS), JS_PSGS("d", npD, npDSet, ATTRS),
    JS_PS_END};
// Read-only n and d of a splitting plane.
static const JSPropertySpec kPlaneProps[] = {
    JS_PSGS("n", planeN, nullptr, ATTRS), JS_PSGS("d", planeD, nullptr, ATTRS), JS_PS_END};

namespace {
// One row per class, read by jsb_cp_register_classes.
struct ClassDef {
    int index;
    int parent;  // -1: none
    // Null for the three record classes, which get no constructor and are bound by name to their
    // prototype instead.
    JSNative ctor;
    const JSPropertySpec* props;
    const JSFunctionSpec* methods;
};
// Each parent must come before its children here, since a class's parent prototype is fetched
// while the loop runs: Base first, Constraint before the joints, and Shape before the circle,
// segment and poly shapes.
const ClassDef kDefs[CP_CLASS_COUNT] = {
    {CP_CLASS_Base, -1, JSB_cpBase_constructor, kNoProperties, kBaseMethods},
    {CP_CLASS_Constraint, CP_CLASS_Base, JSB_cpConstraint_constructor, kNoProperties, kConstraintMethods},
    {CP_CLASS_GrooveJoint, CP_CLASS_Constraint, JSB_cpGrooveJoint_constructor, kNoProperties, kGrooveMethods},
    {CP_CLASS_SimpleMotor, CP_CLASS_Constraint, JSB_cpSimpleMotor_constructor, kNoProperties, kMotorMethods},
    {CP_CLASS_PivotJoint, CP_CLASS_Constraint, JSB_cpPivotJoint_constructor, kNoProperties, kPivotMethods},
    {CP_CLASS_PinJoint, CP_CLASS_Constraint, JSB_cpPinJoint_constructor, kNoProperties, kPinMethods},
    {CP_CLASS_SlideJoint, CP_CLASS_Constraint, JSB_cpSlideJoint_constructor, kNoProperties, kSlideMethods},
    {CP_CLASS_GearJoint, CP_CLASS_Constraint, JSB_cpGearJoint_constructor, kNoProperties, kGearMethods},
    {CP_CLASS_DampedRotarySpring, CP_CLASS_Constraint, JSB_cpDampedRotarySpring_constructor, kNoProperties, kRotSpringMethods},
    {CP_CLASS_DampedSpring, CP_CLASS_Constraint, JSB_cpDampedSpring_constructor, kNoProperties, kSpringMethods},
    {CP_CLASS_RatchetJoint, CP_CLASS_Constraint, JSB_cpRatchetJoint_constructor, kNoProperties, kRatchetMethods},
    {CP_CLASS_RotaryLimitJoint, CP_CLASS_Constraint, JSB_cpRotaryLimitJoint_constructor, kNoProperties, kRotLimitMethods},
    {CP_CLASS_Arbiter, CP_CLASS_Base, JSB_cpArbiter_constructor, kArbiterProps, kArbiterMethods},
    {CP_CLASS_Space, CP_CLASS_Base, JSB_cpSpace_constructor, kNoProperties, kSpaceMethods},
    {CP_CLASS_Body, CP_CLASS_Base, JSB_cpBody_constructor, kBodyProps, kBodyMethods},
    {CP_CLASS_Shape, CP_CLASS_Base, JSB_cpShape_constructor, kShapeProps, kShapeMethods},
    {CP_CLASS_CircleShape, CP_CLASS_Shape, JSB_cpCircleShape_constructor, kNoProperties, kCircleMethods},
    {CP_CLASS_SegmentShape, CP_CLASS_Shape, JSB_cpSegmentShape_constructor, kSegmentProps, kSegmentMethods},
    {CP_CLASS_PolyShape, CP_CLASS_Shape, JSB_cpPolyShape_constructor, kPolyProps, kPolyMethods},
    {CP_CLASS_SegmentQueryInfo, -1, nullptr, kSegmentQueryProps, kSegmentQueryMethods},
    {CP_CLASS_NearestPointQueryInfo, -1, nullptr, kPointQueryProps, kNoFunctions},
    {CP_CLASS_SplittingPlane, -1, nullptr, kPlaneProps, kNoFunctions},
};
} // namespace

void jsb_cp_register_classes(JSContext* cx, JS::HandleObject cp) {
    // Roots are added and removed on the roots context; where there is none, rooting falls back to
    // cx.
    JSContext* rootCx = js_roots_context();
    for (const ClassDef& d : kDefs) {
        const JSClass* cls = &kClasses[d.index];
        // Each class is registered with its kind before its prototype is made.
        jsb_register_c_class(cls, kClassKinds[d.index]);
        // A parent that failed, or that has not been stored in the current generation, yields null
        // here.
        JS::RootedObject parent(cx, d.parent >= 0 ? jsb_cp_proto(d.parent) : nullptr);
        JS::RootedObject proto(cx, JS_InitClass(cx, cp, parent, cls, d.ctor, 0, d.props, d.methods, nullptr, kNoFunctions));
        // A class that cannot be set up is skipped, with its exception cleared. Its slot in
        // g_protos and its stamp keep their old values.
        if (!proto) {
            JS_ClearPendingException(cx);
            continue;
        }
        // Chipmunk-record classes have no constructor: the name binds the prototype.
        if (!d.ctor) {
            JS::RootedValue pv(cx, JS::ObjectValue(*proto));
            // Flags 0, so the name bound on cp is not enumerable.
            JS_DefineProperty(cx, cp, cls->name, pv, 0);
        }
        // A prototype stored in this same generation is still rooted, so its root is removed
        // before it is replaced; one from an earlier generation is only forgotten.
        if (g_protoGeneration[d.index] == js_roots_generation()) js_remove_object_root(rootCx, &g_protos[d.index]);
        else js_heap_forget(g_protos[d.index]);
        // The new prototype is stored, stamped with the current generation and rooted under the
        // class's name, so jsb_cp_proto returns it until the generation changes.
        g_protos[d.index] = proto;
        g_protoGeneration[d.index] = js_roots_generation();
        js_add_object_root(rootCx ? rootCx : cx, &g_protos[d.index], cls->name);
    }
}
