/*
 * Makes the game window from the screen's size and tells the script watchdog when the user closes
 * it.
 */
#include "LVGLVIew.h"
#include <new>
#include "js_watchdog.h"
#include "platform/lv_platform.h"

LVGLVIew* LVGLVIew::create(const std::string& viewName, float frameZoomFactor) {
    LVGLVIew* view = new (std::nothrow) LVGLVIew();
    lv::platform::ScreenSize screen = lv::platform::screenSize();
    float width = float(screen.width);
    // For a 1920 x 1080 screen the window is 1920 x 1030.
    float height = float(screen.height - 50);
    if (!view) return nullptr;
    if (!view->initWithRect(viewName, cocos2d::Rect(0, 0, width, height), frameZoomFactor)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool LVGLVIew::windowShouldClose() {
    bool closing = GLViewImpl::windowShouldClose();
    // A close after a quit signal is not reported again; the watchdog heard of that quit already.
    if (closing && !lv::platform::quitRequested()) jsb::ScriptWatchdog::noteWindowClosed();
    return closing;
}
