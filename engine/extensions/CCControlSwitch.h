#pragma once
// An on/off switch: on and off sprites (with optional labels) either side
// of a thumb, shown through a mask-sized window. A tap toggles it; a drag
// moves the thumb and settles on the nearer side. Switching with animation
// moves the thumb frame by frame.
#include "extensions/CCControl.h"

namespace cocos2d {
class Sprite;
class Label;
} // namespace cocos2d

namespace cocos2d {
namespace extension {

class ControlSwitch : public Control {
public:
    static constexpr float kAnimationDuration = 0.2f;

    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                 Label* onLabel, Label* offLabel);
    ControlSwitch();
    ~ControlSwitch() override;

    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                            Label* onLabel, Label* offLabel);

    void setOn(bool isOn);
    void setOn(bool isOn, bool animated);
    bool isOn() const { return _on; }
    bool hasMoved() const { return _moved; }
    void setEnabled(bool enabled) override;
    Vec2 locationFromTouch(Touch* touch);

    // Where the thumb's centre is, from 0 (off) to the switch's width
    // less the thumb (on), offset by half the thumb.
    float getSliderXPosition() const { return _sliderXPosition; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    float onPosition() const;
    float offPosition() const;
    void setSliderXPosition(float x);
    void step(float dt);
    void dropSprite(Sprite*& s);

    bool _on = true, _moved = false;
    float _initialTouchXPosition = 0, _sliderXPosition = 0;
    float _animFrom = 0, _animTo = 0, _animElapsed = 0;
    bool _animating = false;
    Sprite* _maskSprite = nullptr;   // retained
    Sprite* _onSprite = nullptr;     // retained
    Sprite* _offSprite = nullptr;    // retained
    Sprite* _thumbSprite = nullptr;  // retained
    Label* _onLabel = nullptr;       // retained
    Label* _offLabel = nullptr;      // retained
};

} // namespace extension
} // namespace cocos2d
