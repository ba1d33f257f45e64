// The hand-written natives of arbiters: the two bodies and the two shapes
// of a collision, in method and function forms. Relies on the physics
// toolkit; the collision handlers that hand arbiters to scripts are in
// js_bindings_chipmunk_handlers.cpp.
#include "js_bindings_chipmunk_manual.h"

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

// ============================================================== arbiter bodies and shapes
namespace {
bool arbiterPair(JSContext* cx, const JS::CallArgs& args, cpArbiter* arb, bool objectForm, bool bodies) {
    CP_ARBITER_GET_SHAPES(arb, a, b);
    void* first = bodies ? static_cast<void*>(a->body) : static_cast<void*>(a);
    void* second = bodies ? static_cast<void*>(b->body) : static_cast<void*>(b);
    JS::RootedValueArray<2> vals(cx);
    if (objectForm) {
        int cls = bodies ? CP_CLASS_Body : CP_CLASS_Shape;
        vals[0].set(jsb_cp_object_for_native(cx, first, cls));
        vals[1].set(jsb_cp_object_for_native(cx, second, cls));
    } else {
        vals[0].setInt32(jsb_handle_id(first));
        vals[1].setInt32(jsb_handle_id(second));
    }
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, vals));
    if (!arr) return false;
    args.rval().setObject(*arr);
    return true;
}

bool arbiterMethod(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, bool bodies) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    cpArbiter* arb = nullptr;
    if (!thisNative<cpArbiter>(cx, args, fn, &arb)) return false;
    return arbiterPair(cx, args, arb, true, bodies);
}

bool arbiterFunction(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn, bool bodies) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    cpArbiter* arb = nullptr;
    if (!KH<cpArbiter>::conv(cx, args[0], arb)) {
        if (!JS_IsExceptionPending(cx)) return JSBCP_FAIL(cx, fn, "Error processing arguments");
        return false;
    }
    return arbiterPair(cx, args, arb, false, bodies);
}
} // namespace

// script: () → array of cp.Body
JSBCP_NATIVE_OF(JSB_cpArbiter_getBodies, arbiterMethod, true)
// script: () → array of cp.Shape
JSBCP_NATIVE_OF(JSB_cpArbiter_getShapes, arbiterMethod, false)
// script: (arbiter: arbiter handle) → array of body handle
JSBCP_NATIVE_OF(JSB_cpArbiterGetBodies, arbiterFunction, true)
// script: (arbiter: arbiter handle) → array of shape handle
JSBCP_NATIVE_OF(JSB_cpArbiterGetShapes, arbiterFunction, false)
