// Touch delegates: any script object made a touch target through
// cc.registerTargetedDelegate / cc.registerStandardDelegate.
#include "cocos2d_specifics_core.h"
#include "base/CCRefHold.h"

#include <algorithm>
#include <vector>

#include "ScriptingCore.h"
#include "ScriptingCore_events.h"
#include "js_bindings_config.h"
#include "js_manual_conversions.h"
#include "js_roots.h"
#include "base/CCDirector.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCEventDispatcher.h"
#include "2d/CCNode.h"

using namespace cocos2d;

namespace {

// The registered delegates, one per target (looked up by the target's
// current address, which the root keeps up to date).
std::vector<JSTouchDelegate*>& delegates() {
    static auto* list = new std::vector<JSTouchDelegate*>;  // never destroyed: objects die during exit too
    return *list;
}

JSTouchDelegate* delegateFor(JSObject* target) {
    for (JSTouchDelegate* d : delegates())
        if (d->getTargetObject() == target) return d;
    return nullptr;
}

void forget(JSTouchDelegate* d) {
    auto& list = delegates();
    list.erase(std::remove(list.begin(), list.end(), d), list.end());
}

EventDispatcher* dispatcher() {
    // The director's dispatcher comes with the node services.
    ensureNodeSupport();
    return Director::getInstance()->getEventDispatcher();
}

// The delegate holds (retains) its listeners, so that a listener a script
// removed from the dispatcher is still the delegate's to forget.
template <class L>
void dropListener(EventDispatcher* d, L** slot) {
    L* listener = *slot;
    *slot = nullptr;
    if (!listener) return;
    d->removeEventListener(listener);
    listener->release();
}

// Keeps the delegate alive while one of its handlers runs (the handler may
// unregister it).
// Keeps a Ref alive for a scope (a handler may drop the last other owner).
using Hold = RefHold<Ref>;

} // namespace

JSTouchDelegate::JSTouchDelegate()
    : _obj(nullptr),
      _needUnroot(false),
      _generation(js_roots_generation()),
      _touchListenerOneByOne(nullptr),
      _touchListenerAllAtOnce(nullptr) {}

JSTouchDelegate::~JSTouchDelegate() {
    // Listeners left (a delegate dropped without unregistering) must not call
    // into it any more.
    if (_touchListenerOneByOne || _touchListenerAllAtOnce) {
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        if (d) {
            dropListener(d, &_touchListenerOneByOne);
            dropListener(d, &_touchListenerAllAtOnce);
        }
    }
    bool current = _generation == js_roots_generation() && ScriptingCore::getInstance()->context;
    if (_needUnroot && current) js_remove_object_root(ScriptingCore::getInstance()->context, &_obj);
    // The field is emptied without the collector only once its VM is gone.
    if (!current) js_heap_forget(_obj);
}

// The target is rooted while registered, paired or not: its handlers are
// called for as long as the delegate lives.
void JSTouchDelegate::setTargetObject(JSObject* obj) {
    _obj = obj;
    _generation = js_roots_generation();
    if (obj && !_needUnroot)
        _needUnroot = js_add_object_root(ScriptingCore::getInstance()->context, &_obj,
                                         "JSB_TouchDelegateTarget, target");
}

JSObject* JSTouchDelegate::getTargetObject() const {
    return _generation == js_roots_generation() ? _obj.get() : nullptr;
}

void JSTouchDelegate::registerStandardDelegate(int priority) {
    EventDispatcher* d = dispatcher();
    dropListener(d, &_touchListenerAllAtOnce);
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->retain();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
    d->addEventListenerWithFixedPriority(listener, priority);
    _touchListenerAllAtOnce = listener;
}

void JSTouchDelegate::registerTargetedDelegate(int priority, bool swallowsTouches) {
    EventDispatcher* d = dispatcher();
    dropListener(d, &_touchListenerOneByOne);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->retain();
    listener->setSwallowTouches(swallowsTouches);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    d->addEventListenerWithFixedPriority(listener, priority);
    _touchListenerOneByOne = listener;
}

void JSTouchDelegate::unregisterTouchDelegate() {
    if (_needUnroot && _generation == js_roots_generation())
        js_remove_object_root(ScriptingCore::getInstance()->context, &_obj);
    _needUnroot = false;
    if (_generation == js_roots_generation() && ScriptingCore::getInstance()->context)
        _obj = nullptr;
    else
        js_heap_forget(_obj);
    EventDispatcher* d = dispatcher();
    dropListener(d, &_touchListenerAllAtOnce);
    dropListener(d, &_touchListenerOneByOne);
    release();
}

bool JSTouchDelegate::onTouchBegan(Touch* touch, Event*) {
    JSObject* target = getTargetObject();
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!target || !sc->context) return false;
    Hold hold(this);
    JS::RootedValue result(sc->context);
    JS::MutableHandleValue slot(&result);
    jsb_events::dispatchTouchToObject(0, touch, target, &slot);
    // Only the boolean true claims the touch.
    return result.isBoolean() && result.toBoolean();
}

#define LV_TOUCH_HANDLER(method, code)                                   \
    void JSTouchDelegate::method(Touch* touch, Event*) {                 \
        JSObject* target = getTargetObject();                            \
        if (!target) return;                                             \
        Hold hold(this);                                                 \
        jsb_events::dispatchTouchToObject(code, touch, target);          \
    }
LV_TOUCH_HANDLER(onTouchMoved, 1)
LV_TOUCH_HANDLER(onTouchEnded, 2)
LV_TOUCH_HANDLER(onTouchCancelled, 3)
#undef LV_TOUCH_HANDLER

#define LV_TOUCHES_HANDLER(method, code)                                              \
    void JSTouchDelegate::method(const std::vector<Touch*>& touches, Event*) {        \
        JSObject* target = getTargetObject();                                         \
        if (!target) return;                                                          \
        Hold hold(this);                                                              \
        jsb_events::dispatchTouchesToObject(code, touches, target);                   \
    }
LV_TOUCHES_HANDLER(onTouchesBegan, 0)
LV_TOUCHES_HANDLER(onTouchesMoved, 1)
LV_TOUCHES_HANDLER(onTouchesEnded, 2)
LV_TOUCHES_HANDLER(onTouchesCancelled, 3)
#undef LV_TOUCHES_HANDLER

size_t JSTouchDelegate::registeredCount() { return delegates().size(); }

void JSTouchDelegate::unregisterAll() {
    std::vector<JSTouchDelegate*> all;
    all.swap(delegates());
    for (JSTouchDelegate* d : all) d->unregisterTouchDelegate();
}

// ---------------------------------------------------------------------------
// Natives

namespace {

// A second registration of a target replaces its delegate.
void dropExisting(JSObject* target) {
    if (JSTouchDelegate* old = delegateFor(target)) {
        forget(old);
        old->unregisterTouchDelegate();
    }
}

} // namespace

// script: (priority: integer, swallowsTouches: boolean, target: cc.Node) → undefined
bool js_cocos2dx_registerTargetedDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 3);
        return false;
    }
    int32_t priority = 0;
    bool ok = jsval_to_int32(cx, args[0], &priority);
    bool swallows = JS::ToBoolean(args[1]);
    ok = args[2].isObject() && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    JS::RootedObject target(cx, &args[2].toObject());
    dropExisting(target);
    auto* d = new JSTouchDelegate();
    d->registerTargetedDelegate(priority, swallows);
    d->setTargetObject(target);
    delegates().push_back(d);
    args.rval().setUndefined();
    return true;
}

// script: (target: cc.Node[, priority: integer]) → undefined
bool js_cocos2dx_registerStandardDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 2);
        return false;
    }
    int32_t priority = 1;
    bool ok = args[0].isObject();
    if (argc == 2) ok = jsval_to_int32(cx, args[1], &priority) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    JS::RootedObject target(cx, &args[0].toObject());
    dropExisting(target);
    auto* d = new JSTouchDelegate();
    d->registerStandardDelegate(priority);
    d->setTargetObject(target);
    delegates().push_back(d);
    args.rval().setUndefined();
    return true;
}

// script: (target: cc.Node) → undefined
bool js_cocos2dx_unregisterTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    if (JSTouchDelegate* d = delegateFor(&args[0].toObject())) {
        forget(d);
        d->unregisterTouchDelegate();
    }
    return true;
}
