// The hand-written part of the physics bindings: value conversions, the side
// state that maps the scripts' physics interface onto Chipmunk 7, script
// calls from the library, cp.Base, the `cp` functions and the registration
// of the `cp` namespace. The hand-written natives of spaces, collision
// handlers, bodies, shapes and arbiters are in js_bindings_chipmunk_spaces.cpp,
// _handlers.cpp, _bodies.cpp, _shapes.cpp and _arbiters.cpp.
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
#include "js_watchdog.h"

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

int g_noScript = 0;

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
void logOnly(const char* fn, int line, const char* msg) {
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
// The registration id of the body a shape was given last (setBody).
std::unordered_map<cpShape*, int32_t> g_shapeGivenBody;
std::unordered_map<cpSpace*, int32_t> g_contactGraph;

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

std::unordered_map<cpSpace*, unsigned> g_spaceRuns;      // running steps, queries, iterations
std::unordered_map<cpSpace*, unsigned> g_postStepDrops;  // bumped when a space's callbacks are dropped

bool isDestroyed(void* p) { return g_destroyed.count(p) != 0; }
void setDestroyed(void* p, bool d) {
    if (d) g_destroyed.insert(p);
    else g_destroyed.erase(p);
}

// Kept for the life of the process: the natives stay reachable, never freed.
std::unordered_set<void*> g_stranded;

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
        g_shapeGivenBody.erase(s);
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

void collectBody(void* native, void* data) {
    static_cast<std::vector<void*>*>(data)->push_back(native);
}

// A shape or constraint uses the body it was made with (registered before
// it: ids only grow) or, for a shape, the one it was given last. One that
// still holds the address of an older body (freed with its object or its
// space while it lived on, or destroyed) does not use a new body that got
// the same address.
bool bodyReferenced(cpBody* body) {
    int32_t bodyId = jsb_handle_id(body);
    std::vector<void*> shapes, constraints;
    jsb_handle_for_each(JSB_CP_KIND_SHAPE, collectBody, &shapes);
    jsb_handle_for_each(JSB_CP_KIND_CONSTRAINT, collectBody, &constraints);
    for (void* p : shapes) {
        auto* s = static_cast<cpShape*>(p);
        if (isDestroyed(s) || s->body != body) continue;
        auto given = g_shapeGivenBody.find(s);
        if (given != g_shapeGivenBody.end() ? given->second == bodyId : jsb_handle_id(s) > bodyId) return true;
    }
    for (void* p : constraints) {
        auto* c = static_cast<cpConstraint*>(p);
        if (!isDestroyed(c) && (c->a == body || c->b == body) && jsb_handle_id(c) > bodyId) return true;
    }
    return false;
}

void spaceRegisterStatic(cpSpace* space) { jsb_handle_register(cpSpaceGetStaticBody(space), JSB_CP_KIND_BODY); }

bool shapeActive(const cpShape* s) { return s->prev || (s->body && s->body->shapeList == s); }

// A shape's object holds its body's object in slot 1 (from construction): the
// collector must not free a body the shape still points at.
void shapeBodyChanged(cpShape* s, cpBody* b) {
    g_shapeGivenBody[s] = b ? jsb_handle_id(b) : 0;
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
namespace jsbcp {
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
    bool ok = jsb::call_script(cx, thisv, fn, args, rval);
    if (!ok) jsb_report_pending_exception(cx);
    return ok;
}

// The arbiters whose ids callbacks hold (ArbiterScope).
std::unordered_map<cpArbiter*, int> g_liveArbiters;

bool isCallableOrNone(JS::HandleValue v) { return v.isNullOrUndefined() || (v.isObject() && JS::IsCallable(&v.toObject())); }
} // namespace jsbcp

// ============================================================== cp.Base
// An object for a handle that owns nothing: it has cp.Base's methods only.
// script: (handle: handle (of any kind: what getHandle() or a cp function gives)) → cp.Base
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

// script: () → handle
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

// script: (handle: handle) → undefined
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
