// Scheduler: a batched per-frame update holds its item through the batch
// (hold / letGo) exactly while it is scheduled, letting go at once outside
// a tick and at the end of the tick inside one.
#include <gtest/gtest.h>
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

} // namespace
