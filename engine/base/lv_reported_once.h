#pragma once
// Keeps a log line from being said twice: the engine's lines about a file or
// a name the game asked for that is not there are said once per key for the
// process's life (a game that asks every frame does not flood the log).
#include <string>
#include <unordered_set>

namespace cocos2d {

// True the first time a key is seen. Past a bound (a game that makes up a new
// name every frame) it says so in one line and answers false from then on.
class ReportedOnce {
public:
    explicit ReportedOnce(const char* tooManyLine) : _tooManyLine(tooManyLine) {}
    bool first(const std::string& key);

private:
    std::unordered_set<std::string> _keys;
    const char* _tooManyLine;
    bool _saidTooMany = false;
};

} // namespace cocos2d
