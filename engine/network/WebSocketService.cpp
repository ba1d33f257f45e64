// The WebSocket service: the one thread and libwebsockets context that run
// every socket's connection (its lookups of host names are HostLookups').
#include "network/WebSocketService.h"
#include "base/lv_threads.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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

bool WebSocketService::attach(WebSocket* ws) {
    std::lock_guard<std::mutex> guard(_lock);
    if (_stopRequested) return false;
    if (!_launched) {
        std::string why;
        if (!startThread(&_thread, &why, &WebSocketService::run, this)) {
            // Tried again at the next socket; said once until it starts.
            if (!_launchFailed)
                log("WebSocket: the network thread cannot start (%s); sockets fail until it can", why.c_str());
            _launchFailed = true;
            return false;
        }
        _launched = true;
        _launchFailed = false;
    }
    try {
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
        ws->_detachQueued = true;
        _toDetach = ws;
        wakeLocked();
        // The service may let go of the socket on its own before it takes
        // the chain: forget() then takes it off the chain.
        _forgotten.wait(guard, [ws] { return ws->_link == WebSocket::Link::DONE; });
    }
    unpokeLocked(ws);
}

// Takes the socket off a chain linked through its member `next`.
void WebSocketService::unlinkLocked(WebSocket** head, WebSocket* ws, WebSocket* WebSocket::*next) {
    for (WebSocket** at = head; *at; at = &((*at)->*next)) {
        if (*at == ws) {
            *at = ws->*next;
            return;
        }
    }
}

// A socket the service lets go of leaves the poked chain, so the service
// never takes one the main thread may free.
void WebSocketService::unpokeLocked(WebSocket* ws) {
    if (!ws->_poked) return;
    unlinkLocked(&_poked, ws, &WebSocket::_nextPoked);
    ws->_poked = false;
}

// The same for the chain of deleted sockets: one the service forgot while
// it waited there would be freed by its destructor and still be walked.
void WebSocketService::undetachLocked(WebSocket* ws) {
    if (!ws->_detachQueued) return;
    unlinkLocked(&_toDetach, ws, &WebSocket::_nextDetach);
    ws->_detachQueued = false;
}

void WebSocketService::resolved(uint64_t id, HostLookups::Result result) {
    std::lock_guard<std::mutex> guard(_lock);
    try {
        _resolved.emplace_back(id, std::move(result));
    } catch (const std::bad_alloc&) {
        return;  // the socket's connection deadline ends it
    }
    wakeLocked();
}

void WebSocketService::stop() {
    bool launched;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_stopRequested) return;
        _stopRequested = true;
        launched = _launched;
        wakeLocked();
    }
    // Neither thread waits on a peer or a name server: both end at once.
    if (launched && _thread.joinable()) _thread.join();
    HostLookups::shared().stop();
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

void WebSocketService::lookUp(WebSocket* ws) {
    std::string why;
    uint64_t socket = ws->_id;
    ws->_lookupId = HostLookups::shared().start(
        ws->_host, [this, socket](HostLookups::Result result) { resolved(socket, std::move(result)); }, &why);
    if (ws->_lookupId) {
        _lookupsFailed = false;
        return;
    }
    if (!_lookupsFailed)
        log("WebSocket: host names cannot be looked up (%s); sockets to host names fail until they can", why.c_str());
    _lookupsFailed = true;
    ws->_errorSeen = true;
    ws->markFinished();
}

void WebSocketService::dropLookup(WebSocket* ws) {
    if (!ws->_lookupId) return;
    HostLookups::shared().cancel(ws->_lookupId);
    ws->_lookupId = 0;
}

void WebSocketService::run() {
    lws_set_log_level(LLL_ERR, nullptr);
    for (;;) {
        bool stopping = takeRequests();
        sweep();
        if (stopping) break;
        if (!_context) {
            // No socket is attached: wait for the next one.
            std::unique_lock<std::mutex> guard(_lock);
            _wake.wait(guard, [this] {
                return _stopRequested || !_toAttach.empty() || _poked || _toDetach || !_resolved.empty();
            });
            continue;
        }
        if (lws_service(_context, 0) < 0) {
            // Its sockets fail; the next socket makes a new context.
            log("WebSocket: the network loop failed; its sockets fail");
            endAll(false);
            struct lws_context* ctx = _context;
            {
                std::lock_guard<std::mutex> guard(_lock);
                _context = nullptr;
            }
            lws_context_destroy(ctx);
            continue;
        }
        sweep();
    }
    // Every socket left ends, unreported: the process ends.
    endAll(true);
    struct lws_context* ctx = _context;
    {
        std::lock_guard<std::mutex> guard(_lock);
        _context = nullptr;
    }
    if (ctx) lws_context_destroy(ctx);
}

// Makes the context the sockets connect on. When it cannot be made (no
// descriptor left for its wake-up pipe, no memory), the sockets starting now
// fail and the next one tries again; the first failure of a run of them says
// why.
void WebSocketService::makeContext() {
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
    // Sockets connect to the server itself, never through a proxy. Left
    // unset, the library reads `http_proxy` from the environment (that one
    // variable, without `no_proxy`) and sends a CONNECT to that proxy, whose
    // answer then comes in as the server's bytes before the connection is
    // made. A proxy address given here is taken in place of the
    // environment's, and port 0 means none.
    info.http_proxy_address = ":0";
    info.http_proxy_port = 0;
    errno = 0;
    struct lws_context* ctx = lws_create_context(&info);
    if (!ctx) {
        int err = errno;
        if (!_contextFailed)
            log("WebSocket: the network context cannot be made (%s); sockets fail until it can",
                err ? strerror(err) : "libwebsockets refused it");
        _contextFailed = true;
        return;
    }
    _contextFailed = false;
    std::lock_guard<std::mutex> guard(_lock);
    _context = ctx;
}

// Ends every socket the service holds: unreported at process exit, else as
// a failure.
void WebSocketService::endAll(bool exiting) {
    // Marking changes no link: the sweep forgets them.
    for (auto& kv : _links) {
        WebSocket* ws = kv.second;
        if (exiting) ws->_detached.store(true);
        ws->_errorSeen = true;
        ws->markFinished();
    }
    sweep();
}

// Takes what the other threads asked for; true once the service stops.
bool WebSocketService::takeRequests() {
    std::vector<WebSocket*> attach, poked;
    WebSocket* detach;
    std::vector<std::pair<uint64_t, HostLookups::Result>> resolved;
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
        // The main thread waits for each of these until the service forgets
        // it, which only this thread does: the chain holds still.
        detach = _toDetach;
        _toDetach = nullptr;
        for (WebSocket* ws = detach; ws; ws = ws->_nextDetach) ws->_detachQueued = false;
        for (WebSocket* ws : attach) ws->_link = WebSocket::Link::ATTACHED;
        stopping = _stopRequested;
    }
    if (!attach.empty() && !_context && !stopping) makeContext();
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
        undetachLocked(ws);
    }
    // The socket may be gone from here on.
    _forgotten.notify_all();
}

} // namespace network
} // namespace cocos2d
