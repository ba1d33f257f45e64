#pragma once
// Telling a web browser's request from a development client's line. The
// development servers listen on loopback, where a page the developer opens
// can reach them with a plain fetch or a WebSocket: such a connection is
// closed before anything it sent runs.
#include <cstddef>
#include <string>

namespace cocos2d {

// True for a line a web browser sends and a development client never does:
// an HTTP request line (a method, a path, "HTTP/") or a "Host:" or
// "Origin:" header line.
bool lineLooksLikeHttp(const char* line, size_t size);
inline bool lineLooksLikeHttp(const std::string& line) { return lineLooksLikeHttp(line.data(), line.size()); }

} // namespace cocos2d
