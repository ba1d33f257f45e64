#pragma once
// The generated scene-reader module: `cc.BuilderAnimationManager` and
// `cc._Reader` with their method tables (and `_Reader.setResolutionScale`).
#include "js_engine.h"
#include "jsb_glue.h"

// Registration callback: makes sure `cc` exists on the global object, then
// registers BuilderAnimationManager and _Reader on it (no parent classes).
void js_cocos2dx_builder_registerAll(JSContext* cx, JS::HandleObject global);

extern const JSBPrototypeRef js_cocos2dx_builder_CCBAnimationManager_proto;
extern const JSBPrototypeRef js_cocos2dx_builder_CCBReader_proto;
