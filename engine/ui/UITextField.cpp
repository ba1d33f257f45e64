// The text field widget (see UITextField.h). Relies on UICCTextField for the
// text, the placeholder and the input-method events.
#include "ui/UITextField.h"

#include "base/CCTouch.h"

namespace cocos2d {
namespace ui {

// The text node exists from construction on: a script may construct a field
// without initialising it.
TextField::TextField() : TextField("input words here", "Thonburi", 20) {}

// A field made with its place holder and font has its text node made with
// them: its first layout is in its own font (not the default one, whose
// glyphs would be rasterised for nothing).
TextField::TextField(const std::string& placeholder, const std::string& fontName, int fontSize) {
    _textFieldRenderer = UICCTextField::create(placeholder, fontName, float(fontSize));
    if (_textFieldRenderer) {
        _textFieldRenderer->retain();
        _fontName = fontName;
        _fontSize = fontSize;
        _textFieldRenderer->setEventHook([this](UICCTextField::Event e) { onRendererEvent(e); });
        addProtectedChild(_textFieldRenderer, -1, -1);
    }
}

TextField::~TextField() {
    if (_textFieldRenderer) {
        // The node may outlive the widget (a script can hold it).
        _textFieldRenderer->setEventHook(nullptr);
        _textFieldRenderer->release();
    }
}

TextField* TextField::create() {
    auto* t = new (std::nothrow) TextField();
    if (t && t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    auto* t = new (std::nothrow) TextField(placeholder, fontName, fontSize);
    if (t && t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

Ref* TextField::createInstance() { return create(); }

Widget* TextField::createCloneInstance() { return create(); }

bool TextField::init() {
    if (!Widget::init() || !_textFieldRenderer) return false;
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(true);
    fitToText();
    return true;
}

// --- text and look

void TextField::fitToText() {
    if (_ignoreSize && _textFieldRenderer) fitSize(_textFieldRenderer->getContentSize());
    adaptRenderers();
}

// The size the field takes from its text is not one given to it: a size
// given before stays the one it takes when it stops following its text.
void TextField::fitSize(const Size& size) {
    const bool fitting = _fitting;
    const Size given = _customSize;
    _fitting = true;
    setContentSize(size);
    _fitting = fitting;
    if (_sizeGiven) _customSize = given;
}

void TextField::setContentSize(const Size& contentSize) {
    if (!_fitting) _sizeGiven = true;
    Widget::setContentSize(contentSize);
}

void TextField::adaptRenderers() {
    if (!_textFieldRenderer) return;
    _textFieldRenderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    // A field given a size of its own (or a share of its parent's) shows its
    // text only within its width, scrolled to keep what is typed in view; so
    // does one given only a touch area, within the area's width. One that
    // follows its text, or was never given a size, shows all of it.
    if (_ignoreSize) {
        _textFieldRenderer->clearTextView();
    } else if (_sizeGiven || _sizeType == SizeType::PERCENT) {
        _textFieldRenderer->setTextView(Rect(0, 0, _contentSize.width, _contentSize.height));
    } else if (_useTouchArea && _touchSize.width > 0) {
        _textFieldRenderer->setTextView(Rect(_contentSize.width / 2 - _touchSize.width / 2,
                                             _contentSize.height / 2 - _touchSize.height / 2, _touchSize.width,
                                             _touchSize.height));
    } else {
        _textFieldRenderer->clearTextView();
    }
}

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

void TextField::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && _textFieldRenderer) fitSize(_textFieldRenderer->getContentSize());
}

void TextField::setString(const std::string& text) {
    _textFieldRenderer->setString(text);
    fitToText();
}

const std::string& TextField::getString() const { return _textFieldRenderer->getInputText(); }

int TextField::getStringLength() const { return utf8_length(getString()); }

void TextField::setPlaceHolder(const std::string& value) {
    _textFieldRenderer->setPlaceHolder(value);
    fitToText();
}

const std::string& TextField::getPlaceHolder() const { return _textFieldRenderer->getPlaceHolder(); }

const Color4B& TextField::getPlaceHolderColor() const { return _textFieldRenderer->getColorSpaceHolder(); }

void TextField::setPlaceHolderColor(const Color3B& color) { _textFieldRenderer->setColorSpaceHolder(color); }

void TextField::setPlaceHolderColor(const Color4B& color) { _textFieldRenderer->setColorSpaceHolder(color); }

void TextField::setTextColor(const Color4B& textColor) {
    _textColor = textColor;
    _textFieldRenderer->setTextColor(textColor);
}

const Color4B& TextField::getTextColor() const { return _textColor; }

void TextField::setFontSize(int size) {
    _fontSize = size;
    _textFieldRenderer->setSystemFontSize(float(size));
    fitToText();
}

void TextField::setFontName(const std::string& name) {
    _fontName = name;
    _textFieldRenderer->setSystemFontName(name);
    fitToText();
}

void TextField::setTextAreaSize(const Size& size) {
    _textFieldRenderer->setDimensions(size.width, size.height);
    fitToText();
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) {
    _textFieldRenderer->setHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
    _textFieldRenderer->setVerticalAlignment(alignment);
}

Size TextField::getAutoRenderSize() { return _textFieldRenderer->getContentSize(); }

Node* TextField::getVirtualRenderer() { return _textFieldRenderer; }

Size TextField::getVirtualRendererSize() const { return _textFieldRenderer->getContentSize(); }

// --- limits and password

void TextField::setMaxLengthEnabled(bool enable) { _textFieldRenderer->setMaxLengthEnabled(enable); }
bool TextField::isMaxLengthEnabled() const { return _textFieldRenderer->isMaxLengthEnabled(); }
void TextField::setMaxLength(int length) {
    _textFieldRenderer->setMaxLength(length);
    // A text longer than the new limit is cut.
    setString(getString());
}
int TextField::getMaxLength() const { return _textFieldRenderer->getMaxLength(); }
void TextField::setPasswordEnabled(bool enable) { _textFieldRenderer->setPasswordEnabled(enable); }
bool TextField::isPasswordEnabled() const { return _textFieldRenderer->isPasswordEnabled(); }
void TextField::setPasswordStyleText(const char* styleText) {
    if (styleText) _textFieldRenderer->setPasswordStyleText(styleText);
}
const char* TextField::getPasswordStyleText() const { return _textFieldRenderer->getPasswordStyleText().c_str(); }

// --- input method

void TextField::attachWithIME() { _textFieldRenderer->attachWithIME(); }
void TextField::didNotSelectSelf() { _textFieldRenderer->detachWithIME(); }
bool TextField::getAttachWithIME() const { return _textFieldRenderer->getAttachWithIME(); }
void TextField::setAttachWithIME(bool attach) { _textFieldRenderer->setAttachWithIME(attach); }
bool TextField::getDetachWithIME() const { return _textFieldRenderer->getDetachWithIME(); }
void TextField::setDetachWithIME(bool detach) { _textFieldRenderer->setDetachWithIME(detach); }
bool TextField::getInsertText() const { return _textFieldRenderer->getInsertText(); }
void TextField::setInsertText(bool insertText) { _textFieldRenderer->setInsertText(insertText); }
bool TextField::getDeleteBackward() const { return _textFieldRenderer->getDeleteBackward(); }
void TextField::setDeleteBackward(bool deleteBackward) { _textFieldRenderer->setDeleteBackward(deleteBackward); }

void TextField::onRendererEvent(UICCTextField::Event e) {
    fitToText();
    switch (e) {
    case UICCTextField::Event::ATTACH:
        _textEvents.fire(this, int(TextFiledEventType::TEXTFIELD_EVENT_ATTACH_WITH_IME), EventType::ATTACH_WITH_IME,
                         _ccEventCallback);
        break;
    case UICCTextField::Event::DETACH:
        _textEvents.fire(this, int(TextFiledEventType::TEXTFIELD_EVENT_DETACH_WITH_IME), EventType::DETACH_WITH_IME,
                         _ccEventCallback);
        break;
    case UICCTextField::Event::INSERT:
        _textEvents.fire(this, int(TextFiledEventType::TEXTFIELD_EVENT_INSERT_TEXT), EventType::INSERT_TEXT,
                         _ccEventCallback);
        break;
    case UICCTextField::Event::DELETE:
        _textEvents.fire(this, int(TextFiledEventType::TEXTFIELD_EVENT_DELETE_BACKWARD), EventType::DELETE_BACKWARD,
                         _ccEventCallback);
        break;
    }
}

void TextField::addEventListenerTextField(Ref* target, SEL_TextFieldEvent selector) {
    _textEvents.setTarget(target, selector);
}

void TextField::addEventListener(const ccTextFieldCallback& callback) { _textEvents.setCallback(callback); }

// --- touches

void TextField::setTouchSize(const Size& size) {
    _touchSize = size;
    adaptRenderers();
}

void TextField::setTouchAreaEnabled(bool enable) {
    _useTouchArea = enable;
    adaptRenderers();
}

bool TextField::hitTest(const Vec2& pt) {
    if (!_useTouchArea) return Widget::hitTest(pt);
    // The touch area is centred on the widget.
    Vec2 p;
    if (!convertViewPointToNodeSpace(pt, &p)) return false;
    Rect area(_contentSize.width / 2 - _touchSize.width / 2, _contentSize.height / 2 - _touchSize.height / 2,
              _touchSize.width, _touchSize.height);
    return area.containsPoint(p);
}

bool TextField::onTouchBegan(Touch* touch, Event* event) {
    bool pass = Widget::onTouchBegan(touch, event);
    if (pass)
        attachWithIME();
    else
        didNotSelectSelf();
    return pass;
}

void TextField::copySpecialProperties(Widget* model) {
    Widget::copySpecialProperties(model);
    auto* other = dynamic_cast<TextField*>(model);
    if (!other) return;
    setString(other->getString());
    setPlaceHolder(other->getPlaceHolder());
    setFontSize(other->_fontSize);
    setFontName(other->_fontName);
    setMaxLengthEnabled(other->isMaxLengthEnabled());
    setMaxLength(other->getMaxLength());
    setPasswordEnabled(other->isPasswordEnabled());
    setPasswordStyleText(other->getPasswordStyleText());
    setTouchAreaEnabled(other->_useTouchArea);
    setTouchSize(other->_touchSize);
    _sizeGiven = other->_sizeGiven;
    adaptRenderers();
}

} // namespace ui
} // namespace cocos2d
