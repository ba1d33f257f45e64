// The process entry: the application runs the game until its window closes.
#include "AppDelegate.h"
#include "platform/lv_platform.h"

int main(int argc, char** argv) {
    // The program has no command-line options; the arguments are read and
    // left unused.
    (void)lv::platform::commandLineArguments();
    (void)argc;
    (void)argv;
    // Interrupt and termination end the game like closing its window.
    lv::platform::installQuitSignals();
    int exitCode;
    {
        AppDelegate app;
        exitCode = cocos2d::Application::getInstance()->run();
    }
    return exitCode;
}
