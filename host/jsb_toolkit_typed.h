#pragma once
// The typed entries the JIT calls, and the quick conversions of their fast
// road.
//
// Every native also has a typed entry, name##_typed, which the JIT calls for
// a receiver it has already found to be of a bound class (see
// jsb_module_tables.h). For a one-signature method or a chain form picked
// by its count, whose arguments are all of the kinds below, the entry takes
// the receiver's pairing as the JIT hands it over (the bound classes keep it
// in slot 0, whose private the JIT passes along) and converts the arguments
// without running script; a receiver or argument of any other kind (or any
// other shape) sends the call to the native itself, from the start. The
// checks, the keep-alive, the engine call and the result are the native's
// own.
//   bool            any value
//   float, double   a number
//   integers, enums an int32 (narrowed as the full conversion narrows it)
//   T* (class T)    an object paired with a T
//
// Quick<D>::take converts only values whose full conversion runs no script,
// logs nothing and cannot fail, and gives the same result; false sends the
// call to the full native (nothing has happened yet that it could see).
#include <cstddef>
#include <type_traits>
#include <utility>

#include <js/experimental/JitInfo.h>

#include "js_engine.h"
#include "jsb_glue.h"
#include "jsb_toolkit_args.h"
#include "jsb_toolkit_call.h"
#include "jsb_toolkit_engine_call.h"

namespace jsb {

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
// class, and hands over what its pairing slot holds (`pairing`: the private
// of an object's slot 0, the raw bits of the slot's value). attempt(call,
// self, argc) gives Ok or Abort when it made the call, Fail when the full
// native must (from the start: nothing observable has happened).
template <class C, JSNative Full, bool Keep, class Attempt>
MOZ_ALWAYS_INLINE bool typed_fast(JSContext* cx, JS::HandleObject obj, void* pairing,
                                  const JSJitMethodCallArgs& args, const Site& site, Attempt attempt) {
    JS::Value* vp = typed_call_vp(args);
    unsigned argc = args.length();
    // A bound class's objects have the pairing slot among their fixed slots
    // (checked as each is made, see jsb_glue.cpp), slot 0 (js_proxy.h).
    static_assert(JSB_PROXY_SLOT == 0, "the JIT hands over slot 0");
    MOZ_ASSERT(JS::GetClass(obj)->isDOMClass());
    const JS::Value slot = JS::Value::fromRawBits(uint64_t(reinterpret_cast<uintptr_t>(pairing)));
    MOZ_ASSERT(slot == reinterpret_cast<const JS::shadow::Object*>(obj.get())->fixedSlots()[JSB_PROXY_SLOT]);
    if (MOZ_LIKELY(!slot.isUndefined())) {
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
            if (MOZ_LIKELY(r != Conv::Fail)) return r == Conv::Ok;
        }
    }
    return Full(cx, argc, vp);
}

// The typed entry of a native of shape S: S::typed<Full> where the shape has
// a fast road, else the native itself.
template <class S, JSNative Full, class = void>
struct TypedEntry {
    static bool call(JSContext* cx, JS::HandleObject, void*, const JSJitMethodCallArgs& args, const Site&) {
        return Full(cx, args.length(), typed_call_vp(args));
    }
};
template <class S, JSNative Full>
struct TypedEntry<S, Full, std::void_t<decltype(&S::template typed<Full>)>> {
    MOZ_ALWAYS_INLINE static bool call(JSContext* cx, JS::HandleObject obj, void* pairing,
                                       const JSJitMethodCallArgs& args, const Site& site) {
        return S::template typed<Full>(cx, obj, pairing, args, site);
    }
};

// A typed entry's call of the engine: the arguments by their quick
// conversions (Fail when a value has none), the defaults D beyond them.
template <auto F, class C, class D, size_t Min, class CallT>
Conv quick_invoke(CallT& c, C* self, unsigned argc) {
    using Fn = decltype(F);
    constexpr size_t N = fn_traits<Fn>::arity;
    storage_t<Fn> st;
    if (MOZ_UNLIKELY(!quick_convert<Fn>(c, st, argc, std::make_index_sequence<N>{}))) return Conv::Fail;
    auto defs = D::values();
    return invoke<F, C, storage_t<Fn>, decltype(defs), Min>(c, self, st, argc, &defs, std::make_index_sequence<N>{})
               ? Conv::Ok
               : Conv::Abort;
}

} // namespace jsb
