#include "network/NetService.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/CCConsole.h"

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

// A transfer on the multi handle.
struct Entry {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    std::unique_ptr<char[]> error;  // libcurl's error text (CURLOPT_ERRORBUFFER)
    // Its share of the turn `turn`: what it took, and whether it waits for
    // the next turn.
    uint64_t turn = 0;
    size_t spent = 0;
    bool paused = false;
};

struct Command {
    uint64_t id = 0;
    std::shared_ptr<HttpTransfer> start;  // null: cancel
};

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
    void endNow(uint64_t id, CURLcode code);
    Entry* entryOf(CURL* easy, uint64_t* id = nullptr);
    Entry* turnOf(CURL* easy, uint64_t* id = nullptr);
    void action(curl_socket_t fd, int events);
    static int onSocket(CURL* easy, curl_socket_t fd, int what, void* self, void* socketData);
    static int onTimer(CURLM* multi, long ms, void* self);

    std::mutex _lock;
    std::vector<Command> _commands;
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
        try {
            _thread = std::thread(&Service::run, this);
            _running = true;
        } catch (const std::exception& e) {
            *why = std::string("no thread: ") + e.what();
        }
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

// Ends the transfer with `code` now, reporting it.
void Service::endNow(uint64_t id, CURLcode code) {
    auto it = _entries.find(id);
    if (it == _entries.end()) return;
    Entry entry = std::move(it->second);
    _entries.erase(it);
    --_active;
    curl_multi_remove_handle(_multi, entry.easy);
    std::string error;
    if (code != CURLE_OK) error = entry.error[0] ? entry.error.get() : curl_easy_strerror(code);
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
    bool stopping;
    {
        std::lock_guard<std::mutex> guard(_lock);
        commands.swap(_commands);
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
                entry.transfer = transfer;
                entry.easy = easy;
                auto placed = _entries.emplace(id, std::move(entry));
                CURLMcode mc = curl_multi_add_handle(_multi, easy);
                if (mc == CURLM_OK) return;
                placed.first->second.easy = nullptr;
                _entries.erase(placed.first);
                why = curl_multi_strerror(mc);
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
    if (!entry.easy) return;
    curl_multi_remove_handle(_multi, entry.easy);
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
            endNow(id, code);
        else
            curl_multi_remove_handle(_multi, easy);
    }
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
