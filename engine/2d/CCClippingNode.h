#pragma once
// A node that clips its children with a stencil node: where the stencil has
// content (its alpha above the threshold), or outside it when inverted.
#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

#include <functional>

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

    // The passes around any stencil-clipped drawing (this node's visit, a
    // clipping layout's): queues `visitStencil`'s commands into the stencil
    // bit of the next nesting level, then `visitContent`'s where that bit and
    // those around it are set. When `fallback` is given and the target drawn
    // into has no stencil buffer, the content is clipped to that rectangle
    // (in the space of `transform`) instead, and the stencil draws nothing.
    static void addStencilPasses(Renderer* renderer, const Mat4& transform, float globalZ, bool inverted,
                                 float alphaThreshold, const std::function<void()>& visitStencil,
                                 const std::function<void()>& visitContent, const Rect* fallback);

protected:
    float _alphaThreshold{1};
    bool _inverted{false};
    Node* _stencil{nullptr};
};

} // namespace cocos2d
