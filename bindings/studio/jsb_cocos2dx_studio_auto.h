#pragma once
// The generated studio module: the armature, timeline, action manager and
// component classes as script classes on `ccs`, with their constructors,
// method tables and static functions.
#include <vector>

#include "js_engine.h"
#include "jsb_module_tables.h"

// Registration callback of the studio classes: makes sure `ccs` exists on the
// global object, then registers the forty classes, parents first.
void js_cocos2dx_studio_registerAll(JSContext* cx, JS::HandleObject global);

// The class table as the registration sees it (tests and diagnostics).
using JSBStudioClassInfo = JSBModuleClassInfo;
std::vector<JSBStudioClassInfo> jsb_studio_class_table();
