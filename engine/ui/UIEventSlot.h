#pragma once
// One widget event's listeners: the older target-and-member form (the target
// retained while registered) and the callback form, each replaced by the
// next registration. Firing keeps the sender, the target and a copy of the
// callback alive for the whole call, so a listener that replaces itself,
// clears itself or releases the sender from inside its call is safe.
#include <functional>
#include <utility>

#include "base/CCRef.h"

namespace cocos2d {
namespace ui {

template <class EventType>
class EventSlot {
public:
    typedef void (Ref::*Selector)(Ref*, int);
    typedef std::function<void(Ref*, EventType)> Callback;

    EventSlot() {}
    EventSlot(const EventSlot&) = delete;
    EventSlot& operator=(const EventSlot&) = delete;
    ~EventSlot() {
        if (_target) _target->release();
    }

    void setTarget(Ref* target, Selector selector) {
        if (target) target->retain();
        Ref* old = _target;
        _target = target;
        _selector = selector;
        if (old) old->release();
    }
    void setCallback(const Callback& callback) { _callback = callback; }

    // The older form receives the older enumeration's value `oldCode`, the
    // callback the event itself; `studio` (a widget's studio-event callback)
    // the event as an integer.
    void fire(Ref* sender, int oldCode, EventType event, const std::function<void(Ref*, int)>& studio = nullptr) {
        sender->retain();
        Ref* target = _target;
        Selector selector = _selector;
        if (target) target->retain();
        Callback callback = _callback;
        std::function<void(Ref*, int)> studioCopy = studio;
        if (target && selector) (target->*selector)(sender, oldCode);
        if (callback) callback(sender, event);
        if (studioCopy) studioCopy(sender, static_cast<int>(event));
        if (target) target->release();
        sender->release();
    }

private:
    Ref* _target{nullptr};
    Selector _selector{nullptr};
    Callback _callback;
};

} // namespace ui
} // namespace cocos2d
