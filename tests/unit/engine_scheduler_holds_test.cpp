// Scheduler: a batched per-frame update holds its item through the batch
// (hold / letGo) exactly while it is scheduled, letting go at once outside
// a tick and at the end of the tick inside one; and timers, targets and
// updates, which come from free lists, work the same on reused memory.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "cocos2d.h"

using namespace cocos2d;

namespace {

// Counts the holds of every item; refuses runs, so each update is called
// alone through its callback.
class Holder : public UpdateBatch {
public:
    unsigned char* beginRun(size_t) override { return nullptr; }
    void run(const std::vector<void*>&, float) override {}
    void hold(void* item) override { ++holds[item]; }
    void letGo(void* item) override {
        --holds[item];
        if (onLetGo) onLetGo(item);
    }
    std::map<void*, int> holds;
    std::function<void(void*)> onLetGo;
};

int a, b;

struct Case {
    const char* what;
    // Run outside a tick, then inside one (from an update of another target).
    std::function<void(Scheduler*, Holder*)> act;
    int heldAAfter;  // holds of &a once everything has settled
    int heldB;
};

TEST(SchedulerHolds, EachUpdateHoldsItsItemWhileScheduled) {
    auto batched = [](Scheduler* s, Holder* h, void* item, int priority) {
        s->schedulePerFrame([](float) {}, item, priority, false, h, item);
    };
    std::vector<Case> cases = {
        {"scheduled", [&](Scheduler* s, Holder* h) { batched(s, h, &a, 0); }, 1, 0},
        {"scheduled twice, same priority", [&](Scheduler* s, Holder* h) { batched(s, h, &a, 0); batched(s, h, &a, 0); },
         1, 0},
        {"moved to another priority", [&](Scheduler* s, Holder* h) { batched(s, h, &a, 0); batched(s, h, &a, 5); }, 1,
         0},
        {"given another item",
         [&](Scheduler* s, Holder* h) {
             batched(s, h, &a, 0);
             s->schedulePerFrame([](float) {}, &a, 0, false, h, &b);
         },
         0, 1},
        {"given a plain callback",
         [&](Scheduler* s, Holder* h) {
             batched(s, h, &a, 0);
             s->schedulePerFrame([](float) {}, &a, 0, false);
         },
         0, 0},
        {"unscheduled", [&](Scheduler* s, Holder* h) { batched(s, h, &a, 0); s->unscheduleUpdate(&a); }, 0, 0},
        {"all unscheduled", [&](Scheduler* s, Holder* h) { batched(s, h, &a, 0); s->unscheduleAll(); }, 0, 0},
        {"all for target", [&](Scheduler* s, Holder* h) { batched(s, h, &a, 0); s->unscheduleAllForTarget(&a); }, 0, 0},
        {"paused", [&](Scheduler* s, Holder* h) { batched(s, h, &a, 0); s->pauseTarget(&a); }, 1, 0},
    };
    for (bool inTick : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inTick ? ", inside a tick" : ", outside a tick"));
            Holder h;
            auto* s = new Scheduler();
            int driver = 0;
            if (inTick) {
                bool done = false;
                s->schedulePerFrame(
                    [&](float) {
                        if (done) return;
                        done = true;
                        c.act(s, &h);
                    },
                    &driver, -10, false);
                s->update(0.1f);
            } else {
                c.act(s, &h);
            }
            EXPECT_EQ(h.holds[&a], c.heldAAfter);
            EXPECT_EQ(h.holds[&b], c.heldB);
            s->update(0.1f);
            EXPECT_EQ(h.holds[&a], c.heldAAfter);
            s->release();
            EXPECT_EQ(h.holds[&a], 0) << "the scheduler's end lets go of everything";
            EXPECT_EQ(h.holds[&b], 0);
        }
    }
}

TEST(SchedulerHolds, InsideATickTheItemIsHeldUntilTheTickEnds) {
    Holder h;
    auto* s = new Scheduler();
    int heldDuringTick = -1;
    s->schedulePerFrame(
        [&](float) {
            s->unscheduleUpdate(&a);
            heldDuringTick = h.holds[&a];
        },
        &b, -1, false);
    s->schedulePerFrame([](float) {}, &a, 0, false, &h, &a);
    s->update(0.1f);
    EXPECT_EQ(heldDuringTick, 1) << "the update may still be running";
    EXPECT_EQ(h.holds[&a], 0);
    s->release();
}

TEST(SchedulerHolds, LettingGoMayScheduleAgain) {
    // A host whose item goes with its last hold may schedule from there.
    Holder h;
    auto* s = new Scheduler();
    int calls = 0;
    bool again = false;
    h.onLetGo = [&](void* item) {
        if (item == &a && h.holds[&a] == 0 && !again) {
            again = true;
            s->schedulePerFrame([&](float) { ++calls; }, &b, 0, false, &h, &b);
        }
    };
    s->schedulePerFrame([](float) {}, &a, 0, false, &h, &a);
    s->unscheduleUpdate(&a);
    s->update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.holds[&b], 1);
    s->release();
    EXPECT_EQ(h.holds[&b], 0);
}

TEST(FreeLists, BlocksAreDistinctAlignedAndReused) {
    using List = BlockFreeList<24, 8>;
    std::vector<void*> taken;
    for (int i = 0; i < 1000; ++i) taken.push_back(List::take());
    std::sort(taken.begin(), taken.end());
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(taken[i]) % 8, 0u);
        if (i > 0) {
            EXPECT_GE(static_cast<char*>(taken[i]) - static_cast<char*>(taken[i - 1]), 24);
        }
    }
    void* last = taken.back();
    List::give(last);
    void* again = List::take();
    if (!kFreeListsOff) {
        EXPECT_EQ(again, last);
    }
    List::give(again);
    taken.pop_back();
    for (void* p : taken) List::give(p);
}

TEST(FreeLists, SmallArraysGrowPastTheirListedSize) {
    // Each size a vector passes through, 1, 2 (listed) and larger (heap),
    // keeps its elements through the moves and swaps the scheduler makes.
    std::vector<int, SmallArrayAllocator<int, 2>> v, w;
    for (int i = 0; i < 40; ++i) {
        v.push_back(i);
        ASSERT_EQ(int(v.size()), i + 1);
        for (int k = 0; k <= i; ++k) ASSERT_EQ(v[size_t(k)], k);
    }
    v.swap(w);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(w.size(), 40u);
    w.erase(w.begin() + 1, w.end());
    w.shrink_to_fit();
    EXPECT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], 0);
}

// Rounds of many targets, each with a keyed callback timer, a selector timer
// and an update, scheduled and then half unscheduled (inside and outside a
// tick) and the rest at the end: each round runs on what the last gave back,
// and every key, selector and count must still read as scheduled.
class Counter : public Ref {
public:
    void tick(float) { ++ticks; }
    void update(float) { ++updates; }
    int ticks = 0, updates = 0;
};

TEST(FreeLists, SchedulerRoundsOnReusedMemory) {
    auto* s = new Scheduler();
    const int n = 300;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<Counter*> targets;
        int keyed = 0;
        for (int i = 0; i < n; ++i) {
            auto* c = new Counter();
            targets.push_back(c);
            s->schedule([&keyed](float) { ++keyed; }, c, 0, false, "key" + std::to_string(i));
            s->schedule(CC_SCHEDULE_SELECTOR(Counter::tick), c, 0, false);
            s->scheduleUpdate(c, i % 3, false);
        }
        EXPECT_EQ(s->timerCount(), size_t(2 * n));
        EXPECT_EQ(s->updateCount(), size_t(n));
        // The even targets leave from inside the tick, from the first update.
        bool dropped = false;
        int anchor = 0;
        s->schedulePerFrame(
            [&](float) {
                if (dropped) return;
                dropped = true;
                for (int i = 0; i < n; i += 2) s->unscheduleAllForTarget(targets[size_t(i)]);
            },
            &anchor, Scheduler::PRIORITY_SYSTEM, false);
        s->update(0.1f);
        EXPECT_EQ(keyed, n / 2);
        for (int i = 0; i < n; ++i) {
            Counter* c = targets[size_t(i)];
            bool live = i % 2 == 1;
            EXPECT_EQ(c->updates, live ? 1 : 0);
            EXPECT_EQ(c->ticks, live ? 1 : 0);
            EXPECT_EQ(s->isScheduled("key" + std::to_string(i), c), live);
            EXPECT_FALSE(s->isScheduled("key" + std::to_string(i + 1), c));
            EXPECT_EQ(s->isScheduled(CC_SCHEDULE_SELECTOR(Counter::tick), c), live);
            EXPECT_EQ(s->isUpdateScheduled(c), live);
        }
        s->unscheduleUpdate(&anchor);
        // The odd ones leave one kind at a time, outside a tick.
        for (int i = 1; i < n; i += 2) {
            Counter* c = targets[size_t(i)];
            s->unschedule("key" + std::to_string(i), c);
            s->unschedule(CC_SCHEDULE_SELECTOR(Counter::tick), c);
            s->unscheduleUpdate(c);
        }
        EXPECT_EQ(s->timerCount(), 0u);
        EXPECT_EQ(s->updateCount(), 0u);
        s->update(0.1f);
        for (Counter* c : targets) c->release();
    }
    s->release();
}

} // namespace
