#pragma once
// The event dispatcher: one list of listeners for every kind of event
// (touches one by one and all at once, keys, mouse, acceleration, focus and
// named custom events). A listener is added with a fixed priority or with the
// scene-graph priority of a node, and is retained while it is added.
//
// Delivery order for one event: fixed priorities below zero (lowest first),
// then the listeners of nodes by the nodes' draw order (the node drawn last,
// in front, first), then fixed priorities of zero and above; listeners of
// equal rank in the order they were added. A delivery works on the list as it
// was when the event arrived: a listener removed during it is not called
// again, a listener added during it is called from the next event on.
//
// Touches: a one-by-one listener whose began handler answers true claims the
// touch and receives its later phases; a swallowing listener keeps a claimed
// touch from every listener after it; the touches nobody swallowed go to the
// all-at-once listeners. Node listeners are paused while their node is not
// running (and by pauseEventListenersForTarget).
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCEventListener.h"
#include "base/CCRef.h"

namespace cocos2d {

class Event;
class EventCustom;
class EventListenerCustom;
class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // A listener that is already added (here or elsewhere), or that lacks the
    // handlers it needs (checkAvailable), is not added.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener for the name with fixed priority 1 (null when the
    // listener could not be made).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    // Each accepts listeners and nodes it does not know.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type listenerType);
    virtual void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    virtual void pauseEventListenersForTarget(Node* target, bool recursive = false);
    virtual void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // Changes the priority of a fixed-priority listener (others are left).
    void setPriority(EventListener* listener, int fixedPriority);

    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }

    // Delivers the event to the listeners of its kind (nothing while disabled).
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    bool hasEventListener(const EventListener::ListenerID& listenerID) const;
    size_t getEventListenerCount() const { return _entries.size(); }
    // The fixed priority a listener was added with (0 for node listeners and
    // listeners that are not added here).
    int getFixedPriority(EventListener* listener) const;

protected:
    struct Entry {
        EventListener* listener;
        Node* node;             // scene-graph listeners; not retained
        int priority;           // fixed priority
        unsigned long serial;   // order of addition, unique per addition
    };
    // A listener taken for one delivery, with the addition it came from.
    struct Pick {
        EventListener* listener;
        unsigned long serial;
    };

    void addEntry(EventListener* listener, Node* node, int priority);
    void removeListeners(const std::vector<EventListener*>& gone);
    void forTargets(Node* target, bool recursive, const std::function<void(Node*)>& fn);
    std::vector<Pick> ordered(const EventListener::ListenerID& id) const;
    bool callable(const Pick& pick) const;
    void dispatchTouchEvent(Event* event);
    Node* nodeOf(const Pick& pick) const;
    void callListener(const Pick& pick, Event* event);

    bool _isEnabled;
    std::vector<Entry> _entries;  // in the order added
    std::unordered_map<EventListener*, Entry> _byListener;
    unsigned long _nextSerial;
    // Touch ids each one-by-one listener has claimed.
    std::unordered_map<EventListener*, std::vector<int>> _claims;
};

} // namespace cocos2d
