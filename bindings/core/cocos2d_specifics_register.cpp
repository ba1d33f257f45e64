// The registration of the hand-written core natives, the registration
// helpers, retain/release/garbageCollect and the cc.EventKeyboard class.
// Depends on the script host (host/) and the engine only; the core module
// registers first (js_cocos2dx_registerAll, then this file's entry point),
// since every other module's classes extend or use its classes.
#include "cocos2d_specifics_core.h"

#include <cstring>
#include <unordered_map>

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include "ScriptingCore.h"
#include "cocos2d_specifics.h"
#include "cocos2d_specifics_extras.h"
#include "js_bindings_config.h"
#include "js_manual_conversions.h"
#include "jsb_glue.h"
#include "js_update_batch.h"
#include "base/CCConsole.h"
#include "base/CCEventKeyboard.h"

using namespace cocos2d;

// ---------------------------------------------------------------------------
// Registration helpers

JS::Value evaluate_js_expression(JSContext* cx, JS::HandleObject scope, const char* text) {
    // The guard returns undefined when there is no context, no global object or no text; callers
    // cannot tell this apart from an expression that really evaluates to undefined.
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!cx || !sc->globalObject || !text) return JS::UndefinedValue();
    JS::RootedObject global(cx, sc->globalObject);
    // Compilation and evaluation both happen inside the global's realm, even when a separate scope
    // object is given below.
    JSAutoRealm realm(cx, global);
    JS::CompileOptions options(cx);
    // "(string)" is the file name that error reports and stack frames from this text carry; line
    // numbering starts at 1.
    options.setFileAndLine("(string)", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    // The source only borrows `text`, which is fine because it is used before this function
    // returns. An init failure is cleared, so the caller just gets undefined.
    if (!source.init(cx, text, strlen(text), JS::SourceOwnership::Borrowed)) {
        JS_ClearPendingException(cx);
        return JS::UndefinedValue();
    }
    JS::RootedValue result(cx);
    bool ok;
    // A null scope, or the global itself, takes the plain global evaluation; any other object is
    // put in front of the global on the lookup chain.
    if (!scope || scope == global) {
        ok = JS::Evaluate(cx, options, source, &result);
    } else {
        // A scope of its own: its properties come before the global's.
        JS::RootedString str(cx, JS_NewStringCopyUTF8Z(cx, JS::ConstUTF8CharsZ(text, strlen(text))));
        // The scope-chain overload of JS::Evaluate used here takes char16_t source, so the UTF-8
        // text is widened by making a JS string and copying its UTF-16 units out. If the string
        // could not be made, the buffer is empty and the `str &&` check below stops the chain.
        std::u16string chars(str ? JS_GetStringLength(str) : 0, u'\0');
        JS::SourceText<char16_t> wide;
        JS::RootedObjectVector chain(cx);
        // Each step runs only if the one before it succeeded. The chain holds just the one scope
        // object, so a name is looked up on `scope` before the global; for example "x" with scope
        // {x: 1} yields 1 even if the global has its own x.
        ok = str && JS_CopyStringChars(cx, mozilla::Range<char16_t>(chars.data(), chars.size()), str) &&
             wide.init(cx, chars.data(), chars.size(), JS::SourceOwnership::Borrowed) && chain.append(scope) &&
             JS::Evaluate(cx, chain, options, wide, &result);
    }
    // Script errors are cleared rather than propagated, so a throwing expression also yields
    // undefined.
    if (!ok) {
        JS_ClearPendingException(cx);
        return JS::UndefinedValue();
    }
    return result;
}

// Returns parent[name] as an object when it is already defined, otherwise creates a plain object
// and stores it there. A getter that throws is treated as an absent property, and a new object
// replaces it.
void get_or_create_namespace(JSContext* cx, JS::HandleObject parent, const std::string& name,
                             JS::MutableHandleObject out) {
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, parent, name.c_str(), &value)) {
        JS_ClearPendingException(cx);
        value.setUndefined();
    }
    // Any defined value takes this branch, null included. Null fails the conversion, so `out` ends
    // up null with the exception cleared, and nothing new is created.
    if (!value.isUndefined()) {
        JS::RootedObject obj(cx);
        if (!JS_ValueToObject(cx, value, &obj)) JS_ClearPendingException(cx);
        out.set(obj);
        return;
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    // `out` is set before the null check, so on allocation failure the caller receives null.
    out.set(obj);
    if (!obj) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedValue objVal(cx, JS::ObjectValue(*obj));
    // If the store fails, `out` still holds the new object, but that object is not reachable from
    // `parent`.
    if (!JS_SetProperty(cx, parent, name.c_str(), objVal)) JS_ClearPendingException(cx);
}

// Slot 0 receives the callback and slot 1 the this value. An undefined argument leaves its slot as
// it was rather than clearing it, and a null object does nothing.
void store_callback_in_reserved_slots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue) {
    if (!obj) return;
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!callback.isUndefined()) sc->setReservedSlot(0, obj, callback);
    if (!thisValue.isUndefined()) sc->setReservedSlot(1, obj, thisValue);
}

// ---------------------------------------------------------------------------
// retain / release / garbageCollect

namespace {

// Maps each engine object to the number of script retain() calls not yet matched by release(). An
// entry is erased when its count reaches zero, so every entry present has a count of at least one.
std::unordered_map<Ref*, unsigned>& scriptRetains() {
    static auto* counts = new std::unordered_map<Ref*, unsigned>;  // never destroyed: objects die during exit too
    return *counts;
}

// The engine object paired with `this`, or null.
Ref* pairedThis(JSContext* cx, const JS::CallArgs& args) {
    // A failure here has its exception cleared, so retain and release can report their own
    // "Invalid Native Object." error instead.
    JSObject* self = jsb::this_object(cx, args);
    if (!self) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    JSProxyRecord* rec = find_proxy_by_js(self);
    // Yields null both when `this` has no proxy record and when the record's native pointer is
    // null.
    return rec && rec->native ? static_cast<Ref*>(rec->native) : nullptr;
}

// The references scripts took with retain() and never gave back go with the
// VM that took them (a restart would otherwise keep every such object for
// good). Each object holds at least its own count, so the order is free; the
// table is emptied first, as a destructor may run script-facing code.
void releaseScriptRetains() {
    // The releases run from this local copy. Any retain() that a destructor makes while the loop
    // runs lands in the now empty shared table and is not released by this pass.
    std::unordered_map<Ref*, unsigned> held;
    held.swap(scriptRetains());
    // An entry with count 3 gets three release() calls, giving back exactly the references the
    // table recorded.
    for (auto& entry : held)
        for (unsigned i = 0; i < entry.second; ++i) entry.first->release();
}

} // namespace

// Returns 0 for an object the table has never seen, including null.
unsigned jsb_script_retain_count(Ref* native) {
    auto it = scriptRetains().find(native);
    return it == scriptRetains().end() ? 0 : it->second;
}

// Only the bookkeeping moves: neither object's own reference count is touched. The count is added
// to whatever `to` already holds; for example, from=2 and to=1 leaves to=3 and erases from. A null
// argument, the same object on both sides, or an untracked `from` is a no-op.
void jsb_move_script_retains(Ref* from, Ref* to) {
    if (!from || !to || from == to) return;
    auto it = scriptRetains().find(from);
    if (it == scriptRetains().end()) return;
    unsigned n = it->second;
    scriptRetains().erase(it);
    scriptRetains()[to] += n;
}

// Counts distinct objects with outstanding script retains, not the total number of retains,
// because zero-count entries never stay in the table.
size_t jsb_script_retained_objects() { return scriptRetains().size(); }

// script: () → undefined
bool js_cocos2dx_retain(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Ref* native = pairedThis(cx, args);
    if (!native) {
        JS_ReportErrorUTF8(cx, "Invalid Native Object.");
        return false;
    }
    // The engine reference and the table entry are taken together, so each script retain() can
    // later be matched by exactly one script release().
    native->retain();
    // operator[] inserts a zero count the first time it sees an object, then increments it.
    ++scriptRetains()[native];
    args.rval().setUndefined();
    return true;
}

// script: () → undefined
bool js_cocos2dx_release(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Ref* native = pairedThis(cx, args);
    if (!native) {
        JS_ReportErrorUTF8(cx, "Invalid Native Object.");
        return false;
    }
    // Only references a script took can be given back by a script.
    auto it = scriptRetains().find(native);
    // Because entries are erased at zero, a present entry has a positive count; the zero test is
    // only an extra guard. Releasing an object that scripts never retained is an error, not an
    // engine release.
    if (it == scriptRetains().end() || it->second == 0) {
        JS_ReportErrorUTF8(cx, "release: the object holds no reference taken by retain()");
        return false;
    }
    // The entry is updated or erased before release(), which may destroy the object and run code
    // that touches the table. Doing it first means `it` is not used after that call and no
    // destroyed pointer stays as a key.
    if (--it->second == 0) scriptRetains().erase(it);
    native->release();
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_forceGC(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Runs a full collection whatever arguments are passed; the function always returns undefined.
    JS_GC(cx, JS::GCReason::API);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// cc.EventKeyboard

namespace {
// An empty list that holds only its terminator, so the class spec supplies no prototype methods of
// its own.
const JSFunctionSpec kNoFunctions[] = {JS_FS_END};
}

void js_cocos2dx_EventKeyboard_register(JSContext* cx, JS::HandleObject ns) {
    JSBClassSpec spec;
    spec.scriptName = "EventKeyboard";
    // The typeid names are the keys that tie this class to its engine type and to its parent,
    // Event.
    spec.typeKey = typeid(EventKeyboard).name();
    spec.parentTypeKey = typeid(Event).name();
    spec.constructor = js_cocos2dx_EventKeyboard_constructor;
    spec.methods = kNoFunctions;
    spec.statics = nullptr;
    spec.nsName = "cc";
    // A failed registration is logged and its exception cleared, so the rest of the core
    // registration still runs.
    if (!jsb_register_class(cx, ns, spec)) {
        cocos2d::log("register_core_manual_bindings: missing cc.EventKeyboard");
        JS_ClearPendingException(cx);
    }
}

// Every argument is forwarded to the script-level global function parseKeyCode, whose result is
// converted to an int32 key code. The second argument's truthiness gives `pressed`, so new
// cc.EventKeyboard(k, 1) calls parseKeyCode(k, 1) and builds a pressed event.
bool js_cocos2dx_EventKeyboard_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptingCore* sc = ScriptingCore::getInstance();
    JS::RootedValue global(cx, JS::ObjectOrNullValue(sc->globalObject));
    JS::RootedValue keyVal(cx);
    JS::RootedValueVector argv(cx);
    // One slot per argument; if the resize fails, `ok` is false and parseKeyCode is not called.
    bool ok = argv.resize(argc);
    for (unsigned i = 0; ok && i < argc; ++i) argv[i].set(args[i]);
    if (ok && global.isObject()) sc->callFunctionByName(global, "parseKeyCode", JS::HandleValueArray(argv), &keyVal);
    int32_t keyCode = 0;
    // If parseKeyCode was not called, keyVal is still undefined when it is converted here.
    ok = ok && jsval_to_int32(cx, keyVal, &keyCode);
    // args.get(1) is undefined when fewer than two arguments were passed, so `pressed` defaults to
    // false.
    bool pressed = JS::ToBoolean(args.get(1));
    JSB_PRECONDITION2(ok, cx, false, "js_cocos2dx_EventKeyboard_constructor : Error processing arguments");

    EventKeyboard* native = new (std::nothrow) EventKeyboard(keyCode, pressed);
    if (!native) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The creation reference goes to the autorelease pool. If a later step fails, the object is
    // left to the pool rather than deleted here.
    native->autorelease();
    JSTypeRecord* record = type_record_of<EventKeyboard>();
    if (!record) {
        JS_ReportErrorUTF8(cx, "cc.EventKeyboard is not registered");
        return false;
    }
    // The proxy record pairs the new native with a script object of the registered EventKeyboard
    // class; its jsObject becomes the constructor's result.
    JSProxyRecord* rec = jsb::make_script_object(cx, record, jsb::native_key(native), "cocos2d::EventKeyboard");
    if (!rec) {
        // If the failure left no exception pending, out-of-memory is reported, so the false return
        // always carries an error.
        if (!JS_IsExceptionPending(cx)) JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().setObject(*rec->jsObject);
    return true;
}

// ---------------------------------------------------------------------------
// register_core_manual_bindings

namespace {

// kOnPrototype makes functions enumerable and not deletable. kOnConstructor makes them read-only
// and not deletable, but not enumerable. kPermanentOnly makes them neither enumerable nor
// read-only.
const unsigned kOnPrototype = JSPROP_ENUMERATE | JSPROP_PERMANENT;   // 5
const unsigned kOnConstructor = JSPROP_READONLY | JSPROP_PERMANENT;  // 6
const unsigned kPermanentOnly = JSPROP_PERMANENT;                    // 4

// nargs becomes the defined function's length property.
struct Fn {
    const char* name;
    JSNative native;
    unsigned nargs;
};

// A null target is logged once and nothing is defined. Each failed definition is logged with its
// name and its exception cleared, and the loop goes on to the rest.
void defineAll(JSContext* cx, JS::HandleObject target, const char* what, std::initializer_list<Fn> fns,
               unsigned attrs) {
    if (!target) {
        cocos2d::log("register_core_manual_bindings: missing %s", what);
        return;
    }
    for (const Fn& f : fns) {
        if (!JS_DefineFunction(cx, target, f.name, f.native, f.nargs, attrs)) {
            cocos2d::log("register_core_manual_bindings: missing %s.%s", what, f.name);
            JS_ClearPendingException(cx);
        }
    }
}

// The raw prototype pointer is rooted before use; a null prototype ends in defineAll's "missing"
// log.
void onPrototype(JSContext* cx, JSObject* proto, const char* what, std::initializer_list<Fn> fns,
                 unsigned attrs = kOnPrototype) {
    JS::RootedObject target(cx, proto);
    defineAll(cx, target, what, fns, attrs);
}

// A constructor object fetched by script text right before its definitions.
void onConstructor(JSContext* cx, JS::HandleObject global, const char* scriptName, std::initializer_list<Fn> fns) {
    // For scriptName "Menu" this evaluates "(function () { return cc.Menu; })()" in the global
    // scope. If cc or cc.Menu is absent, the result is not an object, and the target is null,
    // which is logged as "missing cc.Menu".
    std::string text = std::string("(function () { return cc.") + scriptName + "; })()";
    JS::RootedValue v(cx, evaluate_js_expression(cx, global, text.c_str()));
    JS::RootedObject target(cx, v.isObject() ? &v.toObject() : nullptr);
    std::string what = std::string("cc.") + scriptName;
    defineAll(cx, target, what.c_str(), fns, kOnConstructor);
}

} // namespace

void register_core_manual_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ccObj(cx);
    // An existing cc object is reused; otherwise a fresh plain object becomes global.cc.
    get_or_create_namespace(cx, global, "cc", &ccObj);

    // Script values the core natives keep go before the VM goes.
    ScriptingCore::getInstance()->addTeardownHook("core manual bindings", [] {
        // Touch delegates are unregistered first; after releaseScriptRetains the table is empty,
        // so jsb_script_retain_count returns 0 for every object.
        JSTouchDelegate::unregisterAll();
        releaseScriptRetains();
    });
    jsb_register_update_batch(cx, global);

    // 1-2
    onPrototype(cx, js_cocos2dx_Label_proto, "cc.Label.prototype",
                {{"createWithTTF", js_cocos2dx_Label_createWithTTF, 4},
                 {"setTTFConfig", js_cocos2dx_Label_setTTFConfig, 1}});
    onPrototype(cx, js_cocos2dx_NodeGrid_proto, "cc.NodeGrid.prototype",
                {{"setGrid", js_cocos2dx_NodeGrid_setGrid, 1}});
    // 3-7
    const std::initializer_list<Fn> retainRelease = {{"retain", js_cocos2dx_retain, 0},
                                                     {"release", js_cocos2dx_release, 0}};
    // The same retain/release pair is reused for Node, EventListener, Touch, GLProgram, Action,
    // Animation and SpriteFrame, each on its own prototype.
    onPrototype(cx, js_cocos2dx_Node_proto, "cc.Node.prototype", retainRelease);
    onPrototype(cx, js_cocos2dx_EventListener_proto, "cc.EventListener.prototype", retainRelease);
    onPrototype(cx, js_cocos2dx_Touch_proto, "cc.Touch.prototype", retainRelease);
    onPrototype(cx, js_cocos2dx_EventTouch_proto, "cc.EventTouch.prototype",
                {{"getTouches", js_cocos2dx_EventTouch_getTouches, 0},
                 {"setTouches", js_cocos2dx_EventTouch_setTouches, 0}});
    onPrototype(cx, js_cocos2dx_GLProgram_proto, "cc.GLProgram.prototype", retainRelease);
    // 8-11
    onPrototype(cx, js_cocos2dx_Node_proto, "cc.Node.prototype",
                {{"onEnter", js_cocos2dx_CCNode_onEnter, 0},
                 {"onExit", js_cocos2dx_CCNode_onExit, 0},
                 {"onEnterTransitionDidFinish", js_cocos2dx_CCNode_onEnterTransitionDidFinish, 0},
                 {"onExitTransitionDidStart", js_cocos2dx_CCNode_onExitTransitionDidStart, 0},
                 {"init", js_cocos2dx_CCNode_init, 0}});
    // These scheduling functions join the cc.Node.prototype functions defined just above; separate
    // calls to defineAll only group the log messages.
    onPrototype(cx, js_cocos2dx_Node_proto, "cc.Node.prototype",
                {{"schedule", js_CCNode_schedule, 1},
                 {"scheduleOnce", js_CCNode_scheduleOnce, 1},
                 {"scheduleUpdateWithPriority", js_cocos2dx_CCNode_scheduleUpdateWithPriority, 1},
                 {"unscheduleUpdate", js_cocos2dx_CCNode_unscheduleUpdate, 0},
                 {"scheduleUpdate", js_cocos2dx_CCNode_scheduleUpdate, 0},
                 {"unschedule", js_CCNode_unschedule, 1},
                 {"unscheduleAllCallbacks", js_cocos2dx_CCNode_unscheduleAllCallbacks, 0}});
    onPrototype(cx, js_cocos2dx_Node_proto, "cc.Node.prototype",
                {{"setPosition", js_cocos2dx_CCNode_setPosition, 1},
                 {"setContentSize", js_cocos2dx_CCNode_setContentSize, 1},
                 {"setAnchorPoint", js_cocos2dx_CCNode_setAnchorPoint, 1},
                 {"setColor", js_cocos2dx_CCNode_setColor, 1}});
    onPrototype(cx, js_cocos2dx_Node_proto, "cc.Node.prototype",
                {{"pause", js_cocos2dx_CCNode_pause, 0}, {"resume", js_cocos2dx_CCNode_resume, 0}});
    // 12-21
    onPrototype(cx, js_cocos2dx_Component_proto, "cc.Component.prototype",
                {{"onEnter", js_cocos2dx_CCComponent_onEnter, 0}, {"onExit", js_cocos2dx_CCComponent_onExit, 0}});
    onPrototype(cx, js_cocos2dx_GLProgram_proto, "cc.GLProgram.prototype",
                {{"setUniformLocationF32", js_cocos2dx_CCGLProgram_setUniformLocationWith4f, 1},
                 {"getProgram", js_cocos2dx_CCGLProgram_getProgram, 1}});
    onPrototype(cx, js_cocos2dx_Scheduler_proto, "cc.Scheduler.prototype",
                {{"resumeTarget", js_cocos2dx_CCScheduler_resumeTarget, 1},
                 {"pauseTarget", js_cocos2dx_CCScheduler_pauseTarget, 1},
                 {"scheduleUpdateForTarget", js_CCScheduler_scheduleUpdateForTarget, 1},
                 {"unscheduleUpdateForTarget", js_CCScheduler_unscheduleUpdateForTarget, 1},
                 {"scheduleCallbackForTarget", js_CCScheduler_schedule, 1},
                 {"unscheduleCallbackForTarget", js_CCScheduler_unscheduleCallbackForTarget, 1},
                 {"unscheduleAllCallbacksForTarget", js_cocos2dx_CCScheduler_unscheduleAllCallbacksForTarget, 1},
                 {"unscheduleAllCallbacks", js_cocos2dx_CCScheduler_unscheduleAll, 1},
                 {"unscheduleAllCallbacksWithMinPriority",
                  js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority, 1},
                 {"isTargetPaused", js_cocos2dx_CCScheduler_isTargetPaused, 1}});
    onPrototype(cx, js_cocos2dx_TMXLayer_proto, "cc.TMXLayer.prototype",
                {{"getTileFlagsAt", js_cocos2dx_CCTMXLayer_getTileFlagsAt, 2}});
    onPrototype(cx, js_cocos2dx_DrawNode_proto, "cc.DrawNode.prototype",
                {{"drawPoly", js_cocos2dx_CCDrawNode_drawPolygon, 4}});
    onPrototype(cx, js_cocos2dx_Texture2D_proto, "cc.Texture2D.prototype",
                {{"setTexParameters", js_cocos2dx_CCTexture2D_setTexParameters, 4}});
    onPrototype(cx, js_cocos2dx_Menu_proto, "cc.Menu.prototype",
                {{"alignItemsInRows", js_cocos2dx_CCMenu_alignItemsInRows, 1},
                 {"alignItemsInColumns", js_cocos2dx_CCMenu_alignItemsInColumns, 1}});
    onPrototype(cx, js_cocos2dx_Layer_proto, "cc.Layer.prototype", {{"init", js_cocos2dx_CCLayer_init, 0}});
    // Unlike the other prototype functions, these four are neither enumerable nor read-only.
    onPrototype(cx, js_cocos2dx_FileUtils_proto, "cc.FileUtils.prototype",
                {{"setSearchResolutionsOrder", js_cocos2dx_CCFileUtils_setSearchResolutionsOrder, 1},
                 {"setSearchPaths", js_cocos2dx_CCFileUtils_setSearchPaths, 1},
                 {"getSearchPaths", js_cocos2dx_CCFileUtils_getSearchPaths, 0},
                 {"getSearchResolutionsOrder", js_cocos2dx_CCFileUtils_getSearchResolutionsOrder, 0}},
                kPermanentOnly);
    // This second call uses the default kOnPrototype attributes, so these two are enumerable,
    // unlike the four above.
    onPrototype(cx, js_cocos2dx_FileUtils_proto, "cc.FileUtils.prototype",
                {{"createDictionaryWithContentsOfFile", js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile, 1},
                 {"getDataFromFile", js_cocos2dx_CCFileUtils_getDataFromFile, 1}});
    // 22-26
    onConstructor(cx, global, "EventListenerTouchOneByOne",
                  {{"create", js_cocos2dx_EventListenerTouchOneByOne_create, 0}});
    // Statics go on constructor objects fetched by script text, so each class must already be
    // reachable as cc.<name>. Each is defined read-only and permanent.
    onConstructor(cx, global, "EventListenerTouchAllAtOnce",
                  {{"create", js_cocos2dx_EventListenerTouchAllAtOnce_create, 0}});
    onConstructor(cx, global, "EventListenerMouse", {{"create", js_cocos2dx_EventListenerMouse_create, 0}});
    onConstructor(cx, global, "EventListenerKeyboard", {{"create", js_cocos2dx_EventListenerKeyboard_create, 0}});
    onConstructor(cx, global, "EventListenerFocus", {{"create", js_cocos2dx_EventListenerFocus_create, 0}});
    // 27-37
    onConstructor(cx, global, "BezierBy", {{"create", js_BezierActions_create<BezierBy>, 2}});
    // "create" goes on the constructor and initWithDuration on the prototype; the template
    // argument selects the engine action class.
    onPrototype(cx, js_cocos2dx_BezierBy_proto, "cc.BezierBy.prototype",
                {{"initWithDuration", js_BezierActions_initWithDuration<BezierBy>, 2}});
    onConstructor(cx, global, "BezierTo", {{"create", js_BezierActions_create<BezierTo>, 2}});
    onPrototype(cx, js_cocos2dx_BezierTo_proto, "cc.BezierTo.prototype",
                {{"initWithDuration", js_BezierActions_initWithDuration<BezierTo>, 2}});
    // Both spline constructors share one template; only CardinalSplineTo also gets a prototype
    // initWithDuration.
    onConstructor(cx, global, "CardinalSplineBy", {{"create", js_CardinalSplineActions_create<CardinalSplineBy>, 2}});
    onConstructor(cx, global, "CardinalSplineTo", {{"create", js_CardinalSplineActions_create<CardinalSplineTo>, 2}});
    onPrototype(cx, js_cocos2dx_CardinalSplineTo_proto, "cc.CardinalSplineTo.prototype",
                {{"initWithDuration", js_cocos2dx_CardinalSplineTo_initWithDuration, 3}});
    onConstructor(cx, global, "CatmullRomBy", {{"create", js_CatmullRomActions_create<CatmullRomBy>, 2}});
    onPrototype(cx, js_cocos2dx_CatmullRomBy_proto, "cc.CatmullRomBy.prototype",
                {{"initWithDuration", js_CatmullRomActions_initWithDuration<CatmullRomBy>, 2}});
    onConstructor(cx, global, "CatmullRomTo", {{"create", js_CatmullRomActions_create<CatmullRomTo>, 2}});
    onPrototype(cx, js_cocos2dx_CatmullRomTo_proto, "cc.CatmullRomTo.prototype",
                {{"initWithDuration", js_CatmullRomActions_initWithDuration<CatmullRomTo>, 2}});
    // 38-46
    onPrototype(cx, js_cocos2dx_Sprite_proto, "cc.Sprite.prototype",
                {{"textureLoaded", js_cocos2dx_Sprite_textureLoaded, 0}});
    onPrototype(cx, js_cocos2dx_SpriteBatchNode_proto, "cc.SpriteBatchNode.prototype",
                {{"getDescendants", js_cocos2dx_SpriteBatchNode_getDescendants, 0}});
    onPrototype(cx, js_cocos2dx_Action_proto, "cc.Action.prototype", retainRelease);
    onPrototype(cx, js_cocos2dx_Animation_proto, "cc.Animation.prototype", retainRelease);
    onPrototype(cx, js_cocos2dx_SpriteFrame_proto, "cc.SpriteFrame.prototype", retainRelease);
    onPrototype(cx, js_cocos2dx_MenuItem_proto, "cc.MenuItem.prototype",
                {{"setCallback", js_cocos2dx_CCMenuItem_setCallback, 2}});
    onPrototype(cx, js_cocos2dx_TMXLayer_proto, "cc.TMXLayer.prototype",
                {{"getTiles", js_cocos2dx_CCTMXLayer_getTiles, 0}});
    // The names are defined exactly as written, "_speed" included.
    onPrototype(cx, js_cocos2dx_ActionInterval_proto, "cc.ActionInterval.prototype",
                {{"repeat", js_cocos2dx_ActionInterval_repeat, 1},
                 {"repeatForever", js_cocos2dx_ActionInterval_repeatForever, 0},
                 {"_speed", js_cocos2dx_ActionInterval_speed, 1},
                 {"easing", js_cocos2dx_ActionInterval_easing, 0}});
    onPrototype(cx, js_cocos2dx_RenderTexture_proto, "cc.RenderTexture.prototype",
                {{"saveToFile", js_cocos2dx_RenderTexture_saveToFile, 4}});
    // 47-57
    onConstructor(cx, global, "Menu", {{"_create", js_cocos2dx_CCMenu_create, 0}});
    // Menu and MenuItemToggle receive their native under "_create", not "create".
    onConstructor(cx, global, "MenuItem", {{"create", js_cocos2dx_CCMenuItem_create, 1}});
    onConstructor(cx, global, "MenuItemSprite", {{"create", js_cocos2dx_CCMenuItemSprite_create, 1}});
    onConstructor(cx, global, "MenuItemLabel", {{"create", js_cocos2dx_CCMenuItemLabel_create, 1}});
    onConstructor(cx, global, "MenuItemAtlasFont", {{"create", js_cocos2dx_CCMenuItemAtlasFont_create, 1}});
    onConstructor(cx, global, "MenuItemFont", {{"create", js_cocos2dx_CCMenuItemFont_create, 1}});
    onConstructor(cx, global, "MenuItemToggle", {{"_create", js_cocos2dx_CCMenuItemToggle_create, 1}});
    onConstructor(cx, global, "Sequence", {{"create", js_cocos2dx_CCSequence_create, 0}});
    onConstructor(cx, global, "Spawn", {{"create", js_cocos2dx_CCSpawn_create, 0}});
    onPrototype(cx, js_cocos2dx_Scene_proto, "cc.Scene.prototype", {{"init", js_cocos2dx_CCScene_init, 0}});
    onConstructor(cx, global, "LayerMultiplex", {{"create", js_cocos2dx_CCLayerMultiplex_create, 0}});
    // 58
    {
        // The cc object from above is used directly rather than re-fetched by script, and the
        // functions are defined read-only and permanent on it.
        JS::RootedObject target(cx, ccObj);
        defineAll(cx, target, "cc",
                  {{"registerTargetedDelegate", js_cocos2dx_registerTargetedDelegate, 1},
                   {"registerStandardDelegate", js_cocos2dx_registerStandardDelegate, 1},
                   {"unregisterTouchDelegate", js_cocos2dx_unregisterTouchDelegate, 1}},
                  kOnConstructor);
    }
    // 59-61
    onConstructor(cx, global, "CallFunc", {{"create", js_cocos2dx_CallFunc_create, 1}});
    onPrototype(cx, js_cocos2dx_CallFuncN_proto, "cc.CallFunc.prototype",
                {{"initWithFunction", js_cocos2dx_CallFunc_initWithFunction, 1}});
    onConstructor(cx, global, "GLProgram",
                  {{"create", js_cocos2dx_CCGLProgram_create, 1},
                   {"createWithString", js_cocos2dx_CCGLProgram_createWithString, 1}});
    // 62
    {
        // The function text is not strict, so calling it without a receiver yields the global
        // object. That makes garbageCollect a read-only global function; its declared length is 1
        // even though forceGC ignores its arguments.
        JS::RootedValue v(cx, evaluate_js_expression(cx, global, "(function () { return this; })()"));
        JS::RootedObject target(cx, v.isObject() ? &v.toObject() : nullptr);
        defineAll(cx, target, "the global object", {{"garbageCollect", js_cocos2dx_forceGC, 1}}, kOnConstructor);
    }
    // 63-64
    {
        JS::RootedObject target(cx, ccObj);
        // The point helpers are defined directly on cc; their declared lengths vary from 0 to 2,
        // as listed, regardless of how many arguments each native reads.
        defineAll(cx, target, "cc", {{"glEnableVertexAttribs", js_cocos2dx_ccGLEnableVertexAttribs, 1}},
                  kOnConstructor);
        defineAll(cx, target, "cc",
                  {{"pAdd", js_cocos2dx_ccpAdd, 1},
                   {"pDistanceSQ", js_cocos2dx_ccpDistanceSQ, 1},
                   {"pDistance", js_cocos2dx_ccpDistance, 1},
                   {"pSub", js_cocos2dx_ccpSub, 0},
                   {"pNeg", js_cocos2dx_ccpNeg, 0},
                   {"pMult", js_cocos2dx_ccpMult, 0},
                   {"pMidpoint", js_cocos2dx_ccpMidpoint, 0},
                   {"pDot", js_cocos2dx_ccpDot, 0},
                   {"pCross", js_cocos2dx_ccpCross, 0},
                   {"pPerp", js_cocos2dx_ccpPerp, 0},
                   {"pRPerp", js_cocos2dx_ccpRPerp, 0},
                   {"pProject", js_cocos2dx_ccpProject, 0},
                   {"pRotate", js_cocos2dx_ccpRotate, 0},
                   {"pNormalize", js_cocos2dx_ccpNormalize, 0},
                   {"pClamp", js_cocos2dx_ccpClamp, 2},
                   {"pLengthSQ", js_cocos2dx_ccpLengthSQ, 1},
                   {"pLength", js_cocos2dx_ccpLength, 1}},
                  kOnConstructor);
    }

    // EventKeyboard is registered into the same cc object that the other functions above were
    // defined on.
    js_cocos2dx_EventKeyboard_register(cx, ccObj);

    JS::RootedObject console(cx);
    // An existing console object is reused, otherwise one is created; log is then defined on it
    // read-only and permanent.
    get_or_create_namespace(cx, global, "console", &console);
    defineAll(cx, console, "console", {{"log", js_console_log, 1}}, kOnConstructor);
}
