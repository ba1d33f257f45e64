#pragma once
// Fixed-size blocks from slabs of their own, for the host's bookkeeping made
// one per paired object (pair records, root entries). Taken from the general
// heap, these land between the engine objects made at the same time and
// spread them, and the frame's walk over nodes and actions, across many more
// cache lines. Main thread only, like the tables that use them; the slabs
// live as long as the process.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace jsb_slab {

template <size_t Size, size_t Align>
class Blocks {
public:
    static Blocks& get() {
        static Blocks* blocks = new Blocks();  // never freed: blocks may outlive statics
        return *blocks;
    }
    void* take() {
        if (!_free) grow();
        Slot* s = _free;
        _free = s->next;
        return s;
    }
    void give(void* p) {
        Slot* s = static_cast<Slot*>(p);
        s->next = _free;
        _free = s;
    }

private:
    union Slot {
        Slot* next;
        alignas(Align) unsigned char bytes[Size];
    };
    static constexpr size_t kPerSlab = 4096;
    void grow() {
        _slabs.emplace_back(new Slot[kPerSlab]);
        Slot* slab = _slabs.back().get();
        for (size_t i = 0; i < kPerSlab; ++i) slab[i].next = i + 1 < kPerSlab ? &slab[i + 1] : nullptr;
        _free = slab;
    }
    std::vector<std::unique_ptr<Slot[]>> _slabs;
    Slot* _free = nullptr;
};

// A standard allocator: single objects (hash nodes, records) from the slabs,
// arrays (bucket tables) from the heap.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(size_t n) {
        if (n == 1) return static_cast<T*>(Blocks<sizeof(T), alignof(T)>::get().take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n == 1) Blocks<sizeof(T), alignof(T)>::get().give(p);
        else ::operator delete(p);
    }
    template <class U>
    bool operator==(const Allocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const Allocator<U>&) const { return false; }
};

template <class T, class... Args>
T* make(Args&&... args) {
    return new (Allocator<T>().allocate(1)) T(std::forward<Args>(args)...);
}

template <class T>
void destroy(T* p) {
    p->~T();
    Allocator<T>().deallocate(p, 1);
}

} // namespace jsb_slab
