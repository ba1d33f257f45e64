#pragma once
// Script functions as handlers of control events: a JSB_ControlButtonTarget
// stands in for (target object, function) towards the engine control, which
// owns it through its user object (an __Array of its targets). A target
// that ends while its control lives on (the user object was replaced) leaves
// the control's handlers.
// g_controlTargetMap finds the targets made for a script object.
#include <memory>
#include <vector>

#include "extensions/CCControl.h"
#include "js_engine.h"

class JSB_ControlButtonTarget : public cocos2d::Ref {
public:
    ~JSB_ControlButtonTarget() override;
    // Calls the function with `this` = the target and (control, event).
    void onEvent(cocos2d::Ref* control, cocos2d::extension::Control::EventType event);

    void setFunctionObject(JSContext* cx, JSObject* func);
    void setTargetObject(JSContext* cx, JSObject* target);
    void setControlEvent(int event) { controlEvent = event; }
    // The control that holds this target (through its user object); the
    // target leaves the control's handlers when it ends.
    void setControl(cocos2d::extension::Control* c) {
        control = c;
        controlLifetime = c ? c->lifetime() : nullptr;
    }

    JSObject* getFunctionObject() const { return jsFunction; }
    JSObject* getTargetObject() const { return jsTarget; }
    int getControlEvent() const { return controlEvent; }
    // Whether the script objects belong to the running VM.
    bool isCurrent() const;

private:
    JS::Heap<JSObject*> jsFunction;
    int controlEvent = 1;
    JS::Heap<JSObject*> jsTarget;
    bool needUnroot = false;
    unsigned generation = 0;
    cocos2d::extension::Control* control = nullptr;
    std::shared_ptr<const bool> controlLifetime;
};

// Every live control target in the order of registration (the targets made
// for one script object stand in that order too). The targets are found by
// their own traced target object, which stays right when the collector
// moves it.
extern std::vector<JSB_ControlButtonTarget*> g_controlTargetMap;

bool js_cocos2dx_CCControl_addTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCControl_removeTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp);
