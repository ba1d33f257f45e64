// Test-only natives on `__descriptors`: the runner's file descriptors spent
// (spend(), true once every open answers EMFILE) and given back
// (giveBack()), so that a script test can play sounds while the system
// opens no file. Registered by the runner for every VM.
#include "jsb_probes.h"
#include "../audio/spent_descriptors.h"

namespace {

SpentDescriptors s_spent;

bool P_spend(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setBoolean(s_spent.spend());
    return true;
}

bool P_giveBack(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    s_spent.giveBack();
    args.rval().setUndefined();
    return true;
}

const JSFunctionSpec probe_functions[] = {
    JS_FN("spend", P_spend, 0, 0),
    JS_FN("giveBack", P_giveBack, 0, 0),
    JS_FS_END};

LV_TEST_PROBES("__descriptors", probe_functions)

} // namespace
