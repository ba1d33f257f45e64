#pragma once
// The realm entry of a call from the engine into script that runs every
// frame (schedules, updates, action callbacks). Relies on SpiderMonkey's
// realm API only.
#include <js/Realm.h>
#include <jsapi.h>

namespace jsb {

// The realm of `target`, entered only when the context is elsewhere: frames
// driven from script are in it already, and entering costs more than the
// empty call it surrounds.
class CallRealm {
public:
    CallRealm(JSContext* cx, JSObject* target)
        : _cx(cx), _old(nullptr), _entered(JS::GetCurrentRealmOrNull(cx) != JS::GetObjectRealmOrNull(target)) {
        if (_entered) _old = JS::EnterRealm(cx, target);
    }
    ~CallRealm() {
        if (_entered) JS::LeaveRealm(_cx, _old);
    }
    CallRealm(const CallRealm&) = delete;
    CallRealm& operator=(const CallRealm&) = delete;

private:
    JSContext* _cx;
    JS::Realm* _old;
    bool _entered;
};

} // namespace jsb
