// Scheduler: timers, per-frame updates, pausing, removal from callbacks, cross-thread calls.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "cocos2d.h"

using namespace cocos2d;

namespace {

// Records the dt of each update and tick call, so tests can count calls by the vector's size and
// check the time each call was given.
class Target : public Ref {
public:
    void update(float dt) { updates.push_back(dt); }
    void tick(float dt) { ticks.push_back(dt); }
    std::vector<float> updates;
    std::vector<float> ticks;
};

// Each test gets its own Scheduler, created in SetUp and released in TearDown, so timers and
// updates never carry over between tests.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { s = new Scheduler(); }
    void TearDown() override { s->release(); }
    // Each call to update is one frame; every frame gets the same dt.
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) s->update(dt);
    }
    Scheduler* s;
};

// One row of the table: repeat counts the runs after the first, with kRepeatForever for no end,
// and delay is the wait before the first run.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    int expectedFires;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayTable) {
    // Frames of 0.1 s each.
    const TimerCase cases[] = {
        {"every frame forever", 0.0f, kRepeatForever, 0.0f, 10, 10},
        {"every 0.25 s forever", 0.25f, kRepeatForever, 0.0f, 10, 3},  // at 0.3, 0.6, 0.9
        {"repeat 2 means three runs", 0.0f, 2, 0.0f, 10, 3},
        {"repeat 0 means one run", 0.0f, 0, 0.0f, 10, 1},
        {"delay then every frame, repeat 3", 0.0f, 3, 0.45f, 10, 4},  // 0.5, 0.6, 0.7, 0.8
        {"delay longer than the run", 0.1f, kRepeatForever, 5.0f, 10, 0},
    };
    for (const auto& c : cases) {
        // Each row uses a fresh scheduler so rows never share the key "k"; dummy only provides an
        // address to act as the target.
        Scheduler* sch = new Scheduler();
        int fires = 0;
        int dummy;
        sch->schedule([&fires](float) { ++fires; }, &dummy, c.interval, c.repeat, c.delay, false, "k");
        for (int i = 0; i < c.frames; ++i) sch->update(0.1f);
        EXPECT_EQ(fires, c.expectedFires) << c.name;
        // A finished timer is gone.
        if (c.repeat != kRepeatForever && fires == int(c.repeat) + 1) {
            EXPECT_FALSE(sch->isScheduled("k", &dummy)) << c.name;
        }
        sch->release();
    }
}

TEST_F(SchedulerTest, CallbackReceivesTimeSinceLastRunAndTimeScaleApplies) {
    int t;
    std::vector<float> got;
    // With an interval of 0.25 and frames of 0.1, the timer fires on the third frame (elapsed 0.3)
    // and again on the sixth, each time given the 0.3 since its last run.
    s->schedule([&got](float dt) { got.push_back(dt); }, &t, 0.25f, false, "k");
    run(6, 0.1f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 0.3f, 1e-5);
    EXPECT_NEAR(got[1], 0.3f, 1e-5);
    // After the fire at 0.6 the count starts again from zero; two frames scaled to 0.2 reach 0.4,
    // so one fire with dt 0.4.
    s->setTimeScale(2.0f);
    got.clear();
    run(2, 0.1f);  // scaled: 0.2 per frame
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0], 0.4f, 1e-5);
}

TEST_F(SchedulerTest, SelectorsUpdatesAndPriorityOrder) {
    Target* a = new Target();
    Target* b = new Target();
    std::vector<std::string> order;
    int c;
    // b and a share priority 5 but b is scheduled first; c at -1 is scheduled between them yet
    // runs first.
    s->scheduleUpdate(b, 5, false, [&order](float) { order.push_back("b5"); });
    s->schedulePerFrame([&order](float) { order.push_back("c-1"); }, &c, -1, false);
    s->scheduleUpdate(a, 5, false, [&order](float) { order.push_back("a5"); });
    s->schedule(CC_SCHEDULE_SELECTOR(Target::tick), a, 0.0f, false);
    run(1, 0.1f);
    // Ascending priority; equal priorities in scheduling order.
    EXPECT_EQ(order, (std::vector<std::string>{"c-1", "b5", "a5"}));
    EXPECT_EQ(a->ticks.size(), 1u);
    EXPECT_TRUE(s->isScheduled(CC_SCHEDULE_SELECTOR(Target::tick), a));

    // The template form calls the target's update.
    Target* d = new Target();
    s->scheduleUpdate(d, 0, false);
    // Two more frames bring a's ticks to 3 and d's updates to 2; the frame after both are
    // unscheduled must leave both counts unchanged.
    run(2, 0.1f);
    EXPECT_EQ(d->updates.size(), 2u);
    s->unscheduleUpdate(d);
    s->unschedule(CC_SCHEDULE_SELECTOR(Target::tick), a);
    run(1, 0.1f);
    EXPECT_EQ(d->updates.size(), 2u);
    EXPECT_EQ(a->ticks.size(), 3u);
    // This removes a's update, b's update and the per-frame callback under &c, so both counts
    // reach zero; a, b and d were created by the test and are released by it.
    s->unscheduleAllForTarget(a);
    s->unscheduleAllForTarget(b);
    s->unscheduleAllForTarget(&c);
    EXPECT_EQ(s->timerCount(), 0u);
    EXPECT_EQ(s->updateCount(), 0u);
    a->release();
    b->release();
    d->release();
}

TEST_F(SchedulerTest, PauseAndResumeTarget) {
    int t, other;
    int timerFires = 0, updateFires = 0, otherFires = 0;
    s->schedule([&](float) { ++timerFires; }, &t, 0.0f, false, "k");
    s->schedulePerFrame([&](float) { ++updateFires; }, &t, 0, false);
    s->schedule([&](float) { ++otherFires; }, &other, 0.0f, false, "k");
    // Two frames of 0.1: t's timer and update fire twice each; other keeps running through the
    // pause, reaching 5 after three more frames.
    run(2, 0.1f);
    s->pauseTarget(&t);
    EXPECT_TRUE(s->isTargetPaused(&t));
    EXPECT_FALSE(s->isTargetPaused(&other));
    run(3, 0.1f);
    EXPECT_EQ(timerFires, 2);
    EXPECT_EQ(updateFires, 2);
    EXPECT_EQ(otherFires, 5);
    s->resumeTarget(&t);
    run(1, 0.1f);
    EXPECT_EQ(timerFires, 3);
    EXPECT_EQ(updateFires, 3);

    // A timer added to a paused target stays paused whatever it asks for.
    s->pauseTarget(&t);
    int late = 0;
    // Added while t is paused, so it stays silent until t is resumed by resumeTargets below.
    s->schedule([&](float) { ++late; }, &t, 0.0f, false, "late");
    run(1, 0.1f);
    EXPECT_EQ(late, 0);

    EXPECT_EQ(otherFires, 7);

    // The returned set holds every target it paused, t included, even though t was already paused.
    std::set<void*> paused = s->pauseAllTargets();
    EXPECT_EQ(paused.count(&other), 1u);
    EXPECT_EQ(paused.count(&t), 1u);
    run(1, 0.1f);
    EXPECT_EQ(otherFires, 7);
    s->resumeTargets(paused);
    run(1, 0.1f);
    EXPECT_EQ(otherFires, 8);
    // Resuming the set resumes t too, so the late timer finally runs once.
    EXPECT_EQ(late, 1);
}

TEST_F(SchedulerTest, UnscheduleFromInsideCallbacks) {
    int t, u;
    std::vector<std::string> log;
    // A timer that removes itself, one that removes a later timer of the same
    // target, and an update that removes every schedule of another target.
    s->schedule([&](float) {
        log.push_back("self");
        s->unschedule("self", &t);
    }, &t, 0.0f, false, "self");
    s->schedule([&](float) {
        log.push_back("killer");
        s->unschedule("victim", &t);
    }, &t, 0.0f, false, "killer");
    s->schedule([&](float) { log.push_back("victim"); }, &t, 0.0f, false, "victim");
    s->schedule([&](float) { log.push_back("u"); }, &u, 0.0f, false, "u");
    s->schedulePerFrame([&](float) {
        log.push_back("update");
        s->unscheduleAllForTarget(&u);
        s->unscheduleUpdate(&u);  // itself (registered under &u)
    }, &u, 0, false);
    // Per-frame updates run before timers, so the update removes the "u" timer before it is
    // reached; "self" then runs and removes itself, and "killer" removes "victim" before its turn.
    run(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "self", "killer"}));
    log.clear();
    run(2, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "killer"}));
    EXPECT_FALSE(s->isScheduled("self", &t));
    EXPECT_FALSE(s->isScheduled("victim", &t));
    EXPECT_FALSE(s->isUpdateScheduled(&u));

    // unscheduleAll from inside a timer stops the rest of the frame's timers.
    int a = 0, b = 0;
    int x, y;
    // Timers run in scheduling order, so a's timer runs first and removes b's before it is
    // reached; b stays 0 even in the second frame.
    s->schedule([&](float) { ++a; s->unscheduleAll(); }, &x, 0.0f, false, "a");
    s->schedule([&](float) { ++b; }, &y, 0.0f, false, "b");
    run(2, 0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(s->timerCount(), 0u);
}

TEST_F(SchedulerTest, CallbackCapturesAreReleasedWhenUnscheduled) {
    struct Held : public Ref {
        bool* dead;
        explicit Held(bool* d) : dead(d) {}
        ~Held() override { *dead = true; }
    };
    bool dead = false;
    Held* h = new Held(&dead);
    int t;
    // The scheduler keeps copies of the callback, not references to the target.
    auto keeper = std::shared_ptr<Held>(h, [](Held* p) { p->release(); });
    // The lambda's copy of keeper is now the only owner, so Held lives exactly as long as the
    // scheduler keeps this callback.
    s->schedule([keeper](float) {}, &t, 0.0f, false, "k2");
    keeper.reset();
    EXPECT_FALSE(dead);
    s->unschedule("k2", &t);
    EXPECT_TRUE(dead);
}

TEST_F(SchedulerTest, ReschedulingAKeyOnlyChangesItsInterval) {
    int t, fires = 0;
    s->schedule([&](float) { ++fires; }, &t, 1.0f, false, "k");
    // The same key again: the count stays 1 and the first callback is kept but takes the new
    // interval of 0, so three frames give 3; the new callback would have given 300, and the old
    // interval of 1.0 none at all.
    s->schedule([&](float) { fires += 100; }, &t, 0.0f, false, "k");
    EXPECT_EQ(s->timerCount(), 1u);
    run(3, 0.1f);
    EXPECT_EQ(fires, 3);
}

TEST_F(SchedulerTest, SystemPriorityUpdatesSurviveUnscheduleAll) {
    int sys, normal, sysRuns = 0, normalRuns = 0;
    // Updates at PRIORITY_SYSTEM are kept by unscheduleAll, while the one at priority 0 is
    // removed.
    s->schedulePerFrame([&](float) { ++sysRuns; }, &sys, Scheduler::PRIORITY_SYSTEM, false);
    s->schedulePerFrame([&](float) { ++normalRuns; }, &normal, 0, false);
    s->unscheduleAll();
    run(1, 0.1f);
    EXPECT_EQ(sysRuns, 1);
    EXPECT_EQ(normalRuns, 0);
}

TEST_F(SchedulerTest, PerformFunctionInCocosThreadFromOtherThreads) {
    std::atomic<int> queued{0};
    // Only functions run inside update push here, and update runs on this thread, so no lock is
    // needed.
    std::vector<int> ran;  // only touched on this thread
    std::thread::id mainId = std::this_thread::get_id();
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back([&, k]() {
            for (int i = 0; i < 250; ++i) {
                s->performFunctionInCocosThread([&, k, i]() {
                    if (std::this_thread::get_id() != mainId) allOnMain = false;
                    ran.push_back(k * 1000 + i);
                });
                ++queued;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ran.empty());  // nothing runs before the next update
    // A dt of 0 keeps timers still; this frame drains the whole queue: 4 threads of 250 functions
    // make 1000.
    run(1, 0.0f);
    EXPECT_EQ(ran.size(), 1000u);
    EXPECT_TRUE(allOnMain);
    // Per producer, the order of queueing is kept.
    for (int k = 0; k < 4; ++k) {
        int last = -1;
        for (int v : ran)
            if (v / 1000 == k) {
                EXPECT_GT(v % 1000, last);
                last = v % 1000;
            }
    }
    // A function queued by a queued function runs on the following update.
    int second = 0;
    // The inner function is queued while the queue is being run, so it waits for the following
    // frame.
    s->performFunctionInCocosThread([&]() { s->performFunctionInCocosThread([&]() { ++second; }); });
    run(1, 0.0f);
    EXPECT_EQ(second, 0);
    run(1, 0.0f);
    EXPECT_EQ(second, 1);
}

} // namespace
