#include "2d/CCClippingNode.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

ClippingNode* ClippingNode::create() {
    auto* ret = new (std::nothrow) ClippingNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* ret = new (std::nothrow) ClippingNode();
    if (ret && ret->init(stencil)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    _alphaThreshold = 1;
    _inverted = false;
    return true;
}

void ClippingNode::setStencil(Node* value) {
    if (value) value->retain();
    if (_stencil) _stencil->release();
    _stencil = value;
}

} // namespace cocos2d
