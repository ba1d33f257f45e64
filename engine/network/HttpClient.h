#pragma once
// The engine's HTTP client on libcurl. Every exchange runs on the network's
// one HTTP service thread (NetService.h), all of them on one multi handle; its
// completion is delivered on the main thread by the director's loop (the
// network's main-thread queue). An exchange can be cancelled at any time: its
// connection closes at once and nothing is delivered. Only http and https
// addresses are fetched, redirects included (the service follows them, at
// most 10); credentials among the request's headers (Authorization, Cookie)
// go to the first address's origin only; TLS peers are verified. gzip and
// deflate bodies are asked for and decoded (the response holds the decoded
// bytes; a compressed stream cut short fails the exchange); a body larger
// than the size limit, or than what the network may still hold (NetMemory),
// fails the exchange as soon as it passes it. Header lines
// folded onto a continuation line arrive joined; trailers are dropped. A
// response cut inside its header, or with more header fields or continuation
// lines than the bounds, fails the exchange. No exchange keeps the others
// waiting: each takes a share of the service's turns (NetService.h).
#include <atomic>
#include <cstdint>
#include <string>

#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace cocos2d {
namespace network {

class HttpClient {
public:
    static HttpClient* getInstance();
    // Cancels every exchange in flight (see cancel) and forgets the client.
    static void destroyInstance();

    // Starts the exchange at once. The request is retained until its
    // completion has been delivered (or it is cancelled). Main thread.
    void sendImmediate(HttpRequest* request);
    // Same as sendImmediate: exchanges are not queued behind each other.
    void send(HttpRequest* request) { sendImmediate(request); }

    // Ends every exchange of the request in flight at once: its connection
    // is closed, what it received is freed, its completion is not delivered,
    // and the request and its target are released now. Main thread.
    void cancel(HttpRequest* request);

    // Defaults in seconds, for requests that set no limit of their own.
    void setTimeoutForConnect(int seconds) { _timeoutForConnect = seconds; }
    int getTimeoutForConnect() const { return _timeoutForConnect; }
    void setTimeoutForRead(int seconds) { _timeoutForRead = seconds; }
    int getTimeoutForRead() const { return _timeoutForRead; }

    // The most body bytes (after decoding) an exchange keeps; one more fails
    // it like a network error. For requests that set no limit of their own.
    static constexpr uint64_t kDefaultMaxResponseSize = 256u * 1024u * 1024u;
    void setMaxResponseSize(uint64_t bytes) { _maxResponseSize = bytes; }
    uint64_t getMaxResponseSize() const { return _maxResponseSize; }

    // A response with more header fields than this (continuation lines not
    // counted) fails like a network error, as does one whose header never
    // ended.
    static constexpr size_t kMaxResponseHeaderFields = 1000;
    // A response with more continuation lines (folded onto the field above)
    // fails the same way.
    static constexpr size_t kMaxResponseFoldedLines = 100;

    // Number of exchanges started and neither delivered nor cancelled.
    int pendingCount() const;

    // True for "http://..." and "https://..." (scheme case-insensitive).
    static bool isAllowedUrl(const std::string& url);
    // True when a header line holds no CR, LF or NUL.
    static bool isSafeHeaderLine(const std::string& line);

private:
    HttpClient();
    ~HttpClient();
    void start(HttpRequest* request);

    std::atomic<int> _timeoutForConnect{30};
    std::atomic<int> _timeoutForRead{60};
    std::atomic<uint64_t> _maxResponseSize{kDefaultMaxResponseSize};
};

} // namespace network
} // namespace cocos2d
