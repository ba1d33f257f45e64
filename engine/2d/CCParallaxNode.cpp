// Parallax children: each moves in the world by its own ratio of the node's
// movement, so a child is placed against the node's move (a ratio of 0 keeps
// it still in the world, 1 carries it along with the node).
#include "2d/CCParallaxNode.h"
#include "base/lv_core_shells.h"

#include <new>

namespace cocos2d {

ParallaxNode* ParallaxNode::create() {
    auto* ret = new (std::nothrow) ParallaxNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

ParallaxNode::~ParallaxNode() {
}

void ParallaxNode::addChild(Node* child, int z, const Vec2& parallaxRatio, const Vec2& positionOffset) {
    if (!canAdopt(child)) return;
    _parallaxArray.push_back(PointObject{child, parallaxRatio, positionOffset});
    Node::addChild(child, z, child->getTag());
    updateChildren();
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    for (auto it = _parallaxArray.begin(); it != _parallaxArray.end(); ++it) {
        if (it->child == child) {
            _parallaxArray.erase(it);
            break;
        }
    }
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    _parallaxArray.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParallaxNode::setPosition(const Vec2& position) {
    Node::setPosition(position);
    updateChildren();
}

void ParallaxNode::updateChildren() {
    const Vec2& pos = getPosition();
    for (const PointObject& point : _parallaxArray) {
        // Only children still held: one that left some other way may be
        // gone, so it is looked up before it is touched.
        if (!getChildren().contains(point.child)) continue;
        point.child->setPosition(Vec2(pos.x * (point.ratio.x - 1) + point.offset.x,
                                      pos.y * (point.ratio.y - 1) + point.offset.y));
    }
}

} // namespace cocos2d
