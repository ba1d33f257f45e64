// The control base: states, the event-handler list and touch tracking.
// Relies on the event dispatcher of the node (set by the node's
// constructor), so a control takes touches however it was made.
#include "extensions/CCControl.h"
#include "base/CCRefHold.h"

#include <algorithm>

#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"

namespace cocos2d {
namespace extension {

namespace {
// Keeps an object alive until the end of a scope (handlers may release it).
// Keeps a Ref alive for a scope (a handler may drop the last other owner).
using Hold = RefHold<Ref>;
} // namespace

Control* Control::create() {
    auto* c = new (std::nothrow) Control();
    if (c && c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

Control::Control() {
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    // Held for the whole handler: a subclass's handler goes on after the
    // targets it told, and any of them may remove the control.
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) {
        Hold self(this);
        return takesTouches() && onTouchBegan(t, e);
    };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) {
        Hold self(this);
        onTouchMoved(t, e);
    };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) {
        Hold self(this);
        onTouchEnded(t, e);
    };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) {
        Hold self(this);
        onTouchCancelled(t, e);
    };
    if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
}

Control::~Control() {
    // What the user object holds may be targets of this control, which
    // remove themselves as they end: they end while the control still can
    // take that.
    setUserObject(nullptr);
    *_alive = false;
    if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
    _touchListener->release();
    for (auto& inv : _invocations) inv->live = false;
}

bool Control::init() {
    return Layer::init();
}

void Control::updateState() {
    if (!_enabled)
        _state = State::DISABLED;
    else if (_highlighted)
        _state = State::HIGH_LIGHTED;
    else if (_selected)
        _state = State::SELECTED;
    else
        _state = State::NORMAL;
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    updateState();
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    updateState();
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    updateState();
    needsLayout();
}

bool Control::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void Control::needsLayout() {}

bool Control::adoptable(const Node* node) const {
    for (const Node* p = this; p; p = p->getParent())
        if (p == node) return false;
    return true;
}

bool Control::takesTouches() const {
    return isRunning() && isVisible() && hasVisibleParents();
}

bool Control::isTouchInside(Touch* touch) {
    if (!touch) return false;
    Vec2 p = touch->getLocation();
    if (getParent()) p = getParent()->convertToNodeSpace(p);
    return getBoundingBox().containsPoint(p);
}

Vec2 Control::getTouchLocation(Touch* touch) {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

bool Control::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    Hold self(this);
    _pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void Control::onTouchMoved(Touch* touch, Event*) {
    Hold self(this);
    if (!isEnabled() || !_pushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

void Control::onTouchEnded(Touch* touch, Event*) {
    Hold self(this);
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void Control::onTouchCancelled(Touch*, Event*) {
    Hold self(this);
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

void Control::sendActionsForControlEvents(EventType controlEvents) {
    Hold self(this);
    for (int i = 0; i < kEventCount; ++i) {
        int bit = 1 << i;
        if (!(int(controlEvents) & bit)) continue;
        // The handlers registered when the event is sent; each still
        // registered when its turn comes is called, its target held.
        std::vector<std::shared_ptr<Invocation>> due;
        for (auto& inv : _invocations)
            if (inv->event == bit) due.push_back(inv);
        for (auto& inv : due) {
            if (!inv->live) continue;
            Hold target(inv->target);
            (inv->target->*(inv->action))(this, EventType(bit));
        }
    }
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents) {
    if (!target || !action) return;
    for (int i = 0; i < kEventCount; ++i) {
        int bit = 1 << i;
        if (!(int(controlEvents) & bit)) continue;
        auto inv = std::make_shared<Invocation>();
        inv->target = target;
        inv->action = action;
        inv->event = bit;
        _invocations.push_back(std::move(inv));
    }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents) {
    for (int i = 0; i < kEventCount; ++i) {
        int bit = 1 << i;
        if (!(int(controlEvents) & bit)) continue;
        for (auto it = _invocations.begin(); it != _invocations.end();) {
            Invocation& inv = **it;
            bool match = inv.event == bit && (!target || inv.target == target) && (!action || inv.action == action);
            if (match) {
                inv.live = false;
                it = _invocations.erase(it);
            } else {
                ++it;
            }
        }
    }
}

size_t Control::targetCountForControlEvent(EventType controlEvent) const {
    return size_t(std::count_if(_invocations.begin(), _invocations.end(),
                                [&](const std::shared_ptr<Invocation>& inv) { return inv->event == int(controlEvent); }));
}

} // namespace extension
} // namespace cocos2d
