#include "Fundrel/AlignedMem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

char const* CAlignedMemBadAlloc::what() const noexcept
{
    return "bad allocation";
}

namespace {

// Null when the block cannot be had; an alignment must be a power of two, and is at least
// pointer alignment for posix_memalign.
void* AllocateAligned(std::size_t bytes, unsigned int alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    std::size_t align = alignment < sizeof(void*) ? sizeof(void*) : alignment;
    void* block = nullptr;
    if (posix_memalign(&block, align, bytes == 0 ? 1 : bytes) != 0)
        return nullptr;
    return block;
}

} // namespace

template <class T>
CAlignedMem<T>::CAlignedMem(unsigned int size, T* data, unsigned int alignment)
    : m_alignment(alignment), m_size(size)
{
    if (data)
    {
        m_wr = data;
        m_rd = data;
        return;
    }
    alloc();
}

template <class T>
CAlignedMem<T>::CAlignedMem(CAlignedMem const& other)
{
    copyFrom(other);
}

template <class T>
CAlignedMem<T>::CAlignedMem(CAlignedMem&& other) noexcept
    : m_wr(other.m_wr), m_rd(other.m_rd), m_alignment(other.m_alignment), m_size(other.m_size),
      m_capacity(other.m_capacity)
{
    other.m_capacity = 0;
}

template <class T>
CAlignedMem<T>::~CAlignedMem()
{
    release();
}

template <class T>
CAlignedMem<T>& CAlignedMem<T>::operator=(CAlignedMem const& other)
{
    if (this == &other)
        return *this;
    free();
    copyFrom(other);
    return *this;
}

template <class T>
CAlignedMem<T>& CAlignedMem<T>::operator=(CAlignedMem&& other) noexcept
{
    if (this == &other)
        return *this;
    release();
    m_wr = other.m_wr;
    m_rd = other.m_rd;
    m_alignment = other.m_alignment;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    other.m_capacity = 0;
    return *this;
}

template <class T>
void CAlignedMem<T>::copyFrom(CAlignedMem const& other)
{
    m_alignment = other.m_alignment;
    m_size = other.m_size;
    alloc();
    if (m_size > 0)
        std::memcpy(m_wr, other.m_rd, sizeof(T) * m_size);
}

template <class T>
void CAlignedMem<T>::release()
{
    if (m_capacity > 0)
        std::free(m_wr);
    m_capacity = 0;
}

template <class T>
void CAlignedMem<T>::free()
{
    release();
    m_wr = nullptr;
    m_rd = nullptr;
    m_size = 0;
}

template <class T>
bool CAlignedMem<T>::alloc(unsigned int n)
{
    m_size = n;
    return alloc();
}

// Makes sure the object owns room for m_size samples. An attached object is detached without
// copying; an owned block grows with its contents kept.
template <class T>
bool CAlignedMem<T>::alloc()
{
    if (m_capacity >= m_size)
        return true;
    auto* block = static_cast<T*>(AllocateAligned(sizeof(T) * std::size_t{m_size}, m_alignment));
    if (!block)
    {
        free();
        throw CAlignedMemBadAlloc();
    }
    if (m_capacity > 0)
    {
        std::memcpy(block, m_wr, sizeof(T) * m_capacity);
        std::free(m_wr);
    }
    m_wr = block;
    m_rd = block;
    m_capacity = m_size;
    return true;
}

template <class T>
void CAlignedMem<T>::assign(unsigned int n, T* data)
{
    release();
    m_size = n;
    m_wr = data;
    m_rd = data;
}

template <class T>
void CAlignedMem<T>::salvage(T const* source, unsigned int n)
{
    alloc(n);
    if (n > 0)
        std::memmove(m_wr, source, sizeof(T) * n);
}

template <class T>
void CAlignedMem<T>::unhitch()
{
    if (m_capacity > 0 || m_size == 0)
        return;
    T const* viewed = m_rd;
    auto* block = static_cast<T*>(AllocateAligned(sizeof(T) * std::size_t{m_size}, m_alignment));
    if (!block)
    {
        free();
        throw CAlignedMemBadAlloc();
    }
    std::memcpy(block, viewed, sizeof(T) * m_size);
    m_wr = block;
    m_rd = block;
    m_capacity = m_size;
}

template <class T>
void CAlignedMem<T>::dump(T* target) const
{
    if (m_size > 0)
        std::memcpy(target, m_rd, sizeof(T) * m_size);
}

template <class T>
void CAlignedMem<T>::dump(CAlignedMem& target) const
{
    if (&target == this)
        return;
    target.alloc(m_size);
    dump(target.m_wr);
}

template <class T>
unsigned int CAlignedMem<T>::flat_len() const
{
    return static_cast<unsigned int>(sizeof(uint32_t) + sizeof(T) * m_size);
}

template <class T>
unsigned int CAlignedMem<T>::write(void* target) const
{
    auto* bytes = static_cast<unsigned char*>(target);
    uint32_t count = m_size;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(count >> (8 * i));
    dump(reinterpret_cast<T*>(bytes + sizeof(uint32_t)));
    return flat_len();
}

namespace {

uint32_t FlatCount(void const* source)
{
    auto const* bytes = static_cast<unsigned char const*>(source);
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

} // namespace

template <class T>
unsigned int CAlignedMem<T>::read(void* source)
{
    assign(FlatCount(source),
           reinterpret_cast<T*>(static_cast<unsigned char*>(source) + sizeof(uint32_t)));
    return flat_len();
}

template <class T>
unsigned int CAlignedMem<T>::read(void const* source)
{
    release();
    m_size = FlatCount(source);
    m_wr = nullptr;
    m_rd = reinterpret_cast<T const*>(static_cast<unsigned char const*>(source) + sizeof(uint32_t));
    return flat_len();
}

template <class T>
unsigned int CAlignedMem<T>::read(void const* source, unsigned int available)
{
    if (available < sizeof(uint32_t) || FlatCount(source) > (available - sizeof(uint32_t)) / sizeof(T))
    {
        free();
        return 0;
    }
    return read(source);
}

template class CAlignedMem<unsigned char>;
template class CAlignedMem<short>;
template class CAlignedMem<int>;
template class CAlignedMem<unsigned long>;
template class CAlignedMem<float>;
template class CAlignedMem<float*>;
