#pragma once
// The toolkit's native call and its error exits: where a native is defined
// (Site), what a conversion came to (Conv), the call every native works
// through (Call: its receiver found as its class, and every engine object it
// finds kept alive until it returns), and the messages a native fails with.
//
// A failed conversion of a one-signature native, a constructor or a function
// logs, before its error pair, which argument failed and what its type wants
// ("getTileGIDAt: argument 1 must be a point {x, y}", from Arg<T>::wants);
// the message thrown stays the pair's own.
#include <string>
#include <type_traits>
#include <typeinfo>

#include <js/experimental/JitInfo.h>

#include "js_engine.h"
#include "jsb_glue.h"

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

} // namespace jsb
