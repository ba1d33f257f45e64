#pragma once
// The script watchdog: stops running script from outside it. A script stuck
// in a loop never gives control back to the engine, so neither a quit signal
// nor a closed window nor a debugger command would ever be seen; the
// watchdog's own thread asks SpiderMonkey for an interrupt
// (JS_RequestInterruptCallback, safe from any thread) and the interrupt
// callback, on the main thread, ends the running script (uncatchably) and
// reports where it stood ("file:line: script stopped: <reason>" and the
// script stack, through the host's error reporter).
//
// What it watches is the host's calls into script: the outermost one is
// marked with a CallWatch (a frame's scheduler update, an engine event, a
// script file run). A call gets the time limit that is set
// (setCallTimeLimit; none by default); a LimitedWatch gives one stretch a
// limit of its own (a debugger command), a PausedWatch stops the clock (the
// debugger's paused loop).
//
// A stop holds: once the watchdog stops a script, every script frame up to
// the call it belongs to ends (the outermost call into script for a quit
// signal, a closed window or a requested stop; the stretch whose limit ran
// out for a time limit). Until that call returns, any script that still
// starts is ended at its first interrupt check, the host's call helpers call
// no script (call_script), and natives that called script return failure
// with nothing pending (after_native), which the engine treats as an
// uncatchable termination: no catch, no finally, no next callback.
//
// The engine's own loops hear of it too (cocos2d::WorkInterrupt): while a
// stop is asked for or holds, a loop that can run long inside one call (a
// repeat's runs, a sequence's actions) asks between its steps; the first to
// ask takes a stop not yet taken, reported as the interrupt callback reports
// it and naming the engine's work ("(in the action cc.Repeat of cc.Place)"),
// and every one ends its work while the stop holds. A stop made inside a
// repeat's runs names the repeat in its report too, and an action during
// whose step a stop was made ends.
#include <functional>
#include <string>

#include "js_engine.h"

// The host's error reporter (ScriptingCore.cpp) for a report it makes itself,
// with no engine error report: the observer or standard error, as every
// script error.
void reportScriptErrorAt(const std::string& message, const std::string& file, unsigned line);

namespace cocos2d {
class Ref;
}

namespace jsb {

class ScriptWatchdog {
public:
    // The one watchdog of the process (never destroyed: its thread may
    // outlive the statics at exit).
    static ScriptWatchdog& instance();

    // Called by the host as its context comes and goes.
    void attach(JSContext* cx);
    void detach(JSContext* cx);

    // Stops the running script at its next interrupt check, with the reason
    // given in the report (main thread or any other; not from a signal
    // handler). A request made while no script runs is dropped.
    void requestInterrupt(const std::string& reason);

    // The quit signals (SIGINT, SIGTERM, SIGHUP): the script running when one comes
    // is stopped at once, so that the program gets back to its loop and
    // ends. The script that starts after it (the teardown's exit handlers)
    // gets two seconds in all, counted from when the first of it starts
    // (what the stopped call still did in the engine uses none of them);
    // the one still running when they are spent is stopped, and that stop
    // holds for the rest of the run (the handlers still to come are skipped,
    // reported once). Safe in a signal handler.
    static void noteQuitSignal(int signo);
    bool quitPending() const;
    // The game's window closed (seen by the loop): a quit as a signal is,
    // with "the window was closed" as the reason. Safe on any thread.
    static void noteWindowClosed();

    // The longest one outermost call into script may run; 0 (the default)
    // is no limit. Scripts still stop on a quit signal.
    void setCallTimeLimit(double seconds);
    double callTimeLimit() const;

    // Asked on the main thread while a call runs long (after half a second,
    // a few times a second): a non-empty answer stops the script and ends
    // the program as a quit signal does, with the answer as the reason (the
    // application asks the window system whether its window was closed).
    void setLongCallProbe(std::function<std::string()> probe);

    // How many scripts were stopped, and the last report's first line.
    unsigned stoppedCount() const;
    std::string lastReport() const;

    // Whether a call into script is in progress (main thread).
    bool inCall() const;

    // Marks a call into script (only the outermost counts).
    class CallWatch {
    public:
        CallWatch();
        ~CallWatch();
        CallWatch(const CallWatch&) = delete;
        CallWatch& operator=(const CallWatch&) = delete;
    };
    // A stretch of script with a limit of its own (0: the call limit), its
    // clock starting now even inside another call; `what` names it in the
    // report ("the debugger's command").
    class LimitedWatch {
    public:
        LimitedWatch(double seconds, const char* what);
        ~LimitedWatch();
        LimitedWatch(const LimitedWatch&) = delete;
        LimitedWatch& operator=(const LimitedWatch&) = delete;
        // True when the watchdog stopped the script inside this stretch.
        bool stopped() const;

    private:
        unsigned _stoppedBefore;
    };
    // A stretch in which the running call waits on purpose (a debugger
    // paused at a breakpoint): no limit runs; quit signals still count.
    class PausedWatch {
    public:
        PausedWatch();
        ~PausedWatch();
        PausedWatch(const PausedWatch&) = delete;
        PausedWatch& operator=(const PausedWatch&) = delete;
    };

    struct State;

private:
    ScriptWatchdog();
    // Starts the watchdog's thread unless it runs: at each VM start, and
    // while it could not, at each outermost call into script (main thread).
    // Until it runs no script is stopped; the first failure of a run of them
    // is logged with its cause.
    void startThread();
    State* _s;
    friend bool interruptCallback(JSContext* cx);
    friend bool engineWorkCheck(const cocos2d::Ref* work);
};

// The debugger's command limit when no call limit is set.
constexpr double kDebuggerCommandTimeLimit = 10.0;

namespace detail {
extern bool g_stopHolds;  // main thread only
}

// True while a stop holds (main thread): no script may run until the call
// it belongs to has returned.
inline bool script_stop_holds() { return detail::g_stopHolds; }

// What a native that may have run script returns: its own answer, or
// failure with nothing pending when a stop holds.
inline bool after_native(JSContext* cx, bool ok) {
    if (!detail::g_stopHolds) return ok;
    JS_ClearPendingException(cx);
    return false;
}

// A call from native code into script: false with nothing pending, without
// calling, while a stop holds.
bool call_script(JSContext* cx, JS::HandleObject thisObj, JS::HandleValue fval, const JS::HandleValueArray& args,
                 JS::MutableHandleValue rval);
bool call_script(JSContext* cx, JS::HandleValue thisv, JS::HandleValue fval, const JS::HandleValueArray& args,
                 JS::MutableHandleValue rval);

} // namespace jsb
