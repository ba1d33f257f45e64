#pragma once
// The UI library's widget: a protected node that takes touches from the
// event dispatcher (hit-tested against its transformed bounds), tracks its
// enabled, bright, highlighted and focus states, sizes and places itself
// absolutely or by percents of its parent, carries a layout parameter for
// its container and reports touches, clicks and studio events to listeners.
// Relies on the node, the event dispatcher and the touch of the core engine.
#include <functional>
#include <string>

#include "2d/CCProtectedNode.h"
#include "base/CCRef.h"
#include "math/CCGeometry.h"

namespace cocos2d {

class Touch;
class Event;
class EventListenerTouchOneByOne;

namespace ui {

class LayoutParameter;
class LayoutComponent;

// The older listener form: a target and a member of it, called with the
// sender and the event's integer value.
enum class TouchEventType { TOUCH_EVENT_BEGAN, TOUCH_EVENT_MOVED, TOUCH_EVENT_ENDED, TOUCH_EVENT_CANCELED };
typedef void (Ref::*SEL_TouchEvent)(Ref*, int);

class Widget : public ProtectedNode {
public:
    enum class FocusDirection { LEFT, RIGHT, UP, DOWN };
    enum class PositionType { ABSOLUTE, PERCENT };
    enum class SizeType { ABSOLUTE, PERCENT };
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };

    typedef std::function<void(Ref*, Widget::TouchEventType)> ccWidgetTouchCallback;
    typedef std::function<void(Ref*)> ccWidgetClickCallback;
    typedef std::function<void(Ref*, int)> ccWidgetEventCallback;

    Widget();
    ~Widget() override;
    static Widget* create();
    virtual bool init();

    // --- states
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    void setHighlighted(bool highlight);
    bool isHighlighted() const { return _highlight; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    // --- focus (one focused widget at a time)
    bool isFocused() const { return _focused; }
    void setFocused(bool focus);
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enable) { _focusEnabled = enable; }
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    void requestFocus();
    Widget* getCurrentFocusedWidget() const;
    void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);
    void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus);
    static void enableDpadNavigation(bool enable);
    static bool isDpadNavigationEnabled();

    // --- size and position
    void setContentSize(const Size& contentSize) override;
    virtual void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() const { return _sizePercent; }
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return _sizeType; }
    const Size& getCustomSize() const { return _customSize; }
    virtual const Size& getLayoutSize() { return _contentSize; }
    void setPosition(const Vec2& pos) override;
    using Node::setPosition;
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return _positionPercent; }
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }
    void updateSizeAndPosition();
    void updateSizeAndPosition(const Size& parentSize);
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setUnifySizeEnabled(bool enable) { _unifySize = enable; }
    bool isUnifySizeEnabled() const { return _unifySize; }
    void setLayoutComponentEnabled(bool enable) { _usingLayoutComponent = enable; }
    bool isLayoutComponentEnabled() const { return _usingLayoutComponent; }
    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;
    Vec2 getWorldPosition() const;
    virtual Node* getVirtualRenderer();
    virtual Size getVirtualRendererSize() const;

    // --- the place a container's layout gives the widget
    // Puts the widget in `slot`, the place its parent's layout (linear,
    // relative, a list's line, a page view) works out for it now, plus what
    // its running actions have moved it by so far (Action::addMovedSoFar):
    // a hop or a slide in progress goes on from there and lands in the new
    // slot. A place a script gave it, and what a finished or stopped action
    // left, give way to the slot. While a running action has taken it to a
    // place of its own (a MoveTo, say), the layout leaves it where it is.
    void placeInSlot(const Vec2& slot);
    // Where the layout has the widget now and leaves it: its slot is where
    // it stands less what its running actions have moved it by.
    void stayInSlot();
    // Where the layout has the widget: its last slot, or before it has one,
    // where it stands less what its running actions have moved it by.
    Vec2 getLayoutPlace() const;
    // The widget has no slot (Layout calls this when it goes absolute).
    void forgetLayoutSlot() { _placed = false; }
    // A widget given another parent forgets its slot.
    void setParent(Node* parent) override;

    // --- touches
    virtual bool hitTest(const Vec2& pt);
    bool isClippingParentContainsPoint(const Vec2& pt);
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    // --- listeners (each slot replaced by the next call; a target is
    // retained while it is registered)
    void addTouchEventListener(Ref* target, SEL_TouchEvent selector);
    void addTouchEventListener(const ccWidgetTouchCallback& callback);
    void addClickEventListener(const ccWidgetClickCallback& callback);
    virtual void addCCSEventListener(const ccWidgetEventCallback& callback);

    // --- layout parameter (retained)
    void setLayoutParameter(LayoutParameter* parameter);
    virtual LayoutParameter* getLayoutParameter() const { return _layoutParameter; }

    // --- studio data
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }

    // A copy of this widget of the same class, with its properties and
    // cloned widget children.
    Widget* clone();

    void onEnter() override;
    void onExit() override;

protected:
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model) {}
    virtual void copyClonedWidgetChildren(Widget* model);
    void copyProperties(Widget* model);

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void onSizeChanged();
    virtual void adaptRenderers() {}
    virtual void releaseUpEvent();
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void cancelUpEvent();
    void fireTouchEvent(TouchEventType type);
    Widget* getWidgetParent() const;
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;
    // A renderer the widget makes and keeps a pointer to is held here as
    // well as by the protected child list: a script may take it off the
    // widget (getVirtualRenderer().removeFromParent()), and the widget
    // still writes to it afterwards.
    void keepRenderer(Node* renderer) {
        if (renderer) _renderers.pushBack(renderer);
    }
    void dropRenderer(Node* renderer) { _renderers.eraseObject(renderer); }
    Vector<Node*> _renderers;

    bool _enabled{true};
    bool _bright{true};
    bool _touchEnabled{false};
    bool _highlight{false};
    bool _swallowTouches{true};
    bool _propagateTouchEvents{true};
    bool _flippedX{false};
    bool _flippedY{false};
    bool _focused{false};
    bool _focusEnabled{true};
    bool _ignoreSize{false};
    bool _unifySize{false};
    bool _usingLayoutComponent{false};
    // `_layoutSlot` is the slot its parent's layout last gave the widget.
    bool _placed{false};
    Vec2 _layoutSlot;
    // Where the widget stands less what its running actions have moved it
    // by; false (and where it stands) while an action has it at a place of
    // its own.
    bool placeWithoutActions(Vec2& place) const;
    BrightStyle _brightStyle{BrightStyle::NONE};
    SizeType _sizeType{SizeType::ABSOLUTE};
    PositionType _positionType{PositionType::ABSOLUTE};
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    Size _customSize;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    int _actionTag{0};
    std::string _callbackName;
    std::string _callbackType;
    LayoutParameter* _layoutParameter{nullptr};
    EventListenerTouchOneByOne* _touchListener{nullptr};

    Ref* _touchEventListener{nullptr};
    SEL_TouchEvent _touchEventSelector{nullptr};
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventListener;
    ccWidgetEventCallback _ccEventCallback;

    static Widget* _focusedWidget;
    static bool _dpadNavigation;
    // Registers, once, the restart's reset of the two above.
    static void forgetFocusAtRestart();
};

} // namespace ui
} // namespace cocos2d
