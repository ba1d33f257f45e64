#pragma once
// Failure conventions shared by every native.
#include <string>
#include "js_engine.h"
#include "base/CCConsole.h"

// Hands the pending exception (with its script stack) to the host's error
// reporter, which writes it to standard error, and clears it.
void jsb_report_pending_exception(JSContext* cx);
// Throws an Error with the text unless an exception is already pending.
void jsb_report_error(JSContext* cx, const std::string& message);
std::string jsb_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs "jsb: ERROR: File ...", logs the message, reports it unless an
// exception is pending, and returns ret_value.
#define JSB_PRECONDITION2(condition, context, ret_value, ...)                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", __FILE__, __LINE__,     \
                         __FUNCTION__);                                                         \
            std::string jsb_msg_ = jsb_format(__VA_ARGS__);                                     \
            cocos2d::logText(jsb_msg_);                                                         \
            jsb_report_error(context, jsb_msg_);                                                \
            return ret_value;                                                                   \
        }                                                                                       \
    } while (0)

// Reports the message to the script only.
#define JSB_REPORT_ERROR(context, ...) jsb_report_error(context, jsb_format(__VA_ARGS__))
