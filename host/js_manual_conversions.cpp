// Conversions of numbers and texts.
#include "js_manual_conversions.h"
#include "js_manual_conversions_internal.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include <js/CharacterEncoding.h>
#include <js/GCAPI.h>
#include <js/String.h>
#include <mozilla/Span.h>

#include "ScriptingCore.h"
#include "base/ccUTF8.h"
#include "deprecated/CCString.h"

using namespace jsb_conv;

namespace {

// Reading a number: script numbers as they are, anything else through
// ToNumber (an exception stays pending); NaN is refused.
bool read_number(JSContext* cx, JS::HandleValue v, double* out) {
    double d;
    if (v.isInt32()) {
        d = v.toInt32();
    } else if (v.isDouble()) {
        d = v.toDouble();
    } else if (!JS::ToNumber(cx, v, &d)) {
        return false;
    }
    if (std::isnan(d)) return false;
    *out = d;
    return true;
}

// The context and global to make strings in when the caller's context has
// not entered any realm: the host's main global.
JSObject* host_global_if_outside(JSContext* cx) {
    if (JS::GetCurrentRealmOrNull(cx)) return nullptr;
    if (!ScriptingCore::hasInstance()) return nullptr;
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (sc->context != cx) return nullptr;
    return sc->globalObject;
}

} // namespace

namespace jsb_conv {

bool string_to_utf8(JSContext* cx, JSString* str, std::string* out, bool* whole) {
    out->clear();
    if (whole) *whole = false;
    if (!str) return false;
    // A string built by appends is a rope: made flat once here (the engine
    // keeps it flat), then encoded in bulk straight into the result, at its
    // exact size. Nothing between the two passes can run a collection, so
    // the characters stay where they are.
    JS::RootedString rooted(cx, str);
    JSLinearString* linear = JS_EnsureLinearString(cx, rooted);
    if (!linear) {
        // Only out of memory gets here: nothing to convert.
        JS_ClearPendingException(cx);
        return false;
    }
    if (JS::LinearStringHasLatin1Chars(linear)) {
        // Most texts are Latin-1, and most of that ASCII: its characters up
        // to the first U+0000 are counted in one pass that also finds those
        // needing two bytes, and ASCII is copied as it is (no fill first).
        const size_t length = JS::GetLinearStringLength(linear);
        JS::AutoCheckCannotGC nogc;
        const JS::Latin1Char* chars = JS::GetLatin1LinearStringChars(nogc, linear);
        const void* nul = length ? std::memchr(chars, 0, length) : nullptr;
        const size_t used = nul ? size_t(static_cast<const JS::Latin1Char*>(nul) - chars) : length;
        // Eight characters a step: the top bits of a word counted at once.
        size_t high = 0, i = 0;
        for (; i + 8 <= used; i += 8) {
            uint64_t word;
            std::memcpy(&word, chars + i, 8);
            high += size_t((((word & 0x8080808080808080ull) >> 7) * 0x0101010101010101ull) >> 56);
        }
        for (; i < used; ++i) high += chars[i] >> 7;
        try {
            if (high == 0) {
                out->assign(reinterpret_cast<const char*>(chars), used);
            } else {
                out->resize(used + high);
                char* to = &(*out)[0];
                for (size_t k = 0; k < used; ++k) {
                    const JS::Latin1Char c = chars[k];
                    if (c < 0x80) {
                        *to++ = char(c);
                    } else {
                        *to++ = char(0xC0 | (c >> 6));
                        *to++ = char(0x80 | (c & 0x3F));
                    }
                }
            }
        } catch (const std::bad_alloc&) {
            out->clear();
            return false;
        }
        if (whole) *whole = !nul;
        return true;
    }
    const size_t bytes = JS::GetDeflatedUTF8StringLength(linear);
    try {
        out->resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const size_t written = JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(&(*out)[0], bytes));
    // The text ends at the first U+0000.
    const void* nul = written ? std::memchr(out->data(), 0, written) : nullptr;
    out->resize(nul ? size_t(static_cast<const char*>(nul) - out->data()) : written);
    if (whole) *whole = !nul;
    return true;
}

} // namespace jsb_conv

// ---------------------------------------------------------------------------
// Number readers

namespace {
// A reader through another one, whose result is then taken as the type asked
// for (of the same width).
template <class From, bool (*Read)(JSContext*, JS::HandleValue, From*), class To>
bool read_narrowed(JSContext* cx, JS::HandleValue vp, To* ret) {
    From v;
    if (!Read(cx, vp, &v)) return false;
    *ret = static_cast<To>(v);
    return true;
}

// A number read and made an integer by one of the rules.
template <class T, T (*Truncate)(double)>
bool read_truncated(JSContext* cx, JS::HandleValue vp, T* ret) {
    double d;
    if (!read_number(cx, vp, &d)) return false;
    *ret = Truncate(d);
    return true;
}
} // namespace

// A script int32 is the same integer under every rule (an unsigned one keeps
// its bits): it is taken as it is, and only other values pay for the rule.

bool jsval_to_int32(JSContext* cx, JS::HandleValue vp, int32_t* ret) {
    if (vp.isInt32()) {
        *ret = vp.toInt32();
        return true;
    }
    return read_truncated<int32_t, jsb::int32_from_number>(cx, vp, ret);
}

bool jsval_to_int(JSContext* cx, JS::HandleValue vp, int* ret) {
    return read_narrowed<int32_t, jsval_to_int32>(cx, vp, ret);
}

bool jsval_to_uint(JSContext* cx, JS::HandleValue vp, unsigned int* ret) {
    return read_narrowed<uint32_t, jsval_to_uint32>(cx, vp, ret);
}

bool jsval_to_ssize_t(JSContext* cx, JS::HandleValue vp, ssize_t* ret) {
    int32_t v;
    if (!jsval_to_int32(cx, vp, &v)) {
        *ret = 0;
        return false;
    }
    *ret = v;
    return true;
}

bool jsval_to_uint32(JSContext* cx, JS::HandleValue vp, uint32_t* ret) {
    if (vp.isInt32()) {
        *ret = static_cast<uint32_t>(vp.toInt32());
        return true;
    }
    return read_truncated<uint32_t, jsb::uint32_from_number>(cx, vp, ret);
}

bool jsval_to_uint16(JSContext* cx, JS::HandleValue vp, uint16_t* ret) {
    if (vp.isInt32()) {
        *ret = static_cast<uint16_t>(static_cast<uint32_t>(vp.toInt32()));
        return true;
    }
    return read_truncated<uint16_t, jsb::uint16_from_number>(cx, vp, ret);
}

bool jsval_to_ushort(JSContext* cx, JS::HandleValue vp, unsigned short* ret) {
    return read_narrowed<uint16_t, jsval_to_uint16>(cx, vp, ret);
}

bool jsval_to_size_t(JSContext* cx, JS::HandleValue vp, size_t* ret) {
    if (!ret) return false;
    if (vp.isInt32()) {
        *ret = static_cast<uint32_t>(vp.toInt32());
        return true;
    }
    if (vp.isDouble()) {
        double d = vp.toDouble();
        if (std::isnan(d)) return false;
        *ret = jsb::uint32_from_number(d);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Number writers

jsval int32_to_jsval(JSContext* cx, int32_t number) { return JS::Int32Value(number); }

jsval ssize_t_to_jsval(JSContext* cx, ssize_t number) { return JS::NumberValue(static_cast<double>(number)); }

jsval long_to_jsval(JSContext* cx, long number) { return JS::NumberValue(static_cast<double>(number)); }

jsval uint32_to_jsval(JSContext* cx, uint32_t number) {
    if (number < 0x80000000u) return JS::Int32Value(static_cast<int32_t>(number));
    return JS::DoubleValue(static_cast<double>(number));
}

jsval ushort_to_jsval(JSContext* cx, unsigned short number) { return JS::Int32Value(number); }

// ---------------------------------------------------------------------------
// Texts

namespace {

jsval make_string(JSContext* cx, const char* str, size_t len) {
    if (len == 0) {
        JSString* empty = JS_NewStringCopyZ(cx, "");
        if (!empty) {
            JS_ClearPendingException(cx);
            return JS::NullValue();
        }
        return JS::StringValue(empty);
    }
    if (len > static_cast<size_t>(std::numeric_limits<int>::max())) return JS::NullValue();
    // Bytes that are not UTF-8 make no string. Valid ones go to the engine
    // as they are: it makes a one-byte string of what fits one, without a
    // UTF-16 copy in between (a text field's text of many MiB is read every
    // frame by some games).
    if (cocos2d::StringUtils::validUTF8Prefix(str, len) != len) return JS::NullValue();
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(str, len));
    if (!s) {
        // Out of memory: this writer never fails, it gives null.
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    return JS::StringValue(s);
}

jsval string_from_bytes(JSContext* cx, const char* str, size_t len) {
    // A context outside every realm borrows the host's global; a context in
    // a realm makes the string there (a string handed to another zone's
    // realm would not be wrapped for it).
    JS::RootedObject global(cx, host_global_if_outside(cx));
    if (global) {
        JSAutoRealm ar(cx, global);
        return make_string(cx, str, len);
    }
    if (!JS::GetCurrentRealmOrNull(cx)) return JS::NullValue();
    return make_string(cx, str, len);
}

} // namespace

jsval charptr_to_jsval(JSContext* cx, const char* str, int len) {
    if (!str) return JS::NullValue();
    size_t n = len < 0 ? std::strlen(str) : static_cast<size_t>(len);
    return string_from_bytes(cx, str, n);
}

jsval charptr_to_jsval(JSContext* cx, const char* str) { return charptr_to_jsval(cx, str, -1); }

jsval string_to_jsval(JSContext* cx, const std::string& v) { return string_from_bytes(cx, v.data(), v.size()); }

jsval string_list_to_jsval(JSContext* cx, const std::vector<std::string>& v) {
    return array_of(cx, v, [cx](const std::string& s) { return string_to_jsval(cx, s); });
}

bool jsb_conv::array_object(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject array) {
    if (!v.isObject()) return false;
    if (!JS_ValueToObject(cx, v, array) || !array) return false;
    bool isArray = false;
    return JS::IsArrayObject(cx, array, &isArray) && isArray;
}

namespace {

// Steps shared by jsval_to_string and jsval_to_charptr: the value's string
// (ToString for other values). Null when ToString throws.
JSString* value_to_jsstring(JSContext* cx, JS::HandleValue v) {
    if (v.isString()) return v.toString();
    return JS::ToString(cx, v);
}

} // namespace

bool jsval_to_string(JSContext* cx, JS::HandleValue v, std::string* ret) {
    JS::RootedString str(cx, value_to_jsstring(cx, v));
    if (!str) return false;
    std::string text;
    string_to_utf8(cx, str, &text);
    *ret = std::move(text);
    return true;
}

bool jsval_to_c_string(JSContext* cx, JS::HandleValue v, std::string* ret) {
    JS::RootedString str(cx, value_to_jsstring(cx, v));
    if (!str) return false;
    std::string text;
    bool whole = false;
    if (!string_to_utf8(cx, str, &text, &whole) || !whole) return false;
    *ret = std::move(text);
    return true;
}

bool jsval_to_charptr(JSContext* cx, JS::HandleValue v, const char** ret) {
    JS::RootedString str(cx, value_to_jsstring(cx, v));
    if (!str) {
        report(cx, "jsval_to_charptr", __LINE__, "invalid string");
        return false;
    }
    std::string text;
    string_to_utf8(cx, str, &text);
    cocos2d::__String* holder = cocos2d::__String::create(text);
    if (!holder) {
        report(cx, "jsval_to_charptr", __LINE__, "Error creating string from UTF8");
        return false;
    }
    *ret = holder->getCString();
    return true;
}

namespace {

// The element at index; false when it cannot be read and must be skipped.
// *fatal is set when the read failed without a catchable exception.
bool read_element(JSContext* cx, JS::HandleObject array, uint32_t index, JS::MutableHandleValue out, bool* fatal) {
    if (JS_GetElement(cx, array, index, out)) return true;
    if (!clear_for_skip(cx)) *fatal = true;
    return false;
}

// The list readers' walk: every readable element that `accepts` takes is
// handed to `add`; an element it does not take fails the whole list, an
// element that cannot be read is skipped.
template <class Accepts, class Add>
bool read_list(JSContext* cx, JS::HandleValue v, Accepts&& accepts, Add&& add) {
    JS::RootedObject array(cx);
    if (!array_object(cx, v, &array)) return false;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        bool fatal = false;
        if (!read_element(cx, array, i, &element, &fatal)) {
            if (fatal) return false;
            continue;
        }
        if (!accepts(element)) {
            JS_ReportErrorUTF8(cx, "%s", "not supported type in array");
            return false;
        }
        add(element);
    }
    return true;
}

} // namespace

bool jsval_to_string_list(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret) {
    return read_list(
        cx, v, [](JS::HandleValue e) { return e.isString(); },
        [cx, ret](JS::HandleValue e) {
            JSUtf8String text(e, cx);
            ret->push_back(text.get());
        });
}

bool jsval_to_int_vector(JSContext* cx, JS::HandleValue v, std::vector<int>* ret) {
    return read_list(
        cx, v, [](JS::HandleValue e) { return e.isNumber(); },
        [ret](JS::HandleValue e) { ret->push_back(jsb::int32_from_number(e.toNumber())); });
}

// ---------------------------------------------------------------------------
// JSUtf8String

void JSUtf8String::set(JSString* str, JSContext* cx) {
    clear();
    if (!cx && ScriptingCore::hasInstance()) cx = ScriptingCore::getInstance()->context;
    if (!cx || !str) return;
    std::string text;
    if (!string_to_utf8(cx, str, &text)) return;
    buffer = new (std::nothrow) char[text.size() + 1];
    if (buffer) std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void JSUtf8String::set(JS::HandleValue val, JSContext* cx) {
    if (val.isString()) {
        set(val.toString(), cx);
    } else {
        clear();
    }
}
