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

    // Draws the stencil into a bit of the stencil buffer of its own (one per
    // nesting level, up to 8), then the children where that bit (and those
    // of the clipping nodes around it) is set.
    void visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) override;
    using Node::visit;

protected:
    float _alphaThreshold{1};
    bool _inverted{false};
    Node* _stencil{nullptr};
};

} // namespace cocos2d
