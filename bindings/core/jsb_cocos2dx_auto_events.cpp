// Generated natives of the events, the event dispatcher and the event
// listeners (cc.Event*, cc.EventDispatcher, cc.EventListener*), including the
// JS constructors of the events made with arguments. Listener kinds that
// call into scripts get their handlers from the hand-written factories.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "ui/UIWidget.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Construct;
using jsb::Defaults;
using jsb::Form;
using jsb::FormDefaults;
using jsb::Method;
using jsb::Static;

namespace {
// Fills an omitted trailing flag with false for removeEventListenersForTarget (its target form)
// and for the pause and resume rows. For example, pauseEventListenersForTarget(node) runs as if
// false had been passed. In the remove chain, one object argument goes to the target form with
// this default. Any other argument, such as a listener type, fails that form and moves on to
// removeEventListenersForType.
LV_DEFAULTS(NotRecursive, false)
}

// --- cc.Event and its kinds

LV_NATIVE(js_cocos2dx_Event_constructor, Construct<Event, Event::Type>)
LV_NATIVE(js_cocos2dx_Event_isStopped, Method<&Event::isStopped>)
LV_NATIVE(js_cocos2dx_Event_getType, Method<&Event::getType>)
LV_NATIVE(js_cocos2dx_Event_getCurrentTarget, Method<&Event::getCurrentTarget>)
LV_NATIVE(js_cocos2dx_Event_stopPropagation, Method<&Event::stopPropagation>)

LV_NATIVE(js_cocos2dx_EventAcceleration_constructor, Construct<EventAcceleration, const Acceleration&>)

LV_NATIVE(js_cocos2dx_EventCustom_constructor, Construct<EventCustom, const std::string&>)
LV_NATIVE(js_cocos2dx_EventCustom_getEventName, Method<&EventCustom::getEventName>)

// The widgets are objects paired with ccui widgets (another native fails
// like a failed conversion).
LV_NATIVE(js_cocos2dx_EventFocus_constructor, Construct<EventFocus, ui::Widget*, ui::Widget*>)

LV_NATIVE(js_cocos2dx_EventMouse_constructor, Construct<EventMouse, EventMouse::MouseEventType>)
LV_NATIVE(js_cocos2dx_EventMouse_getMouseButton, Method<&EventMouse::getMouseButton>)
LV_NATIVE(js_cocos2dx_EventMouse_getLocation, Method<&EventMouse::getLocation>)
LV_NATIVE(js_cocos2dx_EventMouse_setMouseButton, Method<&EventMouse::setMouseButton>)
LV_NATIVE(js_cocos2dx_EventMouse_setScrollData, Method<&EventMouse::setScrollData>)
LV_NATIVE(js_cocos2dx_EventMouse_getPreviousLocationInView, Method<&EventMouse::getPreviousLocationInView>)
LV_NATIVE(js_cocos2dx_EventMouse_getDelta, Method<&EventMouse::getDelta>)
LV_NATIVE(js_cocos2dx_EventMouse_getStartLocation, Method<&EventMouse::getStartLocation>)
LV_NATIVE(js_cocos2dx_EventMouse_getCursorY, Method<&EventMouse::getCursorY>)
LV_NATIVE(js_cocos2dx_EventMouse_getCursorX, Method<&EventMouse::getCursorX>)
LV_NATIVE(js_cocos2dx_EventMouse_getLocationInView, Method<&EventMouse::getLocationInView>)
LV_NATIVE(js_cocos2dx_EventMouse_getScrollY, Method<&EventMouse::getScrollY>)
LV_NATIVE(js_cocos2dx_EventMouse_setCursorPosition, Method<&EventMouse::setCursorPosition>)
LV_NATIVE(js_cocos2dx_EventMouse_getScrollX, Method<&EventMouse::getScrollX>)
LV_NATIVE(js_cocos2dx_EventMouse_getPreviousLocation, Method<&EventMouse::getPreviousLocation>)
LV_NATIVE(js_cocos2dx_EventMouse_getStartLocationInView, Method<&EventMouse::getStartLocationInView>)

LV_NATIVE(js_cocos2dx_EventTouch_getEventCode, Method<&EventTouch::getEventCode>)
LV_NATIVE(js_cocos2dx_EventTouch_setEventCode, Method<&EventTouch::setEventCode>)

// --- cc.EventDispatcher

LV_NATIVE(js_cocos2dx_EventDispatcher_setEnabled, Method<&EventDispatcher::setEnabled>)
LV_NATIVE(js_cocos2dx_EventDispatcher_isEnabled, Method<&EventDispatcher::isEnabled>)
LV_NATIVE(js_cocos2dx_EventDispatcher_removeAllEventListeners, Method<&EventDispatcher::removeAllEventListeners>)
LV_NATIVE(js_cocos2dx_EventDispatcher_addEventListenerWithSceneGraphPriority,
          Method<&EventDispatcher::addEventListenerWithSceneGraphPriority>)
LV_NATIVE(js_cocos2dx_EventDispatcher_addEventListenerWithFixedPriority,
          Method<&EventDispatcher::addEventListenerWithFixedPriority>)
LV_NATIVE(js_cocos2dx_EventDispatcher_addCustomEventListener, Method<&EventDispatcher::addCustomEventListener>)
// One object argument: the node's listeners; anything else a listener type.
LV_NATIVE(js_cocos2dx_EventDispatcher_removeEventListenersForTarget,
          Chain<EventDispatcher, FormDefaults<&EventDispatcher::removeEventListenersForTarget, NotRecursive>,
                Form<&EventDispatcher::removeEventListenersForType>>)
LV_NATIVE(js_cocos2dx_EventDispatcher_pauseEventListenersForTarget,
          Defaults<&EventDispatcher::pauseEventListenersForTarget, NotRecursive>)
LV_NATIVE(js_cocos2dx_EventDispatcher_resumeEventListenersForTarget,
          Defaults<&EventDispatcher::resumeEventListenersForTarget, NotRecursive>)
LV_NATIVE(js_cocos2dx_EventDispatcher_setPriority, Method<&EventDispatcher::setPriority>)
LV_NATIVE(js_cocos2dx_EventDispatcher_dispatchEvent, Method<&EventDispatcher::dispatchEvent>)
LV_NATIVE(js_cocos2dx_EventDispatcher_removeCustomEventListeners,
          Method<&EventDispatcher::removeCustomEventListeners>)
LV_NATIVE(js_cocos2dx_EventDispatcher_removeEventListener, Method<&EventDispatcher::removeEventListener>)

// --- cc.EventListener and its kinds

LV_NATIVE(js_cocos2dx_EventListener_setEnabled, Method<&EventListener::setEnabled>)
LV_NATIVE(js_cocos2dx_EventListener_isEnabled, Method<&EventListener::isEnabled>)
LV_NATIVE(js_cocos2dx_EventListener_clone, Method<&EventListener::clone>)
LV_NATIVE(js_cocos2dx_EventListener_checkAvailable, Method<&EventListener::checkAvailable>)

LV_NATIVE(js_cocos2dx_EventListenerAcceleration_init, Method<&EventListenerAcceleration::init>)
LV_NATIVE(js_cocos2dx_EventListenerAcceleration_create, Static<&EventListenerAcceleration::create>)

LV_NATIVE(js_cocos2dx_EventListenerCustom_create, Static<&EventListenerCustom::create>)

LV_NATIVE(js_cocos2dx_EventListenerFocus_init, Method<&EventListenerFocus::init>)
LV_NATIVE(js_cocos2dx_EventListenerKeyboard_init, Method<&EventListenerKeyboard::init>)
LV_NATIVE(js_cocos2dx_EventListenerMouse_init, Method<&EventListenerMouse::init>)
LV_NATIVE(js_cocos2dx_EventListenerTouchAllAtOnce_init, Method<&EventListenerTouchAllAtOnce::init>)
LV_NATIVE(js_cocos2dx_EventListenerTouchOneByOne_isSwallowTouches, Method<&EventListenerTouchOneByOne::isSwallowTouches>)
LV_NATIVE(js_cocos2dx_EventListenerTouchOneByOne_setSwallowTouches,
          Method<&EventListenerTouchOneByOne::setSwallowTouches>)
LV_NATIVE(js_cocos2dx_EventListenerTouchOneByOne_init, Method<&EventListenerTouchOneByOne::init>)
