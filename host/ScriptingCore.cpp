#include "ScriptingCore.h"
#include "js_bindings_config.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>

#include <js/BuildId.h>
#include <js/Debug.h>
#include <js/Promise.h>
#include <js/experimental/JSStencil.h>
#include <js/friend/ErrorMessages.h>

#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "base/CCData.h"
#include "js_type_registry.h"
#include "jsb_glue.h"
#include "ScriptingCore_events.h"
#include "js_watchdog.h"

// The engine's local store; closing it when nothing is open does nothing.
void localStorageFree();

using namespace cocos2d;

// ---------------------------------------------------------------------------
// Process-wide state

namespace {

ScriptingCore* s_instance = nullptr;
std::vector<sc_register_sth> g_registrationCallbacks;

// Compiled scripts are kept as engine stencils: they are not collected, and one
// stencil can be instantiated in any global of the runtime.
std::unordered_map<std::string, RefPtr<JS::Stencil>> g_compiledScripts;

ScriptErrorObserver g_errorObserver;

// Promises rejected with nobody to handle the rejection yet; what is still
// unhandled after a round of promise jobs is reported.
std::vector<std::unique_ptr<JS::PersistentRootedObject>> g_unhandledRejections;

void trackRejection(JSContext* cx, bool, JS::HandleObject promise, JS::PromiseRejectionHandlingState state, void*) {
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        g_unhandledRejections.push_back(std::make_unique<JS::PersistentRootedObject>(cx, promise));
        return;
    }
    for (auto it = g_unhandledRejections.begin(); it != g_unhandledRejections.end(); ++it)
        if (it->get()->get() == promise) {
            g_unhandledRejections.erase(it);
            return;
        }
}

// The promise jobs of the running VM, run once a frame. The host keeps the
// queue itself so that a stop the watchdog makes in one job ends the round:
// the jobs after it wait for the next frame instead of running inside the
// stopped call.
class HostJobQueue final : public JS::JobQueue {
public:
    explicit HostJobQueue(JSContext* cx) : _jobs(cx) {}

    JSObject* getIncumbentGlobal(JSContext* cx) override { return JS::CurrentGlobalOrNull(cx); }

    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                           JS::HandleObject) override {
        if (!_jobs.get().append(job)) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
        return true;
    }

    void runJobs(JSContext* cx) override {
        if (_draining) return;
        _draining = true;
        JS::RootedObject job(cx);
        JS::RootedValue rval(cx);
        size_t next = 0;
        while (next < _jobs.get().length() && !jsb::script_stop_holds()) {
            job = _jobs.get()[next++];
            JSAutoRealm ar(cx, job);
            if (!JS::Call(cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &rval) &&
                JS_IsExceptionPending(cx))
                jsb_report_pending_exception(cx);
        }
        // What a stop left waits for the next round.
        _jobs.get().erase(_jobs.get().begin(), _jobs.get().begin() + next);
        _draining = false;
    }

    bool empty() const override { return _jobs.get().empty(); }

private:
    class Saved final : public SavedJobQueue {
    public:
        Saved(JSContext* cx, HostJobQueue* queue) : _queue(queue), _jobs(cx), _draining(queue->_draining) {
            std::swap(_jobs.get(), queue->_jobs.get());
            queue->_draining = false;
        }
        ~Saved() override {
            std::swap(_jobs.get(), _queue->_jobs.get());
            _queue->_draining = _draining;
        }

    private:
        HostJobQueue* _queue;
        JS::PersistentRootedVector<JSObject*> _jobs;
        bool _draining;
    };

    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override {
        auto saved = js::MakeUnique<Saved>(cx, this);
        if (!saved) JS_ReportOutOfMemory(cx);
        return saved;
    }

    JS::PersistentRootedVector<JSObject*> _jobs;
    bool _draining = false;
};
std::unique_ptr<HostJobQueue> s_jobQueue;

bool s_engineStarted = false;
bool s_engineFailed = false;

struct TrustedPrincipals final : public JSPrincipals {
    TrustedPrincipals() { refcount = 1; }
    bool write(JSContext*, JSStructuredCloneWriter*) override { return false; }
    bool isSystemOrAddonPrincipal() override { return true; }
};
TrustedPrincipals s_trustedPrincipals;

bool grantEverything(JSContext*, JS::RuntimeCode, JS::HandleString) { return true; }
const JSSecurityCallbacks s_securityCallbacks = {grantEverything, nullptr};

bool buildIdOp(JS::BuildIdCharVector* buildId) {
    static const char id[] = "lumiverk-" LV_VERSION "-" __DATE__;
    return buildId->append(id, sizeof(id) - 1);
}

void shutdownEngineAtExit() {
    if (s_instance && s_instance->context) s_instance->teardownVM();
    if (s_engineStarted) {
        JS_ShutDown();
        s_engineStarted = false;
    }
}

// The engine may be started once per process; it is shut down at exit.
bool ensureEngineStarted() {
    if (s_engineStarted) return true;
    if (s_engineFailed) return false;
    JS::SetProcessBuildIdOp(buildIdOp);
    if (!JS_Init()) {
        s_engineFailed = true;
        return false;
    }
    s_engineStarted = true;
    atexit(shutdownEngineAtExit);
    return true;
}

const JSClassOps global_class_ops = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, JS_GlobalObjectTraceHook,
};
const JSClass global_class = {"global", JSCLASS_GLOBAL_FLAGS, &global_class_ops};

} // namespace

// ---------------------------------------------------------------------------
// Error reporting

void setScriptErrorObserver(ScriptErrorObserver observer) { g_errorObserver = std::move(observer); }

std::string formatScriptError(const std::string& message, const std::string& file, unsigned line) {
    std::string text;
    if (!file.empty()) {
        text = file;
        if (line) text += ":" + std::to_string(line);
        text += ": ";
    }
    // The script stack follows the first line, one frame a line, indented.
    size_t end = message.find('\n');
    text += message.substr(0, end);
    while (end != std::string::npos) {
        size_t start = end + 1;
        end = message.find('\n', start);
        std::string frame = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!frame.empty()) text += "\n    " + frame;
    }
    return text;
}

void reportScriptError(JSContext* cx, const char* message, JSErrorReport* report) {
    reportScriptErrorAt(message ? message : "", report && report->filename ? report->filename : "",
                        report ? report->lineno : 0);
}

void reportScriptErrorAt(const std::string& messageText, const std::string& file, unsigned line) {
    const char* message = messageText.c_str();
    // An observer (the test runner, a developer tool) takes the reports
    // instead; otherwise every report goes to standard error, so that a
    // script error never passes without a trace.
    if (g_errorObserver) {
        g_errorObserver(message ? message : "", file, line);
        return;
    }
    std::string text = formatScriptError(message ? message : "", file, line);
    fprintf(stderr, "%s\n", text.c_str());
    fflush(stderr);
}

namespace {

// Takes the pending exception off the context and hands it to show(message,
// report) as the reporter shows it: the message (prefix first, the script
// stack on the lines after the first) and the engine's error report (file
// and line; null when none can be made). False when nothing was pending.
template <class Show>
bool takePendingError(JSContext* cx, const char* prefix, Show&& show) {
    if (!cx || !JS_IsExceptionPending(cx)) return false;
    JS::ExceptionStack stack(cx);
    if (!JS::StealPendingExceptionStack(cx, &stack)) {
        JS_ClearPendingException(cx);
        show(std::string("uncaught exception"), nullptr);
        return true;
    }
    JS::ErrorReportBuilder builder(cx);
    if (!builder.init(cx, stack, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(cx);
        show(std::string("uncaught exception"), nullptr);
        return true;
    }
    const char* text = builder.toStringResult().c_str();
    std::string message = std::string(prefix) + (text ? text : "uncaught exception");
    // An error thrown elsewhere (a rejected promise's reason) carries the
    // stack of its own making.
    JS::RootedObject savedFrame(cx, stack.stack());
    if (!savedFrame && stack.exception().isObject()) {
        JS::RootedObject error(cx, &stack.exception().toObject());
        savedFrame = JS::ExceptionStackOrNull(error);
    }
    if (savedFrame) {
        JS::RootedString trace(cx);
        if (JS::BuildStackString(cx, nullptr, savedFrame, &trace) && trace) {
            JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, trace);
            if (chars && *chars.get()) message += std::string("\n") + chars.get();
        }
    }
    // Building the report may run script (toString), which may throw again.
    JS_ClearPendingException(cx);
    show(message, builder.report());
    return true;
}

void reportTakenError(JSContext* cx, const char* prefix) {
    takePendingError(cx, prefix, [cx](const std::string& message, JSErrorReport* report) {
        reportScriptError(cx, message.c_str(), report);
    });
}

} // namespace

void jsb_report_pending_exception(JSContext* cx) { reportTakenError(cx, ""); }

void jsb_report_error(JSContext* cx, const std::string& message) {
    if (!cx || JS_IsExceptionPending(cx)) return;
    JS_ReportErrorUTF8(cx, "%s", message.c_str());
}

std::string jsb_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = StringUtils::vformat(format, args);
    va_end(args);
    return out;
}

// ---------------------------------------------------------------------------
// Host object

void SimpleRunLoop::update(float) { ScriptingCore::getInstance()->debugDrainInput(); }

ScriptingCore* ScriptingCore::getInstance() {
    if (!s_instance) s_instance = new ScriptingCore();
    return s_instance;
}

bool ScriptingCore::hasInstance() { return s_instance != nullptr; }

ScriptingCore::ScriptingCore() {
    addRegistrationCallback(register_script_host_natives);
    runLoop = new SimpleRunLoop();
}

ScriptingCore::~ScriptingCore() {
    teardownVM();
    if (runLoop) {
        runLoop->release();
        runLoop = nullptr;
    }
    // Nothing may find a destroyed host through the singleton.
    if (s_instance == this) s_instance = nullptr;
}

void ScriptingCore::addRegistrationCallback(sc_register_sth callback) { g_registrationCallbacks.push_back(callback); }

size_t ScriptingCore::registrationCallbackCount() { return g_registrationCallbacks.size(); }

void ScriptingCore::startVM() { createVM(); }

JSObject* createGlobalObject(JSContext* cx, bool debug) {
    JS::RealmOptions options;
    JS::RootedObject glob(cx, JS_NewGlobalObject(cx, &global_class, nullptr, JS::DontFireOnNewGlobalHook, options));
    if (!glob) return nullptr;
    {
        JSAutoRealm ar(cx, glob);
        // Reflect is one of the standard classes of this engine.
        if (!JS::InitRealmStandardClasses(cx)) return nullptr;
        if (debug && !JS_DefineDebuggerObject(cx, glob)) return nullptr;
    }
    JS_FireOnNewGlobalObject(cx, glob);
    return glob;
}

void ScriptingCore::createVM() {
    _startFailure.clear();
    // The file settings the program made before its first game ran are the
    // ones every game starts with: a restart of the director restores them.
    static bool startSettingsRemembered = false;
    if (!startSettingsRemembered) {
        startSettingsRemembered = true;
        FileUtils::getInstance()->rememberStartSettings();
    }
    if (context) {
        drop_all_proxies(context);
        destroyContext();
    }
    if (!ensureEngineStarted()) {
        _startFailure = "the JavaScript engine could not be initialised";
        cocos2d::log("ScriptingCore: %s; no script will run", _startFailure.c_str());
        return;
    }
    JSContext* cx = JS_NewContext(8L * 1024 * 1024);
    if (!cx) {
        _startFailure = "the JavaScript context could not be created";
        cocos2d::log("ScriptingCore: %s; no script will run", _startFailure.c_str());
        return;
    }
    // Lift the heap limit given at creation.
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, 0xFFFFFFFF);
    // Collect once the native memory script objects own (told to the
    // collector) grows by about 12 MB over what the last collection kept,
    // not 57 MB: a game that drops physics objects every frame then pays for
    // some 20 000 of their frees in one collection, a pause well under a
    // frame's budget, instead of 100 000 at once.
    JS_SetGCParameter(cx, JSGC_MALLOC_THRESHOLD_BASE, 8);
    JS_SetNativeStackQuota(cx, 500000, 0, 0);
    // Promise jobs are queued by the engine and run by runPendingJobs().
    s_jobQueue = std::make_unique<HostJobQueue>(cx);
    JS::SetJobQueue(cx, s_jobQueue.get());
    JS::SetPromiseRejectionTrackerCallback(cx, trackRejection, nullptr);
    if (!JS::InitSelfHostedCode(cx)) {
        s_jobQueue.reset();
        JS_DestroyContext(cx);
        _startFailure = "the JavaScript engine's self-hosted code could not be initialised";
        cocos2d::log("ScriptingCore: %s; no script will run", _startFailure.c_str());
        return;
    }
    // Lets the JIT call the bound classes' typed natives directly.
    js::SetDOMCallbacks(cx, &jsb::kTypedClassCallbacks);
    // The JIT's Spectre mitigations keep a web page from reading, by timing
    // speculative loads, memory of the process it shares with others. The
    // scripts here are the game's own and already reach its files, sockets
    // and every engine object, so the mitigations guard nothing and only
    // slow every property access and every call into the engine. They are
    // process-wide settings, made before any script is compiled.
    for (JSJitCompilerOption option :
         {JSJITCOMPILER_SPECTRE_INDEX_MASKING, JSJITCOMPILER_SPECTRE_OBJECT_MITIGATIONS,
          JSJITCOMPILER_SPECTRE_STRING_MITIGATIONS, JSJITCOMPILER_SPECTRE_VALUE_MASKING,
          JSJITCOMPILER_SPECTRE_JIT_TO_CXX_CALLS})
        JS_SetGlobalJitCompilerOption(cx, option, 0);
    JS_SetTrustedPrincipals(cx, &s_trustedPrincipals);
    JS_SetSecurityCallbacks(cx, &s_securityCallbacks);
    context = cx;
    runtime = JS_GetRuntime(cx);
    js_roots_attach(cx);
    // A script stuck in a loop can still be stopped (quit signals, a closed
    // window, a time limit, the debugger).
    jsb::ScriptWatchdog::instance().attach(cx);

    JSObject* glob = createGlobalObject(cx, false);
    if (!glob) {
        jsb_report_pending_exception(cx);
        _startFailure = "the global object could not be created";
        cocos2d::log("ScriptingCore: %s; no script will run", _startFailure.c_str());
        destroyContext();
        return;
    }
    globalObject = glob;
    js_add_object_root(cx, &globalObject, "ScriptingCore::globalObject");

    JSAutoRealm ar(cx, globalObject);
    JS::RootedObject global(cx, globalObject);
    // A callback may queue further callbacks; those wait for the next start.
    std::vector<sc_register_sth> callbacks = g_registrationCallbacks;
    for (sc_register_sth callback : callbacks) {
        callback(cx, global);
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
    }
    // Promise reactions run once per frame, after the frame's callbacks.
    Director::getInstance()->getScheduler()->schedule([this](float) { runPendingJobs(); }, this, 0.0f, false,
                                                      "ScriptingCore.promiseJobs");
}

void ScriptingCore::destroyContext() {
    if (!context) return;
    Director::getInstance()->getScheduler()->unschedule("ScriptingCore.promiseJobs", this);
    g_unhandledRejections.clear();
    forgetCompiledScripts();
    jsb::ScriptWatchdog::instance().detach(context);
    js_roots_detach(context);
    globalObject = nullptr;
    debugGlobalObject = nullptr;
    // Its rooted jobs go before the context.
    s_jobQueue.reset();
    JS_DestroyContext(context);
    context = nullptr;
    runtime = nullptr;
}

void ScriptingCore::teardownVM() {
    localStorageFree();
    drop_all_proxies(context);
    for (auto& hook : _teardownHooks) hook.second();
    destroyContext();
    // The engine itself is started once per process and shut down at exit.
    clear_type_records();
    forgetCompiledScripts();
    g_registrationCallbacks.clear();
}

void ScriptingCore::resetVM() {
    teardownVM();
    addRegistrationCallback(register_script_host_natives);
    if (runLoop) runLoop->release();
    runLoop = new SimpleRunLoop();
    if (Application* app = Application::getInstance()) app->applicationDidFinishLaunching();
}

void ScriptingCore::runPendingJobs() {
    if (!context || !globalObject) return;
    JSAutoRealm ar(context, globalObject);
    jsb::ScriptWatchdog::CallWatch watch;
    js::RunJobs(context);
    if (JS_IsExceptionPending(context)) jsb_report_pending_exception(context);
    // A rejection nobody handled during the round is an uncaught error too.
    std::vector<std::unique_ptr<JS::PersistentRootedObject>> unhandled;
    unhandled.swap(g_unhandledRejections);
    for (auto& promise : unhandled) {
        JS::RootedValue reason(context, JS::GetPromiseResult(*promise));
        JS_SetPendingException(context, reason, JS::ExceptionStackBehavior::DoNotCapture);
        reportTakenError(context, "unhandled promise rejection: ");
    }
}

// Whether promise jobs wait for the next round (a stop ended the last one).
bool jsb_promise_jobs_pending() { return s_jobQueue && !s_jobQueue->empty(); }

void ScriptingCore::addTeardownHook(const std::string& key, std::function<void()> hook) {
    for (auto& h : _teardownHooks)
        if (h.first == key) {
            h.second = std::move(hook);
            return;
        }
    _teardownHooks.emplace_back(key, std::move(hook));
}

// ---------------------------------------------------------------------------
// Engine interface

void ScriptingCore::unbindNativeObject(cocos2d::Ref* obj) {
    JSProxyRecord* nat = find_proxy_by_native(obj);
    if (!nat) return;
    JSProxyRecord* js = find_proxy_by_js(nat->jsObject.unbarrieredGet());
    if (js) {
        // The script schedules made on the object go with it, whether they
        // ever ran or not: nothing else would unroot their functions.
        jsb_events::unscheduleScriptTargets(js);
        js_remove_object_root(context, &js->jsObject);
    }
    delete_proxy_pair(nat, js);
}

// A call the host made into script, or a script frame on the stack (a
// native called by script the host did not call, as the boot of a VM).
bool ScriptingCore::isRunningScript() {
    if (jsb::ScriptWatchdog::instance().inCall()) return true;
    return context && JS::DescribeScriptedCaller(context);
}

int ScriptingCore::dispatchScriptEvent(cocos2d::ScriptEventRecord* evt) {
    if (!evt) return 0;
    if (evt->type == kRestartGame) {
        resetVM();
        return 0;
    }
    if (!context || !globalObject || jsb::script_stop_holds()) return 0;
    JSAutoRealm ar(context, globalObject);
    jsb::ScriptWatchdog::CallWatch watch;
    switch (evt->type) {
        case kNodeEvent: return handleNodeEvent(evt->data);
        case kMenuClickedEvent: return handleMenuClickedEvent(evt->data);
        case kTouchEvent: return handleTouchEvent(evt->data);
        case kTouchesEvent: return handleTouchesEvent(evt->data);
        case kComponentEvent: return handleComponentEvent(evt->data);
        default: return 0;
    }
}

bool ScriptingCore::parseConfigByScript(int type, const std::string& str) {
    if (!context || !globalObject) return false;
    JSContext* cx = context;
    JSAutoRealm ar(cx, globalObject);
    JS::RootedValueArray<2> args(cx);
    args[0].setInt32(type);
    JS::RootedString s(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(str.data(), str.size())));
    if (!s) {
        JS_ClearPendingException(cx);
        return false;
    }
    args[1].setString(s);
    JS::RootedValue owner(cx, JS::ObjectValue(*globalObject));
    bool ok = callFunctionByName(owner, "__onParseConfig", args);
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
    return ok;
}

// ---------------------------------------------------------------------------
// Script loading

std::string removeFileExtension(const std::string& filename) {
    size_t slash = filename.find_last_of("/\\");
    size_t start = (slash == std::string::npos) ? 0 : slash + 1;
    size_t dot = filename.find_last_of('.');
    // Only a dot inside the last path component, and not its first character.
    if (dot == std::string::npos || dot <= start) return filename;
    return filename.substr(0, dot);
}

static std::string precompiledKey(const char* path) { return removeFileExtension(path) + ".jsc"; }

JS::Stencil* ScriptingCore::findCompiledScript(const char* path) {
    if (!path) return nullptr;
    auto it = g_compiledScripts.find(precompiledKey(path));
    if (it != g_compiledScripts.end()) return it->second.get();
    it = g_compiledScripts.find(FileUtils::getInstance()->fullPathForFilename(path));
    if (it != g_compiledScripts.end()) return it->second.get();
    return nullptr;
}

void ScriptingCore::compileScriptFile(const char* path, JS::HandleObject global, JSContext* cx) {
    if (!path || findCompiledScript(path)) return;
    if (!cx) cx = context;
    if (!cx) return;
    JS::RootedObject glob(cx, global ? global.get() : globalObject.get());
    if (!glob) return;
    FileUtils* futil = FileUtils::getInstance();
    JSAutoRealm ar(cx, glob);

    std::string key = precompiledKey(path);
    if (futil->isFileExist(key)) {
        Data data = futil->getDataFromFile(key);
        if (!data.isNull()) {
            JS::DecodeOptions options;
            JS::TranscodeRange range(data.getBytes(), data.getSize());
            RefPtr<JS::Stencil> stencil;
            JS::TranscodeResult rv = JS::DecodeStencil(cx, options, range, getter_AddRefs(stencil));
            if (rv == JS::TranscodeResult::Ok && stencil) {
                g_compiledScripts[key] = stencil;
                return;
            }
        }
    }
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);

    std::string fullPath = futil->fullPathForFilename(path);
    if (!futil->isFileExist(fullPath)) return;
    std::string source = futil->getStringFromFile(fullPath);
    JS::CompileOptions options(cx);
    options.setFileAndLine(fullPath.c_str(), 1);
    JS::SourceText<mozilla::Utf8Unit> srcBuf;
    if (!srcBuf.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
        jsb_report_pending_exception(cx);
        return;
    }
    RefPtr<JS::Stencil> stencil = JS::CompileGlobalScriptToStencil(cx, options, srcBuf);
    if (!stencil) {
        jsb_report_pending_exception(cx);
        return;
    }
    g_compiledScripts[fullPath] = stencil;
}

bool ScriptingCore::runScriptFile(const char* path, JS::HandleObject global, JSContext* cx) {
    if (!path) return false;
    if (!cx) cx = context;
    if (!cx) return false;
    JS::RootedObject glob(cx, global ? global.get() : globalObject.get());
    if (!glob) return false;
    compileScriptFile(path, glob, cx);
    RefPtr<JS::Stencil> stencil = findCompiledScript(path);
    if (!stencil) return false;

    JSAutoRealm ar(cx, glob);
    JS::InstantiateOptions options;
    // A stopped script runs no other file until its call has returned.
    if (jsb::script_stop_holds()) return false;
    JS::RootedScript script(cx, JS::InstantiateGlobalStencil(cx, options, stencil));
    bool ok = false;
    if (script) {
        jsb::ScriptWatchdog::CallWatch watch;
        JS::RootedValue rval(cx);
        ok = JS_ExecuteScript(cx, script, &rval);
    }
    if (!ok) {
        // The error first, then the engine's line that belongs to it.
        jsb_report_pending_exception(cx);
        cocos2d::log("(evaluatedOK == JS_FALSE)");
    }
    return ok;
}

bool ScriptingCore::runScript(const char* path) {
    JS::RootedObject none(context);
    return runScriptFile(path, none, context);
}

void ScriptingCore::forgetCompiledScript(const char* path) {
    if (!path) return;
    g_compiledScripts.erase(precompiledKey(path));
    g_compiledScripts.erase(FileUtils::getInstance()->fullPathForFilename(path));
}

void ScriptingCore::forgetCompiledScripts() { g_compiledScripts.clear(); }

size_t ScriptingCore::compiledScriptCount() const { return g_compiledScripts.size(); }

bool ScriptingCore::isScriptCached(const std::string& key) const { return g_compiledScripts.count(key) != 0; }

bool ScriptingCore::evaluateString(const char* string, JS::MutableHandleValue outVal, const char* filename,
                                   JSContext* cx, JSObject* global) {
    if (!string) return false;
    if (!cx) cx = context;
    if (!cx || jsb::script_stop_holds()) return false;
    JS::RootedObject glob(cx, global ? global : globalObject.get());
    if (!glob) return false;
    JSAutoRealm ar(cx, glob);
    JS::CompileOptions options(cx);
    options.setFileAndLine(filename ? filename : "noname", 1);
    JS::SourceText<mozilla::Utf8Unit> srcBuf;
    jsb::ScriptWatchdog::CallWatch watch;
    bool ok = srcBuf.init(cx, string, strlen(string), JS::SourceOwnership::Borrowed) &&
              JS::Evaluate(cx, options, srcBuf, outVal);
    if (!ok) {
        fprintf(stderr, "(evaluatedOK == false)\n");
        jsb_report_pending_exception(cx);
    }
    return ok;
}

bool jsb_encode_script_file(JSContext* cx, const std::string& sourcePath, const std::string& outPath,
                            std::string* error) {
    FileUtils* futil = FileUtils::getInstance();
    std::string fullPath = futil->fullPathForFilename(sourcePath);
    if (!futil->isFileExist(fullPath)) {
        if (error) *error = "no such file: " + sourcePath;
        return false;
    }
    std::string source = futil->getStringFromFile(fullPath);
    JS::CompileOptions options(cx);
    options.setFileAndLine(fullPath.c_str(), 1).setForceFullParse();
    JS::SourceText<mozilla::Utf8Unit> srcBuf;
    if (!srcBuf.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) return false;
    RefPtr<JS::Stencil> stencil = JS::CompileGlobalScriptToStencil(cx, options, srcBuf);
    if (!stencil) {
        std::string shown = fullPath + ": cannot be compiled";
        takePendingError(cx, "", [&](const std::string& message, JSErrorReport* report) {
            bool named = report && report->filename;
            shown = formatScriptError(message, named ? report->filename : fullPath, report ? report->lineno : 0);
        });
        if (error) *error = shown;
        return false;
    }
    JS::TranscodeBuffer buffer;
    if (JS::EncodeStencil(cx, stencil, buffer) != JS::TranscodeResult::Ok) {
        if (error) *error = "could not encode " + sourcePath;
        JS_ClearPendingException(cx);
        return false;
    }
    Data data;
    data.copy(buffer.begin(), buffer.length());
    if (!futil->writeDataToFile(data, outPath)) {
        if (error) *error = "could not write " + outPath;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Calls into scripts

bool ScriptingCore::callFunctionByName(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args,
                                       JS::MutableHandleValue rval) {
    JSContext* cx = context;
    if (!cx || !owner.isObject() || jsb::script_stop_holds()) return false;
    JS::RootedObject obj(cx, &owner.toObject());
    JSAutoRealm ar(cx, obj);
    bool found = false;
    if (!JS_HasProperty(cx, obj, name, &found) || !found) {
        JS_ClearPendingException(cx);
        return false;
    }
    JS::RootedValue fval(cx);
    if (!JS_GetProperty(cx, obj, name, &fval) || fval.isUndefined()) {
        JS_ClearPendingException(cx);
        return false;
    }
    jsb::ScriptWatchdog::CallWatch watch;
    return JS_CallFunctionName(cx, obj, name, args, rval);
}

bool ScriptingCore::callFunctionByName(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args) {
    if (!context) return false;
    JS::RootedValue rval(context);
    return callFunctionByName(owner, name, args, &rval);
}

void ScriptingCore::callFunctionWithThis(JS::HandleValue thisVal, JS::HandleValue fval,
                                         const JS::HandleValueArray& args, JS::MutableHandleValue rval) {
    JSContext* cx = context;
    if (!cx || !globalObject || jsb::script_stop_holds()) return;
    if (fval.isUndefined() && thisVal.isUndefined()) return;
    JSAutoRealm ar(cx, globalObject);
    JS::RootedObject thisObj(cx, thisVal.isObject() ? &thisVal.toObject() : nullptr);
    jsb::ScriptWatchdog::CallWatch watch;
    JS_CallFunctionValue(cx, thisObj, fval, args, rval);
}

void call_reserved_slot_callback(JSContext* cx, JSObject* objArg, JS::HandleValue arg, JS::MutableHandleValue rval) {
    if (!cx || !objArg || jsb::script_stop_holds()) return;
    JS::RootedObject obj(cx, objArg);
    JS::RootedValue fval(cx), thisVal(cx);
    if (!get_reserved_slot(obj, 0, &fval) || !get_reserved_slot(obj, 1, &thisVal)) return;
    if (fval.isUndefined()) return;
    JSAutoRealm ar(cx, obj);
    JS::RootedObject thisObj(cx, thisVal.isUndefined() ? obj.get() : (thisVal.isObject() ? &thisVal.toObject() : nullptr));
    jsb::ScriptWatchdog::CallWatch watch;
    JS_CallFunctionValue(cx, thisObj, fval, JS::HandleValueArray(arg), rval);
}

bool ScriptingCore::callBooleanFunctionOfNative(cocos2d::Ref* native, const char* name, JSObject* arg) {
    JSProxyRecord* p = find_proxy_by_native(native);
    if (!p || !context) return false;
    JSContext* cx = context;
    JS::RootedValue owner(cx, JS::ObjectOrNullValue(p->jsObject));
    JS::RootedValue argv(cx, JS::ObjectOrNullValue(arg));
    JS::RootedValue rval(cx);
    bool ok = callFunctionByName(owner, name, JS::HandleValueArray(argv), &rval);
    if (!ok) jsb_report_pending_exception(cx);
    return ok && rval.isBoolean() && rval.toBoolean();
}

bool ScriptingCore::isFunctionOverridden(JS::HandleObject obj, const std::string& name, JSNative native) {
    JSContext* cx = context;
    if (!cx || !obj) return false;
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, obj, name.c_str(), &value)) {
        JS_ClearPendingException(cx);
        return false;
    }
    if (value.isNullOrUndefined()) return false;
    if (!value.isObject()) return true;
    JS::RootedObject fobj(cx, &value.toObject());
    return !JS_IsNativeFunction(fobj, native);
}

bool ScriptingCore::setReservedSlot(unsigned index, JSObject* obj, const JS::Value& value) {
    if (!context) return false;
    JS::RootedValue v(context, value);
    return set_reserved_slot(obj, index, v);
}

// ---------------------------------------------------------------------------
// JSFunctionWrapper

JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JSObject* jsthis, JS::HandleValue fval)
    : _cx(cx), _jsthis(jsthis), _fval(fval), _generation(js_roots_generation()) {
    js_add_value_root(cx, &_fval, "JSFunctionWrapper");
    js_add_object_root(cx, &_jsthis, "JSFunctionWrapper");
}

JSFunctionWrapper::~JSFunctionWrapper() {
    // After a reset the roots went with the old context.
    if (_generation != js_roots_generation()) {
        js_heap_forget(_fval);
        js_heap_forget(_jsthis);
        return;
    }
    js_remove_value_root(_cx, &_fval);
    js_remove_object_root(_cx, &_jsthis);
}

bool JSFunctionWrapper::invoke(const JS::HandleValueArray& args, JS::MutableHandleValue rval) {
    if (_generation != js_roots_generation() || jsb::script_stop_holds()) return false;
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!sc->context || !sc->globalObject) return false;
    JSAutoRealm ar(_cx, sc->globalObject);
    JS::RootedObject thisObj(_cx, _jsthis);
    JS::RootedValue fval(_cx, _fval);
    jsb::ScriptWatchdog::CallWatch watch;
    return JS_CallFunctionValue(_cx, thisObj, fval, args, rval);
}

bool JSFunctionWrapper::invoke(unsigned argc, const JS::Value* argv, JS::MutableHandleValue rval) {
    JS::RootedValueVector args(_cx);
    for (unsigned i = 0; i < argc; ++i)
        if (!args.append(argv[i])) return false;
    return invoke(JS::HandleValueArray(args), rval);
}
