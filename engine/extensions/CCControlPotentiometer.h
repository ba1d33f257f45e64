#pragma once
// A dial: a track, a radial progress timer showing the value and a thumb.
// Dragging round the centre turns the value by the angle swept (a full turn
// covers the whole range).
#include "extensions/CCControl.h"

namespace cocos2d {
class Sprite;
class ProgressTimer;
} // namespace cocos2d

namespace cocos2d {
namespace extension {

class ControlPotentiometer : public Control {
public:
    static ControlPotentiometer* create(const char* backgroundFile, const char* progressFile, const char* thumbFile);
    ControlPotentiometer();
    ~ControlPotentiometer() override;

    bool initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite, ProgressTimer* progressTimer,
                                                      Sprite* thumbSprite);

    void setValue(float value);
    float getValue();
    void setMinimumValue(float minimumValue);
    float getMinimumValue();
    void setMaximumValue(float maximumValue);
    float getMaximumValue();
    void setEnabled(bool enabled) override;

    Sprite* getThumbSprite() const { return _thumbSprite; }
    void setThumbSprite(Sprite* sprite);
    ProgressTimer* getProgressTimer() const { return _progressTimer; }
    void setProgressTimer(ProgressTimer* timer);
    Vec2 getPreviousLocation() const { return _previousLocation; }
    void setPreviousLocation(Vec2 location) { _previousLocation = location; }

    bool isTouchInside(Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void potentiometerBegan(Vec2 location);
    void potentiometerMoved(Vec2 location);
    void potentiometerEnded(Vec2 location);
    float distanceBetweenPointAndPoint(Vec2 point1, Vec2 point2);
    // The signed angle in degrees from the line (beginLineA, beginLineB) to
    // the line (endLineA, endLineB).
    float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(Vec2 beginLineA, Vec2 beginLineB,
                                                                           Vec2 endLineA, Vec2 endLineB);

protected:
    template <class T>
    void replace(T*& slot, T* value);

    Sprite* _thumbSprite = nullptr;          // retained
    ProgressTimer* _progressTimer = nullptr;  // retained
    Vec2 _previousLocation;
    float _value = 0, _minimumValue = 0, _maximumValue = 1;
};

} // namespace extension
} // namespace cocos2d
