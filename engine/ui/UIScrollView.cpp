// The scroll view (see UIScrollView.h). Relies on the layout for the view's
// own touches and children, and on the node's scheduler for the frames of a
// scroll.
#include "ui/UIScrollView.h"

#include <algorithm>
#include <cmath>


namespace cocos2d {
namespace ui {

namespace {
// Name of the single scheduled callback that drives every scroll, glide and bounce. Starting a new
// one while it runs only replaces the parameters it reads.
const char* const kAutoScrollKey = "ui.ScrollView.autoScroll";
const float kEdgeEpsilon = 0.001f;
const float kBounceTime = 0.3f;
const float kInertiaTime = 0.5f;
const float kInertiaMinSpeed = 60.0f;  // points per second
} // namespace

// The container exists from construction on: a script may construct a view
// without initialising it.
ScrollView::ScrollView() {
    // The zero anchor makes the container's position its bottom-left corner. That is why positions
    // run from minPosition() up to 0.
    _innerContainer = Layout::create();
    if (_innerContainer) {
        _innerContainer->retain();
        _innerContainer->setAnchorPoint(Vec2::ZERO);
        // The callback captures `this`. The destructor clears it before releasing, because the
        // container may outlive the view.
        _innerContainer->setChildLeftCallback([this](Node* child) { onContentLeft(child); });
        addProtectedChild(_innerContainer, 1, 1);
    }
}

// A script may keep the container after the view is gone.
ScrollView::~ScrollView() {
    if (_innerContainer) {
        _innerContainer->setChildLeftCallback(nullptr);
        _innerContainer->release();
    }
}

ScrollView* ScrollView::create() {
    auto* v = new (std::nothrow) ScrollView();
    if (v && v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

Ref* ScrollView::createInstance() { return create(); }

Widget* ScrollView::createCloneInstance() { return create(); }

bool ScrollView::init() {
    // Fails when the constructor could not create the container. Without it, every forwarding
    // method below does nothing.
    if (!Layout::init() || !_innerContainer) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    onSizeChanged();
    return true;
}

// --- geometry

Vec2 ScrollView::minPosition() const {
    if (!_innerContainer) return Vec2::ZERO;
    const Size& inner = _innerContainer->getContentSize();
    // The view's size minus the container's size, capped at 0. Example: a view 300 high and a
    // container 500 high give -200. At y = -200 the container's top meets the view's top; at y = 0
    // its bottom meets the view's bottom.
    return Vec2(std::min(0.f, _contentSize.width - inner.width), std::min(0.f, _contentSize.height - inner.height));
}

const Size& ScrollView::getInnerContainerSize() const {
    // A static empty size, so the returned reference stays valid even when there is no container.
    static const Size none;
    return _innerContainer ? _innerContainer->getContentSize() : none;
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!_innerContainer) return;
    // Growing to at least the view's size keeps both minPosition() components at or below 0.
    Size inner(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    // The container's top-left stays where it was.
    const Vec2& pos = _innerContainer->getPosition();
    float oldHeight = _innerContainer->getContentSize().height;
    _innerContainer->setContentSize(inner);
    // Moves the container down by its growth so its top stays put. Example: height 500 to 800 at y
    // = -200 gives -500, and the top stays at -500 + 800 = 300.
    Vec2 p(pos.x, pos.y + oldHeight - inner.height);
    Vec2 lo = minPosition();
    // Clamps into [minPosition, 0] on each axis. A shrink could otherwise leave the container past
    // an edge.
    p.x = std::max(lo.x, std::min(0.f, p.x));
    p.y = std::max(lo.y, std::min(0.f, p.y));
    _innerContainer->setPosition(p);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!_innerContainer) return;
    const Size& inner = _innerContainer->getContentSize();
    // A zero-sized container means it has not been sized yet. The first sizing shows its top
    // rather than its bottom.
    bool first = inner.width == 0 && inner.height == 0;
    setInnerContainerSize(inner);
    if (first) _innerContainer->setPosition(Vec2(0, minPosition().y));
}

void ScrollView::setDirection(Direction dir) { _direction = dir; }

// --- children live in the container

void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }
void ScrollView::addChild(Node* child, int localZOrder) {
    // Children go into the container so they move with it. Without a container they are dropped.
    if (_innerContainer) _innerContainer->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (_innerContainer) _innerContainer->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (_innerContainer) _innerContainer->addChild(child, localZOrder, name);
}
void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (_innerContainer) _innerContainer->removeAllChildrenWithCleanup(cleanup);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (_innerContainer) _innerContainer->removeChild(child, cleanup);
}
Vector<Node*>& ScrollView::getChildren() {
    // With no container, this falls back to the layout's own list so a reference can still be
    // returned.
    return _innerContainer ? _innerContainer->getChildren() : Layout::getChildren();
}
const Vector<Node*>& ScrollView::getChildren() const {
    // Holding a const pointer picks the container's const overload.
    const Layout* inner = _innerContainer;
    return inner ? inner->getChildren() : Layout::getChildren();
}
ssize_t ScrollView::getChildrenCount() const {
    return _innerContainer ? _innerContainer->getChildrenCount() : 0;
}
Node* ScrollView::getChildByTag(int tag) const {
    return _innerContainer ? _innerContainer->getChildByTag(tag) : nullptr;
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return _innerContainer ? _innerContainer->getChildByName(name) : nullptr;
}
void ScrollView::setLayoutType(Type type) {
    if (_innerContainer) _innerContainer->setLayoutType(type);
}
Layout::Type ScrollView::getLayoutType() const {
    return _innerContainer ? _innerContainer->getLayoutType() : Type::ABSOLUTE;
}
void ScrollView::doLayout() {
    if (_innerContainer) _innerContainer->doLayout();
}

// --- moving the container

void ScrollView::setInnerPosition(const Vec2& position) {
    if (_innerContainer) _innerContainer->setPosition(position);
}

void ScrollView::moveInner(const Vec2& delta, bool clamp) {
    if (!_innerContainer) return;
    Vec2 d = delta;
    // With no direction the container never moves, and no event is fired.
    if (_direction == Direction::NONE) return;
    if (_direction == Direction::VERTICAL) d.x = 0;
    if (_direction == Direction::HORIZONTAL) d.y = 0;
    Vec2 lo = minPosition();
    Vec2 p = _innerContainer->getPosition() + d;
    // Dragging with bounce on passes unclamped, so the container can overshoot until release.
    if (clamp || !_bounceEnabled) {
        p.x = std::max(lo.x, std::min(0.f, p.x));
        p.y = std::max(lo.y, std::min(0.f, p.y));
    }
    setInnerPosition(p);
    fireScrollEvent(EventType::SCROLLING);
    reportEdges(false);
}

void ScrollView::reportEdges(bool bouncing) {
    if (!_innerContainer) return;
    Vec2 lo = minPosition();
    const Vec2& p = _innerContainer->getPosition();
    bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    // The epsilon absorbs float error from eased positions that end a hair short of an edge.
    bool top = vertical && p.y <= lo.y + kEdgeEpsilon;
    bool bottom = vertical && p.y >= -kEdgeEpsilon;
    bool left = horizontal && p.x >= -kEdgeEpsilon;
    bool right = horizontal && p.x <= lo.x + kEdgeEpsilon;
    // Every edge reached now and not after the previous move (a listener may
    // move the container again: the flags are taken first).
    bool newTop = top && !_atTop, newBottom = bottom && !_atBottom;
    bool newLeft = left && !_atLeft, newRight = right && !_atRight;
    _atTop = top;
    _atBottom = bottom;
    _atLeft = left;
    _atRight = right;
    // During a bounce the edge flags are updated but no edge events fire. The bounce events were
    // already sent.
    if (bouncing) return;
    if (newTop) fireScrollEvent(EventType::SCROLL_TO_TOP);
    if (newBottom) fireScrollEvent(EventType::SCROLL_TO_BOTTOM);
    if (newLeft) fireScrollEvent(EventType::SCROLL_TO_LEFT);
    if (newRight) fireScrollEvent(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    if (!_innerContainer) return;
    Vec2 goal = target;
    const Vec2& now = _innerContainer->getPosition();
    if (_direction == Direction::NONE) return;
    if (_direction == Direction::VERTICAL) goal.x = now.x;
    if (_direction == Direction::HORIZONTAL) goal.y = now.y;
    // A zero or negative time jumps at once: any running scroll is stopped and the move is clamped
    // into range.
    if (time <= 0) {
        stopAutoScroll();
        moveInner(goal - now, true);
        return;
    }
    // The start is taken now, so each step interpolates from where the container was when the
    // scroll began.
    _autoStart = now;
    _autoTarget = goal;
    _autoTime = time;
    _autoElapsed = 0;
    _autoAttenuated = attenuated;
    _autoScrolling = true;
    if (!isScheduled(kAutoScrollKey)) {
        schedule(
            [this](float dt) {
                // A listener called during the step may release the view's last reference. Holding
                // one here keeps `this` alive until the step returns.
                retain();  // a listener may drop the last reference
                stepAutoScroll(dt);
                release();
            },
            kAutoScrollKey);
    }
}

void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
    _bouncing = false;
    if (isScheduled(kAutoScrollKey)) unschedule(kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    if (!_autoScrolling || !_innerContainer) {
        stopAutoScroll();
        return;
    }
    _autoElapsed += dt;
    // Progress t runs from 0 to 1. Example: 0.15 s into a 0.3 s scroll gives t = 0.5.
    float t = _autoTime > 0 ? std::min(1.f, _autoElapsed / _autoTime) : 1.f;
    // The attenuated curve is 1 - (1 - t)^3. At t = 0.5 it gives 0.875, so most of the way is
    // covered early and the end slows down.
    float f = _autoAttenuated ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    Vec2 p = _autoStart + (_autoTarget - _autoStart) * f;
    // Read before the reset below, so the final step of a bounce still counts as bouncing. Its
    // edge events are then suppressed and no second bounce starts.
    bool bouncing = _bouncing;
    if (t >= 1) {
        _autoScrolling = false;
        _bouncing = false;
        unschedule(kAutoScrollKey);
    }
    setInnerPosition(p);
    fireScrollEvent(EventType::SCROLLING);
    reportEdges(bouncing);
    // A glide or scroll that ended beyond an edge (only possible with bounce on) springs back from
    // there.
    if (t >= 1 && !bouncing && _bounceEnabled) startBounceBack();
}

void ScrollView::startBounceBack() {
    if (!_innerContainer) return;
    Vec2 lo = minPosition();
    const Vec2 p = _innerContainer->getPosition();
    Vec2 target(std::max(lo.x, std::min(0.f, p.x)), std::max(lo.y, std::min(0.f, p.y)));
    // Already within range: nothing to bounce.
    if (target.equals(p)) return;
    // The edge the container overshot is the one it bounces from.
    bool top = p.y < lo.y - kEdgeEpsilon, bottom = p.y > kEdgeEpsilon;
    bool left = p.x > kEdgeEpsilon, right = p.x < lo.x - kEdgeEpsilon;
    startAutoScroll(target, kBounceTime, true);
    // Set after starting so the scroll just begun is known as a bounce until it ends.
    _bouncing = true;
    if (top) fireScrollEvent(EventType::BOUNCE_TOP);
    if (bottom) fireScrollEvent(EventType::BOUNCE_BOTTOM);
    if (left) fireScrollEvent(EventType::BOUNCE_LEFT);
    if (right) fireScrollEvent(EventType::BOUNCE_RIGHT);
}

// --- the calls

// Each call lays the content out first: where it goes (an edge, a share of
// the way) is read from the content as it is now, items just added,
// removed or resized included, not as the last frame left it.
void ScrollView::scrollTowards(const std::function<Vec2()>& target, float time, bool attenuated) {
    // Runs before `target` is called, because the lambdas read minPosition() from the freshly
    // laid-out container size.
    updateContentLayout();
    startAutoScroll(target(), time, attenuated);
}

Vec2 ScrollView::innerPosition() const { return _innerContainer ? _innerContainer->getPosition() : Vec2::ZERO; }

void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollTowards([this] { return Vec2(innerPosition().x, 0); }, time, attenuated);
}
void ScrollView::scrollToTop(float time, bool attenuated) {
    // The top is at minPosition().y, where the container's top meets the view's top.
    scrollTowards([this] { return Vec2(innerPosition().x, minPosition().y); }, time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    scrollTowards([this] { return Vec2(0, innerPosition().y); }, time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    scrollTowards([this] { return Vec2(minPosition().x, innerPosition().y); }, time, attenuated);
}
void ScrollView::scrollToTopLeft(float time, bool attenuated) {
    scrollTowards([this] { return Vec2(0, minPosition().y); }, time, attenuated);
}
void ScrollView::scrollToTopRight(float time, bool attenuated) {
    scrollTowards([this] { return minPosition(); }, time, attenuated);
}
void ScrollView::scrollToBottomLeft(float time, bool attenuated) {
    // The bottom-left is the position 0, 0.
    scrollTowards([] { return Vec2::ZERO; }, time, attenuated);
}
void ScrollView::scrollToBottomRight(float time, bool attenuated) {
    scrollTowards([this] { return Vec2(minPosition().x, 0); }, time, attenuated);
}

namespace {
float percentOf(float percent) {
    // Negative values and NaN both give 0, since any comparison with NaN is false. Values above
    // 100 cap at 1.
    if (!(percent >= 0)) return 0;  // NaN too
    return std::min(percent, 100.f) / 100.f;
}
} // namespace

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    // Example with minPosition().y = -200: 0 % gives -200 (the top), 25 % gives -150, and 100 %
    // gives 0 (the bottom).
    scrollTowards([this, percent] { return Vec2(innerPosition().x, minPosition().y * (1 - percentOf(percent))); },
                  time, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    scrollTowards([this, percent] { return Vec2(minPosition().x * percentOf(percent), innerPosition().y); }, time,
                  attenuated);
}
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    // Has no effect unless the view scrolls both ways.
    if (_direction != Direction::BOTH) return;
    scrollTowards(
        [this, percent] {
            Vec2 lo = minPosition();
            return Vec2(lo.x * percentOf(percent.x), lo.y * (1 - percentOf(percent.y)));
        },
        time, attenuated);
}

// Each jump is a scroll of time 0, so it lays out, stops any scroll and clamps like the scroll
// calls.
void ScrollView::jumpToBottom() { scrollToBottom(0, false); }
void ScrollView::jumpToTop() { scrollToTop(0, false); }
void ScrollView::jumpToLeft() { scrollToLeft(0, false); }
void ScrollView::jumpToRight() { scrollToRight(0, false); }
void ScrollView::jumpToTopLeft() { scrollToTopLeft(0, false); }
void ScrollView::jumpToTopRight() { scrollToTopRight(0, false); }
void ScrollView::jumpToBottomLeft() { scrollToBottomLeft(0, false); }
void ScrollView::jumpToBottomRight() { scrollToBottomRight(0, false); }
void ScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }
void ScrollView::jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) { scrollToPercentBothDirection(percent, 0, false); }

// --- touches

void ScrollView::handlePress(const Vec2& location) {
    // A press stops any scroll, glide or bounce, so the finger takes over at the current position.
    stopAutoScroll();
    _dragging = true;
    // Touches are kept in the view's space, so deltas are independent of where the container is.
    _lastTouch = convertToNodeSpace(location);
    _velocity = Vec2::ZERO;
}

void ScrollView::handleMove(const Vec2& location) {
    if (!_dragging || !_innerContainer) return;
    Vec2 here = convertToNodeSpace(location);
    Vec2 delta = here - _lastTouch;
    _lastTouch = here;
    // A repeated location gives no move, no event and no velocity change.
    if (delta.x == 0 && delta.y == 0) return;
    // Beyond an edge the container follows the finger at half speed.
    Vec2 lo = minPosition();
    const Vec2& p = _innerContainer->getPosition();
    // Example: past the top edge, a 20-point drag moves the container 10 points.
    if (p.y < lo.y || p.y > 0) delta.y *= 0.5f;
    if (p.x < lo.x || p.x > 0) delta.x *= 0.5f;
    // One move a frame: the speed is the move times the frame rate, smoothed.
    _velocity = _velocity * 0.5f + delta * (60.f * 0.5f);
    moveInner(delta, false);
}

void ScrollView::handleRelease(const Vec2& location) {
    if (!_dragging) return;
    // The release location is applied as a last move before the gesture ends.
    handleMove(location);
    _dragging = false;
    if (!_innerContainer) return;
    Vec2 lo = minPosition();
    const Vec2 p = _innerContainer->getPosition();
    bool outside = p.x > 0 || p.y > 0 || p.x < lo.x || p.y < lo.y;
    // A release beyond an edge springs back, and no inertia glide starts.
    if (outside) {
        startBounceBack();
        return;
    }
    // Slow releases below 60 points per second just stop.
    if (_inertiaScrollEnabled && _velocity.length() > kInertiaMinSpeed) {
        // The attenuated curve starts at 3 times its average speed. A distance of velocity × time
        // / 3 therefore starts the glide at the release speed. Example: 600 points per second
        // glides 100 points over 0.5 s.
        Vec2 glide = p + _velocity * (kInertiaTime / 3);
        if (!_bounceEnabled) {
            // Without bounce, the glide ends inside the range.
            glide.x = std::max(lo.x, std::min(0.f, glide.x));
            glide.y = std::max(lo.y, std::min(0.f, glide.y));
        }
        startAutoScroll(glide, kInertiaTime, true);
    }
}

// --- listeners

void ScrollView::addEventListenerScrollView(Ref* target, SEL_ScrollViewEvent selector) {
    // The older target-and-selector form, used with the ScrollviewEventType values.
    _scrollEvents.setTarget(target, selector);
}

void ScrollView::addEventListener(const ccScrollViewCallback& callback) { _scrollEvents.setCallback(callback); }

// Passes the event as an int for the older form (the two enums list the same events in the same
// order) and as the typed value for the callback.
void ScrollView::fireScrollEvent(EventType type) { _scrollEvents.fire(this, int(type), type, _ccEventCallback); }

// --- cloning

void ScrollView::copySpecialProperties(Widget* model) {
    Layout::copySpecialProperties(model);
    // Only another scroll view has scroll settings to copy. Other widgets get just the layout's
    // properties.
    auto* other = dynamic_cast<ScrollView*>(model);
    if (!other) return;
    // The size goes through the setter, so it is still raised to this view's size.
    setInnerContainerSize(other->getInnerContainerSize());
    setDirection(other->_direction);
    setBounceEnabled(other->_bounceEnabled);
    setInertiaScrollEnabled(other->_inertiaScrollEnabled);
}

// Only the layout's copy runs, which works on the children list that getChildren() takes from the
// container.
void ScrollView::copyClonedWidgetChildren(Widget* model) { Layout::copyClonedWidgetChildren(model); }

} // namespace ui
} // namespace cocos2d
