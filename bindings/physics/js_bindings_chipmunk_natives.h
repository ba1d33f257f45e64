#pragma once
// Hand-written natives of the physics classes, for their method tables.
#include "js_engine.h"

#define JSBCP_NATIVE(name) bool name(JSContext* cx, unsigned argc, JS::Value* vp)

// cp.Space
JSBCP_NATIVE(JSB_cpSpace_addShape);
JSBCP_NATIVE(JSB_cpSpace_addCollisionHandler);
JSBCP_NATIVE(JSB_cpSpace_setDefaultCollisionHandler);
JSBCP_NATIVE(JSB_cpSpace_addStaticShape);
JSBCP_NATIVE(JSB_cpSpace_removeConstraint);
JSBCP_NATIVE(JSB_cpSpace_removeBody);
JSBCP_NATIVE(JSB_cpSpace_removeCollisionHandler);
JSBCP_NATIVE(JSB_cpSpace_removeStaticShape);
JSBCP_NATIVE(JSB_cpSpace_addConstraint);
JSBCP_NATIVE(JSB_cpSpace_addBody);
JSBCP_NATIVE(JSB_cpSpace_removeShape);
JSBCP_NATIVE(JSB_cpSpace_pointQuery);
JSBCP_NATIVE(JSB_cpSpace_nearestPointQuery);
JSBCP_NATIVE(JSB_cpSpace_segmentQuery);
JSBCP_NATIVE(JSB_cpSpace_bbQuery);
JSBCP_NATIVE(JSB_cpSpace_addPostStepCallback);
JSBCP_NATIVE(JSB_cpSpace_segmentQueryFirst);
JSBCP_NATIVE(JSB_cpSpace_nearestPointQueryNearest);
JSBCP_NATIVE(JSB_cpSpace_eachShape);
JSBCP_NATIVE(JSB_cpSpace_eachBody);
JSBCP_NATIVE(JSB_cpSpace_eachConstraint);
// cp.Body
JSBCP_NATIVE(JSB_cpBody_constructor);
JSBCP_NATIVE(JSB_cpBody_setUserData);
JSBCP_NATIVE(JSB_cpBody_getUserData);
JSBCP_NATIVE(JSB_cpBody_eachShape);
JSBCP_NATIVE(JSB_cpBody_eachConstraint);
JSBCP_NATIVE(JSB_cpBody_eachArbiter);
// cp.Arbiter
JSBCP_NATIVE(JSB_cpArbiter_getShapes);
JSBCP_NATIVE(JSB_cpArbiter_getBodies);
// cp.PolyShape
JSBCP_NATIVE(JSB_cpPolyShape_constructor);
// cp.Base
JSBCP_NATIVE(JSB_cpBase_constructor);
JSBCP_NATIVE(JSB_cpBase_getHandle);
JSBCP_NATIVE(JSB_cpBase_setHandle);

// Finalizers written by hand.
void JSB_cpSpace_onFinalize(JS::GCContext* gcx, JSObject* obj);
// A space object keeps the script functions of its object-form collision
// handlers and post-step callbacks alive (they are not rooted, so a handler
// that refers to its space does not keep the space alive).
void JSB_cpSpace_trace(JSTracer* trc, JSObject* obj);

// Registers the classes (js_bindings_chipmunk_auto_classes.cpp).
void jsb_cp_register_classes(JSContext* cx, JS::HandleObject cp);
// The free functions written by hand, in their order.
void jsb_cp_define_manual_functions(JSContext* cx, JS::HandleObject cp);

#include <chipmunk/chipmunk.h>
// New owned query-record objects (the record is malloc'd and given away).
JS::Value jsb_cp_segment_query_object(JSContext* cx, cpSegmentQueryInfo* info);
JS::Value jsb_cp_point_query_object(JSContext* cx, cpPointQueryInfo* info);
