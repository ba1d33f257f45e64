#pragma once
// The toolkit's argument readers: Arg<T> converts a script value to the engine
// parameter type T (from() into its Storage, get() as the engine takes it,
// wants() what a failure wanted, for the log line that names the argument).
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
//
// The engine's parameter types follow one rule, written once in
// engine/2d/CCNode.h: int for tags, z orders, indices and counts that may be
// negative; ssize_t for container sizes; unsigned int for GL enumerations,
// names and flags; GLubyte for opacities; float for positions, sizes, scales,
// angles, durations and rates; bool for switches; const std::string& for
// names and paths.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "js_manual_conversions.h"
#include "jsb_glue.h"
#include "jsb_toolkit_call.h"
#include "base/CCValue.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/CCAffineTransform.h"
#include "math/CCGeometry.h"
#include "math/Mat4.h"

namespace jsb {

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

} // namespace jsb
