#include "network/NetMainThread.h"

#if __has_include("base/CCDirector.h") && __has_include("base/CCScheduler.h")
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace cocos2d {
namespace network {

void postToMainThread(std::function<void()> fn) {
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(std::move(fn));
}

} // namespace network
} // namespace cocos2d

#else
// Built before the director exists: keep a queue that nothing drains yet.
#include <mutex>
#include <vector>

namespace cocos2d {
namespace network {

void postToMainThread(std::function<void()> fn) {
    static std::mutex lock;
    static std::vector<std::function<void()>> queue;
    std::lock_guard<std::mutex> guard(lock);
    queue.push_back(std::move(fn));
}

} // namespace network
} // namespace cocos2d
#endif
