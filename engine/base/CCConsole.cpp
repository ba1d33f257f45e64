#include "base/CCConsole.h"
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
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(size_t(n) + 1);
        vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), size_t(n));
    }
    va_end(args);
    logText(line);
}

} // namespace cocos2d
