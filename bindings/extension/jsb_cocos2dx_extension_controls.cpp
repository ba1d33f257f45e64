// Control event targets: the stand-in for a script handler, its natives on
// cc.Control.prototype and the process-wide list that finds them again.
// Both script objects are always rooted by the stand-in (a paired target
// loses its pair's root when its native dies, and the stand-in may outlive
// that); the roots go with the stand-in.
#include "jsb_cocos2dx_extension_controls.h"

#include <algorithm>

#include "ScriptingCore.h"
#include "base/CCConsole.h"
#include "deprecated/CCArray.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "jsb_toolkit.h"
#include "js_watchdog.h"

using namespace cocos2d;
using cocos2d::extension::Control;

std::vector<JSB_ControlButtonTarget*> g_controlTargetMap;

namespace {
const Control::Handler kOnEvent = static_cast<Control::Handler>(&JSB_ControlButtonTarget::onEvent);
} // namespace

bool JSB_ControlButtonTarget::isCurrent() const {
    return generation == js_roots_generation() && ScriptingCore::hasInstance();
}

JSB_ControlButtonTarget::~JSB_ControlButtonTarget() {
    // Its user object replaced, the control lives on: it must not call an
    // ended target.
    if (control && controlLifetime && *controlLifetime)
        control->removeTargetWithActionForControlEvents(this, kOnEvent, Control::EventType(0x1ff));
    if (isCurrent()) {
        JSContext* cx = ScriptingCore::getInstance()->context;
        if (needUnroot) js_remove_object_root(cx, &jsTarget);
        js_remove_object_root(cx, &jsFunction);
    } else {
        // The objects belong to a VM that is gone: no barrier may reach it.
        js_heap_forget(jsTarget);
        js_heap_forget(jsFunction);
    }
    auto it = std::find(g_controlTargetMap.begin(), g_controlTargetMap.end(), this);
    if (it != g_controlTargetMap.end()) g_controlTargetMap.erase(it);
}

void JSB_ControlButtonTarget::setFunctionObject(JSContext* cx, JSObject* func) {
    generation = js_roots_generation();
    jsFunction = func;
    js_add_object_root(cx, &jsFunction, "JSB_ControlButtonTarget, func");
}

void JSB_ControlButtonTarget::setTargetObject(JSContext* cx, JSObject* target) {
    generation = js_roots_generation();
    jsTarget = target;
    needUnroot = js_add_object_root(cx, &jsTarget, "JSB_ControlButtonTarget, target");
}

void JSB_ControlButtonTarget::onEvent(Ref* control, Control::EventType event) {
    if (!isCurrent() || !jsFunction) return;
    JSProxyRecord* rec = control ? find_proxy_by_native(jsb::native_key(control)) : nullptr;
    JSObject* controlObj = rec ? rec->jsObject.get() : nullptr;
    if (!controlObj) {
        cocos2d::log("Failed to get proxy for control button");
        return;
    }
    JSContext* cx = ScriptingCore::getInstance()->context;
    // The stand-in may end inside the call (the handler removes its control
    // or replaces the control's user object): everything is copied first.
    retain();
    JSAutoRealm realm(cx, jsb::host_global());
    JS::RootedObject self(cx, jsTarget);
    JS::RootedValue fval(cx, JS::ObjectValue(*jsFunction));
    JS::RootedValueArray<2> argv(cx);
    argv[0].setObject(*controlObj);
    argv[1].setInt32(int32_t(event));
    JS::RootedValue rval(cx);
    if (!jsb::call_script(cx, self, fval, JS::HandleValueArray(argv), &rval)) jsb::callback_report(cx);
    release();
}

// ---------------------------------------------------------------------------
// Natives

namespace {

// The first current target made for (target, func) with this mask.
std::vector<JSB_ControlButtonTarget*>::iterator findTarget(JSObject* target, JSObject* func, int events) {
    return std::find_if(g_controlTargetMap.begin(), g_controlTargetMap.end(), [&](JSB_ControlButtonTarget* t) {
        return t->isCurrent() && t->getTargetObject() == target && t->getFunctionObject() == func &&
               t->getControlEvent() == events;
    });
}

// Resolves the control, the count and the mask, and the target and handler
// (objects only: anything else is refused before anything is rooted).
bool controlCall(jsb::Call& c, Control** control, int* events) {
    if (c.self<Control>(control) != jsb::Native::Ok || !*control) return jsb::invalid_argument(c.cx, c.site);
    if (c.args.length() != 3) return jsb::wrong_count_plain(c.cx, c.args.length(), 3);
    int32_t mask = 0;
    if (!jsval_to_int32(c.cx, c.args[2], &mask)) return jsb::error_exit(c.cx, c.site, "Error processing control event");
    *events = mask;
    if (!c.args[0].isObject() || !c.args[1].isObject() || !JS::IsCallable(&c.args[1].toObject()))
        return jsb::error_exit(c.cx, c.site, "Error processing arguments");
    return true;
}

} // namespace

// script cc.Control#addTargetWithActionForControlEvents: (target: object, action: function (sender: cc.Control, controlEvent: integer), controlEvents: enum Control::EventType (or a sum of several)) → undefined
bool js_cocos2dx_CCControl_addTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(js_cocos2dx_CCControl_addTargetWithActionForControlEvents);
    jsb::Call c(cx, argc, vp, site);
    Control* control = nullptr;
    int events = 0;
    if (!controlCall(c, &control, &events)) return false;
    JSObject* target = &c.args[0].toObject();
    JSObject* func = &c.args[1].toObject();
    if (findTarget(target, func, events) != g_controlTargetMap.end()) {
        c.args.rval().setUndefined();
        return true;
    }
    // The control's own array of targets; another user object is never
    // taken for one.
    Ref* userObject = control->getUserObject();
    auto* array = dynamic_cast<__Array*>(userObject);
    if (userObject && !array) return jsb::error_exit(cx, site, "Error processing arguments");
    if (!array) {
        array = __Array::create();
        control->setUserObject(array);
    }
    auto* t = new (std::nothrow) JSB_ControlButtonTarget();
    if (!t) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    t->setTargetObject(cx, target);
    t->setFunctionObject(cx, func);
    t->setControlEvent(events);
    t->setControl(control);
    array->addObject(t);
    t->release();
    control->addTargetWithActionForControlEvents(t, kOnEvent, Control::EventType(events));
    g_controlTargetMap.push_back(t);
    c.args.rval().setUndefined();
    return true;
}

// script cc.Control#removeTargetWithActionForControlEvents: (target: object, action: function, controlEvents: enum Control::EventType (or a sum of several)) → undefined
bool js_cocos2dx_CCControl_removeTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(js_cocos2dx_CCControl_removeTargetWithActionForControlEvents);
    jsb::Call c(cx, argc, vp, site);
    Control* control = nullptr;
    int events = 0;
    if (!controlCall(c, &control, &events)) return false;
    auto it = findTarget(&c.args[0].toObject(), &c.args[1].toObject(), events);
    // A remove that matches nothing changes nothing: the engine's remove
    // with no target would drop every script handler of the mask.
    if (it != g_controlTargetMap.end()) {
        JSB_ControlButtonTarget* t = *it;
        g_controlTargetMap.erase(it);
        control->removeTargetWithActionForControlEvents(t, kOnEvent, Control::EventType(events));
    }
    c.args.rval().setUndefined();
    return true;
}
