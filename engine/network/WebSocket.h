#pragma once
// The engine's WebSocket client (RFC 6455). libwebsockets gives it a plain
// socket; TLS (OpenSSL, the system's trust store, the host name checked),
// the opening handshake and the frames are its own, so that every rule of
// the protocol is checked here. Every socket's connection is served by one
// service thread on one libwebsockets context (and host names are looked up
// side by side on one more, HostLookups, so a slow or dead name holds no
// other socket); every event reaches the delegate on the main thread through
// the director's loop. The delegate may delete the socket inside onClose, which
// is always the last event.
// A server's protocol error (a masked frame, reserved bits, an unknown
// opcode, a control frame too long or fragmented, a close code or close
// frame the rules forbid, text that is not UTF-8, a message too large or in
// too many frames) fails the connection: the client sends its close frame
// with the code (1002, 1007 or 1009) and the delegate gets onError, then
// onClose; so does a connection lost without the closing handshake.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "network/HostLookups.h"
#include "network/NetService.h"

struct lws;
struct lws_context;
struct ssl_st;

namespace cocos2d {
namespace network {

class WebSocket {
public:
    enum class State { CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3 };
    enum class ErrorCode { TIME_OUT, CONNECTION_FAILURE, UNKNOWN };

    // One received message; bytes stay valid during the delegate call.
    struct Data {
        Data() : bytes(nullptr), len(0), issued(0), isBinary(false) {}
        char* bytes;
        ssize_t len;
        ssize_t issued;
        bool isBinary;
    };

    class Delegate {
    public:
        virtual ~Delegate() {}
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorCode& error) = 0;
    };

    WebSocket();
    // Stops the connection (abruptly when still open); no delegate call
    // happens after it. While the connection runs this waits for the
    // service thread to let go of it (one turn of its loop).
    virtual ~WebSocket();

    // Starts connecting to a ws:// or wss:// address, asking for the given
    // sub-protocols. False for an address it cannot use; the delegate then
    // still gets onError and onClose.
    bool init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols = nullptr);

    // Queue one message (the bytes are copied). Dropped once closing. A
    // message that would put more than kMaxSendBufferBytes in the queue is
    // not queued: the connection fails (onError, then onClose).
    void send(const std::string& message);
    void send(const unsigned char* binaryMsg, unsigned int len);

    // Starts the closing handshake; onClose follows, within
    // kCloseTimeoutSecs even when the server does not answer or does not
    // read what is still queued. No onMessage is delivered after it.
    void close();

    // How long the connection and its handshake may take, in seconds (10
    // unless set before init); past it the delegate gets onError (TIME_OUT)
    // and onClose.
    void setConnectTimeout(int seconds) { _connectTimeoutSecs = seconds > 0 ? seconds : 1; }
    int getConnectTimeout() const { return _connectTimeoutSecs; }

    // Drops the connection (onError TIME_OUT, then onClose) when nothing
    // arrives from the server for this long once it is open; 0 (the default)
    // waits for ever. Callable at any time from the main thread.
    void setReceiveTimeout(int ms);

    // Received messages waiting for the main thread beyond either bound
    // pause reading from the socket (the peer's sends then wait in the
    // network) until the main thread has taken half of them.
    static constexpr size_t kMaxQueuedMessageBytes = 8u * 1024u * 1024u;
    static constexpr size_t kMaxQueuedMessages = 4096;
    // Bytes of messages waiting to be sent, at most (each message counts
    // 64 bytes more than its length).
    static constexpr size_t kMaxSendBufferBytes = 8u * 1024u * 1024u;
    // Frames one message may come in, at most (its bytes are bounded too).
    static constexpr size_t kMaxMessageFrames = 65536;
    static constexpr int kCloseTimeoutSecs = 3;

    State getReadyState() const { return _readyState; }
    const std::string& getUrl() const { return _url; }
    // The sub-protocol the server chose ("" when none).
    const std::string& getProtocol() const { return _selectedProtocol; }

    // Total sockets alive in the process (for leak checks in tests).
    static int liveCount();
    // Process exit: stops the service and lookup threads at once, whatever
    // they wait for (no delegate call follows).
    static void stopAllForExit();

    // Internal: the libwebsockets callback.
    int onServiceEvent(struct lws* wsi, int reason, void* in, size_t len);

private:
    friend struct WebSocketService;
    // Where the socket is in the service's hands (guarded by its lock).
    enum class Link { NONE, QUEUED, ATTACHED, DONE };

    struct Outgoing {
        std::vector<unsigned char> data;
        bool binary;
    };
    // Shared with the work posted to the main thread, which may run after
    // the socket is gone.
    struct Token {
        WebSocket* owner = nullptr;
        std::atomic<size_t> queuedBytes{0};
        std::atomic<size_t> queuedMessages{0};
        std::atomic<bool> rxPaused{false};
    };

    // Service thread: the socket joins the loop, its name is resolved, the
    // main thread asked for something, its connection ends.
    void serviceStart(struct lws_context* context);
    void serviceResolved(const HostLookups::Result& result);
    void servicePoke();
    void serviceEnd();
    void connectNext();
    void markFinished();
    int serviceEvent(struct lws* wsi, int reason, void* in, size_t len);
    void post(std::function<void(WebSocket*)> fn);
    void postErrorAndClose(ErrorCode code);
    void wake();
    void send(const unsigned char* bytes, unsigned int len, bool binary);
    void onConnectDeadline();
    void onReceiveDeadline();
    void onCloseDeadline();
    void armReceiveTimer();
    static bool overQueueBound(const Token& token, size_t divisor);

    Delegate* _delegate = nullptr;
    std::string _url;
    State _readyState = State::CONNECTING;
    std::string _selectedProtocol;

    // Parsed address and request (read by the service thread).
    bool _secure = false;
    std::string _host;
    int _port = 0;
    std::string _path;
    std::string _hostHeader;
    std::string _protocolList;

    std::shared_ptr<Token> _token;
    bool _started = false;
    std::mutex _lock;               // guards _outgoing
    std::deque<Outgoing> _outgoing;
    size_t _outgoingBytes = 0;
    // Nothing more is told to the delegate (the socket is being deleted, or
    // the process ends).
    std::atomic<bool> _detached{false};
    // The service's bookkeeping, under its lock.
    Link _link = Link::NONE;
    bool _poked = false;
    WebSocket* _nextPoked = nullptr;
    WebSocket* _nextDetach = nullptr;
    bool _detachQueued = false;  // on the service's chain of deleted sockets
    uint64_t _id = 0;
    // The queue overflowed: the service thread fails the connection.
    std::atomic<bool> _failRequested{false};
    std::atomic<bool> _closeRequested{false};
    int _connectTimeoutSecs = 10;
    std::atomic<int> _receiveTimeoutMs{0};
    std::atomic<bool> _receiveTimeoutChanged{false};

    // Service-thread state.
    struct lws* _wsi = nullptr;
    uint64_t _lookupId = 0;               // its host's lookup, while it runs
    std::vector<std::string> _addresses;  // of the host, tried in order
    size_t _nextAddress = 0;
    bool _connectFailed = false;  // the last address tried failed: try the next
    bool _inFinishing = false;    // on the service's list of sockets to look at
    bool _ended = false;          // serviceEnd ran: the service forgets it
    bool _connected = false;    // the socket is up, the handshake under way
    bool _established = false;  // the handshake is done
    bool _finished = false;
    bool _errorSeen = false;
    bool _timedOut = false;
    bool _peerClosed = false;   // the server's close frame arrived
    bool _closeSent = false;    // ours is written
    bool _closeQueued = false;  // ours is on its way (closeBody holds it)
    bool _ignoreInput = false;  // failed or closed: what still arrives is dropped
    bool _closeTimerArmed = false;
    // Timers of the service loop: the connect deadline and the receive
    // deadline.
    struct DeadlineTimer;
    std::unique_ptr<DeadlineTimer> _connectTimer;
    std::unique_ptr<DeadlineTimer> _receiveTimer;
    std::unique_ptr<DeadlineTimer> _closeTimer;
    struct lws_context* _serviceContext = nullptr;

    // The opening handshake.
    std::string _key;           // Sec-WebSocket-Key sent
    std::string _request;       // written when the socket is writable
    bool _requestSent = false;
    std::string _response;      // the server's answer, up to its blank line
    std::string _rxProtocol;

    // The frame being read.
    unsigned char _head[14];
    size_t _headLen = 0;
    bool _inFrame = false;
    int _frameOpcode = 0;
    bool _frameFin = false;
    unsigned long long _frameLeft = 0;
    std::vector<char> _control;  // a control frame's payload
    // The message being read (_rxOpcode 0: none).
    int _rxOpcode = 0;
    size_t _rxFrames = 0;
    std::vector<char> _rx;
    HeldBytes _rxHeld;      // _rx's share of the network's memory
    size_t _rxChecked = 0;  // bytes of _rx known to be UTF-8

    // Writing: one frame at a time, in pieces as the socket takes them.
    std::vector<unsigned char> _wbuf;  // LWS_PRE bytes, then the frame
    size_t _woff = 0;
    bool _wbufClose = false;   // _wbuf holds our close frame
    bool _pongPending = false;
    std::vector<char> _pong;
    std::vector<char> _closeBody;

    // TLS (wss://), run by OpenSSL over the plain socket.
    struct ssl_st* _ssl = nullptr;
    bool _tlsReady = false;
    std::vector<unsigned char> _cipherOut;  // LWS_PRE bytes, then what TLS has to send
    size_t _cipherOff = 0;
    bool tlsStart();
    bool tlsStep();
    void tlsFlush();
    void failTls(const std::string& why);
    int writeOut(struct lws* wsi, unsigned char* bytes, size_t len);
    int readPlain(const char* bytes, size_t len);
    int readTls(const char* bytes, size_t len);

    void handshakeRequest();
    int readHandshake(const char* bytes, size_t len, size_t* used);
    int readFrames(const unsigned char* bytes, size_t len);
    int frameDone();
    int messageDone();
    bool textSoFarValid(bool whole);
    void queueClose(const std::vector<char>& body);
    void frameOut(int opcode, const unsigned char* bytes, size_t len);
    int writeSome(struct lws* wsi);
    bool wantsWrite();
    void failHandshake(const char* why);
    void failProtocol(int code, const char* why);
    void armCloseTimer();
};

} // namespace network
} // namespace cocos2d
