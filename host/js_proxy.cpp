#include "js_proxy.h"
#include "js_roots.h"

#include <js/GCHashTable.h>
#include <cstdlib>
#include "base/CCPointerMap.h"

#include "js_slab.h"

#undef uthash_fatal
#define uthash_fatal(msg) exit(-1)

namespace JS {
// The records are plain memory: the table traces only its keys.
template <>
struct GCPolicy<JSProxyRecord*> : public IgnoreGCPolicy<JSProxyRecord*> {};
} // namespace JS

namespace {

// Script objects move during collections: the script-side table hashes by the
// engine's stable cell ids and is traced, so every key follows its object.
using JSTable = JS::GCHashMap<JS::Heap<JSObject*>, JSProxyRecord*, js::MovableCellHasher<JS::Heap<JSObject*>>,
                              js::SystemAllocPolicy>;

JSProxyRecord* g_nativeProxyTable = nullptr;  // uthash head, keyed by the whole native pointer
// The record find_proxy_by_native answers for each native. Every conversion
// of an engine object to its script object asks, many thousand times a frame;
// the uthash table lets a bucket's chain grow to ten records (a cache miss
// each) before it grows, which made the lookup cost several hundred ns; a
// flat table costs one miss.
cocos2d::PointerMap<JSProxyRecord>& nativeIndex() {
    // Never destroyed, as the tables: the engine's exit handler may drop
    // pairs after static destructors ran.
    static auto* index = new cocos2d::PointerMap<JSProxyRecord>();
    return *index;
}
JSTable* g_jsProxyTable = nullptr;
JSProxyRecord* g_jsOrderHead = nullptr;       // script-table records in insertion order
JSProxyRecord* g_jsOrderTail = nullptr;
size_t g_pairCount = 0;
unsigned g_pairingGeneration = 0;
using js_proxy_detail::g_slotClassOps;

inline bool hasProxySlot(JSObject* obj) {
    if (!obj || !g_slotClassOps) return false;
    const JSClass* clasp = JS::GetClass(obj);
    return clasp->cOps == g_slotClassOps && JSCLASS_RESERVED_SLOTS(clasp) > JSB_PROXY_SLOT;
}

JSTable& jsTable() {
    if (!g_jsProxyTable) g_jsProxyTable = new JSTable();
    return *g_jsProxyTable;
}

JSProxyRecord* newRecord(void* native, JSObject* obj) {
    JSProxyRecord* r = jsb_slab::make<JSProxyRecord>();  // beside each other, not between engine objects
    r->native = native;
    r->jsObject = obj;
    r->prev = r->next = nullptr;
    return r;
}

void freeRecord(JSProxyRecord* r) { jsb_slab::destroy(r); }

void unlinkOrder(JSProxyRecord* r) {
    if (r->prev) r->prev->next = r->next; else g_jsOrderHead = r->next;
    if (r->next) r->next->prev = r->prev; else g_jsOrderTail = r->prev;
    r->prev = r->next = nullptr;
}

void removeJsRecord(JSProxyRecord* r) {
    JSObject* obj = r->jsObject.unbarrieredGet();
    if (hasProxySlot(obj)) {
        JS::Value v = JS::GetReservedSlot(obj, JSB_PROXY_SLOT);
        if (!v.isUndefined() && v.toPrivate() == r) JS::SetReservedSlot(obj, JSB_PROXY_SLOT, JS::UndefinedValue());
    } else if (g_jsProxyTable) {
        JSObject* key = r->jsObject.unbarrieredGet();
        if (auto p = g_jsProxyTable->lookup(key)) {
            if (p->value() == r) g_jsProxyTable->remove(p);
        }
    }
    unlinkOrder(r);
    freeRecord(r);
}

} // namespace

const JSClassOps* js_proxy_detail::g_slotClassOps = nullptr;

void js_proxy_set_slot_class_ops(const JSClassOps* ops) { g_slotClassOps = ops; }

// Objects of other classes (the bound classes read their slot inline).
JSProxyRecord* js_proxy_detail::find_in_table(JSObject* obj) {
    if (!g_jsProxyTable || g_jsProxyTable->empty()) return nullptr;
    auto p = g_jsProxyTable->lookup(obj);
    return p ? p->value() : nullptr;
}

JSProxyRecord* find_proxy_by_native(void* native) {
    if (!g_nativeProxyTable) return nullptr;
    if (!native) {
        // The flat table keeps no null key: a null native is rare, the list finds it.
        JSProxyRecord* r = nullptr;
        HASH_FIND(hh, g_nativeProxyTable, &native, sizeof(void*), r);
        return r;
    }
    return nativeIndex().find(native);
}

JSProxyRecord* new_proxy_pair(void* native, JSObject* obj) {
    // One pair per object: asking again hands back the pair already made.
    if (JSProxyRecord* existing = find_proxy_by_js(obj)) {
        if (existing->native == native) return existing;
    }
    JSProxyRecord* byNative = find_proxy_by_native(native);
    if (byNative && byNative->jsObject.unbarrieredGet() == obj) {
        if (JSProxyRecord* r = find_proxy_by_js(obj)) return r;
    }

    ++g_pairingGeneration;
    JSProxyRecord* nat = newRecord(native, obj);
    HASH_ADD(hh, g_nativeProxyTable, native, sizeof(void*), nat);
    // The newest pair of a native is the one found, as in the uthash table.
    if (native) nativeIndex().set(native, nat);

    JSProxyRecord* js = newRecord(native, obj);
    if (hasProxySlot(obj)) {
        JS::SetReservedSlot(obj, JSB_PROXY_SLOT, JS::PrivateValue(js));
    } else if (!jsTable().put(JS::Heap<JSObject*>(obj), js)) {
        exit(-1);
    }
    js->prev = g_jsOrderTail;
    if (g_jsOrderTail) g_jsOrderTail->next = js; else g_jsOrderHead = js;
    g_jsOrderTail = js;
    ++g_pairCount;
    return js;
}

void delete_proxy_pair(JSProxyRecord* nativeRecord, JSProxyRecord* jsRecord) {
    ++g_pairingGeneration;
    if (nativeRecord) {
        void* native = nativeRecord->native;
        HASH_DEL(g_nativeProxyTable, nativeRecord);
        auto& index = nativeIndex();
        if (native && index.find(native) == nativeRecord) {
            // An older pair of the same native, if any, is found again.
            JSProxyRecord* older = nullptr;
            if (g_nativeProxyTable) HASH_FIND(hh, g_nativeProxyTable, &native, sizeof(void*), older);
            if (older)
                index.set(native, older);
            else
                index.erase(native);
        }
        freeRecord(nativeRecord);
    }
    if (jsRecord) {
        removeJsRecord(jsRecord);
        if (g_pairCount) --g_pairCount;
    }
    if (g_jsProxyTable && g_jsProxyTable->empty() && !g_jsOrderHead) {
        delete g_jsProxyTable;
        g_jsProxyTable = nullptr;
    }
}

void drop_proxy_of_native(JSContext* cx, void* native) {
    JSProxyRecord* nat = find_proxy_by_native(native);
    if (!nat) return;
    JSProxyRecord* js = find_proxy_by_js(nat->jsObject.unbarrieredGet());
    if (js) js_remove_object_root(cx, &js->jsObject);
    delete_proxy_pair(nat, js);
}

void drop_all_proxies(JSContext* cx) {
    ++g_pairingGeneration;
    while (g_jsOrderHead) {
        JSProxyRecord* r = g_jsOrderHead;
        js_remove_object_root(cx, &r->jsObject);
        removeJsRecord(r);
    }
    JSProxyRecord *r, *tmp;
    HASH_ITER(hh, g_nativeProxyTable, r, tmp) {
        HASH_DEL(g_nativeProxyTable, r);
        freeRecord(r);
    }
    g_nativeProxyTable = nullptr;
    nativeIndex().clear();
    delete g_jsProxyTable;
    g_jsProxyTable = nullptr;
    g_pairCount = 0;
}

size_t proxy_pair_count() { return g_pairCount; }

unsigned proxy_pairing_generation() { return g_pairingGeneration; }

// The pairing slot of the bound classes is not one of their script slots,
// which follow it.
static uint32_t firstScriptSlot(JSObject* obj) { return hasProxySlot(obj) ? JSB_PROXY_SLOT + 1 : 0; }
static uint32_t scriptSlotCount(JSObject* obj) {
    return JSCLASS_RESERVED_SLOTS(JS::GetClass(obj)) - firstScriptSlot(obj);
}

bool get_reserved_slot(JSObject* obj, uint32_t idx, JS::MutableHandleValue ret) {
    if (!obj || idx >= scriptSlotCount(obj)) return false;
    ret.set(JS::GetReservedSlot(obj, firstScriptSlot(obj) + idx));
    return true;
}

bool set_reserved_slot(JSObject* obj, uint32_t idx, JS::HandleValue value) {
    if (!obj || idx >= scriptSlotCount(obj)) return false;
    JS::SetReservedSlot(obj, firstScriptSlot(obj) + idx, value);
    return true;
}

void js_proxy_trace(JSTracer* trc) {
    // Pairs hold their script objects; tracing every copy of the pointer keeps
    // each record right when the object moves.
    if (g_jsProxyTable) g_jsProxyTable->trace(trc);
    for (JSProxyRecord* r = g_jsOrderHead; r; r = r->next) JS::TraceEdge(trc, &r->jsObject, "proxy js record");
    for (JSProxyRecord* r = g_nativeProxyTable; r; r = static_cast<JSProxyRecord*>(r->hh.next))
        JS::TraceEdge(trc, &r->jsObject, "proxy native record");
}
