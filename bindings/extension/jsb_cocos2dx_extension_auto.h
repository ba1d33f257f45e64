#pragma once
// The generated extension module on `cc`: the scroll view, the table view
// and its cell, the controls and the asset manager, with their
// constructors, "ctor" natives and method tables.
#include "js_engine.h"
#include "jsb_glue.h"
#include "jsb_module_tables.h"

void js_cocos2dx_extension_registerAll(JSContext* cx, JS::HandleObject global);
// The classes as registered, in order (tests and diagnostics).
std::vector<JSBModuleClassInfo> jsb_extension_class_table();

extern const JSBPrototypeRef js_cocos2dx_extension_Control_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ControlHuePicker_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_TableViewCell_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ControlStepper_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ControlColourPicker_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ControlButton_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ControlSlider_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ControlSaturationBrightnessPicker_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ScrollView_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ControlPotentiometer_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_TableView_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_ControlSwitch_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_AssetsManagerEx_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_Manifest_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_EventAssetsManagerEx_proto;
extern const JSBPrototypeRef js_cocos2dx_extension_EventListenerAssetsManagerEx_proto;
