// Text fields: a label that shows the entered text, or its placeholder.
#include "2d/CCTextFieldTTF.h"
#include "base/lv_core_shells.h"

#include <new>

namespace cocos2d {

namespace {
int utf8Count(const std::string& text) {
    int n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

TextFieldTTF::~TextFieldTTF() {
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    auto* ret = new (std::nothrow) TextFieldTTF();
    if (ret && ret->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    auto* ret = new (std::nothrow) TextFieldTTF();
    if (ret && ret->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!init()) return false;
    _placeHolder = placeholder;
    setSystemFontName(fontName);
    setSystemFontSize(fontSize);
    _inputText.clear();
    _charCount = 0;
    refresh();
    return true;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    if (!initWithPlaceHolder(placeholder, fontName, fontSize)) return false;
    setDimensions(dimensions.width, dimensions.height);
    setHorizontalAlignment(alignment);
    return true;
}

void TextFieldTTF::setString(const std::string& text) {
    _inputText = text;
    _charCount = utf8Count(text);
    refresh();
}

void TextFieldTTF::refresh() {
    if (_inputText.empty()) {
        Label::setString(_placeHolder);
    } else if (_secureTextEntry) {
        std::string bullets;
        for (int i = 0; i < _charCount; ++i) bullets += "\xe2\x80\xa2";
        Label::setString(bullets);
    } else {
        Label::setString(_inputText);
    }
}

bool TextFieldTTF::attachWithIME() {
    // The field detached for this one may run script that drops this one.
    retain();
    bool attached = IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
    _attached = attached;
    release();
    return attached;
}

bool TextFieldTTF::detachWithIME() {
    _attached = false;
    IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
    return true;
}

void TextFieldTTF::insertText(const char* text, size_t len) {
    if (!text) return;
    std::string insert(text, len);
    size_t lineFeed = insert.find('\n');
    if (lineFeed != std::string::npos) insert.resize(lineFeed);
    if (!insert.empty()) setString(_inputText + insert);
    if (lineFeed != std::string::npos) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (_inputText.empty()) return;
    size_t end = _inputText.size();
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(_inputText[start]) & 0xC0) == 0x80) --start;
    setString(_inputText.substr(0, start));
}

} // namespace cocos2d
