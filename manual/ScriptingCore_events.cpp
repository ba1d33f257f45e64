// Engine events reaching scripts.
#include "ScriptingCore.h"

// Each handler ignores its data and returns 0, so no engine event reaches a script through them.
int ScriptingCore::handleNodeEvent(void* data) { return 0; }
int ScriptingCore::handleComponentEvent(void* data) { return 0; }
int ScriptingCore::handleMenuClickedEvent(void* data) { return 0; }
int ScriptingCore::handleTouchEvent(void* data) { return 0; }
int ScriptingCore::handleTouchesEvent(void* data) { return 0; }

// Returns false and leaves the result handle as it was; the three dispatchers below do the same
// for touch lists and target objects.
bool ScriptingCore::dispatchTouchEvent(int, cocos2d::Touch*, cocos2d::Event*, void*, JS::MutableHandleValue) {
    return false;
}
bool ScriptingCore::dispatchTouchesEvent(int, const std::vector<cocos2d::Touch*>&, cocos2d::Event*, void*,
                                         JS::MutableHandleValue) {
    return false;
}
bool ScriptingCore::dispatchTouchToObject(int, cocos2d::Touch*, JSObject*, JS::MutableHandleValue) { return false; }
bool ScriptingCore::dispatchTouchesToObject(int, const std::vector<cocos2d::Touch*>&, JSObject*,
                                            JS::MutableHandleValue) {
    return false;
}

// The debugger calls do nothing: enabling changes no state, and input given or drained is
// discarded.
void ScriptingCore::enableDebugger(unsigned int) {}
void ScriptingCore::debugProcessInput(const std::string&) {}
void ScriptingCore::debugDrainInput() {}
