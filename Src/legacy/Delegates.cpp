/*
 * Gives delegates their pooled storage and implements the argument-free delegate for plain
 * functions. A null function is accepted and calling it does nothing.
 */
#include "legacy/Delegates.h"

#include "legacy/MemoryPool.h"

namespace DelegateMem {

void* PooledMemObject::operator new(std::size_t size) {
    return size > kPooledSize ? ::operator new(size) : DelegatePool().Alloc();
}

void PooledMemObject::operator delete(void* block, std::size_t size) {
    // Must use the same limit as operator new, or a block would return to the wrong allocator: 64
    // bytes go to the pool, 65 to the heap.
    if (size > kPooledSize)
        ::operator delete(block);
    else
        DelegatePool().Free(block);
}

}  // namespace DelegateMem

CVoidDelegate_Base::~CVoidDelegate_Base() = default;
CStaticVoidDelegate_Imp::~CStaticVoidDelegate_Imp() = default;
CVoidDelegate::~CVoidDelegate() = default;

void CStaticVoidDelegate_Imp::operator()() const {
    if (m_function)
        m_function();
}

CVoidDelegate_Base* CStaticVoidDelegate_Imp::Clone() const { return new CStaticVoidDelegate_Imp(*this); }

namespace VoidDelegate {
CVoidDelegate MakeStatic(void (*function)()) { return CVoidDelegate(new CStaticVoidDelegate_Imp(function)); }
}  // namespace VoidDelegate
