#pragma once
// Reference-counted base of every engine object.
#include <cassert>
#include <cstdint>

namespace cocos2d {

class Ref {
public:
    // Inline: every bound call retains and releases what it works on.
    void retain() {
        assert(_referenceCount > 0);
        ++_referenceCount;
    }
    void release() {
        assert(_referenceCount > 0);
        if (--_referenceCount == 0) delete this;
    }
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }
    virtual ~Ref();

protected:
    Ref();
    unsigned int _referenceCount;
};

} // namespace cocos2d
