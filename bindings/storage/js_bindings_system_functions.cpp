// sys.localStorage: three natives forwarding to the engine's store, which is
// opened at registration and closed by the host's teardown. A call the store
// could not carry out (its file cannot be opened, is locked past every retry,
// is read-only or the disk is full) is a catchable script error with the
// store's reason, never a silent success.
// Depends on the script host (host/) and the engine only; registered after
// the core modules.
#include "js_bindings_system_functions.h"

#include "js_bindings_config.h"
#include "js_engine.h"

#include <cstdint>
#include <string>
#include "platform/CCFileUtils.h"
#include "storage/local-storage/LocalStorage.h"

namespace {

// Keys and values are kept as WTF-8: UTF-8 in which a lone surrogate (which
// a script string may hold) is written like any other code point, so every
// string comes back as it was written and two keys that differ only there
// stay two keys. A string without lone surrogates is plain UTF-8, the same
// bytes earlier versions stored.
template <typename Char>
void appendWtf8(const Char* chars, size_t length, std::string& out) {
    out.reserve(out.size() + length);
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = chars[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(chars[i + 1]) - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

// The WTF-8 form of ToString(v); false (exception pending) when it throws.
bool valueToWtf8(JSContext* cx, JS::HandleValue v, std::string* out) {
    JS::RootedString str(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!str) return false;
    JSLinearString* linear = JS_EnsureLinearString(cx, str);
    if (!linear) return false;
    std::string text;
    size_t length = JS::GetLinearStringLength(linear);
    {
        JS::AutoCheckCannotGC nogc;
        if (JS::LinearStringHasLatin1Chars(linear))
            appendWtf8(JS::GetLatin1LinearStringChars(nogc, linear), length, text);
        else
            appendWtf8(JS::GetTwoByteLinearStringChars(nogc, linear), length, text);
    }
    out->swap(text);
    return true;
}

// A script string of WTF-8 bytes; false (nothing pending) when they are not
// WTF-8 (a store another program wrote into).
bool wtf8ToValue(JSContext* cx, const std::string& bytes, JS::MutableHandleValue out) {
    std::u16string chars;
    chars.reserve(bytes.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = p + bytes.size();
    while (p < end) {
        uint32_t c = *p++;
        int more = 0;
        uint32_t min = 0;
        if (c < 0x80) {
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80, c &= 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, c &= 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, c &= 0x07;
        } else {
            return false;
        }
        if (end - p < more) return false;
        for (int k = 0; k < more; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (p[k] & 0x3F);
        }
        p += more;
        if (c < min || c > 0x10FFFF) return false;
        if (c >= 0x10000) {
            chars += char16_t(0xD800 + ((c - 0x10000) >> 10));
            chars += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            chars += char16_t(c);
        }
    }
    JSString* s = JS_NewUCStringCopyN(cx, chars.data(), chars.size());
    if (!s) {
        JS_ClearPendingException(cx);
        return false;
    }
    out.setString(s);
    return true;
}

} // namespace

// script: (key: string) → string
bool JSB_localStorageGetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    std::string key;
    bool ok = valueToWtf8(cx, args[0], &key);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    // A key never set reads as the store's answer: the empty string. A read
    // that failed is not passed off as one.
    std::string value;
    bool found = localStorageGetItem(key, &value);
    JSB_PRECONDITION2(found || localStorageLastError().empty(), cx, false, "localStorage: %s",
                      localStorageLastError().c_str());
    JS::RootedValue result(cx);
    if (!wtf8ToValue(cx, value, &result)) result.setNull();
    args.rval().set(result);
    return true;
}

// script: (key: string) → undefined
bool JSB_localStorageRemoveItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    std::string key;
    bool ok = valueToWtf8(cx, args[0], &key);
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    bool done = localStorageRemoveItem(key);
    JSB_PRECONDITION2(done, cx, false, "localStorage: %s", localStorageLastError().c_str());
    args.rval().setUndefined();
    return true;
}

// script: (key: string, value: string) → undefined
bool JSB_localStorageSetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 2, cx, false, "Invalid number of arguments");
    std::string key, value;
    // Both conversions run before either failure is acted on.
    bool ok = valueToWtf8(cx, args[0], &key);
    ok = valueToWtf8(cx, args[1], &value) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    bool done = localStorageSetItem(key, value);
    JSB_PRECONDITION2(done, cx, false, "localStorage: %s", localStorageLastError().c_str());
    args.rval().setUndefined();
    return true;
}

void register_localstorage_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject sys(cx, JS_NewPlainObject(cx));
    if (!sys) return;
    JS::RootedValue sysVal(cx, JS::ObjectValue(*sys));
    if (!JS_DefineProperty(cx, global, "sys", sysVal, JSPROP_ENUMERATE)) return;
    JS::RootedObject ls(cx, JS_NewPlainObject(cx));
    if (!ls) return;
    JS::RootedValue lsVal(cx, JS::ObjectValue(*ls));
    if (!JS_DefineProperty(cx, sys, "localStorage", lsVal, JSPROP_ENUMERATE)) return;
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineFunction(cx, ls, "getItem", JSB_localStorageGetItem, 1, attrs);
    JS_DefineFunction(cx, ls, "removeItem", JSB_localStorageRemoveItem, 1, attrs);
    JS_DefineFunction(cx, ls, "setItem", JSB_localStorageSetItem, 2, attrs);

    std::string path = cocos2d::FileUtils::getInstance()->getWritablePath();
    path += "/jsb.sqlite";
    localStorageInit(path);
}
