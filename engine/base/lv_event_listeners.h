#pragma once
// The listeners of an event dispatcher and the delivery of events to them:
// fixed-priority listeners (negative priorities first, then the listeners of
// nodes, then positive priorities), touches claimed one by one (a began
// handler that answers true receives the later phases of that touch; a
// swallowing listener keeps it from every listener after it), then the
// remaining touches to the touch-set listeners; keys, mouse events and custom
// events to the listeners of their kind.
#include <cstddef>
#include "base/CCRef.h"

namespace cocos2d {

class Event;
class EventDispatcher;
class EventListener;
class Node;

// The dispatcher retains a listener while it is added. Adding one that is
// already added does nothing.
void lv_addEventListenerWithFixedPriority(EventDispatcher* dispatcher, EventListener* listener, int priority);
void lv_addEventListenerWithSceneGraphPriority(EventDispatcher* dispatcher, EventListener* listener, Node* node);
// Accepts null and listeners that were never added.
void lv_removeEventListener(EventDispatcher* dispatcher, EventListener* listener);
void lv_removeAllEventListeners(EventDispatcher* dispatcher);
void lv_dispatchEvent(EventDispatcher* dispatcher, Event* event);
size_t lv_eventListenerCount(EventDispatcher* dispatcher);

} // namespace cocos2d
