#pragma once
// The generated skeletal-animation module: `sp.Skeleton` and
// `sp.SkeletonAnimation` with their method tables and `create`.
#include "js_engine.h"
#include "jsb_glue.h"

// Registration callback: makes sure `sp` exists on the global object, then
// registers Skeleton (parent cc.Node) and SkeletonAnimation (parent Skeleton).
void js_cocos2dx_spine_registerAll(JSContext* cx, JS::HandleObject global);

extern const JSBPrototypeRef js_cocos2dx_spine_SkeletonRenderer_proto;
extern const JSBPrototypeRef js_cocos2dx_spine_SkeletonAnimation_proto;
