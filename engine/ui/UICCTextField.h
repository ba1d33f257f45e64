#pragma once
// The text node inside a UI text field: a TextFieldTTF that honours a
// maximum length (in characters) and a password mode, and keeps one flag per
// input-method event (attached, detached, text inserted, character deleted)
// for its owner to read. Its owner may also ask to hear of each event at
// once (setEventHook).
#include <functional>
#include <string>

#include "2d/CCTextFieldTTF.h"

namespace cocos2d {
namespace ui {

class UICCTextField : public TextFieldTTF {
public:
    enum class Event { ATTACH, DETACH, INSERT, DELETE };

    UICCTextField() {}
    ~UICCTextField() override {}

    static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    // Input-method delegate: the `len` bytes at `text` (no terminating NUL
    // needed) are appended, up to a line feed (which ends the input), cut to
    // the maximum length when it is enabled. A character the count cuts
    // short at the end is dropped; other bytes that are not UTF-8 become
    // U+FFFD.
    virtual void insertText(const char* text, size_t len);
    virtual void deleteBackward();
    bool attachWithIME() override;
    bool detachWithIME() override;

    // Text-field delegate: each sets its event's flag and lets the edit go on.
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t len);
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t len);

    void openIME() { attachWithIME(); }
    void closeIME() { detachWithIME(); }

    void setMaxLengthEnabled(bool enable) { _maxLengthEnabled = enable; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }

    // Password mode shows one copy of the style text per character.
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const { return _passwordEnabled; }
    void setPasswordStyleText(const std::string& styleText);
    const std::string& getPasswordStyleText() const { return _passwordStyleText; }
    // Shows `text` as the password mode shows it.
    void setPasswordText(const std::string& text);
    const std::string& getShownText() const { return _shownText; }

    void setString(const std::string& text) override;

    void setAttachWithIME(bool value) { _attachWithIME = value; }
    bool getAttachWithIME() const { return _attachWithIME; }
    void setDetachWithIME(bool value) { _detachWithIME = value; }
    bool getDetachWithIME() const { return _detachWithIME; }
    void setInsertText(bool value) { _insertText = value; }
    bool getInsertText() const { return _insertText; }
    void setDeleteBackward(bool value) { _deleteBackward = value; }
    bool getDeleteBackward() const { return _deleteBackward; }

    void setEventHook(std::function<void(Event)> hook) { _hook = std::move(hook); }

private:
    void fire(Event e);
    // Shows the entered text, as bullets of the password style when
    // passwords are on, or the place holder.
    void refresh() override;

    bool _maxLengthEnabled{false};
    int _maxLength{0};
    bool _passwordEnabled{false};
    std::string _passwordStyleText{"*"};
    std::string _shownText;
    bool _attachWithIME{false};
    bool _detachWithIME{false};
    bool _insertText{false};
    bool _deleteBackward{false};
    std::function<void(Event)> _hook;
};

// Characters (code points) of a UTF-8 text.
int utf8_length(const std::string& text);
// The first `count` characters of a UTF-8 text.
std::string utf8_prefix(const std::string& text, int count);

} // namespace ui
} // namespace cocos2d
