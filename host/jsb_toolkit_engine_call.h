#pragma once
// The engine call: an engine function's signature (fn_traits), the storage of
// its converted arguments, their conversion in order (each failure noted for
// the log), and the call itself, with trailing defaults and the result set.
// Shared by the natives' shapes and the typed entries' quick road.
#include <algorithm>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "jsb_toolkit_args.h"
#include "jsb_toolkit_call.h"
#include "jsb_toolkit_results.h"

namespace jsb {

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

struct NoDefaults {
    static std::tuple<> values() { return {}; }
};

} // namespace jsb
