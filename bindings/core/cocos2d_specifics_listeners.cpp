// The event-listener factories (each callback member hands its event to the
// script host, which calls the listener script object's handler of the same
// name) and the touch list of cc.EventTouch.
#include "cocos2d_specifics_core.h"

#include "ScriptingCore.h"
#include "ScriptingCore_events.h"
#include "js_bindings_config.h"
#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "base/CCEventListenerFocus.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerMouse.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCEventTouch.h"
#include "base/CCTouch.h"

using namespace cocos2d;

namespace {

template <class T>
bool factoryResult(JSContext* cx, const JS::CallArgs& args, T* listener) {
    args.rval().setNull();
    if (!listener) return true;
    JSProxyRecord* rec = proxy_for_native<T>(cx, listener);
    if (!rec) return !JS_IsExceptionPending(cx);
    if (JSObject* obj = rec->jsObject) args.rval().setObject(*obj);
    return true;
}

bool noArguments(JSContext* cx, unsigned argc) {
    if (argc == 0) return true;
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
    return false;
}

// A focus widget as the engine object it is (a widget is a node).
Ref* widgetRef(ui::Widget* widget) { return reinterpret_cast<Ref*>(widget); }

} // namespace

// script: () → cc.EventListenerTouchOneByOne
bool js_cocos2dx_EventListenerTouchOneByOne_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!noArguments(cx, argc)) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    if (listener) {
        // The script object's handlers of the same names, called with the
        // touch and the event:
        // script callback cc.EventListenerTouchOneByOne#onTouchBegan: (touch: cc.Touch, event: cc.EventTouch) → boolean (true claims the touch: its moves and its end follow)
        // script callback cc.EventListenerTouchOneByOne#onTouchMoved: (touch: cc.Touch, event: cc.EventTouch) → undefined
        // script callback cc.EventListenerTouchOneByOne#onTouchEnded: (touch: cc.Touch, event: cc.EventTouch) → undefined
        // script callback cc.EventListenerTouchOneByOne#onTouchCancelled: (touch: cc.Touch, event: cc.EventTouch) → undefined
        listener->onTouchBegan = [listener](Touch* touch, Event* event) -> bool {
            ScriptingCore* sc = ScriptingCore::getInstance();
            if (!sc->context) return false;
            JS::RootedValue result(sc->context, JS::NullValue());
            JS::MutableHandleValue slot(&result);
            bool ok = jsb_events::dispatchTouchEvent(listener, 0, touch, event, &slot);
            // Only the boolean true claims the touch.
            return ok && result.isBoolean() && result.toBoolean();
        };
        listener->onTouchMoved = [listener](Touch* t, Event* e) { jsb_events::dispatchTouchEvent(listener, 1, t, e); };
        listener->onTouchEnded = [listener](Touch* t, Event* e) { jsb_events::dispatchTouchEvent(listener, 2, t, e); };
        listener->onTouchCancelled = [listener](Touch* t, Event* e) {
            jsb_events::dispatchTouchEvent(listener, 3, t, e);
        };
    }
    return factoryResult(cx, args, listener);
}

// script: () → cc.EventListenerTouchAllAtOnce
bool js_cocos2dx_EventListenerTouchAllAtOnce_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!noArguments(cx, argc)) return false;
    auto* listener = EventListenerTouchAllAtOnce::create();
    if (listener) {
        // script callback cc.EventListenerTouchAllAtOnce#onTouchesBegan: (touches: array of cc.Touch, event: cc.EventTouch) → undefined
        // script callback cc.EventListenerTouchAllAtOnce#onTouchesMoved: (touches: array of cc.Touch, event: cc.EventTouch) → undefined
        // script callback cc.EventListenerTouchAllAtOnce#onTouchesEnded: (touches: array of cc.Touch, event: cc.EventTouch) → undefined
        // script callback cc.EventListenerTouchAllAtOnce#onTouchesCancelled: (touches: array of cc.Touch, event: cc.EventTouch) → undefined
        listener->onTouchesBegan = [listener](const std::vector<Touch*>& t, Event* e) {
            jsb_events::dispatchTouchesEvent(listener, 0, t, e);
        };
        listener->onTouchesMoved = [listener](const std::vector<Touch*>& t, Event* e) {
            jsb_events::dispatchTouchesEvent(listener, 1, t, e);
        };
        listener->onTouchesEnded = [listener](const std::vector<Touch*>& t, Event* e) {
            jsb_events::dispatchTouchesEvent(listener, 2, t, e);
        };
        listener->onTouchesCancelled = [listener](const std::vector<Touch*>& t, Event* e) {
            jsb_events::dispatchTouchesEvent(listener, 3, t, e);
        };
    }
    return factoryResult(cx, args, listener);
}

// script: () → cc.EventListenerMouse
bool js_cocos2dx_EventListenerMouse_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!noArguments(cx, argc)) return false;
    auto* listener = EventListenerMouse::create();
    if (listener) {
        // script callback cc.EventListenerMouse#onMouseDown: (event: cc.EventMouse) → undefined
        // script callback cc.EventListenerMouse#onMouseUp: (event: cc.EventMouse) → undefined
        // script callback cc.EventListenerMouse#onMouseMove: (event: cc.EventMouse) → undefined
        // script callback cc.EventListenerMouse#onMouseScroll: (event: cc.EventMouse) → undefined
        listener->onMouseDown = [listener](Event* e) { jsb_events::dispatchMouseEvent(listener, 1, e); };
        listener->onMouseUp = [listener](Event* e) { jsb_events::dispatchMouseEvent(listener, 2, e); };
        listener->onMouseMove = [listener](Event* e) { jsb_events::dispatchMouseEvent(listener, 3, e); };
        listener->onMouseScroll = [listener](Event* e) { jsb_events::dispatchMouseEvent(listener, 4, e); };
    }
    return factoryResult(cx, args, listener);
}

// script: () → cc.EventListenerKeyboard
bool js_cocos2dx_EventListenerKeyboard_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!noArguments(cx, argc)) return false;
    auto* listener = EventListenerKeyboard::create();
    if (listener) {
        // The handlers' names start with an underscore:
        // script callback cc.EventListenerKeyboard#_onKeyPressed: (keyCode: integer, event: cc.EventKeyboard) → undefined
        // script callback cc.EventListenerKeyboard#_onKeyReleased: (keyCode: integer, event: cc.EventKeyboard) → undefined
        listener->onKeyPressed = [listener](int key, Event* e) {
            jsb_events::dispatchKeyboardEvent(listener, key, true, e);
        };
        listener->onKeyReleased = [listener](int key, Event* e) {
            jsb_events::dispatchKeyboardEvent(listener, key, false, e);
        };
    }
    return factoryResult(cx, args, listener);
}

// script: () → cc.EventListenerFocus
bool js_cocos2dx_EventListenerFocus_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!noArguments(cx, argc)) return false;
    auto* listener = EventListenerFocus::create();
    if (listener) {
        // script callback cc.EventListenerFocus#onFocusChanged: (widgetLoseFocus: ccui.Widget or null, widgetGetFocus: ccui.Widget or null) → undefined
        listener->onFocusChanged = [listener](ui::Widget* lose, ui::Widget* get) {
            jsb_events::dispatchFocusEvent(listener, widgetRef(lose), widgetRef(get));
        };
    }
    return factoryResult(cx, args, listener);
}

// ---------------------------------------------------------------------------
// cc.EventTouch

// script: () → array of cc.Touch
bool js_cocos2dx_EventTouch_getTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    EventTouch* event = nullptr;
    bool ok = call.self<EventTouch>(&event) == jsb::Native::Ok;
    JSB_PRECONDITION2(ok, cx, false, "js_cocos2dx_EventTouch_getTouches : Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "js_cocos2dx_EventTouch_getTouches : wrong number of arguments: %d, was expecting %d",
                           int(argc), 0);
        return false;
    }
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) {
        JS_ClearPendingException(cx);
        args.rval().setNull();
        return true;
    }
    // Copied: making script objects may run the collector, never the engine.
    std::vector<Touch*> touches = event->getTouches();
    uint32_t i = 0;
    for (Touch* t : touches) {
        JS::RootedValue v(cx);
        if (t) {
            JSProxyRecord* rec = proxy_for_native<Touch>(cx, t);
            if (rec && rec->jsObject)
                v.setObject(*rec->jsObject);
            else if (JS_IsExceptionPending(cx))
                return false;
        } else {
            v.setNull();
        }
        if (!JS_SetElement(cx, array, i++, v)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    args.rval().setObject(*array);
    return true;
}

// script: (touches: array of cc.Touch) → undefined
bool js_cocos2dx_EventTouch_setTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    EventTouch* event = nullptr;
    bool ok = call.self<EventTouch>(&event) == jsb::Native::Ok;
    JSB_PRECONDITION2(ok, cx, false, "js_cocos2dx_EventTouch_setTouches : Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "js_cocos2dx_EventTouch_setTouches : wrong number of arguments: %d, was expecting %d",
                           int(argc), 1);
        return false;
    }
    // Anything but an array is refused (and the touches stay as they were).
    bool isArray = false;
    JS::RootedObject array(cx, args[0].isObject() ? &args[0].toObject() : nullptr);
    if (array && !JS::IsArrayObject(cx, array, &isArray)) JS_ClearPendingException(cx);
    if (!isArray) {
        JS_ReportErrorUTF8(cx, "js_cocos2dx_EventTouch_setTouches : Error processing arguments");
        return false;
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    std::vector<Touch*> touches;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue v(cx);
        if (!JS_GetElement(cx, array, i, &v)) {
            if (JS_IsExceptionPending(cx)) return false;
            continue;
        }
        Touch* t = nullptr;
        // Kept alive for the call: a later element's getter may drop this one.
        if (call.native<Touch>(v, &t) == jsb::Native::Ok) touches.push_back(t);
    }
    event->setTouches(touches);
    args.rval().setUndefined();
    return true;
}
