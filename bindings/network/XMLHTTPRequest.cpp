#include "XMLHTTPRequest.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <unordered_set>

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "js_native_memory.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "jsb_glue.h"
#include "jsb_net_util.h"
#include "base/ccUTF8.h"
#include "js_watchdog.h"

using namespace cocos2d;
using namespace cocos2d::network;

namespace {

// Slot 0: the native (a private value; undefined on the prototype). Slot 1:
// onreadystatechange, kept by the object rather than rooted, so a callback
// that closes over its request does not keep it alive.
constexpr uint32_t kNativeSlot = 0;
constexpr uint32_t kCallbackSlot = 1;

void finalizeRequest(JS::GCContext*, JSObject* obj);

const JSClassOps s_xhrClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  finalizeRequest, nullptr, nullptr, nullptr};
const JSClass s_xhrClass = {"XMLHttpRequest", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
                            &s_xhrClassOps};

std::unordered_set<MinXmlHttpRequest*>& liveRequests() {
    static auto* set = new std::unordered_set<MinXmlHttpRequest*>;  // never destroyed: objects die during exit too
    return *set;
}

// The native of a script object of this class (null for other objects, the
// prototype and objects whose native is gone).
MinXmlHttpRequest* nativeOf(JSObject* obj) {
    if (!obj || JS::GetClass(obj) != &s_xhrClass) return nullptr;
    return JS::GetMaybePtrFromReservedSlot<MinXmlHttpRequest>(obj, kNativeSlot);
}

// On the main thread (foreground finalization), during a collection or the
// VM's end. An object being finalized is unpaired and has no exchange of the
// script's running; an older exchange still holds the native until its
// completion has been ignored.
void finalizeRequest(JS::GCContext*, JSObject* obj) {
    MinXmlHttpRequest* xhr = JS::GetMaybePtrFromReservedSlot<MinXmlHttpRequest>(obj, kNativeSlot);
    if (!xhr) return;
    JS::SetReservedSlot(obj, kNativeSlot, JS::UndefinedValue());
    xhr->scriptObjectFinalized(obj);
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

bool hasLineBreak(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// Header text as the script sees it: UTF-8 when the bytes are UTF-8, else
// each byte one Latin-1 character, as browsers read header bytes.
std::string headerText(const std::string& bytes) {
    if (cocos2d::StringUtils::isValidUTF8(bytes.data(), bytes.size())) return bytes;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

bool sameFieldName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// What the allocator gives out for a block of `bytes`: the bytes and its
// header, rounded up to its 16-byte steps.
size_t block(size_t bytes) { return bytes ? (bytes + 8 + 15) / 16 * 16 : 0; }

size_t heldBy(const std::string& s) { return s.capacity() > 15 ? block(s.capacity() + 1) : 0; }

template <class T>
size_t heldBy(const std::vector<T>& v) {
    return block(v.capacity() * sizeof(T));
}

// A map's buckets, and each entry's node (its value, link and hash) with
// the strings it owns.
template <class Map, class Owned>
size_t heldBy(const Map& map, Owned owned) {
    size_t n = map.bucket_count() > 1 ? block(map.bucket_count() * sizeof(void*)) : 0;
    for (const auto& kv : map) n += block(sizeof(kv) + 2 * sizeof(void*)) + owned(kv);
    return n;
}

size_t heldBy(const HttpRequest* request) {
    if (!request) return 0;
    size_t n = block(sizeof(HttpRequest)) + block(strlen(request->getUrl()) + 1) +
               block(request->getRequestDataSize()) + block(strlen(request->getTag()) + 1);
    n += block(request->getHeaders().capacity() * sizeof(std::string));
    for (const std::string& line : request->getHeaders()) n += heldBy(line);
    return n;
}

} // namespace

// ---------------------------------------------------------------- native

MinXmlHttpRequest::MinXmlHttpRequest(JSContext* cx)
    : _cx(cx), _httpRequest(new HttpRequest()), _generation(js_roots_generation()) {
    liveRequests().insert(this);
}

// Runs from the finalizer of the script object too (the collector, or the
// VM's end): nothing here may touch the script engine. The object is never
// paired by then (a pair would have kept it alive).
MinXmlHttpRequest::~MinXmlHttpRequest() {
    liveRequests().erase(this);
    if (_httpRequest) _httpRequest->release();
    if (_sentRequest) _sentRequest->release();
}

size_t MinXmlHttpRequest::liveCount() { return liveRequests().size(); }

void MinXmlHttpRequest::dropScriptValuesOfAll() {
    // Cancelling lets go of the request's hold on its native, which may end
    // it: each is held while it is orphaned.
    std::vector<MinXmlHttpRequest*> all(liveRequests().begin(), liveRequests().end());
    for (MinXmlHttpRequest* r : all) r->retain();
    for (MinXmlHttpRequest* r : all) r->orphan();
    for (MinXmlHttpRequest* r : all) r->release();
}

void MinXmlHttpRequest::orphan() {
    // The host drops every pair itself; the old game's exchanges end here.
    _generation = 0; // matches no VM from now on
    cancelFlight();
}

void MinXmlHttpRequest::cancelFlight() {
    HttpRequest* sent = _sentRequest;
    if (!sent) return;
    _sentRequest = nullptr;
    HttpClient::getInstance()->cancel(sent);
    sent->release();
}

void MinXmlHttpRequest::scriptObjectFinalized(JSObject* obj) {
    // Told in an earlier VM: that VM's count went with it.
    if (_toldBytes && _generation == js_roots_generation()) jsb::untell_native_memory(obj, _toldBytes);
    _toldBytes = 0;
    release();
}

size_t MinXmlHttpRequest::heldBytes() const {
    size_t n = block(sizeof(*this)) + heldBy(_url) + heldBy(_meth) + heldBy(_statusText) + heldBy(_data);
    n += heldBy(_httpHeader);
    for (const auto& kv : _httpHeader) n += heldBy(kv.first) + heldBy(kv.second);
    n += heldBy(_httpHeaderIndex, [](const std::pair<const std::string, size_t>& kv) { return heldBy(kv.first); });
    auto pair = [](const std::pair<const std::string, std::string>& kv) { return heldBy(kv.first) + heldBy(kv.second); };
    n += heldBy(_requestHeader, pair) + heldBy(_nextRequestHeader, pair);
    // The request it will send, and the one under way (the client holds the
    // rest of an exchange in flight only until it ends).
    return n + heldBy(_httpRequest) + heldBy(_sentRequest);
}

void MinXmlHttpRequest::tellMemory(JSObject* obj) {
    if (_generation != js_roots_generation()) return;
    size_t held = heldBytes();
    if (held > _toldBytes) {
        _toldBytes += jsb::tell_native_memory(obj, held - _toldBytes);
    } else if (held < _toldBytes) {
        jsb::untell_native_memory(obj, _toldBytes - held);
        _toldBytes = held;
    }
}

void MinXmlHttpRequest::tellMoreMemory(JSObject* obj, size_t bytes) {
    if (_generation != js_roots_generation()) return;
    _toldBytes += jsb::tell_native_memory(obj, bytes);
}

void MinXmlHttpRequest::endFlight() {
    // The caller holds this native (a native's KeepAlive, or the completion's
    // request): the cancellation's release does not end it.
    cancelFlight();
    // Unpairing removes the "XMLHttpRequest" root.
    if (_generation == js_roots_generation() && find_proxy_by_native(this))
        ScriptingCore::getInstance()->unbindNativeObject(this);
}

void MinXmlHttpRequest::clearResponse() {
    _status = 0;
    _statusText.clear();
    // Their memory goes too, not only what they held.
    std::vector<std::pair<std::string, std::string>>().swap(_httpHeader);
    std::unordered_map<std::string, size_t>().swap(_httpHeaderIndex);
    std::vector<char>().swap(_data);
    _hasData = false;
    _errorFlag = false;
}

bool MinXmlHttpRequest::open(JSContext* cx, const JS::CallArgs& args) {
    std::string method, url;
    if (!jsb_net_value_to_utf8(cx, args[0], &method) || !jsb_net_value_to_utf8(cx, args[1], &url)) return false;
    // The client takes the address as a C string: one with a NUL would be
    // cut, and another address fetched.
    if (!jsb_net_is_c_string(url) || !jsb_net_is_c_string(method)) {
        JS_ReportErrorUTF8(cx, "Error processing arguments");
        return false;
    }
    _isAsync = args.length() > 2 ? JS::ToBoolean(args[2]) : true;
    _url = url;
    _meth = method;
    if (_url.size() > 5 && endsWith(_url, ".json")) _responseType = ResponseType::JSON;

    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    if (method == "get" || method == "GET")
        type = HttpRequest::Type::GET;
    else if (method == "post" || method == "POST")
        type = HttpRequest::Type::POST;
    else if (method == "put" || method == "PUT")
        type = HttpRequest::Type::PUT;
    else if (method == "delete" || method == "DELETE")
        type = HttpRequest::Type::DELETE;
    // Every open starts a new exchange with a request of its own (the one of
    // an earlier send belongs to the client; one never sent carries the old
    // method and address). A running exchange is dropped silently, and
    // nothing the last one received or was given is seen by the new one.
    auto* request = new HttpRequest();
    request->setRequestType(type);
    // Of the other methods, the client sends a HEAD.
    if (method == "head" || method == "HEAD") request->setMethodName("HEAD");
    request->setUrl(_url);
    if (_httpRequest) _httpRequest->release();
    _httpRequest = request;
    endFlight();
    clearResponse();
    // The headers set since the last exchange went (or since this object
    // was made) are this exchange's; those of an exchange opened and never
    // sent go with it.
    _requestHeader.clear();
    _requestHeader.swap(_nextRequestHeader);

    _readyState = 1;
    _isAborted = false;
    ++_exchange;
    return true;
}

void MinXmlHttpRequest::abort() {
    _isAborted = true;
    _readyState = 0;
    ++_exchange;
    endFlight();
}

bool MinXmlHttpRequest::send(JSContext* cx, JS::HandleObject self, const JS::CallArgs& args) {
    // The body is converted before anything of the request is looked at:
    // its conversion may run script that opens, sends or aborts this very
    // object.
    std::string body;
    if (args.length() == 1) {
        JS::RootedString str(cx, JS::ToString(cx, args[0]));
        if (!str) return false;
        JS::RootedValue v(cx, JS::StringValue(str));
        if (!jsb_net_value_to_utf8(cx, v, &body)) return false;
    }
    // The request went to the client with an earlier send (possibly one made
    // from inside the conversion above), or an abort came after the open: an
    // object sends once per open.
    if (!_httpRequest || _readyState != 1) {
        JS_ReportErrorUTF8(cx, "invalid call: %s", "MinXmlHttpRequest::send");
        return false;
    }
    _httpHeader.clear();
    _httpHeaderIndex.clear();
    _errorFlag = false;
    if (!body.empty() && (_meth == "post" || _meth == "POST" || _meth == "put" || _meth == "PUT"))
        _httpRequest->setRequestData(body.data(), body.size());

    if (!_requestHeader.empty()) {
        std::vector<std::string> lines;
        for (auto& kv : _requestHeader) lines.push_back(kv.first + ": " + kv.second);
        _httpRequest->setHeaders(lines);
        _requestHeader.clear();
    }
    if (_timeoutMs > 0) {
        long ms = _timeoutMs >= 2147483647.0 ? 2147483647L : static_cast<long>(std::ceil(_timeoutMs));
        _httpRequest->setTimeoutMs(ms);
        _httpRequest->setConnectTimeoutMs(ms);
    }
    _httpRequest->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(_exchange)));
    _httpRequest->setResponseCallback(this, httpresponse_selector(MinXmlHttpRequest::handleResponse));
    // While the exchange runs the script object stays, even when no script
    // holds it, so that its callback arrives.
    if (!find_proxy_by_native(this)) {
        JSProxyRecord* rec = new_proxy_pair(this, self);
        js_add_object_root(cx, &rec->jsObject, "XMLHttpRequest");
    }
    // Our reference on the request now names the exchange in flight.
    HttpClient::getInstance()->sendImmediate(_httpRequest);
    _sentRequest = _httpRequest;
    _httpRequest = nullptr;
    return true;
}

void MinXmlHttpRequest::storeRequestHeader(const std::string& name, const std::string& value) {
    // An exchange opened and not yet sent takes the header; otherwise the
    // next one does.
    auto& headers = _readyState == 1 && _httpRequest ? _requestHeader : _nextRequestHeader;
    auto it = headers.find(name);
    if (it != headers.end())
        it->second += "," + value;
    else
        headers[name] = value;
}

std::string MinXmlHttpRequest::getAllResponseHeaders() const {
    std::string out;
    for (auto& kv : _httpHeader) out += kv.first + ": " + kv.second + "\n";
    return out;
}

bool MinXmlHttpRequest::findResponseHeader(const std::string& name, std::string* value) const {
    bool found = false;
    for (auto& kv : _httpHeader) {
        if (kv.first != name) continue;
        // Only Set-Cookie is kept as several fields: its values are read
        // one per line here (a comma may be part of a cookie's date).
        *value = found ? *value + "\n" + kv.second : kv.second;
        found = true;
    }
    return found;
}

void MinXmlHttpRequest::parseStatusLine(const std::string& line) {
    // Only the line's first token names the protocol: "HTTP/1.1 200 OK
    // HTTP/1.0 404 Fake" is a 200 whose reason phrase is the rest. The text
    // is the code, one blank and the reason's first word.
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size() && tokens.size() < 3) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    if (tokens.empty() || tokens[0].find("HTTP") == std::string::npos) return;
    std::string code = tokens.size() > 1 ? tokens[1] : std::string();
    std::string reason = tokens.size() > 2 ? tokens[2] : std::string();
    _statusText = headerText(code + " " + reason);
}

void MinXmlHttpRequest::parseHeaderLine(const std::string& line) {
    // A line without a colon names no header (the engine joins folded
    // continuation lines to their header, so none should come).
    size_t colon = line.find(':');
    if (colon == std::string::npos) return;
    std::string name = headerText(line.substr(0, colon));
    std::string value = headerText(line.substr(colon + 1));
    if (!value.empty() && value.back() == '\n') value.pop_back();
    // A field received more than once is one field whose values are joined
    // with a comma, as the HTTP rules say, under the name as first received;
    // Set-Cookie values cannot be joined that way and stay fields of their own.
    if (!sameFieldName(name, "Set-Cookie")) {
        std::string key = name;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto found = _httpHeaderIndex.find(key);
        if (found != _httpHeaderIndex.end()) {
            size_t text = value.find_first_not_of(" \t");
            _httpHeader[found->second].second += ", " + (text == std::string::npos ? std::string() : value.substr(text));
            return;
        }
        _httpHeaderIndex.emplace(std::move(key), _httpHeader.size());
    }
    _httpHeader.emplace_back(std::move(name), std::move(value));
}

void MinXmlHttpRequest::handleResponse(HttpClient* client, HttpResponse* response) {
    if (response->getHttpRequest() == _sentRequest) {
        // The exchange is over: nothing is left to cancel.
        _sentRequest->release();
        _sentRequest = nullptr;
    }
    uint32_t exchange = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(response->getHttpRequest()->getUserData()));
    if (_isAborted || exchange != _exchange) return;

    if (!response->isSucceed() && response->getResponseCode() == 0) {
        // A failure without any status (no connection, a time-out, a body
        // over the limit, a response cut short) still ends the exchange for
        // the script, as on the web: readyState 4 with status 0, the error
        // flag set, no body, one call of onreadystatechange.
        _errorFlag = true;
        _status = 0;
        _statusText.clear();
        _readyState = 4;
        std::vector<char>().swap(_data);
        _hasData = false;
        complete();
        return;
    }

    // The first line is the final response's status line; only it sets
    // statusText.
    const std::vector<char>* header = response->getResponseHeader();
    std::string text(header->begin(), header->end());
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (first)
            parseStatusLine(line);
        else
            parseHeaderLine(line);
        first = false;
        if (lf == std::string::npos) break;
        start = lf + 1;
    }

    _status = static_cast<int32_t>(response->getResponseCode());
    _readyState = 4;

    // The engine's buffer becomes ours: the body is not copied again.
    _data = std::move(*response->getResponseData());
    response->getResponseData()->clear();
    _hasData = true;

    complete();
}

void MinXmlHttpRequest::complete() {
    // Script hears of it only while this object is paired in a live VM.
    if (_generation != js_roots_generation()) return;
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSProxyRecord* rec = find_proxy_by_native(this);
    if (!sc->isRunning() || !rec || !rec->jsObject) return;
    JSContext* cx = sc->getGlobalContext();
    JS::RootedObject global(cx, sc->getGlobalObject());
    JSAutoRealm ar(cx, global);
    JS::RootedObject self(cx, rec->jsObject);
    // The response is the object's now.
    tellMemory(self);
    JS::RootedValue fval(cx, JS::GetReservedSlot(self, kCallbackSlot));
    // The exchange is over before the script hears of it: the callback may
    // open and send again, and the object is the script's alone once more.
    endFlight();
    if (!fval.isObject()) return;
    JS::RootedValue rval(cx);
    // The target stays alive during the call: the request retains it.
    if (!jsb::call_script(cx, JS::UndefinedHandleValue, fval, JS::HandleValueArray::empty(), &rval))
        jsb_net_report_failed_call(cx);
}

// --------------------------------------------------------------- natives

namespace {

// Each native holds a reference on the request for the length of the call
// (jsb::KeepAlive): a conversion inside the call runs script, which must not
// end the native under it.
#define XHR_METHOD_THIS(name)                                                        \
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                               \
    JS::RootedObject thisObj(cx);                                                   \
    if (!args.computeThis(cx, &thisObj)) return false;                              \
    MinXmlHttpRequest* xhr = nativeOf(thisObj);                                     \
    if (!xhr) {                                                                     \
        JS_ReportErrorUTF8(cx, "Invalid object call for function %s", name);        \
        return false;                                                               \
    }                                                                               \
    jsb::KeepAlive keepNative_;                                                     \
    keepNative_.keep(xhr)

#define XHR_ACCESSOR_THIS(kind, name)                                                \
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                               \
    MinXmlHttpRequest* xhr = args.thisv().isObject() ? nativeOf(&args.thisv().toObject()) : nullptr; \
    if (!xhr) {                                                                     \
        JS_ReportErrorUTF8(cx, "Invalid " kind " call for property %s", name);      \
        return false;                                                               \
    }                                                                               \
    jsb::KeepAlive keepNative_;                                                     \
    keepNative_.keep(xhr)

// script new XMLHttpRequest: () → XMLHttpRequest
bool js_XMLHttpRequest_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx, JS_NewObjectForConstructor(cx, &s_xhrClass, args));
    if (!obj) return false;
    // The object's reference: it goes with the object (finalizeRequest).
    auto* xhr = new MinXmlHttpRequest(cx);
    JS::SetReservedSlot(obj, kNativeSlot, JS::PrivateValue(xhr));
    xhr->tellMemory(obj);
    args.rval().setObject(*obj);
    return true;
}

// script XMLHttpRequest#open: (method: string, url: string[, async: boolean]) → undefined
bool js_XMLHttpRequest_open(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_METHOD_THIS("open");
    if (argc < 2) {
        JS_ReportErrorUTF8(cx, "invalid call: %s", "MinXmlHttpRequest::open");
        return false;
    }
    if (!xhr->open(cx, args)) return false;
    xhr->tellMemory(thisObj);
    args.rval().setUndefined();
    return true;
}

// script XMLHttpRequest#abort: () → undefined
bool js_XMLHttpRequest_abort(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_METHOD_THIS("abort");
    xhr->abort();
    xhr->tellMemory(thisObj);
    args.rval().setUndefined();
    return true;
}

// script XMLHttpRequest#send: ([body: string]) → undefined
bool js_XMLHttpRequest_send(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_METHOD_THIS("send");
    if (!xhr->send(cx, thisObj, args)) return false;
    xhr->tellMemory(thisObj);
    args.rval().setUndefined();
    return true;
}

// script XMLHttpRequest#setRequestHeader: (header: string, value: string) → undefined
bool js_XMLHttpRequest_setRequestHeader(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_METHOD_THIS("setRequestHeader");
    if (argc < 2) {
        JS_ReportErrorUTF8(cx, "invalid call: %s", "MinXmlHttpRequest::setRequestHeader");
        return false;
    }
    std::string name, value;
    if (!jsb_net_value_to_utf8(cx, args[0], &name) || !jsb_net_value_to_utf8(cx, args[1], &value)) return false;
    if (hasLineBreak(name) || hasLineBreak(value)) {
        JS_ReportErrorUTF8(cx, "MinXmlHttpRequest::setRequestHeader: CR, LF and NUL are not allowed in a header");
        return false;
    }
    xhr->storeRequestHeader(name, value);
    // Counting every header again per header would make n headers cost n
    // squared: this one's bytes are told, and the next whole count (open,
    // send, abort) sets the figure right.
    xhr->tellMoreMemory(thisObj, block(sizeof(std::pair<const std::string, std::string>) + 2 * sizeof(void*)) +
                                     block(name.size() + 1) + block(value.size() + 1));
    args.rval().setUndefined();
    return true;
}

// script XMLHttpRequest#getAllResponseHeaders: () → string
bool js_XMLHttpRequest_getAllResponseHeaders(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_METHOD_THIS("getAllResponseHeaders");
    std::string text = xhr->getAllResponseHeaders();
    JS::RootedValue v(cx);
    if (!jsb_net_utf8_to_value(cx, text.data(), text.size(), &v)) {
        JS_ReportErrorUTF8(cx, "Error trying to create JSString from data");
        return false;
    }
    args.rval().set(v);
    return true;
}

// script XMLHttpRequest#getResponseHeader: (header: string) → string or null
bool js_XMLHttpRequest_getResponseHeader(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_METHOD_THIS("getResponseHeader");
    if (!args.requireAtLeast(cx, "getResponseHeader", 1)) return false;
    JS::RootedString str(cx, JS::ToString(cx, args[0]));
    if (!str) return false;
    JS::RootedValue nameVal(cx, JS::StringValue(str));
    std::string name;
    if (!jsb_net_value_to_utf8(cx, nameVal, &name)) return false;
    std::string value;
    if (!xhr->findResponseHeader(name, &value)) {
        args.rval().setNull();
        return true;
    }
    JS::RootedValue v(cx);
    if (!jsb_net_utf8_to_value(cx, value.data(), value.size(), &v)) {
        JS_ReportErrorUTF8(cx, "Error trying to create JSString from data");
        return false;
    }
    args.rval().set(v);
    return true;
}

// script XMLHttpRequest#overrideMimeType: (mimeType: string) → undefined
bool js_XMLHttpRequest_overrideMimeType(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_METHOD_THIS("overrideMimeType");
    args.rval().setUndefined();
    return true;
}

// --- properties

bool js_XMLHttpRequest_get_onreadystatechange(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "onreadystatechange");
    JS::Value cb = JS::GetReservedSlot(&args.thisv().toObject(), kCallbackSlot);
    if (cb.isObject())
        args.rval().set(cb);
    else
        args.rval().setNull();
    return true;
}

bool js_XMLHttpRequest_set_onreadystatechange(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("setter", "onreadystatechange");
    JS::HandleValue v = args.get(0);
    JSObject* self = &args.thisv().toObject();
    if (v.isObject()) {
        JS::SetReservedSlot(self, kCallbackSlot, v);
    } else if (v.isUndefined()) {
        JS::SetReservedSlot(self, kCallbackSlot, JS::UndefinedValue());
    } else if (!v.isNull()) {
        JS_ReportErrorUTF8(cx, "Invalid value for property %s: a function, null or undefined expected",
                           "onreadystatechange");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

bool js_XMLHttpRequest_get_responseType(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "responseType");
    args.rval().setString(JS_GetEmptyString(cx));
    return true;
}

bool js_XMLHttpRequest_set_responseType(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("setter", "responseType");
    JS::HandleValue v = args.get(0);
    if (!v.isString()) {
        JS_ReportErrorUTF8(cx, "Invalid response type");
        return false;
    }
    std::string type;
    if (!jsb_net_value_to_utf8(cx, v, &type)) return false;
    if (type == "text")
        xhr->setResponseType(MinXmlHttpRequest::ResponseType::STRING);
    else if (type == "arraybuffer")
        xhr->setResponseType(MinXmlHttpRequest::ResponseType::ARRAY_BUFFER);
    else if (type == "json")
        xhr->setResponseType(MinXmlHttpRequest::ResponseType::JSON);
    args.rval().setUndefined();
    return true;
}

bool js_XMLHttpRequest_get_withCredentials(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "withCredentials");
    args.rval().setBoolean(xhr->withCredentials());
    return true;
}

bool js_XMLHttpRequest_set_withCredentials(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("setter", "withCredentials");
    JS::HandleValue v = args.get(0);
    if (!v.isNull()) xhr->setWithCredentials(JS::ToBoolean(v));
    args.rval().setUndefined();
    return true;
}

bool js_XMLHttpRequest_get_timeout(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "timeout");
    args.rval().setNumber(xhr->timeoutMs());
    return true;
}

bool js_XMLHttpRequest_set_timeout(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("setter", "timeout");
    double ms;
    if (!JS::ToNumber(cx, args.get(0), &ms)) return false;
    if (!std::isfinite(ms) || ms < 0) {
        JS_ReportErrorUTF8(cx, "Invalid value for property %s: milliseconds (0 or more) expected", "timeout");
        return false;
    }
    xhr->setTimeoutMs(std::floor(ms));
    args.rval().setUndefined();
    return true;
}

bool js_XMLHttpRequest_get_readyState(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "readyState");
    args.rval().setInt32(xhr->readyState());
    return true;
}

bool js_XMLHttpRequest_get_status(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "status");
    args.rval().setInt32(xhr->status());
    return true;
}

bool js_XMLHttpRequest_get_statusText(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "statusText");
    JS::RootedValue v(cx);
    if (!jsb_net_utf8_to_value(cx, xhr->statusText().data(), xhr->statusText().size(), &v)) {
        JS_ReportErrorUTF8(cx, "Error trying to create JSString from data");
        return false;
    }
    args.rval().set(v);
    return true;
}

// The body up to its first NUL as text ("" when there is none or it is not
// UTF-8).
bool responseTextValue(JSContext* cx, MinXmlHttpRequest* xhr, JS::MutableHandleValue out) {
    if (!xhr->hasData()) {
        out.setString(JS_GetEmptyString(cx));
        return true;
    }
    const char* bytes = xhr->data().data();
    const void* nul = xhr->dataSize() ? memchr(bytes, 0, xhr->dataSize()) : nullptr;
    size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : xhr->dataSize();
    if (!jsb_net_utf8_to_value(cx, bytes, len, out)) out.setString(JS_GetEmptyString(cx));
    return true;
}

bool js_XMLHttpRequest_get_responseText(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "responseText");
    return responseTextValue(cx, xhr, args.rval());
}

bool js_XMLHttpRequest_get_responseXML(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "responseXML");
    args.rval().setNull();
    return true;
}

bool js_XMLHttpRequest_get_response(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_ACCESSOR_THIS("getter", "response");
    MinXmlHttpRequest::ResponseType type = xhr->responseType();
    if (type == MinXmlHttpRequest::ResponseType::STRING) return responseTextValue(cx, xhr, args.rval());
    if (xhr->readyState() != 4 || xhr->errorFlag() || !xhr->hasData()) {
        args.rval().setNull();
        return true;
    }
    if (type == MinXmlHttpRequest::ResponseType::JSON) {
        JS::RootedValue text(cx);
        responseTextValue(cx, xhr, &text);
        JS::RootedString str(cx, text.toString());
        JS::RootedValue parsed(cx);
        if (JS_ParseJSON(cx, str, &parsed)) {
            args.rval().set(parsed);
        } else {
            JS_ClearPendingException(cx);
            args.rval().set(text);
        }
        return true;
    }
    if (type == MinXmlHttpRequest::ResponseType::ARRAY_BUFFER) {
        size_t len = xhr->dataSize();
        JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, len));
        if (!buffer) return false;
        if (len) {
            JS::AutoCheckCannotGC nogc;
            bool shared = false;
            uint8_t* dst = JS::GetArrayBufferData(buffer, &shared, nogc);
            memcpy(dst, xhr->data().data(), len);
        }
        args.rval().setObject(*buffer);
        return true;
    }
    args.rval().setNull();
    return true;
}

// XMLHttpRequest.maxResponseSize: the most body bytes (after decoding) an
// exchange keeps; a larger body fails the exchange like a network error.
const double kMaxSettableResponseSize = 2147483647.0;

bool js_XMLHttpRequest_get_maxResponseSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(static_cast<double>(HttpClient::getInstance()->getMaxResponseSize()));
    return true;
}

bool js_XMLHttpRequest_set_maxResponseSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double bytes;
    if (!JS::ToNumber(cx, args.get(0), &bytes)) return false;
    if (!(bytes >= 1 && bytes <= kMaxSettableResponseSize) || bytes != std::floor(bytes)) {
        JS_ReportErrorUTF8(cx, "Invalid value for property %s: a whole number of bytes from 1 to %.0f expected",
                           "maxResponseSize", kMaxSettableResponseSize);
        return false;
    }
    HttpClient::getInstance()->setMaxResponseSize(static_cast<uint64_t>(bytes));
    args.rval().setUndefined();
    return true;
}

bool js_XMLHttpRequest_readOnly(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Properties without a setter: writing them changes nothing.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    return true;
}

const unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

const JSPropertySpec s_properties[] = {
    JS_PSGS("onreadystatechange", js_XMLHttpRequest_get_onreadystatechange,
            js_XMLHttpRequest_set_onreadystatechange, kAttrs),
    JS_PSGS("responseType", js_XMLHttpRequest_get_responseType, js_XMLHttpRequest_set_responseType, kAttrs),
    JS_PSGS("withCredentials", js_XMLHttpRequest_get_withCredentials, js_XMLHttpRequest_set_withCredentials, kAttrs),
    JS_PSGS("timeout", js_XMLHttpRequest_get_timeout, js_XMLHttpRequest_set_timeout, kAttrs),
    JS_PSGS("readyState", js_XMLHttpRequest_get_readyState, js_XMLHttpRequest_readOnly, kAttrs),
    JS_PSGS("status", js_XMLHttpRequest_get_status, js_XMLHttpRequest_readOnly, kAttrs),
    JS_PSGS("statusText", js_XMLHttpRequest_get_statusText, js_XMLHttpRequest_readOnly, kAttrs),
    JS_PSGS("responseText", js_XMLHttpRequest_get_responseText, js_XMLHttpRequest_readOnly, kAttrs),
    JS_PSGS("responseXML", js_XMLHttpRequest_get_responseXML, js_XMLHttpRequest_readOnly, kAttrs),
    JS_PSGS("response", js_XMLHttpRequest_get_response, js_XMLHttpRequest_readOnly, kAttrs),
    JS_PS_END};

const JSPropertySpec s_staticProperties[] = {
    JS_PSGS("maxResponseSize", js_XMLHttpRequest_get_maxResponseSize, js_XMLHttpRequest_set_maxResponseSize,
            JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END};

const JSFunctionSpec s_methods[] = {
    JS_FN("open", js_XMLHttpRequest_open, 0, kAttrs),
    JS_FN("abort", js_XMLHttpRequest_abort, 0, kAttrs),
    JS_FN("send", js_XMLHttpRequest_send, 0, kAttrs),
    JS_FN("setRequestHeader", js_XMLHttpRequest_setRequestHeader, 0, kAttrs),
    JS_FN("getAllResponseHeaders", js_XMLHttpRequest_getAllResponseHeaders, 0, kAttrs),
    JS_FN("getResponseHeader", js_XMLHttpRequest_getResponseHeader, 0, kAttrs),
    JS_FN("overrideMimeType", js_XMLHttpRequest_overrideMimeType, 0, kAttrs),
    JS_FS_END};

} // namespace

void register_xmlhttprequest_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject proto(cx, JS_InitClass(cx, global, nullptr, &s_xhrClass, js_XMLHttpRequest_constructor, 0,
                                            s_properties, s_methods, s_staticProperties, nullptr));
    if (!proto) {
        jsb_report_pending_exception(cx);
        return;
    }
    ScriptingCore::getInstance()->addTeardownHook("XMLHttpRequest", [] {
        MinXmlHttpRequest::dropScriptValuesOfAll();
        // Each VM starts from the documented limit.
        HttpClient::getInstance()->setMaxResponseSize(HttpClient::kDefaultMaxResponseSize);
    });
}
