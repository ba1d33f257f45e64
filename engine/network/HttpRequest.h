#pragma once
// One HTTP request of the engine's client: method, address, body, headers and
// the completion target. Made and changed on the main thread only; after it
// has been handed to HttpClient it is not changed any more.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/CCRef.h"

namespace cocos2d {
namespace network {

class HttpClient;
class HttpResponse;

typedef std::function<void(HttpClient* client, HttpResponse* response)> ccHttpRequestCallback;
typedef void (cocos2d::Ref::*SEL_HttpResponse)(HttpClient* client, HttpResponse* response);
#define httpresponse_selector(_SELECTOR) (cocos2d::network::SEL_HttpResponse)(&_SELECTOR)

class HttpRequest : public Ref {
public:
    // UNKNOWN stands for every other method: the client sends a HEAD (its
    // name given with setMethodName); a request of any other fails at once
    // (response code 0).
    enum class Type { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNKNOWN = 4 };

    HttpRequest();
    ~HttpRequest() override;

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    // The name of a method of type UNKNOWN ("HEAD": the answer's status and
    // headers, no body, through redirects as a HEAD).
    void setMethodName(const std::string& name) { _methodName = name; }
    const std::string& getMethodName() const { return _methodName; }

    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    // Copies len bytes.
    void setRequestData(const char* buffer, size_t len);
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    size_t getRequestDataSize() const { return _requestData.size(); }

    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // The target is retained until the completion has been delivered (or the
    // request dies undelivered). Replacing a target releases the old one.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    void setResponseCallback(const ccHttpRequestCallback& callback) { _callback = callback; }
    Ref* getTarget() const { return _target; }
    SEL_HttpResponse getSelector() const { return _selector; }
    const ccHttpRequestCallback& getCallback() const { return _callback; }
    // Drops (and releases) the target; used once it has been called.
    void clearResponseTarget();

    // Header lines, each "Name: value". A line holding CR, LF or NUL makes
    // the request fail without being sent.
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }

    // Time limits for this request in milliseconds; 0 uses the client's.
    void setConnectTimeoutMs(long ms) { _connectTimeoutMs = ms; }
    long getConnectTimeoutMs() const { return _connectTimeoutMs; }
    void setTimeoutMs(long ms) { _timeoutMs = ms; }
    long getTimeoutMs() const { return _timeoutMs; }

    // The most body bytes this exchange keeps; 0 uses the client's limit.
    void setMaxResponseSize(uint64_t bytes) { _maxResponseSize = bytes; }
    uint64_t getMaxResponseSize() const { return _maxResponseSize; }

private:
    Type _requestType = Type::UNKNOWN;
    std::string _methodName;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    void* _userData = nullptr;
    Ref* _target = nullptr;
    SEL_HttpResponse _selector = nullptr;
    ccHttpRequestCallback _callback;
    std::vector<std::string> _headers;
    long _connectTimeoutMs = 0;
    long _timeoutMs = 0;
    uint64_t _maxResponseSize = 0;
};

} // namespace network
} // namespace cocos2d
