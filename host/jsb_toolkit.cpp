#include "jsb_toolkit.h"

#include <cstdlib>
#include <cstring>
#include <exception>

#include <unordered_map>

#include "base/CCConsole.h"
#include "base/lv_class_name.h"
#include "js_roots.h"
#include "jsb_module_tables.h"

namespace jsb {

const Site kUnnamedSite{"native", __FILE__, __LINE__};

JSObject* Call::computeThis() {
    JSObject* obj = this_object(cx, args);
    if (!obj) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    args.setThis(JS::ObjectValue(*obj));
    return obj;
}

bool error_exit(JSContext* cx, const Site& site, const std::string& message) {
    cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", site.file, site.line, site.native);
    cocos2d::logText(message);
    jsb_report_error(cx, message);
    return false;
}

bool invalid_receiver(JSContext* cx, const Site& site) {
    return error_exit(cx, site, std::string(site.native) + " : Invalid Native Object");
}

bool invalid_argument(JSContext* cx, const Site& site) { return error_exit(cx, site, "Invalid Native Object"); }

bool error_processing(JSContext* cx, const Site& site) {
    return error_exit(cx, site, std::string(site.native) + " : Error processing arguments");
}

std::string script_class_name_of_pointer(const char* pointerTypeName) {
    const char* key = pointerTypeName + (*pointerTypeName == 'P' ? 1 : 0);
    JSTypeRecord* record = find_type_record(key);
    if (record && !record->scriptPath.empty()) return record->scriptPath;
    return cocos2d::demangledName(key);
}

// The line before the error pair of a failed conversion: which argument and
// what it must be. Nothing when no argument is known, or when a conversion
// threw (its own exception says what went wrong).
static void log_failed_argument(JSContext* cx, const Site& site, const ArgFailure& failure,
                                const std::string& callee) {
    if (failure.index < 0 || JS_IsExceptionPending(cx)) return;
    std::string name = callee;
    if (name.empty()) {
        // Natives are named <prefix>_<Class>_<method>: the method is what scripts call.
        const char* last = strrchr(site.native, '_');
        name = last ? last + 1 : site.native;
    }
    std::string line = name + ": argument " + std::to_string(failure.index + 1);
    line += failure.wants ? " must be " + failure.wants(site) : " cannot be converted";
    cocos2d::logText(line);
}

void log_failed_argument(JSContext* cx, const Site& site, const ArgFailure& failure) {
    // A form with a parameter no script value converts to (or an engine
    // class no script class stands for, named by its C++ name) is no form
    // a script can mean: naming it would send the developer astray.
    if (failure.wants) {
        const std::string wants = failure.wants(site);
        if (wants == kNoScriptValue || wants.find("::") != std::string::npos) return;
    }
    log_failed_argument(cx, site, failure, {});
}

bool error_processing(JSContext* cx, const Site& site, const ArgFailure& failure, const std::string& callee) {
    log_failed_argument(cx, site, failure, callee);
    return error_processing(cx, site);
}

std::string script_name_of(const Site& site) {
    if (const std::string* name = registered_script_name(site.native)) return *name;
    const char* last = strrchr(site.native, '_');
    return last ? last + 1 : site.native;
}

void colour_without_alpha(JSContext* cx, const Site& site, const char* scriptName) {
    // The window's clear colour shows whatever its alpha: nothing to tell.
    if (strcmp(site.native, "js_cocos2dx_Director_setClearColor") == 0) return;
    // Once per native and VM: a game that draws every frame logs one line,
    // and a restarted game is told again.
    static std::unordered_map<const Site*, unsigned> told;
    const unsigned generation = js_roots_generation();
    auto it = told.find(&site);
    if (it != told.end() && it->second == generation) return;
    told[&site] = generation;
    (void)cx;
    cocos2d::logText((scriptName ? std::string(scriptName) : script_name_of(site)) +
                     ": colour {r, g, b} has no a: drawn transparent; pass a: 255");
}

bool engine_exception(JSContext* cx, const Site& site) {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    return error_exit(cx, site, std::string(site.native) + " : engine error: " + what);
}

bool invalid_number_of_arguments(JSContext* cx, const Site& site) {
    return error_exit(cx, site, "Invalid number of arguments");
}

bool arguments_refused(JSContext* cx, const Site& site) { return error_exit(cx, site, "Error processing arguments"); }

bool arguments_refused(JSContext* cx, const Site& site, const ArgFailure& failure) {
    log_failed_argument(cx, site, failure, {});
    return arguments_refused(cx, site);
}

bool wrong_count_plain(JSContext* cx, unsigned argc, unsigned expected) {
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %u", argc, expected);
    return false;
}

bool wrong_count_plain(JSContext* cx) {
    JS_ReportErrorUTF8(cx, "wrong number of arguments");
    return false;
}

bool wrong_count(JSContext* cx, const Site& site, unsigned argc, unsigned expected) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %u, was expecting %u", site.native, argc, expected);
    return false;
}

bool text_without_nul(JSContext* cx, JS::HandleValue v, std::string* out) {
    JS::RootedString str(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!str) return false;
    size_t length = JS_GetStringLength(str);
    for (size_t i = 0; i < length; ++i) {
        char16_t ch = 0;
        if (!JS_GetStringCharAt(cx, str, i, &ch)) return false;
        if (ch == 0) return false;
    }
    JS::RootedValue text(cx, JS::StringValue(str));
    return jsval_to_string(cx, text, out);
}

bool wrong_count_short(JSContext* cx, const Site& site) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments", site.native);
    return false;
}

} // namespace jsb
