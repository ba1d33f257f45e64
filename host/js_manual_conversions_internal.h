#pragma once
// Helpers shared by the conversion sources; not for use by bindings.
#include <cmath>
#include <cstdint>
#include <string>

#include "js_engine.h"
#include "base/CCConsole.h"

namespace jsb_conv {

// The source name every conversion diagnostic carries.
constexpr const char* kSourceName = "manual\\js_manual_conversions";

// Deepest nesting of arrays and objects that the container conversions accept.
// Anything deeper (or cyclic) is refused instead of recursing without end.
constexpr int kMaxContainerDepth = 64;

// Reports in the manner of the hand-written conversions: the location line,
// the message, then (only when nothing is pending) the message as a script
// error. Messages never act as format strings.
inline void report(JSContext* cx, const char* function, int line, const char* message) {
    cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", kSourceName, line, function);
    cocos2d::logText(message);
    if (cx && !JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", message);
}

// A number read from a property: numbers as they are, undefined as NaN,
// anything else through ToNumber (false when that throws).
inline bool to_double(JSContext* cx, JS::HandleValue v, double* out) {
    if (v.isInt32()) { *out = v.toInt32(); return true; }
    if (v.isDouble()) { *out = v.toDouble(); return true; }
    if (v.isUndefined()) { *out = std::nan(""); return true; }
    return JS::ToNumber(cx, v, out);
}

// Script double from a float (or double), NaN made canonical.
inline JS::Value double_value(double d) { return JS::CanonicalizedDoubleValue(d); }

// The UTF-8 text of a script string, taken up to its first U+0000 (*whole,
// when asked for, tells whether it had none), lone surrogates as U+FFFD.
// False when there is no memory for it (then *out is left empty).
bool string_to_utf8(JSContext* cx, JSString* str, std::string* out, bool* whole = nullptr);

// Reading an element or a property failed. A catchable exception is cleared
// so that the element can be skipped; true when it was (false: nothing
// catchable is pending, the caller must give up).
inline bool clear_for_skip(JSContext* cx) {
    if (!JS_IsExceptionPending(cx)) return false;
    JS_ClearPendingException(cx);
    return true;
}

// The array a value is: false for anything else (an object that is no array,
// a primitive) or when the engine fails to tell.
bool array_object(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject array);

// A new array of the list's items as toValue(item) makes them; an element
// that cannot be stored ends the array there (no exception stays pending),
// and null when no array can be made.
template <class List, class ToValue>
JS::Value array_of(JSContext* cx, const List& list, ToValue&& toValue) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    JS::RootedValue element(cx);
    uint32_t index = 0;
    for (const auto& item : list) {
        element = toValue(item);
        if (!JS_SetElement(cx, array, index, element)) {
            JS_ClearPendingException(cx);
            break;
        }
        ++index;
    }
    return JS::ObjectValue(*array);
}

} // namespace jsb_conv
