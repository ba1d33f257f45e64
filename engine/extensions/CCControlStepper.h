#pragma once
// A stepper: a minus and a plus part, each a sprite with a label. Touching
// a part steps the value once when the touch ends; held, it repeats through
// the scheduler (slowly at first, then every tick). The value stays within
// [minimum, maximum] or wraps round.
#include "extensions/CCControl.h"

namespace cocos2d {
class Sprite;
class Label;
} // namespace cocos2d

namespace cocos2d {
namespace extension {

class ControlStepper : public Control {
public:
    enum class Part { MINUS, PLUS, NONE };
    static constexpr float kAutorepeatDeltaTime = 0.15f;
    static constexpr int kAutorepeatIncreaseTimeIncrement = 12;

    static ControlStepper* create(Sprite* minusSprite, Sprite* plusSprite);
    ControlStepper();
    ~ControlStepper() override;

    virtual bool initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite);

    virtual void setWraps(bool wraps);
    virtual void setMinimumValue(double minimumValue);
    virtual void setMaximumValue(double maximumValue);
    virtual void setValue(double value);
    virtual double getValue() const { return _value; }
    virtual void setStepValue(double stepValue);
    virtual void setValueWithSendingEvent(double value, bool send);
    virtual bool isContinuous() const { return _continuous; }

    Sprite* getMinusSprite() const { return _minusSprite; }
    void setMinusSprite(Sprite* sprite);
    Sprite* getPlusSprite() const { return _plusSprite; }
    void setPlusSprite(Sprite* sprite);
    Label* getMinusLabel() const { return _minusLabel; }
    void setMinusLabel(Label* label);
    Label* getPlusLabel() const { return _plusLabel; }
    void setPlusLabel(Label* label);

    void startAutorepeat();
    void stopAutorepeat();
    // One autorepeat tick.
    void update(float dt) override;
    // Marks the part under the location as touched (none when it cannot
    // step further).
    void updateLayoutUsingTouchLocation(Vec2 location);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    template <class T>
    void replace(T*& slot, T* value);
    void layoutParts();

    double _value = 0, _minimumValue = 0, _maximumValue = 100, _stepValue = 1;
    bool _wraps = false, _continuous = true, _autorepeat = true, _touchInsideFlag = false;
    bool _repeating = false;
    Part _touchedPart = Part::NONE;
    int _autorepeatCount = 0;
    Sprite* _minusSprite = nullptr;  // retained
    Sprite* _plusSprite = nullptr;   // retained
    Label* _minusLabel = nullptr;    // retained
    Label* _plusLabel = nullptr;     // retained
};

} // namespace extension
} // namespace cocos2d
