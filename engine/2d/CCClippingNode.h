#pragma once
// A node that clips its children with a stencil node: where the stencil has
// content (its alpha above the threshold), or outside it when inverted.
#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

namespace cocos2d {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ClippingNode() {}
    ~ClippingNode() override;
    bool init() override;
    virtual bool init(Node* stencil);
    virtual float getAlphaThreshold() const { return _alphaThreshold; }
    virtual void setAlphaThreshold(float value) { _alphaThreshold = value; }
    virtual bool isInverted() const { return _inverted; }
    virtual void setInverted(bool value) { _inverted = value; }
    virtual Node* getStencil() const { return _stencil; }
    // Retains the new value, releases the old one.
    virtual void setStencil(Node* value);
    // True when there are children to clip and a stencil to clip them with.
    virtual bool hasContent() const { return _stencil != nullptr && getChildrenCount() > 0; }

protected:
    float _alphaThreshold{1};
    bool _inverted{false};
    Node* _stencil{nullptr};
};

} // namespace cocos2d
