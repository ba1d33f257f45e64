// The bitmap-font text widget.
#include "ui/UITextBMFont.h"

#include <new>

#include "2d/CCLabel.h"
#include "base/ccUTF8.h"

namespace cocos2d {
namespace ui {

// Allocates without throwing, then initialises; a failed init deletes the object and returns
// nullptr, and a successful one hands it back autoreleased.
TextBMFont* TextBMFont::create() {
    TextBMFont* t = new (std::nothrow) TextBMFont();
    if (t && t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

// The font file is set before the text so the label lays the string out in that font; an empty
// filename leaves the label's font unchanged.
TextBMFont* TextBMFont::create(const std::string& text, const std::string& filename) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFntFile(filename);
    t->setString(text);
    return t;
}

Ref* TextBMFont::createInstance() { return create(); }
Widget* TextBMFont::createCloneInstance() { return create(); }

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    renderer();
    return true;
}

// Makes the label on first call and keeps it; init calls this so the label exists before any
// setter runs. It sits at z-order -1 among the protected children.
Label* TextBMFont::renderer() {
    if (!_labelBMFontRenderer) {
        _labelBMFontRenderer = Label::create();
        if (_labelBMFontRenderer) addProtectedChild(_labelBMFontRenderer, -1, -1);
        keepRenderer(_labelBMFontRenderer);
    }
    return _labelBMFontRenderer;
}

void TextBMFont::setFntFile(const std::string& fileName) {
    if (fileName.empty()) return;
    _fntFileName = fileName;
    if (Label* l = renderer()) l->setBMFontFilePath(fileName);
}

// Content size follows the label's size, and _customSize takes it too, so turning content
// adaptation off later keeps the text's size; the label is then centred in it.
void TextBMFont::setString(const std::string& value) {
    _stringValue = value;
    if (Label* l = renderer()) {
        l->setString(value);
        ProtectedNode::setContentSize(l->getContentSize());
        _customSize = l->getContentSize();
        l->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    }
}

ssize_t TextBMFont::getStringLength() const {
    return ssize_t(StringUtils::getCharacterCountInUTF8String(_stringValue));
}

Node* TextBMFont::getVirtualRenderer() { return _labelBMFontRenderer; }

// Copies the font before the text, as create does; a model of another type copies nothing.
void TextBMFont::copySpecialProperties(Widget* widget) {
    TextBMFont* t = dynamic_cast<TextBMFont*>(widget);
    if (!t) return;
    setFntFile(t->_fntFileName);
    setString(t->_stringValue);
}

} // namespace ui
} // namespace cocos2d
