// The per-frame script updates run from one loop inside the script. The
// scheduler hands a stretch of consecutive script update schedules to the
// runner here, with a flag byte per schedule that it clears when one is
// removed or paused before the loop reaches it. The loop reads `update` of
// each target once and calls it, exactly as a call from the engine would;
// a failure ends the loop, is reported (or, when reading `update` failed,
// dropped) here, and the loop goes on after the failed target. Script
// timers that fire every frame come the same way to a second loop, which
// calls each schedule's function with its `this`. The scheduler's whole
// update runs from a third function, so that every other call into script it
// makes (a timer with an interval, an action's callback) is a call inside
// the script too: entering the script from the engine (the realm, the VM's
// clock reads around each outermost run) is paid once a frame.
#include "js_update_batch.h"

#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include <js/ArrayBuffer.h>
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include "ScriptingCore.h"
#include "base/CCConsole.h"
#include "cocos2d_specifics.h"
#include "js_bindings_config.h"
#include "js_roots.h"
#include "jsb_call_realm.h"
#include "js_watchdog.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace {

// A target's flag: 1 to be called, 0 stopped by the scheduler, 3 while its
// `update` is read, 2 once reached, 4 when its `update` is no function.
constexpr unsigned char kReached = 2;
constexpr unsigned char kReading = 3;
constexpr unsigned char kNoFunction = 4;

// `slowCall` is the engine's own call, for a function whose `call` is not
// the one the VM started with. An `update` that is no function ends the
// loop with it as the result: the engine calls it from outside any script,
// so that its error reads as it always has. Capturing the constructors and `call`
// before any game script runs keeps the loop immune to their replacement.
const char kLoopSource[] =
    "(function (slowCall, step) {\n"
    "  var call = Function.prototype.call, I32 = Int32Array, U8 = Uint8Array;\n"
    "  var loop = function (targets, at, flags, n, dt) {\n"
    "    for (var i = at[0]; i < n; ++i) {\n"
    "      if (flags[i] !== 1) continue;\n"
    "      at[0] = i;\n"
    "      flags[i] = 3;\n"
    "      var t = targets[i];\n"
    "      var f = t.update;\n"
    "      flags[i] = 2;\n"
    "      if (typeof f === 'function') {\n"
    "        if (f.call === call) f.call(t, dt);\n"
    "        else slowCall(f, t, dt);\n"
    "      } else if (f !== undefined) {\n"
    "        flags[i] = 4;\n"
    "        return f;\n"
    "      }\n"
    "    }\n"
    "  };\n"
    "  var tick = function (calls, at, flags, n, dt) {\n"
    "    for (var i = at[0]; i < n; ++i) {\n"
    "      if (flags[i] !== 1) continue;\n"
    "      at[0] = i;\n"
    "      flags[i] = 2;\n"
    "      var f = calls[i + i], t = calls[i + i + 1];\n"
    "      if (f.call === call) f.call(t, dt);\n"
    "      else slowCall(f, t, dt);\n"
    "    }\n"
    "  };\n"
    "  var views = function (buffer, count) { return [new I32(buffer, 0, 1), new U8(buffer, 4, count)]; };\n"
    "  var frame = function () { step(); };\n"
    "  return [loop, views, tick, frame];\n"
    "})";

bool frameStep(JSContext* cx, unsigned argc, JS::Value* vp);

// A timer's `this` that is no object is passed as null, as the engine's own
// call of the schedule does.
bool slowCall(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx, args.get(1).isObject() ? &args[1].toObject() : nullptr);
    JS::RootedValue dt(cx, args.get(2));
    return JS_CallFunctionValue(cx, self, args.get(0), JS::HandleValueArray(dt), args.rval());
}

// One level of runs (a callback may tick the scheduler again, which runs
// the next level meanwhile): the flag memory and its two script views, the
// cursor (an Int32Array over the first four bytes) and the flags (a
// Uint8Array over the rest).
struct Level {
    JS::Heap<JSObject*> cursorView;
    JS::Heap<JSObject*> flagsView;
    unsigned char* memory = nullptr;  // owned by the buffer the views share
    size_t capacity = 0;
    unsigned generation = 0;
    bool rooted = false;

    int32_t& cursor() { return *reinterpret_cast<int32_t*>(memory); }
    unsigned char* flags() { return memory + 4; }
};

class ScriptUpdateBatch : public cocos2d::UpdateBatch, public cocos2d::SchedulerFrameRunner {
public:
    void runUpdate(cocos2d::Scheduler* scheduler, float dt) override;
    // Called by the frame function: the update it was entered for.
    void stepFrame();

    unsigned char* beginRun(size_t count) override;
    void run(const std::vector<void*>& items, float dt) override;
    bool runsTimers() const override { return true; }
    void runTimers(const std::vector<void*>& items, float dt) override;
    void hold(void* item) override { static_cast<JSScheduleWrapper*>(item)->holdForScheduler(); }
    void letGo(void* item) override { static_cast<JSScheduleWrapper*>(item)->letGoForScheduler(); }

    void define(JSContext* cx, JS::HandleObject global);
    void forget();

private:
    bool ready() const;
    bool prepare(JSContext* cx, Level& level, size_t count);
    void callAlone(Level& level, const std::vector<void*>& items, float dt, bool timers);
    void runLoop(Level& level, const std::vector<void*>& items, float dt, bool timers);

    JS::Heap<JSObject*> _loop;
    JS::Heap<JSObject*> _tick;
    JS::Heap<JSObject*> _views;
    JS::Heap<JSObject*> _frame;
    // The update the frame function is to run, until it runs it.
    cocos2d::Scheduler* _frameScheduler = nullptr;
    float _frameDt = 0;
    unsigned _generation = 0;
    bool _rooted = false;
    std::vector<std::unique_ptr<Level>> _levels;
    size_t _depth = 0;
};

// Never destroyed: its fields may hold values of a VM still alive when
// static destructors run, whose barriers must not run then.
ScriptUpdateBatch& theBatch() {
    static auto* batch = new ScriptUpdateBatch();
    return *batch;
}

bool ScriptUpdateBatch::ready() const {
    ScriptingCore* sc = ScriptingCore::getInstance();
    return sc->context && sc->globalObject && _rooted && _generation == js_roots_generation() && _loop && _tick &&
           _frame;
}

void ScriptUpdateBatch::define(JSContext* cx, JS::HandleObject global) {
    forget();
    JSAutoRealm realm(cx, global);
    JS::CompileOptions options(cx);
    options.setFileAndLine("frame loop", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    JS::RootedValue factory(cx), made(cx);
    JSFunction* slow = JS_NewFunction(cx, slowCall, 3, 0, "slowCall");
    JSFunction* step = JS_NewFunction(cx, frameStep, 0, 0, "step");
    if (!slow || !step || !source.init(cx, kLoopSource, strlen(kLoopSource), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(cx, options, source, &factory)) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedValueArray<2> natives(cx);
    natives[0].setObject(*JS_GetFunctionObject(slow));
    natives[1].setObject(*JS_GetFunctionObject(step));
    JS::RootedValue loop(cx), views(cx), tick(cx), frame(cx);
    if (!JS_CallFunctionValue(cx, nullptr, factory, natives, &made) || !made.isObject()) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedObject pair(cx, &made.toObject());
    if (!JS_GetElement(cx, pair, 0, &loop) || !JS_GetElement(cx, pair, 1, &views) ||
        !JS_GetElement(cx, pair, 2, &tick) || !JS_GetElement(cx, pair, 3, &frame) || !loop.isObject() ||
        !views.isObject() || !tick.isObject() || !frame.isObject()) {
        JS_ClearPendingException(cx);
        return;
    }
    _loop = &loop.toObject();
    _views = &views.toObject();
    _tick = &tick.toObject();
    _frame = &frame.toObject();
    _generation = js_roots_generation();
    _rooted = js_add_object_root(cx, &_loop, "frame loop") && js_add_object_root(cx, &_views, "frame loop views") &&
              js_add_object_root(cx, &_tick, "frame loop timers") && js_add_object_root(cx, &_frame, "frame loop frame");
}

// At the end of a VM (its roots are forgotten with it).
void ScriptUpdateBatch::forget() {
    js_heap_forget(_loop);
    js_heap_forget(_views);
    js_heap_forget(_tick);
    js_heap_forget(_frame);
    _rooted = false;
    for (auto& level : _levels) {
        js_heap_forget(level->cursorView);
        js_heap_forget(level->flagsView);
        level->memory = nullptr;
        level->capacity = 0;
        level->rooted = false;
    }
}

// Flag memory for `count` targets: the level's, made larger (a new buffer)
// when it is too small or belongs to an earlier VM.
bool ScriptUpdateBatch::prepare(JSContext* cx, Level& level, size_t count) {
    if (level.rooted && level.generation == js_roots_generation() && level.capacity >= count) return true;
    size_t capacity = std::max<size_t>(count + count / 2, 256);
    if (capacity > size_t(INT32_MAX) - 8) return false;
    // Memory of the buffer's own (not inline in the object, which may move).
    auto* memory = static_cast<unsigned char*>(JS_malloc(cx, capacity + 4));
    if (!memory) {
        JS_ClearPendingException(cx);
        return false;
    }
    JS::RootedObject buffer(cx, JS::NewArrayBufferWithContents(cx, capacity + 4, memory));
    if (!buffer) {
        JS_free(cx, memory);
        JS_ClearPendingException(cx);
        return false;
    }
    JS::RootedValueArray<2> args(cx);
    args[0].setObject(*buffer);
    args[1].setNumber(double(capacity));
    JS::RootedValue views(cx, JS::ObjectValue(*_views)), made(cx), cursor(cx), flags(cx);
    if (!JS_CallFunctionValue(cx, nullptr, views, args, &made) || !made.isObject()) {
        JS_ClearPendingException(cx);
        return false;
    }
    JS::RootedObject pair(cx, &made.toObject());
    if (!JS_GetElement(cx, pair, 0, &cursor) || !JS_GetElement(cx, pair, 1, &flags) || !cursor.isObject() ||
        !flags.isObject()) {
        JS_ClearPendingException(cx);
        return false;
    }
    if (!level.rooted || level.generation != js_roots_generation()) {
        js_heap_forget(level.cursorView);
        js_heap_forget(level.flagsView);
        level.rooted = js_add_object_root(cx, &level.cursorView, "frame loop cursor") &&
                       js_add_object_root(cx, &level.flagsView, "frame loop flags");
        level.generation = js_roots_generation();
        if (!level.rooted) return false;
    }
    level.cursorView = &cursor.toObject();
    level.flagsView = &flags.toObject();
    level.memory = memory;
    level.capacity = capacity;
    return true;
}

unsigned char* ScriptUpdateBatch::beginRun(size_t count) {
    if (!ready()) return nullptr;
    JSContext* cx = ScriptingCore::getInstance()->context;
    if (_levels.size() <= _depth) _levels.push_back(std::make_unique<Level>());
    Level& level = *_levels[_depth];
    {
        jsb::CallRealm realm(cx, ScriptingCore::getInstance()->globalObject);
        if (!prepare(cx, level, count)) return nullptr;
    }
    ++_depth;
    return level.flags();
}

// What the loop could not do: the rest, one by one from here.
void ScriptUpdateBatch::callAlone(Level& level, const std::vector<void*>& items, float dt, bool timers) {
    unsigned char* flags = level.flags();
    for (size_t i = 0; i < items.size(); ++i) {
        if (flags[i] != 1) continue;
        flags[i] = kReached;
        auto* wrapper = static_cast<JSScheduleWrapper*>(items[i]);
        if (timers)
            wrapper->scheduleFunc(dt);
        else
            wrapper->update(dt);
    }
}

void ScriptUpdateBatch::run(const std::vector<void*>& items, float dt) { runLoop(*_levels[_depth - 1], items, dt, false); }

void ScriptUpdateBatch::runTimers(const std::vector<void*>& items, float dt) {
    runLoop(*_levels[_depth - 1], items, dt, true);
}

// Updates pass the loop their targets; timers pass pairs of the function
// and the `this` their wrappers hold, which nothing changes while a
// schedule lasts.
void ScriptUpdateBatch::runLoop(Level& level, const std::vector<void*>& items, float dt, bool timers) {
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{_depth};
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!ready()) return;
    unsigned char* flags = level.flags();
    jsb::CallRealm realm(cx, sc->globalObject);
    JS::RootedValueVector values(cx);
    if (!values.reserve(timers ? 2 * items.size() : items.size())) {
        JS_ClearPendingException(cx);
        callAlone(level, items, dt, timers);
        return;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        auto* wrapper = static_cast<JSScheduleWrapper*>(items[i]);
        JS::Value self = wrapper->getCallbackThis();
        // No script object (an earlier VM's schedule): nothing to call.
        if (!timers) {
            if (!self.isObject()) flags[i] = kReached;
            values.infallibleAppend(self);
            continue;
        }
        // A schedule holds a callable, or nothing (an earlier VM's).
        JS::Value fn = wrapper->getCallbackFunction();
        if (!fn.isObject()) flags[i] = kReached;
        values.infallibleAppend(fn);
        values.infallibleAppend(self);
    }
    JS::RootedObject array(cx, JS::NewArrayObject(cx, values));
    if (!array) {
        JS_ClearPendingException(cx);
        callAlone(level, items, dt, timers);
        return;
    }
    JS::RootedValueArray<5> args(cx);
    args[0].setObject(*array);
    args[1].setObject(*level.cursorView);
    args[2].setObject(*level.flagsView);
    args[3].setInt32(int32_t(items.size()));
    args[4].setNumber(JS::CanonicalizeNaN(double(dt)));
    JS::RootedValue loop(cx, JS::ObjectValue(timers ? *_tick : *_loop)), rval(cx);
    level.cursor() = 0;
    for (;;) {
        // A stopped script ends the whole call: nothing more runs in it.
        if (jsb::script_stop_holds()) return;
        if (JS_CallFunctionValue(cx, nullptr, loop, args, &rval)) {
            if (timers) return;
            size_t at = size_t(level.cursor());
            if (at >= items.size() || flags[at] != kNoFunction) return;
            flags[at] = kReached;
            JS::RootedValue fval(cx, rval), ignored(cx), dtValue(cx, args[4]);
            JS::RootedObject self(cx, &values[at].toObject());
            if (!jsb::call_script(cx, self, fval, JS::HandleValueArray(dtValue), &ignored) &&
                JS_IsExceptionPending(cx))
                jsb_report_pending_exception(cx);
            level.cursor() = int32_t(at + 1);
            continue;
        }
        size_t at = size_t(level.cursor());
        if (at >= items.size() || flags[at] == 1) {
            // The loop failed before reaching a target.
            if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
            callAlone(level, items, dt, timers);
            return;
        }
        if (flags[at] == kReading) {
            // Reading `update` failed: the target is passed over quietly.
            JS_ClearPendingException(cx);
            flags[at] = kReached;
        } else if (JS_IsExceptionPending(cx)) {
            jsb_report_pending_exception(cx);
        }
        level.cursor() = int32_t(at + 1);
    }
}

void ScriptUpdateBatch::runUpdate(cocos2d::Scheduler* scheduler, float dt) {
    if (!ready()) {
        scheduler->update(dt);
        return;
    }
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    cocos2d::Scheduler* outerScheduler = _frameScheduler;
    float outerDt = _frameDt;
    _frameScheduler = scheduler;
    _frameDt = dt;
    {
        jsb::CallRealm realm(cx, sc->globalObject);
        jsb::ScriptWatchdog::CallWatch watch;
        JS::RootedValue frame(cx, JS::ObjectValue(*_frame)), ignored(cx);
        if (!JS_CallFunctionValue(cx, nullptr, frame, JS::HandleValueArray::empty(), &ignored) &&
            JS_IsExceptionPending(cx))
            jsb_report_pending_exception(cx);
    }
    // Not entered (no stack left, say): the update runs all the same.
    if (_frameScheduler) stepFrame();
    _frameScheduler = outerScheduler;
    _frameDt = outerDt;
}

void ScriptUpdateBatch::stepFrame() {
    cocos2d::Scheduler* scheduler = _frameScheduler;
    if (!scheduler) return;
    _frameScheduler = nullptr;
    scheduler->update(_frameDt);
}

// The frame function's step: the scheduler's update. What it calls reports
// its own errors; nothing is left to unwind through the frame function.
bool frameStep(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    try {
        theBatch().stepFrame();
    } catch (const std::exception& e) {
        // An engine error must not unwind through the frame function.
        cocos2d::log("frame: the scheduler's update failed: %s", e.what());
    } catch (...) {
        cocos2d::log("frame: the scheduler's update failed");
    }
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
    args.rval().setUndefined();
    return jsb::after_native(cx, true);
}

} // namespace

cocos2d::UpdateBatch* jsb_script_update_batch() { return &theBatch(); }

void jsb_register_update_batch(JSContext* cx, JS::HandleObject global) {
    theBatch().define(cx, global);
    cocos2d::Director::getInstance()->setSchedulerFrameRunner(&theBatch());
    ScriptingCore::getInstance()->addTeardownHook("frame loop", [] { theBatch().forget(); });
}
