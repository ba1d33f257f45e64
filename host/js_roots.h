#pragma once
// The host's registry of named garbage-collector roots. A root is the address
// of a JS::Heap field; the collector traces (and updates, when objects move)
// every registered field. Roots made in an earlier VM are forgotten by the
// reset: removing one later is a harmless no-op.
#include <string>
#include <vector>
#include "js_engine.h"

bool js_add_object_root(JSContext* cx, JS::Heap<JSObject*>* rp, const char* name = nullptr);
bool js_add_value_root(JSContext* cx, JS::Heap<JS::Value>* vp, const char* name = nullptr);
void js_remove_object_root(JSContext* cx, JS::Heap<JSObject*>* rp);
void js_remove_value_root(JSContext* cx, JS::Heap<JS::Value>* vp);
bool js_is_rooted(const void* address);

// Registry generation: bumped by every teardown.
unsigned js_roots_generation();
size_t js_root_count();
// (name, count) of every root name in use; unnamed roots count as "".
std::vector<std::pair<std::string, size_t>> js_root_names();
// Installs the tracer on a new context; forgets every root at teardown.
void js_roots_attach(JSContext* cx);
void js_roots_detach(JSContext* cx);

bool js_add_script_root(JSContext* cx, JS::Heap<JSScript*>* sp, const char* name = nullptr);
void js_remove_script_root(JSContext* cx, JS::Heap<JSScript*>* sp);
// The context roots are registered with (null between VMs).
JSContext* js_roots_context();

// Empties a JS::Heap field whose context is gone, without the write barrier
// (which would reach into the destroyed runtime). Use it before destroying a
// field that outlived a reset.
template <class T>
inline void js_heap_forget(JS::Heap<T>& field) {
    *field.unsafeGet() = JS::SafelyInitialized<T>::create();
}
