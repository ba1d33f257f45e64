// The edit box's delegate: setDelegate hands the box a JSB_EditBoxDelegate
// that forwards the box's editing events to a plain script object, calling
// its methods by name. The box retains its delegate while it is set (so the
// box never points at a freed one, whatever a script does with the box's
// user object); the delegate roots its script object while it lives.
// Exceptions thrown by the script's methods are reported and cleared.
#include "jsb_cocos2dx_ui_manual.h"

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "js_roots.h"
#include "ui/UIEditBox.h"

using cocos2d::Ref;
using cocos2d::ui::EditBox;
using cocos2d::ui::EditBoxDelegate;

namespace {

class JSB_EditBoxDelegate : public Ref, public EditBoxDelegate {
public:
    JSB_EditBoxDelegate() : _generation(js_roots_generation()) {}
    ~JSB_EditBoxDelegate() override {
        if (!_rooted) return;
        // After a reset the root went with the old context.
        if (_generation != js_roots_generation()) {
            js_heap_forget(_jsDelegate);
            return;
        }
        js_remove_object_root(ScriptingCore::getInstance()->getGlobalContext(), &_jsDelegate);
    }

    // The object is rooted even when it is paired with an engine object:
    // that object may go before the delegate does.
    void setDelegateObject(JSContext* cx, JSObject* obj) {
        _jsDelegate = obj;
        _rooted = js_add_object_root(cx, &_jsDelegate, "TableViewDelegate");
    }

    void editBoxEditingDidBegin(EditBox* box) override { call(box, "editBoxEditingDidBegin", nullptr); }
    void editBoxEditingDidEnd(EditBox* box) override { call(box, "editBoxEditingDidEnd", nullptr); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        call(box, "editBoxTextChanged", &text);
    }
    void editBoxReturn(EditBox* box) override { call(box, "editBoxReturn", nullptr); }

private:
    void call(EditBox* box, const char* name, const std::string* text) {
        ScriptingCore* sc = ScriptingCore::getInstance();
        JSContext* cx = sc->getGlobalContext();
        if (!cx || !sc->getGlobalObject() || _generation != js_roots_generation() || !_jsDelegate) return;
        JSProxyRecord* boxRecord = find_proxy_by_native(static_cast<Ref*>(box));
        if (!boxRecord || !boxRecord->jsObject) return;
        // The delegate may be replaced (and so released) by its own call.
        retain();
        {
            JSAutoRealm realm(cx, sc->getGlobalObject());
            JS::RootedValueArray<2> args(cx);
            args[0].setObject(*boxRecord->jsObject);
            unsigned argc = 1;
            if (text) {
                args[1].set(string_to_jsval(cx, *text));
                argc = 2;
            }
            JS::RootedValue owner(cx, JS::ObjectValue(*_jsDelegate));
            JS::RootedValue rval(cx);
            bool ok = !JS_IsExceptionPending(cx) &&
                      sc->callFunctionByName(owner, name, JS::HandleValueArray::subarray(args, 0, argc), &rval);
            if (!ok && JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        }
        release();
    }

    JS::Heap<JSObject*> _jsDelegate;
    bool _rooted{false};
    unsigned _generation;
};

const jsb::Site kSetDelegateSite{"js_cocos2dx_CCEditBox_setDelegate", __FILE__, __LINE__};

// setDelegate(object): the object receives the box's editing events;
// setDelegate(null or undefined) clears the delegate.
// script ccui.EditBox#setDelegate: (delegate: object) → undefined
bool js_cocos2dx_CCEditBox_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call c(cx, argc, vp, kSetDelegateSite);
    EditBox* box = nullptr;
    if (c.self(&box) != jsb::Native::Ok) return jsb::ui_invalid_this(cx, c.site);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %d", argc, 1);
        return false;
    }
    JS::HandleValue arg = c.args[0];
    if (arg.isNullOrUndefined()) {
        box->setDelegate(nullptr);
        c.args.rval().setUndefined();
        return true;
    }
    if (!arg.isObject()) return jsb::error_processing(cx, c.site);
    auto* delegate = new (std::nothrow) JSB_EditBoxDelegate();
    if (!delegate) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    delegate->setDelegateObject(cx, &arg.toObject());
    box->setDelegate(delegate);  // the box keeps it
    delegate->release();
    c.args.rval().setUndefined();
    return true;
}

} // namespace

void register_ui_editbox_manual(JSContext* cx, JS::HandleObject) {
    JSTypeRecord* record = type_record_of<EditBox>();
    if (!record) return;
    JS::RootedObject proto(cx, record->prototype);
    if (!proto) return;
    JS_DefineFunction(cx, proto, "setDelegate", js_cocos2dx_CCEditBox_setDelegate, 1,
                      JSPROP_ENUMERATE | JSPROP_PERMANENT);
}
