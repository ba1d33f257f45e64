// Script schedules: cc.Node's schedule natives and cc.Scheduler's target
// forms. Every schedule is a JSScheduleWrapper that the engine scheduler
// calls; the wrapper tables find the wrappers again.
#include "cocos2d_specifics_core.h"

#include <cmath>
#include <memory>
#include <string>

#include "ScriptingCore.h"
#include "cocos2d_specifics.h"
#include "js_bindings_config.h"
#include "js_manual_conversions.h"
#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "js_update_batch.h"
#include "base/CCConsole.h"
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

// A repeat count is the engine's unsigned count: the number's low 32 bits
// (-1 gives 4294967295). NaN is refused, as the integer rule refuses it: it
// has no count, and 0 would run the callback once behind the game's back.
bool toRepeat(JSContext* cx, JS::HandleValue v, unsigned int* out) {
    double d;
    if (!toNumber(cx, v, &d) || std::isnan(d)) return false;
    *out = jsb::uint32_from_number(d);
    return true;
}

std::string wantsObject(const jsb::Site&) { return "an object"; }
std::string wantsFunction(const jsb::Site&) { return "a function"; }
std::string wantsNumber(const jsb::Site&) { return "a number"; }
std::string wantsRepeat(const jsb::Site&) { return "a repeat count (a number, not NaN)"; }

// The arguments of a schedule native as they convert: whether all did, and
// the first that did not.
struct Checked {
    bool ok = true;
    jsb::ArgFailure failure;
    void operator()(bool converted, int index, std::string (*wants)(const jsb::Site&)) {
        if (converted) return;
        ok = false;
        if (failure.index < 0) {
            failure.index = index;
            failure.wants = wants;
        }
    }
    // The error exit, after a line naming the argument by the name scripts
    // call the native by (unless a conversion threw: its exception says it).
    bool refuse(JSContext* cx, const jsb::Site& site, const char* scriptName) const {
        if (failure.index >= 0 && failure.wants && !JS_IsExceptionPending(cx))
            cocos2d::logText(std::string(scriptName) + ": argument " + std::to_string(failure.index + 1) + " must be " +
                             failure.wants(site));
        return jsb::arguments_refused(cx, site);
    }
};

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

// The target argument as an object; false after the error exit.
bool targetArg(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject out) {
    if (!v.isObject()) return false;
    out.set(&v.toObject());
    return true;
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

// The checks every schedule native opens with, in this order: `this` holds
// a native of the class (else "Invalid Native Object", logged or only
// reported), the argument count lies in [min, max] (max -1: no limit; else
// "wrong number of arguments", with the count and min when `full`), and
// with `target` the first argument is an object (else "Error processing
// arguments", logged). `prefix` goes before both messages when given.
struct Opening {
    int min = 0, max = -1;
    bool full = false;
    bool logged = true;
    bool target = false;
    const char* prefix = nullptr;
};

constexpr Opening kAny{};
constexpr Opening exactly(int n, bool logged = true, bool target = false) {
    return Opening{n, n, true, logged, target, nullptr};
}
constexpr Opening between(int min, int max) { return Opening{min, max, false, true, false, nullptr}; }

std::string prefixed(const Opening& o, const char* message) {
    return o.prefix ? std::string(o.prefix) + " : " + message : std::string(message);
}

// Runs `body` with the call, `this` (or the target) and the native after
// the opening checks; false after their error exit.
template <class T>
bool opened(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site, const Opening& o,
            bool (*body)(jsb::Call&, JS::HandleObject, T*)) {
    jsb::Call call(cx, argc, vp, site);
    JS::RootedObject self(cx);
    T* native = call.selfNative<T>(&self);
    if (!native) {
        if (o.logged) return jsb::error_exit(cx, site, prefixed(o, "Invalid Native Object"));
        jsb_report_error(cx, "Invalid Native Object");
        return false;
    }
    if (int(argc) < o.min || (o.max >= 0 && int(argc) > o.max)) {
        if (!o.full) return jsb::wrong_count_plain(cx);
        if (o.prefix)
            JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %d, was expecting %d", o.prefix, int(argc), o.min);
        else
            JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), o.min);
        return false;
    }
    if (!o.target) return body(call, self, native);
    JS::RootedObject target(cx);
    if (!targetArg(cx, call.args[0], &target)) return jsb::arguments_refused(cx, site);
    return body(call, target, native);
}

// Defines a schedule native: its site, then the opening and the body.
#define LV_SCHEDULE_NATIVE(name, T, opening, body)             \
    bool name(JSContext* cx, unsigned argc, JS::Value* vp) {   \
        LV_SITE(name);                                         \
        return opened<T>(cx, argc, vp, site, opening, body);   \
    }

} // namespace

// ---------------------------------------------------------------------------
// cc.Node

namespace {

bool nodeSchedule(jsb::Call& call, JS::HandleObject self, Node* node) {
    JSContext* cx = call.cx;
    const JS::CallArgs& args = call.args;
    double interval = 0, delay = 0;
    unsigned int repeat = kRepeatForever;
    Checked check;
    check(isFunction(cx, args[0]), 0, wantsFunction);
    if (args.length() >= 2) check(toNumber(cx, args[1], &interval), 1, wantsNumber);
    if (args.length() >= 3) check(toRepeat(cx, args[2], &repeat), 2, wantsRepeat);
    if (args.length() >= 4) check(toNumber(cx, args[3], &delay), 3, wantsNumber);
    if (!check.ok) return check.refuse(cx, call.site, "schedule");
    Scheduler* scheduler = node->getScheduler();
    if (!scheduler) return jsb::invalid_argument(cx, call.site);
    JS::RootedValue thisValue(cx, JS::ObjectValue(*self));
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, self, args[0], thisValue, node, Form::Node, false);
    scheduleTick(scheduler, wrapper, float(interval), repeat, float(delay), !node->isRunning());
    args.rval().setUndefined();
    return true;
}

bool nodeScheduleOnce(jsb::Call& call, JS::HandleObject self, Node* node) {
    JSContext* cx = call.cx;
    const JS::CallArgs& args = call.args;
    double delay = 0;
    bool ok = isFunction(cx, args[0]);
    if (args.length() >= 2) ok = toNumber(cx, args[1], &delay) && ok;
    if (!ok) return jsb::arguments_refused(cx, call.site);
    Scheduler* scheduler = node->getScheduler();
    if (!scheduler) return jsb::invalid_argument(cx, call.site);
    JS::RootedValue thisValue(cx, JS::ObjectValue(*self));
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, self, args[0], thisValue, node, Form::Node, false);
    scheduleTick(scheduler, wrapper, 0.0f, 0, float(delay), !node->isRunning());
    args.rval().setUndefined();
    return true;
}

bool nodeUnschedule(jsb::Call& call, JS::HandleObject self, Node* node) {
    const JS::CallArgs& args = call.args;
    args.rval().setUndefined();
    if (args.length() != 1) return true;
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

bool nodeScheduleUpdateDefault(jsb::Call& call, JS::HandleObject self, Node* node) {
    return nodeScheduleUpdate(call.cx, call.args, self, node, 0, false);
}

bool nodeScheduleUpdateWithPriority(jsb::Call& call, JS::HandleObject self, Node* node) {
    int32_t priority = 0;
    if (!jsval_to_int32(call.cx, call.args[0], &priority)) return jsb::arguments_refused(call.cx, call.site);
    return nodeScheduleUpdate(call.cx, call.args, self, node, priority, true);
}

bool nodeUnscheduleUpdate(jsb::Call& call, JS::HandleObject self, Node* node) {
    node->unscheduleUpdate();
    call.args.rval().setUndefined();
    endFirstWrapper(node->getScheduler(), self, true, isUpdate);
    return true;
}

bool nodeUnscheduleAllCallbacks(jsb::Call& call, JS::HandleObject self, Node* node) {
    node->unscheduleAllCallbacks();
    call.args.rval().setUndefined();
    RetainedWrappers wrappers(wrappersOf(self));
    if (wrappers.list.empty()) return true;
    for (JSScheduleWrapper* w : wrappers.list) {
        if (Scheduler* scheduler = node->getScheduler()) scheduler->unscheduleAllForTarget(w);
    }
    JSScheduleWrapper::removeAllWrappersForTarget(self);
    return true;
}

template <bool Pause>
bool nodePauseOrResume(jsb::Call& call, JS::HandleObject self, Node* node) {
    for (JSScheduleWrapper* w : wrappersOf(self)) {
        Scheduler* scheduler = node->getScheduler();
        if (scheduler && Pause)
            scheduler->pauseTarget(w);
        else if (scheduler)
            scheduler->resumeTarget(w);
    }
    if (Pause)
        node->pause();
    else
        node->resume();
    call.args.rval().setUndefined();
    return true;
}

// A native that takes no arguments: a missing receiver only reported.
constexpr Opening kNoArguments = exactly(0, false);

Opening named(Opening o, const char* prefix) {
    o.prefix = prefix;
    return o;
}

} // namespace

// More than four arguments schedule nothing: refused before any wrapper.
// script: (callback: function (dt: number)[, interval: number[, repeat: integer (runs repeat + 1 times; 4294967294, or the argument left out, repeats for ever; undefined fails with "Error processing arguments")[, delay: number]]]) → undefined
LV_SCHEDULE_NATIVE(js_CCNode_schedule, Node, between(1, 4), nodeSchedule)
// script: (callback: function (dt: number)[, delay: number]) → undefined
LV_SCHEDULE_NATIVE(js_CCNode_scheduleOnce, Node, between(1, -1), nodeScheduleOnce)
// script: (callback: function) → undefined
LV_SCHEDULE_NATIVE(js_CCNode_unschedule, Node, kAny, nodeUnschedule)
// script: () → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCNode_scheduleUpdate, Node, exactly(0), nodeScheduleUpdateDefault)
// script: (priority: integer) → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCNode_scheduleUpdateWithPriority, Node, exactly(1), nodeScheduleUpdateWithPriority)
// script: () → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCNode_unscheduleUpdate, Node, kNoArguments, nodeUnscheduleUpdate)
// script: () → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCNode_unscheduleAllCallbacks, Node, kNoArguments, nodeUnscheduleAllCallbacks)
// script: () → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCNode_pause, Node, named(exactly(0), "js_cocos2dx_Node_pause"), nodePauseOrResume<true>)
// script: () → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCNode_resume, Node, named(exactly(0), "js_cocos2dx_Node_resume"), nodePauseOrResume<false>)

// ---------------------------------------------------------------------------
// cc.Scheduler

namespace {

bool schedulerSchedule(jsb::Call& call, JS::HandleObject, Scheduler* scheduler) {
    JSContext* cx = call.cx;
    const JS::CallArgs& args = call.args;
    const unsigned argc = args.length();
    JS::RootedObject target(cx);
    double interval = 0, delay = 0;
    unsigned int repeat = kRepeatForever;
    bool paused = false;
    Checked check;
    check(targetArg(cx, args[0], &target), 0, wantsObject);
    check(isFunction(cx, args[1]), 1, wantsFunction);
    if (argc >= 3) check(toNumber(cx, args[2], &interval), 2, wantsNumber);
    if (argc >= 4) check(toRepeat(cx, args[3], &repeat), 3, wantsRepeat);
    if (argc >= 5) check(toNumber(cx, args[4], &delay), 4, wantsNumber);
    if (argc >= 6) paused = JS::ToBoolean(args[5]);
    if (!check.ok) return check.refuse(cx, call.site, "scheduleCallbackForTarget");

    JSScheduleWrapper* wrapper =
        findOrCreateWrapper(cx, target, args[1], args[0], nullptr, Form::Scheduler, false);
    scheduleTick(scheduler, wrapper, float(interval), repeat, float(delay), paused);
    args.rval().setUndefined();
    return true;
}

bool schedulerScheduleUpdateForTarget(jsb::Call& call, JS::HandleObject, Scheduler* scheduler) {
    JSContext* cx = call.cx;
    const JS::CallArgs& args = call.args;
    JS::RootedObject target(cx);
    int32_t priority = 0;
    bool paused = false;
    bool ok = targetArg(cx, args[0], &target);
    if (args.length() >= 2) ok = jsval_to_int32(cx, args[1], &priority) && ok;
    if (args.length() >= 3) paused = JS::ToBoolean(args[2]);
    if (!ok) return jsb::arguments_refused(cx, call.site);

    args.rval().setUndefined();
    JS::RootedValue update(cx);
    if (!readUpdate(cx, target, &update)) return true;
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, target, update, args[0], nullptr, Form::Scheduler, true);
    wrapper->setPriority(priority);
    schedulePerFrame(scheduler, wrapper, priority, paused);
    return true;
}

bool schedulerUnscheduleCallbackForTarget(jsb::Call& call, JS::HandleObject target, Scheduler* scheduler) {
    const JS::CallArgs& args = call.args;
    args.rval().setUndefined();
    endFirstWrapper(scheduler, target, false,
                    [&](const JSScheduleWrapper* w) { return sameValue(w->getCallbackFunction(), args[1]); });
    return true;
}

bool schedulerUnscheduleUpdateForTarget(jsb::Call& call, JS::HandleObject target, Scheduler* scheduler) {
    call.args.rval().setUndefined();
    endFirstWrapper(scheduler, target, true, isUpdate);
    return true;
}

bool schedulerUnscheduleAllCallbacksForTarget(jsb::Call& call, JS::HandleObject target, Scheduler* scheduler) {
    call.args.rval().setUndefined();
    RetainedWrappers wrappers(wrappersOf(target));
    if (wrappers.list.empty()) return true;
    for (JSScheduleWrapper* w : wrappers.list) scheduler->unscheduleAllForTarget(w);
    JSScheduleWrapper::removeAllWrappersForTarget(target);
    return true;
}

bool schedulerUnscheduleAll(jsb::Call& call, JS::HandleObject, Scheduler* scheduler) {
    scheduler->unscheduleAll();
    JSScheduleWrapper::removeAllWrappers();
    call.args.rval().setUndefined();
    return true;
}

bool schedulerUnscheduleAllWithMinPriority(jsb::Call& call, JS::HandleObject, Scheduler* scheduler) {
    int32_t minPriority = 0;
    if (!jsval_to_int32(call.cx, call.args[0], &minPriority)) return jsb::arguments_refused(call.cx, call.site);
    scheduler->unscheduleAllWithMinPriority(minPriority);
    JSScheduleWrapper::removeWrappersFromPriority(minPriority);
    call.args.rval().setUndefined();
    return true;
}

template <bool Pause>
bool schedulerPauseOrResumeTarget(jsb::Call& call, JS::HandleObject target, Scheduler* scheduler) {
    call.args.rval().setUndefined();
    for (JSScheduleWrapper* w : wrappersOf(target)) {
        if (Pause)
            scheduler->pauseTarget(w);
        else
            scheduler->resumeTarget(w);
    }
    return true;
}

bool schedulerIsTargetPaused(jsb::Call& call, JS::HandleObject target, Scheduler* scheduler) {
    call.args.rval().setUndefined();
    // A target never scheduled: no answer at all.
    __Array* arr = JSScheduleWrapper::wrappersForTarget(target);
    if (!arr) return true;
    Ref* first = arr->count() > 0 ? arr->getObjectAtIndex(0) : nullptr;
    call.args.rval().setBoolean(first ? scheduler->isTargetPaused(first) : false);
    return true;
}

// The target natives: the count exact, then the target; a missing receiver
// logged only where `logged`.
constexpr Opening forTarget(int n, bool logged) { return exactly(n, logged, true); }

} // namespace

// script: (target: object, callback: function (dt: number)[, interval: number[, repeat: integer (runs repeat + 1 times; 4294967294, or the argument left out, repeats for ever; undefined fails with "Error processing arguments")[, delay: number[, paused: boolean]]]]) → undefined
LV_SCHEDULE_NATIVE(js_CCScheduler_schedule, Scheduler, between(2, -1), schedulerSchedule)
// script: (target: object[, priority: integer[, paused: boolean]]) → undefined
LV_SCHEDULE_NATIVE(js_CCScheduler_scheduleUpdateForTarget, Scheduler, between(1, -1), schedulerScheduleUpdateForTarget)
// script: (target: object, callback: function) → undefined
LV_SCHEDULE_NATIVE(js_CCScheduler_unscheduleCallbackForTarget, Scheduler, forTarget(2, false), schedulerUnscheduleCallbackForTarget)
// script: (target: object) → undefined
LV_SCHEDULE_NATIVE(js_CCScheduler_unscheduleUpdateForTarget, Scheduler, forTarget(1, false), schedulerUnscheduleUpdateForTarget)
// script: (target: object) → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCScheduler_unscheduleAllCallbacksForTarget, Scheduler, forTarget(1, false), schedulerUnscheduleAllCallbacksForTarget)
// script: () → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCScheduler_unscheduleAll, Scheduler, exactly(0), schedulerUnscheduleAll)
// script: (minPriority: integer) → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority, Scheduler, exactly(1), schedulerUnscheduleAllWithMinPriority)
// script: (target: object) → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCScheduler_pauseTarget, Scheduler, forTarget(1, true), schedulerPauseOrResumeTarget<true>)
// script: (target: object) → undefined
LV_SCHEDULE_NATIVE(js_cocos2dx_CCScheduler_resumeTarget, Scheduler, forTarget(1, true), schedulerPauseOrResumeTarget<false>)
// script: (target: object) → boolean
LV_SCHEDULE_NATIVE(js_cocos2dx_CCScheduler_isTargetPaused, Scheduler, forTarget(1, true), schedulerIsTargetPaused)
