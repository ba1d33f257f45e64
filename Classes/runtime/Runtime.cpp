// The development runtime's set-up, launch and teardown, and the search-path
// natives that keep uploaded files first.
#include "Runtime.h"

#include <sys/stat.h>

#include <cstdio>

#include "AppConfig.h"
#include "ConnectWaitLayer.h"
#include "ConsoleCommand.h"
#include "FileServer.h"
#include "RuntimeHelpers.h"
#include "ScriptingCore.h"
#include "ScriptingCore_events.h"
#include "bindings/core/cocos2d_specifics_core.h"
#include "jsb_toolkit.h"
#include "lv_game_folder.h"
#include "2d/CCScene.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"
#include "platform/CCFileUtils.h"

using namespace cocos2d;

namespace runtime {

// Bytes and length of the built-in debugger script, written out unchanged by
// provideDefaultDebuggerScript.
extern const unsigned char kDefaultDebuggerScript[];
extern const size_t kDefaultDebuggerScriptSize;

namespace {

// Set once by setUpDevRuntime; while it is still empty the natives below join nothing to a
// relative entry, so they add it unchanged.
std::string g_devResourceRoot;

// A game without its own debugger script gets the built-in one, from a
// directory of the writable path searched after every other.
void provideDefaultDebuggerScript() {
    const char* kScript = "script/jsb_debugger.js";
    // The game's own script wins, and nothing is written then.
    if (lv::scriptFileExists(kScript)) return;
    FileUtils* fu = FileUtils::getInstance();
    std::string dir = fu->getWritablePath() + "devruntime-default/";
    // mkdir results go unchecked: the directories already exist (EEXIST) on later launches, and
    // any other failure shows up as fopen returning null.
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "script").c_str(), 0755);
    // The file is rewritten on every launch that lacks a game script; if it cannot be opened, the
    // directory is still added to the search path.
    if (FILE* f = fopen((dir + kScript).c_str(), "wb")) {
        fwrite(kDefaultDebuggerScript, 1, kDefaultDebuggerScriptSize, f);
        fclose(f);
    }
    // Appended (front false), so every earlier search path, and with it any game copy, is searched
    // before this fallback.
    fu->addSearchPath(dir, false);
}

// Replaces cc.FileUtils.addSearchPath: a relative path is added twice, first joined to the upload
// directory and then to the project root. With front false both are appended, so the uploaded copy
// is searched first; for example "res/" with write path "/w/" and root "/p/" appends "/w/res/" and
// then "/p/res/".
bool runtime_FileUtils_addSearchPath(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const jsb::Site site = {"runtime_FileUtils_addSearchPath", __FILE__, __LINE__};
    jsb::Call call(cx, argc, vp, site);
    FileUtils* fu = nullptr;
    if (call.self<FileUtils>(&fu) != jsb::Native::Ok || !fu)
        return jsb::error_exit(cx, site, "cocos2dx_FileUtils_addSearchPath : Invalid Native Object");
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "cocos2dx_FileUtils_addSearchPath : wrong number of arguments: %u, was expecting %d",
                           argc, 1);
        return false;
    }
    std::string path;
    if (!jsval_to_string(cx, call.args[0], &path))
        return jsb::error_exit(cx, site, "cocos2dx_FileUtils_addSearchPath : Error processing arguments");
    // The optional second argument goes through JS truthiness, so any truthy value asks for
    // insertion at the front.
    bool front = argc == 2 && JS::ToBoolean(call.args[1]);
    if (!fu->isAbsolutePath(path)) {
        fu->addSearchPath(FileServer::instance()->getWritePath() + path, front);
        fu->addSearchPath(g_devResourceRoot + path, front);
    }
    call.args.rval().setUndefined();
    return true;
}

// Replaces cc.FileUtils.setSearchPaths: keeps the entries as given, then appends each relative one
// joined to the project root, then each one joined to the upload directory. For ["res", "/abs"]
// with root "/p/" and write path "/w/" the result is "res", "/abs", "/p/res", "/w/res".
bool runtime_FileUtils_setSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const jsb::Site site = {"runtime_FileUtils_setSearchPaths", __FILE__, __LINE__};
    jsb::Call call(cx, argc, vp, site);
    FileUtils* fu = nullptr;
    if (call.self<FileUtils>(&fu) != jsb::Native::Ok || !fu)
        return jsb::error_exit(cx, site, "js_cocos2dx_FileUtils_setSearchPaths : Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "js_cocos2dx_FileUtils_setSearchPaths : wrong number of arguments: %u, was expecting %d",
                           argc, 1);
        return false;
    }
    std::vector<std::string> entries;
    // isObject is tested first, so a primitive is refused before the list conversion.
    if (!call.args[0].isObject() || !jsval_to_string_list(cx, call.args[0], &entries))
        return jsb::error_exit(cx, site, "js_cocos2dx_FileUtils_setSearchPaths : Error processing arguments");
    std::vector<std::string> paths = entries;
    for (auto& e : entries)
        if (!fu->isAbsolutePath(e)) paths.push_back(g_devResourceRoot + e);
    std::string uploads = FileServer::instance()->getWritePath();
    for (auto& e : entries)
        if (!fu->isAbsolutePath(e)) paths.push_back(uploads + e);
    fu->setSearchPaths(paths);
    call.args.rval().setUndefined();
    return true;
}

} // namespace

const std::string& devResourceRoot() { return g_devResourceRoot; }

namespace {
bool g_developmentModeRequested = false;
bool g_serversStarted = false;
} // namespace

void requestDevelopmentMode() { g_developmentModeRequested = true; }

// True when either --dev or the config asks for it; once requested, the flag is never cleared.
bool isDevelopmentMode() { return g_developmentModeRequested || AppConfig::getInstance()->isDevRuntime(); }

void registerRuntimeFileUtils(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue cc(cx);
    // Without a cc global there is nothing to patch. The exception left by the failed lookup is
    // cleared so that it does not surface in later script calls.
    if (!JS_GetProperty(cx, global, "cc", &cc) || cc.isUndefined()) {
        JS_ClearPendingException(cx);
        return;
    }
    // The instance is fetched through script, so the hooks land on the same object that scripts
    // use.
    JS::RootedValue fuVal(cx, evaluate_js_expression(cx, global, "(function () { return cc.FileUtils.getInstance(); })()"));
    if (!fuVal.isObject()) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedObject fu(cx, &fuVal.toObject());
    // PERMANENT keeps scripts from deleting the replacements.
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS_DefineFunction(cx, fu, "addSearchPath", runtime_FileUtils_addSearchPath, 1, attrs);
    JS_DefineFunction(cx, fu, "setSearchPaths", runtime_FileUtils_setSearchPaths, 1, attrs);
}

void setUpDevRuntime() {
    // Once per process: a reset of the script host keeps the servers.
    if (g_serversStarted) return;
    g_serversStarted = true;
    FileUtils* fu = FileUtils::getInstance();
    std::vector<std::string> paths = fu->getSearchPaths();
    // The directory two levels above the executable's. Backslashes become slashes so that later
    // joins use one separator.
    g_devResourceRoot = executableDirectory() + "/../../";
    replaceAllInString(g_devResourceRoot, "\\", "/");
    // Each insert goes to the front, so the final order is the upload directory, then the project
    // root, then the previous paths.
    paths.insert(paths.begin(), g_devResourceRoot);
    paths.insert(paths.begin(), FileServer::instance()->getWritePath());
    fu->setSearchPaths(paths);
    ConsoleCommand::instance()->startServers();
}

void launchDevRuntime() {
    ScriptingCore* sc = ScriptingCore::getInstance();
    // Added before startVM so that registerRuntimeFileUtils is in place when the host starts.
    sc->addRegistrationCallback(registerRuntimeFileUtils);
    sc->startVM();
    provideDefaultDebuggerScript();
    jsb_set_debugger_address(AppConfig::getInstance()->getDebugAddress());
    sc->enableDebugger(unsigned(AppConfig::getInstance()->getDebugPort()));
    ScriptEngineManager::getInstance()->setScriptEngine(sc);
    Scene* scene = Scene::create();
    // autorelease hands ownership to the pool, and addChild keeps the layer alive as part of the
    // scene.
    ConnectWaitLayer* layer = new ConnectWaitLayer();
    layer->autorelease();
    scene->addChild(layer);
    Director* director = Director::getInstance();
    // After a reset of the script host a scene is still running.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void noticeUploads() {
    // seen starts at 0, so nothing is purged until a first part is written. A wrapped counter
    // still differs from seen and counts as a change.
    static unsigned seen = 0;
    unsigned written = FileServer::instance()->partsWritten();
    if (written == seen) return;
    seen = written;
    FileUtils::getInstance()->purgeCachedEntries();
}

bool runBootAndEntryScripts() {
    // Runs first so that files uploaded before this start are found instead of stale cached paths.
    noticeUploads();
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!sc->isRunning()) return false;
    {
        JS::RootedObject global(sc->context, sc->globalObject);
        sc->runScriptFile(lv::kBootScript, global, sc->context);
    }
    ScriptEngineManager::getInstance()->setScriptEngine(sc);
    // The boot script may have restarted or stopped the host.
    if (!sc->isRunning()) return false;
    JS::RootedObject global(sc->context, sc->globalObject);
    std::string entry = AppConfig::getInstance()->getEntryFile();
    return sc->runScriptFile(entry.c_str(), global, sc->context);
}

void tearDownDevRuntime() {
    // Does nothing if setUpDevRuntime never ran, so the servers are stopped only after they were
    // started.
    if (!g_serversStarted) return;
    ConsoleCommand::destroyInstance();
    FileServer::instance()->stopThreads();
}

} // namespace runtime
