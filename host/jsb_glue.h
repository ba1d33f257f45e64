#pragma once
// Per-type glue between engine objects and their script objects: the script
// object of a native object, vector conversions, the constructor stubs, the
// script-side construction natives, the callback closures handed to the
// engine, and the class registration procedure.
//
// One rule holds for every pair in the pairing registry: the native side is
// an engine object (a cocos2d::Ref) and the pair is keyed by the address of
// its Ref part (the address Ref's destructor reports). That is what lets a
// binding check the class of a paired native before using it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "js_engine.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "js_type_registry.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/CCMap.h"

namespace cocos2d {
class Acceleration;
}

namespace jsb {

template <class T, class = void>
struct is_complete : std::false_type {};
template <class T>
struct is_complete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

// True for engine object types (complete classes derived from Ref).
template <class T>
constexpr bool is_ref_type() {
    if constexpr (is_complete<T>::value)
        return std::is_base_of<cocos2d::Ref, T>::value;
    else
        return false;
}

// The key under which a native is paired.
template <class T>
inline void* native_key(T* p) {
    if constexpr (is_ref_type<T>())
        return static_cast<cocos2d::Ref*>(const_cast<std::remove_const_t<T>*>(p));
    else
        return const_cast<void*>(static_cast<const void*>(p));
}

// The last dynamic type (by its virtual table) found to be a T, and where its
// T part lies: the class check of a receiver that is of the same class as
// the one before is one comparison.
struct ClassCheckCache {
    const void* vtable = nullptr;
    std::ptrdiff_t offset = 0;
};
template <class T>
inline ClassCheckCache& class_check_cache() {
    static ClassCheckCache cache;
    return cache;
}

// The class check of an object whose virtual table is not the one last
// found to be a T: the dynamic type's own check, which then becomes the
// cached one. Out of line, so that a call that finds its receiver's class
// in the cache keeps few registers.
template <class U>
MOZ_NEVER_INLINE U* native_as_checked(cocos2d::Ref* ref, const void* vtable) {
    U* p = nullptr;
    if constexpr (std::is_base_of<cocos2d::Ref, U>::value) {
        if (typeid(*ref) == typeid(U)) p = static_cast<U*>(ref);
    }
    if (!p) p = dynamic_cast<U*>(ref);
    if (p) {
        ClassCheckCache& cache = class_check_cache<U>();
        cache.vtable = vtable;
        cache.offset = reinterpret_cast<char*>(p) - reinterpret_cast<char*>(ref);
    }
    return p;
}

// The engine object of a pair record, as a T: null when the record's native
// is not a T (or a class derived from it). T may be an interface that the
// object has as a second base.
template <class T>
MOZ_ALWAYS_INLINE T* native_as(void* native) {
    if (!native) return nullptr;
    using U = std::remove_const_t<T>;
    if constexpr (!is_complete<U>::value) {
        return nullptr;  // no pair can hold such an object
    } else if constexpr (!std::is_polymorphic<U>::value) {
        return nullptr;
    } else {
        cocos2d::Ref* ref = static_cast<cocos2d::Ref*>(native);
        // Ref is polymorphic: its first word is the object's virtual table,
        // which tells its dynamic type.
        const void* vtable = *reinterpret_cast<const void* const*>(ref);
        const ClassCheckCache& cache = class_check_cache<U>();
        if (MOZ_LIKELY(vtable == cache.vtable))
            return reinterpret_cast<U*>(reinterpret_cast<char*>(ref) + cache.offset);
        return native_as_checked<U>(ref, vtable);
    }
}

// What a script object's pair holds for a wanted class.
enum class Native { Ok, Unpaired, WrongClass };

// The engine objects a native call has found, kept alive until the call
// returns. Converting an argument can run script (valueOf, toString, getters)
// and so can the engine call itself; such script may drop the last reference
// to the receiver or to an argument found earlier. Each object found is
// retained here and released when the call's KeepAlive goes, so a native
// never touches an object freed under it; an object the script dropped dies
// right after the native returns. Other registries pin their own objects and
// hand the unpin step over with hold(). The first few objects are kept
// inline: a call that finds a receiver and a few arguments allocates nothing.
class KeepAlive {
public:
    KeepAlive() = default;
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    MOZ_ALWAYS_INLINE ~KeepAlive() {
        if (_more) releaseMore(_more);
        if (_refCount) releaseRefs();
    }

    MOZ_ALWAYS_INLINE void keep(cocos2d::Ref* ref) {
        ref->retain();
        if (_refCount < kInline)
            _refs[_refCount++] = ref;
        else
            _more = holdMore(_more, ref, &releaseRef);
    }
    // Something the caller has pinned already: unpin(thing) runs when the
    // call returns.
    void hold(void* thing, void (*unpin)(void*)) { _more = holdMore(_more, thing, unpin); }

private:
    static constexpr unsigned kInline = 4;
    struct Held {
        void* thing;
        void (*unpin)(void*);
    };
    static void releaseRef(void* ref);
    // Out of line, and given the list rather than the KeepAlive, so that a
    // call's KeepAlive can live in registers.
    static std::vector<Held>* holdMore(std::vector<Held>* more, void* thing, void (*unpin)(void*));
    static void releaseMore(std::vector<Held>* more);
    void releaseRefs() {
        // Last found, first let go.
        while (_refCount) _refs[--_refCount]->release();
    }

    cocos2d::Ref* _refs[kInline] = {};
    unsigned _refCount = 0;
    std::vector<Held>* _more = nullptr;
};

template <class T>
inline Native native_of(JSObject* obj, T** out) {
    JSProxyRecord* rec = obj ? find_proxy_by_js(obj) : nullptr;
    if (!rec || !rec->native) return Native::Unpaired;
    T* p = native_as<T>(rec->native);
    if (!p) return Native::WrongClass;
    *out = p;
    return Native::Ok;
}

// native_of for a call: the object found is kept alive until the call returns.
template <class T>
MOZ_ALWAYS_INLINE Native native_of(KeepAlive& keep, JSObject* obj, T** out) {
    JSProxyRecord* rec = obj ? find_proxy_by_js(obj) : nullptr;
    if (!rec || !rec->native) return Native::Unpaired;
    T* p = native_as<T>(rec->native);
    if (!p) return Native::WrongClass;
    keep.keep(static_cast<cocos2d::Ref*>(rec->native));
    *out = p;
    return Native::Ok;
}

// The run-time type name of T, demangled ("cocos2d::Node").
std::string demangled_name(const std::type_info& type);
template <class T>
inline const char* engine_class_name() {
    static const std::string name = demangled_name(typeid(T));
    return name.c_str();
}

// `this` of a native call: the this value when it is an object, else the
// object the engine computes for it (a primitive boxed, the global object for
// null and undefined). Null (with an exception pending) when that fails.
JSObject* this_object(JSContext* cx, const JS::CallArgs& args);

// Makes a new script object of the registered class (class and prototype of
// the record), pairs it with the native and roots it under the name given
// (unnamed when null). Returns the script-table record, or null with an
// exception pending when the object could not be made.
JSProxyRecord* make_script_object(JSContext* cx, JSTypeRecord* typeRecord, void* nativeKey, const char* rootName);

} // namespace jsb

// ---------------------------------------------------------------------------
// Script object of a native object

// The pair record of the native's script object: the existing pair, or a new
// script object of the class registered for the native's dynamic type (else
// for T), paired and rooted without a name. Null when no class is registered
// for either (and, with an exception pending, when the engine could not make
// the object). The native must not be null.
template <class T>
JSProxyRecord* proxy_for_native(JSContext* cx, T* native) {
    void* key = jsb::native_key(native);
    if (JSProxyRecord* rec = find_proxy_by_native(key)) return rec;
    if constexpr (!jsb::is_ref_type<T>()) {
        // Only engine objects are ever paired.
        return nullptr;
    } else {
        JSTypeRecord* typeRecord = type_record_for_native<T>(native);
        if (!typeRecord) return nullptr;
        return jsb::make_script_object(cx, typeRecord, key, nullptr);
    }
}

// The script value of a native object for a binding's result: null for a
// null native and for a native without a script class. False only when the
// engine failed to make the object (an exception is then pending).
template <class T>
bool native_to_jsval(JSContext* cx, T* native, JS::MutableHandleValue out) {
    out.setNull();
    if (!native) return true;
    JSProxyRecord* rec = proxy_for_native<T>(cx, const_cast<std::remove_const_t<T>*>(native));
    if (!rec) return !JS_IsExceptionPending(cx);
    JSObject* obj = rec->jsObject;
    if (obj) out.setObject(*obj);
    return true;
}

// ---------------------------------------------------------------------------
// Vector conversions

// A new script array of the elements' script objects, in order (undefined for
// an element without a script class); null when no array can be made.
template <class T>
JS::Value ref_vector_to_jsval(JSContext* cx, const cocos2d::Vector<T*>& v) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return JS::NullValue();
    uint32_t i = 0;
    for (T* element : v) {
        JS::RootedValue value(cx);
        if (element) {
            JSProxyRecord* rec = proxy_for_native<T>(cx, element);
            if (rec) {
                JSObject* obj = rec->jsObject;
                if (obj)
                    value.setObject(*obj);
                else
                    value.setNull();
            } else if (JS_IsExceptionPending(cx)) {
                break;
            }
        } else {
            value.setNull();
        }
        if (!JS_SetElement(cx, array, i, value)) break;
        ++i;
    }
    return JS::ObjectValue(*array);
}

// Appends the natives of the array's paired elements; elements that are not
// paired objects of class T (or derived) are left out. False when the value
// is no array.
template <class T>
bool jsval_to_ref_vector(JSContext* cx, JS::HandleValue v, cocos2d::Vector<T*>* out) {
    if (!v.isObject()) return false;
    JS::RootedObject array(cx, &v.toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, array, &isArray)) {
        JS_ClearPendingException(cx);
        return false;
    }
    if (!isArray) return false;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) {
        JS_ClearPendingException(cx);
        length = 0;
    }
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        if (!JS_GetElement(cx, array, i, &element)) {
            if (JS_IsExceptionPending(cx)) return false;
            continue;
        }
        if (!element.isObject()) continue;
        T* native = nullptr;
        if (jsb::native_of<T>(&element.toObject(), &native) != jsb::Native::Ok) continue;
        out->pushBack(native);
    }
    return true;
}

// ---------------------------------------------------------------------------
// String-keyed map conversion

// A new plain object with one property per non-empty key, holding the
// element's script object (undefined for an element without a script class),
// in the map's order; null when no object can be made.
template <class T>
JS::Value string_ref_map_to_jsval(JSContext* cx, const cocos2d::Map<std::string, T*>& map) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    for (const auto& kv : map) {
        JS::RootedValue value(cx);
        JSProxyRecord* rec = kv.second ? proxy_for_native<T>(cx, kv.second) : nullptr;
        if (rec) {
            JSObject* element = rec->jsObject;
            if (element)
                value.setObject(*element);
            else
                value.setNull();
        } else if (JS_IsExceptionPending(cx)) {
            JS_ClearPendingException(cx);
        }
        if (kv.first.empty()) continue;
        if (!JS_SetProperty(cx, obj, kv.first.c_str(), value) && JS_IsExceptionPending(cx))
            JS_ClearPendingException(cx);
    }
    return JS::ObjectValue(*obj);
}

// ---------------------------------------------------------------------------
// Constructor stubs and the __nativeObj property

// Refuses every call with a catchable error.
bool refusing_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
// The getter of "__nativeObj": true.
bool nativeObj_getter(JSContext* cx, unsigned argc, JS::Value* vp);

namespace jsb {
// True when the global `initializing` is set (a script subclass is being set up).
bool script_initializing(JSContext* cx);
bool subclass_only_construct(JSContext* cx, unsigned argc, JS::Value* vp, JSTypeRecord* record);
// Calls "_ctor" of obj with the call's arguments when obj has one; a failure
// of the initialiser goes to the script error reporter. False when obj has
// no "_ctor".
bool call_script_initialiser(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args);
}

// A constructor for classes that only script subclasses may construct: a
// bare object of the class (no native) while `initializing` is set; else
// "Constructor for the requested class is not available, please refer to the
// API reference.".
template <class T>
bool subclass_only_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jsb::subclass_only_construct(cx, argc, vp, type_record_of<T>());
}

// ---------------------------------------------------------------------------
// Script-side construction

namespace jsb {
bool construct_done(JSContext* cx, const JS::CallArgs& args, JSTypeRecord* record, void* key,
                    const char* rootName);
bool ctor_done(JSContext* cx, const JS::CallArgs& args, JS::HandleObject self, void* key, const char* rootName);
bool ctor_this(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject obj);
// The maker of the nearest registered class on self's prototype chain below
// (or at) the class whose prototype is `upTo`, so that an inherited "ctor"
// makes an engine object of the script object's own class. Null when there is
// none before `upTo` (the caller's own class then applies).
JSNativeMaker own_class_maker(JSContext* cx, JS::HandleObject self, JSObject* upTo);
} // namespace jsb

// A new autoreleased T for a class's record: its pairing key and root name.
template <class T>
void* jsb_make_native(const char** rootName) {
    T* native = new (std::nothrow) T();
    if (!native) return nullptr;
    native->autorelease();
    *rootName = jsb::engine_class_name<T>();
    return jsb::native_key(native);
}

// The default JS constructor of a class: a new engine object (default
// constructor, autoreleased), a new script object of the class, paired and
// rooted under "<engine class>", then "_ctor" with every argument.
template <class T>
bool jsb_default_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* native = new (std::nothrow) T();
    if (!native) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    native->autorelease();
    return jsb::construct_done(cx, args, type_record_of<T>(), jsb::native_key(native),
                               jsb::engine_class_name<T>());
}

// The script-side "ctor": pairs `this` with a new engine object, roots it
// under "<engine class>" and calls "_ctor" with every argument. The engine
// class is the script object's own: the nearest registered class with a
// default constructor on its prototype chain, T when that is T itself or
// there is none below T (a `cc.Sprite` subclass calling the "ctor" it
// inherits from `cc.Node` gets a sprite). An object that is already paired
// keeps its pair (no second native is made).
template <class T>
bool jsb_ctor_native(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx);
    if (!jsb::ctor_this(cx, args, &self)) return false;
    void* key = nullptr;
    const char* rootName = jsb::engine_class_name<T>();
    if (!find_proxy_by_js(self)) {
        JSTypeRecord* own = type_record_of<T>();
        JSNativeMaker make = jsb::own_class_maker(cx, self, own ? own->prototype.get() : nullptr);
        key = make ? make(&rootName) : jsb_make_native<T>(&rootName);
        if (!key) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
    }
    return jsb::ctor_done(cx, args, self, key, rootName);
}

// The finalizer of every bound class: the native side is never released by
// garbage collection.
void jsb_finalize(JS::GCContext* gcx, JSObject* obj);

// ---------------------------------------------------------------------------
// Callback closures

namespace jsb {

// Engine callback arguments as script values.
template <class T>
inline bool callback_arg(JSContext* cx, T* native, JS::MutableHandleValue out) {
    return native_to_jsval<T>(cx, native, out);
}
bool callback_arg(JSContext* cx, cocos2d::Acceleration* acc, JS::MutableHandleValue out);
// Integers and enumerations (event types) as script integers.
template <class I, std::enable_if_t<std::is_integral<I>::value || std::is_enum<I>::value, int> = 0>
inline bool callback_arg(JSContext*, I v, JS::MutableHandleValue out) {
    if constexpr (std::is_same<I, bool>::value)
        out.setBoolean(v);
    else
        out.setInt32(int32_t(v));
    return true;
}

bool callback_live(unsigned generation);
void callback_report(JSContext* cx);
JSObject* host_global();
} // namespace jsb

// The callable handed to the engine for a script function: it converts the
// engine's arguments, calls the function with the `this` of the binding call,
// reports an exception the call left pending and, for a bool callback,
// returns the result by ToBoolean (false when the call failed). Copies share
// the one wrapper, which unroots its values when the last copy goes.
template <class Signature>
class js_callback_lambda;

template <class R, class... A>
class js_callback_lambda<R(A...)> {
public:
    js_callback_lambda(JSContext* cx, std::shared_ptr<JSFunctionWrapper> wrapper)
        : _cx(cx), _wrapper(std::move(wrapper)), _generation(js_roots_generation()) {}

    R operator()(A... a) const {
        // A callback the engine still holds after the VM was reset does nothing.
        if (!jsb::callback_live(_generation)) return R();
        JSContext* cx = _cx;
        JSAutoRealm realm(cx, jsb::host_global());
        JS::RootedValueVector argv(cx);
        bool ok = argv.resize(sizeof...(A));
        [[maybe_unused]] size_t i = 0;
        ((ok = ok && jsb::callback_arg(cx, a, argv[i++])), ...);
        JS::RootedValue rval(cx);
        if (ok) ok = _wrapper->invoke(JS::HandleValueArray(argv), &rval);
        if (!ok) jsb::callback_report(cx);
        if constexpr (std::is_same<R, bool>::value) {
            return ok && JS::ToBoolean(rval);
        } else {
            return R();
        }
    }

private:
    JSContext* _cx;
    std::shared_ptr<JSFunctionWrapper> _wrapper;
    unsigned _generation;
};

// An engine callback for a script value: a closure around the function when
// the value is a function, else an empty callback.
template <class R, class... A>
std::function<R(A...)> make_js_callback(JSContext* cx, JS::HandleObject thisObj, JS::HandleValue fval) {
    if (!fval.isObject() || !JS::IsCallable(&fval.toObject())) return std::function<R(A...)>();
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, thisObj, fval);
    return js_callback_lambda<R(A...)>(cx, std::move(wrapper));
}

// ---------------------------------------------------------------------------
// Class registration

struct JSBClassSpec {
    const char* scriptName;     // the name on the namespace object
    const char* typeKey;        // the native class's run-time type name
    const char* parentTypeKey;  // the parent class's, or null
    JSNative constructor;
    const JSFunctionSpec* methods;  // never null (terminator only when empty)
    const JSFunctionSpec* statics;  // null when the class has no static functions
    JSNativeMaker make = nullptr;   // the class's default-constructed objects, if any
    const char* nsName = nullptr;   // the namespace's name on the global ("cc"), if known
    bool ignoresArguments = false;  // the constructor makes an empty object (JSTypeRecord)
};

// Defines the class on ns (two reserved slots, "__nativeObj", the tables),
// with the parent's prototype (from the registry) as the parent prototype,
// and enters it into the class registry unless its key is there. Returns the
// prototype (null when the engine refused the class).
//
// The class is one the script engine's JIT may call typed natives for (see
// jsb::typed_class_id): it knows every registered class up its parent chain,
// so the engine can tell, when it compiles a call, that a receiver's class is
// one a typed native was made for.
JSObject* jsb_register_class(JSContext* cx, JS::HandleObject ns, const JSBClassSpec& spec);

namespace jsb {
// The number the JIT knows a registered class by (the same for a type in
// every VM of the process); a typed native carries the number of the class
// whose prototype it is installed on. Never 0.
uint16_t typed_class_id(const char* typeKey);
// The engine's callbacks that answer whether an object of a registered class
// may take a typed native of another (its own class or one up its chain);
// set on every context the host makes.
extern const js::DOMCallbacks kTypedClassCallbacks;
} // namespace jsb

// The prototype registered for T (null before the class is registered).
template <class T>
inline JSObject* jsb_prototype_of() {
    JSTypeRecord* r = type_record_of<T>();
    return r ? r->prototype.get() : nullptr;
}

// The named prototype globals other binding modules read. Each reads the
// class registry, so it always gives the prototype of the running VM (and
// follows it when the collector moves it).
class JSBPrototypeRef {
public:
    explicit JSBPrototypeRef(const std::type_info& type) : _type(type) {}
    JSObject* get() const;
    operator JSObject*() const { return get(); }

private:
    const std::type_info& _type;
};

#define LV_PROTOTYPE_GLOBALS(X) \
    X(Action) X(ActionInterval) X(Animation) X(BezierBy) X(BezierTo) X(CallFuncN) X(CardinalSplineTo) \
    X(CatmullRomBy) X(CatmullRomTo) X(Component) X(DrawNode) X(Event) X(EventListener) X(EventTouch) \
    X(FileUtils) X(GLProgram) X(Label) X(Layer) X(Menu) X(MenuItem) X(Node) X(NodeGrid) X(RenderTexture) \
    X(Scene) X(Scheduler) X(Sprite) X(SpriteBatchNode) X(SpriteFrame) X(TMXLayer) X(Texture2D) X(Touch) \
    X(ProtectedNode) X(TextFieldTTF) X(EventCustom) X(EventListenerCustom)

#define LV_DECLARE_PROTOTYPE_GLOBAL(Class) extern const JSBPrototypeRef js_cocos2dx_##Class##_proto;
LV_PROTOTYPE_GLOBALS(LV_DECLARE_PROTOTYPE_GLOBAL)
#undef LV_DECLARE_PROTOTYPE_GLOBAL
