#pragma once
// The physics object registry.
//
// Two tables live here, both process-wide:
//
//  * The handle ids. Scripts never see a native address: a physics native that
//    crosses into script (as a handle number, or through an object's
//    getHandle) is given a small positive int32 id the first time it crosses,
//    and keeps it while the native lives. An id is refused once its native has
//    died (freed, destroyed, or an arbiter whose callback returned), when it
//    was never given out, and when it names a native of another kind. Ids are
//    never reused.
//
//  * The script objects. Every physics script object carries a
//    jsb_c_class_record in reserved slot 0 (a PrivateValue). The table from a
//    native to its script objects gives back the same object whenever the same
//    native comes out of the library again. The table is weak: it keeps no
//    object alive, and a weak-pointer callback of the garbage collector keeps
//    the records' object pointers current when a compacting collection moves
//    the objects (and clears them when an object is about to be finalized).
//
// Everything here runs on the main thread.
#include <cstdint>
#include "js_engine.h"

// Kinds of physics natives.
enum jsb_cp_kind : uint32_t {
    JSB_CP_KIND_ANY = 0,             // for lookups: any live native
    JSB_CP_KIND_SPACE = 1,
    JSB_CP_KIND_BODY = 2,
    JSB_CP_KIND_SHAPE = 3,
    JSB_CP_KIND_CONSTRAINT = 4,
    JSB_CP_KIND_ARBITER = 5,
    JSB_CP_KIND_SEGMENT_QUERY = 6,   // cp.SegmentQueryInfo record
    JSB_CP_KIND_POINT_QUERY = 7,     // cp.NearestPointQueryInfo record
    JSB_CP_KIND_SPLITTING_PLANE = 8, // cp.SplittingPlane (inside a polygon)
    JSB_CP_KIND_COUNT
};

// Reserved slot of every physics class that holds the record.
static const uint32_t JSB_C_CLASS_RECORD_SLOT = 0;
// Physics classes: one reserved slot, finalized on the main thread.
#define JSB_C_CLASS_FLAGS (JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE)

// Record flags.
static const uint32_t JSB_C_FLAG_OWNED = 0;    // the class finalizer frees the native
static const uint32_t JSB_C_FLAG_BORROWED = 1; // never freed through this object

// The record of one physics script object. flags, handle and jsobj are the
// public part; the rest is the registry's own bookkeeping.
struct jsb_c_class_record {
    uint32_t flags;
    void* handle;
    JS::Heap<JSObject*> jsobj; // the object itself; kept current across moves

    uint32_t kind = JSB_CP_KIND_ANY;
    bool destroyed = false;     // the native's internals were released by destroy
    unsigned rootCount = 0;     // see jsb_c_class_record_root
    unsigned generation = 0;    // VM generation that made the record
    size_t toldBytes = 0;       // native memory told to the collector for the object
    jsb_c_class_record* prevRec = nullptr;
    jsb_c_class_record* nextRec = nullptr;
};

// ---- classes --------------------------------------------------------------
// Declares a JSClass as a physics class whose natives are of the given kind.
// Only objects of declared classes are ever read for a record.
void jsb_register_c_class(const JSClass* cls, uint32_t kind);
bool jsb_is_c_class(const JSClass* cls);
uint32_t jsb_kind_of_c_class(const JSClass* cls);

// Installs the weak-pointer callback on a context (idempotent per VM).
void jsb_cp_registry_attach(JSContext* cx);

// ---- records ----------------------------------------------------------------
// Gives a freshly made object of a physics class a new record. Returns the
// record, or null when obj is not of a physics class. The record's kind comes
// from the class.
jsb_c_class_record* jsb_set_c_class_record(JSObject* obj, void* handle, uint32_t flags);
// The record of obj, or null (no record, not a physics object, null obj).
jsb_c_class_record* jsb_get_c_class_record(JSObject* obj);
// Clears obj's slot, removes the record's handle-table entry and frees it,
// taking back the native memory told for the object.
void jsb_free_c_class_record(JSObject* obj);
// Tells the collector that obj (which carries a record) owns `bytes` of
// native memory; its record takes it back when it is freed.
void jsb_c_class_record_tell_memory(JSObject* obj, size_t bytes);

// ---- handle -> object table ------------------------------------------------
// Enters handle -> obj (obj must carry a record for that handle; newest first).
bool jsb_map_handle_to_object(JSObject* obj, void* handle);
// The newest live script object entered for the handle, or null. The result
// is a raw pointer: root it before anything can collect.
JSObject* jsb_object_for_handle(void* handle);
// Removes the entry of handle naming obj (nothing when there is none).
void jsb_unmap_handle(void* handle, JSObject* obj);
// Alias kept for callers written against the older name.
inline void jsb_del_c_object_for_handle(void* handle, JSObject* obj) { jsb_unmap_handle(handle, obj); }

// The finalizer contract of every physics class: no record -> nothing;
// otherwise unmap, free the native through freeFn when owned (or only its
// memory when it was destroyed before), then free the record.
void jsb_c_class_finalize(JSObject* obj, void (*freeFn)(void*), void (*freeMemoryFn)(void*));

// Membership roots: the record's jsobj is rooted while the count is above 0.
void jsb_c_class_record_root(JSContext* cx, jsb_c_class_record* rec, const char* name);
void jsb_c_class_record_unroot(JSContext* cx, jsb_c_class_record* rec);

// ---- handle ids --------------------------------------------------------------
// Makes (or keeps) the native live with that kind and returns its id. A
// native known under another kind is taken as a new native: it gets a new id.
// Null gives 0.
int32_t jsb_handle_register(void* handle, uint32_t kind);
// The native died: its id is refused from now on.
void jsb_handle_unregister(void* handle);
// Calls fn(native, kind) whenever a live native dies (just before its id is
// dropped, while its memory is still there). Adding a listener twice keeps one.
void jsb_handle_add_death_listener(void (*fn)(void* native, uint32_t kind));
// The id of a live native, or 0.
int32_t jsb_handle_id(void* handle);
// Whether the native is live (and of the kind, unless kind is ANY).
bool jsb_handle_is_live(void* handle, uint32_t kind);
uint32_t jsb_handle_kind(void* handle);
// The native of a live id of the kind (ANY accepts every kind); false for 0,
// unknown, dead and wrong-kind ids.
bool jsb_handle_for_id(int32_t id, uint32_t kind, void** out);
size_t jsb_handle_live_count();
// Calls fn for every live native of the kind (ANY: all). fn must not change
// the registry.
void jsb_handle_for_each(uint32_t kind, void (*fn)(void* native, void* data), void* data);
// Whether a script object owns the native (a record of flags 0 names it).
bool jsb_handle_has_owner(void* handle);
size_t jsb_handle_object_count(); // entries of the handle -> object table
// The newest live object of the class entered for the handle, or null.
JSObject* jsb_object_for_handle_of_class(void* handle, const JSClass* cls);

// ---- pins ----------------------------------------------------------------------
// A pinned native is one that a running physics call has found and still
// works on. Its memory stays while it is pinned: finalizers leave the freeing
// to the end of the call, and script destroy and free calls are refused.
void jsb_handle_pin(void* handle);
void jsb_handle_unpin(void* handle);
unsigned jsb_handle_pin_count(void* handle);

// ---- the script host's handle conversions ---------------------------------
// handle_to_jsval: the id of a registered native as an int32 (0 when null or
// unknown: a native is registered with its kind by the physics bindings).
JS::Value jsb_registry_handle_to_jsval(void* handle);
// jsval_to_handle: the value read as jsval_to_int32 does, then looked up as
// an id of any kind. False (no report) for NaN, unknown or dead ids.
bool jsb_registry_jsval_to_handle(JSContext* cx, JS::HandleValue v, void** out);
// c_class_to_jsval: the object entered for the handle, else a new object of
// cls/proto with a borrowed record, entered in the table (null on failure).
JS::Value jsb_registry_c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* cls);
// jsval_to_c_class: the handle of a physics object's record; logs and reports
// "Error converting jsval to object" otherwise. outRecord may be null.
bool jsb_registry_jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** outHandle,
                                   jsb_c_class_record** outRecord);

// Reads a value as the host's jsval_to_int32 (NaN refused, the signed rule).
bool jsb_cp_value_to_int32(JSContext* cx, JS::HandleValue v, int32_t* out);
