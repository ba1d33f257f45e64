#pragma once
// Reference-counted base of every engine object.
#include <cstdint>

namespace cocos2d {

class Ref {
public:
    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }
    virtual ~Ref();

protected:
    Ref();
    unsigned int _referenceCount;
};

} // namespace cocos2d
