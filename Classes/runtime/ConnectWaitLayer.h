#pragma once
// The waiting screen of a development start-up: background, play button with
// a pulsing shine, the host's address, the runtime and engine versions, and a
// status line that follows the upload server's current file. Pressing the
// play button starts the game logic. Its pictures are PNGs drawn here at
// start. Relies on the engine's nodes, actions, labels and texture cache.
#include "2d/CCLayer.h"
#include "math/CCGeometry.h"

namespace cocos2d {
class Image;
class Label;
class Sprite;
} // namespace cocos2d

namespace runtime {

// The director's visible rectangle, read again on every call.
class VisibleArea {
public:
    static cocos2d::Rect rect();
    static void refresh();
    static cocos2d::Vec2 middle();
    static cocos2d::Vec2 topMiddle();
    static cocos2d::Vec2 bottomMiddle();
    static cocos2d::Vec2 leftMiddle();
    static cocos2d::Vec2 rightMiddle();
    static cocos2d::Vec2 topLeft();
    static cocos2d::Vec2 topRight();
    static cocos2d::Vec2 bottomLeft();
    static cocos2d::Vec2 bottomRight();

private:
    static cocos2d::Rect s_rect;
};

class ConnectWaitLayer : public cocos2d::Layer {
public:
    ConnectWaitLayer();
    ~ConnectWaitLayer() override;
    void update(float dt) override;

    cocos2d::Label* statusLabel() const { return _statusLabel; }
    cocos2d::Label* ipLabel() const { return _ipLabel; }
    cocos2d::Label* versionLabel() const { return _versionLabel; }
    cocos2d::Sprite* playButton() const { return _playButton; }
    cocos2d::Sprite* shine() const { return _shine; }
    cocos2d::Sprite* background() const { return _background; }

    // The engine's version text the screen shows.
    static constexpr const char* kEngineVersion = "Lumiverk Engine v3.3 Beta0";

private:
    cocos2d::Image* _backgroundImage = nullptr;
    cocos2d::Image* _playImage = nullptr;
    cocos2d::Image* _shineImage = nullptr;
    cocos2d::Label* _statusLabel = nullptr;
    cocos2d::Label* _ipLabel = nullptr;
    cocos2d::Label* _versionLabel = nullptr;
    cocos2d::Sprite* _playButton = nullptr;
    cocos2d::Sprite* _shine = nullptr;
    cocos2d::Sprite* _background = nullptr;
};

} // namespace runtime
