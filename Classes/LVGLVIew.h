#pragma once
// The game window: the engine's desktop view, sized from the screen, whose
// closing the script watchdog hears of.
#include <string>
#include "platform/desktop/CCGLViewImpl.h"

class LVGLVIew : public cocos2d::GLViewImpl {
public:
    // An autoreleased view as wide as the screen and 50 pixels less high, at
    // (0, 0); null when it cannot be made.
    static LVGLVIew* create(const std::string& viewName, float frameZoomFactor);

    LVGLVIew() {}
    ~LVGLVIew() override {}

    // A closed window ends the game as a quit signal does: the script
    // watchdog hears of it when the loop does, and the teardown that follows
    // gets the same short grace.
    bool windowShouldClose() override;
};
