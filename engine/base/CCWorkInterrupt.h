#pragma once
// Ending the engine's own work from outside it. One call into the engine
// can run for minutes with no way back to its caller: a repeat of two
// billion instant actions, each perhaps calling the application's code. The
// application (a watchdog thread, a quit signal, a time limit) raises the
// interrupt from any thread; the engine's loops that a caller can make that
// long ask requested() between their steps (one relaxed atomic load while
// nothing is raised) and end their work, leaving what they did so far, when
// it answers true. What the answer is, and what is reported of the work that
// ends, is the application's: it installs the check, which runs on the
// engine's thread.
#include <atomic>

namespace cocos2d {

class Ref;

class WorkInterrupt {
public:
    // The application's answer: true when the work in progress must end now.
    // `work` is the object whose loop asks (an action), for the report.
    using Check = bool (*)(const Ref* work);
    static void setCheck(Check check) { s_check = check; }

    // While raised, the loops ask the check at every step (any thread).
    static void raise() { s_raised.store(true, std::memory_order_relaxed); }
    static void lower() { s_raised.store(false, std::memory_order_relaxed); }

    // Asked by a loop between its steps (the engine's thread).
    static bool requested(const Ref* work) {
        return s_raised.load(std::memory_order_relaxed) && s_check && s_check(work);
    }

    // How many times the application has stopped work. A step during which
    // the count grew was cut short by a stop made inside it, and what it was
    // doing ends (the action manager drops such an action).
    static unsigned stops() { return s_stops; }
    static void noteStop() { ++s_stops; }

    // The outermost loop in progress that may call out many times in one
    // call (a repeat's runs, a table view asking for its cells; a repeat of
    // repeats is the outer one), for the application's report of a stop made
    // inside it: what ran long. Null when none.
    static const Ref* current() { return s_current; }
    class Scope {
    public:
        explicit Scope(const Ref* work) : _outer(s_current) {
            if (!s_current) s_current = work;
        }
        ~Scope() { s_current = _outer; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const Ref* _outer;
    };

private:
    static std::atomic<bool> s_raised;
    static Check s_check;
    static unsigned s_stops;
    static const Ref* s_current;
};

} // namespace cocos2d
