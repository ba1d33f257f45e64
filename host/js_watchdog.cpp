// The script watchdog's thread, its interrupt callback, the engine's check
// between the steps of its long loops, and the watches the host puts around
// its calls into script. Relies on SpiderMonkey's interrupt API
// (js/Interrupt.h), the engine's work interrupt (base/CCWorkInterrupt.h),
// the type registry (to name an action in a report) and the host's error
// reporter.
#include "js_watchdog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <js/Interrupt.h>
#include <js/Realm.h>
#include <js/SavedFrameAPI.h>
#include <js/Stack.h>

#include "ScriptingCore.h"
#include "actions/CCAction.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "base/CCWorkInterrupt.h"
#include "base/lv_threads.h"
#include "js_type_registry.h"
#include "platform/lv_platform.h"

namespace jsb {

namespace detail {
bool g_stopHolds = false;
}

namespace {

using Clock = std::chrono::steady_clock;

// A quit signal's number, set by the signal handler, read by the thread;
// whether the window closed, set by the main loop; and when the first of
// them came (the clock's count), so that a call started after it is never
// taken for one that was running when it came.
std::atomic<int> g_quitSignal{0};
std::atomic<bool> g_windowClosed{false};
std::atomic<long long> g_quitTime{0};

void noteQuitTime() {
    long long none = 0;
    g_quitTime.compare_exchange_strong(none, static_cast<long long>(Clock::now().time_since_epoch().count()));
}

// How long script that starts after a quit signal (or a closed window) may
// run, all of it together, counted from when the first of it starts: the
// exit handlers of the teardown get their turn (a save of a few thousand
// keys, a few slow handlers) whatever the frame the quit cut short was
// doing, and the program still ends within a few seconds of the signal.
// Then how long a call runs before the long-call probe is asked (and how
// often).
constexpr double kExitGrace = 2.0;
constexpr double kProbeAfter = 0.5;
constexpr double kProbeEvery = 0.25;
constexpr auto kTick = std::chrono::milliseconds(50);

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::string formatSeconds(double s) {
    char buf[32];
    snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

} // namespace

// One watched stretch: the outermost call, or a limited or paused stretch
// inside it.
struct Stretch {
    Clock::time_point start;
    double limit;  // > 0: its own; 0: the call limit; < 0: paused (none)
    const char* what;
};

struct ScriptWatchdog::State {
    std::mutex mutex;
    std::condition_variable wake;
    JSContext* cx = nullptr;
    // Pushed and popped on the main thread, read by the watchdog thread.
    std::vector<Stretch> stretches;
    int callDepth = 0;  // main thread only
    double limit = 0;
    // The reason of an interrupt asked and not yet taken by the callback, and
    // whether the stop ends the whole outermost call (a quit, a closed
    // window, a request) or only the stretch whose limit ran out.
    std::string pending;
    bool pendingWholeCall = false;
    // A stop holds until the stretch at this index has ended (its mirror for
    // the main thread is detail::g_stopHolds).
    bool stopHolds = false;
    size_t holdUntil = 0;
    // The stop made once a quit's grace was over holds for the rest of the
    // run (the teardown's script, every exit handler still to come, ends
    // with it), and so does the stop it is asked for with.
    bool stopFinal = false;
    bool pendingFinal = false;
    bool probeAsked = false;
    Clock::time_point lastProbe;
    bool quitSeen = false;
    Clock::time_point quitAt;
    std::string quitReason;
    // When the first outermost call into script that started after the quit
    // started: the exit grace runs from there (set on the main thread as the
    // call starts, so that no call, however short, is missed).
    bool graceStarted = false;
    Clock::time_point graceFrom;
    std::function<std::string()> probe;  // main thread only
    std::atomic<unsigned> stopped{0};
    std::string lastReport;
    std::thread thread;
    // Main thread only: whether the thread runs, and whether its last start
    // failed (and said why).
    bool running = false;
    bool failing = false;
};

ScriptWatchdog& ScriptWatchdog::instance() {
    static ScriptWatchdog* watchdog = new ScriptWatchdog();
    return *watchdog;
}

namespace {

// The watchdog's thread: never ends (the watchdog is never destroyed).
void watch(ScriptWatchdog::State* s) {
    std::unique_lock<std::mutex> lock(s->mutex);
    for (;;) {
        s->wake.wait_for(lock, kTick);
        Clock::time_point now = Clock::now();
        int sig = g_quitSignal.load();
        if ((sig || g_windowClosed.load()) && !s->quitSeen) {
            s->quitSeen = true;
            long long at = g_quitTime.load();
            s->quitAt = at ? Clock::time_point(Clock::duration(at)) : now;
            const char* name = lv::platform::quitSignalName(sig);
            s->quitReason = !sig   ? "the window was closed"
                            : name ? name
                                   : "signal " + std::to_string(sig);
        }
        if (!s->cx || !s->pending.empty() || s->stopHolds) continue;
        std::string reason;
        bool wholeCall = true;
        // The grace is one for all the script after the quit, not one per
        // call: a teardown whose exit handlers each never return ends
        // once, not once per handler. Until script starts after the quit
        // (the engine's work that the quit cut short, a long native the
        // stopped frame was in) none of it is used; work outside every
        // watched call (a script entered some way the host does not
        // watch) is stopped all the same once a whole grace has passed.
        const bool graceOver =
            s->quitSeen && secondsBetween(s->graceStarted ? s->graceFrom : s->quitAt, now) > kExitGrace;
        if (s->stretches.empty()) {
            if (graceOver) reason = s->quitReason;
        } else {
            const Stretch& top = s->stretches.back();
            double age = secondsBetween(top.start, now);
            double limit = top.limit < 0 ? 0 : top.limit > 0 ? top.limit : s->limit;
            if (s->quitSeen && (s->stretches.front().start < s->quitAt || graceOver)) {
                reason = s->quitReason;
            } else if (limit > 0 && age > limit) {
                wholeCall = false;
                reason = std::string(top.what ? top.what : "the script") + " ran longer than " +
                         formatSeconds(limit) + " s";
            } else if (!s->probeAsked && !s->quitSeen && top.limit >= 0 && age > kProbeAfter &&
                       secondsBetween(s->lastProbe, now) > kProbeEvery) {
                // The probe runs on the main thread, inside the callback;
                // once a quit is seen its answer is known (the teardown's
                // script has its grace).
                s->probeAsked = true;
                s->lastProbe = now;
                JS_RequestInterruptCallback(s->cx);
                cocos2d::WorkInterrupt::raise();
            }
        }
        if (!reason.empty()) {
            s->pending = reason;
            s->pendingWholeCall = wholeCall;
            s->pendingFinal = graceOver;
            JS_RequestInterruptCallback(s->cx);
            cocos2d::WorkInterrupt::raise();
        }
    }
}

} // namespace

ScriptWatchdog::ScriptWatchdog() : _s(new State()) {}

void ScriptWatchdog::startThread() {
    State* s = _s;
    if (s->running) return;
    std::string why;
    if (!cocos2d::startThread(&s->thread, &why, watch, s)) {
        if (!s->failing)
            cocos2d::log("script watchdog: its thread cannot start (%s); until it can, no script is stopped (a time "
                         "limit, a quit signal, a closed window)",
                         why.c_str());
        s->failing = true;
        return;
    }
    s->thread.detach();
    s->running = true;
    s->failing = false;
}

namespace {

// Whether the engine's loops must ask at their steps: a stop asked for and
// not yet taken, a probe asked for, or a stop that holds. Under the mutex.
void syncEngineInterrupt(const ScriptWatchdog::State* s) {
    if (!s->pending.empty() || s->probeAsked || s->stopHolds)
        cocos2d::WorkInterrupt::raise();
    else
        cocos2d::WorkInterrupt::lower();
}

// What the watchdog thread asked of the main thread, taken: the reason of a
// stop (empty: none) and whether it ends the whole outermost call. A probe
// asked for is asked here.
struct Asked {
    std::string reason;
    bool wholeCall = true;
    bool final = false;  // holds for the rest of the run
};

Asked takeAsked(ScriptWatchdog::State* s) {
    Asked asked;
    bool probe;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        asked.reason.swap(s->pending);
        asked.wholeCall = s->pendingWholeCall;
        asked.final = s->pendingFinal;
        s->pendingFinal = false;
        probe = s->probeAsked;
        s->probeAsked = false;
        syncEngineInterrupt(s);
    }
    if (asked.reason.empty() && probe && s->probe) {
        std::string answer = s->probe();
        if (!answer.empty()) {
            std::lock_guard<std::mutex> lock(s->mutex);
            if (!s->quitSeen) {
                s->quitSeen = true;
                s->quitAt = Clock::now();
                s->quitReason = answer;
            }
            asked.reason = answer;
            asked.wholeCall = true;
        }
    }
    return asked;
}

// The script class of an engine object ("cc.Repeat"); empty when none is
// registered for its type.
std::string scriptClassOf(const cocos2d::Ref* ref) {
    JSTypeRecord* record = find_type_record(typeid(*ref).name());
    return record ? record->scriptPath : std::string();
}

// The action a wrapping action runs (a repeat's, an ease's), or null.
const cocos2d::Action* innerActionOf(const cocos2d::Action* action) {
    if (auto* a = dynamic_cast<const cocos2d::Repeat*>(action)) return a->getInnerAction();
    if (auto* a = dynamic_cast<const cocos2d::RepeatForever*>(action)) return a->getInnerAction();
    if (auto* a = dynamic_cast<const cocos2d::Speed*>(action)) return a->getInnerAction();
    if (auto* a = dynamic_cast<const cocos2d::ActionEase*>(action)) return a->getInnerAction();
    return nullptr;
}

// The engine's work in the game's terms: "the action cc.Repeat of
// cc.Place" (an action through the wrappers around what it repeats, a few
// levels deep), or the script class of another object.
std::string describeEngineWork(const cocos2d::Ref* work) {
    auto* action = dynamic_cast<const cocos2d::Action*>(work);
    std::string name = scriptClassOf(work);
    if (!action) return name.empty() ? std::string("the engine's work") : "a " + name;
    std::string text = name.empty() ? std::string("an action") : "the action " + name;
    const cocos2d::Action* inner = innerActionOf(action);
    for (int level = 0; inner && level < 4; ++level, inner = innerActionOf(inner)) {
        std::string innerName = scriptClassOf(inner);
        if (innerName.empty()) break;
        text += " of " + innerName;
    }
    return text;
}

// Makes the stop asked for, where the script stands: one report (the
// innermost script frame and the stack, and the engine's work when a long
// loop of it is in progress), the hold until the call (or the stretch) it
// belongs to has returned, the count of stops, and the engine's.
void makeStop(JSContext* cx, ScriptWatchdog::State* s, const Asked& asked, const cocos2d::Ref* work) {
    JS::AutoFilename file;
    unsigned line = 0;
    std::string where;
    std::string message = "script stopped: " + asked.reason;
    if (work) message += " (in " + describeEngineWork(work) + ")";
    // Asked by the engine, the stop may come outside every realm: then
    // there is no script to point at.
    if (JS::GetCurrentRealmOrNull(cx)) {
        if (JS::DescribeScriptedCaller(cx, &file, &line) && file.get()) where = file.get();
        JS::RootedObject stack(cx);
        if (JS::CaptureCurrentStack(cx, &stack)) {
            JS::RootedString trace(cx);
            if (stack && JS::BuildStackString(cx, nullptr, stack, &trace) && trace) {
                JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, trace);
                if (chars && *chars.get()) message += std::string("\n") + chars.get();
            }
        }
    }
    JS_ClearPendingException(cx);
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->lastReport = formatScriptError(message.substr(0, message.find('\n')), where, line);
        // The stop holds until the call (or the limited stretch) it belongs
        // to has returned; the clock goes on as it was.
        if (!s->stretches.empty() || asked.final) {
            s->stopHolds = true;
            s->holdUntil = asked.wholeCall || s->stretches.empty() ? 0 : s->stretches.size() - 1;
            s->stopFinal = asked.final;
            detail::g_stopHolds = true;
        }
        syncEngineInterrupt(s);
    }
    // Script the natives under the stopped frame still start (before they
    // see the stop) ends at its first interrupt check.
    if (detail::g_stopHolds) JS_RequestInterruptCallback(cx);
    ++s->stopped;
    cocos2d::WorkInterrupt::noteStop();
    reportScriptErrorAt(message, where, line);
}

} // namespace

bool interruptCallback(JSContext* cx) {
    ScriptWatchdog::State* s = ScriptWatchdog::instance()._s;
    if (detail::g_stopHolds) {
        // A script that starts while a stop holds ends at once, quietly; the
        // next one to start is asked about too.
        JS_RequestInterruptCallback(cx);
        return false;
    }
    Asked asked = takeAsked(s);
    if (asked.reason.empty()) return true;
    // A stop inside a long loop of the engine (a repeat's runs) names it.
    makeStop(cx, s, asked, cocos2d::WorkInterrupt::current());
    // False with no exception pending: the script ends, uncatchably.
    return false;
}

// The engine's check between the steps of a long loop: the loop ends while a
// stop holds, and the first loop to ask takes a stop asked for, naming what
// ran long.
bool engineWorkCheck(const cocos2d::Ref* work) {
    if (detail::g_stopHolds) return true;
    ScriptWatchdog::State* s = ScriptWatchdog::instance()._s;
    JSContext* cx;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        cx = s->cx;
    }
    if (!cx) return false;
    Asked asked = takeAsked(s);
    if (asked.reason.empty()) return false;
    // Inside a repeat's runs, the repeat is what ran long.
    const cocos2d::Ref* running = cocos2d::WorkInterrupt::current();
    makeStop(cx, s, asked, running ? running : work);
    return true;
}

void ScriptWatchdog::attach(JSContext* cx) {
    startThread();
    JS_AddInterruptCallback(cx, interruptCallback);
    cocos2d::WorkInterrupt::setCheck(engineWorkCheck);
    std::lock_guard<std::mutex> lock(_s->mutex);
    _s->cx = cx;
    _s->pending.clear();
    _s->probeAsked = false;
    syncEngineInterrupt(_s);
}

void ScriptWatchdog::detach(JSContext* cx) {
    std::lock_guard<std::mutex> lock(_s->mutex);
    if (_s->cx == cx) _s->cx = nullptr;
    _s->pending.clear();
    _s->pendingFinal = false;
    _s->stopHolds = false;
    _s->stopFinal = false;
    detail::g_stopHolds = false;
    _s->probeAsked = false;
    syncEngineInterrupt(_s);
}

void ScriptWatchdog::requestInterrupt(const std::string& reason) {
    std::lock_guard<std::mutex> lock(_s->mutex);
    if (!_s->cx || _s->stretches.empty()) return;
    _s->pending = reason.empty() ? std::string("stop requested") : reason;
    _s->pendingWholeCall = true;
    _s->pendingFinal = false;
    JS_RequestInterruptCallback(_s->cx);
    cocos2d::WorkInterrupt::raise();
}

void ScriptWatchdog::noteQuitSignal(int signo) {
    noteQuitTime();
    g_quitSignal.store(signo);
}

void ScriptWatchdog::noteWindowClosed() {
    noteQuitTime();
    g_windowClosed.store(true);
}

bool ScriptWatchdog::quitPending() const { return g_quitSignal.load() != 0; }

void ScriptWatchdog::setCallTimeLimit(double seconds) {
    std::lock_guard<std::mutex> lock(_s->mutex);
    _s->limit = seconds > 0 && seconds < 1e9 ? seconds : 0;
}

double ScriptWatchdog::callTimeLimit() const {
    std::lock_guard<std::mutex> lock(_s->mutex);
    return _s->limit;
}

void ScriptWatchdog::setLongCallProbe(std::function<std::string()> probe) { _s->probe = std::move(probe); }

bool ScriptWatchdog::inCall() const { return _s->callDepth > 0; }

unsigned ScriptWatchdog::stoppedCount() const { return _s->stopped.load(); }

std::string ScriptWatchdog::lastReport() const {
    std::lock_guard<std::mutex> lock(_s->mutex);
    return _s->lastReport;
}

// --- watches (main thread)

namespace {

void pushStretch(ScriptWatchdog::State* s, double limit, const char* what) {
    std::lock_guard<std::mutex> lock(s->mutex);
    Clock::time_point now = Clock::now();
    // The first call into script after a quit starts the exit grace (the
    // thread may not have seen the quit yet: the signal's own time counts).
    if (s->stretches.empty() && !s->graceStarted && (s->quitSeen || g_quitTime.load() != 0)) {
        s->graceStarted = true;
        s->graceFrom = now;
    }
    s->stretches.push_back(Stretch{now, limit, what});
}

void popStretch(ScriptWatchdog::State* s) {
    std::lock_guard<std::mutex> lock(s->mutex);
    if (!s->stretches.empty()) s->stretches.pop_back();
    // The call a stop belonged to has returned: script may run again.
    if (s->stopHolds && !s->stopFinal && s->stretches.size() <= s->holdUntil) {
        s->stopHolds = false;
        detail::g_stopHolds = false;
    }
    // The stretch below goes on from here: a debugger's pause or command
    // does not count against the call it stopped in.
    if (!s->stretches.empty()) s->stretches.back().start = Clock::now();
    // An interrupt asked for the stretch that ended is not for the next one.
    s->pending.clear();
    s->pendingFinal = false;
    s->probeAsked = false;
    syncEngineInterrupt(s);
}

} // namespace

ScriptWatchdog::CallWatch::CallWatch() {
    ScriptWatchdog& watchdog = instance();
    State* s = watchdog._s;
    if (s->callDepth++ == 0) {
        if (!s->running) watchdog.startThread();
        pushStretch(s, 0, "the script");
    }
}

ScriptWatchdog::CallWatch::~CallWatch() {
    State* s = instance()._s;
    if (--s->callDepth == 0) popStretch(s);
}

ScriptWatchdog::LimitedWatch::LimitedWatch(double seconds, const char* what)
    : _stoppedBefore(instance().stoppedCount()) {
    State* s = instance()._s;
    ++s->callDepth;
    pushStretch(s, seconds > 0 ? seconds : 0, what);
}

ScriptWatchdog::LimitedWatch::~LimitedWatch() {
    State* s = instance()._s;
    --s->callDepth;
    popStretch(s);
}

bool ScriptWatchdog::LimitedWatch::stopped() const { return instance().stoppedCount() != _stoppedBefore; }

ScriptWatchdog::PausedWatch::PausedWatch() {
    State* s = instance()._s;
    ++s->callDepth;
    pushStretch(s, -1, nullptr);
}

ScriptWatchdog::PausedWatch::~PausedWatch() {
    State* s = instance()._s;
    --s->callDepth;
    popStretch(s);
}

bool call_script(JSContext* cx, JS::HandleObject thisObj, JS::HandleValue fval, const JS::HandleValueArray& args,
                 JS::MutableHandleValue rval) {
    if (detail::g_stopHolds) return false;
    return JS_CallFunctionValue(cx, thisObj, fval, args, rval);
}

bool call_script(JSContext* cx, JS::HandleValue thisv, JS::HandleValue fval, const JS::HandleValueArray& args,
                 JS::MutableHandleValue rval) {
    if (detail::g_stopHolds) return false;
    return JS::Call(cx, thisv, fval, args, rval);
}

} // namespace jsb
