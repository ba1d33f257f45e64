#include "2d/CCLabel.h"
#include "base/lv_core_shells.h"

cocos2d::Label* cocos2d::Label::create() {
    auto* ret = new (std::nothrow) Label();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::Label::~Label() {
}

namespace cocos2d {

int Label::getStringLength() const {
    // Characters, not bytes: count the bytes that start a UTF-8 sequence.
    int n = 0;
    for (unsigned char ch : _text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace cocos2d

