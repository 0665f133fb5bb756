#include "legacy/MemoryPool.h"

#include "platform/core/WinTypes.h"

#include <new>

namespace {

size_t BlockSizeFor(unsigned objectSize) {
    constexpr size_t link = sizeof(void*);
    return (static_cast<size_t>(objectSize) + link - 1) / link * link;
}

void*& Link(void* block) { return *static_cast<void**>(block); }

}  // namespace

MemoryPool::MemoryPool(unsigned objectSize, unsigned minCount)
    : m_objectSize(BlockSizeFor(objectSize == 0 ? 1 : objectSize)), m_minCount(minCount == 0 ? 1 : minCount) {
    ASSERT(objectSize != 0 && minCount != 0);
}

MemoryPool::~MemoryPool() {
    while (!m_chunks.empty()) {
        ::operator delete(m_chunks.back());
        m_chunks.pop_back();
    }
}

void* MemoryPool::Alloc() {
    std::lock_guard lock(m_lock);
    if (m_freeList) {
        void* block = m_freeList;
        m_freeList = Link(block);
        return block;
    }
    auto* chunk = static_cast<char*>(::operator new(m_objectSize* m_minCount));
    try {
        m_chunks.push_back(chunk);
    } catch (...) {
        ::operator delete(chunk);
        throw;
    }
    for (unsigned i = 1; i < m_minCount; ++i)
        Link(chunk + i * m_objectSize) = i + 1 < m_minCount ? chunk + (i + 1) * m_objectSize : nullptr;
    m_freeList = m_minCount > 1 ? chunk + m_objectSize : nullptr;
    return chunk;
}

void MemoryPool::Free(void* block) {
    if (!block)
        return;
    std::lock_guard lock(m_lock);
    Link(block) = m_freeList;
    m_freeList = block;
}

size_t MemoryPool::Chunks() const {
    std::lock_guard lock(m_lock);
    return m_chunks.size();
}

size_t MemoryPool::FreeBlocks() const {
    std::lock_guard lock(m_lock);
    size_t count = 0;
    for (void* block = m_freeList; block; block = Link(block))
        ++count;
    return count;
}

namespace DelegateMem {
MemoryPool& DelegatePool() {
    static MemoryPool pool(64, 128);
    return pool;
}
}  // namespace DelegateMem

namespace shared_ptr_aux {

MemoryPool& CounterPool() {
    static MemoryPool pool(sizeof(long), 250);
    return pool;
}

long* GetNewLong(long value) {
    auto* cell = static_cast<long*>(CounterPool().Alloc());
    *cell = value;
    return cell;
}

void DeleteLong(long* cell) { CounterPool().Free(cell); }

}  // namespace shared_ptr_aux
