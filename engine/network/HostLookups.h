#pragma once
// Host names looked up side by side on one thread of their own, with c-ares
// (from /etc/hosts and the name servers of /etc/resolv.conf, as its options
// there say), so that no lookup waits for another: a slow or dead name holds
// only the transfers that asked for it. One instance serves the whole
// process (the WebSockets and the HTTP service). Lookups of the same name at
// the same time are one lookup.
//
// `localhost` and every name under it (`game.localhost`) are loopback
// (127.0.0.1, then ::1), whatever the hosts file and the name servers say,
// and are asked of neither. A name written with a trailing dot is the same
// name: `x.` is first looked for as `x` in the hosts file, then asked of the
// name servers as written.
//
// The lookups share c-ares channels: the one open takes the names asked for
// during a second (256 at most), then the next one does, and a channel is
// destroyed once no lookup of it is waited for any more, which ends the
// queries of the lookups dropped from it (c-ares cannot end one query
// alone: until then, a dropped lookup's answer is ignored when it comes).
// So a lookup costs no descriptor of its own (a channel's queries share
// one socket per name server), and a dropped one is asked on at most for
// as long as a lookup that started within the same second is still
// waited for. The thread waits on the sockets of every channel at once
// (epoll), woken by those that are ready and the nearest time-out of a
// query, never by a walk over the lookups in flight; it never blocks on a
// name server, and stopping it ends it at once whatever is still asked.
//
// What a name server answers is read as it comes, beside c-ares: an answer
// that cannot be read (shorter than a header, a question that cannot be
// parsed) is taken as a failure of that server at once, where c-ares would
// ignore it and wait for its time-out, and a lookup that ends without an
// address after the server answered SERVFAIL or REFUSED says so, where
// c-ares says only that no server could be contacted.
//
// What it holds is bounded by the lookups asked for and not yet answered or
// dropped: one thread, an epoll set and an eventfd, and per channel a
// socket for each name server it asked. While 48 channels are alive, the
// open one takes every new name until it has had 8192, so the channels (and
// their sockets) stay few however many names are asked.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cocos2d {
namespace network {

class HostLookups {
public:
    // How one lookup ended: the host's addresses as text, in the order to try
    // them, or none with the reason (`notFound` when the name has no
    // address; otherwise `error` says why it could not be looked up).
    struct Result {
        std::vector<std::string> addresses;
        bool notFound = false;
        std::string error;
        // The system's error when it refused what the lookup needed (no
        // descriptor, no memory), else 0.
        int systemError = 0;
    };
    // Called on the lookups' thread, once, unless the lookup is cancelled
    // first (and then perhaps all the same: a result that crosses a cancel
    // must be ignored by its caller).
    using Done = std::function<void(Result result)>;

    // The process's lookups (never destroyed: sockets and requests end
    // during exit too).
    static HostLookups& shared();

    HostLookups(const HostLookups&) = delete;
    HostLookups& operator=(const HostLookups&) = delete;

    // Any thread: starts looking `host` up and returns the lookup's id
    // (never 0, never used again). 0, with the reason in *why (and the
    // system's error in *systemError, when one is given and it was the
    // system's), when the lookups' thread cannot run (no thread, no
    // descriptor); the next call tries again.
    uint64_t start(const std::string& host, Done done, std::string* why, int* systemError = nullptr);
    // Any thread: nobody waits for `id` any more. The name's lookup ends
    // when no other lookup waits for it (its queries with their channel).
    void cancel(uint64_t id);
    // Ends the thread at once (process exit); nothing is reported after it.
    void stop();
    // Names being looked up now (for tests and benchmarks).
    size_t namesInFlight() const { return _namesInFlight.load(); }
    // c-ares channels alive now (for tests and benchmarks).
    size_t channels() const { return _channels.load(); }

    // Whether `host` is localhost or a name under it (any case, with a
    // trailing dot or without): loopback, asked of no name server.
    static bool isLoopbackName(const std::string& host);

private:
    struct Query;
    struct Channel;
    struct Loop;
    struct Start {
        uint64_t id;
        std::string host;
        Done done;
    };
    HostLookups() = default;
    void run();
    void wake();

    std::mutex _lock;
    bool _running = false;  // the thread runs
    bool _stopping = false;
    int _wakeFd = -1;
    int _epollFd = -1;
    uint64_t _nextId = 1;
    std::atomic<size_t> _namesInFlight{0};
    std::atomic<size_t> _channels{0};
    std::thread _thread;
    std::vector<Start> _starts;
    std::vector<uint64_t> _cancels;
};

} // namespace network
} // namespace cocos2d
