#include "jsb_glue.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "js_manual_conversions.h"
#include "base/ccTypes.h"
#include "base/lv_class_name.h"

namespace jsb {

std::string demangled_name(const std::type_info& type) { return cocos2d::demangledName(type.name()); }

void KeepAlive::releaseRef(void* ref) { static_cast<cocos2d::Ref*>(ref)->release(); }

std::vector<KeepAlive::Held>* KeepAlive::holdMore(std::vector<Held>* more, void* thing, void (*unpin)(void*)) {
    std::unique_ptr<std::vector<Held>> fresh;
    if (!more) {
        fresh.reset(new std::vector<Held>());
        more = fresh.get();
    }
    more->push_back(Held{thing, unpin});
    fresh.release();
    return more;
}

void KeepAlive::releaseMore(std::vector<Held>* more) {
    // Last held, first let go.
    while (!more->empty()) {
        Held h = more->back();
        more->pop_back();
        h.unpin(h.thing);
    }
    delete more;
}

JSObject* this_object(JSContext* cx, const JS::CallArgs& args) {
    if (args.thisv().isObject()) return &args.thisv().toObject();
    JS::RootedObject obj(cx);
    if (!args.computeThis(cx, &obj)) return nullptr;
    return obj;
}

JSObject* host_global() {
    return ScriptingCore::hasInstance() ? ScriptingCore::getInstance()->globalObject.get() : nullptr;
}

namespace {

// Objects of the bound classes keep their pairing record in a fixed slot:
// the JIT reads it there for the typed entries without asking the object's
// shape (see jsb_toolkit_typed.h). The script engine gives an object of a
// class with three reserved slots four fixed ones; should an object of a
// class ever have fewer, the class takes no typed entries any more (its
// compiled calls see the new object's other shape and fall back to the
// generic call).
void check_fixed_pairing_slot(JSObject* obj) {
    if (!obj) return;
    const JSClass* clasp = JS::GetClass(obj);
    if (!clasp->isDOMClass() || reinterpret_cast<const JS::shadow::Object*>(obj)->numFixedSlots() > JSB_PROXY_SLOT)
        return;
    const_cast<JSClass*>(clasp)->flags &= ~uint32_t(JSCLASS_IS_DOMJSCLASS);
    cocos2d::log("jsb: objects of class %s have no fixed pairing slot; its methods take the generic call", clasp->name);
}

JSObject* new_bound_object(JSContext* cx, const JSClass* clasp, JS::HandleObject proto) {
    JSObject* obj = JS_NewObjectWithGivenProto(cx, clasp, proto);
    check_fixed_pairing_slot(obj);
    return obj;
}

} // namespace

JSProxyRecord* make_script_object(JSContext* cx, JSTypeRecord* typeRecord, void* nativeKey, const char* rootName) {
    JSObject* global = host_global();
    if (!global) return nullptr;
    // New script objects live in the host's global compartment.
    JSAutoRealm realm(cx, global);
    JS::RootedObject proto(cx, typeRecord->prototype);
    JS::RootedObject obj(cx, new_bound_object(cx, typeRecord->jsClass, proto));
    if (!obj) return nullptr;
    JSProxyRecord* rec = new_proxy_pair(nativeKey, obj);
    js_add_object_root(cx, &rec->jsObject, rootName);
    return rec;
}

bool script_initializing(JSContext* cx) {
    JSObject* global = host_global();
    if (!global) return false;
    JS::RootedObject g(cx, global);
    JS::RootedValue v(cx);
    {
        JSAutoRealm realm(cx, g);
        if (!JS_GetProperty(cx, g, "initializing", &v)) {
            JS_ClearPendingException(cx);
            return false;
        }
    }
    // The flag is read by its payload: any value whose payload is non-zero
    // counts as set, so false, undefined, null, 0 and +0.0 do not.
    if (v.isBoolean()) return v.toBoolean();
    if (v.isUndefined() || v.isNull()) return false;
    if (v.isInt32()) return v.toInt32() != 0;
    if (v.isDouble()) {
        double d = v.toDouble();
        uint64_t bits;
        memcpy(&bits, &d, sizeof(bits));
        return bits != 0;
    }
    return true;
}

static const char kConstructorNotAvailable[] =
    "Constructor for the requested class is not available, please refer to the API reference.";

static bool construction_prototype(JSContext* cx, const JS::CallArgs& args, JSTypeRecord* record,
                                   JS::MutableHandleObject proto);

bool subclass_only_construct(JSContext* cx, unsigned argc, JS::Value* vp, JSTypeRecord* record) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!script_initializing(cx)) {
        JS_ReportErrorUTF8(cx, "%s", kConstructorNotAvailable);
        return false;
    }
    if (!record) {
        JS_ReportErrorUTF8(cx, "%s", kConstructorNotAvailable);
        return false;
    }
    JS::RootedObject proto(cx);
    if (!construction_prototype(cx, args, record, &proto)) return false;
    JSObject* obj = new_bound_object(cx, record->jsClass, proto);
    if (!obj) return false;
    args.rval().setObject(*obj);
    return true;
}

bool call_script_initialiser(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args) {
    bool found = false;
    if (!JS_HasProperty(cx, obj, "_ctor", &found)) {
        JS_ClearPendingException(cx);
        return false;
    }
    if (!found) return false;
    if (!ScriptingCore::hasInstance()) return true;
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    JS::RootedValueVector argv(cx);
    for (unsigned i = 0; i < args.length(); ++i) {
        if (!argv.append(args[i])) break;
    }
    ScriptingCore::getInstance()->callFunctionByName(owner, "_ctor", JS::HandleValueArray(argv));
    // The initialiser's failure does not undo the construction; it is reported.
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
    return true;
}

// The name of a script class, as its definition gave it or the binding it
// was assigned to (`class Sub`, `const Sub = class ...`); empty when it has
// none. Read from the function itself: no script runs here.
static std::string script_class_name(JSContext* cx, JS::HandleObject ctor) {
    if (!JS_ObjectIsFunction(ctor)) return std::string();
    JS::RootedString id(cx, JS_GetFunctionDisplayId(JS_GetObjectFunction(ctor)));
    if (!id) return std::string();
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, id);
    JS_ClearPendingException(cx);
    return chars ? std::string(chars.get()) : std::string();
}

// Arguments given to a constructor that makes an empty object, with no
// "_ctor" to take them: said once per class the script used, naming it and
// what takes them. A script class built on the bound one (`subclass`, the
// call's new.target) is named itself, once per name; the bound class keeps
// its own line.
static void note_ignored_arguments(JSContext* cx, JS::HandleObject subclass, JSTypeRecord* record) {
    const std::string& name = record->scriptPath;
    if (subclass) {
        std::string sub = script_class_name(cx, subclass);
        if (!record->argumentsNotedFor.insert(sub).second) return;
        cocos2d::logText("new " + (sub.empty() ? "(a class extending " + name + ")" : sub) +
                         "(...) ignores its arguments (" + name + "'s constructor makes an empty object); take them in " +
                         (sub.empty() ? std::string("the class") : sub) + "'s constructor or _ctor");
        return;
    }
    if (record->argumentsNoted) return;
    record->argumentsNoted = true;
    // The class's constructor, as its prototype names it (a data property
    // only: no script runs here).
    bool hasCreate = false;
    JS::RootedObject proto(cx, record->prototype);
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> desc(cx);
    if (proto && JS_GetOwnPropertyDescriptor(cx, proto, "constructor", &desc) && desc.isSome() &&
        desc->isDataDescriptor() && desc->value().isObject()) {
        JS::RootedObject ctor(cx, &desc->value().toObject());
        if (!JS_HasOwnProperty(cx, ctor, "create", &hasCreate)) hasCreate = false;
    }
    JS_ClearPendingException(cx);
    if (hasCreate)
        cocos2d::logText("new " + name + "(...) ignores its arguments; use " + name + ".create(...) to pass them");
    else
        cocos2d::logText("new " + name + "(...) ignores its arguments; make it with new " + name +
                         "() and set it up through its methods");
}

// The prototype of an object a bound constructor makes: the class's own, or
// that of new.target when a script subclass constructs through `super()`.
// False when reading it threw.
static bool construction_prototype(JSContext* cx, const JS::CallArgs& args, JSTypeRecord* record,
                                   JS::MutableHandleObject proto) {
    proto.set(record->prototype);
    // `class Sub extends cc.Node` calls this constructor from `super()` with
    // Sub as new.target: the object is a Sub, as a built-in's would be. A
    // new.target whose "prototype" is not an object leaves the class's own.
    if (!args.isConstructing() || !args.newTarget().isObject()) return true;
    JS::RootedObject target(cx, &args.newTarget().toObject());
    if (target.get() == &args.callee()) return true;
    JS::RootedValue p(cx);
    if (!JS_GetProperty(cx, target, "prototype", &p)) return false;
    if (p.isObject()) proto.set(&p.toObject());
    return true;
}

bool construct_done(JSContext* cx, const JS::CallArgs& args, JSTypeRecord* record, void* key,
                    const char* rootName) {
    if (!record) {
        JS_ReportErrorUTF8(cx, "%s", kConstructorNotAvailable);
        return false;
    }
    JS::RootedObject proto(cx);
    // A failed read of new.target's prototype (a throwing getter) ends the
    // construction; the native goes with the autorelease pool.
    if (!construction_prototype(cx, args, record, &proto)) return false;
    // The script class built on this one that the script used, if any (read
    // before the result takes the callee's slot).
    JS::RootedObject subclass(cx);
    if (args.isConstructing() && args.newTarget().isObject() && &args.newTarget().toObject() != &args.callee())
        subclass = &args.newTarget().toObject();
    JS::RootedObject obj(cx, new_bound_object(cx, record->jsClass, proto));
    // No object: the native stays unpaired and goes with the autorelease pool.
    if (!obj) return false;
    JSProxyRecord* rec = new_proxy_pair(key, obj);
    js_add_object_root(cx, &rec->jsObject, rootName);
    args.rval().setObject(*obj);
    if (!call_script_initialiser(cx, obj, args) && args.length() && record->ignoresArguments)
        note_ignored_arguments(cx, subclass, record);
    return true;
}

bool ctor_this(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject obj) {
    JSObject* self = this_object(cx, args);
    if (!self) {
        if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "ctor: no object to construct");
        return false;
    }
    obj.set(self);
    return true;
}

JSNativeMaker own_class_maker(JSContext* cx, JS::HandleObject self, JSObject* upTo) {
    if (!upTo) return nullptr;
    JS::RootedObject proto(cx);
    JS::RootedObject at(cx, self);
    // Prototype chains of script classes are short; the bound stops a cycle
    // through proxies from looping.
    for (int depth = 0; depth < 64; ++depth) {
        if (!JS_GetPrototype(cx, at, &proto)) {
            JS_ClearPendingException(cx);
            return nullptr;
        }
        if (!proto || proto == upTo) return nullptr;
        if (JSTypeRecord* rec = find_type_record_by_prototype(proto))
            if (rec->make) return rec->make;
        at = proto;
    }
    return nullptr;
}

bool ctor_done(JSContext* cx, const JS::CallArgs& args, JS::HandleObject self, void* key, const char* rootName) {
    if (key) {
        JSProxyRecord* rec = new_proxy_pair(key, self);
        js_add_object_root(cx, &rec->jsObject, rootName);
    }
    call_script_initialiser(cx, self, args);
    args.rval().setUndefined();
    return true;
}

bool callback_arg(JSContext* cx, cocos2d::Acceleration* acc, JS::MutableHandleValue out) {
    out.set(Acceleration_to_jsval(cx, acc));
    return true;
}

bool callback_live(unsigned generation) {
    if (generation != js_roots_generation()) return false;
    if (!ScriptingCore::hasInstance()) return false;
    ScriptingCore* sc = ScriptingCore::getInstance();
    return sc->context && sc->globalObject;
}

void callback_report(JSContext* cx) {
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}

} // namespace jsb

bool refusing_constructor(JSContext* cx, unsigned, JS::Value*) {
    JS_ReportErrorUTF8(cx, "%s", jsb::kConstructorNotAvailable);
    return false;
}

bool nativeObj_getter(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setBoolean(true);
    return true;
}

void jsb_finalize(JS::GCContext*, JSObject*) {}

// ---------------------------------------------------------------------------
// Class registration

namespace {

const JSClassOps kClassOps = {
    nullptr,       // addProperty
    nullptr,       // delProperty
    nullptr,       // enumerate
    nullptr,       // newEnumerate
    nullptr,       // resolve
    nullptr,       // mayResolve
    jsb_finalize,  // finalize
    nullptr,       // call
    nullptr,       // construct
    nullptr,       // trace
};

const JSPropertySpec kNativeObjProperty[] = {
    JS_PSG("__nativeObj", nativeObj_getter, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END,
};

const JSFunctionSpec kNoMethods[] = {JS_FS_END};

// A registered class as the JIT's class check reads it: the engine class
// first (the engine sees only that), then the numbers of the class and of
// every class up its parent chain. Made and freed like a bare JSClass.
struct TypedClass {
    JSClass base;
    static constexpr unsigned kMaxChain = 24;
    uint16_t chain[kMaxChain];
    unsigned length;
};

// Only asked when the JIT attaches a call of a typed native to an object of
// a class flagged for it, which only TypedClass descriptors are.
bool typedClassHasAncestor(const JSClass* clasp, uint32_t classId, uint32_t) {
    const TypedClass* c = reinterpret_cast<const TypedClass*>(clasp);
    for (unsigned i = 0; i < c->length; ++i)
        if (c->chain[i] == classId) return true;
    return false;
}

} // namespace

namespace jsb {

uint16_t typed_class_id(const char* typeKey) {
    // Never destroyed: natives' typed descriptors keep their numbers for the
    // life of the process, across VM restarts.
    static auto* ids = new std::unordered_map<std::string, uint16_t>();
    auto it = ids->find(typeKey);
    if (it != ids->end()) return it->second;
    uint16_t id = uint16_t(ids->size() + 1);
    ids->emplace(typeKey, id);
    return id;
}

const js::DOMCallbacks kTypedClassCallbacks = {typedClassHasAncestor};

} // namespace jsb

JSObject* jsb_register_class(JSContext* cx, JS::HandleObject ns, const JSBClassSpec& spec) {
    TypedClass* typed = static_cast<TypedClass*>(calloc(1, sizeof(TypedClass)));
    if (!typed) return nullptr;
    JSClass* clasp = &typed->base;
    clasp->name = spec.scriptName;
    // The pairing slot plus two reserved slots for scripts' callbacks, no
    // private data. The finalizer does nothing, so it may run off the main
    // thread and nursery objects need not call it.
    clasp->flags = JSCLASS_HAS_RESERVED_SLOTS(JSB_PROXY_SLOT + 3) | JSCLASS_BACKGROUND_FINALIZE |
                   JSCLASS_SKIP_NURSERY_FINALIZE;
    clasp->cOps = &kClassOps;
    js_proxy_set_slot_class_ops(&kClassOps);

    JS::RootedObject parentProto(cx);
    const JSClass* parentClass = nullptr;
    if (spec.parentTypeKey) {
        if (JSTypeRecord* parent = find_type_record(spec.parentTypeKey)) {
            parentProto = parent->prototype;
            parentClass = parent->jsClass;
        }
    }
    // The class takes typed natives when its whole chain is known: a parent
    // registered by hand (no chain) or a chain deeper than the descriptor
    // holds leaves it, and its subclasses, on the generic call.
    bool chainKnown = true;
    if (parentClass) {
        chainKnown = parentClass->isDOMClass();
        if (chainKnown) {
            const TypedClass* p = reinterpret_cast<const TypedClass*>(parentClass);
            chainKnown = p->length < TypedClass::kMaxChain;
            for (unsigned i = 0; chainKnown && i < p->length; ++i) typed->chain[i] = p->chain[i];
            typed->length = chainKnown ? p->length : 0;
        }
    }
    if (chainKnown) {
        typed->chain[typed->length++] = jsb::typed_class_id(spec.typeKey);
        clasp->flags |= JSCLASS_IS_DOMJSCLASS;
    }
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, clasp, spec.constructor, 0, kNativeObjProperty,
                                            spec.methods ? spec.methods : kNoMethods, nullptr, spec.statics));
    if (!proto && JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
    jsb::check_fixed_pairing_slot(proto);
    if (find_type_record(spec.typeKey)) {
        // The first registration of a type keeps answering for it; this
        // descriptor stays with the objects of the class until the process ends.
        return proto;
    }
    JSTypeRecord* rec = enter_type_record(spec.typeKey, clasp, proto, parentProto, spec.make);
    rec->scriptPath = spec.nsName ? std::string(spec.nsName) + "." + spec.scriptName : spec.scriptName;
    rec->ignoresArguments = spec.ignoresArguments;
    return proto;
}

JSObject* JSBPrototypeRef::get() const {
    JSTypeRecord* r = find_type_record(_type.name());
    return r ? r->prototype.get() : nullptr;
}
