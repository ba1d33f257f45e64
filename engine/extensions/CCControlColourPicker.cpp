// The hue ring, the saturation/brightness square and the colour picker that
// joins them through the control-target mechanism.
#include "extensions/CCControlColourPicker.h"

#include <algorithm>
#include <cmath>

#include "2d/CCSprite.h"
#include "base/CCTouch.h"
#include "math/CCIntConversion.h"

namespace cocos2d {
namespace extension {

namespace {
constexpr float kHueSize = 120.f;    // the hue ring's square
constexpr float kSquareSize = 100.f;  // the saturation/brightness square
constexpr float kGap = 10.f;

// An untextured sprite of the given size, tinted with the color; null when the sprite cannot be
// created, which place treats as clearing the slot.
Sprite* blank(const Size& size, const Color3B& color) {
    Sprite* s = Sprite::create();
    if (!s) return nullptr;
    s->setContentSize(size);
    s->setColor(color);
    return s;
}

// Puts a retained sprite on the target (or the owner) at pos.
void place(Sprite*& slot, Sprite* sprite, Node* target, Node* owner, const Vec2& pos, const Vec2& anchor) {
    // The new sprite is retained before the old one is detached from its parent and released. It
    // is then moved off any other parent and added to target or, when target is null, to owner. A
    // null sprite just empties the slot.
    if (slot == sprite) return;
    // A sprite that holds its new parent would make a cycle.
    for (const Node* p = target ? target : owner; sprite && p; p = p->getParent())
        if (p == sprite) return;
    if (sprite) sprite->retain();
    if (slot) {
        if (slot->getParent()) slot->removeFromParent();
        slot->release();
    }
    slot = sprite;
    if (!sprite) return;
    if (sprite->getParent()) sprite->removeFromParent();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(pos);
    (target ? target : owner)->addChild(sprite);
}

// Releases the slot's reference without detaching the sprite; its parent keeps the reference it
// took in addChild.
void drop(Sprite*& slot) {
    if (!slot) return;
    slot->release();
    slot = nullptr;
}

float clamp01(float v) { return v < 0 ? 0.f : (v > 1 ? 1.f : v); }
} // namespace

// Gives the hue in degrees in [0,360), and saturation and value in [0,1]. For (255,128,0): v=1,
// s=1, red is the maximum, so h = (0.502-0)/1*60, about 30. A grey has d=0 and returns before the
// hue is set, keeping the HSV's default hue.
HSV hsvFromColor(const Color3B& c) {
    double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    HSV out;
    out.v = mx;
    out.s = mx > 0 ? d / mx : 0;
    if (d <= 0) return out;
    double h;
    // Red wins ties for the maximum, so (255,0,255) lands here: (0-1)/1 = -1, times 60 is -60, and
    // the wrap below gives 300.
    if (mx == r)
        h = std::fmod((g - b) / d, 6.0);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h *= 60;
    if (h < 0) h += 360;
    out.h = h;
    return out;
}

// The hue is first wrapped into [0,360), so 360 and -360 act as 0. c is the chroma, x the
// secondary component inside the sector, m the amount added to every channel. For h=120, s=1, v=1:
// c=1, x = 1-|fmod(2,2)-1| = 0, sector 2, giving (0,255,0).
Color3B colorFromHsv(const HSV& hsv) {
    double h = std::fmod(hsv.h, 360.0);
    if (h < 0) h += 360;
    double c = hsv.v * hsv.s, x = c * (1 - std::fabs(std::fmod(h / 60, 2.0) - 1)), m = hsv.v - c;
    double r = 0, g = 0, b = 0;
    switch (clampToInt32(h / 60, 0)) {  // NaN (an infinite hue): the first sector
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    // Clamps each channel to [0,1] and rounds to the nearest byte, so small floating-point
    // overshoots cannot wrap past 255.
    auto byte = [](double v) { return GLubyte(std::lround(std::min(1.0, std::max(0.0, v)) * 255)); };
    return Color3B(byte(r + m), byte(g + m), byte(b + m));
}

// --- hue ring

ControlHuePicker* ControlHuePicker::create(Node* target, Vec2 pos) {
    auto* p = new (std::nothrow) ControlHuePicker();
    if (p && p->initWithTargetAndPos(target, pos)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ControlHuePicker::ControlHuePicker() {}

ControlHuePicker::~ControlHuePicker() {
    drop(_background);
    drop(_slider);
}

// The picker's box is placed at pos and sized to the ring. With a target, the background and
// slider become children of target at pos in its coordinates; without one, they are children of
// the picker at its origin. setHuePercentage(0) then puts the slider at hue 0.
bool ControlHuePicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!Control::init()) return false;
    _startPos = pos;
    setAnchorPoint(Vec2::ZERO);
    setPosition(pos);
    setContentSize(Size(kHueSize, kHueSize));
    place(_background, blank(Size(kHueSize, kHueSize), Color3B::WHITE), target, this, target ? pos : Vec2::ZERO,
          Vec2::ZERO);
    place(_slider, blank(Size(12, 12), Color3B::BLACK), target, this, target ? pos : Vec2::ZERO,
          Vec2(0.5f, 0.5f));
    _hue = 0;
    setHuePercentage(0);
    return true;
}

// The new sprite keeps the old one's parent and position, so a replaced part stays where init put
// it.
void ControlHuePicker::setBackground(Sprite* sprite) {
    Node* parent = _background ? _background->getParent() : nullptr;
    place(_background, sprite, parent, this, _background ? _background->getPosition() : Vec2::ZERO, Vec2::ZERO);
}

// Re-runs the positioning so the new slider sits at the current hue.
void ControlHuePicker::setSlider(Sprite* sprite) {
    Node* parent = _slider ? _slider->getParent() : nullptr;
    place(_slider, sprite, parent, this, _slider ? _slider->getPosition() : Vec2::ZERO, Vec2(0.5f, 0.5f));
    setHuePercentage(_huePercentage);
}

// The stored hue is rebuilt from the clamped fraction, so setHue(400) ends at 360 and setHue(-30)
// at 0.
void ControlHuePicker::setHue(float hueValue) {
    _hue = hueValue;
    setHuePercentage(hueValue / 360.0f);
}

// Sends no value-changed event, so the colour picker can push a hue here without a loop. The
// slider circles at radius 48 around the point (60,60) from the background's origin; a quarter
// turn, angle pi/2, puts it at origin plus (60,108).
void ControlHuePicker::setHuePercentage(float hueValueInPercent) {
    _huePercentage = clamp01(hueValueInPercent);
    _hue = _huePercentage * 360.0f;
    if (!_slider || !_background) return;
    // The dragger rides the ring at the hue's angle.
    double angle = _huePercentage * 2 * M_PI;
    float radius = kHueSize * 0.4f;
    Vec2 origin = _background->getPosition();
    _slider->setPosition(Vec2(origin.x + kHueSize / 2 + radius * float(std::cos(angle)),
                              origin.y + kHueSize / 2 + radius * float(std::sin(angle))));
}

void ControlHuePicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

// location is in the picker's coordinates, with the ring centred at (60,60). A touch at (60,20)
// has dy=-40, so atan2 gives -pi/2, wrapped to 3pi/2, and the hue becomes 270. Touches on this
// path send value changed.
bool ControlHuePicker::updateFromLocation(const Vec2& location) {
    float dx = location.x - kHueSize / 2, dy = location.y - kHueSize / 2;
    if (dx == 0 && dy == 0) return false;  // the centre has no angle
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += 2 * M_PI;
    setHuePercentage(float(angle / (2 * M_PI)));
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
    return true;
}

// Claims the touch only when enabled, visible and inside the box, and the first point already sets
// the hue; later moves keep updating even outside the box.
bool ControlHuePicker::onTouchBegan(Touch* touch, Event*) {
    if (!isEnabled() || !isVisible() || !isTouchInside(touch)) return false;
    updateFromLocation(getTouchLocation(touch));
    return true;
}

void ControlHuePicker::onTouchMoved(Touch* touch, Event*) { updateFromLocation(getTouchLocation(touch)); }

// --- saturation and brightness square

ControlSaturationBrightnessPicker* ControlSaturationBrightnessPicker::create(Node* target, Vec2 pos) {
    auto* p = new (std::nothrow) ControlSaturationBrightnessPicker();
    if (p && p->initWithTargetAndPos(target, pos)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ControlSaturationBrightnessPicker::ControlSaturationBrightnessPicker() {}

ControlSaturationBrightnessPicker::~ControlSaturationBrightnessPicker() {
    drop(_background);
    drop(_overlay);
    drop(_shadow);
    drop(_slider);
}

// Uses the same placement rules as the hue ring. The four sprites stack in the order added: red
// hue background, white overlay, black shadow, then the slider on top. Both tints draw at opacity
// 96 of 255.
bool ControlSaturationBrightnessPicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!Control::init()) return false;
    _startPos = pos;
    setAnchorPoint(Vec2::ZERO);
    setPosition(pos);
    Size size(kSquareSize, kSquareSize);
    setContentSize(size);
    Vec2 at = target ? pos : Vec2::ZERO;
    place(_background, blank(size, Color3B::RED), target, this, at, Vec2::ZERO);
    place(_overlay, blank(size, Color3B::WHITE), target, this, at, Vec2::ZERO);
    place(_shadow, blank(size, Color3B::BLACK), target, this, at, Vec2::ZERO);
    place(_slider, blank(Size(10, 10), Color3B::WHITE), target, this, at, Vec2(0.5f, 0.5f));
    _overlay->setOpacity(96);
    _shadow->setOpacity(96);
    _saturation = _brightness = 0;
    return true;
}

void ControlSaturationBrightnessPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

// Only the hue is used: the background shows the fully saturated, full-value color of that hue, so
// hue 120 paints it (0,255,0).
void ControlSaturationBrightnessPicker::updateWithHSV(const HSV& hsv) {
    HSV pure;
    pure.h = hsv.h;
    pure.s = 1;
    pure.v = 1;
    if (_background) _background->setColor(colorFromHsv(pure));
}

// Saturation maps to x and brightness to y across the 100-point square from the background's
// origin; s=0.5 and v=1 put the dragger at origin plus (50,100).
void ControlSaturationBrightnessPicker::updateDraggerWithHSV(const HSV& hsv) {
    _saturation = clamp01(float(hsv.s));
    _brightness = clamp01(float(hsv.v));
    if (_slider && _background) {
        Vec2 origin = _background->getPosition();
        _slider->setPosition(Vec2(origin.x + _saturation * kSquareSize, origin.y + _brightness * kSquareSize));
    }
}

// The hue is not read from the touch; only s and v are taken from the position and stored. A touch
// at (50,150) gives s=0.5 and v clamped to 1.
bool ControlSaturationBrightnessPicker::updateFromLocation(const Vec2& location) {
    HSV hsv;
    hsv.s = clamp01(location.x / kSquareSize);
    hsv.v = clamp01(location.y / kSquareSize);
    updateDraggerWithHSV(hsv);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
    return true;
}

bool ControlSaturationBrightnessPicker::onTouchBegan(Touch* touch, Event*) {
    if (!isEnabled() || !isVisible() || !isTouchInside(touch)) return false;
    updateFromLocation(getTouchLocation(touch));
    return true;
}

void ControlSaturationBrightnessPicker::onTouchMoved(Touch* touch, Event*) {
    updateFromLocation(getTouchLocation(touch));
}

// --- the colour picker

ControlColourPicker* ControlColourPicker::create() {
    auto* p = new (std::nothrow) ControlColourPicker();
    if (p && p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ControlColourPicker::ControlColourPicker() {}

// The two setters, called with null, remove this picker's handler registrations and release the
// child pickers.
ControlColourPicker::~ControlColourPicker() {
    drop(_background);
    setHuePicker(nullptr);
    setcolourPicker(nullptr);
}

// Lays out a 250x140 box: the 120 ring, the 100 square and the gaps. The ring sits at (10,10) and
// the square at (140,20); both are children of this picker and report to it through value-changed
// handlers. The final call syncs both with the starting HSV of zero.
bool ControlColourPicker::init() {
    if (!Control::init()) return false;
    Size size(kHueSize + kGap + kSquareSize + 2 * kGap, kHueSize + 2 * kGap);
    setContentSize(size);
    place(_background, blank(size, Color3B(0x30, 0x30, 0x30)), nullptr, this, Vec2::ZERO, Vec2::ZERO);
    _hsv.h = 0;
    _hsv.s = 0;
    _hsv.v = 0;
    setHuePicker(ControlHuePicker::create(nullptr, Vec2(kGap, kGap)));
    setcolourPicker(ControlSaturationBrightnessPicker::create(nullptr, Vec2(2 * kGap + kHueSize, kGap + 10)));
    updateHueAndControlPicker();
    return true;
}

void ControlColourPicker::listenTo(Control* picker, Handler action) {
    picker->addTargetWithActionForControlEvents(this, action, EventType::VALUE_CHANGED);
}

// The new picker is retained before the old one loses its reference. The old one's registration is
// removed so its events no longer reach this picker, then it is detached. The new one becomes a
// child at z-order 1, above the background, and registers the hue handler.
void ControlColourPicker::setHuePicker(ControlHuePicker* picker) {
    if (picker == _huePicker || (picker && !adoptable(picker))) return;
    if (picker) picker->retain();
    if (_huePicker) {
        _huePicker->removeTargetWithActionForControlEvents(
            this, static_cast<Handler>(&ControlColourPicker::hueSliderValueChanged), EventType::VALUE_CHANGED);
        if (_huePicker->getParent() == this) removeChild(_huePicker, true);
        _huePicker->release();
    }
    _huePicker = picker;
    if (picker) {
        if (picker->getParent()) picker->removeFromParent();
        addChild(picker, 1);
        listenTo(picker, static_cast<Handler>(&ControlColourPicker::hueSliderValueChanged));
    }
}

// Same exchange for the saturation/brightness square, with its own handler.
void ControlColourPicker::setcolourPicker(ControlSaturationBrightnessPicker* picker) {
    if (picker == _colourPicker || (picker && !adoptable(picker))) return;
    if (picker) picker->retain();
    if (_colourPicker) {
        _colourPicker->removeTargetWithActionForControlEvents(
            this, static_cast<Handler>(&ControlColourPicker::colourSliderValueChanged), EventType::VALUE_CHANGED);
        if (_colourPicker->getParent() == this) removeChild(_colourPicker, true);
        _colourPicker->release();
    }
    _colourPicker = picker;
    if (picker) {
        if (picker->getParent()) picker->removeFromParent();
        addChild(picker, 1);
        listenTo(picker, static_cast<Handler>(&ControlColourPicker::colourSliderValueChanged));
    }
}

void ControlColourPicker::setBackground(Sprite* sprite) {
    place(_background, sprite, nullptr, this, Vec2::ZERO, Vec2::ZERO);
}

// Control's setColor tints the node; the HSV is then derived and both pickers are repositioned
// without raising value changed.
void ControlColourPicker::setColor(const Color3B& colorValue) {
    Control::setColor(colorValue);
    _hsv = hsvFromColor(colorValue);
    updateHueAndControlPicker();
}

void ControlColourPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_huePicker) _huePicker->setEnabled(enabled);
    if (_colourPicker) _colourPicker->setEnabled(enabled);
}

void ControlColourPicker::updateControlPicker() {
    if (_colourPicker) _colourPicker->updateWithHSV(_hsv);
}

void ControlColourPicker::updateHueAndControlPicker() {
    // Told without events: the pickers follow the colour.
    if (_huePicker) {
        _huePicker->setHue(float(_hsv.h));
    }
    if (_colourPicker) {
        _colourPicker->updateWithHSV(_hsv);
        _colourPicker->updateDraggerWithHSV(_hsv);
    }
}

// Reads the hue from the sender, falling back to the held ring. Control::setColor is called rather
// than this class's setColor, which would replace the HSV with values recomputed from the 8-bit
// color. The square's background follows the new hue, but its dragger stays where it is.
void ControlColourPicker::hueSliderValueChanged(Ref* sender, Control::EventType) {
    auto* picker = dynamic_cast<ControlHuePicker*>(sender);
    if (!picker) picker = _huePicker;
    if (!picker) return;
    _hsv.h = picker->getHue();
    Control::setColor(colorFromHsv(_hsv));
    updateControlPicker();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

// Reads saturation and brightness from the square; the hue and the ring are left unchanged, so
// only the color is updated and the listeners are notified.
void ControlColourPicker::colourSliderValueChanged(Ref* sender, Control::EventType) {
    auto* picker = dynamic_cast<ControlSaturationBrightnessPicker*>(sender);
    if (!picker) picker = _colourPicker;
    if (!picker) return;
    _hsv.s = picker->getSaturation();
    _hsv.v = picker->getBrightness();
    Control::setColor(colorFromHsv(_hsv));
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

} // namespace extension
} // namespace cocos2d
