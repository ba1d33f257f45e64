#pragma once
// Objects that take text from the input method, and the dispatcher that
// hands them what the player types: at most one delegate is attached at a
// time, and typed text, deletions and the end of input go to it.
#include "base/lv_core_forward.h"
#include <cstddef>

namespace cocos2d {

class IMEDelegate {
public:
    // A delegate that dies while attached is detached first (the dispatcher
    // never holds a freed one).
    virtual ~IMEDelegate();
    // True when the delegate now receives the input method's text.
    virtual bool attachWithIME() = 0;
    virtual bool detachWithIME() = 0;
    // Typed text: the `len` bytes at `text`, UTF-8, whole characters; the
    // buffer need not end with a NUL (a typed character's does not).
    virtual void insertText(const char* text, size_t len) { (void)text; (void)len; }
    virtual void deleteBackward() {}
};

class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    // Makes `delegate` the one attached: the one attached before is told to
    // detach (its detachWithIME). Returns whether `delegate` is attached once
    // that has run (the detached one may attach another).
    bool attachDelegateWithIME(IMEDelegate* delegate);
    // Forgets `delegate` if it is the one attached; its own detachWithIME is
    // not called (the delegate calls this from there).
    void detachDelegateWithIME(IMEDelegate* delegate);
    IMEDelegate* getAttachedDelegate() const { return _attached; }
    // Counts the changes of the attached delegate: what was meant for the
    // delegate attached when it read a count goes nowhere once it changed
    // (a field detached, even if attached again, or another attached).
    unsigned int getAttachments() const { return _attachments; }

    // From the window: text typed, Backspace, Enter (a line feed, which the
    // text fields take as the end of input), Escape (detaches). Each goes to
    // the attached delegate, held across the call when it is an engine
    // object; nothing happens without one.
    void dispatchInsertText(const char* text, size_t len);
    void dispatchDeleteBackward();
    void dispatchEndInput();
    void dispatchCancel();

private:
    void setAttached(IMEDelegate* delegate);
    IMEDelegate* _attached{nullptr};
    unsigned int _attachments{0};
};

} // namespace cocos2d
