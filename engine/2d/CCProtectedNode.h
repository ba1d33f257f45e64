#pragma once
// A node with a second, protected list of children: ordered by local z
// order, then by arrival, like the ordinary ones, and entered, exited and
// cleaned up with the node.
#include "base/lv_core_forward.h"
#include "2d/CCNode.h"

namespace cocos2d {

class ProtectedNode : public Node {
public:
    static ProtectedNode* create();
    ProtectedNode() {}
    ~ProtectedNode() override;

    // A child that has a parent, the node itself or one of its ancestors is
    // refused.
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();
    virtual void disableCascadeColor();
    virtual void disableCascadeOpacity();
    // In drawing order (sorted first).
    const Vector<Node*>& getProtectedChildren();

    // A protected child that leaves through its parent's removeChild.
    void removeChild(Node* child, bool cleanup = true) override;
    void reorderChild(Node* child, int localZOrder) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws both lists: children then protected children below zero, the
    // node itself, then protected children then children from zero up.
    void visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) override;
    using Node::visit;

protected:
    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty{false};
};

} // namespace cocos2d
