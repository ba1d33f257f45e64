/*
 * Describes how a widget asks its container to place it. A base parameter holds a margin; a linear
 * kind adds a gravity, and a relative kind adds an alignment and two names. Each constructor
 * records its kind in _layoutParameterType, so getLayoutType reports the kind without a cast.
 * Copies go through clone, which asks the virtual createCloneInstance for a new object of the same
 * kind and then the virtual copyProperties to fill it. Each subclass copies the base margin before
 * its own fields. The objects are reference counted through Ref, and create hands them out
 * autoreleased.
 */
#pragma once
// Layout parameters: what a widget tells its container about its placement
// (margins; a gravity in linear layouts; an alignment, its own name and the
// name of the widget it is placed against in relative layouts).
#include <string>

#include "base/CCRef.h"

namespace cocos2d {
namespace ui {

// Four plain floats, all zero by default. equals compares each side with exact ==, with no
// tolerance.
class Margin {
public:
    float left{0}, top{0}, right{0}, bottom{0};
    Margin() {}
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    bool equals(const Margin& m) const { return left == m.left && top == m.top && right == m.right && bottom == m.bottom; }
};

class LayoutParameter : public Ref {
public:
    // NONE marks the base kind; the subclass constructors overwrite it.
    enum class Type { NONE = 0, LINEAR, RELATIVE };

    LayoutParameter() {}
    static LayoutParameter* create();
    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }
    Type getLayoutType() const { return _layoutParameterType; }
    // A new parameter of the same kind with the same properties.
    LayoutParameter* clone();
    // An override must return a new object of its own kind. Without one, a subclass would clone
    // into a plain LayoutParameter and keep only the margin.
    virtual LayoutParameter* createCloneInstance();
    // The model may be null or of another kind. Overrides call the base first, then copy their own
    // fields only when the model casts to their type.
    virtual void copyProperties(LayoutParameter* model);

protected:
    Margin _margin;
    // Only the constructors set this; there is no setter.
    Type _layoutParameterType{Type::NONE};
};

class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

    LinearLayoutParameter() { _layoutParameterType = Type::LINEAR; }
    static LinearLayoutParameter* create();
    void setGravity(LinearGravity gravity) { _linearGravity = gravity; }
    LinearGravity getGravity() const { return _linearGravity; }
    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

protected:
    LinearGravity _linearGravity{LinearGravity::NONE};
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    enum class RelativeAlign {
        NONE,
        PARENT_TOP_LEFT,
        PARENT_TOP_CENTER_HORIZONTAL,
        PARENT_TOP_RIGHT,
        PARENT_LEFT_CENTER_VERTICAL,
        CENTER_IN_PARENT,
        PARENT_RIGHT_CENTER_VERTICAL,
        PARENT_LEFT_BOTTOM,
        PARENT_BOTTOM_CENTER_HORIZONTAL,
        PARENT_RIGHT_BOTTOM,
        LOCATION_ABOVE_LEFTALIGN,
        LOCATION_ABOVE_CENTER,
        LOCATION_ABOVE_RIGHTALIGN,
        LOCATION_LEFT_OF_TOPALIGN,
        LOCATION_LEFT_OF_CENTER,
        LOCATION_LEFT_OF_BOTTOMALIGN,
        LOCATION_RIGHT_OF_TOPALIGN,
        LOCATION_RIGHT_OF_CENTER,
        LOCATION_RIGHT_OF_BOTTOMALIGN,
        LOCATION_BELOW_LEFTALIGN,
        LOCATION_BELOW_CENTER,
        LOCATION_BELOW_RIGHTALIGN
    };

    RelativeLayoutParameter() { _layoutParameterType = Type::RELATIVE; }
    static RelativeLayoutParameter* create();
    void setAlign(RelativeAlign align) { _relativeAlign = align; }
    RelativeAlign getAlign() const { return _relativeAlign; }
    void setRelativeToWidgetName(const std::string& name) { _relativeWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return _relativeWidgetName; }
    void setRelativeName(const std::string& name) { _relativeLayoutName = name; }
    const std::string& getRelativeName() const { return _relativeLayoutName; }
    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

protected:
    RelativeAlign _relativeAlign{RelativeAlign::NONE};
    std::string _relativeWidgetName;
    std::string _relativeLayoutName;
};

} // namespace ui
} // namespace cocos2d
