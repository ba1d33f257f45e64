#pragma once
// The registry pairing native objects with their script objects, both ways.
#include "js_engine.h"
#include <uthash.h>

struct JSProxyRecord {
    void* native;
    JS::Heap<JSObject*> jsObject;
    UT_hash_handle hh;         // native table link (native-table records only)
    JSProxyRecord* prev;       // insertion order (script-table records only)
    JSProxyRecord* next;
};

// Objects of the bound classes (the classes made with the ops given here)
// keep their script-table record in reserved slot JSB_PROXY_SLOT, so looking
// them up is a slot read; other objects are found through the hash table.
// It is slot 0, the slot whose private the JIT hands a typed entry with its
// receiver (jsb_toolkit_typed.h): a compiled call finds its receiver's
// record without reading the object. The object's script slots (a callback
// and its `this`, see get_reserved_slot) come after it.
constexpr uint32_t JSB_PROXY_SLOT = 0;
void js_proxy_set_slot_class_ops(const JSClassOps* ops);

namespace js_proxy_detail {
extern const JSClassOps* g_slotClassOps;
JSProxyRecord* find_in_table(JSObject* obj);
} // namespace js_proxy_detail

// Inline: every bound call looks its receiver up here.
MOZ_ALWAYS_INLINE JSProxyRecord* find_proxy_by_js(JSObject* obj) {
    if (!obj) return nullptr;
    const JSClass* clasp = JS::GetClass(obj);
    if (clasp->cOps == js_proxy_detail::g_slotClassOps && clasp->cOps &&
        JSCLASS_RESERVED_SLOTS(clasp) > JSB_PROXY_SLOT) {
        JS::Value v = JS::GetReservedSlot(obj, JSB_PROXY_SLOT);
        return v.isUndefined() ? nullptr : static_cast<JSProxyRecord*>(v.toPrivate());
    }
    return js_proxy_detail::find_in_table(obj);
}
JSProxyRecord* find_proxy_by_native(void* native);
// Records a pair and returns its script-table record, whose jsObject field the
// caller roots at once. Asking to pair an object that is already paired
// returns the existing pair's record unchanged.
JSProxyRecord* new_proxy_pair(void* native, JSObject* obj);
void delete_proxy_pair(JSProxyRecord* nativeRecord, JSProxyRecord* jsRecord);
void drop_proxy_of_native(JSContext* cx, void* native);
void drop_all_proxies(JSContext* cx);
size_t proxy_pair_count();
// Changes whenever a pair is made or dropped: a record found for a native
// stays the one found, and valid, while it holds the same value.
unsigned proxy_pairing_generation();

// An object's script slots, by their index among them: every reserved slot
// but a bound class's pairing slot. False for an index past them.
bool get_reserved_slot(JSObject* obj, uint32_t idx, JS::MutableHandleValue ret);
bool set_reserved_slot(JSObject* obj, uint32_t idx, JS::HandleValue value);

// Traces the script-object keys (called by the root tracer).
void js_proxy_trace(JSTracer* trc);
