// The extension controls' handler lists (per event bit, safe against
// changes while dispatching, targets not owned), the colour conversions and
// the colour picker listening to its pickers.
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "extensions/cocos-ext-controls.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Lives on the stack in these tests, so its reference count shows whether a control retained it;
// it records each event value it hears and, when both pointers are set, removes another listener
// from the control in the middle of a dispatch.
struct Listener : public Ref {
    std::vector<int> heard;
    Control* removeOnCall = nullptr;
    Listener* removeOther = nullptr;
    void onEvent(Ref*, Control::EventType e) {
        heard.push_back(int(e));
        if (removeOnCall && removeOther)
            removeOnCall->removeTargetWithActionForControlEvents(
                removeOther, static_cast<Control::Handler>(&Listener::onEvent), Control::EventType(511));
    }
};
// The member function is cast to the control's handler type once so that it can be used both to
// add and to remove.
const Control::Handler kHandler = static_cast<Control::Handler>(&Listener::onEvent);

TEST(EngineControls, HandlersAreCalledOncePerBitInBitOrder) {
    Control* c = Control::create();
    c->retain();
    Listener a;
    c->addTargetWithActionForControlEvents(&a, kHandler, Control::EventType::TOUCH_DOWN | Control::EventType::VALUE_CHANGED);
    EXPECT_EQ(c->targetCountForControlEvent(Control::EventType::TOUCH_DOWN), 1u);
    EXPECT_EQ(c->targetCountForControlEvent(Control::EventType::DRAG_INSIDE), 0u);
    // 511 sets the nine lowest bits; the listener was added for two of them and hears 1 and 256,
    // once each, in ascending order.
    c->sendActionsForControlEvents(Control::EventType(511));
    EXPECT_EQ(a.heard, (std::vector<int>{1, 256}));
    // Still 1: adding the listener did not retain it.
    EXPECT_EQ(a.getReferenceCount(), 1u) << "the control does not own its targets";
    c->removeTargetWithActionForControlEvents(&a, kHandler, Control::EventType::TOUCH_DOWN);
    a.heard.clear();
    c->sendActionsForControlEvents(Control::EventType(511));
    EXPECT_EQ(a.heard, (std::vector<int>{256})) << "only the bits removed go";
    // A null target matches every target registered for that handler.
    c->removeTargetWithActionForControlEvents(nullptr, kHandler, Control::EventType::VALUE_CHANGED);
    EXPECT_EQ(c->targetCountForControlEvent(Control::EventType::VALUE_CHANGED), 0u) << "no target matches every target";
    c->release();
}

// The first handler removes the second while the dispatch is running; the second must then be
// skipped, not called.
TEST(EngineControls, AHandlerRemovedDuringDispatchIsNotCalled) {
    Control* c = Control::create();
    c->retain();
    Listener first, second;
    first.removeOnCall = c;
    first.removeOther = &second;
    c->addTargetWithActionForControlEvents(&first, kHandler, Control::EventType::VALUE_CHANGED);
    c->addTargetWithActionForControlEvents(&second, kHandler, Control::EventType::VALUE_CHANGED);
    c->sendActionsForControlEvents(Control::EventType::VALUE_CHANGED);
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty());
    c->release();
}

TEST(EngineControls, LifetimeTellsWhenTheControlEnded) {
    Control* c = new Control();
    // The flag is held apart from the control, so it can still be read after the control is freed.
    auto alive = c->lifetime();
    EXPECT_TRUE(*alive);
    c->release();
    EXPECT_FALSE(*alive);
}

TEST(EngineControls, ColourConversionsRoundTrip) {
    // Black, white and grey have no defined hue, yet they must still come back exactly.
    for (Color3B c : {Color3B(255, 0, 0), Color3B(0, 255, 0), Color3B(0, 0, 255), Color3B(12, 200, 99),
                      Color3B(0, 0, 0), Color3B(255, 255, 255), Color3B(128, 128, 0)}) {
        Color3B back = colorFromHsv(hsvFromColor(c));
        EXPECT_EQ(back.r, c.r);
        EXPECT_EQ(back.g, c.g);
        EXPECT_EQ(back.b, c.b);
    }
    // Pure blue has a hue of 240 degrees.
    EXPECT_NEAR(hsvFromColor(Color3B(0, 0, 255)).h, 240, 1e-9);
}

TEST(EngineControls, TheColourPickerFollowsItsPickers) {
    ControlColourPicker* p = ControlColourPicker::create();
    p->retain();
    Listener heard;
    // The listener is registered on the composite picker, not on the two inner pickers it listens
    // to.
    p->addTargetWithActionForControlEvents(&heard, kHandler, Control::EventType::VALUE_CHANGED);
    HSV hsv;
    hsv.s = 1;
    hsv.v = 1;
    p->getcolourPicker()->updateDraggerWithHSV(hsv);
    p->getcolourPicker()->sendActionsForControlEvents(Control::EventType::VALUE_CHANGED);
    // With saturation and value at 1 and hue at 120, the colour is pure green, 0 red and 255
    // green; each inner picker's event leads to one value change on the composite picker, two in
    // all.
    p->getHuePicker()->setHue(120);
    p->getHuePicker()->sendActionsForControlEvents(Control::EventType::VALUE_CHANGED);
    EXPECT_EQ(p->getColor().g, 255);
    EXPECT_EQ(p->getColor().r, 0);
    EXPECT_EQ(heard.heard.size(), 2u);
    p->release();
}

TEST(EngineControls, TheStepperWrapsOrHolds) {
    ControlStepper* s = ControlStepper::create(Sprite::create(), Sprite::create());
    s->retain();
    // Without wrapping, 5 is clamped to the maximum of 3.
    s->setMaximumValue(3);
    s->setValue(5);
    EXPECT_EQ(s->getValue(), 3);
    // With wrapping, one past the maximum gives 0 and one below 0 gives the maximum of 3.
    s->setWraps(true);
    s->setValue(4);
    EXPECT_EQ(s->getValue(), 0);
    s->setValue(-1);
    EXPECT_EQ(s->getValue(), 3);
    s->release();
}

} // namespace
