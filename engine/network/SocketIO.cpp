#include "network/SocketIO.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/BoundedJson.h"
#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include "network/NetMainThread.h"

namespace cocos2d {
namespace network {

// One Engine.IO connection (host and port) carrying the namespaces of its
// clients. It deletes itself when its WebSocket reports the close.
class SIOClientImpl : public WebSocket::Delegate {
public:
    SIOClientImpl(const std::string& key, const std::string& wsUrl);
    ~SIOClientImpl() override;

    bool start();
    SIOClient* findClient(const std::string& path) const;
    void addClient(SIOClient* client);
    // Sends one socket.io packet ("4" + packet) once the connection is open.
    void sendSocketPacket(const std::string& packet);
    bool isOpen() const { return _eioOpen; }
    // Takes the client off this connection; closes the connection when it
    // was the last one.
    void detach(SIOClient* client);

    void onOpen(WebSocket* ws) override {}
    void onMessage(WebSocket* ws, const WebSocket::Data& data) override;
    void onClose(WebSocket* ws) override;
    void onError(WebSocket* ws, const WebSocket::ErrorCode& error) override;

private:
    void handleSocketPacket(const std::string& packet);
    // The server broke the protocol: every client gets error, then the
    // connection closes (and each client its disconnect).
    void protocolError(const char* why);
    void shutdown();

    std::string _key;
    std::string _wsUrl;
    WebSocket* _ws = nullptr;
    bool _eioOpen = false;
    bool _shuttingDown = false;
    std::vector<SIOClient*> _clients; // each holds one reference of ours
};

namespace {

std::unordered_map<std::string, SIOClientImpl*>& connections() {
    static auto* map = new std::unordered_map<std::string, SIOClientImpl*>;  // never destroyed: objects die during exit too
    return *map;
}

std::vector<SIOClient*>& active() {
    static auto* list = new std::vector<SIOClient*>;  // never destroyed: objects die during exit too
    return *list;
}

int s_liveClients = 0;

// A server ping's payload, at most (a live one sends none, or "probe").
const size_t kMaxPingPayload = 64;

// Event names of the client's own life, never taken from the server.
bool isReservedEventName(const std::string& name) {
    static const char* const kReserved[] = {"connect",       "connect_error", "disconnect",    "disconnecting",
                                            "error",         "newListener",   "removeListener"};
    for (const char* r : kReserved)
        if (name == r) return true;
    return false;
}

std::string namespacePart(const std::string& path) { return path == "/" ? std::string() : path + ","; }

// Values come from a bounded parse, so writing them back cannot fail.
std::string toJson(const rapidjson::Value& v) {
    std::string out;
    writeBoundedJson(v, &out);
    return out;
}

// Marks the client closed and tells its delegate (error first when given).
// The delegate may delete itself in onClose; the client's reference is
// dropped last.
} // namespace

void finishSIOClient(SIOClient* client, const std::string& error, bool withError) {
    SocketIO::SIODelegate* delegate = client->getDelegate();
    if (withError && delegate) delegate->onError(client, error);
    if (delegate) delegate->onClose(client);
    // The delegate may be gone now: the client no longer names it.
    client->_delegate = nullptr;
    client->release();
}

// ---------------------------------------------------------------- SIOClient

SIOClient::SIOClient(const std::string& uri, const std::string& path, SIOClientImpl* impl,
                     SocketIO::SIODelegate& delegate)
    : _uri(uri), _path(path), _impl(impl), _delegate(&delegate) {
    ++s_liveClients;
}

SIOClient::~SIOClient() { --s_liveClients; }

void SIOClient::send(const std::string& message) { emit("message", message, true); }

void SIOClient::emit(const std::string& eventName, const std::string& payload) { emit(eventName, payload, false); }

void SIOClient::emit(const std::string& eventName, const std::string& payload, bool payloadIsText) {
    if (_closed || !_impl) return;
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    w.StartArray();
    w.String(eventName.data(), static_cast<rapidjson::SizeType>(eventName.size()), true);
    if (payloadIsText) {
        w.String(payload.data(), static_cast<rapidjson::SizeType>(payload.size()), true);
    } else if (!payload.empty()) {
        // A payload nested deeper than the bound goes as text, like any
        // other text that is no JSON.
        rapidjson::Document doc;
        if (parseBoundedJson(doc, payload.data(), payload.size()))
            doc.Accept(w);
        else
            w.String(payload.data(), static_cast<rapidjson::SizeType>(payload.size()), true);
    }
    w.EndArray();
    std::string packet = "2" + namespacePart(_path) + std::string(sb.GetString(), sb.GetSize());
    if (_connected)
        _impl->sendSocketPacket(packet);
    else
        _pending.push_back(packet);
}

void SIOClient::disconnect() {
    if (_closed) return;
    _closed = true;
    SIOClientImpl* impl = _impl;
    _impl = nullptr;
    if (impl) {
        if (_connected && impl->isOpen()) impl->sendSocketPacket("1" + namespacePart(_path));
        _connected = false;
        impl->detach(this); // keeps our reference for the close below
    }
    auto& list = active();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _pending.clear();
    // The close event follows from the main loop, after the events already
    // queued there (which find the client closed and are dropped).
    postToMainThread([this] { finishSIOClient(this, std::string(), false); });
}

// ------------------------------------------------------------ SIOClientImpl

SIOClientImpl::SIOClientImpl(const std::string& key, const std::string& wsUrl) : _key(key), _wsUrl(wsUrl) {}

SIOClientImpl::~SIOClientImpl() {
    delete _ws;
    for (SIOClient* c : _clients) c->release();
}

bool SIOClientImpl::start() {
    _ws = new WebSocket();
    return _ws->init(*this, _wsUrl);
}

SIOClient* SIOClientImpl::findClient(const std::string& path) const {
    for (SIOClient* c : _clients)
        if (c->_path == path) return c;
    return nullptr;
}

void SIOClientImpl::addClient(SIOClient* client) {
    _clients.push_back(client);
    if (_eioOpen) sendSocketPacket("0" + namespacePart(client->_path));
}

void SIOClientImpl::sendSocketPacket(const std::string& packet) {
    if (_ws && _eioOpen && !_shuttingDown) _ws->send("4" + packet);
}

void SIOClientImpl::detach(SIOClient* client) {
    _clients.erase(std::remove(_clients.begin(), _clients.end(), client), _clients.end());
    if (_clients.empty()) shutdown();
}

void SIOClientImpl::shutdown() {
    if (_shuttingDown) return;
    _shuttingDown = true;
    auto& map = connections();
    auto it = map.find(_key);
    if (it != map.end() && it->second == this) map.erase(it);
    if (_ws) _ws->close();
}

void SIOClientImpl::onMessage(WebSocket* ws, const WebSocket::Data& data) {
    if (data.isBinary || data.len <= 0) return;
    std::string text(data.bytes, static_cast<size_t>(data.len));
    switch (text[0]) {
    case '0': { // open: {sid, upgrades, pingInterval, pingTimeout, maxPayload}
        if (_eioOpen) break;
        _eioOpen = true;
        // The server pings every pingInterval; one that stays silent longer
        // than pingInterval + pingTimeout is gone, even with the connection
        // still open. (Any message counts as a sign of life.)
        rapidjson::Document doc;
        if (parseBoundedJson(doc, text.data() + 1, text.size() - 1) && doc.IsObject()) {
            auto interval = doc.FindMember("pingInterval"), timeout = doc.FindMember("pingTimeout");
            if (interval != doc.MemberEnd() && timeout != doc.MemberEnd() && interval->value.IsNumber() &&
                timeout->value.IsNumber()) {
                double ms = interval->value.GetDouble() + timeout->value.GetDouble();
                if (ms > 0) _ws->setReceiveTimeout(ms > 2147483647.0 ? 2147483647 : static_cast<int>(ms));
            }
        }
        std::vector<SIOClient*> clients = _clients;
        for (SIOClient* c : clients) sendSocketPacket("0" + namespacePart(c->_path));
        break;
    }
    case '1': // the server closes the transport
        _ws->close();
        break;
    case '2': // ping: answer at once
        // A live server's ping carries nothing, or "probe": a long payload
        // only makes us echo bytes back.
        if (text.size() - 1 > kMaxPingPayload) {
            protocolError("ping with a payload over 64 bytes");
            break;
        }
        _ws->send("3" + text.substr(1));
        break;
    case '4':
        // The Engine.IO open comes first; a namespace packet before it
        // would connect clients whose packets cannot be sent yet.
        if (!_eioOpen) {
            protocolError("socket.io packet before the Engine.IO open");
            break;
        }
        handleSocketPacket(text.substr(1));
        break;
    default: // pong, noop, upgrade: nothing to do on this transport
        break;
    }
}

void SIOClientImpl::handleSocketPacket(const std::string& packet) {
    if (packet.empty()) return;
    char type = packet[0];
    size_t i = 1;
    // Binary packets ("5", "6") carry an attachment count: not handled.
    if (type == '5' || type == '6') {
        log("SocketIO: binary packets are not supported; dropped");
        return;
    }
    std::string nsp = "/";
    if (i < packet.size() && packet[i] == '/') {
        size_t comma = packet.find(',', i);
        nsp = packet.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
        i = comma == std::string::npos ? packet.size() : comma + 1;
    }
    while (i < packet.size() && std::isdigit(static_cast<unsigned char>(packet[i]))) ++i; // ack id
    std::string payload = packet.substr(i);

    SIOClient* client = findClient(nsp);
    if (!client || client->_closed) return;
    SocketIO::SIODelegate* delegate = client->_delegate;

    switch (type) {
    case '0': { // namespace connected
        if (client->_connected) break;
        client->_connected = true;
        std::vector<std::string> pending;
        pending.swap(client->_pending);
        for (const std::string& p : pending) sendSocketPacket(p);
        if (delegate) delegate->onConnect(client);
        break;
    }
    case '1': { // the server left the namespace
        client->_closed = true;
        client->_connected = false;
        client->_impl = nullptr;
        auto& list = active();
        list.erase(std::remove(list.begin(), list.end(), client), list.end());
        _clients.erase(std::remove(_clients.begin(), _clients.end(), client), _clients.end());
        finishSIOClient(client, std::string(), false);
        if (_clients.empty()) shutdown();
        break;
    }
    case '2': { // event: [name, args...]
        rapidjson::Document doc;
        if (!parseBoundedJson(doc, payload.data(), payload.size()) || !doc.IsArray() || doc.Empty() ||
            !doc[0].IsString()) {
            log("SocketIO: malformed event packet dropped");
            break;
        }
        std::string name(doc[0].GetString(), doc[0].GetStringLength());
        std::string data;
        rapidjson::SizeType argc = doc.Size() - 1;
        if (argc == 1) {
            const rapidjson::Value& v = doc[1];
            data = v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : toJson(v);
        } else if (argc > 1) {
            rapidjson::Value args(rapidjson::kArrayType);
            for (rapidjson::SizeType k = 1; k < doc.Size(); ++k) args.PushBack(doc[k], doc.GetAllocator());
            data = toJson(args);
        }
        if (isReservedEventName(name)) {
            // These name the client's own events: a server event of that
            // name must not pass for a connect, a disconnect or an error.
            log("SocketIO: event \"%s\" from the server dropped (a reserved name)", name.c_str());
            break;
        }
        if (!delegate) break;
        if (name == "message")
            delegate->onMessage(client, data);
        else
            delegate->dispatchToScript(client, name, data);
        break;
    }
    case '4': { // the server refused the namespace
        std::string message = payload;
        rapidjson::Document doc;
        if (parseBoundedJson(doc, payload.data(), payload.size()) && doc.IsObject() && doc.HasMember("message") &&
            doc["message"].IsString())
            message.assign(doc["message"].GetString(), doc["message"].GetStringLength());
        client->_closed = true;
        client->_connected = false;
        client->_impl = nullptr;
        auto& list = active();
        list.erase(std::remove(list.begin(), list.end(), client), list.end());
        _clients.erase(std::remove(_clients.begin(), _clients.end(), client), _clients.end());
        finishSIOClient(client, message, true);
        if (_clients.empty()) shutdown();
        break;
    }
    default: // acks are not requested by this client
        break;
    }
}

void SIOClientImpl::protocolError(const char* why) {
    if (_shuttingDown) return;
    log("SocketIO: %s from \"%s\"; connection closed", why, _wsUrl.c_str());
    std::vector<SIOClient*> clients = _clients;
    for (SIOClient* c : clients)
        if (!c->_closed && c->_delegate) c->_delegate->onError(c, "protocol error");
    shutdown();
}

void SIOClientImpl::onError(WebSocket* ws, const WebSocket::ErrorCode& error) {
    std::vector<SIOClient*> clients = _clients;
    for (SIOClient* c : clients)
        if (!c->_closed && c->_delegate) c->_delegate->onError(c, "connection error");
}

void SIOClientImpl::onClose(WebSocket* ws) {
    _shuttingDown = true;
    auto& map = connections();
    auto it = map.find(_key);
    if (it != map.end() && it->second == this) map.erase(it);
    std::vector<SIOClient*> clients;
    clients.swap(_clients);
    auto& list = active();
    for (SIOClient* c : clients) {
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        c->_impl = nullptr;
        c->_connected = false;
        if (c->_closed) continue; // its close is already on its way (never the case)
        c->_closed = true;
        finishSIOClient(c, std::string(), false);
    }
    // Deleting the socket inside its own onClose is allowed.
    delete this;
}

// ----------------------------------------------------------------- SocketIO

SIOClient* SocketIO::connect(SIODelegate& delegate, const std::string& uri) {
    std::string rest = uri;
    bool secure = false;
    if (StringUtils::startsWithNoCase(rest, "ws://"))
        rest = rest.substr(5);
    else if (StringUtils::startsWithNoCase(rest, "http://"))
        rest = rest.substr(7);
    else if (StringUtils::startsWithNoCase(rest, "wss://"))
        secure = true, rest = rest.substr(6);
    else if (StringUtils::startsWithNoCase(rest, "https://"))
        secure = true, rest = rest.substr(8);
    else if (rest.find("://") != std::string::npos)
        return nullptr;
    for (unsigned char c : rest)
        if (c <= 0x20 || c == 0x7f) return nullptr;
    size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.erase(hash);
    size_t end = rest.find_first_of("/?");
    std::string authority = rest.substr(0, end);
    std::string tail = end == std::string::npos ? std::string() : rest.substr(end);
    if (authority.empty() || authority.find('@') != std::string::npos) return nullptr;
    std::string path = tail, query;
    size_t q = tail.find('?');
    if (q != std::string::npos) {
        path = tail.substr(0, q);
        query = tail.substr(q + 1);
    }
    if (path.empty()) path = "/";
    if (path.find(',') != std::string::npos) return nullptr;

    std::string key = std::string(secure ? "wss://" : "ws://") + authority;
    auto& map = connections();
    SIOClientImpl* impl = nullptr;
    auto it = map.find(key);
    if (it != map.end()) {
        impl = it->second;
        if (SIOClient* existing = impl->findClient(path)) return existing;
    } else {
        std::string wsUrl = key + "/socket.io/?EIO=4&transport=websocket";
        if (!query.empty()) wsUrl += "&" + query;
        impl = new SIOClientImpl(key, wsUrl);
        map[key] = impl;
        impl->start(); // a failure arrives as the socket's error and close
    }
    auto* client = new SIOClient(key + path, path, impl, delegate);
    active().push_back(client);
    impl->addClient(client);
    return client;
}

int SocketIO::liveClientCount() { return s_liveClients; }

std::vector<SIOClient*> SocketIO::activeClients() { return active(); }

} // namespace network
} // namespace cocos2d
