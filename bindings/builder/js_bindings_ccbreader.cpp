// The hand-written scene-reader bindings and the native objects behind them.
// Relies on the generated module (the `_Reader` constructor and the two
// prototypes) having been registered first.
// Depends on the script host (host/), the engine and the core module
// (bindings/core/: its registration helpers); registered after core.
#include "js_bindings_ccbreader.h"

#include <new>

#include "bindings/core/cocos2d_specifics_core.h"
#include "jsb_cocos2dx_builder_auto.h"
#include "jsb_toolkit.h"
#include "js_watchdog.h"

using namespace cocos2d;
using namespace cocosbuilder;

// ---------------------------------------------------------------------------
// CCBScriptCallbackProxy

CCBScriptCallbackProxy* CCBScriptCallbackProxy::create() {
    auto* proxy = new (std::nothrow) CCBScriptCallbackProxy();
    if (!proxy) return nullptr;
    if (!proxy->init()) {
        delete proxy;
        return nullptr;
    }
    proxy->autorelease();
    return proxy;
}

void CCBScriptCallbackProxy::setOwner(JS::HandleValue) {}

CCBSelectorResolver* CCBScriptCallbackProxy::cloneWithOwner() { return new (std::nothrow) CCBScriptCallbackProxy(); }

namespace {
std::string withoutColons(const char* name) {
    std::string s = name ? name : "";
    for (size_t at = s.find(':'); at != std::string::npos; at = s.find(':')) s.erase(at, 1);
    return s;
}
} // namespace

SEL_MenuHandler CCBScriptCallbackProxy::resolveMenuItemSelector(Ref*, const char* selectorName) {
    callbackName = withoutColons(selectorName);
    return static_cast<SEL_MenuHandler>(&CCBScriptCallbackProxy::onMenuItemActivated);
}

SEL_CCControlHandler CCBScriptCallbackProxy::resolveControlSelector(Ref*, const char* selectorName) {
    callbackName = withoutColons(selectorName);
    return static_cast<SEL_CCControlHandler>(&CCBScriptCallbackProxy::onControlEvent);
}

bool CCBScriptCallbackProxy::assignMemberVariable(Ref*, const char*, Node*) { return true; }

void CCBScriptCallbackProxy::onMenuItemActivated(Ref*) { callOwner(); }

void CCBScriptCallbackProxy::onControlEvent(Ref*, int) { callOwner(); }

// A proxy never has an owner object (nothing sets one), so there is no
// function to call by name.
void CCBScriptCallbackProxy::callOwner() {}

// ---------------------------------------------------------------------------
// JSLayerLoader

JSLayerLoader* JSLayerLoader::create() {
    auto* loader = new (std::nothrow) JSLayerLoader();
    if (loader) loader->autorelease();
    return loader;
}

Layer* JSLayerLoader::createLayerNode(Node*, CCBReader*) { return CCBScriptCallbackProxy::create(); }

// ---------------------------------------------------------------------------
// JSCCBAnimationWrapper

void JSCCBAnimationWrapper::onAnimationCompleted() {
    if (!isCurrent()) return;  // set in a VM that is gone
    JSContext* cx = ScriptingCore::getInstance()->context;
    if (!cx) return;
    JSAutoRealm realm(cx, jsb::host_global());
    JS::RootedValue fval(cx, getCallbackFunction());
    JS::RootedValue thisValue(cx, getCallbackThis());
    if (fval.isUndefined() || thisValue.isUndefined()) return;
    // The callback may replace this wrapper (and so release it).
    retain();
    JS::RootedValue rval(cx);
    if (!jsb::call_script(cx, thisValue, fval, JS::HandleValueArray::empty(), &rval)) jsb::callback_report(cx);
    release();
}

// ---------------------------------------------------------------------------
// Natives

// cc._Reader.create(): a reader on the shared library, with a new layer
// loader registered under "" (documents' script-controlled nodes).
// script cc._Reader.create: () → cc._Reader
bool js_cocos2dx_CCBReader_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    JSLayerLoader* loader = JSLayerLoader::create();
    if (!library || !loader) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    library->registerNodeLoader("", loader);
    CCBReader* reader = new (std::nothrow) CCBReader(library);
    if (!reader) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    reader->autorelease();
    return native_to_jsval<CCBReader>(cx, reader, args.rval());
}

namespace {

// The common part of load and loadScene: the reader, file, owner and parent
// size; false after reporting.
struct LoadArgs {
    CCBReader* reader = nullptr;
    std::string file;
    Ref* owner = nullptr;
    Size parentSize;
    bool hasSize = false;
};

bool loadArgs(jsb::Call& c, bool ownerRequired, LoadArgs* out) {
    if (c.self<CCBReader>(&out->reader) != jsb::Native::Ok) {
        jsb_report_error(c.cx, "Invalid Native Object");
        return false;
    }
    unsigned argc = c.args.length();
    if (argc < 1 || argc > 3) {
        jsb_report_error(c.cx, std::string(c.site.native) + " : wrong number of arguments");
        return false;
    }
    if (argc >= 2) {
        Ref* owner = nullptr;
        if (c.native<Ref>(c.args[1], &owner) == jsb::Native::Ok) {
            out->owner = owner;
        } else if (ownerRequired) {
            jsb_report_error(c.cx, "Invalid Native Object");
            return false;
        }
    }
    // A file name is a path: one holding U+0000 would name another file.
    bool ok = jsb::text_without_nul(c.cx, c.args[0], &out->file);
    if (argc == 3) {
        out->hasSize = true;
        if (!jsval_to_Size(c.cx, c.args[2], &out->parentSize)) ok = false;
    }
    if (!ok) return jsb::arguments_refused(c.cx, c.site);
    return true;
}

} // namespace

// reader.load(file [, owner [, parentSize]])
// script cc._Reader#load: (fileName: string[, owner: object[, parentSize: size {width, height}]]) → cc.Node
bool js_cocos2dx_CCBReader_readNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr jsb::Site site{"js_cocos2dx_CCBReader_readNodeGraphFromFile", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    LoadArgs a;
    if (!loadArgs(c, false, &a)) return false;
    Node* root = nullptr;
    if (argc == 1)
        root = a.reader->readNodeGraphFromFile(a.file);
    else if (argc == 2)
        root = a.reader->readNodeGraphFromFile(a.file, a.owner);
    else
        root = a.reader->readNodeGraphFromFile(a.file, a.owner, a.parentSize);
    return native_to_jsval<Node>(cx, root, c.args.rval());
}

// cc._Reader.loadScene(file [, owner [, parentSize]]), on the reader in `this`.
// script cc._Reader.loadScene: (fileName: string[, owner: object[, parentSize: size {width, height}]]) → cc.Scene
bool js_cocos2dx_CCBReader_createSceneWithNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr jsb::Site site{"js_cocos2dx_CCBReader_createSceneWithNodeGraphFromFile", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    LoadArgs a;
    if (!loadArgs(c, true, &a)) return false;
    Scene* scene = nullptr;
    if (argc == 1)
        scene = a.reader->createSceneWithNodeGraphFromFile(a.file);
    else if (argc == 2)
        scene = a.reader->createSceneWithNodeGraphFromFile(a.file, a.owner);
    else
        scene = a.reader->createSceneWithNodeGraphFromFile(a.file, a.owner, a.parentSize);
    return native_to_jsval<Scene>(cx, scene, c.args.rval());
}

// manager.setCompletedAnimationCallback(target [, callback])
// script cc.BuilderAnimationManager#setCompletedAnimationCallback: (target: object[, callback: function ()]) → undefined
bool js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr jsb::Site site{"js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback", __FILE__,
                                    __LINE__};
    jsb::Call c(cx, argc, vp, site);
    if (argc == 0) {
        jsb_report_error(cx, std::string(site.native) + " : wrong number of arguments");
        return false;
    }
    CCBAnimationManager* manager = nullptr;
    if (!c.receiver(&manager)) return false;
    auto* wrapper = new (std::nothrow) JSCCBAnimationWrapper();
    if (!wrapper) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    wrapper->autorelease();
    wrapper->setCallbackThis(c.args[0]);
    if (argc >= 2) wrapper->setCallbackFunction(c.args[1]);
    manager->setAnimationCompletedCallback(wrapper, static_cast<SEL_CallFunc>(&JSCCBAnimationWrapper::onAnimationCompleted));
    // The target and the callback stay reachable with the manager's object.
    JSObject* self = c.thisObject();
    JS::RootedValue callback(cx, argc >= 2 ? c.args[1] : JS::UndefinedValue());
    if (set_reserved_slot(self, 0, c.args[0])) set_reserved_slot(self, 1, callback);
    c.args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Registration

void register_builder_manual_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_namespace(cx, global, "cc", &ns);
    const unsigned attrs = JSPROP_READONLY | JSPROP_PERMANENT;
    JS::RootedValue ctorVal(cx, evaluate_js_expression(cx, global, "(function () { return cc._Reader; })()"));
    if (ctorVal.isObject()) {
        JS::RootedObject ctor(cx, &ctorVal.toObject());
        JS_DefineFunction(cx, ctor, "create", js_cocos2dx_CCBReader_create, 2, attrs);
        JS_DefineFunction(cx, ctor, "loadScene", js_cocos2dx_CCBReader_createSceneWithNodeGraphFromFile, 2, attrs);
    }
    if (JSObject* p = js_cocos2dx_builder_CCBReader_proto.get()) {
        JS::RootedObject proto(cx, p);
        JS_DefineFunction(cx, proto, "load", js_cocos2dx_CCBReader_readNodeGraphFromFile, 2, attrs);
    }
    if (JSObject* p = js_cocos2dx_builder_CCBAnimationManager_proto.get()) {
        JS::RootedObject proto(cx, p);
        JS_DefineFunction(cx, proto, "setCompletedAnimationCallback",
                          js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback, 2, attrs);
    }
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}
