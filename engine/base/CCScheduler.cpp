#include "base/CCScheduler.h"
#include <algorithm>

namespace cocos2d {

const int Scheduler::PRIORITY_SYSTEM = INT_MIN;
const int Scheduler::PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

struct Scheduler::Timer {
    std::string key;                  // callback timers
    SEL_SCHEDULE selector = nullptr;  // selector timers
    Ref* selectorTarget = nullptr;
    ccSchedulerFunc callback;
    float interval = 0;
    float delay = 0;
    float elapsed = 0;
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;
    bool runForever = false;
    bool useDelay = false;
    bool cancelled = false;

    void setup(float seconds, unsigned int repeatCount, float delaySeconds) {
        interval = seconds;
        repeat = repeatCount;
        delay = delaySeconds;
        useDelay = delaySeconds > 0.0f;
        runForever = repeatCount == kRepeatForever;
        elapsed = 0;
        timesExecuted = 0;
    }

    void fire(float dt) {
        if (selector && selectorTarget) {
            // The selector may drop the target's last owner.
            Ref* target = selectorTarget;
            target->retain();
            (target->*selector)(dt);
            target->release();
        }
        else if (callback)
            callback(dt);
    }

    // Returns true when the timer has run its course.
    bool tick(float dt) {
        elapsed += dt;
        float due = useDelay ? delay : interval;
        if (elapsed < due) return false;
        float passed = elapsed;
        elapsed = 0;
        useDelay = false;
        ++timesExecuted;
        fire(passed);
        return !runForever && timesExecuted > repeat;
    }
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    ccSchedulerFunc callback;
    int priority = 0;
    bool paused = false;
    bool removed = false;
};

struct Scheduler::TimerTarget {
    void* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<std::shared_ptr<Timer>> timers;
};

Scheduler::Scheduler() : _timeScale(1.0f), _updating(false) {}

Scheduler::~Scheduler() {
    // Timers may hold callbacks whose captures release engine objects.
    unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
}

std::shared_ptr<Scheduler::TimerTarget> Scheduler::findTarget(void* target) const {
    auto it = _timerTargetByPtr.find(target);
    return it == _timerTargetByPtr.end() ? nullptr : it->second;
}

std::shared_ptr<Scheduler::TimerTarget> Scheduler::targetFor(void* target, bool paused) {
    auto element = findTarget(target);
    if (!element) {
        element = std::make_shared<TimerTarget>();
        element->target = target;
        // A target that already has a per-frame update shares its pause state.
        auto up = _updateByTarget.find(target);
        element->paused = up != _updateByTarget.end() ? up->second->paused : paused;
        _timerTargets.push_back(element);
        _timerTargetByPtr[target] = element;
    }
    return element;
}

void Scheduler::scheduleTimer(std::shared_ptr<Timer> timer, void* target, bool paused) {
    auto element = targetFor(target, paused);
    element->timers.push_back(std::move(timer));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || key.empty() || !callback) return;
    if (auto element = findTarget(target)) {
        for (auto& t : element->timers) {
            if (!t->selector && t->key == key) {
                t->interval = interval;
                return;
            }
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = callback;
    timer->setup(interval, repeat, delay);
    scheduleTimer(std::move(timer), target, paused);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!target || !selector) return;
    if (auto element = findTarget(target)) {
        for (auto& t : element->timers) {
            if (t->selector == selector) {
                t->interval = interval;
                return;
            }
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->selector = selector;
    timer->selectorTarget = target;
    timer->setup(interval, repeat, delay);
    scheduleTimer(std::move(timer), target, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!target || !callback) return;
    auto it = _updateByTarget.find(target);
    if (it != _updateByTarget.end()) {
        if (it->second->priority == priority) {
            it->second->callback = callback;
            return;
        }
        unscheduleUpdate(target);
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->callback = callback;
    entry->priority = priority;
    auto timers = findTarget(target);
    entry->paused = timers ? timers->paused : paused;
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(pos, entry);
    _updateByTarget[target] = entry;
}

void Scheduler::dropTargetIfEmpty(void* target) {
    auto element = findTarget(target);
    if (!element || !element->timers.empty()) return;
    element->removed = true;
    _timerTargetByPtr.erase(target);
    _timerTargets.erase(std::find(_timerTargets.begin(), _timerTargets.end(), element));
}

void Scheduler::removeTimerIf(void* target, const std::function<bool(const Timer&)>& match) {
    auto element = findTarget(target);
    if (!element) return;
    for (auto it = element->timers.begin(); it != element->timers.end(); ++it) {
        if (match(**it)) {
            std::shared_ptr<Timer> gone = *it;
            gone->cancelled = true;
            element->timers.erase(it);
            dropTargetIfEmpty(target);
            // The callback (and what it captured) goes once nobody runs it.
            return;
        }
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (!target || key.empty()) return;
    removeTimerIf(target, [&key](const Timer& t) { return !t.selector && t.key == key; });
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (!target || !selector) return;
    removeTimerIf(target, [selector](const Timer& t) { return t.selector == selector; });
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = _updateByTarget.find(target);
    if (it == _updateByTarget.end()) return;
    std::shared_ptr<UpdateEntry> entry = it->second;
    entry->removed = true;
    _updateByTarget.erase(it);
    _updates.erase(std::find(_updates.begin(), _updates.end(), entry));
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target) return;
    if (auto element = findTarget(target)) {
        for (auto& t : element->timers) t->cancelled = true;
        std::vector<std::shared_ptr<Timer>> gone;
        gone.swap(element->timers);
        dropTargetIfEmpty(target);
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(PRIORITY_NON_SYSTEM_MIN); }

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    std::vector<void*> targets;
    for (auto& element : _timerTargets) targets.push_back(element->target);
    for (void* t : targets) {
        if (auto element = findTarget(t)) {
            for (auto& timer : element->timers) timer->cancelled = true;
            std::vector<std::shared_ptr<Timer>> gone;
            gone.swap(element->timers);
            dropTargetIfEmpty(t);
        }
    }
    std::vector<void*> updates;
    for (auto& e : _updates)
        if (e->priority >= minPriority) updates.push_back(e->target);
    for (void* t : updates) unscheduleUpdate(t);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    auto element = findTarget(target);
    if (!element) return false;
    for (auto& t : element->timers)
        if (!t->selector && t->key == key) return true;
    return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    auto element = findTarget(target);
    if (!element) return false;
    for (auto& t : element->timers)
        if (t->selector == selector) return true;
    return false;
}

bool Scheduler::isUpdateScheduled(void* target) const { return _updateByTarget.count(target) != 0; }

void Scheduler::pauseTarget(void* target) {
    if (auto element = findTarget(target)) element->paused = true;
    auto it = _updateByTarget.find(target);
    if (it != _updateByTarget.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (auto element = findTarget(target)) element->paused = false;
    auto it = _updateByTarget.find(target);
    if (it != _updateByTarget.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    if (auto element = findTarget(target)) return element->paused;
    auto it = _updateByTarget.find(target);
    return it != _updateByTarget.end() && it->second->paused;
}

std::set<void*> Scheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(PRIORITY_SYSTEM); }

std::set<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    std::set<void*> paused;
    for (auto& element : _timerTargets) {
        element->paused = true;
        paused.insert(element->target);
    }
    for (auto& e : _updates) {
        if (e->priority >= minPriority) {
            e->paused = true;
            paused.insert(e->target);
        }
    }
    return paused;
}

void Scheduler::resumeTargets(const std::set<void*>& targets) {
    for (void* t : targets) resumeTarget(t);
}

void Scheduler::performFunctionInCocosThread(const std::function<void()>& function) {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(function);
}

void Scheduler::removeAllFunctionsToBePerformedInCocosThread() {
    std::vector<std::function<void()>> gone;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        gone.swap(_functionsToPerform);
    }
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& element : _timerTargets) n += element->timers.size();
    return n;
}

size_t Scheduler::updateCount() const { return _updates.size(); }

void Scheduler::update(float dt) {
    // Keep the scheduler alive even if a callback drops its last owner.
    retain();
    _updating = true;
    if (_timeScale != 1.0f) dt *= _timeScale;

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        functions.swap(_functionsToPerform);
    }
    for (auto& f : functions)
        if (f) f();

    // Work on snapshots: callbacks may schedule and unschedule anything.
    std::vector<std::shared_ptr<UpdateEntry>> updates(_updates);
    for (auto& e : updates) {
        if (!e->removed && !e->paused) e->callback(dt);
    }

    std::vector<std::shared_ptr<TimerTarget>> targets(_timerTargets);
    for (auto& element : targets) {
        if (element->removed || element->paused) continue;
        std::vector<std::shared_ptr<Timer>> timers(element->timers);
        for (auto& timer : timers) {
            if (timer->cancelled || element->removed || element->paused) continue;
            if (timer->tick(dt) && !timer->cancelled) {
                Timer* done = timer.get();
                removeTimerIf(element->target, [done](const Timer& t) { return &t == done; });
            }
        }
    }
    _updating = false;
    release();
}

} // namespace cocos2d
