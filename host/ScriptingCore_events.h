#pragma once
// Engine events reaching scripts: the direct road used by the event
// listeners and touch delegates, the schedules that follow a node's life
// cycle, and the script debugger's server.
#include <string>
#include <vector>
#include "js_engine.h"
#include "js_proxy.h"

namespace cocos2d { class Ref; class Touch; class Event; }

// Names of the script handlers for a touch, touches or mouse code ("" for a
// code outside the table).
std::string touchEventName(int code);
std::string touchesEventName(int code);
std::string mouseEventName(int code);

// The dispatch operations. `native` is the engine object whose script object
// receives the call. Without rval the touch and mouse forms answer true only
// when the handler returned the boolean true; with rval they answer whether
// the handler was called and its call succeeded, and leave its value there.
// The touches and event objects that travel with a dispatch lose their script
// objects when it ends; a focus widget only when the dispatch made its script
// object.
namespace jsb_events {
bool dispatchTouchEvent(void* native, int code, cocos2d::Touch* touch, cocos2d::Event* event,
                        JS::MutableHandleValue* rval = nullptr);
bool dispatchTouchesEvent(void* native, int code, const std::vector<cocos2d::Touch*>& touches,
                          cocos2d::Event* event, JS::MutableHandleValue* rval = nullptr);
bool dispatchMouseEvent(void* native, int code, cocos2d::Event* event, JS::MutableHandleValue* rval = nullptr);
bool dispatchKeyboardEvent(void* native, int keyCode, bool pressed, cocos2d::Event* event);
// The widgets are `cocos2d::ui::Widget` objects (either may be null).
bool dispatchFocusEvent(void* native, cocos2d::Ref* widgetLoseFocus, cocos2d::Ref* widgetGetFocus);
int dispatchTouchToObject(int code, cocos2d::Touch* touch, JSObject* target, JS::MutableHandleValue* rval = nullptr);
int dispatchTouchesToObject(int code, const std::vector<cocos2d::Touch*>& touches, JSObject* target);

// The schedules a script registered for the script object of a pair.
void resumeScriptTargets(JSProxyRecord* proxy);
void pauseScriptTargets(JSProxyRecord* proxy);
void unscheduleScriptTargets(JSProxyRecord* proxy);

// The script value of an engine object handed to a script: its script
// object (made and paired when it has none, of the class of its dynamic
// type, else of the class registered under fallbackTypeKey), or null.
JS::Value nativeToJsval(JSContext* cx, cocos2d::Ref* native, const char* fallbackTypeKey);
} // namespace jsb_events

// --- the script debugger
// The address the debugger's server listens on ("127.0.0.1" unless set
// before the debugger starts; "0.0.0.0" listens on every interface).
void jsb_set_debugger_address(const std::string& address);
std::string jsb_debugger_address();
// The port the server listens on (0 until it listens).
unsigned jsb_debugger_listening_port();
// Depth of the debugger's nested event loop (0: the ordinary frame loop).
uint32_t jsb_debugger_nest_level();
