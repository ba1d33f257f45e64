// The WebSocket service: the one thread and libwebsockets context that run
// every socket's connection, and the lookups of host names.
#include "network/WebSocketService.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <deque>

#include "base/CCConsole.h"

namespace cocos2d {
namespace network {

namespace {

int serviceCallback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in, size_t len) {
    // Our connections carry their socket as user data; the context's own
    // (its wake-up pipe) carry none.
    auto* owner = static_cast<WebSocket*>(user);
    if (!owner) return 0;
    return owner->onServiceEvent(wsi, static_cast<int>(reason), in, len);
}

const struct lws_protocols s_protocols[] = {
    {kWebSocketProtocolName, serviceCallback, 0, 65536, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

} // namespace

// Looks host names up one after another on a thread of its own, so that
// the service never waits on a name server. Heap state only: at process
// exit a lookup still running is left to end by itself.
struct WebSocketService::Resolver {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<uint64_t, std::string>> queue;
    bool stopping = false;
    bool busy = false;
    std::thread thread;

    void run(WebSocketService* service) {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            std::pair<uint64_t, std::string> job = std::move(queue.front());
            queue.pop_front();
            busy = true;
            guard.unlock();
            std::vector<std::string> addresses;
            try {
                struct addrinfo hints;
                memset(&hints, 0, sizeof hints);
                hints.ai_family = AF_UNSPEC;
                hints.ai_socktype = SOCK_STREAM;
                struct addrinfo* found = nullptr;
                if (getaddrinfo(job.second.c_str(), nullptr, &hints, &found) == 0) {
                    for (struct addrinfo* a = found; a; a = a->ai_next) {
                        char text[INET6_ADDRSTRLEN] = {0};
                        const void* where = a->ai_family == AF_INET
                                                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                                                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
                        if ((a->ai_family == AF_INET || a->ai_family == AF_INET6) &&
                            inet_ntop(a->ai_family, where, text, sizeof text) &&
                            std::find(addresses.begin(), addresses.end(), text) == addresses.end())
                            addresses.push_back(text);
                    }
                    freeaddrinfo(found);
                }
            } catch (const std::bad_alloc&) {
                addresses.clear();
            }
            service->resolved(job.first, std::move(addresses));
            guard.lock();
            busy = false;
        }
    }

    void lookup(uint64_t id, const std::string& host) {
        {
            std::lock_guard<std::mutex> guard(lock);
            queue.emplace_back(id, host);
        }
        wake.notify_one();
    }

    void stop() {
        std::unique_lock<std::mutex> guard(lock);
        stopping = true;
        bool idle = !busy;
        guard.unlock();
        wake.notify_one();
        if (!thread.joinable()) return;
        if (idle)
            thread.join();
        else
            thread.detach();  // ends once its lookup returns; it touches only heap state
    }
};

bool WebSocketService::launchLocked() {
    if (_launched) return !_unusable;
    _launched = true;
    try {
        auto* resolver = new Resolver();
        resolver->thread = std::thread(&Resolver::run, resolver, this);
        _resolver = resolver;
        _thread = std::thread(&WebSocketService::run, this);
    } catch (const std::exception& e) {
        log("WebSocket: the network thread cannot start (%s); sockets fail", e.what());
        _unusable = true;
        if (_resolver) {
            std::lock_guard<std::mutex> guard(_resolver->lock);
            _resolver->stopping = true;
        }
        if (_resolver) {
            _resolver->wake.notify_one();
            _resolver->thread.join();
        }
    }
    return !_unusable;
}

bool WebSocketService::attach(WebSocket* ws) {
    std::lock_guard<std::mutex> guard(_lock);
    try {
        if (!launchLocked()) return false;
        _toAttach.push_back(ws);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ws->_id = _nextId++;
    ws->_link = WebSocket::Link::QUEUED;
    wakeLocked();
    return true;
}

void WebSocketService::poke(WebSocket* ws) {
    std::lock_guard<std::mutex> guard(_lock);
    if (ws->_poked || (ws->_link != WebSocket::Link::QUEUED && ws->_link != WebSocket::Link::ATTACHED)) return;
    ws->_poked = true;
    ws->_nextPoked = _poked;
    _poked = ws;
    wakeLocked();
}

void WebSocketService::detach(WebSocket* ws) {
    std::unique_lock<std::mutex> guard(_lock);
    if (ws->_link == WebSocket::Link::QUEUED) {
        _toAttach.erase(std::remove(_toAttach.begin(), _toAttach.end(), ws), _toAttach.end());
        ws->_link = WebSocket::Link::DONE;
    } else if (ws->_link == WebSocket::Link::ATTACHED) {
        ws->_nextDetach = _toDetach;
        _toDetach = ws;
        wakeLocked();
        _forgotten.wait(guard, [ws] { return ws->_link == WebSocket::Link::DONE; });
    }
    unpokeLocked(ws);
}

// A socket the service lets go of leaves the poked chain, so the service
// never takes one the main thread may free.
void WebSocketService::unpokeLocked(WebSocket* ws) {
    if (!ws->_poked) return;
    for (WebSocket** at = &_poked; *at; at = &(*at)->_nextPoked) {
        if (*at == ws) {
            *at = ws->_nextPoked;
            break;
        }
    }
    ws->_poked = false;
}

void WebSocketService::resolved(uint64_t id, std::vector<std::string> addresses) {
    std::lock_guard<std::mutex> guard(_lock);
    try {
        _resolved.emplace_back(id, std::move(addresses));
    } catch (const std::bad_alloc&) {
        return;  // the socket's connection deadline ends it
    }
    wakeLocked();
}

void WebSocketService::stop() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_launched || _stopRequested) {
            _launched = _unusable = _stopRequested = true;
            return;
        }
        _unusable = _stopRequested = true;
        wakeLocked();
    }
    if (_thread.joinable()) _thread.join();
    if (_resolver) _resolver->stop();
}

void WebSocketService::finishing(WebSocket* ws) {
    if (ws->_inFinishing || ws->_ended) return;
    ws->_inFinishing = true;
    try {
        _finishing.push_back(ws);
    } catch (const std::bad_alloc&) {
        ws->_inFinishing = false;
        return;  // looked at again at its next event
    }
    // A timer that finished the socket ran before the loop's wait: wake it,
    // or the socket waits for the next event.
    wakeFromService();
}

void WebSocketService::lookUp(uint64_t id, const std::string& host) {
    try {
        _resolver->lookup(id, host);
    } catch (const std::bad_alloc&) {
        resolved(id, {});
    }
}

void WebSocketService::run() {
    lws_set_log_level(LLL_ERR, nullptr);
    struct lws_context_creation_info info;
    memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = s_protocols;
    info.gid = -1;
    info.uid = -1;
    // Each socket keeps its own connection deadline (armed when it starts):
    // the library's are set beyond any it takes.
    info.timeout_secs = 24 * 3600;
    info.connect_timeout_secs = 24 * 3600;
    struct lws_context* ctx = lws_create_context(&info);
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (!ctx) {
            log("WebSocket: the network context cannot be made; sockets fail");
            _unusable = true;
        }
        _context = ctx;
    }
    for (;;) {
        bool stopping = takeRequests();
        sweep();
        if (stopping) break;
        if (lws_service(ctx, 0) < 0) {
            log("WebSocket: the network loop failed; sockets fail");
            std::lock_guard<std::mutex> guard(_lock);
            _unusable = true;
        }
        sweep();
    }
    // Every socket left ends: unreported at process exit, else as a failure
    // (a socket started later fails at once: the service is unusable).
    bool exiting;
    {
        std::lock_guard<std::mutex> guard(_lock);
        exiting = _stopRequested;
    }
    std::vector<WebSocket*> left;
    for (auto& kv : _links) left.push_back(kv.second);
    for (WebSocket* ws : left) {
        if (exiting) ws->_detached.store(true);
        ws->_errorSeen = true;
        ws->markFinished();
    }
    sweep();
    {
        std::lock_guard<std::mutex> guard(_lock);
        _context = nullptr;
    }
    if (ctx) lws_context_destroy(ctx);
}

// Takes what the other threads asked for; true once the service stops.
bool WebSocketService::takeRequests() {
    std::vector<WebSocket*> attach, poked;
    WebSocket* detach;
    std::vector<std::pair<uint64_t, std::vector<std::string>>> resolved;
    bool stopping;
    {
        std::lock_guard<std::mutex> guard(_lock);
        attach.swap(_toAttach);
        resolved.swap(_resolved);
        // Copied out: once unlocked, a socket may be poked (chained) again.
        try {
            for (WebSocket* ws = _poked; ws; ws = ws->_nextPoked) poked.push_back(ws);
            for (WebSocket* ws : poked) ws->_poked = false;
            _poked = nullptr;
        } catch (const std::bad_alloc&) {
            poked.clear();  // taken at the next turn
        }
        // The main thread waits for each of these: the chain holds still.
        detach = _toDetach;
        _toDetach = nullptr;
        for (WebSocket* ws : attach) ws->_link = WebSocket::Link::ATTACHED;
        stopping = _unusable;
    }
    // A socket poked or deleted is attached until the service lets go of it
    // below: each is still there.
    for (WebSocket* ws : attach) {
        try {
            _links.emplace(ws->_id, ws);
        } catch (const std::bad_alloc&) {
            ws->_errorSeen = true;
            ws->markFinished();
            continue;
        }
        ws->serviceStart(_context);
    }
    for (auto& r : resolved) {
        auto it = _links.find(r.first);
        if (it != _links.end()) it->second->serviceResolved(r.second);
    }
    for (WebSocket* ws : poked)
        if (!ws->_ended) ws->servicePoke();
    for (WebSocket* ws = detach; ws;) {
        WebSocket* next = ws->_nextDetach;
        ws->_detached.store(true);
        ws->markFinished();
        ws = next;
    }
    return stopping;
}

// Ends the connections that finished (and tries the next address of those
// whose connection failed).
void WebSocketService::sweep() {
    while (!_finishing.empty()) {
        std::vector<WebSocket*> list;
        list.swap(_finishing);
        for (WebSocket* ws : list) {
            ws->_inFinishing = false;
            if (!ws->_finished) {
                if (ws->_connectFailed) ws->connectNext();
                continue;
            }
            ws->serviceEnd();
            forget(ws);
        }
    }
}

void WebSocketService::forget(WebSocket* ws) {
    _links.erase(ws->_id);
    {
        std::lock_guard<std::mutex> guard(_lock);
        ws->_link = WebSocket::Link::DONE;
        unpokeLocked(ws);
    }
    // The socket may be gone from here on.
    _forgotten.notify_all();
}

} // namespace network
} // namespace cocos2d
