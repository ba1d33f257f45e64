#pragma once
// The application: opens the game window, registers every binding module
// with the script host and runs the game's boot and entry scripts.
#include "platform/CCApplication.h"

class AppDelegate : public cocos2d::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    // The launch; also run again (without a new window) after every reset of
    // the script host. False only when the window or the script host cannot
    // be had.
    bool onLaunched();
    void onEnterBackground();
    void onEnterForeground();
    // Sets the attributes of the window's GL context (before the window).
    void configureGLContext();

    // The engine's names for the four operations above.
    bool applicationDidFinishLaunching() override { return onLaunched(); }
    void applicationDidEnterBackground() override { onEnterBackground(); }
    void applicationWillEnterForeground() override { onEnterForeground(); }
    void initGLContextAttrs() override { configureGLContext(); }
};
