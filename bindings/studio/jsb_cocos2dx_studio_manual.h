#pragma once
// The hand-written studio module: armature movement and frame callbacks,
// the data records' accessor properties, collider vertices, the action
// manager's JSON initialiser and the animation-info conversions.
//
// An armature callback's wrapper is owned by the engine callback that calls
// it (the callback holds a reference); replacing or clearing the callback
// releases it, and each call keeps it alive until the call returns, so a
// script that clears or replaces the callback from inside it is safe.
#include <string>

#include "cocos2d_specifics.h"
#include "js_engine.h"

namespace cocostudio {
class Armature;
class Bone;
namespace timeline {
struct AnimationInfo;
}
} // namespace cocostudio

// Registration callback: runs right after js_cocos2dx_studio_registerAll.
void register_studio_manual_bindings(JSContext* cx, JS::HandleObject global);

// A script function (and its `this`) called for armature events.
class JSArmatureWrapper : public JSCallbackWrapper {
public:
    JSArmatureWrapper() {}
    ~JSArmatureWrapper() override;
    // Stores the target; roots it unless a pair keeps it alive already.
    void setCallbackThis(JS::HandleValue thisValue);
    void onMovementEvent(cocostudio::Armature* armature, int movementType, const std::string& movementID);
    void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originFrameIndex, int currentFrameIndex);
    void onAsyncLoadProgress(float percent);

private:
    void call(JS::HandleValueArray argv);
    bool _needUnroot{false};
};

// {name, startIndex, endIndex}; null when the object cannot be made.
JS::Value AnimationInfo_to_jsval(JSContext* cx, const cocostudio::timeline::AnimationInfo& info);
// True when the value is an object whose indices are numbers and whose name
// converts; the record is written only then.
bool jsval_to_AnimationInfo(JSContext* cx, JS::HandleValue v, cocostudio::timeline::AnimationInfo* out);
