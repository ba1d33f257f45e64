#pragma once
// The generated extension module on `cc`: the scroll view, the table view
// and its cell, with their constructors, "ctor" natives and method tables.
#include "js_engine.h"
#include "jsb_glue.h"

void js_cocos2dx_extension_registerAll(JSContext* cx, JS::HandleObject global);

extern const JSBPrototypeRef js_cocos2dx_extension_ScrollView_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_TableView_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_TableViewCell_proto;

// The asset manager's classes (jsb_cocos2dx_extension_auto_assets.cpp).
void js_cocos2dx_extension_AssetsManagerEx_register(JSContext* cx, JS::HandleObject ns);
void js_cocos2dx_extension_Manifest_register(JSContext* cx, JS::HandleObject ns);
void js_cocos2dx_extension_EventAssetsManagerEx_register(JSContext* cx, JS::HandleObject ns);
void js_cocos2dx_extension_EventListenerAssetsManagerEx_register(JSContext* cx, JS::HandleObject ns);
extern const JSBPrototypeRef js_cocos2dx_extension_AssetsManagerEx_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_Manifest_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_EventAssetsManagerEx_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_EventListenerAssetsManagerEx_proto;
