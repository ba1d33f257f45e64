#pragma once
// A scroll view: a layout that shows part of an inner container, which its
// children live in. The container moves in the view's direction by drags
// (with inertia after a quick release, and an overshoot that bounces back
// when bounce is on) and by the jump and scroll calls; scrolls advance frame
// by frame on the node's scheduler. Moves are reported as scroll events:
// scrolling on every move, the edge reached, the bounce from an edge.
#include <functional>

#include "ui/UIEventSlot.h"
#include "ui/UIDragLayout.h"

namespace cocos2d {
namespace ui {

// The older listener form's event values.
enum class ScrollviewEventType {
    SCROLLVIEW_EVENT_SCROLL_TO_TOP,
    SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM,
    SCROLLVIEW_EVENT_SCROLL_TO_LEFT,
    SCROLLVIEW_EVENT_SCROLL_TO_RIGHT,
    SCROLLVIEW_EVENT_SCROLLING,
    SCROLLVIEW_EVENT_BOUNCE_TOP,
    SCROLLVIEW_EVENT_BOUNCE_BOTTOM,
    SCROLLVIEW_EVENT_BOUNCE_LEFT,
    SCROLLVIEW_EVENT_BOUNCE_RIGHT
};
typedef void (Ref::*SEL_ScrollViewEvent)(Ref*, int);

class ScrollView : public DragLayout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT
    };
    typedef std::function<void(Ref*, EventType)> ccScrollViewCallback;

    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();
    static Ref* createInstance();
    bool init() override;

    virtual void setDirection(Direction dir);
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _innerContainer; }
    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;

    // Scrolls over `time` seconds (slowing down at the end when attenuated).
    void scrollToBottom(float time, bool attenuated);
    void scrollToTop(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToTopLeft(float time, bool attenuated);
    void scrollToTopRight(float time, bool attenuated);
    void scrollToBottomLeft(float time, bool attenuated);
    void scrollToBottomRight(float time, bool attenuated);
    // 0 is the top (the left), 100 the bottom (the right).
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    // Whether a scroll, an inertia glide or a bounce is under way.
    bool isAutoScrolling() const { return _autoScrolling; }

    void addEventListenerScrollView(Ref* target, SEL_ScrollViewEvent selector);
    virtual void addEventListener(const ccScrollViewCallback& callback);

    // Children live in the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    ssize_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    void doLayout() override;


protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void onSizeChanged() override;
    // A child left the container, however it was removed (null: all left).
    virtual void onContentLeft(Node* /*child*/) {}

    // The container's lowest position on each axis (its highest is 0).
    Vec2 minPosition() const;
    Vec2 innerPosition() const;
    // Brings the container's size and its children's places up to date
    // before a jump or a scroll reads them (a list places its items).
    virtual void updateContentLayout() {}
    // Lays the content out, then scrolls to the place `target` reads.
    void scrollTowards(const std::function<Vec2()>& target, float time, bool attenuated);
    // Moves the container by `delta` along the view's direction; without
    // bounce (or when `clamp`) it stays within its range. Reports the move.
    void moveInner(const Vec2& delta, bool clamp);
    void setInnerPosition(const Vec2& position);
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void startBounceBack();
    void stepAutoScroll(float dt);
    void stopAutoScroll();
    void handlePress(const Vec2& location) override;
    void handleMove(const Vec2& location) override;
    void handleRelease(const Vec2& location) override;
    virtual void fireScrollEvent(EventType type);
    // The move ended at an edge it had not reached: the edge events.
    void reportEdges(bool bouncing);

    Layout* _innerContainer{nullptr};
    Direction _direction{Direction::VERTICAL};
    bool _bounceEnabled{false};
    bool _inertiaScrollEnabled{true};

    // The press and drag in progress.
    bool _dragging{false};
    Vec2 _lastTouch;
    Vec2 _velocity;     // points per second, smoothed
    float _sinceMove{0};
    bool _childFocusCancelled{false};

    // The scroll in progress.
    bool _autoScrolling{false};
    bool _bouncing{false};
    Vec2 _autoStart;
    Vec2 _autoTarget;
    float _autoTime{0};
    float _autoElapsed{0};
    bool _autoAttenuated{false};

    // Edges the container was at after the previous move.
    bool _atTop{false}, _atBottom{false}, _atLeft{false}, _atRight{false};

    EventSlot<EventType> _scrollEvents;
};

} // namespace ui
} // namespace cocos2d
