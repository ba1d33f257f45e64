// Starts the script host with every binding module, as the program does, for
// a benchmark that runs script: null (after a line on standard error) when
// the VM does not start.
#pragma once
#include <cstdio>

#include "ScriptingCore.h"
#include "base/CCScriptSupport.h"
#include "jsb_module_list.h"

inline ScriptingCore* start_bench_vm() {
    ScriptingCore* sc = ScriptingCore::getInstance();
    queue_binding_modules(sc);
    sc->startVM();
    if (!sc->isRunning()) {
        fprintf(stderr, "VM did not start: %s\n", sc->startFailure().c_str());
        return nullptr;
    }
    cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(sc);
    return sc;
}
