#pragma once
// The hand-written UI module: widget event listeners in their two forms,
// layout parameter margins and the edit box delegate.
//
// A listener registered with a function and a target is a
// JSStudioEventListenerWrapper that the widget retains as its listener
// target for as long as it is registered; the binding keeps nothing in the
// widget's user object or components, so no script can take the state away
// from under the engine.
#include <functional>

#include "ScriptingCore.h"
#include "cocos2d_specifics.h"
#include "js_engine.h"
#include "jsb_toolkit.h"

// Registration callback: runs right after js_cocos2dx_ui_registerAll and
// adds the hand-written methods to the prototypes it left.
void register_ui_manual_bindings(JSContext* cx, JS::HandleObject global);

// The edit box's hand-written part (its delegate), called by the above.
void register_ui_editbox_manual(JSContext* cx, JS::HandleObject global);
// The scroll, list and page views' and the text field's listener natives,
// called by the above.
void register_ui_container_listeners(JSContext* cx, JS::HandleObject global);
// The script names of some of the widgets' enumerations, called by the above.
void register_ui_enum_names(JSContext* cx, JS::HandleObject global);

// The listener of the function-and-target form: the engine calls
// handleEvent(sender, event type) through its selector.
class JSStudioEventListenerWrapper : public JSCallbackWrapper {
public:
    JSStudioEventListenerWrapper() {}
    ~JSStudioEventListenerWrapper() override;
    // Stores the target; roots it unless a pair keeps it alive already.
    void setCallbackThis(JS::HandleValue thisValue);
    void handleEvent(cocos2d::Ref* sender, int eventType);

private:
    bool _needUnroot{false};
};

namespace jsb {

// The selector of the engine's function-and-target listener form.
using UIEventSelector = void (cocos2d::Ref::*)(cocos2d::Ref*, int);

// Defines a hand-written method on a prototype (enumerable, permanent);
// nothing when the prototype is missing.
void define_ui_method(JSContext* cx, JSObject* proto, const char* name, JSNative native, unsigned nargs);

// Failure of a hand-written UI native whose `this` has no native of its
// class: the two log lines with its name, then the bare message.
bool ui_invalid_this(JSContext* cx, const Site& site);

// The body of every listener native: (function, target) registers a
// JSStudioEventListenerWrapper through `withTarget`; (function) a callback
// of the engine's type through `withFunction`; other counts fail with
// "Invalid number of arguments". A target that is neither an object nor
// undefined or null fails with "<native> : Error processing arguments".
template <class W, class E>
bool add_ui_listener(JSContext* cx, unsigned argc, JS::Value* vp, const Site& site,
                     void (W::*withTarget)(cocos2d::Ref*, UIEventSelector),
                     void (W::*withFunction)(const std::function<void(cocos2d::Ref*, E)>&)) {
    Call c(cx, argc, vp, site);
    W* widget = nullptr;
    if (c.self<W>(&widget) != Native::Ok) return ui_invalid_this(cx, site);
    if (argc == 2) {
        JS::HandleValue target = c.args[1];
        if (!target.isObject() && !target.isNullOrUndefined()) return error_processing(cx, site);
        auto* w = new (std::nothrow) JSStudioEventListenerWrapper();
        if (!w) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
        w->autorelease();
        w->setCallbackFunction(c.args[0]);
        w->setCallbackThis(target);
        (widget->*withTarget)(w, static_cast<UIEventSelector>(&JSStudioEventListenerWrapper::handleEvent));
        c.args.rval().setUndefined();
        return true;
    }
    if (argc == 1) {
        JS::RootedObject self(cx, c.thisObject());
        (widget->*withFunction)(make_js_callback<void, cocos2d::Ref*, E>(cx, self, c.args[0]));
        c.args.rval().setUndefined();
        return true;
    }
    JS_ReportErrorUTF8(cx, "Invalid number of arguments");
    return false;
}

} // namespace jsb

// A listener native: LV_UI_LISTENER(js_cocos2dx_UISlider_addEventListener,
// Slider, addEventListenerSlider, addEventListener).
#define LV_UI_LISTENER(name, W, withTarget, withFunction)                                   \
    bool name(JSContext* cx, unsigned argc, JS::Value* vp) {                                \
        static constexpr jsb::Site site{#name, __FILE__, __LINE__};                         \
        return jsb::add_ui_listener<W>(cx, argc, vp, site, &W::withTarget, &W::withFunction); \
    }
