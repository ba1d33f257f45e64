#pragma once
// What every network transfer of the process shares: the memory all of them
// may hold together, and the one thread that runs every HTTP transfer (the
// HTTP client's, the downloader's, remote images) on a libcurl multi handle.
// The WebSockets share one service thread of their own (WebSocket.cpp).
//
// A transfer is handed to the service from any thread; its callbacks run on
// the service thread, which never blocks on a peer nor on a name lookup (a
// transfer ended during its lookup leaves the lookup's thread to finish
// alone). The service's pieces (its thread, its descriptors) are made at the
// first transfer, and again at the next one as long as they could not be. Cancelling one removes
// it from the multi handle at once: its connection closes, its buffers are
// freed and it reports nothing. A transfer that cannot start (no memory, no
// file descriptor, libcurl refusing) ends as a failure like any network
// error; no exception leaves these calls.
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace cocos2d {
namespace network {

// The bytes received from peers that the network holds at once, all
// transfers together: response bodies and headers being read or waiting for
// the main thread, WebSocket messages being read or waiting for it.
namespace NetMemory {
constexpr size_t kMaxHeldBytes = size_t(1) << 30;  // 1 GiB
// Takes `bytes` from what is left; false (nothing taken) when they do not fit.
bool take(size_t bytes);
void give(size_t bytes);
size_t held();
} // namespace NetMemory

// A share of NetMemory that goes back when its holder ends.
class HeldBytes {
public:
    HeldBytes() = default;
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;
    HeldBytes(HeldBytes&& other) noexcept : _bytes(other._bytes) { other._bytes = 0; }
    HeldBytes& operator=(HeldBytes&& other) noexcept;
    ~HeldBytes() { reset(); }

    // Holds `total` bytes from now on (more or less than before); false, with
    // what was held kept, when the growth does not fit.
    bool holdTotal(size_t total);
    void reset() { holdTotal(0); }
    size_t bytes() const { return _bytes; }

private:
    size_t _bytes = 0;
};

// One HTTP transfer. Its virtuals run on the service thread.
class HttpTransfer {
public:
    virtual ~HttpTransfer() {}
    // Sets the transfer's options on its easy handle (the service has set
    // none). False refuses it: `finished` follows with the reason.
    virtual bool setUp(CURL* easy, std::string* why) = 0;
    // The transfer is over: `code` is libcurl's result, `error` its text
    // ("" on success), `easy` still answers curl_easy_getinfo (null when the
    // transfer never started). Not called for a cancelled transfer.
    virtual void finished(CURL* easy, CURLcode code, const std::string& error) = 0;
};

namespace HttpService {
// Starts the transfer and returns its id (never 0). When it cannot start,
// `finished` is called with the reason, on this thread when the service
// itself cannot run.
uint64_t start(std::shared_ptr<HttpTransfer> transfer);
// Ends the transfer at once; nothing more is called on it. Unknown or
// finished ids are ignored. Any thread.
void cancel(uint64_t id);
// Transfers started and not yet ended (for tests and benchmarks).
size_t activeCount();
// Process exit: ends every transfer (nothing reported) and joins the thread.
void stopForExit();
} // namespace HttpService

} // namespace network
} // namespace cocos2d
