// The cost of one bound call: node.setTag(1), node.getPosition(),
// node.addChild(c) + node.removeChild(c), an action's create, a label's
// setString and a dispatched custom event, against an empty native function
// and against a plain script method on a plain object. Each figure is the
// median of repeated runs of a tight script loop, printed per call and as a
// ratio to the empty native. Nothing here is a test.
//
// Two more rows show the floor of a method call on a node: an empty native
// on cc.Node's prototype (a generic call) and the same with an empty typed
// entry (the JIT's typed call itself).
//
// The loops are warmed until the JIT compiles them, so a bound method is
// called through its typed entry there. The rows marked "generic call" call
// the same natives installed a second time without a typed entry: the JIT
// makes a generic native call of them, as it does of every native before
// the typed entries (and of every native it cannot type).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "ScriptingCore.h"
#include "jsb_module_list.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"
#include "2d/CCNode.h"
#include "jsb_glue.h"

#include <js/experimental/JitInfo.h>

bool js_cocos2dx_Node_setTag(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_getTag(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_getPosition(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_addChild(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_removeChild(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Label_setString(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_EventDispatcher_dispatchEvent(JSContext* cx, unsigned argc, JS::Value* vp);

namespace {

using Clock = std::chrono::steady_clock;

// The natives of the rows, installed again under other names.
struct Generic {
    const char* proto;  // the prototype, as a script expression
    const char* name;
    JSNative native;
    unsigned nargs;
};

bool emptyNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    return true;
}

// The floor of a method call on a node: an empty native on cc.Node's
// prototype, called generically, and the same with an empty typed entry.
bool emptyTyped(JSContext*, JS::HandleObject, void*, const JSJitMethodCallArgs& args) {
    args.rval().setUndefined();
    return true;
}
JSJitInfo g_emptyTypedInfo;

double medianNsPerCall(ScriptingCore* sc, const std::string& setup, const std::string& body, int calls, int runs) {
    std::vector<double> samples;
    JS::RootedValue rval(sc->context);
    std::string prepare = setup + "\nthis.__bench = function (n) { for (let i = 0; i < n; ++i) { " + body + " } };";
    if (!sc->evaluateString(prepare.c_str(), &rval)) {
        fprintf(stderr, "setup failed: %s\n", setup.c_str());
        return -1;
    }
    std::string run = "__bench(" + std::to_string(calls) + ")";
    sc->evaluateString("__bench(1000)", &rval);  // warm up the JIT
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        if (!sc->evaluateString(run.c_str(), &rval)) return -1;
        samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / calls);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "repeated runs, of which the median is shown", 15}};
    int status = bench::parseArgs(argc, argv, "bench_bound_call",
                                  "Prints the cost of one bound call against an empty native and a plain script method.", numbers);
    if (status >= 0) return status;
    int runs = int(numbers[0].value);
    const int calls = 200000;
    cocos2d::Director::getInstance();
    ScriptingCore* sc = ScriptingCore::getInstance();
    queue_binding_modules(sc);
    sc->startVM();
    if (!sc->isRunning()) {
        fprintf(stderr, "VM did not start: %s\n", sc->startFailure().c_str());
        return 1;
    }
    cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(sc);
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    JS::RootedObject global(cx, sc->globalObject);
    JS_DefineFunction(cx, global, "__emptyNative", emptyNative, 0, 0);

    const Generic generics[] = {
        {"cc.Node.prototype", "genericSetTag", js_cocos2dx_Node_setTag, 1},
        {"cc.Node.prototype", "genericGetTag", js_cocos2dx_Node_getTag, 0},
        {"cc.Node.prototype", "genericGetPosition", js_cocos2dx_Node_getPosition, 0},
        {"cc.Node.prototype", "genericAddChild", js_cocos2dx_Node_addChild, 1},
        {"cc.Node.prototype", "genericRemoveChild", js_cocos2dx_Node_removeChild, 1},
        {"cc.Label.prototype", "genericSetString", js_cocos2dx_Label_setString, 1},
        {"cc.EventDispatcher.prototype", "genericDispatchEvent", js_cocos2dx_EventDispatcher_dispatchEvent, 1},
    };
    for (const Generic& g : generics) {
        JS::RootedValue proto(cx);
        if (!sc->evaluateString(g.proto, &proto) || !proto.isObject()) {
            fprintf(stderr, "no prototype %s\n", g.proto);
            return 1;
        }
        JS::RootedObject protoObj(cx, &proto.toObject());
        if (!JS_DefineFunction(cx, protoObj, g.name, g.native, g.nargs, 0)) return 1;
    }

    {
        g_emptyTypedInfo.method = emptyTyped;
        g_emptyTypedInfo.protoID = jsb::typed_class_id(typeid(cocos2d::Node).name());
        g_emptyTypedInfo.depth = 0;
        g_emptyTypedInfo.type_ = JSJitInfo::Method;
        g_emptyTypedInfo.aliasSet_ = JSJitInfo::AliasEverything;
        g_emptyTypedInfo.returnType_ = JSVAL_TYPE_UNKNOWN;
        static const JSFunctionSpec floor[] = {JS_FN("emptyMethod", emptyNative, 1, 0),
                                               JS_FNINFO("emptyTypedMethod", emptyNative, &g_emptyTypedInfo, 1, 0),
                                               JS_FS_END};
        JS::RootedValue proto(cx);
        if (!sc->evaluateString("cc.Node.prototype", &proto) || !proto.isObject()) return 1;
        JS::RootedObject protoObj(cx, &proto.toObject());
        if (!JS_DefineFunctions(cx, protoObj, floor)) return 1;
    }

    const char* nodeSetup = "var node = new cc.Node(); var kid = new cc.Node();";
    double empty = medianNsPerCall(sc, "var o = {};", "__emptyNative(1);", calls, runs);
    double plain = medianNsPerCall(sc, "var o = { f(x) { this.x = x; } };", "o.f(1);", calls, runs);
    double emptyMethod = medianNsPerCall(sc, nodeSetup, "node.emptyMethod(1);", calls, runs);
    double emptyTypedMethod = medianNsPerCall(sc, nodeSetup, "node.emptyTypedMethod(1);", calls, runs);
    double setTag = medianNsPerCall(sc, nodeSetup, "node.setTag(1);", calls, runs);
    double getTag = medianNsPerCall(sc, nodeSetup, "node.getTag();", calls, runs);
    double getPosition = medianNsPerCall(sc, nodeSetup, "node.getPosition();", calls, runs);
    double addRemove = medianNsPerCall(sc, nodeSetup, "node.addChild(kid); node.removeChild(kid, false);", calls / 4, runs);
    // An autoreleased action per call; they wait in the pool until the end
    // (no frame runs here), which the count keeps small.
    double actionCreate = medianNsPerCall(sc, "", "cc.FadeIn.create(1);", calls / 10, runs);
    double labelSet = medianNsPerCall(sc, "var label = new cc.Label(); var texts = ['one', 'two'];",
                                      "label.setString(texts[i & 1]);", calls / 4, runs);
    double customEvent = medianNsPerCall(
        sc,
        "var dispatcher = cc.Director.getInstance().getEventDispatcher(); var hits = 0;"
        "var listener = cc.EventListenerCustom.create('bench', function () { ++hits; });"
        "dispatcher.addEventListenerWithFixedPriority(listener, 1);"
        "var event = new cc.EventCustom('bench');",
        "dispatcher.dispatchEvent(event);", calls / 10, runs);

    double setTagGeneric = medianNsPerCall(sc, nodeSetup, "node.genericSetTag(1);", calls, runs);
    double getTagGeneric = medianNsPerCall(sc, nodeSetup, "node.genericGetTag();", calls, runs);
    double getPositionGeneric = medianNsPerCall(sc, nodeSetup, "node.genericGetPosition();", calls, runs);
    double addRemoveGeneric = medianNsPerCall(
        sc, nodeSetup, "node.genericAddChild(kid); node.genericRemoveChild(kid, false);", calls / 4, runs);
    double labelSetGeneric = medianNsPerCall(sc, "var label = new cc.Label(); var texts = ['one', 'two'];",
                                             "label.genericSetString(texts[i & 1]);", calls / 4, runs);
    double customEventGeneric = medianNsPerCall(
        sc,
        "var dispatcher = cc.Director.getInstance().getEventDispatcher(); var hits = 0;"
        "var listener = cc.EventListenerCustom.create('bench2', function () { ++hits; });"
        "dispatcher.addEventListenerWithFixedPriority(listener, 1);"
        "var event = new cc.EventCustom('bench2');",
        "dispatcher.genericDispatchEvent(event);", calls / 10, runs);

    printf("%-40s %10s %12s\n", "call", "ns/call", "x empty");
    auto row = [&](const char* what, double ns) { printf("%-40s %10.1f %12.2f\n", what, ns, ns / empty); };
    row("empty native", empty);
    row("plain script method", plain);
    row("empty native, node method", emptyMethod);
    row("empty typed entry, node method", emptyTypedMethod);
    row("node.setTag(1)", setTag);
    row("node.getTag()", getTag);
    row("node.getPosition()", getPosition);
    row("node.addChild(kid) + removeChild(kid)", addRemove);
    row("cc.FadeIn.create(1)", actionCreate);
    row("label.setString(text)", labelSet);
    row("dispatchEvent(custom) to 1 listener", customEvent);
    row("node.setTag(1), generic call", setTagGeneric);
    row("node.getTag(), generic call", getTagGeneric);
    row("node.getPosition(), generic call", getPositionGeneric);
    row("addChild + removeChild, generic call", addRemoveGeneric);
    row("label.setString(text), generic call", labelSetGeneric);
    row("dispatchEvent(custom), generic call", customEventGeneric);
    printf("target: a plain accessor (setTag, getTag) costs no more than 2 x an empty native: %s\n",
           setTag <= 2 * empty && getTag <= 2 * empty ? "met" : "not met");
    printf("target: a point-returning getter (getPosition) costs no more than 8 x an empty native: %s\n",
           getPosition <= 8 * empty ? "met" : "not met");

    JS::RootedValue ignored(cx);
    sc->evaluateString("node = kid = null;", &ignored);
    cocos2d::ScriptEngineManager::destroyInstance();
    return 0;
}
