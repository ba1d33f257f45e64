#include "network/NetService.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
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

bool NetMemory::take(size_t bytes) {
    size_t held = s_heldBytes.load();
    do {
        if (bytes > kMaxHeldBytes - held) return false;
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
        if (!NetMemory::take(total - _bytes)) return false;
    } else if (total < _bytes) {
        NetMemory::give(_bytes - total);
    }
    _bytes = total;
    return true;
}

// ------------------------------------------------------------ HTTP service

namespace {

using Clock = std::chrono::steady_clock;

// A transfer on the multi handle.
struct Entry {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    std::unique_ptr<char[]> error;  // libcurl's error text (CURLOPT_ERRORBUFFER)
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

private:
    bool launchLocked(std::string* why);
    void closeLaunchedLocked();
    void wake();
    void run();
    bool takeCommands();
    void add(uint64_t id, std::shared_ptr<HttpTransfer> transfer);
    void remove(Entry& entry);
    void readFinished();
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
    epoll_event events[128];
    for (;;) {
        int waitMs = -1;
        if (_timerSet) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(_timer - Clock::now()).count();
            waitMs = left < 0 ? 0 : left > 60000 ? 60000 : static_cast<int>(left);
        }
        int n = epoll_wait(_epoll, events, 128, waitMs);
        if (n < 0) {
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            n = 0;
        }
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
        if (_timerSet && Clock::now() >= _timer) {
            _timerSet = false;
            action(CURL_SOCKET_TIMEOUT, 0);
        }
        bool stopping = takeCommands();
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
        void* priv = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
        auto it = _entries.find(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv)));
        if (it == _entries.end()) {
            curl_multi_remove_handle(_multi, easy);
            continue;
        }
        Entry entry = std::move(it->second);
        _entries.erase(it);
        --_active;
        curl_multi_remove_handle(_multi, easy);
        std::string error;
        if (code != CURLE_OK) error = entry.error[0] ? entry.error.get() : curl_easy_strerror(code);
        tellFinished(*entry.transfer, easy, code, error);
        curl_easy_cleanup(easy);
    }
}

} // namespace

uint64_t HttpService::start(std::shared_ptr<HttpTransfer> transfer) { return service().start(std::move(transfer)); }

void HttpService::cancel(uint64_t id) { service().cancel(id); }

size_t HttpService::activeCount() { return service().active(); }

void HttpService::stopForExit() { service().stop(); }

} // namespace network
} // namespace cocos2d
