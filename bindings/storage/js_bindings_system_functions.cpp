// sys.localStorage: three natives forwarding to the engine's store, which is
// opened at registration and closed by the host's teardown. A call the store
// could not carry out (its file cannot be opened, is locked past every retry,
// is read-only or the disk is full) is a catchable script error with the
// store's reason, never a silent success.
// Depends on the script host (host/) and the engine only; registered after
// the core modules.
#include "js_bindings_system_functions.h"

#include "js_bindings_config.h"
#include "jsb_net_util.h"
#include "platform/CCFileUtils.h"
#include "storage/local-storage/LocalStorage.h"

// script: (string) → string
bool JSB_localStorageGetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    std::string key;
    bool ok = jsb_net_value_to_utf8(cx, args[0], &key);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    // A key never set reads as the store's answer: the empty string. A read
    // that failed is not passed off as one.
    std::string value;
    bool found = localStorageGetItem(key, &value);
    JSB_PRECONDITION2(found || localStorageLastError().empty(), cx, false, "localStorage: %s",
                      localStorageLastError().c_str());
    JS::RootedValue result(cx);
    if (!jsb_net_utf8_to_value(cx, value.data(), value.size(), &result)) result.setNull();
    args.rval().set(result);
    return true;
}

// script: (string) → undefined
bool JSB_localStorageRemoveItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    std::string key;
    bool ok = jsb_net_value_to_utf8(cx, args[0], &key);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    bool done = localStorageRemoveItem(key);
    JSB_PRECONDITION2(done, cx, false, "localStorage: %s", localStorageLastError().c_str());
    args.rval().setUndefined();
    return true;
}

// script: (string, string) → undefined
bool JSB_localStorageSetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 2, cx, false, "Invalid number of arguments");
    std::string key, value;
    // Both conversions run before either failure is acted on.
    bool ok = jsb_net_value_to_utf8(cx, args[0], &key);
    ok = jsb_net_value_to_utf8(cx, args[1], &value) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    bool done = localStorageSetItem(key, value);
    JSB_PRECONDITION2(done, cx, false, "localStorage: %s", localStorageLastError().c_str());
    args.rval().setUndefined();
    return true;
}

void register_localstorage_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject sys(cx, JS_NewPlainObject(cx));
    if (!sys) return;
    JS::RootedValue sysVal(cx, JS::ObjectValue(*sys));
    if (!JS_DefineProperty(cx, global, "sys", sysVal, JSPROP_ENUMERATE)) return;
    JS::RootedObject ls(cx, JS_NewPlainObject(cx));
    if (!ls) return;
    JS::RootedValue lsVal(cx, JS::ObjectValue(*ls));
    if (!JS_DefineProperty(cx, sys, "localStorage", lsVal, JSPROP_ENUMERATE)) return;
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineFunction(cx, ls, "getItem", JSB_localStorageGetItem, 1, attrs);
    JS_DefineFunction(cx, ls, "removeItem", JSB_localStorageRemoveItem, 1, attrs);
    JS_DefineFunction(cx, ls, "setItem", JSB_localStorageSetItem, 2, attrs);

    std::string path = cocos2d::FileUtils::getInstance()->getWritablePath();
    path += "/jsb.sqlite";
    localStorageInit(path);
}
