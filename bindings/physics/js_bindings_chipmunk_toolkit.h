#pragma once
// The typed toolkit of the physics bindings: argument and result kinds, the
// native invokers that every generated native goes through, and the guard
// that turns a library assertion into a script error. Numbers, results and
// the error exit come from the shared toolkit (host/jsb_toolkit.h).
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include "js_engine.h"
#include "js_manual_conversions.h"
#include "jsb_toolkit.h"
#include "js_watchdog.h"
#include "js_bindings_config.h"
#include "js_bindings_chipmunk_registration.h"
#include "js_bindings_chipmunk_manual.h"

namespace jsbcp {

// ---------------------------------------------------------------- failures
// Logs the two lines of the error convention (location, then the message)
// and reports the message unless an exception is pending. Returns false.
bool fail(JSContext* cx, const char* file, const char* fn, int line, const char* msg);
#define JSBCP_FAIL(cx, fn, msg) ::jsbcp::fail(cx, __FILE__, fn, __LINE__, msg)

// A native that is one call of a shared body, which it hands its own name
// (the head of its error lines) and the rest of the row.
#define JSBCP_NATIVE_OF(name, body, ...) \
    bool name(JSContext* cx, unsigned argc, JS::Value* vp) { return body(cx, argc, vp, #name, __VA_ARGS__); }

// A precondition refusal raised by a shim (the library would assert).
void refuse(const char* msg);
const char* takeRefusal();

// Thrown by the library's assertion hook while a guarded call is running.
struct AssertionError : std::runtime_error {
    explicit AssertionError(const std::string& m) : std::runtime_error(m) {}
};
// Counts guarded library calls in progress (the hook throws only inside one).
struct LibraryGuard {
    LibraryGuard();
    ~LibraryGuard();
};

// ---------------------------------------------------------------- kinds
template <typename P> struct KindOf;
template <> struct KindOf<cpSpace> { static const uint32_t k = JSB_CP_KIND_SPACE; };
template <> struct KindOf<cpBody> { static const uint32_t k = JSB_CP_KIND_BODY; };
template <> struct KindOf<cpShape> { static const uint32_t k = JSB_CP_KIND_SHAPE; };
template <> struct KindOf<cpConstraint> { static const uint32_t k = JSB_CP_KIND_CONSTRAINT; };
template <> struct KindOf<cpArbiter> { static const uint32_t k = JSB_CP_KIND_ARBITER; };

// Natives whose internals were released by a destroy call: only init and
// free take them.
bool isDestroyed(void* p);
void setDestroyed(void* p, bool destroyed);

// Whether a native may be used: live in the registry with its kind, not
// destroyed (unless allowed), not stranded, and for shapes and constraints
// with live bodies.
bool usable(void* p, uint32_t kind, bool allowDestroyed);

// A space whose step a library error cut short has a contact graph that
// further steps, removals and wake-ups may loop in forever: the space, its
// bodies, shapes and constraints are stranded. Every later call on them is
// refused, and they are never freed (freeing walks the graph): they stay
// allocated, reachable from the bindings, until the process ends.
bool stranded(void* p);
extern const char* const kStranded;

// ---------------------------------------------------------------- numbers
using jsb::to_number;

// ---------------------------------------------------------------- calls in progress
// Every native that finds physics natives opens a frame for its call. What it
// finds is pinned (in the registry) until the frame closes: a collection in
// the meantime leaves the freeing of a pinned native, and of everything else
// it would free, until the outermost frame has closed, and script destroy
// and free calls are refused for natives that a frame further out holds.
class CallFrame {
public:
    CallFrame();
    ~CallFrame();
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

private:
    size_t base_;
    size_t outer_;
};
// Pins the native until the innermost frame closes (nothing outside a frame).
void pin(void* native);
// Whether a frame further out than the innermost one holds the native.
bool heldOutside(void* native);
// Whether any physics native is running.
bool callsRunning();
// Calls fn(native) once no physics native is running, with no script allowed
// to run. When the caller owns the native, its id dies now: script cannot
// reach it in between.
void freeWhenIdle(void (*fn)(void*), void* native, bool ownsNative = true);
// How many frees wait for the running physics natives to return.
size_t pendingFreeCount();

// ---------------------------------------------------------------- argument kinds
// An argument is taken in two steps. read() converts the script value and
// may run script (valueOf, toString, getters); find() turns what was read
// into the native value and runs none. The invokers read every argument
// before they find any native (and look at `this` again after the reads),
// so no conversion can free a native that the call then uses.
template <typename Self, typename V>
struct ValueKind {
    typedef V T;
    typedef V Raw;
    static bool find(JSContext*, JS::HandleValue, const Raw& r, T& out) {
        out = r;
        return true;
    }
    // Both steps at once, for a native that converts a single value.
    static bool conv(JSContext* cx, JS::HandleValue v, T& out) { return Self::read(cx, v, out); }
};

struct KNum : ValueKind<KNum, double> {
    static bool read(JSContext* cx, JS::HandleValue v, Raw& out) { return to_number(cx, v, &out); }
};
struct KInt32 : ValueKind<KInt32, int32_t> {
    static bool read(JSContext* cx, JS::HandleValue v, Raw& out) { return jsb_cp_value_to_int32(cx, v, &out); }
};
// Unsigned values (collision types, groups, layer masks, persistence): the
// number's low 32 bits, so -1 and 4294967295 are the same type or mask.
struct KUint : ValueKind<KUint, uint32_t> {
    static bool read(JSContext* cx, JS::HandleValue v, Raw& out) { return jsval_to_uint(cx, v, &out); }
};
struct KUint32 : ValueKind<KUint32, uint32_t> {
    static bool read(JSContext* cx, JS::HandleValue v, Raw& out) { return jsval_to_uint32(cx, v, &out); }
};
struct KVect : ValueKind<KVect, cpVect> {
    static bool read(JSContext* cx, JS::HandleValue v, Raw& out) { return jsval_to_cpVect(cx, v, &out); }
};
struct KBB : ValueKind<KBB, cpBB> {
    static bool read(JSContext* cx, JS::HandleValue v, Raw& out) { return jsval_to_cpBB(cx, v, &out); }
};
// A handle id naming a live native of the kind: the id is read, then looked up.
template <typename P, bool AllowDestroyed = false>
struct KH {
    typedef P* T;
    typedef int32_t Raw;
    static bool read(JSContext* cx, JS::HandleValue v, Raw& id) { return jsb_cp_value_to_int32(cx, v, &id); }
    static bool find(JSContext*, JS::HandleValue, const Raw& id, T& out) {
        void* p = nullptr;
        if (!jsb_handle_for_id(id, KindOf<P>::k, &p)) return false;
        if (!usable(p, KindOf<P>::k, AllowDestroyed)) return false;
        pin(p);
        out = static_cast<P*>(p);
        return true;
    }
    static bool conv(JSContext* cx, JS::HandleValue v, T& out) {
        Raw id = 0;
        return read(cx, v, id) && find(cx, v, id, out);
    }
};
// A physics script object standing for a live native of the kind. Taking an
// object's record runs no script: everything happens in find().
template <typename P>
struct KO {
    typedef P* T;
    typedef bool Raw;
    static bool read(JSContext*, JS::HandleValue, Raw&) { return true; }
    static bool find(JSContext* cx, JS::HandleValue v, const Raw&, T& out) {
        void* p = nullptr;
        if (!jsb_registry_jsval_to_c_class(cx, v, &p, nullptr)) return false;
        if (!usable(p, KindOf<P>::k, false)) return false;
        pin(p);
        out = static_cast<P*>(p);
        return true;
    }
    static bool conv(JSContext* cx, JS::HandleValue v, T& out) { return find(cx, v, true, out); }
};

// ---------------------------------------------------------------- result kinds
struct RVoid { typedef void T; };
struct RNum {
    typedef double T;
    static bool set(JSContext*, JS::MutableHandleValue rv, T v) { rv.set(JS::NumberValue(v)); return true; }
};
struct RInt {
    typedef int32_t T;
    static bool set(JSContext*, JS::MutableHandleValue rv, T v) { rv.setInt32(v); return true; }
};
struct RUint32 {
    typedef uint32_t T;
    static bool set(JSContext* cx, JS::MutableHandleValue rv, T v) { rv.set(uint32_to_jsval(cx, v)); return true; }
};
struct RBool {
    typedef bool T;
    static bool set(JSContext*, JS::MutableHandleValue rv, T v) { rv.setBoolean(v); return true; }
};
struct RVect {
    typedef cpVect T;
    static bool set(JSContext* cx, JS::MutableHandleValue rv, T v) { rv.set(cpVect_to_jsval(cx, v)); return true; }
};
struct RBB {
    typedef cpBB T;
    static bool set(JSContext* cx, JS::MutableHandleValue rv, T v) { rv.set(cpBB_to_jsval(cx, v)); return true; }
};
// The id of a native the library handed back (0 for none or unknown).
template <typename P>
struct RH {
    typedef P* T;
    static bool set(JSContext*, JS::MutableHandleValue rv, T v) {
        rv.setInt32(v && jsb_handle_is_live(v, KindOf<P>::k) ? jsb_handle_id(v) : 0);
        return true;
    }
};
// A new native: registered, its id returned.
template <typename P>
struct RHNew {
    typedef P* T;
    static bool set(JSContext*, JS::MutableHandleValue rv, T v) {
        rv.setInt32(jsb_handle_register(v, KindOf<P>::k));
        return true;
    }
};
// The script object of a native, of the class given (by index).
template <int ClassIndex, typename P>
struct RO {
    typedef P* T;
    static bool set(JSContext* cx, JS::MutableHandleValue rv, T v) {
        rv.set(jsb_cp_object_for_native(cx, v, ClassIndex));
        return true;
    }
};

// ---------------------------------------------------------------- invokers
// Every conversion runs, also after one failed: first all reads, then all finds.
template <typename... AK, size_t... I>
bool readAll(JSContext* cx, const JS::CallArgs& args, unsigned first, std::tuple<typename AK::Raw...>& raws,
             std::index_sequence<I...>) {
    (void)cx, (void)args, (void)first, (void)raws;  // unused when there is nothing to read
    bool ok = true;
    (void)std::initializer_list<int>{(ok = AK::read(cx, args[first + I], std::get<I>(raws)) && ok, 0)...};
    return ok;
}
template <typename... AK, size_t... I>
bool findAll(JSContext* cx, const JS::CallArgs& args, unsigned first, const std::tuple<typename AK::Raw...>& raws,
             std::tuple<typename AK::T...>& vals, std::index_sequence<I...>) {
    (void)cx, (void)args, (void)first, (void)raws, (void)vals;  // unused when there is nothing to find
    bool ok = true;
    (void)std::initializer_list<int>{
        (ok = AK::find(cx, args[first + I], std::get<I>(raws), std::get<I>(vals)) && ok, 0)...};
    return ok;
}
template <typename... AK>
bool convertAll(JSContext* cx, const JS::CallArgs& args, unsigned first, std::tuple<typename AK::T...>& vals) {
    std::tuple<typename AK::Raw...> raws{};
    bool ok = readAll<AK...>(cx, args, first, raws, std::index_sequence_for<AK...>{});
    return findAll<AK...>(cx, args, first, raws, vals, std::index_sequence_for<AK...>{}) && ok;
}

// Runs library work with the assertion hook armed: an assertion, or a
// precondition a shim refused, fails the native with its message.
template <typename F>
bool guarded(JSContext* cx, const char* fn, F&& f) {
    takeRefusal();
    try {
        LibraryGuard guard;
        f();
    } catch (const AssertionError& e) {
        return JSBCP_FAIL(cx, fn, e.what());
    }
    if (const char* r = takeRefusal()) return JSBCP_FAIL(cx, fn, r);
    // A callback the watchdog stopped ends the native's caller too.
    return jsb::after_native(cx, true);
}

template <typename RK, typename F, typename Tup>
bool invoke(JSContext* cx, const JS::CallArgs& args, const char* fn, F f, Tup&& vals) {
    if constexpr (std::is_void_v<typename RK::T>) {
        if (!guarded(cx, fn, [&] { std::apply(f, std::forward<Tup>(vals)); })) return false;
        if (JS_IsExceptionPending(cx)) return false;
        args.rval().setUndefined();
        return true;
    } else {
        typename RK::T r{};
        if (!guarded(cx, fn, [&] { r = std::apply(f, std::forward<Tup>(vals)); })) return false;
        if (JS_IsExceptionPending(cx)) return false;
        return RK::set(cx, args.rval(), r);
    }
}

// A handle-form function: exact count, all arguments converted, call, result.
template <typename RK, typename... AK>
bool callFn(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn,
            typename RK::T (*f)(typename AK::T...)) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != sizeof...(AK)) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    std::tuple<typename AK::T...> vals{};
    if (!convertAll<AK...>(cx, args, 0, vals)) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    return invoke<RK>(cx, args, fn, f, vals);
}

// The native of `this`: a physics object of the kind whose native is usable.
// Pinned for the rest of the call.
template <typename P>
bool thisNative(JSContext* cx, const JS::CallArgs& args, const char* fn, P** out, bool allowDestroyed = false) {
    if (!args.thisv().isObject()) return JSBCP_FAIL(cx, fn, "Invalid jsthis object");
    jsb_c_class_record* rec = jsb_get_c_class_record(&args.thisv().toObject());
    if (!rec) return JSBCP_FAIL(cx, fn, "Invalid private object");
    if (stranded(rec->handle)) return JSBCP_FAIL(cx, fn, kStranded);
    if (!usable(rec->handle, KindOf<P>::k, allowDestroyed)) return JSBCP_FAIL(cx, fn, "Invalid private object");
    pin(rec->handle);
    *out = static_cast<P*>(rec->handle);
    return true;
}
// The same test before the arguments are converted, so that a bad `this` is
// reported first; nothing is kept (the native is found again afterwards).
template <typename P>
bool checkThis(JSContext* cx, const JS::CallArgs& args, const char* fn, bool allowDestroyed = false) {
    if (!args.thisv().isObject()) return JSBCP_FAIL(cx, fn, "Invalid jsthis object");
    jsb_c_class_record* rec = jsb_get_c_class_record(&args.thisv().toObject());
    if (rec && stranded(rec->handle)) return JSBCP_FAIL(cx, fn, kStranded);
    if (!rec || !usable(rec->handle, KindOf<P>::k, allowDestroyed)) return JSBCP_FAIL(cx, fn, "Invalid private object");
    return true;
}

// An object-form method: exact count, `this`, arguments, `this` again (the
// conversions may have destroyed it), call, result.
template <typename P, typename RK, typename... AK>
bool callMethod(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn,
                typename RK::T (*f)(P*, typename AK::T...), bool allowDestroyed = false) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != sizeof...(AK)) return JSBCP_FAIL(cx, fn, "Invalid number of arguments");
    CallFrame frame;
    if (!checkThis<P>(cx, args, fn, allowDestroyed)) return false;
    std::tuple<typename AK::Raw...> raws{};
    bool ok = readAll<AK...>(cx, args, 0, raws, std::index_sequence_for<AK...>{});
    P* self = nullptr;
    if (!thisNative<P>(cx, args, fn, &self, allowDestroyed)) return false;
    std::tuple<typename AK::T...> vals{};
    ok = findAll<AK...>(cx, args, 0, raws, vals, std::index_sequence_for<AK...>{}) && ok;
    if (!ok) return JSBCP_FAIL(cx, fn, "Error processing arguments");
    return invoke<RK>(cx, args, fn, f, std::tuple_cat(std::make_tuple(self), vals));
}

} // namespace jsbcp
