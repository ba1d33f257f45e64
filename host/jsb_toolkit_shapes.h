#pragma once
// The shapes a native's row names, and the macros that define a native of a
// shape. A native is one of a few shapes instantiated from the engine's own
// declarations (member-function or function pointers); argument and result
// conversions are chosen by the C++ parameter and result types
// (jsb_toolkit_args.h, jsb_toolkit_results.h):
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
// C is the class a receiver must have (the class of F when not given): a
// receiver whose native is not a C (or derived from it) fails like a missing
// native. An object argument whose native is of the wrong class fails like a
// failed conversion (one signature: "Error processing arguments"; chain: the
// next form).
#include <cstddef>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <js/experimental/JitInfo.h>

#include "js_engine.h"
#include "js_watchdog.h"
#include "jsb_glue.h"
#include "jsb_toolkit_args.h"
#include "jsb_toolkit_call.h"
#include "jsb_toolkit_engine_call.h"
#include "jsb_toolkit_memory.h"
#include "jsb_toolkit_results.h"
#include "jsb_toolkit_typed.h"

namespace jsb {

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
    MOZ_ALWAYS_INLINE static bool typed(JSContext* cx, JS::HandleObject obj, void* pairing,
                                        const JSJitMethodCallArgs& args, const Site& site) {
        if constexpr (K == Kind::Static || !quickable<Fn>()) {
            return Full(cx, args.length(), typed_call_vp(args));
        } else {
            return typed_fast<C, Full, quick_needs_keep<Fn>()>(
                cx, obj, pairing, args, site, [](auto& c, C* self, unsigned argc) {
                    if (MOZ_UNLIKELY(argc < Min || argc > N)) return Conv::Fail;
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
    MOZ_ALWAYS_INLINE static bool typed(JSContext* cx, JS::HandleObject obj, void* pairing,
                                        const JSJitMethodCallArgs& args, const Site& site) {
        if constexpr (IsStatic || !(FormRoad<Forms>::quick || ...)) {
            return Full(cx, args.length(), typed_call_vp(args));
        } else {
            constexpr bool keep = (FormRoad<Forms>::keeps || ...);
            return typed_fast<C, Full, keep>(cx, obj, pairing, args, site, [](auto& c, C* self, unsigned argc) {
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
    bool name##_typed(JSContext* cx, JS::HandleObject obj, void* pairing,                                \
                      const JSJitMethodCallArgs& args) {                                                 \
        try {                                                                                            \
            return jsb::after_native(                                                                    \
                cx, jsb::TypedEntry<__VA_ARGS__, name>::call(cx, obj, pairing, args, name##_site));      \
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
