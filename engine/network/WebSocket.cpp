// The engine's WebSocket client: the socket's life on the main thread (its
// address, sends, close) and on the service thread (its start, connection,
// deadlines and end, and the library's callback). The service is in
// WebSocketService.cpp; TLS, the handshake and frames in files of their own.
#include "network/WebSocketService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include "network/NetMainThread.h"

namespace cocos2d {
namespace network {

const char* const kWebSocketProtocolName = "lumiverk-ws";

bool isIpAddress(const std::string& host) {
    unsigned char buf[16];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

namespace {

std::atomic<int> s_liveCount{0};

// Every socket alive (main thread only).
std::unordered_set<WebSocket*>& liveSockets() {
    static auto* set = new std::unordered_set<WebSocket*>;  // never destroyed: objects die during exit too
    return *set;
}

bool hasControlOrSpace(const std::string& s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

} // namespace

int WebSocket::liveCount() { return s_liveCount.load(); }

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
        HostLookups::Result literal;
        literal.addresses.push_back(_host);
        serviceResolved(literal);
        return;
    }
    WebSocketService::get().lookUp(this);
}

void WebSocket::serviceResolved(const HostLookups::Result& result) {
    _lookupId = 0;
    if (_finished || _wsi || _connected) return;
    if (result.addresses.empty()) {
        if (result.notFound)
            log("WebSocket: cannot connect to \"%s\": the host name \"%s\" is not found", _url.c_str(), _host.c_str());
        else
            log("WebSocket: cannot connect to \"%s\": the host name \"%s\" cannot be looked up (%s)", _url.c_str(),
                _host.c_str(), result.error.c_str());
        _errorSeen = true;
        markFinished();
        return;
    }
    _addresses = result.addresses;
    _nextAddress = 0;
    connectNext();
}

// Connects to the next address of the host; the library only connects the
// socket: TLS and the WebSocket protocol on top are ours.
void WebSocket::connectNext() {
    _connectFailed = false;
    int outOfDescriptors = 0;  // EMFILE or ENFILE when no socket could be made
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
        ci.local_protocol_name = kWebSocketProtocolName;
        ci.userdata = this;
        ci.pwsi = &_wsi;
        errno = 0;
        if (lws_client_connect_via_info(&ci) && !_connectFailed) return;
        // Refused at once: the next address.
        if (errno == EMFILE || errno == ENFILE) outOfDescriptors = errno;
        _connectFailed = false;
        _wsi = nullptr;
    }
    if (_finished) return;
    // Logged for each such socket: to the game it looks refused.
    if (outOfDescriptors) log("WebSocket: cannot connect to \"%s\": %s", _url.c_str(), strerror(outOfDescriptors));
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
    // A lookup still running is dropped: a dead name server keeps nothing
    // of a socket that is over.
    WebSocketService::get().dropLookup(this);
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
        if (_connected) break;
        _wsi = wsi;
        _connected = true;
        if (_secure) return tlsStart() ? 0 : -1;
        handshakeRequest();
        lws_callback_on_writable(wsi);
        break;
    case LWS_CALLBACK_RAW_WRITEABLE:
        // Nothing is written before the connection is made.
        if (!_connected) break;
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
        if (!_connected) {
            // Bytes before the connection is made are not the server's
            // (whatever the library talked to first on the socket).
            if (!_finished) {
                log("WebSocket: cannot connect to \"%s\": bytes came before the connection was made",
                    _url.c_str());
                _errorSeen = true;
                markFinished();
            }
            return -1;
        }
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
