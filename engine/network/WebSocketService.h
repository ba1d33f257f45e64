#pragma once
// What the files of the WebSocket client share (not for other code): the
// service that runs every connection on one thread and one libwebsockets
// context (WebSocketService.cpp), the sockets' timers on that context, and
// the constants several of the files use. The socket itself is in
// WebSocket.cpp, TLS in WebSocketTls.cpp, the opening handshake in
// WebSocketHandshake.cpp, frames read and written in WebSocketFrames.cpp.
#include <libwebsockets.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "network/HostLookups.h"
#include "network/WebSocket.h"

namespace cocos2d {
namespace network {

// The sub-protocol name of our connections on the context (the library's
// own; never sent to a server).
extern const char* const kWebSocketProtocolName;
// What one queued message costs beyond its bytes, counted against the
// sending bound (so that many tiny messages are bounded too).
constexpr size_t kQueuedMessageCost = 64;
// Bytes handed to the socket at a time.
constexpr size_t kWriteChunk = 64 * 1024;

// A literal IPv4 or IPv6 address (no lookup needed).
bool isIpAddress(const std::string& host);

// The thread every WebSocket's connection runs on: one libwebsockets context
// (lws_service), woken by lws_cancel_service when the main thread or the
// lookups have something for it. Between two turns of the context's loop it
// takes what was asked for (sockets to start, names resolved, sockets the
// main thread poked, sockets being deleted) and ends the connections that
// finished. A socket belongs to the service from its start until its end
// (Link::ATTACHED); only then may the service touch it.
//
// What it needs is made when a socket needs it and made again at the next
// socket when it could not be (no thread or descriptor left then): the
// thread at the first socket, the context when a socket starts and there is
// none, the lookups' thread at the first host name.
struct WebSocketService {
    static WebSocketService& get() {
        static auto* service = new WebSocketService();  // never destroyed: sockets die during exit too
        return *service;
    }

    // Main thread.
    bool attach(WebSocket* ws);
    void poke(WebSocket* ws);
    void detach(WebSocket* ws);
    // Process exit: ends every connection (nothing reported) and the threads,
    // at once whatever they wait for.
    void stop();

    // Service thread.
    void finishing(WebSocket* ws);
    // Looks the socket's host up (serviceResolved follows), or fails it.
    void lookUp(WebSocket* ws);
    // The socket no longer waits for its lookup.
    void dropLookup(WebSocket* ws);

private:
    WebSocketService() = default;
    // The lookups' thread: the lookup of socket `id` ended.
    void resolved(uint64_t id, HostLookups::Result result);

    void wakeLocked() {
        if (_context)
            lws_cancel_service(_context);
        else
            _wake.notify_one();
    }
    void wakeFromService() {
        if (_context) lws_cancel_service(_context);
    }
    void run();
    bool takeRequests();
    void makeContext();
    void endAll(bool exiting);
    void sweep();
    void forget(WebSocket* ws);
    static void unlinkLocked(WebSocket** head, WebSocket* ws, WebSocket* WebSocket::*next);
    void unpokeLocked(WebSocket* ws);
    void undetachLocked(WebSocket* ws);

    std::mutex _lock;
    std::condition_variable _forgotten;  // a socket's link became DONE
    std::condition_variable _wake;       // something was asked while there is no context
    bool _launched = false;              // the thread runs
    bool _launchFailed = false;          // the last try to start it failed (logged)
    std::thread _thread;
    struct lws_context* _context = nullptr;  // made and dropped by the service thread
    uint64_t _nextId = 1;
    bool _stopRequested = false;  // the process ends
    std::vector<WebSocket*> _toAttach;
    // Poked and deleted sockets are chained through themselves, so that a
    // poke or a destructor never needs memory.
    WebSocket* _poked = nullptr;
    WebSocket* _toDetach = nullptr;
    std::vector<std::pair<uint64_t, HostLookups::Result>> _resolved;

    // Service thread.
    std::unordered_map<uint64_t, WebSocket*> _links;
    std::vector<WebSocket*> _finishing;
    bool _contextFailed = false;  // the last try to make the context failed (logged)
    bool _lookupsFailed = false;  // the last lookup could not start (logged)
};

struct WebSocket::DeadlineTimer {
    lws_sorted_usec_list_t sul; // first: the callback gets its address
    WebSocket* owner;
    void (WebSocket::*fire)();
    static void callback(lws_sorted_usec_list_t* sul) {
        auto* t = reinterpret_cast<DeadlineTimer*>(sul);
        try {
            (t->owner->*(t->fire))();
        } catch (const std::bad_alloc&) {
            t->owner->_errorSeen = true;
            if (!t->owner->_finished) t->owner->markFinished();
        }
    }
};

} // namespace network
} // namespace cocos2d
