#include "network/NetMainThread.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <cstdio>

#include "network/NetService.h"
#include "network/WebSocket.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace cocos2d {
namespace network {

namespace {

// What one frame spends on network deliveries at most (the first one always
// runs, however long it takes).
const size_t kMaxFunctionsPerFrame = 1000;
const std::chrono::milliseconds kTimePerFrame(4);

std::mutex s_lock;
std::deque<std::function<void()>> s_queue;
bool s_drainPosted = false;
bool s_prepared = false;

void drain();

// Caller holds s_lock.
void postDrainLocked() {
    if (s_drainPosted || s_queue.empty()) return;
    s_drainPosted = true;
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(drain);
}

void drain() {
    size_t count;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        s_drainPosted = false;
        count = std::min(s_queue.size(), kMaxFunctionsPerFrame);
    }
    // Only what was queued before this drain, and no more than the frame's
    // budget: a peer that floods us must not stall the frame. Work posted
    // while it runs, and what the budget leaves, waits for the next frame in
    // the order it came.
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && std::chrono::steady_clock::now() - start >= kTimePerFrame) break;
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> guard(s_lock);
            if (s_queue.empty()) break;
            fn = std::move(s_queue.front());
            s_queue.pop_front();
        }
        fn();
    }
    std::lock_guard<std::mutex> guard(s_lock);
    postDrainLocked();
}

} // namespace

void prepareMainThreadQueue() {
    if (s_prepared) return;
    s_prepared = true;
    // A reset drops the scheduler's queued functions (our drain among them):
    // ask again for what is still waiting.
    Director::getInstance()->addResetListener("network.mainThreadQueue", [] {
        std::lock_guard<std::mutex> guard(s_lock);
        s_drainPosted = false;
        postDrainLocked();
    });
}

void postToMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> guard(s_lock);
    try {
        s_queue.push_back(std::move(fn));
        postDrainLocked();
    } catch (const std::bad_alloc&) {
        // Called from the service threads, which must not end: the work is
        // lost, and said so.
        fprintf(stderr, "network: out of memory; a delivery to the main thread is dropped\n");
    }
}

void stopNetworkThreadsAtExit() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Exit handlers run in reverse order: initialise the TLS library first
    // (it registers its cleanup then), so that ours runs before its cleanup.
    typedef int (*InitSsl)(uint64_t, const void*);
    if (auto init = reinterpret_cast<InitSsl>(dlsym(RTLD_DEFAULT, "OPENSSL_init_ssl"))) init(0, nullptr);
    atexit([] {
        WebSocket::stopAllForExit();
        HttpService::stopForExit();
    });
}

size_t pendingMainThreadFunctions() {
    std::lock_guard<std::mutex> guard(s_lock);
    return s_queue.size();
}

} // namespace network
} // namespace cocos2d
