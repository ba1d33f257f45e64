#include "2d/CCDrawNode.h"
#include "base/lv_core_shells.h"

cocos2d::DrawNode* cocos2d::DrawNode::create() {
    auto* ret = new (std::nothrow) DrawNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::DrawNode::~DrawNode() {
}

