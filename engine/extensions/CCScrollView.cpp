// The scroll view: offsets clamped between the container's extremes when
// not bounceable, tweens stepped once per frame by update, touches taken
// inside the view rectangle only while the view and its parents are shown,
// and its drawing cut to the view rectangle by a scissor box pushed before
// its children's commands and popped after them (nested in the clips around
// it, in whatever target is drawn: the window or a render texture).
#include "extensions/CCScrollView.h"

#include <algorithm>

#include "base/CCDirector.h"
#include "base/ccMacros.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCScheduler.h"
#include "base/CCRefHold.h"
#include "base/CCTouch.h"
#include "2d/CCActionManager.h"
#include "renderer/CCClipRect.h"
#include "renderer/CCRenderer.h"

namespace cocos2d {
namespace extension {

ScrollView* ScrollView::create() {
    auto* v = new (std::nothrow) ScrollView();
    if (v && v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

ScrollView* ScrollView::create(Size size, Node* container) {
    auto* v = new (std::nothrow) ScrollView();
    if (v && v->initWithViewSize(size, container)) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

ScrollView::ScrollView() = default;

// Removes the listener from the dispatcher before dropping the view's own reference, so no touch
// reaches a destroyed view.
ScrollView::~ScrollView() {
    if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
    }
    CC_SAFE_RELEASE(_delegateRef);
    CC_SAFE_RELEASE(_container);
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(Size size, Node* container) {
    if (!Layer::init()) return false;
    // Without a container a new empty layer is used, so _container is non-null after a successful
    // init.
    setContainer(container ? container : Layer::create());
    setViewSize(size);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDelegate(ScrollViewDelegate* pDelegate) {
    Ref* ref = dynamic_cast<Ref*>(pDelegate);
    // The view does not retain itself. Doing so would keep it alive through its own reference.
    if (ref == this) ref = nullptr;  // a table view is its own scroll delegate
    // The new delegate is retained before the old one is released, so setting the same delegate
    // again does not free it in between. A delegate that is not a Ref is only pointed to.
    CC_SAFE_RETAIN(ref);
    CC_SAFE_RELEASE(_delegateRef);
    _delegateRef = ref;
    _delegate = pDelegate;
}

void ScrollView::notifyScroll() { tell(false); }

void ScrollView::tell(bool zoom) {
    // Both the delegate pointer and its Ref are taken before the call, and the Ref is held until
    // the call returns.
    ScrollViewDelegate* d = _delegate;
    if (!d) return;
    // The delegate may replace itself (and the view drop it) during the call.
    Ref* keep = _delegateRef;
    CC_SAFE_RETAIN(keep);
    if (zoom)
        d->scrollViewDidZoom(this);
    else
        d->scrollViewDidScroll(this);
    CC_SAFE_RELEASE(keep);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    if (!_container) return;
    // Only a view that cannot bounce clamps here. For example, a view 200 wide over content 300
    // wide at scale 1 gives x in [-100, 0], so -150 becomes -100.
    if (!_bounceable) {
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        offset.x = std::max(lo.x, std::min(hi.x, offset.x));
        offset.y = std::max(lo.y, std::min(hi.y, offset.y));
    }
    // An immediate move ends any offset tween, so update does not pull the container back.
    _offsetTween = false;
    _container->setPosition(offset);
    notifyScroll();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float dt) {
    if (!_container) return;
    // A zero, negative or NaN duration moves the container at once.
    if (!(dt > 0)) {
        setContentOffset(offset, false);
        return;
    }
    _offsetTween = true;
    _tweenFrom = _container->getPosition();
    _tweenTo = offset;
    _tweenElapsed = 0;
    _tweenDuration = dt;
    // Tweens are advanced by update. Starting a new one replaces the start, target and elapsed
    // time of the old one.
    scheduleUpdate();
}

Vec2 ScrollView::getContentOffset() { return _container ? _container->getPosition() : Vec2::ZERO; }

void ScrollView::setZoomScale(float s) {
    if (!_container) return;
    // Clamped to [_minScale, _maxScale]. An unchanged scale returns before any delegate is told.
    s = std::max(_minScale, std::min(_maxScale, s));
    if (_container->getScale() == s) return;
    _zoomTween = false;
    _container->setScale(s);
    // The view is held across both notifications, since a delegate may drop it.
    retain();
    tell(true);
    notifyScroll();
    release();
}

void ScrollView::setZoomScale(float s, bool animated) {
    if (animated)
        setZoomScaleInDuration(s, kBounceDuration);
    else
        setZoomScale(s);
}

float ScrollView::getZoomScale() { return _container ? _container->getScale() : 1.f; }

void ScrollView::setZoomScaleInDuration(float s, float dt) {
    if (!_container) return;
    if (!(dt > 0)) {
        setZoomScale(s);
        return;
    }
    _zoomTween = true;
    _zoomFrom = _container->getScale();
    _zoomTo = s;
    _zoomElapsed = 0;
    _zoomDuration = dt;
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    // When no tween is left, the view stops its per-frame update. This happens one frame after the
    // last tween finishes.
    if (!_offsetTween && !_zoomTween) {
        unscheduleUpdate();
        return;
    }
    retain();  // the delegate may drop the view
    if (_zoomTween) {
        _zoomElapsed += dt;
        // The fraction is capped at 1, so the last frame lands exactly on the target. For example,
        // with a duration of 0.15 s and 0.1 s elapsed, f is about 0.67.
        float f = std::min(1.f, _zoomElapsed / _zoomDuration);
        bool last = f >= 1;
        // Zoom is applied before offset within the same frame, so the offset step sees the new
        // scale.
        updateTweenAction(_zoomFrom + (_zoomTo - _zoomFrom) * f, "zoomScale");
        if (last) _zoomTween = false;
        else _zoomTween = true;
    }
    if (_offsetTween && _container) {
        _tweenElapsed += dt;
        float f = std::min(1.f, _tweenElapsed / _tweenDuration);
        // The flag is cleared before the final position is set, so a delegate told of that scroll
        // sees no tween running.
        if (f >= 1) _offsetTween = false;
        _container->setPosition(_tweenFrom + (_tweenTo - _tweenFrom) * f);
        notifyScroll();
    }
    release();
}

void ScrollView::updateTweenAction(float value, const std::string& key) {
    if (key != "zoomScale") return;
    // setZoomScale clears _zoomTween. The flag is restored so that update alone decides when the
    // zoom tween ends.
    bool tweening = _zoomTween;
    setZoomScale(value);
    _zoomTween = tweening;
}

// The container's left and bottom edges never pass the view's left and bottom edges.
Vec2 ScrollView::maxContainerOffset() { return Vec2::ZERO; }

// Uses the container's scaled size. When the content is smaller than the view, this offset is
// positive and larger than the maximum.
Vec2 ScrollView::minContainerOffset() {
    if (!_container) return Vec2::ZERO;
    const Size& cs = _container->getContentSize();
    return Vec2(_viewSize.width - cs.width * _container->getScaleX(),
                _viewSize.height - cs.height * _container->getScaleY());
}

void ScrollView::setViewSize(Size size) {
    _viewSize = size;
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* pContainer) {
    if (!pContainer || pContainer == _container) return;
    // A node that holds the view cannot become its content.
    for (Node* p = this; p; p = p->getParent())
        if (p == pContainer) return;
    // The new container is retained before removeFromParent, so it survives leaving its old
    // parent.
    pContainer->retain();
    if (_container) {
        // The old container is removed only while it is still this view's child, since a script
        // may have moved it elsewhere.
        if (_container->getParent() == this) removeChild(_container, true);
        _container->release();
    }
    if (pContainer->getParent()) pContainer->removeFromParent();
    _container = pContainer;
    _container->setPosition(Vec2::ZERO);
    addChild(_container);
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    if (!_visible) return;
    if (!_clippingToBounds || !renderer) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The children's walk can run script (a flush of the renderer) that
    // drops this view or changes it: the box and the order are taken
    // before, and the view is held until the closing command is queued.
    RefHold<ScrollView> self(this);
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    const Rect bounds(0, 0, _viewSize.width, _viewSize.height);
    const float order = _globalZOrder;
    // The push and pop commands share the same z order and transform, so the renderer places them
    // around the children's commands. The bounds are captured by value.
    CustomCommand clipOn;
    clipOn.init(order, transform);
    clipOn.func = [bounds]() { ClipRect::push(bounds); };
    renderer->addCommand(clipOn);
    Layer::visit(renderer, parentTransform, parentFlags);
    CustomCommand clipOff;
    clipOff.init(order, transform);
    clipOff.func = []() { ClipRect::pop(); };
    renderer->addCommand(clipOff);
}

Rect ScrollView::viewRect() const {
    Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    Vec2 corner = convertToWorldSpace(Vec2(_viewSize.width, _viewSize.height));
    // min and abs keep the width and height positive under flipping or negative scale.
    return Rect(std::min(origin.x, corner.x), std::min(origin.y, corner.y), std::abs(corner.x - origin.x),
                std::abs(corner.y - origin.y));
}

bool ScrollView::isNodeVisible(Node* node) {
    if (!node) return false;
    // The node's bounding-box origin is taken to world space through its parent and then into the
    // view's space, and tested against the view rectangle.
    Vec2 origin = convertToNodeSpace(node->getParent() ? node->getParent()->convertToWorldSpace(node->getBoundingBox().origin)
                                                       : node->getBoundingBox().origin);
    Rect box(origin.x, origin.y, node->getBoundingBox().size.width, node->getBoundingBox().size.height);
    Rect view(0, 0, _viewSize.width, _viewSize.height);
    return view.intersectsRect(box);
}

void ScrollView::pause(Ref*) {
    if (!_container) return;
    // Pauses the container and then each child. resume goes in the reverse order.
    _container->pause();
    for (Node* child : _container->getChildren()) child->pause();
}

void ScrollView::resume(Ref*) {
    if (!_container) return;
    for (Node* child : _container->getChildren()) child->resume();
    _container->resume();
}

void ScrollView::updateInset() {
    // The insets are the container's extremes, computed when asked.
}

bool ScrollView::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void ScrollView::setTouchEnabled(bool enabled) {
    // Returns when the requested state already holds, so a second disable never touches a null
    // listener.
    if (enabled == (_touchListener != nullptr)) return;
    if (!enabled) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
        // Clears the drag, so a touch cut off by disabling cannot keep scrolling later.
        _dragging = false;
        _touchMoved = false;
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    // Held for the whole handler: a table view goes on after its delegate,
    // which may remove the view.
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) {
        retain();
        bool taken = onTouchBegan(t, e);
        release();
        return taken;
    };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) {
        retain();
        onTouchMoved(t, e);
        release();
    };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) {
        retain();
        onTouchEnded(t, e);
        release();
    };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) {
        retain();
        onTouchCancelled(t, e);
        release();
    };
    if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

bool ScrollView::isTouchEnabled() const { return _touchListener != nullptr; }

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // A second touch is refused while one drag is in progress.
    if (!touch || !isVisible() || !hasVisibleParents() || _dragging) return false;
    if (!viewRect().containsPoint(touch->getLocation())) return false;
    // The touch point is kept in the view's space, so each move yields a delta in the same space.
    _touchPoint = convertToNodeSpace(touch->getLocation());
    _dragging = true;
    _touchMoved = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!touch || !_dragging || !_container) return;
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 delta = now - _touchPoint;
    _touchPoint = now;
    // The delta is limited to the allowed direction. For example, with HORIZONTAL, (5, 3) becomes
    // (5, 0). A delta of zero changes nothing and does not mark the touch as moved.
    if (_direction == Direction::HORIZONTAL) delta.y = 0;
    if (_direction == Direction::VERTICAL) delta.x = 0;
    if (_direction == Direction::NONE) delta = Vec2::ZERO;
    if (delta.x == 0 && delta.y == 0) return;
    _touchMoved = true;
    setContentOffset(getContentOffset() + delta, false);
}

void ScrollView::onTouchEnded(Touch*, Event*) {
    if (!_dragging) return;
    _dragging = false;
    relocateContainer(true);
}

void ScrollView::onTouchCancelled(Touch*, Event*) {
    if (!_dragging) return;
    _dragging = false;
    relocateContainer(false);
}

// Brings the offset back inside the allowed range. Taking the lower bound as min(lo, hi) pins
// content smaller than the view at offset 0.
void ScrollView::relocateContainer(bool animated) {
    if (!_container) return;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset(), now = getContentOffset();
    Vec2 to(std::max(std::min(lo.x, hi.x), std::min(hi.x, now.x)), std::max(std::min(lo.y, hi.y), std::min(hi.y, now.y)));
    // A touch that ends tweens back into range, while a cancelled touch jumps there at once.
    if (to != now) setContentOffset(to, animated);
}

} // namespace extension
} // namespace cocos2d
