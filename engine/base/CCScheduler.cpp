#include "base/CCScheduler.h"
#include <algorithm>
#include "base/CCFreeList.h"

namespace cocos2d {

const int Scheduler::PRIORITY_SYSTEM = INT_MIN;
const int Scheduler::PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

// A callback timer's key and callback, apart from the timer: most timers
// are selector timers, which need neither.
struct KeyedCallback {
    std::string key;
    ccSchedulerFunc callback;
};

// Timers, targets and updates are made and dropped by the thousand (a
// schedule per scripted node): they come from free lists.
struct Scheduler::Timer : FreeListed<Timer> {
    SEL_SCHEDULE selector = nullptr;  // selector timers
    Ref* selectorTarget = nullptr;
    std::unique_ptr<KeyedCallback> keyed;  // callback timers
    float interval = 0;
    float delay = 0;
    float elapsed = 0;
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;
    bool runForever = false;
    bool useDelay = false;
    bool cancelled = false;
    // Fired by this batch while it fires every frame.
    UpdateBatch* batch = nullptr;
    void* item = nullptr;
    // Changed so that it no longer fires every frame while a run holding it
    // was in progress: it is ticked on its own once that run ends.
    bool changedInRun = false;
    // The last run that took it, and where that run has it.
    uint64_t runSerial = 0;
    size_t runIndex = 0;

    bool hasKey(const std::string& key) const { return !selector && keyed && keyed->key == key; }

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
        else if (keyed && keyed->callback)
            keyed->callback(dt);
    }

    // A tick would fire it with the frame's dt and leave it as it was: the
    // timers a batch may fire in a run.
    bool firesEveryFrame() const { return runForever && !useDelay && interval <= 0.0f && elapsed == 0.0f; }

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

struct Scheduler::UpdateEntry : FreeListed<UpdateEntry> {
    void* target = nullptr;
    ccSchedulerFunc callback;
    UpdateBatch* batch = nullptr;
    void* item = nullptr;
    // The batch holds item for this entry until it is let go.
    bool holding = false;
    int priority = 0;
    bool paused = false;
    bool removed = false;
    // Given another callback while a run holding it was in progress: it is
    // called on its own once that run ends.
    bool replacedInRun = false;
    // Where the innermost run holding it has it.
    size_t runIndex = 0;

    ~UpdateEntry() {
        if (holding) batch->letGo(item);
    }
};

struct Scheduler::BatchRun {
    UpdateBatch* batch = nullptr;
    // An update run holds entries, a timer run timers with their targets.
    std::vector<UpdateEntry*> entries;
    std::vector<Timer*> timers;
    std::vector<TimerTarget*> timerTargets;
    std::vector<void*> items;
    unsigned char* flags = nullptr;
    uint64_t serial = 0;
};

struct Scheduler::TimerTarget : FreeListed<TimerTarget> {
    void* target = nullptr;
    bool paused = false;
    bool removed = false;
    // Cancelled timers stay, marked, until the next sweep when cancelled
    // during a tick.
    size_t cancelled = 0;
    // Mostly one or two.
    TimerList timers;

    bool empty() const { return timers.size() == cancelled; }
};

Scheduler::Scheduler()
    : _timeScale(1.0f),
      _updateDepth(0),
      _removedUpdates(0),
      _removedTimerTargets(0),
      _timersToSweep(false),
      _activeBatchRuns(0),
      _batchRunSerial(0) {}

Scheduler::~Scheduler() {
    // Timers may hold callbacks whose captures release engine objects.
    unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
    _updateDepth = 0;
    sweep();
}

Scheduler::TimerTarget* Scheduler::findTarget(void* target) const {
    return _timerTargetByPtr.find(target);
}

Scheduler::TimerTarget* Scheduler::targetFor(void* target, bool paused) {
    TimerTarget* element = findTarget(target);
    if (!element) {
        auto made = std::make_unique<TimerTarget>();
        element = made.get();
        element->target = target;
        // A target that already has a per-frame update shares its pause state.
        UpdateEntry* up = _updateByTarget.find(target);
        element->paused = up ? up->paused : paused;
        _timerTargets.push_back(std::move(made));
        _timerTargetByPtr.set(target, element);
    }
    return element;
}

void Scheduler::scheduleTimer(std::unique_ptr<Timer> timer, void* target, bool paused) {
    TimerTarget* element = targetFor(target, paused);
    element->timers.push_back(std::move(timer));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || key.empty() || !callback) return;
    if (TimerTarget* element = findTarget(target)) {
        for (auto& t : element->timers) {
            if (!t->cancelled && t->hasKey(key)) {
                t->interval = interval;
                return;
            }
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->keyed.reset(new KeyedCallback{key, callback});
    timer->setup(interval, repeat, delay);
    scheduleTimer(std::move(timer), target, paused);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    schedule(selector, target, interval, repeat, delay, paused, nullptr, nullptr);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused, UpdateBatch* batch, void* item) {
    if (!target || !selector) return;
    if (TimerTarget* element = findTarget(target)) {
        for (auto& t : element->timers) {
            if (!t->cancelled && t->selector == selector) {
                t->interval = interval;
                if (_activeBatchRuns > 0 && t->batch) setTimerRunFlag(element, t.get());
                return;
            }
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->selector = selector;
    timer->selectorTarget = target;
    timer->setup(interval, repeat, delay);
    if (batch && batch->runsTimers()) {
        timer->batch = batch;
        timer->item = item;
    }
    scheduleTimer(std::move(timer), target, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    schedulePerFrame(callback, target, priority, paused, nullptr, nullptr);
}

void Scheduler::schedulePerFrame(ccSchedulerFunc callback, void* target, int priority, bool paused,
                                 UpdateBatch* batch, void* item) {
    if (!target || !callback) return;
    // Held before an update it replaces lets go of the same item.
    if (batch) batch->hold(item);
    if (UpdateEntry* existing = _updateByTarget.find(target)) {
        if (existing->priority == priority) {
            ccSchedulerFunc old = std::move(existing->callback);
            existing->callback = std::move(callback);
            std::pair<UpdateBatch*, void*> oldHold(existing->holding ? existing->batch : nullptr, existing->item);
            if (existing->batch != batch || existing->item != item) {
                existing->batch = batch;
                existing->item = item;
                // A run in progress would call what it was given: the new
                // callback is called after it instead.
                if (_activeBatchRuns > 0 && setRunFlag(existing)) {
                    existing->replacedInRun = true;
                    setRunFlag(existing);
                }
            }
            existing->holding = batch != nullptr;
            // The old callable may be the one running now.
            if (_updateDepth > 0) {
                _retiredCallbacks.push_back(std::move(old));
                if (oldHold.first) _retiredHolds.push_back(oldHold);
            } else if (oldHold.first) {
                oldHold.first->letGo(oldHold.second);
            }
            return;
        }
        unscheduleUpdate(target);
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->batch = batch;
    entry->item = item;
    entry->holding = batch != nullptr;
    entry->priority = priority;
    TimerTarget* timers = findTarget(target);
    entry->paused = timers ? timers->paused : paused;
    _updateByTarget.set(target, entry.get());
    if (_updateDepth > 0) {
        _pendingUpdates.push_back(std::move(entry));
        return;
    }
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(pos, std::move(entry));
}

void Scheduler::dropTargetIfEmpty(TimerTarget* element) {
    if (!element || element->removed || !element->empty()) return;
    element->removed = true;
    _timerTargetByPtr.erase(element->target);
    ++_removedTimerTargets;
}

// During a tick: the timer may be running, so it goes at the end of it.
void Scheduler::markCancelled(TimerTarget* element, Timer* timer) {
    if (timer->cancelled) return;
    timer->cancelled = true;
    ++element->cancelled;
    _timersToSweep = true;
    if (_activeBatchRuns > 0 && timer->batch) setTimerRunFlag(element, timer);
    dropTargetIfEmpty(element);
}

void Scheduler::cancelTimer(TimerTarget* element, size_t index) {
    Timer* timer = element->timers[index].get();
    if (timer->cancelled) return;
    if (_updateDepth > 0) {
        markCancelled(element, timer);
        return;
    }
    timer->cancelled = true;
    // The callback (and what it captured) goes once the tables are consistent.
    std::unique_ptr<Timer> gone = std::move(element->timers[index]);
    element->timers.erase(element->timers.begin() + ptrdiff_t(index));
    dropTargetIfEmpty(element);
    compactIfSparse();
}

void Scheduler::cancelAllTimers(TimerTarget* element) {
    if (_updateDepth > 0) {
        for (auto& t : element->timers) {
            if (t->cancelled) continue;
            t->cancelled = true;
            ++element->cancelled;
            if (_activeBatchRuns > 0 && t->batch) setTimerRunFlag(element, t.get());
        }
        _timersToSweep = true;
        dropTargetIfEmpty(element);
        return;
    }
    for (auto& t : element->timers) t->cancelled = true;
    TimerList gone;
    gone.swap(element->timers);
    element->cancelled = 0;
    dropTargetIfEmpty(element);
    compactIfSparse();
}

void Scheduler::removeTimerIf(void* target, const std::function<bool(const Timer&)>& match) {
    TimerTarget* element = findTarget(target);
    if (!element) return;
    for (size_t i = 0; i < element->timers.size(); ++i) {
        const Timer& t = *element->timers[i];
        if (!t.cancelled && match(t)) {
            cancelTimer(element, i);
            return;
        }
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (!target || key.empty()) return;
    removeTimerIf(target, [&key](const Timer& t) { return t.hasKey(key); });
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (!target || !selector) return;
    removeTimerIf(target, [selector](const Timer& t) { return t.selector == selector; });
}

void Scheduler::removeUpdate(UpdateEntry* entry) {
    entry->removed = true;
    _updateByTarget.erase(entry->target);
    ++_removedUpdates;
    if (_activeBatchRuns > 0) setRunFlag(entry);
    if (_updateDepth > 0) return;  // swept at the end of the tick
    ccSchedulerFunc gone = std::move(entry->callback);
    entry->callback = nullptr;
    UpdateBatch* heldBy = entry->holding ? entry->batch : nullptr;
    void* item = entry->item;
    entry->holding = false;
    compactIfSparse();
    if (heldBy) heldBy->letGo(item);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* entry = _updateByTarget.find(target)) removeUpdate(entry);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target) return;
    if (TimerTarget* element = findTarget(target)) cancelAllTimers(element);
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(PRIORITY_NON_SYSTEM_MIN); }

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    std::vector<TimerTarget*> targets;
    for (auto& element : _timerTargets)
        if (!element->removed) targets.push_back(element.get());
    for (TimerTarget* element : targets) {
        // A callback released above may have dropped this target already.
        if (findTarget(element->target) == element) cancelAllTimers(element);
    }
    std::vector<void*> updates;
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& e : *list)
            if (!e->removed && e->priority >= minPriority) updates.push_back(e->target);
    for (void* t : updates) unscheduleUpdate(t);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    TimerTarget* element = findTarget(target);
    if (!element) return false;
    for (auto& t : element->timers)
        if (!t->cancelled && t->hasKey(key)) return true;
    return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    TimerTarget* element = findTarget(target);
    if (!element) return false;
    for (auto& t : element->timers)
        if (!t->cancelled && t->selector == selector) return true;
    return false;
}

bool Scheduler::isUpdateScheduled(void* target) const { return _updateByTarget.contains(target); }

// Runs in progress learn of it: a timer or update not yet reached follows.
void Scheduler::setTargetPaused(void* target, bool paused) {
    if (TimerTarget* element = findTarget(target)) {
        element->paused = paused;
        setTimerRunFlags(element);
    }
    if (UpdateEntry* entry = _updateByTarget.find(target)) {
        entry->paused = paused;
        if (_activeBatchRuns > 0) setRunFlag(entry);
    }
}

void Scheduler::pauseTarget(void* target) { setTargetPaused(target, true); }

void Scheduler::resumeTarget(void* target) { setTargetPaused(target, false); }

bool Scheduler::isTargetPaused(void* target) const {
    if (TimerTarget* element = findTarget(target)) return element->paused;
    UpdateEntry* entry = _updateByTarget.find(target);
    return entry && entry->paused;
}

std::set<void*> Scheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(PRIORITY_SYSTEM); }

std::set<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    std::set<void*> paused;
    for (auto& element : _timerTargets) {
        if (element->removed) continue;
        element->paused = true;
        setTimerRunFlags(element.get());
        paused.insert(element->target);
    }
    for (auto* list : {&_updates, &_pendingUpdates}) {
        for (auto& e : *list) {
            if (!e->removed && e->priority >= minPriority) {
                e->paused = true;
                if (_activeBatchRuns > 0) setRunFlag(e.get());
                paused.insert(e->target);
            }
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
    for (auto& element : _timerTargets)
        if (!element->removed) n += element->timers.size() - element->cancelled;
    return n;
}

size_t Scheduler::updateCount() const { return _updateByTarget.size(); }

size_t Scheduler::entryCount() const {
    size_t n = _updates.size() + _pendingUpdates.size() + _timerTargets.size();
    for (auto& element : _timerTargets) n += element->timers.size();
    return n;
}

// Removed entries are dropped when they outnumber the live ones, so that
// removing n targets one by one costs n, not n squared.
void Scheduler::compactIfSparse() {
    if (_updateDepth > 0) return;
    bool updates = _removedUpdates > 64 && _removedUpdates * 2 > _updates.size();
    bool targets = _removedTimerTargets > 64 && _removedTimerTargets * 2 > _timerTargets.size();
    if (updates || targets) sweep();
}

void Scheduler::sweep() {
    if (_updateDepth > 0) return;
    // What goes is destroyed only after the tables are consistent: a callback's
    // captures may call back into the scheduler when they go.
    std::vector<ccSchedulerFunc> retired;
    retired.swap(_retiredCallbacks);
    std::vector<std::pair<UpdateBatch*, void*>> retiredHolds;
    retiredHolds.swap(_retiredHolds);
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<std::unique_ptr<UpdateEntry>> updates;
    if (_timersToSweep) {
        _timersToSweep = false;
        for (auto& element : _timerTargets) {
            if (element->cancelled == 0) continue;
            auto keep = element->timers.begin();
            for (auto& t : element->timers) {
                if (t->cancelled)
                    timers.push_back(std::move(t));
                else
                    *keep++ = std::move(t);
            }
            element->timers.erase(keep, element->timers.end());
            element->cancelled = 0;
        }
    }
    std::vector<std::unique_ptr<TimerTarget>> targets;
    if (_removedTimerTargets > 0) {
        auto keep = _timerTargets.begin();
        for (auto& element : _timerTargets) {
            if (element->removed)
                targets.push_back(std::move(element));
            else
                *keep++ = std::move(element);
        }
        _timerTargets.erase(keep, _timerTargets.end());
        _removedTimerTargets = 0;
    }
    if (_removedUpdates > 0) {
        auto keep = _updates.begin();
        for (auto& e : _updates) {
            if (e->removed)
                updates.push_back(std::move(e));
            else
                *keep++ = std::move(e);
        }
        _updates.erase(keep, _updates.end());
        for (auto& e : _pendingUpdates)
            if (e->removed) updates.push_back(std::move(e));
        _pendingUpdates.erase(std::remove(_pendingUpdates.begin(), _pendingUpdates.end(), nullptr),
                              _pendingUpdates.end());
        _removedUpdates = 0;
    }
    if (!_pendingUpdates.empty()) {
        // Made during a tick: in priority order after the entries of equal
        // priority, in the order they were made.
        std::stable_sort(_pendingUpdates.begin(), _pendingUpdates.end(),
                         [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                             return a->priority < b->priority;
                         });
        size_t mid = _updates.size();
        for (auto& e : _pendingUpdates) _updates.push_back(std::move(e));
        _pendingUpdates.clear();
        std::inplace_merge(_updates.begin(), _updates.begin() + ptrdiff_t(mid), _updates.end(),
                           [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                               return a->priority < b->priority;
                           });
    }
    for (auto& held : retiredHolds) held.first->letGo(held.second);
}

bool Scheduler::setRunFlag(UpdateEntry* entry) {
    unsigned char live = entry->removed || entry->paused || entry->replacedInRun ? 0 : 1;
    bool waiting = false;
    for (size_t r = 0; r < _activeBatchRuns; ++r) {
        BatchRun& run = *_batchRuns[r];
        size_t i = entry->runIndex;
        if (i >= run.entries.size() || run.entries[i] != entry)
            i = size_t(std::find(run.entries.begin(), run.entries.end(), entry) - run.entries.begin());
        if (i == run.entries.size() || run.flags[i] > 1) continue;
        run.flags[i] = live;
        waiting = true;
    }
    return waiting;
}

Scheduler::BatchRun& Scheduler::nextBatchRun() {
    if (_batchRuns.size() <= _activeBatchRuns) _batchRuns.push_back(std::make_unique<BatchRun>());
    // Held by pointer: a nested tick may add runs while this one lasts.
    BatchRun& run = *_batchRuns[_activeBatchRuns];
    run.entries.clear();
    run.timers.clear();
    run.timerTargets.clear();
    run.items.clear();
    run.serial = ++_batchRunSerial;
    return run;
}

size_t Scheduler::runBatch(size_t i, size_t n, float dt) {
    UpdateBatch* batch = _updates[i]->batch;
    BatchRun& run = nextBatchRun();
    // The stretch: the following live entries of the same batch (removed
    // ones in between are passed over).
    size_t end = i;
    for (; end < n; ++end) {
        UpdateEntry* e = _updates[end].get();
        if (e->removed) continue;
        if (e->batch != batch) break;
        e->runIndex = run.entries.size();
        run.entries.push_back(e);
        run.items.push_back(e->item);
    }
    run.flags = run.entries.size() > 1 ? batch->beginRun(run.entries.size()) : nullptr;
    if (!run.flags) {
        // One alone, or the runner cannot: one by one, as any other update
        // (a nested tick may reuse this run's buffers meanwhile).
        std::vector<UpdateEntry*> alone;
        alone.swap(run.entries);
        for (UpdateEntry* e : alone)
            if (!e->removed && !e->paused) e->callback(dt);
        alone.swap(run.entries);
        return end;
    }
    for (size_t k = 0; k < run.entries.size(); ++k) run.flags[k] = run.entries[k]->paused ? 0 : 1;
    ++_activeBatchRuns;
    batch->run(run.items, dt);
    --_activeBatchRuns;
    run.flags = nullptr;
    for (UpdateEntry* e : run.entries) {
        if (!e->replacedInRun) continue;
        e->replacedInRun = false;
        if (!e->removed && !e->paused) e->callback(dt);
    }
    return end;
}

bool Scheduler::setTimerRunFlag(TimerTarget* element, Timer* timer) {
    bool waiting = false;
    for (size_t r = 0; r < _activeBatchRuns; ++r) {
        BatchRun& run = *_batchRuns[r];
        size_t i = timer->runIndex;
        if (timer->runSerial == run.serial) {
            if (i >= run.timers.size() || run.timers[i] != timer) continue;
        } else if (timer->runSerial > run.serial) {
            // Taken by a nested run since: this one may hold it too.
            i = size_t(std::find(run.timers.begin(), run.timers.end(), timer) - run.timers.begin());
            if (i == run.timers.size()) continue;
        } else {
            continue;
        }
        if (run.flags[i] > 1) continue;
        if (!timer->cancelled && !timer->firesEveryFrame()) timer->changedInRun = true;
        bool live = !timer->cancelled && !timer->changedInRun && !element->removed && !element->paused;
        run.flags[i] = live ? 1 : 0;
        waiting = true;
    }
    return waiting;
}

void Scheduler::setTimerRunFlags(TimerTarget* element) {
    if (_activeBatchRuns == 0) return;
    for (auto& t : element->timers)
        if (t->batch) setTimerRunFlag(element, t.get());
}

void Scheduler::runTimerBatch(size_t& i, size_t& j, size_t& m, size_t n, float dt) {
    UpdateBatch* batch = _timerTargets[i]->timers[j]->batch;
    BatchRun& run = nextBatchRun();
    // The stretch: the following live timers of the same batch that fire
    // every frame, across targets (paused targets' too: a resume before they
    // are reached fires them, as it would one by one).
    size_t ei = i, ej = j, em = m;
    for (; ei < n; ++ei, ej = 0) {
        TimerTarget* element = _timerTargets[ei].get();
        if (element->removed) continue;
        if (ei != i) em = element->timers.size();
        for (; ej < em; ++ej) {
            Timer* t = element->timers[ej].get();
            if (t->cancelled) continue;
            if (t->batch != batch || !t->firesEveryFrame()) break;
            t->runSerial = run.serial;
            t->runIndex = run.timers.size();
            t->changedInRun = false;
            run.timers.push_back(t);
            run.timerTargets.push_back(element);
            run.items.push_back(t->item);
        }
        if (ej < em) break;
    }
    run.flags = run.timers.size() > 1 ? batch->beginRun(run.timers.size()) : nullptr;
    bool ran = run.flags != nullptr;
    if (ran) {
        for (size_t k = 0; k < run.timers.size(); ++k) run.flags[k] = run.timerTargets[k]->paused ? 0 : 1;
        ++_activeBatchRuns;
        batch->runTimers(run.items, dt);
        --_activeBatchRuns;
        run.flags = nullptr;
    }
    // One alone, the runner could not, or the timers changed during the run:
    // ticked on their own (a nested tick may reuse this run's buffers
    // meanwhile).
    std::vector<Timer*> timers;
    std::vector<TimerTarget*> targets;
    timers.swap(run.timers);
    targets.swap(run.timerTargets);
    for (size_t k = 0; k < timers.size(); ++k) {
        Timer* t = timers[k];
        TimerTarget* element = targets[k];
        if (ran && !t->changedInRun) continue;
        t->changedInRun = false;
        if (t->cancelled || element->removed || element->paused) continue;
        if (t->tick(dt) && !t->cancelled) markCancelled(element, t);
    }
    timers.swap(run.timers);
    targets.swap(run.timerTargets);
    i = ei;
    j = ej;
    m = em;
}

void Scheduler::update(float dt) {
    // Keep the scheduler alive even if a callback drops its last owner.
    retain();
    ++_updateDepth;
    if (_timeScale != 1.0f) dt *= _timeScale;

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        functions.swap(_functionsToPerform);
    }
    for (auto& f : functions)
        if (f) f();

    // Callbacks may schedule and unschedule anything: during a tick nothing
    // leaves the lists and new entries wait, so a fixed range is walked.
    for (size_t i = 0, n = _updates.size(); i < n;) {
        UpdateEntry* e = _updates[i].get();
        if (e->batch && !e->removed) {
            i = runBatch(i, n, dt);
            continue;
        }
        if (!e->removed && !e->paused) e->callback(dt);
        ++i;
    }

    // Timer targets in order, each target's timers in order; m is the timer
    // count of target i when it was reached (timers made since wait).
    for (size_t i = 0, j = 0, m = 0, n = _timerTargets.size(); i < n;) {
        TimerTarget* element = _timerTargets[i].get();
        if (j == 0) m = element->timers.size();
        if (j >= m || element->removed || element->paused) {
            ++i;
            j = 0;
            continue;
        }
        Timer* timer = element->timers[j].get();
        if (timer->cancelled) {
            ++j;
            continue;
        }
        if (timer->batch && timer->firesEveryFrame()) {
            runTimerBatch(i, j, m, n, dt);
            continue;
        }
        if (timer->tick(dt) && !timer->cancelled) cancelTimer(element, j);
        ++j;
    }
    if (--_updateDepth == 0) sweep();
    release();
}

} // namespace cocos2d
