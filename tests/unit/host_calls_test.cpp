// Calls into scripts, JSFunctionWrapper roots, the registration queue.
#include "host_test_support.h"
#include "js_type_registry.h"
#include <memory>
#include <string>
#include <vector>

namespace {

// A failed evaluation is recorded along with its code, but the undefined it leaves is still
// returned, so the caller's own checks also fail.
JS::Value eval(ScriptingCore* sc, const char* code) {
    JS::RootedValue v(sc->context);
    EXPECT_TRUE(sc->evaluateString(code, &v)) << code;
    return v;
}

// Scans the labelled root counts for an exact label match and gives 0 when the label is absent.
size_t rootsNamed(const std::string& name) {
    for (auto& kv : js_root_names())
        if (kv.first == name) return kv.second;
    return 0;
}

// callFunctionByName succeeds only when the property holds a function that returns normally. A
// missing property, undefined, null, a throwing function and an owner that is not an object all
// give false.
TEST(Calls, CallFunctionByName) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    JS::RootedValue owner(cx, eval(sc, "({ add(a, b) { return a + b; }, u: undefined, n: null, "
                                       "bad() { throw new Error('x'); } })"));
    JS::RootedValueArray<2> args(cx);
    args[0].setInt32(2);
    args[1].setInt32(3);
    JS::RootedValue rval(cx);
    EXPECT_TRUE(sc->callFunctionByName(owner, "add", args, &rval));
    EXPECT_EQ(rval.toInt32(), 5);
    EXPECT_FALSE(sc->callFunctionByName(owner, "missing", args, &rval));
    EXPECT_FALSE(sc->callFunctionByName(owner, "u", args, &rval));
    EXPECT_FALSE(sc->callFunctionByName(owner, "n", args, &rval));
    // The pending exception is cleared so the next call starts without one.
    JS_ClearPendingException(cx);
    EXPECT_FALSE(sc->callFunctionByName(owner, "bad", args, &rval));
    JS_ClearPendingException(cx);
    JS::RootedValue notObject(cx, JS::Int32Value(1));
    EXPECT_FALSE(sc->callFunctionByName(notObject, "add", args, &rval));
}

// Stands in as the built-in default; only its identity is compared, never its result.
bool nativeDefault(JSContext*, unsigned, JS::Value*) { return true; }

// A method reached through the prototype as the given native counts as not overridden, and so does
// an absent one. Only a script function set on the object itself counts as overridden.
TEST(Calls, IsFunctionOverridden) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    JS::RootedObject proto(cx, JS_NewPlainObject(cx));
    JS_DefineFunction(cx, proto, "onEnter", nativeDefault, 0, 0);
    JS::RootedObject plain(cx, JS_NewObjectWithGivenProto(cx, nullptr, proto));
    EXPECT_FALSE(sc->isFunctionOverridden(plain, "onEnter", nativeDefault));
    EXPECT_FALSE(sc->isFunctionOverridden(plain, "onExit", nativeDefault));
    JS::RootedValue f(cx, eval(sc, "(function () {})"));
    JS_SetProperty(cx, plain, "onEnter", f);
    EXPECT_TRUE(sc->isFunctionOverridden(plain, "onEnter", nativeDefault));
}

// Making a wrapper adds two roots under its label, and three compacting collections must not break
// the later call: invoke with 21 returns 42.
TEST(Calls, FunctionWrapperRootsItsValues) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    size_t before = rootsNamed("JSFunctionWrapper");
    auto wrapper = std::make_shared<JSFunctionWrapper>(
        cx, JS_NewPlainObject(cx), JS::RootedValue(cx, eval(sc, "(function (x) { this.seen = x; return x * 2; })")));
    EXPECT_EQ(rootsNamed("JSFunctionWrapper"), before + 2);
    // The function and its this survive collections that move them.
    for (int i = 0; i < 3; ++i) compactingGC(cx);
    JS::RootedValue arg(cx, JS::Int32Value(21)), rval(cx);
    EXPECT_TRUE(wrapper->invoke(JS::HandleValueArray(arg), &rval));
    EXPECT_EQ(rval.toInt32(), 42);
    // The std::function copies share the wrapper through the shared_ptr, so its roots go only when
    // the last copy is cleared.
    std::function<void()> copy1 = [wrapper] {};
    std::function<void()> copy2 = copy1;
    wrapper.reset();
    EXPECT_EQ(rootsNamed("JSFunctionWrapper"), before + 2) << "callbacks still hold it";
    copy1 = nullptr;
    copy2 = nullptr;
    EXPECT_EQ(rootsNamed("JSFunctionWrapper"), before);
}

// A wrapper made in one VM outlives a teardown and restart. Invoking it then fails rather than
// running, and destroying it leaves the new VM's root count unchanged.
TEST(Calls, WrapperOutlivingAResetIsHarmless) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    std::unique_ptr<JSFunctionWrapper> wrapper;
    {
        JSAutoRealm ar(cx, sc->globalObject);
        wrapper.reset(new JSFunctionWrapper(cx, nullptr, JS::RootedValue(cx, eval(sc, "(function () { return 1; })"))));
    }
    sc->teardownVM();
    // teardownVM empties the registration queue, so the host natives must be queued again before
    // the restart.
    sc->addRegistrationCallback(register_script_host_natives);
    sc->startVM();
    JS::RootedValue rval(sc->context);
    EXPECT_FALSE(wrapper->invoke(JS::HandleValueArray::empty(), &rval));
    size_t roots = js_root_count();
    wrapper.reset();  // must not touch the new VM's roots
    EXPECT_EQ(js_root_count(), roots);
}

// Records the order in which registration callbacks run.
std::vector<std::string> g_order;
void cbA(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue cc(cx);
    JS_GetProperty(cx, global, "cc", &cc);
    // Records whether the global "cc" already exists when the callback runs, which shows the host
    // natives were registered first.
    g_order.push_back(cc.isObject() ? "A(cc)" : "A");
}
void cbB(JSContext*, JS::HandleObject) { g_order.push_back("B"); }
void cbLate(JSContext*, JS::HandleObject) { g_order.push_back("late"); }

// A callback queued twice runs twice, and one added after the start waits for the next start,
// which reruns the whole queue. teardownVM then empties the queue, the pair and type tables and
// the compiled scripts, and clears the context.
TEST(Queue, HostNativesFirstDuplicatesRunTwiceLateOnesWait) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    sc->addRegistrationCallback(cbA);
    sc->addRegistrationCallback(cbB);
    sc->addRegistrationCallback(cbA);
    sc->startVM();
    ASSERT_TRUE(sc->isRunning());
    EXPECT_EQ(g_order, (std::vector<std::string>{"A(cc)", "B", "A(cc)"}));
    sc->addRegistrationCallback(cbLate);
    EXPECT_EQ(g_order.size(), 3u);
    g_order.clear();
    sc->startVM();  // a second start runs the whole queue, the late one too
    EXPECT_EQ(g_order, (std::vector<std::string>{"A(cc)", "B", "A(cc)", "late"}));
    sc->teardownVM();
    EXPECT_EQ(ScriptingCore::registrationCallbackCount(), 0u);
    EXPECT_EQ(sc->context, nullptr);
    EXPECT_EQ(proxy_pair_count(), 0u);
    EXPECT_EQ(type_record_count(), 0u);
    EXPECT_EQ(sc->compiledScriptCount(), 0u);
}

// Code and file execution answer 0 here, and handleAssertion answers false. removeFileExtension
// cuts at the last dot only when that dot is inside the last path segment and not at its start:
// ".js", "a.b/c" and "dir/.hidden" stay as they are, while "x.min.js" gives "x.min".
TEST(Host, EngineInterfaceAnswers) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    EXPECT_EQ(sc->getScriptLanguage(), 2);
    EXPECT_EQ(sc->executeCode("x"), 0);
    EXPECT_EQ(sc->executeFile("x"), 0);
    EXPECT_EQ(sc->executeGlobal("x"), 0);
    EXPECT_FALSE(sc->handleAssertion("x"));
    sc->markCalledFromScript(true);
    EXPECT_TRUE(sc->wasCalledFromScript());
    EXPECT_EQ(removeFileExtension("script/jsb_boot.js"), "script/jsb_boot");
    EXPECT_EQ(removeFileExtension("main"), "main");
    EXPECT_EQ(removeFileExtension(".js"), ".js");
    EXPECT_EQ(removeFileExtension("a.b/c"), "a.b/c");
    EXPECT_EQ(removeFileExtension("x.min.js"), "x.min");
    EXPECT_EQ(removeFileExtension("dir/.hidden"), "dir/.hidden");
}

}  // namespace
