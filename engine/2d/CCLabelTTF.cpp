#include "2d/CCLabelTTF.h"
#include "base/lv_core_shells.h"

cocos2d::LabelTTF* cocos2d::LabelTTF::create() {
    auto* ret = new (std::nothrow) LabelTTF();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::LabelTTF::~LabelTTF() {
}

