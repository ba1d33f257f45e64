#pragma once
#include <functional>
#include <string>

namespace cocos2d {

// The engine's log. Every line goes to the installed sink (stderr when none).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one line as it is, without formatting.
void logText(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink for every log line; returns the previous one.
LogSink setLogSink(LogSink sink);

} // namespace cocos2d
