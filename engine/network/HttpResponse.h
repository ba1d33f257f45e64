#pragma once
// The result of one exchange, made on the main thread when it is delivered.
#include <string>
#include <vector>

#include "base/CCRef.h"
#include "network/HttpRequest.h"

namespace cocos2d {
namespace network {

class HttpResponse : public Ref {
public:
    // Retains the request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }

    // True when the exchange ended with an HTTP status of 200 to 299.
    bool isSucceed() const { return _succeed; }
    void setSucceed(bool value) { _succeed = value; }

    // Body bytes, decoded when the server sent them compressed.
    std::vector<char>* getResponseData() { return &_responseData; }
    void setResponseData(std::vector<char> data) { _responseData = std::move(data); }
    std::string getResponseDataString() const { return std::string(_responseData.begin(), _responseData.end()); }

    // The header lines of the final response (status line first), each ended
    // by a single line feed, without carriage returns; a folded header comes
    // as one line, its continuation joined with one blank.
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    void setResponseHeader(std::vector<char> data) { _responseHeader = std::move(data); }

    // The HTTP status; 0 when none was received.
    long getResponseCode() const { return _responseCode; }
    void setResponseCode(long code) { _responseCode = code; }

    // Why the exchange failed ("" when it did not fail below HTTP).
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }
    void setErrorBuffer(const std::string& text) { _errorBuffer = text; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    long _responseCode = 0;
    std::string _errorBuffer;
};

} // namespace network
} // namespace cocos2d
