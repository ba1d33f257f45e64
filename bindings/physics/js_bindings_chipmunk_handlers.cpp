// Collision handlers: the script callbacks of a space's handlers (per pair
// of collision types, and the default), run from inside the library's step
// with the arbiter live, forwarded to the default handler once removed, and
// withdrawn when the space empties or dies. Relies on the physics toolkit
// and the shared state of js_bindings_chipmunk_manual.cpp (through
// js_bindings_chipmunk_manual_internal.h).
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

// ============================================================== collision handlers
namespace jsbcp {
std::map<HandlerKey, HandlerRecord*> g_handlers;
} // namespace jsbcp

namespace {
const char* const kHandlerRootNames[4] = {"begin collision_handler", "pre collision_handler",
                                          "post collision_handler", "separate collision_handler"};
const char* const kHandlerErrors[4] = {"Error calling collision callback: begin", "Error calling collision callback: pre",
                                       "Error calling collision callback: Post",
                                       "Error calling collision callback: Separate"};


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

} // namespace

namespace jsbcp {
void withdrawHandlers(cpSpace* space, bool dying) {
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
} // namespace jsbcp

namespace {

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
        // A stopped script is no failed handler (and stops the step).
        if (jsb::script_stop_holds()) return false;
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

} // namespace

namespace jsbcp {
bool spaceOfThis(JSContext* cx, const JS::CallArgs& args, const char* fn, cpSpace** out) {
    return thisNative<cpSpace>(cx, args, fn, out);
}
} // namespace jsbcp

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
    // Collision types are unsigned, read as a shape's are (-1 is 4294967295).
    unsigned int ua = 0, ub = 0;
    ok = jsval_to_uint(cx, args[first], &ua) && ok;
    ok = jsval_to_uint(cx, args[first + 1], &ub) && ok;
    *a = static_cast<int32_t>(ua);
    *b = static_cast<int32_t>(ub);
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

// script: (collisionTypeA: integer, collisionTypeB: integer, begin: function or null, preSolve: function or null, postSolve: function or null, separate: function or null) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_addCollisionHandler, handlerNative, false, true)
// script: (space: space handle, collisionTypeA: integer, collisionTypeB: integer, begin: function or null, preSolve: function or null, postSolve: function or null, separate: function or null) → undefined
JSBCP_NATIVE_OF(JSB_cpSpaceAddCollisionHandler, handlerNative, true, true)
// script: (collisionTypeA: integer, collisionTypeB: integer) → undefined
JSBCP_NATIVE_OF(JSB_cpSpace_removeCollisionHandler, handlerNative, false, false)
// script: (space: space handle, collisionTypeA: integer, collisionTypeB: integer) → undefined
JSBCP_NATIVE_OF(JSB_cpSpaceRemoveCollisionHandler, handlerNative, true, false)

// script: (begin: function or null, preSolve: function or null, postSolve: function or null, separate: function or null) → undefined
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
