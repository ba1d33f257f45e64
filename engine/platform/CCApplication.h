#pragma once
// The application object and its run loop.
#include <string>
#include "base/CCRef.h"
#include "platform/CCApplicationProtocol.h"

namespace cocos2d {

// An engine object like the director, so that scripts reach the one the
// program runs (cc.Application.getInstance()); the program owns it (made on
// main's stack), and nothing else releases it.
class Application : public ApplicationProtocol, public Ref {
public:
    // The constructor makes this object the application instance.
    Application();
    ~Application() override;

    static Application* getInstance();

    // Launches the program, then runs frames at the director's animation
    // interval until the director ends or the window wants to close.
    // Between frames it waits on the window's events: input reaches its
    // listeners as it comes and a close or a quit signal is seen at once,
    // whatever the interval; an end or a restart asked for then (by a
    // listener) is made at once too, with no frame drawn for anything else.
    // Returns the process exit code.
    int run();
    // Launches the program, then runs exactly `frames` frames without a
    // window and without sleeping (stops early if the director ends).
    // Frames advance by the director's fixed delta time, or the animation
    // interval when none is set.
    int runHeadless(int frames);
    // Runs `frames` more frames the same way, without launching.
    void stepHeadless(int frames);

    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void setAnimationInterval(float interval) override;
    float getAnimationInterval() const { return _animationInterval; }

    LanguageType getCurrentLanguage() override;
    const char* getCurrentLanguageCode() override;
    // The platform scripts see. This desktop shell reports the platform it
    // was designed for (Windows) so that scripts keep their behaviour.
    Platform getTargetPlatform() override { return _targetPlatform; }
    void setTargetPlatform(Platform p) { _targetPlatform = p; }
    std::string getVersion() override;
    bool openURL(const std::string& url) override;

    void setResourceRootPath(const std::string& rootResDir);
    const std::string& getResourceRootPath() const { return _resourceRootPath; }

protected:
    static Application* sm_pSharedApplication;
    float _animationInterval;
    Platform _targetPlatform;
    std::string _resourceRootPath;
};

} // namespace cocos2d
