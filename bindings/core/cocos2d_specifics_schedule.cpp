// Script schedules: cc.Node's schedule natives and cc.Scheduler's target
// forms. Every schedule is a JSScheduleWrapper that the engine scheduler
// calls; the wrapper tables find the wrappers again.
#include "cocos2d_specifics_core.h"

#include <memory>

#include "ScriptingCore.h"
#include "cocos2d_specifics.h"
#include "js_bindings_config.h"
#include "js_manual_conversions.h"
#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "js_update_batch.h"
#include "base/CCScheduler.h"
#include "deprecated/CCArray.h"
#include "2d/CCNode.h"

using namespace cocos2d;

namespace {

bool isFunction(JSContext* cx, JS::HandleValue v) {
    return v.isObject() && JS::IsCallable(&v.toObject());
}

// A number argument (the engine's number conversion).
bool toNumber(JSContext* cx, JS::HandleValue v, double* out) {
    if (v.isNumber()) {
        *out = v.toNumber();
        return true;
    }
    return JS::ToNumber(cx, v, out);
}

// A repeat count: the number truncated, its low 32 bits (-1 gives 4294967295).
bool toRepeat(JSContext* cx, JS::HandleValue v, unsigned int* out) {
    uint32_t n;
    if (!JS::ToUint32(cx, v, &n)) return false;
    *out = n;
    return true;
}

bool sameValue(const JS::Value& a, const JS::Value& b) { return a.asRawBits() == b.asRawBits(); }

// The wrappers of a target in order (copied: callers may change the tables).
std::vector<JSScheduleWrapper*> wrappersOf(JSObject* target) {
    std::vector<JSScheduleWrapper*> out;
    __Array* arr = target ? JSScheduleWrapper::wrappersForTarget(target) : nullptr;
    if (!arr) return out;
    for (ssize_t i = 0; i < arr->count(); ++i) {
        auto* w = dynamic_cast<JSScheduleWrapper*>(arr->getObjectAtIndex(i));
        if (w) out.push_back(w);
    }
    return out;
}

struct RetainedWrappers {
    std::vector<JSScheduleWrapper*> list;
    explicit RetainedWrappers(std::vector<JSScheduleWrapper*> l) : list(std::move(l)) {
        for (auto* w : list) w->retain();
    }
    ~RetainedWrappers() {
        for (auto* w : list) w->release();
    }
};

enum class Form { Node, Scheduler };

// The wrapper of (target, callback): the target's first wrapper with that
// callback, else a new one entered in both tables.
JSScheduleWrapper* findOrCreateWrapper(JSContext* cx, JS::HandleObject target, JS::HandleValue callback,
                                       JS::HandleValue thisValue, Node* node, Form form, bool isUpdate) {
    // Read in place: comparing runs no script, and a copy would cost an
    // allocation for every schedule made.
    if (__Array* arr = JSScheduleWrapper::wrappersForTarget(target)) {
        for (Ref* r : arr->data) {
            auto* w = static_cast<JSScheduleWrapper*>(r);
            if (sameValue(w->getCallbackFunction(), callback)) return w;
        }
    }
    // Owned by the two tables alone (not by the autorelease pool, which may
    // outlive the VM the wrapper's values belong to).
    auto* wrapper = new JSScheduleWrapper();
    wrapper->setCallbackThis(thisValue);
    wrapper->setCallbackFunction(callback);
    if (form == Form::Node) wrapper->setTarget(node);
    wrapper->setUpdateSchedule(isUpdate);
    if (form == Form::Scheduler && !find_proxy_by_js(target)) wrapper->setPureJSTarget(target);
    JSScheduleWrapper::addWrapperForCallback(callback, wrapper);
    JSScheduleWrapper::addWrapperForTarget(target, wrapper);
    wrapper->release();
    return wrapper;
}

// The per-frame schedule of an update wrapper, run with the frame's other
// script updates. The batch holds the wrapper while it is scheduled, so the
// callable (for a frame in which it runs alone) is a bare pointer that
// std::function keeps without an allocation.
void schedulePerFrame(Scheduler* scheduler, JSScheduleWrapper* wrapper, int priority, bool paused) {
    scheduler->schedulePerFrame([wrapper](float dt) { wrapper->update(dt); }, wrapper, priority, paused,
                                jsb_script_update_batch(), wrapper);
}

const SEL_SCHEDULE kTick = schedule_selector(JSScheduleWrapper::scheduleFunc);

// The wrapper's tick timer. Scheduling it again only changes the interval
// of the timer it has (its runs left stay); a new timer counts its runs, so
// that the wrapper goes when the last has fired.
void scheduleTick(Scheduler* scheduler, JSScheduleWrapper* wrapper, float interval, unsigned int repeat, float delay,
                  bool paused) {
    bool fresh = !scheduler->isScheduled(kTick, wrapper);
    scheduler->schedule(kTick, wrapper, interval, repeat, delay, paused, jsb_script_update_batch(), wrapper);
    if (fresh) wrapper->countTicks(scheduler, repeat);
}

// After one of its schedules was ended: the wrapper leaves the tables unless
// it is still scheduled the other way (an update whose function was also
// given to schedule shares its wrapper). Dropped then, it would die with a
// schedule the engine still runs, and nothing could find that one to end it.
void removeUnlessScheduled(Scheduler* scheduler, JSObject* target, JSScheduleWrapper* wrapper) {
    if (scheduler && (scheduler->isScheduled(kTick, wrapper) || scheduler->isUpdateScheduled(wrapper))) return;
    JSScheduleWrapper::removeWrapper(target, wrapper);
}

// Ends the target's first wrapper that `match` accepts: its update or its
// timer, then its place in the tables unless it is still scheduled the
// other way.
template <class Match>
void endFirstWrapper(Scheduler* scheduler, JS::HandleObject target, bool update, Match match) {
    RetainedWrappers wrappers(wrappersOf(target));
    for (JSScheduleWrapper* w : wrappers.list) {
        if (!match(w)) continue;
        if (scheduler && update)
            scheduler->unscheduleUpdate(w);
        else if (scheduler)
            scheduler->unschedule(kTick, w);
        removeUnlessScheduled(scheduler, target, w);
        return;
    }
}

bool isUpdate(const JSScheduleWrapper* w) { return w->isUpdateSchedule(); }

// Reads target.update: false when the query fails (the native then ends
// quietly); undefined when there is none.
bool readUpdate(JSContext* cx, JS::HandleObject target, JS::MutableHandleValue out) {
    bool has = false;
    if (!JS_HasProperty(cx, target, "update", &has)) {
        JS_ClearPendingException(cx);
        return false;
    }
    out.setUndefined();
    if (has && !JS_GetProperty(cx, target, "update", out)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// cc.Node

// script: (function[, number[, integer[, number]]]) → undefined
bool js_CCNode_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = call.selfNative<Node>(&self);
    JSB_PRECONDITION2(node, cx, false, "Invalid Native Object");
    // More than four arguments schedule nothing: refused before any wrapper.
    if (argc == 0 || argc > 4) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    double interval = 0, delay = 0;
    unsigned int repeat = kRepeatForever;
    bool ok = isFunction(cx, args[0]);
    if (argc >= 2) ok = toNumber(cx, args[1], &interval) && ok;
    if (argc >= 3) ok = toRepeat(cx, args[2], &repeat) && ok;
    if (argc >= 4) ok = toNumber(cx, args[3], &delay) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");

    Scheduler* scheduler = node->getScheduler();
    JSB_PRECONDITION2(scheduler, cx, false, "Invalid Native Object");
    JS::RootedValue thisValue(cx, JS::ObjectValue(*self));
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, self, args[0], thisValue, node, Form::Node, false);
    scheduleTick(scheduler, wrapper, float(interval), repeat, float(delay), !node->isRunning());
    args.rval().setUndefined();
    return true;
}

// script: (function[, number]) → undefined
bool js_CCNode_scheduleOnce(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = call.selfNative<Node>(&self);
    JSB_PRECONDITION2(node, cx, false, "Invalid Native Object");
    if (argc == 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    double delay = 0;
    bool ok = isFunction(cx, args[0]);
    if (argc >= 2) ok = toNumber(cx, args[1], &delay) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");

    Scheduler* scheduler = node->getScheduler();
    JSB_PRECONDITION2(scheduler, cx, false, "Invalid Native Object");
    JS::RootedValue thisValue(cx, JS::ObjectValue(*self));
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, self, args[0], thisValue, node, Form::Node, false);
    scheduleTick(scheduler, wrapper, 0.0f, 0, float(delay), !node->isRunning());
    args.rval().setUndefined();
    return true;
}

// script: (function) → undefined
bool js_CCNode_unschedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = call.selfNative<Node>(&self);
    JSB_PRECONDITION2(node, cx, false, "Invalid Native Object");
    args.rval().setUndefined();
    if (argc != 1) return true;
    __Array* arr = JSScheduleWrapper::wrappersForCallback(args[0]);
    if (!arr) return true;
    // The node's own wrappers are few, the function's may be one per node of
    // a scene. The node's wrappers are entered under its paired object, so
    // for that object its own list is the whole answer; any other `this` is
    // looked for through the function's list.
    JSScheduleWrapper* found = nullptr;
    for (JSScheduleWrapper* w : wrappersOf(self)) {
        if (w->getTarget() == node && sameValue(w->getCallbackFunction(), args[0])) {
            found = w;
            break;
        }
    }
    JSProxyRecord* paired = find_proxy_by_native(jsb::native_key(node));
    bool searchCallback = !paired || paired->jsObject != self.get();
    for (ssize_t i = 0; !found && searchCallback && i < arr->count(); ++i) {
        auto* w = dynamic_cast<JSScheduleWrapper*>(arr->getObjectAtIndex(i));
        if (w && w->getTarget() == node) found = w;
    }
    if (!found) return true;
    found->retain();
    Scheduler* scheduler = node->getScheduler();
    if (scheduler) scheduler->unschedule(kTick, found);
    removeUnlessScheduled(scheduler, self, found);
    found->release();
    return true;
}

namespace {

bool nodeScheduleUpdate(JSContext* cx, const JS::CallArgs& args, JS::HandleObject self, Node* node, int priority,
                        bool setPriority) {
    args.rval().setUndefined();
    JS::RootedValue update(cx);
    if (!readUpdate(cx, self, &update)) return true;
    Scheduler* scheduler = node->getScheduler();
    if (!scheduler) return true;
    JS::RootedValue thisValue(cx, JS::ObjectValue(*self));
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, self, update, thisValue, node, Form::Node, true);
    if (setPriority) wrapper->setPriority(priority);
    schedulePerFrame(scheduler, wrapper, priority, !node->isRunning());
    return true;
}

} // namespace

// script: () → undefined
bool js_cocos2dx_CCNode_scheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = call.selfNative<Node>(&self);
    JSB_PRECONDITION2(node, cx, false, "Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    return nodeScheduleUpdate(cx, args, self, node, 0, false);
}

// script: (integer) → undefined
bool js_cocos2dx_CCNode_scheduleUpdateWithPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = call.selfNative<Node>(&self);
    JSB_PRECONDITION2(node, cx, false, "Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    int32_t priority = 0;
    bool ok = jsval_to_int32(cx, args[0], &priority);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    return nodeScheduleUpdate(cx, args, self, node, priority, true);
}

// The node of `this` for a native that takes no arguments; null after
// reporting when there is none or arguments were given.
static Node* nodeWithoutArguments(jsb::Call& call, JS::MutableHandleObject self) {
    JSContext* cx = call.cx;
    const JS::CallArgs& args = call.args;
    Node* node = call.selfNative<Node>(self);
    if (!node) {
        JS_ReportErrorUTF8(cx, "Invalid Native Object");
        return nullptr;
    }
    if (args.length() != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(args.length()), 0);
        return nullptr;
    }
    return node;
}

// script: () → undefined
bool js_cocos2dx_CCNode_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = nodeWithoutArguments(call, &self);
    if (!node) return false;
    node->unscheduleUpdate();
    args.rval().setUndefined();
    endFirstWrapper(node->getScheduler(), self, true, isUpdate);
    return true;
}

// script: () → undefined
bool js_cocos2dx_CCNode_unscheduleAllCallbacks(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = nodeWithoutArguments(call, &self);
    if (!node) return false;
    node->unscheduleAllCallbacks();
    args.rval().setUndefined();
    RetainedWrappers wrappers(wrappersOf(self));
    if (wrappers.list.empty()) return true;
    for (JSScheduleWrapper* w : wrappers.list) {
        if (Scheduler* scheduler = node->getScheduler()) scheduler->unscheduleAllForTarget(w);
    }
    JSScheduleWrapper::removeAllWrappersForTarget(self);
    return true;
}

// script: () → undefined
bool js_cocos2dx_CCNode_pause(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = call.selfNative<Node>(&self);
    JSB_PRECONDITION2(node, cx, false, "js_cocos2dx_Node_pause : Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "js_cocos2dx_Node_pause : wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    for (JSScheduleWrapper* w : wrappersOf(self))
        if (Scheduler* scheduler = node->getScheduler()) scheduler->pauseTarget(w);
    node->pause();
    args.rval().setUndefined();
    return true;
}

// script: () → undefined
bool js_cocos2dx_CCNode_resume(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Node* node = call.selfNative<Node>(&self);
    JSB_PRECONDITION2(node, cx, false, "js_cocos2dx_Node_resume : Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "js_cocos2dx_Node_resume : wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    for (JSScheduleWrapper* w : wrappersOf(self))
        if (Scheduler* scheduler = node->getScheduler()) scheduler->resumeTarget(w);
    node->resume();
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// cc.Scheduler

namespace {

// The target argument as an object; false after the error exit.
bool targetArg(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject out) {
    if (!v.isObject()) return false;
    out.set(&v.toObject());
    return true;
}

} // namespace

// script: (object, function[, number[, integer[, number[, boolean]]]]) → undefined
bool js_CCScheduler_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Scheduler* scheduler = call.selfNative<Scheduler>(&self);
    JSB_PRECONDITION2(scheduler, cx, false, "Invalid Native Object");
    if (argc < 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    JS::RootedObject target(cx);
    double interval = 0, delay = 0;
    unsigned int repeat = kRepeatForever;
    bool paused = false;
    bool ok = targetArg(cx, args[0], &target);
    ok = isFunction(cx, args[1]) && ok;
    if (argc >= 3) ok = toNumber(cx, args[2], &interval) && ok;
    if (argc >= 4) ok = toRepeat(cx, args[3], &repeat) && ok;
    if (argc >= 5) ok = toNumber(cx, args[4], &delay) && ok;
    if (argc >= 6) paused = JS::ToBoolean(args[5]);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");

    JSScheduleWrapper* wrapper =
        findOrCreateWrapper(cx, target, args[1], args[0], nullptr, Form::Scheduler, false);
    scheduleTick(scheduler, wrapper, float(interval), repeat, float(delay), paused);
    args.rval().setUndefined();
    return true;
}

// script: (object[, integer[, boolean]]) → undefined
bool js_CCScheduler_scheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Scheduler* scheduler = call.selfNative<Scheduler>(&self);
    JSB_PRECONDITION2(scheduler, cx, false, "Invalid Native Object");
    if (argc == 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    JS::RootedObject target(cx);
    int32_t priority = 0;
    bool paused = false;
    bool ok = targetArg(cx, args[0], &target);
    if (argc >= 2) ok = jsval_to_int32(cx, args[1], &priority) && ok;
    if (argc >= 3) paused = JS::ToBoolean(args[2]);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");

    args.rval().setUndefined();
    JS::RootedValue update(cx);
    if (!readUpdate(cx, target, &update)) return true;
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, target, update, args[0], nullptr, Form::Scheduler, true);
    wrapper->setPriority(priority);
    schedulePerFrame(scheduler, wrapper, priority, paused);
    return true;
}

namespace {

// Common head of the target natives: the scheduler of `this` (report only),
// the count, the target.
Scheduler* schedulerTargetCall(jsb::Call& call, unsigned expected, JS::MutableHandleObject target, bool logged,
                               const char* fn, int line) {
    JSContext* cx = call.cx;
    const JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Scheduler* scheduler = call.selfNative<Scheduler>(&self);
    if (!scheduler) {
        if (logged) {
            cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", __FILE__, line, fn);
            cocos2d::log("Invalid Native Object");
        }
        jsb_report_error(cx, "Invalid Native Object");
        return nullptr;
    }
    if (args.length() != expected) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(args.length()), int(expected));
        return nullptr;
    }
    if (expected > 0 && !targetArg(cx, args[0], target)) {
        cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", __FILE__, line, fn);
        cocos2d::log("Error processing arguments");
        jsb_report_error(cx, "Error processing arguments");
        return nullptr;
    }
    return scheduler;
}

} // namespace

// script: (object, function) → undefined
bool js_CCScheduler_unscheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject target(cx);
    Scheduler* scheduler = schedulerTargetCall(call, 2, &target, false, __func__, __LINE__);
    if (!scheduler) return false;
    args.rval().setUndefined();
    endFirstWrapper(scheduler, target, false,
                    [&](const JSScheduleWrapper* w) { return sameValue(w->getCallbackFunction(), args[1]); });
    return true;
}

// script: (object) → undefined
bool js_CCScheduler_unscheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject target(cx);
    Scheduler* scheduler = schedulerTargetCall(call, 1, &target, false, __func__, __LINE__);
    if (!scheduler) return false;
    args.rval().setUndefined();
    endFirstWrapper(scheduler, target, true, isUpdate);
    return true;
}

// script: (object) → undefined
bool js_cocos2dx_CCScheduler_unscheduleAllCallbacksForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject target(cx);
    Scheduler* scheduler = schedulerTargetCall(call, 1, &target, false, __func__, __LINE__);
    if (!scheduler) return false;
    args.rval().setUndefined();
    RetainedWrappers wrappers(wrappersOf(target));
    if (wrappers.list.empty()) return true;
    for (JSScheduleWrapper* w : wrappers.list) scheduler->unscheduleAllForTarget(w);
    JSScheduleWrapper::removeAllWrappersForTarget(target);
    return true;
}

// script: () → undefined
bool js_cocos2dx_CCScheduler_unscheduleAll(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Scheduler* scheduler = call.selfNative<Scheduler>(&self);
    JSB_PRECONDITION2(scheduler, cx, false, "Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    scheduler->unscheduleAll();
    JSScheduleWrapper::removeAllWrappers();
    args.rval().setUndefined();
    return true;
}

// script: (integer) → undefined
bool js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Scheduler* scheduler = call.selfNative<Scheduler>(&self);
    JSB_PRECONDITION2(scheduler, cx, false, "Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    int32_t minPriority = 0;
    bool ok = jsval_to_int32(cx, args[0], &minPriority);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    scheduler->unscheduleAllWithMinPriority(minPriority);
    JSScheduleWrapper::removeWrappersFromPriority(minPriority);
    args.rval().setUndefined();
    return true;
}

namespace {

bool pauseOrResumeTarget(JSContext* cx, unsigned argc, JS::Value* vp, bool pause, const char* fn, int line) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject target(cx);
    Scheduler* scheduler = schedulerTargetCall(call, 1, &target, true, fn, line);
    if (!scheduler) return false;
    args.rval().setUndefined();
    for (JSScheduleWrapper* w : wrappersOf(target)) {
        if (pause)
            scheduler->pauseTarget(w);
        else
            scheduler->resumeTarget(w);
    }
    return true;
}

} // namespace

// script: (object) → undefined
bool js_cocos2dx_CCScheduler_pauseTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pauseOrResumeTarget(cx, argc, vp, true, __func__, __LINE__);
}

// script: (object) → undefined
bool js_cocos2dx_CCScheduler_resumeTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pauseOrResumeTarget(cx, argc, vp, false, __func__, __LINE__);
}

// script: (object) → boolean
bool js_cocos2dx_CCScheduler_isTargetPaused(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    Scheduler* scheduler = call.selfNative<Scheduler>(&self);
    JSB_PRECONDITION2(scheduler, cx, false, "Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    JS::RootedObject target(cx);
    JSB_PRECONDITION2(targetArg(cx, args[0], &target), cx, false, "Error processing arguments");
    args.rval().setUndefined();
    // A target never scheduled: no answer at all.
    __Array* arr = JSScheduleWrapper::wrappersForTarget(target);
    if (!arr) return true;
    Ref* first = arr->count() > 0 ? arr->getObjectAtIndex(0) : nullptr;
    args.rval().setBoolean(first ? scheduler->isTargetPaused(first) : false);
    return true;
}
