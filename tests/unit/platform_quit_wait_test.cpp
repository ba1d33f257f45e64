// The wait the run loop makes between frames (lv::platform::waitForInputOrQuit):
// it lasts its time when nothing comes, and ends early for input on either of
// its file descriptors and for a quit signal, whichever thread the signal reaches and
// whenever it came; a hang-up is a quit signal unless it was ignored when the
// program started (nohup), and then it stays ignored. A quit signal stays with the process, so every case runs
// in a child process of its own (a death test) and reports by its exit code.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <string>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "platform/lv_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Wake {
    Nothing,
    Input,
    InputOnSecond,
    SignalOtherThread,
    SignalThisThread,
    SignalBefore,
    HangUp,              // SIGHUP to the waiting thread
    HangUpIgnoredOnEntry // the same, SIGHUP being ignored before the signals were installed
};

struct WaitCase {
    const char* name;
    Wake wake;
    double wait;     // seconds asked for
    bool readable;   // what the wait answers
    double atLeast;  // seconds it lasts, at least
    double atMost;   // and at most (generous: a loaded machine)
};

// The case's verdict as an exit code: 0 when the wait answered as expected
// within its bounds; the reason otherwise.
int runCase(const WaitCase& c) {
    if (c.wake == Wake::HangUpIgnoredOnEntry) signal(SIGHUP, SIG_IGN);
    lv::platform::installQuitSignals();
    // The wait watches two descriptors: the first pipe's and the second's.
    int fds[2], second[2];
    if (pipe(fds) != 0 || pipe(second) != 0) return 10;
    const pthread_t waiter = pthread_self();
    if (c.wake == Wake::SignalOtherThread) {
        // Only the helper thread can take the signal.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }
    if (c.wake == Wake::SignalBefore) raise(SIGINT);
    std::thread helper([&]() {
        if (c.wake == Wake::SignalOtherThread) {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGTERM);
            pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        switch (c.wake) {
            case Wake::Input:
            case Wake::InputOnSecond: {
                char byte = 1;
                if (write(c.wake == Wake::Input ? fds[1] : second[1], &byte, 1) != 1) _exit(11);
                break;
            }
            case Wake::SignalOtherThread: kill(getpid(), SIGTERM); break;
            case Wake::SignalThisThread: pthread_kill(waiter, SIGTERM); break;
            case Wake::HangUp:
            case Wake::HangUpIgnoredOnEntry: pthread_kill(waiter, SIGHUP); break;
            default: break;
        }
    });
    Clock::time_point start = Clock::now();
    bool readable = lv::platform::waitForInputOrQuit(fds[0], c.wait, second[0]);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    helper.join();
    if (readable != c.readable) return 2;
    if (took < c.atLeast) return 3;
    if (took > c.atMost) return 4;
    const bool quits = c.wake == Wake::SignalOtherThread || c.wake == Wake::SignalThisThread ||
                       c.wake == Wake::SignalBefore || c.wake == Wake::HangUp;
    if (lv::platform::quitRequested() != quits) return 5;
    if (c.wake == Wake::HangUp &&
        (lv::platform::quitSignal() != SIGHUP || std::string(lv::platform::quitSignalName(SIGHUP)) != "SIGHUP"))
        return 7;
    // A wait after a quit ends at once.
    if (lv::platform::quitRequested()) {
        start = Clock::now();
        lv::platform::waitForInputOrQuit(-1, 10);
        if (std::chrono::duration<double>(Clock::now() - start).count() > 1) return 6;
    }
    return 0;
}

const WaitCase kCases[] = {
    // Nothing comes: the whole time, not much more.
    {"nothing", Wake::Nothing, 0.3, false, 0.29, 5},
    // Input on the descriptor, a tenth of a second into a long wait.
    {"input", Wake::Input, 20, true, 0.05, 5},
    {"input on the second descriptor", Wake::InputOnSecond, 20, true, 0.05, 5},
    // SIGTERM taken by another thread: the pipe wakes the waiter.
    {"signal to another thread", Wake::SignalOtherThread, 20, false, 0.05, 5},
    {"signal to the waiting thread", Wake::SignalThisThread, 20, false, 0.05, 5},
    // A quit that came before the wait: at once.
    {"signal before the wait", Wake::SignalBefore, 20, false, 0, 1},
    // The terminal hung up: a quit like SIGTERM, named so.
    {"hang-up", Wake::HangUp, 20, false, 0.05, 5},
    // Under nohup the hang-up changes nothing: the wait lasts its time.
    {"hang-up ignored on entry", Wake::HangUpIgnoredOnEntry, 0.5, false, 0.49, 5},
};

TEST(PlatformQuitWait, EndsOnTimeOnInputAndOnAQuitSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const WaitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(_exit(runCase(c)), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
