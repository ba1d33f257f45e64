#pragma once
// The generated core bindings: the core engine classes as script classes on
// `cc`, with their constructors, method tables and static functions.
#include <cstddef>
#include <string>
#include <vector>
#include "js_engine.h"

// Registration callback of the core classes: makes sure `cc` exists on the
// global object, then registers every core class, parents first.
void js_cocos2dx_registerAll(JSContext* cx, JS::HandleObject global);

// The core class table as the registration sees it (tests and diagnostics).
struct JSBCoreClassInfo {
    const char* scriptName;
    const char* nativeName;   // "cocos2d::Node"
    const char* parentName;   // "" for a class without parent
    const char* constructorKind;  // "own", "refusing", "subclass-only"
    bool hasCtor;
    size_t installedMethods;  // instance methods installed ("ctor" not counted)
    size_t installedStatics;
};
std::vector<JSBCoreClassInfo> jsb_core_class_table();
