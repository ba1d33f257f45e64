// Animate on a sprite: which frame shows at each step, loops, restoring the
// earlier frame; and a component container's life cycle calls.
#include <gtest/gtest.h>
#include "cocos2d.h"
#include "2d/CCAnimation.h"
#include "2d/CCComponentContainer.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"

using namespace cocos2d;

namespace {

// Owns three distinct sprite frames, created with new and released when the holder goes out of
// scope; the tests tell frames apart only by pointer, so the frames need no image.
struct Frames {
    SpriteFrame* f[3];
    Frames() {
        for (auto*& x : f) x = new SpriteFrame();
    }
    ~Frames() {
        for (auto* x : f) x->release();
    }
};

// Delay units 1, 2, 1 at 0.1 s a unit: the frames start at 0, 0.1 and 0.3 s.
Animation* makeAnimation(Frames& fr, unsigned loops, bool restore) {
    Vector<AnimationFrame*> list;
    // Four units in all, so one loop lasts 4 × 0.1 = 0.4 s and the duration is that times the loop
    // count.
    float units[3] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) list.pushBack(AnimationFrame::create(fr.f[i], units[i], ValueMap()));
    Animation* a = Animation::create(list, 0.1f, loops);
    a->setRestoreOriginalFrame(restore);
    return a;
}

} // namespace

TEST(EngineAnimate, FramesChangeWhenTheirUnitsHavePassed) {
    Frames fr;
    Sprite* sprite = new Sprite();
    SpriteFrame* original = new SpriteFrame();
    sprite->setSpriteFrame(original);
    Animate* animate = Animate::create(makeAnimation(fr, 1, false));
    ASSERT_NE(animate, nullptr);
    animate->retain();
    // 1 + 2 + 1 units at 0.1 s each give 0.4 s for a single loop.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);

    animate->startWithTarget(sprite);
    // (time after the step, frame shown)
    const struct { float dt; SpriteFrame* shown; } steps[] = {
        {0.0f, fr.f[0]}, {0.05f, fr.f[0]}, {0.05f, fr.f[1]}, {0.15f, fr.f[1]}, {0.05f, fr.f[2]}, {0.1f, fr.f[2]},
    };
    // The elapsed times after each step are 0, 0.05, 0.1, 0.25, 0.3 and 0.4 s, so the second frame
    // must appear exactly at 0.1 s and the third exactly at 0.3 s, each at its start time.
    for (const auto& s : steps) {
        animate->step(s.dt);
        EXPECT_EQ(sprite->getSpriteFrame(), s.shown) << "after +" << s.dt;
    }
    // After the last step the elapsed time, 0.4 s, equals the duration.
    EXPECT_TRUE(animate->isDone());
    animate->stop();
    EXPECT_EQ(sprite->getSpriteFrame(), fr.f[2]) << "no restore asked for";
    animate->release();
    sprite->release();
    original->release();
}

TEST(EngineAnimate, LoopsStartOverAndTheOriginalFrameComesBack) {
    Frames fr;
    Sprite* sprite = new Sprite();
    SpriteFrame* original = new SpriteFrame();
    sprite->setSpriteFrame(original);
    Animate* animate = Animate::create(makeAnimation(fr, 2, true));
    animate->retain();
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    animate->startWithTarget(sprite);
    // Elapsed 0.35 s is past the third frame's start at 0.3 s, so the first loop still shows it.
    animate->step(0);
    animate->step(0.35f);
    EXPECT_EQ(sprite->getSpriteFrame(), fr.f[2]);
    animate->step(0.1f);  // 0.45 s: the second loop's first frame
    EXPECT_EQ(sprite->getSpriteFrame(), fr.f[0]);
    animate->step(0.1f);  // 0.55 s
    EXPECT_EQ(sprite->getSpriteFrame(), fr.f[1]);
    animate->stop();
    // With restore asked for, stopping puts back the frame the sprite showed before the animation
    // started.
    EXPECT_EQ(sprite->getSpriteFrame(), original) << "restored";

    // The reverse shows the frames the other way round.
    Animate* back = animate->reverse();
    back->retain();
    back->startWithTarget(sprite);
    back->step(0);
    // The first step of the reverse already shows the last frame of the forward animation.
    EXPECT_EQ(sprite->getSpriteFrame(), fr.f[2]);
    back->stop();
    back->release();

    // A target that is not a sprite is left alone.
    Node* node = new Node();
    // Only that this runs through without failing is checked; nothing is asserted about the node.
    animate->startWithTarget(node);
    animate->step(0);
    animate->step(0.2f);
    animate->stop();
    node->release();
    animate->release();
    sprite->release();
    original->release();
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

// Both components are named "a", so the second is refused until the first is removed.
TEST(EngineComponentContainer, AddsOnceAndTellsItsComponents) {
    Node* node = new Node();
    ComponentContainer* box = new ComponentContainer(node);
    Component* a = new Component();
    a->setName("a");
    Component* b = new Component();
    b->setName("a");
    EXPECT_TRUE(box->isEmpty());
    EXPECT_TRUE(box->add(a));
    EXPECT_EQ(a->getOwner(), node);
    EXPECT_FALSE(box->add(a)) << "already owned";
    EXPECT_FALSE(box->add(b)) << "the name is taken";
    EXPECT_FALSE(box->add(nullptr));
    EXPECT_EQ(box->get("a"), a);
    EXPECT_EQ(box->get("b"), nullptr);
    // Each visit passes its time to the components that are enabled; getUpdateCount counts those
    // calls.
    box->visit(0.1f);
    EXPECT_EQ(a->getUpdateCount(), 1u);
    a->setEnabled(false);
    box->visit(0.1f);
    EXPECT_EQ(a->getUpdateCount(), 1u) << "disabled components are not updated";
    EXPECT_TRUE(box->remove("a"));
    EXPECT_EQ(a->getOwner(), nullptr);
    // Removed by name above, so removing it again by pointer finds nothing.
    EXPECT_FALSE(box->remove(a));
    // Freeing the name lets the component that was refused earlier in.
    EXPECT_TRUE(box->add(b));
    box->removeAll();
    EXPECT_TRUE(box->isEmpty());
    EXPECT_EQ(b->getOwner(), nullptr);
    box->release();
    a->release();
    b->release();
    node->release();
}
