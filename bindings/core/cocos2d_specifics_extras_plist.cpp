// cc.PlistParser: property-list XML to a script value, through JSON text.
// Every key and string is escaped, numbers are checked, and the text is only
// built from a well-formed list, so no content can change the structure.
#include "cocos2d_specifics_extras.h"
#include "cocos2d_specifics_extras_common.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cocos2d_specifics_core.h"
#include "js_manual_conversions.h"

namespace {

// Deepest allowed nesting of dict and array elements; startElement checks it before pushing, so a
// 513th container opened inside 512 open ones fails the parse.
constexpr size_t kMaxDepth = 512;

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    snprintf(buf, sizeof(buf), "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

// Strips spaces, tabs, CR and LF from both ends, so "  12\n" gives "12"; text that is all
// whitespace gives the empty string.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A decimal number (optional sign, digits, fraction, exponent) as JSON text.
bool numberText(const std::string& raw, std::string* out) {
    std::string t = trimmed(raw);
    // The character filter refuses "inf", "nan" and hex forms, since the only letters it lets
    // through are e and E.
    if (t.empty() || t.size() > 64) return false;
    for (char c : t) {
        if (!(isdigit((unsigned char)c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')) return false;
    }
    char* end = nullptr;
    double d = strtod(t.c_str(), &end);
    // strtod must use up the whole text, so "." or "1-2" fail. isfinite refuses overflow such as
    // "1e999".
    if (!end || *end != '\0' || !std::isfinite(d)) return false;
    char buf[40];
    // %.17g writes enough digits to give back the same double, and it normalises the form: "+007"
    // becomes "7" and "1.50" becomes "1.5".
    snprintf(buf, sizeof(buf), "%.17g", d);
    *out = buf;
    return true;
}

// Elements whose text becomes a value. Any other element except dict, array and key, such as the
// plist wrapper, is skipped by both handlers.
bool isLeaf(const char* name) {
    return !strcmp(name, "string") || !strcmp(name, "integer") || !strcmp(name, "real") || !strcmp(name, "true") ||
           !strcmp(name, "false") || !strcmp(name, "date") || !strcmp(name, "data");
}

} // namespace

__JSPlistDelegator* __JSPlistDelegator::instance() {
    // Created on first use and never deleted. parseText resets all of its state, so calls reuse
    // the one delegator, but they share that state and cannot overlap.
    static __JSPlistDelegator* s_instance = new __JSPlistDelegator();
    return s_instance;
}

__JSPlistDelegator::~__JSPlistDelegator() {}

// The SAX parser drives startElement, endElement and textHandler, which append JSON to _result. As
// an example, <dict><key>a</key><integer>1</integer></dict> gives {"a":1}. An empty result means
// failure.
std::string __JSPlistDelegator::parseText(const std::string& text) {
    _result.clear();
    _currentValue.clear();
    _isStoringCharacters = false;
    _failed = false;
    _stack.clear();
    _awaitingValue = false;
    _rootDone = false;
    cocos2d::SAXParser parser;
    if (!parser.init("UTF-8")) return std::string();
    parser.setDelegator(this);
    bool ok = parser.parse(text.data(), text.size());
    parser.setDelegator(nullptr);
    // Any parse error, a flagged fault, a container left open or no root value at all clears the
    // text, so a partial document is never returned.
    if (!ok || _failed || !_stack.empty() || !_rootDone) _result.clear();
    return _result;
}

// Before a value: a comma between array items, the key check in a dict, one
// root only.
void __JSPlistDelegator::separate() {
    // At top level only one value may appear. In a dict, the value must follow a key. In an array,
    // a comma goes before each item after the first.
    if (_stack.empty()) {
        if (_rootDone) _failed = true;
        return;
    }
    Container& top = _stack.back();
    if (top.kind == 'd') {
        if (!_awaitingValue) _failed = true;
        _awaitingValue = false;
    } else {
        if (top.count > 0) _result += ',';
    }
    // In a dict, count holds the values written so far; the key handler reads it to place the
    // comma before every key after the first.
    ++top.count;
}

void __JSPlistDelegator::startElement(void*, const char* name, const char**) {
    // Text is collected only for the latest element opened, so whitespace between elements never
    // reaches a value.
    _currentValue.clear();
    _isStoringCharacters = false;
    if (_failed) return;
    if (!strcmp(name, "dict") || !strcmp(name, "array")) {
        if (_stack.size() >= kMaxDepth) {
            _failed = true;
            return;
        }
        separate();
        // The first letter tells dict from array. endElement compares the closing name's first
        // letter against this kind.
        bool dict = name[0] == 'd';
        _stack.push_back(Container{dict ? 'd' : 'a', 0});
        _awaitingValue = false;
        _result += dict ? '{' : '[';
    } else if (!strcmp(name, "key")) {
        if (_stack.empty() || _stack.back().kind != 'd' || _awaitingValue) _failed = true;
        _isStoringCharacters = true;
    } else if (isLeaf(name)) {
        _isStoringCharacters = true;
    }
}

void __JSPlistDelegator::endElement(void*, const char* name) {
    _isStoringCharacters = false;
    if (_failed) return;
    if (!strcmp(name, "dict") || !strcmp(name, "array")) {
        // A closing tag must match the innermost open container, and a dict must not close with a
        // key still waiting for its value.
        if (_stack.empty() || _stack.back().kind != name[0] || _awaitingValue) {
            _failed = true;
            return;
        }
        _stack.pop_back();
        _result += name[0] == 'd' ? '}' : ']';
        if (_stack.empty()) _rootDone = true;
        return;
    }
    if (!strcmp(name, "key")) {
        // Reached only when the matching start passed the key check, so the top of the stack is a
        // dict.
        Container& top = _stack.back();
        if (top.count > 0) _result += ',';
        appendJsonString(_result, _currentValue);
        _result += ':';
        _awaitingValue = true;
        return;
    }
    if (!isLeaf(name)) return;
    std::string number;
    if (!strcmp(name, "integer") || !strcmp(name, "real")) {
        // A number is checked before separate runs, so a bad number fails without writing
        // anything.
        if (!numberText(_currentValue, &number)) {
            _failed = true;
            return;
        }
    }
    separate();
    if (!strcmp(name, "string")) {
        appendJsonString(_result, _currentValue);
    } else if (!strcmp(name, "date")) {
        // A date stays a string, trimmed but not parsed.
        appendJsonString(_result, trimmed(_currentValue));
    } else if (!strcmp(name, "data")) {
        std::string packed;
        // The data text loses all its whitespace and stays a string; it is not decoded.
        for (char c : _currentValue) {
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') packed += c;
        }
        appendJsonString(_result, packed);
    } else if (!strcmp(name, "true") || !strcmp(name, "false")) {
        // true and false are written as JSON literals, and any text inside them is ignored.
        _result += name;
    } else {
        _result += number;
    }
    if (_stack.empty()) _rootDone = true;
}

void __JSPlistDelegator::textHandler(void*, const char* s, int len) {
    // The parser may deliver one element's text in several pieces, so each piece is appended.
    if (!_isStoringCharacters || len <= 0) return;
    _currentValue.append(s, size_t(len));
}

// script cc.PlistParser.getInstance: () → cc.PlistParser
bool js_PlistParser_getInstance(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cocos2d::SAXParser* parser = __JSPlistDelegator::instance()->getParser();
    JS::RootedValue v(cx);
    // Returns the script object of the parser that the delegator hands back, not the delegator
    // itself.
    if (!native_to_jsval<cocos2d::SAXParser>(cx, parser, &v)) return false;
    args.rval().set(v);
    return true;
}

bool js_PlistParser_parse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JSB_REPORT_ERROR(cx, "js_PlistParser_parse : wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    std::string text;
    if (!jsval_to_string(cx, args[0], &text))
        return LV_ERROR_PAIR(cx, "js_PlistParser_parse", "Error processing arguments");
    std::string json = __JSPlistDelegator::instance()->parseText(text);
    JS::RootedValue out(cx);
    bool ok = false;
    // The JSON built here is turned into the script value by JS_ParseJSON.
    if (!json.empty()) {
        JS::RootedValue str(cx, string_to_jsval(cx, json));
        if (str.isString()) {
            JS::RootedString s(cx, str.toString());
            ok = JS_ParseJSON(cx, s, &out);
        }
    }
    if (!ok) {
        // A list that does not make a value fails the call.
        JS_ClearPendingException(cx);
        JS_ReportErrorUTF8(cx, "%s", "js_PlistParser_parse : parse error");
        return false;
    }
    args.rval().set(out);
    return true;
}

void register_plist_parser_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ccObj(cx);
    get_or_create_namespace(cx, global, "cc", &ccObj);
    // cc.PlistParser must already exist in script; when it is missing, nothing is defined.
    JS::RootedValue ctor(cx, evaluate_js_expression(cx, global, "(function () { return cc.PlistParser; })()"));
    if (!ctor.isObject()) {
        cocos2d::log("register_plist_parser_bindings: missing %s", "cc.PlistParser");
        return;
    }
    JS::RootedObject ctorObj(cx, &ctor.toObject());
    const unsigned attrs = JSPROP_READONLY | JSPROP_PERMANENT;
    // getInstance must be defined before the next expression calls it. The functions are read-only
    // and permanent, so script cannot replace them.
    if (!JS_DefineFunction(cx, ctorObj, "getInstance", js_PlistParser_getInstance, 0, attrs)) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedValue inst(cx, evaluate_js_expression(cx, global, "(function () { return cc.PlistParser.getInstance(); })()"));
    if (!inst.isObject()) {
        cocos2d::log("register_plist_parser_bindings: missing %s", "cc.PlistParser.getInstance()");
        return;
    }
    JS::RootedObject instObj(cx, &inst.toObject());
    if (!JS_DefineFunction(cx, instObj, "parse", js_PlistParser_parse, 1, attrs)) JS_ClearPendingException(cx);
}
