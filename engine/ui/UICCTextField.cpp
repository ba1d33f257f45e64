// The UI text node (see UICCTextField.h). Relies on TextFieldTTF for the
// entered text and the placeholder.
#include "ui/UICCTextField.h"

#include <algorithm>

#include "base/ccUTF8.h"

namespace cocos2d {
namespace ui {

int utf8_length(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string utf8_prefix(const std::string& text, int count) {
    if (count <= 0) return std::string();
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == count) return text.substr(0, i);
            ++n;
        }
    }
    return text;
}

UICCTextField* UICCTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    auto* t = new (std::nothrow) UICCTextField();
    if (t && t->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

void UICCTextField::fire(Event e) {
    if (!_hook) return;
    // The hook may drop the last other reference to this node.
    retain();
    auto hook = _hook;
    hook(e);
    release();
}

bool UICCTextField::attachWithIME() {
    if (isAttachedWithIME()) return true;
    // Taking the keyboard detaches another field first, whose listeners may
    // drop this one.
    retain();
    bool attached = TextFieldTTF::attachWithIME();
    if (attached) onTextFieldAttachWithIME(this);
    release();
    return attached;
}

bool UICCTextField::detachWithIME() {
    bool was = isAttachedWithIME();
    TextFieldTTF::detachWithIME();
    if (was) onTextFieldDetachWithIME(this);
    return true;
}

void UICCTextField::insertText(const char* text, size_t len) {
    if (!text) return;
    // The text is the len bytes given: a typed character's buffer has no
    // terminating NUL. A paste is taken as typing would give it.
    bool endsInput = false;
    std::string insert = takenText(text, len, &endsInput);
    if (_maxLengthEnabled) {
        int used = getCharCount();
        int room = _maxLength > used ? _maxLength - used : 0;  // any maximum a script sets
        insert = utf8_prefix(insert, room);
    }
    if (!insert.empty()) {
        appendInput(insert);
        onTextFieldInsertText(this, insert.c_str(), insert.size());
    }
    if (endsInput) detachWithIME();
}

void UICCTextField::deleteBackward() {
    const std::string& text = getInputText();
    if (text.empty()) return;
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::string removed = text.substr(start);
    cutInput(start);
    onTextFieldDeleteBackward(this, removed.c_str(), removed.size());
}

bool UICCTextField::onTextFieldAttachWithIME(TextFieldTTF*) {
    _attachWithIME = true;
    fire(Event::ATTACH);
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(TextFieldTTF*) {
    _detachWithIME = true;
    fire(Event::DETACH);
    return false;
}

bool UICCTextField::onTextFieldInsertText(TextFieldTTF*, const char*, size_t) {
    _insertText = true;
    fire(Event::INSERT);
    return false;
}

bool UICCTextField::onTextFieldDeleteBackward(TextFieldTTF*, const char*, size_t) {
    _deleteBackward = true;
    fire(Event::DELETE);
    return false;
}

void UICCTextField::setPasswordEnabled(bool enable) {
    _passwordEnabled = enable;
    refresh();
}

void UICCTextField::setPasswordStyleText(const std::string& styleText) {
    // One character of style: the first of the text given.
    std::string first = utf8_prefix(styleText, 1);
    if (first.empty()) return;
    _passwordStyleText = first;
    refresh();
}

void UICCTextField::setPasswordText(const std::string& text) {
    std::string shown;
    int n = text == getInputText() ? getCharCount() : utf8_length(text);
    shown.reserve(size_t(std::max(n, 0)) * _passwordStyleText.size());
    for (int i = 0; i < n; ++i) shown += _passwordStyleText;
    _shownText = shown;
    Label::setString(shown);
}

void UICCTextField::setString(const std::string& text) {
    // The base mends the bytes into UTF-8 and counts the characters kept.
    TextFieldTTF::setString(text);
    if (_maxLengthEnabled && getCharCount() > _maxLength) cutInput(utf8_prefix(getInputText(), _maxLength).size());
}

void UICCTextField::refresh() {
    const std::string& text = getInputText();
    if (_passwordEnabled && !text.empty()) {
        setPasswordText(text);
    } else {
        _shownText = text;
        Label::setString(text.empty() ? getPlaceHolder() : text);
    }
}

} // namespace ui
} // namespace cocos2d
