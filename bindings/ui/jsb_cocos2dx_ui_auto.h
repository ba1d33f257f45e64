#pragma once
// The generated UI module: the UI widget classes as script classes on
// `ccui`, with their constructors, method tables and static functions.
#include <vector>

#include "js_engine.h"
#include "jsb_module_tables.h"

// Registration callback of the UI classes: makes sure `ccui` exists on the
// global object, then registers the thirty classes, parents first.
void js_cocos2dx_ui_registerAll(JSContext* cx, JS::HandleObject global);

// The class table as the registration sees it (tests and diagnostics).
using JSBUIClassInfo = JSBModuleClassInfo;
std::vector<JSBUIClassInfo> jsb_ui_class_table();
