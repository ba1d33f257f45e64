#include "network/WebSocket.h"

#include <libwebsockets.h>

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <new>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/CCConsole.h"
#include "base/ccDataCoding.h"
#include "base/ccUTF8.h"
#include "network/NetMainThread.h"

namespace cocos2d {
namespace network {

namespace {

std::atomic<int> s_liveCount{0};

// Every socket alive (main thread only).
std::unordered_set<WebSocket*>& liveSockets() {
    static auto* set = new std::unordered_set<WebSocket*>;  // never destroyed: objects die during exit too
    return *set;
}
const char* const kProtocolName = "lumiverk-ws";
// What one queued message costs beyond its bytes, counted against the
// sending bound (so that many tiny messages are bounded too).
const size_t kQueuedMessageCost = 64;
// A message larger than this is refused (the connection is dropped).
const size_t kMaxMessageSize = 64u * 1024u * 1024u;

int serviceCallback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in, size_t len) {
    // Our connections carry their socket as user data; the context's own
    // (its wake-up pipe) carry none.
    auto* owner = static_cast<WebSocket*>(user);
    if (!owner) return 0;
    return owner->onServiceEvent(wsi, static_cast<int>(reason), in, len);
}

const struct lws_protocols s_protocols[] = {
    {kProtocolName, serviceCallback, 0, 65536, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

bool hasControlOrSpace(const std::string& s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

// Close codes a server may send: the defined ones and those of the
// registered (3000-3999) and private (4000-4999) ranges. 1005, 1006 and 1015
// must never be on the wire.
bool isValidCloseCode(unsigned code) {
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

bool isIpAddress(const std::string& host) {
    unsigned char buf[16];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

} // namespace

// The thread every WebSocket's connection runs on: one libwebsockets context
// (lws_service), woken by lws_cancel_service when the main thread or the
// resolver has something for it. Between two turns of the context's loop it
// takes what was asked for (sockets to start, names resolved, sockets the
// main thread poked, sockets being deleted) and ends the connections that
// finished. A socket belongs to the service from its start until its end
// (Link::ATTACHED); only then may the service touch it.
struct WebSocketService {
    static WebSocketService& get() {
        static auto* service = new WebSocketService();  // never destroyed: sockets die during exit too
        return *service;
    }

    // Main thread.
    bool attach(WebSocket* ws);
    void poke(WebSocket* ws);
    void detach(WebSocket* ws);
    void stop();

    // Any thread (the resolver).
    void resolved(uint64_t id, std::vector<std::string> addresses);

    // Service thread.
    void finishing(WebSocket* ws);
    void lookUp(uint64_t id, const std::string& host);

private:
    struct Resolver;
    bool launchLocked();
    void wakeLocked() {
        if (_context) lws_cancel_service(_context);
    }
    void wakeFromService() {
        if (_context) lws_cancel_service(_context);
    }
    void run();
    bool takeRequests();
    void sweep();
    void forget(WebSocket* ws);
    void unpokeLocked(WebSocket* ws);

    std::mutex _lock;
    std::condition_variable _forgotten;  // a socket's link became DONE
    bool _launched = false;
    bool _unusable = false;  // it could not start, or it has stopped
    std::thread _thread;
    struct lws_context* _context = nullptr;  // while the loop runs
    uint64_t _nextId = 1;
    bool _stopRequested = false;  // the process ends
    std::vector<WebSocket*> _toAttach;
    // Poked and deleted sockets are chained through themselves, so that a
    // poke or a destructor never needs memory.
    WebSocket* _poked = nullptr;
    WebSocket* _toDetach = nullptr;
    std::vector<std::pair<uint64_t, std::vector<std::string>>> _resolved;
    Resolver* _resolver = nullptr;

    // Service thread.
    std::unordered_map<uint64_t, WebSocket*> _links;
    std::vector<WebSocket*> _finishing;
};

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

int WebSocket::liveCount() { return s_liveCount.load(); }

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

WebSocket::WebSocket()
    : _token(std::make_shared<Token>()),
      _connectTimer(new DeadlineTimer{}),
      _receiveTimer(new DeadlineTimer{}),
      _closeTimer(new DeadlineTimer{}) {
    _token->owner = this;
    _connectTimer->owner = _receiveTimer->owner = _closeTimer->owner = this;
    _connectTimer->fire = &WebSocket::onConnectDeadline;
    _receiveTimer->fire = &WebSocket::onReceiveDeadline;
    _closeTimer->fire = &WebSocket::onCloseDeadline;
    ++s_liveCount;
    liveSockets().insert(this);
}

WebSocket::~WebSocket() {
    liveSockets().erase(this);
    _token->owner = nullptr;
    WebSocketService::get().detach(this);
    --s_liveCount;
}

void WebSocket::stopAllForExit() {
    for (WebSocket* ws : liveSockets()) ws->_token->owner = nullptr;
    WebSocketService::get().stop();
}

void WebSocket::wake() { WebSocketService::get().poke(this); }

void WebSocket::post(std::function<void(WebSocket*)> fn) {
    if (_detached.load()) return;
    std::shared_ptr<Token> token = _token;
    postToMainThread([token, fn] {
        if (token->owner) fn(token->owner);
    });
}

void WebSocket::postErrorAndClose(ErrorCode code) {
    // A failed connection is closed when its error is told, as on the web.
    post([code](WebSocket* ws) {
        ws->_readyState = State::CLOSED;
        if (ws->_delegate) ws->_delegate->onError(ws, code);
    });
    post([](WebSocket* ws) {
        ws->_readyState = State::CLOSED;
        // The delegate may delete the socket here: nothing touches it after.
        if (ws->_delegate) ws->_delegate->onClose(ws);
    });
}

bool WebSocket::init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols) {
    prepareMainThreadQueue();
    stopNetworkThreadsAtExit();
    _delegate = &delegate;
    _url = url;
    if (_started) return false;
    _started = true;

    bool ok = true;
    std::string rest;
    if (StringUtils::startsWithNoCase(url, "ws://")) {
        _secure = false;
        rest = url.substr(5);
    } else if (StringUtils::startsWithNoCase(url, "wss://")) {
        _secure = true;
        rest = url.substr(6);
    } else {
        ok = false;
    }
    if (ok && hasControlOrSpace(url)) ok = false;
    if (ok) {
        size_t hash = rest.find('#');
        if (hash != std::string::npos) rest.erase(hash);
        size_t end = rest.find_first_of("/?");
        std::string authority = rest.substr(0, end);
        _path = end == std::string::npos ? "/" : rest.substr(end);
        if (!_path.empty() && _path[0] == '?') _path = "/" + _path;
        std::string portText;
        if (authority.find('@') != std::string::npos || authority.empty()) {
            ok = false;
        } else if (authority[0] == '[') {
            size_t close = authority.find(']');
            if (close == std::string::npos) {
                ok = false;
            } else {
                _host = authority.substr(1, close - 1);
                std::string after = authority.substr(close + 1);
                if (!after.empty()) {
                    if (after[0] != ':') ok = false;
                    portText = after.substr(1);
                    if (portText.empty()) ok = false;
                }
            }
        } else {
            size_t colon = authority.find(':');
            _host = authority.substr(0, colon);
            if (colon != std::string::npos) {
                portText = authority.substr(colon + 1);
                if (portText.empty()) ok = false;
            }
        }
        _port = _secure ? 443 : 80;
        if (ok && !portText.empty()) {
            if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) {
                ok = false;
            } else {
                _port = std::stoi(portText);
                if (_port < 1 || _port > 65535) ok = false;
            }
        }
        if (_host.empty()) ok = false;
        _hostHeader = authority;
    }
    if (ok && protocols) {
        for (const std::string& p : *protocols) {
            if (p.empty() || hasControlOrSpace(p) || p.find(',') != std::string::npos) {
                ok = false;
                break;
            }
            if (!_protocolList.empty()) _protocolList += ", ";
            _protocolList += p;
        }
    }
    if (!ok) {
        log("WebSocket: cannot connect to \"%s\": invalid address or protocol", url.c_str());
        postErrorAndClose(ErrorCode::CONNECTION_FAILURE);
        return false;
    }
    _readyState = State::CONNECTING;
    if (!WebSocketService::get().attach(this)) {
        postErrorAndClose(ErrorCode::UNKNOWN);
        return false;
    }
    return true;
}

void WebSocket::send(const std::string& message) {
    send(reinterpret_cast<const unsigned char*>(message.data()), static_cast<unsigned int>(message.size()), false);
}

void WebSocket::send(const unsigned char* binaryMsg, unsigned int len) { send(binaryMsg, len, true); }

void WebSocket::send(const unsigned char* bytes, unsigned int len, bool binary) {
    if (_readyState != State::OPEN && _readyState != State::CONNECTING) return;
    if (_failRequested.load()) return;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_outgoingBytes + len + kQueuedMessageCost > kMaxSendBufferBytes) {
            // A peer that does not read (or a game that sends faster than
            // the network takes it) must not grow our memory without end.
            log("WebSocket: more than %u bytes waiting to be sent to \"%s\"; connection dropped",
                static_cast<unsigned>(kMaxSendBufferBytes), _url.c_str());
            _outgoing.clear();
            _outgoingBytes = 0;
            _failRequested.store(true);
            _readyState = State::CLOSING;
        } else {
            _outgoingBytes += len + kQueuedMessageCost;
            Outgoing out;
            if (bytes && len) out.data.assign(bytes, bytes + len);
            out.binary = binary;
            _outgoing.push_back(std::move(out));
        }
    }
    wake();
}

void WebSocket::close() {
    if (_readyState == State::CLOSING || _readyState == State::CLOSED) return;
    _readyState = State::CLOSING;
    _closeRequested.store(true);
    wake();
}

namespace {

const char* const kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// The server's answer to the opening handshake, at most.
const size_t kMaxHandshakeBytes = 16 * 1024;
// Bytes handed to the socket at a time.
const size_t kWriteChunk = 64 * 1024;

// Whether a comma-separated header value lists the token (any case).
bool listsToken(const std::string& value, const std::string& token) {
    for (const std::string& item : StringUtils::lowerCommaList(value))
        if (item == token) return true;
    return false;
}

} // namespace

// --- the service thread's side

void WebSocket::serviceStart(struct lws_context* context) {
    _serviceContext = context;
    if (!context) {
        _errorSeen = true;
        markFinished();
        return;
    }
    if (_closeRequested.load()) {
        markFinished();
        return;
    }
    // The library's own time-outs cover the TCP connection but not a name
    // lookup or a handshake the server never answers: one deadline covers
    // them all.
    lws_sul_schedule(context, 0, &_connectTimer->sul, &DeadlineTimer::callback,
                     static_cast<lws_usec_t>(_connectTimeoutSecs) * LWS_USEC_PER_SEC);
    if (isIpAddress(_host)) {
        serviceResolved({_host});
        return;
    }
    WebSocketService::get().lookUp(_id, _host);
}

void WebSocket::serviceResolved(const std::vector<std::string>& addresses) {
    if (_finished || _wsi || _connected) return;
    if (addresses.empty()) {
        log("WebSocket: cannot connect to \"%s\": the host name \"%s\" is not found", _url.c_str(), _host.c_str());
        _errorSeen = true;
        markFinished();
        return;
    }
    _addresses = addresses;
    _nextAddress = 0;
    connectNext();
}

// Connects to the next address of the host; the library only connects the
// socket: TLS and the WebSocket protocol on top are ours.
void WebSocket::connectNext() {
    _connectFailed = false;
    while (!_finished && _nextAddress < _addresses.size()) {
        if (_closeRequested.load()) {
            markFinished();
            return;
        }
        struct lws_client_connect_info ci;
        memset(&ci, 0, sizeof ci);
        ci.context = _serviceContext;
        ci.address = _addresses[_nextAddress++].c_str();
        ci.port = _port;
        ci.path = _path.c_str();
        ci.host = _hostHeader.c_str();
        ci.method = "RAW";
        ci.local_protocol_name = kProtocolName;
        ci.userdata = this;
        ci.pwsi = &_wsi;
        if (lws_client_connect_via_info(&ci) && !_connectFailed) return;
        // Refused at once: the next address.
        _connectFailed = false;
        _wsi = nullptr;
    }
    if (_finished) return;
    _errorSeen = true;
    markFinished();
}

// The main thread asked for something: a message to send, the close, a
// change of the receive deadline, more reading now that it caught up.
void WebSocket::servicePoke() {
    if (_finished) return;
    if (_failRequested.load()) {
        _errorSeen = true;
        markFinished();
        return;
    }
    if (_closeRequested.load() && !_established) {
        markFinished();
        return;
    }
    // A server that never answers the close, or never reads what is queued
    // before it, does not keep the socket for ever.
    if (_closeRequested.load()) armCloseTimer();
    if (_receiveTimeoutChanged.exchange(false)) armReceiveTimer();
    if (_wsi && _token->rxPaused.load() && !overQueueBound(*_token, 2)) {
        _token->rxPaused.store(false);
        lws_rx_flow_control(_wsi, 1);
    }
    if (_wsi && _established && wantsWrite()) lws_callback_on_writable(_wsi);
}

void WebSocket::markFinished() {
    _finished = true;
    WebSocketService::get().finishing(this);
}

// The connection is over: its socket is closed, and the delegate hears how
// it ended unless the socket is being deleted or the process ends.
void WebSocket::serviceEnd() {
    if (_ended) return;
    _ended = true;
    // A connection that ended without a close frame from the server, and
    // that the game did not close, was lost or broken by the server.
    if (_established && !_peerClosed && !_closeRequested.load() && !_detached.load()) _errorSeen = true;
    if (_wsi) {
        // Closed here, outside the library's callbacks; its last callbacks
        // run now, and find the socket ended.
        struct lws* wsi = _wsi;
        lws_set_timeout(wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_SYNC);
        _wsi = nullptr;
    }
    lws_sul_cancel(&_connectTimer->sul);
    lws_sul_cancel(&_closeTimer->sul);
    lws_sul_cancel(&_receiveTimer->sul);
    if (_ssl) {
        SSL_free(_ssl);
        _ssl = nullptr;
    }
    std::vector<char>().swap(_rx);
    _rxHeld.reset();
    if (_detached.load()) return;
    if (_errorSeen) {
        postErrorAndClose(_timedOut ? ErrorCode::TIME_OUT : ErrorCode::CONNECTION_FAILURE);
    } else {
        post([](WebSocket* ws) {
            ws->_readyState = State::CLOSED;
            if (ws->_delegate) ws->_delegate->onClose(ws);
        });
    }
}

void WebSocket::onConnectDeadline() {
    if (_established || _finished) return;
    log("WebSocket: connecting to \"%s\" timed out after %d s", _url.c_str(), _connectTimeoutSecs);
    _errorSeen = true;
    _timedOut = true;
    markFinished();
}

void WebSocket::onCloseDeadline() {
    if (_finished) return;
    // Both close frames went: only the server's end of the connection was
    // still awaited.
    if (!_errorSeen && !(_closeSent && _peerClosed))
        log("WebSocket: closing \"%s\" took longer than %d s; connection dropped", _url.c_str(), kCloseTimeoutSecs);
    markFinished();
}

void WebSocket::armCloseTimer() {
    if (_closeTimerArmed) return;
    _closeTimerArmed = true;
    lws_sul_schedule(_serviceContext, 0, &_closeTimer->sul, &DeadlineTimer::callback,
                     static_cast<lws_usec_t>(kCloseTimeoutSecs) * LWS_USEC_PER_SEC);
}

void WebSocket::setReceiveTimeout(int ms) {
    _receiveTimeoutMs.store(ms > 0 ? ms : 0);
    _receiveTimeoutChanged.store(true);
    wake();
}

// Service thread: (re)starts the receive deadline from now.
void WebSocket::armReceiveTimer() {
    int ms = _receiveTimeoutMs.load();
    if (ms > 0 && _established && !_finished)
        lws_sul_schedule(_serviceContext, 0, &_receiveTimer->sul, &DeadlineTimer::callback,
                         static_cast<lws_usec_t>(ms) * LWS_US_PER_MS);
    else
        lws_sul_cancel(&_receiveTimer->sul);
}

void WebSocket::onReceiveDeadline() {
    if (_finished || !_established) return;
    // Reading is paused because the main thread is behind, not the server.
    if (_token->rxPaused.load()) {
        armReceiveTimer();
        return;
    }
    log("WebSocket: nothing from \"%s\" for %d ms; connection dropped", _url.c_str(), _receiveTimeoutMs.load());
    _errorSeen = true;
    _timedOut = true;
    markFinished();
}

bool WebSocket::overQueueBound(const Token& token, size_t divisor) {
    return token.queuedBytes.load() > kMaxQueuedMessageBytes / divisor ||
           token.queuedMessages.load() > kMaxQueuedMessages / divisor;
}

// --- TLS

namespace {

SSL_CTX* clientTlsContext() {
    static SSL_CTX* ctx = [] {
        SSL_CTX* c = SSL_CTX_new(TLS_client_method());
        if (c) {
            SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
            SSL_CTX_set_default_verify_paths(c);
            SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
        }
        return c;
    }();
    return ctx;
}

} // namespace

void WebSocket::failTls(const std::string& why) {
    log("WebSocket: cannot connect to \"%s\": TLS: %s", _url.c_str(), why.c_str());
    _errorSeen = true;
    markFinished();
}

bool WebSocket::tlsStart() {
    SSL_CTX* ctx = clientTlsContext();
    _ssl = ctx ? SSL_new(ctx) : nullptr;
    if (!_ssl) {
        failTls("the TLS library cannot be set up");
        return false;
    }
    SSL_set_bio(_ssl, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    // The certificate must name the host of the address.
    if (isIpAddress(_host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(_ssl), _host.c_str());
    } else {
        SSL_set_tlsext_host_name(_ssl, _host.c_str());
        SSL_set1_host(_ssl, _host.c_str());
    }
    SSL_set_connect_state(_ssl);
    return tlsStep();
}

// Moves what TLS has to send into the socket's queue.
void WebSocket::tlsFlush() {
    BIO* out = SSL_get_wbio(_ssl);
    size_t pending;
    while ((pending = BIO_ctrl_pending(out)) > 0) {
        if (_cipherOut.empty()) {
            _cipherOut.resize(LWS_PRE);
            _cipherOff = LWS_PRE;
        }
        size_t at = _cipherOut.size();
        _cipherOut.resize(at + pending);
        int n = BIO_read(out, _cipherOut.data() + at, static_cast<int>(pending));
        _cipherOut.resize(at + (n > 0 ? static_cast<size_t>(n) : 0));
        if (n <= 0) break;
    }
    if (_cipherOff < _cipherOut.size() && _wsi) lws_callback_on_writable(_wsi);
}

// Runs the TLS handshake as far as the bytes allow; once it is done the
// WebSocket handshake starts. False when it failed.
bool WebSocket::tlsStep() {
    if (!_tlsReady) {
        ERR_clear_error();
        int r = SSL_do_handshake(_ssl);
        if (r == 1) {
            _tlsReady = true;
            handshakeRequest();
            if (_wsi) lws_callback_on_writable(_wsi);
        } else {
            int e = SSL_get_error(_ssl, r);
            if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
                long verify = SSL_get_verify_result(_ssl);
                unsigned long err = ERR_get_error();
                std::string why = verify != X509_V_OK ? std::string("certificate refused (") +
                                                            X509_verify_cert_error_string(verify) + ")"
                                  : err ? std::string(ERR_reason_error_string(err) ? ERR_reason_error_string(err)
                                                                                   : "handshake failed")
                                        : std::string("the server ended the handshake");
                tlsFlush();  // the alert, if any
                failTls(why);
                return false;
            }
        }
    }
    tlsFlush();
    return true;
}

int WebSocket::readTls(const char* bytes, size_t len) {
    if (len) BIO_write(SSL_get_rbio(_ssl), bytes, static_cast<int>(len));
    if (!_tlsReady) {
        if (!tlsStep()) return -1;
        if (!_tlsReady) return 0;
    }
    char plain[16384];
    for (;;) {
        ERR_clear_error();
        int n = SSL_read(_ssl, plain, sizeof plain);
        if (n > 0) {
            if (readPlain(plain, static_cast<size_t>(n)) < 0) return -1;
            if (_finished) break;
            continue;
        }
        int e = SSL_get_error(_ssl, n);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_ZERO_RETURN) break;
        unsigned long err = ERR_get_error();
        log("WebSocket: TLS error from \"%s\" (%s); connection dropped", _url.c_str(),
            err && ERR_reason_error_string(err) ? ERR_reason_error_string(err) : "unreadable record");
        _errorSeen = true;
        markFinished();
        return -1;
    }
    tlsFlush();
    return 0;
}

// Hands bytes (with LWS_PRE bytes of room before them) to the socket, or
// to TLS, whose output goes out in later writable turns.
int WebSocket::writeOut(struct lws* wsi, unsigned char* bytes, size_t len) {
    if (!_ssl) return lws_write(wsi, bytes, len, LWS_WRITE_RAW) < static_cast<int>(len) ? -1 : 0;
    if (len && SSL_write(_ssl, bytes, static_cast<int>(len)) <= 0) return -1;
    tlsFlush();
    return 0;
}

// --- the opening handshake

void WebSocket::handshakeRequest() {
    unsigned char nonce[16];
    if (RAND_bytes(nonce, sizeof nonce) != 1) lws_get_random(_serviceContext, nonce, sizeof nonce);
    _key = base64Encode(nonce, sizeof nonce);
    _request = "GET " + _path + " HTTP/1.1\r\nHost: " + _hostHeader +
               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + _key +
               "\r\nSec-WebSocket-Version: 13\r\n";
    if (!_protocolList.empty()) _request += "Sec-WebSocket-Protocol: " + _protocolList + "\r\n";
    _request += "\r\n";
}

void WebSocket::failHandshake(const char* why) {
    log("WebSocket: the server at \"%s\" refused the connection: %s", _url.c_str(), why);
    _errorSeen = true;
    markFinished();
}

// Reads the server's answer up to its blank line; *used tells how many of
// the bytes it took (the rest are frames). -1 ends the connection.
int WebSocket::readHandshake(const char* bytes, size_t len, size_t* used) {
    size_t before = _response.size();
    _response.append(bytes, len);
    size_t end = _response.find("\r\n\r\n", before > 3 ? before - 3 : 0);
    if (end == std::string::npos) {
        *used = len;
        if (_response.size() > kMaxHandshakeBytes) {
            failHandshake("its answer is over 16 KiB");
            return -1;
        }
        return 0;
    }
    *used = end + 4 - before;
    _response.resize(end + 2);

    size_t lineEnd = _response.find("\r\n");
    std::string status = _response.substr(0, lineEnd);
    if (status.compare(0, 13, "HTTP/1.1 101 ") != 0 && status != "HTTP/1.1 101") {
        std::string why = "it answered \"" + status.substr(0, 80) + "\"";
        failHandshake(why.c_str());
        return -1;
    }
    std::string upgrade, connection, accept, protocol, extensions;
    bool protocolSeen = false;
    for (size_t at = lineEnd + 2; at < _response.size();) {
        size_t next = _response.find("\r\n", at);
        std::string line = _response.substr(at, next - at);
        at = next + 2;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = StringUtils::lowerTrimmed(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        size_t b = value.find_first_not_of(" \t"), e = value.find_last_not_of(" \t");
        value = b == std::string::npos ? std::string() : value.substr(b, e - b + 1);
        if (name == "upgrade") upgrade = value;
        else if (name == "connection") connection += "," + value;
        else if (name == "sec-websocket-accept") accept = value;
        else if (name == "sec-websocket-extensions") extensions += value;
        else if (name == "sec-websocket-protocol") protocol = value, protocolSeen = true;
    }
    std::string keyed = _key + kAcceptGuid;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(keyed.data()), keyed.size(), digest);
    if (StringUtils::lowerTrimmed(upgrade) != "websocket" || !listsToken(connection, "upgrade")) {
        failHandshake("its answer does not upgrade to WebSocket");
        return -1;
    }
    if (accept != base64Encode(digest, sizeof digest)) {
        failHandshake("wrong Sec-WebSocket-Accept");
        return -1;
    }
    if (!extensions.empty()) {
        failHandshake("it chose an extension that was not offered");
        return -1;
    }
    if (protocolSeen && !listsToken(_protocolList, StringUtils::lowerTrimmed(protocol))) {
        failHandshake("it chose a sub-protocol that was not offered");
        return -1;
    }
    _response.clear();
    _response.shrink_to_fit();
    _established = true;
    lws_sul_cancel(&_connectTimer->sul);
    armReceiveTimer();
    std::string selected = protocol;
    post([selected](WebSocket* ws) {
        if (ws->_readyState != State::CONNECTING) return;
        ws->_readyState = State::OPEN;
        ws->_selectedProtocol = selected;
        if (ws->_delegate) ws->_delegate->onOpen(ws);
    });
    if (_closeRequested.load()) armCloseTimer();
    if (wantsWrite()) lws_callback_on_writable(_wsi);
    return 0;
}

// --- reading frames

// Ends the connection for a protocol error of the server: the close frame
// with the code goes out next (ahead of anything queued), then the client
// waits for the server to end the connection, at most kCloseTimeoutSecs.
void WebSocket::failProtocol(int code, const char* why) {
    log("WebSocket: %s from \"%s\"; connection failed (%d)", why, _url.c_str(), code);
    _errorSeen = true;
    _ignoreInput = true;
    std::vector<char>().swap(_rx);
    _rxHeld.reset();
    _rxOpcode = 0;
    _rxFrames = 0;
    _pongPending = false;
    {
        std::lock_guard<std::mutex> guard(_lock);
        _outgoing.clear();
        _outgoingBytes = 0;
    }
    if (!_closeQueued)
        queueClose({static_cast<char>(code >> 8), static_cast<char>(code & 0xff)});
    armCloseTimer();
}

void WebSocket::queueClose(const std::vector<char>& body) {
    _closeBody = body;
    _closeQueued = true;
    armCloseTimer();
    if (!_wsi) return;
    // A server that writes without pause would keep the socket reading and
    // the close frame waiting: input is ignored anyway, so reading stops
    // until the frame is out.
    if (_ignoreInput) lws_rx_flow_control(_wsi, 0);
    lws_callback_on_writable(_wsi);
}

// Bytes from the server (after TLS): the handshake's answer, then frames.
int WebSocket::readPlain(const char* bytes, size_t len) {
    size_t used = 0;
    if (!_established) {
        if (readHandshake(bytes, len, &used) < 0) return -1;
        if (!_established) return 0;
    }
    armReceiveTimer();
    return readFrames(reinterpret_cast<const unsigned char*>(bytes) + used, len - used);
}

int WebSocket::readFrames(const unsigned char* p, size_t len) {
    size_t i = 0;
    while (i < len && !_ignoreInput) {
        if (!_inFrame) {
            _head[_headLen++] = p[i++];
            if (_headLen == 2) {
                unsigned b0 = _head[0], b1 = _head[1];
                int opcode = static_cast<int>(b0 & 0x0f);
                bool control = (opcode & 0x08) != 0;
                char why[64];
                if (b0 & 0x70) {
                    failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, "frame with reserved bits set");
                    break;
                }
                if (b1 & 0x80) {
                    failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, "masked frame");
                    break;
                }
                if (!(opcode <= 2 || (opcode >= 8 && opcode <= 10))) {
                    snprintf(why, sizeof why, "frame of unknown opcode %d", opcode);
                    failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, why);
                    break;
                }
                if (control && (b1 & 0x7f) > 125) {
                    failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, "control frame over 125 bytes");
                    break;
                }
                if (control && !(b0 & 0x80)) {
                    failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, "fragmented control frame");
                    break;
                }
                if (opcode == 0 && _rxOpcode == 0) {
                    failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, "continuation frame with no message begun");
                    break;
                }
                if ((opcode == 1 || opcode == 2) && _rxOpcode != 0) {
                    failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, "new message before the last one ended");
                    break;
                }
            }
            if (_headLen < 2) continue;
            unsigned len7 = _head[1] & 0x7f;
            size_t need = len7 == 126 ? 4 : len7 == 127 ? 10 : 2;
            if (_headLen < need) continue;
            unsigned long long n = len7;
            if (len7 == 126) {
                n = (static_cast<unsigned>(_head[2]) << 8) | _head[3];
            } else if (len7 == 127) {
                n = 0;
                for (int k = 2; k < 10; ++k) n = (n << 8) | _head[k];
            }
            _headLen = 0;
            _frameOpcode = _head[0] & 0x0f;
            _frameFin = (_head[0] & 0x80) != 0;
            _frameLeft = n;
            _inFrame = true;
            if (_frameOpcode < 8) {
                if (_frameOpcode != 0) {
                    _rxOpcode = _frameOpcode;
                    _rx.clear();
                    _rxChecked = 0;
                    _rxFrames = 0;
                }
                if (++_rxFrames > kMaxMessageFrames) {
                    failProtocol(LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, "message in too many frames");
                    break;
                }
                if (n > kMaxMessageSize - _rx.size()) {
                    failProtocol(LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, "message over 64 MiB");
                    break;
                }
            } else {
                _control.clear();
            }
            if (_frameLeft == 0 && frameDone() < 0) return -1;
            continue;
        }
        size_t take = static_cast<size_t>(std::min<unsigned long long>(len - i, _frameLeft));
        std::vector<char>& into = _frameOpcode < 8 ? _rx : _control;
        if (_frameOpcode < 8 && _rx.size() + take > _rx.capacity()) {
            // Messages being read share the network's memory with every
            // other transfer.
            size_t room = std::max(_rx.size() + take, std::min(kMaxMessageSize, _rx.capacity() * 2));
            if (!_rxHeld.holdTotal(room)) {
                failProtocol(LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, "message larger than the memory the network may still hold");
                break;
            }
            _rx.reserve(room);
        }
        into.insert(into.end(), p + i, p + i + take);
        i += take;
        _frameLeft -= take;
        // Text that cannot be UTF-8 fails at once, not when the message ends.
        if (_frameOpcode < 8 && _rxOpcode == 1 && !textSoFarValid(false)) {
            failProtocol(LWS_CLOSE_STATUS_INVALID_PAYLOAD, "text message that is not UTF-8");
            break;
        }
        if (_frameLeft == 0 && frameDone() < 0) return -1;
    }
    return 0;
}

// Checks the text of the message received so far, from where the last
// check ended up to its last whole character (all of it once `whole`).
bool WebSocket::textSoFarValid(bool whole) {
    size_t end = _rx.size();
    if (!whole && end > _rxChecked) {
        // A character whose last bytes are still to come is left for later.
        size_t back = 0;
        while (back < 3 && back < end - _rxChecked &&
               (static_cast<unsigned char>(_rx[end - 1 - back]) & 0xC0) == 0x80)
            ++back;
        if (back < end - _rxChecked) {
            auto lead = static_cast<unsigned char>(_rx[end - 1 - back]);
            size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (need > back + 1) end -= back + 1;
        }
    }
    if (!StringUtils::isValidUTF8(_rx.data() + _rxChecked, end - _rxChecked)) return false;
    _rxChecked = end;
    return true;
}

int WebSocket::frameDone() {
    _inFrame = false;
    switch (_frameOpcode) {
    case 0:
    case 1:
    case 2:
        return _frameFin ? messageDone() : 0;
    case 9:  // ping: the latest one is answered
        if (!_closeQueued) {
            _pong = _control;
            _pongPending = true;
            lws_callback_on_writable(_wsi);
        }
        return 0;
    case 10:
        return 0;
    default:
        break;
    }
    // A close frame: nothing after it counts. A code the server may not
    // send, a one-byte body or a reason that is not UTF-8 is a protocol
    // error, never echoed.
    _peerClosed = true;
    _ignoreInput = true;
    std::vector<char> echo;
    if (_control.size() == 1) {
        failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, "close frame of one byte");
        return 0;
    }
    if (_control.size() >= 2) {
        unsigned code = (static_cast<unsigned>(static_cast<unsigned char>(_control[0])) << 8) |
                        static_cast<unsigned char>(_control[1]);
        if (!isValidCloseCode(code)) {
            char why[64];
            snprintf(why, sizeof why, "close code %u", code);
            failProtocol(LWS_CLOSE_STATUS_PROTOCOL_ERR, why);
            return 0;
        }
        if (!StringUtils::isValidUTF8(_control.data() + 2, _control.size() - 2)) {
            failProtocol(LWS_CLOSE_STATUS_INVALID_PAYLOAD, "close reason that is not UTF-8");
            return 0;
        }
        echo.assign(_control.begin(), _control.begin() + 2);
    }
    {
        // What the game still queued cannot follow a close.
        std::lock_guard<std::mutex> guard(_lock);
        _outgoing.clear();
        _outgoingBytes = 0;
    }
    // (An answer to an earlier ping still goes first.)
    if (!_closeQueued) queueClose(echo);
    // The closing handshake is done once ours is out: the server ends the
    // connection (at most kCloseTimeoutSecs later).
    return 0;
}

int WebSocket::messageDone() {
    int opcode = _rxOpcode;
    _rxOpcode = 0;
    _rxFrames = 0;
    if (opcode == 1 && !textSoFarValid(true)) {
        failProtocol(LWS_CLOSE_STATUS_INVALID_PAYLOAD, "text message that is not UTF-8");
        return 0;
    }
    if (_closeRequested.load()) {
        _rx.clear();
        return 0;
    }
    // The message keeps its share of the network's memory until the main
    // thread has taken it.
    struct Incoming {
        std::vector<char> bytes;
        HeldBytes held;
    };
    auto message = std::make_shared<Incoming>();
    message->bytes.swap(_rx);
    message->held = std::move(_rxHeld);
    bool binary = opcode == 2;
    // Back-pressure: while the main thread is behind, stop reading.
    size_t size = message->bytes.size();
    _token->queuedBytes += size;
    ++_token->queuedMessages;
    if (overQueueBound(*_token, 1) && !_token->rxPaused.load()) {
        _token->rxPaused.store(true);
        lws_rx_flow_control(_wsi, 0);
    }
    std::shared_ptr<Token> token = _token;
    postToMainThread([token, message, binary, size] {
        token->queuedBytes -= size;
        --token->queuedMessages;
        WebSocket* ws = token->owner;
        if (!ws) return;
        if (token->rxPaused.load() && !overQueueBound(*token, 2)) ws->wake();
        // The game closed the socket: what still arrives is dropped.
        if (ws->_closeRequested.load() || ws->_failRequested.load()) return;
        Data data;
        // One NUL after the bytes, so text can be read as a C string.
        message->bytes.push_back('\0');
        data.bytes = message->bytes.data();
        data.len = static_cast<ssize_t>(message->bytes.size() - 1);
        data.issued = data.len;
        data.isBinary = binary;
        if (ws->_delegate) ws->_delegate->onMessage(ws, data);
    });
    return 0;
}

// --- writing frames

// Builds one frame, masked as every client frame must be.
void WebSocket::frameOut(int opcode, const unsigned char* bytes, size_t len) {
    unsigned char head[14];
    size_t h = 0;
    head[h++] = static_cast<unsigned char>(0x80 | opcode);
    if (len < 126) {
        head[h++] = static_cast<unsigned char>(0x80 | len);
    } else if (len < 65536) {
        head[h++] = 0x80 | 126;
        head[h++] = static_cast<unsigned char>(len >> 8);
        head[h++] = static_cast<unsigned char>(len);
    } else {
        head[h++] = 0x80 | 127;
        for (int k = 7; k >= 0; --k) head[h++] = static_cast<unsigned char>(static_cast<unsigned long long>(len) >> (8 * k));
    }
    unsigned char key[4];
    if (RAND_bytes(key, sizeof key) != 1) lws_get_random(_serviceContext, key, sizeof key);
    _wbuf.resize(LWS_PRE + h + 4 + len);
    _woff = LWS_PRE;
    unsigned char* out = _wbuf.data() + LWS_PRE;
    memcpy(out, head, h);
    memcpy(out + h, key, 4);
    out += h + 4;
    for (size_t k = 0; k < len; ++k) out[k] = bytes[k] ^ key[k & 3];
}

bool WebSocket::wantsWrite() {
    if (_woff < _wbuf.size() || _pongPending || _cipherOff < _cipherOut.size()) return true;
    if (_closeSent) return false;
    if (_closeQueued || _closeRequested.load()) return true;
    std::lock_guard<std::mutex> guard(_lock);
    return !_outgoing.empty();
}

// One piece per writable turn: the frame under way, else the next one (an
// answer to a ping first, then the game's messages, then the close frame).
int WebSocket::writeSome(struct lws* wsi) {
    for (int round = 0; round < 2; ++round) {
        if (_woff < _wbuf.size()) {
            size_t n = std::min(kWriteChunk, _wbuf.size() - _woff);
            if (writeOut(wsi, _wbuf.data() + _woff, n) < 0) return -1;
            _woff += n;
            if (_woff == _wbuf.size()) {
                _wbuf.clear();
                _wbuf.shrink_to_fit();
                _woff = 0;
                if (_closeQueued && _wbufClose) {
                    // Then read again, to see the server end the connection.
                    _closeSent = true;
                    if (!_token->rxPaused.load()) lws_rx_flow_control(wsi, 1);
                }
            }
            if (wantsWrite()) lws_callback_on_writable(wsi);
            return 0;
        }
        if (_closeSent) return 0;
        _wbufClose = false;
        if (_pongPending) {
            _pongPending = false;
            frameOut(10, reinterpret_cast<const unsigned char*>(_pong.data()), _pong.size());
            continue;
        }
        if (!_closeQueued) {
            Outgoing out;
            bool have = false;
            {
                std::lock_guard<std::mutex> guard(_lock);
                if (!_outgoing.empty()) {
                    out = std::move(_outgoing.front());
                    _outgoing.pop_front();
                    _outgoingBytes -= out.data.size() + kQueuedMessageCost;
                    have = true;
                }
            }
            if (have) {
                frameOut(out.binary ? 2 : 1, out.data.data(), out.data.size());
                continue;
            }
            if (!_closeRequested.load()) return 0;
            queueClose({static_cast<char>(LWS_CLOSE_STATUS_NORMAL >> 8), static_cast<char>(LWS_CLOSE_STATUS_NORMAL & 0xff)});
        }
        frameOut(8, reinterpret_cast<const unsigned char*>(_closeBody.data()), _closeBody.size());
        _wbufClose = true;
    }
    return 0;
}

int WebSocket::onServiceEvent(struct lws* wsi, int reasonCode, void* in, size_t len) {
    // Nothing may be thrown through the library: a socket that runs out of
    // memory fails.
    try {
        return serviceEvent(wsi, reasonCode, in, len);
    } catch (const std::bad_alloc&) {
        log("WebSocket: out of memory on \"%s\"; connection dropped", _url.c_str());
        _errorSeen = true;
        if (!_finished) markFinished();
        return -1;
    }
}

int WebSocket::serviceEvent(struct lws* wsi, int reasonCode, void* in, size_t len) {
    auto reason = static_cast<enum lws_callback_reasons>(reasonCode);
    // An ended socket's connection is being closed: its last callbacks
    // change nothing. Those of an earlier attempt (an address that failed)
    // are not this connection's.
    if (_ended || (_wsi && wsi != _wsi)) return 0;
    switch (reason) {
    case LWS_CALLBACK_RAW_CONNECTED:
        _wsi = wsi;
        _connected = true;
        if (_secure) return tlsStart() ? 0 : -1;
        handshakeRequest();
        lws_callback_on_writable(wsi);
        break;
    case LWS_CALLBACK_RAW_WRITEABLE:
        if (_cipherOff < _cipherOut.size()) {
            size_t n = std::min(kWriteChunk, _cipherOut.size() - _cipherOff);
            if (lws_write(wsi, _cipherOut.data() + _cipherOff, n, LWS_WRITE_RAW) < static_cast<int>(n)) return -1;
            _cipherOff += n;
            if (_cipherOff == _cipherOut.size()) {
                _cipherOut.clear();
                _cipherOut.shrink_to_fit();
                _cipherOff = 0;
            }
            lws_callback_on_writable(wsi);
            return 0;
        }
        if (_secure && !_tlsReady) break;
        if (!_requestSent) {
            _requestSent = true;
            std::vector<unsigned char> buf(LWS_PRE + _request.size());
            memcpy(buf.data() + LWS_PRE, _request.data(), _request.size());
            return writeOut(wsi, buf.data() + LWS_PRE, _request.size());
        }
        if (!_established) break;
        return writeSome(wsi);
    case LWS_CALLBACK_RAW_RX:
        return _secure ? readTls(static_cast<const char*>(in), len) : readPlain(static_cast<const char*>(in), len);
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
    case LWS_CALLBACK_RAW_CLOSE:
    case LWS_CALLBACK_WSI_DESTROY:
        if (reason == LWS_CALLBACK_WSI_DESTROY && wsi != _wsi) break;
        _wsi = nullptr;
        if (_finished) break;
        if (!_connected) {
            // The next address of the host, if any, is tried between two
            // turns of the loop.
            _connectFailed = true;
            WebSocketService::get().finishing(this);
            break;
        }
        if (!_established) _errorSeen = true;
        markFinished();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace network
} // namespace cocos2d
