#include "base/CCEventDispatcher.h"

namespace cocos2d {

EventDispatcher::EventDispatcher() : _isEnabled(true) {}
EventDispatcher::~EventDispatcher() {}

// No listeners are kept yet: nothing to pause, resume or drop.
void EventDispatcher::pauseEventListenersForTarget(Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::removeEventListenersForTarget(Node*, bool) {}

} // namespace cocos2d
