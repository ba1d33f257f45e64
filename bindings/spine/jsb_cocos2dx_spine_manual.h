#pragma once
// The hand-written skeletal-animation natives: bone, slot, attachment and
// track-entry lookups and track control, each runtime record returned as a
// new plain script object that copies its fields.
#include "cocos2d_specifics.h"
#include "js_engine.h"

// Registration callback: runs right after js_cocos2dx_spine_registerAll and
// adds the hand-written methods to the prototypes it left.
void register_spine_manual_bindings(JSContext* cx, JS::HandleObject global);

// The callback holder of setAnimationListener (made and dropped again).
class JSSkeletonAnimationWrapper : public JSCallbackWrapper {
public:
    ~JSSkeletonAnimationWrapper() override = default;
};
