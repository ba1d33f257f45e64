// The push button: per-state titles, colours, labels and backgrounds, laid
// out around the current state's label; the zoom on press is a short scale
// action that advances with the frames.
#include "extensions/CCControlButton.h"

#include <algorithm>

#include "2d/CCLabel.h"
#include "2d/CCSpriteFrame.h"
#include "actions/CCActionInterval.h"
#include "ui/UIScale9Sprite.h"

namespace cocos2d {
namespace extension {

namespace {
// Tag that marks the press zoom, so setHighlighted can stop the running zoom before starting
// another and leave other actions alone.
constexpr int kZoomActionTag = 0x0CCB0001;
// Returned by reference from the font getters when the state's label is not a Label, so it must
// outlive the call; a local string would dangle.
const std::string kNoText;

// Swaps a retained pointer: the new value gains a reference and the old one loses one, without
// touching the scene graph, unlike Control::replacePart which also detaches the old node. Passing
// the pointer already held does nothing.
template <class T>
void replaceRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}
} // namespace

// Shared body of the create overloads: allocates without throwing, runs the given initializer and
// returns an autoreleased button; a failed allocation or init yields null, and deleting a null
// pointer is a no-op.
#define LV_BUTTON_CREATE(...)                                  \
    auto* b = new (std::nothrow) ControlButton();              \
    if (b && b->__VA_ARGS__) {                                 \
        b->autorelease();                                      \
        return b;                                              \
    }                                                          \
    delete b;                                                  \
    return nullptr;

ControlButton* ControlButton::create() { LV_BUTTON_CREATE(init()) }
ControlButton* ControlButton::create(ui::Scale9Sprite* sprite) { LV_BUTTON_CREATE(initWithBackgroundSprite(sprite)) }
ControlButton* ControlButton::create(Node* label, ui::Scale9Sprite* backgroundSprite) {
    LV_BUTTON_CREATE(initWithLabelAndBackgroundSprite(label, backgroundSprite))
}
ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    LV_BUTTON_CREATE(initWithTitleAndFontNameAndFontSize(title, fontName, fontSize))
}
#undef LV_BUTTON_CREATE

ControlButton::ControlButton() {}

// Each map entry and each of the two current-part slots holds its own reference, so one release
// per entry and per slot balances the retains made by the setters.
ControlButton::~ControlButton() {
    for (auto& kv : _titleLabels) kv.second->release();
    for (auto& kv : _backgroundSprites) kv.second->release();
    replaceRetained<Node>(_titleLabel, nullptr);
    replaceRetained<ui::Scale9Sprite>(_backgroundSprite, nullptr);
}

// Defaults to an empty 12-point system-font label and an empty nine-slice background; if either
// cannot be created the init fails.
bool ControlButton::init() {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont("", "Helvetica", 12),
                                            ui::Scale9Sprite::create());
}

// Both parts must exist and be adoptable before Control::init runs. _inited stays false while the
// normal-state entries are filled, so each setter's needsLayout returns at once and the single
// layout at the end sees all four entries. A label that is not a Label registers an empty title.
bool ControlButton::initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* backgroundSprite) {
    if (!label || !backgroundSprite || !adoptable(label) || !adoptable(backgroundSprite) || !Control::init())
        return false;
    _inited = false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    auto* asLabel = dynamic_cast<Label*>(label);
    setTitleForState(asLabel ? asLabel->getString() : std::string(), State::NORMAL);
    setTitleColorForState(label->getColor(), State::NORMAL);
    setTitleLabelForState(label, State::NORMAL);
    setBackgroundSpriteForState(backgroundSprite, State::NORMAL);
    _inited = true;
    needsLayout();
    return true;
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize) {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont(title, fontName, fontSize),
                                            ui::Scale9Sprite::create());
}

bool ControlButton::initWithBackgroundSprite(ui::Scale9Sprite* sprite) {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont("", "Arial", 30), sprite);
}

void ControlButton::setEnabled(bool enabled) { Control::setEnabled(enabled); }
void ControlButton::setSelected(bool selected) { Control::setSelected(selected); }

// Only a highlight during a tracked touch zooms to _scaleRatio; unhighlighting, or a highlight
// without a touch, scales back to 1. With the default ratio a press grows to 1.1 over 0.05 seconds
// and a release returns to 1.0.
void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    if (!_zoomOnTouchDown) return;
    stopActionByTag(kZoomActionTag);
    auto* zoom = ScaleTo::create(0.05f, highlighted && _pushed ? _scaleRatio : 1.0f);
    if (!zoom) return;
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    _doesAdjustBackgroundImage = adjust;
    needsLayout();
}

// Falls back from the state's entry to the normal state's, then to an empty string; the color and
// label getters follow the same order, with white and null as their last defaults.
std::string ControlButton::getTitleForState(State state) {
    auto it = _titles.find(key(state));
    if (it != _titles.end()) return it->second;
    it = _titles.find(key(State::NORMAL));
    return it != _titles.end() ? it->second : std::string();
}

// Only a change to the current state is laid out now; other states take effect when needsLayout
// next runs for them.
void ControlButton::setTitleForState(const std::string& title, State state) {
    _titles[key(state)] = title;
    if (getState() == state) needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    auto it = _titleColors.find(key(state));
    if (it != _titleColors.end()) return it->second;
    it = _titleColors.find(key(State::NORMAL));
    return it != _titleColors.end() ? it->second : Color3B::WHITE;
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    _titleColors[key(state)] = color;
    if (getState() == state) needsLayout();
}

Node* ControlButton::getTitleLabelForState(State state) {
    auto it = _titleLabels.find(key(state));
    if (it != _titleLabels.end()) return it->second;
    it = _titleLabels.find(key(State::NORMAL));
    return it != _titleLabels.end() ? it->second : nullptr;
}

// The old label is erased first, so the search below only sees other states: it leaves the
// children only when no other state still shares it, and loses the one reference this entry held.
// A new label is hidden, anchored and made a child at z-order 1, above backgrounds added at the
// default order; needsLayout shows it when its state is current. Null clears the state so lookups
// fall back to normal.
void ControlButton::setTitleLabelForState(Node* label, State state) {
    if (label && !adoptable(label)) return;
    auto it = _titleLabels.find(key(state));
    if (it != _titleLabels.end()) {
        Node* old = it->second;
        _titleLabels.erase(it);
        if (old != label) {
            bool stillUsed = std::any_of(_titleLabels.begin(), _titleLabels.end(),
                                         [&](const std::pair<const int, Node*>& kv) { return kv.second == old; });
            if (!stillUsed && old->getParent() == this) removeChild(old, true);
        }
        old->release();
    }
    if (!label) {
        if (getState() == state) needsLayout();
        return;
    }
    label->retain();
    _titleLabels[key(state)] = label;
    label->setVisible(false);
    label->setAnchorPoint(_labelAnchorPoint);
    if (label->getParent() != this) {
        if (label->getParent()) label->removeFromParent();
        addChild(label, 1);
    }
    if (getState() == state) needsLayout();
}

// The new label takes the state's title as resolved now, including the fallback to the normal
// title, at a fixed size of 12.
void ControlButton::setTitleTTFForState(const std::string& fontName, State state) {
    setTitleLabelForState(Label::createWithSystemFont(getTitleForState(state), fontName, 12), state);
}

// A null or non-Label label gives the shared empty string.
const std::string& ControlButton::getTitleTTFForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getSystemFontName() : kNoText;
}

// Changes the label in place; when the state has no label of its own this is the normal state's
// label, so the normal state changes too.
void ControlButton::setTitleTTFSizeForState(float size, State state) {
    if (auto* label = dynamic_cast<Label*>(getTitleLabelForState(state))) {
        label->setSystemFontSize(size);
        if (getState() == state) needsLayout();
    }
}

float ControlButton::getTitleTTFSizeForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getSystemFontSize() : 0.f;
}

// When createWithBMFont returns null the current label stays.
void ControlButton::setTitleBMFontForState(const std::string& fntFile, State state) {
    if (Label* label = Label::createWithBMFont(fntFile, getTitleForState(state))) setTitleLabelForState(label, state);
}

const std::string& ControlButton::getTitleBMFontForState(State state) {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getBMFontFilePath() : kNoText;
}

ui::Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) {
    auto it = _backgroundSprites.find(key(state));
    if (it != _backgroundSprites.end()) return it->second;
    it = _backgroundSprites.find(key(State::NORMAL));
    return it != _backgroundSprites.end() ? it->second : nullptr;
}

// The old sprite is taken out of the children and loses this entry's reference. A new one is
// retained, hidden, centred-anchored and made a child. If a preferred size is set, it is given to
// the new sprite so it matches those sized earlier.
void ControlButton::setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state) {
    if (sprite && !adoptable(sprite)) return;
    auto it = _backgroundSprites.find(key(state));
    if (it != _backgroundSprites.end()) {
        ui::Scale9Sprite* old = it->second;
        _backgroundSprites.erase(it);
        if (old != sprite && old->getParent() == this) removeChild(old, true);
        old->release();
    }
    if (sprite) {
        sprite->retain();
        _backgroundSprites[key(state)] = sprite;
        sprite->setVisible(false);
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        if (sprite->getParent() != this) {
            if (sprite->getParent()) sprite->removeFromParent();
            addChild(sprite);
        }
        if (!_preferredSize.equals(Size::ZERO)) sprite->setPreferredSize(_preferredSize);
    }
    if (getState() == state) needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state) {
    if (ui::Scale9Sprite* sprite = ui::Scale9Sprite::createWithSpriteFrame(spriteFrame))
        setBackgroundSpriteForState(sprite, state);
}

// Holds the label shown for the current state; needsLayout calls this with the looked-up label,
// while the maps keep their own references.
void ControlButton::setTitleLabel(Node* label) {
    replaceRetained(_titleLabel, label);
}

void ControlButton::setBackgroundSprite(ui::Scale9Sprite* sprite) {
    replaceRetained(_backgroundSprite, sprite);
}

void ControlButton::setMargins(int marginH, int marginV) {
    _marginH = marginH;
    _marginV = marginV;
    needsLayout();
}

// Only the current label is re-anchored here; labels of other states get the anchor when
// needsLayout shows them.
void ControlButton::setLabelAnchorPoint(const Vec2& anchor) {
    _labelAnchorPoint = anchor;
    if (_titleLabel) _titleLabel->setAnchorPoint(anchor);
}

// A zero size turns automatic sizing back on; any other size turns it off and is given to every
// stored background.
void ControlButton::setPreferredSize(const Size& size) {
    if (size.width == 0 && size.height == 0) {
        _doesAdjustBackgroundImage = true;
    } else {
        _doesAdjustBackgroundImage = false;
        for (auto& kv : _backgroundSprites) kv.second->setPreferredSize(size);
    }
    _preferredSize = size;
    needsLayout();
}

// Returns at once until initialization finishes. Otherwise it hides the previous parts and
// resolves the title, color, label and background for the current state. With adjust on, the
// background becomes the title plus twice each margin: an 80x20 title with margins 24 and 12 gives
// 128x44. The control takes the larger of title and background on each axis and centres both parts
// in it.
void ControlButton::needsLayout() {
    if (!_inited) return;
    if (_titleLabel) _titleLabel->setVisible(false);
    if (_backgroundSprite) _backgroundSprite->setVisible(false);

    setLabelAnchorPoint(_labelAnchorPoint);
    _currentTitle = getTitleForState(getState());
    _currentTitleColor = getTitleColorForState(getState());
    setTitleLabel(getTitleLabelForState(getState()));
    if (auto* label = dynamic_cast<Label*>(_titleLabel)) {
        if (label->getString() != _currentTitle) label->setString(_currentTitle);
    }
    if (_titleLabel) {
        _titleLabel->setColor(_currentTitleColor);
        _titleLabel->setAnchorPoint(_labelAnchorPoint);
    }
    setBackgroundSprite(getBackgroundSpriteForState(getState()));

    Size titleSize = _titleLabel ? _titleLabel->getBoundingBox().size : Size::ZERO;
    if (_backgroundSprite) {
        if (_doesAdjustBackgroundImage) {
            _backgroundSprite->setContentSize(Size(titleSize.width + _marginH * 2.f, titleSize.height + _marginV * 2.f));
        } else {
            // A non-positive preferred width or height falls back to the title's on that axis.
            Size pref = _backgroundSprite->getPreferredSize();
            if (pref.width <= 0) pref.width = titleSize.width;
            if (pref.height <= 0) pref.height = titleSize.height;
            _backgroundSprite->setContentSize(pref);
        }
    }
    // Bounding boxes include the parts' scale, so a scaled label or background widens the control
    // accordingly.
    Size bg = _backgroundSprite ? _backgroundSprite->getBoundingBox().size : Size::ZERO;
    Size size(std::max(titleSize.width, bg.width), std::max(titleSize.height, bg.height));
    setContentSize(size);
    Vec2 centre(size.width / 2, size.height / 2);
    if (_titleLabel) {
        _titleLabel->setPosition(centre);
        _titleLabel->setVisible(true);
    }
    if (_backgroundSprite) {
        _backgroundSprite->setPosition(centre);
        _backgroundSprite->setVisible(true);
    }
}

} // namespace extension
} // namespace cocos2d
