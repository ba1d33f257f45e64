// The WebSocket client's opening handshake: the request it writes and the
// checks of the server's answer.
#include "network/WebSocketService.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include "base/CCConsole.h"
#include "base/ccDataCoding.h"
#include "base/ccUTF8.h"

namespace cocos2d {
namespace network {

namespace {

// Builds the client's upgrade request around a fresh random key, then reads the server's answer
// until the blank line that ends its headers and checks it: the status line, Upgrade and
// Connection, the Sec-WebSocket-Accept digest, extensions and sub-protocol. handshakeRequest must
// run first, since the check hashes the _key it stores. Every refusal goes through failHandshake,
// which logs, marks an error and finishes the socket. On success the buffer is freed, the connect
// timer is cancelled in favour of the receive timer, and a task is posted that moves the socket to
// OPEN and calls onOpen.
const char* const kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// The server's answer to the opening handshake, at most.
const size_t kMaxHandshakeBytes = 16 * 1024;

// Whether a comma-separated header value lists the token (any case).
bool listsToken(const std::string& value, const std::string& token) {
    for (const std::string& item : StringUtils::lowerCommaList(value))
        if (item == token) return true;
    return false;
}

} // namespace

void WebSocket::handshakeRequest() {
    unsigned char nonce[16];
    // If OpenSSL's generator fails, the library's own generator fills the 16 bytes instead; their
    // base64 is 24 characters.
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
    // The search starts three bytes before the new data, so a terminator split across reads is
    // still found: if the last read left 100 bytes ending in "\r\n\r", the search starts at 97.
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
    // Keeps the last header's CRLF, so every header line ends in "\r\n" for the loop below.
    _response.resize(end + 2);

    size_t lineEnd = _response.find("\r\n");
    std::string status = _response.substr(0, lineEnd);
    // Takes "HTTP/1.1 101" either alone or followed by a reason phrase.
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
    // The accept value must equal the base64 of the SHA-1 of the key plus the GUID, compared
    // exactly.
    if (accept != base64Encode(digest, sizeof digest)) {
        failHandshake("wrong Sec-WebSocket-Accept");
        return -1;
    }
    if (!extensions.empty()) {
        failHandshake("it chose an extension that was not offered");
        return -1;
    }
    // When no sub-protocols were offered, any Sec-WebSocket-Protocol header fails this check.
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
        // The task may run after the socket has left CONNECTING; it then does nothing.
        if (ws->_readyState != State::CONNECTING) return;
        ws->_readyState = State::OPEN;
        ws->_selectedProtocol = selected;
        if (ws->_delegate) ws->_delegate->onOpen(ws);
    });
    // A close requested while the handshake was still running arms its timer only now.
    if (_closeRequested.load()) armCloseTimer();
    // Anything already waiting to be written asks for a writable turn.
    if (wantsWrite()) lws_callback_on_writable(_wsi);
    return 0;
}

} // namespace network
} // namespace cocos2d
