#pragma once
// Script memory handed to a native function: the bytes of an ArrayBuffer or a
// view, typed arrays (or plain arrays converted to them), and the Checked
// result of a function that measures its script data first.
//
// A data pointer into script memory is taken in a second step, after every
// argument has been converted: a conversion can run script (valueOf, getters)
// that detaches or shrinks an ArrayBuffer, and a collection can move the
// inline data of a small typed array. The first step only checks the value's
// kind (running no script for a view); the second re-reads the view from the
// call's argument slot, which the engine keeps up to date, and happens under
// a no-GC guard that lasts until the function has returned.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "js_engine.h"
#include "js_manual_conversions.h"
#include "jsb_toolkit_args.h"
#include "jsb_toolkit_call.h"

namespace jsb {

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

} // namespace jsb
