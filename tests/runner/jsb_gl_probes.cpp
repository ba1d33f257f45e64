// Test-only natives on `__glProbe`: detaching an ArrayBuffer (as a transfer
// would), and the director's model-view matrix and stack depth, read by GL
// node tests from inside a script `draw`. Registered by the runner for every
// VM.
#include "jsb_probes.h"
#include "ScriptingCore.h"
#include "js_manual_conversions.h"
#include "base/CCDirector.h"


using namespace cocos2d;

namespace {

// detach(arrayBuffer): its contents go; every view of it becomes empty.
bool P_detach(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 || !args[0].isObject() || !JS::IsArrayBufferObject(&args[0].toObject())) {
        JS_ReportErrorUTF8(cx, "detach(arrayBuffer)");
        return false;
    }
    JS::RootedObject buffer(cx, &args[0].toObject());
    if (!JS::DetachArrayBuffer(cx, buffer)) return false;
    args.rval().setUndefined();
    return true;
}

// modelView(): the 16 values of the model-view matrix in force.
bool P_modelView(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const Mat4& m = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 16));
    if (!array) return false;
    for (uint32_t i = 0; i < 16; ++i)
        if (!JS_SetElement(cx, array, i, double(m.m[i]))) return false;
    args.rval().setObject(*array);
    return true;
}

// modelViewDepth(): matrices on the model-view stack.
bool P_modelViewDepth(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(
        double(Director::getInstance()->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW)));
    return true;
}

const JSFunctionSpec probe_functions[] = {
    JS_FN("detach", P_detach, 1, 0),
    JS_FN("modelView", P_modelView, 0, 0),
    JS_FN("modelViewDepth", P_modelViewDepth, 0, 0),
    JS_FS_END};

LV_TEST_PROBES("__glProbe", probe_functions)

} // namespace
