#pragma once
// Fixed-size blocks handed out from chunks and taken back onto a free list,
// for small objects made and dropped by the thousand (the scheduler's
// timers, targets and updates, and their short timer lists): one allocation
// per chunk instead of one per object, no allocator header per object, and
// what one drops the next reuses. Chunks are never given back to the system;
// each thread has its own lists. A build with AddressSanitizer takes every
// block from the plain heap, so that it still sees each use after free.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace cocos2d {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreeListsOff = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreeListsOff = true;
#else
constexpr bool kFreeListsOff = false;
#endif
#else
constexpr bool kFreeListsOff = false;
#endif

template <size_t Size, size_t Align>
class BlockFreeList {
public:
    static void* take() {
        if (kFreeListsOff) return ::operator new(kBlock);
        State& s = state();
        if (Block* b = s.free) {
            s.free = b->next;
            return b;
        }
        if (s.used == kPerChunk) {
            s.chunk = static_cast<char*>(::operator new(kBlock * kPerChunk));
            s.used = 0;
        }
        return s.chunk + kBlock * s.used++;
    }
    static void give(void* p) {
        if (!p) return;
        if (kFreeListsOff) {
            ::operator delete(p);
            return;
        }
        State& s = state();
        Block* b = static_cast<Block*>(p);
        b->next = s.free;
        s.free = b;
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr size_t kAlign = Align > alignof(Block) ? Align : alignof(Block);
    static_assert(kAlign <= alignof(std::max_align_t), "blocks come from the plain heap's alignment");
    static constexpr size_t kBlock = ((Size > sizeof(Block) ? Size : sizeof(Block)) + kAlign - 1) / kAlign * kAlign;
    // About 16 KiB a chunk.
    static constexpr size_t kPerChunk = kBlock >= 1024 ? 16 : 16384 / kBlock;
    struct State {
        Block* free = nullptr;
        char* chunk = nullptr;
        size_t used = kPerChunk;
    };
    static State& state() {
        thread_local State s;
        return s;
    }
};

// Gives a class operator new / delete on a free list of its own size (a
// derived class of another size uses the plain heap).
template <class T>
struct FreeListed {
    static void* operator new(size_t n) {
        return n == sizeof(T) ? BlockFreeList<sizeof(T), alignof(T)>::take() : ::operator new(n);
    }
    static void operator delete(void* p, size_t n) {
        if (n == sizeof(T))
            BlockFreeList<sizeof(T), alignof(T)>::give(p);
        else
            ::operator delete(p);
    }
};

// A std allocator whose arrays of up to N elements come from a free list:
// for vectors that mostly hold one or two elements.
template <class T, size_t N>
struct SmallArrayAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = SmallArrayAllocator<U, N>;
    };
    SmallArrayAllocator() = default;
    template <class U>
    SmallArrayAllocator(const SmallArrayAllocator<U, N>&) {}

    T* allocate(size_t n) {
        if (n <= N) return static_cast<T*>(BlockFreeList<sizeof(T) * N, alignof(T)>::take());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        if (n <= N)
            BlockFreeList<sizeof(T) * N, alignof(T)>::give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const SmallArrayAllocator<U, N>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const SmallArrayAllocator<U, N>&) const {
        return false;
    }
};

} // namespace cocos2d
