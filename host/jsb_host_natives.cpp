// The host's own global functions: require, log, executeScript, forceGC,
// the platform queries, __restartVM, __cleanScript and the __jsc__ object.
#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "js_watchdog.h"

#include <list>

#include "base/CCDirector.h"
#include "platform/CCApplication.h"
#include "cocos2d.h"

using namespace cocos2d;

namespace {

// Objects rooted by __jsc__.addGCRootObject, one root per object. The roots
// belong to the VM that made them and are forgotten with it.
struct ScriptRootList {
    std::list<JS::Heap<JSObject*>> roots;
    unsigned generation = 0;

    void sync() {
        if (generation != js_roots_generation()) {
            for (auto& r : roots) js_heap_forget(r);
            roots.clear();
            generation = js_roots_generation();
        }
    }
    // The VM is going away: every root is given back while its context
    // lives, so nothing is left for the engine's shutdown to trip on.
    void release(JSContext* cx) {
        for (auto& r : roots) js_remove_object_root(cx, &r);
        roots.clear();
        generation = js_roots_generation();
    }
    std::list<JS::Heap<JSObject*>>::iterator find(JSObject* obj) {
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == obj) return it;
        return roots.end();
    }
};
ScriptRootList s_scriptRoots;

bool toUtf8(JSContext* cx, JS::HandleValue v, std::string* out) {
    JS::RootedString str(cx, JS::ToString(cx, v));
    if (!str) return false;
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, str);
    if (!chars) return false;
    *out = chars.get();
    return true;
}

} // namespace

// script: (fileName: string[, globalName: string]) → undefined
bool JSB_core_executeScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The engine hands the callee in the result slot: every native here sets
    // a result, so a call never evaluates to the function itself.
    args.rval().setUndefined();
    if (argc == 0) return true;
    std::string path;
    if (!toUtf8(cx, args[0], &path)) return false;

    ScriptingCore* sc = ScriptingCore::getInstance();
    JS::RootedObject global(cx);
    if (argc == 2 && args[1].isString()) {
        if (!sc->debugGlobalObject) {
            std::string which;
            toUtf8(cx, args[1], &which);
            JS_ReportErrorUTF8(cx, "Invalid global object: %s", which.c_str());
            return false;
        }
        global = sc->debugGlobalObject;
    } else {
        global = JS::CurrentGlobalOrNull(cx);
        if (!global) global = sc->globalObject;
    }
    if (!sc->runScriptFile(path.c_str(), global, cx)) {
        // A stopped script is no error the caller could catch: the stop ends
        // the caller as well.
        if (jsb::script_stop_holds()) return jsb::after_native(cx, false);
        // The script's own error was reported by the host; the caller gets a
        // catchable error instead of a silent stop.
        jsb_report_error(cx, jsb_format("Could not run script: %s", path.c_str()));
        return false;
    }
    return true;
}

// script: (message: any value) → undefined
bool JSB_core_log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return true;
    // The text is made (so toString runs) but not shown.
    JS::RootedString str(cx, JS::ToString(cx, args[0]));
    if (!str) JS_ClearPendingException(cx);
    return true;
}

// script: () → undefined
bool JSB_core_forceGC(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    JS_GC(cx);
    return true;
}

// script: () → undefined
bool JSB_core_dumpRoot(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    for (auto& kv : js_root_names())
        cocos2d::log("root %s: %zu", kv.first.empty() ? "(unnamed)" : kv.first.c_str(), kv.second);
    return true;
}

static bool rootObjectArgument(JSContext* cx, unsigned argc, JS::Value* vp, const char* name, JS::MutableHandleObject out) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 1) {
        jsb_report_error(cx, jsb_format("Invalid number of arguments in %s", name));
        return false;
    }
    if (args[0].isObject()) out.set(&args[0].toObject());
    else if (!args[0].isNullOrUndefined()) {
        // Like the engine's "o" conversion: primitives become wrapper objects.
        if (!JS_ValueToObject(cx, args[0], out)) {
            JS_ClearPendingException(cx);
            out.set(nullptr);
        }
    }
    return true;
}

// script: (object: object) → undefined
bool JSB_core_addGCRootObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::RootedObject obj(cx);
    if (!rootObjectArgument(cx, argc, vp, "addGCRootObject", &obj)) return false;
    if (!obj) return true;
    s_scriptRoots.sync();
    if (s_scriptRoots.find(obj) != s_scriptRoots.roots.end()) return true;  // already rooted
    s_scriptRoots.roots.emplace_back(obj.get());
    js_add_object_root(cx, &s_scriptRoots.roots.back(), "from-js");
    return true;
}

// script: (object: object) → undefined
bool JSB_core_removeGCRootObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::RootedObject obj(cx);
    if (!rootObjectArgument(cx, argc, vp, "removeGCRootObject", &obj)) return false;
    if (!obj) return true;
    s_scriptRoots.sync();
    auto it = s_scriptRoots.find(obj);
    if (it != s_scriptRoots.roots.end()) {
        js_remove_object_root(cx, &*it);
        s_scriptRoots.roots.erase(it);
    }
    return true;
}

// script: () → integer
bool JSB_core_getPlatform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getPlatform");
        return false;
    }
    Application* app = Application::getInstance();
    args.rval().setInt32(app ? int32_t(app->getTargetPlatform()) : int32_t(Application::Platform::OS_WINDOWS));
    return true;
}

// script: () → string
bool JSB_core_getOS(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getOS");
        return false;
    }
    JSString* os = JS_AtomizeAndPinString(cx, "Windows");
    if (!os) return false;
    args.rval().setString(os);
    return true;
}

// script: () → string
bool JSB_core_getVersion(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getVersion");
        return false;
    }
    std::string version = cocos2d::cocos2dVersion();
    if (version.size() > 255) version.resize(255);
    JSString* str = JS_AtomizeAndPinString(cx, version.c_str());
    if (!str) return false;
    args.rval().setString(str);
    return true;
}

// script: () → undefined
bool JSB_core_restartVM(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 0, cx, false, "Invalid number of arguments in __restartVM");
    ScriptingCore::getInstance();
    Director::getInstance()->restart();
    args.rval().setUndefined();
    return true;
}

// script: (fileName: string) → undefined
bool JSB_cleanScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in JSB_cleanScript");
        return false;
    }
    JSB_PRECONDITION2(args[0].isString(), cx, false, "Error js file in clean script");
    std::string path;
    if (!toUtf8(cx, args[0], &path)) return false;
    ScriptingCore::getInstance()->forgetCompiledScript(path.c_str());
    args.rval().setUndefined();
    return true;
}

void register_script_host_natives(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue ccVal(cx);
    if (!JS_GetProperty(cx, global, "cc", &ccVal)) JS_ClearPendingException(cx);
    if (ccVal.isUndefined()) {
        JS::RootedObject cc(cx, JS_NewPlainObject(cx));
        JS::RootedValue v(cx, JS::ObjectOrNullValue(cc));
        JS_SetProperty(cx, global, "cc", v);
    }
    JS::RootedObject jsc(cx, JS_NewPlainObject(cx));
    JS::RootedValue jscVal(cx, JS::ObjectOrNullValue(jsc));
    JS_SetProperty(cx, global, "__jsc__", jscVal);

    const unsigned enumRoPerm = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    const unsigned roPerm = JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineFunction(cx, jsc, "garbageCollect", JSB_core_forceGC, 0, enumRoPerm);
    JS_DefineFunction(cx, jsc, "dumpRoot", JSB_core_dumpRoot, 0, enumRoPerm);
    JS_DefineFunction(cx, jsc, "addGCRootObject", JSB_core_addGCRootObject, 1, enumRoPerm);
    JS_DefineFunction(cx, jsc, "removeGCRootObject", JSB_core_removeGCRootObject, 1, enumRoPerm);
    JS_DefineFunction(cx, jsc, "executeScript", JSB_core_executeScript, 1, enumRoPerm);
    JS_DefineFunction(cx, global, "require", JSB_core_executeScript, 1, roPerm);
    JS_DefineFunction(cx, global, "log", JSB_core_log, 0, roPerm);
    JS_DefineFunction(cx, global, "executeScript", JSB_core_executeScript, 1, roPerm);
    JS_DefineFunction(cx, global, "forceGC", JSB_core_forceGC, 0, roPerm);
    JS_DefineFunction(cx, global, "__getPlatform", JSB_core_getPlatform, 0, roPerm);
    JS_DefineFunction(cx, global, "__getOS", JSB_core_getOS, 0, roPerm);
    JS_DefineFunction(cx, global, "__getVersion", JSB_core_getVersion, 0, roPerm);
    JS_DefineFunction(cx, global, "__restartVM", JSB_core_restartVM, 0, enumRoPerm);
    JS_DefineFunction(cx, global, "__cleanScript", JSB_cleanScript, 1, roPerm);
    ScriptingCore::getInstance()->addTeardownHook("__jsc__ roots", [] {
        s_scriptRoots.release(ScriptingCore::getInstance()->context);
    });
}
