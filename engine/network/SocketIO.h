#pragma once
// The engine's socket.io client: socket.io protocol 5 over Engine.IO 4 on the
// engine's WebSocket (websocket transport only). One connection per host and
// port; one SIOClient per namespace on it. Everything runs on the main thread:
// delegate calls come from the director's loop.
// A server that breaks the protocol (a socket.io packet before the Engine.IO
// open, a ping with a payload over 64 bytes) gets every client an error,
// then its disconnect; server events named like the client's own events
// (connect, connect_error, disconnect, disconnecting, error, newListener,
// removeListener) are dropped with a log line.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"
#include "network/WebSocket.h"

namespace cocos2d {
namespace network {

class SIOClient;
class SIOClientImpl;

class SocketIO {
public:
    class SIODelegate {
    public:
        virtual ~SIODelegate() {}
        virtual void onConnect(SIOClient* client) = 0;
        virtual void onMessage(SIOClient* client, const std::string& data) = 0;
        // The last call for a client: nothing of the client reaches its
        // delegate afterwards.
        virtual void onClose(SIOClient* client) = 0;
        virtual void onError(SIOClient* client, const std::string& data) = 0;
        // A named event from the server with its data text (see SIOClient).
        virtual void dispatchToScript(SIOClient* client, const std::string& eventName, const std::string& data) {}
    };

    // The client for the address (scheme ws, wss, http or https; the path
    // names the namespace, "/" when absent). The same address gives the same
    // client for as long as it is connected or connecting. Null for an
    // address it cannot use. The delegate must outlive the client's onClose.
    static SIOClient* connect(SIODelegate& delegate, const std::string& uri);
    static SIOClient* connect(const std::string& uri, SIODelegate& delegate) { return connect(delegate, uri); }

    // Clients alive in the process (for leak checks in tests).
    static int liveClientCount();
    // Every client that has not been closed, oldest first.
    static std::vector<SIOClient*> activeClients();
};

typedef SocketIO::SIODelegate SIODelegate;

class SIOClient : public Ref {
public:
    // Sends a plain message: the event "message" with the text as argument.
    void send(const std::string& message);
    // Sends the event name with the payload: a payload that is a JSON text
    // goes as that value, any other text as a string, "" as no argument.
    void emit(const std::string& eventName, const std::string& payload);
    // Leaves the namespace; onClose follows (from the main loop).
    void disconnect();

    const char* getTag() const { return _tag.c_str(); }
    void setTag(const char* tag) { _tag = tag ? tag : ""; }

    // Null once the client's onClose has been delivered.
    SocketIO::SIODelegate* getDelegate() const { return _delegate; }
    const std::string& getPath() const { return _path; }
    const std::string& getUri() const { return _uri; }
    bool isConnected() const { return _connected; }
    bool isClosed() const { return _closed; }

    ~SIOClient() override;

private:
    friend class SIOClientImpl;
    friend class SocketIO;
    friend void finishSIOClient(SIOClient* client, const std::string& error, bool withError);
    SIOClient(const std::string& uri, const std::string& path, SIOClientImpl* impl, SocketIO::SIODelegate& delegate);
    void emit(const std::string& eventName, const std::string& payload, bool payloadIsText);

    std::string _uri;
    std::string _path;
    SIOClientImpl* _impl;
    SocketIO::SIODelegate* _delegate;
    std::string _tag;
    bool _connected = false;
    bool _closed = false;
    std::vector<std::string> _pending; // packets emitted before the namespace connected
};

} // namespace network
} // namespace cocos2d
