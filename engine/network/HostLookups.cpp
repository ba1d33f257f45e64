#include "network/HostLookups.h"

#include <ares.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <new>
#include <system_error>
#include <unordered_map>

namespace cocos2d {
namespace network {

namespace {

std::once_flag s_libraryInit;
int s_libraryStatus = ARES_SUCCESS;

// The reason of a c-ares failure, with the system's when it ran out of
// descriptors (c-ares says only that it could not read its files then).
std::string failure(int status, int err) {
    std::string why = ares_strerror(status);
    if (err == EMFILE || err == ENFILE || err == ENOMEM) why += std::string(" (") + strerror(err) + ")";
    return why;
}

} // namespace

// One name being looked up, for every id that waits for it.
struct HostLookups::Query {
    std::string host;
    ares_channel channel = nullptr;
    std::vector<uint64_t> ids;
    bool answered = false;
    Result result;

    static void onAnswer(void* arg, int status, int /*timeouts*/, struct ares_addrinfo* found) {
        auto* q = static_cast<Query*>(arg);
        // A channel destroyed under its query (dropped, or the thread
        // stopping) reports nothing.
        if (status == ARES_EDESTRUCTION) {
            if (found) ares_freeaddrinfo(found);
            return;
        }
        q->answered = true;
        try {
            if (status == ARES_SUCCESS && found) {
                for (struct ares_addrinfo_node* a = found->nodes; a; a = a->ai_next) {
                    char text[INET6_ADDRSTRLEN] = {0};
                    const void* where = nullptr;
                    if (a->ai_family == AF_INET)
                        where = &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
                    else if (a->ai_family == AF_INET6)
                        where = &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr;
                    if (where && inet_ntop(a->ai_family, where, text, sizeof text) &&
                        std::find(q->result.addresses.begin(), q->result.addresses.end(), text) ==
                            q->result.addresses.end())
                        q->result.addresses.push_back(text);
                }
            }
            if (q->result.addresses.empty()) {
                if (status == ARES_SUCCESS || status == ARES_ENOTFOUND || status == ARES_ENODATA ||
                    status == ARES_ENONAME)
                    q->result.notFound = true;
                else
                    q->result.error = ares_strerror(status);
            }
        } catch (const std::bad_alloc&) {
            q->result.addresses.clear();
            q->result.error = "out of memory";
        }
        if (found) ares_freeaddrinfo(found);
    }
};

bool HostLookups::start(uint64_t id, const std::string& host, std::string* why) {
    std::call_once(s_libraryInit, [] { s_libraryStatus = ares_library_init(ARES_LIB_INIT_ALL); });
    std::lock_guard<std::mutex> guard(_lock);
    if (_stopping) {
        *why = "the network is stopping";
        return false;
    }
    if (s_libraryStatus != ARES_SUCCESS) {
        *why = ares_strerror(s_libraryStatus);
        return false;
    }
    try {
        _starts.emplace_back(id, host);
    } catch (const std::bad_alloc&) {
        *why = "out of memory";
        return false;
    }
    if (!_running) {
        // Started at the first lookup, and again at the next one when it
        // could not start (no descriptor or thread left then).
        _wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (_wakeFd < 0) {
            *why = strerror(errno);
            _starts.pop_back();
            return false;
        }
        try {
            _thread = std::thread(&HostLookups::run, this);
        } catch (const std::exception& e) {
            *why = e.what();
            close(_wakeFd);
            _wakeFd = -1;
            _starts.pop_back();
            return false;
        }
        _running = true;
    }
    wake();
    return true;
}

void HostLookups::cancel(uint64_t id) {
    std::lock_guard<std::mutex> guard(_lock);
    if (!_running) return;
    try {
        _cancels.push_back(id);
    } catch (const std::bad_alloc&) {
        return;  // its lookup ends by itself; its result is ignored
    }
    wake();
}

void HostLookups::stop() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _stopping = true;
        if (!_running) return;
        wake();
    }
    // The thread only ever waits in poll(), which the wake ends.
    if (_thread.joinable()) _thread.join();
    std::lock_guard<std::mutex> guard(_lock);
    _running = false;
    close(_wakeFd);
    _wakeFd = -1;
}

// Caller holds _lock.
void HostLookups::wake() {
    uint64_t one = 1;
    ssize_t n = write(_wakeFd, &one, sizeof one);
    (void)n;  // a full counter already wakes the thread
}

void HostLookups::run() {
    std::unordered_map<std::string, Query*> byHost;
    std::unordered_map<uint64_t, Query*> byId;
    std::vector<Query*> queries;
    std::vector<struct pollfd> fds;
    std::vector<Query*> fdOwner;

    auto drop = [&](Query* q) {
        byHost.erase(q->host);
        for (uint64_t id : q->ids) byId.erase(id);
        queries.erase(std::remove(queries.begin(), queries.end(), q), queries.end());
        if (q->channel) ares_destroy(q->channel);
        delete q;
    };
    auto report = [&](uint64_t id, const Result& result) {
        try {
            _done(id, result);
        } catch (const std::bad_alloc&) {
            // The socket's connection deadline ends it.
        }
    };
    // Reports and drops every query answered since the last look.
    auto finishAnswered = [&] {
        for (size_t i = 0; i < queries.size();) {
            Query* q = queries[i];
            if (!q->answered) {
                ++i;
                continue;
            }
            std::vector<uint64_t> ids;
            ids.swap(q->ids);
            for (uint64_t id : ids) byId.erase(id);
            Result result = std::move(q->result);
            drop(q);
            for (uint64_t id : ids) report(id, result);
        }
    };

    for (;;) {
        std::vector<std::pair<uint64_t, std::string>> starts;
        std::vector<uint64_t> cancels;
        {
            std::lock_guard<std::mutex> guard(_lock);
            if (_stopping) break;
            starts.swap(_starts);
            cancels.swap(_cancels);
        }
        for (uint64_t id : cancels) {
            auto it = byId.find(id);
            if (it == byId.end()) continue;
            Query* q = it->second;
            byId.erase(it);
            q->ids.erase(std::remove(q->ids.begin(), q->ids.end(), id), q->ids.end());
            if (q->ids.empty()) drop(q);
        }
        for (auto& s : starts) {
            try {
                auto found = byHost.find(s.second);
                if (found != byHost.end()) {
                    found->second->ids.push_back(s.first);
                    byId.emplace(s.first, found->second);
                    continue;
                }
                auto* q = new Query();
                q->host = s.second;
                errno = 0;
                int status = ares_init(&q->channel);
                if (status != ARES_SUCCESS) {
                    int err = errno;
                    q->channel = nullptr;
                    delete q;
                    Result failed;
                    failed.error = failure(status, err);
                    report(s.first, failed);
                    continue;
                }
                q->ids.push_back(s.first);
                queries.push_back(q);
                byHost.emplace(q->host, q);
                byId.emplace(s.first, q);
                struct ares_addrinfo_hints hints;
                memset(&hints, 0, sizeof hints);
                hints.ai_family = AF_UNSPEC;
                hints.ai_socktype = SOCK_STREAM;
                // May answer at once (a name of /etc/hosts).
                ares_getaddrinfo(q->channel, q->host.c_str(), nullptr, &hints, &Query::onAnswer, q);
            } catch (const std::bad_alloc&) {
                Result failed;
                failed.error = "out of memory";
                report(s.first, failed);
            }
        }
        finishAnswered();

        // Wait for the name servers' answers, the next time-out of a query,
        // or a wake from another thread.
        fds.clear();
        fdOwner.clear();
        int timeoutMs = -1;
        try {
            fds.push_back({_wakeFd, POLLIN, 0});
            fdOwner.push_back(nullptr);
            for (Query* q : queries) {
                ares_socket_t socks[ARES_GETSOCK_MAXNUM];
                int bits = ares_getsock(q->channel, socks, ARES_GETSOCK_MAXNUM);
                for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
                    short events = 0;
                    if (ARES_GETSOCK_READABLE(bits, i)) events |= POLLIN;
                    if (ARES_GETSOCK_WRITABLE(bits, i)) events |= POLLOUT;
                    if (!events) continue;
                    fds.push_back({socks[i], events, 0});
                    fdOwner.push_back(q);
                }
                struct timeval tv;
                if (ares_timeout(q->channel, nullptr, &tv)) {
                    long long ms = static_cast<long long>(tv.tv_sec) * 1000 + (tv.tv_usec + 999) / 1000;
                    int capped = static_cast<int>(std::min<long long>(ms, INT_MAX));
                    if (timeoutMs < 0 || capped < timeoutMs) timeoutMs = capped;
                }
            }
        } catch (const std::bad_alloc&) {
            timeoutMs = 10;  // looked at again soon
        }
        if (poll(fds.data(), fds.size(), timeoutMs) < 0) {
            for (struct pollfd& p : fds) p.revents = 0;
            // Not a signal: poll() itself failed (no memory); the queries'
            // time-outs are still kept below.
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!fds.empty() && (fds[0].revents & POLLIN)) {
            uint64_t count;
            ssize_t n = read(_wakeFd, &count, sizeof count);
            (void)n;
        }
        // Each query reads what came for it, and sends again or gives up
        // where its time ran out.
        for (Query* q : queries) {
            bool processed = false;
            for (size_t i = 1; i < fds.size(); ++i) {
                if (fdOwner[i] != q || !fds[i].revents) continue;
                short r = fds[i].revents;
                ares_process_fd(q->channel, (r & (POLLIN | POLLERR | POLLHUP)) ? fds[i].fd : ARES_SOCKET_BAD,
                                (r & (POLLOUT | POLLERR | POLLHUP)) ? fds[i].fd : ARES_SOCKET_BAD);
                processed = true;
            }
            if (!processed) ares_process_fd(q->channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
        }
        finishAnswered();
    }
    while (!queries.empty()) drop(queries.back());
}

} // namespace network
} // namespace cocos2d
