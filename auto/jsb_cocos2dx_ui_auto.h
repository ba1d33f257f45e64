#pragma once
// The generated UI module: the UI widget classes as script classes on
// `ccui`, with their constructors, method tables and static functions.
#include <cstddef>
#include <string>
#include <vector>

#include "js_engine.h"

// Registration callback of the UI classes: makes sure `ccui` exists on the
// global object, then registers the thirty classes, parents first.
void js_cocos2dx_ui_registerAll(JSContext* cx, JS::HandleObject global);

// The class table as the registration sees it (tests and diagnostics).
struct JSBUIClassInfo {
    const char* scriptName;
    std::string nativeName;  // "cocos2d::ui::Button"
    std::string parentName;  // "" for a class without parent
    bool refused;            // scripts may not construct it
    bool hasCtor;
    size_t methods;  // instance methods installed ("ctor" not counted)
    size_t statics;
};
std::vector<JSBUIClassInfo> jsb_ui_class_table();
