/*
 * Picks a result writer for a native's C++ return type at compile time. The primary Ret template
 * is the fallback, and each specialization below claims one type or family, either by exact match
 * or through enable_if. Each set writes the call's rval and returns whether the native may report
 * success: false when a conversion left an exception pending on the context. The families do not
 * overlap: bool is kept out of the integral writer, and the pointer writer takes only class
 * pointees.
 */
#pragma once
// The toolkit's result writers: Ret<R> sets the call's script result from
// what the engine returned.
//
// Results: void undefined; bool; int-like int32_to_jsval; unsigned int and
// unsigned char uint32_to_jsval; unsigned short ushort_to_jsval; ssize_t
// ssize_t_to_jsval; float/double numbers; strings; the value types'
// <Type>_to_jsval (Mat4 as an affine transform); Vector<T*> arrays; T* the
// paired script object (null for null or an unregistered type); anything
// else (callbacks, structures) null.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "js_engine.h"
#include "js_manual_conversions.h"
#include "jsb_glue.h"
#include "jsb_toolkit_call.h"
#include "base/CCMap.h"
#include "base/CCValue.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/CCAffineTransform.h"
#include "math/CCGeometry.h"
#include "math/Mat4.h"

namespace jsb {

// The second parameter is the SFINAE slot. The partial specializations below fill it with
// enable_if_t, which is void when their condition holds and removes them from the match otherwise.
template <class D, class = void>
struct Ret {
    // No conversion: the script gets null.
    template <class V>
    static bool set(CallResult& c, V&&) {
        c.args.rval().setNull();
        // True because null is the chosen result here, not a failure, so the call goes on
        // normally.
        return true;
    }
};

// Each expansion is a full specialization for one value type. Its converter can leave a script
// exception pending, so success is read from the context instead of being assumed.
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
        // Enums are tested first, because std::is_unsigned is false for enum types. Every enum
        // therefore takes the int32 path, whatever its underlying type.
        if constexpr (std::is_enum<I>::value) {
            c.args.rval().set(int32_to_jsval(c.cx, int32_t(v)));
        } else if constexpr (std::is_same<I, unsigned short>::value) {
            // Tested before the general unsigned branch, so unsigned short gets its own writer
            // rather than uint32_to_jsval.
            c.args.rval().set(ushort_to_jsval(c.cx, v));
        } else if constexpr (std::is_unsigned<I>::value) {
            // Wider unsigned values keep only their low 32 bits: 0x100000005 reaches script as 5.
            c.args.rval().set(uint32_to_jsval(c.cx, uint32_t(v)));
        } else if constexpr (sizeof(I) > sizeof(int32_t)) {
            // Signed types wider than 32 bits, such as int64_t, go through ssize_t.
            c.args.rval().set(ssize_t_to_jsval(c.cx, ssize_t(v)));
        } else {
            // What remains is signed and at most 32 bits wide, such as short or int, so the value
            // fits int32 exactly.
            c.args.rval().setInt32(int32_t(v));  // int32_to_jsval, inline
        }
        return true;
    }
};

template <>
struct Ret<const char*> {
    // Needs its own specialization because char is not a class, so the pointer writer below would
    // not match and the fallback would give null.
    static bool set(CallResult& c, const char* v) {
        c.args.rval().set(charptr_to_jsval(c.cx, v));
        return !JS_IsExceptionPending(c.cx);
    }
};

template <class T>
struct Ret<T*, std::enable_if_t<std::is_class<std::remove_const_t<T>>::value>> {
    static bool set(CallResult& c, T* v) {
        using U = std::remove_const_t<T>;
        // Constness is dropped so native_to_jsval looks up the paired script object through the
        // mutable type; const T* results are paired like T*.
        return native_to_jsval<U>(c.cx, const_cast<U*>(v), c.args.rval());
    }
};

template <class T>
struct Ret<cocos2d::Map<std::string, T*>> {
    static bool set(CallResult& c, const cocos2d::Map<std::string, T*>& m) {
        // Matches only maps with string keys and pointer values; each value is converted by its
        // registered type T.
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

} // namespace jsb
