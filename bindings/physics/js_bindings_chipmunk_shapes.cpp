// The hand-written parts of shapes: the polygon shape's constructor, the
// polygon functions (area, moment, centroid) and waking the shapes that touch
// a shape. Relies on the physics toolkit and the conversions of
// js_bindings_chipmunk_manual.cpp.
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

// ============================================================== shape queries
namespace cp6 {
static void wakeTouching(cpShape* shape, cpContactPointSet*, void*) { cpBodyActivate(shape->body); }
void ActivateShapesTouchingShape(cpSpace* s, cpShape* sh) {
    if (sh->body == nullptr) return;
    jsbcp::SpaceRun run(s);
    cpSpaceShapeQuery(s, sh, wakeTouching, nullptr);
    run.finish();
}
} // namespace cp6

// ============================================================== constructors
// script: (body: cp.Body, verts: array of number (x, y pairs around the body's position, in any order: the shape is their convex hull), offset: vector {x, y}) → cp.PolyShape
bool JSB_cpPolyShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpPolyShape_constructor";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    JS::RootedObject obj(cx, jsb_cp_new_object(cx, CP_CLASS_PolyShape));
    CallFrame frame;
    cpBody* body = nullptr;
    cpVect* verts = nullptr;
    int count = 0;
    cpVect offset;
    // the vertices and the offset first: their conversions may run script
    bool ok = jsval_to_array_of_cpvect(cx, args[1], &verts, &count);
    ok = KVect::conv(cx, args[2], offset) && ok;
    ok = KO<cpBody>::conv(cx, args[0], body) && ok;
    if (!ok) {
        free(verts);
        return JSBCP_FAIL(cx, fn, "Error processing arguments");
    }
    if (count < 1) {
        free(verts);
        return JSBCP_FAIL(cx, fn, "A polygon needs at least one vertex.");
    }
    if (!obj) {
        free(verts);
        args.rval().setNull();
        return true;
    }
    cpShape* shape = nullptr;
    if (!guarded(cx, fn, [&] { shape = cpPolyShapeNew(body, count, verts, cpTransformTranslate(offset), 0.0); })) {
        free(verts);
        return false;
    }
    free(verts);
    jsb_cp_adopt(obj, shape, JSB_CP_KIND_SHAPE, JSB_C_FLAG_OWNED);
    JS::SetReservedSlot(obj, 1, args[0]);  // the body's object lives as long as the shape's
    args.rval().setObject(*obj);
    return true;
}

// ============================================================== polygon functions
// script: (verts: array of number (x, y pairs)) → number
bool JSB_cpAreaForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpAreaForPoly";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    cpVect* verts = nullptr;
    int n = 0;
    if (!jsval_to_array_of_cpvect(cx, args[0], &verts, &n)) return JSBCP_FAIL(cx, fn, "Error parsing array");
    // Chipmunk 7 measures counter-clockwise polygons positive; scripts expect
    // the clockwise winding of earlier versions to be positive.
    double area = n > 0 ? -cpAreaForPoly(n, verts, 0.0) : 0.0;
    free(verts);
    args.rval().set(JS::NumberValue(area));
    return true;
}

// script: (mass: number, verts: array of number (x, y pairs), offset: vector {x, y}) → number
bool JSB_cpMomentForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpMomentForPoly";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    double m = 0;
    cpVect* verts = nullptr;
    int n = 0;
    cpVect offset;
    bool ok = to_number(cx, args[0], &m);
    ok = jsval_to_array_of_cpvect(cx, args[1], &verts, &n) && ok;
    ok = KVect::conv(cx, args[2], offset) && ok;
    if (!ok) {
        free(verts);
        return JSBCP_FAIL(cx, fn, "Error parsing args");
    }
    double moment = n > 0 ? cpMomentForPoly(m, n, verts, offset, 0.0) : NAN;
    free(verts);
    args.rval().set(JS::NumberValue(moment));
    return true;
}

// script: (verts: array of number (x, y pairs)) → vector {x, y}
bool JSB_cpCentroidForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* fn = "JSB_cpCentroidForPoly";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    cpVect* verts = nullptr;
    int n = 0;
    if (!jsval_to_array_of_cpvect(cx, args[0], &verts, &n)) return JSBCP_FAIL(cx, fn, "Error parsing args");
    cpVect c = n > 0 ? cpCentroidForPoly(n, verts) : cpv(NAN, NAN);
    free(verts);
    args.rval().set(cpVect_to_jsval(cx, c));
    return true;
}

// Always fails; with a catchable error rather than an uncatchable stop.
// script: (verts: array of number (x, y pairs)) → never returns: throws "recenterPoly is not available"
bool JSB_cpRecenterPoly(JSContext* cx, unsigned, JS::Value*) {
    JS_ReportErrorUTF8(cx, "recenterPoly is not available");
    return false;
}
