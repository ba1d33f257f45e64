// The application delegate without a window system: the GL attributes, the
// window sized from the screen, the launch order, the relaunch after a VM
// reset (no second window), and the moves to the background and back.
#include "host_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "AppConfig.h"
#include "AppDelegate.h"
#include "LVGLVIew.h"
#include "audio/SimpleAudioEngine.h"
#include "audio_test_support.h"
#include "../runner/spent_threads.h"
#include "base/CCConsole.h"
#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventDispatcher.h"
#include "platform/CCFileUtils.h"
#include "platform/lv_platform.h"

using namespace cocos2d;

namespace {

// Fixture with a temporary directory in which the boot script creates the order array, recording
// typeof lv and cc, and main.js and other.js only push onto it.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lv_app_delegate_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        mkdir((dir + "/script").c_str(), 0755);
        write("script/jsb_boot.js", "var order = ['boot:' + typeof lv + ':' + typeof cc];");
        write("main.js", "order.push('main');");
        write("other.js", "order.push('other');");
        FileUtils::getInstance()->setSearchPaths({dir});
        FileUtils::getInstance()->purgeCachedEntries();
        AppConfig::destroyInstance();

        // Headless mode and a 1920 by 1080 screen let the delegate make its window without a
        // window system. TearDown sets both back to false and 0 by 0.
        GLViewImpl::setHeadless(true);
        lv::platform::overrideScreenSize({1920, 1080});
        Director::getInstance()->setOpenGLView(nullptr);
        // Start from an empty queue, as a fresh process would.
        ScriptingCore* sc = ScriptingCore::getInstance();
        // The VM is torn down, so the queue starts empty and holds only the host's callback. This
        // is why 21 is expected after launch.
        sc->teardownVM();
        sc->addRegistrationCallback(register_script_host_natives);
    }
    void TearDown() override {
        Director::getInstance()->setOpenGLView(nullptr);
        GLViewImpl::setHeadless(false);
        lv::platform::overrideScreenSize({0, 0});
        FileUtils::getInstance()->setSearchPaths({});
        AppConfig::destroyInstance();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    // Evaluates in the global realm. It gives "none" when no boot script defined order, and
    // "error" when evaluation fails.
    std::string order() {
        ScriptingCore* sc = ScriptingCore::getInstance();
        JSAutoRealm ar(sc->context, sc->globalObject);
        JS::RootedValue v(sc->context);
        if (!sc->evaluateString("typeof order === 'undefined' ? 'none' : order.join()", &v)) return "error";
        JS::RootedString s(sc->context, v.toString());
        JS::UniqueChars chars = JS_EncodeStringToUTF8(sc->context, s);
        return chars.get();
    }

    std::string dir;
};

// From a 1920 by 1080 screen the frame is 1920 by 1030, 50 short in height, at origin 0,0 with
// zoom 1.
TEST_F(AppDelegateTest, LaunchMakesTheWindowAndRunsBootThenEntry) {
    AppDelegate app;
    EXPECT_EQ(Application::getInstance(), &app);
    app.configureGLContext();
    GLContextAttrs attrs = GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);

    ASSERT_TRUE(app.onLaunched());
    Director* director = Director::getInstance();
    auto* view = dynamic_cast<LVGLVIew*>(director->getOpenGLView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "VurivIdudadirud");
    EXPECT_EQ(view->getWindowRect().origin.x, 0.0f);
    EXPECT_EQ(view->getWindowRect().origin.y, 0.0f);
    EXPECT_EQ(view->getFrameSize().width, 1920.0f);
    EXPECT_EQ(view->getFrameSize().height, 1030.0f);
    EXPECT_EQ(view->getFrameZoomFactor(), 1.0f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(ScriptingCore::registrationCallbackCount(), 21u) << "the host's own callback and the twenty";
    EXPECT_EQ(ScriptEngineManager::getInstance()->getScriptEngine(), ScriptingCore::getInstance());
    // "object:object" shows lv and cc existed when the boot script ran, and main follows boot.
    EXPECT_EQ(order(), "boot:object:object,main") << "lv is registered before the boot script runs";

    // A restart relaunches in the same window.
    director->restart();
    // One mainLoop pass after restart lets the restart be carried out. The view is the same object
    // and the count stays 21, so no callback is added twice.
    director->mainLoop();
    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_EQ(ScriptingCore::registrationCallbackCount(), 21u);
    EXPECT_EQ(order(), "boot:object:object,main") << "a new global object, both scripts again";
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
}

// The config's entry and name are used, while the size still comes from the screen.
TEST_F(AppDelegateTest, ConfigChangesOnlyTheEntryScriptAndTheName) {
    write("config.json", R"({"init_cfg": {"entry": "other.js", "name": "Other"}})");
    AppDelegate app;
    ASSERT_TRUE(app.onLaunched());
    EXPECT_EQ(order(), "boot:object:object,other");
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getViewName(), "Other");
}

// With the boot script missing nothing defines order, so main.js fails as well, and order() gives
// "none". Launching still succeeds with a window.
TEST_F(AppDelegateTest, MissingOrFailingScriptsStillLaunch) {
    write("main.js", "throw new Error('entry fails');");
    unlink((dir + "/script/jsb_boot.js").c_str());
    AppDelegate app;
    EXPECT_TRUE(app.onLaunched());
    EXPECT_EQ(order(), "none");
    EXPECT_NE(Director::getInstance()->getOpenGLView(), nullptr);
}

TEST_F(AppDelegateTest, NoWindowNoLaunch) {
    GLViewImpl::setHeadless(false);
    // Not headless, with a 0 by 50 screen, create gives no view.
    lv::platform::overrideScreenSize({0, 50});  // a screen too small for any window
    AppDelegate app;
    EXPECT_EQ(LVGLVIew::create("x", 1.0f), nullptr);
}

TEST_F(AppDelegateTest, BackgroundStopsAndPausesForegroundResumes) {
    AppDelegate app;
    ASSERT_TRUE(app.onLaunched());
    Director* director = Director::getInstance();
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    audio->playBackgroundMusic(writeTestTone("app_music.wav", 0.5).c_str(), true);
    unsigned int effect = audio->playEffect(writeTestTone("app_hit.wav", 0.5).c_str());
    ASSERT_TRUE(director->isAnimating());
    // Each custom event comes after the director's stop or start and before
    // the audio is paused or resumed.
    std::vector<std::string> seen;
    // Records, at each event, whether the director animates and whether music plays. This shows
    // the order of the event against the director and the audio.
    auto record = [&](EventCustom* e) {
        seen.push_back(e->getEventName() + (director->isAnimating() ? ":animating" : ":stopped") +
                       (audio->isBackgroundMusicPlaying() ? ":music" : ":quiet"));
    };
    EventListenerCustom* hide = EventListenerCustom::create("game_on_hide", record);
    EventListenerCustom* show = EventListenerCustom::create("game_on_show", record);
    Node::create();  // the engine's event dispatcher comes with the first node
    ASSERT_NE(director->getEventDispatcher(), nullptr);
    director->getEventDispatcher()->addEventListenerWithFixedPriority(hide, 1);
    director->getEventDispatcher()->addEventListenerWithFixedPriority(show, 1);
    app.onEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getEffectState(effect), 2);
    app.onEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getEffectState(effect), 1);
    // Hide sees the director stopped while music still plays, and show sees it animating while
    // music is still quiet.
    EXPECT_EQ(seen, (std::vector<std::string>{"game_on_hide:stopped:music", "game_on_show:animating:quiet"}));
    // The listeners are removed because the dispatcher outlives this test.
    director->getEventDispatcher()->removeEventListener(hide);
    director->getEventDispatcher()->removeEventListener(show);
    audio->stopBackgroundMusic();
    audio->stopAllEffects();
}

} // namespace

// A page to open while no thread can be made (none would wait for the
// opener): nothing is started, the call returns false and says why, once.
TEST_F(AppDelegateTest, OpenURLWithoutAThreadStartsNothingAndSaysWhy) {
    AppDelegate app;
    std::vector<std::string> log;
    // The sink captures the local log by reference, so it is put back before log goes out of
    // scope.
    auto previous = cocos2d::setLogSink([&](const std::string& line) { log.push_back(line); });
    bool opened;
    {
        SpentThreads spent;
        ASSERT_TRUE(spent.spend());
        opened = app.openURL("http://127.0.0.1:9/page");
    }
    cocos2d::setLogSink(previous);
    EXPECT_FALSE(opened);
    // Exactly one line, quoting the URL and the error text std::thread throws.
    EXPECT_EQ(log, std::vector<std::string>{"Application: \"http://127.0.0.1:9/page\" is not opened (the thread that "
                                            "waits for its opener cannot start: Resource temporarily unavailable)"});
}
