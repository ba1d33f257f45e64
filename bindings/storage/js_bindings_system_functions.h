#pragma once
// sys.localStorage: getItem, setItem, removeItem on the engine's local store.
#include "js_engine.h"

bool JSB_localStorageGetItem(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_localStorageRemoveItem(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_localStorageSetItem(JSContext* cx, unsigned argc, JS::Value* vp);

// Creates `sys` and `sys.localStorage` on the global object and opens the
// store at the writable path + "/jsb.sqlite".
void register_localstorage_bindings(JSContext* cx, JS::HandleObject global);
