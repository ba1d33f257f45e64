#pragma once
// The engine's interface to a script engine and the records of the events it
// hands to it.
#include <string>
#include <vector>

namespace cocos2d {

class Ref;
class Touch;
class Event;

enum ccScriptType { kScriptTypeNone = 0, kScriptTypeLua = 1, kScriptTypeJavascript = 2 };

enum ScriptEventType {
    kNodeEvent = 0,
    kMenuClickedEvent = 1,
    kCallFuncEvent = 2,
    kScheduleEvent = 3,
    kTouchEvent = 4,
    kTouchesEvent = 5,
    kKeypadEvent = 6,
    kAccelerometerEvent = 7,
    kControlEvent = 8,
    kCommonEvent = 9,
    kComponentEvent = 10,
    kRestartGame = 11,
};

// Node life-cycle actions carried by kNodeEvent.
enum {
    kNodeOnEnter = 0,
    kNodeOnExit = 1,
    kNodeOnEnterTransitionDidFinish = 2,
    kNodeOnExitTransitionDidStart = 3,
    kNodeOnCleanup = 4,
};

// Component actions carried by kComponentEvent.
enum {
    kComponentOnEnter = 0,
    kComponentOnExit = 1,
    kComponentOnUpdate = 2,
};

struct ScriptEventRecord {
    int type;
    void* data;
    ScriptEventRecord(int t, void* d) : type(t), data(d) {}
};
typedef ScriptEventRecord ScriptEvent;

struct BasicScriptData {
    void* nativeObject;
    void* value;
    BasicScriptData(void* obj, void* v = nullptr) : nativeObject(obj), value(v) {}
};

struct ScriptEventObjectData {
    void* nativeObject;
    int* action;
    ScriptEventObjectData(void* obj, int* a) : nativeObject(obj), action(a) {}
};

struct ScriptEventTouchData {
    int code;
    void* nativeObject;
    Touch* touch;
    Event* event;
    ScriptEventTouchData(int c, void* obj, Touch* t, Event* e) : code(c), nativeObject(obj), touch(t), event(e) {}
};

struct ScriptEventTouchesData {
    int code;
    void* nativeObject;
    const std::vector<Touch*>* touches;
    Event* event;
    ScriptEventTouchesData(int c, void* obj, const std::vector<Touch*>* t, Event* e)
        : code(c), nativeObject(obj), touches(t), event(e) {}
};

class ScriptEngineProtocol {
public:
    ScriptEngineProtocol() {}
    virtual ~ScriptEngineProtocol() {}
    virtual int getScriptLanguage() = 0;
    virtual void unbindNativeObject(Ref* obj) = 0;
    virtual void removeScriptHandler(int handler) {}
    virtual int reallocateScriptHandler(int handler) { return 0; }
    virtual int executeCode(const char* codes) = 0;
    virtual int executeFile(const char* filename) = 0;
    virtual int executeGlobal(const char* functionName) = 0;
    virtual int dispatchScriptEvent(ScriptEventRecord* evt) = 0;
    virtual bool handleAssertion(const char* msg) = 0;
    virtual void markCalledFromScript(bool called) = 0;
    virtual bool wasCalledFromScript() = 0;
    virtual bool parseConfigByScript(int type, const std::string& str) = 0;
    // Whether script is running below the caller (a native it called, a
    // callback of it): what would tear the script's world down (a restart,
    // the director's end) then waits for the application's own loop.
    virtual bool isRunningScript() { return false; }
};

class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    static bool hasInstance();
    static void destroyInstance();
    ~ScriptEngineManager();

    ScriptEngineProtocol* getScriptEngine() { return _scriptEngine; }
    // Installing the engine already installed keeps it; another one replaces
    // (and deletes) the previous one.
    void setScriptEngine(ScriptEngineProtocol* engine);
    void removeScriptEngine();

    // Hands an event to the installed engine; 0 when none is installed.
    static int sendEventToScript(ScriptEventRecord& evt);

private:
    ScriptEngineManager() : _scriptEngine(nullptr) {}
    ScriptEngineProtocol* _scriptEngine;
};

} // namespace cocos2d
