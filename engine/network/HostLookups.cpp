#include "network/HostLookups.h"
#include "base/lv_threads.h"

#include <ares.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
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

bool outOfResources(int err) { return err == EMFILE || err == ENFILE || err == ENOMEM; }

// The reason of a c-ares failure; the system's alone when it ran out of
// descriptors (c-ares says only that it could not read its files then).
std::string failure(int status, int err) {
    if (outOfResources(err)) return strerror(err);
    return ares_strerror(status);
}

constexpr size_t kHeaderSize = 12;
constexpr int kServFail = 2;
constexpr int kRefused = 5;

// The question of a DNS message (its one name, type and class), or false
// when it cannot be read as c-ares reads it.
bool readQuestion(const unsigned char* msg, size_t len, std::string* name, size_t* end) {
    if (len < kHeaderSize || len > INT_MAX) return false;
    if (((msg[4] << 8) | msg[5]) != 1) return false;
    char* expanded = nullptr;
    long used = 0;
    if (ares_expand_name(msg + kHeaderSize, msg, static_cast<int>(len), &expanded, &used) != ARES_SUCCESS)
        return false;
    bool whole = kHeaderSize + static_cast<size_t>(used) + 4 <= len;
    try {
        if (whole) {
            name->assign(expanded);
            *end = kHeaderSize + static_cast<size_t>(used) + 4;
        }
    } catch (const std::bad_alloc&) {
        whole = false;
    }
    ares_free_string(expanded);
    return whole;
}

} // namespace

// One name being looked up, for every lookup that waits for it.
struct HostLookups::Query {
    std::string host;
    ares_channel channel = nullptr;
    std::vector<std::pair<uint64_t, Done>> waiting;
    bool answered = false;
    Result result;

    // What came on the channel's sockets, read beside c-ares (its socket
    // functions are ours): the queries sent over UDP, still unanswered, and
    // what the answers said that c-ares does not tell.
    struct Sent {
        int fd;
        unsigned char id[2];
        bool recursion;
        std::string name;     // the question, as sent
        std::string question; // its bytes after the header
    };
    std::vector<int> udp;
    std::vector<Sent> sent;
    int socketErrno = 0;    // the last socket that could not be made
    bool unreadable = false; // an answer could not be read
    int failingCode = 0;    // SERVFAIL or REFUSED, when a server answered so

    bool isUdp(int fd) const { return std::find(udp.begin(), udp.end(), fd) != udp.end(); }

    // Why the lookup found no address, from what its server answered; ""
    // when the answers said nothing more than c-ares does.
    std::string failureSeen() const {
        if (socketErrno) return strerror(socketErrno);
        if (unreadable) return "the name server's answer cannot be read";
        if (failingCode == kServFail) return "the name server failed for this name: SERVFAIL";
        if (failingCode == kRefused) return "the name server refused to answer: REFUSED";
        return "";
    }

    void noteSent(int fd, const struct iovec* iov, int count) {
        std::string msg;
        for (int i = 0; i < count; ++i) msg.append(static_cast<const char*>(iov[i].iov_base), iov[i].iov_len);
        const auto* bytes = reinterpret_cast<const unsigned char*>(msg.data());
        Sent s;
        size_t end = 0;
        if (!readQuestion(bytes, msg.size(), &s.name, &end)) return;
        s.fd = fd;
        s.id[0] = bytes[0];
        s.id[1] = bytes[1];
        s.recursion = bytes[2] & 0x01;
        s.question = msg.substr(kHeaderSize, end - kHeaderSize);
        // Sent again (a retry): one entry.
        for (Sent& old : sent)
            if (old.fd == fd && old.id[0] == s.id[0] && old.id[1] == s.id[1]) return;
        sent.push_back(std::move(s));
    }

    // Looks at an answer that came on one of our UDP sockets. One that
    // answers a query of ours but cannot be read is handed to c-ares as a
    // SERVFAIL of that query, so that it gives up on that server at once
    // (trying the next one, if any) instead of dropping the answer and
    // waiting for its time-out. Returns the length c-ares is to read.
    ssize_t readAnswer(int fd, unsigned char* buf, size_t len, size_t room) {
        auto mine = sent.end();
        for (auto it = sent.begin(); it != sent.end(); ++it) {
            if (it->fd != fd) continue;
            // Too short to name its query: the oldest one of this socket.
            if (len < 2 || (it->id[0] == buf[0] && it->id[1] == buf[1])) {
                mine = it;
                break;
            }
        }
        if (mine == sent.end()) return static_cast<ssize_t>(len);  // not ours: c-ares drops it
        std::string name;
        size_t end = 0;
        if (readQuestion(buf, len, &name, &end)) {
            // An answer to another question is dropped by c-ares, as a
            // stray; the query still waits for its own.
            if (strcasecmp(name.c_str(), mine->name.c_str()) != 0 ||
                memcmp(buf + end - 4, mine->question.data() + mine->question.size() - 4, 4) != 0)
                return static_cast<ssize_t>(len);
            int code = buf[3] & 0x0f;
            if (code == kServFail || code == kRefused) failingCode = code;
            // Its records cannot be read: c-ares fails the query at once,
            // but says so only if no other query of the lookup ends after.
            int type = (buf[end - 4] << 8) | buf[end - 3];
            int status = ARES_SUCCESS;
            if (code == 0 && type == 1) status = ares_parse_a_reply(buf, static_cast<int>(len), nullptr, nullptr, nullptr);
            if (code == 0 && type == 28) status = ares_parse_aaaa_reply(buf, static_cast<int>(len), nullptr, nullptr, nullptr);
            if (status == ARES_EBADRESP) unreadable = true;
            sent.erase(mine);
            return static_cast<ssize_t>(len);
        }
        unreadable = true;
        size_t total = kHeaderSize + mine->question.size();
        if (total > room) return static_cast<ssize_t>(len);
        unsigned char header[kHeaderSize] = {mine->id[0], mine->id[1],
                                             static_cast<unsigned char>(0x80 | (mine->recursion ? 0x01 : 0)),
                                             static_cast<unsigned char>(0x80 | kServFail), 0, 1, 0, 0, 0, 0, 0, 0};
        memcpy(buf, header, kHeaderSize);
        memcpy(buf + kHeaderSize, mine->question.data(), mine->question.size());
        sent.erase(mine);
        return static_cast<ssize_t>(total);
    }

    void forget(int fd) {
        udp.erase(std::remove(udp.begin(), udp.end(), fd), udp.end());
        sent.erase(std::remove_if(sent.begin(), sent.end(), [fd](const Sent& s) { return s.fd == fd; }), sent.end());
    }

    static ares_socket_t openSocket(int domain, int type, int protocol, void* self) {
        auto* q = static_cast<Query*>(self);
        // Non-blocking, as c-ares makes its own: it reads a socket until a
        // read fails, and the thread serves every lookup.
        int fd = ::socket(domain, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
        if (fd < 0) {
            q->socketErrno = errno;
            return ARES_SOCKET_BAD;
        }
        q->socketErrno = 0;
        if (type == SOCK_DGRAM) {
            try {
                q->udp.push_back(fd);
            } catch (const std::bad_alloc&) {
                // Its answers go to c-ares unread.
            }
        }
        return fd;
    }
    static int closeSocket(ares_socket_t fd, void* self) {
        static_cast<Query*>(self)->forget(fd);
        return ::close(fd);
    }
    static int connectSocket(ares_socket_t fd, const struct sockaddr* to, ares_socklen_t len, void*) {
        return ::connect(fd, to, len);
    }
    static ares_ssize_t receive(ares_socket_t fd, void* buf, size_t len, int flags, struct sockaddr* from,
                                ares_socklen_t* fromLen, void* self) {
        auto* q = static_cast<Query*>(self);
        ssize_t got = ::recvfrom(fd, buf, len, flags, from, fromLen);
        if (got < 0 || !q->isUdp(fd)) return got;
        return q->readAnswer(fd, static_cast<unsigned char*>(buf), static_cast<size_t>(got), len);
    }
    static ares_ssize_t sendv(ares_socket_t fd, const struct iovec* iov, int count, void* self) {
        auto* q = static_cast<Query*>(self);
        ssize_t put = ::writev(fd, iov, count);
        if (put > 0 && q->isUdp(fd)) {
            try {
                q->noteSent(fd, iov, count);
            } catch (const std::bad_alloc&) {
                // Its answer goes to c-ares unread.
            }
        }
        return put;
    }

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
                // A server that failed for one of the names tried (SERVFAIL,
                // an answer that cannot be read) leaves the name unknown,
                // not missing, whatever the other names tried said.
                bool missing = status == ARES_SUCCESS || status == ARES_ENOTFOUND || status == ARES_ENODATA ||
                               status == ARES_ENONAME;
                q->result.error = q->failureSeen();
                q->result.systemError = q->socketErrno;
                if (q->result.error.empty()) {
                    if (missing)
                        q->result.notFound = true;
                    else
                        q->result.error = ares_strerror(status);
                }
            }
        } catch (const std::bad_alloc&) {
            q->result.addresses.clear();
            q->result.error = "out of memory";
        }
        if (found) ares_freeaddrinfo(found);
    }
};

HostLookups& HostLookups::shared() {
    static auto* lookups = new HostLookups();
    return *lookups;
}

uint64_t HostLookups::start(const std::string& host, Done done, std::string* why, int* systemError) {
    int unused = 0;
    if (!systemError) systemError = &unused;
    *systemError = 0;
    std::call_once(s_libraryInit, [] { s_libraryStatus = ares_library_init(ARES_LIB_INIT_ALL); });
    std::lock_guard<std::mutex> guard(_lock);
    if (_stopping) {
        *why = "the network is stopping";
        return 0;
    }
    if (s_libraryStatus != ARES_SUCCESS) {
        *why = ares_strerror(s_libraryStatus);
        return 0;
    }
    uint64_t id = _nextId++;
    try {
        _starts.push_back(Start{id, host, std::move(done)});
    } catch (const std::bad_alloc&) {
        *why = "out of memory";
        return 0;
    }
    if (!_running) {
        // Started at the first lookup, and again at the next one when it
        // could not start (no descriptor or thread left then).
        _wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (_wakeFd < 0) {
            *systemError = errno;
            *why = strerror(errno);
            _starts.pop_back();
            return 0;
        }
        if (!startThreadWithError(&_thread, why, systemError, &HostLookups::run, this)) {
            close(_wakeFd);
            _wakeFd = -1;
            _starts.pop_back();
            return 0;
        }
        _running = true;
    }
    wake();
    return id;
}

void HostLookups::cancel(uint64_t id) {
    std::lock_guard<std::mutex> guard(_lock);
    if (!_running) return;
    // Not taken yet: it never starts.
    for (auto it = _starts.begin(); it != _starts.end(); ++it) {
        if (it->id == id) {
            _starts.erase(it);
            return;
        }
    }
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
        if (_stopping) return;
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
    static const struct ares_socket_functions socketFunctions = {
        &Query::openSocket, &Query::closeSocket, &Query::connectSocket, &Query::receive, &Query::sendv,
    };
    std::unordered_map<std::string, Query*> byHost;
    std::unordered_map<uint64_t, Query*> byId;
    std::vector<Query*> queries;
    std::vector<struct pollfd> fds;
    std::vector<Query*> fdOwner;

    auto drop = [&](Query* q) {
        byHost.erase(q->host);
        for (auto& w : q->waiting) byId.erase(w.first);
        queries.erase(std::remove(queries.begin(), queries.end(), q), queries.end());
        if (q->channel) ares_destroy(q->channel);
        delete q;
        _namesInFlight = queries.size();
    };
    auto report = [](Done& done, const Result& result) {
        try {
            done(result);
        } catch (const std::bad_alloc&) {
            // The transfer's own deadline ends it.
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
            std::vector<std::pair<uint64_t, Done>> waiting;
            waiting.swap(q->waiting);
            for (auto& w : waiting) byId.erase(w.first);
            Result result = std::move(q->result);
            drop(q);
            for (auto& w : waiting) report(w.second, result);
        }
    };

    for (;;) {
        std::vector<Start> starts;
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
            auto& w = q->waiting;
            w.erase(std::remove_if(w.begin(), w.end(), [id](const std::pair<uint64_t, Done>& p) { return p.first == id; }),
                    w.end());
            if (w.empty()) drop(q);
        }
        for (Start& s : starts) {
            try {
                auto found = byHost.find(s.host);
                if (found != byHost.end()) {
                    found->second->waiting.emplace_back(s.id, std::move(s.done));
                    byId.emplace(s.id, found->second);
                    continue;
                }
                auto* q = new Query();
                q->host = s.host;
                errno = 0;
                int status = ares_init(&q->channel);
                if (status != ARES_SUCCESS) {
                    int err = errno;
                    q->channel = nullptr;
                    delete q;
                    Result failed;
                    failed.error = failure(status, err);
                    if (outOfResources(err)) failed.systemError = err;
                    report(s.done, failed);
                    continue;
                }
                ares_set_socket_functions(q->channel, &socketFunctions, q);
                q->waiting.emplace_back(s.id, std::move(s.done));
                queries.push_back(q);
                byHost.emplace(q->host, q);
                byId.emplace(s.id, q);
                _namesInFlight = queries.size();
                struct ares_addrinfo_hints hints;
                memset(&hints, 0, sizeof hints);
                hints.ai_family = AF_UNSPEC;
                hints.ai_socktype = SOCK_STREAM;
                // May answer at once (a name of /etc/hosts).
                ares_getaddrinfo(q->channel, q->host.c_str(), nullptr, &hints, &Query::onAnswer, q);
            } catch (const std::bad_alloc&) {
                Result failed;
                failed.error = "out of memory";
                report(s.done, failed);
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
