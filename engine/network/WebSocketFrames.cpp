// The WebSocket client's frames: those read from the server, checked
// against every rule of the protocol, and those written to it, masked.
#include "network/WebSocketService.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstring>

#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include "network/NetMainThread.h"

namespace cocos2d {
namespace network {

namespace {

// A message larger than this is refused (the connection is dropped).
const size_t kMaxMessageSize = 64u * 1024u * 1024u;

// Close codes a server may send: the defined ones and those of the
// registered (3000-3999) and private (4000-4999) ranges. 1005, 1006 and 1015
// must never be on the wire.
bool isValidCloseCode(unsigned code) {
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

} // namespace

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

} // namespace network
} // namespace cocos2d
