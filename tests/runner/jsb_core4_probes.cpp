// Test-only natives on `__core4`: engine actions a script cannot take by
// itself (clicking a menu item, delivering touches, keys and mouse events
// through the director's event dispatcher) and counts of the core bindings'
// tables. Registered by the runner for every VM.
#include "jsb_probes.h"
#include <vector>

#include "ScriptingCore.h"
#include "cocos2d_specifics.h"
#include "bindings/core/cocos2d_specifics_core.h"
#include "js_proxy.h"
#include "jsb_glue.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListener.h"
#include "base/CCEventMouse.h"
#include "base/CCEventTouch.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "base/CCEventDispatcher.h"
#include "deprecated/CCArray.h"
#include "2d/CCMenuItem.h"
#include "2d/CCNode.h"


using namespace cocos2d;

namespace {

// Unwraps argument i into the native T behind its script object through jsb_probes::native_arg,
// with "__core4" as the name used in its messages; every caller here returns false at once on a
// null result.
template <class T>
T* nativeArg(JSContext* cx, const JS::CallArgs& args, unsigned i) {
    return jsb_probes::native_arg<T>(cx, args, i, "__core4");
}

// activate(menuItem) calls the item's own activate(), so its callback runs without a touch
// reaching the menu, and the probe returns undefined.
bool P_activate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    MenuItem* item = nativeArg<MenuItem>(cx, args, 0);
    if (!item) return false;
    item->activate();
    args.rval().setUndefined();
    return true;
}

// Calls ensureNodeSupport on every use before fetching the director's event dispatcher; every
// probe here that dispatches an event or adds or removes a listener gets the dispatcher through
// this helper.
EventDispatcher* dispatcher() {
    ensureNodeSupport();
    return Director::getInstance()->getEventDispatcher();
}

// touch(code, [[id, x, y], ...]): one touch event through the dispatcher.
bool P_touch(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = 0;
    // The argc check comes first, so args[0] and args[1] are read only when both were passed; the
    // second argument only has to be an object, and its length and elements are read below.
    if (argc < 2 || !JS::ToInt32(cx, args[0], &code) || !args[1].isObject()) {
        JS_ReportErrorUTF8(cx, "__core4.touch(code, [[id, x, y], ...])");
        return false;
    }
    JS::RootedObject list(cx, &args[1].toObject());
    uint32_t n = 0;
    if (!JS::GetArrayLength(cx, list, &n)) return false;
    std::vector<Touch*> touches;
    for (uint32_t i = 0; i < n; ++i) {
        JS::RootedValue row(cx);
        // Each row is [id, x, y]; for example [[0, 10, 20], [1, 30, 40]] builds two touches, id 0
        // at (10, 20) and id 1 at (30, 40). A failed read or conversion returns false with no
        // event sent.
        if (!JS_GetElement(cx, list, i, &row) || !row.isObject()) return false;
        JS::RootedObject r(cx, &row.toObject());
        JS::RootedValue a(cx), b(cx), c(cx);
        int32_t id;
        double x, y;
        if (!JS_GetElement(cx, r, 0, &a) || !JS_GetElement(cx, r, 1, &b) || !JS_GetElement(cx, r, 2, &c) ||
            !JS::ToInt32(cx, a, &id) || !JS::ToNumber(cx, b, &x) || !JS::ToNumber(cx, c, &y))
            return false;
        // Each touch is autoreleased as soon as it is made, so the vector never owns it; touches
        // built before a later row fails are left to the autorelease pool as well.
        auto* t = new Touch();
        t->setTouchInfo(id, float(x), float(y));
        t->autorelease();
        touches.push_back(t);
    }
    auto* event = new EventTouch();
    event->autorelease();
    // The number is cast to EventTouch::EventCode without a range check, so scripts pass the
    // enum's numeric value directly.
    event->setEventCode(static_cast<EventTouch::EventCode>(code));
    event->setTouches(touches);
    // The event is autoreleased like the touches, so nothing here frees it once dispatchEvent
    // returns.
    dispatcher()->dispatchEvent(event);
    args.rval().setUndefined();
    return true;
}

// key(code, pressed): a missing argument reads as undefined through args.get, so key() alone sends
// key code 0 as not pressed; the second argument counts only by its truthiness.
bool P_key(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = 0;
    if (!JS::ToInt32(cx, args.get(0), &code)) return false;
    auto* event = new EventKeyboard(code, JS::ToBoolean(args.get(1)));
    event->autorelease();
    dispatcher()->dispatchEvent(event);
    args.rval().setUndefined();
    return true;
}

// mouse(type) sends a mouse event of the given numeric MouseEventType; nothing else on the event
// is set here before dispatch.
bool P_mouse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t type = 0;
    if (!JS::ToInt32(cx, args.get(0), &type)) return false;
    auto* event = new EventMouse(static_cast<EventMouse::MouseEventType>(type));
    event->autorelease();
    dispatcher()->dispatchEvent(event);
    args.rval().setUndefined();
    return true;
}

// addListener(listener, priority) adds the listener to the director's dispatcher with a fixed
// priority; a missing priority converts to 0.
bool P_addListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EventListener* l = nativeArg<EventListener>(cx, args, 0);
    int32_t priority = 0;
    if (!l || !JS::ToInt32(cx, args.get(1), &priority)) return false;
    dispatcher()->addEventListenerWithFixedPriority(l, priority);
    args.rval().setUndefined();
    return true;
}

bool P_removeListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EventListener* l = nativeArg<EventListener>(cx, args, 0);
    if (!l) return false;
    dispatcher()->removeEventListener(l);
    args.rval().setUndefined();
    return true;
}

// Counts the listeners on the director's dispatcher, unlike __draw.listenerCount, which takes a
// dispatcher as its argument.
bool P_listenerCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(double(dispatcher()->getEventListenerCount()));
    return true;
}

bool P_slot(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t i = 0;
    // Only slots 0 and 1 are accepted; anything else, or a first argument that is not an object,
    // throws with the usage message.
    if (!args.get(0).isObject() || !JS::ToInt32(cx, args.get(1), &i) || i < 0 || i > 1) {
        JS_ReportErrorUTF8(cx, "__core4.slot(object, 0 or 1)");
        return false;
    }
    JS::RootedObject obj(cx, &args[0].toObject());
    // When get_reserved_slot reports false, the probe returns undefined instead of failing, so
    // reading a slot on an object without one is not an error.
    if (!get_reserved_slot(obj, uint32_t(i), args.rval())) args.rval().setUndefined();
    return true;
}

// Returns one plain object holding six counts at once; with no scheduler, timers and updates read
// 0. A test can compare two snapshots to see entries left behind in any of these tables.
bool P_tables(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    Scheduler* s = Director::getInstance()->getScheduler();
    JS::RootedValue v(cx);
    v.setNumber(double(JSScheduleWrapper::targetEntryCount()));
    JS_SetProperty(cx, obj, "targets", v);
    v.setNumber(double(JSScheduleWrapper::callbackEntryCount()));
    JS_SetProperty(cx, obj, "callbacks", v);
    v.setNumber(double(JSTouchDelegate::registeredCount()));
    JS_SetProperty(cx, obj, "delegates", v);
    v.setNumber(double(s ? s->timerCount() : 0));
    JS_SetProperty(cx, obj, "timers", v);
    v.setNumber(double(s ? s->updateCount() : 0));
    JS_SetProperty(cx, obj, "updates", v);
    v.setNumber(double(jsb_script_retained_objects()));
    JS_SetProperty(cx, obj, "retained", v);
    args.rval().setObject(*obj);
    return true;
}

// The entries the director's scheduler walks in a tick (live, or removed
// and waiting for their sweep): a count of its work that a loaded machine
// does not change.
bool P_schedulerEntries(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* s = Director::getInstance()->getScheduler();
    args.rval().setNumber(double(s ? s->entryCount() : 0));
    return true;
}

// wrapperCount(target) returns -1 for a non-object and when wrappersForTarget has no array for the
// target, which keeps "no entry" apart from an entry holding zero wrappers.
bool P_wrapperCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.get(0).isObject()) {
        args.rval().setNumber(-1);
        return true;
    }
    cocos2d::__Array* arr = JSScheduleWrapper::wrappersForTarget(&args[0].toObject());
    args.rval().setNumber(arr ? double(arr->count()) : -1.0);
    return true;
}

// refCount(ref) reads the native object's current reference count; the call itself does not retain
// the object.
bool P_refCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Ref* r = nativeArg<Ref>(cx, args, 0);
    if (!r) return false;
    args.rval().setNumber(double(r->getReferenceCount()));
    return true;
}

bool P_calledFromScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setBoolean(ScriptingCore::getInstance()->wasCalledFromScript());
    return true;
}

// The numbers after each name only set the function's length property; the natives get whatever
// argc the script passes and read missing arguments through args.get.
const JSFunctionSpec probe_functions[] = {
    JS_FN("activate", P_activate, 1, 0),
    JS_FN("touch", P_touch, 2, 0),
    JS_FN("key", P_key, 2, 0),
    JS_FN("mouse", P_mouse, 1, 0),
    JS_FN("addListener", P_addListener, 2, 0),
    JS_FN("removeListener", P_removeListener, 1, 0),
    JS_FN("listenerCount", P_listenerCount, 0, 0),
    JS_FN("slot", P_slot, 2, 0),
    JS_FN("tables", P_tables, 0, 0),
    JS_FN("schedulerEntries", P_schedulerEntries, 0, 0),
    JS_FN("wrapperCount", P_wrapperCount, 1, 0),
    JS_FN("refCount", P_refCount, 1, 0),
    JS_FN("calledFromScript", P_calledFromScript, 0, 0),
    JS_FS_END};

// Hands the table to LV_TEST_PROBES under the name `__core4`, the same name nativeArg uses in its
// messages.
LV_TEST_PROBES("__core4", probe_functions)

} // namespace
