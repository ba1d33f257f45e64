// The switch: its parts laid out from the thumb position, taps and drags,
// and the thumb's animated move advanced by the scheduler every frame.
#include "extensions/CCControlSwitch.h"

#include <algorithm>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCTouch.h"

namespace cocos2d {
namespace extension {

namespace {
// Names the scheduled animation callback, so that setOn, a drag, step itself and the destructor
// can each cancel the one running animation.
const char kAnimationKey[] = "ControlSwitch.animation";
} // namespace

ControlSwitch* ControlSwitch::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite) {
    return create(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

ControlSwitch* ControlSwitch::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                     Label* onLabel, Label* offLabel) {
    auto* s = new (std::nothrow) ControlSwitch();
    if (s && s->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

ControlSwitch::ControlSwitch() {}

// The animation callback captures this, so it is unscheduled before the parts are released.
ControlSwitch::~ControlSwitch() {
    unschedule(kAnimationKey);
    dropSprite(_maskSprite);
    dropSprite(_onSprite);
    dropSprite(_offSprite);
    dropSprite(_thumbSprite);
    if (_onLabel) _onLabel->release();
    if (_offLabel) _offLabel->release();
}

// Releases the sprite and clears the slot, so a later release through the same slot cannot happen
// twice.
void ControlSwitch::dropSprite(Sprite*& s) {
    if (s) s->release();
    s = nullptr;
}

bool ControlSwitch::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite,
                                       Sprite* thumbSprite) {
    return initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

bool ControlSwitch::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                       Label* onLabel, Label* offLabel) {
    // All four sprites are required, but either label may be null.
    if (!maskSprite || !onSprite || !offSprite || !thumbSprite || !Control::init()) return false;
    // A second call returns false and keeps the parts from the first call.
    if (_maskSprite) return false;  // initialised once
    // Each given node is checked by adoptable before anything is retained or moved, so a failure
    // here leaves every node where it was.
    for (Node* n : {static_cast<Node*>(maskSprite), static_cast<Node*>(onSprite), static_cast<Node*>(offSprite),
                    static_cast<Node*>(thumbSprite), static_cast<Node*>(onLabel), static_cast<Node*>(offLabel)})
        if (n && !adoptable(n)) return false;
    Sprite* parts[] = {maskSprite, onSprite, offSprite, thumbSprite};
    // Each sprite is retained before removeFromParent, so a sprite whose only owner was its old
    // parent is not freed in between.
    for (Sprite* s : parts) {
        s->retain();
        if (s->getParent()) s->removeFromParent();
    }
    _maskSprite = maskSprite;
    _onSprite = onSprite;
    _offSprite = offSprite;
    _thumbSprite = thumbSprite;
    _maskSprite->setVisible(false);  // the window's size; nothing draws outside it
    addChild(_maskSprite);
    addChild(_onSprite);
    addChild(_offSprite);
    // The thumb is drawn at z 2, above the labels at z 1 and the sprites at the default z.
    addChild(_thumbSprite, 2);
    _thumbSprite->setName("thumb");
    for (Label* l : {onLabel, offLabel}) {
        if (!l) continue;
        l->retain();
        if (l->getParent()) l->removeFromParent();
        addChild(l, 1);
    }
    _onLabel = onLabel;
    _offLabel = offLabel;
    ignoreAnchorPointForPosition(false);
    // The control's size comes from the mask, so onPosition and offPosition depend on the mask's
    // width.
    setContentSize(_maskSprite->getContentSize());
    _on = true;
    // Placing the thumb directly starts the switch on without sending VALUE_CHANGED, which setOn
    // would send.
    setSliderXPosition(onPosition());
    return true;
}

// The thumb's centre when on, half a thumb inside the right edge. For example, a mask 100 wide and
// a thumb 40 wide give 80 here and 20 from offPosition.
float ControlSwitch::onPosition() const {
    float thumb = _thumbSprite ? _thumbSprite->getContentSize().width : 0;
    return getContentSize().width - thumb / 2;
}

float ControlSwitch::offPosition() const {
    float thumb = _thumbSprite ? _thumbSprite->getContentSize().width : 0;
    return thumb / 2;
}

// Clamps the thumb's centre to the off and on positions. With the sizes above, 95 becomes 80 and 5
// becomes 20. The labels sit one thumb width to either side of the thumb's centre.
void ControlSwitch::setSliderXPosition(float x) {
    float lo = offPosition(), hi = onPosition();
    if (x < lo) x = lo;
    if (x > hi) x = hi;
    _sliderXPosition = x;
    if (!_thumbSprite) return;
    Size size = getContentSize();
    _thumbSprite->setPosition(Vec2(x, size.height / 2));
    // The on part ends at the thumb, the off part starts there.
    if (_onSprite) {
        _onSprite->setAnchorPoint(Vec2(1.f, 0.5f));
        _onSprite->setPosition(Vec2(x, size.height / 2));
    }
    if (_offSprite) {
        _offSprite->setAnchorPoint(Vec2(0.f, 0.5f));
        _offSprite->setPosition(Vec2(x, size.height / 2));
    }
    if (_onLabel) _onLabel->setPosition(Vec2(x - _thumbSprite->getContentSize().width, size.height / 2));
    if (_offLabel) _offLabel->setPosition(Vec2(x + _thumbSprite->getContentSize().width, size.height / 2));
}

void ControlSwitch::setOn(bool isOn) { setOn(isOn, false); }

// Every call cancels any running animation first, so two animations never move the thumb at once.
// Every call also sends VALUE_CHANGED, even when the state does not change.
void ControlSwitch::setOn(bool isOn, bool animated) {
    _on = isOn;
    float target = _on ? onPosition() : offPosition();
    unschedule(kAnimationKey);
    _animating = false;
    if (animated && _thumbSprite) {
        _animFrom = _sliderXPosition;
        _animTo = target;
        _animElapsed = 0;
        _animating = true;
        // An interval of 0 runs step on every frame until it unschedules itself.
        schedule([this](float dt) { step(dt); }, 0, CC_REPEAT_FOREVER, 0, kAnimationKey);
    } else {
        setSliderXPosition(target);
    }
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

// Moves the thumb linearly from _animFrom to _animTo over kAnimationDuration. For example, going
// from 80 to 20, after 0.1 s t is 0.5 and the thumb is at 50.
void ControlSwitch::step(float dt) {
    _animElapsed += dt;
    float t = std::min(1.f, _animElapsed / kAnimationDuration);
    setSliderXPosition(_animFrom + (_animTo - _animFrom) * t);
    if (t >= 1.f) {
        _animating = false;
        unschedule(kAnimationKey);
    }
}

void ControlSwitch::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // A disabled switch is drawn at half opacity.
    setOpacity(enabled ? 255 : 128);
}

Vec2 ControlSwitch::locationFromTouch(Touch* touch) { return getTouchLocation(touch); }

bool ControlSwitch::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    _moved = false;
    Vec2 location = locationFromTouch(touch);
    // Keeps the touch's offset from the thumb's centre, so the thumb does not jump to the finger
    // when a drag starts.
    _initialTouchXPosition = location.x - _sliderXPosition;
    if (_thumbSprite) _thumbSprite->setColor(Color3B::GRAY);
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch, Event*) {
    Vec2 location = locationFromTouch(touch);
    _moved = true;
    // A drag takes over from any running animation.
    unschedule(kAnimationKey);
    _animating = false;
    setSliderXPosition(location.x - _initialTouchXPosition);
}

// After a drag the switch settles on the side of the midpoint where the thumb is. With a width of
// 100, a thumb at 60 turns it on. A touch that never moved toggles the switch instead.
void ControlSwitch::onTouchEnded(Touch*, Event*) {
    if (_thumbSprite) _thumbSprite->setColor(Color3B::WHITE);
    if (_moved)
        setOn(_sliderXPosition > getContentSize().width / 2, true);
    else
        setOn(!_on, true);
}

// A cancelled touch is handled like an ended one, so it also toggles the switch or settles the
// drag.
void ControlSwitch::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

} // namespace extension
} // namespace cocos2d
