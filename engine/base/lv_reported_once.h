#pragma once
// Keeps a log line from being said twice: the engine's lines about a file or
// a name the game asked for that is not there are said once per key for the
// game's life (a game that asks every frame does not flood the log; a game
// started again by a restart hears of its own slips as at a first start).
// Any thread may ask (a texture cache's loading thread looks files up).
#include <mutex>
#include <string>
#include <unordered_set>

namespace cocos2d {

// True the first time a key is seen. Past a bound (a game that makes up a new
// name every frame) it says so in one line and answers false from then on.
class ReportedOnce {
public:
    explicit ReportedOnce(const char* tooManyLine) : _tooManyLine(tooManyLine) {}
    bool first(const std::string& key);
    // Forgets every key, as at the program's start.
    void forget();

private:
    std::mutex _mutex;
    std::unordered_set<std::string> _keys;
    const char* _tooManyLine;
    bool _saidTooMany = false;
};

} // namespace cocos2d
