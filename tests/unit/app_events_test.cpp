// Engine events reaching scripts: node and component life cycles (only
// script overrides are called; schedules follow enter, exit and cleanup),
// menu clicks through the reserved slots, touches, mouse, keyboard and focus
// events, and the pairs of the objects that travel with them.
#include "host_test_support.h"

#include <string>
#include <vector>

#include "ScriptingCore_events.h"
#include "cocos2d_specifics.h"
#include "bindings/core/jsb_cocos2dx_auto.h"
#include "jsb_glue.h"
#include "js_roots.h"
#include "2d/CCComponent.h"
#include "2d/CCMenuItem.h"
#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "base/CCEventMouse.h"
#include "base/CCEventTouch.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "deprecated/CCArray.h"

using namespace cocos2d;

namespace {

// Fixture for every test here: each one runs inside a realm on the started host's global object,
// with the core bindings registered, the node and component life-cycle natives defined on the
// prototypes, and an empty global `calls` array that script handlers push into and assertions read
// back.
class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sc = startedHost();
        cx = sc->context;
        // The realm is held by pointer so that a test can leave it and enter a new one; the reset
        // test deletes it before the VM ends and then recreates it.
        ar = new JSAutoRealm(cx, sc->globalObject);
        JS::RootedObject global(cx, sc->globalObject);
        // Registration runs only while `cc.Node` is not yet a function, so a host that persists
        // across tests is not registered twice.
        if (evalString("typeof cc.Node") != "function")
            js_cocos2dx_registerAll(cx, global);
        // What the core hand-written registration puts on the prototypes.
        JS::RootedObject nodeProto(cx, &eval("cc.Node.prototype").toObject());
        // Permanent means the prototype entries cannot be deleted, but instances can still shadow
        // them with their own handlers, which is how the tests override `onEnter` and the others.
        const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
        JS_DefineFunction(cx, nodeProto, "onEnter", js_cocos2dx_CCNode_onEnter, 0, attrs);
        JS_DefineFunction(cx, nodeProto, "onExit", js_cocos2dx_CCNode_onExit, 0, attrs);
        JS_DefineFunction(cx, nodeProto, "onEnterTransitionDidFinish", js_cocos2dx_CCNode_onEnterTransitionDidFinish,
                          0, attrs);
        JS_DefineFunction(cx, nodeProto, "onExitTransitionDidStart", js_cocos2dx_CCNode_onExitTransitionDidStart, 0,
                          attrs);
        JS::RootedObject compProto(cx, &eval("cc.Component.prototype").toObject());
        JS_DefineFunction(cx, compProto, "onEnter", js_cocos2dx_CCComponent_onEnter, 0, attrs);
        JS_DefineFunction(cx, compProto, "onExit", js_cocos2dx_CCComponent_onExit, 0, attrs);
        // Reset for each test, so the expected JSON of `calls` holds only what this test's
        // handlers pushed.
        eval("var calls = [];");
    }
    void TearDown() override {
        delete ar;
        // A script error left pending by a failed test is cleared here so that it cannot surface
        // in the next test.
        JS_ClearPendingException(cx);
    }

    // A failed evaluation is recorded as a test failure that names the code, and the test goes on
    // with whatever value is returned.
    JS::Value eval(const char* code) {
        JS::RootedValue v(cx);
        EXPECT_TRUE(sc->evaluateString(code, &v)) << code;
        return v;
    }
    std::string evalString(const char* code) {
        JS::RootedValue v(cx, eval(code));
        JS::RootedString s(cx, JS::ToString(cx, v));
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
        // An encoding failure yields an empty string rather than a crash, so the comparison simply
        // fails.
        return chars ? chars.get() : "";
    }
    // The native of a paired script object named by an expression.
    template <class T>
    T* nativeOf(const char* expr) {
        JS::RootedValue v(cx, eval(expr));
        if (!v.isObject()) return nullptr;
        JSProxyRecord* r = find_proxy_by_js(&v.toObject());
        return r ? jsb::native_as<T>(r->native) : nullptr;
    }
    // Pairs a native with the script object an expression gives (rooted).
    void pair(Ref* native, const char* expr) {
        JS::RootedValue v(cx, eval(expr));
        ASSERT_TRUE(v.isObject());
        JSProxyRecord* r = new_proxy_pair(native, &v.toObject());
        js_add_object_root(cx, &r->jsObject, "test pair");
    }
    // `action` lives on this frame and the data holds its address, so the dispatch must finish
    // before return; tests expect 1 when a script override ran and 0 otherwise.
    int nodeEvent(Node* node, int action) {
        ScriptEventObjectData data(node, &action);
        ScriptEventRecord event(kNodeEvent, &data);
        return sc->dispatchScriptEvent(&event);
    }
    // A schedule of the script object, the way the schedule natives make it.
    JSScheduleWrapper* addSchedule(const char* targetExpr, const char* callbackExpr, int* counter) {
        JS::RootedValue target(cx, eval(targetExpr));
        JS::RootedValue callback(cx, eval(callbackExpr));
        auto* w = new JSScheduleWrapper();
        w->autorelease();
        w->setCallbackFunction(callback);
        w->setCallbackThis(target);
        JSScheduleWrapper::addWrapperForCallback(callback, w);
        JSScheduleWrapper::addWrapperForTarget(&target.toObject(), w);
        Director::getInstance()->getScheduler()->schedulePerFrame([counter](float) { ++*counter; }, w, 0, true);
        return w;
    }
    // Advances the scheduler by one 1/60 s frame; each resumed schedule from addSchedule adds
    // exactly 1 to its counter.
    static void tick() { Director::getInstance()->getScheduler()->update(1.0f / 60); }

    ScriptingCore* sc = nullptr;
    JSContext* cx = nullptr;
    // Left null after the reset test deletes it and before a new realm is made; deleting null in
    // TearDown is harmless.
    JSAutoRealm* ar = nullptr;
};

TEST_F(EventsTest, OverridingOnEnterRunsOnceWithOneAndReachesTheEngine) {
    eval("var n = new cc.Node();"
         "n.onEnter = function () { calls.push(['enter', arguments.length, arguments[0]]);"
         "                          cc.Node.prototype.onEnter.call(this); };");
    Node* node = nativeOf<Node>("n");
    ASSERT_NE(node, nullptr);
    int ticks = 0;
    // Starts paused, so `ticks` stays 0 unless the enter path resumes this target.
    addSchedule("n", "(function () {})", &ticks);
    // The engine's onEnter reaches the script override, which calls back into the native through
    // the prototype; this is what sets the node running.
    node->onEnter();
    // One entry: the handler got exactly one argument, and its value was 1.
    EXPECT_EQ(evalString("JSON.stringify(calls)"), "[[\"enter\",1,1]]");
    EXPECT_TRUE(node->isRunning()) << "the default handler ran the engine's onEnter";
    EXPECT_FALSE(sc->wasCalledFromScript()) << "the engine consumed the mark";
    tick();
    // One tick proves the enter path resumed the paused schedule after the handler returned.
    EXPECT_EQ(ticks, 1) << "schedules resumed after the handler";
    // An override exists, so the event reports 1.
    EXPECT_EQ(nodeEvent(node, kNodeOnEnter), 1);
}

TEST_F(EventsTest, NonOverridingNodeGetsNoCallButSchedulesFollow) {
    // `inherit` is true when the instance has no own onEnter, the case in which no script call is
    // made.
    eval("var plain = new cc.Node(); var inherit = Object.getPrototypeOf(plain).onEnter === plain.onEnter;");
    EXPECT_EQ(evalString("inherit"), "true");
    Node* node = nativeOf<Node>("plain");
    int ticks = 0;
    JSScheduleWrapper* w = addSchedule("plain", "(function () {})", &ticks);
    // No override means 0, yet the target's schedules are still resumed.
    EXPECT_EQ(nodeEvent(node, kNodeOnEnter), 0);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isTargetPaused(w));
    // Exit pauses the target's schedules even without a script handler.
    EXPECT_EQ(nodeEvent(node, kNodeOnExit), 0);
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isTargetPaused(w));
    tick();
    // A paused target does not tick: 0.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(nodeEvent(node, kNodeOnEnter), 0);
    tick();
    // Enter resumes it, so one tick gives 1.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(evalString("calls.length"), "0");
}

// Each of the four life-cycle actions reaches its own handler with 1 as its argument; an unknown
// action, a throwing handler and missing node, data, action or event all give 0 and push nothing.
TEST_F(EventsTest, HandlersForEveryActionAndFailures) {
    eval("var h = new cc.Node();"
         "['onEnter', 'onExit', 'onEnterTransitionDidFinish', 'onExitTransitionDidStart'].forEach(function (k) {"
         "  h[k] = function (x) { calls.push(k + ':' + x); }; });"
         "var thrower = new cc.Node(); thrower.onExit = function () { throw new Error('boom'); };");
    Node* node = nativeOf<Node>("h");
    EXPECT_EQ(nodeEvent(node, kNodeOnEnter), 1);
    EXPECT_EQ(nodeEvent(node, kNodeOnEnterTransitionDidFinish), 1);
    EXPECT_EQ(nodeEvent(node, kNodeOnExitTransitionDidStart), 1);
    EXPECT_EQ(nodeEvent(node, kNodeOnExit), 1);
    // Action 7 is none of the life-cycle actions, so no handler runs and 0 comes back.
    EXPECT_EQ(nodeEvent(node, 7), 0);
    EXPECT_EQ(evalString("calls.join()"),
              "onEnter:1,onEnterTransitionDidFinish:1,onExitTransitionDidStart:1,onExit:1");
    // A handler that throws counts as not handled (0), and the exception is not left pending.
    EXPECT_EQ(nodeEvent(nativeOf<Node>("thrower"), kNodeOnExit), 0);
    EXPECT_FALSE(JS_IsExceptionPending(cx));

    // No script object, no data, no action: nothing happens.
    Node* lone = Node::create();
    EXPECT_EQ(nodeEvent(lone, kNodeOnEnter), 0);
    ScriptEventObjectData noAction(node, nullptr);
    ScriptEventRecord e1(kNodeEvent, &noAction);
    EXPECT_EQ(sc->dispatchScriptEvent(&e1), 0);
    ScriptEventRecord e2(kNodeEvent, nullptr);
    EXPECT_EQ(sc->dispatchScriptEvent(&e2), 0);
    EXPECT_EQ(sc->dispatchScriptEvent(nullptr), 0);
    // Other event types with no data are also answered with 0.
    for (int type : {2, 3, 6, 7, 8, 9, 12}) {
        ScriptEventRecord e(type, nullptr);
        EXPECT_EQ(sc->dispatchScriptEvent(&e), 0) << type;
    }
    // Still 4: none of the failing cases reached a script handler.
    EXPECT_EQ(evalString("calls.length"), "4");
}

// Two schedules on one target; cleanup must remove the target's table entry, the callback entries
// and the scheduled updates, and release the tables' references.
TEST_F(EventsTest, CleanupUnschedulesAndDropsTheWrappers) {
    eval("var c = new cc.Node(); var f = function () {}; var g = function () {};");
    Node* node = nativeOf<Node>("c");
    int a = 0, b = 0;
    JSScheduleWrapper* wa = addSchedule("c", "f", &a);
    addSchedule("c", "g", &b);
    // An extra reference keeps the wrapper alive for the checks after cleanup.
    wa->retain();
    JS::RootedObject obj(cx, &eval("c").toObject());
    ASSERT_NE(JSScheduleWrapper::wrappersForTarget(obj), nullptr);
    EXPECT_EQ(JSScheduleWrapper::wrappersForTarget(obj)->count(), 2);
    // Cleanup returns 0 even though it did work.
    EXPECT_EQ(nodeEvent(node, kNodeOnCleanup), 0);
    EXPECT_EQ(JSScheduleWrapper::wrappersForTarget(obj), nullptr);
    JS::RootedValue f(cx, eval("f"));
    EXPECT_EQ(JSScheduleWrapper::wrappersForCallback(f), nullptr);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isUpdateScheduled(wa));
    // Left: the creation reference (autoreleased) and ours.
    EXPECT_EQ(wa->getReferenceCount(), 2u) << "the tables released it";
    // Balances the retain above.
    wa->release();
    // A node without schedules: nothing to do.
    eval("var none = new cc.Node();");
    // With no wrappers for its target, cleanup is a no-op that still answers 0.
    EXPECT_EQ(nodeEvent(nativeOf<Node>("none"), kNodeOnCleanup), 0);
}

// A component with script overrides: its update and onEnter go to the script, and its schedules
// are resumed on enter and paused on exit like a node's.
TEST_F(EventsTest, ComponentsGetOneAndTheirSchedulesFollow) {
    eval("var comp = new cc.Component();"
         "comp.update = function (dt) { calls.push(['update', dt]); };"
         "comp.onEnter = function (x) { calls.push(['enter', x]); cc.Component.prototype.onEnter.call(this); };");
    Component* component = nativeOf<Component>("comp");
    ASSERT_NE(component, nullptr);
    int ticks = 0;
    JSScheduleWrapper* w = addSchedule("comp", "(function () {})", &ticks);
    // The expected `calls` show the script's update receiving 1, not the 0.25 passed here.
    component->update(0.25f);
    // A count of 0 shows the native update body did not run.
    EXPECT_EQ(component->getUpdateCount(), 0u) << "the script handled the update";
    component->onEnter();
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isTargetPaused(w));
    // There is no exit override, so nothing is pushed, yet the schedules still pause.
    component->onExit();
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isTargetPaused(w));
    EXPECT_EQ(evalString("JSON.stringify(calls)"), "[[\"update\",1],[\"enter\",1]]");
}

// A click calls the function in reserved slot 0 with the item as its argument, using the object in
// slot 1 as `this` when set and the item otherwise; any item with a script object answers 1.
TEST_F(EventsTest, MenuClickCallsTheReservedSlotCallback) {
    eval("var item = new cc.MenuItem(); var other = {name: 'other'};"
         "var clicked = function (arg) { calls.push([this === item, this === other, arg === item]); };");
    MenuItem* menuItem = nativeOf<MenuItem>("item");
    ASSERT_NE(menuItem, nullptr);
    JS::RootedObject itemObj(cx, &eval("item").toObject());
    auto click = [&]() {
        ScriptEventObjectData data(menuItem, nullptr);
        ScriptEventRecord e(kMenuClickedEvent, &data);
        return sc->dispatchScriptEvent(&e);
    };
    // Without a callback in slot 0 the event still reports 1.
    EXPECT_EQ(click(), 1) << "no callback: still 1";
    JS::RootedValue clicked(cx, eval("clicked")), other(cx, eval("other"));
    ASSERT_TRUE(set_reserved_slot(itemObj, 0, clicked));
    EXPECT_EQ(click(), 1);
    ASSERT_TRUE(set_reserved_slot(itemObj, 1, other));
    EXPECT_EQ(click(), 1);
    // First click: `this` was the item; second: `this` was `other`; both times the argument was
    // the item.
    EXPECT_EQ(evalString("JSON.stringify(calls)"), "[[true,false,true],[false,true,true]]");
    MenuItem* lone = new MenuItem();
    lone->autorelease();
    ScriptEventObjectData data(lone, nullptr);
    ScriptEventRecord e(kMenuClickedEvent, &data);
    // An item with no script object gives 0.
    EXPECT_EQ(sc->dispatchScriptEvent(&e), 0);
}

// Code 0 reaches onTouchBegan; the dispatch is true only when the handler returns the boolean
// true, and the touch and event pairs made for the call are removed afterwards.
TEST_F(EventsTest, OneTouchAnswersOnlyForBooleanTrueAndLosesItsPair) {
    eval("var listener = { answer: true, seen: [],"
         "  onTouchBegan(t, e) { this.seen.push(t); calls.push([t instanceof cc.Touch, e instanceof cc.EventTouch]);"
         "                       return this.answer; },"
         "  onTouchMoved(t, e) { calls.push('moved'); }, onTouchCancelled() { throw new Error('x'); } };");
    Node* native = Node::create();
    pair(native, "listener");
    Touch* touch = new Touch();
    touch->autorelease();
    EventTouch* event = new EventTouch();
    event->autorelease();
    EXPECT_TRUE(jsb_events::dispatchTouchEvent(native, 0, touch, event));
    // Because the pair is removed, each later dispatch wraps the touch in a new script object.
    EXPECT_EQ(find_proxy_by_native(touch), nullptr) << "the touch's pair went";
    EXPECT_EQ(find_proxy_by_native(event), nullptr) << "the event's pair went";
    // A number, an object, a string and undefined are truthy or falsy in script, yet none of them
    // is the boolean true, so each gives false.
    for (const char* answer : {"1", "({})", "'yes'", "undefined"}) {
        eval((std::string("listener.answer = ") + answer).c_str());
        EXPECT_FALSE(jsb_events::dispatchTouchEvent(native, 0, touch, event)) << answer;
    }
    // 5 = the first dispatch + the four in the loop.
    EXPECT_EQ(evalString("listener.seen.length"), "5");
    EXPECT_EQ(evalString("listener.seen[0] !== listener.seen[1]"), "true") << "a new script object every time";
    // Code 1 reaches onTouchMoved, which returns undefined, so the dispatch is false.
    EXPECT_FALSE(jsb_events::dispatchTouchEvent(native, 1, touch, event)) << "moved returns nothing";
    // Code 3 reaches the handler that throws; the dispatch is false and no exception is left
    // pending.
    EXPECT_FALSE(jsb_events::dispatchTouchEvent(native, 3, touch, event)) << "a throwing handler";
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_FALSE(jsb_events::dispatchTouchEvent(native, 9, touch, event)) << "no name for the code";
    EXPECT_EQ(evalString("calls[0].join()"), "true,true");

    // With a result slot: whether the call succeeded, and its value.
    eval("listener.answer = 7");
    JS::RootedValue rval(cx);
    JS::MutableHandleValue slot(&rval);
    // With a result slot the boolean reports that the call succeeded (true even for 7), and the
    // handler's value is written to the slot.
    EXPECT_TRUE(jsb_events::dispatchTouchEvent(native, 0, touch, event, &slot));
    EXPECT_EQ(rval.toInt32(), 7);

    // A touch that was paired before the dispatch loses its pair too; so does
    // the event of a listener without a script object.
    JS::RootedValue kept(cx);
    // Pairs the touch before the dispatch, which the check on the next line confirms.
    ASSERT_TRUE(native_to_jsval<Touch>(cx, touch, &kept));
    ASSERT_NE(find_proxy_by_native(touch), nullptr);
    Node* lone = Node::create();
    // A listener with no script object gives false but still drops the touch's pair.
    EXPECT_FALSE(jsb_events::dispatchTouchEvent(lone, 0, touch, event));
    EXPECT_EQ(find_proxy_by_native(touch), nullptr);
}

// Multi-touch: the handler gets a single array of the touches' paired objects in vector order, and
// a null event arrives as null; afterwards each touch's pair, its root and the array's root are
// gone.
TEST_F(EventsTest, AllTouchesComeAsOneArrayInOrder) {
    eval("var multi = { onTouchesBegan(ts, e) { calls.push(ts.map(t => t.id)); calls.push(e === null); } };");
    Node* native = Node::create();
    pair(native, "multi");
    std::vector<Touch*> touches;
    for (int i = 0; i < 3; ++i) {
        Touch* t = new Touch();
        t->autorelease();
        touches.push_back(t);
        pair(t, (std::string("({id: ") + std::to_string(i) + "})").c_str());
    }
    size_t rootsBefore = js_root_count();
    // Each touch is paired with `{id: i}`, so the handler maps them to `[0,1,2]`.
    EXPECT_TRUE(jsb_events::dispatchTouchesEvent(native, 0, touches, nullptr));
    EXPECT_EQ(evalString("JSON.stringify(calls)"), "[[0,1,2],true]");
    for (Touch* t : touches) EXPECT_EQ(find_proxy_by_native(t), nullptr);
    // The three "test pair" roots from pair() are removed by the dispatch, and the temporary array
    // root is gone too, so the count is 3 below the earlier one.
    EXPECT_EQ(js_root_count(), rootsBefore - 3) << "the touches' roots and the array root are gone";
    for (auto& kv : js_root_names()) EXPECT_NE(kv.first, "touchArray");
    // No handler of that name, or no script object: false, pairs still dropped.
    EXPECT_FALSE(jsb_events::dispatchTouchesEvent(native, 1, touches, nullptr));
    // Pairs it again so that the next case can show the pair is dropped even when the listener has
    // no script object.
    pair(touches[0], "({id: 9})");
    EXPECT_FALSE(jsb_events::dispatchTouchesEvent(Node::create(), 0, touches, nullptr));
    EXPECT_EQ(find_proxy_by_native(touches[0]), nullptr);
    // The delegate's form: handler called on the target object itself.
    JS::RootedObject target(cx, &eval("multi").toObject());
    // This form calls the handler on the given object and answers 1; it pushes two more entries (2
    // + 2 = 4).
    EXPECT_EQ(jsb_events::dispatchTouchesToObject(0, touches, target), 1);
    EXPECT_EQ(evalString("calls.length"), "4");
    for (Touch* t : touches) EXPECT_EQ(find_proxy_by_native(t), nullptr);
}

// dispatchTouchToObject answers 1 whether or not a handler of that name exists, writes the
// handler's value into the slot, and drops the touch's pair.
TEST_F(EventsTest, TouchToObjectReturnsOneAndPassesTheResult) {
    eval("var delegate = { onTouchBegan(t) { calls.push(t instanceof cc.Touch); return true; },"
         "                 onTouchEnded(t) { calls.push('ended'); } };");
    JS::RootedObject target(cx, &eval("delegate").toObject());
    Touch* touch = new Touch();
    touch->autorelease();
    // Starts as false, so reading true afterwards proves the slot was written.
    JS::RootedValue rval(cx, JS::BooleanValue(false));
    JS::MutableHandleValue slot(&rval);
    EXPECT_EQ(jsb_events::dispatchTouchToObject(0, touch, target, &slot), 1);
    EXPECT_TRUE(rval.isBoolean() && rval.toBoolean());
    // Code 2 reaches onTouchEnded.
    EXPECT_EQ(jsb_events::dispatchTouchToObject(2, touch, target), 1);
    EXPECT_EQ(jsb_events::dispatchTouchToObject(1, touch, target), 1) << "no handler: still 1";
    EXPECT_EQ(evalString("calls.join()"), "true,ended");
    EXPECT_EQ(find_proxy_by_native(touch), nullptr);
}

// Mouse codes 1 to 4 map to down, up, move and scroll, each true only for the boolean true;
// keyboard answers whether the handler ran without throwing; focus passes the lost and gained
// widgets, with null for a missing one.
TEST_F(EventsTest, MouseKeyboardAndFocus) {
    eval("var ml = { onMouseDown(e) { calls.push(['down', e instanceof cc.EventMouse]); return true; },"
         "  onMouseUp(e) { return 1; }, onMouseMove() { calls.push('move'); }, onMouseScroll() { return true; },"
         "  _onKeyPressed(k, e) { calls.push(['pressed', k, e === null]); },"
         "  _onKeyReleased(k) { calls.push(['released', k]); throw new Error('x'); },"
         "  onFocusChanged(a, b) { calls.push([a === null ? null : a.tag, b === null ? null : b.tag]); } };");
    Node* native = Node::create();
    pair(native, "ml");
    EventMouse* mouse = new EventMouse(EventMouse::MouseEventType::MOUSE_DOWN);
    mouse->autorelease();
    EXPECT_TRUE(jsb_events::dispatchMouseEvent(native, 1, mouse));
    // onMouseUp returns 1, not true, so the result is false.
    EXPECT_FALSE(jsb_events::dispatchMouseEvent(native, 2, mouse)) << "1 is not the boolean true";
    // onMouseMove returns undefined: false.
    EXPECT_FALSE(jsb_events::dispatchMouseEvent(native, 3, mouse));
    EXPECT_TRUE(jsb_events::dispatchMouseEvent(native, 4, mouse));
    EXPECT_FALSE(jsb_events::dispatchMouseEvent(native, 0, mouse)) << "code 0 has no handler name";
    EXPECT_EQ(find_proxy_by_native(mouse), nullptr);

    // _onKeyPressed returns nothing yet the result is true, so the keyboard result does not depend
    // on the handler's value; a null event arrives as null.
    EXPECT_TRUE(jsb_events::dispatchKeyboardEvent(native, 82, true, nullptr));
    EXPECT_FALSE(jsb_events::dispatchKeyboardEvent(native, 82, false, nullptr)) << "the handler threw";
    // A listener without a script object leaves the event's pair alone.
    EventMouse* kept = new EventMouse(EventMouse::MouseEventType::MOUSE_UP);
    kept->autorelease();
    JS::RootedValue keptVal(cx);
    ASSERT_TRUE(native_to_jsval<Event>(cx, kept, &keptVal));
    // No script object on the listener: false, and the event's earlier pair is left in place.
    EXPECT_FALSE(jsb_events::dispatchKeyboardEvent(Node::create(), 82, true, kept));
    EXPECT_NE(find_proxy_by_native(kept), nullptr);

    // Focus: a widget the script made keeps its script object; one made for
    // the dispatch loses it again.
    eval("var mine = new cc.Node(); mine.tag = 'mine';");
    Node* mineNative = nativeOf<Node>("mine");
    Node* fresh = Node::create();
    // The widget's script object made by the script survives the dispatch; the one made only for
    // this call is removed.
    EXPECT_TRUE(jsb_events::dispatchFocusEvent(native, mineNative, fresh));
    // A null widget arrives in script as null.
    EXPECT_TRUE(jsb_events::dispatchFocusEvent(native, nullptr, mineNative));
    EXPECT_NE(find_proxy_by_native(mineNative), nullptr);
    EXPECT_EQ(find_proxy_by_native(fresh), nullptr);
    // No script object on the listener gives false and adds nothing to `calls`.
    EXPECT_FALSE(jsb_events::dispatchFocusEvent(Node::create(), mineNative, fresh));
    EXPECT_EQ(evalString("JSON.stringify(calls)"),
              "[[\"down\",true],\"move\",[\"pressed\",82,true],[\"released\",82],[\"mine\",null],[null,\"mine\"]]");
}

// The restart event ends the VM: both wrapper tables empty out, and a schedule that was running no
// longer ticks.
TEST_F(EventsTest, ResetEventEndsTheVMAndItsSchedules) {
    eval("var r = new cc.Node();");
    int ticks = 0;
    JSScheduleWrapper* w = addSchedule("r", "(function () {})", &ticks);
    // Resumed so that a tick would count if the schedule survived the restart.
    Director::getInstance()->getScheduler()->resumeTarget(w);
    ASSERT_GE(JSScheduleWrapper::targetEntryCount(), 1u);
    // The realm is left while its context still exists, since the restart event ends that VM.
    delete ar;
    ar = nullptr;
    ScriptEventRecord e(kRestartGame, nullptr);
    EXPECT_EQ(sc->dispatchScriptEvent(&e), 0);
    EXPECT_EQ(JSScheduleWrapper::targetEntryCount(), 0u);
    EXPECT_EQ(JSScheduleWrapper::callbackEntryCount(), 0u);
    tick();
    EXPECT_EQ(ticks, 0) << "the old VM's schedules were stopped";
    // No application instance here: the host stays torn down until started.
    sc->startVM();
    // The context is read again after restarting, and a realm is entered in it so that TearDown
    // and the tests after this one have one to use.
    cx = sc->context;
    ar = new JSAutoRealm(cx, sc->globalObject);
}

} // namespace
