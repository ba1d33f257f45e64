#pragma once
// The base of the extension controls: a layer with enabled, selected and
// highlighted states, and a list of (target, handler) pairs per control
// event. A touch that begins inside the control is tracked through the
// event dispatcher and reported as control events: down, drag inside,
// outside, enter and exit, up inside or outside, cancel. Subclasses refine
// the touch handling and send "value changed".
#include <memory>
#include <vector>

#include "2d/CCLayer.h"
#include "base/CCRef.h"
#include "math/CCGeometry.h"

namespace cocos2d {
class Touch;
class Event;
class EventListenerTouchOneByOne;
} // namespace cocos2d

namespace cocos2d {
namespace extension {

class Control : public Layer {
public:
    // Bits of a control-event mask.
    enum class EventType {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    // The state bits; a control is in exactly one of them.
    enum class State { NORMAL = 1 << 0, HIGH_LIGHTED = 1 << 1, DISABLED = 1 << 2, SELECTED = 1 << 3 };
    typedef void (Ref::*Handler)(Ref*, EventType);
    static constexpr int kEventCount = 9;

    static Control* create();
    Control();
    ~Control() override;
    bool init() override;

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return _highlighted; }
    State getState() const { return _state; }
    // True when every ancestor is visible.
    bool hasVisibleParents() const;
    // Lays the control's children out for its current state.
    virtual void needsLayout();

    // Whether the touch falls inside the control's bounding box.
    virtual bool isTouchInside(Touch* touch);
    // The touch in the control's own coordinates.
    virtual Vec2 getTouchLocation(Touch* touch);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Calls the handlers registered for each bit of the mask, one call per
    // bit with that bit as the event. Handlers may add or remove handlers,
    // or remove the control, while they run.
    virtual void sendActionsForControlEvents(EventType controlEvents);
    // Registers (target, action) for every bit of the mask. The control does
    // not own its targets: a target that ends first removes itself.
    virtual void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents);
    // Removes the registrations of (target, action) for every bit of the
    // mask; a null target matches every target, a null action every action.
    virtual void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType controlEvents);
    // The number of registrations for one event bit.
    size_t targetCountForControlEvent(EventType controlEvent) const;
    // True until the control ends: a target that may outlive its control
    // keeps it to know whether it can still leave the control's list.
    std::shared_ptr<const bool> lifetime() const { return _alive; }

protected:
    struct Invocation {
        Ref* target;
        Handler action;
        int event;
        bool live = true;
    };
    void updateState();
    // Whether the node may become a part of this control (not the control
    // itself nor one of its ancestors, which would make a cycle).
    bool adoptable(const Node* node) const;
    // Puts `value` (retained) in a part's slot, releasing what was there and
    // taking it off this control. False, changing nothing, when it is already
    // there or may not become a part.
    template <class T>
    bool replacePart(T*& slot, T* value) {
        if (slot == value || (value && !adoptable(value))) return false;
        if (value) value->retain();
        if (slot) {
            if (slot->getParent() == this) removeChild(slot, true);
            slot->release();
        }
        slot = value;
        return true;
    }
    bool takesTouches() const;

    bool _enabled = true, _selected = false, _highlighted = false;
    bool _pushed = false;  // a touch that began inside is being tracked
    State _state = State::NORMAL;
    std::vector<std::shared_ptr<Invocation>> _invocations;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

inline Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return Control::EventType(int(a) | int(b));
}

} // namespace extension
} // namespace cocos2d
