#pragma once
// Per-frame updates and interval timers, grouped by target.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "base/CCFreeList.h"
#include "base/CCPointerMap.h"
#include "base/CCRef.h"
#include "platform/CCPlatformMacros.h"

namespace cocos2d {

typedef std::function<void(float)> ccSchedulerFunc;
typedef void (Ref::*SEL_SCHEDULE)(float);
#define CC_SCHEDULE_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_SCHEDULE>(&_SELECTOR)
#define schedule_selector(_SELECTOR) CC_SCHEDULE_SELECTOR(_SELECTOR)

// Repeat count of a timer that never stops.
constexpr unsigned int kRepeatForever = UINT_MAX - 1;

// Calls a stretch of consecutive per-frame updates in one go, for a host
// that can run many of them more cheaply together than one by one (a script
// host loops inside the script instead of entering it for every update).
class UpdateBatch {
public:
    virtual ~UpdateBatch() = default;
    // One flag byte per item of the coming run, set to 1 for the items to
    // call; null: the updates are called one by one instead. The memory stays
    // the runner's and valid until run() returns. While the run lasts the
    // scheduler writes 0 (removed, paused) or 1 (resumed) into bytes that
    // hold 0 or 1; the runner marks the items it reaches with other values.
    virtual unsigned char* beginRun(size_t count) = 0;
    // Calls, in order, the update of every item whose byte is 1 when it is
    // reached.
    virtual void run(const std::vector<void*>& items, float dt) = 0;
    // Whether runTimers() can be given a stretch of timers that fire every
    // frame (interval 0, no delay, repeating forever) in place of run().
    virtual bool runsTimers() const { return false; }
    // Fires, in order, the timer of every item whose byte is 1 when it is
    // reached, each with dt, as the timer itself would.
    virtual void runTimers(const std::vector<void*>& items, float dt) {
        (void)items;
        (void)dt;
    }
    // A per-frame update given this batch holds its item while it is
    // scheduled: hold() before the scheduler takes it, letGo() when it would
    // have destroyed the update's callback (at once, or at the end of the
    // tick in progress). A host keeps its item alive through these rather
    // than through a callable of its own.
    virtual void hold(void* item) { (void)item; }
    virtual void letGo(void* item) { (void)item; }
};

class Scheduler;

// Runs the scheduler's update of each frame for the director. A script host
// runs it from inside one entry into its scripts, so that the calls into
// script the update makes (timers, actions, callbacks) are calls inside the
// script, whose entry costs are paid once a frame. runUpdate() must call
// scheduler->update(dt) exactly once.
class SchedulerFrameRunner {
public:
    virtual ~SchedulerFrameRunner() = default;
    virtual void runUpdate(Scheduler* scheduler, float dt) = 0;
};

class Scheduler : public Ref {
public:
    // Per-frame updates run in ascending priority; system updates come first.
    static const int PRIORITY_SYSTEM;
    static const int PRIORITY_NON_SYSTEM_MIN;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    // One tick: queued cross-thread functions first, then per-frame updates by
    // priority, then timers. dt is scaled by the time scale.
    void update(float dt);

    // --- interval timers
    // A timer fires every interval seconds (0: every frame), first after
    // delay, repeat + 1 times in all (kRepeatForever: until unscheduled).
    // Scheduling an existing key/selector again only changes its interval.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    // The same, fired by `batch` (with `item` standing for it) together with
    // the neighbouring timers of the same batch whenever it fires every
    // frame; otherwise, and when a run cannot be made, it fires on its own.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused,
                  UpdateBatch* batch, void* item);

    // --- per-frame updates (one per target)
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void scheduleUpdate(Ref* target, int priority, bool paused, const ccSchedulerFunc& callback) {
        schedulePerFrame(callback, target, priority, paused);
    }
    // A target already updated at another priority is moved to the new one.
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    // The same, run by `batch` (with `item` standing for it) together with
    // the neighbouring updates of the same batch; the callback still runs it
    // alone when a run cannot be made.
    void schedulePerFrame(ccSchedulerFunc callback, void* target, int priority, bool paused,
                          UpdateBatch* batch, void* item);

    // --- removal (all safe from inside a callback)
    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    // Everything except the system-priority updates.
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    bool isScheduled(const std::string& key, void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;
    bool isUpdateScheduled(void* target) const;

    // --- pausing (a paused target's timers and update stand still)
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    std::set<void*> pauseAllTargets();
    std::set<void*> pauseAllTargetsWithMinPriority(int minPriority);
    void resumeTargets(const std::set<void*>& targets);

    // Queues a function to run on the engine's thread at the start of the next
    // update. Callable from any thread.
    void performFunctionInCocosThread(const std::function<void()>& function);
    void removeAllFunctionsToBePerformedInCocosThread();

    // Counts for diagnostics and tests.
    size_t timerCount() const;
    size_t updateCount() const;
    // The entries a tick walks: per-frame updates, timer targets and their
    // timers, live ones and those removed but not yet swept away.
    size_t entryCount() const;

    struct Timer;
    struct UpdateEntry;
    struct TimerTarget;
    using TimerList = std::vector<std::unique_ptr<Timer>, SmallArrayAllocator<std::unique_ptr<Timer>, 2>>;

private:
    TimerTarget* findTarget(void* target) const;
    TimerTarget* targetFor(void* target, bool paused);
    void scheduleTimer(std::unique_ptr<Timer> timer, void* target, bool paused);
    void removeTimerIf(void* target, const std::function<bool(const Timer&)>& match);
    void cancelTimer(TimerTarget* element, size_t index);
    void markCancelled(TimerTarget* element, Timer* timer);
    void cancelAllTimers(TimerTarget* element);
    void dropTargetIfEmpty(TimerTarget* element);
    void removeUpdate(UpdateEntry* entry);
    void setTargetPaused(void* target, bool paused);
    // Runs the batch stretch starting at _updates[i]; returns where it ended.
    size_t runBatch(size_t i, size_t n, float dt);
    // Tells the runs in progress that an entry may or may not be called;
    // true when one of them has yet to reach it.
    bool setRunFlag(UpdateEntry* entry);
    // The timers of targets from _timerTargets[i], starting at its timer j:
    // the stretch of batched every-frame timers there is fired by its batch,
    // and i, j, m (the timer count of target i) are moved past it.
    void runTimerBatch(size_t& i, size_t& j, size_t& m, size_t n, float dt);
    // The same as setRunFlag for a timer of a timer run in progress.
    bool setTimerRunFlag(TimerTarget* element, Timer* timer);
    void setTimerRunFlags(TimerTarget* element);
    // Drops what was removed; only between ticks (indices stay put during one).
    void sweep();
    void compactIfSparse();

    float _timeScale;
    // Ticks in progress (a callback may tick the scheduler again).
    int _updateDepth;
    // Per-frame updates sorted by priority (stable: earlier schedules first).
    // Removed entries stay, marked, until the next sweep; entries made during
    // a tick wait in _pendingUpdates, so a tick walks a fixed range.
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<std::unique_ptr<UpdateEntry>> _pendingUpdates;
    PointerMap<UpdateEntry> _updateByTarget;
    size_t _removedUpdates;
    // Timer targets in the order they were first scheduled (removed ones
    // marked until the next sweep).
    std::vector<std::unique_ptr<TimerTarget>> _timerTargets;
    PointerMap<TimerTarget> _timerTargetByPtr;
    size_t _removedTimerTargets;
    bool _timersToSweep;
    // Batch runs in progress (a callback may tick the scheduler again), and
    // their buffers kept for the next runs.
    struct BatchRun;
    std::vector<std::unique_ptr<BatchRun>> _batchRuns;
    // The buffers of the next run (the one inside the innermost run in progress), emptied.
    BatchRun& nextBatchRun();
    size_t _activeBatchRuns;
    // Numbers the runs, so a timer knows the last run that took it.
    uint64_t _batchRunSerial;
    // Callbacks replaced or removed during a tick: one of them may be running.
    std::vector<ccSchedulerFunc> _retiredCallbacks;
    // Batch items let go during a tick, until its end.
    std::vector<std::pair<UpdateBatch*, void*>> _retiredHolds;

    std::mutex _performMutex;
    std::vector<std::function<void()>> _functionsToPerform;
};

} // namespace cocos2d
