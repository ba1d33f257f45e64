#pragma once
// The typed toolkit of the generated bindings. A native is one of a few
// shapes instantiated from the engine's own declarations (member-function or
// function pointers); argument and result conversions are chosen by the C++
// parameter and result types:
//
//   Method<F[, C]>        one signature; count message with numbers
//   MethodShort<F[, C]>   one signature; short count message (const twins)
//   Static<F>             static function; short count message
//   Defaults<F, D[, C]>   trailing defaults D::values(); numbered message
//                         with the smallest count (StaticDefaults: short)
//   Chain<C, Forms...>    overload chain of Form<F> (StaticChain<Forms...>);
//                         FormDefaults<F, D> is a form with trailing defaults;
//                         FormWhen<W, F[, D]> a form taken only when W accepts
//   Construct<T, P...>    JS constructor of an engine class whose own
//                         constructor takes P...: converted like a one-
//                         signature native (a missing argument reads as
//                         undefined), then paired, rooted and "_ctor"
//   ConstructChain<T, NewForm<P...>...>  JS constructor over several engine
//                         constructors, each taken for its own count; no
//                         form: short count message
//   callback parameters   std::function<R(A...)> parameters take a script
//                         function (anything else gives an empty callback)
//   Function<F>           a free function (or a loaded entry point: F is the
//                         address of a function-pointer variable, and a null
//                         pointer refuses the call): exact count, the plain
//                         messages "Invalid number of arguments" and "Error
//                         processing arguments"; a form returning Checked
//                         refuses with the second when it finds its script
//                         data too small
//
// Every native also has a typed entry, name##_typed, which the JIT calls for
// a receiver it has already found to be of a bound class (see
// jsb_module_tables.h). For a one-signature method or a chain form picked
// by its count, whose arguments are all of the kinds below, the entry reads
// the receiver's pairing slot directly and converts the arguments without
// running script; a receiver or argument of any other kind (or any other
// shape) sends the call to the native itself, from the start. The checks,
// the keep-alive, the engine call and the result are the native's own.
//   bool            any value
//   float, double   a number
//   integers, enums an int32 (narrowed as the full conversion narrows it)
//   T* (class T)    an object paired with a T
//
// C is the class a receiver must have (the class of F when not given): a
// receiver whose native is not a C (or derived from it) fails like a missing
// native. An object argument whose native is of the wrong class fails like a
// failed conversion (one signature: "Error processing arguments"; chain: the
// next form).
//
// A failed conversion of a one-signature native, a constructor or a function
// logs, before its error pair, which argument failed and what its type wants
// ("getTileGIDAt: argument 1 must be a point {x, y}", from Arg<T>::wants);
// the message thrown stays the pair's own.
//
// Conversions by engine parameter type. A number becomes an integer by one
// rule (js_manual_conversions.h, "Numbers"): NaN fails; a signed integer is
// the number truncated toward zero and clamped to the 32-bit range (1e10
// gives 2147483647, never a negative length or count); an unsigned one is a
// bit pattern, the number's low bits (-1 gives 4294967295).
//   bool                       ToBoolean, never fails
//   float, double              ToNumber (NaN passes); fails only when it throws
//   int, enums                 jsval_to_int32 (1e10 gives 2147483647)
//   short, char                jsval_to_int32, then its low bits (65540 gives 4)
//   long / ssize_t             jsval_to_ssize_t
//   unsigned int               jsval_to_uint32 (-1 gives 4294967295)
//   unsigned short             jsval_to_ushort
//   unsigned char (GLubyte)    jsval_to_uint16, low 8 bits (300 gives 44)
//   std::string                jsval_to_string (every value has a text);
//                              LV_NATIVE_PATHS refuses a text with U+0000
//   const char*                the text of a string that lives for the call;
//                              a text with a NUL fails; a size_t right after
//                              it is the text's length in bytes, cut to the
//                              text's own (the engine reads that many bytes)
//   Vec2 Vec3 Size Rect Color3B Color4B Color4F BlendFunc AffineTransform Mat4
//   FontDefinition Value ValueMap ValueMapIntKey ValueVector
//   std::vector<std::string>   the jsval_to_<Type> conversions
//   std::vector<int>           jsval_to_int_vector (numbers truncated)
//   Vector<T*>                 jsval_to_ref_vector<T>
//   T* (class T)               an object paired with a T; not an object fails,
//                              an object without a native ends the call with
//                              "Invalid Native Object"; the object is kept
//                              alive until the call returns, like the receiver
//   T* (T marked NoScriptValue) no conversion: always fails, whatever the value
//   BufferView                 the bytes of an ArrayBuffer view (typed array
//                              or DataView)
//   BufferSource               the same, or the bytes of an ArrayBuffer
//   Float32Data, Int32Data     a typed array of that element type, or a plain
//                              array converted to it
//   pointers to numbers/enums  no conversion: always fails
//   anything else              no conversion: always fails
// Results: void undefined; bool; int-like int32_to_jsval; unsigned int and
// unsigned char uint32_to_jsval; unsigned short ushort_to_jsval; ssize_t
// ssize_t_to_jsval; float/double numbers; strings; the value types'
// <Type>_to_jsval (Mat4 as an affine transform); Vector<T*> arrays; T* the
// paired script object (null for null or an unregistered type); anything
// else (callbacks, structures) null.
//
// The engine's parameter types follow one rule, written once in
// engine/2d/CCNode.h: int for tags, z orders, indices and counts that may be
// negative; ssize_t for container sizes; unsigned int for GL enumerations,
// names and flags; GLubyte for opacities; float for positions, sizes, scales,
// angles, durations and rates; bool for switches; const std::string& for
// names and paths.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <js/experimental/JitInfo.h>

#include "js_engine.h"
#include "js_manual_conversions.h"
#include "js_watchdog.h"
#include "jsb_glue.h"
#include "base/CCValue.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/CCAffineTransform.h"
#include "math/CCGeometry.h"
#include "math/Mat4.h"

namespace jsb {

// Where a native is defined: its name (used in its messages) and the source
// line of its row (the "Line" of its error log).
struct Site {
    const char* native;
    const char* file;
    int line;
    // Text arguments are file-system paths: a text with a U+0000 in it (which
    // the text conversion would cut there, naming another file) fails its
    // conversion.
    bool paths = false;
};

enum class Conv { Ok, Fail, Abort };

// The first argument whose conversion failed, for the log line that names it.
struct ArgFailure {
    int index = -1;                                   // from 0; -1: none known
    std::string (*wants)(const Site&) = nullptr;      // what it must be; null: not told
};

// The error exit: two log lines, the message reported unless an exception is
// pending, false.
bool error_exit(JSContext* cx, const Site& site, const std::string& message);
bool invalid_receiver(JSContext* cx, const Site& site);        // "<native> : Invalid Native Object"
bool invalid_argument(JSContext* cx, const Site& site);        // "Invalid Native Object"
bool error_processing(JSContext* cx, const Site& site);        // "<native> : Error processing arguments"
// The same, after a line naming the failed argument ("<name>: argument N must
// be <what>"; name: `callee`, else the script name the native ends with).
bool error_processing(JSContext* cx, const Site& site, const ArgFailure& failure, const std::string& callee = {});
// Only the line naming the failed argument (an overload chain's, before its
// count message).
void log_failed_argument(JSContext* cx, const Site& site, const ArgFailure& failure);
// Inside a catch block: the engine threw; "<native> : engine error: <what>".
bool engine_exception(JSContext* cx, const Site& site);
bool wrong_count(JSContext* cx, const Site& site, unsigned argc, unsigned expected);
bool wrong_count_short(JSContext* cx, const Site& site);      // "<native> : wrong number of arguments"
// The plain messages of free functions (Function<F>).
bool invalid_number_of_arguments(JSContext* cx, const Site& site);  // "Invalid number of arguments"
bool arguments_refused(JSContext* cx, const Site& site);            // "Error processing arguments"
bool arguments_refused(JSContext* cx, const Site& site, const ArgFailure& failure);
// The plain count messages of hand-written natives.
bool wrong_count_plain(JSContext* cx, unsigned argc, unsigned expected);  // "wrong number of arguments: N, was expecting M"
bool wrong_count_plain(JSContext* cx);                                    // "wrong number of arguments"

// The site of hand-written natives that report with messages of their own.
extern const Site kUnnamedSite;

std::string script_class_name_of_pointer(const char* pointerTypeName);

// A class's name as scripts know it ("cc.Sprite"), else its engine name. T
// may be only declared here: the name comes from T*'s type (a class's record
// key is its pointer's type name without the leading "P").
template <class T>
std::string script_class_name() {
    return script_class_name_of_pointer(typeid(std::remove_const_t<T>*).name());
}

// What the engine call and its result conversion need of a native call: the
// context, the arguments with the result slot, the site. A typed entry whose
// arguments hold no engine object makes only this.
struct CallResult {
    CallResult(JSContext* cx, unsigned argc, JS::Value* vp, const Site& site)
        : cx(cx), args(JS::CallArgsFromVp(argc, vp)), site(site) {}
    // A call the JIT made through a typed entry: never a construction.
    CallResult(JSContext* cx, const JSJitMethodCallArgs& jitArgs, JS::Value* vp, const Site& site)
        : cx(cx), args(JS::CallArgsFromSp(jitArgs.length(), vp + 2 + jitArgs.length())), site(site) {}

    JSContext* cx;
    JS::CallArgs args;
    const Site& site;
};

// One native call. Every engine object it finds (the receiver, object
// arguments) stays alive until the call returns (see KeepAlive), whatever
// script the conversions or the engine run in between.
class Call : public KeepAlive, public CallResult {
public:
    Call(JSContext* cx, unsigned argc, JS::Value* vp, const Site& site) : CallResult(cx, argc, vp, site) {}
    Call(JSContext* cx, unsigned argc, JS::Value* vp) : Call(cx, argc, vp, kUnnamedSite) {}
    Call(JSContext* cx, const JSJitMethodCallArgs& jitArgs, JS::Value* vp, const Site& site)
        : CallResult(cx, jitArgs, vp, site) {}

    // `this` as an object (computed for primitives); null when it cannot be.
    JSObject* thisObject() {
        const JS::Value& self = args.thisv();
        return self.isObject() ? &self.toObject() : computeThis();
    }

    // Finds the receiver's native as a C; false after the error exit.
    template <class C>
    MOZ_ALWAYS_INLINE bool receiver(C** out) {
        JSObject* self = thisObject();
        if (self && native_of<C>(*this, self, out) == Native::Ok) return true;
        return invalid_receiver(cx, site);
    }

    // The native of `this` as a T (no error exit: the caller reports).
    template <class T>
    Native self(T** out) {
        JSObject* obj = thisObject();
        return obj ? native_of<T>(*this, obj, out) : Native::Unpaired;
    }
    // The native of `this` as a T, with `this` stored in `self`; null when it
    // has none or another class (no error exit: the caller reports).
    template <class T>
    T* selfNative(JS::MutableHandleObject self) {
        JSObject* obj = thisObject();
        if (!obj) return nullptr;
        self.set(obj);
        T* native = nullptr;
        return native_of<T>(*this, obj, &native) == Native::Ok ? native : nullptr;
    }
    // The native of an object or object value as a T (not an object: Unpaired).
    template <class T>
    Native native(JSObject* obj, T** out) {
        return native_of<T>(*this, obj, out);
    }
    template <class T>
    Native native(JS::HandleValue v, T** out) {
        return v.isObject() ? native_of<T>(*this, &v.toObject(), out) : Native::Unpaired;
    }

private:
    // The object made for a primitive `this` (kept in the call's own `this`
    // slot, which the engine traces).
    JSObject* computeThis();
};

// ---------------------------------------------------------------------------
// Argument conversion by type

template <class T>
using decay_t = std::remove_cv_t<std::remove_reference_t<T>>;

// What an argument no script value converts to wants.
constexpr const char* kNoScriptValue = "left out (no script value converts to it)";

template <class D, class = void>
struct Arg {
    // No conversion for this type: every value fails.
    struct Storage {};
    static Conv from(Call&, JS::HandleValue, Storage&) { return Conv::Fail; }
    static std::string wants(const Site&) { return kNoScriptValue; }
    static D& get(Storage&) {
        std::abort();
    }
};

// Shared body of the types whose conversion is a jsval_to_<Type> function.
// `text` is what the conversion wants, as the log line of a failure says it.
#define LV_TOOLKIT_ARG(Type, fn, text)                                             \
    template <>                                                                    \
    struct Arg<Type> {                                                             \
        using Storage = Type;                                                      \
        static Conv from(Call& c, JS::HandleValue v, Storage& s) {                 \
            return fn(c.cx, v, &s) ? Conv::Ok : Conv::Fail;                        \
        }                                                                          \
        static Type& get(Storage& s) { return s; }                                 \
        static std::string wants(const Site&) { return text; }                     \
    };

LV_TOOLKIT_ARG(cocos2d::Vec2, jsval_to_Vec2, "a point {x, y}")
LV_TOOLKIT_ARG(cocos2d::Vec3, jsval_to_Vec3, "a point {x, y, z}")
LV_TOOLKIT_ARG(cocos2d::Size, jsval_to_Size, "a size {width, height}")
LV_TOOLKIT_ARG(cocos2d::Rect, jsval_to_Rect, "a rect {x, y, width, height}")
LV_TOOLKIT_ARG(cocos2d::Color3B, jsval_to_Color3B, "a colour {r, g, b}")
LV_TOOLKIT_ARG(cocos2d::BlendFunc, jsval_to_BlendFunc, "a blend function {src, dst}")
LV_TOOLKIT_ARG(cocos2d::AffineTransform, jsval_to_AffineTransform, "a transform {a, b, c, d, tx, ty}")
LV_TOOLKIT_ARG(cocos2d::Mat4, jsval_to_Mat4, "a matrix of 16 numbers")
LV_TOOLKIT_ARG(cocos2d::FontDefinition, jsval_to_FontDefinition, "a font definition {fontName, fontSize, ...}")
LV_TOOLKIT_ARG(cocos2d::Value, jsval_to_Value, "a number, string, boolean, array or object")
LV_TOOLKIT_ARG(cocos2d::ValueMap, jsval_to_ValueMap, "an object")
LV_TOOLKIT_ARG(cocos2d::ValueMapIntKey, jsval_to_ValueMapIntKey, "an object with integer keys")
LV_TOOLKIT_ARG(cocos2d::ValueVector, jsval_to_ValueVector, "an array")
LV_TOOLKIT_ARG(std::vector<std::string>, jsval_to_string_list, "an array of strings")
LV_TOOLKIT_ARG(std::vector<int>, jsval_to_int_vector, "an array of numbers")
#undef LV_TOOLKIT_ARG

// A four-component colour. One without `a` converts with alpha 0 and so
// draws nothing: the first such call of each native (in each VM) logs a line
// that says so ("cc.DrawNode.drawSegment: colour {r, g, b} has no a: drawn
// transparent; pass a: 255").
// `scriptName` names a hand-written native that no module row registers.
void colour_without_alpha(JSContext* cx, const Site& site, const char* scriptName = nullptr);

template <class Colour, bool (*read)(JSContext*, JS::HandleValue, Colour*, bool*)>
struct ColourArg {
    using Storage = Colour;
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        bool alphaMissing = false;
        if (!read(c.cx, v, &s, &alphaMissing)) return Conv::Fail;
        if (alphaMissing) colour_without_alpha(c.cx, c.site);
        return Conv::Ok;
    }
    static Colour& get(Storage& s) { return s; }
    static std::string wants(const Site&) { return "a colour {r, g, b, a}"; }
};
template <>
struct Arg<cocos2d::Color4B> : ColourArg<cocos2d::Color4B, jsval_to_Color4B> {};
template <>
struct Arg<cocos2d::Color4F> : ColourArg<cocos2d::Color4F, jsval_to_Color4F> {};

// The name scripts call a native by ("cc.DrawNode.drawSegment"), from the
// module rows that register it; else the method part of its native name.
std::string script_name_of(const Site& site);

// The engine's acceleration value (a Ref held by value for the call).
template <>
struct Arg<cocos2d::Acceleration> {
    struct Storage {
        cocos2d::Acceleration value;
    };
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        return jsval_to_Acceleration(c.cx, v, &s.value) ? Conv::Ok : Conv::Fail;
    }
    static cocos2d::Acceleration& get(Storage& s) { return s.value; }
    static std::string wants(const Site&) { return "an acceleration {x, y, z, timestamp}"; }
};

// A text; for a native of paths, one without U+0000 (the script's value is
// made a text once, so a toString runs once).
bool text_without_nul(JSContext* cx, JS::HandleValue v, std::string* out);

template <>
struct Arg<std::string> {
    using Storage = std::string;
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        if (c.site.paths) return text_without_nul(c.cx, v, &s) ? Conv::Ok : Conv::Fail;
        return jsval_to_string(c.cx, v, &s) ? Conv::Ok : Conv::Fail;
    }
    static std::string& get(Storage& s) { return s; }
    static std::string wants(const Site& site) { return site.paths ? "a path without U+0000" : "a string"; }
};

template <>
struct Arg<bool> {
    using Storage = bool;
    static constexpr bool kQuick = true;  // has a Quick conversion (below)
    static Conv from(Call&, JS::HandleValue v, Storage& s) {
        s = JS::ToBoolean(v);
        return Conv::Ok;
    }
    static bool& get(Storage& s) { return s; }
    static std::string wants(const Site&) { return "a boolean"; }
};

// A number by ToNumber (NaN passes); false only when that throws.
inline bool to_number(JSContext* cx, JS::HandleValue v, double* out) {
    if (v.isNumber()) {
        *out = v.toNumber();
        return true;
    }
    return JS::ToNumber(cx, v, out);
}

template <class F>
struct Arg<F, std::enable_if_t<std::is_floating_point<F>::value>> {
    using Storage = F;
    static constexpr bool kQuick = true;
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        double d;
        if (!to_number(c.cx, v, &d)) return Conv::Fail;
        s = F(d);
        return Conv::Ok;
    }
    static F& get(Storage& s) { return s; }
    static std::string wants(const Site&) { return "a number"; }
};

// Integers and enumerations, by width and signedness.
template <class I>
struct Arg<I, std::enable_if_t<(std::is_integral<I>::value || std::is_enum<I>::value) && !std::is_same<I, bool>::value>> {
    using Storage = I;
    static constexpr bool kQuick = true;
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        // A script int32 is the same integer under every rule (an unsigned
        // type keeps its low bits): the common case, taken as it is.
        if (v.isInt32()) {
            if constexpr (std::is_unsigned<I>::value)
                s = static_cast<I>(static_cast<uint32_t>(v.toInt32()));
            else
                s = static_cast<I>(v.toInt32());
            return Conv::Ok;
        }
        if constexpr (std::is_enum<I>::value) {
            int32_t n;
            if (!jsval_to_int32(c.cx, v, &n)) return Conv::Fail;
            s = static_cast<I>(n);
        } else if constexpr (std::is_same<I, unsigned char>::value) {
            uint16_t n;
            if (!jsval_to_uint16(c.cx, v, &n)) return Conv::Fail;
            s = static_cast<unsigned char>(n & 0xff);
        } else if constexpr (std::is_same<I, unsigned short>::value) {
            unsigned short n;
            if (!jsval_to_ushort(c.cx, v, &n)) return Conv::Fail;
            s = n;
        } else if constexpr (std::is_unsigned<I>::value) {
            uint32_t n;
            if (!jsval_to_uint32(c.cx, v, &n)) return Conv::Fail;
            s = static_cast<I>(n);
        } else if constexpr (sizeof(I) > sizeof(int32_t)) {
            ssize_t n;
            if (!jsval_to_ssize_t(c.cx, v, &n)) return Conv::Fail;
            s = static_cast<I>(n);
        } else {
            int32_t n;
            if (!jsval_to_int32(c.cx, v, &n)) return Conv::Fail;
            s = static_cast<I>(n);
        }
        return Conv::Ok;
    }
    static I& get(Storage& s) { return s; }
    static std::string wants(const Site&) { return "a number"; }
};

// A text that lives until the native returns. The engine reads it up to its
// first NUL, so a text holding one is refused rather than cut.
template <>
struct Arg<const char*> {
    using Storage = std::string;
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        return jsval_to_c_string(c.cx, v, &s) ? Conv::Ok : Conv::Fail;
    }
    static const char* get(Storage& s) { return s.c_str(); }
    static std::string wants(const Site&) { return "a string without U+0000"; }
};

// Engine structures that no script value stands for (a row file marks one
// next to its rows): a pointer to one has no conversion, whatever the value.
template <class T>
struct NoScriptValue : std::false_type {};

// Pointers to classes: the paired native, checked for its class.
template <class T>
struct Arg<T*, std::enable_if_t<std::is_class<std::remove_const_t<T>>::value ||
                                std::is_pointer<std::remove_const_t<T>>::value>> {
    using Storage = T*;
    static constexpr bool kQuick =
        !NoScriptValue<std::remove_const_t<T>>::value && !std::is_pointer<std::remove_const_t<T>>::value;
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        if constexpr (NoScriptValue<std::remove_const_t<T>>::value) return Conv::Fail;
        if (!v.isObject()) return Conv::Fail;
        JSProxyRecord* rec = find_proxy_by_js(&v.toObject());
        if (!rec || !rec->native) {
            invalid_argument(c.cx, c.site);
            return Conv::Abort;
        }
        if constexpr (std::is_pointer<std::remove_const_t<T>>::value) {
            return Conv::Fail;  // no script object stands for a pointer variable
        } else {
            T* p = native_as<T>(rec->native);
            if (!p) return Conv::Fail;
            c.keep(static_cast<cocos2d::Ref*>(rec->native));
            s = p;
            return Conv::Ok;
        }
    }
    static T*& get(Storage& s) { return s; }
    static std::string wants(const Site&) {
        if constexpr (NoScriptValue<std::remove_const_t<T>>::value || std::is_pointer<std::remove_const_t<T>>::value)
            return kNoScriptValue;
        else
            return "a " + script_class_name<T>();
    }
};

// Engine vectors of objects.
template <class T>
struct Arg<cocos2d::Vector<T*>> {
    using Storage = cocos2d::Vector<T*>;
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        return jsval_to_ref_vector<T>(c.cx, v, &s) ? Conv::Ok : Conv::Fail;
    }
    static Storage& get(Storage& s) { return s; }
    static std::string wants(const Site&) {
        return "an array of " + script_class_name<T>();
    }
};

// Callbacks: a script function becomes a closure; anything else an empty one.
template <class R, class... A>
struct Arg<std::function<R(A...)>> {
    using Storage = std::function<R(A...)>;
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        if (JS_TypeOfValue(c.cx, v) == JSTYPE_FUNCTION) {
            JS::RootedObject self(c.cx, c.thisObject());
            s = make_js_callback<R, A...>(c.cx, self, v);
        }
        return Conv::Ok;
    }
    static Storage& get(Storage& s) { return s; }
    static std::string wants(const Site&) { return "a function"; }
};

// ---------------------------------------------------------------------------
// Quick conversions of the typed entries
//
// Quick<D>::take converts only values whose full conversion runs no script,
// logs nothing and cannot fail, and gives the same result; false sends the
// call to the full native (nothing has happened yet that it could see).

template <class D, class = void>
struct Quick {
    static constexpr bool exists = false;
};

template <>
struct Quick<bool> {
    static constexpr bool exists = true;
    static bool take(CallResult&, JS::HandleValue v, bool& s) {
        s = JS::ToBoolean(v);
        return true;
    }
};

template <class F>
struct Quick<F, std::enable_if_t<std::is_floating_point<F>::value>> {
    static constexpr bool exists = true;
    static bool take(CallResult&, JS::HandleValue v, F& s) {
        if (!v.isNumber()) return false;
        s = F(v.toNumber());
        return true;
    }
};

template <class I>
struct Quick<I, std::enable_if_t<(std::is_integral<I>::value || std::is_enum<I>::value) && !std::is_same<I, bool>::value>> {
    static constexpr bool exists = true;
    static bool take(CallResult&, JS::HandleValue v, I& s) {
        if (!v.isInt32()) return false;
        // An int32 truncates to itself; unsigned types take its low 32 bits.
        if constexpr (std::is_unsigned<I>::value)
            s = static_cast<I>(static_cast<uint32_t>(v.toInt32()));
        else
            s = static_cast<I>(v.toInt32());
        return true;
    }
};

template <class T>
struct Quick<T*, std::enable_if_t<std::is_class<std::remove_const_t<T>>::value &&
                                  !NoScriptValue<std::remove_const_t<T>>::value>> {
    static constexpr bool exists = true;
    static constexpr bool keeps = true;  // needs the call's KeepAlive
    static bool take(Call& c, JS::HandleValue v, T*& s) {
        if (!v.isObject()) return false;
        JSProxyRecord* rec = find_proxy_by_js(&v.toObject());
        if (!rec) return false;
        T* p = native_as<T>(rec->native);
        if (!p) return false;
        c.keep(static_cast<cocos2d::Ref*>(rec->native));
        s = p;
        return true;
    }
};

// ---------------------------------------------------------------------------
// Script memory handed to a native function
//
// A data pointer into script memory is taken in a second step, after every
// argument has been converted: a conversion can run script (valueOf, getters)
// that detaches or shrinks an ArrayBuffer, and a collection can move the
// inline data of a small typed array. The first step only checks the value's
// kind (running no script for a view); the second re-reads the view from the
// call's argument slot, which the engine keeps up to date, and happens under
// a no-GC guard that lasts until the function has returned.

// The bytes of an ArrayBuffer view (a detached one has none).
struct BufferView {
    void* data = nullptr;
    size_t bytes = 0;
};

// The bytes of an ArrayBuffer, or of an ArrayBuffer view (WebGL's
// BufferSource: what bufferData takes).
struct BufferSource : BufferView {};

// `count` elements of E at `data`: a typed array's own, or the converted
// elements of a plain array, owned by the call.
template <class E>
struct TypedData {
    E* data = nullptr;
    size_t count = 0;
};
using Float32Data = TypedData<float>;
using Int32Data = TypedData<int32_t>;

template <>
struct Arg<BufferView> {
    struct Storage {
        const JS::Value* slot = nullptr;
        BufferView view;
    };
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        int32_t bytes = 0;
        void* data = nullptr;
        if (!JSB_get_arraybufferview_dataptr(c.cx, v, &bytes, &data)) return Conv::Fail;
        s.slot = v.address();
        return Conv::Ok;
    }
    static void pin(Storage& s, const JS::AutoRequireNoGC& nogc) {
        JSObject* obj = &s.slot->toObject();
        bool shared = false;
        s.view.bytes = JS_GetArrayBufferViewByteLength(obj);
        s.view.data = s.view.bytes ? JS_GetArrayBufferViewData(obj, &shared, nogc) : nullptr;
        if (!s.view.data) s.view.bytes = 0;
    }
    static BufferView& get(Storage& s) { return s.view; }
    static std::string wants(const Site&) { return "a typed array or DataView"; }
};

template <>
struct Arg<BufferSource> {
    struct Storage {
        const JS::Value* slot = nullptr;
        BufferSource source;
    };
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        if (v.isObject() && JS::IsArrayBufferObject(&v.toObject())) {
            if (JS::GetArrayBufferByteLength(&v.toObject()) > size_t(INT32_MAX)) return Conv::Fail;
            s.slot = v.address();
            return Conv::Ok;
        }
        Arg<BufferView>::Storage view;
        if (Arg<BufferView>::from(c, v, view) != Conv::Ok) return Conv::Fail;
        s.slot = view.slot;
        return Conv::Ok;
    }
    static void pin(Storage& s, const JS::AutoRequireNoGC& nogc) {
        JSObject* obj = &s.slot->toObject();
        bool shared = false;
        if (JS::IsArrayBufferObject(obj)) {
            s.source.bytes = JS::GetArrayBufferByteLength(obj);
            s.source.data = s.source.bytes ? JS::GetArrayBufferData(obj, &shared, nogc) : nullptr;
        } else {
            s.source.bytes = JS_GetArrayBufferViewByteLength(obj);
            s.source.data = s.source.bytes ? JS_GetArrayBufferViewData(obj, &shared, nogc) : nullptr;
        }
        if (!s.source.data) s.source.bytes = 0;
    }
    static BufferSource& get(Storage& s) { return s.source; }
    static std::string wants(const Site&) { return "a typed array, DataView or ArrayBuffer"; }
};

template <class E>
struct Arg<TypedData<E>> {
    // The script engine's numbers of typed-array element types.
    static constexpr int kType = std::is_same<E, float>::value ? 6 : 4;
    struct Storage {
        const JS::Value* slot = nullptr;  // a typed array, read in the second step
        std::vector<uint8_t> owned;       // a plain array's converted elements
        TypedData<E> data;
    };
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        int32_t count = 0;
        void* data = nullptr;
        if (!JSB_jsval_typedarray_to_dataptr(c.cx, v, &count, &data, kType, &s.owned)) return Conv::Fail;
        if (v.isObject() && JS_IsTypedArrayObject(&v.toObject())) {
            s.slot = v.address();
        } else {
            s.data.data = static_cast<E*>(data);
            s.data.count = size_t(count);
        }
        return Conv::Ok;
    }
    static void pin(Storage& s, const JS::AutoRequireNoGC& nogc) {
        if (!s.slot) return;
        JSObject* obj = &s.slot->toObject();
        bool shared = false;
        s.data.count = JS_GetTypedArrayLength(obj);
        s.data.data = s.data.count ? static_cast<E*>(JS_GetArrayBufferViewData(obj, &shared, nogc)) : nullptr;
        if (!s.data.data) s.data.count = 0;
    }
    static TypedData<E>& get(Storage& s) { return s.data; }
    static std::string wants(const Site&) {
        return std::is_same<E, float>::value ? "a Float32Array or an array of numbers"
                                             : "an Int32Array or an array of numbers";
    }
};

template <class S, class = void>
struct has_pin : std::false_type {};
template <class A>
struct has_pin<A, std::void_t<decltype(A::pin(std::declval<typename A::Storage&>(),
                                                std::declval<const JS::AutoRequireNoGC&>()))>>
    : std::true_type {};

// The result of a form that checks its script data against what the
// function will read or write: not ok refuses the call.
struct Checked {
    bool ok;
};

// ---------------------------------------------------------------------------
// Result conversion by type

template <class D, class = void>
struct Ret {
    // No conversion: the script gets null.
    template <class V>
    static bool set(CallResult& c, V&&) {
        c.args.rval().setNull();
        return true;
    }
};

#define LV_TOOLKIT_RET(Type, fn)                              \
    template <>                                               \
    struct Ret<Type> {                                        \
        static bool set(CallResult& c, const Type& v) {       \
            c.args.rval().set(fn(c.cx, v));                   \
            return !JS_IsExceptionPending(c.cx);              \
        }                                                     \
    };

LV_TOOLKIT_RET(std::string, string_to_jsval)
LV_TOOLKIT_RET(cocos2d::Vec2, Vec2_to_jsval)
LV_TOOLKIT_RET(cocos2d::Vec3, Vec3_to_jsval)
LV_TOOLKIT_RET(cocos2d::Size, Size_to_jsval)
LV_TOOLKIT_RET(cocos2d::Rect, Rect_to_jsval)
LV_TOOLKIT_RET(cocos2d::Color3B, Color3B_to_jsval)
LV_TOOLKIT_RET(cocos2d::Color4B, Color4B_to_jsval)
LV_TOOLKIT_RET(cocos2d::Color4F, Color4F_to_jsval)
LV_TOOLKIT_RET(cocos2d::BlendFunc, BlendFunc_to_jsval)
LV_TOOLKIT_RET(cocos2d::AffineTransform, AffineTransform_to_jsval)
LV_TOOLKIT_RET(cocos2d::Mat4, Mat4_to_AffineTransform_jsval)
LV_TOOLKIT_RET(cocos2d::FontDefinition, FontDefinition_to_jsval)
LV_TOOLKIT_RET(cocos2d::Value, Value_to_jsval)
LV_TOOLKIT_RET(cocos2d::ValueMap, ValueMap_to_jsval)
LV_TOOLKIT_RET(cocos2d::ValueMapIntKey, ValueMapIntKey_to_jsval)
LV_TOOLKIT_RET(cocos2d::ValueVector, ValueVector_to_jsval)
LV_TOOLKIT_RET(std::vector<std::string>, string_list_to_jsval)
#undef LV_TOOLKIT_RET

template <>
struct Ret<bool> {
    static bool set(CallResult& c, bool v) {
        c.args.rval().setBoolean(v);
        return true;
    }
};

template <class F>
struct Ret<F, std::enable_if_t<std::is_floating_point<F>::value>> {
    static bool set(CallResult& c, F v) {
        c.args.rval().set(JS::NumberValue(double(v)));
        return true;
    }
};

template <class I>
struct Ret<I, std::enable_if_t<(std::is_integral<I>::value || std::is_enum<I>::value) && !std::is_same<I, bool>::value>> {
    static bool set(CallResult& c, I v) {
        if constexpr (std::is_enum<I>::value) {
            c.args.rval().set(int32_to_jsval(c.cx, int32_t(v)));
        } else if constexpr (std::is_same<I, unsigned short>::value) {
            c.args.rval().set(ushort_to_jsval(c.cx, v));
        } else if constexpr (std::is_unsigned<I>::value) {
            c.args.rval().set(uint32_to_jsval(c.cx, uint32_t(v)));
        } else if constexpr (sizeof(I) > sizeof(int32_t)) {
            c.args.rval().set(ssize_t_to_jsval(c.cx, ssize_t(v)));
        } else {
            c.args.rval().setInt32(int32_t(v));  // int32_to_jsval, inline
        }
        return true;
    }
};

template <>
struct Ret<const char*> {
    static bool set(CallResult& c, const char* v) {
        c.args.rval().set(charptr_to_jsval(c.cx, v));
        return !JS_IsExceptionPending(c.cx);
    }
};

template <class T>
struct Ret<T*, std::enable_if_t<std::is_class<std::remove_const_t<T>>::value>> {
    static bool set(CallResult& c, T* v) {
        using U = std::remove_const_t<T>;
        return native_to_jsval<U>(c.cx, const_cast<U*>(v), c.args.rval());
    }
};

template <class T>
struct Ret<cocos2d::Map<std::string, T*>> {
    static bool set(CallResult& c, const cocos2d::Map<std::string, T*>& m) {
        c.args.rval().set(string_ref_map_to_jsval<T>(c.cx, m));
        return !JS_IsExceptionPending(c.cx);
    }
};

template <class T>
struct Ret<cocos2d::Vector<T*>> {
    static bool set(CallResult& c, const cocos2d::Vector<T*>& v) {
        c.args.rval().set(ref_vector_to_jsval<T>(c.cx, v));
        return !JS_IsExceptionPending(c.cx);
    }
};

// ---------------------------------------------------------------------------
// Signatures of engine functions

template <class F>
struct fn_traits;

template <class R, class C, class... A>
struct fn_traits<R (C::*)(A...)> {
    using result = R;
    using cls = C;
    using args = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
    static constexpr bool member = true;
};
template <class R, class C, class... A>
struct fn_traits<R (C::*)(A...) const> : fn_traits<R (C::*)(A...)> {};
template <class R, class... A>
struct fn_traits<R (*)(A...)> {
    using result = R;
    using cls = void;
    using args = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
    static constexpr bool member = false;
};
// An entry point loaded at run time: the address of its pointer variable.
template <class R, class... A>
struct fn_traits<R (**)(A...)> : fn_traits<R (*)(A...)> {};

template <class F, size_t I>
using param_t = std::tuple_element_t<I, typename fn_traits<F>::args>;
template <class F, size_t I>
using arg_t = Arg<decay_t<param_t<F, I>>>;

template <class F, class Seq>
struct storage_of;
template <class F, size_t... I>
struct storage_of<F, std::index_sequence<I...>> {
    using type = std::tuple<typename arg_t<F, I>::Storage...>;
};
template <class F>
using storage_t = typename storage_of<F, std::make_index_sequence<fn_traits<F>::arity>>::type;

// Picks an engine overload by its signature: sel<void(Node*, int)>(&Node::addChild).
template <class Sig, class C>
constexpr auto sel(Sig C::*f) {
    return f;
}
template <class Sig>
constexpr auto sel_static(Sig* f) {
    return f;
}

// A byte count that follows a text (const char*, size_t) is cut to the
// text's length: the engine reads that many bytes of it. Any other argument
// passes as it is.
template <class F, size_t I, class Storage, class V>
decltype(auto) textLength(Storage& st, V&& value) {
    if constexpr (I > 0 && std::is_same<decay_t<param_t<F, I>>, size_t>::value) {
        if constexpr (std::is_same<decay_t<param_t<F, I - 1>>, const char*>::value)
            return size_t(std::min<size_t>(value, std::get<I - 1>(st).size()));
        else
            return std::forward<V>(value);
    } else {
        return std::forward<V>(value);
    }
}

// Calls the engine with the converted arguments (defaults beyond `given`)
// and stores the converted result.
template <auto F, class Self, class Storage, class Defaults, size_t Min, size_t... I>
bool invoke(CallResult& c, Self* self, Storage& st, size_t given, const Defaults* defs, std::index_sequence<I...>) {
    using Traits = fn_traits<decltype(F)>;
    using R = typename Traits::result;
    auto param = [&](auto index) -> decltype(auto) {
        constexpr size_t i = decltype(index)::value;
        using P = param_t<decltype(F), i>;
        if constexpr (i < Min) {
            return static_cast<P>(textLength<decltype(F), i>(st, arg_t<decltype(F), i>::get(std::get<i>(st))));
        } else {
            if (i < given)
                return static_cast<P>(textLength<decltype(F), i>(st, arg_t<decltype(F), i>::get(std::get<i>(st))));
            return static_cast<P>(textLength<decltype(F), i>(st, std::get<i - Min>(*defs)));
        }
    };
    auto call = [&]() -> decltype(auto) {
        if constexpr (Traits::member)
            return (self->*F)(param(std::integral_constant<size_t, I>{})...);
        else
            return F(param(std::integral_constant<size_t, I>{})...);
    };
    (void)param;
    if constexpr (std::is_void<R>::value) {
        call();
        c.args.rval().setUndefined();
        return true;
    } else {
        decltype(auto) result = call();
        return Ret<decay_t<R>>::set(c, result);
    }
}

// What an argument of conversion A wants, for the log; null for a module's
// own conversion that does not say.
template <class A, class = void>
struct wants_of {
    static constexpr std::string (*value)(const Site&) = nullptr;
};
template <class A>
struct wants_of<A, std::void_t<decltype(&A::wants)>> {
    static constexpr std::string (*value)(const Site&) = &A::wants;
};

// Notes the argument at `index` as the first that failed (the log names it).
template <class A>
inline void note_failure(ArgFailure* failure, size_t index) {
    if (failure && failure->index < 0) {
        failure->index = int(index);
        failure->wants = wants_of<A>::value;
    }
}

// Converts the first `count` arguments. gather: every argument is converted
// and failures are combined (one signature); else the first failure stops.
// `failure`, when given, gets the first argument that failed.
template <class F, bool gather, size_t... I>
Conv convert(Call& c, storage_t<F>& st, size_t count, std::index_sequence<I...>, ArgFailure* failure = nullptr) {
    Conv result = Conv::Ok;
    bool stop = false;
    auto one = [&](auto index) {
        constexpr size_t i = decltype(index)::value;
        if (stop || i >= count) return;
        Conv r = arg_t<F, i>::from(c, c.args[i], std::get<i>(st));
        if (r == Conv::Abort) {
            result = Conv::Abort;
            stop = true;
        } else if (r == Conv::Fail) {
            result = Conv::Fail;
            note_failure<arg_t<F, i>>(failure, i);
            if (!gather) stop = true;
        }
    };
    (one(std::integral_constant<size_t, I>{}), ...);
    (void)one;
    return result;
}

// Whether every parameter of F has a quick conversion.
// Only the toolkit's own conversions have quick twins: a module's own
// conversion of a type (an Arg specialization of its own) keeps every value.
template <class A, class = void>
struct has_quick_twin : std::false_type {};
template <class A>
struct has_quick_twin<A, std::void_t<decltype(A::kQuick)>> : std::bool_constant<A::kQuick> {};

template <class F, size_t I>
constexpr bool quick_param() {
    return has_quick_twin<arg_t<F, I>>::value && Quick<decay_t<param_t<F, I>>>::exists;
}
template <class F, size_t... I>
constexpr bool all_quick(std::index_sequence<I...>) {
    return (quick_param<F, I>() && ...);
}
template <class F>
constexpr bool quickable() {
    return all_quick<F>(std::make_index_sequence<fn_traits<F>::arity>{});
}

// Whether a quick conversion of F's parameters holds an engine object (the
// typed entry then makes a whole Call, with its KeepAlive).
template <class D, class = void>
struct quick_keeps : std::false_type {};
template <class D>
struct quick_keeps<D, std::void_t<decltype(Quick<D>::keeps)>> : std::true_type {};
template <class F, size_t... I>
constexpr bool any_keeps(std::index_sequence<I...>) {
    return (quick_keeps<decay_t<param_t<F, I>>>::value || ...);
}
template <class F>
constexpr bool quick_needs_keep() {
    return any_keeps<F>(std::make_index_sequence<fn_traits<F>::arity>{});
}

// The quick conversions of the first `count` arguments; false at the first
// value that has none.
template <class F, class CallT, size_t... I>
bool quick_convert(CallT& c, storage_t<F>& st, size_t count, std::index_sequence<I...>) {
    bool ok = true;
    ((ok = ok && (I >= count || Quick<decay_t<param_t<F, I>>>::take(c, c.args[I], std::get<I>(st)))), ...);
    return ok;
}

// The call as the JIT lays it out for a typed entry: the value vector of a
// native (callee, this, the arguments).
inline JS::Value* typed_call_vp(const JSJitMethodCallArgs& args) {
    return *reinterpret_cast<JS::Value* const*>(reinterpret_cast<const char*>(&args) +
                                                 JSJitMethodCallArgsTraits::offsetOfArgv) -
           2;
}

// A typed entry's fast road: the JIT has checked that `obj` is of a bound
// class, so its pairing slot is read directly. attempt(call, self, argc)
// gives Ok or Abort when it made the call, Fail when the full native must
// (from the start: nothing observable has happened).
template <class C, JSNative Full, bool Keep, class Attempt>
MOZ_ALWAYS_INLINE bool typed_fast(JSContext* cx, JS::HandleObject obj, const JSJitMethodCallArgs& args,
                                  const Site& site, Attempt attempt) {
    JS::Value* vp = typed_call_vp(args);
    unsigned argc = args.length();
    // A bound class's objects have the pairing slot among their fixed slots
    // (checked as each is made, see jsb_glue.cpp).
    MOZ_ASSERT(JS::GetClass(obj)->isDOMClass());
    const JS::Value& slot = reinterpret_cast<const JS::shadow::Object*>(obj.get())->fixedSlots()[JSB_PROXY_SLOT];
    if (!slot.isUndefined()) {
        void* native = static_cast<JSProxyRecord*>(slot.toPrivate())->native;
        if (C* self = native_as<C>(native)) {
            // The receiver is held like the full native holds it (first
            // found, last let go), here without the call's list.
            struct Hold {
                cocos2d::Ref* ref;
                explicit Hold(cocos2d::Ref* r) : ref(r) { ref->retain(); }
                ~Hold() { ref->release(); }
            } hold(static_cast<cocos2d::Ref*>(native));
            std::conditional_t<Keep, Call, CallResult> c(cx, args, vp, site);
            Conv r = attempt(c, self, argc);
            if (r != Conv::Fail) return r == Conv::Ok;
        }
    }
    return Full(cx, argc, vp);
}

// The typed entry of a native of shape S: S::typed<Full> where the shape has
// a fast road, else the native itself.
template <class S, JSNative Full, class = void>
struct TypedEntry {
    static bool call(JSContext* cx, JS::HandleObject, const JSJitMethodCallArgs& args, const Site&) {
        return Full(cx, args.length(), typed_call_vp(args));
    }
};
template <class S, JSNative Full>
struct TypedEntry<S, Full, std::void_t<decltype(&S::template typed<Full>)>> {
    MOZ_ALWAYS_INLINE static bool call(JSContext* cx, JS::HandleObject obj, const JSJitMethodCallArgs& args,
                                       const Site& site) {
        return S::template typed<Full>(cx, obj, args, site);
    }
};

struct NoDefaults {
    static std::tuple<> values() { return {}; }
};

// A typed entry's call of the engine: the arguments by their quick
// conversions (Fail when a value has none), the defaults D beyond them.
template <auto F, class C, class D, size_t Min, class CallT>
Conv quick_invoke(CallT& c, C* self, unsigned argc) {
    using Fn = decltype(F);
    constexpr size_t N = fn_traits<Fn>::arity;
    storage_t<Fn> st;
    if (!quick_convert<Fn>(c, st, argc, std::make_index_sequence<N>{})) return Conv::Fail;
    auto defs = D::values();
    return invoke<F, C, storage_t<Fn>, decltype(defs), Min>(c, self, st, argc, &defs, std::make_index_sequence<N>{})
               ? Conv::Ok
               : Conv::Abort;
}

template <class F>
using self_t = typename fn_traits<F>::cls;

enum class Kind { Method, MethodShort, Static };

// One signature, or one engine form with trailing defaults.
template <Kind K, auto F, class C, class D>
struct Single {
    using Fn = decltype(F);
    static constexpr size_t N = fn_traits<Fn>::arity;
    static constexpr size_t Ndef = std::tuple_size<decltype(D::values())>::value;
    static constexpr size_t Min = N - Ndef;

    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const Site& site) {
        Call c(cx, argc, vp, site);
        C* self = nullptr;
        if constexpr (K != Kind::Static) {
            if (!c.receiver(&self)) return false;
        }
        if (argc < Min || argc > N) {
            if constexpr (K == Kind::Method)
                return wrong_count(cx, site, argc, unsigned(Min));
            else
                return wrong_count_short(cx, site);
        }
        storage_t<Fn> st;
        ArgFailure failure;
        Conv r = convert<Fn, true>(c, st, argc, std::make_index_sequence<N>{}, &failure);
        if (r == Conv::Abort) return false;
        if (r == Conv::Fail) return error_processing(cx, site, failure);
        auto defs = D::values();
        return invoke<F, C, storage_t<Fn>, decltype(defs), Min>(c, self, st, argc, &defs,
                                                                std::make_index_sequence<N>{});
    }

    template <JSNative Full>
    MOZ_ALWAYS_INLINE static bool typed(JSContext* cx, JS::HandleObject obj, const JSJitMethodCallArgs& args,
                                        const Site& site) {
        if constexpr (K == Kind::Static || !quickable<Fn>()) {
            return Full(cx, args.length(), typed_call_vp(args));
        } else {
            return typed_fast<C, Full, quick_needs_keep<Fn>()>(cx, obj, args, site, [](auto& c, C* self,
                                                                                       unsigned argc) {
                if (argc < Min || argc > N) return Conv::Fail;
                return quick_invoke<F, C, D, Min>(c, self, argc);
            });
        }
    }
};

template <auto F, class C = self_t<decltype(F)>>
using Method = Single<Kind::Method, F, C, NoDefaults>;
template <auto F, class C = self_t<decltype(F)>>
using MethodShort = Single<Kind::MethodShort, F, C, NoDefaults>;
template <auto F>
using Static = Single<Kind::Static, F, void, NoDefaults>;
template <auto F, class D, class C = self_t<decltype(F)>>
using Defaults = Single<Kind::Method, F, C, D>;
template <auto F, class D>
using StaticDefaults = Single<Kind::Static, F, void, D>;

// One form of an overload chain: taken only for its own argument count;
// the first failed conversion passes the call on to the next form.
template <auto F>
struct Form {
    using Fn = decltype(F);
    static constexpr size_t N = fn_traits<Fn>::arity;

    template <class C>
    static Conv attempt(Call& c, C* self, unsigned argc, ArgFailure* failure = nullptr) {
        if (argc != N) return Conv::Fail;
        storage_t<Fn> st;
        Conv r = convert<Fn, false>(c, st, N, std::make_index_sequence<N>{}, failure);
        if (r != Conv::Ok) return r;
        std::tuple<> none;
        return invoke<F, C, storage_t<Fn>, std::tuple<>, N>(c, self, st, N, &none, std::make_index_sequence<N>{})
                   ? Conv::Ok
                   : Conv::Abort;
    }

    // The typed entry's road (see ChainOf::typed).
    static constexpr bool quick = quickable<Fn>();
    static constexpr bool keeps = quick_needs_keep<Fn>();
    static bool mayTake(unsigned argc) { return argc == N; }
    template <class C, class CallT>
    static Conv attemptQuick(CallT& c, C* self, unsigned argc) {
        if constexpr (!quick)
            return Conv::Fail;
        else
            return quick_invoke<F, C, NoDefaults, N>(c, self, N);
    }
};

// A form of an overload chain whose trailing parameters have defaults
// D::values(): taken for every count from the required ones to all.
template <auto F, class D>
struct FormDefaults {
    using Fn = decltype(F);
    static constexpr size_t N = fn_traits<Fn>::arity;
    static constexpr size_t Ndef = std::tuple_size<decltype(D::values())>::value;
    static constexpr size_t Min = N - Ndef;

    template <class C>
    static Conv attempt(Call& c, C* self, unsigned argc, ArgFailure* failure = nullptr) {
        if (argc < Min || argc > N) return Conv::Fail;
        storage_t<Fn> st;
        Conv r = convert<Fn, false>(c, st, argc, std::make_index_sequence<N>{}, failure);
        if (r != Conv::Ok) return r;
        auto defs = D::values();
        return invoke<F, C, storage_t<Fn>, decltype(defs), Min>(c, self, st, argc, &defs,
                                                                std::make_index_sequence<N>{})
                   ? Conv::Ok
                   : Conv::Abort;
    }

    static constexpr bool quick = quickable<Fn>();
    static constexpr bool keeps = quick_needs_keep<Fn>();
    static bool mayTake(unsigned argc) { return argc >= Min && argc <= N; }
    template <class C, class CallT>
    static Conv attemptQuick(CallT& c, C* self, unsigned argc) {
        if constexpr (!quick)
            return Conv::Fail;
        else
            return quick_invoke<F, C, D, Min>(c, self, argc);
    }
};

// A form of an overload chain taken only when When::accepts(call, argc)
// holds first: the argument's shape picks the form (an object with an
// alpha property, for example), not only whether it converts. With D, the
// form's trailing parameters have the defaults D::values().
template <class When, auto F, class D = void>
struct FormWhen {
    template <class C>
    static Conv attempt(Call& c, C* self, unsigned argc, ArgFailure* failure = nullptr) {
        if (!When::accepts(c, argc)) return Conv::Fail;
        if constexpr (std::is_void<D>::value)
            return Form<F>::template attempt<C>(c, self, argc, failure);
        else
            return FormDefaults<F, D>::template attempt<C>(c, self, argc, failure);
    }
};

// A chain form as the typed entry sees it: Form and FormDefaults have a
// quick road; any other form (FormWhen, a module's own) may take any count
// and leaves the call to the full native.
template <class Fm, class = void>
struct FormRoad {
    static constexpr bool quick = false;
    static constexpr bool keeps = false;
    static bool mayTake(unsigned) { return true; }
    template <class C, class CallT>
    static Conv attemptQuick(CallT&, C*, unsigned) {
        return Conv::Fail;
    }
};
template <class Fm>
struct FormRoad<Fm, std::void_t<decltype(Fm::quick)>> {
    static constexpr bool quick = Fm::quick;
    static constexpr bool keeps = Fm::keeps;
    static bool mayTake(unsigned argc) { return Fm::mayTake(argc); }
    template <class C, class CallT>
    static Conv attemptQuick(CallT& c, C* self, unsigned argc) {
        return Fm::template attemptQuick<C>(c, self, argc);
    }
};

// A chain form's attempt, telling `failure` which argument stopped it when
// the form can say (a module's own form may not).
template <class Fm, class C, class = void>
struct FormAttempt {
    static Conv run(Call& c, C* self, unsigned argc, ArgFailure*) { return Fm::template attempt<C>(c, self, argc); }
};
template <class Fm, class C>
struct FormAttempt<Fm, C,
                   std::void_t<decltype(Fm::template attempt<C>(std::declval<Call&>(), std::declval<C*>(), 0u,
                                                                std::declval<ArgFailure*>()))>> {
    static Conv run(Call& c, C* self, unsigned argc, ArgFailure* failure) {
        return Fm::template attempt<C>(c, self, argc, failure);
    }
};

template <bool IsStatic, class C, class... Forms>
struct ChainOf {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const Site& site) {
        Call c(cx, argc, vp, site);
        C* self = nullptr;
        if constexpr (!IsStatic) {
            if (!c.receiver(&self)) return false;
        }
        Conv r = Conv::Fail;
        ArgFailure failure;
        ((r == Conv::Fail ? (r = FormAttempt<Forms, C>::run(c, self, argc, &failure), 0) : 0), ...);
        if (r == Conv::Ok) return true;
        if (r == Conv::Abort) return false;
        // No form took the call (whatever is pending stays under this
        // report). When a form took the count but an argument did not
        // convert, the log names that argument first, as a one-signature
        // native's does.
        if (failure.index >= 0) log_failed_argument(cx, site, failure);
        return wrong_count_short(cx, site);
    }

    // The first form that may take the count decides: its quick road, or
    // the full native (which then tries the forms as above).
    template <JSNative Full>
    MOZ_ALWAYS_INLINE static bool typed(JSContext* cx, JS::HandleObject obj, const JSJitMethodCallArgs& args,
                                        const Site& site) {
        if constexpr (IsStatic || !(FormRoad<Forms>::quick || ...)) {
            return Full(cx, args.length(), typed_call_vp(args));
        } else {
            constexpr bool keep = (FormRoad<Forms>::keeps || ...);
            return typed_fast<C, Full, keep>(cx, obj, args, site, [](auto& c, C* self, unsigned argc) {
                Conv r = Conv::Fail;
                bool decided = false;
                ((decided ? 0
                          : (FormRoad<Forms>::mayTake(argc)
                                 ? (decided = true, r = FormRoad<Forms>::attemptQuick(c, self, argc), 0)
                                 : 0)),
                 ...);
                return r;
            });
        }
    }
};

template <class C, class... Forms>
using Chain = ChainOf<false, C, Forms...>;
template <class... Forms>
using StaticChain = ChainOf<true, void, Forms...>;

// A JS constructor that hands its converted arguments to the engine
// constructor. It reads only the arguments passed (a missing one converts
// from undefined); a failed conversion ends it before anything is made.
template <class T, class... P>
struct Construct {
    using Storage = std::tuple<typename Arg<decay_t<P>>::Storage...>;

    template <size_t... I>
    static bool run(Call& c, std::index_sequence<I...>) {
        Storage st;
        Conv result = Conv::Ok;
        ArgFailure failure;
        auto one = [&](auto index) {
            constexpr size_t i = decltype(index)::value;
            if (result == Conv::Abort) return;
            using A = Arg<decay_t<std::tuple_element_t<i, std::tuple<P...>>>>;
            Conv r = A::from(c, c.args.get(unsigned(i)), std::get<i>(st));
            if (r == Conv::Fail) note_failure<A>(&failure, i);
            if (r != Conv::Ok) result = r;
        };
        (one(std::integral_constant<size_t, I>{}), ...);
        (void)one;
        if (result == Conv::Abort) return false;
        if (result == Conv::Fail)
            return error_processing(c.cx, c.site, failure,
                                    "new " + script_class_name<T>());
        T* native = new (std::nothrow)
            T(static_cast<P>(Arg<decay_t<P>>::get(std::get<I>(st)))...);
        if (!native) {
            JS_ReportOutOfMemory(c.cx);
            return false;
        }
        native->autorelease();
        return construct_done(c.cx, c.args, type_record_of<T>(), native_key(native), engine_class_name<T>());
    }

    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const Site& site) {
        Call c(cx, argc, vp, site);
        return run(c, std::index_sequence_for<P...>{});
    }
};

// One engine constructor of a ConstructChain: taken only for its own
// argument count; the first failed conversion passes the call on.
template <class... P>
struct NewForm {
    template <class T, size_t... I>
    static Conv make(Call& c, std::index_sequence<I...>) {
        std::tuple<typename Arg<decay_t<P>>::Storage...> st;
        Conv r = Conv::Ok;
        ((r == Conv::Ok ? (r = Arg<decay_t<P>>::from(c, c.args[I], std::get<I>(st)), 0) : 0), ...);
        if (r != Conv::Ok) return r;
        T* native = new (std::nothrow) T(static_cast<P>(Arg<decay_t<P>>::get(std::get<I>(st)))...);
        (void)st;
        if (!native) {
            JS_ReportOutOfMemory(c.cx);
            return Conv::Abort;
        }
        native->autorelease();
        return construct_done(c.cx, c.args, type_record_of<T>(), native_key(native), engine_class_name<T>())
                   ? Conv::Ok
                   : Conv::Abort;
    }

    template <class T>
    static Conv attempt(Call& c, unsigned argc) {
        if (argc != sizeof...(P)) return Conv::Fail;
        return make<T>(c, std::index_sequence_for<P...>{});
    }
};

template <class T, class... Forms>
struct ConstructChain {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const Site& site) {
        Call c(cx, argc, vp, site);
        Conv r = Conv::Fail;
        ((r == Conv::Fail ? (r = Forms::template attempt<T>(c, argc), 0) : 0), ...);
        if (r == Conv::Ok) return true;
        if (r == Conv::Abort) return false;
        return wrong_count_short(cx, site);
    }
};

// A free function, or an entry point loaded at run time (F is the address of
// its pointer variable; a null pointer refuses the call). The script passes
// exactly the function's parameters; every argument is converted before any
// failure is acted on, and script data is pinned only after all of them.
template <auto F>
struct Function {
    using Fn = decltype(F);
    using Traits = fn_traits<Fn>;
    using R = typename Traits::result;
    static constexpr size_t N = Traits::arity;

    template <size_t... I>
    static bool run(Call& c, storage_t<Fn>& st, std::index_sequence<I...>) {
        auto target = [] {
            if constexpr (std::is_pointer<std::remove_pointer_t<Fn>>::value)
                return *F;
            else
                return F;
        }();
        if (!target) return arguments_refused(c.cx, c.site);
        // No collection from here until the function has returned.
        JS::AutoCheckCannotGC nogc;
        auto pin = [&](auto index) {
            constexpr size_t i = decltype(index)::value;
            if constexpr (has_pin<arg_t<Fn, i>>::value) arg_t<Fn, i>::pin(std::get<i>(st), nogc);
        };
        (pin(std::integral_constant<size_t, I>{}), ...);
        (void)pin;
        if constexpr (std::is_void<R>::value) {
            target(static_cast<param_t<Fn, I>>(arg_t<Fn, I>::get(std::get<I>(st)))...);
            c.args.rval().setUndefined();
            return true;
        } else {
            R result = target(static_cast<param_t<Fn, I>>(arg_t<Fn, I>::get(std::get<I>(st)))...);
            if constexpr (std::is_same<R, Checked>::value) {
                if (!result.ok) return arguments_refused(c.cx, c.site);
                c.args.rval().setUndefined();
                return true;
            } else {
                return Ret<decay_t<R>>::set(c, result);
            }
        }
    }

    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const Site& site) {
        Call c(cx, argc, vp, site);
        if (argc != N) return invalid_number_of_arguments(cx, site);
        storage_t<Fn> st;
        ArgFailure failure;
        Conv r = convert<Fn, true>(c, st, argc, std::make_index_sequence<N>{}, &failure);
        if (r == Conv::Abort) return false;
        if (r == Conv::Fail) return arguments_refused(cx, site, failure);
        return run(c, st, std::make_index_sequence<N>{});
    }
};

} // namespace jsb

// Defines a native `name` of the given shape; its messages carry its name.
// The call site of a hand-written native, named after it.
#define LV_SITE(name) static constexpr jsb::Site site{#name, __FILE__, __LINE__}

// An engine error thrown as a C++ exception never unwinds through the
// script engine's frames: the native ends with a script error instead.
#define LV_NATIVE(name, ...) LV_NATIVE_AT(name, false, __VA_ARGS__)

// A native whose text arguments are file-system paths (see Site::paths).
#define LV_NATIVE_PATHS(name, ...) LV_NATIVE_AT(name, true, __VA_ARGS__)

// The native and its typed entry name##_typed, sharing one site.
#define LV_NATIVE_AT(name, paths, ...)                                                                   \
    static constexpr jsb::Site name##_site{#name, __FILE__, __LINE__, paths};                           \
    bool name(JSContext* cx, unsigned argc, JS::Value* vp) {                                             \
        try {                                                                                            \
            return jsb::after_native(cx, __VA_ARGS__::call(cx, argc, vp, name##_site));                  \
        } catch (...) {                                                                                  \
            return jsb::engine_exception(cx, name##_site);                                               \
        }                                                                                                \
    }                                                                                                    \
    bool name##_typed(JSContext* cx, JS::HandleObject obj, void*, const JSJitMethodCallArgs& args) {     \
        try {                                                                                            \
            return jsb::after_native(cx, jsb::TypedEntry<__VA_ARGS__, name>::call(cx, obj, args, name##_site)); \
        } catch (...) {                                                                                  \
            return jsb::engine_exception(cx, name##_site);                                               \
        }                                                                                                \
    }

// The typed entry of a hand-written native a method row names: the native
// itself, on the JIT's layout.
#define LV_TYPED_ENTRY(name)                                                                         \
    bool name##_typed(JSContext* cx, JS::HandleObject, void*, const JSJitMethodCallArgs& args) {     \
        return name(cx, args.length(), jsb::typed_call_vp(args));                                    \
    }

// Trailing default values of an engine method: LV_DEFAULTS(RemoveDefaults, true).
#define LV_DEFAULTS(name, ...)                                            \
    struct name {                                                         \
        static auto values() { return std::make_tuple(__VA_ARGS__); }     \
    };
