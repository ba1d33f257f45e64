#pragma once
// A horizontal slider: a background, a progress sprite cut to the value and
// a thumb (a second thumb sprite while held). A touch sets the value from
// its position, within the allowed range; every change sends "value
// changed".
#include "extensions/CCControl.h"

namespace cocos2d {
class Sprite;
}

namespace cocos2d {
namespace extension {

class ControlSlider : public Control {
public:
    static ControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile);
    static ControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile,
                                 const char* selectedThumbSpriteFile);
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                 Sprite* selectedThumbSprite);
    ControlSlider();
    ~ControlSlider() override;

    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                 Sprite* selectedThumbSprite);

    float getValue() const { return _value; }
    virtual void setValue(float value);
    float getMinimumValue() const { return _minimumValue; }
    virtual void setMinimumValue(float value);
    float getMaximumValue() const { return _maximumValue; }
    virtual void setMaximumValue(float value);
    float getMinimumAllowedValue() const { return _minimumAllowedValue; }
    void setMinimumAllowedValue(float value) { _minimumAllowedValue = value; }
    float getMaximumAllowedValue() const { return _maximumAllowedValue; }
    void setMaximumAllowedValue(float value) { _maximumAllowedValue = value; }

    Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    void setBackgroundSprite(Sprite* sprite);
    Sprite* getProgressSprite() const { return _progressSprite; }
    void setProgressSprite(Sprite* sprite);
    Sprite* getThumbSprite() const { return _thumbSprite; }
    void setThumbSprite(Sprite* sprite);
    Sprite* getSelectedThumbSprite() const { return _selectedThumbSprite; }
    void setSelectedThumbSprite(Sprite* sprite);

    void setEnabled(bool enabled) override;
    // The thumb's reach counts as inside.
    bool isTouchInside(Touch* touch) override;
    // The touch in the slider's coordinates, held within the track.
    Vec2 locationFromTouch(Touch* touch);
    void needsLayout() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    float valueForLocation(const Vec2& location) const;
    void replaceSprite(Sprite*& slot, Sprite* sprite, int z);

    float _value = 0, _minimumValue = 0, _maximumValue = 1;
    float _minimumAllowedValue = 0, _maximumAllowedValue = 1;
    Sprite* _backgroundSprite = nullptr;   // retained
    Sprite* _progressSprite = nullptr;     // retained
    Sprite* _thumbSprite = nullptr;        // retained
    Sprite* _selectedThumbSprite = nullptr;  // retained
};

} // namespace extension
} // namespace cocos2d
