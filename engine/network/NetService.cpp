#include "network/NetService.h"
#include "base/lv_threads.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <deque>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/CCConsole.h"
#include "network/HostLookups.h"
#include "network/HttpAddress.h"

namespace cocos2d {
namespace network {

// ------------------------------------------------------------------ memory

namespace {
std::atomic<size_t> s_heldBytes{0};
} // namespace

bool NetMemory::take(size_t bytes, size_t ceiling) {
    size_t held = s_heldBytes.load();
    do {
        if (held > ceiling || bytes > ceiling - held) return false;
    } while (!s_heldBytes.compare_exchange_weak(held, held + bytes));
    return true;
}

void NetMemory::give(size_t bytes) { s_heldBytes -= bytes; }

size_t NetMemory::held() { return s_heldBytes.load(); }

HeldBytes& HeldBytes::operator=(HeldBytes&& other) noexcept {
    if (this != &other) {
        reset();
        _bytes = other._bytes;
        other._bytes = 0;
    }
    return *this;
}

bool HeldBytes::holdTotal(size_t total) {
    if (total > _bytes) {
        size_t ceiling = total > NetMemory::kSmallHolding ? NetMemory::kMaxHeldBytes - NetMemory::kKeptForSmall
                                                          : NetMemory::kMaxHeldBytes;
        if (!NetMemory::take(total - _bytes, ceiling)) return false;
    } else if (total < _bytes) {
        NetMemory::give(_bytes - total);
    }
    _bytes = total;
    return true;
}

// ------------------------------------------------------- received bytes

namespace {
constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kLargestBlock = 4 * 1024 * 1024;
} // namespace

ReceivedBytes::Refusal ReceivedBytes::append(const char* bytes, size_t len) {
    size_t room = _blocks.empty() ? 0 : _blocks.back().capacity - _blocks.back().used;
    size_t fresh = 0;
    if (len > room) {
        fresh = std::min(kLargestBlock, std::max(kFirstBlock, _held.bytes()));
        fresh = std::max(fresh, (len - room + 4095) & ~size_t(4095));
        if (!_held.holdTotal(_held.bytes() + fresh)) return Refusal::NETWORK_MEMORY;
        void* mapped = mmap(nullptr, fresh, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        bool placed = false;
        if (mapped != MAP_FAILED) {
            try {
                _blocks.push_back(Block{static_cast<char*>(mapped), fresh, 0});
                placed = true;
            } catch (const std::bad_alloc&) {
                munmap(mapped, fresh);
            }
        }
        if (!placed) {
            _held.holdTotal(_held.bytes() - fresh);
            return Refusal::SYSTEM_MEMORY;
        }
    }
    // What the last block had room for, then the fresh one.
    size_t first = std::min(len, room);
    if (first) {
        Block& last = _blocks[_blocks.size() - (fresh ? 2 : 1)];
        memcpy(last.bytes + last.used, bytes, first);
        last.used += first;
    }
    if (len > first) {
        Block& block = _blocks.back();
        memcpy(block.bytes, bytes + first, len - first);
        block.used = len - first;
    }
    _size += len;
    return Refusal::NONE;
}

void ReceivedBytes::clear() {
    for (Block& b : _blocks) munmap(b.bytes, b.capacity);
    _blocks.clear();
    _size = 0;
    _held.reset();
}

ReceivedBytes::Refusal ReceivedBytes::moveTo(std::vector<char>* out, HeldBytes* holder) {
    const size_t start = holder->bytes();
    Refusal refusal = Refusal::NONE;
    std::vector<char> whole;
    try {
        whole.reserve(_size);
    } catch (const std::bad_alloc&) {
        refusal = Refusal::SYSTEM_MEMORY;
    }
    // Block by block, each given back once it is copied: the body is in
    // memory about once, not twice.
    for (Block& b : _blocks) {
        if (refusal == Refusal::NONE && !holder->holdTotal(holder->bytes() + b.used))
            refusal = Refusal::NETWORK_MEMORY;
        if (refusal == Refusal::NONE) whole.insert(whole.end(), b.bytes, b.bytes + b.used);
        munmap(b.bytes, b.capacity);
        _held.holdTotal(_held.bytes() - b.capacity);
    }
    _blocks.clear();
    _size = 0;
    if (refusal != Refusal::NONE) {
        holder->holdTotal(start);
        return refusal;
    }
    out->swap(whole);
    return Refusal::NONE;
}

// ----------------------------------------------------- contiguous bytes

ContiguousBytes::~ContiguousBytes() {
    if (_bytes) munmap(_bytes, _capacity);
}

ContiguousBytes::Refusal ContiguousBytes::append(const char* bytes, size_t len) {
    if (len > _most - _size) return Refusal::NETWORK_MEMORY;
    if (len > _capacity - _size) {
        const size_t page = 4096;
        const size_t ceiling = (_most + page - 1) & ~(page - 1);
        size_t grown = std::max(kFirstBlock, _capacity + std::min(_capacity, kLargestBlock));
        grown = std::max(grown, (_size + len + page - 1) & ~(page - 1));
        grown = std::min(grown, ceiling);
        if (!_held.holdTotal(grown)) return Refusal::NETWORK_MEMORY;
        void* mapped = _bytes ? mremap(_bytes, _capacity, grown, MREMAP_MAYMOVE)
                              : mmap(nullptr, grown, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            _held.holdTotal(_capacity);
            return Refusal::SYSTEM_MEMORY;
        }
        _bytes = static_cast<unsigned char*>(mapped);
        _capacity = grown;
    }
    if (len) memcpy(_bytes + _size, bytes, len);
    _size += len;
    return Refusal::NONE;
}

// ------------------------------------------------------------ HTTP service

namespace {

using Clock = std::chrono::steady_clock;

// What one transfer may take in one turn of the service loop (bytes read
// from its peer, or made by decoding them): past it the transfer pauses until
// the next turn, so that a peer that sends without end, or a body that
// decodes to gigabytes, keeps no other transfer waiting.
constexpr size_t kTurnShare = 64 * 1024;

// The redirects a transfer follows at most (the last answer's 3xx then
// fails it).
constexpr int kMaxRedirects = 10;

struct SlistFree {
    void operator()(struct curl_slist* list) const { curl_slist_free_all(list); }
};

// A name of a hop's address, being looked up or found.
struct NameLookup {
    HttpAddress::Peer peer;
    bool proxy = false;  // the proxy's name, not the host's
    uint64_t id = 0;     // its lookup, while it runs
    bool done = false;
    HostLookups::Result result;
};

// A transfer the service runs: looking up the names of its address (then
// of each redirect's), then on the multi handle.
struct Entry {
    uint64_t id = 0;
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    std::unique_ptr<char[]> error;  // libcurl's error text (CURLOPT_ERRORBUFFER)
    // Its share of the turn `turn`: what it took, and whether it waits for
    // the next turn.
    uint64_t turn = 0;
    size_t spent = 0;
    bool paused = false;

    // The hop under way: its address, when the transfer and the hop began,
    // and the names libcurl is to be handed.
    std::string url;
    std::string firstOrigin;
    bool leftFirstOrigin = false;
    int redirects = 0;
    Clock::time_point started;
    Clock::time_point hopStarted;
    std::vector<NameLookup> names;
    size_t namesLeft = 0;
    bool hasDeadline = false;
    Clock::time_point deadline;  // its lookups end by then
    // libcurl resolves a literal address on this hop: it asks to start its
    // resolver for it (which makes no thread). For any other name it must
    // not: it has been handed the addresses.
    bool literalPeer = false;
    std::unique_ptr<struct curl_slist, SlistFree> resolve;
    // Whether the hop's answer is a redirect the service follows (its body
    // is dropped) or the transfer's; not known before its body or its end.
    enum class Answer { UNKNOWN, OWN, REDIRECT } answer = Answer::UNKNOWN;
    bool inMulti = false;
    // The last socket libcurl could not have for it (errno), and where to.
    int socketError = 0;
    std::string socketPeer;
};

struct Command {
    uint64_t id = 0;
    std::shared_ptr<HttpTransfer> start;  // null: cancel
};

// A lookup that ended, for the hop `hop` of transfer `id`.
struct Resolved {
    uint64_t id;
    int hop;
    size_t index;
    HostLookups::Result result;
};

// A name found, known for kKnownNameSeconds.
struct KnownName {
    std::vector<std::string> addresses;
    Clock::time_point until;
};
constexpr size_t kMostKnownNames = 512;

bool lacksDescriptors(int err) { return err == EMFILE || err == ENFILE; }

// Whether the answer on `easy` (its headers read) is a redirect the service
// follows, as browsers follow them: 301, 302, 303, 307 or 308 with a
// Location that is not empty (its value in *location, when asked for).
bool followedAnswer(CURL* easy, std::string* location) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return false;
    struct curl_header* field = nullptr;
    if (curl_easy_header(easy, "Location", 0, CURLH_HEADER, -1, &field) != CURLHE_OK || !field || !field->value ||
        !*field->value)
        return false;
    if (location) *location = field->value;
    return true;
}

std::string milliseconds(Clock::duration d) {
    return std::to_string(static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()));
}

// Calls `finished`, which must not end the service thread (nor the caller)
// whatever it throws.
void tellFinished(HttpTransfer& transfer, CURL* easy, CURLcode code, const std::string& error) {
    try {
        transfer.finished(easy, code, error);
    } catch (const std::exception& e) {
        log("HttpService: an outcome was lost (%s)", e.what());
    }
}

// One thread: an epoll set holding libcurl's sockets and a wake-up
// eventfd, the multi handle driven by curl_multi_socket_action, so each
// turn costs what is ready, not what is in flight.
class Service {
public:
    uint64_t start(std::shared_ptr<HttpTransfer> transfer);
    void cancel(uint64_t id);
    void stop();
    size_t active() const { return _active.load(); }
    // Service thread.
    void spend(CURL* easy, size_t bytes);
    bool pauseIfTurnSpent(CURL* easy);

private:
    bool launchLocked(std::string* why);
    void closeLaunchedLocked();
    void wake();
    void run();
    bool takeCommands();
    void add(uint64_t id, std::shared_ptr<HttpTransfer> transfer);
    void remove(Entry& entry);
    void readFinished();
    void resumePaused();
    void endNow(uint64_t id, CURLcode code, const std::string& why = "");
    Entry* entryOf(CURL* easy, uint64_t* id = nullptr);
    Entry* turnOf(CURL* easy, uint64_t* id = nullptr);
    void action(curl_socket_t fd, int events);
    static int onSocket(CURL* easy, curl_socket_t fd, int what, void* self, void* socketData);
    static int onTimer(CURLM* multi, long ms, void* self);
    // Reaching the peer (service thread).
    void beginHop(uint64_t id);
    void lookUp(uint64_t id, Entry& entry, size_t index);
    void resolved(Resolved& r);
    void connect(uint64_t id);
    void follow(uint64_t id, const std::string& location);
    void hopEnded(uint64_t id, CURLcode code);
    void endLookups(Entry& entry);
    void endLateLookups();
    int waitForDeadlines(int waitMs) const;
    void lackOfDescriptors(int err, const std::string& what);
    static curl_socket_t onOpenSocket(void* entry, curlsocktype purpose, struct curl_sockaddr* address);
    static size_t onBody(char* bytes, size_t size, size_t count, void* entry);
    static int onResolverStart(void* resolver, void* reserved, void* entry);

    std::mutex _lock;
    std::vector<Command> _commands;
    std::vector<Resolved> _resolved;  // from the lookups' thread
    bool _running = false;   // its thread runs
    bool _stopped = false;   // process exit: it runs no more
    bool _curlReady = false;
    bool _failing = false;   // the last start failed (and said why)
    std::thread _thread;
    std::atomic<uint64_t> _nextId{1};
    std::atomic<size_t> _active{0};
    int _epoll = -1;
    int _wake = -1;

    // Service thread.
    CURLM* _multi = nullptr;
    std::unordered_map<uint64_t, Entry> _entries;
    bool _timerSet = false;
    Clock::time_point _timer;
    uint64_t _turn = 1;
    std::deque<uint64_t> _paused;  // transfers waiting for a turn, in order
    std::set<std::pair<Clock::time_point, uint64_t>> _deadlines;  // of transfers' lookups
    std::unordered_map<std::string, KnownName> _known;
    bool _lookupsFailing = false;  // the last lookup could not start (logged)
    int _descriptorsLacking = 0;   // errno of the lack of descriptors last logged
};

Service& service() {
    static auto* s = new Service();  // never destroyed: transfers may end during exit too
    return *s;
}

// Each piece is made again at the next transfer while one could not be had
// (descriptors or threads spent, for a while): the service starts once
// they are back. Only the first failure in a row is logged.
bool Service::launchLocked(std::string* why) {
    if (_running) return true;
    if (!_curlReady) {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        _curlReady = rc == CURLE_OK;
        if (!_curlReady) *why = std::string("libcurl cannot start: ") + curl_easy_strerror(rc);
    }
    if (_curlReady) {
        _epoll = epoll_create1(EPOLL_CLOEXEC);
        if (_epoll < 0) *why = std::string("no epoll instance: ") + strerror(errno);
    }
    if (_epoll >= 0) {
        _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (_wake < 0) *why = std::string("no event descriptor: ") + strerror(errno);
    }
    if (_wake >= 0) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = _wake;
        if (epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &ev) == 0)
            _multi = curl_multi_init();
        if (!_multi) *why = "libcurl cannot make a multi handle";
    }
    if (_multi) {
        curl_multi_setopt(_multi, CURLMOPT_SOCKETFUNCTION, &Service::onSocket);
        curl_multi_setopt(_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(_multi, CURLMOPT_TIMERFUNCTION, &Service::onTimer);
        curl_multi_setopt(_multi, CURLMOPT_TIMERDATA, this);
        // Idle connections kept for reuse, at most.
        curl_multi_setopt(_multi, CURLMOPT_MAXCONNECTS, 32L);
        std::string cause;
        if (startThread(&_thread, &cause, &Service::run, this))
            _running = true;
        else
            *why = "no thread: " + cause;
    }
    if (_running) {
        if (_failing) log("HttpService: the HTTP service started");
        _failing = false;
        return true;
    }
    closeLaunchedLocked();
    if (!_failing) log("HttpService: the HTTP service cannot start (%s); HTTP transfers fail until it can", why->c_str());
    _failing = true;
    return false;
}

void Service::closeLaunchedLocked() {
    if (_multi) curl_multi_cleanup(_multi);
    _multi = nullptr;
    if (_wake >= 0) close(_wake);
    if (_epoll >= 0) close(_epoll);
    _wake = _epoll = -1;
}

uint64_t Service::start(std::shared_ptr<HttpTransfer> transfer) {
    uint64_t id = _nextId++;
    std::string refusal;
    try {
        std::lock_guard<std::mutex> guard(_lock);
        std::string why;
        if (_stopped) {
            refusal = "the network service has stopped";
        } else if (!launchLocked(&why)) {
            refusal = "the network service cannot start: " + why;
        } else {
            _commands.push_back(Command{id, transfer});
            ++_active;
        }
    } catch (const std::bad_alloc&) {
        refusal = "out of memory";
    }
    if (!refusal.empty())
        tellFinished(*transfer, nullptr, CURLE_FAILED_INIT, refusal);
    else
        wake();
    return id;
}

void Service::cancel(uint64_t id) {
    std::shared_ptr<HttpTransfer> unstarted;  // ends outside the lock
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_running || _stopped) return;
        for (auto it = _commands.begin(); it != _commands.end(); ++it) {
            if (it->id == id && it->start) {
                unstarted = std::move(it->start);
                _commands.erase(it);
                --_active;
                return;
            }
        }
        try {
            _commands.push_back(Command{id, nullptr});
        } catch (const std::bad_alloc&) {
            return;  // it runs to its end, unseen
        }
    }
    wake();
}

void Service::stop() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_stopped) return;
        _stopped = true;
        if (!_running) return;
    }
    wake();
    if (_thread.joinable()) _thread.join();
}

void Service::wake() {
    uint64_t one = 1;
    ssize_t n = write(_wake, &one, sizeof one);
    (void)n;  // a full counter is awake already
}

int Service::onSocket(CURL*, curl_socket_t fd, int what, void* self, void*) {
    auto* s = static_cast<Service*>(self);
    if (what == CURL_POLL_REMOVE) {
        epoll_ctl(s->_epoll, EPOLL_CTL_DEL, fd, nullptr);  // gone already when libcurl closed it
        return 0;
    }
    epoll_event ev{};
    ev.events = (what & CURL_POLL_IN ? EPOLLIN : 0u) | (what & CURL_POLL_OUT ? EPOLLOUT : 0u);
    ev.data.fd = fd;
    // A socket closed without a removal left the set by itself.
    if (epoll_ctl(s->_epoll, EPOLL_CTL_MOD, fd, &ev) != 0 && errno == ENOENT)
        epoll_ctl(s->_epoll, EPOLL_CTL_ADD, fd, &ev);
    return 0;
}

int Service::onTimer(CURLM*, long ms, void* self) {
    auto* s = static_cast<Service*>(self);
    s->_timerSet = ms >= 0;
    if (ms >= 0) s->_timer = Clock::now() + std::chrono::milliseconds(ms);
    return 0;
}

void Service::action(curl_socket_t fd, int events) {
    int running = 0;
    curl_multi_socket_action(_multi, fd, events, &running);
}

void Service::run() {
    epoll_event events[512];
    // The transfers that had their share go on at the next turn. Between two
    // turns the loop serves what else is ready (for up to kTurnGap, or until
    // nothing is), so that an exchange that takes little runs its few steps
    // (connect, request, answer) while the heavy ones wait, not one step a
    // turn behind all of them.
    const auto kTurnGap = std::chrono::milliseconds(2);
    Clock::time_point lightSince = Clock::now();
    bool idle = false, turned = false;
    for (;;) {
        if (turned) lightSince = Clock::now();  // the turn's work is done: the others' time begins
        turned = !_paused.empty() && (idle || Clock::now() - lightSince >= kTurnGap);
        if (turned) {
            ++_turn;
            resumePaused();
        }
        int waitMs = -1;
        if (!_paused.empty()) {
            waitMs = 0;
        } else if (_timerSet) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(_timer - Clock::now()).count();
            waitMs = left < 0 ? 0 : left > 60000 ? 60000 : static_cast<int>(left);
        }
        waitMs = waitForDeadlines(waitMs);
        int n = epoll_wait(_epoll, events, 512, waitMs);
        if (n < 0) {
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            n = 0;
        }
        idle = n == 0;
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == _wake) {
                uint64_t count;
                ssize_t got = read(_wake, &count, sizeof count);
                (void)got;
                continue;
            }
            uint32_t e = events[i].events;
            int flags = (e & EPOLLIN ? CURL_CSELECT_IN : 0) | (e & EPOLLOUT ? CURL_CSELECT_OUT : 0) |
                        (e & (EPOLLERR | EPOLLHUP) ? CURL_CSELECT_ERR : 0);
            action(fd, flags);
        }
        // New transfers first: their first step (a lookup, a connect) is
        // due at once, and runs with the timer's.
        bool stopping = takeCommands();
        endLateLookups();
        if (_timerSet && Clock::now() >= _timer) {
            _timerSet = false;
            idle = false;
            action(CURL_SOCKET_TIMEOUT, 0);
        }
        readFinished();
        if (stopping) break;
    }
    // Process exit: every transfer ends unreported.
    for (auto& kv : _entries) remove(kv.second);
    _active -= _entries.size();
    _entries.clear();
    curl_multi_cleanup(_multi);
    _multi = nullptr;
    HostLookups::shared().stop();
}

// The transfers that had their share go on, first paused first, for up to
// kResumeTime (at least one): the others wait for the next turn, so that a
// turn behind hundreds of fast peers stays short. Resuming one hands it what
// libcurl kept of it at once (which may pause it again, at the back).
void Service::resumePaused() {
    const auto kResumeTime = std::chrono::milliseconds(2);
    auto start = Clock::now();
    for (size_t n = _paused.size(); n > 0 && !_paused.empty(); --n) {
        uint64_t id = _paused.front();
        _paused.pop_front();
        auto it = _entries.find(id);
        if (it == _entries.end() || !it->second.easy) continue;
        it->second.paused = false;
        CURLcode rc = curl_easy_pause(it->second.easy, CURLPAUSE_CONT);
        // What it was handed failed it (a body over its limit, say): libcurl
        // would otherwise go on as if it had been taken.
        if (rc != CURLE_OK) endNow(id, rc);
        if (Clock::now() - start >= kResumeTime) break;
    }
}

// Ends the transfer with `code` now, reporting it with `why`, else
// libcurl's text.
void Service::endNow(uint64_t id, CURLcode code, const std::string& why) {
    auto it = _entries.find(id);
    if (it == _entries.end()) return;
    Entry entry = std::move(it->second);
    _entries.erase(it);
    --_active;
    endLookups(entry);
    if (entry.inMulti) curl_multi_remove_handle(_multi, entry.easy);
    entry.inMulti = false;
    std::string error = why;
    if (code != CURLE_OK && error.empty()) error = entry.error[0] ? entry.error.get() : curl_easy_strerror(code);
    tellFinished(*entry.transfer, entry.easy, code, error);
    curl_easy_cleanup(entry.easy);
}

Entry* Service::entryOf(CURL* easy, uint64_t* id) {
    void* priv = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
    uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv));
    if (id) *id = key;
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

// The entry with its share counted from this turn on.
Entry* Service::turnOf(CURL* easy, uint64_t* id) {
    Entry* entry = entryOf(easy, id);
    if (entry && entry->turn != _turn) {
        entry->turn = _turn;
        entry->spent = 0;
    }
    return entry;
}

void Service::spend(CURL* easy, size_t bytes) {
    if (Entry* entry = turnOf(easy)) entry->spent += bytes;
}

bool Service::pauseIfTurnSpent(CURL* easy) {
    uint64_t id = 0;
    Entry* entry = turnOf(easy, &id);
    if (!entry || entry->spent < kTurnShare) return false;
    if (!entry->paused) {
        try {
            _paused.push_back(id);
        } catch (const std::bad_alloc&) {
            return false;  // it goes on without a pause
        }
        entry->paused = true;
    }
    return true;
}

// Starts and cancels what was asked for; true once the service is to stop.
bool Service::takeCommands() {
    std::vector<Command> commands;
    std::vector<Resolved> lookups;
    bool stopping;
    {
        std::lock_guard<std::mutex> guard(_lock);
        commands.swap(_commands);
        lookups.swap(_resolved);
        stopping = _stopped;
    }
    for (Command& c : commands) {
        if (c.start) {
            add(c.id, std::move(c.start));
            continue;
        }
        auto it = _entries.find(c.id);
        if (it == _entries.end()) continue;
        remove(it->second);
        _entries.erase(it);
        --_active;
    }
    // After the cancels: a transfer cancelled meanwhile is gone.
    for (Resolved& r : lookups) resolved(r);
    return stopping;
}

void Service::add(uint64_t id, std::shared_ptr<HttpTransfer> transfer) {
    std::string why;
    CURL* easy = curl_easy_init();
    try {
        if (!easy) {
            why = "cannot create a transfer";
        } else {
            Entry entry;
            entry.error.reset(new char[CURL_ERROR_SIZE]);
            entry.error[0] = '\0';
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, entry.error.get());
            curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // A transfer that ends during its name lookup (a cancel, its
            // time-out, the process's exit) leaves the lookup to finish on
            // its own thread: by default libcurl would wait for it here, and
            // every other transfer with it.
            curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
            if (transfer->setUp(easy, &why)) {
                entry.id = id;
                entry.transfer = transfer;
                entry.easy = easy;
                entry.url = transfer->url;
                entry.firstOrigin = HttpAddress::origin(entry.url);
                entry.started = Clock::now();
                Entry& placed = _entries.emplace(id, std::move(entry)).first->second;
                // What reaching the peer takes is the service's: the
                // address's names, looked up here; redirects, followed here
                // one at a time (libcurl reads each answer whole, and the
                // body of one that is followed goes nowhere); the sockets,
                // made here to say why one could not be; a resolver of
                // libcurl's own, refused.
                curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
                curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
                curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Service::onBody);
                curl_easy_setopt(easy, CURLOPT_WRITEDATA, &placed);
                curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Service::onOpenSocket);
                curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &placed);
                curl_easy_setopt(easy, CURLOPT_RESOLVER_START_FUNCTION, &Service::onResolverStart);
                curl_easy_setopt(easy, CURLOPT_RESOLVER_START_DATA, &placed);
                beginHop(id);
                return;
            } else if (why.empty()) {
                why = "the transfer was refused";
            }
        }
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    if (easy) curl_easy_cleanup(easy);
    --_active;
    tellFinished(*transfer, nullptr, CURLE_FAILED_INIT, why);
}

void Service::remove(Entry& entry) {
    endLookups(entry);
    if (!entry.easy) return;
    if (entry.inMulti) curl_multi_remove_handle(_multi, entry.easy);
    entry.inMulti = false;
    curl_easy_cleanup(entry.easy);
    entry.easy = nullptr;
}

void Service::readFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        uint64_t id = 0;
        if (entryOf(easy, &id))
            hopEnded(id, code);
        else
            curl_multi_remove_handle(_multi, easy);
    }
}

// ------------------------------------------------------ reaching the peer

// Starts the hop to entry.url: looks up its names (those known for a while
// are not asked again), then connects (connect).
void Service::beginHop(uint64_t id) {
    auto it = _entries.find(id);
    if (it == _entries.end()) return;
    Entry& e = it->second;
    HttpTransfer& t = *e.transfer;
    auto now = Clock::now();
    e.hopStarted = now;
    if (t.timeLimitMs > 0 && now - e.started >= std::chrono::milliseconds(t.timeLimitMs)) {
        endNow(id, CURLE_OPERATION_TIMEDOUT, "Operation timed out after " + milliseconds(now - e.started) +
                                                 " milliseconds (its redirects took the time)");
        return;
    }
    try {
        HttpAddress::Route route = HttpAddress::route(e.url);
        if (!route.nameError.empty()) {
            endNow(id, CURLE_URL_MALFORMAT, route.nameError);
            return;
        }
        // The host name in ASCII: libcurl would convert an international
        // one under the locale, which the C locale refuses.
        curl_easy_setopt(e.easy, CURLOPT_URL, route.parsed ? route.address.c_str() : e.url.c_str());
        // The proxy that was looked up, whatever libcurl would read of the
        // environment itself ("" is none).
        curl_easy_setopt(e.easy, CURLOPT_PROXY, route.proxy.c_str());
        curl_easy_setopt(e.easy, CURLOPT_NOPROXY, "");
        endLookups(e);
        e.names.clear();
        e.literalPeer = false;
        for (HttpAddress::Peer& peer : route.peers) {
            if (peer.literal) {
                e.literalPeer = true;
                continue;
            }
            NameLookup name;
            name.proxy = !route.proxy.empty() && &peer == &route.peers.front();
            name.peer = std::move(peer);
            auto known = _known.find(name.peer.host);
            if (known != _known.end() && known->second.until > now) {
                name.done = true;
                name.result.addresses = known->second.addresses;
            }
            e.names.push_back(std::move(name));
        }
    } catch (const std::bad_alloc&) {
        endNow(id, CURLE_OUT_OF_MEMORY, "out of memory");
        return;
    }
    e.namesLeft = 0;
    for (size_t i = 0; i < e.names.size(); ++i) {
        if (e.names[i].done) continue;
        ++e.namesLeft;
        lookUp(id, e, i);
        if (_entries.find(id) == _entries.end()) return;  // it could not start
    }
    if (e.namesLeft == 0) {
        connect(id);
        return;
    }
    // Its lookups count in its connection's time, and in its whole time.
    Clock::time_point deadline = Clock::time_point::max();
    if (t.connectLimitMs > 0) deadline = e.hopStarted + std::chrono::milliseconds(t.connectLimitMs);
    if (t.timeLimitMs > 0) deadline = std::min(deadline, e.started + std::chrono::milliseconds(t.timeLimitMs));
    if (deadline == Clock::time_point::max()) return;
    try {
        _deadlines.emplace(deadline, id);
        e.deadline = deadline;
        e.hasDeadline = true;
    } catch (const std::bad_alloc&) {
        // The lookup ends by itself.
    }
}

void Service::lookUp(uint64_t id, Entry& e, size_t index) {
    int hop = e.redirects;
    std::string why;
    int systemError = 0;
    try {
        e.names[index].id = HostLookups::shared().start(
            e.names[index].peer.host,
            [this, id, hop, index](HostLookups::Result result) {
                std::lock_guard<std::mutex> guard(_lock);
                try {
                    _resolved.push_back(Resolved{id, hop, index, std::move(result)});
                } catch (const std::bad_alloc&) {
                    return;  // the transfer's deadline ends it
                }
                wake();
            },
            &why, &systemError);
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    if (e.names[index].id) {
        if (_lookupsFailing) log("HttpService: host names are looked up again");
        _lookupsFailing = false;
        return;
    }
    // Tried again at the next transfer; said once until it works.
    if (lacksDescriptors(systemError)) {
        lackOfDescriptors(systemError, "look up " + e.names[index].peer.host);
    } else if (!_lookupsFailing) {
        log("HttpService: host names cannot be looked up (%s); HTTP transfers to host names fail until they can",
            why.c_str());
        _lookupsFailing = true;
    }
    std::string host = e.names[index].peer.host;
    endNow(id, e.names[index].proxy ? CURLE_COULDNT_RESOLVE_PROXY : CURLE_COULDNT_RESOLVE_HOST,
           std::string(e.names[index].proxy ? "Could not resolve proxy: " : "Could not resolve host: ") + host + " (" +
               why + ")");
}

void Service::resolved(Resolved& r) {
    auto it = _entries.find(r.id);
    if (it == _entries.end()) return;
    Entry& e = it->second;
    // A lookup of an earlier hop, or one dropped: its answer is not wanted.
    if (e.redirects != r.hop || r.index >= e.names.size()) return;
    NameLookup& name = e.names[r.index];
    if (name.done || !name.id) return;
    name.done = true;
    name.id = 0;
    name.result = std::move(r.result);
    if (!name.result.addresses.empty()) {
        try {
            if (_known.size() >= kMostKnownNames) {
                auto now = Clock::now();
                for (auto k = _known.begin(); k != _known.end();) k = k->second.until <= now ? _known.erase(k) : std::next(k);
                if (_known.size() >= kMostKnownNames) _known.clear();
            }
            _known[name.peer.host] = KnownName{name.result.addresses, Clock::now() + std::chrono::seconds(HttpService::kKnownNameSeconds)};
        } catch (const std::bad_alloc&) {
            // Looked up again next time.
        }
    }
    if (--e.namesLeft == 0) connect(r.id);
}

// Every name of the hop is known (or could not be): libcurl is handed the
// addresses and connects.
void Service::connect(uint64_t id) {
    auto it = _entries.find(id);
    if (it == _entries.end()) return;
    Entry& e = it->second;
    if (e.hasDeadline) _deadlines.erase({e.deadline, id});
    e.hasDeadline = false;
    HttpTransfer& t = *e.transfer;
    struct curl_slist* lines = nullptr;
    for (NameLookup& name : e.names) {
        if (name.result.addresses.empty()) {
            curl_slist_free_all(lines);
            const HostLookups::Result& r = name.result;
            if (lacksDescriptors(r.systemError)) lackOfDescriptors(r.systemError, "look up " + name.peer.host);
            std::string text = std::string(name.proxy ? "Could not resolve proxy: " : "Could not resolve host: ") +
                               name.peer.host;
            if (!r.notFound) text += " (" + (r.error.empty() ? std::string("no address") : r.error) + ")";
            endNow(id, name.proxy ? CURLE_COULDNT_RESOLVE_PROXY : CURLE_COULDNT_RESOLVE_HOST, text);
            return;
        }
        try {
            for (const std::string& line : HttpAddress::resolveLines(name.peer, name.result.addresses)) {
                struct curl_slist* grown = curl_slist_append(lines, line.c_str());
                if (!grown) throw std::bad_alloc();
                lines = grown;
            }
        } catch (const std::bad_alloc&) {
            curl_slist_free_all(lines);
            endNow(id, CURLE_OUT_OF_MEMORY, "out of memory");
            return;
        }
    }
    e.resolve.reset(lines);
    curl_easy_setopt(e.easy, CURLOPT_RESOLVE, lines);
    // What the lookups took comes off the time left.
    auto now = Clock::now();
    auto connectLeft = std::chrono::milliseconds(t.connectLimitMs) - (now - e.hopStarted);
    auto left = std::chrono::milliseconds(t.timeLimitMs) - (now - e.started);
    auto atLeastOne = [](Clock::duration d) {
        return std::max<long>(1, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()));
    };
    curl_easy_setopt(e.easy, CURLOPT_CONNECTTIMEOUT_MS, t.connectLimitMs > 0 ? atLeastOne(connectLeft) : 0L);
    curl_easy_setopt(e.easy, CURLOPT_TIMEOUT_MS, t.timeLimitMs > 0 ? atLeastOne(left) : 0L);
    e.error[0] = '\0';
    e.socketError = 0;
    e.answer = Entry::Answer::UNKNOWN;
    CURLMcode mc = curl_multi_add_handle(_multi, e.easy);
    if (mc != CURLM_OK) {
        endNow(id, CURLE_FAILED_INIT, curl_multi_strerror(mc));
        return;
    }
    e.inMulti = true;
}

// A hop is over: the transfer ends, or follows its redirect.
void Service::hopEnded(uint64_t id, CURLcode code) {
    Entry& e = _entries.find(id)->second;
    curl_multi_remove_handle(_multi, e.easy);
    e.inMulti = false;
    // A redirect to follow: the next hop.
    if (code == CURLE_OK) {
        std::string location;
        bool redirect = false;
        try {
            redirect = followedAnswer(e.easy, &location);
        } catch (const std::bad_alloc&) {
            endNow(id, CURLE_OUT_OF_MEMORY, "out of memory");
            return;
        }
        if (redirect) {
            follow(id, location);
            return;
        }
    }
    if (code == CURLE_COULDNT_CONNECT && lacksDescriptors(e.socketError)) {
        std::string why = "cannot connect to " + e.socketPeer + ": " + strerror(e.socketError);
        lackOfDescriptors(e.socketError, "connect to " + e.socketPeer);
        endNow(id, code, why);
        return;
    }
    endNow(id, code);
}

// Follows a redirect as browsers do: a POST answered 301 or 302, and
// whatever but a GET or HEAD answered 303, goes on as a GET without its body
// (nor the headers that describe it); the others keep their method and body.
// Credentials among its headers stay with the first origin.
void Service::follow(uint64_t id, const std::string& location) {
    Entry& e = _entries.find(id)->second;
    if (e.redirects >= kMaxRedirects) {
        endNow(id, CURLE_TOO_MANY_REDIRECTS, "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
        return;
    }
    HttpAddress::Redirect to;
    try {
        to = HttpAddress::redirectTarget(e.url, location);
    } catch (const std::bad_alloc&) {
        endNow(id, CURLE_OUT_OF_MEMORY, "out of memory");
        return;
    }
    if (to.outcome == HttpAddress::Redirect::Outcome::NOT_FETCHED) {
        endNow(id, CURLE_UNSUPPORTED_PROTOCOL,
               "a redirect leads to \"" + to.url + "\" (only http and https addresses are fetched)");
        return;
    }
    if (to.outcome != HttpAddress::Redirect::Outcome::FOLLOWED) {
        endNow(id, CURLE_URL_MALFORMAT,
               "a redirect's Location \"" + location + "\" cannot be read as an address (" + to.why + ")");
        return;
    }
    const std::string& next = to.url;
    long status = 0;
    char* method = nullptr;
    curl_easy_getinfo(e.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(e.easy, CURLINFO_EFFECTIVE_METHOD, &method);
    std::string was = method ? method : "GET";
    bool toGet = (status == 303 && was != "GET" && was != "HEAD") || ((status == 301 || status == 302) && was == "POST");
    try {
        if (toGet) {
            curl_easy_setopt(e.easy, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(e.easy, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
            e.transfer->droppedBody(e.easy);
        }
        if (!e.leftFirstOrigin && HttpAddress::origin(next) != e.firstOrigin) {
            e.leftFirstOrigin = true;
            e.transfer->leavingFirstOrigin(e.easy);
        }
    } catch (const std::bad_alloc&) {
        endNow(id, CURLE_OUT_OF_MEMORY, "out of memory");
        return;
    }
    ++e.redirects;
    e.url = next;
    beginHop(id);
}

// Drops the lookups the transfer still waits for.
void Service::endLookups(Entry& e) {
    for (NameLookup& name : e.names) {
        if (name.id) HostLookups::shared().cancel(name.id);
        name.id = 0;
    }
    if (e.hasDeadline) _deadlines.erase({e.deadline, e.id});
    e.hasDeadline = false;
}

// Ends the transfers whose lookups took longer than their time allows.
void Service::endLateLookups() {
    auto now = Clock::now();
    while (!_deadlines.empty() && _deadlines.begin()->first <= now) {
        uint64_t id = _deadlines.begin()->second;
        _deadlines.erase(_deadlines.begin());
        auto it = _entries.find(id);
        if (it == _entries.end()) continue;
        it->second.hasDeadline = false;
        endNow(id, CURLE_OPERATION_TIMEDOUT,
               "Resolving timed out after " + milliseconds(now - it->second.hopStarted) + " milliseconds");
    }
}

// The wait of the loop, shortened to the next deadline of a lookup.
int Service::waitForDeadlines(int waitMs) const {
    if (_deadlines.empty()) return waitMs;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(_deadlines.begin()->first - Clock::now()).count();
    int ms = left < 0 ? 0 : left > 60000 ? 60000 : static_cast<int>(left);
    return waitMs < 0 ? ms : std::min(waitMs, ms);
}

// Said once while the process lacks descriptors, and again after it had
// some.
void Service::lackOfDescriptors(int err, const std::string& what) {
    if (_descriptorsLacking == err) return;
    _descriptorsLacking = err;
    log("HttpService: a transfer cannot %s (%s); transfers that find no file descriptor fail until some are free",
        what.c_str(), strerror(err));
}

// The body of a hop's answer: the transfer's, or that of a redirect the
// service follows, read (so that its connection can serve the next hop, in
// the transfer's share of the turn) and dropped.
size_t Service::onBody(char* bytes, size_t size, size_t count, void* entry) {
    auto* e = static_cast<Entry*>(entry);
    size_t len = size * count;
    if (e->answer == Entry::Answer::UNKNOWN)
        e->answer = followedAnswer(e->easy, nullptr) ? Entry::Answer::REDIRECT : Entry::Answer::OWN;
    if (e->answer == Entry::Answer::OWN) return e->transfer->bodyPiece(bytes, len);
    if (service().pauseIfTurnSpent(e->easy)) return CURL_WRITEFUNC_PAUSE;
    service().spend(e->easy, len);
    return len;
}

curl_socket_t Service::onOpenSocket(void* entry, curlsocktype, struct curl_sockaddr* address) {
    auto* e = static_cast<Entry*>(entry);
    curl_socket_t fd = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd != CURL_SOCKET_BAD) {
        e->socketError = 0;
        service()._descriptorsLacking = 0;
        return fd;
    }
    e->socketError = errno;
    char text[INET6_ADDRSTRLEN] = "?";
    int port = 0;
    if (address->family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (address->family == AF_INET6) {
        auto* in = reinterpret_cast<const sockaddr_in6*>(&address->addr);
        inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    try {
        e->socketPeer = std::string(text) + " port " + std::to_string(port);
    } catch (const std::bad_alloc&) {
        e->socketError = 0;  // said as libcurl says it
    }
    return CURL_SOCKET_BAD;
}

// libcurl would look a name up on a thread of its own: only a literal
// address (which it reads without one) may get there; any other name it
// was handed the addresses of.
int Service::onResolverStart(void*, void*, void* entry) {
    return static_cast<Entry*>(entry)->literalPeer ? 0 : 1;
}

} // namespace

uint64_t HttpService::start(std::shared_ptr<HttpTransfer> transfer) { return service().start(std::move(transfer)); }

void HttpService::cancel(uint64_t id) { service().cancel(id); }

size_t HttpService::activeCount() { return service().active(); }

void HttpService::spend(CURL* easy, size_t bytes) { service().spend(easy, bytes); }

bool HttpService::pauseIfTurnSpent(CURL* easy) { return service().pauseIfTurnSpent(easy); }

void HttpService::stopForExit() { service().stop(); }

} // namespace network
} // namespace cocos2d
