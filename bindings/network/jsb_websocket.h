#pragma once
// The script class WebSocket over the engine's WebSocket client.
#include "js_engine.h"
#include "network/WebSocket.h"

// Reports the socket's events to the script handlers onopen, onmessage,
// onerror and onclose of its script object (found through the pair).
class JSB_WebSocketDelegate : public cocos2d::network::WebSocket::Delegate {
public:
    JSB_WebSocketDelegate();
    ~JSB_WebSocketDelegate() override;
    void onOpen(cocos2d::network::WebSocket* ws) override;
    void onMessage(cocos2d::network::WebSocket* ws, const cocos2d::network::WebSocket::Data& data) override;
    void onClose(cocos2d::network::WebSocket* ws) override;
    void onError(cocos2d::network::WebSocket* ws, const cocos2d::network::WebSocket::ErrorCode& error) override;

    void setSocket(cocos2d::network::WebSocket* ws) { _socket = ws; }
    // Closes every socket of the VM being torn down; they end without
    // calling script.
    static void closeAllForTeardown();
    static size_t liveCount();

private:
    bool dispatch(cocos2d::network::WebSocket* ws, const char* handler, JS::HandleObject event);
    static void callHandler(JSContext* cx, JS::HandleObject obj, const char* handler, JS::HandleObject event);
    cocos2d::network::WebSocket* _socket = nullptr;
};

void register_websocket_bindings(JSContext* cx, JS::HandleObject global);
