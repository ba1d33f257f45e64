// Engine events reaching scripts, and the script debugger's server.
#include "ScriptingCore.h"
#include "ScriptingCore_events.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <deque>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <js/CharacterEncoding.h>

#include "cocos2d_specifics.h"
#include "js_bindings_config.h"
#include "js_manual_conversions.h"
#include "js_roots.h"
#include "js_type_registry.h"
#include "base/CCDirector.h"
#include "base/ccHttpGuard.h"
#include "base/CCRef.h"
#include "base/CCScheduler.h"
#include "base/CCScriptSupport.h"
#include "base/CCTouch.h"
#include "base/lv_threads.h"
#include "deprecated/CCArray.h"
#include "2d/CCNode.h"
#include "base/CCEvent.h"
#include "jsb_glue.h"
#include "js_watchdog.h"
#include "platform/lv_platform.h"

using namespace cocos2d;

bool JSB_core_log(JSContext* cx, unsigned argc, JS::Value* vp);
// The generated `update` of cc.Component (absent until those bindings exist).
bool js_cocos2dx_Component_update(JSContext* cx, unsigned argc, JS::Value* vp) __attribute__((weak));

namespace {

// Registry key of the class a focus widget falls back to (the widget class is
// registered by the UI bindings, under its run-time type name).
const char* const kWidgetTypeKey = "N7cocos2d2ui6WidgetE";

// A failure of the host's own work on a dispatch (making an argument) is
// dropped: the dispatch goes on without it.
void forgetPendingException(JSContext* cx) {
    if (cx && JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
}

// A handler that throws fails its dispatch, and its error goes to the host's
// reporter: it does not reach the engine, nor stay pending for the next call.
void reportHandlerFailure(JSContext* cx) {
    if (cx && JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}

// Drops the pair of an engine object that travelled with a dispatch (and its
// root).
void dropPair(JSContext* cx, Ref* native) {
    if (native) drop_proxy_of_native(cx, native);
}

bool isBooleanTrue(const JS::Value& v) { return v.isBoolean() && v.toBoolean(); }

} // namespace

// ---------------------------------------------------------------------------
// Event names

std::string touchEventName(int code) {
    switch (code) {
        case 0: return "onTouchBegan";
        case 1: return "onTouchMoved";
        case 2: return "onTouchEnded";
        case 3: return "onTouchCancelled";
        default: return "";
    }
}

std::string touchesEventName(int code) {
    switch (code) {
        case 0: return "onTouchesBegan";
        case 1: return "onTouchesMoved";
        case 2: return "onTouchesEnded";
        case 3: return "onTouchesCancelled";
        default: return "";
    }
}

std::string mouseEventName(int code) {
    switch (code) {
        case 1: return "onMouseDown";
        case 2: return "onMouseUp";
        case 3: return "onMouseMove";
        case 4: return "onMouseScroll";
        default: return "";
    }
}

// ---------------------------------------------------------------------------
// Script objects of travelling natives

JS::Value jsb_events::nativeToJsval(JSContext* cx, Ref* native, const char* fallbackTypeKey) {
    if (!native) return JS::NullValue();
    JSProxyRecord* rec = find_proxy_by_native(native);
    if (!rec) {
        JSTypeRecord* record = find_type_record(typeid(*native).name());
        if (!record && fallbackTypeKey) record = find_type_record(fallbackTypeKey);
        if (!record) return JS::NullValue();
        rec = jsb::make_script_object(cx, record, native, nullptr);
        forgetPendingException(cx);
        if (!rec) return JS::NullValue();
    }
    return JS::ObjectOrNullValue(rec->jsObject);
}

namespace {

template <class T>
JS::Value travellingValue(JSContext* cx, T* native) {
    JS::RootedValue v(cx);
    if (!native_to_jsval<T>(cx, native, &v)) {
        forgetPendingException(cx);
        return JS::NullValue();
    }
    return v;
}

JS::Value touchValue(JSContext* cx, Touch* touch) { return travellingValue<Touch>(cx, touch); }
JS::Value eventValue(JSContext* cx, Event* event) { return travellingValue<Event>(cx, event); }

// The touches as a script array rooted under "touchArray"; the pairs made or
// found for them are dropped by the caller. Null when no array can be made.
bool makeTouchArray(JSContext* cx, const std::vector<Touch*>& touches, JS::Heap<JSObject*>* array) {
    JSObject* arr = JS::NewArrayObject(cx, 0);
    if (!arr) {
        forgetPendingException(cx);
        return false;
    }
    *array = arr;
    js_add_object_root(cx, array, "touchArray");
    JS::RootedObject jsArr(cx, arr);
    uint32_t index = 0;
    for (Touch* t : touches) {
        JS::RootedValue v(cx, t ? touchValue(cx, t) : JS::NullValue());
        if (!JS_SetElement(cx, jsArr, index, v)) {
            forgetPendingException(cx);
            break;
        }
        ++index;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// The engine road

namespace {

// The script pair of an event's object; null when the event names no
// object or action, or the object has no pair.
JSProxyRecord* eventPair(ScriptEventObjectData* d) {
    if (!d || !d->nativeObject || !d->action) return nullptr;
    return find_proxy_by_native(d->nativeObject);
}

struct LifeCycleHandler {
    const char* name;
    JSNative defaultNative;

    // Calls the script's own handler of the object (with 1), if it overrides
    // the default: 1 when the call succeeded, else 0.
    int run(ScriptingCore* sc, JSContext* cx, JSObject* object) const {
        JS::RootedObject obj(cx, object);
        if (!obj || !sc->isFunctionOverridden(obj, name, defaultNative)) return 0;
        JS::RootedValue owner(cx, JS::ObjectValue(*obj));
        JS::RootedValue arg(cx, JS::Int32Value(1));
        JS::RootedValue rval(cx);
        int ret = sc->callFunctionByName(owner, name, JS::HandleValueArray(arg), &rval) ? 1 : 0;
        reportHandlerFailure(cx);
        return ret;
    }
};

} // namespace

int ScriptingCore::handleNodeEvent(void* data) {
    auto* d = static_cast<ScriptEventObjectData*>(data);
    JSProxyRecord* proxy = context ? eventPair(d) : nullptr;
    if (!proxy) return 0;
    int action = *d->action;
    JSContext* cx = context;

    LifeCycleHandler handler = {nullptr, nullptr};
    switch (action) {
        case kNodeOnEnter: handler = {"onEnter", js_cocos2dx_CCNode_onEnter}; break;
        case kNodeOnExit: handler = {"onExit", js_cocos2dx_CCNode_onExit}; break;
        case kNodeOnEnterTransitionDidFinish:
            handler = {"onEnterTransitionDidFinish", js_cocos2dx_CCNode_onEnterTransitionDidFinish};
            break;
        case kNodeOnExitTransitionDidStart:
            handler = {"onExitTransitionDidStart", js_cocos2dx_CCNode_onExitTransitionDidStart};
            break;
        case kNodeOnCleanup: jsb_events::unscheduleScriptTargets(proxy); return 0;
        default: return 0;
    }

    int ret = handler.run(this, cx, proxy->jsObject);
    // The handler may have dropped the pair (destroying the node).
    proxy = find_proxy_by_native(d->nativeObject);
    if (proxy) {
        if (action == kNodeOnEnter) jsb_events::resumeScriptTargets(proxy);
        else if (action == kNodeOnExit) jsb_events::pauseScriptTargets(proxy);
    }
    return ret;
}

namespace {

// A component is no node: its script schedules live on the director's
// scheduler, which is where they are paused and resumed.
void forEachWrapperOfComponent(JSProxyRecord* proxy, bool resume) {
    JSObject* obj = proxy->jsObject;
    __Array* wrappers = obj ? JSScheduleWrapper::wrappersForTarget(obj) : nullptr;
    if (!wrappers) return;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler) return;
    for (ssize_t i = 0; i < wrappers->count(); ++i) {
        Ref* w = wrappers->getObjectAtIndex(i);
        if (!w) continue;
        if (resume) scheduler->resumeTarget(w);
        else scheduler->pauseTarget(w);
    }
}

} // namespace

int ScriptingCore::handleComponentEvent(void* data) {
    auto* d = static_cast<ScriptEventObjectData*>(data);
    JSProxyRecord* proxy = context ? eventPair(d) : nullptr;
    if (!proxy) return 0;
    int action = *d->action;
    JSContext* cx = context;

    LifeCycleHandler handler = {nullptr, nullptr};
    switch (action) {
        case kComponentOnEnter: handler = {"onEnter", js_cocos2dx_CCComponent_onEnter}; break;
        case kComponentOnExit: handler = {"onExit", js_cocos2dx_CCComponent_onExit}; break;
        case kComponentOnUpdate: handler = {"update", js_cocos2dx_Component_update}; break;
        default: return 0;
    }

    int ret = handler.run(this, cx, proxy->jsObject);
    proxy = find_proxy_by_native(d->nativeObject);
    if (proxy) {
        if (action == kComponentOnEnter) forEachWrapperOfComponent(proxy, true);
        else if (action == kComponentOnExit) forEachWrapperOfComponent(proxy, false);
    }
    return ret;
}

int ScriptingCore::handleMenuClickedEvent(void* data) {
    auto* d = static_cast<ScriptEventObjectData*>(data);
    if (!d || !d->nativeObject || !context) return 0;
    JSProxyRecord* proxy = find_proxy_by_native(d->nativeObject);
    if (!proxy) return 0;
    JSContext* cx = context;
    JS::RootedObject obj(cx, proxy->jsObject);
    JS::RootedValue arg(cx, JS::ObjectOrNullValue(obj));
    JS::RootedValue rval(cx);
    if (obj) {
        call_reserved_slot_callback(cx, obj, arg, &rval);
        reportHandlerFailure(cx);
    }
    return 1;
}

int ScriptingCore::handleTouchEvent(void* data) {
    auto* d = static_cast<ScriptEventTouchData*>(data);
    if (!d) return 0;
    return jsb_events::dispatchTouchEvent(d->nativeObject, d->code, d->touch, d->event) ? 1 : 0;
}

int ScriptingCore::handleTouchesEvent(void* data) {
    auto* d = static_cast<ScriptEventTouchesData*>(data);
    if (!d || !d->touches) return 0;
    return jsb_events::dispatchTouchesEvent(d->nativeObject, d->code, *d->touches, d->event) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The direct road

bool jsb_events::dispatchTouchEvent(void* native, int code, Touch* touch, Event* event,
                                    JS::MutableHandleValue* rval) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject) return false;
    JSAutoRealm ar(cx, sc->globalObject);
    std::string name = touchEventName(code);
    bool ret = false;
    JSProxyRecord* proxy = find_proxy_by_native(native);
    if (proxy && proxy->jsObject) {
        JS::RootedValueArray<2> args(cx);
        args[0].set(touch ? touchValue(cx, touch) : JS::NullValue());
        args[1].set(event ? eventValue(cx, event) : JS::NullValue());
        JS::RootedValue owner(cx, JS::ObjectValue(*proxy->jsObject));
        JS::RootedValue local(cx);
        bool ok = sc->callFunctionByName(owner, name.c_str(), args, rval ? *rval : JS::MutableHandleValue(&local));
        reportHandlerFailure(cx);
        ret = rval ? ok : (ok && isBooleanTrue(local));
    }
    dropPair(cx, touch);
    dropPair(cx, event);
    return ret;
}

bool jsb_events::dispatchTouchesEvent(void* native, int code, const std::vector<Touch*>& touches, Event* event,
                                      JS::MutableHandleValue* rval) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject) return false;
    JSAutoRealm ar(cx, sc->globalObject);
    std::string name = touchesEventName(code);
    bool ret = false;
    JS::Heap<JSObject*> array;
    bool haveArray = makeTouchArray(cx, touches, &array);
    JSProxyRecord* proxy = find_proxy_by_native(native);
    if (haveArray && proxy && proxy->jsObject) {
        JS::RootedValueArray<2> args(cx);
        args[0].setObject(*array);
        args[1].set(event ? eventValue(cx, event) : JS::NullValue());
        JS::RootedValue owner(cx, JS::ObjectValue(*proxy->jsObject));
        JS::RootedValue local(cx);
        ret = sc->callFunctionByName(owner, name.c_str(), args, rval ? *rval : JS::MutableHandleValue(&local));
        reportHandlerFailure(cx);
    }
    if (haveArray) js_remove_object_root(cx, &array);
    for (Touch* t : touches) dropPair(cx, t);
    dropPair(cx, event);
    return ret;
}

bool jsb_events::dispatchMouseEvent(void* native, int code, Event* event, JS::MutableHandleValue* rval) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject) return false;
    JSAutoRealm ar(cx, sc->globalObject);
    std::string name = mouseEventName(code);
    bool ret = false;
    JSProxyRecord* proxy = find_proxy_by_native(native);
    if (proxy && proxy->jsObject) {
        JS::RootedValue arg(cx, event ? eventValue(cx, event) : JS::NullValue());
        JS::RootedValue owner(cx, JS::ObjectValue(*proxy->jsObject));
        JS::RootedValue local(cx);
        bool ok = sc->callFunctionByName(owner, name.c_str(), JS::HandleValueArray(arg), rval ? *rval : JS::MutableHandleValue(&local));
        reportHandlerFailure(cx);
        ret = rval ? ok : (ok && isBooleanTrue(local));
    }
    dropPair(cx, event);
    return ret;
}

bool jsb_events::dispatchKeyboardEvent(void* native, int keyCode, bool pressed, Event* event) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject) return false;
    JSAutoRealm ar(cx, sc->globalObject);
    JSProxyRecord* proxy = find_proxy_by_native(native);
    if (!proxy || !proxy->jsObject) return false;
    JS::RootedValueArray<2> args(cx);
    args[0].set(int32_to_jsval(cx, int32_t(keyCode)));
    args[1].set(event ? eventValue(cx, event) : JS::NullValue());
    JS::RootedValue owner(cx, JS::ObjectValue(*proxy->jsObject));
    JS::RootedValue rval(cx);
    bool ret = sc->callFunctionByName(owner, pressed ? "_onKeyPressed" : "_onKeyReleased", args, &rval);
    reportHandlerFailure(cx);
    dropPair(cx, event);
    return ret;
}

bool jsb_events::dispatchFocusEvent(void* native, Ref* widgetLoseFocus, Ref* widgetGetFocus) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject) return false;
    JSAutoRealm ar(cx, sc->globalObject);
    JSProxyRecord* proxy = find_proxy_by_native(native);
    if (!proxy || !proxy->jsObject) return false;
    // A widget whose script object a script made (and may still hold) keeps
    // it; only the script objects made for this dispatch go again.
    bool loseHadPair = !widgetLoseFocus || find_proxy_by_native(widgetLoseFocus);
    bool getHadPair = !widgetGetFocus || find_proxy_by_native(widgetGetFocus);
    JS::RootedValueArray<2> args(cx);
    args[0].set(nativeToJsval(cx, widgetLoseFocus, kWidgetTypeKey));
    args[1].set(nativeToJsval(cx, widgetGetFocus, kWidgetTypeKey));
    JS::RootedValue owner(cx, JS::ObjectValue(*proxy->jsObject));
    JS::RootedValue rval(cx);
    bool ret = sc->callFunctionByName(owner, "onFocusChanged", args, &rval);
    reportHandlerFailure(cx);
    if (!loseHadPair) dropPair(cx, widgetLoseFocus);
    if (!getHadPair && widgetGetFocus != widgetLoseFocus) dropPair(cx, widgetGetFocus);
    return ret;
}

int jsb_events::dispatchTouchToObject(int code, Touch* touch, JSObject* target, JS::MutableHandleValue* rval) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject || !target) return 1;
    JSAutoRealm ar(cx, sc->globalObject);
    std::string name = touchEventName(code);
    JS::RootedObject obj(cx, target);
    JS::RootedValue arg(cx, touch ? touchValue(cx, touch) : JS::NullValue());
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    JS::RootedValue local(cx);
    sc->callFunctionByName(owner, name.c_str(), JS::HandleValueArray(arg), rval ? *rval : JS::MutableHandleValue(&local));
    reportHandlerFailure(cx);
    dropPair(cx, touch);
    return 1;
}

int jsb_events::dispatchTouchesToObject(int code, const std::vector<Touch*>& touches, JSObject* target) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !target) return 1;
    // The array is made in the compartment the caller is in; the call enters
    // the target's.
    JS::RootedObject obj(cx, target);
    std::string name = touchesEventName(code);
    JS::Heap<JSObject*> array;
    bool haveArray = makeTouchArray(cx, touches, &array);
    if (haveArray) {
        JS::RootedValue arg(cx, JS::ObjectValue(*array));
        JS::RootedValue owner(cx, JS::ObjectValue(*obj));
        JS::RootedValue rval(cx);
        sc->callFunctionByName(owner, name.c_str(), JS::HandleValueArray(arg), &rval);
        reportHandlerFailure(cx);
        js_remove_object_root(cx, &array);
    }
    for (Touch* t : touches) dropPair(cx, t);
    return 1;
}

// The forms the engine interface declares (with a result slot).
bool ScriptingCore::dispatchTouchEvent(int eventCode, Touch* touch, Event* event, void* nativeObject,
                                       JS::MutableHandleValue result) {
    return jsb_events::dispatchTouchEvent(nativeObject, eventCode, touch, event, &result);
}

bool ScriptingCore::dispatchTouchesEvent(int eventCode, const std::vector<Touch*>& touches, Event* event,
                                         void* nativeObject, JS::MutableHandleValue result) {
    return jsb_events::dispatchTouchesEvent(nativeObject, eventCode, touches, event, &result);
}

bool ScriptingCore::dispatchTouchToObject(int eventCode, Touch* touch, JSObject* obj, JS::MutableHandleValue result) {
    return jsb_events::dispatchTouchToObject(eventCode, touch, obj, &result) != 0;
}

bool ScriptingCore::dispatchTouchesToObject(int eventCode, const std::vector<Touch*>& touches, JSObject* obj,
                                            JS::MutableHandleValue result) {
    result.setUndefined();
    return jsb_events::dispatchTouchesToObject(eventCode, touches, obj) != 0;
}

// ---------------------------------------------------------------------------
// Schedules of a node's script object

namespace {

void pauseOrResume(JSProxyRecord* proxy, bool resume) {
    if (!proxy || !proxy->jsObject || !proxy->native) return;
    __Array* wrappers = JSScheduleWrapper::wrappersForTarget(proxy->jsObject);
    if (!wrappers) return;
    Node* node = static_cast<Node*>(static_cast<Ref*>(proxy->native));
    // The count is read again after every wrapper.
    for (ssize_t i = 0; i < wrappers->count(); ++i) {
        Ref* w = wrappers->getObjectAtIndex(i);
        if (!w) continue;
        Scheduler* scheduler = node->getScheduler();
        if (!scheduler) continue;
        if (resume) scheduler->resumeTarget(w);
        else scheduler->pauseTarget(w);
    }
}

} // namespace

void jsb_events::resumeScriptTargets(JSProxyRecord* proxy) { pauseOrResume(proxy, true); }
void jsb_events::pauseScriptTargets(JSProxyRecord* proxy) { pauseOrResume(proxy, false); }

void jsb_events::unscheduleScriptTargets(JSProxyRecord* proxy) {
    if (!proxy || !proxy->jsObject) return;
    JSObject* obj = proxy->jsObject;
    __Array* wrappers = JSScheduleWrapper::wrappersForTarget(obj);
    if (!wrappers) return;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (ssize_t i = 0; i < wrappers->count(); ++i) {
        Ref* w = wrappers->getObjectAtIndex(i);
        if (!w) break;
        if (scheduler) scheduler->unscheduleAllForTarget(w);
    }
    JSScheduleWrapper::removeAllWrappersForTarget(obj);
}

// ---------------------------------------------------------------------------
// The script debugger
//
// A server thread accepts one client at a time. It cuts what the client sends
// into lines and queues each whole line, in pieces of at most 1023 bytes cut
// between UTF-8 characters, for the main thread, which hands them to the
// debugger script's "processInput" once a frame (and in the nested loop the
// script may enter); the first piece of every connection is "connected".
// Whatever a client leaves unfinished, or queued and not yet handled, goes
// with it. The script answers through _bufferWrite, which only queues: the
// server thread writes to the client as it reads, so a client that stops
// reading never holds the game. Input, queued pieces and answers are bounded;
// a client that passes a bound is dropped.

namespace {

constexpr size_t kDebuggerPiece = 1023;
// The longest line a client may send.
constexpr size_t kDebuggerMaxLine = 1024 * 1024;
// Pieces waiting for the main thread: past this the server stops reading
// until the game catches up.
constexpr size_t kDebuggerMaxQueued = 4 * 1024 * 1024;
// Answers waiting for a client that does not read.
constexpr size_t kDebuggerMaxOutput = 8 * 1024 * 1024;

struct DebuggerPiece {
    uint64_t connection;
    std::string text;
};

// Process-wide and never destroyed: the detached server thread may still use
// them while the process ends.
struct DebuggerState {
    std::deque<DebuggerPiece> inputQueue;
    size_t queuedBytes = 0;
    std::mutex queueMutex;
    // The connected client (0 when none), its answers and whether it must go.
    uint64_t connection = 0;
    std::string outData;
    bool dropClient = false;
    std::mutex dataMutex;
    int wakePipe[2] = {-1, -1};
    std::string address = "127.0.0.1";
    std::atomic<unsigned> listeningPort{0};
    bool serverStarted = false;
};
DebuggerState& dbg() {
    static DebuggerState* state = new DebuggerState();
    return *state;
}

uint32_t g_nestedLoopLevel = 0;
// The connection whose piece the main thread is handing to the script (0
// outside): its answers must not reach a client that came after it.
uint64_t g_answeringConnection = 0;

void wakeDebuggerServer() {
    char byte = 0;
    if (dbg().wakePipe[1] >= 0 && write(dbg().wakePipe[1], &byte, 1) < 0) {
        // A full pipe already holds a wake-up.
    }
}

void queueDebuggerPiece(uint64_t connection, std::string text) {
    DebuggerState& d = dbg();
    std::lock_guard<std::mutex> lock(d.queueMutex);
    d.queuedBytes += text.size();
    d.inputQueue.push_back({connection, std::move(text)});
}

// Queues one whole line (its newline included) in pieces that end between
// UTF-8 characters.
void queueDebuggerLine(uint64_t connection, const char* line, size_t size) {
    while (size > 0) {
        size_t cut = std::min(size, kDebuggerPiece);
        if (cut < size) {
            size_t back = cut;
            // Continuation bytes (10xxxxxx) belong to the character before.
            while (back > cut - 3 && (static_cast<unsigned char>(line[back]) & 0xC0) == 0x80) --back;
            if ((static_cast<unsigned char>(line[back]) & 0xC0) != 0x80) cut = back;
        }
        queueDebuggerPiece(connection, std::string(line, cut));
        line += cut;
        size -= cut;
    }
}

void forgetDebuggerClient(uint64_t connection) {
    DebuggerState& d = dbg();
    {
        std::lock_guard<std::mutex> lock(d.queueMutex);
        for (auto it = d.inputQueue.begin(); it != d.inputQueue.end();) {
            if (it->connection == connection) {
                d.queuedBytes -= it->text.size();
                it = d.inputQueue.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::lock_guard<std::mutex> lock(d.dataMutex);
    d.connection = 0;
    d.outData.clear();
    d.dropClient = false;
}

// Serves one client until it leaves or breaks a bound.
void serveDebuggerClient(int client, uint64_t connection) {
    DebuggerState& d = dbg();
    fcntl(client, F_SETFL, fcntl(client, F_GETFL) | O_NONBLOCK);
    {
        std::lock_guard<std::mutex> lock(d.dataMutex);
        d.connection = connection;
        d.outData.clear();
        d.dropClient = false;
    }
    queueDebuggerPiece(connection, "connected");
    std::string line;  // this client's unfinished line
    std::vector<char> buf(64 * 1024);
    for (;;) {
        bool roomForInput;
        {
            std::lock_guard<std::mutex> lock(d.queueMutex);
            roomForInput = d.queuedBytes < kDebuggerMaxQueued;
        }
        bool haveOutput;
        {
            std::lock_guard<std::mutex> lock(d.dataMutex);
            if (d.dropClient) break;
            haveOutput = !d.outData.empty();
        }
        struct pollfd fds[2] = {{client, short((roomForInput ? POLLIN : 0) | (haveOutput ? POLLOUT : 0)), 0},
                                {d.wakePipe[0], POLLIN, 0}};
        // Without room for input, look again soon: the game drains the queue.
        int n = poll(fds, 2, roomForInput ? -1 : 20);
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(d.wakePipe[0], drain, sizeof drain) == ssize_t(sizeof drain)) {
            }
        }
        if (fds[0].revents & POLLOUT) {
            std::lock_guard<std::mutex> lock(d.dataMutex);
            if (!d.outData.empty()) {
                ssize_t sent = send(client, d.outData.data(), d.outData.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0) d.outData.erase(0, size_t(sent));
                else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
            }
        }
        if (fds[0].revents & (POLLERR | POLLNVAL)) break;
        if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
        ssize_t got = recv(client, buf.data(), buf.size(), MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) break;
        const char* at = buf.data();
        const char* end = at + got;
        bool http = false;
        while (at < end) {
            const char* nl = static_cast<const char*>(memchr(at, '\n', size_t(end - at)));
            if (!nl) {
                line.append(at, end);
                break;
            }
            const char* whole = at;
            size_t size = size_t(nl + 1 - at);
            if (!line.empty()) {
                line.append(at, nl + 1);
                whole = line.data();
                size = line.size();
            }
            // A page in a browser reaches this port too: its request never
            // reaches the script.
            if (cocos2d::lineLooksLikeHttp(whole, size)) {
                http = true;
                break;
            }
            queueDebuggerLine(connection, whole, size);
            line.clear();
            at = nl + 1;
        }
        if (http) {
            cocos2d::log("Debugger: dropped the client: it sent an HTTP request (a web page cannot drive the debugger)");
            break;
        }
        if (line.size() > kDebuggerMaxLine) {
            cocos2d::log("Debugger: dropped the client: a line longer than %zu bytes", kDebuggerMaxLine);
            break;
        }
    }
    forgetDebuggerClient(connection);
    lv::platform::closeSocket(client);
}

void debuggerServerThread(std::string address, unsigned port) {
    DebuggerState& d = dbg();
    lv::platform::startSockets();
    std::string service = std::to_string(port);
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    const char* host = (address.empty() || address == "0.0.0.0") ? nullptr : address.c_str();
    struct addrinfo* result = nullptr;
    if (getaddrinfo(host, service.c_str(), &hints, &result) != 0) return;

    lv::platform::Socket listener = lv::platform::kInvalidSocket;
    for (struct addrinfo* rp = result; rp; rp = rp->ai_next) {
        lv::platform::Socket s = socket(rp->ai_family, rp->ai_socktype, 0);
        if (s == lv::platform::kInvalidSocket) continue;
        int one = 1;
        if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
            lv::platform::closeSocket(s);
            freeaddrinfo(result);
            return;
        }
        if (bind(s, rp->ai_addr, rp->ai_addrlen) == 0) {
            listener = s;
            break;
        }
        lv::platform::closeSocket(s);
    }
    freeaddrinfo(result);
    if (listener == lv::platform::kInvalidSocket) return;
    if (listen(listener, 1) != 0 || pipe2(d.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        lv::platform::closeSocket(listener);
        return;
    }
    struct sockaddr_in bound;
    socklen_t boundLen = sizeof bound;
    if (getsockname(listener, reinterpret_cast<struct sockaddr*>(&bound), &boundLen) == 0)
        d.listeningPort = ntohs(bound.sin_port);

    uint64_t nextConnection = 1;
    for (;;) {
        lv::platform::Socket client = accept(listener, nullptr, nullptr);
        if (client == lv::platform::kInvalidSocket) {
            if (errno == EINTR) continue;
            return;
        }
        serveDebuggerClient(client, nextConnection++);
    }
}

// --- natives of the debugger's global object

// Queues an answer for the client (main thread). Without a client, or for a
// client that has gone, the text is dropped.
void queueDebuggerOutput(const char* text, size_t size) {
    DebuggerState& d = dbg();
    {
        std::lock_guard<std::mutex> lock(d.dataMutex);
        if (d.connection == 0 || d.dropClient) return;
        if (g_answeringConnection != 0 && g_answeringConnection != d.connection) return;
        if (d.outData.size() + size > kDebuggerMaxOutput) {
            cocos2d::log("Debugger: dropped the client: it does not read its answers");
            d.dropClient = true;
            d.outData.clear();
        } else {
            d.outData.append(text, size);
        }
    }
    wakeDebuggerServer();
}

bool JSB_debug_bufferWrite(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 1) {
        JSUtf8String text(args[0], cx);
        queueDebuggerOutput(text.get(), strlen(text.get()));
    }
    return true;
}

void drainDebuggerInput();

bool pumpDebuggerInput() {
    drainDebuggerInput();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

bool JSB_debug_enterNestedEventLoop(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    uint32_t level = ++g_nestedLoopLevel;
    // The paused game waits on purpose: no time limit runs meanwhile.
    jsb::ScriptWatchdog::PausedWatch paused;
    while (g_nestedLoopLevel >= level) {
        // A quit (signal, closed window) ends the pause: the game runs on to
        // its end.
        if (jsb::ScriptWatchdog::instance().quitPending()) {
            g_nestedLoopLevel = level - 1;
            break;
        }
        if (!pumpDebuggerInput()) break;
        // A reset ends every nested loop: there is no debugger script left.
        if (!ScriptingCore::getInstance()->debugGlobalObject) {
            g_nestedLoopLevel = level - 1;
            break;
        }
    }
    args.rval().setNumber(double(g_nestedLoopLevel));
    return true;
}

bool JSB_debug_exitNestedEventLoop(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (g_nestedLoopLevel > 0) --g_nestedLoopLevel;
    args.rval().setNumber(double(g_nestedLoopLevel));
    return true;
}

bool JSB_debug_getEventLoopNestLevel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(double(g_nestedLoopLevel));
    return true;
}

void drainDebuggerInput() {
    DebuggerState& d = dbg();
    // Pieces queued while these are handled wait for the next turn, so a
    // client that floods cannot hold the frame.
    std::deque<DebuggerPiece> pieces;
    {
        std::lock_guard<std::mutex> lock(d.queueMutex);
        pieces.swap(d.inputQueue);
        d.queuedBytes = 0;
    }
    for (auto& piece : pieces) {
        {
            std::lock_guard<std::mutex> lock(d.dataMutex);
            if (piece.connection != d.connection) continue;  // its client has gone
        }
        g_answeringConnection = piece.connection;
        ScriptingCore::getInstance()->debugProcessInput(piece.text);
        g_answeringConnection = 0;
    }
}

// The debugger ends with the VM it was started in.
void stopDebuggerAtTeardown() {
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (sc->runLoop && sc->debugGlobalObject) {
        if (Scheduler* scheduler = Director::getInstance()->getScheduler()) scheduler->unscheduleUpdate(sc->runLoop);
    }
    if (sc->context && sc->debugGlobalObject) js_remove_object_root(sc->context, &sc->debugGlobalObject);
    sc->debugGlobalObject = nullptr;
}

} // namespace

void jsb_set_debugger_address(const std::string& address) {
    std::lock_guard<std::mutex> lock(dbg().dataMutex);
    dbg().address = address;
}

std::string jsb_debugger_address() {
    std::lock_guard<std::mutex> lock(dbg().dataMutex);
    return dbg().address;
}

unsigned jsb_debugger_listening_port() { return dbg().listeningPort; }

uint32_t jsb_debugger_nest_level() { return g_nestedLoopLevel; }

void ScriptingCore::enableDebugger(unsigned int port) {
    if (debugGlobalObject || !context || !globalObject) return;
    JSContext* cx = context;
    JS::RootedObject mainGlobal(cx, globalObject);
    JSAutoRealm arMain(cx, mainGlobal);

    JSObject* dbgGlobal = createGlobalObject(cx, true);
    if (!dbgGlobal) {
        forgetPendingException(cx);
        return;
    }
    debugGlobalObject = dbgGlobal;
    js_add_object_root(cx, &debugGlobalObject, "ScriptingCore::debugGlobalObject");
    addTeardownHook("script debugger", stopDebuggerAtTeardown);

    JS::RootedObject debugGlobal(cx, debugGlobalObject);
    {
        JSAutoRealm arDebug(cx, debugGlobal);
        const unsigned attrs = JSPROP_READONLY | JSPROP_PERMANENT;
        JS_DefineFunction(cx, debugGlobal, "log", JSB_core_log, 0, attrs);
        JS_DefineFunction(cx, debugGlobal, "_bufferWrite", JSB_debug_bufferWrite, 1, attrs);
        JS_DefineFunction(cx, debugGlobal, "_enterNestedEventLoop", JSB_debug_enterNestedEventLoop, 0, attrs);
        JS_DefineFunction(cx, debugGlobal, "_exitNestedEventLoop", JSB_debug_exitNestedEventLoop, 0, attrs);
        JS_DefineFunction(cx, debugGlobal, "_getEventLoopNestLevel", JSB_debug_getEventLoopNestLevel, 0, attrs);

        runScriptFile("script/jsb_debugger.js", debugGlobal, cx);

        JS::RootedValue arg(cx, JS::ObjectOrNullValue(mainGlobal));
        JS::RootedValue rval(cx);
        if (!JS_WrapValue(cx, &arg) ||
            !JS_CallFunctionName(cx, debugGlobal, "_prepareDebugger", JS::HandleValueArray(arg), &rval))
            jsb_report_pending_exception(cx);
    }

    DebuggerState& d = dbg();
    if (!d.serverStarted) {
        // One server for the process: a debugger started again after a reset
        // keeps the server (and its client) of the first start. One whose
        // thread cannot start is tried again at the next start.
        std::thread server;
        std::string why;
        d.serverStarted = cocos2d::startThread(&server, &why, debuggerServerThread, jsb_debugger_address(), port);
        if (d.serverStarted)
            server.detach();
        else
            cocos2d::log("Debugger: cannot serve port %u: its thread cannot start (%s)", port, why.c_str());
    }
    if (Scheduler* scheduler = Director::getInstance()->getScheduler()) {
        scheduler->schedulePerFrame([](float dt) {
            ScriptingCore* sc = ScriptingCore::getInstance();
            if (sc->runLoop) sc->runLoop->update(dt);
        }, runLoop, 0, false);
    }
}

void ScriptingCore::debugProcessInput(const std::string& str) {
    if (!context || !debugGlobalObject) return;
    JSContext* cx = context;
    JS::RootedObject debugGlobal(cx, debugGlobalObject);
    JSAutoRealm ar(cx, debugGlobal);
    JS::RootedValue arg(cx);
    // Clients send UTF-8; bytes that are not are shown as U+FFFD, and a NUL is
    // a character like any other.
    size_t length = 0;
    JS::UniqueTwoByteChars chars(
        JS::LossyUTF8CharsToNewTwoByteCharsZ(cx, JS::UTF8Chars(str.data(), str.size()), &length, js::MallocArena).get());
    JSString* s = chars ? JS_NewUCStringCopyN(cx, chars.get(), length) : nullptr;
    if (!s) {
        forgetPendingException(cx);
        return;
    }
    arg.setString(s);
    JS::RootedValue rval(cx);
    // A command runs the game's code (eval): one that runs away is stopped,
    // the client hears why, and the game goes on.
    double limit = jsb::ScriptWatchdog::instance().callTimeLimit();
    jsb::ScriptWatchdog::LimitedWatch watch(limit > 0 ? limit : jsb::kDebuggerCommandTimeLimit,
                                            "the debugger's command");
    bool ok = JS_CallFunctionName(cx, debugGlobal, "processInput", JS::HandleValueArray(arg), &rval);
    if (!ok) reportHandlerFailure(cx);
    // A stop holds until this call returns, so the debugger's script cannot
    // answer a command it stopped: the answer is made here, for the command
    // word the line began with (letters only, so nothing of the line but a
    // known shape reaches the reply).
    if (!ok && watch.stopped()) {
        size_t end = 0;
        while (end < str.size() && end < 32 && std::isalpha(static_cast<unsigned char>(str[end]))) ++end;
        std::string word = str.substr(0, end);
        std::string reply = "{" + (word.empty() ? std::string() : "\"cmd\":\"" + word + "\",") +
                            "\"error\":\"terminated\",\"reason\":\"the command ran longer than " +
                            jsb_format("%g", limit > 0 ? limit : jsb::kDebuggerCommandTimeLimit) + " s\"}\n";
        queueDebuggerOutput(reply.data(), reply.size());
    }
}

void ScriptingCore::debugDrainInput() {
    if (!context || !debugGlobalObject) return;
    drainDebuggerInput();
}
