#include "jsb_websocket.h"

#include <cstring>
#include <unordered_set>

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "jsb_net_util.h"

using namespace cocos2d::network;

namespace {

const JSClass s_wsClass = {"WebSocket", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr};

// Slot 0 of a socket object whose engine socket has ended: its last state
// (CLOSED), which readyState keeps answering, as on the web.
constexpr uint32_t kEndedStateSlot = 0;

std::unordered_set<JSB_WebSocketDelegate*>& liveDelegates() {
    static auto* set = new std::unordered_set<JSB_WebSocketDelegate*>;  // never destroyed: objects die during exit too
    return *set;
}

// The script object paired with the socket, when there is one.
bool pairedObject(WebSocket* ws, JS::MutableHandleObject out) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!sc->isRunning()) return false;
    JSProxyRecord* rec = find_proxy_by_native(ws);
    if (!rec || !rec->jsObject) return false;
    out.set(rec->jsObject);
    return true;
}

// The engine socket of a script object of this class, or null.
WebSocket* socketOf(JSObject* obj) {
    if (!obj || JS::GetClass(obj) != &s_wsClass) return nullptr;
    JSProxyRecord* rec = find_proxy_by_js(obj);
    return rec ? static_cast<WebSocket*>(rec->native) : nullptr;
}

} // namespace

// --------------------------------------------------------------- delegate

JSB_WebSocketDelegate::JSB_WebSocketDelegate() { liveDelegates().insert(this); }

JSB_WebSocketDelegate::~JSB_WebSocketDelegate() { liveDelegates().erase(this); }

size_t JSB_WebSocketDelegate::liveCount() { return liveDelegates().size(); }

void JSB_WebSocketDelegate::closeAllForTeardown() {
    for (JSB_WebSocketDelegate* d : liveDelegates())
        if (d->_socket) d->_socket->close();
}

bool JSB_WebSocketDelegate::dispatch(WebSocket* ws, const char* handler, JS::HandleObject event) {
    JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
    JS::RootedObject obj(cx);
    if (!pairedObject(ws, &obj)) return false;
    callHandler(cx, obj, handler, event);
    return true;
}

void JSB_WebSocketDelegate::callHandler(JSContext* cx, JS::HandleObject obj, const char* handler, JS::HandleObject event) {
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    JS::RootedValue arg(cx, JS::ObjectValue(*event));
    JS::RootedValue rval(cx);
    if (!ScriptingCore::getInstance()->callFunctionByName(owner, handler, JS::HandleValueArray(arg), &rval))
        jsb_net_report_failed_call(cx);
}

namespace {

JSObject* makeEvent(JSContext* cx, const char* type) {
    JS::RootedObject event(cx, JS_NewPlainObject(cx));
    if (!event) return nullptr;
    JS::RootedValue t(cx, JS::StringValue(JS_NewStringCopyZ(cx, type)));
    if (!JS_DefineProperty(cx, event, "type", t, JSPROP_ENUMERATE)) return nullptr;
    return event;
}

// Runs fn(cx) in the global's realm when the socket is still paired.
template <class F>
void withScript(WebSocket* ws, F fn) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->getGlobalContext();
    if (!cx || !sc->getGlobalObject()) return;
    JS::RootedObject obj(cx);
    if (!pairedObject(ws, &obj)) return;
    JS::RootedObject global(cx, sc->getGlobalObject());
    JSAutoRealm ar(cx, global);
    fn(cx);
}

} // namespace

void JSB_WebSocketDelegate::onOpen(WebSocket* ws) {
    withScript(ws, [&](JSContext* cx) {
        JS::RootedObject event(cx, makeEvent(cx, "open"));
        if (event) dispatch(ws, "onopen", event);
        jsb_net_report_failed_call(cx);
    });
}

void JSB_WebSocketDelegate::onMessage(WebSocket* ws, const WebSocket::Data& data) {
    withScript(ws, [&](JSContext* cx) {
        JS::RootedObject event(cx, makeEvent(cx, "message"));
        if (!event) return jsb_net_report_failed_call(cx);
        JS::RootedValue payload(cx);
        size_t len = data.len > 0 ? static_cast<size_t>(data.len) : 0;
        if (data.isBinary) {
            JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, len));
            if (!buffer) return jsb_net_report_failed_call(cx);
            if (len) {
                JS::AutoCheckCannotGC nogc;
                bool shared = false;
                memcpy(JS::GetArrayBufferData(buffer, &shared, nogc), data.bytes, len);
            }
            payload.setObject(*buffer);
        } else {
            // Text ends at its first NUL; bytes that are not UTF-8 give null.
            size_t textLen = data.bytes ? strnlen(data.bytes, len) : 0;
            if (!jsb_net_utf8_to_value(cx, data.bytes, textLen, &payload)) payload.setNull();
        }
        if (!JS_DefineProperty(cx, event, "data", payload, JSPROP_ENUMERATE)) return jsb_net_report_failed_call(cx);
        dispatch(ws, "onmessage", event);
    });
}

void JSB_WebSocketDelegate::onError(WebSocket* ws, const WebSocket::ErrorCode& error) {
    withScript(ws, [&](JSContext* cx) {
        JS::RootedObject event(cx, makeEvent(cx, "error"));
        if (event) dispatch(ws, "onerror", event);
        jsb_net_report_failed_call(cx);
    });
}

void JSB_WebSocketDelegate::onClose(WebSocket* ws) {
    withScript(ws, [&](JSContext* cx) {
        // onclose runs while the socket is still paired: it reads closed
        // there, and its close and send do nothing. Only then does the pair
        // go: the script object becomes an ordinary object, which still reads
        // as closed, and whose send and close throw.
        JS::RootedObject obj(cx);
        if (!pairedObject(ws, &obj)) return;
        JS::RootedObject event(cx, makeEvent(cx, "close"));
        if (event) callHandler(cx, obj, "onclose", event);
        jsb_net_report_failed_call(cx);
        // The handler may have torn its VM down (the pair is gone then).
        if (!pairedObject(ws, &obj)) return;
        JS::SetReservedSlot(obj, kEndedStateSlot, JS::Int32Value(int32_t(WebSocket::State::CLOSED)));
        JSProxyRecord* jsRec = find_proxy_by_js(obj);
        JSProxyRecord* natRec = find_proxy_by_native(ws);
        if (jsRec) js_remove_object_root(cx, &jsRec->jsObject);
        delete_proxy_pair(natRec, jsRec);
    });
    // Also when its VM is gone: the engine socket and this delegate end here.
    delete ws;
    delete this;
}

// ---------------------------------------------------------------- natives

namespace {

// script new WebSocket: (url: string[, protocols: string or array of string]) → WebSocket
bool js_cocos2dx_extension_WebSocket_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    std::string url;
    // The address and protocol names go to the library as C strings: one
    // with a NUL is refused rather than cut there.
    bool ok = jsb_net_value_to_utf8(cx, args[0], &url) && jsb_net_is_c_string(url);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");

    // The protocol list is read before anything is made, so a failure leaves
    // nothing behind.
    std::vector<std::string> protocols;
    if (argc == 2) {
        if (args[1].isString()) {
            std::string p;
            ok = jsb_net_value_to_utf8(cx, args[1], &p) && jsb_net_is_c_string(p);
            JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
            protocols.push_back(p);
        } else if (args[1].isObject()) {
            JS::RootedObject list(cx, &args[1].toObject());
            bool isArray = false;
            ok = JS::IsArrayObject(cx, list, &isArray) && isArray;
            JSB_PRECONDITION2(ok, cx, false, "Object must be an array");
            uint32_t len = 0;
            ok = JS::GetArrayLength(cx, list, &len);
            JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
            for (uint32_t i = 0; i < len; ++i) {
                JS::RootedValue item(cx);
                std::string p;
                ok = JS_GetElement(cx, list, i, &item) && jsb_net_value_to_utf8(cx, item, &p) &&
                     jsb_net_is_c_string(p);
                JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
                protocols.push_back(p);
            }
        }
    }

    JS::RootedObject obj(cx, JS_NewObjectForConstructor(cx, &s_wsClass, args));
    if (!obj) return false;
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS::RootedValue empty(cx, JS::StringValue(JS_GetEmptyString(cx)));
    if (!JS_DefineProperty(cx, obj, "URL", args[0], attrs) || !JS_DefineProperty(cx, obj, "protocol", empty, attrs))
        return false;

    auto* ws = new WebSocket();
    auto* delegate = new JSB_WebSocketDelegate();
    delegate->setSocket(ws);
    // Paired before it starts: every event, even an immediate failure, finds
    // the script object.
    JSProxyRecord* rec = new_proxy_pair(ws, obj);
    js_add_object_root(cx, &rec->jsObject, "WebSocket");
    ws->init(*delegate, url, argc == 2 ? &protocols : nullptr);
    args.rval().setObject(*obj);
    return true;
}

// script WebSocket#send: (data: string or ArrayBuffer or typed array) → undefined
bool js_cocos2dx_extension_WebSocket_send(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    if (!args.computeThis(cx, &thisObj)) return false;
    // A closed socket (readyState 3: in its onerror and onclose) sends
    // nothing.
    WebSocket* ws = socketOf(thisObj);
    JSB_PRECONDITION2(ws, cx, false, "Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    JS::HandleValue data = args[0];
    if (data.isString()) {
        std::string text;
        if (!jsb_net_value_to_utf8(cx, data, &text)) return false;
        ws->send(text);
        args.rval().setUndefined();
        return true;
    }
    if (data.isObject()) {
        JSObject* obj = &data.toObject();
        std::vector<unsigned char> bytes;
        bool binary = false;
        {
            JS::AutoCheckCannotGC nogc;
            bool shared = false;
            if (JS::IsArrayBufferObject(obj)) {
                binary = true;
                size_t len = JS::GetArrayBufferByteLength(obj);
                uint8_t* p = JS::GetArrayBufferData(obj, &shared, nogc);
                if (p && len) bytes.assign(p, p + len);
            } else if (JS_IsArrayBufferViewObject(obj)) {
                binary = true;
                size_t len = JS_GetArrayBufferViewByteLength(obj);
                auto* p = static_cast<uint8_t*>(JS_GetArrayBufferViewData(obj, &shared, nogc));
                if (p && len) bytes.assign(p, p + len);
            }
        }
        if (binary && !bytes.empty()) {
            ws->send(bytes.data(), static_cast<unsigned int>(bytes.size()));
            args.rval().setUndefined();
            return true;
        }
    }
    JS_ReportErrorUTF8(cx, "data type to be sent is unsupported.");
    return false;
}

// script WebSocket#close: () → undefined
bool js_cocos2dx_extension_WebSocket_close(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    if (!args.computeThis(cx, &thisObj)) return false;
    // Closing a closed socket does nothing.
    WebSocket* ws = socketOf(thisObj);
    JSB_PRECONDITION2(ws, cx, false, "Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    ws->close();
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_extension_WebSocket_get_readyState(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* self = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
    WebSocket* ws = socketOf(self);
    if (!ws && self && JS::GetClass(self) == &s_wsClass) {
        JS::Value ended = JS::GetReservedSlot(self, kEndedStateSlot);
        if (ended.isInt32()) {
            args.rval().set(ended);
            return true;
        }
    }
    JSB_PRECONDITION2(ws, cx, false, "Invalid Native Object");
    args.rval().setInt32(static_cast<int32_t>(ws->getReadyState()));
    return true;
}

bool js_cocos2dx_extension_WebSocket_set_readyState(JSContext* cx, unsigned argc, JS::Value* vp) {
    // No setter in effect: writing readyState changes nothing.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    return true;
}

const unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

const JSPropertySpec s_properties[] = {
    JS_PSGS("readyState", js_cocos2dx_extension_WebSocket_get_readyState,
            js_cocos2dx_extension_WebSocket_set_readyState, kAttrs),
    JS_PS_END};

const JSFunctionSpec s_methods[] = {
    JS_FN("send", js_cocos2dx_extension_WebSocket_send, 1, kAttrs),
    JS_FN("close", js_cocos2dx_extension_WebSocket_close, 0, kAttrs),
    JS_FS_END};

} // namespace

void register_websocket_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, JS_InitClass(cx, global, nullptr, &s_wsClass,
                                            js_cocos2dx_extension_WebSocket_constructor, 0, s_properties, s_methods,
                                            nullptr, nullptr));
    if (!proto) {
        jsb_report_pending_exception(cx);
        return;
    }
    JS::RootedObject ctor(cx, JS_GetConstructor(cx, proto));
    if (!ctor) {
        jsb_report_pending_exception(cx);
        return;
    }
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineProperty(cx, ctor, "CONNECTING", int32_t(WebSocket::State::CONNECTING), attrs);
    JS_DefineProperty(cx, ctor, "OPEN", int32_t(WebSocket::State::OPEN), attrs);
    JS_DefineProperty(cx, ctor, "CLOSING", int32_t(WebSocket::State::CLOSING), attrs);
    JS_DefineProperty(cx, ctor, "CLOSED", int32_t(WebSocket::State::CLOSED), attrs);
    ScriptingCore::getInstance()->addTeardownHook("WebSocket", [] { JSB_WebSocketDelegate::closeAllForTeardown(); });
}
