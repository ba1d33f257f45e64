#pragma once
// The physics namespace `cp`: registration, value conversions and the shared
// class globals.
#include <chipmunk/chipmunk.h>

#include "js_engine.h"
#include "js_bindings_chipmunk_registration.h"

// The registration callback of the physics bindings.
void register_chipmunk_bindings(JSContext* cx, JS::HandleObject global);

// ---- value conversions
bool jsval_to_cpVect(JSContext* cx, JS::HandleValue v, cpVect* out);
bool jsval_to_cpBB(JSContext* cx, JS::HandleValue v, cpBB* out);
// A flat array x0, y0, x1, y1, ... into a malloc'd block the caller frees.
bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue v, cpVect** verts, int* numVerts);
JS::Value cpVect_to_jsval(JSContext* cx, cpVect p);
JS::Value cpBB_to_jsval(JSContext* cx, cpBB bb);

// ---- the physics classes, in registration order
enum jsb_cp_class_index {
    CP_CLASS_Base, CP_CLASS_Constraint, CP_CLASS_GrooveJoint, CP_CLASS_SimpleMotor, CP_CLASS_PivotJoint,
    CP_CLASS_PinJoint, CP_CLASS_SlideJoint, CP_CLASS_GearJoint, CP_CLASS_DampedRotarySpring, CP_CLASS_DampedSpring,
    CP_CLASS_RatchetJoint, CP_CLASS_RotaryLimitJoint, CP_CLASS_Arbiter, CP_CLASS_Space, CP_CLASS_Body, CP_CLASS_Shape,
    CP_CLASS_CircleShape, CP_CLASS_SegmentShape, CP_CLASS_PolyShape, CP_CLASS_SegmentQueryInfo,
    CP_CLASS_NearestPointQueryInfo, CP_CLASS_SplittingPlane, CP_CLASS_COUNT
};
// Class records (static) and prototypes of the current run (rooted).
const JSClass* jsb_cp_class(int index);
JSObject* jsb_cp_proto(int index);
// A new object of the class (by index) on its prototype; null when none
// could be made.
JSObject* jsb_cp_new_object(JSContext* cx, int index);
// Pairs a new object with its native: the native registered as `kind`, the
// object given a record with the flags and entered as the native's object.
void jsb_cp_adopt(JSObject* obj, void* native, uint32_t kind, uint32_t flags);
extern const JSClass* JSB_cpBody_jsclass;
extern const JSClass* JSB_cpSpace_jsclass;
extern const JSClass* JSB_cpShape_jsclass;
extern const JSClass* JSB_cpArbiter_jsclass;

// The script object of a physics native, as c_class_to_jsval gives it for
// the class: the registered object, else a new borrowed one; a null native
// gets an object around null; a native that is no longer live gives null.
JS::Value jsb_cp_object_for_native(JSContext* cx, void* native, int classIndex);

// Defined by the physics node classes (cc.PhysicsSprite, cc.PhysicsDebugNode).
void define_cc_PhysicsSprite(JSContext* cx, JS::HandleObject global);
void define_cc_PhysicsDebugNode(JSContext* cx, JS::HandleObject global);
