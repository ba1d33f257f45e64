#pragma once
// A node that moves each child by its own ratio of the node's movement:
// a child sits at position * ratio + offset, kept up to date as the node
// moves.
#include "base/lv_core_forward.h"
#include <vector>
#include "2d/CCNode.h"

namespace cocos2d {

class ParallaxNode : public Node {
public:
    struct PointObject {
        Node* child;  // held as a child of the node
        Vec2 ratio;
        Vec2 offset;
    };
    using ParallaxArray = std::vector<PointObject>;

    static ParallaxNode* create();
    ParallaxNode() {}
    ~ParallaxNode() override;

    // Only the form with a ratio and an offset adds a child.
    using Node::addChild;
    virtual void addChild(Node* child, int z, const Vec2& parallaxRatio, const Vec2& positionOffset);
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const ParallaxArray& getParallaxArray() const { return _parallaxArray; }
    void setParallaxArray(const ParallaxArray& array) { (void)array; }

    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override { setPosition(Vec2(x, y)); }

protected:
    void updateChildren();
    ParallaxArray _parallaxArray;
};

} // namespace cocos2d
