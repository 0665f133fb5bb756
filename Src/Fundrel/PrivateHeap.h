#pragma once
// Allocation from the calling thread's private heap. No call takes a lock: a block belongs to the
// thread that allocated it, and all blocks a thread leaves unfreed vanish when the thread ends.

#include <cstddef>
#include "Fundrel/FundrelExport.h"

// A block of `size` bytes (16-byte aligned); null when the heap cannot supply it.
FUNDREL_EXPORT void* tl_malloc(unsigned int size);
// Resizes a block of the calling thread's heap; null on failure, and the old block stays valid.
FUNDREL_EXPORT void* tl_realloc(void* block, unsigned int size);
// Returns a block to its heap; null does nothing.
FUNDREL_EXPORT void tl_free(void* block);

// A stateless standard allocator over the thread's private heap; no null check, throws nothing.
template <class T>
class tl_allocator {
public:
    using value_type = T;

    tl_allocator() noexcept = default;
    template <class U>
    tl_allocator(tl_allocator<U> const&) noexcept {}

    // Null when the byte count does not fit the heap's 32-bit size: cutting it would hand out
    // a block smaller than asked for.
    T* allocate(std::size_t n) {
        if (n > 0xFFFFFFFFu / sizeof(T))
            return nullptr;
        return static_cast<T*>(tl_malloc(static_cast<unsigned int>(n * sizeof(T))));
    }
    void deallocate(T* p, std::size_t) noexcept { tl_free(p); }

    template <class U>
    bool operator==(tl_allocator<U> const&) const noexcept {
        return true;
    }
};
