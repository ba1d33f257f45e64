// Protected children: a second child list kept apart from the ordinary one.
#include "2d/CCProtectedNode.h"
#include "base/lv_core_shells.h"
#include "base/CCRefHold.h"

#include <algorithm>
#include <new>
#include <vector>

namespace cocos2d {

namespace {
// A single counter shared by all protected nodes, stamped on each add and reorder; it breaks ties
// between equal z orders, so the later stamp sorts after.
int s_protectedArrival = 1;

// The local z order of a protected child, set as for a node without a parent
// (the ordinary child list does not hold it).
void setProtectedZOrder(Node* child, Node* parent, int localZOrder) {
    child->setParent(nullptr);
    child->setLocalZOrder(localZOrder);
    // The parent is restored after the z order is set, and a fresh arrival stamp puts the child
    // after siblings of equal z.
    child->setParent(parent);
    child->setOrderOfArrival(s_protectedArrival++);
}
} // namespace

ProtectedNode* ProtectedNode::create() {
    auto* ret = new (std::nothrow) ProtectedNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

ProtectedNode::~ProtectedNode() {
    // Only children whose parent is still this node are detached.
    for (Node* child : _protectedChildren)
        if (child->getParent() == this) child->setParent(nullptr);
}

void ProtectedNode::addProtectedChild(Node* child) {
    // The z order and tag default to the child's own.
    if (child) addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    if (child) addProtectedChild(child, localZOrder, child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    // A refused child leaves the list and the child untouched.
    if (!canAdopt(child)) return;
    // Keeps this node alive through the child's onEnter.
    RefHold<ProtectedNode> self(this);
    _protectedChildren.pushBack(child);
    child->setTag(tag);
    setProtectedZOrder(child, this, localZOrder);
    // Sorting waits for the next visit or getProtectedChildren.
    _reorderProtectedChildDirty = true;
    // Entered now only if this node is running; otherwise this node's onEnter enters it later.
    if (isRunning()) child->onEnter();
}

Node* ProtectedNode::getProtectedChildByTag(int tag) {
    // The first match in the current list order, which may be unsorted while the list is marked
    // dirty; null if none.
    for (Node* child : _protectedChildren)
        if (child->getTag() == tag) return child;
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    if (!child || !_protectedChildren.contains(child)) return;
    // Through onExit and cleanup, which may run script that drops the child
    // or this node.
    RefHold<ProtectedNode> self(this);
    // Keeps the child alive through onExit and cleanup, so the checks below never touch a freed
    // node.
    Ref* keep = child;
    keep->retain();
    if (isRunning() && child->isRunning()) child->onExit();
    if (cleanup) child->cleanup();
    // Checked again, since script may have removed the child already; then it is only released.
    if (_protectedChildren.contains(child)) {
        if (child->getParent() == this) child->setParent(nullptr);
        _protectedChildren.eraseObject(child);
    }
    keep->release();
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    if (Node* child = getProtectedChildByTag(tag)) removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren() {
    removeAllProtectedChildrenWithCleanup(true);
}

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    RefHold<ProtectedNode> self(this);
    // Walks a copy, because each removal erases from the list.
    Vector<Node*> children(_protectedChildren);
    for (Node* child : children) removeProtectedChild(child, cleanup);
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (!child || !_protectedChildren.contains(child)) return;
    // The new arrival stamp puts a reordered child after others of the same z.
    setProtectedZOrder(child, this, localZOrder);
    _reorderProtectedChildDirty = true;
}

void ProtectedNode::sortAllProtectedChildren() {
    if (!_reorderProtectedChildDirty) return;
    std::vector<Node*> order(_protectedChildren.begin(), _protectedChildren.end());
    // Stable sort by z order, then arrival; the list is rebuilt and the dirty flag cleared.
    std::stable_sort(order.begin(), order.end(), [](Node* a, Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    Vector<Node*> sorted;
    for (Node* child : order) sorted.pushBack(child);
    _protectedChildren = sorted;
    _reorderProtectedChildDirty = false;
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    if (!_visible) return;
    ++_visitCount;
    Mat4 transform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    // Both lists are sorted first, so each list's negative-z children form a prefix.
    sortAllProtectedChildren();
    // Followed by index, each node held while it is visited: a draw may
    // change either list.
    auto visitIn = [&](Vector<Node*>& list, size_t i) {
        Node* child = list.at(ssize_t(i));
        child->retain();
        child->visit(renderer, transform, parentFlags);
        child->release();
    };
    // i and j stop where each list's negative-z children end, and the later loops resume there.
    // Sizes are read again each step, so a list that shrinks ends its loop early.
    size_t i = 0, j = 0;
    for (; i < size_t(_children.size()) && _children.at(ssize_t(i))->getLocalZOrder() < 0; ++i) visitIn(_children, i);
    for (; j < size_t(_protectedChildren.size()) && _protectedChildren.at(ssize_t(j))->getLocalZOrder() < 0; ++j)
        visitIn(_protectedChildren, j);
    // Only the node's own draw depends on the camera; its children are visited either way.
    if (isVisitableByVisitingCamera()) draw(renderer, transform, parentFlags);
    for (; j < size_t(_protectedChildren.size()); ++j) visitIn(_protectedChildren, j);
    for (; i < size_t(_children.size()); ++i) visitIn(_children, i);
}

const Vector<Node*>& ProtectedNode::getProtectedChildren() {
    sortAllProtectedChildren();
    return _protectedChildren;
}

void ProtectedNode::disableCascadeColor() {
    setCascadeColorEnabled(false);
    // Protected children go back to full colour and opacity.
    for (Node* child : _protectedChildren) child->updateDisplayedColor(Color3B::WHITE);
}

void ProtectedNode::disableCascadeOpacity() {
    setCascadeOpacityEnabled(false);
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(255);
}

void ProtectedNode::removeChild(Node* child, bool cleanup) {
    // Protected children go through the protected removal; all others go to Node.
    if (child && _protectedChildren.contains(child)) {
        removeProtectedChild(child, cleanup);
        return;
    }
    Node::removeChild(child, cleanup);
}

void ProtectedNode::reorderChild(Node* child, int localZOrder) {
    if (child && _protectedChildren.contains(child)) {
        reorderProtectedChild(child, localZOrder);
        return;
    }
    Node::reorderChild(child, localZOrder);
}

void ProtectedNode::onEnter() {
    Node::onEnter();
    // Walks a copy, since entering may change the list, and enters only children still parented
    // here that are not yet running.
    Vector<Node*> children(_protectedChildren);
    for (Node* child : children)
        if (child->getParent() == this && !child->isRunning()) child->onEnter();
}

void ProtectedNode::onExit() {
    Node::onExit();
    Vector<Node*> children(_protectedChildren);
    for (Node* child : children)
        if (child->getParent() == this && child->isRunning()) child->onExit();
}

void ProtectedNode::cleanup() {
    Node::cleanup();
    Vector<Node*> children(_protectedChildren);
    // Unlike onEnter and onExit, cleanup reaches every protected child, whatever its parent.
    for (Node* child : children) child->cleanup();
}

} // namespace cocos2d
