#include "AppDelegate.h"

#include <cstdio>

#include "AppConfig.h"
#include "LVGLVIew.h"
#include "ScriptingCore.h"
#include "jsb_module_list.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"
#include "js_watchdog.h"
#include "lv_engine_parts.h"
#include "platform/desktop/CCGLViewImpl.h"
#include "platform/lv_display.h"
#include "lv_game_folder.h"
#include "runtime/Runtime.h"
#include "runtime/SimulatorWindow.h"

using namespace cocos2d;

namespace {

void runGameScript(ScriptingCore* sc, JS::HandleObject global, const std::string& path) {
    // A missing script would fail without a word; the launch goes on without
    // it (the window stays open), but the developer learns which file it was.
    if (!lv::scriptFileExists(path)) {
        fprintf(stderr, "%s: file not found\n", lv::scriptPathForMessage(path).c_str());
        fflush(stderr);
        return;
    }
    // Compile errors and uncaught exceptions go to the host's error reporter.
    sc->runScriptFile(path.c_str(), global, sc->context);
}

} // namespace

AppDelegate::AppDelegate() {}

AppDelegate::~AppDelegate() {
    runtime::tearDownDevRuntime();
    ScriptEngineManager::destroyInstance();
    AppConfig::destroyInstance();
    // The sound device is let go (sounds stop with the game).
    lv_end_audio();
}

void AppDelegate::configureGLContext() {
    GLContextAttrs attrs = {8, 8, 8, 8, 24, 8};
    GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::onLaunched() {
    Director* director = Director::getInstance();
    bool development = runtime::isDevelopmentMode();
    if (development && !director->getOpenGLView()) {
        AppConfig* config = AppConfig::getInstance();
        cocos2d::Size size = config->getInitialViewSize();
        runtime::createSimulatorWindow(config->getViewName(), size.width, size.height, config->isLandscape(), 1.0f);
    }
    if (!director->getOpenGLView()) {
        std::string name = AppConfig::getInstance()->getViewName();
        LVGLVIew* view = LVGLVIew::create(name, 1.0f);
        if (!view) {
            cocos2d::log("AppDelegate: the game window \"%s\" cannot be created", name.c_str());
            return false;
        }
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(0.016666666666666666);
    // A game stuck in a script still closes with its window, and a lost
    // display ends the program in one line.
    if (auto* impl = dynamic_cast<GLViewImpl*>(director->getOpenGLView())) {
        if (impl->getWindow()) lv::platform::installDisplayLossHandler();
        jsb::ScriptWatchdog::instance().setLongCallProbe([]() -> std::string {
            auto* view = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
            return view && view->takeCloseRequestWhileBusy() ? "the window was closed" : "";
        });
    }
    // The command line's limit comes first, then config.json's.
    jsb::ScriptWatchdog& watchdog = jsb::ScriptWatchdog::instance();
    if (watchdog.callTimeLimit() <= 0) watchdog.setCallTimeLimit(AppConfig::getInstance()->getScriptTimeLimit());

    ScriptingCore* sc = ScriptingCore::getInstance();
    queue_binding_modules(sc);
    if (development) {
        // The game starts from the waiting screen or the console.
        runtime::setUpDevRuntime();
        runtime::launchDevRuntime();
        if (!sc->isRunning()) {
            cocos2d::log("AppDelegate: the script host did not start: %s", sc->startFailure().c_str());
            return false;
        }
        return true;
    }
    sc->startVM();
    if (!sc->isRunning()) {
        // No context: no script can run.
        cocos2d::log("AppDelegate: the script host did not start: %s", sc->startFailure().c_str());
        return false;
    }
    JS::RootedObject global(sc->context, sc->globalObject);
    runGameScript(sc, global, lv::kBootScript);
    ScriptEngineManager::getInstance()->setScriptEngine(sc);
    std::string entry = AppConfig::getInstance()->getEntryFile();
    // The boot script may have restarted or stopped the host.
    if (sc->isRunning()) {
        global = sc->globalObject;
        runGameScript(sc, global, entry);
    }
    return true;
}

void AppDelegate::onEnterBackground() {
    Director* director = Director::getInstance();
    director->stopAnimation();
    lv_dispatch_custom_event(director, "game_on_hide");
    lv_pause_audio();
}

void AppDelegate::onEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    lv_dispatch_custom_event(director, "game_on_show");
    lv_resume_audio();
}
