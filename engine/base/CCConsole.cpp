#include "base/CCConsole.h"
#include "base/ccUTF8.h"
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace cocos2d {

static std::mutex s_logMutex;
static LogSink s_sink;

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    LogSink old = std::move(s_sink);
    s_sink = std::move(sink);
    return old;
}

void logText(const std::string& line) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    if (s_sink) {
        s_sink(line);
    } else {
        fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringUtils::vformat(format, args);
    va_end(args);
    logText(line);
}

} // namespace cocos2d
