#pragma once
// Fixed-size blocks handed out from large chunks and taken back on a free list, for many small,
// short-lived objects. Chunks go back to the heap only when the pool is destroyed. A block holds
// the free-list link while it is free, so blocks are at least a pointer wide and aligned like
// one, whatever object size is asked for.
//
// Threads: Alloc and Free may be called from any thread; each pool serialises them.

#include <cstddef>
#include <deque>
#include <mutex>
#include "legacy/AntrelExport.h"

class ANTREL_EXPORT MemoryPool {
public:
    // Both must be non-zero.
    MemoryPool(unsigned objectSize, unsigned minCount);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // One block; a new chunk when the free list is empty (the heap's failure propagates).
    void* Alloc();
    // Puts the block back; null does nothing. The block freed last is handed out next.
    void Free(void* block);

    // Bytes between neighbour blocks.
    size_t BlockSize() const { return m_objectSize; }
    size_t Chunks() const;
    size_t FreeBlocks() const;

private:
    void* m_freeList = nullptr;
    size_t m_objectSize;
    unsigned m_minCount;
    std::deque<void*> m_chunks;
    // A plain mutex: the pool is on the path of every delegate made and dropped.
    mutable std::mutex m_lock;
};

namespace DelegateMem {
// The pool of every delegate object (64-byte blocks, 128 per chunk), made at its first use.
ANTREL_EXPORT MemoryPool& DelegatePool();
}  // namespace DelegateMem

// The counter cells of shared_ptr_vanterholm, from the counter pool (250 cells per chunk).
namespace shared_ptr_aux {
ANTREL_EXPORT long* GetNewLong(long value);
// Null does nothing.
ANTREL_EXPORT void DeleteLong(long* cell);
ANTREL_EXPORT MemoryPool& CounterPool();
}  // namespace shared_ptr_aux
