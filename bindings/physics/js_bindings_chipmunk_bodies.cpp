// The hand-written natives of bodies: the constructor (dynamic or static
// bodies) and the body's user data in its method and function forms.
// Relies on the physics toolkit and the shared user-data cell
// (js_bindings_chipmunk_manual_internal.h).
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

// ============================================================== constructors
// script: (mass: number, moment: number) → cp.Body
bool JSB_cpBody_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The name passed to every JSBCP_FAIL call here, so each script error names this native.
    const char* fn = "JSB_cpBody_constructor";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    // The script object is made before the arguments are read. A conversion failure is reported
    // first, and only after that does a failed allocation give null instead of an error.
    JS::RootedObject obj(cx, jsb_cp_new_object(cx, CP_CLASS_Body));
    double m = 0, i = 0;
    bool ok = to_number(cx, args[0], &m);
    ok = to_number(cx, args[1], &i) && ok;
    if (!ok) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    if (!obj) {
        args.rval().setNull();
        return true;
    }
    cpBody* body = nullptr;
    uint32_t flags = JSB_C_FLAG_OWNED;
    // Only +Infinity for both mass and moment gives a static body. (Infinity, 100) goes to BodyNew
    // and becomes a body of infinite mass, while (Infinity, -Infinity) is refused there for its
    // moment.
    if (std::isinf(m) && m > 0 && std::isinf(i) && i > 0) {
        body = cpBodyNewStatic();
        flags = JSB_C_FLAG_BORROWED;  // nobody frees a static body made this way
    } else {
        // The first takeRefusal clears any refusal left over, so the second reports only one
        // raised by BodyNew, such as for mass 0, where BodyNew returns nullptr.
        takeRefusal();
        body = cp6::BodyNew(m, i);
        if (const char* r = takeRefusal()) return JSBCP_FAIL(cx, fn, r);
    }
    jsb_cp_adopt(obj, body, JSB_CP_KIND_BODY, flags);
    args.rval().setObject(*obj);
    return true;
}

// ============================================================== user data
namespace {
// Null or undefined clears the data. Any other value is made an object by JS_ValueToObject, which
// boxes primitives. The body is woken and its old cell dropped before a new cell is made and
// rooted.
bool setUserData(JSContext* cx, const char* fn, cpBody* body, JS::HandleValue v) {
    JS::RootedObject obj(cx);
    if (!v.isNullOrUndefined() && !JS_ValueToObject(cx, v, &obj)) return JSBCP_FAIL(cx, fn, "Error parsing arguments");
    cpBodyActivate(body);
    dropUserData(body);
    if (obj) {
        UserDataCell* c = new UserDataCell{JS::Heap<JSObject*>(obj), js_roots_generation()};
        js_add_object_root(cx, &c->obj, "cpBody userData");
        body->userData = c;
    }
    return true;
}
JS::Value getUserData(cpBody* body) {
    UserDataCell* c = static_cast<UserDataCell*>(body->userData);
    // An empty slot, a cell stamped with another roots generation and a cell whose object is null
    // all read as null.
    if (!c || c->generation != js_roots_generation() || !c->obj) return JS::NullValue();
    return JS::ObjectValue(*c->obj);
}
} // namespace

// script: () → any value
bool JSB_cpBody_getUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpBody_getUserData";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    cpBody* body = nullptr;
    // thisNative finds the body behind the script's this; when it fails, the native fails with
    // false.
    if (!thisNative<cpBody>(cx, args, fn, &body)) return false;
    args.rval().set(getUserData(body));
    return true;
}

// script: (data: any value) → undefined
bool JSB_cpBody_setUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpBody_setUserData";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    cpBody* body = nullptr;
    if (!thisNative<cpBody>(cx, args, fn, &body)) return false;
    if (!setUserData(cx, fn, body, args[0])) return false;
    args.rval().setUndefined();
    return true;
}

// script: (body: body handle) → any value
bool JSB_cpBodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpBodyGetUserData";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    cpBody* body = nullptr;
    // When the conversion has already thrown, that exception is kept; otherwise a generic error is
    // raised.
    if (!KH<cpBody>::conv(cx, args[0], body)) {
        if (!JS_IsExceptionPending(cx)) return JSBCP_FAIL(cx, fn, "Error processing arguments");
        return false;
    }
    args.rval().set(getUserData(body));
    return true;
}

// script: (body: body handle, data: any value) → undefined
bool JSB_cpBodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpBodySetUserData";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    cpBody* body = nullptr;
    // Unlike the getter, a failed conversion here is always reported with this message.
    if (!KH<cpBody>::conv(cx, args[0], body)) return JSBCP_FAIL(cx, fn, "Error parsing arguments");
    if (!setUserData(cx, fn, body, args[1])) return false;
    args.rval().setUndefined();
    return true;
}
