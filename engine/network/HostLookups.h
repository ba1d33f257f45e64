#pragma once
// Host names looked up side by side on one thread of their own, with c-ares
// (from /etc/hosts and the name servers of /etc/resolv.conf, as its options
// there say), so that no lookup waits for another: a slow or dead name holds
// only the sockets that asked for it. Every lookup in flight is a c-ares
// channel of its own, so one nobody waits for any more is dropped at once
// (its queries end, its descriptors close), and the thread never blocks on a
// name server: stopping it ends it at once whatever is still asked. Sockets
// that ask for the same name at the same time share one lookup.
//
// What it holds is bounded by the lookups asked for and not yet answered or
// dropped: one thread, and per name in flight one channel (a descriptor or
// two while it queries).
#include <condition_variable>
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
    };
    // Called on the lookups' thread, once for each lookup that ends before
    // it is cancelled.
    using Done = std::function<void(uint64_t id, Result result)>;

    explicit HostLookups(Done done) : _done(std::move(done)) {}
    HostLookups(const HostLookups&) = delete;
    HostLookups& operator=(const HostLookups&) = delete;
    ~HostLookups() { stop(); }

    // Any thread: starts looking the host up for `id` (an id never used
    // before). False, with the reason in *why, when the lookups' thread
    // cannot run (no thread, no descriptor); the next call tries again.
    bool start(uint64_t id, const std::string& host, std::string* why);
    // Any thread: nobody waits for `id` any more. Its lookup is dropped when
    // no other id waits for it; its result, if it comes all the same, must be
    // ignored by the caller (ids are never reused).
    void cancel(uint64_t id);
    // Ends the thread at once (process exit); nothing is reported after it.
    void stop();

private:
    struct Query;
    void run();
    void wake();

    Done _done;
    std::mutex _lock;
    bool _running = false;  // the thread runs
    bool _stopping = false;
    int _wakeFd = -1;
    std::thread _thread;
    std::vector<std::pair<uint64_t, std::string>> _starts;
    std::vector<uint64_t> _cancels;
};

} // namespace network
} // namespace cocos2d
