#include "2d/CCLabelBMFont.h"
#include "base/lv_core_shells.h"

cocos2d::LabelBMFont* cocos2d::LabelBMFont::create() {
    auto* ret = new (std::nothrow) LabelBMFont();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::LabelBMFont::~LabelBMFont() {
}

