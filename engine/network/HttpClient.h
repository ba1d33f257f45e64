#pragma once
// The engine's HTTP client on libcurl. Every exchange runs on a worker thread
// of its own; its completion is delivered on the main thread by the director's
// loop (the scheduler's cross-thread queue). Only http and https addresses are
// fetched, redirects included; TLS peers are verified. gzip and deflate
// bodies are asked for and decoded (the response holds the decoded bytes; a
// compressed stream cut short fails the exchange); a body larger than the
// size limit fails the exchange as soon as it passes the limit. Header lines
// folded onto a continuation line arrive joined; trailers are dropped. A
// response cut inside its header, or with more header fields than the bound,
// fails the exchange.
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace cocos2d {
namespace network {

class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the transfers in flight (their completions report failure if the
    // main loop still runs) and waits for the worker threads.
    static void destroyInstance();

    // Starts the exchange at once on a worker thread. The request is
    // retained until its completion has been delivered.
    void sendImmediate(HttpRequest* request);
    // Same as sendImmediate: every request gets its own worker.
    void send(HttpRequest* request) { sendImmediate(request); }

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

    // Number of exchanges started and not yet delivered.
    int pendingCount() const { return _pending->load(); }

    // True for "http://..." and "https://..." (scheme case-insensitive).
    static bool isAllowedUrl(const std::string& url);
    // True when a header line holds no CR, LF or NUL.
    static bool isSafeHeaderLine(const std::string& line);

private:
    HttpClient();
    ~HttpClient();
    struct Worker;
    void reapFinishedWorkers();

    std::atomic<int> _timeoutForConnect{30};
    std::atomic<int> _timeoutForRead{60};
    std::atomic<uint64_t> _maxResponseSize{kDefaultMaxResponseSize};
    std::shared_ptr<std::atomic<int>> _pending;
    std::shared_ptr<std::atomic<bool>> _stopping;
    std::mutex _workersLock;
    std::list<std::unique_ptr<Worker>> _workers;
};

} // namespace network
} // namespace cocos2d
