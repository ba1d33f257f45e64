#include "2d/CCProtectedNode.h"
#include "base/lv_core_shells.h"

cocos2d::ProtectedNode* cocos2d::ProtectedNode::create() {
    auto* ret = new (std::nothrow) ProtectedNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ProtectedNode::~ProtectedNode() {
}

