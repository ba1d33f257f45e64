/*
 * Keeps event listeners and delivers events to them. Each registration is kept twice: as an entry
 * in `_entries`, in the order added, and in `_byListener`, keyed by listener. A serial number
 * tells one registration of a listener from a later one. Adding a listener retains it. Removing
 * one first takes it out of both lists and releases it afterwards. A delivery first snapshots an
 * ordered list of picks, meaning a listener plus its serial. It then checks each pick again just
 * before the call, so listeners added or removed by handlers during that delivery are handled
 * consistently. Touch events take their own path: one-by-one listeners claim touches and may
 * swallow them, and all-at-once listeners get the touches that are left.
 */
#include "base/CCEventDispatcher.h"
#include "base/CCRefHold.h"

#include <algorithm>
#include <memory>

#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEvent.h"
#include "base/CCEventAcceleration.h"
#include "base/CCEventCustom.h"
#include "base/CCEventFocus.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerAcceleration.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerFocus.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerMouse.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCEventMouse.h"
#include "base/CCEventTouch.h"
#include "base/CCTouch.h"

namespace cocos2d {

namespace {

// Keeps a Ref alive for a scope (a handler may drop the last other owner).
using Hold = RefHold<Ref>;

// The listeners an event goes to, by the event's class: an event whose class
// does not match its type (a plain Event made with a key type) reaches none.
std::string listenerIdFor(Event* event) {
    // Custom events are matched by their name, so a custom listener's ID is the event name. Every
    // other class maps to the fixed ID of its listener class, so the order of these checks matters
    // only for classes that derive from more than one of them.
    if (auto* custom = dynamic_cast<EventCustom*>(event)) return custom->getEventName();
    if (dynamic_cast<EventKeyboard*>(event)) return EventListenerKeyboard::LISTENER_ID;
    if (dynamic_cast<EventMouse*>(event)) return EventListenerMouse::LISTENER_ID;
    if (dynamic_cast<EventAcceleration*>(event)) return EventListenerAcceleration::LISTENER_ID;
    if (dynamic_cast<EventFocus*>(event)) return EventListenerFocus::LISTENER_ID;
    // An empty ID makes dispatchEvent deliver to nobody. Touch events never get here because
    // dispatchEvent sends them down the touch path first.
    return std::string();
}

// Position of every node of the running scene in the order the scene draws
// it (global z order first, then the tree: children below zero, the node,
// the other children).
std::unordered_map<Node*, size_t> drawOrder() {
    std::unordered_map<Node*, size_t> order;
    Scene* scene = Director::getInstance()->getRunningScene();
    // With no running scene the map is empty, so in ordered every node listener ranks -1 and keeps
    // the order in which it was added.
    if (!scene) return order;
    struct Item {
        float globalZ;
        Node* node;
    };
    std::vector<Item> items;
    std::vector<std::pair<Node*, bool>> stack{{scene, false}};
    // Iterative visit: (node, children pushed) pairs.
    while (!stack.empty()) {
        // The pair is copied out before pop_back, so the pop cannot invalidate it.
        auto [node, expanded] = stack.back();
        stack.pop_back();
        // This is the second visit: the node's children are already scheduled, so the node itself
        // is recorded now, at its place in the drawing order.
        if (expanded) {
            items.push_back({node->getGlobalZOrder(), node});
            continue;
        }
        // The split below counts the leading children whose local z is negative, so the children
        // must be in local z order first.
        node->sortAllChildren();
        const Vector<Node*>& children = node->getChildren();
        size_t firstFront = 0;
        // Example: with child local z values {-2, -1, 0, 3}, firstFront ends at 2.
        while (firstFront < size_t(children.size()) && children.at(ssize_t(firstFront))->getLocalZOrder() < 0)
            ++firstFront;
        // Pushed in reverse: back children, then the node, then front children.
        for (size_t i = size_t(children.size()); i > firstFront; --i)
            stack.push_back({children.at(ssize_t(i - 1)), false});
        stack.push_back({node, true});
        // In that example, the pops come out as children 0 and 1, then the node, then children 2
        // and 3. That matches a draw that puts negative-z children behind their parent.
        for (size_t i = firstFront; i > 0; --i) stack.push_back({children.at(ssize_t(i - 1)), false});
    }
    // The sort is stable, so nodes with equal global z keep their tree order. When every global z
    // is 0, the result is just the tree order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.globalZ < b.globalZ; });
    // A larger index means the node is drawn later, so it is nearer the front.
    for (size_t i = 0; i < items.size(); ++i) order[items[i].node] = i;
    return order;
}

// Linear search of a listener's claimed touch IDs.
bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

// Starts enabled, with registration serials counting up from 0.
EventDispatcher::EventDispatcher() : _isEnabled(true), _nextSerial(0) {}

// Releases every listener that is still registered.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// --- adding

void EventDispatcher::addEntry(EventListener* listener, Node* node, int priority) {
    // The dispatcher owns one reference per registration. removeListeners gives it back.
    listener->retain();
    listener->setRegistered(true);
    listener->setAssociatedNode(node);
    // Node listeners always get priority 0. The given priority counts only for fixed-priority
    // listeners.
    listener->setFixedPriority(node ? 0 : priority);
    // A listener whose node is not running yet starts paused, so callable skips it until
    // resumeEventListenersForTarget clears the pause.
    listener->setPaused(node ? !node->isRunning() : false);
    // The serial identifies this registration. If the listener is removed and added again, it gets
    // a new serial, so picks taken before the change no longer match it.
    Entry e{listener, node, node ? 0 : priority, _nextSerial++};
    _entries.push_back(e);
    // The map holds its own copy of the entry, so setPriority has to update both copies.
    _byListener[listener] = e;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // Null arguments, a listener that is already registered, and one that fails checkAvailable are
    // all ignored without notice. As a result, a listener is never registered twice at once.
    if (!listener || !node || listener->isRegistered() || !listener->checkAvailable()) return;
    addEntry(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->isRegistered() || !listener->checkAvailable()) return;
    // The same checks as for node listeners, minus the node.
    addEntry(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    // Priority 1 puts this listener after any fixed-priority 0 listeners and node listeners for
    // the same event name. The listener is returned even if the add was refused.
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// --- removing

// Takes the listeners out first and releases them after, so that whatever
// their destruction sets off finds the lists complete.
void EventDispatcher::removeListeners(const std::vector<EventListener*>& gone) {
    std::vector<EventListener*> released;
    for (EventListener* l : gone) {
        auto it = _byListener.find(l);
        // A listener that is not registered is skipped. So is a second copy of one in `gone`,
        // because its map entry is already erased by then.
        if (it == _byListener.end()) continue;
        // Only the entry of the current registration is erased, matched by its serial.
        unsigned long serial = it->second.serial;
        _byListener.erase(it);
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                      [&](const Entry& e) { return e.listener == l && e.serial == serial; }),
                       _entries.end());
        // Drops any touch claims the listener holds, so a listener added again starts with none.
        _claims.erase(l);
        // Clearing the flag is what allows the listener to be added again later.
        l->setRegistered(false);
        l->setAssociatedNode(nullptr);
        released.push_back(l);
    }
    // Releasing may destroy a listener. This happens only after every listener in `gone` has been
    // unlinked.
    for (EventListener* l : released) l->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // A null listener is ignored.
    if (listener) removeListeners({listener});
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
    std::vector<EventListener*> gone;
    // The matches are collected first, because removeListeners erases from `_entries` and erasing
    // while iterating it would invalidate the loop.
    for (const Entry& e : _entries)
        if (e.listener->getType() == listenerType) gone.push_back(e.listener);
    removeListeners(gone);
}

void EventDispatcher::forTargets(Node* target, bool recursive, const std::function<void(Node*)>& fn) {
    // A null target does nothing.
    if (!target) return;
    fn(target);
    if (!recursive) return;
    // Copied: the tree is read, never changed, but a copy costs little.
    Vector<Node*> children = target->getChildren();
    // The walk is depth-first: each node is handled before its children.
    for (Node* child : children) forTargets(child, true, fn);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    std::vector<EventListener*> gone;
    forTargets(target, recursive, [&](Node* node) {
        // Only node listeners can match here. Fixed-priority entries have a null node, and the
        // target is never null.
        for (const Entry& e : _entries)
            if (e.node == node) gone.push_back(e.listener);
    });
    removeListeners(gone);
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    std::vector<EventListener*> gone;
    for (const Entry& e : _entries)
        if (e.listener->getType() == EventListener::Type::CUSTOM && e.listener->getListenerID() == customEventName)
            gone.push_back(e.listener);
    removeListeners(gone);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> gone;
    // Collected first for the same reason as in the other removals, then everything is released
    // through removeListeners.
    for (const Entry& e : _entries) gone.push_back(e.listener);
    removeListeners(gone);
}

// --- pausing and priorities

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    // Affects only listeners attached to the nodes, never fixed-priority ones. A paused listener
    // stays registered, but callable skips it.
    forTargets(target, recursive, [&](Node* node) {
        for (const Entry& e : _entries)
            if (e.node == node) e.listener->setPaused(true);
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [&](Node* node) {
        for (const Entry& e : _entries)
            if (e.node == node) e.listener->setPaused(false);
    });
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    auto it = _byListener.find(listener);
    // Unregistered listeners and node listeners are left unchanged.
    if (it == _byListener.end() || it->second.node) return;
    it->second.priority = fixedPriority;
    // ordered reads the vector, so the new priority takes effect from the next delivery. A
    // delivery already in progress keeps its snapshot.
    for (Entry& e : _entries)
        if (e.listener == listener) e.priority = fixedPriority;
    listener->setFixedPriority(fixedPriority);
}

int EventDispatcher::getFixedPriority(EventListener* listener) const {
    auto it = _byListener.find(listener);
    // An unregistered listener reports 0, the same as a node listener.
    return it == _byListener.end() ? 0 : it->second.priority;
}

// Paused and disabled listeners also count.
bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    for (const Entry& e : _entries)
        if (e.listener->getListenerID() == listenerID) return true;
    return false;
}

// --- delivery

std::vector<EventDispatcher::Pick> EventDispatcher::ordered(const EventListener::ListenerID& id) const {
    std::vector<const Entry*> below, nodes, above;
    for (const Entry& e : _entries) {
        if (e.listener->getListenerID() != id) continue;
        // Node listeners form their own group whatever their priority, since their priority is
        // always 0.
        if (e.node)
            nodes.push_back(&e);
        else if (e.priority < 0)
            below.push_back(&e);
        else
            above.push_back(&e);
    }
    auto byPriority = [](const Entry* a, const Entry* b) { return a->priority < b->priority; };
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    // drawOrder walks the whole running scene on every call, so that walk is skipped when one node
    // listener or none needs ordering.
    if (nodes.size() > 1) {
        auto order = drawOrder();
        // Front (drawn last) first; nodes outside the running scene after them.
        auto rank = [&](const Entry* e) -> long {
            auto it = order.find(e->node);
            return it == order.end() ? -1 : long(it->second);
        };
        std::stable_sort(nodes.begin(), nodes.end(), [&](const Entry* a, const Entry* b) { return rank(a) > rank(b); });
    }
    std::vector<Pick> picks;
    picks.reserve(below.size() + nodes.size() + above.size());
    // Final order: negative priorities ascending, then node listeners from front to back, then
    // non-negative priorities ascending. Example: -5, -1, the nodes, 0, 1, 3.
    for (auto* list : {&below, &nodes, &above})
        for (const Entry* e : *list) picks.push_back(Pick{e->listener, e->serial});
    return picks;
}

bool EventDispatcher::callable(const Pick& pick) const {
    auto it = _byListener.find(pick.listener);
    // False when the listener was removed after the pick was taken, and also when it was removed
    // and then added again, since it then carries a new serial.
    if (it == _byListener.end() || it->second.serial != pick.serial) return false;
    // Disabled or paused listeners are skipped, but they keep their place for later deliveries.
    return pick.listener->isEnabled() && !pick.listener->isPaused();
}

Node* EventDispatcher::nodeOf(const Pick& pick) const {
    auto it = _byListener.find(pick.listener);
    // Null for fixed-priority listeners and for listeners removed since the pick.
    return it == _byListener.end() ? nullptr : it->second.node;
}

void EventDispatcher::callListener(const Pick& pick, Event* event) {
    Node* node = nodeOf(pick);
    // Holds the node while the callback runs, since the handler may remove it from the tree.
    Hold holdNode(node);
    // The current target is null for fixed-priority listeners.
    event->setCurrentTarget(node);
    auto callback = pick.listener->getCallback();  // copied: the handler may replace it
    // The callback was copied first, and a null one is skipped.
    if (callback) callback(event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    // Does nothing while disabled or when given no event.
    if (!_isEnabled || !event) return;
    // A handler may drop the last other reference to the dispatcher or to the event. These holds
    // keep both alive until the delivery returns.
    Hold holdSelf(this);
    Hold holdEvent(event);
    // Saved and put back at the end. If a handler dispatches the same event again, the outer
    // handler finds its own target unchanged afterwards.
    Node* outerTarget = event->getCurrentTarget();
    // Any event of the touch class, or of a class derived from it, takes the touch path.
    if (dynamic_cast<EventTouch*>(event)) {
        dispatchTouchEvent(event);
    } else {
        std::string id = listenerIdFor(event);
        if (!id.empty()) {
            // The snapshot fixes who is called. Listeners added during this delivery do not
            // receive this event.
            std::vector<Pick> picks = ordered(id);
            std::vector<std::unique_ptr<Hold>> held;
            held.reserve(picks.size());
            // The picks are held so that a listener removed by an earlier handler stays valid
            // while callable looks it up.
            for (const Pick& p : picks) held.emplace_back(new Hold(p.listener));
            for (const Pick& p : picks) {
                // Stopping is checked before every call, so a handler that stops the event
                // prevents all later calls.
                if (event->isStopped()) break;
                if (callable(p)) callListener(p, event);
            }
        }
    }
    event->setCurrentTarget(outerTarget);
}

void EventDispatcher::dispatchTouchEvent(Event* e) {
    auto* event = static_cast<EventTouch*>(e);
    std::vector<Pick> oneByOne = ordered(EventListenerTouchOneByOne::LISTENER_ID);
    std::vector<Pick> allAtOnce = ordered(EventListenerTouchAllAtOnce::LISTENER_ID);
    // With no touch listener at all, the target is never changed. dispatchEvent still restores it
    // afterwards.
    if (oneByOne.empty() && allAtOnce.empty()) return;
    std::vector<std::unique_ptr<Hold>> held;
    for (auto* list : {&oneByOne, &allAtOnce})
        for (const Pick& p : *list) held.emplace_back(new Hold(p.listener));

    // The touches, held for the delivery (a handler may replace the event's).
    std::vector<Touch*> touches = event->getTouches();
    std::vector<std::unique_ptr<Hold>> heldTouches;
    for (Touch* t : touches) heldTouches.emplace_back(new Hold(t));
    // `rest` holds the touches that no one-by-one listener swallows. The all-at-once listeners get
    // only these.
    std::vector<Touch*> rest = touches;
    // The event code is read once, so a handler that changes it does not affect this delivery.
    const auto code = event->getEventCode();

    for (Touch* touch : touches) {
        // Null touches are skipped.
        if (!touch) continue;
        const int id = touch->getID();
        // Each touch goes through the one-by-one listeners in pick order.
        for (const Pick& p : oneByOne) {
            // A custom listener may carry the same name: only touch listeners count.
            auto* listener = dynamic_cast<EventListenerTouchOneByOne*>(p.listener);
            if (!listener || !callable(p)) continue;
            Node* node = nodeOf(p);
            Hold holdNode(node);
            event->setCurrentTarget(node);
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                auto began = listener->onTouchBegan;
                if (began) {
                    // Returning true claims the touch's ID, so that listener gets the moved, ended
                    // or cancelled calls for this touch later.
                    claimed = began(touch, event);
                    // Only a listener still added keeps its claim.
                    if (claimed && callable(p)) _claims[listener].push_back(id);
                }
            } else {
                // Moved, ended and cancelled go only to listeners that claimed this ID when the
                // touch began. Other listeners are passed over.
                auto c = _claims.find(listener);
                if (c != _claims.end() && contains(c->second, id)) {
                    claimed = true;
                    if (code == EventTouch::EventCode::MOVED) {
                        auto moved = listener->onTouchMoved;
                        if (moved) moved(touch, event);
                    } else {
                        // The claim is dropped before the handler runs. contains has already
                        // confirmed the ID is there, so find cannot return end here.
                        c->second.erase(std::find(c->second.begin(), c->second.end(), id));
                        // Any code other than moved or ended is delivered as cancelled.
                        auto ended = code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                           : listener->onTouchCancelled;
                        if (ended) ended(touch, event);
                    }
                }
            }
            // Stopping ends the whole delivery: the remaining touches and the all-at-once
            // listeners are skipped.
            if (event->isStopped()) return;
            // Only a claimed touch can be swallowed. Swallowing removes it from `rest` and keeps
            // the later one-by-one listeners from seeing it. Unclaimed touches carry on down the
            // list.
            if (claimed && listener->isSwallowTouches()) {
                rest.erase(std::remove(rest.begin(), rest.end(), touch), rest.end());
                break;
            }
        }
    }
    // If every touch was swallowed, no all-at-once listener is called.
    if (rest.empty()) return;
    for (const Pick& p : allAtOnce) {
        auto* listener = dynamic_cast<EventListenerTouchAllAtOnce*>(p.listener);
        if (!listener || !callable(p)) continue;
        Node* node = nodeOf(p);
        Hold holdNode(node);
        event->setCurrentTarget(node);
        std::function<void(const std::vector<Touch*>&, Event*)> handler;
        // Codes other than these four leave the handler empty, so that listener is skipped.
        switch (code) {
            case EventTouch::EventCode::BEGAN: handler = listener->onTouchesBegan; break;
            case EventTouch::EventCode::MOVED: handler = listener->onTouchesMoved; break;
            case EventTouch::EventCode::ENDED: handler = listener->onTouchesEnded; break;
            case EventTouch::EventCode::CANCELLED: handler = listener->onTouchesCancelled; break;
        }
        // Example: with touches A and B, if A is swallowed, every all-at-once handler receives
        // just [B].
        if (handler) handler(rest, event);
        if (event->isStopped()) return;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    // On the heap: a script may keep the event past this call.
    auto* event = new (std::nothrow) EventCustom(eventName);
    // If allocation fails, the event is dropped without notice.
    if (!event) return;
    // The user data pointer is handed on as it is. The dispatcher neither reads nor owns it.
    event->setUserData(optionalUserData);
    dispatchEvent(event);
    // Gives up this call's reference. The event lives on only if a handler retained it.
    event->release();
}

} // namespace cocos2d
