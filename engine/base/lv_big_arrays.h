#pragma once
// An allocator for arrays that can grow to hundreds of MiB in one frame (a
// label's letters and glyphs after a paste of a few MiB). Small arrays come
// from the heap as usual. A large one gets its own mapping, aligned to and
// sized in 2 MiB steps and marked for transparent huge pages where the
// system offers them: the kernel then fills it 2 MiB at a time, not one
// 4 KiB page fault per 4 KiB, which is most of what such a frame would
// otherwise spend. Out of memory throws std::bad_alloc, as operator new.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace lv {

namespace big_arrays {
constexpr size_t kHugePage = size_t(2) << 20;
// From this size an array gets a mapping of its own.
constexpr size_t kOwnMapping = size_t(4) << 20;

inline size_t mappedBytes(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

inline void* map(size_t bytes) {
    const size_t size = mappedBytes(bytes);
    // Room to move the start to a huge page's edge; the ends left over go.
    const size_t reserved = size + kHugePage;
    void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(raw, aligned - start);
    const size_t tail = reserved - (aligned - start) - size;
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

inline void unmap(void* p, size_t bytes) { munmap(p, mappedBytes(bytes)); }
} // namespace big_arrays

template <class T>
struct BigArrayAllocator {
    using value_type = T;
    BigArrayAllocator() noexcept = default;
    template <class U>
    BigArrayAllocator(const BigArrayAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        const size_t bytes = n * sizeof(T);
        if (bytes < big_arrays::kOwnMapping) return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(big_arrays::map(bytes));
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bytes = n * sizeof(T);
        if (bytes < big_arrays::kOwnMapping)
            ::operator delete(p);
        else
            big_arrays::unmap(p, bytes);
    }
    template <class U>
    bool operator==(const BigArrayAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const BigArrayAllocator<U>&) const noexcept {
        return false;
    }
};

} // namespace lv
