// The physics node classes on `cc`: cc.PhysicsSprite (a sprite that follows
// a physics body) and cc.PhysicsDebugNode (a draw node showing a space).
// They are engine objects, paired through the script host's pairing; the
// body and space they work with cross as physics handle numbers.
#include <string>
#include <typeinfo>

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "js_manual_conversions.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "js_type_registry.h"
#include "jsb_glue.h"
#include "2d/CCDrawNode.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "physics/CCPhysicsDebugNode.h"
#include "physics/CCPhysicsSprite.h"
#include "js_bindings_chipmunk_manual.h"
#include "js_bindings_chipmunk_toolkit.h"

using cocos2d::extension::PhysicsDebugNode;
using cocos2d::extension::PhysicsSprite;

namespace {

// Reported whenever `this` or an argument does not resolve to a paired engine object of the
// expected class, when a debug node's init fails, and when a new object's class has no type
// record.
const char kInvalidNative[] = "Invalid Native Object";

// ---------------------------------------------------------------- helpers

// A sprite or debug node must let go of a body or space before it dies.
void nativeDied(void* native, uint32_t kind) {
    // Runs for each dying physics native. A body goes to PhysicsSprite::bodyGone and a space to
    // PhysicsDebugNode::spaceGone; any other kind (shape, constraint, arbiter) passes through with
    // no effect.
    if (kind == JSB_CP_KIND_BODY) PhysicsSprite::bodyGone(static_cast<cpBody*>(native));
    else if (kind == JSB_CP_KIND_SPACE) PhysicsDebugNode::spaceGone(static_cast<cpSpace*>(native));
}

// allowDestroyed is false, so a destroyed or stranded space fails this check just as a dead one
// does.
bool spaceWalkable(cpSpace* space) { return jsbcp::usable(space, JSB_CP_KIND_SPACE, false); }

void installHooks() {
    // Shared by define_cc_PhysicsSprite and define_cc_PhysicsDebugNode, so whichever runs first
    // installs the death listener and the space check, and every later call returns at once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    jsb_handle_add_death_listener(nativeDied);
    PhysicsDebugNode::setSpaceCheck(spaceWalkable);
}

// The live, usable native of the kind that a handle number names.
template <typename P>
bool nativeOfId(int32_t id, P** out) {
    void* p = nullptr;
    // The id must name a registered native of P's kind, so a body's id passed where a space is
    // wanted fails here. Unlike jsbcp::KH::find, nothing is pinned.
    if (!jsb_handle_for_id(id, jsbcp::KindOf<P>::k, &p)) return false;
    // Even a registered native is refused once it is destroyed or stranded.
    if (!jsbcp::usable(p, jsbcp::KindOf<P>::k, false)) return false;
    *out = static_cast<P*>(p);
    return true;
}

// Both steps must succeed; on either failure *out is left as the caller set it.
template <typename P>
bool handleArg(JSContext* cx, JS::HandleValue v, P** out) {
    int32_t id;
    return jsb_cp_value_to_int32(cx, v, &id) && nativeOfId(id, out);
}

// A debug node's space: 0 for none (the node draws nothing), else a live,
// usable space's handle.
bool spaceArg(JSContext* cx, JS::HandleValue v, cpSpace** out) {
    int32_t id;
    // A value that does not convert to an int32 fails before the id is looked at.
    if (!jsb_cp_value_to_int32(cx, v, &id)) return false;
    // Zero is taken as "no space" without a registry lookup; any other id must name a live, usable
    // space, so a stale or wrong-kind id fails.
    if (id == 0) {
        *out = nullptr;
        return true;
    }
    return nativeOfId(id, out);
}

// `this` of an instance method, as the engine object of class T, kept alive
// until the call returns (converting an argument can run script that drops it).
template <class T>
bool thisNative(JSContext* cx, const JS::CallArgs& args, jsb::KeepAlive& keep, T** out) {
    // A null `self` returns false without a message of its own.
    JS::RootedObject self(cx, jsb::this_object(cx, args));
    if (!self) return false;
    // native_of also fills `keep`, which holds the object for as long as the caller's KeepAlive
    // lives, so for the whole native.
    if (jsb::native_of<T>(keep, self, out) != jsb::Native::Ok) {
        JS_ReportErrorUTF8(cx, "%s", kInvalidNative);
        return false;
    }
    return true;
}

template <class T>
JSTypeRecord* recordOf() {
    // Keyed by the typeid name, the same key registerNodeClass enters records under; a class never
    // registered gives null.
    return find_type_record(typeid(T).name());
}

// A new engine object's new script object, paired and rooted under the name.
template <class T>
bool newObjectResult(JSContext* cx, const JS::CallArgs& args, T* native, const char* rootName) {
    // A factory that returned null yields a null script value, not an error.
    if (!native) {
        args.rval().setNull();
        return true;
    }
    JSTypeRecord* record = recordOf<T>();
    if (!record) {
        JS_ReportErrorUTF8(cx, "%s", kInvalidNative);
        return false;
    }
    // An engine object already paired with a script object gets that object back, so one native
    // never has two script objects.
    if (JSProxyRecord* existing = find_proxy_by_native(jsb::native_key(native))) {
        args.rval().setObject(*existing->jsObject);
        return true;
    }
    JSProxyRecord* rec = jsb::make_script_object(cx, record, jsb::native_key(native), rootName);
    // A failure that left no exception pending is reported as out of memory, so the native never
    // returns false without an error.
    if (!rec) {
        if (!JS_IsExceptionPending(cx)) JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().setObject(*rec->jsObject);
    return true;
}

// ---------------------------------------------------------------- cc.PhysicsSprite

bool js_cocos2dx_PhysicsSprite_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // nothrow new gives null instead of throwing, which is turned into a script out-of-memory
    // error.
    PhysicsSprite* native = new (std::nothrow) PhysicsSprite();
    if (!native) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // Ownership goes to the autorelease pool before construct_done pairs the sprite with its new
    // script object under the root name.
    native->autorelease();
    return jsb::construct_done(cx, args, recordOf<PhysicsSprite>(), jsb::native_key(native),
                               "cocos2d::extension::PhysicsSprite");
}

// script cc.PhysicsSprite#ctor: (...arguments for _ctor) → undefined
bool js_cocos2dx_PhysicsSprite_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx);
    if (!jsb::ctor_this(cx, args, &self)) return false;
    PhysicsSprite* native = nullptr;
    // A `this` that is already paired keeps its engine object: nullptr is handed to ctor_done and
    // no second sprite is made.
    if (!find_proxy_by_js(self)) {
        native = new (std::nothrow) PhysicsSprite();
        if (!native) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
        native->autorelease();
    }
    return jsb::ctor_done(cx, args, self, native ? jsb::native_key(native) : nullptr,
                          "cocos2d::extension::SpriteFrame");
}

// script cc.PhysicsSprite#isDirty: () → boolean
bool js_cocos2dx_PhysicsSprite_isDirty(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb::KeepAlive keep;
    PhysicsSprite* sprite = nullptr;
    if (!thisNative(cx, args, keep, &sprite)) return false;
    args.rval().setBoolean(sprite->isDirty());
    return true;
}

// script cc.PhysicsSprite#getCPBody: () → cp.Body
bool js_cocos2dx_PhysicsSprite_getCPBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb::KeepAlive keep;
    PhysicsSprite* sprite = nullptr;
    if (!thisNative(cx, args, keep, &sprite)) return false;
    // The body comes back as a script object of class CP_CLASS_Body; success is judged only by
    // whether that lookup left an exception pending.
    args.rval().set(jsb_cp_object_for_native(cx, sprite->getCPBody(), CP_CLASS_Body));
    return !JS_IsExceptionPending(cx);
}

// script cc.PhysicsSprite#getIgnoreBodyRotation: () → boolean
bool js_cocos2dx_PhysicsSprite_getIgnoreBodyRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb::KeepAlive keep;
    PhysicsSprite* sprite = nullptr;
    if (!thisNative(cx, args, keep, &sprite)) return false;
    args.rval().setBoolean(sprite->isIgnoreBodyRotation());
    return true;
}

// script cc.PhysicsSprite#_setCPBody: (bodyHandle: body handle (the integer body.getHandle() gives; a cp.Body itself fails with "Error processing arguments")) → undefined
bool js_cocos2dx_PhysicsSprite_setCPBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb::KeepAlive keep;
    PhysicsSprite* sprite = nullptr;
    if (!thisNative(cx, args, keep, &sprite)) return false;
    cpBody* body = nullptr;
    // On a failed conversion or lookup the precondition reports its message and returns false,
    // leaving the sprite's body unchanged.
    JSB_PRECONDITION2(handleArg(cx, args.get(0), &body), cx, false, "Error processing arguments");
    sprite->setCPBody(body);
    args.rval().setUndefined();
    return true;
}

// script cc.PhysicsSprite#setIgnoreBodyRotation: (ignore: boolean) → undefined
bool js_cocos2dx_PhysicsSprite_setIgnoreBodyRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb::KeepAlive keep;
    PhysicsSprite* sprite = nullptr;
    if (!thisNative(cx, args, keep, &sprite)) return false;
    // Plain truthiness: a missing argument, 0, NaN or "" gives false, and any object, even new
    // Boolean(false), gives true.
    sprite->setIgnoreBodyRotation(JS::ToBoolean(args.get(0)));
    args.rval().setUndefined();
    return true;
}

// create(file) and create(file, rect)
// script cc.PhysicsSprite.create: (fileName: string[, rect: rect {x, y, width, height}]) → cc.PhysicsSprite
bool JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1 || argc == 2, cx, false, "Invalid number of arguments");
    std::string file;
    // Both arguments are converted even when the first fails. With `ok` on the right of &&,
    // create("a.png", "x") still reaches jsval_to_Rect before reporting.
    bool ok = jsval_to_string(cx, args[0], &file);
    cocos2d::Rect rect;
    if (argc == 2) ok = jsval_to_Rect(cx, args[1], &rect) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    // One argument selects create(file), two select create(file, rect); a rect is never defaulted
    // into the one-argument form.
    PhysicsSprite* sprite = argc == 2 ? PhysicsSprite::create(file, rect) : PhysicsSprite::create(file);
    return newObjectResult(cx, args, sprite, "CCPhysicsSprite");
}

// script cc.PhysicsSprite.createWithSpriteFrameName: (spriteFrameName: string) → cc.PhysicsSprite
bool JSPROXY_CCPhysicsSprite_createWithSpriteFrameName_static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        // Exactly one argument: for example, calling with two reports "wrong number of arguments:
        // 2, was expecting 1".
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    std::string name;
    if (!jsval_to_string(cx, args[0], &name)) {
        // a conversion that threw keeps its exception; else the name stays empty
        if (JS_IsExceptionPending(cx)) return false;
        // A failed conversion without a pending exception might have written part of the name, so
        // it is cleared before being passed on.
        name.clear();
    }
    return newObjectResult(cx, args, PhysicsSprite::createWithSpriteFrameName(name), "CCPhysicsSprite");
}

// script cc.PhysicsSprite.createWithSpriteFrame: (spriteFrame: cc.SpriteFrame) → cc.PhysicsSprite
bool JSPROXY_CCPhysicsSprite_createWithSpriteFrame_static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cocos2d::SpriteFrame* frame = nullptr;
    // A missing argument, a non-object and an object not paired with a SpriteFrame are all
    // reported with the same message.
    if (argc < 1 || !args[0].isObject() ||
        jsb::native_of<cocos2d::SpriteFrame>(&args[0].toObject(), &frame) != jsb::Native::Ok) {
        JS_ReportErrorUTF8(cx, "%s", kInvalidNative);
        return false;
    }
    return newObjectResult(cx, args, PhysicsSprite::createWithSpriteFrame(frame), "CCPhysicsSprite");
}

// ---------------------------------------------------------------- cc.PhysicsDebugNode

bool js_cocos2dx_PhysicsDebugNode_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsDebugNode* native = new (std::nothrow) PhysicsDebugNode();
    if (!native) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // Unlike the sprite, the node is init-ed here. On failure it is deleted directly, since no
    // pool or script object holds it yet.
    if (!native->init()) {
        delete native;
        JS_ReportErrorUTF8(cx, "%s", kInvalidNative);
        return false;
    }
    native->autorelease();
    return jsb::construct_done(cx, args, recordOf<PhysicsDebugNode>(), jsb::native_key(native), "PhysicsDebugNode");
}

// script cc.PhysicsDebugNode._create: (space: space handle (the integer space.getHandle() gives; 0 for none)) → cc.PhysicsDebugNode
bool JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Exactly one argument; a space id of 0 creates a node with no space.
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    cpSpace* space = nullptr;
    JSB_PRECONDITION2(spaceArg(cx, args[0], &space), cx, false, "Error processing arguments");
    return newObjectResult(cx, args, PhysicsDebugNode::create(space), "CCDebugNode");
}

// script cc.PhysicsDebugNode#_setSpace: (space: space handle (the integer space.getHandle() gives; 0 for none)) → undefined
bool JSB_CCPhysicsDebugNode_setSpace_(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb::KeepAlive keep;
    PhysicsDebugNode* node = nullptr;
    // `this` is checked before the argument count, so a bad `this` reports "Invalid Native Object"
    // even when the count is also wrong.
    if (!thisNative(cx, args, keep, &node)) return false;
    // Exactly one argument, which makes 0 the only way to clear the node's space.
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    cpSpace* space = nullptr;
    JSB_PRECONDITION2(spaceArg(cx, args[0], &space), cx, false, "Error processing arguments");
    node->setSpace(space);
    args.rval().setUndefined();
    return true;
}

// script cc.PhysicsDebugNode#getSpace: () → space handle
bool JSB_CCPhysicsDebugNode_space(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb::KeepAlive keep;
    PhysicsDebugNode* node = nullptr;
    if (!thisNative(cx, args, keep, &node)) return false;
    JSB_PRECONDITION2(argc == 0, cx, false, "Invalid number of arguments");
    // The node's space pointer is turned back into a handle number for script.
    args.rval().set(handle_to_jsval(cx, node->getSpace()));
    return true;
}

// ---------------------------------------------------------------- registration

const JSFunctionSpec kSpriteMethods[] = {
    JS_FN("isDirty", js_cocos2dx_PhysicsSprite_isDirty, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("getCPBody", js_cocos2dx_PhysicsSprite_getCPBody, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("getIgnoreBodyRotation", js_cocos2dx_PhysicsSprite_getIgnoreBodyRotation, 0,
          JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("_setCPBody", js_cocos2dx_PhysicsSprite_setCPBody, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("setIgnoreBodyRotation", js_cocos2dx_PhysicsSprite_setIgnoreBodyRotation, 1,
          JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("ctor", js_cocos2dx_PhysicsSprite_ctor, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};

// These go on the constructor, not the prototype. The length given for create is 2, though one
// argument is also accepted.
const JSFunctionSpec kSpriteStatics[] = {
    JS_FN("create", JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("createWithSpriteFrame", JSPROXY_CCPhysicsSprite_createWithSpriteFrame_static, 1,
          JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("createWithSpriteFrameName", JSPROXY_CCPhysicsSprite_createWithSpriteFrameName_static, 1,
          JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};

// _setSpace and _create take handle numbers, not cp.Space objects.
const JSFunctionSpec kDebugNodeMethods[] = {
    JS_FN("_setSpace", JSB_CCPhysicsDebugNode_setSpace_, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FN("getSpace", JSB_CCPhysicsDebugNode_space, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};

const JSFunctionSpec kDebugNodeStatics[] = {
    JS_FN("_create", JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static, 1, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};

// Defines the class on ns with the parent's prototype and enters its record
// under the engine class's type name unless one is there (the first wins).
template <class T, class Parent>
void registerNodeClass(JSContext* cx, JS::HandleObject ns, const char* name, JSNative ctor,
                       const JSFunctionSpec* methods, const JSFunctionSpec* statics) {
    // The registry owns class records (it frees them with the VM), so each
    // registration makes its own. No private data, no reserved slots.
    JSClass* clasp = static_cast<JSClass*>(calloc(1, sizeof(JSClass)));
    // Allocation failure leaves the class undefined with no error reported.
    if (!clasp) return;
    // The pointer is stored, not copied, so `name` must outlive the class; both callers here pass
    // string literals.
    clasp->name = name;
    clasp->flags = 0;
    JS::RootedObject parentProto(cx);
    // With no record for Parent, parentProto stays null, and JS_InitClass then uses
    // Object.prototype.
    if (JSTypeRecord* parent = recordOf<Parent>()) parentProto = parent->prototype;
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, clasp, ctor, 0, nullptr, methods, nullptr, statics));
    if (!proto) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        // No record has taken the descriptor yet, so it is freed here.
        free(clasp);
        return;
    }
    // A second registration still defines the class on ns, but the first record stays in place and
    // the new descriptor is not freed, because the new prototype and its objects use it.
    if (recordOf<T>()) return;  // the descriptor stays with this run's objects
    enter_type_record(typeid(T).name(), clasp, proto, parentProto);
}

bool namespaceCC(JSContext* cx, JS::HandleObject global, JS::MutableHandleObject cc) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, "cc", &v)) return false;
    // A missing `cc` is created as a plain object on the global. A null `cc` fails in ToObject
    // below.
    if (v.isUndefined()) {
        cc.set(JS_NewPlainObject(cx));
        if (!cc) return false;
        JS::RootedValue ccv(cx, JS::ObjectValue(*cc));
        return JS_SetProperty(cx, global, "cc", ccv);
    }
    // A primitive such as a number is boxed into a fresh wrapper object, so the classes land on
    // that wrapper, not on global.cc.
    cc.set(JS::ToObject(cx, v));
    return cc != nullptr;
}

} // namespace

void js_cocos2dx_PhysicsSprite_register(JSContext* cx, JS::HandleObject ns) {
    registerNodeClass<PhysicsSprite, cocos2d::Sprite>(cx, ns, "PhysicsSprite", js_cocos2dx_PhysicsSprite_constructor,
                                                      kSpriteMethods, kSpriteStatics);
}

void js_cocos2dx_PhysicsDebugNode_register(JSContext* cx, JS::HandleObject ns, const char* name) {
    // Unlike the sprite, the debug node's class name comes from the caller.
    registerNodeClass<PhysicsDebugNode, cocos2d::DrawNode>(cx, ns, name, js_cocos2dx_PhysicsDebugNode_constructor,
                                                           kDebugNodeMethods, kDebugNodeStatics);
}

void define_cc_PhysicsSprite(JSContext* cx, JS::HandleObject global) {
    // Installed before the namespace lookup, so the hooks are in place even when registration
    // fails.
    installHooks();
    JS::RootedObject cc(cx);
    // Failures only go to the pending-exception reporter; the caller gets no status, and nothing
    // is registered.
    if (!namespaceCC(cx, global, &cc)) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    js_cocos2dx_PhysicsSprite_register(cx, cc);
}

void define_cc_PhysicsDebugNode(JSContext* cx, JS::HandleObject global) {
    installHooks();
    JS::RootedObject cc(cx);
    // Same path as the sprite: a failed `cc` lookup or creation is reported and the debug node
    // class is not defined.
    if (!namespaceCC(cx, global, &cc)) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    js_cocos2dx_PhysicsDebugNode_register(cx, cc, "PhysicsDebugNode");
}
