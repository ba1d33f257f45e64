#include "2d/CCLabelAtlas.h"
#include "base/lv_core_shells.h"

cocos2d::LabelAtlas* cocos2d::LabelAtlas::create() {
    auto* ret = new (std::nothrow) LabelAtlas();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::LabelAtlas::~LabelAtlas() {
}

