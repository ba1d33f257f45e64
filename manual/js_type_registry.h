#pragma once
// The registry of script classes, keyed by the run-time type name of the
// native class each one represents.
#include <string>
#include <typeinfo>
#include <unordered_map>
#include "js_engine.h"

struct JSTypeRecord {
    JSClass* jsClass;                       // owned by the registry (calloc'd)
    JS::Heap<JSObject*> prototype;          // traced by the registry
    JS::Heap<JSObject*> parentPrototype;    // traced by the registry
};

extern std::unordered_map<std::string, JSTypeRecord*> g_typeRecordMap;

JSTypeRecord* find_type_record(const std::string& key);
// Enters a record under a key unless one is there; returns the record that
// stays (the first one entered).
JSTypeRecord* enter_type_record(const std::string& key, JSClass* jsClass, JSObject* proto, JSObject* parentProto);
// Frees every record and its class descriptor.
void clear_type_records();
size_t type_record_count();
void js_type_registry_trace(JSTracer* trc);

template <class T>
inline const char* type_key_of() { return typeid(T).name(); }
