// The text widget: its label, font, colour, area, alignment and effects.
#include "ui/UIText.h"

#include <new>

#include "2d/CCLabel.h"
#include "base/ccUTF8.h"

namespace cocos2d {
namespace ui {

Text* Text::create() {
    Text* t = new (std::nothrow) Text();
    if (t && t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

Text* Text::create(const std::string& textContent, const std::string& fontName, int fontSize) {
    Text* t = new (std::nothrow) Text();
    if (t && t->init(textContent, fontName, fontSize)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

Ref* Text::createInstance() { return create(); }
Widget* Text::createCloneInstance() { return create(); }

// Creates the label right away, so every setter after init finds a renderer.
bool Text::init() {
    if (!Widget::init()) return false;
    renderer();
    return true;
}

bool Text::init(const std::string& textContent, const std::string& fontName, int fontSize) {
    if (!init()) return false;
    setFontName(fontName);
    setFontSize(fontSize);
    setString(textContent);
    return true;
}

// The label is made on first call and kept in _labelRenderer. Later calls return the same one, and
// nullptr only if creation failed.
Label* Text::renderer() {
    if (!_labelRenderer) {
        _labelRenderer = Label::create();
        if (_labelRenderer) addProtectedChild(_labelRenderer, -1, -1);
        keepRenderer(_labelRenderer);
    }
    return _labelRenderer;
}

// Each setter that changes the label's measure ends with labelScaleChangedWithSize, so the
// widget's size follows the text.
void Text::setString(const std::string& text) {
    _text = text;
    if (Label* l = renderer()) l->setString(text);
    labelScaleChangedWithSize();
}

ssize_t Text::getStringLength() const {
    // Counts UTF-8 characters, not bytes. For example, a five-letter word with one two-byte letter
    // is 6 bytes but has length 5.
    return ssize_t(StringUtils::getCharacterCountInUTF8String(_text));
}

void Text::setFontSize(int size) {
    _fontSize = size;
    if (Label* l = renderer()) l->setSystemFontSize(float(size));
    labelScaleChangedWithSize();
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    // A font file makes a TTF text, any other name a system font.
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    _type = (ext == ".ttf" || ext == ".TTF") ? Type::TTF : Type::SYSTEM;
    if (Label* l = renderer()) l->setSystemFontName(name);
    labelScaleChangedWithSize();
}

Size Text::getAutoRenderSize() {
    // Zero before the label exists; otherwise the label's measured size.
    return _labelRenderer ? _labelRenderer->getContentSize() : Size::ZERO;
}

void Text::setTextAreaSize(const Size& size) {
    _textAreaSize = size;
    // Zero sides of the area let the label measure that side from its text.
    if (Label* l = renderer()) l->setDimensions(size.width, size.height);
    labelScaleChangedWithSize();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
    if (Label* l = renderer()) l->setHorizontalAlignment(alignment);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _vAlignment = alignment;
    if (Label* l = renderer()) l->setVerticalAlignment(alignment);
}

void Text::setTextColor(Color4B color) {
    _textColor = color;
    if (Label* l = renderer()) l->setTextColor(color);
}

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    // The effect name, colour and sizes are stored so getEffect and its companions report the last
    // effect switched on. _effectSize holds the blur radius here and the outline width in
    // enableOutline.
    _effect = "shadow";
    _effectColor = shadowColor;
    _shadowOffset = offset;
    _effectSize = blurRadius;
    if (Label* l = renderer()) l->enableShadow(shadowColor, offset, blurRadius);
}

void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _effect = "outline";
    _effectColor = outlineColor;
    _effectSize = outlineSize;
    if (Label* l = renderer()) l->enableOutline(outlineColor, outlineSize);
}

void Text::enableGlow(const Color4B& glowColor) {
    _effect = "glow";
    _effectColor = glowColor;
    if (Label* l = renderer()) l->enableGlow(glowColor);
}

void Text::disableEffect() {
    // Only the name changes. The colour and sizes of the previous effect stay as they were.
    _effect = "none";
    if (Label* l = renderer()) l->disableEffect();
}

// The text is as large as its label, which measures the text area: a side
// of the area left 0 follows the text, so an area 300 wide and 0 high is as
// tall as the lines its text wraps into, and a container stacks it at that
// height.
void Text::labelScaleChangedWithSize() {
    if (!_labelRenderer) return;
    const Size size = _labelRenderer->getContentSize();
    // The size is compared before it is set, so onSizeChanged runs only on a real change, not on
    // every setter call.
    const bool resized = !size.equals(_contentSize);
    ProtectedNode::setContentSize(size);
    _customSize = size;
    // The label is centred in the widget.
    _labelRenderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    if (resized) onSizeChanged();
}

void Text::onPressStateChangedToNormal() {
    if (_touchScaleChangeEnabled && _labelRenderer) _labelRenderer->setScale(1.0f);
}

void Text::onPressStateChangedToPressed() {
    // Pressing grows the label to 1.1 only when touch scaling is on, and
    // onPressStateChangedToNormal returns it to 1.
    if (_touchScaleChangeEnabled && _labelRenderer) _labelRenderer->setScale(1.1f);
}

Node* Text::getVirtualRenderer() { return _labelRenderer; }
Size Text::getVirtualRendererSize() const {
    return _labelRenderer ? _labelRenderer->getContentSize() : Size::ZERO;
}

void Text::copySpecialProperties(Widget* widget) {
    Text* text = dynamic_cast<Text*>(widget);
    if (!text) return;
    setFontName(text->_fontName);
    setFontSize(text->_fontSize);
    setTextColor(text->_textColor);
    // The text is set after the font name and size, so it is measured with the copied font. The
    // text area is set last, so the final size reflects it.
    setString(text->_text);
    setTouchScaleChangeEnabled(text->_touchScaleChangeEnabled);
    setTextHorizontalAlignment(text->_hAlignment);
    setTextVerticalAlignment(text->_vAlignment);
    setTextAreaSize(text->_textAreaSize);
}

} // namespace ui
} // namespace cocos2d
