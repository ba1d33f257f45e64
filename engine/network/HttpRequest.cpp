/*
 * Keeps a copy of the request body and a retained completion target, and ties each response to its
 * request by retaining the request for the response's life.
 */
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace cocos2d {
namespace network {

HttpRequest::HttpRequest() {}

HttpRequest::~HttpRequest() { clearResponseTarget(); }

void HttpRequest::setRequestData(const char* buffer, size_t len) {
    // A null buffer or zero length leaves no body, so getRequestData returns null.
    if (buffer && len)
        _requestData.assign(buffer, buffer + len);
    else
        _requestData.clear();
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    // Retaining before releasing keeps a target that is set again alive; releasing first could
    // free it.
    if (target) target->retain();
    if (_target) _target->release();
    _target = target;
    _selector = selector;
}

void HttpRequest::clearResponseTarget() {
    // The fields are cleared before the release, so the request never holds a released pointer.
    Ref* target = _target;
    _target = nullptr;
    _selector = nullptr;
    if (target) target->release();
}

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    if (_request) _request->retain();
}

HttpResponse::~HttpResponse() {
    if (_request) _request->release();
}

} // namespace network
} // namespace cocos2d
