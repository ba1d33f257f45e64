#pragma once
// The registry of script classes, keyed by the run-time type name of the
// native class each one represents.
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include "js_engine.h"

// Makes a new autoreleased engine object of a registered class; answers its
// pairing key and root name, or null when it cannot be made.
using JSNativeMaker = void* (*)(const char** rootName);

struct JSTypeRecord {
    JSClass* jsClass;                       // owned by the registry (calloc'd)
    JS::Heap<JSObject*> prototype;          // traced by the registry
    JS::Heap<JSObject*> parentPrototype;    // traced by the registry
    JSNativeMaker make = nullptr;           // null: no default-constructed objects
    std::string scriptPath;                 // "cc.Sprite"; empty when registered without one
    // The script constructor makes an empty object, whatever its arguments
    // (only a script's "_ctor" sees them); the first call that passed some
    // without "_ctor" has said so, for the class itself and for each name of
    // a script class built on it.
    bool ignoresArguments = false;
    bool argumentsNoted = false;
    std::unordered_set<std::string> argumentsNotedFor;
};

extern std::unordered_map<std::string, JSTypeRecord*> g_typeRecordMap;

JSTypeRecord* find_type_record(const std::string& key);
// Enters a record under a key unless one is there; returns the record that
// stays (the first one entered).
JSTypeRecord* enter_type_record(const std::string& key, JSClass* jsClass, JSObject* proto, JSObject* parentProto,
                                JSNativeMaker make = nullptr);
// The record whose prototype is proto, or null.
JSTypeRecord* find_type_record_by_prototype(JSObject* proto);
// Frees every record and its class descriptor.
void clear_type_records();
size_t type_record_count();
void js_type_registry_trace(JSTracer* trc);

template <class T>
inline const char* type_key_of() { return typeid(T).name(); }

// The record of the script class that is to represent a native object: the
// record of the object's dynamic type when that type is registered, else the
// record of the declared type T, else null. No walk up the class hierarchy.
// For a T without virtual functions only T itself is looked up. The native
// must not be null.
template <class T>
inline JSTypeRecord* type_record_for_native(T* native) {
    if constexpr (std::is_polymorphic<T>::value) {
        if (JSTypeRecord* r = find_type_record(typeid(*native).name())) return r;
    }
    return find_type_record(typeid(T).name());
}

// The record registered under T's own run-time type name, or null.
template <class T>
inline JSTypeRecord* type_record_of() {
    return find_type_record(typeid(T).name());
}
