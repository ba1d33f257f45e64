// Node, layer and scene initialisers, cc.CallFunc, the menu-item factories
// (whose script callbacks live in the items' reserved slots), menus and the
// layer multiplexer.
#include "cocos2d_specifics_core.h"

#include <memory>

#include "ScriptingCore.h"
#include "cocos2d_specifics.h"
#include "cocos2d_specifics_extras.h"
#include "js_bindings_config.h"
#include "js_manual_conversions.h"
#include "jsb_call_realm.h"
#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "2d/CCLayer.h"
#include "2d/CCMenu.h"
#include "2d/CCMenuItem.h"
#include "2d/CCScene.h"
#include "actions/CCActionInstant.h"
#include "js_watchdog.h"

using namespace cocos2d;

namespace {

// The native of an argument as a T, kept alive until the call returns; null
// when it has none or another class.
template <class T>
T* nativeOfArg(jsb::Call& call, JS::HandleValue v) {
    T* native = nullptr;
    return call.native<T>(v, &native) == jsb::Native::Ok ? native : nullptr;
}

template <class T>
bool objectResult(JSContext* cx, const JS::CallArgs& args, T* native) {
    args.rval().setNull();
    if (!native) return true;
    JSProxyRecord* rec = proxy_for_native<T>(cx, native);
    if (!rec) return !JS_IsExceptionPending(cx);
    if (JSObject* obj = rec->jsObject) args.rval().setObject(*obj);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// init

// script: () → undefined
bool js_cocos2dx_CCNode_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    return true;
}

// script: () → boolean
bool js_cocos2dx_CCLayer_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Layer* layer = call.selfNative<Layer>(&self);
    JSB_PRECONDITION2(layer, cx, false, "js_cocos2dx_CCLayer_init : Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "js_cocos2dx_CCLayer_init : wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    args.rval().setBoolean(layer->init());
    return true;
}

// script: () → boolean
bool js_cocos2dx_CCScene_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Scene* scene = call.selfNative<Scene>(&self);
    JSB_PRECONDITION2(scene, cx, false, "js_cocos2dx_Scene_init : Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "js_cocos2dx_Scene_init : wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    args.rval().setBoolean(scene->init());
    return true;
}

// ---------------------------------------------------------------------------
// cc.CallFunc

namespace {

// The values a CallFunc holds: its function, `this` and extra data, rooted
// and traced as every callback wrapper's are. Read here without a check of
// the VM per value: the call checks it once. Read without the read barrier
// too: the values are strong roots, marked by every collection from its
// start, so the barrier (which reads the collector's mark bits, a cache miss
// per value in a scene of many nodes) would never have anything to do.
class CallFuncHold final : public JSCallbackWrapper {
public:
    const JS::Value& function() const { return _jsCallback.unbarrieredGet(); }
    const JS::Value& self() const { return _jsThisObj.unbarrieredGet(); }
    const JS::Value& data() const { return _extraData.unbarrieredGet(); }
};

// The engine callee of a CallFunc: calls the function with `this` and
// (target node[, extra data]). Copies share the held values, which go with
// the last copy. It runs for every repeat of a repeated action, so each call
// does only what cannot be done once: one check that the VM is the one the
// values belong to, the realm entry when the frame runs outside it, and the
// call. The target's script object comes from its pair record, found again
// only when pairs were made or dropped since (a repeated action calls for
// the same node every time).
class CallFuncCall final : public CallFuncCallee {
public:
    CallFuncCall(std::shared_ptr<CallFuncHold> hold, unsigned generation)
        : _hold(std::move(hold)), _generation(generation) {}

    std::unique_ptr<CallFuncCallee> copy() const override {
        return std::make_unique<CallFuncCall>(_hold, _generation);
    }

    // What the call reads: the held values, the pair record and the object
    // the function was last called with (only a hint: never read through).
    void prefetch() const override {
        __builtin_prefetch(_hold.get());
        __builtin_prefetch(_record);
        __builtin_prefetch(_objectHint);
    }

    void call(Node* node) override {
        if (_generation != js_roots_generation()) return;  // the values' VM is gone
        ScriptingCore* sc = ScriptingCore::getInstance();
        JSContext* cx = sc->context;
        JSObject* global = cx ? sc->globalObject.get() : nullptr;
        if (!global) return;
        const CallFuncHold& hold = *_hold;
        if (hold.function().isUndefined()) return;
        jsb::CallRealm realm(cx, global);
        JS::RootedValue func(cx, hold.function());
        const JS::Value& thisVal = hold.self();
        JS::RootedObject thisObj(cx, thisVal.isObject() ? &thisVal.toObject() : nullptr);
        JS::RootedValueArray<2> argv(cx);
        size_t argc = 0;
        if (node) {
            if (!targetObject(cx, node, argv[0])) {
                jsb::callback_report(cx);
                return;
            }
            argc = 1;
            argv[1].set(hold.data());
            if (!argv[1].isUndefined()) argc = 2;
        }
        _objectHint = thisObj ? thisObj.get() : argv[0].isObject() ? &argv[0].toObject() : nullptr;
        JS::RootedValue rval(cx);
        if (!jsb::call_script(cx, thisObj, func, JS::HandleValueArray::subarray(argv, 0, argc), &rval))
            jsb::callback_report(cx);
    }

private:
    bool targetObject(JSContext* cx, Node* node, JS::MutableHandleValue out) {
        unsigned pairing = proxy_pairing_generation();
        if (_node == node && _record && _pairing == pairing) {
            // The pair's object is a strong root too.
            if (JSObject* obj = _record->jsObject.unbarrieredGet()) {
                out.setObject(*obj);
                return true;
            }
        }
        if (!native_to_jsval<Node>(cx, node, out)) return false;
        // Making the script object pairs it: the generation read after.
        _node = node;
        _record = find_proxy_by_native(jsb::native_key(node));
        _pairing = proxy_pairing_generation();
        return true;
    }

    std::shared_ptr<CallFuncHold> _hold;
    unsigned _generation;
    Node* _node = nullptr;
    JSProxyRecord* _record = nullptr;
    unsigned _pairing = 0;
    const void* _objectHint = nullptr;
};

std::unique_ptr<CallFuncCallee> callFuncCallee(JSContext* cx, const JS::CallArgs& args) {
    (void)cx;
    auto* raw = new CallFuncHold();
    unsigned generation = js_roots_generation();
    // Held values whose VM is gone are left alone: their script fields
    // cannot be cleared without the VM.
    std::shared_ptr<CallFuncHold> hold(raw, [generation](CallFuncHold* h) {
        if (jsb::callback_live(generation)) h->release();
    });
    hold->setCallbackFunction(args[0]);
    if (args.length() >= 2) hold->setCallbackThis(args[1]);
    if (args.length() >= 3) hold->setExtraData(args[2]);
    return std::make_unique<CallFuncCall>(std::move(hold), generation);
}

bool isFunction(JS::HandleValue v) { return v.isObject() && JS::IsCallable(&v.toObject()); }

void storeCallFuncSlots(JSObject* obj, const JS::CallArgs& args) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    sc->setReservedSlot(0, obj, args[0]);
    if (args.length() >= 2) sc->setReservedSlot(1, obj, args[1]);
}

} // namespace

// script: (callback: function (node: cc.Node[, data: any value])[, target: object[, data: any value]]) → cc.CallFunc
bool js_cocos2dx_CallFunc_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments");
        return false;
    }
    JSB_PRECONDITION2(isFunction(args[0]), cx, false, "js_cocos2dx_CallFunc_create : Error processing arguments");
    CallFuncN* action = CallFuncN::create(callFuncCallee(cx, args));
    if (!action) {
        args.rval().setNull();
        return true;
    }
    JSProxyRecord* rec = proxy_for_native<CallFunc>(cx, action);
    if (!rec || !rec->jsObject) {
        args.rval().setNull();
        return !JS_IsExceptionPending(cx);
    }
    JS::RootedObject obj(cx, rec->jsObject);
    storeCallFuncSlots(obj, args);
    args.rval().setObject(*obj);
    return true;
}

// script: (callback: function (node: cc.Node[, data: any value])[, target: object[, data: any value]]) → undefined
bool js_cocos2dx_CallFunc_initWithFunction(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    CallFuncN* action = call.selfNative<CallFuncN>(&self);
    JSB_PRECONDITION2(action, cx, false, "Invalid Native Object");
    if (argc < 1 || argc > 3) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments");
        return false;
    }
    JSB_PRECONDITION2(isFunction(args[0]), cx, false, "Error processing arguments");
    action->initWithCallee(callFuncCallee(cx, args));
    storeCallFuncSlots(self, args);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Menu items

// The script object of a menu item with its callback and `this` in its
// reserved slots: the item's own object when it has one, else a new one of
// the class of its dynamic type.
template <class T>
JSObject* bind_menu_item(JSContext* cx, T* item, JS::HandleValue callback, JS::HandleValue thisValue) {
    if (JSProxyRecord* rec = find_proxy_by_native(jsb::native_key(item))) {
        JS::RootedObject obj(cx, rec->jsObject);
        store_callback_in_reserved_slots(obj, callback, thisValue);
        return obj;
    }
    JSTypeRecord* typeRecord = type_record_for_native<T>(item);
    if (!typeRecord) return nullptr;
    std::string rootName = jsb::demangled_name(typeid(*item));
    JSProxyRecord* rec = jsb::make_script_object(cx, typeRecord, jsb::native_key(item), rootName.c_str());
    if (!rec) return nullptr;
    JS::RootedObject obj(cx, rec->jsObject);
    store_callback_in_reserved_slots(obj, callback, thisValue);
    return obj;
}

namespace {

template <class T>
bool itemResult(JSContext* cx, const JS::CallArgs& args, T* item, JS::HandleValue callback, JS::HandleValue thisValue) {
    args.rval().setNull();
    if (!item) return true;
    JSObject* obj = bind_menu_item<T>(cx, item, callback, thisValue);
    if (!obj) return !JS_IsExceptionPending(cx);
    args.rval().setObject(*obj);
    return true;
}

// A menu item's text: the string's UTF-8, anything else the empty text.
std::string utf8Text(JSContext* cx, JS::HandleValue v) {
    if (!v.isString()) return "";
    std::string out;
    if (!jsval_to_string(cx, v, &out)) {
        JS_ClearPendingException(cx);
        return "";
    }
    return out;
}

} // namespace

// script: ([callback: function (sender: cc.MenuItem)[, target: object]]) → cc.MenuItem
bool js_cocos2dx_CCMenuItem_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    JS::RootedValue thisValue(cx, argc == 2 ? args[1] : JS::UndefinedValue());
    return itemResult<MenuItem>(cx, args, MenuItem::create(), args[0], thisValue);
}

// script: (text: string[, callback: function (sender: cc.MenuItemFont)[, target: object]]) → cc.MenuItemFont
bool js_cocos2dx_CCMenuItemFont_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d or %d or %d", int(argc), 1, 2, 3);
        return false;
    }
    std::string text = utf8Text(cx, args[0]);
    return itemResult<MenuItemFont>(cx, args, MenuItemFont::create(text), args.get(1), args.get(2));
}

// script: (label: cc.Node[, callback: function (sender: cc.MenuItemLabel)[, target: object]]) → cc.MenuItemLabel
bool js_cocos2dx_CCMenuItemLabel_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    if (argc < 1 || argc > 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d or %d or %d", int(argc), 1, 2, 3);
        return false;
    }
    Node* label = nativeOfArg<Node>(call, args[0]);
    JSB_PRECONDITION2(label, cx, false, "Invalid Native Object");
    return itemResult<MenuItemLabel>(cx, args, MenuItemLabel::create(label), args.get(1), args.get(2));
}

// script: (text: string, charMapFile: string, itemWidth: integer, itemHeight: integer, startCharMap: integer[, callback: function (sender: cc.MenuItemAtlasFont)[, target: object]]) → cc.MenuItemAtlasFont
bool js_cocos2dx_CCMenuItemAtlasFont_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 5) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    std::string value = utf8Text(cx, args[0]);
    std::string charMap = utf8Text(cx, args[1]);
    int32_t width = 0, height = 0, startChar = 0;
    // The character map is a file the engine opens by its C-string name.
    bool ok = !args[1].isString() || jsval_to_c_string(cx, args[1], &charMap);
    ok = jsval_to_int32(cx, args[2], &width) && ok;
    ok = jsval_to_int32(cx, args[3], &height) && ok;
    ok = jsval_to_int32(cx, args[4], &startChar) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    MenuItemAtlasFont* item = MenuItemAtlasFont::create(value, charMap, width, height, char(startChar));
    JS::RootedValue callback(cx, argc >= 6 ? args[5] : JS::UndefinedValue());
    JS::RootedValue thisValue(cx, argc == 7 ? args[6] : JS::UndefinedValue());
    return itemResult<MenuItemAtlasFont>(cx, args, item, callback, thisValue);
}

// script: (normalSprite: cc.Node, selectedSprite: cc.Node[, disabledSprite: cc.Node][, callback: function (sender: cc.MenuItemSprite)[, target: object]]) → cc.MenuItemSprite
bool js_cocos2dx_CCMenuItemSprite_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    if (argc < 2 || argc > 5) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments. Expecting: 2 <= args <= 5");
        return false;
    }
    Node* normal = nativeOfArg<Node>(call, args[0]);
    Node* selected = nativeOfArg<Node>(call, args[1]);
    JSB_PRECONDITION2(normal && selected, cx, false, "Invalid Native Object");
    Node* disabled = nullptr;
    JS::RootedValue callback(cx), thisValue(cx);
    if (argc >= 3) {
        if (!isFunction(args[2])) {
            disabled = nativeOfArg<Node>(call, args[2]);
            JSB_PRECONDITION2(disabled, cx, false, "Invalid Native Object");
            callback.set(args.get(3));
            thisValue.set(args.get(4));
        } else {
            callback.set(args[2]);
            if (argc == 4) thisValue.set(args[3]);
        }
    }
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
    return itemResult<MenuItemSprite>(cx, args, item, callback, thisValue);
}

// script: (...items: cc.MenuItem) → cc.MenuItemToggle or null
bool js_cocos2dx_CCMenuItemToggle_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    if (argc == 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    MenuItemToggle* toggle = MenuItemToggle::create();
    if (!toggle) {
        args.rval().setNull();
        return true;
    }
    for (unsigned i = 0; i < argc; ++i) {
        MenuItem* item = nativeOfArg<MenuItem>(call, args[i]);
        JSB_PRECONDITION2(item, cx, false, "Invalid Native Object");
        toggle->addSubItem(item);
    }
    toggle->setSelectedIndex(0);
    return objectResult<MenuItemToggle>(cx, args, toggle);
}

// script: (callback: function (sender: cc.MenuItem)[, target: object]) → undefined
bool js_cocos2dx_CCMenuItem_setCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d or %d", int(argc), 1, 2);
        return false;
    }
    JS::RootedObject self(cx);
    MenuItem* item = call.selfNative<MenuItem>(&self);
    JSB_PRECONDITION2(item, cx, false, "Invalid Native Object");
    if (args[0].isUndefined()) {
        JS_ReportErrorUTF8(cx, "The callback function is undefined.");
        return false;
    }
    JS::RootedValue thisValue(cx, argc == 2 ? args[1] : JS::UndefinedValue());
    bind_menu_item<MenuItem>(cx, item, args[0], thisValue);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Menus and the layer multiplexer

// script: (...items: cc.MenuItem) → cc.Menu
bool js_cocos2dx_CCMenu_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    Menu* menu = nullptr;
    if (argc == 0) {
        menu = Menu::create();
    } else {
        Vector<MenuItem*> items;
        for (unsigned i = 0; i < argc; ++i) {
            MenuItem* item = nativeOfArg<MenuItem>(call, args[i]);
            JSB_PRECONDITION2(item, cx, false, "Invalid Native Object");
            items.pushBack(item);
        }
        menu = Menu::createWithArray(items);
    }
    return objectResult<Menu>(cx, args, menu);
}

namespace {

bool alignItems(JSContext* cx, unsigned argc, JS::Value* vp, bool columns, const char* error) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Menu* menu = call.selfNative<Menu>(&self);
    JSB_PRECONDITION2(menu, cx, false, "Invalid Native Object");
    ValueVector counts;
    if (!jsvals_to_ValueVector(cx, args.array(), argc, &counts)) {
        jsb_report_error(cx, error);
        return false;
    }
    if (columns)
        menu->alignItemsInColumnsWithArray(counts);
    else
        menu->alignItemsInRowsWithArray(counts);
    args.rval().setUndefined();
    return true;
}

} // namespace

// script: (columns: integer, ...moreColumns: integer) → undefined
bool js_cocos2dx_CCMenu_alignItemsInColumns(JSContext* cx, unsigned argc, JS::Value* vp) {
    return alignItems(cx, argc, vp, true, "Error in js_cocos2dx_CCMenu_alignItemsInColumns");
}

// script: (rows: integer, ...moreRows: integer) → undefined
bool js_cocos2dx_CCMenu_alignItemsInRows(JSContext* cx, unsigned argc, JS::Value* vp) {
    return alignItems(cx, argc, vp, false, "Error in js_cocos2dx_CCMenu_alignItemsInRows");
}

// script: (...layers: cc.Layer) → cc.LayerMultiplex
bool js_cocos2dx_CCLayerMultiplex_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Vector<Layer*> layers;
    bool ok = jsval_args_to_ref_vector_Layer(cx, argc, args.array(), &layers);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    return objectResult<LayerMultiplex>(cx, args, LayerMultiplex::createWithArray(layers));
}
