// The stepper: minus and plus parts, the value within its range (or
// wrapped), and the autorepeat that a held part runs through the scheduler.
#include "extensions/CCControlStepper.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCTouch.h"

namespace cocos2d {
namespace extension {

namespace {
// The pressed colour tints the sprite of the held part; the disabled colour greys a label when the
// value sits at that label's end.
const Color3B kPressedColor(0x37, 0x37, 0x37);
const Color3B kDisabledColor(0x93, 0x93, 0x93);
// The autorepeat callback is scheduled under this key, so stopAutorepeat and the destructor can
// remove it.
const char kAutorepeatKey[] = "ControlStepper.autorepeat";
} // namespace

ControlStepper* ControlStepper::create(Sprite* minusSprite, Sprite* plusSprite) {
    auto* s = new (std::nothrow) ControlStepper();
    if (s && s->initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

ControlStepper::ControlStepper() {}

ControlStepper::~ControlStepper() {
    // Unscheduling comes first because the autorepeat callback captures this.
    unschedule(kAutorepeatKey);
    replace<Sprite>(_minusSprite, nullptr);
    replace<Sprite>(_plusSprite, nullptr);
    replace<Label>(_minusLabel, nullptr);
    replace<Label>(_plusLabel, nullptr);
}

template <class T>
void ControlStepper::replace(T*& slot, T* value) {
    // Only hands the slot to replacePart; the setters do the parenting and layout themselves.
    replacePart(slot, value);
}

bool ControlStepper::initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite) {
    if (!minusSprite || !plusSprite || !adoptable(minusSprite) || !adoptable(plusSprite) || !Control::init())
        return false;
    // The defaults are a range of 0 to 100 and a step of 1, with no wrapping, autorepeat on and an
    // event for each repeated step.
    _autorepeat = true;
    _continuous = true;
    _minimumValue = 0;
    _maximumValue = 100;
    _value = 0;
    _stepValue = 1;
    _wraps = false;
    ignoreAnchorPointForPosition(false);
    setMinusSprite(minusSprite);
    setPlusSprite(plusSprite);
    // The labels are set after the sprites, so each label is added to its part rather than to the
    // stepper.
    setMinusLabel(Label::createWithSystemFont("-", "Courier-Bold", 40));
    setPlusLabel(Label::createWithSystemFont("+", "Courier-Bold", 40));
    layoutParts();
    // Colours the labels for the starting value without sending an event; the minus label greys
    // because 0 is the minimum.
    setValueWithSendingEvent(_value, false);
    return true;
}

// The minus part sits at the left and the plus part right after it, and each label takes the
// centre of its own part. A 50 by 40 minus and a 60 by 30 plus are placed at (25, 20) and (80, 20)
// in a 110 by 40 stepper.
void ControlStepper::layoutParts() {
    Size minus = _minusSprite ? _minusSprite->getContentSize() : Size::ZERO;
    Size plus = _plusSprite ? _plusSprite->getContentSize() : Size::ZERO;
    if (_minusSprite) _minusSprite->setPosition(Vec2(minus.width / 2, minus.height / 2));
    if (_plusSprite) _plusSprite->setPosition(Vec2(minus.width + plus.width / 2, minus.height / 2));
    if (_minusLabel) _minusLabel->setPosition(Vec2(minus.width / 2, minus.height / 2));
    if (_plusLabel) _plusLabel->setPosition(Vec2(plus.width / 2, plus.height / 2));
    setContentSize(Size(minus.width + plus.width, std::max(minus.height, plus.height)));
}

void ControlStepper::setMinusSprite(Sprite* sprite) {
    replace(_minusSprite, sprite);
    if (sprite && sprite == _minusSprite) {
        if (sprite->getParent()) sprite->removeFromParent();
        addChild(sprite);
    }
    layoutParts();
}

void ControlStepper::setPlusSprite(Sprite* sprite) {
    replace(_plusSprite, sprite);
    if (sprite && sprite == _plusSprite) {
        if (sprite->getParent()) sprite->removeFromParent();
        addChild(sprite);
    }
    layoutParts();
}

// The labels sit on their parts (on the stepper when the part is missing).
void ControlStepper::setMinusLabel(Label* label) {
    replace(_minusLabel, label);
    if (label && label == _minusLabel) {
        if (label->getParent()) label->removeFromParent();
        (_minusSprite ? static_cast<Node*>(_minusSprite) : this)->addChild(label);
    }
    layoutParts();
}

void ControlStepper::setPlusLabel(Label* label) {
    replace(_plusLabel, label);
    if (label && label == _plusLabel) {
        if (label->getParent()) label->removeFromParent();
        (_plusSprite ? static_cast<Node*>(_plusSprite) : this)->addChild(label);
    }
    layoutParts();
}

void ControlStepper::setWraps(bool wraps) {
    // With wrapping neither end is disabled, so both labels are whitened. setValue then applies
    // the range again and sends an event.
    _wraps = wraps;
    if (_wraps) {
        if (_minusLabel) _minusLabel->setColor(Color3B::WHITE);
        if (_plusLabel) _plusLabel->setColor(Color3B::WHITE);
    }
    setValue(_value);
}

void ControlStepper::setMinimumValue(double minimumValue) {
    if (minimumValue >= _maximumValue) return;  // an empty range is refused
    _minimumValue = minimumValue;
    setValue(_value);
}

void ControlStepper::setMaximumValue(double maximumValue) {
    if (maximumValue <= _minimumValue) return;
    _maximumValue = maximumValue;
    setValue(_value);
}

void ControlStepper::setValue(double value) { setValueWithSendingEvent(value, true); }

void ControlStepper::setStepValue(double stepValue) {
    if (stepValue <= 0) return;  // a step must move
    _stepValue = stepValue;
}

// Out-of-range values jump to the opposite end when wrapping and drop the remainder: at 90 of 0 to
// 100 with step 30, plus gives 120 and so 0, not 20. Without wrapping they stop at the end.
void ControlStepper::setValueWithSendingEvent(double value, bool send) {
    if (value < _minimumValue)
        value = _wraps ? _maximumValue : _minimumValue;
    else if (value > _maximumValue)
        value = _wraps ? _minimumValue : _maximumValue;
    _value = value;
    if (!_wraps) {
        // The labels grey by exact comparison with the ends, and only when not wrapping.
        if (_minusLabel) _minusLabel->setColor(value == _minimumValue ? kDisabledColor : Color3B::WHITE);
        if (_plusLabel) _plusLabel->setColor(value == _maximumValue ? kDisabledColor : Color3B::WHITE);
    }
    if (send) sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlStepper::startAutorepeat() {
    // Starting at -1 makes the first tick count 0, a multiple of three, so that tick steps. The
    // first tick comes after three intervals, then one comes each interval.
    _autorepeatCount = -1;
    _repeating = true;
    schedule([this](float dt) { update(dt); }, kAutorepeatDeltaTime, CC_REPEAT_FOREVER, kAutorepeatDeltaTime * 3,
             kAutorepeatKey);
}

void ControlStepper::stopAutorepeat() {
    _repeating = false;
    unschedule(kAutorepeatKey);
}

void ControlStepper::update(float) {
    ++_autorepeatCount;
    // Below kAutorepeatIncreaseTimeIncrement ticks only every third tick steps; after that every
    // tick steps, so a held part speeds up.
    if (_autorepeatCount < kAutorepeatIncreaseTimeIncrement && _autorepeatCount % 3 != 0) return;
    // A NONE part steps nothing; _continuous decides whether each repeated step sends an event.
    if (_touchedPart == Part::MINUS)
        setValueWithSendingEvent(_value - _stepValue, _continuous);
    else if (_touchedPart == Part::PLUS)
        setValueWithSendingEvent(_value + _stepValue, _continuous);
}

void ControlStepper::updateLayoutUsingTouchLocation(Vec2 location) {
    // Without a minus sprite, the left half of the stepper counts as minus.
    float minusWidth = _minusSprite ? _minusSprite->getContentSize().width : getContentSize().width / 2;
    // A part at its end is not taken unless wrapping: at the minimum without wrapping, pressing
    // minus gives NONE, no tint and no repeated steps.
    if (location.x < minusWidth && (_wraps || _value > _minimumValue)) {
        _touchedPart = Part::MINUS;
        if (_minusSprite) _minusSprite->setColor(kPressedColor);
        if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
    } else if (location.x >= minusWidth && (_wraps || _value < _maximumValue)) {
        _touchedPart = Part::PLUS;
        if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
        if (_plusSprite) _plusSprite->setColor(kPressedColor);
    } else {
        _touchedPart = Part::NONE;
        if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
        if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
    }
}

bool ControlStepper::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    _touchInsideFlag = true;
    // A tap is stepped by onTouchEnded; autorepeat adds steps only while the part is held past the
    // first delay.
    if (_autorepeat) startAutorepeat();
    return true;
}

void ControlStepper::onTouchMoved(Touch* touch, Event*) {
    if (isTouchInside(touch)) {
        updateLayoutUsingTouchLocation(getTouchLocation(touch));
        _touchInsideFlag = true;
        // Coming back inside restarts autorepeat, which stopped when the touch left.
        if (_autorepeat && !_repeating) startAutorepeat();
    } else {
        // Leaving the stepper clears the part and the tints, so nothing repeats outside.
        _touchInsideFlag = false;
        _touchedPart = Part::NONE;
        if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
        if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
        if (_autorepeat) stopAutorepeat();
    }
}

void ControlStepper::onTouchEnded(Touch* touch, Event*) {
    if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
    if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
    if (_autorepeat) stopAutorepeat();
    if (isTouchInside(touch)) {
        Vec2 location = getTouchLocation(touch);
        float minusWidth = _minusSprite ? _minusSprite->getContentSize().width : getContentSize().width / 2;
        // The final step follows the release position, not _touchedPart. Releasing on minus at the
        // minimum still calls setValue, which clamps and sends an event.
        setValue(_value + (location.x < minusWidth ? -_stepValue : _stepValue));
    }
}

void ControlStepper::onTouchCancelled(Touch*, Event*) {
    if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
    if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
    if (_autorepeat) stopAutorepeat();
    // A cancel takes no final step.
    _touchedPart = Part::NONE;
}

} // namespace extension
} // namespace cocos2d
