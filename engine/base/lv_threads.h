#pragma once
// Starting a helper thread without throwing. A thread cannot be made while
// the process has spent its threads (the user's process limit) or the
// address space their stacks need; std::thread then throws. Every helper
// thread of the engine, the host and the runtime starts through this, so the
// work that needed it fails with a line naming the work and the cause, and
// the next use tries again, instead of an exception reaching the frame loop
// or a script call.
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace cocos2d {

// Makes `thread` run fn(args...): false, with the system's reason in *why
// ("Resource temporarily unavailable") and its error number in *error (for
// a caller that words the cause itself), when no thread can be made.
template <class Fn, class... Args>
bool startThreadWithError(std::thread* thread, std::string* why, int* error, Fn&& fn, Args&&... args) {
    try {
        *thread = std::thread(std::forward<Fn>(fn), std::forward<Args>(args)...);
        return true;
    } catch (const std::system_error& e) {
        if (why) *why = e.what();
        if (error) *error = e.code().value();
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        if (error) *error = 0;
    }
    return false;
}

template <class Fn, class... Args>
bool startThread(std::thread* thread, std::string* why, Fn&& fn, Args&&... args) {
    return startThreadWithError(thread, why, nullptr, std::forward<Fn>(fn), std::forward<Args>(args)...);
}

} // namespace cocos2d
