#pragma once
// The script class XMLHttpRequest: a subset of the web's object of that name
// over the engine's HTTP client. Each script object holds its native
// MinXmlHttpRequest in reserved slot 0 (with one reference, let go when the
// collector finalizes the object) and its onreadystatechange in slot 1. The
// object is rooted only while an exchange runs, so an idle request the script
// dropped is collected, and one it keeps can be opened again at any time.
// Opening it again, abort() and the end of its VM cancel the exchange in
// flight: its connection closes at once and nothing of it is seen.
//
// What the native holds for its script object (its addresses, headers, the
// request it will send and the response it received, body included) is
// told to the collector as native memory of that object (js_native_memory.h)
// and taken back when the object is finalized: a game that drops finished
// requests is collected as they pile up, not only as its script heap grows.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/CCRef.h"
#include "js_engine.h"
#include "network/HttpClient.h"

class MinXmlHttpRequest : public cocos2d::Ref {
public:
    enum class ResponseType { STRING = 0, ARRAY_BUFFER = 1, BLOB = 2, DOCUMENT = 3, JSON = 4 };

    explicit MinXmlHttpRequest(JSContext* cx);
    ~MinXmlHttpRequest() override;

    // The engine's completion callback (main thread).
    void handleResponse(cocos2d::network::HttpClient* client, cocos2d::network::HttpResponse* response);

    // --- what the natives use
    bool open(JSContext* cx, const JS::CallArgs& args);
    bool send(JSContext* cx, JS::HandleObject self, const JS::CallArgs& args);
    void abort();
    // The script object is being finalized: what was told for it is taken
    // back, and its reference goes.
    void scriptObjectFinalized(JSObject* obj);
    // Tells the collector what the native holds now for obj, its script
    // object (more or less than told before).
    void tellMemory(JSObject* obj);
    // Tells `bytes` more without counting the rest again.
    void tellMoreMemory(JSObject* obj, size_t bytes);
    void storeRequestHeader(const std::string& name, const std::string& value);
    std::string getAllResponseHeaders() const;
    // The status line of the final response sets statusText; every other
    // line is a header.
    void parseStatusLine(const std::string& line);
    void parseHeaderLine(const std::string& line);

    int32_t readyState() const { return _readyState; }
    int32_t status() const { return _status; }
    const std::string& statusText() const { return _statusText; }
    ResponseType responseType() const { return _responseType; }
    void setResponseType(ResponseType type) { _responseType = type; }
    bool withCredentials() const { return _withCredentialsValue; }
    void setWithCredentials(bool value) { _withCredentialsValue = value; }
    bool errorFlag() const { return _errorFlag; }
    bool hasData() const { return _hasData; }
    const std::vector<char>& data() const { return _data; }  // the body bytes, as the engine delivered them
    size_t dataSize() const { return _data.size(); }
    // The value received under exactly this name (repeated fields joined);
    // false when there is none.
    bool findResponseHeader(const std::string& name, std::string* value) const;
    double timeoutMs() const { return _timeoutMs; }
    void setTimeoutMs(double ms) { _timeoutMs = ms; }

    // Drops every script value of the VM that is being torn down (called by
    // the host's teardown while the runtime still exists).
    static void dropScriptValuesOfAll();
    static size_t liveCount();

private:
    // The bytes the native holds in the allocator for its script object.
    size_t heldBytes() const;
    void orphan();
    // The exchange in flight (if any) no longer concerns the script: it is
    // cancelled (nothing of it arrives) and the object is unrooted.
    void endFlight();
    // Cancels the exchange in flight, if any.
    void cancelFlight();
    // What the last exchange left (a new open starts from nothing).
    void clearResponse();
    // The end of an exchange as the script sees it: readyState 4 and one
    // call of onreadystatechange.
    void complete();

    std::string _url;
    JSContext* _cx;
    std::string _meth;
    std::vector<char> _data;
    bool _hasData = false;
    int32_t _readyState = 0;
    int32_t _status = 0;
    std::string _statusText;
    ResponseType _responseType = ResponseType::STRING;
    bool _isAsync = false;
    cocos2d::network::HttpRequest* _httpRequest;
    bool _withCredentialsValue = true;
    bool _errorFlag = false;
    // The response's header fields in the order received, as valid UTF-8.
    std::vector<std::pair<std::string, std::string>> _httpHeader;
    // Where each field of _httpHeader is, by its lower-cased name (fields
    // other than Set-Cookie are found here, never by a walk of the list).
    std::unordered_map<std::string, size_t> _httpHeaderIndex;
    // Headers of the exchange opened and not yet sent; send takes them.
    std::unordered_map<std::string, std::string> _requestHeader;
    // Headers set while no exchange is open to take them (before the first
    // open, after abort or send): the next open takes them.
    std::unordered_map<std::string, std::string> _nextRequestHeader;
    bool _isAborted = false;
    // The request of the exchange in flight (one reference), until its
    // completion or its cancellation.
    cocos2d::network::HttpRequest* _sentRequest = nullptr;

    // Every open and abort starts a new exchange; a completion of an older
    // one changes nothing.
    uint32_t _exchange = 0;
    double _timeoutMs = 0;
    // The VM this object belongs to (see js_roots_generation()).
    unsigned _generation;
    // The native memory told for the script object (in _generation's VM).
    size_t _toldBytes = 0;
};

void register_xmlhttprequest_bindings(JSContext* cx, JS::HandleObject global);
