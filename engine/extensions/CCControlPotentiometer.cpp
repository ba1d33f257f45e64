// The dial: the value turned by the angle a drag sweeps round the centre,
// shown by the progress timer's percentage and the thumb's rotation.
#include "extensions/CCControlPotentiometer.h"

#include <cmath>

#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "base/CCTouch.h"

namespace cocos2d {
namespace extension {

ControlPotentiometer* ControlPotentiometer::create(const char* backgroundFile, const char* progressFile,
                                                   const char* thumbFile) {
    // A null file name is passed on as an empty string, and each of the three sprites is made on
    // its own.
    Sprite* track = Sprite::create(backgroundFile ? backgroundFile : "");
    Sprite* progress = Sprite::create(progressFile ? progressFile : "");
    Sprite* thumb = Sprite::create(thumbFile ? thumbFile : "");
    // The timer is made only when the progress sprite exists. A null part makes the init return
    // false, so the object is deleted and null is returned.
    ProgressTimer* timer = progress ? ProgressTimer::create(progress) : nullptr;
    auto* p = new (std::nothrow) ControlPotentiometer();
    if (p && p->initWithTrackSprite_ProgressTimer_ThumbSprite(track, timer, thumb)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ControlPotentiometer::ControlPotentiometer() {}

ControlPotentiometer::~ControlPotentiometer() {
    replace<Sprite>(_thumbSprite, nullptr);
    replace<ProgressTimer>(_progressTimer, nullptr);
}

template <class T>
void ControlPotentiometer::replace(T*& slot, T* value) {
    // When replacePart reports false nothing more is done. Otherwise the new part leaves any old
    // parent and joins the dial at z 1, above the track, which is added at the default z.
    if (!replacePart(slot, value)) return;
    if (value) {
        if (value->getParent()) value->removeFromParent();
        addChild(value, 1);
        Size size = getContentSize();
        // Centring reads the current content size, so the init sets that size from the track
        // before the timer and thumb are added.
        value->setPosition(Vec2(size.width / 2, size.height / 2));
    }
}

bool ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite,
                                                                        ProgressTimer* progressTimer,
                                                                        Sprite* thumbSprite) {
    if (!trackSprite || !progressTimer || !thumbSprite || !Control::init()) return false;
    for (Node* n : {static_cast<Node*>(trackSprite), static_cast<Node*>(progressTimer), static_cast<Node*>(thumbSprite)})
        if (!adoptable(n)) return false;
    ignoreAnchorPointForPosition(false);
    setContentSize(trackSprite->getContentSize());
    if (trackSprite->getParent()) trackSprite->removeFromParent();
    trackSprite->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(trackSprite);
    progressTimer->setType(ProgressTimer::Type::RADIAL);
    setProgressTimer(progressTimer);
    setThumbSprite(thumbSprite);
    _minimumValue = 0;
    _maximumValue = 1;
    _value = 0;
    // Puts the timer at 0 percent and the thumb at no rotation, and sends a first value-changed
    // event.
    setValue(0);
    return true;
}

void ControlPotentiometer::setThumbSprite(Sprite* sprite) { replace(_thumbSprite, sprite); }
void ControlPotentiometer::setProgressTimer(ProgressTimer* timer) { replace(_progressTimer, timer); }

void ControlPotentiometer::setValue(float value) {
    if (value < _minimumValue) value = _minimumValue;
    if (value > _maximumValue) value = _maximumValue;
    _value = value;
    float range = _maximumValue - _minimumValue;
    float percent = range != 0 ? (value - _minimumValue) / range : 0.f;
    if (_progressTimer) _progressTimer->setPercentage(percent * 100.f);
    if (_thumbSprite) _thumbSprite->setRotation(percent * 360.f);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

float ControlPotentiometer::getValue() { return _value; }

void ControlPotentiometer::setMinimumValue(float minimumValue) {
    _minimumValue = minimumValue;
    // With max 1, setting min 5 pushes max to 6, and the value then moves to the new maximum
    // whatever it was before.
    if (_minimumValue >= _maximumValue) _maximumValue = _minimumValue + 1.0f;
    setValue(_maximumValue);
}

float ControlPotentiometer::getMinimumValue() { return _minimumValue; }

void ControlPotentiometer::setMaximumValue(float maximumValue) {
    _maximumValue = maximumValue;
    // With min 2, setting max 0 pulls min to -1, and the value then moves to the new minimum
    // whatever it was before.
    if (_maximumValue <= _minimumValue) _minimumValue = _maximumValue - 1.0f;
    setValue(_minimumValue);
}

float ControlPotentiometer::getMaximumValue() { return _maximumValue; }

void ControlPotentiometer::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

// Inside the dial's circle.
bool ControlPotentiometer::isTouchInside(Touch* touch) {
    if (!touch) return false;
    Vec2 location = getTouchLocation(touch);
    Size size = getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    // The circle fits the shorter side: a 100 by 60 dial has centre (50, 30) and radius 30, and a
    // point exactly on the rim counts as outside.
    float radius = std::min(size.width, size.height) / 2;
    return distanceBetweenPointAndPoint(centre, location) < radius;
}

bool ControlPotentiometer::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    // The start point is the first line that potentiometerMoved measures its angle against.
    _previousLocation = getTouchLocation(touch);
    potentiometerBegan(_previousLocation);
    return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch, Event*) { potentiometerMoved(getTouchLocation(touch)); }

void ControlPotentiometer::onTouchEnded(Touch* touch, Event*) { potentiometerEnded(getTouchLocation(touch)); }

float ControlPotentiometer::distanceBetweenPointAndPoint(Vec2 point1, Vec2 point2) {
    float dx = point1.x - point2.x, dy = point1.y - point2.y;
    return std::sqrt(dx * dx + dy * dy);
}

float ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
    Vec2 beginLineA, Vec2 beginLineB, Vec2 endLineA, Vec2 endLineB) {
    // atan2 of (dx, dy) measures a direction clockwise from straight up. A previous point above
    // the centre (0 degrees) and a new one to its right (90 degrees) give 90.
    double a = beginLineB.x - beginLineA.x, b = beginLineB.y - beginLineA.y;
    double c = endLineB.x - endLineA.x, d = endLineB.y - endLineA.y;
    double atanA = std::atan2(a, b), atanB = std::atan2(c, d);
    return float((atanA - atanB) * 180.0 / M_PI);
}

void ControlPotentiometer::potentiometerBegan(Vec2) {
    setSelected(true);
    if (_thumbSprite) _thumbSprite->setColor(Color3B::GRAY);
}

void ControlPotentiometer::potentiometerMoved(Vec2 location) {
    Size size = getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    float angle = angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(centre, location, centre,
                                                                                    _previousLocation);
    // The short way round across the seam.
    if (angle > 180) angle -= 360;
    // Straight below the centre atan2 jumps between +180 and -180. Moving from 170 to -170 degrees
    // gives -340, which is corrected to +20.
    if (angle < -180) angle += 360;
    _previousLocation = location;
    // A full turn covers the whole range: with 0 to 10, a 36 degree step adds 1. setValue clamps,
    // so turning past an end stops there, and turning back lowers the value at once.
    setValue(_value + angle / 360.0f * (_maximumValue - _minimumValue));
}

void ControlPotentiometer::potentiometerEnded(Vec2) {
    if (_thumbSprite) _thumbSprite->setColor(Color3B::WHITE);
    setSelected(false);
}

} // namespace extension
} // namespace cocos2d
