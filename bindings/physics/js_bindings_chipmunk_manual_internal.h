#pragma once
// What the hand-written physics sources share beyond the physics toolkit:
// the body user-data cell, the natives of the `cp` functions they register
// together, and the file name their error lines give. Relies on the toolkit
// (js_bindings_chipmunk_toolkit.h, through the compat header).
#include "js_bindings_chipmunk_compat.h"
#include "js_engine.h"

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

} // namespace jsbcp

// The `cp` functions of bodies, shapes and arbiters.
bool JSB_cpBodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpAreaForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpMomentForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpCentroidForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpRecenterPoly(JSContext* cx, unsigned argc, JS::Value* vp);
