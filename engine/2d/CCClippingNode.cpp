#include "2d/CCClippingNode.h"
#include "base/lv_core_shells.h"

cocos2d::ClippingNode* cocos2d::ClippingNode::create() {
    auto* ret = new (std::nothrow) ClippingNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

void cocos2d::ClippingNode::setStencil(Node* value) {
    if (value) value->retain();
    if (_stencil) _stencil->release();
    _stencil = value;
}

