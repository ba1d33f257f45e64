// The once-only record of the engine's lines about what is not there (see the
// header).
#include "base/lv_reported_once.h"

#include <functional>

#include "base/CCConsole.h"

namespace cocos2d {

namespace {
// Past this many keys the set stops growing.
const size_t kMaxReportedKeys = 4096;
// A key keeps this much of a name, and the name's hash for the rest.
const size_t kKeptKeyBytes = 256;
// A long key as the set keeps it: its start and the hash of the whole.
std::string keptKey(const std::string& key) {
    return key.substr(0, kKeptKeyBytes) + '\n' + std::to_string(std::hash<std::string>()(key));
}
} // namespace

bool ReportedOnce::first(const std::string& key) {
    const std::string kept = key.size() <= kKeptKeyBytes ? key : keptKey(key);
    std::lock_guard<std::mutex> lock(_mutex);
    if (_keys.size() >= kMaxReportedKeys) {
        // Said at the first key left out, so that it follows the last line.
        if (!_saidTooMany && !_keys.count(kept)) {
            _saidTooMany = true;
            log("%s", _tooManyLine);
        }
        return false;
    }
    return _keys.insert(kept).second;
}

void ReportedOnce::forget() {
    std::lock_guard<std::mutex> lock(_mutex);
    _keys.clear();
    _saidTooMany = false;
}

} // namespace cocos2d
