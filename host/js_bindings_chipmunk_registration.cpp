// The physics object registry: handle ids, records, and the weak table from
// a native to its script objects.
#include "js_bindings_chipmunk_registration.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "js_manual_conversions.h"
#include "js_roots.h"
#include "js_bindings_config.h"
#include "js_native_memory.h"
#include "base/CCConsole.h"

namespace {

// ---- classes ----
std::unordered_map<const JSClass*, uint32_t>& classKinds() {
    // Maps each registered script class to its kind; a class never registered reads back as
    // JSB_CP_KIND_ANY through jsb_kind_of_c_class.
    static auto* m = new std::unordered_map<const JSClass*, uint32_t>;  // never destroyed: objects die during exit too
    return *m;
}

// ---- ids ----
struct IdEntry {
    void* ptr;
    uint32_t kind;
};
// The two maps are kept in step: each registered native has one id, and each id names one native
// and the kind it was registered with.
std::unordered_map<int32_t, IdEntry> g_idToNative;
std::unordered_map<void*, int32_t> g_nativeToId;
// Ids start at 1 because 0 means "no id": jsb_handle_id returns 0 for an unknown native, and
// jsb_handle_for_id rejects ids of 0 or less.
int32_t g_nextId = 1;
// Each listener is told when a native loses its id, either by jsb_handle_unregister or when its
// address comes back with another kind; jsb_handle_add_death_listener keeps each function once.
std::vector<void (*)(void*, uint32_t)> g_deathListeners;

void notifyDeath(void* native, uint32_t kind) {
    for (auto fn : g_deathListeners) fn(native, kind);
}

// For example, with g_nextId at INT32_MAX this hands out INT32_MAX and wraps the counter to 1; an
// id still in g_idToNative is passed over.
int32_t newId() {
    // Ids are never reused; skip anything still taken after a wrap.
    for (;;) {
        int32_t id = g_nextId;
        g_nextId = (g_nextId == INT32_MAX) ? 1 : g_nextId + 1;
        if (g_idToNative.find(id) == g_idToNative.end()) return id;
    }
}

// ---- records ----
// Every record made in the current VM generation, for the weak callback.
jsb_c_class_record* g_records = nullptr;
// handle -> records naming it, oldest first (lookups take the back).
std::unordered_map<void*, std::vector<jsb_c_class_record*>> g_handleToObject;

// ~0u makes the first jsb_cp_registry_attach run whatever the current generation is.
unsigned g_attachedGeneration = ~0u;
JSContext* g_attachedCx = nullptr;

// Pushes onto the front of the doubly linked list, so linking and unlinking take constant time.
void linkRecord(jsb_c_class_record* rec) {
    rec->prevRec = nullptr;
    rec->nextRec = g_records;
    if (g_records) g_records->prevRec = rec;
    g_records = rec;
}

// A record with no previous link is the head only if g_records points at it; both links are
// cleared, so unlinking it again leaves the list alone.
void unlinkRecord(jsb_c_class_record* rec) {
    if (rec->prevRec) rec->prevRec->nextRec = rec->nextRec;
    else if (g_records == rec) g_records = rec->nextRec;
    if (rec->nextRec) rec->nextRec->prevRec = rec->prevRec;
    rec->prevRec = rec->nextRec = nullptr;
}

// Searches from the back, where the newest records sit, and removes one occurrence; an emptied
// vector goes so that lookups and jsb_handle_has_owner find no key at all.
void eraseFromTable(jsb_c_class_record* rec) {
    auto it = g_handleToObject.find(rec->handle);
    if (it == g_handleToObject.end()) return;
    auto& v = it->second;
    for (size_t i = v.size(); i-- > 0;) {
        if (v[i] == rec) {
            v.erase(v.begin() + i);
            break;
        }
    }
    if (v.empty()) g_handleToObject.erase(it);
}

// After each collection, every record's object is updated in place: a moved object gets its new
// address and a dead one becomes null. Null pointers are skipped, and the read is unbarriered
// because it runs inside the GC.
void weakPointerCallback(JSTracer* trc, void*) {
    for (jsb_c_class_record* rec = g_records; rec; rec = rec->nextRec) {
        if (rec->jsobj.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &rec->jsobj);
    }
}

// Records of an earlier VM cannot be touched any more (their objects are
// gone with the runtime): forget them without running their barriers.
void dropStaleRecords() {
    unsigned gen = js_roots_generation();
    jsb_c_class_record* rec = g_records;
    // The next link is read before the record is unlinked and deleted.
    while (rec) {
        jsb_c_class_record* next = rec->nextRec;
        if (rec->generation != gen) {
            eraseFromTable(rec);
            unlinkRecord(rec);
            js_heap_forget(rec->jsobj);
            delete rec;
        }
        rec = next;
    }
}

} // namespace

// ---------------------------------------------------------------- classes
void jsb_register_c_class(const JSClass* cls, uint32_t kind) { classKinds()[cls] = kind; }

bool jsb_is_c_class(const JSClass* cls) { return cls && classKinds().count(cls) != 0; }

uint32_t jsb_kind_of_c_class(const JSClass* cls) {
    auto it = classKinds().find(cls);
    return it == classKinds().end() ? JSB_CP_KIND_ANY : it->second;
}

// Runs once per context and generation. Stale records are dropped before the weak callback is
// added, so that callback never walks objects of an earlier VM.
void jsb_cp_registry_attach(JSContext* cx) {
    unsigned gen = js_roots_generation();
    if (g_attachedCx == cx && g_attachedGeneration == gen) return;
    dropStaleRecords();
    JS_AddWeakPointerZonesCallback(cx, weakPointerCallback, nullptr);
    g_attachedCx = cx;
    g_attachedGeneration = gen;
}

// ---------------------------------------------------------------- records
jsb_c_class_record* jsb_set_c_class_record(JSObject* obj, void* handle, uint32_t flags) {
    if (!obj || !jsb_is_c_class(JS::GetClass(obj))) return nullptr;
    jsb_c_class_record* rec = new jsb_c_class_record();
    rec->flags = flags;
    rec->handle = handle;
    rec->jsobj = obj;
    rec->kind = jsb_kind_of_c_class(JS::GetClass(obj));
    rec->generation = js_roots_generation();
    linkRecord(rec);
    JS::SetReservedSlot(obj, JSB_C_CLASS_RECORD_SLOT, JS::PrivateValue(rec));
    return rec;
}

// An undefined slot means the record was never set or has already been freed.
jsb_c_class_record* jsb_get_c_class_record(JSObject* obj) {
    if (!obj || !jsb_is_c_class(JS::GetClass(obj))) return nullptr;
    const JS::Value& v = JS::GetReservedSlot(obj, JSB_C_CLASS_RECORD_SLOT);
    if (v.isUndefined()) return nullptr;
    return static_cast<jsb_c_class_record*>(v.toPrivate());
}

// The slot is cleared first, so a second call finds no record. Memory accounting and the root are
// undone only in the record's own generation; a record of an earlier VM has its object forgotten
// without barriers.
void jsb_free_c_class_record(JSObject* obj) {
    jsb_c_class_record* rec = jsb_get_c_class_record(obj);
    if (!rec) return;
    JS::SetReservedSlot(obj, JSB_C_CLASS_RECORD_SLOT, JS::UndefinedValue());
    if (rec->toldBytes && rec->generation == js_roots_generation()) jsb::untell_native_memory(obj, rec->toldBytes);
    rec->toldBytes = 0;
    eraseFromTable(rec);
    unlinkRecord(rec);
    if (rec->rootCount > 0 && rec->generation == js_roots_generation()) {
        js_remove_object_root(js_roots_context(), &rec->jsobj);
        rec->rootCount = 0;
    }
    if (rec->generation == js_roots_generation()) rec->jsobj = nullptr;
    else js_heap_forget(rec->jsobj);
    delete rec;
}

// The bytes the memory call reports are added up, so that freeing the record reports the same
// total back.
void jsb_c_class_record_tell_memory(JSObject* obj, size_t bytes) {
    jsb_c_class_record* rec = jsb_get_c_class_record(obj);
    if (!rec || rec->generation != js_roots_generation()) return;
    rec->toldBytes += jsb::tell_native_memory(obj, bytes);
}

// ---------------------------------------------------------------- table
bool jsb_map_handle_to_object(JSObject* obj, void* handle) {
    jsb_c_class_record* rec = jsb_get_c_class_record(obj);
    if (!rec || rec->handle != handle) return false;
    auto& v = g_handleToObject[handle];
    for (auto* r : v)
        if (r == rec) return true;
    v.push_back(rec);
    return true;
}

// Returns the newest record of the current generation whose object is still alive; the weak
// callback has set collected objects to null.
JSObject* jsb_object_for_handle(void* handle) {
    auto it = g_handleToObject.find(handle);
    if (it == g_handleToObject.end()) return nullptr;
    unsigned gen = js_roots_generation();
    auto& v = it->second;
    for (size_t i = v.size(); i-- > 0;) {
        jsb_c_class_record* rec = v[i];
        if (rec->generation != gen) continue;
        JSObject* o = rec->jsobj.get();  // read barrier: the object escapes to script
        if (o) return o;
    }
    return nullptr;
}

void jsb_unmap_handle(void* handle, JSObject* obj) {
    jsb_c_class_record* rec = jsb_get_c_class_record(obj);
    if (!rec || rec->handle != handle) return;
    eraseFromTable(rec);
}

// Only an owned record with a non-null handle frees its native. Its id is dropped first, so death
// listeners run before the native goes. A destroyed record gets freeMemoryFn instead of freeFn,
// while a borrowed one frees nothing.
void jsb_c_class_finalize(JSObject* obj, void (*freeFn)(void*), void (*freeMemoryFn)(void*)) {
    jsb_c_class_record* rec = jsb_get_c_class_record(obj);
    if (!rec) return;
    void* handle = rec->handle;
    eraseFromTable(rec);
    if (rec->flags == JSB_C_FLAG_OWNED && handle) {
        jsb_handle_unregister(handle);
        if (rec->destroyed) {
            if (freeMemoryFn) freeMemoryFn(handle);
        } else if (freeFn) {
            freeFn(handle);
        }
    }
    jsb_free_c_class_record(obj);
}

// Rooting is counted: for example, root twice and unroot once, and the object stays rooted until
// the second unroot.
void jsb_c_class_record_root(JSContext* cx, jsb_c_class_record* rec, const char* name) {
    if (!rec) return;
    if (rec->rootCount++ == 0) js_add_object_root(cx, &rec->jsobj, name);
}

void jsb_c_class_record_unroot(JSContext* cx, jsb_c_class_record* rec) {
    if (!rec || rec->rootCount == 0) return;
    if (--rec->rootCount == 0) js_remove_object_root(cx, &rec->jsobj);
}

// ---------------------------------------------------------------- ids
int32_t jsb_handle_register(void* handle, uint32_t kind) {
    if (!handle) return 0;
    auto it = g_nativeToId.find(handle);
    if (it != g_nativeToId.end()) {
        IdEntry& e = g_idToNative[it->second];
        if (e.kind == kind || kind == JSB_CP_KIND_ANY) return it->second;
        // Same address, another kind: a new native took the place of a dead one.
        notifyDeath(handle, e.kind);
        g_idToNative.erase(it->second);
        g_nativeToId.erase(it);
    }
    int32_t id = newId();
    g_idToNative[id] = IdEntry{handle, kind};
    g_nativeToId[handle] = id;
    return id;
}

void jsb_handle_unregister(void* handle) {
    auto it = g_nativeToId.find(handle);
    if (it == g_nativeToId.end()) return;
    auto entry = g_idToNative.find(it->second);
    if (entry != g_idToNative.end()) notifyDeath(handle, entry->second.kind);
    g_idToNative.erase(it->second);
    g_nativeToId.erase(it);
}

void jsb_handle_add_death_listener(void (*fn)(void* native, uint32_t kind)) {
    for (auto f : g_deathListeners)
        if (f == fn) return;
    g_deathListeners.push_back(fn);
}

int32_t jsb_handle_id(void* handle) {
    auto it = g_nativeToId.find(handle);
    return it == g_nativeToId.end() ? 0 : it->second;
}

bool jsb_handle_is_live(void* handle, uint32_t kind) {
    if (!handle) return false;
    auto it = g_nativeToId.find(handle);
    if (it == g_nativeToId.end()) return false;
    if (kind == JSB_CP_KIND_ANY) return true;
    return g_idToNative[it->second].kind == kind;
}

uint32_t jsb_handle_kind(void* handle) {
    auto it = g_nativeToId.find(handle);
    if (it == g_nativeToId.end()) return JSB_CP_KIND_ANY;
    return g_idToNative[it->second].kind;
}

// On failure *out is left untouched.
bool jsb_handle_for_id(int32_t id, uint32_t kind, void** out) {
    if (id <= 0) return false;
    auto it = g_idToNative.find(id);
    if (it == g_idToNative.end()) return false;
    if (kind != JSB_CP_KIND_ANY && it->second.kind != kind) return false;
    *out = it->second.ptr;
    return true;
}

size_t jsb_handle_live_count() { return g_idToNative.size(); }

// The id map is walked in place, so fn must not register or unregister handles.
void jsb_handle_for_each(uint32_t kind, void (*fn)(void* native, void* data), void* data) {
    for (auto& kv : g_idToNative)
        if (kind == JSB_CP_KIND_ANY || kv.second.kind == kind) fn(kv.second.ptr, data);
}

// Only owned records of the current generation count as owners.
bool jsb_handle_has_owner(void* handle) {
    auto it = g_handleToObject.find(handle);
    if (it == g_handleToObject.end()) return false;
    unsigned gen = js_roots_generation();
    for (auto* rec : it->second)
        if (rec->flags == JSB_C_FLAG_OWNED && rec->generation == gen) return true;
    return false;
}

JSObject* jsb_object_for_handle_of_class(void* handle, const JSClass* cls) {
    auto it = g_handleToObject.find(handle);
    if (it == g_handleToObject.end()) return nullptr;
    unsigned gen = js_roots_generation();
    auto& v = it->second;
    for (size_t i = v.size(); i-- > 0;) {
        jsb_c_class_record* rec = v[i];
        if (rec->generation != gen) continue;
        JSObject* o = rec->jsobj.get();
        if (o && JS::GetClass(o) == cls) return o;
    }
    return nullptr;
}

// ---------------------------------------------------------------- pins
namespace {
// Pin count per handle; a handle with no entry has 0, and entries are erased when they reach 0.
std::unordered_map<void*, unsigned> g_pins;
}

void jsb_handle_pin(void* handle) {
    if (handle) ++g_pins[handle];
}

void jsb_handle_unpin(void* handle) {
    auto it = g_pins.find(handle);
    if (it == g_pins.end()) return;
    if (--it->second == 0) g_pins.erase(it);
}

unsigned jsb_handle_pin_count(void* handle) {
    auto it = g_pins.find(handle);
    return it == g_pins.end() ? 0 : it->second;
}

// Counts every record in the handle table, including records of earlier generations that have not
// been dropped yet.
size_t jsb_handle_object_count() {
    size_t n = 0;
    for (auto& kv : g_handleToObject) n += kv.second.size();
    return n;
}

// ---------------------------------------------------------------- conversions
bool jsb_cp_value_to_int32(JSContext* cx, JS::HandleValue v, int32_t* out) { return jsval_to_int32(cx, v, out); }

// An unregistered handle becomes the integer 0, which jsb_registry_jsval_to_handle rejects.
JS::Value jsb_registry_handle_to_jsval(void* handle) { return JS::Int32Value(jsb_handle_id(handle)); }

bool jsb_registry_jsval_to_handle(JSContext* cx, JS::HandleValue v, void** out) {
    int32_t id;
    if (!jsb_cp_value_to_int32(cx, v, &id)) return false;
    return jsb_handle_for_id(id, JSB_CP_KIND_ANY, out);
}

// An object already mapped to the handle is returned whatever its class. Otherwise a new object of
// a registered class is made as a borrowed record, and its native is registered with the class's
// kind.
JS::Value jsb_registry_c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* cls) {
    jsb_cp_registry_attach(cx);
    if (JSObject* found = jsb_object_for_handle(handle)) return JS::ObjectValue(*found);
    if (!jsb_is_c_class(cls)) return JS::NullValue();
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, cls, proto));
    if (!obj) return JS::NullValue();
    if (handle) jsb_handle_register(handle, jsb_kind_of_c_class(cls));
    jsb_set_c_class_record(obj, handle, JSB_C_FLAG_BORROWED);
    jsb_map_handle_to_object(obj, handle);
    return JS::ObjectValue(*obj);
}

// Null, undefined, or an object with no record is logged, reported as an error, and yields false
// with the outputs left untouched.
bool jsb_registry_jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** outHandle,
                                   jsb_c_class_record** outRecord) {
    JS::RootedObject obj(cx);
    jsb_c_class_record* rec = nullptr;
    if (!v.isNullOrUndefined() && JS_ValueToObject(cx, v, &obj) && obj) rec = jsb_get_c_class_record(obj);
    if (!rec) {
        cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", "manual/js_manual_conversions.cpp", __LINE__,
                     "jsval_to_c_class");
        cocos2d::logText("Error converting jsval to object");
        jsb_report_error(cx, "Error converting jsval to object");
        return false;
    }
    *outHandle = rec->handle;
    if (outRecord) *outRecord = rec;
    return true;
}
