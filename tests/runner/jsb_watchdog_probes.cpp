// Test-only natives of the script watchdog: set its call time limit, ask it
// to stop the running script (now, or from another thread after a delay, as
// a quit signal would), read how many scripts it stopped and its last
// report's first line.
#include <chrono>
#include <thread>

#include "js_watchdog.h"
#include "jsb_probes.h"

namespace {

bool P_setCallTimeLimit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double seconds = 0;
    if (argc != 1 || !JS::ToNumber(cx, args[0], &seconds)) {
        if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "setCallTimeLimit(seconds)");
        return false;
    }
    jsb::ScriptWatchdog::instance().setCallTimeLimit(seconds);
    args.rval().setUndefined();
    return true;
}

bool P_requestInterrupt(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string reason = "asked by the test";
    if (argc > 0) {
        JS::RootedString s(cx, JS::ToString(cx, args[0]));
        if (!s) return false;
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
        if (!chars) return false;
        reason = chars.get();
    }
    jsb::ScriptWatchdog::instance().requestInterrupt(reason);
    args.rval().setUndefined();
    return true;
}

// requestInterruptAfter(seconds, reason): the request comes from a thread of
// its own, whatever the main thread is doing then.
bool P_requestInterruptAfter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double seconds = 0;
    if (argc != 2 || !JS::ToNumber(cx, args[0], &seconds) || !(seconds >= 0 && seconds < 60)) {
        if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "requestInterruptAfter(seconds, reason)");
        return false;
    }
    JS::RootedString s(cx, JS::ToString(cx, args[1]));
    if (!s) return false;
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
    if (!chars) return false;
    std::string reason = chars.get();
    std::thread([seconds, reason]() {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        jsb::ScriptWatchdog::instance().requestInterrupt(reason);
    }).detach();
    args.rval().setUndefined();
    return true;
}

bool P_stoppedCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(double(jsb::ScriptWatchdog::instance().stoppedCount()));
    return true;
}

bool P_lastReport(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string text = jsb::ScriptWatchdog::instance().lastReport();
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size()));
    if (!s) return false;
    args.rval().setString(s);
    return true;
}

const JSFunctionSpec probe_functions[] = {
    JS_FN("setCallTimeLimit", P_setCallTimeLimit, 1, 0),
    JS_FN("requestInterrupt", P_requestInterrupt, 1, 0),
    JS_FN("requestInterruptAfter", P_requestInterruptAfter, 2, 0),
    JS_FN("stoppedCount", P_stoppedCount, 0, 0),
    JS_FN("lastReport", P_lastReport, 0, 0),
    JS_FS_END};

LV_TEST_PROBES("__watchdog", probe_functions)

} // namespace
