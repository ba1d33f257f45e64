// The layout component: binding to a node and applying its size and
// position rules against the owner's parent.
#include "ui/UILayoutComponent.h"

#include <new>

#include "2d/CCNode.h"

namespace cocos2d {
namespace ui {

// Registering under componentName() is what lets bindLayoutComponent find this component on a node
// later.
LayoutComponent::LayoutComponent() {
    _name = componentName();
}

// If init fails, the object is deleted and null is returned. On success it is autoreleased, so the
// node it is added to must retain it.
LayoutComponent* LayoutComponent::create() {
    LayoutComponent* c = new (std::nothrow) LayoutComponent();
    if (c && c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

// If the node refuses the component, null is returned and the new component is left to the
// autorelease pool.
LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (!node) return nullptr;
    if (auto* existing = dynamic_cast<LayoutComponent*>(node->getComponent(componentName()))) return existing;
    LayoutComponent* c = create();
    if (!c || !node->addComponent(c)) return nullptr;
    return c;
}

void LayoutComponent::setPercentContentSize(const Vec2& percent) {
    _percentWidth = percent.x;
    _percentHeight = percent.y;
}

// Size is settled before position because the edge formulas use the new size.
void LayoutComponent::refreshLayout() {
    Node* owner = getOwner();
    if (!_active || !owner || !owner->getParent()) return;
    const Size parentSize = owner->getParent()->getContentSize();
    Size size = owner->getContentSize();
    // With a parent 200 wide and a percent width of 0.5, the width becomes 100.
    if (_usingPercentContentSize || _percentWidthEnabled) size.width = parentSize.width * _percentWidth;
    if (_usingPercentContentSize || _percentHeightEnabled) size.height = parentSize.height * _percentHeight;
    if (_stretchWidthEnabled) size.width = parentSize.width - _leftMargin - _rightMargin;
    if (_stretchHeightEnabled) size.height = parentSize.height - _topMargin - _bottomMargin;
    if (!_percentOnly) {
        if (!_usingPercentContentSize && !_percentWidthEnabled && !_stretchWidthEnabled && _size.width > 0)
            size.width = _size.width;
        if (!_usingPercentContentSize && !_percentHeightEnabled && !_stretchHeightEnabled && _size.height > 0)
            size.height = _size.height;
    }
    owner->setContentSize(size);

    const Vec2 ap = owner->getAnchorPoint();
    Vec2 pos = owner->getPosition();
    // Percent positions come first, so any edge other than None overrides them on its axis.
    if (_positionPercentXEnabled) pos.x = parentSize.width * _positionPercentX;
    if (_positionPercentYEnabled) pos.y = parentSize.height * _positionPercentY;
    switch (_horizontalEdge) {
    // The node's left side lands on the margin: with margin 10, anchor 0.5 and width 100, x is 60,
    // so the node spans 10 to 110.
    case HorizontalEdge::Left: pos.x = _leftMargin + ap.x * size.width; break;
    // With a parent 200 wide, margin 10, anchor 0.5 and width 100, x is 140, so the right side
    // sits at 190.
    case HorizontalEdge::Right: pos.x = parentSize.width - _rightMargin - (1 - ap.x) * size.width; break;
    // With a parent 200 wide and width 100, anchor 0.5 gives 100 and anchor 0 gives 50, which
    // centres the node either way.
    case HorizontalEdge::Center: pos.x = parentSize.width / 2 - size.width * (0.5f - ap.x); break;
    default: break;
    }
    switch (_verticalEdge) {
    case VerticalEdge::Bottom: pos.y = _bottomMargin + ap.y * size.height; break;
    case VerticalEdge::Top: pos.y = parentSize.height - _topMargin - (1 - ap.y) * size.height; break;
    case VerticalEdge::Center: pos.y = parentSize.height / 2 - size.height * (0.5f - ap.y); break;
    default: break;
    }
    owner->setPosition(pos);
    // Recording the result lets getPosition report the last position applied.
    _position = pos;
}

} // namespace ui
} // namespace cocos2d
