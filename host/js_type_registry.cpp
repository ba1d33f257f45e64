/*
 * Keeps one record per script class in a global map keyed by type name, where the first record
 * entered under a key stays. Lookup by key is a hash find, and lookup by prototype scans every
 * record. The root tracer calls js_type_registry_trace so each prototype stays alive and follows
 * its object when it moves. clear_type_records frees every record after the runtime is gone.
 */
#include "js_type_registry.h"
#include "js_roots.h"
#include <cstdlib>

std::unordered_map<std::string, JSTypeRecord*> g_typeRecordMap;

JSTypeRecord* find_type_record(const std::string& key) {
    auto it = g_typeRecordMap.find(key);
    return it == g_typeRecordMap.end() ? nullptr : it->second;
}

JSTypeRecord* enter_type_record(const std::string& key, JSClass* jsClass, JSObject* proto, JSObject* parentProto,
                                JSNativeMaker make) {
    // A repeated key returns the first record unchanged, and the new class, prototypes and maker
    // are not stored.
    if (JSTypeRecord* existing = find_type_record(key)) return existing;
    JSTypeRecord* rec = new JSTypeRecord();
    rec->jsClass = jsClass;
    rec->prototype = proto;
    rec->parentPrototype = parentProto;
    rec->make = make;
    g_typeRecordMap.emplace(key, rec);
    return rec;
}

JSTypeRecord* find_type_record_by_prototype(JSObject* proto) {
    // Used only when a script-side constructor runs; a few hundred records.
    for (auto& kv : g_typeRecordMap)
        if (kv.second->prototype.unbarrieredGet() == proto) return kv.second;
    return nullptr;
}

void clear_type_records() {
    for (auto& kv : g_typeRecordMap) {
        // The runtime is gone: the prototypes are forgotten without barriers.
        js_heap_forget(kv.second->prototype);
        js_heap_forget(kv.second->parentPrototype);
        // The class descriptor is released with free, to match the calloc the header names.
        free(kv.second->jsClass);
        delete kv.second;
    }
    // Swapping with an empty map releases its buckets too, which clear() would keep.
    std::unordered_map<std::string, JSTypeRecord*>().swap(g_typeRecordMap);
}

size_t type_record_count() { return g_typeRecordMap.size(); }

void js_type_registry_trace(JSTracer* trc) {
    for (auto& kv : g_typeRecordMap) {
        // Tracing rewrites the field when the prototype moves, so the comparison by prototype
        // reads current addresses.
        JS::TraceEdge(trc, &kv.second->prototype, "class prototype");
        JS::TraceEdge(trc, &kv.second->parentPrototype, "class parent prototype");
    }
}
