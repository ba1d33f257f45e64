// The input-method dispatcher (see CCIMEDelegate.h).
#include "base/CCIMEDelegate.h"
#include "base/lv_core_shells.h"
#include "base/CCRef.h"
#include "base/CCDirector.h"

namespace cocos2d {

IMEDelegate::~IMEDelegate() { IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
    static IMEDispatcher dispatcher;
    return &dispatcher;
}

namespace {
// Keeps an engine-object delegate alive across a call that can run script.
struct HoldDelegate {
    explicit HoldDelegate(IMEDelegate* d) : ref(dynamic_cast<Ref*>(d)) { if (ref) ref->retain(); }
    ~HoldDelegate() { if (ref) ref->release(); }
    Ref* ref;
};
} // namespace

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate) return false;
    if (_attached == delegate) return true;
    // What is typed after a restart goes to no field of the old game (one
    // it kept alive stays attached otherwise). The field is not told: a
    // reset calls no script.
    Director::getInstance()->addResetListenerOnce("input method", [] { sharedDispatcher()->setAttached(nullptr); });
    IMEDelegate* old = _attached;
    setAttached(delegate);
    if (old) {
        HoldDelegate hold(old);
        old->detachWithIME();
    }
    return _attached == delegate;
}

void IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (delegate && _attached == delegate) setAttached(nullptr);
}

void IMEDispatcher::setAttached(IMEDelegate* delegate) {
    if (_attached == delegate) return;
    _attached = delegate;
    ++_attachments;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t len) {
    IMEDelegate* d = _attached;
    if (!d || !text || !len) return;
    HoldDelegate hold(d);
    d->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
    IMEDelegate* d = _attached;
    if (!d) return;
    HoldDelegate hold(d);
    d->deleteBackward();
}

void IMEDispatcher::dispatchEndInput() { dispatchInsertText("\n", 1); }

void IMEDispatcher::dispatchCancel() {
    IMEDelegate* d = _attached;
    if (!d) return;
    HoldDelegate hold(d);
    d->detachWithIME();
    // A delegate whose detach refused still lets go of the keyboard.
    if (_attached == d) setAttached(nullptr);
}

} // namespace cocos2d
