#pragma once
// Hand-written core bindings: the script callback holders, the schedule
// wrappers through which scripts schedule their functions on the engine's
// scheduler (with the tables that find them again), and the default
// life-cycle methods of nodes and components.
#include "js_engine.h"
#include <cstdint>
#include "base/CCRef.h"

namespace cocos2d { class __Array; class Scheduler; }

// Holds a script function, its `this` and one extra value. The function is
// rooted ("JSCallbackWrapper_callback_func"); the other two are kept alive
// and up to date by the wrapper's tracer. Values of an earlier VM are
// forgotten after a reset.
class JSCallbackWrapper : public cocos2d::Ref {
public:
    JSCallbackWrapper();
    ~JSCallbackWrapper() override;

    void setCallbackFunction(JS::HandleValue func);
    void setCallbackThis(JS::HandleValue thisObj);
    void setExtraData(JS::HandleValue data);
    // Undefined when unset or when set in an earlier VM.
    JS::Value getCallbackFunction() const;
    JS::Value getCallbackThis() const;
    JS::Value getExtraData() const;

    // Traces the `this` and extra values of every live wrapper.
    static void traceAll(JSTracer* trc);

protected:
    bool isCurrent() const;

    JS::Heap<JS::Value> _jsCallback;
    JS::Heap<JS::Value> _jsThisObj;
    JS::Heap<JS::Value> _extraData;
    unsigned _generation;
    bool _callbackRooted;

private:
    // The live wrappers, linked through themselves: making and dropping one
    // costs no allocation or hash lookup.
    JSCallbackWrapper* _prevLive;
    JSCallbackWrapper* _nextLive;
};

// One script schedule: the scheduler's target, whose selectors call the
// script function.
class JSScheduleWrapper : public JSCallbackWrapper {
public:
    JSScheduleWrapper();
    ~JSScheduleWrapper() override;

    // --- the wrapper tables (by target script object, by callback function)
    // The target's wrappers in the order they were added; null when it has none.
    static cocos2d::__Array* wrappersForTarget(JSObject* jsTargetObj);
    static cocos2d::__Array* wrappersForCallback(JS::HandleValue callback);
    static void addWrapperForTarget(JSObject* jsTargetObj, JSScheduleWrapper* wrapper);
    static void addWrapperForCallback(JS::HandleValue callback, JSScheduleWrapper* wrapper);
    // Drops every wrapper of the target from both tables (the caller has
    // unscheduled them).
    static void removeAllWrappersForTarget(JSObject* jsTargetObj);
    static void removeWrapper(JSObject* jsTargetObj, JSScheduleWrapper* wrapper);
    static void removeAllWrappers();
    // Keeps only the update wrappers whose priority is below the minimum.
    static void removeWrappersFromPriority(int minPriority);
    // Entries in the two tables (tests).
    static size_t targetEntryCount();
    static size_t callbackEntryCount();

    // --- the schedule
    void setTarget(cocos2d::Ref* target) { _pTarget = target; }
    cocos2d::Ref* getTarget() const { return _pTarget; }
    void setPureJSTarget(JSObject* pureJSTarget);
    JSObject* getPureJSTarget() const;
    void setPriority(int priority) { _priority = priority; }
    int getPriority() const { return _priority; }
    void setUpdateSchedule(bool isUpdate) { _isUpdateSchedule = isUpdate; }
    bool isUpdateSchedule() const { return _isUpdateSchedule; }

    // Held by a scheduler while it has this wrapper's per-frame update, and
    // let go of only while the VM it was held in lives: a reset has dropped
    // the wrappers of its VM.
    void holdForScheduler();
    void letGoForScheduler();

    // A tick timer was just made for this wrapper on `scheduler`, to fire
    // repeat + 1 times (kRepeatForever: until ended). When its last run has
    // fired, the wrapper leaves the tables (its roots go with it) unless the
    // same scheduler still has its per-frame update.
    void countTicks(cocos2d::Scheduler* scheduler, unsigned int repeat);

    // Selectors: tick calls the script function with the delta, update calls
    // the `update` of the wrapper's `this` with the delta.
    void scheduleFunc(float dt);
    void update(float dt);

    // Traces the keys of both tables.
    static void traceTables(JSTracer* trc);

    // Where the by-callback table holds this wrapper (its entry and index
    // there), so that an unschedule finds it at once among the thousands of
    // wrappers one function may have. Checked before use.
    const void* callbackEntry = nullptr;
    size_t callbackSlot = 0;

protected:
    cocos2d::Ref* _pTarget;
    JS::Heap<JSObject*> _pPureJSTarget;
    bool _pureJSTargetRooted;
    int _priority;
    bool _isUpdateSchedule;
    unsigned _heldGeneration;

private:
    void callTick(float dt);
    void ranOut();
    // Runs of the tick timer still to come (0: not counted), and the
    // scheduler that fires it (retained).
    uint64_t _ticksLeft;
    cocos2d::Scheduler* _tickScheduler;
};

// Default life-cycle methods of cc.Node and cc.Component: mark the call as
// coming from a script, then run the engine's own handler.
bool js_cocos2dx_CCNode_onEnter(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_onExit(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_onEnterTransitionDidFinish(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_onExitTransitionDidStart(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCComponent_onEnter(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCComponent_onExit(JSContext* cx, unsigned argc, JS::Value* vp);
