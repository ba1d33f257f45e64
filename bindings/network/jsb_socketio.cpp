/*
 * Exposes the engine's Socket.IO client to script as the class SocketIO, whose objects come only
 * from SocketIO.connect and are paired with their native SIOClient through a proxy record. Each
 * client gets a JSB_SocketIODelegate that maps event names to JSB_SIOEvent records, each holding a
 * rooted script callback. The engine's connect, message, error and close notifications run those
 * callbacks with the client's script object as this. On close, the delegate copies the client's
 * tag into the object's slot 1 and deletes itself, so tag keeps answering while the other methods
 * refuse the object. At VM teardown every delegate is orphaned and its callbacks dropped, its
 * clients are disconnected and the prototype is unrooted.
 */
#include "jsb_socketio.h"

#include <cstring>
#include <unordered_set>

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "jsb_net_util.h"
#include "js_watchdog.h"

using namespace cocos2d::network;

namespace {

// Slot 0 holds the last callback passed to on(), whatever its event name; slot 1 (kEndedTagSlot)
// holds the tag of an ended client.
const JSClass s_sioClass = {"SocketIO", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr};

// Slot 1 of a client object whose client has closed: the tag it had, which
// the object keeps answering once the engine's client is gone.
constexpr uint32_t kEndedTagSlot = 1;

// The tag an ended client object keeps, or null (a live client, or another
// object).
JSString* endedTagOf(JSObject* obj) {
    if (!obj || JS::GetClass(obj) != &s_sioClass) return nullptr;
    JS::Value v = JS::GetReservedSlot(obj, kEndedTagSlot);
    return v.isString() ? v.toString() : nullptr;
}

// The prototype of client objects (rooted; dropped at teardown).
JS::Heap<JSObject*> s_proto;

// Each delegate's constructor adds it here and its destructor removes it; dropAllForTeardown walks
// this set to orphan every delegate still alive.
std::unordered_set<JSB_SocketIODelegate*>& liveDelegates() {
    static auto* set = new std::unordered_set<JSB_SocketIODelegate*>;  // never destroyed: objects die during exit too
    return *set;
}

// The native client of obj, or null unless obj is of the SocketIO class and has a proxy record.
// The natives use this to tell a usable object from any other.
SIOClient* clientOf(JSObject* obj) {
    if (!obj || JS::GetClass(obj) != &s_sioClass) return nullptr;
    JSProxyRecord* rec = find_proxy_by_js(obj);
    return rec ? static_cast<SIOClient*>(rec->native) : nullptr;
}

} // namespace

// ------------------------------------------------------------ JSB_SIOEvent

JSB_SIOEvent::JSB_SIOEvent() : _jsCallback(JS::UndefinedValue()) {}

// A callback still rooted in the current VM is unrooted through drop(). Otherwise the value is
// cleared through unsafeGet(), which skips the Heap wrapper's barriers so the torn-down runtime is
// not touched.
JSB_SIOEvent::~JSB_SIOEvent() {
    if (_rooted && _generation == js_roots_generation())
        drop();
    else
        *_jsCallback.unsafeGet() = JS::UndefinedValue(); // its VM is gone
}

// Replacing a callback unroots the old one first, so one event never holds two roots. The
// generation recorded here tells drop() and the destructor whether this VM still exists. _rooted
// keeps whether rooting succeeded, so a failed root is never removed.
void JSB_SIOEvent::setCallback(JSContext* cx, JS::HandleValue callback) {
    drop();
    _jsCallback = callback;
    _generation = js_roots_generation();
    _rooted = js_add_value_root(cx, &_jsCallback, "JSB_SIOEvent_callback_func");
}

// Only the VM that rooted the value unroots it, and _rooted is cleared either way, so a second
// drop() (teardown, then the destructor) removes nothing twice.
void JSB_SIOEvent::drop() {
    if (_rooted) {
        if (_generation == js_roots_generation()) js_remove_value_root(js_roots_context(), &_jsCallback);
        _rooted = false;
    }
    if (_generation == js_roots_generation())
        _jsCallback = JS::UndefinedValue();
    else
        *_jsCallback.unsafeGet() = JS::UndefinedValue();
}

// ---------------------------------------------------- JSB_SocketIODelegate

JSB_SocketIODelegate::JSB_SocketIODelegate() {
    // Every delegate starts with a "default" entry whose callback is undefined, so dispatching it
    // does nothing until on("default", f) sets one.
    liveDelegates().insert(this);
    _eventRegistry["default"] = new JSB_SIOEvent();
}

JSB_SocketIODelegate::~JSB_SocketIODelegate() {
    liveDelegates().erase(this);
    for (auto& kv : _eventRegistry) kv.second->release();
}

size_t JSB_SocketIODelegate::liveCount() { return liveDelegates().size(); }

void JSB_SocketIODelegate::dropAllForTeardown() {
    for (JSB_SocketIODelegate* d : liveDelegates()) {
        d->_orphan = true;
        for (auto& kv : d->_eventRegistry) kv.second->drop();
    }
    // Their clients go too; each close later ends its delegate.
    for (SIOClient* c : SocketIO::activeClients())
        if (dynamic_cast<JSB_SocketIODelegate*>(c->getDelegate())) c->disconnect();
    if (s_proto) {
        js_remove_object_root(js_roots_context(), &s_proto);
        s_proto = nullptr;
    }
}

// An event name seen for the first time gets a new record; a known one has its callback replaced,
// so a second on() for the same name overrides the first rather than adding to it.
void JSB_SocketIODelegate::setEventHandler(JSContext* cx, const std::string& eventName, JS::HandleValue handler) {
    auto it = _eventRegistry.find(eventName);
    JSB_SIOEvent* ev;
    if (it == _eventRegistry.end()) {
        ev = new JSB_SIOEvent();
        _eventRegistry[eventName] = ev;
    } else {
        ev = it->second;
    }
    ev->setCallback(cx, handler);
}

// Connect carries no data, so its handler receives null.
void JSB_SocketIODelegate::onConnect(SIOClient* client) { dispatchToScript(client, "connect", std::string()); }

void JSB_SocketIODelegate::onMessage(SIOClient* client, const std::string& data) {
    dispatchToScript(client, "message", data);
}

// The delegate deletes itself on close. The script handler runs first, then the tag is copied
// while delegate and client are still readable; nothing may touch this after the delete.
void JSB_SocketIODelegate::onClose(SIOClient* client) {
    dispatchToScript(client, "disconnect", std::string());
    keepTagOfClosed(client);
    delete this;
}

// Skipped when orphaned, when the scripting core has stopped, or when the client has no script
// object. Example: a client tagged "room" leaves "room" in slot 1, and the tag getter answers
// "room" after the native is gone.
void JSB_SocketIODelegate::keepTagOfClosed(SIOClient* client) {
    if (_orphan) return;
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!sc->isRunning()) return;
    JSProxyRecord* rec = find_proxy_by_native(client);
    if (!rec || !rec->jsObject) return;
    JSContext* cx = sc->getGlobalContext();
    JS::RootedObject global(cx, sc->getGlobalObject());
    JSAutoRealm ar(cx, global);
    JS::RootedObject obj(cx, rec->jsObject);
    const char* tag = client->getTag();
    JS::RootedValue v(cx);
    // A tag that can't be converted leaves the empty string instead, so slot 1 still holds a
    // string and the object still counts as ended.
    if (!jsb_net_utf8_to_value(cx, tag, strlen(tag), &v) || !v.isString()) {
        JS_ClearPendingException(cx);
        v.setString(JS_GetEmptyString(cx));
    }
    JS::SetReservedSlot(obj, kEndedTagSlot, v);
}

void JSB_SocketIODelegate::onError(SIOClient* client, const std::string& data) {
    dispatchToScript(client, "error", data);
}

// Runs the handler registered for eventName with the client's script object as this and one
// argument. An event with no record, or whose callback is undefined (for example after
// on("message", undefined)), is dropped silently.
void JSB_SocketIODelegate::dispatchToScript(SIOClient* client, const std::string& eventName, const std::string& data) {
    if (_orphan) return;
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!sc->isRunning()) return;
    JSProxyRecord* rec = find_proxy_by_native(client);
    if (!rec || !rec->jsObject) return;
    auto it = _eventRegistry.find(eventName);
    if (it == _eventRegistry.end()) return;
    JSContext* cx = sc->getGlobalContext();
    JS::RootedObject global(cx, sc->getGlobalObject());
    JSAutoRealm ar(cx, global);
    JS::RootedValue handler(cx, it->second->getCallback());
    if (handler.isUndefined()) return;
    JS::RootedObject thisObj(cx, rec->jsObject);
    // Keep the record alive across the call: the handler may drop events.
    it->second->retain();
    JS::RootedValue arg(cx);
    // Empty data and data that fails conversion both reach the handler as null; onMessage with
    // "hi" passes the string "hi".
    if (data.empty() || !jsb_net_utf8_to_value(cx, data.data(), data.size(), &arg)) arg.setNull();
    JS::RootedValue rval(cx);
    // A throwing handler is reported here, not propagated: the engine's notification has no script
    // caller to take the error.
    if (!jsb::call_script(cx, thisObj, handler, JS::HandleValueArray(arg), &rval)) jsb_net_report_failed_call(cx);
    it->second->release();
}

// ---------------------------------------------------------------- natives

namespace {

// Script can't construct SocketIO directly; every object comes from connect, which pairs it with a
// native client.
bool js_cocos2dx_SocketIO_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS_ReportErrorUTF8(cx, "SocketIO isn't meant to be instantiated, use SocketIO.connect() instead");
    return false;
}

// script SocketIO.connect: (url: string[, options: object]) → SocketIO or null
bool js_cocos2dx_SocketIO_connect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.connect: Wrong number of arguments");
        return false;
    }
    std::string url;
    // The address is refused rather than cut at a NUL.
    bool ok = jsb_net_value_to_utf8(cx, args[0], &url) && jsb_net_is_c_string(url);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");

    // A fresh delegate is offered on each call; SocketIO::connect may return a client made before,
    // which keeps its own delegate.
    auto* delegate = new JSB_SocketIODelegate();
    SIOClient* client = SocketIO::connect(*delegate, url);
    // A failed connect gives script null rather than an exception, and the unused delegate is
    // deleted.
    if (!client) {
        delete delegate;
        args.rval().setNull();
        return true;
    }
    // A client made earlier keeps the delegate it was made with.
    if (client->getDelegate() != delegate) delete delegate;

    // A client that already has a script object gets that same object back, so two connect calls
    // reaching one client share one object and one set of handlers.
    if (JSProxyRecord* rec = find_proxy_by_native(client)) {
        args.rval().setObject(*rec->jsObject);
        return true;
    }
    JS::RootedObject proto(cx, s_proto);
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, &s_sioClass, proto));
    if (!obj) return false;
    // The object is rooted through the record's field, so the collector keeps it while that root
    // stands, even when script holds no reference to it.
    JSProxyRecord* rec = new_proxy_pair(client, obj);
    js_add_object_root(cx, &rec->jsObject, "SocketIO");
    args.rval().setObject(*obj);
    return true;
}

// script SocketIO.close: () → null
bool js_cocos2dx_SocketIO_close(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.close: Wrong number of arguments");
        return false;
    }
    args.rval().setNull();
    return true;
}

// Every instance method starts here. A this that isn't a SocketIO object with a live client fails
// with "Invalid Native Object", and that includes an object whose client has ended.
#define SIO_THIS()                                                    \
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                 \
    JS::RootedObject thisObj(cx);                                     \
    if (!args.computeThis(cx, &thisObj)) return false;                \
    SIOClient* client = clientOf(thisObj);                            \
    JSB_PRECONDITION2(client, cx, false, "Invalid Native Object")

// After the arguments are converted (which runs script) the client is looked
// up again: that script may have ended it.
#define SIO_CLIENT_AGAIN()                                            \
    client = clientOf(thisObj);                                       \
    JSB_PRECONDITION2(client, cx, false, "Invalid Native Object")

// script SocketIO#disconnect: () → null
bool js_cocos2dx_SocketIO_disconnect(JSContext* cx, unsigned argc, JS::Value* vp) {
    SIO_THIS();
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.disconnect: Wrong number of arguments");
        return false;
    }
    client->disconnect();
    args.rval().setNull();
    return true;
}

// script SocketIO#send: (message: string) → undefined
bool js_cocos2dx_SocketIO_send(JSContext* cx, unsigned argc, JS::Value* vp) {
    SIO_THIS();
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "Wrong number of arguments");
        return false;
    }
    std::string text;
    bool ok = jsb_net_value_to_utf8(cx, args[0], &text);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    SIO_CLIENT_AGAIN();
    client->send(text);
    args.rval().setUndefined();
    return true;
}

// script SocketIO#emit: (eventName: string, payload: string) → undefined
bool js_cocos2dx_SocketIO_emit(JSContext* cx, unsigned argc, JS::Value* vp) {
    SIO_THIS();
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.emit: Wrong number of arguments");
        return false;
    }
    std::string name, payload;
    bool ok = jsb_net_value_to_utf8(cx, args[0], &name);
    ok = ok && jsb_net_value_to_utf8(cx, args[1], &payload);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    SIO_CLIENT_AGAIN();
    client->emit(name, payload);
    args.rval().setUndefined();
    return true;
}

// script SocketIO#on: (eventName: string, callback: function (data: string or null)) → SocketIO
bool js_cocos2dx_SocketIO_on(JSContext* cx, unsigned argc, JS::Value* vp) {
    SIO_THIS();
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.on: Wrong number of arguments");
        return false;
    }
    std::string name;
    bool ok = jsb_net_value_to_utf8(cx, args[0], &name);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    SIO_CLIENT_AGAIN();
    auto* delegate = dynamic_cast<JSB_SocketIODelegate*>(client->getDelegate());
    JSB_PRECONDITION2(delegate, cx, false, "Invalid Native Object");
    // The handler's type is not checked. Any value is stored, and an undefined one makes later
    // dispatches of that event do nothing.
    delegate->setEventHandler(cx, name, args[1]);
    // Slot 0 keeps the value just passed, so it stays reachable from the object; the delegate's
    // event record roots it separately.
    JS::SetReservedSlot(thisObj, 0, args[1]);
    // Returning this lets calls chain, as in sio.on("a", f).on("b", g).
    args.rval().setObject(*thisObj);
    return true;
}

// A live client answers its current tag, or null if the tag can't be converted. An ended object
// answers the tag kept in slot 1. Anything else is an error.
bool _js_get_SIOClient_tag(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* self = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
    SIOClient* client = clientOf(self);
    if (!client) {
        if (JSString* ended = endedTagOf(self)) {
            args.rval().setString(ended);
            return true;
        }
    }
    JSB_PRECONDITION2(client, cx, false, "Invalid Native Object");
    const char* tag = client->getTag();
    JS::RootedValue v(cx);
    if (!jsb_net_utf8_to_value(cx, tag, strlen(tag), &v)) v.setNull();
    args.rval().set(v);
    return true;
}

// Both live and ended objects accept a new tag.
bool _js_set_SIOClient_tag(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    SIOClient* client = clientOf(thisObj);
    JSB_PRECONDITION2(client || endedTagOf(thisObj), cx, false, "Invalid Native Object");
    std::string tag;
    if (!jsb_net_value_to_utf8(cx, args.get(0), &tag)) return false;
    // The client keeps its tag as a C string: one with a NUL is refused
    // rather than cut there.
    JSB_PRECONDITION2(jsb_net_is_c_string(tag), cx, false, "Error processing arguments");
    // The conversion ran script, which may have ended the client: a closed
    // client's object keeps the tag itself.
    client = clientOf(thisObj);
    // An ended object stores the new tag in slot 1, so a later get answers it.
    if (!client && endedTagOf(thisObj)) {
        JS::RootedValue v(cx);
        if (!jsb_net_utf8_to_value(cx, tag.data(), tag.size(), &v)) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
        JS::SetReservedSlot(thisObj, kEndedTagSlot, v);
        args.rval().setUndefined();
        return true;
    }
    JSB_PRECONDITION2(client, cx, false, "Invalid Native Object");
    client->setTag(tag.c_str());
    args.rval().setUndefined();
    return true;
}

// Enumerable and non-configurable: script can't delete these members or change their attributes.
const unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

const JSPropertySpec s_properties[] = {JS_PSGS("tag", _js_get_SIOClient_tag, _js_set_SIOClient_tag, kAttrs),
                                       JS_PS_END};

const JSFunctionSpec s_methods[] = {
    JS_FN("send", js_cocos2dx_SocketIO_send, 1, kAttrs),
    JS_FN("emit", js_cocos2dx_SocketIO_emit, 2, kAttrs),
    JS_FN("disconnect", js_cocos2dx_SocketIO_disconnect, 0, kAttrs),
    JS_FN("on", js_cocos2dx_SocketIO_on, 2, kAttrs),
    JS_FS_END};

const JSFunctionSpec s_staticMethods[] = {
    JS_FN("connect", js_cocos2dx_SocketIO_connect, 1, kAttrs),
    JS_FN("close", js_cocos2dx_SocketIO_close, 0, kAttrs),
    JS_FS_END};

} // namespace

// On failure the pending exception is reported and the class is left without a rooted prototype or
// a teardown hook.
void register_socketio_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, JS_InitClass(cx, global, nullptr, &s_sioClass, js_cocos2dx_SocketIO_constructor, 0,
                                            s_properties, s_methods, nullptr, s_staticMethods));
    if (!proto) {
        jsb_report_pending_exception(cx);
        return;
    }
    // connect builds every object on this prototype; the teardown hook unroots it before the VM
    // goes.
    s_proto = proto;
    js_add_object_root(cx, &s_proto, "SocketIO prototype");
    ScriptingCore::getInstance()->addTeardownHook("SocketIO", [] { JSB_SocketIODelegate::dropAllForTeardown(); });
}
