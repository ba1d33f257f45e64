#pragma once
// Small helpers shared by the network and storage bindings: texts converted
// with their full length (embedded NULs kept) and calls into script made from
// engine callbacks.
#include <string>

#include "js_engine.h"
#include "js_bindings_config.h"

// The UTF-8 form of ToString(v), whole (lone surrogates become U+FFFD).
// False (with the exception pending) when ToString throws.
inline bool jsb_net_value_to_utf8(JSContext* cx, JS::HandleValue v, std::string* out) {
    JS::RootedString str(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!str) return false;
    JSLinearString* linear = JS_EnsureLinearString(cx, str);
    if (!linear) return false;
    size_t len = JS::GetDeflatedUTF8StringLength(linear);
    std::string text(len, '\0');
    if (len) JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(&text[0], len));
    out->swap(text);
    return true;
}

// True when the text holds no NUL: what the engine takes as a C string
// (addresses, protocol names, tags) must not be cut short there.
inline bool jsb_net_is_c_string(const std::string& s) { return s.find('\0') == std::string::npos; }

// A script string of the UTF-8 bytes (all of them); false without a pending
// exception when the bytes are not valid UTF-8.
inline bool jsb_net_utf8_to_value(JSContext* cx, const char* data, size_t len, JS::MutableHandleValue out) {
    if (!len) {
        out.setString(JS_GetEmptyString(cx));
        return true;
    }
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(data, len));
    if (!s) {
        JS_ClearPendingException(cx);
        return false;
    }
    out.setString(s);
    return true;
}

// After a failed call from an engine callback into script: the error goes to
// the host's reporter and does not stay pending.
inline void jsb_net_report_failed_call(JSContext* cx) {
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}
