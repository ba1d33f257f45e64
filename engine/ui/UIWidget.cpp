// The widget: touch handling through a one-by-one touch listener of the
// node's event dispatcher, states, sizes and positions by percents, the
// listener slots and cloning.
#include "ui/UIWidget.h"

#include <cmath>

#include "base/CCRefHold.h"

#include "2d/CCActionManager.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "ui/UILayout.h"
#include "ui/UILayoutParameter.h"

namespace cocos2d {
namespace ui {

// One focused widget for the whole process: setFocused sets and clears it, and the destructor
// clears it if it points at the widget being destroyed.
Widget* Widget::_focusedWidget = nullptr;
// Process-wide pad-navigation switch, read by isDpadNavigationEnabled and set back to false by the
// restart reset.
bool Widget::_dpadNavigation = false;

namespace {
// Keeps a Ref alive for a scope (a handler may drop the last other owner).
using Hold = RefHold<Ref>;
} // namespace

// Called whenever focus is set or pad navigation changes, so the reset is registered whenever
// either global could be left in a non-default state.
void Widget::forgetFocusAtRestart() {
    // The next game starts with no widget focused and no pad navigation,
    // whatever the old one left (a focused widget it kept alive).
    Director::getInstance()->addResetListenerOnce("widget focus", [] {
        // Going through setFocused clears the widget's own _focused flag as well as the static
        // pointer.
        if (_focusedWidget) _focusedWidget->setFocused(false);
        _focusedWidget = nullptr;
        _dpadNavigation = false;
    });
}

// Anchored at its centre by default; the boundary getters and getWorldPosition take the anchor
// into account.
Widget::Widget() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// The touch listener is taken out of the dispatcher before it is released, so its handlers cannot
// run on a destroyed widget. The retains taken by addTouchEventListener and setLayoutParameter are
// dropped here.
Widget::~Widget() {
    if (_focusedWidget == this) _focusedWidget = nullptr;
    if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
    if (_touchEventListener) _touchEventListener->release();
    if (_layoutParameter) _layoutParameter->release();
}

Widget* Widget::create() {
    Widget* w = new (std::nothrow) Widget();
    if (w && w->init()) {
        w->autorelease();
        return w;
    }
    delete w;
    return nullptr;
}

// setBright(true) puts the widget in the NORMAL style and calls onPressStateChangedToNormal, so
// subclasses start in their normal look.
bool Widget::init() {
    if (!ProtectedNode::init()) return false;
    setBright(true);
    return true;
}

// Percent size and position are resolved from the parent before the base onEnter, so the widget
// has its final size and place when the rest of entering runs.
void Widget::onEnter() {
    updateSizeAndPosition();
    ProtectedNode::onEnter();
}

void Widget::onExit() {
    ProtectedNode::onExit();
}

// --- states

void Widget::setEnabled(bool enabled) {
    // Disabling drops any highlight and shows the disabled look. Enabling shows the normal look
    // only when bright, so a widget that is not bright keeps its disabled look.
    _enabled = enabled;
    if (!_enabled) {
        _highlight = false;
        onPressStateChangedToDisabled();
    } else if (_bright) {
        setBrightStyle(BrightStyle::NORMAL);
        onPressStateChangedToNormal();
    }
}

// _brightStyle is reset to NONE first so that setBrightStyle(NORMAL) is not skipped by its
// equality check, and the normal look is always reapplied.
void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

// Setting the current style again returns early with no callback; only NORMAL and HIGHLIGHT call a
// state hook.
void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style) return;
    _brightStyle = style;
    switch (_brightStyle) {
    case BrightStyle::NORMAL: onPressStateChangedToNormal(); break;
    case BrightStyle::HIGHLIGHT: onPressStateChangedToPressed(); break;
    default: break;  // another value is kept as given
    }
}

// An unchanged value does nothing. When the widget is not bright, any change shows the disabled
// look instead of a highlight.
void Widget::setHighlighted(bool highlight) {
    if (highlight == _highlight) return;
    _highlight = highlight;
    if (_bright) {
        if (_highlight)
            setBrightStyle(BrightStyle::HIGHLIGHT);
        else
            setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

// Each enable makes a fresh one-by-one listener bound to this node's scene-graph priority, and
// disabling removes and releases it. The swallow setting lives in _swallowTouches so it survives a
// disable-enable cycle.
void Widget::setTouchEnabled(bool enable) {
    if (enable == _touchEnabled) return;
    _touchEnabled = enable;
    if (_touchEnabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->retain();
        _touchListener->setSwallowTouches(_swallowTouches);
        // Held for the whole handler, the overrides' work after the base's
        // listeners included: any of them may remove the widget.
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) {
            Hold self(this);
            return onTouchBegan(t, e);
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
    } else if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

// Reads the live listener when there is one, otherwise the remembered setting.
bool Widget::isSwallowTouches() const {
    return _touchListener ? _touchListener->isSwallowTouches() : _swallowTouches;
}

// Flips by the sign of the renderer's scale, negating it only when the sign disagrees with the
// flag, so repeated calls do not flip back. E.g. scaleX 2 with flippedX true becomes -2, and a
// second call leaves it at -2.
void Widget::setFlippedX(bool flippedX) {
    _flippedX = flippedX;
    if (Node* r = getVirtualRenderer()) {
        float s = r->getScaleX();
        if ((s < 0) != flippedX) r->setScaleX(-s);
    }
}

// Same sign rule as setFlippedX, applied to the Y scale.
void Widget::setFlippedY(bool flippedY) {
    _flippedY = flippedY;
    if (Node* r = getVirtualRenderer()) {
        float s = r->getScaleY();
        if ((s < 0) != flippedY) r->setScaleY(-s);
    }
}

// --- focus

void Widget::setFocused(bool focus) {
    // Focusing overwrites the static pointer without unfocusing the previous widget; onFocusChange
    // unfocuses the loser before this runs.
    _focused = focus;
    if (focus) {
        _focusedWidget = this;
        forgetFocusAtRestart();
    } else if (_focusedWidget == this) {
        _focusedWidget = nullptr;
    }
}

// Returns this when already focused or when no current widget is given, otherwise current; the
// direction is not used here.
Widget* Widget::findNextFocusedWidget(FocusDirection, Widget* current) {
    // Without dpad navigation the focus stays where it is.
    if (isFocused() || !current) return this;
    return current;
}

// A request from the already focused widget does nothing; otherwise the globally focused widget
// hands focus to this one.
void Widget::requestFocus() {
    if (this == _focusedWidget) return;
    dispatchFocusEvent(_focusedWidget, this);
}

Widget* Widget::getCurrentFocusedWidget() const {
    return _focusedWidget;
}

void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    // A loser that is not actually focused is replaced by the real focused widget, so a stale
    // pointer is never unfocused. If loser and gainer end up the same, nothing changes.
    if (widgetLoseFocus && !widgetLoseFocus->isFocused()) widgetLoseFocus = _focusedWidget;
    if (widgetGetFocus != widgetLoseFocus) onFocusChange(widgetLoseFocus, widgetGetFocus);
}

// Unfocus comes first: setFocused(false) clears the static pointer only if it points at the loser,
// so the gainer set afterwards stays recorded.
void Widget::onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus) {
    if (widgetLostFocus) widgetLostFocus->setFocused(false);
    if (widgetGetFocus) widgetGetFocus->setFocused(true);
}

// Also schedules the restart reset so the flag does not carry over into the next game.
void Widget::enableDpadNavigation(bool enable) {
    _dpadNavigation = enable;
    forgetFocusAtRestart();
}

bool Widget::isDpadNavigationEnabled() {
    return _dpadNavigation;
}

// --- size and position

Widget* Widget::getWidgetParent() const {
    // Null when the parent is not a Widget, which is where interceptTouchEvent's upward walk
    // stops.
    return dynamic_cast<Widget*>(const_cast<Widget*>(this)->getParent());
}

void Widget::setContentSize(const Size& contentSize) {
    // Stores the size as the custom size and, for absolute sizing, derives the percent from the
    // parent. E.g. 50 x 20 in a 200 x 100 parent gives (0.25, 0.2); a parent side of zero gives 0
    // for that axis.
    ProtectedNode::setContentSize(contentSize);
    _customSize = contentSize;
    Node* parent = getParent();
    if (parent && _sizeType == SizeType::ABSOLUTE) {
        const Size& ps = parent->getContentSize();
        _sizePercent = Vec2(ps.width > 0 ? _customSize.width / ps.width : 0,
                            ps.height > 0 ? _customSize.height / ps.height : 0);
    }
    onSizeChanged();
}

// The percent is always stored but applied only with PERCENT sizing and a parent; otherwise it
// waits for updateSizeAndPosition.
void Widget::setSizePercent(const Vec2& percent) {
    _sizePercent = percent;
    if (_sizeType != SizeType::PERCENT) return;
    if (Node* parent = getParent()) {
        const Size& ps = parent->getContentSize();
        Size cs(ps.width * percent.x, ps.height * percent.y);
        ProtectedNode::setContentSize(cs);
        _customSize = cs;
        onSizeChanged();
    }
}

void Widget::setSizeType(SizeType type) {
    // Changing the type does not resize or move anything; the next updateSizeAndPosition applies
    // it.
    _sizeType = type;
}

// Records the position as a fraction of the parent's size: (50, 25) in a 200 x 100 parent gives
// (0.25, 0.25). A parent with a zero side resets the percent to zero rather than dividing by it.
void Widget::setPosition(const Vec2& pos) {
    if (Node* parent = getParent()) {
        const Size& ps = parent->getContentSize();
        if (ps.width > 0 && ps.height > 0)
            _positionPercent = Vec2(pos.x / ps.width, pos.y / ps.height);
        else
            _positionPercent = Vec2::ZERO;
    }
    ProtectedNode::setPosition(pos);
}

// Stored always, applied only with PERCENT positioning and a parent; the base setter is used so
// the percent is not derived again from the position.
void Widget::setPositionPercent(const Vec2& percent) {
    _positionPercent = percent;
    if (_positionType != PositionType::PERCENT) return;
    if (Node* parent = getParent()) {
        const Size& ps = parent->getContentSize();
        ProtectedNode::setPosition(Vec2(ps.width * percent.x, ps.height * percent.y));
    }
}

void Widget::setPositionType(PositionType type) {
    _positionType = type;
}

// Without a parent nothing is updated.
void Widget::updateSizeAndPosition() {
    if (Node* parent = getParent()) updateSizeAndPosition(parent->getContentSize());
}

// PERCENT sizing takes the size from the parent (0.5 x 0.5 of 300 x 200 gives 150 x 100) and runs
// onSizeChanged; absolute sizing instead refreshes the stored percent, skipped when a parent side
// is zero.
void Widget::updateSizeAndPosition(const Size& parentSize) {
    if (_sizeType == SizeType::PERCENT) {
        Size cs(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
        ProtectedNode::setContentSize(cs);
        _customSize = cs;
        onSizeChanged();
    } else if (parentSize.width > 0 && parentSize.height > 0) {
        _sizePercent = Vec2(_customSize.width / parentSize.width, _customSize.height / parentSize.height);
    }
    // A widget its parent's layout places takes its place from there.
    if (_positionType == PositionType::PERCENT && !_placed) {
        ProtectedNode::setPosition(Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y));
    } else if (parentSize.width > 0 && parentSize.height > 0) {
        const Vec2& p = getPosition();
        _positionPercent = Vec2(p.x / parentSize.width, p.y / parentSize.height);
    }
}

// Gives the position minus the offset that actions have added so far. When addMovedSoFar fails it
// returns false, with place left as the plain position.
bool Widget::placeWithoutActions(Vec2& place) const {
    Vec2 moved;
    place = getPosition();
    if (_actionManager && !_actionManager->addMovedSoFar(this, moved)) return false;
    // A move that is no number (an action given one) is left out.
    if (std::isfinite(moved.x) && std::isfinite(moved.y)) place = place - moved;
    return true;
}

// Marks the widget as placed by its parent's layout, remembers the slot, and puts the actions'
// offset back on top of it. E.g. slot (100, 40) with (10, 0) moved so far gives (110, 40). If the
// offset cannot be read, the position is left as it is.
void Widget::placeInSlot(const Vec2& slot) {
    _placed = true;
    _layoutSlot = slot;
    Vec2 moved;
    if (_actionManager && !_actionManager->addMovedSoFar(this, moved)) return;
    // A move that is no number is left out: the widget goes right to its
    // slot rather than getting lost with it.
    const Vec2 to = std::isfinite(moved.x) && std::isfinite(moved.y) ? slot + moved : slot;
    if (!(to == getPosition())) setPosition(to);
}

// Takes the current position minus action offsets as the slot; if the offset cannot be read, the
// slot is the plain position.
void Widget::stayInSlot() {
    placeWithoutActions(_layoutSlot);
    _placed = true;
}

// A placed widget reports its slot; any other reports its position minus action offsets, or the
// plain position when those cannot be read.
Vec2 Widget::getLayoutPlace() const {
    if (_placed) return _layoutSlot;
    Vec2 place;
    placeWithoutActions(place);
    return place;
}

// Moving to a different parent forgets the layout slot, so percent positioning applies again;
// setting the same parent keeps it.
void Widget::setParent(Node* parent) {
    Node* before = getParent();
    ProtectedNode::setParent(parent);
    if (getParent() != before) _placed = false;
}

// Ignoring takes the renderer's size, and not ignoring restores the last custom size; _customSize
// itself is not changed here.
void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    if (ignore) {
        ProtectedNode::setContentSize(getVirtualRendererSize());
    } else {
        ProtectedNode::setContentSize(_customSize);
    }
    onSizeChanged();
}

// Iterates over a copy of the children, so an update that adds or removes children does not
// disturb the loop. Widget children recompute from this widget's new size before its own renderers
// adapt.
void Widget::onSizeChanged() {
    for (Node* child : Vector<Node*>(getChildren())) {
        if (Widget* w = dynamic_cast<Widget*>(child)) w->updateSizeAndPosition(getContentSize());
    }
    adaptRenderers();
    // A layout places its children by their sizes: it does so again at its
    // next visit (a text that wrapped into more lines pushes those below).
    if (Layout* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

// Left edge in the parent's space from anchor, width and X scale, ignoring rotation. E.g. x 100,
// anchor 0.5, width 40, scale 1 gives 80.
float Widget::getLeftBoundary() const {
    return getPosition().x - getAnchorPoint().x * getContentSize().width * getScaleX();
}

float Widget::getBottomBoundary() const {
    return getPosition().y - getAnchorPoint().y * getContentSize().height * getScaleY();
}

// Built on the left edge: in the example above, 80 + 40 gives 120.
float Widget::getRightBoundary() const {
    return getLeftBoundary() + getContentSize().width * getScaleX();
}

float Widget::getTopBoundary() const {
    return getBottomBoundary() + getContentSize().height * getScaleY();
}

// Converts the anchor point, in local coordinates, to world space.
Vec2 Widget::getWorldPosition() const {
    const Size& cs = getContentSize();
    return convertToWorldSpace(Vec2(getAnchorPoint().x * cs.width, getAnchorPoint().y * cs.height));
}

// By default the widget itself is the renderer, so flips scale the widget; subclasses return their
// drawing node.
Node* Widget::getVirtualRenderer() {
    return this;
}

// The default renderer size is the content size, so ignoring content adaptation leaves a plain
// widget's size unchanged.
Size Widget::getVirtualRendererSize() const {
    return _contentSize;
}

// --- touches

bool Widget::hitTest(const Vec2& pt) {
    // A widget without area (a button made with no image is 0 x 0) is hit by
    // no point: the closed rectangle would take the one at its origin.
    if (!(_contentSize.width > 0 && _contentSize.height > 0)) return false;
    // A widget turned out of the window's plane is hit where it is drawn;
    // edge-on, nowhere.
    Vec2 local;
    // The rectangle test is done in local coordinates, so the widget's scale and rotation are
    // taken into account.
    if (!convertViewPointToNodeSpace(pt, &local)) return false;
    Rect bounds(0, 0, _contentSize.width, _contentSize.height);
    return bounds.containsPoint(local);
}

// Every clipping Layout ancestor must contain the point; the first that does not ends the walk
// with false.
bool Widget::isClippingParentContainsPoint(const Vec2& pt) {
    for (Node* p = getParent(); p; p = p->getParent()) {
        Layout* layout = dynamic_cast<Layout*>(p);
        if (layout && layout->isClippingEnabled() && !layout->getClippingRect().containsPoint(pt)) return false;
    }
    return true;
}

// Starts at the widget itself, unlike isAncestorsEnabled, which starts at the parent.
bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Ancestors that are not widgets are skipped; only Widget ancestors can disable.
bool Widget::isAncestorsEnabled() const {
    for (const Node* n = getParent(); n; n = n->getParent()) {
        const Widget* w = dynamic_cast<const Widget*>(n);
        if (w && !w->isEnabled()) return false;
    }
    return true;
}

// The highlight is cleared first so a rejected touch leaves none behind. Returning false tells the
// dispatcher not to follow this touch, so no moved or ended calls arrive for it. Ancestors hear
// BEGAN before this widget's own listeners.
bool Widget::onTouchBegan(Touch* touch, Event*) {
    Hold hold(this);
    _highlight = false;
    _touchBeganPosition = touch->getLocation();
    if (!isAncestorsVisible() || !isEnabled() || !isAncestorsEnabled() || !hitTest(_touchBeganPosition) ||
        !isClippingParentContainsPoint(_touchBeganPosition))
        return false;
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

// The highlight follows whether the touch is still over the widget; that later decides between
// release and cancel.
void Widget::onTouchMoved(Touch* touch, Event*) {
    Hold hold(this);
    _touchMovePosition = touch->getLocation();
    setHighlighted(hitTest(_touchMovePosition));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

// The highlight is read before it is cleared: a touch ending over the widget fires ENDED and the
// click listener, and one ending off it fires CANCELED.
void Widget::onTouchEnded(Touch* touch, Event*) {
    Hold hold(this);
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    bool highlight = _highlight;
    setHighlighted(false);
    if (highlight)
        releaseUpEvent();
    else
        cancelUpEvent();
}

// Always reported as a cancel, whatever the highlight.
void Widget::onTouchCancelled(Touch*, Event*) {
    Hold hold(this);
    setHighlighted(false);
    cancelUpEvent();
}

// The ancestor's listeners may remove it (or the sender): both are held
// until its handling, and its own ancestors', returns.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // Forwards to the nearest Widget parent and stops at the first parent that is not a widget.
    Widget* parent = getWidgetParent();
    if (!parent) return;
    Hold keepParent(parent), keepSender(sender), keepTouch(touch);
    parent->interceptTouchEvent(event, sender, touch);
}

// Starts the upward walk at the parent's interceptTouchEvent, so the sender itself is not asked.
void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    Widget* parent = getWidgetParent();
    if (!parent) return;
    Hold keepParent(parent), keepSender(sender), keepTouch(touch);
    parent->interceptTouchEvent(event, sender, touch);
}

// Each slot is copied before it runs, so a listener that replaces or clears
// itself (or frees its target) finishes on the copy it started with.
void Widget::fireTouchEvent(TouchEventType type) {
    // Order: the function callback, then the target and selector, then the CCS callback. The
    // target is held during its call, since its selector may drop the widget's hold on it.
    Hold hold(this);
    if (_touchEventCallback) {
        ccWidgetTouchCallback callback = _touchEventCallback;
        callback(this, type);
    }
    if (_touchEventListener && _touchEventSelector) {
        Hold target(_touchEventListener);
        Ref* t = _touchEventListener;
        SEL_TouchEvent selector = _touchEventSelector;
        (t->*selector)(this, int(type));
    }
    if (_ccEventCallback) {
        ccWidgetEventCallback callback = _ccEventCallback;
        callback(this, int(type));
    }
}

void Widget::pushDownEvent() {
    fireTouchEvent(TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    fireTouchEvent(TouchEventType::MOVED);
}

// The click listener runs after the ENDED listeners; the hold keeps the widget alive until the
// click call returns, even if a listener removes it.
void Widget::releaseUpEvent() {
    Hold hold(this);
    fireTouchEvent(TouchEventType::ENDED);
    if (_clickEventListener) {
        ccWidgetClickCallback callback = _clickEventListener;
        callback(this);
    }
}

void Widget::cancelUpEvent() {
    fireTouchEvent(TouchEventType::CANCELED);
}

// --- listeners

void Widget::addTouchEventListener(Ref* target, SEL_TouchEvent selector) {
    // Retains before releasing, so adding the same target again does not free it in between.
    if (target) target->retain();
    if (_touchEventListener) _touchEventListener->release();
    _touchEventListener = target;
    _touchEventSelector = selector;
}

void Widget::addTouchEventListener(const ccWidgetTouchCallback& callback) {
    _touchEventCallback = callback;
}

void Widget::addClickEventListener(const ccWidgetClickCallback& callback) {
    _clickEventListener = callback;
}

void Widget::addCCSEventListener(const ccWidgetEventCallback& callback) {
    _ccEventCallback = callback;
}

// --- layout parameter

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    // Same retain-first order as addTouchEventListener; a Layout parent then lays out again at its
    // next visit.
    if (parameter) parameter->retain();
    if (_layoutParameter) _layoutParameter->release();
    _layoutParameter = parameter;
    if (Layout* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

// --- cloning

Widget* Widget::clone() {
    // Properties are copied first, then Widget children are cloned recursively and added with
    // their z-order and tag; other children are not cloned.
    Widget* clonedWidget = createCloneInstance();
    if (!clonedWidget) return nullptr;
    clonedWidget->copyProperties(this);
    clonedWidget->copyClonedWidgetChildren(this);
    return clonedWidget;
}

Widget* Widget::createCloneInstance() {
    return Widget::create();
}

void Widget::copyClonedWidgetChildren(Widget* model) {
    for (Node* child : Vector<Node*>(model->getChildren())) {
        if (Widget* w = dynamic_cast<Widget*>(child)) {
            if (Widget* c = w->clone()) addChild(c, w->getLocalZOrder(), w->getTag());
        }
    }
}

// Listener functions are copied, but the target and selector pair is not, so the clone takes no
// retain on the model's target. The layout parameter is cloned, not shared. Size and position go
// through the ProtectedNode setters so the percents copied just before are not recomputed.
// Subclass properties come last.
void Widget::copyProperties(Widget* widget) {
    setEnabled(widget->isEnabled());
    setVisible(widget->isVisible());
    setBright(widget->isBright());
    setTouchEnabled(widget->isTouchEnabled());
    setSwallowTouches(widget->isSwallowTouches());
    _propagateTouchEvents = widget->_propagateTouchEvents;
    setLocalZOrder(widget->getLocalZOrder());
    setTag(widget->getTag());
    setName(widget->getName());
    setActionTag(widget->getActionTag());
    _ignoreSize = widget->_ignoreSize;
    _sizeType = widget->_sizeType;
    _sizePercent = widget->_sizePercent;
    _positionType = widget->_positionType;
    _positionPercent = widget->_positionPercent;
    _customSize = widget->_customSize;
    ProtectedNode::setContentSize(widget->getContentSize());
    ProtectedNode::setPosition(widget->getPosition());
    setAnchorPoint(widget->getAnchorPoint());
    setScaleX(widget->getScaleX());
    setScaleY(widget->getScaleY());
    setRotation(widget->getRotation());
    setColor(widget->getColor());
    setOpacity(widget->getOpacity());
    _flippedX = widget->_flippedX;
    _flippedY = widget->_flippedY;
    _callbackName = widget->_callbackName;
    _callbackType = widget->_callbackType;
    _touchEventCallback = widget->_touchEventCallback;
    _clickEventListener = widget->_clickEventListener;
    _ccEventCallback = widget->_ccEventCallback;
    if (widget->_layoutParameter) {
        LayoutParameter* p = widget->_layoutParameter->clone();
        setLayoutParameter(p);
    }
    _focusEnabled = widget->_focusEnabled;
    _unifySize = widget->_unifySize;
    copySpecialProperties(widget);
}

} // namespace ui
} // namespace cocos2d
