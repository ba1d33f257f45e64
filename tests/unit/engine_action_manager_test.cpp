// ActionManager: many targets dropped (the stepping order keeps its gaps
// closed and its order), removal, pausing and new targets from inside a step,
// done actions, and the reference counts it leaves behind.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "cocos2d.h"
#include "2d/CCActionManager.h"

using namespace cocos2d;

namespace {

// An action that records its steps and runs a hook on each.
class Probe : public Action {
public:
    static Probe* create(int id, std::vector<int>* log) {
        auto* p = new Probe();
        p->id = id;
        p->log = log;
        p->autorelease();
        return p;
    }
    void step(float) override {
        if (log) log->push_back(id);
        if (onStep) onStep();
    }
    bool isDone() const override { return done; }
    int id = 0;
    bool done = false;
    std::vector<int>* log = nullptr;
    std::function<void()> onStep;
};

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override { am = new ActionManager(); }
    void TearDown() override {
        am->release();
        for (Node* n : nodes) n->release();
    }
    // Nodes held here, each with one probe of its index.
    void makeTargets(int count) {
        for (int i = 0; i < count; ++i) {
            Node* n = new Node();
            nodes.push_back(n);
            am->addAction(Probe::create(i, &log), n, false);
        }
        drain();
    }
    // Ends the frame's autoreleases: actions then live only while held.
    static void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }
    ActionManager* am = nullptr;
    std::vector<Node*> nodes;
    std::vector<int> log;
};

TEST_F(ActionManagerTest, DroppingMostTargetsKeepsTheRestInOrder) {
    makeTargets(1000);
    // Held here, by the manager, and as its probe's target and original target.
    for (Node* n : nodes) EXPECT_EQ(n->getReferenceCount(), 4u);
    std::vector<int> kept;
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 7) {
            kept.push_back(i);
            continue;
        }
        am->removeAllActionsFromTarget(nodes[i]);
        EXPECT_EQ(am->getNumberOfRunningActionsInTarget(nodes[i]), 0);
        EXPECT_EQ(nodes[i]->getReferenceCount(), 1u) << "released at once: " << i;
    }
    log.clear();
    am->update(0.1f);
    EXPECT_EQ(log, kept);
    // A dropped target that gets an action again steps after the others.
    am->addAction(Probe::create(-1, &log), nodes[0], false);
    am->pauseTarget(nodes[kept[0]]);
    log.clear();
    am->update(0.1f);
    std::vector<int> expected(kept.begin() + 1, kept.end());
    expected.push_back(-1);
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(am->isTargetPaused(nodes[kept[0]]));
}

TEST_F(ActionManagerTest, StepsRemoveTargetsAroundThemAndAddNewOnes) {
    makeTargets(6);
    Node* fresh = new Node();
    nodes.push_back(fresh);
    auto* p3 = static_cast<Probe*>(am->getActionByTag(Action::INVALID_TAG, nodes[3]));
    ASSERT_NE(p3, nullptr);
    p3->onStep = [&] {
        am->removeAllActionsFromTarget(nodes[1]);  // stepped already
        am->removeAllActionsFromTarget(nodes[4]);  // not yet: skipped
        am->removeAllActionsFromTarget(nodes[3]);  // itself, while it steps
        am->addAction(Probe::create(9, &log), fresh, false);
        am->pauseTarget(nodes[5]);
    };
    am->update(0.1f);
    drain();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
    // Emptied during the step, dropped after it: the counts are back.
    EXPECT_EQ(nodes[1]->getReferenceCount(), 1u);
    EXPECT_EQ(nodes[3]->getReferenceCount(), 1u);
    EXPECT_EQ(nodes[4]->getReferenceCount(), 1u);
    log.clear();
    am->update(0.1f);
    EXPECT_EQ(log, (std::vector<int>{0, 2, 9}));
}

TEST_F(ActionManagerTest, DoneActionsAndRemovalByActionOrTag) {
    makeTargets(3);
    Node* n = nodes[1];
    Probe* second = Probe::create(10, &log);
    second->setTag(5);
    am->addAction(second, n, false);
    Probe* first = static_cast<Probe*>(am->getActionByTag(Action::INVALID_TAG, n));
    first->retain();
    first->done = true;
    am->update(0.1f);
    EXPECT_EQ(am->getNumberOfRunningActionsInTarget(n), 1);
    EXPECT_EQ(first->getTarget(), nullptr) << "a done action is stopped";
    first->release();
    // Removing an action that does not run anywhere changes nothing.
    Probe* stray = Probe::create(11, nullptr);
    am->removeAction(stray);
    EXPECT_EQ(am->getNumberOfRunningActionsInTarget(n), 1);
    am->removeActionByTag(5, n);
    drain();
    EXPECT_EQ(am->getNumberOfRunningActionsInTarget(n), 0);
    EXPECT_EQ(n->getReferenceCount(), 1u);
    // One started on a target and removed without naming it is found.
    Probe* other = Probe::create(12, nullptr);
    am->addAction(other, nodes[2], false);
    am->removeAction(other);
    EXPECT_EQ(am->getNumberOfRunningActionsInTarget(nodes[2]), 1);
    EXPECT_EQ(other->getTarget(), nullptr);
    am->removeAllActions();
    drain();
    for (Node* node : nodes) EXPECT_EQ(node->getReferenceCount(), 1u);
}

} // namespace
