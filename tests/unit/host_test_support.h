#pragma once
// A started script host for native tests (one per test process).
#include <gtest/gtest.h>
#include "ScriptingCore.h"
#include "base/CCRef.h"
#include "base/CCScriptSupport.h"

struct HostObject : public cocos2d::Ref {
    HostObject() {}
};

inline ScriptingCore* startedHost() {
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!sc->isRunning()) sc->startVM();
    cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(sc);
    return sc;
}

inline void compactingGC(JSContext* cx) {
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
}
