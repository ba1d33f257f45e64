// The count behind js_native_memory.h: the collector's own count is not
// readable, so the host keeps the same sum for its tests and benchmarks.
#include "js_native_memory.h"

#include <js/MemoryFunctions.h>

#include "js_roots.h"

namespace {

// One use for everything the host tells: every amount is taken back under
// the use it was told with.
constexpr JS::MemoryUse kHostNativeMemory = JS::MemoryUse::Embedding1;

size_t g_told = 0;
unsigned g_toldGeneration = 0;

// The sum belongs to one VM: a new VM starts from nothing.
size_t& toldInThisVM() {
    unsigned gen = js_roots_generation();
    if (g_toldGeneration != gen) {
        g_toldGeneration = gen;
        g_told = 0;
    }
    return g_told;
}

} // namespace

namespace jsb {

size_t tell_native_memory(JSObject* obj, size_t bytes) {
    if (!obj || bytes == 0 || !JS::ObjectIsTenured(obj)) return 0;
    JS::AddAssociatedMemory(obj, bytes, kHostNativeMemory);
    toldInThisVM() += bytes;
    return bytes;
}

void untell_native_memory(JSObject* obj, size_t told) {
    if (!obj || told == 0) return;
    JS::RemoveAssociatedMemory(obj, told, kHostNativeMemory);
    size_t& sum = toldInThisVM();
    sum = sum >= told ? sum - told : 0;
}

size_t told_native_memory() { return toldInThisVM(); }

} // namespace jsb
