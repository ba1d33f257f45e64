#include "base/CCScriptSupport.h"

namespace cocos2d {

static ScriptEngineManager* s_manager = nullptr;

ScriptEngineManager* ScriptEngineManager::getInstance() {
    if (!s_manager) s_manager = new ScriptEngineManager();
    return s_manager;
}

bool ScriptEngineManager::hasInstance() { return s_manager != nullptr; }

void ScriptEngineManager::destroyInstance() {
    ScriptEngineManager* m = s_manager;
    if (m) {
        // Engine objects destroyed while the script engine tears down must not
        // reach a half-destroyed manager.
        delete m;
        s_manager = nullptr;
    }
}

ScriptEngineManager::~ScriptEngineManager() { removeScriptEngine(); }

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine) {
    if (_scriptEngine == engine) return;
    removeScriptEngine();
    _scriptEngine = engine;
}

void ScriptEngineManager::removeScriptEngine() {
    ScriptEngineProtocol* e = _scriptEngine;
    if (e) {
        delete e;  // the engine may still look itself up while it tears down
        _scriptEngine = nullptr;
    }
}

int ScriptEngineManager::sendEventToScript(ScriptEventRecord& evt) {
    if (!s_manager || !s_manager->_scriptEngine) return 0;
    return s_manager->_scriptEngine->dispatchScriptEvent(&evt);
}

} // namespace cocos2d
