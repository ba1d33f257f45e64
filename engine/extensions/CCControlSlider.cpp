// The slider: value, range and allowed range; touch to value; layout of the
// progress and thumb from the value.
#include "extensions/CCControlSlider.h"

#include <algorithm>
#include <cmath>

#include "2d/CCSprite.h"
#include "base/CCTouch.h"

namespace cocos2d {
namespace extension {

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile) {
    // Null file names become empty strings. This three-file form ends in the init that makes a
    // grey selected thumb.
    return create(Sprite::create(bgFile ? bgFile : ""), Sprite::create(progressFile ? progressFile : ""),
                  Sprite::create(thumbFile ? thumbFile : ""));
}

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile,
                                     const char* selectedThumbSpriteFile) {
    return create(Sprite::create(bgFile ? bgFile : ""), Sprite::create(progressFile ? progressFile : ""),
                  Sprite::create(thumbFile ? thumbFile : ""),
                  Sprite::create(selectedThumbSpriteFile ? selectedThumbSpriteFile : ""));
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    auto* s = new (std::nothrow) ControlSlider();
    if (s && s->initWithSprites(backgroundSprite, progressSprite, thumbSprite)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                     Sprite* selectedThumbSprite) {
    auto* s = new (std::nothrow) ControlSlider();
    if (s && s->initWithSprites(backgroundSprite, progressSprite, thumbSprite, selectedThumbSprite)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

ControlSlider::ControlSlider() {}

ControlSlider::~ControlSlider() {
    // Releases each sprite slot that is set, matching the retained fields.
    for (Sprite** s : {&_backgroundSprite, &_progressSprite, &_thumbSprite, &_selectedThumbSprite})
        if (*s) (*s)->release();
}

void ControlSlider::replaceSprite(Sprite*& slot, Sprite* sprite, int z) {
    // When replacePart reports false nothing more is done. Otherwise the sprite leaves any old
    // parent and joins at z, which the setters give as 0 for the background, 1 for the progress
    // sprite and 2 for both thumbs.
    if (!replacePart(slot, sprite)) return;
    if (sprite) {
        if (sprite->getParent()) sprite->removeFromParent();
        addChild(sprite, z);
    }
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    if (!thumbSprite) return false;
    // The selected thumb is a new sprite with the thumb's size, tinted grey.
    auto* selected = Sprite::create();
    selected->setContentSize(thumbSprite->getContentSize());
    selected->setColor(Color3B::GRAY);
    return initWithSprites(backgroundSprite, progressSprite, thumbSprite, selected);
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                    Sprite* selectedThumbSprite) {
    if (!backgroundSprite || !progressSprite || !thumbSprite || !selectedThumbSprite) return false;
    for (Node* n : {backgroundSprite, progressSprite, thumbSprite, selectedThumbSprite})
        if (!adoptable(n)) return false;
    // Control::init runs only after every part passes its checks, so a rejected sprite leaves the
    // control uninitialised.
    if (!Control::init()) return false;
    ignoreAnchorPointForPosition(false);
    // Each setter calls needsLayout, which does nothing until all four sprites are set. The call
    // at the end of init lays them all out.
    setBackgroundSprite(backgroundSprite);
    setProgressSprite(progressSprite);
    setThumbSprite(thumbSprite);
    setSelectedThumbSprite(selectedThumbSprite);
    // The track spans the slider; the thumb may stand out above and below.
    Size bg = backgroundSprite->getContentSize(), thumb = thumbSprite->getContentSize();
    // A 200 by 20 track and a 30 by 30 thumb give a 200 by 30 slider.
    setContentSize(Size(bg.width, std::max(bg.height, thumb.height)));
    _minimumValue = _minimumAllowedValue = 0;
    _maximumValue = _maximumAllowedValue = 1;
    _value = _minimumValue;
    needsLayout();
    return true;
}

void ControlSlider::setBackgroundSprite(Sprite* sprite) {
    replaceSprite(_backgroundSprite, sprite, 0);
    if (sprite) sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    needsLayout();
}
void ControlSlider::setProgressSprite(Sprite* sprite) {
    replaceSprite(_progressSprite, sprite, 1);
    if (sprite) sprite->setAnchorPoint(Vec2(0.f, 0.5f));
    needsLayout();
}
void ControlSlider::setThumbSprite(Sprite* sprite) {
    replaceSprite(_thumbSprite, sprite, 2);
    if (sprite) sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    needsLayout();
}
void ControlSlider::setSelectedThumbSprite(Sprite* sprite) {
    replaceSprite(_selectedThumbSprite, sprite, 2);
    if (sprite) {
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The selected thumb stays hidden until a touch begins.
        sprite->setVisible(false);
    }
    needsLayout();
}

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

// Clamps to [min, max] only; the allowed range is applied to touches in valueForLocation. Every
// call sends value-changed, even when the value is unchanged.
void ControlSlider::setValue(float value) {
    // NaN stays NaN: a comparison with it is false, so neither bound applies.
    if (value < _minimumValue) value = _minimumValue;
    if (value > _maximumValue) value = _maximumValue;
    _value = value;
    needsLayout();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value) {
    _minimumValue = value;
    _minimumAllowedValue = value;
    // With min 0, max 1 and value 0.5, setting min 3 makes max 4 and the value 3. The allowed
    // minimum follows the new minimum.
    if (_minimumValue >= _maximumValue) _maximumValue = _minimumValue + 1.0f;
    setValue(_value);
}

void ControlSlider::setMaximumValue(float value) {
    _maximumValue = value;
    _maximumAllowedValue = value;
    // Works like the minimum setter: the maximum moves, the minimum drops to one below it when
    // needed, and the value is clamped again.
    if (_maximumValue <= _minimumValue) _minimumValue = _maximumValue - 1.0f;
    setValue(_value);
}

bool ControlSlider::isTouchInside(Touch* touch) {
    if (!touch) return false;
    Vec2 p = touch->getLocation();
    // The bounding box is in the parent's coordinates, so the touch is converted into them first.
    if (getParent()) p = getParent()->convertToNodeSpace(p);
    Rect box = getBoundingBox();
    if (_thumbSprite) {
        Size t = _thumbSprite->getContentSize();
        // The box grows by half the thumb on each side: a 200 by 30 box at the origin with a 30 by
        // 30 thumb becomes 230 by 60, starting at (-15, -15).
        box.origin.x -= t.width / 2;
        box.size.width += t.width;
        box.origin.y -= t.height / 2;
        box.size.height += t.height;
    }
    return box.containsPoint(p);
}

Vec2 ControlSlider::locationFromTouch(Touch* touch) {
    Vec2 location = getTouchLocation(touch);
    float width = _backgroundSprite ? _backgroundSprite->getContentSize().width : getContentSize().width;
    // x is held within the track width, so a drag beyond either end gives that end's value.
    location.x = std::max(0.f, std::min(location.x, width));
    return location;
}

float ControlSlider::valueForLocation(const Vec2& location) const {
    float width = _backgroundSprite ? _backgroundSprite->getContentSize().width : getContentSize().width;
    // A zero width gives the minimum. With width 200, x 50 and range 0 to 10 the value is 2.5, and
    // an allowed maximum of 2 would cut it to 2.
    float percent = width > 0 ? location.x / width : 0.f;
    float v = _minimumValue + percent * (_maximumValue - _minimumValue);
    return std::max(_minimumAllowedValue, std::min(v, _maximumAllowedValue));
}

void ControlSlider::needsLayout() {
    if (!_backgroundSprite || !_progressSprite || !_thumbSprite || !_selectedThumbSprite) return;
    Size size = getContentSize();
    Size bg = _backgroundSprite->getContentSize();
    float range = _maximumValue - _minimumValue;
    float percent = range != 0 ? (_value - _minimumValue) / range : 0.f;
    if (!(percent >= 0)) percent = 0;  // NaN too
    percent = std::min(percent, 1.f);
    // The track is centred, so left is its left edge. With content 200 by 30 and value 2.5 of 0 to
    // 10, percent is 0.25: the thumb goes to (50, 15), and the progress sprite, anchored at its
    // left end, goes to (0, 15) and is scaled to a quarter of its width.
    float left = (size.width - bg.width) / 2;
    Vec2 thumbPos(left + percent * bg.width, size.height / 2);
    _backgroundSprite->setPosition(Vec2(size.width / 2, size.height / 2));
    _thumbSprite->setPosition(thumbPos);
    _selectedThumbSprite->setPosition(thumbPos);
    _progressSprite->setPosition(Vec2(left, size.height / 2));
    _progressSprite->setScaleX(percent);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    // The extra reference spans setValue, whose value-changed handlers run inside this call, so
    // the slider outlives the method even if a handler drops its other references.
    retain();
    setSelected(true);
    // While the touch is held the plain thumb is hidden and the selected one shown; onTouchEnded
    // swaps them back.
    if (_thumbSprite) _thumbSprite->setVisible(false);
    if (_selectedThumbSprite) _selectedThumbSprite->setVisible(true);
    setValue(valueForLocation(locationFromTouch(touch)));
    release();
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event*) {
    // Moves are not tested against the box, so the value follows x, held within the track.
    retain();
    setValue(valueForLocation(locationFromTouch(touch)));
    release();
}

void ControlSlider::onTouchEnded(Touch* touch, Event*) {
    retain();
    setSelected(false);
    if (_thumbSprite) _thumbSprite->setVisible(true);
    if (_selectedThumbSprite) _selectedThumbSprite->setVisible(false);
    // Release sets the value once more from the final position and sends another event.
    setValue(valueForLocation(locationFromTouch(touch)));
    release();
}

// A cancelled touch ends as a release would, so the value takes the touch's last position.
void ControlSlider::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

} // namespace extension
} // namespace cocos2d
