/*
 * Keeps a listener registry per dispatcher, held in a static map keyed by the dispatcher pointer,
 * so dispatchers carry no listener state of their own. Adding retains a listener and marks it
 * registered, and removing releases it and clears the mark. Each dispatch sorts a retained
 * snapshot of the listeners. Touch events go first to one-by-one listeners, which claim touches,
 * and then to all-at-once listeners; other events go to listeners of their kind. Claims outlive a
 * single event: a claim made on began is what routes that touch's later moved, ended or cancelled
 * phases back to the same listener.
 */
#include "base/lv_event_listeners.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/CCEvent.h"
#include "base/CCEventCustom.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerMouse.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCEventMouse.h"
#include "base/CCEventTouch.h"
#include "base/CCTouch.h"

namespace cocos2d {

namespace {

// One registered listener; `order` breaks ties between equal priorities.
struct Entry {
    EventListener* listener;
    int priority;        // fixed priority (0 for node listeners)
    bool sceneGraph;
    // Taken from `nextOrder`, which only grows, so a re-added listener sorts after every listener
    // already there.
    unsigned long order; // insertion order
};

struct Registry {
    std::vector<Entry> entries;
    unsigned long nextOrder = 0;
    // Touches each one-by-one listener has claimed (by touch id).
    std::map<EventListener*, std::set<int>> claims;
};

// Created on first use; only `add` inserts a dispatcher (through operator[]), and the other
// functions return early for a dispatcher that was never added to.
std::unordered_map<EventDispatcher*, Registry>& registries() {
    static std::unordered_map<EventDispatcher*, Registry> r;
    return r;
}

// The listeners in delivery order: negative fixed priorities, node listeners,
// then the other fixed priorities; equal priorities in the order added.
std::vector<EventListener*> ordered(Registry& reg) {
    // Sorts a copy, so the registration list keeps its add order. Example: fixed -1, node, fixed
    // 3, fixed -5 come out as -5, -1, node, 3.
    std::vector<Entry> e = reg.entries;
    auto rank = [](const Entry& x) { return x.sceneGraph ? 1 : (x.priority < 0 ? 0 : 2); };
    std::stable_sort(e.begin(), e.end(), [&](const Entry& a, const Entry& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        // Node listeners all have priority 0 and compare by add order alone.
        if (!a.sceneGraph && !b.sceneGraph && a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
    std::vector<EventListener*> out;
    for (auto& x : e) out.push_back(x.listener);
    return out;
}

// Listeners held for the length of a delivery (handlers may remove them).
struct Held {
    std::vector<EventListener*> list;
    // The retains keep a listener alive through the loop even if a handler removes it from the
    // registry.
    explicit Held(std::vector<EventListener*> l) : list(std::move(l)) {
        for (auto* x : list) x->retain();
    }
    ~Held() {
        for (auto* x : list) x->release();
    }
};

// A listener removed during a delivery stays in the snapshot but fails this test, so it gets
// nothing more.
bool live(EventListener* l) { return l->isRegistered() && l->isEnabled() && !l->isPaused(); }

void dispatchTouches(Registry& reg, EventTouch* event) {
    Held held(ordered(reg));
    // A copy of the touches; swallowed ones are erased from it, so later listeners and the
    // all-at-once pass never see them.
    std::vector<Touch*> rest = event->getTouches();
    auto code = event->getEventCode();
    for (EventListener* l : held.list) {
        auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l);
        if (!one) continue;
        for (auto it = rest.begin(); it != rest.end();) {
            // Checked before each touch, since the previous handler may have stopped the event or
            // removed, disabled or paused this listener.
            if (!live(one) || event->isStopped()) break;
            Touch* touch = *it;
            bool mine = false;
            if (code == EventTouch::EventCode::BEGAN) {
                if (one->onTouchBegan && one->onTouchBegan(touch, event)) {
                    // The claim is keyed by touch id and lasts until that touch ends or is
                    // cancelled, or the listener is removed.
                    reg.claims[one].insert(touch->getID());
                    mine = true;
                }
            } else {
                auto c = reg.claims.find(one);
                if (c != reg.claims.end() && c->second.count(touch->getID())) {
                    mine = true;
                    if (code == EventTouch::EventCode::MOVED) {
                        if (one->onTouchMoved) one->onTouchMoved(touch, event);
                    } else {
                        // Ended and cancelled drop the claim before the handler runs, so the id is
                        // free for a later began.
                        auto handler = code == EventTouch::EventCode::ENDED ? one->onTouchEnded : one->onTouchCancelled;
                        auto again = reg.claims.find(one);
                        if (again != reg.claims.end()) again->second.erase(touch->getID());
                        if (handler) handler(touch, event);
                    }
                }
            }
            // Swallowing applies only to touches this listener took: with touches 1 and 2 and a
            // swallowing claim on 1, only touch 2 goes on.
            if (mine && one->isSwallowTouches())
                it = rest.erase(it);
            else
                ++it;
        }
    }
    // All-at-once listeners run only when some touch was not swallowed.
    if (rest.empty() || event->isStopped()) return;
    for (EventListener* l : held.list) {
        auto* all = dynamic_cast<EventListenerTouchAllAtOnce*>(l);
        if (!all || !live(all)) continue;
        if (event->isStopped()) break;
        const std::function<void(const std::vector<Touch*>&, Event*)>* handler = nullptr;
        switch (code) {
            case EventTouch::EventCode::BEGAN: handler = &all->onTouchesBegan; break;
            case EventTouch::EventCode::MOVED: handler = &all->onTouchesMoved; break;
            case EventTouch::EventCode::ENDED: handler = &all->onTouchesEnded; break;
            case EventTouch::EventCode::CANCELLED: handler = &all->onTouchesCancelled; break;
        }
        if (handler && *handler) {
            // The copy keeps the callable alive even if the handler reassigns the member during
            // the call.
            auto fn = *handler;  // the handler may replace the member
            fn(rest, event);
        }
    }
}

void dispatchOthers(Registry& reg, Event* event) {
    Held held(ordered(reg));
    for (EventListener* l : held.list) {
        if (!live(l) || event->isStopped()) continue;
        // The event's class picks which listener class can receive it; listeners of other classes
        // are skipped.
        if (auto* key = dynamic_cast<EventKeyboard*>(event)) {
            auto* kl = dynamic_cast<EventListenerKeyboard*>(l);
            if (!kl) continue;
            auto fn = key->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
            if (fn) fn(key->getKeyCode(), event);
        } else if (auto* mouse = dynamic_cast<EventMouse*>(event)) {
            auto* ml = dynamic_cast<EventListenerMouse*>(l);
            if (!ml) continue;
            std::function<void(Event*)> fn;
            switch (mouse->getMouseEventType()) {
                case EventMouse::MouseEventType::MOUSE_DOWN: fn = ml->onMouseDown; break;
                case EventMouse::MouseEventType::MOUSE_UP: fn = ml->onMouseUp; break;
                case EventMouse::MouseEventType::MOUSE_MOVE: fn = ml->onMouseMove; break;
                case EventMouse::MouseEventType::MOUSE_SCROLL: fn = ml->onMouseScroll; break;
                default: break;
            }
            if (fn) fn(event);
        } else if (l->getType() != EventListener::Type::TOUCH_ONE_BY_ONE &&
                   l->getType() != EventListener::Type::TOUCH_ALL_AT_ONCE &&
                   l->getType() != EventListener::Type::KEYBOARD && l->getType() != EventListener::Type::MOUSE) {
            // Other kinds carry their own callback; custom events go by name.
            if (auto* custom = dynamic_cast<EventCustom*>(event)) {
                // A custom listener receives a custom event only when its listener ID equals the
                // event name.
                if (l->getListenerID() != custom->getEventName()) continue;
            } else if (event->getType() == Event::Type::CUSTOM) {
                // A CUSTOM-typed event that is not an EventCustom has no name to match, so it
                // reaches no such listener.
                continue;
            }
            auto fn = l->getCallback();
            if (fn) fn(event);
        }
    }
}

void add(EventDispatcher* dispatcher, EventListener* listener, int priority, bool sceneGraph, Node* node) {
    // The registered flag lives on the listener, so one already added to any dispatcher is
    // ignored. The retain here is balanced by the release in either remove function.
    if (!dispatcher || !listener || listener->isRegistered()) return;
    Registry& reg = registries()[dispatcher];
    listener->retain();
    listener->setRegistered(true);
    listener->setPaused(false);
    listener->setFixedPriority(priority);
    listener->setAssociatedNode(node);
    // Scene-graph entries store priority 0 and are ranked by `sceneGraph`, not by priority.
    reg.entries.push_back(Entry{listener, priority, sceneGraph, reg.nextOrder++});
}

} // namespace

void lv_addEventListenerWithFixedPriority(EventDispatcher* dispatcher, EventListener* listener, int priority) {
    add(dispatcher, listener, priority, false, nullptr);
}

void lv_addEventListenerWithSceneGraphPriority(EventDispatcher* dispatcher, EventListener* listener, Node* node) {
    add(dispatcher, listener, 0, true, node);
}

void lv_removeEventListener(EventDispatcher* dispatcher, EventListener* listener) {
    if (!dispatcher || !listener) return;
    auto r = registries().find(dispatcher);
    if (r == registries().end()) return;
    Registry& reg = r->second;
    for (auto it = reg.entries.begin(); it != reg.entries.end(); ++it) {
        if (it->listener != listener) continue;
        // Returns right after erasing, so the invalidated iterator is never advanced.
        reg.entries.erase(it);
        reg.claims.erase(listener);
        listener->setRegistered(false);
        listener->setAssociatedNode(nullptr);
        listener->release();
        return;
    }
}

void lv_removeAllEventListeners(EventDispatcher* dispatcher) {
    auto r = registries().find(dispatcher);
    if (r == registries().end()) return;
    // The entries are detached before any release, so the registry is already empty when a
    // listener's last reference goes.
    std::vector<Entry> gone;
    gone.swap(r->second.entries);
    r->second.claims.clear();
    for (auto& e : gone) {
        e.listener->setRegistered(false);
        e.listener->release();
    }
}

void lv_dispatchEvent(EventDispatcher* dispatcher, Event* event) {
    if (!dispatcher || !event) return;
    auto r = registries().find(dispatcher);
    if (r == registries().end()) return;
    // Held for the whole delivery, so a handler dropping its reference cannot free the event
    // mid-loop.
    event->retain();
    if (auto* touch = dynamic_cast<EventTouch*>(event))
        dispatchTouches(r->second, touch);
    else
        dispatchOthers(r->second, event);
    event->release();
}

size_t lv_eventListenerCount(EventDispatcher* dispatcher) {
    auto r = registries().find(dispatcher);
    // An unknown dispatcher counts as having no listeners.
    return r == registries().end() ? 0 : r->second.entries.size();
}

} // namespace cocos2d
