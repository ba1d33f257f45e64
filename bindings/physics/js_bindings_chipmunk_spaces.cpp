// Spaces: script post-step callbacks, emptying, stepping and stranding a
// space, what its script object keeps alive, adding and removing members,
// the finalizer, and the queries and iterations over a space's or a body's
// members with script callbacks. Relies on the physics toolkit, the shared
// state of js_bindings_chipmunk_manual.cpp and the collision handlers
// (through js_bindings_chipmunk_manual_internal.h).
#include "js_bindings_chipmunk_manual.h"

#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "ScriptingCore.h"
#include "js_roots.h"
#include "js_manual_conversions.h"
#include "jsb_toolkit.h"
#include "js_bindings_chipmunk_compat.h"
#include "js_bindings_chipmunk_functions.h"
#include "js_bindings_chipmunk_natives.h"
#include "js_bindings_chipmunk_manual_internal.h"

using namespace jsbcp;

// ============================================================== post-step callbacks
// The bindings keep the script post-step callbacks of each space themselves
// rather than in the library's queue, which the library also runs part-way
// through a shape removal and in which a callback queued while the queue
// runs would run in the same pass. They run when the outermost step, query
// or iteration of their space has returned (SpaceRun), in the order queued;
// one queued while they run waits for the next step, query or iteration.
namespace {
void collectShape(cpShape* s, void* d) { static_cast<std::vector<cpShape*>*>(d)->push_back(s); }
void collectConstraint(cpConstraint* c, void* d) { static_cast<std::vector<cpConstraint*>*>(d)->push_back(c); }
void collectBodyOf(cpBody* b, void* d) { static_cast<std::vector<cpBody*>*>(d)->push_back(b); }

struct PostStepRecord {
    JS::Heap<JS::Value> fn;
    bool traced;  // kept alive by the space's script object, not rooted
    unsigned generation;
};
std::unordered_map<cpSpace*, std::vector<PostStepRecord*>> g_postSteps;

void freePostStep(PostStepRecord* r, bool dying) {
    if (r->generation != js_roots_generation() || (r->traced && dying)) {
        js_heap_forget(r->fn);
    } else {
        if (!r->traced) js_remove_value_root(js_roots_context(), &r->fn);
        r->fn = JS::UndefinedValue();
    }
    delete r;
}

// Drops the pending callbacks of a space without running them.
void dropPostSteps(cpSpace* space, bool dying) {
    auto it = g_postSteps.find(space);
    if (it == g_postSteps.end()) return;
    std::vector<PostStepRecord*> records;
    records.swap(it->second);
    g_postSteps.erase(it);
    ++g_postStepDrops[space];
    for (PostStepRecord* r : records) freePostStep(r, dying);
}

void runPostSteps(cpSpace* space) {
    auto it = g_postSteps.find(space);
    if (it == g_postSteps.end()) return;
    JSContext* cx = hostContext();
    if (!cx || g_noScript) return;
    std::vector<PostStepRecord*> batch;
    batch.swap(it->second);
    g_postSteps.erase(it);
    bool tracedOk = tracedAlive(space);
    JS::RootedValueVector fns(cx);
    unsigned gen = js_roots_generation();
    for (PostStepRecord* r : batch) {
        bool alive = r->generation == gen && (!r->traced || tracedOk);
        if (alive && !fns.append(r->fn.get())) alive = false;
        freePostStep(r, !alive);
    }
    unsigned drops = g_postStepDrops[space];
    JS::RootedValue fn(cx), rval(cx);
    JS::RootedValue thisv(cx, JS::NullValue());
    for (size_t i = 0; i < fns.length(); i++) {
        if (g_postStepDrops[space] != drops) break;  // the space's object was collected meanwhile
        fn = fns[i];
        callScript(cx, thisv, fn, JS::HandleValueArray::empty(), &rval);
    }
}
} // namespace

namespace jsbcp {
SpaceRun::SpaceRun(cpSpace* space) : space_(space) { ++g_spaceRuns[space]; }
SpaceRun::~SpaceRun() {
    auto it = g_spaceRuns.find(space_);
    if (it != g_spaceRuns.end() && --it->second == 0) g_spaceRuns.erase(it);
}
void SpaceRun::finish() {
    // only the outermost run on the space; the count stays up meanwhile, so a
    // query inside one of the callbacks does not run the rest
    if (g_spaceRuns[space_] == 1) runPostSteps(space_);
}

void spaceEmpty(cpSpace* space) {
    // 1. no collision callback may reach a script any more
    withdrawHandlers(space);
    // 2. pending script post-step callbacks of this space are dropped
    dropPostSteps(space, false);
    // 3. sleeping bodies wake up first: the library keeps the joints of a
    //    sleeping body out of the space's list, and removing the body later
    //    would wake it and put them back after they were collected
    std::vector<cpBody*> sleepers;
    cpSpaceEachBody(space, collectBodyOf, &sleepers);
    for (cpBody* b : sleepers)
        if (cpBodyGetType(b) == CP_BODY_TYPE_DYNAMIC && cpBodyIsSleeping(b)) cpBodyActivate(b);
    // 4. members leave
    std::vector<cpShape*> shapes;
    std::vector<cpConstraint*> constraints;
    std::vector<cpBody*> bodies;
    cpSpaceEachShape(space, collectShape, &shapes);
    cpSpaceEachConstraint(space, collectConstraint, &constraints);
    cpSpaceEachBody(space, collectBodyOf, &bodies);
    for (cpShape* s : shapes) {
        cpSpaceRemoveShape(space, s);
        memberRemoved(s);
    }
    for (cpConstraint* c : constraints) {
        cpSpaceRemoveConstraint(space, c);
        memberRemoved(c);
    }
    for (cpBody* b : bodies) {
        if (b == cpSpaceGetStaticBody(space)) continue;
        cpSpaceRemoveBody(space, b);
        memberRemoved(b);
    }
}

// The error unwound through the library's step (the assertion hook throws),
// leaving arbiters half threaded and sleeping components half built. No
// script is reached through the space any more, its members no longer keep
// their script objects alive, and nothing of it is used or freed again.
static void strandSpace(cpSpace* space) {
    withdrawHandlers(space);
    dropPostSteps(space, false);
    std::vector<void*> shapes, constraints, bodies, members;
    jsb_handle_for_each(JSB_CP_KIND_SHAPE, collectBody, &shapes);
    jsb_handle_for_each(JSB_CP_KIND_CONSTRAINT, collectBody, &constraints);
    jsb_handle_for_each(JSB_CP_KIND_BODY, collectBody, &bodies);
    g_stranded.insert(space);
    for (void* p : shapes) {
        cpShape* sh = static_cast<cpShape*>(p);
        if (isDestroyed(p) || sh->space != space) continue;
        members.push_back(sh);
        g_stranded.insert(sh->body);  // a static body outside the space has its contacts too
    }
    for (void* p : constraints) {
        cpConstraint* c = static_cast<cpConstraint*>(p);
        if (isDestroyed(p) || c->space != space) continue;
        members.push_back(c);
        g_stranded.insert(c->a);
        g_stranded.insert(c->b);
    }
    for (void* p : bodies)
        if (!isDestroyed(p) && static_cast<cpBody*>(p)->space == space) members.push_back(p);
    for (void* m : members) {
        g_stranded.insert(m);
        memberRemoved(m);
    }
    for (void* p : bodies)
        if (stranded(p)) dropUserData(static_cast<cpBody*>(p));  // never read again
}

// Chipmunk 7 has no moving rogue bodies: with sleeping on, a step puts a
// moving body whose shapes or joints are in the space, while the body itself
// is not (removed before them, or never added), into a sleeping component
// that no later step clears; the steps after it thread its contacts into
// loops (the library then asserts part-way through a step, and removing or
// waking the body never ends). Such a step is refused.
namespace {
struct OutsideMover {
    cpSpace* space;
    bool found;
};
bool movesOutside(cpBody* b, cpSpace* space) { return b && cpBodyGetType(b) == CP_BODY_TYPE_DYNAMIC && b->space != space; }
void shapeOfOutsideMover(void* obj, void* data) {
    OutsideMover* o = static_cast<OutsideMover*>(data);
    if (movesOutside(static_cast<cpShape*>(obj)->body, o->space)) o->found = true;
}
bool hasOutsideMover(cpSpace* space) {
    OutsideMover o{space, false};
    cpSpatialIndexEach(space->dynamicShapes, shapeOfOutsideMover, &o);
    cpArray* cs = space->constraints;
    for (int i = 0; i < cs->num && !o.found; i++) {
        cpConstraint* c = static_cast<cpConstraint*>(cs->arr[i]);
        o.found = movesOutside(c->a, space) || movesOutside(c->b, space);
    }
    return o.found;
}
} // namespace

// Rogue bodies. `new cp.Body(Infinity, Infinity)` is a static body of the
// library's, kept out of every space and moved by the script (the usual
// paddle or platform). Static shapes are indexed once, where they were added;
// a rogue body's shapes follow it instead: before each step, a shape whose
// bounding box moved with its body is reindexed, so contacts are found where
// the body now is (and see the velocity the script gave it).
namespace {
bool rogue(const cpBody* b) { return b && b->space == nullptr && cpBodyGetType(const_cast<cpBody*>(b)) == CP_BODY_TYPE_STATIC; }
bool sameBB(cpBB a, cpBB b) { return a.l == b.l && a.b == b.b && a.r == b.r && a.t == b.t; }
void collectMovedRogueShape(void* obj, void* data) {
    cpShape* sh = static_cast<cpShape*>(obj);
    if (!rogue(sh->body)) return;
    cpBB before = sh->bb;
    if (!sameBB(before, cpShapeCacheBB(sh))) static_cast<std::vector<cpShape*>*>(data)->push_back(sh);
}
void rogueShapeOfBody(cpBody*, cpShape* sh, void* data) {
    auto* found = static_cast<std::pair<cpSpace*, std::vector<cpShape*>>*>(data);
    if (sh->space == found->first) found->second.push_back(sh);
}
void followRogueBodies(cpSpace* space) {
    std::vector<cpShape*> moved;
    cpSpatialIndexEach(space->staticShapes, collectMovedRogueShape, &moved);
    for (cpShape* sh : moved) cpSpaceReindexShape(space, sh);
}
} // namespace

void reindexRogueShapes(cpSpace* space, cpBody* body) {
    std::pair<cpSpace*, std::vector<cpShape*>> found{space, {}};
    cpBodyEachShape(body, rogueShapeOfBody, &found);
    for (cpShape* sh : found.second) cpSpaceReindexShape(space, sh);
}

// Forces stay on a body until reset (the library clears them every step).
bool spaceStep(cpSpace* space, double dt) {
    if (cpSpaceGetSleepTimeThreshold(space) < INFINITY && hasOutsideMover(space)) {
        refuse("Sleeping is enabled on the space and a body that is not in it has shapes or constraints in it. Add the body to the space, or remove its shapes and constraints, before the step.");
        return false;
    }
    struct Saved {
        cpBody* b;
        cpVect f;
        double t;
    };
    std::vector<Saved> saved;
    cpArray* arr = space->dynamicBodies;
    for (int i = 0; i < arr->num; i++) {
        cpBody* b = static_cast<cpBody*>(arr->arr[i]);
        if (cpBodyGetType(b) == CP_BODY_TYPE_DYNAMIC && !(b->m > 0.0 && b->i > 0.0)) {
            refuse("Body's mass and moment must be positive to simulate.");
            return false;
        }
        if (b->f.x != 0.0 || b->f.y != 0.0 || b->t != 0.0) saved.push_back(Saved{b, b->f, b->t});
    }
    followRogueBodies(space);
    unsigned lockedBefore = space->locked;
    try {
        cpSpaceStep(space, dt);
    } catch (...) {
        space->locked = lockedBefore;  // an assertion left the step half done
        strandSpace(space);
        throw;
    }
    for (const Saved& s : saved) {
        if (s.b->space == space && s.b->f.x == 0.0 && s.b->f.y == 0.0 && s.b->t == 0.0) {
            s.b->f = s.f;
            s.b->t = s.t;
        }
    }
    return true;
}
} // namespace jsbcp

// script: (callback: function ()) → undefined
bool JSB_cpSpace_addPostStepCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpSpace_addPostStepCallback";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    cpSpace* space = nullptr;
    if (!spaceOfThis(cx, args, fn, &space)) return false;
    if (!(args[0].isObject() && JS::IsCallable(&args[0].toObject())))
        return JSBCP_FAIL(cx, fn, "Error processing arguments");
    bool traced = JS::GetClass(&args.thisv().toObject()) == JSB_cpSpace_jsclass;
    PostStepRecord* r = new PostStepRecord{JS::Heap<JS::Value>(args[0]), traced, js_roots_generation()};
    if (!traced) js_add_value_root(cx, &r->fn, "post-step callback");
    g_postSteps[space].push_back(r);
    args.rval().setUndefined();
    return true;
}

// What a space's script object keeps alive.
void JSB_cpSpace_trace(JSTracer* trc, JSObject* obj) {
    jsb_c_class_record* rec = jsb_get_c_class_record(obj);
    if (!rec || !rec->handle) return;
    cpSpace* space = static_cast<cpSpace*>(rec->handle);
    unsigned gen = js_roots_generation();
    for (auto it = g_handlers.lower_bound(HandlerKey(space, 0, false));
         it != g_handlers.end() && std::get<0>(it->first) == space; ++it) {
        HandlerRecord* r = it->second;
        if (!r->traced || r->generation != gen) continue;
        for (int i = 0; i < 4; i++) JS::TraceEdge(trc, &r->fns[i], "collision handler");
        JS::TraceEdge(trc, &r->thisObj, "collision handler this");
    }
    auto ps = g_postSteps.find(space);
    if (ps == g_postSteps.end()) return;
    for (PostStepRecord* r : ps->second)
        if (r->traced && r->generation == gen) JS::TraceEdge(trc, &r->fn, "post-step callback");
}

// ============================================================== membership
namespace {
template <typename P, typename R>
bool memberMethod(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, R (*shim)(cpSpace*, P*), bool returnsArg) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    cpSpace* space = nullptr;
    if (!spaceOfThis(cx, args, fn, &space)) return false;
    P* member = nullptr;
    if (!KO<P>::conv(cx, args[0], member)) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    if (!guarded(cx, fn, [&] { shim(space, member); })) return false;
    if (returnsArg) args.rval().set(args[0]);
    else args.rval().setUndefined();
    return true;
}
} // namespace

// script: (body: cp.Body) → cp.Body
JSBCP_NATIVE_OF(JSB_cpSpace_addBody, memberMethod, &cp6::SpaceAddBody, true)
// script: (shape: cp.Shape) → cp.Shape
JSBCP_NATIVE_OF(JSB_cpSpace_addShape, memberMethod, &cp6::SpaceAddShape, true)
// script: (shape: cp.Shape) → cp.Shape
JSBCP_NATIVE_OF(JSB_cpSpace_addStaticShape, memberMethod, &cp6::SpaceAddStaticShape, true)
// script: (constraint: cp.Constraint) → cp.Constraint
JSBCP_NATIVE_OF(JSB_cpSpace_addConstraint, memberMethod, &cp6::SpaceAddConstraint, true)
// script: (body: cp.Body) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_removeBody, memberMethod, &cp6::SpaceRemoveBody, false)
// script: (shape: cp.Shape) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_removeShape, memberMethod, &cp6::SpaceRemoveShape, false)
// script: (shape: cp.Shape) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_removeStaticShape, memberMethod, &cp6::SpaceRemoveStaticShape, false)
// script: (constraint: cp.Constraint) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_removeConstraint, memberMethod, &cp6::SpaceRemoveConstraint, false)

// The space finalizer: handlers withdrawn and post-step callbacks dropped
// before the members leave; no script runs. While a physics native runs
// (the collection came from inside a step, a query or one of their
// callbacks), the space may be in the library's hands: its members leave
// and it is freed once no physics native runs any more.
namespace {
void emptyAndFree(cpSpace* space, bool owned, bool destroyed) {
    if (stranded(space)) return;
    if (!destroyed && !cp6::locked(space)) {
        try {
            LibraryGuard guard;
            spaceEmpty(space);
        } catch (const AssertionError&) {
        }
    }
    if (!owned) return;
    if (cp6::locked(space)) return;  // cannot happen once idle; never free under the library
    if (!destroyed) forgetNative(cpSpaceGetStaticBody(space), JSB_CP_KIND_BODY);
    forgetNative(space, JSB_CP_KIND_SPACE);
    if (destroyed) cpfree(space);
    else cpSpaceFree(space);
}
void freeOwnedSpaceLater(void* p) { emptyAndFree(static_cast<cpSpace*>(p), true, isDestroyed(p)); }
void emptyBorrowedSpaceLater(void* p) {
    cpSpace* space = static_cast<cpSpace*>(p);
    if (jsb_handle_is_live(space, JSB_CP_KIND_SPACE) && !isDestroyed(space)) emptyAndFree(space, false, false);
}
} // namespace

void JSB_cpSpace_onFinalize(JS::GCContext*, JSObject* obj) {
    jsb_c_class_record* rec = jsb_get_c_class_record(obj);
    if (!rec) return;
    cpSpace* space = static_cast<cpSpace*>(rec->handle);
    bool owned = rec->flags == JSB_C_FLAG_OWNED;
    bool live = space && jsb_handle_is_live(space, JSB_CP_KIND_SPACE);
    if (live) {
        // no script may be reached through this space from now on
        withdrawHandlers(space, true);
        dropPostSteps(space, true);
    }
    jsb_unmap_handle(space, obj);
    jsb_free_c_class_record(obj);
    if (!live) return;
    bool destroyed = isDestroyed(space);
    if (callsRunning()) {
        if (owned) freeWhenIdle(freeOwnedSpaceLater, space);
        else if (!destroyed) freeWhenIdle(emptyBorrowedSpaceLater, space, false);
        return;
    }
    NoScript quiet;
    emptyAndFree(space, owned, destroyed);
}

// ============================================================== queries and iterators
namespace {
struct QueryData {
    JSContext* cx;
    JS::HandleValue fn;
    int classIndex;
};

void callWithObject(QueryData* q, void* native, int extra, double num, cpVect vec) {
    JSObject* o = jsb_object_for_handle(native);
    if (!o) return;
    JSContext* cx = q->cx;
    JS::RootedValueArray<3> args(cx);
    args[0].setObject(*o);
    unsigned n = 1;
    if (extra) {
        args[1].set(JS::NumberValue(num));
        args[2].set(cpVect_to_jsval(cx, vec));
        n = 3;
    }
    JS::RootedValue rval(cx);
    JS::RootedValue thisv(cx, JS::NullValue());
    callScript(cx, thisv, q->fn, JS::HandleValueArray::subarray(args, 0, n), &rval);
}

void pointHit(cpShape* shape, cpVect, cpFloat distance, cpVect, void* d) {
    if (distance > 0.0) return;  // only shapes containing the point
    callWithObject(static_cast<QueryData*>(d), shape, 0, 0, cpvzero);
}
void nearestHit(cpShape* shape, cpVect point, cpFloat distance, cpVect, void* d) {
    callWithObject(static_cast<QueryData*>(d), shape, 1, distance, point);
}
void segmentHit(cpShape* shape, cpVect, cpVect normal, cpFloat alpha, void* d) {
    callWithObject(static_cast<QueryData*>(d), shape, 1, alpha, normal);
}
void bbHit(cpShape* shape, void* d) { callWithObject(static_cast<QueryData*>(d), shape, 0, 0, cpvzero); }
void eachShapeCb(cpShape* s, void* d) { callWithObject(static_cast<QueryData*>(d), s, 0, 0, cpvzero); }
void eachBodyCb(cpBody* b, void* d) { callWithObject(static_cast<QueryData*>(d), b, 0, 0, cpvzero); }
void eachConstraintCb(cpConstraint* c, void* d) { callWithObject(static_cast<QueryData*>(d), c, 0, 0, cpvzero); }

bool callbackArg(JSContext* cx, JS::HandleValue v) { return v.isObject() && JS::IsCallable(&v.toObject()); }

} // namespace

namespace {
// A space query that hands every hit to a script callback (the last
// argument): the query's own arguments, then layers and group, are all
// converted (they may run script that destroys the space), the space is
// found again, and the query runs with the space locked.
template <typename Read, typename Run>
bool callbackQuery(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, unsigned nargs, Read&& read,
                   Run&& run) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != nargs) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    if (!checkThis<cpSpace>(cx, args, fn)) return false;
    uint32_t layers = 0, group = 0;
    bool ok = read(args);
    ok = KUint32::conv(cx, args[nargs - 3], layers) && ok;
    ok = KUint::conv(cx, args[nargs - 2], group) && ok;
    ok = callbackArg(cx, args[nargs - 1]) && ok;
    cpSpace* space;
    if (!spaceOfThis(cx, args, fn, &space)) return false;
    if (!ok) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    QueryData q{cx, args[nargs - 1], CP_CLASS_Shape};
    SpaceRun spaceRun(space);
    if (!guarded(cx, fn, [&] { run(space, cp6::layersFilter(layers, group), &q); })) return false;
    spaceRun.finish();
    args.rval().setUndefined();
    return true;
}
} // namespace

// script: (point: vector {x, y}, layers: integer, group: integer, callback: function (shape: cp.Shape)) → undefined
bool JSB_cpSpace_pointQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    cpVect p;
    return callbackQuery(
        cx, argc, vp, "JSB_cpSpace_pointQuery", 4, [&](const JS::CallArgs& args) { return KVect::conv(cx, args[0], p); },
        [&](cpSpace* space, cpShapeFilter filter, QueryData* q) { cpSpacePointQuery(space, p, 0.0, filter, pointHit, q); });
}

// script: (point: vector {x, y}, maxDistance: number, layers: integer, group: integer, callback: function (shape: cp.Shape, distance: number, point: vector {x, y})) → undefined
bool JSB_cpSpace_nearestPointQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    cpVect p;
    double maxDist = 0;
    return callbackQuery(
        cx, argc, vp, "JSB_cpSpace_nearestPointQuery", 5,
        [&](const JS::CallArgs& args) {
            bool ok = KVect::conv(cx, args[0], p);
            return KNum::conv(cx, args[1], maxDist) && ok;
        },
        [&](cpSpace* space, cpShapeFilter filter, QueryData* q) {
            cpSpacePointQuery(space, p, maxDist, filter, nearestHit, q);
        });
}

// script: (start: vector {x, y}, end: vector {x, y}, layers: integer, group: integer, callback: function (shape: cp.Shape, t: number, normal: vector {x, y})) → undefined
bool JSB_cpSpace_segmentQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    cpVect a, b;
    return callbackQuery(
        cx, argc, vp, "JSB_cpSpace_segmentQuery", 5,
        [&](const JS::CallArgs& args) {
            bool ok = KVect::conv(cx, args[0], a);
            return KVect::conv(cx, args[1], b) && ok;
        },
        [&](cpSpace* space, cpShapeFilter filter, QueryData* q) {
            cpSpaceSegmentQuery(space, a, b, 0.0, filter, segmentHit, q);
        });
}

// script: (box: bounding box {l, b, r, t}, layers: integer, group: integer, callback: function (shape: cp.Shape)) → undefined
bool JSB_cpSpace_bbQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    cpBB bb;
    return callbackQuery(
        cx, argc, vp, "JSB_cpSpace_bbQuery", 4, [&](const JS::CallArgs& args) { return KBB::conv(cx, args[0], bb); },
        [&](cpSpace* space, cpShapeFilter filter, QueryData* q) { cpSpaceBBQuery(space, bb, filter, bbHit, q); });
}

namespace {
// A new owned query-record object of the class (record entered in the registry).
JS::Value queryRecordObject(JSContext* cx, int classIndex, uint32_t kind, void* record) {
    JS::RootedObject obj(cx, jsb_cp_new_object(cx, classIndex));
    if (!obj) {
        free(record);
        return JS::NullValue();
    }
    jsb_cp_adopt(obj, record, kind, JSB_C_FLAG_OWNED);
    return JS::ObjectValue(*obj);
}
} // namespace

JS::Value jsb_cp_segment_query_object(JSContext* cx, cpSegmentQueryInfo* info) {
    return queryRecordObject(cx, CP_CLASS_SegmentQueryInfo, JSB_CP_KIND_SEGMENT_QUERY, info);
}
JS::Value jsb_cp_point_query_object(JSContext* cx, cpPointQueryInfo* info) {
    return queryRecordObject(cx, CP_CLASS_NearestPointQueryInfo, JSB_CP_KIND_POINT_QUERY, info);
}

namespace {
// The first hit of a query on a space: a new record object of what the
// query wrote, or null when it hit nothing.
template <typename Info, typename Query>
bool firstHit(JSContext* cx, const JS::CallArgs& args, const char* fn, cpSpace* space,
              JS::Value (*recordObject)(JSContext*, Info*), Query&& query) {
    Info* info = static_cast<Info*>(calloc(1, sizeof(Info)));
    bool hit = false;
    SpaceRun run(space);
    if (!guarded(cx, fn, [&] { hit = query(info); })) {
        free(info);
        return false;
    }
    run.finish();
    if (!hit) {
        free(info);
        args.rval().setNull();
        return true;
    }
    args.rval().set(recordObject(cx, info));
    return true;
}
} // namespace

// script: (start: vector {x, y}, end: vector {x, y}, layers: integer, group: integer) → cp.SegmentQueryInfo or null
bool JSB_cpSpace_segmentQueryFirst(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpSpace_segmentQueryFirst";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CallFrame frame;
    if (!checkThis<cpSpace>(cx, args, fn)) return false;
    cpVect a, b;
    uint32_t layers = 0, group = 0;
    bool ok = KVect::conv(cx, args.get(0), a);
    ok = KVect::conv(cx, args.get(1), b) && ok;
    ok = KUint32::conv(cx, args.get(2), layers) && ok;
    ok = KUint::conv(cx, args.get(3), group) && ok;
    cpSpace* space;  // found after the conversions, which may have destroyed it
    if (!spaceOfThis(cx, args, fn, &space)) return false;
    if (!ok) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    return firstHit(cx, args, fn, space, jsb_cp_segment_query_object, [&](cpSegmentQueryInfo* info) {
        return cpSpaceSegmentQueryFirst(space, a, b, 0.0, cp6::layersFilter(layers, group), info) != nullptr;
    });
}

// script: (point: vector {x, y}, maxDistance: number, layers: integer, group: integer) → cp.NearestPointQueryInfo or null
bool JSB_cpSpace_nearestPointQueryNearest(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpSpace_nearestPointQueryNearest";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CallFrame frame;
    if (!checkThis<cpSpace>(cx, args, fn)) return false;
    cpVect p;
    double maxDist = NAN;
    uint32_t layers = 0, group = 0;
    bool ok = KVect::conv(cx, args.get(0), p);
    if (args.get(1).isInt32()) maxDist = args.get(1).toInt32();
    else if (args.get(1).isDouble()) maxDist = args.get(1).toDouble();
    ok = KUint32::conv(cx, args.get(2), layers) && ok;
    ok = KUint::conv(cx, args.get(3), group) && ok;
    cpSpace* space;  // found after the conversions, which may have destroyed it
    if (!spaceOfThis(cx, args, fn, &space)) return false;
    if (!ok) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    // A distance that is not a number finds nothing.
    return firstHit(cx, args, fn, space, jsb_cp_point_query_object, [&](cpPointQueryInfo* info) {
        return !std::isnan(maxDist) &&
               cpSpacePointQueryNearest(space, p, maxDist, cp6::layersFilter(layers, group), info) != nullptr;
    });
}

namespace {
// An iteration over the members of `this` (a P), each handed to the script
// callback that is the one argument; `walk` goes through them.
template <typename P, typename Walk>
bool iterate(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, Walk&& walk) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    P* self = nullptr;
    if (!thisNative<P>(cx, args, fn, &self)) return false;
    if (!callbackArg(cx, args[0])) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    QueryData q{cx, args[0], 0};
    if (!walk(self, &q)) return false;
    args.rval().setUndefined();
    return true;
}

// A space's iterations: the library goes through the members with the space
// locked, so the callbacks cannot take members away under it.
template <typename F>
bool iterateSpace(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, F run) {
    return iterate<cpSpace>(cx, argc, vp, fn, [&](cpSpace* space, QueryData* q) {
        SpaceRun spaceRun(space);
        if (!guarded(cx, fn, [&] { run(space, q); })) return false;
        spaceRun.finish();
        return true;
    });
}

// A body's iterations walk lists that nothing locks: the members are listed
// first, and each is reported only while it still belongs to the body (an
// earlier callback may have removed it, stepped the space or collected it).
enum class BodyList { Shapes, Constraints, Arbiters };
void listShape(cpBody*, cpShape* s, void* d) { static_cast<std::vector<void*>*>(d)->push_back(s); }
void listConstraint(cpBody*, cpConstraint* c, void* d) { static_cast<std::vector<void*>*>(d)->push_back(c); }
void listArbiter(cpBody*, cpArbiter* a, void* d) { static_cast<std::vector<void*>*>(d)->push_back(a); }
bool stillOnBody(cpBody* b, void* item, BodyList which) {
    switch (which) {
    case BodyList::Shapes:
        for (cpShape* s = b->shapeList; s; s = s->next)
            if (s == item) return true;
        return false;
    case BodyList::Constraints:
        for (cpConstraint* c = b->constraintList; c; c = c->a == b ? c->next_a : c->next_b)
            if (c == item) return true;
        return false;
    case BodyList::Arbiters:
        for (cpArbiter* a = b->arbiterList; a; a = a->body_a == b ? a->thread_a.next : a->thread_b.next)
            if (a == item) return true;
        return false;
    }
    return false;
}

bool walkBody(cpBody* body, QueryData* q, BodyList which) {
    std::vector<void*> items;
    if (which == BodyList::Shapes) cpBodyEachShape(body, listShape, &items);
    else if (which == BodyList::Constraints) cpBodyEachConstraint(body, listConstraint, &items);
    else cpBodyEachArbiter(body, listArbiter, &items);
    for (void* item : items) {
        if (isDestroyed(body) || !stillOnBody(body, item, which)) continue;
        if (which == BodyList::Arbiters) {
            cpArbiter* arb = static_cast<cpArbiter*>(item);
            // the arbiter's own view (the body first), as the library's iteration gives it
            cpBool swapped = arb->swapped;
            arb->swapped = (body == arb->body_b);
            ArbiterScope live(arb);
            callWithObject(q, arb, 0, 0, cpvzero);
            if (stillOnBody(body, item, which)) arb->swapped = swapped;
        } else {
            callWithObject(q, item, 0, 0, cpvzero);
        }
    }
    return true;
}

bool iterateBody(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, BodyList which) {
    return iterate<cpBody>(cx, argc, vp, fn, [which](cpBody* body, QueryData* q) { return walkBody(body, q, which); });
}
} // namespace

// script: (callback: function (shape: cp.Shape)) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_eachShape, iterateSpace, [](cpSpace* s, QueryData* q) { cpSpaceEachShape(s, eachShapeCb, q); })
// script: (callback: function (body: cp.Body)) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_eachBody, iterateSpace, [](cpSpace* s, QueryData* q) { cpSpaceEachBody(s, eachBodyCb, q); })
// script: (callback: function (constraint: cp.Constraint)) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_eachConstraint, iterateSpace, [](cpSpace* s, QueryData* q) { cpSpaceEachConstraint(s, eachConstraintCb, q); })
// script: (callback: function (shape: cp.Shape)) → undefined
JSBCP_NATIVE_OF(JSB_cpBody_eachShape, iterateBody, BodyList::Shapes)
// script: (callback: function (constraint: cp.Constraint)) → undefined
JSBCP_NATIVE_OF(JSB_cpBody_eachConstraint, iterateBody, BodyList::Constraints)
// script: (callback: function (arbiter: cp.Arbiter)) → undefined
JSBCP_NATIVE_OF(JSB_cpBody_eachArbiter, iterateBody, BodyList::Arbiters)
