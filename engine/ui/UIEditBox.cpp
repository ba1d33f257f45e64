// The edit box (see UIEditBox.h). Relies on UICCTextField for the text and
// the input method, and on Scale9Sprite for the backgrounds.
#include "ui/UIEditBox.h"

#include <algorithm>

#include "base/CCTouch.h"
#include "ui/UISpriteTexture.h"

namespace cocos2d {
namespace ui {

namespace {
// The room between the box's sides and its text.
constexpr float kTextMargin = 5;
} // namespace

// The text node exists from construction on: a script may construct a box
// without initialising it.
EditBox::EditBox() {
    // The text node is retained on top of its child link, so it lives as long as the box even
    // outside the tree; the destructor releases it.
    _textRenderer = UICCTextField::create("", "Arial", 20);
    if (_textRenderer) {
        _textRenderer->retain();
        _textRenderer->setAnchorPoint(Vec2(0, 0.5f));
        // Every input event of the text node reaches onInput through this hook.
        _textRenderer->setEventHook([this](UICCTextField::Event e) { onInput(e); });
        // Z order 1 draws the text above the backgrounds, which go in at -1.
        addProtectedChild(_textRenderer, 1, -1);
    }
}

EditBox::~EditBox() {
    // Releases a delegate that setDelegate retained.
    setDelegate(nullptr);
    if (_textRenderer) {
        // The hook is cleared before the release, so a text node kept alive elsewhere no longer
        // calls into this box.
        _textRenderer->setEventHook(nullptr);
        _textRenderer->release();
    }
    // Each non-null slot holds one retain taken in setBackgrounds.
    for (Scale9Sprite*& s : _backgrounds) {
        if (s) s->release();
        s = nullptr;
    }
}

// On a failed init the box was never autoreleased, so it is deleted directly.
EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
    auto* b = new (std::nothrow) EditBox();
    if (b && b->initWithSizeAndBackgroundSprite(size, normalImage, texType)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                         Scale9Sprite* disabledSprite) {
    auto* b = new (std::nothrow) EditBox();
    if (b && b->initWithSizeAndBackgroundSprite(size, normalSprite, pressedSprite, disabledSprite)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

Widget* EditBox::createCloneInstance() {
    auto* b = new (std::nothrow) EditBox();
    // A clone starts at the model's size with no backgrounds.
    if (b && b->initWithSizeAndBackgroundSprite(_contentSize, nullptr, nullptr, nullptr)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                              TextureResType texType) {
    // An image that does not load leaves the box without a background.
    if (!normalImage.empty()) reportOtherTextureType(normalImage, texType);
    // PLIST names a sprite frame; any other type names an image file.
    Scale9Sprite* normal = texType == TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(normalImage)
                                                            : Scale9Sprite::create(normalImage);
    // Only the normal look gets a sprite here.
    return initWithSizeAndBackgroundSprite(size, normal, nullptr, nullptr);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite) {
    return initWithSizeAndBackgroundSprite(size, normalSprite, nullptr, nullptr);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite,
                                              Scale9Sprite* pressedSprite, Scale9Sprite* disabledSprite) {
    // Fails when the constructor could not make the text node.
    if (!Widget::init() || !_textRenderer) return false;
    // With _hasText set, getText returns the (empty) text rather than null.
    _hasText = true;
    setBackgrounds(normalSprite, pressedSprite, disabledSprite);
    setTouchEnabled(true);
    setContentSize(size);
    onSizeChanged();
    return true;
}

void EditBox::setBackgrounds(Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled) {
    // Slots are 0 normal, 1 pressed, 2 disabled; a slot given the sprite it already holds is
    // skipped, so it is not retained twice.
    Scale9Sprite* given[3] = {normal, pressed, disabled};
    for (int i = 0; i < 3; ++i) {
        Scale9Sprite* old = _backgrounds[i];
        if (old == given[i]) continue;
        if (given[i]) {
            given[i]->retain();
            // A sprite shown elsewhere is left where it is.
            if (!given[i]->getParent()) addProtectedChild(given[i], -1, -1);
        }
        // The new sprite is retained before the old one is released. An old sprite is unparented
        // only if this box is its parent.
        _backgrounds[i] = given[i];
        if (old) {
            if (old->getParent() == this) removeProtectedChild(old, true);
            old->release();
        }
    }
    // Shows the disabled look on a disabled box, else the normal one.
    showBackground(isEnabled() ? 0 : 2);
}

Scale9Sprite* EditBox::getBackgroundSprite(int state) const {
    // Any state outside 0 to 2 gives null.
    return state >= 0 && state < 3 ? _backgrounds[state] : nullptr;
}

// Callers pass 0, 1 or 2. For example, a disabled box with no disabled sprite shows the normal
// sprite, and the others are hidden.
void EditBox::showBackground(int state) {
    // A look without a sprite shows the normal one.
    if (!_backgrounds[state]) state = 0;
    for (int i = 0; i < 3; ++i)
        if (_backgrounds[i]) _backgrounds[i]->setVisible(i == state);
}

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (Scale9Sprite* s : _backgrounds) {
        // Only sprites this box parents are stretched and centred; one shown elsewhere keeps its
        // own size and place.
        if (!s || s->getParent() != this) continue;
        s->setPreferredSize(_contentSize);
        s->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    }
    if (_textRenderer) {
        // The text is seen only inside the box, within its margins, and
        // scrolls there to keep what is typed in view.
        _textRenderer->setPosition(Vec2(kTextMargin, _contentSize.height / 2));
        // For a 100 by 30 box, the text sits at (5, 15) and shows inside (5, 0, 90, 30). A box
        // narrower than 10 gets a view 0 wide.
        _textRenderer->setTextView(
            Rect(kTextMargin, 0, std::max(0.0f, _contentSize.width - 2 * kTextMargin), _contentSize.height));
    }
}

void EditBox::onPressStateChangedToNormal() { showBackground(0); }
void EditBox::onPressStateChangedToPressed() { showBackground(1); }
void EditBox::onPressStateChangedToDisabled() { showBackground(2); }

void EditBox::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    showBackground(enabled ? 0 : 2);
    // Disabling ends editing, and the delegate is told through closeKeyboard.
    if (!enabled) closeKeyboard();
}

Node* EditBox::getVirtualRenderer() { return _textRenderer; }

// --- text

void EditBox::setText(const char* text) {
    if (!_textRenderer) return;
    _hasText = true;
    // Null sets empty text. With a limit, the text is cut by utf8_prefix to _maxLength before it
    // reaches the text node.
    std::string value = text ? text : "";
    if (_maxLength > 0) value = utf8_prefix(value, _maxLength);
    _textRenderer->setString(value);
}

const char* EditBox::getText() const {
    if (!_hasText || !_textRenderer) return nullptr;
    return _textRenderer->getInputText().c_str();
}

void EditBox::setPlaceHolder(const char* text) {
    if (!_textRenderer) return;
    _hasPlaceHolder = true;
    _textRenderer->setPlaceHolder(text ? text : "");
}

const char* EditBox::getPlaceHolder() const {
    if (!_hasPlaceHolder || !_textRenderer) return nullptr;
    return _textRenderer->getPlaceHolder().c_str();
}

void EditBox::setFont(const char* fontName, int fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

void EditBox::setFontName(const char* fontName) {
    _fontName = fontName ? fontName : "";
    if (_textRenderer) _textRenderer->setSystemFontName(_fontName);
}

void EditBox::setFontSize(int fontSize) {
    _fontSize = fontSize;
    if (_textRenderer) _textRenderer->setSystemFontSize(float(fontSize));
}

void EditBox::setFontColor(const Color3B& color) {
    _fontColor = color;
    if (_textRenderer) _textRenderer->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    setPlaceholderFontName(fontName);
    setPlaceholderFontSize(fontSize);
}

// Only recorded for the getter; nothing here passes it to the text node.
void EditBox::setPlaceholderFontName(const char* fontName) { _placeholderFontName = fontName ? fontName : ""; }

void EditBox::setPlaceholderFontSize(int fontSize) { _placeholderFontSize = fontSize; }

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    _placeholderFontColor = color;
    if (_textRenderer) _textRenderer->setColorSpaceHolder(color);
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    // Only PASSWORD changes the text node; other flags are only stored.
    if (_textRenderer) _textRenderer->setPasswordEnabled(flag == InputFlag::PASSWORD);
}

void EditBox::setMaxLength(int maxLength) {
    _maxLength = maxLength;
    if (!_textRenderer) return;
    // A limit of zero or less turns the text node's limit off.
    _textRenderer->setMaxLengthEnabled(maxLength > 0);
    _textRenderer->setMaxLength(maxLength);
}

// --- editing

void EditBox::setDelegate(EditBoxDelegate* delegate) {
    // A delegate that is not a Ref is held without retaining. Retaining the new one before
    // releasing the old keeps a delegate set again from being freed in between.
    Ref* newRef = dynamic_cast<Ref*>(delegate);
    if (newRef) newRef->retain();
    Ref* oldRef = dynamic_cast<Ref*>(_delegate);
    _delegate = delegate;
    if (oldRef) oldRef->release();
}

template <class F>
void EditBox::tellDelegate(F tell) {
    // _delegate is read once, and that delegate is retained for its call, so a delegate that
    // replaces itself during the call is not freed while it runs.
    EditBoxDelegate* delegate = _delegate;
    if (!delegate) return;
    Ref* ref = dynamic_cast<Ref*>(delegate);
    if (ref) ref->retain();
    tell(delegate);
    if (ref) ref->release();
}

void EditBox::openKeyboard() {
    if (_editing || !_textRenderer) return;
    // Set before attaching, so a second call made while attaching returns at once.
    _editing = true;
    retain();  // a delegate may drop the last reference
    _textRenderer->attachWithIME();
    tellDelegate([this](EditBoxDelegate* d) { d->editBoxEditingDidBegin(this); });
    release();
}

void EditBox::closeKeyboard() {
    if (!_editing || !_textRenderer) return;
    // Cleared before detaching. If detaching raises a DETACH event, onInput sees editing already
    // over and reports no return key.
    _editing = false;
    retain();
    _textRenderer->detachWithIME();
    tellDelegate([this](EditBoxDelegate* d) { d->editBoxEditingDidEnd(this); });
    release();
}

void EditBox::onInput(UICCTextField::Event e) {
    retain();  // a delegate may drop the last reference
    switch (e) {
    case UICCTextField::Event::INSERT:
    case UICCTextField::Event::DELETE:
        if (_delegate) {
            // The text is copied once and passed by reference to the delegate. No copy is made
            // when there is no delegate.
            std::string text = _textRenderer->getInputText();
            tellDelegate([this, &text](EditBoxDelegate* d) { d->editBoxTextChanged(this, text); });
        }
        break;
    case UICCTextField::Event::DETACH:
        // The input method let go while editing: the return key.
        if (_editing) {
            _editing = false;
            // Editing ends before the return is reported, so the delegate sees isEditing() false
            // in both calls.
            tellDelegate([this](EditBoxDelegate* d) { d->editBoxEditingDidEnd(this); });
            // The delegate may have been replaced by the call before.
            tellDelegate([this](EditBoxDelegate* d) { d->editBoxReturn(this); });
        }
        break;
    case UICCTextField::Event::ATTACH:
        break;
    }
    release();
}

bool EditBox::onTouchBegan(Touch* touch, Event* event) {
    // Held because closing the keyboard tells the delegate, which may drop the last reference to
    // the box.
    retain();
    bool inside = Widget::onTouchBegan(touch, event);
    if (!inside && _editing) closeKeyboard();
    release();
    return inside;
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    retain();
    Widget::onTouchEnded(touch, event);
    // Widget::onTouchEnded runs first. The keyboard then opens only if the box is still enabled
    // and the touch ends over it.
    if (isEnabled() && hitTest(touch->getLocation())) openKeyboard();
    release();
}

} // namespace ui
} // namespace cocos2d
