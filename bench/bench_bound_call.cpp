// The cost of one bound call: node.setTag(1) and the other integer setters
// (an int, an opacity, an index, an enumeration), node.getPosition(),
// node.addChild(c) + node.removeChild(c), an action's create, a node's
// construction (with and without arguments), a label's setString and a
// dispatched custom event, against an empty native function and against a
// plain script method on a plain object. Each figure is the
// median of repeated runs of a tight script loop, printed per call and as a
// ratio to the empty native; each run of a row follows a run of the empty
// native, and the ratio shown is the median of those pairs' ratios, so a
// host whose speed drifts moves both sides of each ratio together. Nothing
// here is a test.
//
// Last, the integer readers themselves (what hand-written natives and the
// toolkit's enumerations, opacities, unsigned and size arguments call), per
// read of a script int32 and of a script double holding the same number.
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
#include "bench_figures.h"
#include "bench_vm.h"
#include "jsb_module_list.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"
#include "2d/CCNode.h"
#include "jsb_glue.h"
#include "js_manual_conversions.h"

#include <js/experimental/JitInfo.h>

bool js_cocos2dx_Node_setTag(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_getTag(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_getPosition(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_addChild(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_removeChild(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Label_setString(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_EventDispatcher_dispatchEvent(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_setOrderOfArrival(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_setOpacity(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Sprite_setAtlasIndex(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ProgressTimer_setType(JSContext* cx, unsigned argc, JS::Value* vp);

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

// One row: a script loop of `calls` calls of `body`, after `setup` (both in
// a closure of the row's own, so rows do not share variables).
struct Row {
    const char* label;
    std::string setup;
    std::string body;
    int calls;
    std::vector<double> ns;     // per call, one sample per run
    std::vector<double> ratio;  // to the empty native run right before it
};

bool prepare(ScriptingCore* sc, Row& row, size_t index) {
    JS::RootedValue rval(sc->context);
    std::string name = "__bench" + std::to_string(index);
    std::string text = "this." + name + " = (function () { " + row.setup +
                       "\n return function (n) { for (let i = 0; i < n; ++i) { " + row.body + " } }; })();";
    if (!sc->evaluateString(text.c_str(), &rval)) {
        fprintf(stderr, "setup failed: %s\n", row.label);
        return false;
    }
    std::string warm = name + "(1000)";  // warm up the JIT
    return sc->evaluateString(warm.c_str(), &rval);
}

double nsPerCall(ScriptingCore* sc, size_t index, int calls) {
    JS::RootedValue rval(sc->context);
    std::string run = "__bench" + std::to_string(index) + "(" + std::to_string(calls) + ")";
    auto t0 = Clock::now();
    if (!sc->evaluateString(run.c_str(), &rval)) return -1;
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / calls;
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
    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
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
        {"cc.Node.prototype", "genericSetOrderOfArrival", js_cocos2dx_Node_setOrderOfArrival, 1},
        {"cc.Node.prototype", "genericSetOpacity", js_cocos2dx_Node_setOpacity, 1},
        {"cc.Sprite.prototype", "genericSetAtlasIndex", js_cocos2dx_Sprite_setAtlasIndex, 1},
        {"cc.ProgressTimer.prototype", "genericSetType", js_cocos2dx_ProgressTimer_setType, 1},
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

    const std::string nodeSetup = "var node = new cc.Node(); var kid = new cc.Node();";
    const std::string spriteSetup = "var sprite = new cc.Sprite();";
    const std::string timerSetup = "var timer = new cc.ProgressTimer();";
    const std::string labelSetup = "var label = new cc.Label(); var texts = ['one', 'two'];";
    auto eventSetup = [](const char* name) {
        return std::string("var dispatcher = cc.Director.getInstance().getEventDispatcher(); var hits = 0;"
                           "var listener = cc.EventListenerCustom.create('") +
               name +
               "', function () { ++hits; });"
               "dispatcher.addEventListenerWithFixedPriority(listener, 1);"
               "var event = new cc.EventCustom('" +
               name + "');";
    };
    // Row 0 is the empty native every ratio is taken against.
    std::vector<Row> rows = {
        {"empty native", "", "__emptyNative(1);", calls},
        {"plain script method", "var o = { f(x) { this.x = x; } };", "o.f(1);", calls},
        {"empty native, node method", nodeSetup, "node.emptyMethod(1);", calls},
        {"empty typed entry, node method", nodeSetup, "node.emptyTypedMethod(1);", calls},
        {"node.setTag(1)", nodeSetup, "node.setTag(1);", calls},
        {"node.getTag()", nodeSetup, "node.getTag();", calls},
        {"node.setOrderOfArrival(1)", nodeSetup, "node.setOrderOfArrival(1);", calls},
        {"node.setOpacity(200)", nodeSetup, "node.setOpacity(200);", calls},
        {"sprite.setAtlasIndex(3)", spriteSetup, "sprite.setAtlasIndex(3);", calls},
        {"timer.setType(1)", timerSetup, "timer.setType(1);", calls},
        {"node.getPosition()", nodeSetup, "node.getPosition();", calls},
        {"node.addChild(kid) + removeChild(kid)", nodeSetup, "node.addChild(kid); node.removeChild(kid, false);",
         calls / 4},
        // An autoreleased action per call; they wait in the pool until the
        // end (no frame runs here), which the count keeps small.
        {"cc.FadeIn.create(1)", "", "cc.FadeIn.create(1);", calls / 10},
        // A construction, and one whose arguments the class's constructor
        // ignores (noted once, then only checked).
        {"new cc.Node()", "", "new cc.Node();", calls / 10},
        {"new cc.Node(1), arguments ignored", "", "new cc.Node(1);", calls / 10},
        {"label.setString(text)", labelSetup, "label.setString(texts[i & 1]);", calls / 4},
        {"dispatchEvent(custom) to 1 listener", eventSetup("bench"), "dispatcher.dispatchEvent(event);", calls / 10},
        {"node.setTag(1), generic call", nodeSetup, "node.genericSetTag(1);", calls},
        {"node.getTag(), generic call", nodeSetup, "node.genericGetTag();", calls},
        {"setOrderOfArrival(1), generic call", nodeSetup, "node.genericSetOrderOfArrival(1);", calls},
        {"setOpacity(200), generic call", nodeSetup, "node.genericSetOpacity(200);", calls},
        {"setAtlasIndex(3), generic call", spriteSetup, "sprite.genericSetAtlasIndex(3);", calls},
        {"timer.setType(1), generic call", timerSetup, "timer.genericSetType(1);", calls},
        {"node.getPosition(), generic call", nodeSetup, "node.genericGetPosition();", calls},
        {"addChild + removeChild, generic call", nodeSetup,
         "node.genericAddChild(kid); node.genericRemoveChild(kid, false);", calls / 4},
        {"label.setString(text), generic call", labelSetup, "label.genericSetString(texts[i & 1]);", calls / 4},
        {"dispatchEvent(custom), generic call", eventSetup("bench2"), "dispatcher.genericDispatchEvent(event);",
         calls / 10},
    };
    for (size_t k = 0; k < rows.size(); ++k)
        if (!prepare(sc, rows[k], k)) return 1;
    // Each run times every row right after a run of the empty native, so a
    // machine whose speed drifts (a shared host) shifts both alike.
    for (int r = 0; r < runs; ++r) {
        for (size_t k = 1; k < rows.size(); ++k) {
            double empty = nsPerCall(sc, 0, rows[k].calls);
            double ns = nsPerCall(sc, k, rows[k].calls);
            if (empty <= 0 || ns < 0) return 1;
            rows[0].ns.push_back(empty);
            rows[k].ns.push_back(ns);
            rows[k].ratio.push_back(ns / empty);
        }
    }

    printf("%-40s %10s %12s\n", "call", "ns/call", "x empty");
    rows[0].ratio.push_back(1.0);
    for (const Row& row : rows) printf("%-40s %10.1f %12.2f\n", row.label, bench::median(row.ns), bench::median(row.ratio));
    auto ratioOf = [&](const char* label) {
        for (const Row& row : rows)
            if (std::string(row.label) == label) return bench::median(row.ratio);
        return -1.0;
    };
    double setTag = ratioOf("node.setTag(1)"), getTag = ratioOf("node.getTag()");
    double getPosition = ratioOf("node.getPosition()");
    printf("target: a plain accessor (setTag, getTag) costs no more than 2 x an empty native: %s\n",
           setTag <= 2 && getTag <= 2 ? "met" : "not met");
    printf("target: a point-returning getter (getPosition) costs no more than 8 x an empty native: %s\n",
           getPosition <= 8 ? "met" : "not met");

    // The readers, called through a pointer the compiler cannot see through
    // (a native calls them from another file).
    {
        struct Reader {
            const char* label;
            double (*read)(JSContext*, JS::HandleValue);
        };
        static volatile int64_t sink = 0;
        const Reader readers[] = {
            {"jsval_to_int32", [](JSContext* c, JS::HandleValue v) { int32_t n = 0; jsval_to_int32(c, v, &n); return double(n); }},
            {"jsval_to_uint32", [](JSContext* c, JS::HandleValue v) { uint32_t n = 0; jsval_to_uint32(c, v, &n); return double(n); }},
            {"jsval_to_uint16", [](JSContext* c, JS::HandleValue v) { uint16_t n = 0; jsval_to_uint16(c, v, &n); return double(n); }},
            {"jsval_to_ssize_t", [](JSContext* c, JS::HandleValue v) { ssize_t n = 0; jsval_to_ssize_t(c, v, &n); return double(n); }},
        };
        const int reads = 2000000;
        printf("\n%-40s %10s %12s\n", "reader", "int32 ns", "double ns");
        for (const Reader& r : readers) {
            double (*volatile read)(JSContext*, JS::HandleValue) = r.read;
            std::vector<double> asInt, asDouble;
            for (int run = 0; run < runs; ++run) {
                for (int kind = 0; kind < 2; ++kind) {
                    JS::RootedValue v(cx, kind == 0 ? JS::Int32Value(200) : JS::DoubleValue(200.0));
                    auto t0 = Clock::now();
                    double total = 0;
                    for (int k = 0; k < reads; ++k) total += read(cx, v);
                    double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / reads;
                    sink = sink + int64_t(total);
                    (kind == 0 ? asInt : asDouble).push_back(ns);
                }
            }
            printf("%-40s %10.2f %12.2f\n", r.label, bench::median(asInt), bench::median(asDouble));
        }
    }

    cocos2d::ScriptEngineManager::destroyInstance();
    return 0;
}
