#pragma once
// What the hand-written physics sources share beyond the physics toolkit:
// the body user-data cell, the natives of the `cp` functions they register
// together, and the file name their error lines give. Relies on the toolkit
// (js_bindings_chipmunk_toolkit.h, through the compat header).
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "js_bindings_chipmunk_compat.h"
#include "js_engine.h"
#include "js_roots.h"
#include "jsb_toolkit.h"

// The hand-written natives were written as one source, and error lines and
// the scripts that read them still name that source.
#undef JSBCP_FAIL
#define JSBCP_FAIL(cx, fn, msg) ::jsbcp::fail(cx, ::jsbcp::kManualSourceName, fn, __LINE__, msg)

namespace jsbcp {

constexpr const char* kManualSourceName = "bindings/physics/js_bindings_chipmunk_manual.cpp";

// Body user data: a rooted cell in the library body's user-data pointer.
struct UserDataCell {
    JS::Heap<JSObject*> obj;
    unsigned generation;
};
void dropUserData(cpBody* b);

// While set (finalizers, and the frees they leave for later), the library
// may not reach script: collision callbacks answer as if none were set.
extern int g_noScript;
struct NoScript {
    NoScript() { ++g_noScript; }
    ~NoScript() { --g_noScript; }
};

// Logs the two lines without reporting (callbacks from the library).
void logOnly(const char* fn, int line, const char* msg);

extern std::unordered_map<cpSpace*, unsigned> g_spaceRuns;      // running steps, queries, iterations
extern std::unordered_map<cpSpace*, unsigned> g_postStepDrops;  // bumped when a space's callbacks are dropped
// Kept for the life of the process: the natives stay reachable, never freed.
extern std::unordered_set<void*> g_stranded;
// A jsb_handle_for_each visitor that lists the natives into a vector<void*>.
void collectBody(void* native, void* data);

// ---- script calls
JSContext* hostContext();
JSObject* hostGlobal();
// Calls fn with thisv and the arguments inside the global's realm; a thrown
// exception is logged and cleared. False when the call failed.
bool callScript(JSContext* cx, JS::HandleValue thisv, JS::HandleValue fn, const JS::HandleValueArray& args,
                JS::MutableHandleValue rval);
// Keeps an arbiter's id live while a callback that received it runs.
extern std::unordered_map<cpArbiter*, int> g_liveArbiters;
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
bool isCallableOrNone(JS::HandleValue v);

// ---- collision handlers (js_bindings_chipmunk_handlers.cpp)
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
typedef std::tuple<cpSpace*, uint32_t, bool> HandlerKey;
extern std::map<HandlerKey, HandlerRecord*> g_handlers;
// Drops the handlers of a space. `dying`: the space's object is being
// finalized, and the functions that only it kept alive may be gone already.
void withdrawHandlers(cpSpace* space, bool dying = false);
// Whether the script functions of a traced record are still alive: a space
// object that traces them is alive (a collection may be about to finalize
// the last one; its functions must not be touched then).
bool tracedAlive(cpSpace* space);
bool spaceOfThis(JSContext* cx, const JS::CallArgs& args, const char* fn, cpSpace** out);

} // namespace jsbcp

// The `cp` functions of spaces, bodies, shapes and arbiters.
bool JSB_cpSpaceAddCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpaceRemoveCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpAreaForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpMomentForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpCentroidForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpRecenterPoly(JSContext* cx, unsigned argc, JS::Value* vp);
