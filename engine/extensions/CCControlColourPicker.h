#pragma once
// The colour picker: a hue ring (ControlHuePicker) and a saturation and
// brightness square (ControlSaturationBrightnessPicker) over a background.
// Each picker takes its value from the touch position and sends "value
// changed"; the colour picker listens to both as their target, keeps the
// colour as hue, saturation and brightness, and reads it back as its
// node colour.
#include "extensions/CCControl.h"

namespace cocos2d {
class Sprite;
}

namespace cocos2d {
namespace extension {

// Hue in degrees [0, 360), saturation and value in [0, 1].
struct HSV {
    double h = 0, s = 0, v = 0;
};
HSV hsvFromColor(const Color3B& c);
Color3B colorFromHsv(const HSV& hsv);

class ControlHuePicker : public Control {
public:
    static ControlHuePicker* create(Node* target, Vec2 pos);
    ControlHuePicker();
    ~ControlHuePicker() override;
    // The picker's sprites go to the target (to the picker itself when it
    // is null) at pos; the picker covers the same square at pos.
    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);

    float getHue() const { return _hue; }
    virtual void setHue(float hueValue);
    float getHuePercentage() const { return _huePercentage; }
    virtual void setHuePercentage(float hueValueInPercent);
    Sprite* getBackground() const { return _background; }
    void setBackground(Sprite* sprite);
    Sprite* getSlider() const { return _slider; }
    void setSlider(Sprite* sprite);
    Vec2 getStartPos() const { return _startPos; }
    void setEnabled(bool enabled) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch*, Event*) override {}
    void onTouchCancelled(Touch*, Event*) override {}

protected:
    bool updateFromLocation(const Vec2& location);

    float _hue = 0, _huePercentage = 0;
    Sprite* _background = nullptr;  // retained
    Sprite* _slider = nullptr;      // retained
    Vec2 _startPos;
};

class ControlSaturationBrightnessPicker : public Control {
public:
    static ControlSaturationBrightnessPicker* create(Node* target, Vec2 pos);
    ControlSaturationBrightnessPicker();
    ~ControlSaturationBrightnessPicker() override;
    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);

    float getSaturation() const { return _saturation; }
    float getBrightness() const { return _brightness; }
    Sprite* getBackground() const { return _background; }
    Sprite* getOverlay() const { return _overlay; }
    Sprite* getShadow() const { return _shadow; }
    Sprite* getSlider() const { return _slider; }
    Vec2 getStartPos() const { return _startPos; }
    void setEnabled(bool enabled) override;

    // Tints the square with the hue; moves the dragger to (s, v).
    virtual void updateWithHSV(const HSV& hsv);
    virtual void updateDraggerWithHSV(const HSV& hsv);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch*, Event*) override {}
    void onTouchCancelled(Touch*, Event*) override {}

protected:
    bool updateFromLocation(const Vec2& location);

    float _saturation = 0, _brightness = 0;
    Sprite* _background = nullptr;  // retained
    Sprite* _overlay = nullptr;     // retained
    Sprite* _shadow = nullptr;      // retained
    Sprite* _slider = nullptr;      // retained
    Vec2 _startPos;
};

class ControlColourPicker : public Control {
public:
    static ControlColourPicker* create();
    ControlColourPicker();
    ~ControlColourPicker() override;
    bool init() override;

    void setColor(const Color3B& colorValue) override;
    void setEnabled(bool enabled) override;

    Sprite* getBackground() const { return _background; }
    void setBackground(Sprite* sprite);
    ControlHuePicker* getHuePicker() const { return _huePicker; }
    void setHuePicker(ControlHuePicker* picker);
    ControlSaturationBrightnessPicker* getcolourPicker() const { return _colourPicker; }
    void setcolourPicker(ControlSaturationBrightnessPicker* picker);

    // The handlers the pickers call.
    void hueSliderValueChanged(Ref* sender, Control::EventType controlEvent);
    void colourSliderValueChanged(Ref* sender, Control::EventType controlEvent);

    // The pickers take the touches.
    bool onTouchBegan(Touch*, Event*) override { return false; }

protected:
    void updateControlPicker();
    void updateHueAndControlPicker();
    void listenTo(Control* picker, Handler action);

    HSV _hsv;
    Sprite* _background = nullptr;                             // retained
    ControlHuePicker* _huePicker = nullptr;                    // retained
    ControlSaturationBrightnessPicker* _colourPicker = nullptr;  // retained
};

} // namespace extension
} // namespace cocos2d
