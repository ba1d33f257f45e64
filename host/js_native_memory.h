#pragma once
// Native memory that script objects own, told to the collector.
//
// The collector decides when to run from the memory it can see: its own heap
// and the memory told here. A script object that frees a native when it is
// finalized (a physics body, shape, joint or space) is small on the script
// heap and large behind it; untold, a game that makes and drops such objects
// every frame grows by hundreds of megabytes before its script heap alone
// calls for a collection. What is told for an object is taken back from the
// same object, by the same amount, when the memory goes (its finalizer, or
// the native going first): the collector keeps one count per zone and takes
// every removal off it.
//
// Main thread only. Amounts are told only for objects of the running VM; an
// object of an earlier VM died with its runtime, and nothing is taken back
// from it.
#include <cstddef>
#include "js_engine.h"

namespace jsb {

// Tells the collector that obj owns `bytes` of native memory and returns the
// amount told, which the caller keeps to take back later: 0 when nothing
// was told (no bytes, or obj still in the nursery, which keeps no such
// count; objects of classes with a finalizer are never made there).
size_t tell_native_memory(JSObject* obj, size_t bytes);

// Takes back `told` (a result of tell_native_memory for the same object in
// the running VM). Safe inside a finalizer.
void untell_native_memory(JSObject* obj, size_t told);

// The native memory told and not yet taken back in the running VM.
size_t told_native_memory();

} // namespace jsb
