#pragma once
// Hands work from the network threads to the engine's main thread, where the
// director's loop runs it through the scheduler's cross-thread queue.
//
// The work waits in a queue of its own, so a director reset (which drops the
// scheduler's queued functions) does not lose it: engine objects of the
// network clients are still completed and freed after a reset (their
// bindings then deliver nothing to script).
#include <functional>

namespace cocos2d {
namespace network {

// Callable from any thread; functions run in the order posted, a bounded
// number each frame (at most 1000, and none started after 4 ms of them). A
// function that cannot be queued (no memory) is dropped with a line on
// standard error; nothing is thrown.
void postToMainThread(std::function<void()> fn);
// Main thread only: hooks the queue to the director's reset. Called by the
// clients before their first exchange.
void prepareMainThreadQueue();
// Functions posted and not run yet.
size_t pendingMainThreadFunctions();

// Main thread only, before a client starts its first transfer: makes sure
// the network's service threads are stopped at process exit before the TLS
// library's own exit handler runs (a thread still inside it would crash the
// exit).
void stopNetworkThreadsAtExit();

} // namespace network
} // namespace cocos2d
