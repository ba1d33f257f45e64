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
constexpr uint32_t JSB_PROXY_SLOT = 2;
void js_proxy_set_slot_class_ops(const JSClassOps* ops);

JSProxyRecord* find_proxy_by_js(JSObject* obj);
JSProxyRecord* find_proxy_by_native(void* native);
// Records a pair and returns its script-table record, whose jsObject field the
// caller roots at once. Asking to pair an object that is already paired
// returns the existing pair's record unchanged.
JSProxyRecord* new_proxy_pair(void* native, JSObject* obj);
void delete_proxy_pair(JSProxyRecord* nativeRecord, JSProxyRecord* jsRecord);
void drop_proxy_of_native(JSContext* cx, void* native);
void drop_all_proxies(JSContext* cx);
size_t proxy_pair_count();

bool get_reserved_slot(JSObject* obj, uint32_t idx, JS::MutableHandleValue ret);
bool set_reserved_slot(JSObject* obj, uint32_t idx, JS::HandleValue value);

// Traces the script-object keys (called by the root tracer).
void js_proxy_trace(JSTracer* trc);
