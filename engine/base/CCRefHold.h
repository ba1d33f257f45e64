#pragma once
// RefHold: keeps an engine object alive for a scope in which a call out (an
// event, a script callback, a life-cycle handler) may drop its last owner.
// The RefPtr-style local of the engine's ownership rule (engine/README.md).
#include "base/CCRef.h"

namespace cocos2d {

// An object already being destroyed (no owner left) is not held.
template <class T>
class RefHold {
public:
    explicit RefHold(T* object) : _object(object && object->getReferenceCount() > 0 ? object : nullptr) {
        if (_object) _object->retain();
    }
    ~RefHold() {
        if (_object) _object->release();
    }
    RefHold(const RefHold&) = delete;
    RefHold& operator=(const RefHold&) = delete;
    T* get() const { return _object; }

private:
    T* _object;
};

} // namespace cocos2d
