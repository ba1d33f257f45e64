#pragma once
// Hand-written core bindings: the registration that installs them on the
// generated classes, the registration helpers other modules use, script
// schedules on nodes and schedulers, touch delegates, the event-listener
// factories, the node/layer/scene initialisers, CallFunc and the menu items.
#include <cstddef>
#include <string>
#include <vector>

#include "js_engine.h"
#include "base/CCRef.h"

namespace cocos2d {
class Event;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class Touch;
}

// ---------------------------------------------------------------------------
// Registration

void register_core_manual_bindings(JSContext* cx, JS::HandleObject global);

// The value of a script text evaluated in the host's global compartment
// (scope: the global object, or an object whose properties come first);
// undefined when evaluation fails (the exception is dropped).
JS::Value evaluate_js_expression(JSContext* cx, JS::HandleObject scope, const char* text);
// The object held by parent[name], or a new plain object stored there.
void get_or_create_namespace(JSContext* cx, JS::HandleObject parent, const std::string& name,
                             JS::MutableHandleObject out);
// Writes the callback into reserved slot 0 and `this` into slot 1, each only
// when it is not undefined.
void store_callback_in_reserved_slots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue);

bool js_cocos2dx_retain(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_release(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_forceGC(JSContext* cx, unsigned argc, JS::Value* vp);

// References scripts took with retain() and have not given back, per engine
// object. A script release() is refused once they are all given back, so a
// script can never release a reference the engine holds. Bindings that move a
// script object to another native (re-pairing) move its count along.
unsigned jsb_script_retain_count(cocos2d::Ref* native);
void jsb_move_script_retains(cocos2d::Ref* from, cocos2d::Ref* to);
size_t jsb_script_retained_objects();

void js_cocos2dx_EventKeyboard_register(JSContext* cx, JS::HandleObject ns);
bool js_cocos2dx_EventKeyboard_constructor(JSContext* cx, unsigned argc, JS::Value* vp);

// ---------------------------------------------------------------------------
// Script schedules

bool js_CCNode_schedule(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCNode_scheduleOnce(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCNode_unschedule(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_scheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_scheduleUpdateWithPriority(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_unscheduleAllCallbacks(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_pause(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_resume(JSContext* cx, unsigned argc, JS::Value* vp);

bool js_CCScheduler_schedule(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCScheduler_scheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCScheduler_unscheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCScheduler_unscheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCScheduler_unscheduleAllCallbacksForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCScheduler_unscheduleAll(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCScheduler_pauseTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCScheduler_resumeTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCScheduler_isTargetPaused(JSContext* cx, unsigned argc, JS::Value* vp);

// ---------------------------------------------------------------------------
// Touch delegates

// Hands the touches of one or two fixed-priority listeners to the handler
// functions of a script object ("onTouchBegan", ..., "onTouchesCancelled").
// The target stays rooted while it is registered.
class JSTouchDelegate : public cocos2d::Ref {
public:
    JSTouchDelegate();
    ~JSTouchDelegate() override;

    void setTargetObject(JSObject* obj);
    JSObject* getTargetObject() const;
    void registerStandardDelegate(int priority);
    void registerTargetedDelegate(int priority, bool swallowsTouches);
    // Removes the listeners and the root, then gives up the delegate's own
    // reference (which destroys it).
    void unregisterTouchDelegate();

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchesBegan(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesMoved(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesEnded(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesCancelled(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);

    // Registered delegates (tests).
    static size_t registeredCount();
    // Unregisters every delegate (the VM is going away).
    static void unregisterAll();

private:
    JS::Heap<JSObject*> _obj;
    bool _needUnroot;
    unsigned _generation;
    cocos2d::EventListenerTouchOneByOne* _touchListenerOneByOne;
    cocos2d::EventListenerTouchAllAtOnce* _touchListenerAllAtOnce;
};

bool js_cocos2dx_registerTargetedDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_registerStandardDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_unregisterTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp);

// ---------------------------------------------------------------------------
// Event-listener factories and event natives

bool js_cocos2dx_EventListenerTouchOneByOne_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_EventListenerTouchAllAtOnce_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_EventListenerMouse_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_EventListenerKeyboard_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_EventListenerFocus_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_EventTouch_getTouches(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_EventTouch_setTouches(JSContext* cx, unsigned argc, JS::Value* vp);

// ---------------------------------------------------------------------------
// Initialisers, CallFunc, menus

bool js_cocos2dx_CCNode_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCLayer_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCScene_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CallFunc_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CallFunc_initWithFunction(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenuItem_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenuItemFont_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenuItemLabel_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenuItemAtlasFont_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenuItemSprite_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenuItemToggle_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenuItem_setCallback(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenu_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenu_alignItemsInColumns(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCMenu_alignItemsInRows(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCLayerMultiplex_create(JSContext* cx, unsigned argc, JS::Value* vp);
