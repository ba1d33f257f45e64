// Scheduler: stretches of per-frame updates handed to an UpdateBatch runner,
// and what an update changes for the ones of its stretch not yet reached.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "cocos2d.h"

using namespace cocos2d;

namespace {

// An item: what "calling its update" does in the runner.
struct Item {
    std::string name;
    std::function<void()> action;
};

// Calls its items in order, as a script host's loop would, skipping those
// whose flag the scheduler cleared.
class Runner : public UpdateBatch {
public:
    unsigned char* beginRun(size_t count) override {
        if (refuse) return nullptr;
        flags.assign(count, 0);
        return flags.data();
    }
    void run(const std::vector<void*>& items, float) override {
        ++runs;
        sizes.push_back(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (flags[i] != 1) continue;
            flags[i] = 2;
            auto* item = static_cast<Item*>(items[i]);
            log->push_back(item->name);
            if (item->action) item->action();
        }
    }
    std::vector<unsigned char> flags;
    std::vector<std::string>* log = nullptr;
    std::vector<size_t> sizes;
    int runs = 0;
    bool refuse = false;
};

class UpdateBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        s = new Scheduler();
        runner.log = &log;
        items.reserve(16);
    }
    void TearDown() override { s->release(); }
    // A batched update of target `key`; its callback (used when no run is
    // made) logs the name with "/alone".
    Item* batched(const std::string& name, int priority = 0, std::function<void()> action = nullptr) {
        items.push_back(Item{name, std::move(action)});
        Item* item = &items.back();
        s->schedulePerFrame([this, item](float) { log.push_back(item->name + "/alone"); }, item, priority, false,
                            &runner, item);
        return item;
    }
    void plain(const std::string& name, void* key, int priority = 0) {
        s->schedulePerFrame([this, name](float) { log.push_back(name); }, key, priority, false);
    }
    std::vector<std::string> frame() {
        log.clear();
        s->update(1.0f / 60);
        return log;
    }
    Scheduler* s;
    Runner runner;
    std::vector<Item> items;
    std::vector<std::string> log;
};

TEST_F(UpdateBatchTest, StretchesKeepTheOrderOfAllUpdates) {
    int other = 0;
    batched("a");
    batched("b");
    plain("p", &other);
    Item* c = batched("c");
    batched("first", -1);
    // A stretch is what is consecutive in the order of calls, across priorities.
    EXPECT_EQ(frame(), (std::vector<std::string>{"first", "a", "b", "p", "c/alone"}));
    EXPECT_EQ(runner.runs, 1);
    EXPECT_EQ(runner.sizes, (std::vector<size_t>{3}));
    // The runner may refuse: every update is then called on its own.
    runner.refuse = true;
    EXPECT_EQ(frame(), (std::vector<std::string>{"first/alone", "a/alone", "b/alone", "p", "c/alone"}));
    runner.refuse = false;
    s->unscheduleUpdate(c);
    s->unscheduleUpdate(&other);
    EXPECT_EQ(frame(), (std::vector<std::string>{"first", "a", "b"}));
}

TEST_F(UpdateBatchTest, ChangesByAnEarlierUpdateReachTheRun) {
    Item* victims[3];
    batched("a", 0, [&] {
        s->unscheduleUpdate(victims[0]);  // removed: not called
        s->pauseTarget(victims[1]);       // paused: not called
        s->resumeTarget(victims[2]);      // resumed: called
    });
    batched("b");
    victims[0] = batched("gone");
    victims[1] = batched("paused");
    victims[2] = batched("resumed");
    s->pauseTarget(victims[2]);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b", "resumed"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b", "resumed"}));
    items[0].action = nullptr;
    s->resumeTarget(victims[1]);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b", "paused", "resumed"}));
    // Everything from the minimum priority paused by the first update.
    items[0].action = [&] { s->pauseAllTargetsWithMinPriority(Scheduler::PRIORITY_NON_SYSTEM_MIN); };
    EXPECT_EQ(frame(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(frame(), std::vector<std::string>{});
}

TEST_F(UpdateBatchTest, ACallbackReplacedDuringTheRunRunsAfterIt) {
    Item* later = nullptr;
    batched("a", 0, [&] {
        s->schedulePerFrame([this](float) { log.push_back("replacement"); }, later, 0, false);
    });
    batched("b");
    later = batched("later");
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b", "replacement"}));
    // Now a plain update between a and b's stretch and nothing batched after.
    items[0].action = nullptr;
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b", "replacement"}));
    EXPECT_EQ(s->updateCount(), 3u);
}

TEST_F(UpdateBatchTest, UpdatesScheduledDuringARunWaitForTheNextFrame) {
    batched("a", 0, [&] {
        if (items.size() < 3) batched("new");
    });
    batched("b");
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"a", "b", "new"}));
}

} // namespace
