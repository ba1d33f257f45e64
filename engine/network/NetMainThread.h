#pragma once
// Hands work from the network threads to the engine's main thread, where the
// director's loop runs it (through the scheduler's cross-thread queue).
#include <functional>

namespace cocos2d {
namespace network {

void postToMainThread(std::function<void()> fn);

} // namespace network
} // namespace cocos2d
