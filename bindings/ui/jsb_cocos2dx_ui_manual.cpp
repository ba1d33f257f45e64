// The hand-written UI module: the listener wrapper, the widget, check box
// and slider listener natives, the layout parameter's margins, and the
// registration that puts them (and the container and edit box parts) on the
// prototypes of the generated UI classes.
// Depends on the script host (host/) and the engine only; registered after
// js_cocos2dx_ui_registerAll (its prototypes) and after the core module,
// whose classes the widgets extend (found through the type registry).
#include "jsb_cocos2dx_ui_manual.h"

#include <cmath>

#include "jsb_glue.h"
#include "js_roots.h"
#include "ui/CocosGUI.h"
#include "js_watchdog.h"

using namespace cocos2d;
using namespace cocos2d::ui;

// ---------------------------------------------------------------------------
// JSStudioEventListenerWrapper

JSStudioEventListenerWrapper::~JSStudioEventListenerWrapper() {
    if (_needUnroot && isCurrent()) js_remove_value_root(ScriptingCore::getInstance()->context, &_jsThisObj);
}

void JSStudioEventListenerWrapper::setCallbackThis(JS::HandleValue thisValue) {
    JSCallbackWrapper::setCallbackThis(thisValue);
    if (!isCurrent()) return;
    // A paired object stays alive through its pair's root.
    if (thisValue.isObject() && find_proxy_by_js(&thisValue.toObject())) return;
    if (!thisValue.isObject() || _needUnroot) return;
    _needUnroot = js_add_value_root(ScriptingCore::getInstance()->context, &_jsThisObj);
}

void JSStudioEventListenerWrapper::handleEvent(Ref* sender, int eventType) {
    if (!isCurrent()) return;  // registered in a VM that is gone
    JSContext* cx = ScriptingCore::getInstance()->context;
    if (!cx) return;
    // The listener may replace or drop this wrapper from inside its call.
    retain();
    JSAutoRealm realm(cx, jsb::host_global());
    JS::RootedValue fval(cx, getCallbackFunction());
    JS::RootedValue thisValue(cx, getCallbackThis());
    JS::RootedObject thisObj(cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
    JS::RootedValueArray<2> argv(cx);
    bool ok = true;
    if (sender)
        ok = native_to_jsval<Ref>(cx, sender, argv[0]);
    else
        argv[0].setNull();
    argv[1].setInt32(eventType);
    if (ok && !fval.isUndefined()) {
        JS::RootedValue rval(cx);
        ok = jsb::call_script(cx, thisObj, fval, JS::HandleValueArray(argv), &rval);
    }
    if (!ok) jsb::callback_report(cx);
    release();
}

// ---------------------------------------------------------------------------
// Listener natives

namespace jsb {
bool ui_invalid_this(JSContext* cx, const Site& site) {
    return invalid_argument(cx, site);
}
} // namespace jsb

// script ccui.Widget#addTouchEventListener: (callback: function (sender: ccui.Widget, type: enum ui::TouchEventType)[, target: object]) → undefined
LV_UI_LISTENER(js_cocos2dx_UIWidget_addTouchEventListener, Widget, addTouchEventListener, addTouchEventListener)
// script ccui.CheckBox#addEventListener: (callback: function (sender: ccui.CheckBox, type: enum ui::CheckBoxEventType)[, target: object]) → undefined
LV_UI_LISTENER(js_cocos2dx_UICheckBox_addEventListener, CheckBox, addEventListenerCheckBox, addEventListener)
// script ccui.Slider#addEventListener: (callback: function (sender: ccui.Slider, type: enum ui::SliderEventType)[, target: object]) → undefined
LV_UI_LISTENER(js_cocos2dx_UISlider_addEventListener, Slider, addEventListenerSlider, addEventListener)

// ---------------------------------------------------------------------------
// Margins

namespace {

bool marginNumber(JSContext* cx, JS::HandleValue v, float* out) {
    double d = 0;
    if (v.isUndefined()) {
        *out = 0;
        return true;
    }
    if (!JS::ToNumber(cx, v, &d)) return false;
    *out = float(d);
    return true;
}

} // namespace

// setMargin(margin) or setMargin(left, top, right, bottom).
// script ccui.LayoutParameter#setMargin: (margin: margin {left, top, right, bottom}) → undefined
bool js_cocos2dx_LayoutParameter_setMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr jsb::Site site{"js_cocos2dx_LayoutParameter_setMargin", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    LayoutParameter* param = nullptr;
    if (c.self<LayoutParameter>(&param) != jsb::Native::Ok) return jsb::ui_invalid_this(cx, site);
    Margin margin;
    if (argc == 1) {
        if (!c.args[0].isObject()) return jsb::error_processing(cx, site);
        JS::RootedObject obj(cx, &c.args[0].toObject());
        const char* names[4] = {"left", "top", "right", "bottom"};
        float* slots[4] = {&margin.left, &margin.top, &margin.right, &margin.bottom};
        for (int i = 0; i < 4; ++i) {
            JS::RootedValue v(cx);
            if (!JS_GetProperty(cx, obj, names[i], &v)) return false;
            if (!marginNumber(cx, v, slots[i])) return false;
        }
    } else if (argc == 4) {
        float values[4];
        bool ok = true;
        for (unsigned i = 0; i < 4; ++i) {
            double d = 0;
            if (ok && !JS::ToNumber(cx, c.args[i], &d)) ok = false;
            values[i] = float(d);
        }
        if (!ok) return false;
        margin = Margin(values[0], values[1], values[2], values[3]);
    } else {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments");
        return false;
    }
    param->setMargin(margin);
    c.args.rval().setUndefined();
    return true;
}

// script ccui.LayoutParameter#getMargin: () → margin {left, top, right, bottom}
bool js_cocos2dx_LayoutParameter_getMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr jsb::Site site{"js_cocos2dx_LayoutParameter_getMargin", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    LayoutParameter* param = nullptr;
    if (c.self<LayoutParameter>(&param) != jsb::Native::Ok) return jsb::ui_invalid_this(cx, site);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments");
        return false;
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    const Margin margin = param->getMargin();
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, obj, "left", double(margin.left), attrs) ||
        !JS_DefineProperty(cx, obj, "top", double(margin.top), attrs) ||
        !JS_DefineProperty(cx, obj, "right", double(margin.right), attrs) ||
        !JS_DefineProperty(cx, obj, "bottom", double(margin.bottom), attrs))
        return false;
    c.args.rval().setObject(*obj);
    return true;
}

// ---------------------------------------------------------------------------
// Registration

namespace jsb {
void define_ui_method(JSContext* cx, JSObject* proto, const char* name, JSNative native, unsigned nargs) {
    if (!proto) return;
    JS::RootedObject p(cx, proto);
    JS_DefineFunction(cx, p, name, native, nargs, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}
} // namespace jsb
using jsb::define_ui_method;

void register_ui_manual_bindings(JSContext* cx, JS::HandleObject global) {
    define_ui_method(cx, jsb_prototype_of<Widget>(), "addTouchEventListener", js_cocos2dx_UIWidget_addTouchEventListener, 2);
    define_ui_method(cx, jsb_prototype_of<CheckBox>(), "addEventListener", js_cocos2dx_UICheckBox_addEventListener, 2);
    define_ui_method(cx, jsb_prototype_of<Slider>(), "addEventListener", js_cocos2dx_UISlider_addEventListener, 2);
    register_ui_container_listeners(cx, global);
    define_ui_method(cx, jsb_prototype_of<LayoutParameter>(), "setMargin", js_cocos2dx_LayoutParameter_setMargin, 1);
    define_ui_method(cx, jsb_prototype_of<LayoutParameter>(), "getMargin", js_cocos2dx_LayoutParameter_getMargin, 0);
    register_ui_editbox_manual(cx, global);
    register_ui_enum_names(cx, global);
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}
