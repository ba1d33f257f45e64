#include "AppDelegate.h"

#include "AppConfig.h"
#include "LVGLVIew.h"
#include "ScriptingCore.h"
#include "jsb_module_list.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"
#include "lv_engine_parts.h"

using namespace cocos2d;

AppDelegate::AppDelegate() {}

AppDelegate::~AppDelegate() {
    ScriptEngineManager::destroyInstance();
    AppConfig::destroyInstance();
}

void AppDelegate::configureGLContext() {
    GLContextAttrs attrs = {8, 8, 8, 8, 24, 8};
    GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::onLaunched() {
    Director* director = Director::getInstance();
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

    ScriptingCore* sc = ScriptingCore::getInstance();
    queue_binding_modules(sc);
    sc->startVM();
    if (!sc->isRunning()) {
        // No context: no script can run.
        cocos2d::log("AppDelegate: the script host did not start: %s", sc->startFailure().c_str());
        return false;
    }
    JS::RootedObject global(sc->context, sc->globalObject);
    sc->runScriptFile("script/jsb_boot.js", global, sc->context);
    ScriptEngineManager::getInstance()->setScriptEngine(sc);
    std::string entry = AppConfig::getInstance()->getEntryFile();
    // The boot script may have restarted or stopped the host.
    if (sc->isRunning()) {
        global = sc->globalObject;
        sc->runScriptFile(entry.c_str(), global, sc->context);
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
