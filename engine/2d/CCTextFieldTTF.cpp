// Text fields: a label that shows the entered text, or its placeholder.
#include "2d/CCTextFieldTTF.h"
#include "base/ccUTF8.h"
#include "base/lv_core_shells.h"

#include <new>

namespace cocos2d {

namespace {
int utf8Count(const char* text, size_t bytes) {
    int n = 0;
    for (size_t i = 0; i < bytes; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}
int utf8Count(const std::string& text) { return utf8Count(text.data(), text.size()); }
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
    setSystemFont(fontName, fontSize);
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
    // Whatever the bytes, the field holds UTF-8 (a script reads it back as a
    // string; the label draws it).
    _inputText = StringUtils::validUTF8(text.data(), text.size());
    _charCount = utf8Count(_inputText);
    refresh();
}

void TextFieldTTF::appendInput(const std::string& text) {
    _inputText += text;
    _charCount += utf8Count(text);
    refresh();
}

void TextFieldTTF::cutInput(size_t bytes) {
    if (bytes >= _inputText.size()) return;
    _charCount -= utf8Count(_inputText.data() + bytes, _inputText.size() - bytes);
    _inputText.resize(bytes);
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

std::string TextFieldTTF::takenText(const char* text, size_t len, bool* endsInput) {
    std::string valid = StringUtils::validUTF8(text, len, true);
    size_t lineFeed = valid.find('\n');
    *endsInput = lineFeed != std::string::npos;
    if (*endsInput) valid.resize(lineFeed);
    std::string taken;
    taken.reserve(valid.size());
    for (size_t i = 0; i < valid.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(valid[i]);
        if (c == '\t') {
            taken += ' ';
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        } else if (c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0) {
            ++i;  // U+0080..U+009F, the C1 controls
        } else {
            taken += char(c);
        }
    }
    return taken;
}

void TextFieldTTF::insertText(const char* text, size_t len) {
    if (!text) return;
    bool endsInput = false;
    std::string insert = takenText(text, len, &endsInput);
    if (!insert.empty()) appendInput(insert);
    if (endsInput) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (_inputText.empty()) return;
    size_t end = _inputText.size();
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(_inputText[start]) & 0xC0) == 0x80) --start;
    cutInput(start);
}

} // namespace cocos2d
