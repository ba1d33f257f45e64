// The WebSocket client's TLS (wss://): OpenSSL run over the plain socket
// through memory BIOs, the system's trust store, the host name checked.
#include "network/WebSocketService.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "base/CCConsole.h"

namespace cocos2d {
namespace network {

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
    if (!_ssl) return;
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
    // TLS starts with the connection: bytes without it are not the server's.
    if (!_ssl) {
        if (!_finished) failTls("bytes came before the TLS handshake started");
        return -1;
    }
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
    if (!_secure) return lws_write(wsi, bytes, len, LWS_WRITE_RAW) < static_cast<int>(len) ? -1 : 0;
    // A wss:// socket sends nothing in the clear.
    if (!_ssl) {
        if (!_finished) failTls("nothing can be sent before the TLS handshake");
        return -1;
    }
    if (len && SSL_write(_ssl, bytes, static_cast<int>(len)) <= 0) return -1;
    tlsFlush();
    return 0;
}

} // namespace network
} // namespace cocos2d
