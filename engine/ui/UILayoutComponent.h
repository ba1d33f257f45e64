/*
 * Declares a component that sizes and places its owner node inside the owner's parent. The setters
 * only store rules, and nothing moves until refreshLayout runs. refreshLayout reads the parent's
 * content size, picks a size from the percent, stretch or fixed-size rules, and then picks a
 * position from the percent and edge rules with the margins. The component is found on a node by
 * the name componentName() returns, so bindLayoutComponent can hand back an existing one instead
 * of adding a second.
 */
#pragma once
// A component that sizes and places its owner node inside the owner's
// parent: by edges and margins, by percents of the parent, or stretched.
#include "2d/CCComponent.h"
#include "math/CCGeometry.h"

namespace cocos2d {

class Node;

namespace ui {

class LayoutComponent : public Component {
public:
    enum class HorizontalEdge { None, Left, Right, Center };
    enum class VerticalEdge { None, Bottom, Top, Center };

    LayoutComponent();
    static LayoutComponent* create();
    // The node's layout component, made and added when it has none.
    static LayoutComponent* bindLayoutComponent(Node* node);
    // The constructor names the component with this, and bindLayoutComponent looks it up by the
    // same name. If the two ever differ, each bind adds another component.
    static const char* componentName() { return "__ui_layout"; }

    // When on, both axes take their percent sizes whatever the per-axis percent flags say.
    void setUsingPercentContentSize(bool enable) { _usingPercentContentSize = enable; }
    bool getUsingPercentContentSize() const { return _usingPercentContentSize; }
    Vec2 getPercentContentSize() const { return Vec2(_percentWidth, _percentHeight); }
    // Percents are fractions of the parent's content size, so 0.5 means half and 50 means fifty
    // times.
    void setPercentContentSize(const Vec2& percent);

    // Only stored here. refreshLayout uses the owner's own anchor point, not this value.
    const Vec2& getAnchorPosition() const { return _anchor; }
    void setAnchorPosition(const Vec2& point) { _anchor = point; }
    const Vec2& getPosition() const { return _position; }
    // refreshLayout never reads this value and overwrites it with the position it computes.
    void setPosition(const Vec2& position) { _position = position; }
    bool isPositionPercentXEnabled() const { return _positionPercentXEnabled; }
    void setPositionPercentXEnabled(bool e) { _positionPercentXEnabled = e; }
    float getPositionPercentX() const { return _positionPercentX; }
    void setPositionPercentX(float v) { _positionPercentX = v; }
    bool isPositionPercentYEnabled() const { return _positionPercentYEnabled; }
    void setPositionPercentYEnabled(bool e) { _positionPercentYEnabled = e; }
    float getPositionPercentY() const { return _positionPercentY; }
    void setPositionPercentY(float v) { _positionPercentY = v; }
    HorizontalEdge getHorizontalEdge() const { return _horizontalEdge; }
    // With None, x keeps the percent position if that is enabled, or else the owner's current x.
    // Left, Right and Center override a percent x.
    void setHorizontalEdge(HorizontalEdge e) { _horizontalEdge = e; }
    VerticalEdge getVerticalEdge() const { return _verticalEdge; }
    void setVerticalEdge(VerticalEdge e) { _verticalEdge = e; }
    float getLeftMargin() const { return _leftMargin; }
    void setLeftMargin(float m) { _leftMargin = m; }
    float getRightMargin() const { return _rightMargin; }
    // Margins are in the parent's content-size units. Edges use them as insets, and stretch
    // subtracts both margins of an axis from the parent's size.
    void setRightMargin(float m) { _rightMargin = m; }
    float getTopMargin() const { return _topMargin; }
    void setTopMargin(float m) { _topMargin = m; }
    float getBottomMargin() const { return _bottomMargin; }
    void setBottomMargin(float m) { _bottomMargin = m; }
    const Size& getSize() const { return _size; }
    // A positive width or height here is used only on an axis with no percent or stretch rule, and
    // only while percent-only is off.
    void setSize(const Size& size) { _size = size; }
    bool isPercentWidthEnabled() const { return _percentWidthEnabled; }
    void setPercentWidthEnabled(bool e) { _percentWidthEnabled = e; }
    float getSizeWidth() const { return _size.width; }
    void setSizeWidth(float w) { _size.width = w; }
    float getPercentWidth() const { return _percentWidth; }
    void setPercentWidth(float p) { _percentWidth = p; }
    bool isPercentHeightEnabled() const { return _percentHeightEnabled; }
    void setPercentHeightEnabled(bool e) { _percentHeightEnabled = e; }
    float getSizeHeight() const { return _size.height; }
    void setSizeHeight(float h) { _size.height = h; }
    float getPercentHeight() const { return _percentHeight; }
    void setPercentHeight(float p) { _percentHeight = p; }
    bool isStretchWidthEnabled() const { return _stretchWidthEnabled; }
    void setStretchWidthEnabled(bool e) { _stretchWidthEnabled = e; }
    bool isStretchHeightEnabled() const { return _stretchHeightEnabled; }
    // Stretch is applied after percent, so on the same axis it wins: with a parent 200 wide and
    // margins 10 and 20, the width is 170.
    void setStretchHeightEnabled(bool e) { _stretchHeightEnabled = e; }
    // When on, the fixed _size fallback is skipped and the owner keeps its current size on axes
    // with no rule.
    void setPercentOnlyEnabled(bool e) { _percentOnly = e; }
    // While inactive, refreshLayout returns at once and changes nothing.
    void setActiveEnabled(bool e) { _active = e; }
    // Applies the rules to the owner (nothing without an owner or a parent,
    // or while not active).
    void refreshLayout();

private:
    HorizontalEdge _horizontalEdge{HorizontalEdge::None};
    VerticalEdge _verticalEdge{VerticalEdge::None};
    float _leftMargin{0}, _rightMargin{0}, _bottomMargin{0}, _topMargin{0};
    bool _usingPositionPercentX{false};
    Vec2 _anchor;
    Vec2 _position;
    bool _positionPercentXEnabled{false}, _positionPercentYEnabled{false};
    float _positionPercentX{0}, _positionPercentY{0};
    bool _usingPercentContentSize{false};
    bool _percentWidthEnabled{false}, _percentHeightEnabled{false};
    float _percentWidth{0}, _percentHeight{0};
    Size _size;
    bool _stretchWidthEnabled{false}, _stretchHeightEnabled{false};
    bool _percentOnly{false};
    bool _active{true};
};

} // namespace ui
} // namespace cocos2d
