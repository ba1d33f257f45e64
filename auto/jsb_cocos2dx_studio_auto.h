#pragma once
// The generated studio module: the armature, timeline, action manager and
// component classes as script classes on `ccs`, with their constructors,
// method tables and static functions.
#include <cstddef>
#include <string>
#include <vector>

#include "js_engine.h"

// Registration callback of the studio classes: makes sure `ccs` exists on the
// global object, then registers the forty classes, parents first.
void js_cocos2dx_studio_registerAll(JSContext* cx, JS::HandleObject global);

// The class table as the registration sees it (tests and diagnostics).
struct JSBStudioClassInfo {
    const char* scriptName;
    std::string nativeName;  // "cocostudio::Armature"
    std::string parentName;  // "" for a class without parent
    bool refused;            // scripts may not construct it
    bool hasCtor;
    size_t methods;  // instance methods installed ("ctor" not counted)
    size_t statics;
};
std::vector<JSBStudioClassInfo> jsb_studio_class_table();
