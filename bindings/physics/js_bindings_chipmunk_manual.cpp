// The hand-written part of the physics bindings: value conversions, the side
// state that maps the scripts' physics interface onto Chipmunk 7, collision
// handlers, space membership and post-step callbacks, queries and
// iterators, cp.Base, the `cp` functions and the registration of the `cp`
// namespace. Bodies, shapes and arbiters have hand-written natives of their
// own in js_bindings_chipmunk_bodies.cpp, _shapes.cpp and _arbiters.cpp.
// Depends on the script host (host/, which also keeps the registry of
// physics handles and records) and the engine only; registered after the core
// module, whose sprite and draw node classes the physics nodes extend.
#include "js_bindings_chipmunk_manual.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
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

// ============================================================== assertions
namespace {
int g_guardDepth = 0;
const char* g_refusal = nullptr;
} // namespace

// The library reports a failed assertion here and aborts right after. Inside
// a guarded call the failure becomes a script error instead; warnings go to
// the engine's log.
extern "C" void cpMessage(const char* condition, const char* file, int line, int isError, int isHardError,
                          const char* message, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, message);
    vsnprintf(buf, sizeof buf, message, ap);
    va_end(ap);
    if (isError && g_guardDepth > 0) throw AssertionError(buf);
    cocos2d::log("%s: %s", isError ? "Chipmunk error" : "Chipmunk warning", buf);
}

namespace jsbcp {

LibraryGuard::LibraryGuard() { ++g_guardDepth; }
LibraryGuard::~LibraryGuard() { --g_guardDepth; }

// While script code runs from inside a library call, an assertion must not
// unwind through the script engine: the guard is off until the call returns.
struct ScriptScope {
    int saved;
    ScriptScope() : saved(g_guardDepth) { g_guardDepth = 0; }
    ~ScriptScope() { g_guardDepth = saved; }
};

// ============================================================== calls in progress
namespace {
std::vector<void*> g_pinned;     // natives pinned by the running frames, outermost first
size_t g_innerBase = 0;          // where the innermost frame's pins begin
unsigned g_frameDepth = 0;
struct IdleFree {
    void (*fn)(void*);
    void* native;
};
std::vector<IdleFree> g_idleFrees;
// While set (finalizers, and the frees they leave for later), the library
// may not reach script: collision callbacks answer as if none were set.
int g_noScript = 0;
struct NoScript {
    NoScript() { ++g_noScript; }
    ~NoScript() { --g_noScript; }
};

// A collection inside a step can leave hundreds of thousands of frees: the
// queue is taken whole and walked, so the drain stays linear. Frees queued
// while it runs form the next batch; a physics call started by one (none
// should be) leaves the rest of the batch to the end of that call.
void runIdleFrees() {
    while (!g_idleFrees.empty() && g_frameDepth == 0) {
        std::vector<IdleFree> batch;
        batch.swap(g_idleFrees);
        size_t i = 0;
        while (i < batch.size() && g_frameDepth == 0) {
            IdleFree f = batch[i++];
            NoScript quiet;
            try {
                LibraryGuard guard;
                f.fn(f.native);
            } catch (const AssertionError&) {
            }
        }
        if (i < batch.size()) {
            // still in order: the rest of this batch, then what was queued meanwhile
            batch.erase(batch.begin(), batch.begin() + i);
            batch.insert(batch.end(), g_idleFrees.begin(), g_idleFrees.end());
            g_idleFrees.swap(batch);
        }
    }
}
} // namespace

CallFrame::CallFrame() : base_(g_pinned.size()), outer_(g_innerBase) {
    g_innerBase = base_;
    ++g_frameDepth;
}

CallFrame::~CallFrame() {
    for (size_t i = base_; i < g_pinned.size(); i++) jsb_handle_unpin(g_pinned[i]);
    g_pinned.resize(base_);
    g_innerBase = outer_;
    if (--g_frameDepth == 0) runIdleFrees();
}

void pin(void* native) {
    if (!native || g_frameDepth == 0) return;
    g_pinned.push_back(native);
    jsb_handle_pin(native);
}

bool heldOutside(void* native) {
    for (size_t i = 0; i < g_innerBase && i < g_pinned.size(); i++)
        if (g_pinned[i] == native) return true;
    return false;
}

bool callsRunning() { return g_frameDepth > 0; }

void freeWhenIdle(void (*fn)(void*), void* native, bool ownsNative) {
    if (ownsNative) jsb_handle_unregister(native);
    g_idleFrees.push_back(IdleFree{fn, native});
}

size_t pendingFreeCount() { return g_idleFrees.size(); }

void refuse(const char* msg) {
    if (!g_refusal) g_refusal = msg;
}
const char* takeRefusal() {
    const char* r = g_refusal;
    g_refusal = nullptr;
    return r;
}

bool fail(JSContext* cx, const char* file, const char* fn, int line, const char* msg) {
    const char* base = std::strstr(file, "bindings/");
    return jsb::error_exit(cx, jsb::Site{fn, base ? base : file, line}, msg);
}

// Logs the two lines without reporting (callbacks from the library).
static void logOnly(const char* fn, int line, const char* msg) {
    cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", "bindings/physics/js_bindings_chipmunk_manual.cpp",
                 line, fn);
    cocos2d::logText(msg);
}

// ============================================================== side state
namespace {
std::unordered_set<void*> g_destroyed;
struct VelLimits {
    double v = INFINITY;
    double w = INFINITY;
};
std::unordered_map<cpBody*, VelLimits> g_velLimits;
std::unordered_map<cpShape*, int32_t> g_sensors;
std::unordered_map<cpSpace*, int32_t> g_contactGraph;
std::unordered_map<cpSpace*, unsigned> g_spaceRuns;      // running steps, queries, iterations
std::unordered_map<cpSpace*, unsigned> g_postStepDrops;  // bumped when a space's callbacks are dropped

// A rooted reference to a script object, kept while a native is in a space.
struct RootCell {
    JS::Heap<JSObject*> obj;
    unsigned generation;
};
std::unordered_map<void*, std::vector<RootCell*>> g_memberRoots;

void dropCell(RootCell* c) {
    if (c->generation == js_roots_generation()) {
        js_remove_object_root(js_roots_context(), &c->obj);
        c->obj = nullptr;
    } else {
        js_heap_forget(c->obj);
    }
    delete c;
}

void rootObjectOf(std::vector<RootCell*>& cells, void* native, const char* name) {
    JSContext* cx = js_roots_context();
    if (!cx || !native) return;
    JSObject* o = jsb_object_for_handle(native);
    if (!o) return;
    RootCell* c = new RootCell{JS::Heap<JSObject*>(o), js_roots_generation()};
    js_add_object_root(cx, &c->obj, name);
    cells.push_back(c);
}
} // namespace

bool isDestroyed(void* p) { return g_destroyed.count(p) != 0; }
void setDestroyed(void* p, bool d) {
    if (d) g_destroyed.insert(p);
    else g_destroyed.erase(p);
}

namespace {
// Kept for the life of the process: the natives stay reachable, never freed.
std::unordered_set<void*> g_stranded;
} // namespace

const char* const kStranded =
    "The space was left inconsistent by an error during a call to cpSpaceStep(); it and its bodies, shapes and constraints cannot be used any more.";

bool stranded(void* p) { return !g_stranded.empty() && g_stranded.count(p) != 0; }

bool usable(void* p, uint32_t kind, bool allowDestroyed) {
    if (!p || !jsb_handle_is_live(p, kind)) return false;
    if (stranded(p)) return false;
    if (!allowDestroyed && isDestroyed(p)) return false;
    // (a shape or joint outside a stranded space would still wake its
    // stranded body, walking the broken graph)
    if (kind == JSB_CP_KIND_SHAPE) {
        cpShape* s = static_cast<cpShape*>(p);
        if (!isDestroyed(p) && s->body && (!jsb_handle_is_live(s->body, JSB_CP_KIND_BODY) || stranded(s->body)))
            return false;
    } else if (kind == JSB_CP_KIND_CONSTRAINT) {
        cpConstraint* c = static_cast<cpConstraint*>(p);
        if (!jsb_handle_is_live(c->a, JSB_CP_KIND_BODY) || !jsb_handle_is_live(c->b, JSB_CP_KIND_BODY)) return false;
        if (stranded(c->a) || stranded(c->b)) return false;
    }
    return true;
}

static void limitedVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(body, gravity, damping, dt);
    auto it = g_velLimits.find(body);
    if (it == g_velLimits.end()) return;
    body->v = cpvclamp(body->v, it->second.v);
    body->w = cpfclamp(body->w, -it->second.w, it->second.w);
}
double bodyVelLimit(cpBody* b) {
    auto it = g_velLimits.find(b);
    return it == g_velLimits.end() ? INFINITY : it->second.v;
}
double bodyAngVelLimit(cpBody* b) {
    auto it = g_velLimits.find(b);
    return it == g_velLimits.end() ? INFINITY : it->second.w;
}
void setBodyVelLimit(cpBody* b, double v) {
    g_velLimits[b].v = v;
    cpBodySetVelocityUpdateFunc(b, limitedVelocity);
}
void setBodyAngVelLimit(cpBody* b, double v) {
    g_velLimits[b].w = v;
    cpBodySetVelocityUpdateFunc(b, limitedVelocity);
}
int32_t shapeSensorValue(cpShape* s) {
    auto it = g_sensors.find(s);
    return it == g_sensors.end() ? (s->sensor ? 1 : 0) : it->second;
}
void setShapeSensorValue(cpShape* s, int32_t v) { g_sensors[s] = v; }
int32_t spaceContactGraph(cpSpace* s) {
    auto it = g_contactGraph.find(s);
    return it == g_contactGraph.end() ? 0 : it->second;
}
void setSpaceContactGraph(cpSpace* s, int32_t v) { g_contactGraph[s] = v; }

void memberAdded(void* member, uint32_t kind, const char* rootName) {
    auto& cells = g_memberRoots[member];
    rootObjectOf(cells, member, rootName);
    // A body used only through a shape or constraint in the space stays alive too.
    if (kind == JSB_CP_KIND_SHAPE) {
        rootObjectOf(cells, static_cast<cpShape*>(member)->body, "cpBody");
    } else if (kind == JSB_CP_KIND_CONSTRAINT) {
        rootObjectOf(cells, static_cast<cpConstraint*>(member)->a, "cpBody");
        rootObjectOf(cells, static_cast<cpConstraint*>(member)->b, "cpBody");
    }
}

void memberRemoved(void* member) {
    auto it = g_memberRoots.find(member);
    if (it == g_memberRoots.end()) return;
    std::vector<RootCell*> cells;
    cells.swap(it->second);
    g_memberRoots.erase(it);
    for (RootCell* c : cells) dropCell(c);
}

// Body user data: the cell (js_bindings_chipmunk_manual_internal.h) leaves
// with its body.
void dropUserData(cpBody* b) {
    UserDataCell* c = static_cast<UserDataCell*>(b->userData);
    if (!c) return;
    b->userData = nullptr;
    if (c->generation == js_roots_generation()) {
        js_remove_object_root(js_roots_context(), &c->obj);
        c->obj = nullptr;
    } else {
        js_heap_forget(c->obj);
    }
    delete c;
}

void forgetNative(void* p, uint32_t kind) {
    if (!p) return;
    uint32_t k = kind == JSB_CP_KIND_ANY ? jsb_handle_kind(p) : kind;
    if (k == JSB_CP_KIND_BODY) {
        g_velLimits.erase(static_cast<cpBody*>(p));
        dropUserData(static_cast<cpBody*>(p));
    } else if (k == JSB_CP_KIND_SHAPE) {
        cpShape* s = static_cast<cpShape*>(p);
        g_sensors.erase(s);
        if (s->klass && s->klass->type == CP_POLY_SHAPE && !isDestroyed(s)) {
            cpPolyShape* poly = reinterpret_cast<cpPolyShape*>(s);
            for (int i = 0; i < 2 * poly->count; i++) jsb_handle_unregister(&poly->planes[i]);
        }
    } else if (k == JSB_CP_KIND_SPACE) {
        g_contactGraph.erase(static_cast<cpSpace*>(p));
        g_postStepDrops.erase(static_cast<cpSpace*>(p));
    }
    memberRemoved(p);
    g_destroyed.erase(p);
    if (kind != JSB_CP_KIND_ANY) jsb_handle_unregister(p);
}

namespace {
void collectBody(void* native, void* data) {
    static_cast<std::vector<void*>*>(data)->push_back(native);
}
} // namespace

bool bodyReferenced(cpBody* body) {
    std::vector<void*> shapes, constraints;
    jsb_handle_for_each(JSB_CP_KIND_SHAPE, collectBody, &shapes);
    jsb_handle_for_each(JSB_CP_KIND_CONSTRAINT, collectBody, &constraints);
    for (void* s : shapes)
        if (!isDestroyed(s) && static_cast<cpShape*>(s)->body == body) return true;
    for (void* c : constraints)
        if (static_cast<cpConstraint*>(c)->a == body || static_cast<cpConstraint*>(c)->b == body) return true;
    return false;
}

void spaceRegisterStatic(cpSpace* space) { jsb_handle_register(cpSpaceGetStaticBody(space), JSB_CP_KIND_BODY); }

bool shapeActive(const cpShape* s) { return s->prev || (s->body && s->body->shapeList == s); }

// A shape's object holds its body's object in slot 1 (from construction): the
// collector must not free a body the shape still points at.
void shapeBodyChanged(cpShape* s, cpBody* b) {
    JSObject* shape = jsb_object_for_handle(s);
    if (!shape || JSCLASS_RESERVED_SLOTS(JS::GetClass(shape)) < 2) return;
    JSObject* body = b ? jsb_object_for_handle(b) : nullptr;
    JS::SetReservedSlot(shape, 1, body ? JS::ObjectValue(*body) : JS::UndefinedValue());
}

cpVect arbiterTotalImpulseNormal(const cpArbiter* arb) {
    cpVect sum = cpvzero;
    int count = cpArbiterGetCount(arb);
    for (int i = 0; i < count; i++) sum = cpvadd(sum, cpvrotate(arb->n, cpv(arb->contacts[i].jnAcc, 0.0)));
    return arb->swapped ? sum : cpvneg(sum);
}

} // namespace jsbcp

// ============================================================== conversions
bool jsval_to_cpVect(JSContext* cx, JS::HandleValue v, cpVect* ret) {
    JS::RootedObject obj(cx);
    if (!v.isNullOrUndefined() && !JS_ValueToObject(cx, v, &obj)) return false;
    if (!obj) return JSBCP_FAIL(cx, "jsval_to_cpVect", "Not a valid JS object");
    JS::RootedValue vx(cx), vy(cx);
    if (!JS_GetProperty(cx, obj, "x", &vx) || !JS_GetProperty(cx, obj, "y", &vy)) return false;
    double x, y;
    if (!to_number(cx, vx, &x) || !to_number(cx, vy, &y)) return false;
    ret->x = x;
    ret->y = y;
    return true;
}

bool jsval_to_cpBB(JSContext* cx, JS::HandleValue v, cpBB* ret) {
    JS::RootedObject obj(cx);
    if (!v.isNullOrUndefined() && !JS_ValueToObject(cx, v, &obj))
        return JSBCP_FAIL(cx, "jsval_to_cpBB", "Error converting value to object");
    if (!obj) return JSBCP_FAIL(cx, "jsval_to_cpBB", "Not a valid JS object");
    JS::RootedValue vl(cx), vb(cx), vr(cx), vt(cx);
    bool ok = JS_GetProperty(cx, obj, "l", &vl);
    ok = JS_GetProperty(cx, obj, "b", &vb) && ok;
    ok = JS_GetProperty(cx, obj, "r", &vr) && ok;
    ok = JS_GetProperty(cx, obj, "t", &vt) && ok;
    if (!ok) return JSBCP_FAIL(cx, "jsval_to_cpBB", "Error obtaining point properties");
    double l, b, r, t;
    ok = to_number(cx, vl, &l);
    ok = ok && to_number(cx, vb, &b);
    ok = ok && to_number(cx, vr, &r);
    ok = ok && to_number(cx, vt, &t);
    if (!ok) return JSBCP_FAIL(cx, "jsval_to_cpBB", "Error converting value to numbers");
    *ret = cpBBNew(l, b, r, t);
    return true;
}

bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue v, cpVect** verts, int* numVerts) {
    JS::RootedObject obj(cx);
    if (!v.isNullOrUndefined() && !JS_ValueToObject(cx, v, &obj))
        return JSBCP_FAIL(cx, "jsval_to_array_of_cpvect", "Error converting value to object");
    bool isArray = false;
    if (!obj || !JS::IsArrayObject(cx, obj, &isArray) || !isArray)
        return JSBCP_FAIL(cx, "jsval_to_array_of_cpvect", "Object must be an array");
    uint32_t len = 0;
    if (!JS::GetArrayLength(cx, obj, &len)) return false;
    if (len % 2 != 0) return JSBCP_FAIL(cx, "jsval_to_array_of_cpvect", "Array lenght should be even");
    cpVect* block = static_cast<cpVect*>(malloc(sizeof(cpVect) * (len / 2 + 1)));
    if (!block) return JSBCP_FAIL(cx, "jsval_to_array_of_cpvect", "Error allocating memory");
    JS::RootedValue el(cx);
    for (uint32_t i = 0; i < len; i++) {
        double d;
        if (!JS_GetElement(cx, obj, i, &el) || !to_number(cx, el, &d)) {
            free(block);
            return JSBCP_FAIL(cx, "jsval_to_array_of_cpvect", "Error converting value to nsobject");
        }
        if (i % 2 == 0) block[i / 2].x = d;
        else block[i / 2].y = d;
    }
    *verts = block;
    *numVerts = static_cast<int>(len / 2);
    return true;
}

static JS::Value plainNumbersObject(JSContext* cx, const char* const* names, const double* values, int n) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::UndefinedValue();
    for (int i = 0; i < n; i++) {
        JS::RootedValue v(cx, JS::NumberValue(values[i]));
        if (!JS_DefineProperty(cx, obj, names[i], v, JSPROP_ENUMERATE | JSPROP_PERMANENT)) return JS::UndefinedValue();
    }
    return JS::ObjectValue(*obj);
}

JS::Value cpVect_to_jsval(JSContext* cx, cpVect p) {
    static const char* const names[] = {"x", "y"};
    double vals[] = {p.x, p.y};
    return plainNumbersObject(cx, names, vals, 2);
}

JS::Value cpBB_to_jsval(JSContext* cx, cpBB bb) {
    static const char* const names[] = {"l", "b", "r", "t"};
    double vals[] = {bb.l, bb.b, bb.r, bb.t};
    return plainNumbersObject(cx, names, vals, 4);
}

JS::Value jsb_cp_object_for_native(JSContext* cx, void* native, int classIndex) {
    if (native && !jsb_handle_is_live(native, JSB_CP_KIND_ANY)) return JS::NullValue();
    JS::RootedObject proto(cx, jsb_cp_proto(classIndex));
    return c_class_to_jsval(cx, native, proto, jsb_cp_class(classIndex));
}

// ============================================================== script calls
namespace {
JSContext* hostContext() { return ScriptingCore::hasInstance() ? ScriptingCore::getInstance()->getGlobalContext() : nullptr; }
JSObject* hostGlobal() { return ScriptingCore::hasInstance() ? ScriptingCore::getInstance()->getGlobalObject() : nullptr; }

// Calls fn with thisv and the arguments inside the global's realm; a thrown
// exception is logged and cleared. False when the call failed.
bool callScript(JSContext* cx, JS::HandleValue thisv, JS::HandleValue fn, const JS::HandleValueArray& args,
                JS::MutableHandleValue rval) {
    JS::RootedObject global(cx, hostGlobal());
    if (!global) return false;
    JSAutoRealm ar(cx, global);
    ScriptScope scope;
    bool ok = JS::Call(cx, thisv, fn, args, rval);
    if (!ok) jsb_report_pending_exception(cx);
    return ok;
}

// Keeps an arbiter's id live while a callback that received it runs.
std::unordered_map<cpArbiter*, int> g_liveArbiters;
struct ArbiterScope {
    cpArbiter* arb = nullptr;
    explicit ArbiterScope(cpArbiter* a) : arb(a) {
        if (g_liveArbiters[a]++ == 0) jsb_handle_register(a, JSB_CP_KIND_ARBITER);
    }
    ~ArbiterScope() {
        if (--g_liveArbiters[arb] == 0) {
            g_liveArbiters.erase(arb);
            jsb_handle_unregister(arb);
        }
    }
};

bool isCallableOrNone(JS::HandleValue v) { return v.isNullOrUndefined() || (v.isObject() && JS::IsCallable(&v.toObject())); }
} // namespace

// ============================================================== collision handlers
namespace {
struct HandlerRecord {
    int32_t typeA = 0, typeB = 0;
    JS::Heap<JSObject*> fns[4];  // begin, pre, post, separate
    JS::Heap<JSObject*> thisObj;
    cpSpace* space = nullptr;
    uint32_t key = 0;
    bool objectForm = true;
    bool isDefault = false;
    // Kept alive by the space's script object (its trace) rather than by
    // roots: the functions usually refer to the space.
    bool traced = false;
    unsigned generation = 0;
};
const char* const kHandlerRootNames[4] = {"begin collision_handler", "pre collision_handler",
                                          "post collision_handler", "separate collision_handler"};
const char* const kHandlerErrors[4] = {"Error calling collision callback: begin", "Error calling collision callback: pre",
                                       "Error calling collision callback: Post",
                                       "Error calling collision callback: Separate"};

typedef std::tuple<cpSpace*, uint32_t, bool> HandlerKey;
std::map<HandlerKey, HandlerRecord*> g_handlers;

// The library's own functions of a handler nobody has set (accept, nothing).
struct HandlerFuncs {
    cpCollisionBeginFunc begin;
    cpCollisionPreSolveFunc pre;
    cpCollisionPostSolveFunc post;
    cpCollisionSeparateFunc separate;
};
HandlerFuncs g_pairDefaults;
HandlerFuncs g_defaultDefaults;
HandlerFuncs funcsOf(const cpCollisionHandler* h) {
    return HandlerFuncs{h->beginFunc, h->preSolveFunc, h->postSolveFunc, h->separateFunc};
}
bool g_defaultsKnown = false;

void learnHandlerDefaults() {
    if (g_defaultsKnown) return;
    cpSpace* s = cpSpaceNew();
    g_pairDefaults = funcsOf(cpSpaceAddCollisionHandler(s, 1, 2));
    g_defaultDefaults = funcsOf(cpSpaceAddDefaultCollisionHandler(s));
    cpSpaceFree(s);
    g_defaultsKnown = true;
}

uint32_t collision_pair_key(uint32_t a, uint32_t b) {
    uint32_t m = a > b ? a : b;
    uint32_t s = a + b;
    return m + static_cast<uint32_t>((static_cast<uint64_t>(s) * (s + 1)) % 4294967296ull) / 2;
}

// Drops a record. `dying`: the space's object is being finalized, and the
// functions that only it kept alive may be gone already.
void dropRecord(HandlerRecord* r, bool dying = false) {
    bool current = r->generation == js_roots_generation();
    auto drop = [&](JS::Heap<JSObject*>& h) {
        if (!current || (r->traced && dying)) {
            js_heap_forget(h);
            return;
        }
        if (!r->traced) js_remove_object_root(js_roots_context(), &h);
        h = nullptr;
    };
    for (int i = 0; i < 4; i++) drop(r->fns[i]);
    drop(r->thisObj);
    delete r;
}

cpCollisionHandler* libraryHandler(HandlerRecord* r) {
    if (r->isDefault) return cpSpaceAddDefaultCollisionHandler(r->space);
    return cpSpaceAddCollisionHandler(r->space, static_cast<uint32_t>(r->typeA), static_cast<uint32_t>(r->typeB));
}

void resetLibraryHandler(cpCollisionHandler* h, bool isDefault) {
    const HandlerFuncs& d = isDefault ? g_defaultDefaults : g_pairDefaults;
    h->beginFunc = d.begin;
    h->preSolveFunc = d.pre;
    h->postSolveFunc = d.post;
    h->separateFunc = d.separate;
    h->userData = nullptr;
}

// A pair handler that was removed hands its collisions to the space's
// default handler (Chipmunk 7 cannot delete a pair handler).
cpBool forwardBegin(cpArbiter* arb, cpSpace* space, cpDataPointer) {
    return space->defaultHandler.beginFunc(arb, space, space->defaultHandler.userData);
}
cpBool forwardPre(cpArbiter* arb, cpSpace* space, cpDataPointer) {
    return space->defaultHandler.preSolveFunc(arb, space, space->defaultHandler.userData);
}
void forwardPost(cpArbiter* arb, cpSpace* space, cpDataPointer) {
    space->defaultHandler.postSolveFunc(arb, space, space->defaultHandler.userData);
}
void forwardSeparate(cpArbiter* arb, cpSpace* space, cpDataPointer) {
    space->defaultHandler.separateFunc(arb, space, space->defaultHandler.userData);
}
void forwardToDefault(cpCollisionHandler* h) {
    h->beginFunc = forwardBegin;
    h->preSolveFunc = forwardPre;
    h->postSolveFunc = forwardPost;
    h->separateFunc = forwardSeparate;
    h->userData = nullptr;
}

void withdrawHandlers(cpSpace* space, bool dying = false) {
    auto it = g_handlers.lower_bound(HandlerKey(space, 0, false));
    while (it != g_handlers.end() && std::get<0>(it->first) == space) {
        resetLibraryHandler(libraryHandler(it->second), it->second->isDefault);
        dropRecord(it->second, dying);
        it = g_handlers.erase(it);
    }
}

// Whether the script functions of a traced record are still alive: a space
// object that traces them is alive (a collection may be about to finalize
// the last one; its functions must not be touched then).
bool tracedAlive(cpSpace* space) { return jsb_object_for_handle_of_class(space, JSB_cpSpace_jsclass) != nullptr; }

// Runs one script callback of a handler; begin and pre give the library's answer.
bool runHandler(int which, cpArbiter* arb, cpSpace* space, void* data) {
    HandlerRecord* r = static_cast<HandlerRecord*>(data);
    JSContext* cx = hostContext();
    if (!r || !cx || g_noScript || r->generation != js_roots_generation()) return true;
    if (r->traced && !tracedAlive(space)) return true;
    if (!r->fns[which]) return true;
    ArbiterScope live(arb);
    JS::RootedValueArray<2> args(cx);
    if (r->objectForm) {
        args[0].set(jsb_cp_object_for_native(cx, arb, CP_CLASS_Arbiter));
        args[1].set(jsb_cp_object_for_native(cx, space, CP_CLASS_Space));
    } else {
        args[0].setInt32(jsb_handle_id(arb));
        args[1].setInt32(jsb_handle_id(space));
    }
    JS::RootedValue fn(cx, JS::ObjectValue(*r->fns[which]));
    JS::RootedValue thisv(cx, r->thisObj ? JS::ObjectValue(*r->thisObj) : JS::NullValue());
    JS::RootedValue rval(cx);
    if (!callScript(cx, thisv, fn, args, &rval)) {
        logOnly("runHandler", __LINE__, kHandlerErrors[which]);
        return false;
    }
    return !(rval.isBoolean() && !rval.toBoolean());
}
cpBool myCollisionBegin(cpArbiter* arb, cpSpace* space, cpDataPointer data) { return runHandler(0, arb, space, data); }
cpBool myCollisionPre(cpArbiter* arb, cpSpace* space, cpDataPointer data) { return runHandler(1, arb, space, data); }
void myCollisionPost(cpArbiter* arb, cpSpace* space, cpDataPointer data) { runHandler(2, arb, space, data); }
void myCollisionSeparate(cpArbiter* arb, cpSpace* space, cpDataPointer data) { runHandler(3, arb, space, data); }

// Checks the four callback values: functions or null/undefined; anything
// else is refused. (No script runs: the values are taken as they are.)
bool checkCallbacks(const JS::CallArgs& args, unsigned first) {
    bool ok = true;
    for (unsigned i = 0; i < 4; i++)
        if (!isCallableOrNone(args[first + i])) ok = false;
    return ok;
}
JS::HandleValueArray callbacksOf(const JS::CallArgs& args, unsigned first) {
    return JS::HandleValueArray::subarray(args, first, 4);
}

bool installHandler(JSContext* cx, const char* fn, cpSpace* space, int32_t a, int32_t b, bool isDefault,
                    JS::HandleValueArray fns, JS::HandleObject thisObj, bool objectForm) {
    if (cp6::locked(space)) return JSBCP_FAIL(cx, fn, cp6::kLocked);
    learnHandlerDefaults();
    HandlerRecord* r = new HandlerRecord();
    r->traced = objectForm && thisObj && JS::GetClass(thisObj) == JSB_cpSpace_jsclass;
    r->typeA = isDefault ? 0 : a;
    r->typeB = isDefault ? 0 : b;
    r->space = space;
    r->isDefault = isDefault;
    r->objectForm = objectForm;
    r->key = collision_pair_key(static_cast<uint32_t>(r->typeA), static_cast<uint32_t>(r->typeB));
    r->generation = js_roots_generation();
    for (int i = 0; i < 4; i++) {
        r->fns[i] = fns[i].isObject() ? &fns[i].toObject() : nullptr;
        if (r->fns[i] && !r->traced) js_add_object_root(cx, &r->fns[i], kHandlerRootNames[i]);
    }
    r->thisObj = thisObj;
    if (thisObj && !r->traced) js_add_object_root(cx, &r->thisObj, "collision_handler this");

    cpCollisionHandler* h = libraryHandler(r);
    if (!isDefault && h->typeA != static_cast<uint32_t>(a)) {
        // The pair was registered the other way round before: the new order holds.
        *const_cast<cpCollisionType*>(&h->typeA) = static_cast<uint32_t>(a);
        *const_cast<cpCollisionType*>(&h->typeB) = static_cast<uint32_t>(b);
    }
    resetLibraryHandler(h, isDefault);
    if (r->fns[0]) h->beginFunc = myCollisionBegin;
    if (r->fns[1]) h->preSolveFunc = myCollisionPre;
    if (r->fns[2]) h->postSolveFunc = myCollisionPost;
    if (r->fns[3]) h->separateFunc = myCollisionSeparate;
    h->userData = r;

    HandlerKey key(space, r->key, isDefault);
    auto it = g_handlers.find(key);
    if (it != g_handlers.end()) {
        dropRecord(it->second);
        it->second = r;
    } else {
        g_handlers[key] = r;
    }
    return true;
}

bool removeHandler(JSContext* cx, const char* fn, cpSpace* space, int32_t a, int32_t b) {
    if (cp6::locked(space)) return JSBCP_FAIL(cx, fn, cp6::kLocked);
    learnHandlerDefaults();
    HandlerKey key(space, collision_pair_key(static_cast<uint32_t>(a), static_cast<uint32_t>(b)), false);
    auto it = g_handlers.find(key);
    if (it != g_handlers.end()) {
        forwardToDefault(libraryHandler(it->second));
        dropRecord(it->second);
        g_handlers.erase(it);
    }
    return true;
}

bool spaceOfThis(JSContext* cx, const JS::CallArgs& args, const char* fn, cpSpace** out) {
    return thisNative<cpSpace>(cx, args, fn, out);
}
} // namespace

namespace {
// The space and the two collision types of a handler native: the space is
// `this` (object form, checked first) or named by a handle id before the
// types (handle form). Every argument is converted, `more` checking those
// after the types, before the space is looked up: the conversions may run
// script that destroys it.
template <typename More>
bool handlerArgs(JSContext* cx, const JS::CallArgs& args, const char* fn, bool handleForm, More&& more,
                 cpSpace** space, int32_t* a, int32_t* b) {
    if (!handleForm && !checkThis<cpSpace>(cx, args, fn)) return false;
    const unsigned first = handleForm ? 1 : 0;
    int32_t id = 0;
    bool ok = !handleForm || KH<cpSpace>::read(cx, args[0], id);
    ok = jsb_cp_value_to_int32(cx, args[first], a) && ok;
    ok = jsb_cp_value_to_int32(cx, args[first + 1], b) && ok;
    ok = more(first + 2) && ok;
    if (handleForm)
        ok = KH<cpSpace>::find(cx, args[0], id, *space) && ok;
    else if (!spaceOfThis(cx, args, fn, space))
        return false;
    if (!ok) return JSBCP_FAIL(cx, fn, "Error parsing arguments");
    return true;
}

// addCollisionHandler (the types and four callbacks) and
// removeCollisionHandler (the types), in object or handle form.
bool handlerNative(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, bool handleForm, bool add) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != (handleForm ? 1u : 0u) + (add ? 6u : 2u)) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    cpSpace* space = nullptr;
    int32_t a = 0, b = 0;
    auto callbacks = [&](unsigned at) { return !add || checkCallbacks(args, at); };
    if (!handlerArgs(cx, args, fn, handleForm, callbacks, &space, &a, &b)) return false;
    if (add) {
        JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
        if (!installHandler(cx, fn, space, a, b, false, callbacksOf(args, handleForm ? 3 : 2), self, !handleForm))
            return false;
    } else if (!removeHandler(cx, fn, space, a, b)) {
        return false;
    }
    args.rval().setUndefined();
    return true;
}
} // namespace

JSBCP_NATIVE_OF(JSB_cpSpace_addCollisionHandler, handlerNative, false, true)
static JSBCP_NATIVE_OF(JSB_cpSpaceAddCollisionHandler, handlerNative, true, true)
JSBCP_NATIVE_OF(JSB_cpSpace_removeCollisionHandler, handlerNative, false, false)
static JSBCP_NATIVE_OF(JSB_cpSpaceRemoveCollisionHandler, handlerNative, true, false)

bool JSB_cpSpace_setDefaultCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpSpace_setDefaultCollisionHandler";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 4) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    cpSpace* space = nullptr;
    if (!spaceOfThis(cx, args, fn, &space)) return false;
    if (!checkCallbacks(args, 0)) return JSBCP_FAIL(cx, fn, "Error parsing arguments");
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (!installHandler(cx, fn, space, 0, 0, true, callbacksOf(args, 0), self, true)) return false;
    args.rval().setUndefined();
    return true;
}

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

JSBCP_NATIVE_OF(JSB_cpSpace_addBody, memberMethod, &cp6::SpaceAddBody, true)
JSBCP_NATIVE_OF(JSB_cpSpace_addShape, memberMethod, &cp6::SpaceAddShape, true)
JSBCP_NATIVE_OF(JSB_cpSpace_addStaticShape, memberMethod, &cp6::SpaceAddStaticShape, true)
JSBCP_NATIVE_OF(JSB_cpSpace_addConstraint, memberMethod, &cp6::SpaceAddConstraint, true)
JSBCP_NATIVE_OF(JSB_cpSpace_removeBody, memberMethod, &cp6::SpaceRemoveBody, false)
JSBCP_NATIVE_OF(JSB_cpSpace_removeShape, memberMethod, &cp6::SpaceRemoveShape, false)
JSBCP_NATIVE_OF(JSB_cpSpace_removeStaticShape, memberMethod, &cp6::SpaceRemoveStaticShape, false)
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

bool JSB_cpSpace_pointQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    cpVect p;
    return callbackQuery(
        cx, argc, vp, "JSB_cpSpace_pointQuery", 4, [&](const JS::CallArgs& args) { return KVect::conv(cx, args[0], p); },
        [&](cpSpace* space, cpShapeFilter filter, QueryData* q) { cpSpacePointQuery(space, p, 0.0, filter, pointHit, q); });
}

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

JSBCP_NATIVE_OF(JSB_cpSpace_eachShape, iterateSpace, [](cpSpace* s, QueryData* q) { cpSpaceEachShape(s, eachShapeCb, q); })
JSBCP_NATIVE_OF(JSB_cpSpace_eachBody, iterateSpace, [](cpSpace* s, QueryData* q) { cpSpaceEachBody(s, eachBodyCb, q); })
JSBCP_NATIVE_OF(JSB_cpSpace_eachConstraint, iterateSpace, [](cpSpace* s, QueryData* q) { cpSpaceEachConstraint(s, eachConstraintCb, q); })
JSBCP_NATIVE_OF(JSB_cpBody_eachShape, iterateBody, BodyList::Shapes)
JSBCP_NATIVE_OF(JSB_cpBody_eachConstraint, iterateBody, BodyList::Constraints)
JSBCP_NATIVE_OF(JSB_cpBody_eachArbiter, iterateBody, BodyList::Arbiters)

// ============================================================== cp.Base
bool JSB_cpBase_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpBase_constructor";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid arguments. Expecting 1");
    JS::RootedObject obj(cx, jsb_cp_new_object(cx, CP_CLASS_Base));
    void* handle = nullptr;
    if (!jsval_to_handle(cx, args[0], &handle))
        return JSBCP_FAIL(cx, fn, "Error converting arguments for JSB_cpBase_constructor");
    if (!obj) {
        args.rval().setNull();
        return true;
    }
    jsb_set_c_class_record(obj, handle, JSB_C_FLAG_BORROWED);
    jsb_map_handle_to_object(obj, handle);
    args.rval().setObject(*obj);
    return true;
}

bool JSB_cpBase_getHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpBase_getHandle";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.thisv().isObject()) return JSBCP_FAIL(cx, fn, "Invalid jsthis object");
    if (argc != 0) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    jsb_c_class_record* rec = jsb_get_c_class_record(&args.thisv().toObject());
    if (!rec) return JSBCP_FAIL(cx, fn, "Invalid private object");
    args.rval().set(handle_to_jsval(cx, rec->handle));
    return true;
}

bool JSB_cpBase_setHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpBase_setHandle";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.thisv().isObject()) return JSBCP_FAIL(cx, fn, "Invalid jsthis object");
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (!jsb_is_c_class(JS::GetClass(self))) return JSBCP_FAIL(cx, fn, "Invalid jsthis object");
    void* handle = nullptr;
    if (!jsval_to_handle(cx, args[0], &handle)) return JSBCP_FAIL(cx, fn, "Invalid parsing arguments");
    jsb_c_class_record* old = jsb_get_c_class_record(self);
    if (old) {
        if (old->flags == JSB_C_FLAG_OWNED) {
            // the object owns its native: it keeps it and only lends the new one
            return JSBCP_FAIL(cx, fn, "The object owns its native; its handle cannot change.");
        }
        if (old->rootCount > 0) return JSBCP_FAIL(cx, fn, "The object is in use by a space.");
        jsb_free_c_class_record(self);
    }
    jsb_set_c_class_record(self, handle, JSB_C_FLAG_BORROWED);
    jsb_map_handle_to_object(self, handle);
    args.rval().setUndefined();
    return true;
}

// ============================================================== functions
void jsb_cp_define_manual_functions(JSContext* cx, JS::HandleObject cp) {
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS_DefineFunction(cx, cp, "spaceAddCollisionHandler", JSB_cpSpaceAddCollisionHandler, 8, attrs);
    JS_DefineFunction(cx, cp, "spaceRemoveCollisionHandler", JSB_cpSpaceRemoveCollisionHandler, 3, attrs);
    JS_DefineFunction(cx, cp, "arbiterGetBodies", JSB_cpArbiterGetBodies, 1, attrs);
    JS_DefineFunction(cx, cp, "arbiterGetShapes", JSB_cpArbiterGetShapes, 1, attrs);
    JS_DefineFunction(cx, cp, "bodyGetUserData", JSB_cpBodyGetUserData, 1, attrs);
    JS_DefineFunction(cx, cp, "bodySetUserData", JSB_cpBodySetUserData, 2, attrs);
    JS_DefineFunction(cx, cp, "areaForPoly", JSB_cpAreaForPoly, 1, attrs);
    JS_DefineFunction(cx, cp, "momentForPoly", JSB_cpMomentForPoly, 3, attrs);
    JS_DefineFunction(cx, cp, "centroidForPoly", JSB_cpCentroidForPoly, 1, attrs);
    JS_DefineFunction(cx, cp, "recenterPoly", JSB_cpRecenterPoly, 1, attrs);
}

// ============================================================== registration
// The library's default handler functions are learnt when the first handler
// is set (from a space of the library's own: the library prints its banner
// when the first space is made, so a game that makes none prints none).
void register_chipmunk_bindings(JSContext* cx, JS::HandleObject global) {
    jsb_cp_registry_attach(cx);
    JS::RootedObject cp(cx, JS_NewPlainObject(cx));
    if (!cp) return;
    JS::RootedValue cpv(cx, JS::ObjectValue(*cp));
    JS_SetProperty(cx, global, "cp", cpv);

    jsb_cp_register_classes(cx, cp);
    jsb_cp_define_handle_functions(cx, cp);
    jsb_cp_define_manual_functions(cx, cp);

    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS::RootedObject spaceProto(cx, jsb_cp_proto(CP_CLASS_Space));
    if (spaceProto) {
        JS_DefineFunction(cx, spaceProto, "segmentQueryFirst", JSB_cpSpace_segmentQueryFirst, 4, attrs);
        JS_DefineFunction(cx, spaceProto, "nearestPointQueryNearest", JSB_cpSpace_nearestPointQueryNearest, 4, attrs);
        JS_DefineFunction(cx, spaceProto, "eachShape", JSB_cpSpace_eachShape, 1, attrs);
        JS_DefineFunction(cx, spaceProto, "eachBody", JSB_cpSpace_eachBody, 1, attrs);
        JS_DefineFunction(cx, spaceProto, "eachConstraint", JSB_cpSpace_eachConstraint, 1, attrs);
    }
    define_cc_PhysicsSprite(cx, global);
    define_cc_PhysicsDebugNode(cx, global);
}
