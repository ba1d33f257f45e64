#include "2d/CCParallaxNode.h"
#include "base/lv_core_shells.h"

cocos2d::ParallaxNode* cocos2d::ParallaxNode::create() {
    auto* ret = new (std::nothrow) ParallaxNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ParallaxNode::~ParallaxNode() {
}

