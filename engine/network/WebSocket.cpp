#include "network/WebSocket.h"

#include <libwebsockets.h>

#include <cctype>
#include <cstring>
#include <unordered_set>

#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include "network/NetMainThread.h"

namespace cocos2d {
namespace network {

namespace {

std::atomic<int> s_liveCount{0};

// Every socket alive (main thread only).
std::unordered_set<WebSocket*>& liveSockets() {
    static std::unordered_set<WebSocket*> set;
    return set;
}
const char* const kProtocolName = "lumiverk-ws";
// What one queued message costs beyond its bytes, counted against the
// sending bound (so that many tiny messages are bounded too).
const size_t kQueuedMessageCost = 64;
// A message larger than this is refused (the connection is dropped).
const size_t kMaxMessageSize = 64u * 1024u * 1024u;

int serviceCallback(struct lws* wsi, enum lws_callback_reasons reason, void* user, void* in, size_t len) {
    struct lws_context* ctx = wsi ? lws_get_context(wsi) : nullptr;
    auto* owner = ctx ? static_cast<WebSocket*>(lws_context_user(ctx)) : nullptr;
    if (!owner) return 0;
    return owner->onServiceEvent(wsi, static_cast<int>(reason), in, len);
}

const struct lws_protocols s_protocols[] = {
    {kProtocolName, serviceCallback, 0, 65536, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

// Context creation initialises the TLS library and loads the trust store,
// neither of which may run on two threads at once.
std::mutex& contextLock() {
    static std::mutex lock;
    return lock;
}

void setUpLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { lws_set_log_level(LLL_ERR, nullptr); });
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool hasControlOrSpace(const std::string& s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

// Close codes a server may send: the defined ones and those of the
// registered (3000-3999) and private (4000-4999) ranges. 1005, 1006 and 1015
// must never be on the wire. (1002, the server's own report of a protocol
// error, also fails the connection: see the close frame's handling.)
bool isValidCloseCode(unsigned code) {
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

} // namespace

int WebSocket::liveCount() { return s_liveCount.load(); }

struct WebSocket::DeadlineTimer {
    lws_sorted_usec_list_t sul; // first: the callback gets its address
    WebSocket* owner;
    void (WebSocket::*fire)();
    static void callback(lws_sorted_usec_list_t* sul) {
        auto* t = reinterpret_cast<DeadlineTimer*>(sul);
        (t->owner->*(t->fire))();
    }
};

WebSocket::WebSocket() : _token(std::make_shared<Token>()) {
    _token->owner = this;
    ++s_liveCount;
    liveSockets().insert(this);
}

WebSocket::~WebSocket() {
    liveSockets().erase(this);
    _token->owner = nullptr;
    _stop.store(true);
    wake();
    if (_thread.joinable()) _thread.join();
    --s_liveCount;
}

void WebSocket::stopAllForExit() {
    for (WebSocket* ws : liveSockets()) {
        ws->_token->owner = nullptr;
        ws->_stop.store(true);
        ws->wake();
    }
    for (WebSocket* ws : liveSockets())
        if (ws->_thread.joinable()) ws->_thread.join();
}

void WebSocket::wake() {
    std::lock_guard<std::mutex> guard(_lock);
    if (_context) lws_cancel_service(_context);
}

void WebSocket::post(std::function<void(WebSocket*)> fn) {
    if (_stop.load()) return;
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
    if (_thread.joinable()) return false;

    bool ok = true;
    std::string rest;
    if (startsWithNoCase(url, "ws://")) {
        _secure = false;
        rest = url.substr(5);
    } else if (startsWithNoCase(url, "wss://")) {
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
        _thread = std::thread([] {});
        postErrorAndClose(ErrorCode::CONNECTION_FAILURE);
        return false;
    }
    _readyState = State::CONNECTING;
    _thread = std::thread(&WebSocket::serviceThread, this);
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
            if (_context) lws_cancel_service(_context);
            return;
        }
        _outgoingBytes += len + kQueuedMessageCost;
        Outgoing out;
        if (bytes && len) out.data.assign(bytes, bytes + len);
        out.binary = binary;
        _outgoing.push_back(std::move(out));
        if (_context) lws_cancel_service(_context);
    }
}

void WebSocket::close() {
    if (_readyState == State::CLOSING || _readyState == State::CLOSED) return;
    _readyState = State::CLOSING;
    _closeRequested.store(true);
    wake();
}

void WebSocket::serviceThread() {
    setUpLibraryOnce();
    struct lws_context_creation_info info;
    memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = s_protocols;
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    // Only a wss:// socket needs the TLS library (and its trust store).
    info.options = _secure ? LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT : 0;
    info.timeout_secs = static_cast<unsigned>(_connectTimeoutSecs);
    info.connect_timeout_secs = static_cast<unsigned>(_connectTimeoutSecs);
    struct lws_context* ctx;
    {
        std::lock_guard<std::mutex> guard(contextLock());
        ctx = lws_create_context(&info);
    }
    if (!ctx) {
        postErrorAndClose(ErrorCode::UNKNOWN);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(_lock);
        _context = ctx;
    }

    // Ready before the first callback can come.
    _serviceContext = ctx;
    _connectTimer.reset(new DeadlineTimer{});
    _connectTimer->owner = this;
    _connectTimer->fire = &WebSocket::onConnectDeadline;
    _closeTimer.reset(new DeadlineTimer{});
    _closeTimer->owner = this;
    _closeTimer->fire = &WebSocket::onCloseDeadline;
    _receiveTimer.reset(new DeadlineTimer{});
    _receiveTimer->owner = this;
    _receiveTimer->fire = &WebSocket::onReceiveDeadline;

    struct lws_client_connect_info ci;
    memset(&ci, 0, sizeof ci);
    ci.context = ctx;
    ci.address = _host.c_str();
    ci.port = _port;
    ci.ssl_connection = _secure ? LCCSCF_USE_SSL : 0;
    ci.path = _path.c_str();
    ci.host = _hostHeader.c_str();
    ci.origin = _hostHeader.c_str();
    ci.protocol = _protocolList.empty() ? nullptr : _protocolList.c_str();
    ci.local_protocol_name = kProtocolName;
    ci.ietf_version_or_minus_one = -1;
    ci.pwsi = &_wsi;
    if (!lws_client_connect_via_info(&ci)) {
        _errorSeen = true;
        _finished = true;
    }
    // The library's own time-outs cover the TCP connection but not a
    // handshake the server never answers: one deadline covers both.
    if (!_finished)
        lws_sul_schedule(ctx, 0, &_connectTimer->sul, &DeadlineTimer::callback,
                         static_cast<lws_usec_t>(_connectTimeoutSecs) * LWS_USEC_PER_SEC);

    while (!_finished && !_stop.load()) {
        if (lws_service(ctx, 0) < 0) break;
        if (_closeRequested.load() && !_established) _finished = true;
        if (_failRequested.load()) {
            _errorSeen = true;
            _finished = true;
        }
    }
    // A connection that ended without a close frame from the server, and
    // that the game did not close, was lost or broken by the server.
    if (_established && !_peerClosed && !_closeRequested.load() && !_stop.load()) _errorSeen = true;

    lws_sul_cancel(&_connectTimer->sul);
    lws_sul_cancel(&_closeTimer->sul);
    lws_sul_cancel(&_receiveTimer->sul);
    {
        std::lock_guard<std::mutex> guard(_lock);
        _context = nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(contextLock());
        lws_context_destroy(ctx);
    }
    if (_stop.load()) return;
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
    _finished = true;
    // Timers run before the service loop's wait: wake it, or it waits on.
    lws_cancel_service(_serviceContext);
}

void WebSocket::onCloseDeadline() {
    if (_finished) return;
    if (!_errorSeen)
        log("WebSocket: closing \"%s\" took longer than %d s; connection dropped", _url.c_str(), kCloseTimeoutSecs);
    _finished = true;
    lws_cancel_service(_serviceContext);
}

// Service thread: ends the connection for a protocol error of the server,
// telling it why when the connection still allows it.
int WebSocket::failConnection(struct lws* wsi, int code, const char* why) {
    log("WebSocket: %s from \"%s\"; connection failed (%d)", why, _url.c_str(), code);
    _errorSeen = true;
    _rx.clear();
    _rxFrames = 0;
    lws_close_reason(wsi, static_cast<enum lws_close_status>(code), nullptr, 0);
    // The library sends the close frame and waits for the server's answer;
    // a server that never gives it is dropped at the closing deadline.
    if (!_closeTimerArmed) {
        _closeTimerArmed = true;
        lws_sul_schedule(_serviceContext, 0, &_closeTimer->sul, &DeadlineTimer::callback,
                         static_cast<lws_usec_t>(kCloseTimeoutSecs) * LWS_USEC_PER_SEC);
    }
    return -1;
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
    _finished = true;
    // Timers run before the service loop's wait: wake it, or it waits on.
    lws_cancel_service(_serviceContext);
}

bool WebSocket::overQueueBound(const Token& token, size_t divisor) {
    return token.queuedBytes.load() > kMaxQueuedMessageBytes / divisor ||
           token.queuedMessages.load() > kMaxQueuedMessages / divisor;
}

int WebSocket::onServiceEvent(struct lws* wsi, int reasonCode, void* in, size_t len) {
    auto reason = static_cast<enum lws_callback_reasons>(reasonCode);
    switch (reason) {
    case LWS_CALLBACK_CLIENT_FILTER_PRE_ESTABLISH: {
        // The handshake headers are still there: keep the chosen protocol.
        char buf[256] = {0};
        int n = lws_hdr_copy(wsi, buf, sizeof buf, WSI_TOKEN_PROTOCOL);
        _rxProtocol = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
        break;
    }
    case LWS_CALLBACK_CLIENT_ESTABLISHED: {
        _established = true;
        lws_sul_cancel(&_connectTimer->sul);
        armReceiveTimer();
        std::string selected = _rxProtocol;
        post([selected](WebSocket* ws) {
            if (ws->_readyState != State::CONNECTING) return;
            ws->_readyState = State::OPEN;
            ws->_selectedProtocol = selected;
            if (ws->_delegate) ws->_delegate->onOpen(ws);
        });
        bool pending;
        {
            std::lock_guard<std::mutex> guard(_lock);
            pending = !_outgoing.empty();
        }
        if (pending || _closeRequested.load()) lws_callback_on_writable(wsi);
        break;
    }
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        _errorSeen = true;
        _finished = true;
        _wsi = nullptr;
        break;
    case LWS_CALLBACK_CLIENT_RECEIVE: {
        armReceiveTimer();
        if (_rx.empty()) _rxBinary = lws_frame_is_binary(wsi) != 0;
        if (_rx.size() + len > kMaxMessageSize)
            return failConnection(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, "message over 64 MiB");
        if (lws_remaining_packet_payload(wsi) == 0 && ++_rxFrames > kMaxMessageFrames)
            return failConnection(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, "message in too many frames");
        const char* bytes = static_cast<const char*>(in);
        if (len) _rx.insert(_rx.end(), bytes, bytes + len);
        if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
            _rxFrames = 0;
            if (!_rxBinary && !StringUtils::isValidUTF8(_rx.data(), _rx.size()))
                return failConnection(wsi, LWS_CLOSE_STATUS_INVALID_PAYLOAD, "text message that is not UTF-8");
            auto message = std::make_shared<std::vector<char>>();
            message->swap(_rx);
            bool binary = _rxBinary;
            // Back-pressure: while the main thread is behind, stop reading.
            size_t size = message->size();
            _token->queuedBytes += size;
            ++_token->queuedMessages;
            if (overQueueBound(*_token, 1) && !_token->rxPaused.load()) {
                _token->rxPaused.store(true);
                lws_rx_flow_control(wsi, 0);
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
                message->push_back('\0');
                data.bytes = message->data();
                data.len = static_cast<ssize_t>(message->size() - 1);
                data.issued = data.len;
                data.isBinary = binary;
                if (ws->_delegate) ws->_delegate->onMessage(ws, data);
            });
            // An empty message leaves _rx empty: the next frame starts anew.
        }
        break;
    }
    case LWS_CALLBACK_CLIENT_WRITEABLE: {
        Outgoing out;
        bool have = false, more = false;
        {
            std::lock_guard<std::mutex> guard(_lock);
            if (!_outgoing.empty()) {
                out = std::move(_outgoing.front());
                _outgoing.pop_front();
                _outgoingBytes -= out.data.size() + kQueuedMessageCost;
                have = true;
            }
            more = !_outgoing.empty();
        }
        if (have) {
            std::vector<unsigned char> buf(LWS_PRE + out.data.size());
            if (!out.data.empty()) memcpy(buf.data() + LWS_PRE, out.data.data(), out.data.size());
            int n = lws_write(wsi, buf.data() + LWS_PRE, out.data.size(),
                              out.binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
            if (n < static_cast<int>(out.data.size())) return -1;
            if (more || _closeRequested.load()) lws_callback_on_writable(wsi);
            return 0;
        }
        if (_closeRequested.load()) {
            lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
            return -1;
        }
        break;
    }
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: {
        // The server's close frame: a code it may not send, a one-byte body
        // or a reason that is not UTF-8 is a protocol error, never echoed.
        _peerClosed = true;
        const auto* body = static_cast<const unsigned char*>(in);
        if (len == 1) return failConnection(wsi, LWS_CLOSE_STATUS_PROTOCOL_ERR, "close frame of one byte");
        if (len >= 2) {
            unsigned code = (unsigned(body[0]) << 8) | body[1];
            // libwebsockets hands over 1002 in place of the forbidden codes it
            // knows (below 1000, 1004-1006, 1016-2999): 1002 is a protocol
            // error either way.
            if (!isValidCloseCode(code) || code == LWS_CLOSE_STATUS_PROTOCOL_ERR) {
                char why[64];
                snprintf(why, sizeof why, "close code %u", code);
                return failConnection(wsi, LWS_CLOSE_STATUS_PROTOCOL_ERR, why);
            }
            if (!StringUtils::isValidUTF8(reinterpret_cast<const char*>(body) + 2, len - 2))
                return failConnection(wsi, LWS_CLOSE_STATUS_INVALID_PAYLOAD, "close reason that is not UTF-8");
        }
        break;
    }
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
        if (_closeRequested.load() && _established && !_closeTimerArmed) {
            // A server that never answers the close, or never reads what
            // is queued before it, does not keep the socket for ever.
            _closeTimerArmed = true;
            lws_sul_schedule(_serviceContext, 0, &_closeTimer->sul, &DeadlineTimer::callback,
                             static_cast<lws_usec_t>(kCloseTimeoutSecs) * LWS_USEC_PER_SEC);
        }
        if (_receiveTimeoutChanged.exchange(false)) armReceiveTimer();
        if (_wsi && _token->rxPaused.load() && !overQueueBound(*_token, 2)) {
            _token->rxPaused.store(false);
            lws_rx_flow_control(_wsi, 1);
        }
        if (_wsi && _established) {
            bool pending;
            {
                std::lock_guard<std::mutex> guard(_lock);
                pending = !_outgoing.empty();
            }
            if (pending || _closeRequested.load()) lws_callback_on_writable(_wsi);
        }
        break;
    case LWS_CALLBACK_CLIENT_CLOSED:
        _finished = true;
        _wsi = nullptr;
        break;
    case LWS_CALLBACK_WSI_DESTROY:
        if (_wsi && wsi == _wsi) {
            _finished = true;
            _wsi = nullptr;
        }
        break;
    default:
        break;
    }
    return 0;
}

} // namespace network
} // namespace cocos2d
