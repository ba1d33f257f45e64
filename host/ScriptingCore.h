#pragma once
// The script host: owns the JavaScript context and global object, the
// registration queue, script loading and the calls into scripts.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "js_engine.h"
#include "js_roots.h"
#include "js_proxy.h"
#include "base/CCScriptSupport.h"
#include "base/CCRef.h"

namespace cocos2d { class Touch; class Event; class Node; class Component; }

// A binding module's registration: defines its script objects on the global.
typedef void (*sc_register_sth)(JSContext* cx, JS::HandleObject global);
typedef sc_register_sth RegistrationCallback;


// Every script error the host reports (a compile error, an exception left
// uncaught by a script file or by a callback the engine made) is written to
// standard error as formatScriptError shows it. An observer, when one is set,
// takes the reports instead. The message's first line is the error; the
// lines after it are the script stack.
using ScriptErrorObserver = std::function<void(const std::string& message, const std::string& file, unsigned line)>;
void setScriptErrorObserver(ScriptErrorObserver observer);
void reportScriptError(JSContext* cx, const char* message, JSErrorReport* report);
// "file:line: message", then the stack frames one a line, indented.
std::string formatScriptError(const std::string& message, const std::string& file, unsigned line);

class SimpleRunLoop : public cocos2d::Ref {
public:
    SimpleRunLoop() {}
    void update(float dt);
};

class ScriptingCore : public cocos2d::ScriptEngineProtocol {
public:
    static ScriptingCore* getInstance();
    // True once getInstance() has made the host.
    static bool hasInstance();
    ~ScriptingCore() override;

    // --- engine interface, in slot order
    int getScriptLanguage() override { return cocos2d::kScriptTypeJavascript; }
    void unbindNativeObject(cocos2d::Ref* obj) override;
    int executeCode(const char*) override { return 0; }
    int executeFile(const char*) override { return 0; }
    int executeGlobal(const char*) override { return 0; }
    int dispatchScriptEvent(cocos2d::ScriptEventRecord* evt) override;
    bool handleAssertion(const char*) override { return false; }
    void markCalledFromScript(bool called) override { calledFromScript = called; }
    bool wasCalledFromScript() override { return calledFromScript; }
    bool isRunningScript() override;
    bool parseConfigByScript(int type, const std::string& str) override;

    // --- VM life cycle
    void addRegistrationCallback(sc_register_sth callback);
    static size_t registrationCallbackCount();
    void startVM();
    void createVM();
    void teardownVM();
    void resetVM();
    // Why the last start failed ("" when it did not).
    const std::string& startFailure() const { return _startFailure; }
    // Runs the promise jobs the scripts queued.
    void runPendingJobs();
    bool isRunning() const { return context != nullptr && globalObject != nullptr; }

    JSContext* getGlobalContext() const { return context; }
    JSObject* getGlobalObject() const { return globalObject; }
    JSObject* getDebugGlobalObject() const { return debugGlobalObject; }
    SimpleRunLoop* getRunLoop() const { return runLoop; }

    // Modules that keep script values outside the pairing registry drop them
    // here, before the context goes (one hook per key; a new one replaces).
    void addTeardownHook(const std::string& key, std::function<void()> hook);

    // --- script loading (precompiled ".jsc" form first)
    // Runs a script file in the global given (the main global when null).
    bool runScript(const char* path);
    bool runScriptFile(const char* path, JS::HandleObject global, JSContext* cx = nullptr);
    // Makes sure the cache holds the compiled form of a file, if it has one.
    void compileScriptFile(const char* path, JS::HandleObject global, JSContext* cx = nullptr);
    JS::Stencil* findCompiledScript(const char* path);
    void forgetCompiledScript(const char* path);
    void forgetCompiledScripts();
    size_t compiledScriptCount() const;
    bool isScriptCached(const std::string& key) const;
    bool evaluateString(const char* string, JS::MutableHandleValue outVal,
                        const char* filename = nullptr, JSContext* cx = nullptr,
                        JSObject* global = nullptr);

    // --- calls into scripts
    bool callFunctionByName(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args,
                            JS::MutableHandleValue rval);
    bool callFunctionByName(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args);
    void callFunctionWithThis(JS::HandleValue thisVal, JS::HandleValue fval, const JS::HandleValueArray& args,
                              JS::MutableHandleValue rval);
    bool callBooleanFunctionOfNative(cocos2d::Ref* native, const char* name, JSObject* arg);
    bool isFunctionOverridden(JS::HandleObject obj, const std::string& name, JSNative native);
    bool setReservedSlot(unsigned index, JSObject* obj, const JS::Value& value);

    // --- engine event dispatch into scripts
    int handleNodeEvent(void* data);
    int handleComponentEvent(void* data);
    int handleMenuClickedEvent(void* data);
    int handleTouchEvent(void* data);
    int handleTouchesEvent(void* data);
    bool dispatchTouchEvent(int eventCode, cocos2d::Touch* touch, cocos2d::Event* event, void* nativeObject,
                            JS::MutableHandleValue result);
    bool dispatchTouchesEvent(int eventCode, const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event,
                              void* nativeObject, JS::MutableHandleValue result);
    bool dispatchTouchToObject(int eventCode, cocos2d::Touch* touch, JSObject* obj, JS::MutableHandleValue result);
    bool dispatchTouchesToObject(int eventCode, const std::vector<cocos2d::Touch*>& touches, JSObject* obj,
                                 JS::MutableHandleValue result);

    // --- debugger
    void enableDebugger(unsigned int port = 5086);
    void debugProcessInput(const std::string& str);
    void debugDrainInput();

    JSRuntime* runtime = nullptr;
    JSContext* context = nullptr;
    JS::Heap<JSObject*> globalObject;       // rooted by the host while the VM lives
    JS::Heap<JSObject*> debugGlobalObject;  // rooted by the host while the VM lives
    SimpleRunLoop* runLoop = nullptr;
    bool calledFromScript = false;

private:
    ScriptingCore();
    void destroyContext();
    std::string _startFailure;
    std::vector<std::pair<std::string, std::function<void()>>> _teardownHooks;
};

// Creates a global object of class "global" (with the Debugger object when asked).
JSObject* createGlobalObject(JSContext* cx, bool debug);

// Compiles a source file and writes its precompiled ".jsc" form.
bool jsb_encode_script_file(JSContext* cx, const std::string& sourcePath, const std::string& outPath,
                            std::string* error = nullptr);

// Calls the function in reserved slot 0 of obj with one argument; slot 1 holds `this`.
void call_reserved_slot_callback(JSContext* cx, JSObject* obj, JS::HandleValue arg, JS::MutableHandleValue rval);

// Removes the extension of the last path component only.
std::string removeFileExtension(const std::string& filename);

// A script function and its `this`, rooted for as long as a native callback
// may call them. Never copied: made with new and held by a shared pointer.
class JSFunctionWrapper {
public:
    JSFunctionWrapper(JSContext* cx, JSObject* jsthis, JS::HandleValue fval);
    ~JSFunctionWrapper();
    JSFunctionWrapper(const JSFunctionWrapper&) = delete;
    JSFunctionWrapper& operator=(const JSFunctionWrapper&) = delete;
    bool invoke(const JS::HandleValueArray& args, JS::MutableHandleValue rval);
    bool invoke(unsigned argc, const JS::Value* argv, JS::MutableHandleValue rval);

private:
    JSContext* _cx;
    JS::Heap<JSObject*> _jsthis;
    JS::Heap<JS::Value> _fval;
    unsigned _generation;
};

// The host's own global functions (`require`, `log`, `__jsc__`, ...).
void register_script_host_natives(JSContext* cx, JS::HandleObject global);
