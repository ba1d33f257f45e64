#pragma once
// The script class SocketIO over the engine's socket.io client.
#include <string>
#include <unordered_map>

#include "base/CCRef.h"
#include "js_engine.h"
#include "network/SocketIO.h"

// One script handler of an event name, rooted while it is held.
class JSB_SIOEvent : public cocos2d::Ref {
public:
    JSB_SIOEvent();
    ~JSB_SIOEvent() override;
    void setCallback(JSContext* cx, JS::HandleValue callback);
    const JS::Heap<JS::Value>& getCallback() const { return _jsCallback; }
    // Unroots and forgets the handler (while its VM still exists).
    void drop();

private:
    JS::Heap<JS::Value> _jsCallback;
    bool _rooted = false;
    unsigned _generation = 0;
};

class JSB_SocketIODelegate : public cocos2d::network::SocketIO::SIODelegate {
public:
    JSB_SocketIODelegate();
    ~JSB_SocketIODelegate() override;

    void onConnect(cocos2d::network::SIOClient* client) override;
    void onMessage(cocos2d::network::SIOClient* client, const std::string& data) override;
    // Dispatches "disconnect", then the delegate ends (the client names it
    // no more).
    void onClose(cocos2d::network::SIOClient* client) override;
    void onError(cocos2d::network::SIOClient* client, const std::string& data) override;
    void dispatchToScript(cocos2d::network::SIOClient* client, const std::string& eventName,
                          const std::string& data) override;

    // Replaces the handler of the event name.
    void setEventHandler(JSContext* cx, const std::string& eventName, JS::HandleValue handler);

    // Drops the handlers of every delegate and disconnects their clients
    // (the host's teardown, while the runtime exists).
    static void dropAllForTeardown();
    static size_t liveCount();

private:
    // The closed client's object keeps its tag (read after the client is gone).
    void keepTagOfClosed(cocos2d::network::SIOClient* client);
    std::unordered_map<std::string, JSB_SIOEvent*> _eventRegistry;
    bool _orphan = false;
};

void register_socketio_bindings(JSContext* cx, JS::HandleObject global);
