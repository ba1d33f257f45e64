#include "network/HostLookups.h"
#include "base/lv_threads.h"

#include <ares.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <unordered_map>

namespace cocos2d {
namespace network {

namespace {

using Clock = std::chrono::steady_clock;

std::once_flag s_libraryInit;
int s_libraryStatus = ARES_SUCCESS;

// The channel open to new names takes them for this long, and this many at
// most; then the next one does. Past kMostChannels channels alive, the open
// one takes names for as long as it is under kChannelNamesAtMost, which
// keeps its queries' ids (16 bits, two queries a name at once) far from
// running out.
constexpr auto kChannelWindow = std::chrono::seconds(1);
constexpr size_t kChannelNames = 256;
constexpr size_t kMostChannels = 48;
constexpr size_t kChannelNamesAtMost = 8192;
// How late a query's time-out may be seen.
constexpr long long kTimeoutSlackMs = 10;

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

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool hasTrailingDot(const std::string& host) { return host.size() > 1 && host.back() == '.'; }

std::string withoutTrailingDot(const std::string& host) {
    return hasTrailingDot(host) ? host.substr(0, host.size() - 1) : host;
}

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

// A query sent over UDP and not answered yet, by its socket and id.
uint64_t sentKey(int fd, const unsigned char* id) {
    return (static_cast<uint64_t>(static_cast<unsigned>(fd)) << 16) | (static_cast<uint64_t>(id[0]) << 8) | id[1];
}

} // namespace

// One name being looked up, for every lookup that waits for it.
struct HostLookups::Query {
    std::string host;  // as asked
    uint64_t serial = 0;
    // The channel asked now (its hosts-only one first for a name with a
    // trailing dot), and the names its queries may carry (lower case).
    Channel* channel = nullptr;
    bool hostsFile = false;
    std::vector<std::string> names;
    std::vector<std::pair<uint64_t, Done>> waiting;
    Result result;
    // What its server's answers said that c-ares does not tell.
    bool unreadable = false;  // an answer could not be read
    int failingCode = 0;      // SERVFAIL or REFUSED, when a server answered so
    // In the loop's list of answered queries, or of those the hosts file
    // did not know.
    Query* nextDone = nullptr;
};

// A c-ares channel the lookups of a second share.
struct HostLookups::Channel {
    Loop* loop = nullptr;
    ares_channel channel = nullptr;
    bool hostsOnly = false;  // reads the hosts file alone
    Clock::time_point opened;
    size_t taken = 0;  // names it was given
    size_t live = 0;   // its queries still waited for
    size_t asked = 0;  // its lookups c-ares has not called back yet (dropped ones too)
    bool destroying = false;
    // c-ares's next time-out of a query, while timeoutKnown.
    bool timeoutKnown = true;
    Clock::time_point deadline = Clock::time_point::max();
    std::vector<std::string> domains;  // resolv.conf's search domains, lower case

    // What came on the channel's sockets, read beside c-ares (its socket
    // functions are ours): the queries of lookups waited for, sent over UDP
    // and still unanswered, by socket and id.
    struct Sent {
        int fd;
        unsigned char id[2];
        bool recursion;
        std::string name;      // the question, as sent (lower case)
        std::string question;  // its bytes after the header
    };
    // The lookups waited for that may ask a name, and their queries sent.
    struct Asker {
        std::vector<Query*> queries;
        std::vector<uint64_t> sent;
    };
    std::vector<int> udp;
    std::unordered_map<uint64_t, Sent> sent;
    std::unordered_map<std::string, Asker> askers;
    int socketErrno = 0;  // the last socket that could not be made

    bool isUdp(int fd) const { return std::find(udp.begin(), udp.end(), fd) != udp.end(); }

    void noteSent(int fd, const struct iovec* iov, int count) {
        std::string msg;
        for (int i = 0; i < count; ++i) msg.append(static_cast<const char*>(iov[i].iov_base), iov[i].iov_len);
        const auto* bytes = reinterpret_cast<const unsigned char*>(msg.data());
        Sent s;
        size_t end = 0;
        if (!readQuestion(bytes, msg.size(), &s.name, &end)) return;
        s.name = lowerCase(s.name);
        // A query of a dropped lookup: what it hears goes to c-ares unread.
        auto asker = askers.find(s.name);
        if (asker == askers.end()) return;
        s.fd = fd;
        s.id[0] = bytes[0];
        s.id[1] = bytes[1];
        s.recursion = bytes[2] & 0x01;
        s.question = msg.substr(kHeaderSize, end - kHeaderSize);
        uint64_t key = sentKey(fd, s.id);
        // Sent again (a retry): one entry.
        if (sent.count(key)) return;
        asker->second.sent.push_back(key);
        try {
            sent.emplace(key, std::move(s));
        } catch (const std::bad_alloc&) {
            asker->second.sent.pop_back();
            throw;
        }
    }

    void forgetSent(uint64_t key) {
        auto it = sent.find(key);
        if (it == sent.end()) return;
        auto asker = askers.find(it->second.name);
        if (asker != askers.end()) {
            auto& keys = asker->second.sent;
            keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        }
        sent.erase(it);
    }

    // Looks at an answer that came on one of our UDP sockets. One that
    // answers a query of a lookup waited for but cannot be read is handed
    // to c-ares as a SERVFAIL of that query, so that it gives up on that
    // server at once (trying the next one, if any) instead of dropping the
    // answer and waiting for its time-out. Returns the length c-ares is to
    // read.
    ssize_t readAnswer(int fd, unsigned char* buf, size_t len, size_t room) {
        // Too short to name its query: which of the socket's queries it
        // answers cannot be told, and c-ares drops it.
        if (len < 2) return static_cast<ssize_t>(len);
        uint64_t key = sentKey(fd, buf);
        auto mine = sent.find(key);
        if (mine == sent.end()) return static_cast<ssize_t>(len);  // not a lookup waited for: c-ares reads it
        const Sent& s = mine->second;
        auto asker = askers.find(s.name);
        std::string name;
        size_t end = 0;
        if (readQuestion(buf, len, &name, &end)) {
            // An answer to another question is dropped by c-ares, as a
            // stray; the query still waits for its own.
            if (strcasecmp(name.c_str(), s.name.c_str()) != 0 ||
                memcmp(buf + end - 4, s.question.data() + s.question.size() - 4, 4) != 0)
                return static_cast<ssize_t>(len);
            int code = buf[3] & 0x0f;
            // Its records cannot be read: c-ares fails the query at once,
            // but says so only if no other query of the lookup ends after.
            int type = (buf[end - 4] << 8) | buf[end - 3];
            int status = ARES_SUCCESS;
            if (code == 0 && type == 1) status = ares_parse_a_reply(buf, static_cast<int>(len), nullptr, nullptr, nullptr);
            if (code == 0 && type == 28) status = ares_parse_aaaa_reply(buf, static_cast<int>(len), nullptr, nullptr, nullptr);
            if (asker != askers.end()) {
                for (Query* q : asker->second.queries) {
                    if (code == kServFail || code == kRefused) q->failingCode = code;
                    if (status == ARES_EBADRESP) q->unreadable = true;
                }
            }
            forgetSent(key);
            return static_cast<ssize_t>(len);
        }
        if (asker != askers.end())
            for (Query* q : asker->second.queries) q->unreadable = true;
        size_t total = kHeaderSize + s.question.size();
        if (total > room) {
            forgetSent(key);
            return static_cast<ssize_t>(len);
        }
        unsigned char header[kHeaderSize] = {s.id[0], s.id[1],
                                             static_cast<unsigned char>(0x80 | (s.recursion ? 0x01 : 0)),
                                             static_cast<unsigned char>(0x80 | kServFail), 0, 1, 0, 0, 0, 0, 0, 0};
        memcpy(buf, header, kHeaderSize);
        memcpy(buf + kHeaderSize, s.question.data(), s.question.size());
        forgetSent(key);
        return static_cast<ssize_t>(total);
    }

    void forgetSocket(int fd) {
        udp.erase(std::remove(udp.begin(), udp.end(), fd), udp.end());
        for (auto it = sent.begin(); it != sent.end();) {
            if (it->second.fd != fd) {
                ++it;
                continue;
            }
            uint64_t key = it->first;
            ++it;
            forgetSent(key);
        }
    }

    void unwatch(int fd);
    static ares_socket_t openSocket(int domain, int type, int protocol, void* self);
    static int closeSocket(ares_socket_t fd, void* self);
    static int connectSocket(ares_socket_t fd, const struct sockaddr* to, ares_socklen_t len, void*) {
        return ::connect(fd, to, len);
    }
    static ares_ssize_t receive(ares_socket_t fd, void* buf, size_t len, int flags, struct sockaddr* from,
                                ares_socklen_t* fromLen, void* self) {
        auto* ch = static_cast<Channel*>(self);
        ssize_t got = ::recvfrom(fd, buf, len, flags, from, fromLen);
        if (got < 0 || !ch->isUdp(fd)) return got;
        return ch->readAnswer(fd, static_cast<unsigned char*>(buf), static_cast<size_t>(got), len);
    }
    static ares_ssize_t sendv(ares_socket_t fd, const struct iovec* iov, int count, void* self) {
        auto* ch = static_cast<Channel*>(self);
        ssize_t put = ::writev(fd, iov, count);
        if (put > 0 && ch->isUdp(fd)) {
            try {
                ch->noteSent(fd, iov, count);
            } catch (const std::bad_alloc&) {
                // Its answer goes to c-ares unread.
            }
        }
        return put;
    }
    static void socketState(void* self, ares_socket_t fd, int readable, int writable);
    // A lookup asked of c-ares: its channel and query, told to onAnswer.
    struct Asked {
        Channel* channel;
        uint64_t serial;
    };
    static void onAnswer(void* arg, int status, int timeouts, struct ares_addrinfo* found);
};

// The lookups' thread: its queries by host, by lookup and by serial (what
// c-ares's callbacks carry, so that a dropped query's answer finds
// nothing), its channels and the sockets it waits on.
struct HostLookups::Loop {
    explicit Loop(HostLookups& owner) : owner(owner) {}

    HostLookups& owner;
    std::unordered_map<std::string, Query*> byHost;
    std::unordered_map<uint64_t, Query*> byId;
    std::unordered_map<uint64_t, Query*> bySerial;
    uint64_t nextSerial = 1;
    std::vector<Channel*> channels;
    Channel* open[2] = {nullptr, nullptr};  // the one taking names: [0] asks name servers, [1] the hosts file
    std::unordered_map<int, Channel*> fdOwner;
    // Filled by c-ares's callbacks (no allocation there): answered queries,
    // and those whose name the hosts file did not know.
    Query* answered = nullptr;
    Query* toNameServers = nullptr;

    void run();
    void start(Start& s);
    void cancel(uint64_t id);
    bool ask(Query* q, Result* failed);
    Channel* channelFor(bool hostsOnly, Result* failed);
    void detach(Query* q);
    void drop(Query* q);
    void afterCalls();
    void sweep();
    void destroy(Channel* ch);
    int nextTimeoutMs();
    void processTimeouts();
    void counted() {
        owner._namesInFlight = byHost.size();
        owner._channels = channels.size();
    }
    static void report(Done& done, const Result& result) {
        try {
            done(result);
        } catch (const std::bad_alloc&) {
            // The transfer's own deadline ends it.
        }
    }
};

ares_socket_t HostLookups::Channel::openSocket(int domain, int type, int protocol, void* self) {
    auto* ch = static_cast<Channel*>(self);
    // Non-blocking, as c-ares makes its own: it reads a socket until a read
    // fails, and the thread serves every lookup.
    int fd = ::socket(domain, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (fd < 0) {
        ch->socketErrno = errno;
        return ARES_SOCKET_BAD;
    }
    ch->socketErrno = 0;
    if (type == SOCK_DGRAM) {
        try {
            ch->udp.push_back(fd);
        } catch (const std::bad_alloc&) {
            // Its answers go to c-ares unread.
        }
    }
    return fd;
}

// The thread no longer waits on fd for ch (unless another channel has
// made a socket of that number since).
void HostLookups::Channel::unwatch(int fd) {
    auto owned = loop->fdOwner.find(fd);
    if (owned != loop->fdOwner.end() && owned->second != this) return;
    epoll_ctl(loop->owner._epollFd, EPOLL_CTL_DEL, fd, nullptr);
    if (owned != loop->fdOwner.end()) loop->fdOwner.erase(owned);
}

int HostLookups::Channel::closeSocket(ares_socket_t fd, void* self) {
    auto* ch = static_cast<Channel*>(self);
    if (!ch->destroying) ch->forgetSocket(fd);
    ch->unwatch(fd);
    return ::close(fd);
}

// c-ares says which sockets it waits on, and for what: the epoll set
// follows.
void HostLookups::Channel::socketState(void* self, ares_socket_t fd, int readable, int writable) {
    auto* ch = static_cast<Channel*>(self);
    Loop* loop = ch->loop;
    int epollFd = loop->owner._epollFd;
    if (!readable && !writable) {
        ch->unwatch(fd);
        return;
    }
    try {
        loop->fdOwner[fd] = ch;
    } catch (const std::bad_alloc&) {
        return;  // not waited on: its queries end at their time-outs
    }
    struct epoll_event ev;
    memset(&ev, 0, sizeof ev);
    ev.events = (readable ? uint32_t(EPOLLIN) : 0u) | (writable ? uint32_t(EPOLLOUT) : 0u);
    ev.data.fd = fd;
    if (epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &ev) != 0 && errno == ENOENT) epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev);
}

void HostLookups::Channel::onAnswer(void* arg, int status, int /*timeouts*/, struct ares_addrinfo* found) {
    std::unique_ptr<Asked> asked(static_cast<Asked*>(arg));
    std::unique_ptr<struct ares_addrinfo, void (*)(struct ares_addrinfo*)> answer(found, &ares_freeaddrinfo);
    Channel* ch = asked->channel;
    --ch->asked;
    // A channel destroyed under its query (its lookups dropped, or the
    // thread stopping) reports nothing.
    if (status == ARES_EDESTRUCTION) return;
    Loop* loop = ch->loop;
    auto it = loop->bySerial.find(asked->serial);
    // A dropped lookup: nobody waits for its answer.
    if (it == loop->bySerial.end() || it->second->channel != ch) return;
    Query* q = it->second;
    std::vector<std::string>& addresses = q->result.addresses;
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
                    std::find(addresses.begin(), addresses.end(), text) == addresses.end())
                    addresses.push_back(text);
            }
        }
        if (ch->hostsOnly && addresses.empty()) {
            // Not a name of the hosts file: the name servers are asked.
            q->nextDone = loop->toNameServers;
            loop->toNameServers = q;
            return;
        }
        if (addresses.empty()) {
            // A server that failed for one of the names tried (SERVFAIL,
            // an answer that cannot be read) leaves the name unknown, not
            // missing, whatever the other names tried said.
            bool missing = status == ARES_SUCCESS || status == ARES_ENOTFOUND || status == ARES_ENODATA ||
                           status == ARES_ENONAME;
            Result& r = q->result;
            if (!missing && ch->socketErrno) {
                r.error = strerror(ch->socketErrno);
                r.systemError = ch->socketErrno;
            } else if (q->unreadable) {
                r.error = "the name server's answer cannot be read";
            } else if (q->failingCode == kServFail) {
                r.error = "the name server failed for this name: SERVFAIL";
            } else if (q->failingCode == kRefused) {
                r.error = "the name server refused to answer: REFUSED";
            } else if (missing) {
                r.notFound = true;
            } else {
                r.error = ares_strerror(status);
            }
        }
    } catch (const std::bad_alloc&) {
        addresses.clear();
        q->result.notFound = false;
        q->result.error = "out of memory";
    }
    q->nextDone = loop->answered;
    loop->answered = q;
}

// ------------------------------------------------------------- the loop

// The channel that takes a new name (made when none is open, or when the
// open one has had its second or its names); null, with the failure in
// *failed, when none can be made.
HostLookups::Channel* HostLookups::Loop::channelFor(bool hostsOnly, Result* failed) {
    auto now = Clock::now();
    Channel*& current = open[hostsOnly ? 1 : 0];
    if (current && (now - current->opened >= kChannelWindow || current->taken >= kChannelNames) &&
        (channels.size() < kMostChannels || current->taken >= kChannelNamesAtMost))
        current = nullptr;  // its lookups run on; it is destroyed when they end
    if (current) return current;
    auto ch = std::make_unique<Channel>();
    ch->loop = this;
    ch->hostsOnly = hostsOnly;
    ch->opened = now;
    struct ares_options options;
    memset(&options, 0, sizeof options);
    int mask = ARES_OPT_SOCK_STATE_CB;
    options.sock_state_cb = &Channel::socketState;
    options.sock_state_cb_data = ch.get();
    char hostsFile[] = "f";
    if (hostsOnly) {
        options.lookups = hostsFile;
        mask |= ARES_OPT_LOOKUPS;
    }
    errno = 0;
    int status = ares_init_options(&ch->channel, &options, mask);
    if (status != ARES_SUCCESS) {
        int err = errno;
        failed->error = failure(status, err);
        if (outOfResources(err)) failed->systemError = err;
        return nullptr;
    }
    static const struct ares_socket_functions socketFunctions = {
        &Channel::openSocket, &Channel::closeSocket, &Channel::connectSocket, &Channel::receive, &Channel::sendv,
    };
    ares_set_socket_functions(ch->channel, &socketFunctions, ch.get());
    try {
        struct ares_options saved;
        int savedMask = 0;
        if (!hostsOnly && ares_save_options(ch->channel, &saved, &savedMask) == ARES_SUCCESS) {
            std::unique_ptr<struct ares_options, void (*)(struct ares_options*)> held(&saved, &ares_destroy_options);
            for (int i = 0; i < saved.ndomains; ++i) ch->domains.push_back(lowerCase(saved.domains[i]));
        }
        channels.push_back(ch.get());
    } catch (const std::bad_alloc&) {
        ch->destroying = true;
        ares_destroy(ch->channel);
        failed->error = "out of memory";
        return nullptr;
    }
    current = ch.release();
    counted();
    return current;
}

// Asks c-ares for q's name on the channel open: false, with why in
// *failed, when no channel could be had.
bool HostLookups::Loop::ask(Query* q, Result* failed) {
    bool hostsOnly = q->hostsFile;
    Channel* ch = channelFor(hostsOnly, failed);
    if (!ch) return false;
    std::string name = hostsOnly ? withoutTrailingDot(q->host) : q->host;
    // The names its queries may carry: the name itself, and one for each
    // search domain unless it ends with a dot.
    std::string bare = lowerCase(withoutTrailingDot(q->host));
    std::vector<std::string> names{bare};
    if (!hostsOnly && !hasTrailingDot(q->host))
        for (const std::string& domain : ch->domains) names.push_back(bare + "." + domain);
    auto* asked = new Channel::Asked{ch, q->serial};
    if (!hostsOnly) {
        try {
            for (const std::string& n : names) ch->askers[n].queries.push_back(q);
        } catch (const std::bad_alloc&) {
            for (const std::string& n : names) {
                auto a = ch->askers.find(n);
                if (a == ch->askers.end()) continue;
                auto& qs = a->second.queries;
                qs.erase(std::remove(qs.begin(), qs.end(), q), qs.end());
                if (qs.empty()) ch->askers.erase(a);
            }
            delete asked;
            throw;
        }
        q->names.swap(names);
    }
    q->channel = ch;
    ++ch->live;
    ++ch->taken;
    ++ch->asked;
    ch->timeoutKnown = false;
    struct ares_addrinfo_hints hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // May answer at once (a name of the hosts file).
    ares_getaddrinfo(ch->channel, name.c_str(), nullptr, &hints, &Channel::onAnswer, asked);
    return true;
}

// q's channel no longer asks for it: its answer, if one comes, is ignored.
void HostLookups::Loop::detach(Query* q) {
    Channel* ch = q->channel;
    if (!ch) return;
    for (const std::string& n : q->names) {
        auto a = ch->askers.find(n);
        if (a == ch->askers.end()) continue;
        auto& qs = a->second.queries;
        qs.erase(std::remove(qs.begin(), qs.end(), q), qs.end());
        if (!qs.empty()) continue;
        for (uint64_t key : a->second.sent) ch->sent.erase(key);
        ch->askers.erase(a);
    }
    q->names.clear();
    --ch->live;
    q->channel = nullptr;
}

void HostLookups::Loop::drop(Query* q) {
    auto h = byHost.find(q->host);
    if (h != byHost.end() && h->second == q) byHost.erase(h);
    for (auto& w : q->waiting) byId.erase(w.first);
    bySerial.erase(q->serial);
    detach(q);
    delete q;
    counted();
}

void HostLookups::Loop::start(Start& s) {
    auto found = byHost.find(s.host);
    if (found != byHost.end()) {
        byId.emplace(s.id, found->second);
        try {
            found->second->waiting.emplace_back(s.id, std::move(s.done));
        } catch (const std::bad_alloc&) {
            byId.erase(s.id);
            throw;
        }
        return;
    }
    if (isLoopbackName(s.host)) {
        Result loopback;
        loopback.addresses = {"127.0.0.1", "::1"};
        report(s.done, loopback);
        return;
    }
    auto owned = std::make_unique<Query>();
    Query* q = owned.get();
    q->host = s.host;
    q->serial = nextSerial++;
    q->hostsFile = hasTrailingDot(s.host);
    q->waiting.emplace_back(s.id, Done());
    bySerial.emplace(q->serial, q);
    owned.release();
    Result failed;
    try {
        byHost.emplace(q->host, q);
        byId.emplace(s.id, q);
        if (ask(q, &failed)) {
            q->waiting.front().second = std::move(s.done);
            counted();
            return;
        }
    } catch (const std::bad_alloc&) {
        failed = Result();
        failed.error = "out of memory";
    }
    drop(q);
    report(s.done, failed);
}

void HostLookups::Loop::cancel(uint64_t id) {
    auto it = byId.find(id);
    if (it == byId.end()) return;
    Query* q = it->second;
    byId.erase(it);
    auto& w = q->waiting;
    w.erase(std::remove_if(w.begin(), w.end(), [id](const std::pair<uint64_t, Done>& p) { return p.first == id; }),
            w.end());
    if (w.empty()) drop(q);
}

// What c-ares's callbacks left: names the hosts file did not know are
// asked of the name servers, answered queries are reported and dropped,
// and channels that nobody waits on any more are destroyed.
void HostLookups::Loop::afterCalls() {
    while (answered || toNameServers) {
        while (toNameServers) {
            Query* q = toNameServers;
            toNameServers = q->nextDone;
            q->nextDone = nullptr;
            detach(q);
            q->hostsFile = false;
            q->result = Result();
            Result failed;
            try {
                if (ask(q, &failed)) continue;
            } catch (const std::bad_alloc&) {
                failed = Result();
                failed.error = "out of memory";
            }
            q->result = failed;
            q->nextDone = answered;
            answered = q;
        }
        while (answered) {
            Query* q = answered;
            answered = q->nextDone;
            std::vector<std::pair<uint64_t, Done>> waiting;
            waiting.swap(q->waiting);
            for (auto& w : waiting) byId.erase(w.first);
            Result result = std::move(q->result);
            drop(q);
            for (auto& w : waiting) report(w.second, result);
        }
    }
    sweep();
}

// Destroys the channels no lookup waits on: ending the queries of the
// lookups dropped from them. The open one is kept while idle.
void HostLookups::Loop::sweep() {
    for (size_t i = 0; i < channels.size();) {
        Channel* ch = channels[i];
        bool idleOpen = (ch == open[0] || ch == open[1]) && ch->asked == 0;
        if (ch->live == 0 && !idleOpen) {
            destroy(ch);
            continue;
        }
        ++i;
    }
}

void HostLookups::Loop::destroy(Channel* ch) {
    ch->destroying = true;
    // Its queries' callbacks say ARES_EDESTRUCTION; its sockets close.
    ares_destroy(ch->channel);
    channels.erase(std::remove(channels.begin(), channels.end(), ch), channels.end());
    for (Channel*& o : open)
        if (o == ch) o = nullptr;
    delete ch;
    counted();
}

// The wait until the nearest time-out of a query of any channel (-1: none).
int HostLookups::Loop::nextTimeoutMs() {
    auto now = Clock::now();
    Clock::time_point nearest = Clock::time_point::max();
    for (Channel* ch : channels) {
        if (!ch->timeoutKnown) {
            struct timeval tv;
            ch->deadline = Clock::time_point::max();
            if (ares_timeout(ch->channel, nullptr, &tv)) {
                // Time-outs of a second or more, a few milliseconds late at
                // most: those of one channel's queries that come close
                // together are seen at one wake (ares_timeout walks every
                // query of the channel).
                long long ms = static_cast<long long>(tv.tv_sec) * 1000 + (tv.tv_usec + 999) / 1000;
                ms = (ms + kTimeoutSlackMs - 1) / kTimeoutSlackMs * kTimeoutSlackMs;
                ch->deadline = now + std::chrono::milliseconds(ms);
            }
            ch->timeoutKnown = true;
        }
        nearest = std::min(nearest, ch->deadline);
    }
    if (nearest == Clock::time_point::max()) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(nearest - now).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

// Each channel whose next time-out came sends again or gives up.
void HostLookups::Loop::processTimeouts() {
    auto now = Clock::now();
    for (Channel* ch : channels) {
        if (!ch->timeoutKnown || ch->deadline > now) continue;
        ares_process_fd(ch->channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
        ch->timeoutKnown = false;
    }
}

void HostLookups::Loop::run() {
    struct epoll_event events[64];
    for (;;) {
        std::vector<Start> starts;
        std::vector<uint64_t> cancels;
        {
            std::lock_guard<std::mutex> guard(owner._lock);
            if (owner._stopping) break;
            starts.swap(owner._starts);
            cancels.swap(owner._cancels);
        }
        for (uint64_t id : cancels) cancel(id);
        for (Start& s : starts) {
            try {
                start(s);
            } catch (const std::bad_alloc&) {
                Result failed;
                failed.error = "out of memory";
                if (s.done) report(s.done, failed);
            }
        }
        afterCalls();

        // Wait for the sockets that are ready, the nearest time-out of a
        // query, or a wake from another thread.
        int n = epoll_wait(owner._epollFd, events, 64, nextTimeoutMs());
        if (n < 0) {
            // Not a signal: epoll itself failed; the queries' time-outs
            // are still kept below.
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            n = 0;
        }
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == owner._wakeFd) {
                uint64_t count;
                ssize_t got = read(owner._wakeFd, &count, sizeof count);
                (void)got;
                continue;
            }
            auto owned = fdOwner.find(fd);
            if (owned == fdOwner.end()) continue;
            Channel* ch = owned->second;
            uint32_t r = events[i].events;
            ares_process_fd(ch->channel, (r & (EPOLLIN | EPOLLERR | EPOLLHUP)) ? fd : ARES_SOCKET_BAD,
                            (r & (EPOLLOUT | EPOLLERR | EPOLLHUP)) ? fd : ARES_SOCKET_BAD);
            ch->timeoutKnown = false;
        }
        processTimeouts();
        afterCalls();
    }
    while (!bySerial.empty()) drop(bySerial.begin()->second);
    while (!channels.empty()) destroy(channels.back());
}

// --------------------------------------------------------------- public

bool HostLookups::isLoopbackName(const std::string& host) {
    std::string name = lowerCase(withoutTrailingDot(host));
    static const std::string kLocalhost = "localhost";
    static const std::string kUnder = ".localhost";
    if (name == kLocalhost) return true;
    return name.size() > kUnder.size() && name.compare(name.size() - kUnder.size(), kUnder.size(), kUnder) == 0;
}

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
        auto fail = [&](int err) {
            *systemError = err;
            *why = strerror(err);
            if (_wakeFd >= 0) close(_wakeFd);
            if (_epollFd >= 0) close(_epollFd);
            _wakeFd = _epollFd = -1;
            _starts.pop_back();
            return 0;
        };
        _wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (_wakeFd < 0) return fail(errno);
        _epollFd = epoll_create1(EPOLL_CLOEXEC);
        if (_epollFd < 0) return fail(errno);
        struct epoll_event ev;
        memset(&ev, 0, sizeof ev);
        ev.events = EPOLLIN;
        ev.data.fd = _wakeFd;
        if (epoll_ctl(_epollFd, EPOLL_CTL_ADD, _wakeFd, &ev) != 0) return fail(errno);
        if (!startThreadWithError(&_thread, why, systemError, &HostLookups::run, this)) {
            std::string reason = *why;
            int err = *systemError;
            fail(err);
            *why = reason;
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
    // The thread only ever waits in epoll_wait(), which the wake ends.
    if (_thread.joinable()) _thread.join();
    std::lock_guard<std::mutex> guard(_lock);
    _running = false;
    close(_wakeFd);
    close(_epollFd);
    _wakeFd = _epollFd = -1;
}

// Caller holds _lock.
void HostLookups::wake() {
    uint64_t one = 1;
    ssize_t n = write(_wakeFd, &one, sizeof one);
    (void)n;  // a full counter already wakes the thread
}

void HostLookups::run() {
    // Named for the system's tools (top -H, /proc/PID/task/*/comm).
    pthread_setname_np(pthread_self(), "lv-lookups");
    Loop loop(*this);
    loop.run();
}

} // namespace network
} // namespace cocos2d
