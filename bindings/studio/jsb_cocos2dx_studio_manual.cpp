// The hand-written studio module (see the header): natives and accessor
// properties on the prototypes the generated studio module left, built on
// the toolkit's call and conversion parts and RapidJSON.
// Depends on the script host (host/) and the engine only; registered after
// js_cocos2dx_studio_registerAll and after the core module, whose node,
// action and component classes the studio classes extend (found through the
// type registry).
#include "jsb_cocos2dx_studio_manual.h"

#include <cmath>
#include <memory>

#include <rapidjson/document.h>

#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "js_manual_conversions.h"
#include "js_roots.h"
#include "studio/CocoStudio.h"
#include "js_watchdog.h"

using namespace cocos2d;
using namespace cocostudio;

// ---------------------------------------------------------------------------
// JSArmatureWrapper

JSArmatureWrapper::~JSArmatureWrapper() {
    // The root is removed only when setCallbackThis added it, which _needUnroot records, and only
    // while the wrapper is still current. This way the destructor never unroots a value it did not
    // root.
    if (_needUnroot && isCurrent()) js_remove_value_root(ScriptingCore::getInstance()->context, &_jsThisObj);
}

// Stores the target through the base class, then roots it, because the engine may keep the wrapper
// long after the script call that set it returns.
void JSArmatureWrapper::setCallbackThis(JS::HandleValue thisValue) {
    JSCallbackWrapper::setCallbackThis(thisValue);
    // A wrapper that is not current takes the target but never roots it.
    if (!isCurrent()) return;
    // A paired object stays alive through its pair's root.
    if (thisValue.isObject() && find_proxy_by_js(&thisValue.toObject())) return;
    // A non-object target needs no root. If a root is already held, it is not added twice, so
    // repeated calls keep a single root.
    if (!thisValue.isObject() || _needUnroot) return;
    // _needUnroot becomes whatever js_add_value_root returned. If rooting failed, the destructor
    // therefore does not try to remove the root.
    _needUnroot = js_add_value_root(ScriptingCore::getInstance()->context, &_jsThisObj);
}

// Shared by the event handlers. It calls the stored function with the stored target as `this` and
// reports any script error itself, because the caller is an engine event with no script frame to
// return false to.
void JSArmatureWrapper::call(JS::HandleValueArray argv) {
    // The context comes from the ScriptingCore singleton rather than from an argument, since
    // engine callbacks carry none.
    JSContext* cx = ScriptingCore::getInstance()->context;
    JS::RootedValue fval(cx, getCallbackFunction());
    JS::RootedValue thisValue(cx, getCallbackThis());
    // A target that is not an object, such as undefined or a number, becomes a null `this` object.
    JS::RootedObject thisObj(cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
    // A wrapper whose function was never set, or is undefined, does nothing.
    if (fval.isUndefined()) return;
    JS::RootedValue rval(cx);
    // A throw inside the callback is reported through callback_report and does not escape into the
    // engine.
    if (!jsb::call_script(cx, thisObj, fval, argv, &rval)) jsb::callback_report(cx);
}

// Turns an armature movement event into the script call (armature or null, type as an integer,
// movement ID as a string).
void JSArmatureWrapper::onMovementEvent(Armature* armature, int movementType, const std::string& movementID) {
    if (!isCurrent()) return;
    JSContext* cx = ScriptingCore::getInstance()->context;
    if (!cx) return;
    // The function may clear or replace this wrapper from inside its call.
    retain();
    {
        // Enters the host global's realm so the values built below and the call itself belong to
        // it.
        JSAutoRealm realm(cx, jsb::host_global());
        JS::RootedValueArray<3> argv(cx);
        // A null armature is passed to script as null rather than failing. For example,
        // onMovementEvent(nullptr, 1, "walk") calls back with (null, 1, "walk").
        bool ok = armature ? native_to_jsval<Armature>(cx, armature, argv[0]) : (argv[0].setNull(), true);
        argv[1].setInt32(movementType);
        // The comma expression stores the converted ID and then counts the conversion as good only
        // if no exception is pending. If the armature conversion already failed, the whole step is
        // skipped.
        ok = ok && (argv[2].set(string_to_jsval(cx, movementID)), !JS_IsExceptionPending(cx));
        // If any argument failed to convert, the callback is not called and the pending error is
        // reported instead.
        if (ok)
            call(argv);
        else
            jsb::callback_report(cx);
    }
    // Released only after the scope has closed the realm and the rooted arguments, because this
    // release may drop the last reference if the script replaced the callback.
    release();
}

// Same pattern as onMovementEvent, with the script arguments (bone or null, event name, origin
// frame index, current frame index).
void JSArmatureWrapper::onFrameEvent(Bone* bone, const std::string& event, int originFrameIndex, int currentFrameIndex) {
    if (!isCurrent()) return;
    JSContext* cx = ScriptingCore::getInstance()->context;
    if (!cx) return;
    // Held across the call for the same reason as in onMovementEvent: the callback may replace or
    // clear this wrapper.
    retain();
    {
        JSAutoRealm realm(cx, jsb::host_global());
        JS::RootedValueArray<4> argv(cx);
        bool ok = bone ? native_to_jsval<Bone>(cx, bone, argv[0]) : (argv[0].setNull(), true);
        // The string conversion is judged by the pending-exception test, as the movement ID is.
        ok = ok && (argv[1].set(string_to_jsval(cx, event)), !JS_IsExceptionPending(cx));
        argv[2].setInt32(originFrameIndex);
        argv[3].setInt32(currentFrameIndex);
        if (ok)
            call(argv);
        else
            jsb::callback_report(cx);
    }
    release();
}

// Forwards a load progress value as a single number. Nothing here can fail to convert, so there is
// no argument check.
void JSArmatureWrapper::onAsyncLoadProgress(float percent) {
    if (!isCurrent()) return;
    JSContext* cx = ScriptingCore::getInstance()->context;
    if (!cx) return;
    retain();
    {
        JSAutoRealm realm(cx, jsb::host_global());
        JS::RootedValueArray<1> argv(cx);
        // The float is widened to a double. For example, 0.5f reaches script as 0.5.
        argv[0].setDouble(double(percent));
        call(argv);
    }
    release();
}

// ---------------------------------------------------------------------------
// Armature callbacks

namespace {

// A `this` with no native object gets the bare message; one whose native is
// of another class names the native, as the generated natives do.
bool invalidThis(JSContext* cx, const jsb::Site& site, jsb::Native found) {
    // WrongClass gives the receiver message naming the native. Any other non-Ok result gives the
    // bare invalid-argument message.
    return found == jsb::Native::WrongClass ? jsb::invalid_receiver(cx, site) : jsb::invalid_argument(cx, site);
}

// The message matches the one the argument-count checks share, and false signals the pending
// error.
bool invalidArgumentCount(JSContext* cx) {
    JS_ReportErrorUTF8(cx, "Invalid number of arguments");
    return false;
}

// The engine callback's share of a wrapper: one reference for as long as a
// copy of the callback exists.
std::shared_ptr<JSArmatureWrapper> holdWrapper(JSArmatureWrapper* wrapper) {
    // The added reference belongs to the callback. The deleter gives it back once the last copy of
    // the std::function holding `held` is destroyed, that is, when the callback is replaced or
    // cleared.
    wrapper->retain();
    // Every copy of the lambda shares this one reference, so copying the engine callback never
    // changes the wrapper's count.
    return std::shared_ptr<JSArmatureWrapper>(wrapper, [](JSArmatureWrapper* w) { w->release(); });
}

// (function[, target]) or (null, ...): a new wrapper, or none.
template <class Install>
bool setArmatureCallback(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site, Install install) {
    // The receiver is checked first, then the argument count, then null, then callability. Nothing
    // is installed unless every step before `install` passes.
    jsb::Call c(cx, argc, vp, site);
    ArmatureAnimation* animation = nullptr;
    const jsb::Native found = c.self<ArmatureAnimation>(&animation);
    if (found != jsb::Native::Ok) return invalidThis(cx, site, found);
    // With no arguments, c.args[0] is never read.
    if (argc == 0) return invalidArgumentCount(cx);
    // A null first argument clears the callback even when more arguments follow. For example,
    // (null, obj, 5) clears and returns undefined, because the count limit is checked only after
    // this.
    if (c.args[0].isNull()) {
        install(animation, nullptr);
        c.args.rval().setUndefined();
        return true;
    }
    // A third argument is refused before anything is made: the callback set
    // before stays in place.
    if (argc > 2) return invalidArgumentCount(cx);
    // An object that cannot be called, such as {}, fails before any wrapper exists.
    if (!c.args[0].isObject() || !JS::IsCallable(&c.args[0].toObject())) return jsb::error_processing(cx, site);
    // new gives one reference, and autorelease hands it to the pool. holdWrapper inside install
    // takes the reference that lasts. Traced: 1 after new, 2 after holdWrapper, 1 after the pool
    // drains, and 0 when the callback is later replaced.
    JSArmatureWrapper* wrapper = new JSArmatureWrapper();
    wrapper->autorelease();
    wrapper->setCallbackFunction(c.args[0]);
    // With one argument the target stays unset, and call passes a null `this`.
    if (argc == 2) wrapper->setCallbackThis(c.args[1]);
    install(animation, wrapper);
    c.args.rval().setUndefined();
    return true;
}

} // namespace

// script ccs.ArmatureAnimation#setMovementEventCallFunc: (callback: function (armature: ccs.Armature, type: enum MovementEventType, movementID: string) or null[, target: object]) → undefined
bool js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Names this native, file and line for the shared error helpers.
    static constexpr jsb::Site site{"js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc", __FILE__, __LINE__};
    // The installer gets a null wrapper only for the clearing form.
    return setArmatureCallback(cx, argc, vp, site, [](ArmatureAnimation* animation, JSArmatureWrapper* wrapper) {
        if (!wrapper) {
            animation->setMovementEventCallFunc(nullptr);
            return;
        }
        // Each new callback holds its own reference. The previous callback's std::function, once
        // replaced, releases the wrapper it held.
        auto held = holdWrapper(wrapper);
        animation->setMovementEventCallFunc(
            [held](Armature* armature, MovementEventType type, const std::string& id) {
                // The enum is converted to int because the script side receives the movement type
                // as a plain integer.
                held->onMovementEvent(armature, int(type), id);
            });
    });
}

// script ccs.ArmatureAnimation#setFrameEventCallFunc: (callback: function or null[, target: object]) → undefined
bool js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Names this native, file and line for the shared error helpers.
    static constexpr jsb::Site site{"js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc", __FILE__, __LINE__};
    // Same installation as for movement events, but for frame events.
    return setArmatureCallback(cx, argc, vp, site, [](ArmatureAnimation* animation, JSArmatureWrapper* wrapper) {
        if (!wrapper) {
            animation->setFrameEventCallFunc(nullptr);
            return;
        }
        auto held = holdWrapper(wrapper);
        // Captures only `held`, so the wrapper stays alive for as long as the animation keeps this
        // callback.
        animation->setFrameEventCallFunc([held](Bone* bone, const std::string& event, int origin, int current) {
            held->onFrameEvent(bone, event, origin, current);
        });
    });
}

// (path, function, target) or (image, sheet, path, function, target): the
// wrapper is the data manager's target, retained by it until its last
// progress call.
// script ccs.ArmatureDataManager#addArmatureFileInfoAsync: (configFilePath: string, callback: function (percent: number), target: object) → undefined | (imagePath: string, plistPath: string, configFilePath: string, callback: function (percent: number), target: object) → undefined
bool jsb_Animation_addArmatureFileInfoAsyncCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Names this native, file and line for the shared error helpers.
    static constexpr jsb::Site site{"jsb_Animation_addArmatureFileInfoAsyncCallFunc", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    ArmatureDataManager* manager = nullptr;
    const jsb::Native found = c.self<ArmatureDataManager>(&manager);
    if (found != jsb::Native::Ok) return invalidThis(cx, site, found);
    // Only the 3-argument form (one path) and the 5-argument form (three paths) exist.
    if (argc != 3 && argc != 5) return invalidArgumentCount(cx);
    std::string paths[3];
    // The last two arguments are always the function and the target. For example, argc 5 gives
    // count 3, paths image, plist and config in args[0..2], the function in args[3] and the target
    // in args[4].
    const unsigned count = argc - 2;
    for (unsigned i = 0; i < count; ++i)
        if (!jsval_to_string(cx, c.args[i], &paths[i])) return jsb::error_processing(cx, site);
    JS::HandleValue fn = c.args[count];
    // A non-callable function is refused before the wrapper is made or the manager is called.
    if (!fn.isObject() || !JS::IsCallable(&fn.toObject())) return jsb::error_processing(cx, site);
    JSArmatureWrapper* wrapper = new JSArmatureWrapper();
    wrapper->autorelease();
    wrapper->setCallbackFunction(fn);
    // The target is always passed. setCallbackThis roots it only if it is an object.
    wrapper->setCallbackThis(c.args[count + 1]);
    // The data manager takes a Ref member-function selector, so the wrapper's progress handler is
    // cast to that type.
    auto selector = static_cast<void (Ref::*)(float)>(&JSArmatureWrapper::onAsyncLoadProgress);
    if (count == 1)
        manager->addArmatureFileInfoAsync(paths[0], wrapper, selector);
    else
        manager->addArmatureFileInfoAsync(paths[0], paths[1], paths[2], wrapper, selector);
    c.args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Collider vertices and the action manager's JSON initialiser

// script ccs.ColliderBody#getCalculatedVertexList: () → array of point {x, y}
bool js_cocos2dx_studio_ColliderBody_getCalculatedVertexList(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Names this native, file and line for the shared error helpers.
    static constexpr jsb::Site site{"js_cocos2dx_studio_ColliderBody_getCalculatedVertexList", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    ColliderBody* body = nullptr;
    const jsb::Native found = c.self<ColliderBody>(&body);
    if (found != jsb::Native::Ok) return invalidThis(cx, site, found);
    // Any argument at all is refused.
    if (argc != 0) return jsb::wrong_count(cx, site, argc, 0);
    // The vertices are copied first, so the loop below reads a stable list even if the body is
    // changed.
    const std::vector<Vec2> points = body->getCalculatedVertexList();
    JS::RootedObject array(cx, JS::NewArrayObject(cx, points.size()));
    // Failure to allocate returns false without another report, leaving the engine's own error.
    if (!array) return false;
    for (uint32_t i = 0; i < points.size(); ++i) {
        JS::RootedObject point(cx, JS_NewPlainObject(cx));
        if (!point) return false;
        // Each vertex becomes a fresh plain {x, y} object with double coordinates, stored at the
        // same index. Any define failure stops the copy and returns false.
        if (!JS_DefineProperty(cx, point, "x", double(points[i].x), JSPROP_ENUMERATE) ||
            !JS_DefineProperty(cx, point, "y", double(points[i].y), JSPROP_ENUMERATE) ||
            !JS_DefineElement(cx, array, i, point, JSPROP_ENUMERATE))
            return false;
    }
    c.args.rval().setObject(*array);
    return true;
}

// (file name, JSON text, root object). Text that is not JSON is refused
// before the engine is called: the engine would read an empty description.
// script ccs.ActionManager#initWithDictionaryEx: (fileName: string, json: string, root: engine object) → undefined
bool js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Names this native, file and line for the shared error helpers.
    static constexpr jsb::Site site{"js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    ActionManagerEx* manager = nullptr;
    // Unlike the natives above, the receiver check here is left to c.receiver, which returns false
    // itself on a bad `this`.
    if (!c.receiver(&manager)) return false;
    if (argc != 3) return jsb::wrong_count(cx, site, argc, 3);
    std::string fileName, text;
    if (!jsval_to_string(cx, c.args[0], &fileName) || !jsval_to_string(cx, c.args[1], &text))
        return jsb::error_processing(cx, site);
    // The root must be an object that wraps a native Ref. A non-object is treated as an error
    // processing the arguments, and an object without such a native as an invalid argument.
    if (!c.args[2].isObject()) return jsb::error_processing(cx, site);
    Ref* root = nullptr;
    if (c.native<Ref>(&c.args[2].toObject(), &root) != jsb::Native::Ok) return jsb::invalid_argument(cx, site);
    rapidjson::Document doc;
    // Parses with an explicit length, so the whole string is read even if it holds a NUL
    // character.
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) return jsb::error_processing(cx, site);
    // The parsed document is passed directly, so the engine reads the script's JSON without
    // re-reading the file.
    manager->initWithDictionary(fileName.c_str(), doc, root);
    c.args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Data record accessors

namespace {

// Builds the message from the accessor kind, class and property. For example, ("get", "BaseData",
// "x") gives "js_get_BaseData_x : Invalid native object."
bool accessorInvalid(JSContext* cx, const char* kind, const char* cls, const char* prop) {
    JS_ReportErrorUTF8(cx, "js_%s_%s_%s : Invalid native object.", kind, cls, prop);
    return false;
}

template <class C>
C* accessorSelf(JSContext* cx, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    C* native = nullptr;
    if (jsb::native_of<C>(&args.thisv().toObject(), &native) != jsb::Native::Ok) return nullptr;
    return native;
}

// One getter and setter pair per data member, chosen by the member pointer. The class and property
// names are template arguments so they can appear in the error messages.
template <class C, class M, M C::*member, const char* cls, const char* prop>
struct Field {
    // Reads the member straight off the native record. The conversion is picked at compile time
    // from the member's type.
    static bool get(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* self = accessorSelf<C>(cx, args);
        if (!self) return accessorInvalid(cx, "get", cls, prop);
        const M& v = self->*member;
        // bool, int and float each have their own branch. Every other member type goes through
        // string_to_jsval, so only string members may use this Field.
        if constexpr (std::is_same<M, bool>::value) {
            args.rval().setBoolean(v);
        } else if constexpr (std::is_same<M, int>::value) {
            args.rval().setInt32(v);
        } else if constexpr (std::is_same<M, float>::value) {
            // setNumber stores a float that holds an exact integer as an int32 value. For example,
            // 2.0f reads back as 2.
            args.rval().setNumber(double(v));
        } else {
            JS::RootedValue out(cx, string_to_jsval(cx, v));
            // string_to_jsval returns null to signal failure, and false passes its error on.
            if (out.isNull()) return false;
            args.rval().set(out);
        }
        return true;
    }
    // Writes the member in place on the shared native record, so every script object wrapping that
    // record sees the change.
    static bool set(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        C* self = accessorSelf<C>(cx, args);
        if (!self) return accessorInvalid(cx, "set", cls, prop);
        // A missing argument reads as undefined.
        JS::HandleValue v = args.get(0);
        // Each member takes the value as the generated natives convert an
        // argument of its type.
        if constexpr (std::is_same<M, bool>::value) {
            // ToBoolean cannot fail. For example, "" stores false and "0" stores true.
            self->*member = JS::ToBoolean(v);
        } else if constexpr (std::is_same<M, int>::value) {
            int32_t i = 0;
            // A failed int conversion goes through setterFailed, which adds a message only if the
            // converter threw nothing.
            if (!jsval_to_int32(cx, v, &i)) return setterFailed(cx);
            self->*member = i;
        } else if constexpr (std::is_same<M, float>::value) {
            double d = 0;
            // Only a throwing conversion fails, such as one on a Symbol. "abc" converts to NaN and
            // is stored as a float NaN.
            if (!JS::ToNumber(cx, v, &d)) return false;
            self->*member = float(d);
        } else {
            std::string s;
            // A failed string conversion goes through setterFailed, as the int branch does.
            if (!jsval_to_string(cx, v, &s)) return setterFailed(cx);
            self->*member = s;
        }
        args.rval().setUndefined();
        return true;
    }
    // Keeps an exception that is already pending instead of covering it with the generic message.
    static bool setterFailed(JSContext* cx) {
        if (!JS_IsExceptionPending(cx))
            JS_ReportErrorUTF8(cx, "js_set_%s_%s : Error processing arguments.", cls, prop);
        return false;
    }
};

// Declares the property-name array and an alias for its Field. For example,
// LV_STUDIO_FIELD(BaseData, float, x) gives BaseData_x = Field<BaseData, float, &BaseData::x,
// kBaseData, kBaseData_x>.
#define LV_STUDIO_FIELD(Class, Type, prop)                                             \
    constexpr char k##Class##_##prop[] = #prop;                                        \
    using Class##_##prop = Field<Class, Type, &Class::prop, k##Class, k##Class##_##prop>;

// The class-name arrays must come before the macro uses, because each use refers to k##Class.
constexpr char kBaseData[] = "BaseData";
constexpr char kAnimationData[] = "AnimationData";
constexpr char kMovementData[] = "MovementData";
// Only the members listed here get generated accessors. The AnimationData lists and maps have
// hand-written accessors below.
LV_STUDIO_FIELD(BaseData, float, x)
LV_STUDIO_FIELD(BaseData, float, y)
LV_STUDIO_FIELD(BaseData, int, zOrder)
LV_STUDIO_FIELD(BaseData, float, skewX)
LV_STUDIO_FIELD(BaseData, float, skewY)
LV_STUDIO_FIELD(BaseData, float, scaleX)
LV_STUDIO_FIELD(BaseData, float, scaleY)
LV_STUDIO_FIELD(BaseData, float, tweenRotate)
LV_STUDIO_FIELD(BaseData, bool, isUseColorInfo)
LV_STUDIO_FIELD(BaseData, int, a)
LV_STUDIO_FIELD(BaseData, int, r)
LV_STUDIO_FIELD(BaseData, int, g)
LV_STUDIO_FIELD(BaseData, int, b)
LV_STUDIO_FIELD(AnimationData, std::string, name)
LV_STUDIO_FIELD(MovementData, std::string, name)
LV_STUDIO_FIELD(MovementData, int, duration)
LV_STUDIO_FIELD(MovementData, float, scale)
LV_STUDIO_FIELD(MovementData, int, durationTo)
LV_STUDIO_FIELD(MovementData, int, durationTween)
LV_STUDIO_FIELD(MovementData, bool, loop)
LV_STUDIO_FIELD(MovementData, int, tweenEasing)
#undef LV_STUDIO_FIELD

bool js_get_AnimationData_movementNames(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Returns the name list as a new script array, so changing that array does not change the
    // record.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AnimationData* self = accessorSelf<AnimationData>(cx, args);
    if (!self) return accessorInvalid(cx, "get", kAnimationData, "movementNames");
    // A null result from the list conversion means it failed.
    JS::RootedValue out(cx, string_list_to_jsval(cx, self->movementNames));
    if (out.isNull()) return false;
    args.rval().set(out);
    return true;
}

// Replaces the whole name list through setMovementNames rather than by assigning the member.
bool js_set_AnimationData_movementNames(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr jsb::Site site{"js_set_AnimationData_movementNames", __FILE__, __LINE__};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AnimationData* self = accessorSelf<AnimationData>(cx, args);
    if (!self) return accessorInvalid(cx, "set", kAnimationData, "movementNames");
    std::vector<std::string> names;
    // Any element that cannot become a string refuses the whole list and leaves the record
    // unchanged.
    if (!jsval_to_string_list(cx, args.get(0), &names))
        return jsb::error_exit(cx, site, "js_set_AnimationData_movementNames : Error processing arguments.");
    self->setMovementNames(names);
    args.rval().setUndefined();
    return true;
}

// Returns the movement map as a plain object keyed by movement name, with the movement records as
// values.
bool js_get_AnimationData_movementDataDic(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AnimationData* self = accessorSelf<AnimationData>(cx, args);
    if (!self) return accessorInvalid(cx, "get", kAnimationData, "movementDataDic");
    // A copy: making script objects may run script that edits the record.
    const cocos2d::Map<std::string, MovementData*> copy = self->movementDataDic;
    // A null result from the map conversion means it failed.
    JS::RootedValue out(cx, string_ref_map_to_jsval<MovementData>(cx, copy));
    if (out.isNull()) return false;
    args.rval().set(out);
    return true;
}

// A plain object of movement records replaces the movements; the record is
// changed only when every property converted.
bool js_set_AnimationData_movementDataDic(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Names this accessor, file and line for the shared error helpers.
    static constexpr jsb::Site site{"js_set_AnimationData_movementDataDic", __FILE__, __LINE__};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AnimationData* self = accessorSelf<AnimationData>(cx, args);
    if (!self) return accessorInvalid(cx, "set", kAnimationData, "movementDataDic");
    JS::HandleValue v = args.get(0);
    // The return value is set first, so the early return for null or undefined already yields
    // undefined.
    args.rval().setUndefined();
    // null or undefined leaves the existing movements as they are rather than clearing them.
    if (v.isNullOrUndefined()) return true;
    if (!v.isObject())
        return jsb::error_exit(cx, site, "js_set_AnimationData_movementDataDic: the js value is not an object.");
    // Reading properties can run script getters, so the record is kept alive until every exit
    // below releases it.
    self->retain();
    JS::RootedObject obj(cx, &v.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    // Lists the object's own enumerable property keys.
    bool ok = JS_Enumerate(cx, obj, &ids);
    cocos2d::Map<std::string, MovementData*> next;
    // The loop runs only while every step so far has succeeded, and stops at the first failed
    // read.
    for (size_t i = 0; ok && i < ids.length(); ++i) {
        JS::RootedValue key(cx), element(cx);
        std::string name;
        // Keys are turned into strings. For example, a numeric key 3 becomes "3".
        if (!JS_IdToValue(cx, ids[i], &key) || !jsval_to_string(cx, key, &name) ||
            !JS_GetPropertyById(cx, obj, ids[i], &element)) {
            ok = false;
            break;
        }
        // Only an object without a native is an invalid object; a value that
        // is no object, or a native of another class, is a wrong argument.
        MovementData* movement = nullptr;
        const jsb::Native found =
            element.isObject() ? jsb::native_of<MovementData>(&element.toObject(), &movement) : jsb::Native::WrongClass;
        if (found != jsb::Native::Ok) {
            // The early return must still give back the reference taken before the loop.
            self->release();
            return jsb::error_exit(cx, site,
                                   found == jsb::Native::Unpaired
                                       ? "js_set_AnimationData_movementDataDic : Invalid Native Object."
                                       : "js_set_AnimationData_movementDataDic : Error processing arguments.");
        }
        // The entries are collected into `next`, not the record's own map, so a failure part way
        // through leaves the old movements in place.
        next.insert(name, movement);
    }
    // The record's map is replaced all at once, and only after every entry converted.
    if (ok) self->movementDataDic = next;
    self->release();
    // false here means enumeration or a property read failed. That error is already pending, so no
    // message is added.
    return ok;
}

// Each property is enumerable and permanent, so script cannot delete the accessors from the
// prototype.
const JSPropertySpec kBaseDataProperties[] = {
#define LV_FIELD_PS(Class, prop) JS_PSGS(#prop, Class##_##prop::get, Class##_##prop::set, JSPROP_ENUMERATE | JSPROP_PERMANENT)
    LV_FIELD_PS(BaseData, x), LV_FIELD_PS(BaseData, y), LV_FIELD_PS(BaseData, zOrder), LV_FIELD_PS(BaseData, skewX),
    LV_FIELD_PS(BaseData, skewY), LV_FIELD_PS(BaseData, scaleX), LV_FIELD_PS(BaseData, scaleY),
    LV_FIELD_PS(BaseData, tweenRotate), LV_FIELD_PS(BaseData, isUseColorInfo), LV_FIELD_PS(BaseData, a),
    LV_FIELD_PS(BaseData, r), LV_FIELD_PS(BaseData, g), LV_FIELD_PS(BaseData, b), JS_PS_END};
// name uses a generated Field. The list and map use the hand-written accessors above.
const JSPropertySpec kAnimationDataProperties[] = {
    LV_FIELD_PS(AnimationData, name),
    JS_PSGS("movementNames", js_get_AnimationData_movementNames, js_set_AnimationData_movementNames,
            JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PSGS("movementDataDic", js_get_AnimationData_movementDataDic, js_set_AnimationData_movementDataDic,
            JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END};
// Property table for MovementData, with one generated accessor per member listed above.
const JSPropertySpec kMovementDataProperties[] = {
    LV_FIELD_PS(MovementData, name), LV_FIELD_PS(MovementData, duration), LV_FIELD_PS(MovementData, scale),
    LV_FIELD_PS(MovementData, durationTo), LV_FIELD_PS(MovementData, durationTween), LV_FIELD_PS(MovementData, loop),
    LV_FIELD_PS(MovementData, tweenEasing), JS_PS_END};
#undef LV_FIELD_PS

// A null prototype skips the definition quietly. A failed define is not checked here; its
// exception is reported once at the end of registration.
void defineMethod(JSContext* cx, JSObject* proto, const char* name, JSNative native, unsigned nargs) {
    if (!proto) return;
    JS::RootedObject p(cx, proto);
    JS_DefineFunction(cx, p, name, native, nargs, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

// Follows the same rules as defineMethod: a null prototype is skipped and failures are left
// pending.
void defineProperties(JSContext* cx, JSObject* proto, const JSPropertySpec* specs) {
    if (!proto) return;
    JS::RootedObject p(cx, proto);
    JS_DefineProperties(cx, p, specs);
}

} // namespace

// ---------------------------------------------------------------------------
// Animation infos

JS::Value AnimationInfo_to_jsval(JSContext* cx, const timeline::AnimationInfo& info) {
    // Any failure gives NullValue, which Ret<AnimationInfo> passes on, with success judged by the
    // pending exception.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue name(cx, string_to_jsval(cx, info.name));
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    // Indices are signed: an open end (-1) reads as -1.
    if (name.isNull() || !JS_DefineProperty(cx, obj, "name", name, attrs) ||
        !JS_DefineProperty(cx, obj, "startIndex", info.startIndex, attrs) ||
        !JS_DefineProperty(cx, obj, "endIndex", info.endIndex, attrs))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

bool jsval_to_AnimationInfo(JSContext* cx, JS::HandleValue v, timeline::AnimationInfo* out) {
    // A non-object returns false with no exception, which Arg<AnimationInfo> treats as Fail rather
    // than Abort.
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue name(cx), start(cx), end(cx);
    // A missing property reads as undefined. For example, a missing startIndex becomes NaN below
    // and is refused.
    if (!JS_GetProperty(cx, obj, "name", &name) || !JS_GetProperty(cx, obj, "startIndex", &start) ||
        !JS_GetProperty(cx, obj, "endIndex", &end))
        return false;
    double s = 0, e = 0;
    // The numbers are converted before the name, so a throwing index stops the read before the
    // name is touched.
    if (!JS::ToNumber(cx, start, &s) || !JS::ToNumber(cx, end, &e)) return false;
    std::string text;
    if (!jsval_to_string(cx, name, &text)) return false;
    // NaN indices are refused without raising an exception.
    if (std::isnan(s) || std::isnan(e)) return false;
    // *out is written only after every check has passed, so a refused value leaves it as it was.
    out->name = text;
    out->startIndex = jsb::int32_from_number(s);
    out->endIndex = jsb::int32_from_number(e);
    return true;
}

// ---------------------------------------------------------------------------
// Registration

void register_studio_manual_bindings(JSContext* cx, JS::HandleObject global) {
    // Each definition targets a prototype from the type registry, so the classes must already be
    // registered when this runs.
    defineMethod(cx, jsb_prototype_of<ColliderBody>(), "getCalculatedVertexList",
                 js_cocos2dx_studio_ColliderBody_getCalculatedVertexList, 0);
    defineMethod(cx, jsb_prototype_of<ArmatureAnimation>(), "setMovementEventCallFunc",
                 js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc, 2);
    defineMethod(cx, jsb_prototype_of<ArmatureAnimation>(), "setFrameEventCallFunc",
                 js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc, 2);
    defineMethod(cx, jsb_prototype_of<ArmatureDataManager>(), "addArmatureFileInfoAsync",
                 jsb_Animation_addArmatureFileInfoAsyncCallFunc, 3);
    defineMethod(cx, jsb_prototype_of<ActionManagerEx>(), "initWithDictionaryEx",
                 js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx, 3);
    // The data-record accessors are installed on prototypes, so every wrapped record of that class
    // shares them.
    defineProperties(cx, jsb_prototype_of<BaseData>(), kBaseDataProperties);
    defineProperties(cx, jsb_prototype_of<AnimationData>(), kAnimationDataProperties);
    defineProperties(cx, jsb_prototype_of<MovementData>(), kMovementDataProperties);
    // Reports, in one place, any exception left by the defines above, since their results are
    // never checked one by one.
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}
