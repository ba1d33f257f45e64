#include "cocos2d_specifics.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <js/GCHashTable.h>

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "jsb_call_realm.h"
#include "js_watchdog.h"
#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "deprecated/CCArray.h"
#include "2d/CCComponent.h"
#include "2d/CCNode.h"

using namespace cocos2d;

// ---------------------------------------------------------------------------
// Tracing: the tables' keys and the wrappers' unrooted values are traced from
// one extra-roots tracer per context, installed on first use in each VM.

namespace {

// The record's array, made with the record itself: a record is made for
// every scheduled script object, so it costs one allocation (and the array's
// first few slots a second), and it goes when the record goes.
class WrapperArray : public __Array {
public:
    WrapperArray() { initWithCapacity(2); }
};

struct ScheduleWrapperEntry {
    WrapperArray wrappers;
    // By-callback entries keep in each wrapper where it sits in `wrappers`
    // (one function may be scheduled on every node of a scene, and each
    // unschedule must find its wrapper at once). Some wrapper was added
    // twice, or to another entry too: its place is then searched for.
    bool duplicates = false;
};

} // namespace

namespace JS {
template <>
struct GCPolicy<ScheduleWrapperEntry*> : public IgnoreGCPolicy<ScheduleWrapperEntry*> {};
} // namespace JS

namespace {

// Script objects move: the tables hash by the engine's stable cell ids and
// are traced, so every key follows its object.
using WrapperTable = JS::GCHashMap<JS::Heap<JSObject*>, ScheduleWrapperEntry*,
                                   js::MovableCellHasher<JS::Heap<JSObject*>>, js::SystemAllocPolicy>;

WrapperTable* g_scheduleWrappersByTarget = nullptr;
WrapperTable* g_scheduleWrappersByCallback = nullptr;
JSCallbackWrapper* g_liveWrappers = nullptr;

JSContext* g_tracedContext = nullptr;
unsigned g_tracedGeneration = 0;

void traceEverything(JSTracer* trc, void*) {
    // The tables' keys and the wrappers' values are JS::Heap fields: a minor
    // collection finds those holding young objects through their barriers.
    if (JS::RuntimeHeapIsMinorCollecting()) return;
    JSScheduleWrapper::traceTables(trc);
    JSCallbackWrapper::traceAll(trc);
}

void dropTablesAtTeardown();

// Installs the tracer and the teardown hook for the current VM, once.
void attachToCurrentVM() {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx) return;
    if (g_tracedContext == cx && g_tracedGeneration == js_roots_generation()) return;
    g_tracedContext = cx;
    g_tracedGeneration = js_roots_generation();
    JS_AddExtraGCRootsTracer(cx, traceEverything, nullptr);
    sc->addTeardownHook("JSScheduleWrapper tables", dropTablesAtTeardown);
}

WrapperTable& table(WrapperTable*& t) {
    attachToCurrentVM();
    if (!t) t = new WrapperTable();
    return *t;
}

ScheduleWrapperEntry* findEntry(WrapperTable* t, JSObject* key) {
    if (!t || !key || t->empty()) return nullptr;
    auto p = t->lookup(key);
    return p ? p->value() : nullptr;
}

void freeEntry(ScheduleWrapperEntry* e) {
    for (Ref* w : e->wrappers.data) {
        auto* wrapper = static_cast<JSScheduleWrapper*>(w);
        if (wrapper->callbackEntry == e) wrapper->callbackEntry = nullptr;
    }
    e->wrappers.removeAllObjects();
    delete e;
}

void addToTable(WrapperTable*& t, JSObject* key, JSScheduleWrapper* wrapper, bool indexed) {
    if (!key || !wrapper) return;
    WrapperTable& tab = table(t);
    ScheduleWrapperEntry* e = findEntry(t, key);
    if (!e) {
        e = new ScheduleWrapperEntry();
        // Out of memory while the table grows ends the process.
        if (!tab.put(JS::Heap<JSObject*>(key), e)) exit(-1);
    }
    if (indexed) {
        if (wrapper->callbackEntry) {
            // Held elsewhere already: both entries search for it from now on.
            e->duplicates = true;
            if (wrapper->callbackEntry != e)
                static_cast<ScheduleWrapperEntry*>(const_cast<void*>(wrapper->callbackEntry))->duplicates = true;
        }
        wrapper->callbackEntry = e;
        wrapper->callbackSlot = size_t(e->wrappers.count());
    }
    e->wrappers.addObject(wrapper);
}

// True when the wrapper's own record says it sits at its slot in e.
bool atSlot(ScheduleWrapperEntry* e, JSScheduleWrapper* w) {
    const std::vector<Ref*>& data = e->wrappers.data;
    return w->callbackEntry == e && w->callbackSlot < data.size() && data[w->callbackSlot] == w;
}

void reindex(ScheduleWrapperEntry* e) {
    e->duplicates = false;
    std::vector<Ref*>& data = e->wrappers.data;
    for (size_t i = 0; i < data.size(); ++i) {
        auto* w = static_cast<JSScheduleWrapper*>(data[i]);
        if (atSlot(e, w) && w->callbackSlot < i) {
            e->duplicates = true;
            continue;
        }
        w->callbackEntry = e;
        w->callbackSlot = i;
    }
}

// Removes (with release) one occurrence of the wrapper from a by-callback
// entry in constant time: the last wrapper takes its place. False when the
// entry does not hold it.
bool removeFromCallbackEntry(ScheduleWrapperEntry* e, JSScheduleWrapper* wrapper) {
    std::vector<Ref*>& data = e->wrappers.data;
    size_t i = data.size();
    if (atSlot(e, wrapper))
        i = wrapper->callbackSlot;
    else if (e->duplicates)
        i = size_t(std::find(data.begin(), data.end(), wrapper) - data.begin());
    if (i == data.size()) return false;
    auto* last = static_cast<JSScheduleWrapper*>(data.back());
    bool lastAtSlot = atSlot(e, last);
    data[i] = last;
    data.pop_back();
    if (wrapper->callbackEntry == e) wrapper->callbackEntry = nullptr;
    if (last != wrapper && lastAtSlot) last->callbackSlot = i;
    wrapper->release();
    return true;
}

void removeEntry(WrapperTable* t, JSObject* key) {
    if (!t) return;
    auto p = t->lookup(key);
    if (p) t->remove(p);
}

// Every entry of a table, as (key, entry), in a stable snapshot.
std::vector<std::pair<JSObject*, ScheduleWrapperEntry*>> entriesOf(WrapperTable* t) {
    std::vector<std::pair<JSObject*, ScheduleWrapperEntry*>> out;
    if (!t) return out;
    for (auto r = t->all(); !r.empty(); r.popFront())
        out.emplace_back(r.front().key().unbarrieredGet(), r.front().value());
    return out;
}

void clearTable(WrapperTable*& t) {
    for (auto& kv : entriesOf(t)) {
        removeEntry(t, kv.first);
        freeEntry(kv.second);
    }
}

// At the end of a VM its script objects are gone: the schedules that call
// them stop and the tables forget them (an object of the next VM may get the
// same address).
void dropTablesAtTeardown() {
    bool empty = (!g_scheduleWrappersByTarget || g_scheduleWrappersByTarget->empty()) &&
                 (!g_scheduleWrappersByCallback || g_scheduleWrappersByCallback->empty());
    Scheduler* scheduler = empty ? nullptr : Director::getInstance()->getScheduler();
    for (WrapperTable* t : {g_scheduleWrappersByTarget, g_scheduleWrappersByCallback}) {
        for (auto& kv : entriesOf(t)) {
            for (Ref* w : kv.second->wrappers.data)
                if (scheduler && w) scheduler->unscheduleAllForTarget(w);
        }
    }
    clearTable(g_scheduleWrappersByCallback);
    clearTable(g_scheduleWrappersByTarget);
    delete g_scheduleWrappersByCallback;
    g_scheduleWrappersByCallback = nullptr;
    delete g_scheduleWrappersByTarget;
    g_scheduleWrappersByTarget = nullptr;
    if (g_tracedContext) JS_RemoveExtraGCRootsTracer(g_tracedContext, traceEverything, nullptr);
    g_tracedContext = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// JSCallbackWrapper

JSCallbackWrapper::JSCallbackWrapper()
    : _jsCallback(JS::UndefinedValue()),
      _jsThisObj(JS::UndefinedValue()),
      _extraData(JS::UndefinedValue()),
      _generation(js_roots_generation()),
      _callbackRooted(false),
      _prevLive(nullptr),
      _nextLive(g_liveWrappers) {
    if (_nextLive) _nextLive->_prevLive = this;
    g_liveWrappers = this;
    attachToCurrentVM();
}

JSCallbackWrapper::~JSCallbackWrapper() {
    if (_prevLive)
        _prevLive->_nextLive = _nextLive;
    else
        g_liveWrappers = _nextLive;
    if (_nextLive) _nextLive->_prevLive = _prevLive;
    if (!isCurrent()) {
        // The values belong to a VM that is gone: no barrier may reach it.
        js_heap_forget(_jsCallback);
        js_heap_forget(_jsThisObj);
        js_heap_forget(_extraData);
        return;
    }
    if (_callbackRooted) js_remove_value_root(ScriptingCore::getInstance()->context, &_jsCallback);
}

bool JSCallbackWrapper::isCurrent() const { return _generation == js_roots_generation(); }

void JSCallbackWrapper::setCallbackFunction(JS::HandleValue func) {
    // A wrapper made before a reset starts over in the current VM.
    if (!isCurrent()) {
        _generation = js_roots_generation();
        _callbackRooted = false;
        js_heap_forget(_jsCallback);
        js_heap_forget(_jsThisObj);
        js_heap_forget(_extraData);
    }
    _jsCallback = func;
    if (!_callbackRooted) {
        _callbackRooted = js_add_value_root(ScriptingCore::getInstance()->context, &_jsCallback,
                                            "JSCallbackWrapper_callback_func");
    }
    attachToCurrentVM();
}

void JSCallbackWrapper::setCallbackThis(JS::HandleValue thisObj) {
    if (!isCurrent()) return;
    _jsThisObj = thisObj;
}

void JSCallbackWrapper::setExtraData(JS::HandleValue data) {
    if (!isCurrent()) return;
    _extraData = data;
}

JS::Value JSCallbackWrapper::getCallbackFunction() const {
    return isCurrent() ? _jsCallback.get() : JS::UndefinedValue();
}
JS::Value JSCallbackWrapper::getCallbackThis() const { return isCurrent() ? _jsThisObj.get() : JS::UndefinedValue(); }
JS::Value JSCallbackWrapper::getExtraData() const { return isCurrent() ? _extraData.get() : JS::UndefinedValue(); }

void JSCallbackWrapper::traceAll(JSTracer* trc) {
    unsigned gen = js_roots_generation();
    for (JSCallbackWrapper* w = g_liveWrappers; w; w = w->_nextLive) {
        if (w->_generation != gen) continue;
        JS::TraceEdge(trc, &w->_jsThisObj, "JSCallbackWrapper this");
        JS::TraceEdge(trc, &w->_extraData, "JSCallbackWrapper extra data");
        if (!w->_callbackRooted) JS::TraceEdge(trc, &w->_jsCallback, "JSCallbackWrapper callback");
    }
}

// ---------------------------------------------------------------------------
// JSScheduleWrapper

JSScheduleWrapper::JSScheduleWrapper()
    : _pTarget(nullptr),
      _pPureJSTarget(nullptr),
      _pureJSTargetRooted(false),
      _priority(0),
      _isUpdateSchedule(false),
      _heldGeneration(0),
      _ticksLeft(0),
      _tickScheduler(nullptr) {}

JSScheduleWrapper::~JSScheduleWrapper() {
    if (_tickScheduler) _tickScheduler->release();
    if (!isCurrent()) {
        js_heap_forget(_pPureJSTarget);
        return;
    }
    if (_pureJSTargetRooted) js_remove_object_root(ScriptingCore::getInstance()->context, &_pPureJSTarget);
}

void JSScheduleWrapper::setPureJSTarget(JSObject* pureJSTarget) {
    if (!isCurrent()) return;
    _pPureJSTarget = pureJSTarget;
    if (pureJSTarget && !_pureJSTargetRooted) {
        _pureJSTargetRooted =
            js_add_object_root(ScriptingCore::getInstance()->context, &_pPureJSTarget, "Pure JS target");
    }
}

void JSScheduleWrapper::holdForScheduler() {
    _heldGeneration = js_roots_generation();
    retain();
}

void JSScheduleWrapper::letGoForScheduler() {
    if (jsb::callback_live(_heldGeneration)) release();
}

void JSScheduleWrapper::countTicks(Scheduler* scheduler, unsigned int repeat) {
    if (scheduler != _tickScheduler) {
        if (scheduler) scheduler->retain();
        if (_tickScheduler) _tickScheduler->release();
        _tickScheduler = scheduler;
    }
    _ticksLeft = repeat == kRepeatForever ? 0 : uint64_t(repeat) + 1;
}

// The timer's last run has just fired (the scheduler ends the timer when
// this returns, and holds the wrapper until then). Finished schedules would
// otherwise stay in the tables for good, each keeping its function, `this`
// and plain target rooted, and every later schedule of the target would
// search them.
void JSScheduleWrapper::ranOut() {
    if (!isCurrent()) return;
    if (_tickScheduler && _tickScheduler->isUpdateScheduled(this)) return;
    // Entered under its `this`: the node's object, or the plain target.
    const JS::Value& owner = _jsThisObj.get();
    if (!owner.isObject()) return;
    removeWrapper(&owner.toObject(), this);
}

JSObject* JSScheduleWrapper::getPureJSTarget() const { return isCurrent() ? _pPureJSTarget.get() : nullptr; }

__Array* JSScheduleWrapper::wrappersForTarget(JSObject* jsTargetObj) {
    ScheduleWrapperEntry* e = findEntry(g_scheduleWrappersByTarget, jsTargetObj);
    return e ? &e->wrappers : nullptr;
}

__Array* JSScheduleWrapper::wrappersForCallback(JS::HandleValue callback) {
    if (!callback.isObject()) return nullptr;
    ScheduleWrapperEntry* e = findEntry(g_scheduleWrappersByCallback, &callback.toObject());
    return e ? &e->wrappers : nullptr;
}

void JSScheduleWrapper::addWrapperForTarget(JSObject* jsTargetObj, JSScheduleWrapper* wrapper) {
    addToTable(g_scheduleWrappersByTarget, jsTargetObj, wrapper, false);
}

void JSScheduleWrapper::addWrapperForCallback(JS::HandleValue callback, JSScheduleWrapper* wrapper) {
    if (!callback.isObject()) return;
    addToTable(g_scheduleWrappersByCallback, &callback.toObject(), wrapper, true);
}

namespace {

// The by-callback entry that holds the wrapper: the entry of its own function
// (where the schedule natives put it), else the first in table order.
ScheduleWrapperEntry* callbackEntryOf(JSScheduleWrapper* wrapper, JSObject** keyOut) {
    if (!g_scheduleWrappersByCallback) return nullptr;
    JS::Value fn = wrapper->getCallbackFunction();
    if (fn.isObject()) {
        ScheduleWrapperEntry* e = findEntry(g_scheduleWrappersByCallback, &fn.toObject());
        if (e && (atSlot(e, wrapper) || (e->duplicates && e->wrappers.containsObject(wrapper)))) {
            *keyOut = &fn.toObject();
            return e;
        }
    }
    for (auto& kv : entriesOf(g_scheduleWrappersByCallback)) {
        if (kv.second->wrappers.containsObject(wrapper)) {
            *keyOut = kv.first;
            return kv.second;
        }
    }
    return nullptr;
}

// Removes the wrapper from a by-callback entry; the entry goes when it is
// left empty.
void removeFromCallbackTable(ScheduleWrapperEntry* e, JSObject* key, JSScheduleWrapper* wrapper,
                             bool everyOccurrence) {
    while (removeFromCallbackEntry(e, wrapper) && everyOccurrence) {}
    if (e->wrappers.count() == 0) {
        removeEntry(g_scheduleWrappersByCallback, key);
        freeEntry(e);
    }
}

} // namespace

void JSScheduleWrapper::removeAllWrappersForTarget(JSObject* jsTargetObj) {
    ScheduleWrapperEntry* target = findEntry(g_scheduleWrappersByTarget, jsTargetObj);
    if (!target) return;
    removeEntry(g_scheduleWrappersByTarget, jsTargetObj);
    // The target's array holds the wrappers while they leave the callback table.
    __Array* wrappers = &target->wrappers;
    for (Ref* w : wrappers->data) {
        auto* wrapper = static_cast<JSScheduleWrapper*>(w);
        JSObject* key = nullptr;
        if (ScheduleWrapperEntry* e = callbackEntryOf(wrapper, &key)) removeFromCallbackTable(e, key, wrapper, true);
    }
    freeEntry(target);
}

void JSScheduleWrapper::removeWrapper(JSObject* jsTargetObj, JSScheduleWrapper* wrapper) {
    // Keep the wrapper alive until both tables are done with it.
    wrapper->retain();
    if (ScheduleWrapperEntry* target = findEntry(g_scheduleWrappersByTarget, jsTargetObj)) {
        target->wrappers.removeObject(wrapper);
        if (target->wrappers.count() == 0) {
            removeEntry(g_scheduleWrappersByTarget, jsTargetObj);
            freeEntry(target);
        }
    }
    JSObject* key = nullptr;
    if (ScheduleWrapperEntry* e = callbackEntryOf(wrapper, &key)) removeFromCallbackTable(e, key, wrapper, false);
    wrapper->release();
}

void JSScheduleWrapper::removeAllWrappers() {
    clearTable(g_scheduleWrappersByCallback);
    clearTable(g_scheduleWrappersByTarget);
}

void JSScheduleWrapper::removeWrappersFromPriority(int minPriority) {
    for (WrapperTable* t : {g_scheduleWrappersByCallback, g_scheduleWrappersByTarget}) {
        for (auto& kv : entriesOf(t)) {
            __Array* arr = &kv.second->wrappers;
            for (ssize_t i = arr->count() - 1; i >= 0; --i) {
                auto* w = static_cast<JSScheduleWrapper*>(arr->getObjectAtIndex(i));
                if (w && w->isUpdateSchedule() && w->getPriority() < minPriority) continue;
                if (w && w->callbackEntry == kv.second) w->callbackEntry = nullptr;
                arr->removeObjectAtIndex(i);
            }
            if (arr->count() == 0) {
                removeEntry(t, kv.first);
                freeEntry(kv.second);
            } else if (t == g_scheduleWrappersByCallback) {
                reindex(kv.second);
            }
        }
    }
}

size_t JSScheduleWrapper::targetEntryCount() {
    return g_scheduleWrappersByTarget ? g_scheduleWrappersByTarget->count() : 0;
}
size_t JSScheduleWrapper::callbackEntryCount() {
    return g_scheduleWrappersByCallback ? g_scheduleWrappersByCallback->count() : 0;
}

void JSScheduleWrapper::traceTables(JSTracer* trc) {
    if (g_scheduleWrappersByTarget) g_scheduleWrappersByTarget->trace(trc);
    if (g_scheduleWrappersByCallback) g_scheduleWrappersByCallback->trace(trc);
}

namespace {

// "update" as a property key, atomized and pinned once per VM.
bool updateKey(JSContext* cx, JS::MutableHandleId out) {
    static JS::PropertyKey key = JS::PropertyKey::Void();
    static unsigned keyGeneration = 0;
    if (key.isVoid() || keyGeneration != js_roots_generation()) {
        JSString* atom = JS_AtomizeAndPinString(cx, "update");
        if (!atom) return false;
        key = JS::PropertyKey::fromPinnedString(atom);
        keyGeneration = js_roots_generation();
    }
    out.set(key);
    return true;
}

} // namespace

// Both selectors run for every scheduled target every frame: they read the
// held values directly and enter the global's realm only when the frame runs
// outside it.
void JSScheduleWrapper::scheduleFunc(float dt) {
    callTick(dt);
    if (_ticksLeft > 0 && --_ticksLeft == 0) ranOut();
}

void JSScheduleWrapper::callTick(float dt) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject || !isCurrent()) return;
    if (_jsCallback.get().isNullOrUndefined()) return;
    jsb::CallRealm realm(cx, sc->globalObject);
    JS::RootedValue func(cx, _jsCallback);
    JS::RootedValue arg(cx, JS::NumberValue(JS::CanonicalizeNaN(double(dt))));
    const JS::Value& thisVal = _jsThisObj.get();
    JS::RootedObject thisObj(cx, thisVal.isObject() ? &thisVal.toObject() : nullptr);
    JS::RootedValue rval(cx);
    if (!JS_WrapValue(cx, &func) || !jsb::call_script(cx, thisObj, func, JS::HandleValueArray(arg), &rval))
        jsb_report_pending_exception(cx);
}

// `update` is read on every call, so that a script replacing or deleting it
// is followed on the next frame; one read, then a call of what was read.
void JSScheduleWrapper::update(float dt) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject || !isCurrent()) return;
    const JS::Value& owner = _jsThisObj.get();
    if (!owner.isObject()) return;
    JS::RootedObject obj(cx, &owner.toObject());
    jsb::CallRealm realm(cx, obj);
    JS::RootedId key(cx);
    JS::RootedValue fval(cx);
    if (!updateKey(cx, &key) || !JS_GetPropertyById(cx, obj, key, &fval)) {
        JS_ClearPendingException(cx);
        return;
    }
    if (fval.isUndefined()) return;
    JS::RootedValue arg(cx, JS::NumberValue(JS::CanonicalizeNaN(double(dt))));
    JS::RootedValue rval(cx);
    if (!jsb::call_script(cx, obj, fval, JS::HandleValueArray(arg), &rval) && JS_IsExceptionPending(cx))
        jsb_report_pending_exception(cx);
}

// ---------------------------------------------------------------------------
// Default life-cycle methods

namespace {

// The engine's handler runs the script handlers of the node's children,
// which may drop the node: it stays alive until the call returns.
template <class T, void (T::*Method)()>
bool lifeCycleNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    T* native = nullptr;
    if (call.self<T>(&native) != jsb::Native::Ok) {
        JS_ReportErrorUTF8(cx, "Invalid Native Object.");
        return false;
    }
    ScriptingCore::getInstance()->markCalledFromScript(true);
    (native->*Method)();
    args.rval().setUndefined();
    return true;
}

} // namespace

// script: () → undefined
bool js_cocos2dx_CCNode_onEnter(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lifeCycleNative<Node, &Node::onEnter>(cx, argc, vp);
}
// script: () → undefined
bool js_cocos2dx_CCNode_onExit(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lifeCycleNative<Node, &Node::onExit>(cx, argc, vp);
}
// script: () → undefined
bool js_cocos2dx_CCNode_onEnterTransitionDidFinish(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lifeCycleNative<Node, &Node::onEnterTransitionDidFinish>(cx, argc, vp);
}
// script: () → undefined
bool js_cocos2dx_CCNode_onExitTransitionDidStart(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lifeCycleNative<Node, &Node::onExitTransitionDidStart>(cx, argc, vp);
}
// script: () → undefined
bool js_cocos2dx_CCComponent_onEnter(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lifeCycleNative<Component, &Component::onEnter>(cx, argc, vp);
}
// script: () → undefined
bool js_cocos2dx_CCComponent_onExit(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lifeCycleNative<Component, &Component::onExit>(cx, argc, vp);
}
