#pragma once
// What every network transfer of the process shares: the memory all of them
// may hold together, and the one thread that runs every HTTP transfer (the
// HTTP client's, the downloader's, remote images) on a libcurl multi handle.
// The WebSockets share one service thread of their own (WebSocketService.cpp).
//
// A transfer is handed to the service from any thread; its callbacks run on
// the service thread, which never blocks on a peer nor on a name lookup. The
// service looks up the names of each address itself, on the process's
// lookups thread (HostLookups), and hands libcurl the addresses it found, so
// that no transfer waits for another's lookup and one ended during its
// lookup leaves nothing behind (libcurl would hold a thread of its own for
// each lookup until it ended). It follows redirects itself for the same
// reason, a redirect to another name being looked up like the first. The
// service's pieces (its thread, its descriptors) are made at the first
// transfer, and again at the next one as long as they could not be.
// Cancelling one removes it from the multi handle at once: its connection
// closes, its lookups are dropped, its buffers are freed and it reports
// nothing. A transfer that cannot start (no memory, no file descriptor,
// libcurl refusing) ends as a failure like any network error, and one that
// fails for want of descriptors says so (its error and, once while they
// lack, the log); no exception leaves these calls.
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {

// The bytes received from peers that the network holds at once, all
// transfers together: response bodies and headers being read or waiting for
// the main thread, WebSocket messages being read or waiting for it.
namespace NetMemory {
constexpr size_t kMaxHeldBytes = size_t(1) << 30;  // 1 GiB
// The last 64 MiB of it go only to holders (HeldBytes) of at most 1 MiB
// each: however much large bodies and messages take, a small exchange still
// finds room.
constexpr size_t kSmallHolding = size_t(1) << 20;
constexpr size_t kKeptForSmall = size_t(64) << 20;
// Takes `bytes` from what is left, while what all hold stays within
// `ceiling`; false (nothing taken) when they do not fit.
bool take(size_t bytes, size_t ceiling = kMaxHeldBytes);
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
    // what was held kept, when the growth does not fit (a total over
    // kSmallHolding fits below kMaxHeldBytes - kKeptForSmall only).
    bool holdTotal(size_t total);
    void reset() { holdTotal(0); }
    size_t bytes() const { return _bytes; }

private:
    size_t _bytes = 0;
};

// The bytes of a body being received, in blocks mapped from the system for
// this body alone (16 KiB at first, each as large as all before it, at most
// 4 MiB): growing copies nothing, and the memory goes back to the system the
// moment the blocks are freed, whatever else the process allocates. What the
// blocks reserve (not what they hold) is held in NetMemory; it is resident
// from the start (a block is filled in with pages when it is mapped, which
// costs less than a fault for each). One thread at a time.
class ReceivedBytes {
public:
    enum class Refusal { NONE, NETWORK_MEMORY, SYSTEM_MEMORY };

    ReceivedBytes() = default;
    ReceivedBytes(const ReceivedBytes&) = delete;
    ReceivedBytes& operator=(const ReceivedBytes&) = delete;
    ~ReceivedBytes() { clear(); }

    // Appends every byte, or none: NETWORK_MEMORY when NetMemory cannot
    // hold another block, SYSTEM_MEMORY when the system gives none.
    Refusal append(const char* bytes, size_t len);
    size_t size() const { return _size; }
    size_t reserved() const { return _held.bytes(); }
    void clear();
    // Moves the bytes into `out` (its capacity exactly size()), each block
    // given back as soon as it is copied; `holder` holds what `out` takes
    // of NetMemory, on top of what it held. Empty afterwards, whatever the
    // outcome; on a refusal the bytes are lost and `out` is left as it was.
    Refusal moveTo(std::vector<char>* out, HeldBytes* holder);

private:
    struct Block {
        char* bytes;
        size_t capacity;
        size_t used;
    };
    std::vector<Block> _blocks;
    size_t _size = 0;
    HeldBytes _held;
};

// The bytes of a body whose length was told before it came (a remote
// image's size request), held whole in one piece for its decoder: one
// mapping of its own, 16 KiB at first, grown as the bytes come (doubling, by
// at most 4 MiB at a time, never past the length told) and moved rather
// than copied as it grows (mremap). Memory follows what came, not what was
// claimed: a server that announces 64 MiB and sends 1 KiB costs 16 KiB. What
// the mapping reserves is held in NetMemory; its pages are filled in as the
// bytes are written. One thread at a time; a whole body may be handed to
// another thread.
class ContiguousBytes {
public:
    using Refusal = ReceivedBytes::Refusal;

    // `most`: the length told; append never takes more.
    explicit ContiguousBytes(size_t most) : _most(most) {}
    ContiguousBytes(const ContiguousBytes&) = delete;
    ContiguousBytes& operator=(const ContiguousBytes&) = delete;
    ~ContiguousBytes();

    // Appends every byte, or none: NETWORK_MEMORY when NetMemory cannot hold
    // the growth, or when the bytes would pass `most`; SYSTEM_MEMORY when the
    // system gives none.
    Refusal append(const char* bytes, size_t len);
    const unsigned char* data() const { return _bytes; }
    size_t size() const { return _size; }
    size_t reserved() const { return _held.bytes(); }

private:
    unsigned char* _bytes = nullptr;
    size_t _capacity = 0;
    size_t _size = 0;
    size_t _most;
    HeldBytes _held;
};

// One HTTP transfer. Its virtuals run on the service thread.
class HttpTransfer {
public:
    virtual ~HttpTransfer() {}

    // Set before HttpService::start: the address it fetches (http or https),
    // and its time limits in milliseconds, 0 for none: the whole transfer's,
    // lookups and redirects included, and each connection's, its lookup
    // included. The service sets them on the easy handle, with what it
    // takes to reach the peer (the address's names looked up, the proxy of
    // the environment, redirects followed up to 10, http and https only, as
    // browsers follow them: 301, 302, 303, 307 and 308 with a Location; any
    // other answer, 300 and 304 included, is the transfer's).
    std::string url;
    long timeLimitMs = 0;
    long connectLimitMs = 0;

    // Sets the transfer's own options on its easy handle (what it sends,
    // where the headers of the answer go). False refuses it: `finished`
    // follows with the reason.
    virtual bool setUp(CURL* easy, std::string* why) = 0;
    // A piece of the answer's body, as libcurl's write callback is handed it
    // (and returning what that callback returns). The body of a redirect the
    // service follows is not the transfer's: it never comes here.
    virtual size_t bodyPiece(char* bytes, size_t len) {
        (void)bytes;
        return len;
    }
    // A redirect leads away from the origin (scheme, host and port) of the
    // first address: the transfer drops what only that origin may see
    // (credentials among its request headers). Called once, before the
    // request to the other origin is made.
    virtual void leavingFirstOrigin(CURL* easy) { (void)easy; }
    // A redirect turns the request into a GET without its body: the
    // transfer drops the request headers that describe the body. Called
    // before that request is made.
    virtual void droppedBody(CURL* easy) { (void)easy; }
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
// How long a name looked up stays known to the service (as libcurl keeps
// its own lookups): a transfer to it within that time looks it up no more.
constexpr int kKnownNameSeconds = 60;
// Each turn of the service loop gives every transfer a share of the work it
// may do (64 KiB of body read or decoded): one that has had it pauses until
// the next turn, so that a fast peer keeps none of the others waiting. A
// transfer's body callback counts its work with `spend`, and returns
// CURL_WRITEFUNC_PAUSE, without taking the bytes it was handed, when
// `pauseIfTurnSpent` says so; libcurl hands them again when the service
// resumes it. Service thread, inside the callbacks of the transfer on `easy`.
void spend(CURL* easy, size_t bytes);
bool pauseIfTurnSpent(CURL* easy);
// Process exit: ends every transfer (nothing reported) and joins the thread.
void stopForExit();
} // namespace HttpService

} // namespace network
} // namespace cocos2d
