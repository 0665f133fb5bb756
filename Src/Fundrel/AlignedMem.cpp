/*
 * Manages a sample array that either owns an aligned block or views outside memory. A capacity
 * above 0 means ownership, and a null write view beside a set read view means read-only. Copies,
 * dumps and converted reads get their storage from alloc(), and owned blocks are given back
 * through release(), except when alloc() replaces one while growing. write() and the read()
 * overloads carry the samples to and from the flat form, where FlatSample decides at compile time
 * whether a type is viewed in place or converted.
 */
#include "Fundrel/AlignedMem.h"

#include "platform/core/ByteOrder.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

char const* CAlignedMemBadAlloc::what() const noexcept { return "bad allocation"; }

namespace {

// Null when the block cannot be had; an alignment must be a power of two, and is at least
// pointer alignment for posix_memalign.
void* AllocateAligned(std::size_t bytes, unsigned int alignment) {
    // A power of two shares no bit with the number below it: 32 & 31 is 0, but 24 & 23 is 16. Zero
    // would pass that test and is refused first.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    std::size_t align = alignment < sizeof(void*) ? sizeof(void*) : alignment;
    void* block = nullptr;
    // For a size of 0 posix_memalign may hand back null, which the callers would take for a
    // failure, so at least one byte is requested.
    if (posix_memalign(&block, align, bytes == 0 ? 1 : bytes) != 0)
        return nullptr;
    return block;
}

// How a sample is stored in the flat form. Most samples are stored as they lie in memory (the
// form is little-endian, as is this machine), so a flat form can be viewed in place. `unsigned
// long` and pointers are 4 bytes in the form but 8 in memory: they are converted one by one.
template <class T>
struct FlatSample {
    static constexpr bool kInPlace = true;
    static constexpr unsigned int kBytes = sizeof(T);
    static void Put(uint8_t* p, T v) { std::memcpy(p, &v, sizeof v); }
    // readConverted() is compiled for each instantiated type, so the in-place types need this too,
    // although read() never takes that way for them.
    static T Get(uint8_t const* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
};

template <>
struct FlatSample<unsigned long> {
    static constexpr bool kInPlace = false;
    static constexpr unsigned int kBytes = 4;
    // Only the low 32 bits are stored: 0x100000005 comes back as 5.
    static void Put(uint8_t* p, unsigned long v) { platform::le::PutU32(p, static_cast<uint32_t>(v)); }
    static unsigned long Get(uint8_t const* p) { return platform::le::GetU32(p); }
};

// A pointer value keeps its low 32 bits in the form.
template <>
struct FlatSample<float*> {
    static constexpr bool kInPlace = false;
    static constexpr unsigned int kBytes = 4;
    static void Put(uint8_t* p, float* v) {
        platform::le::PutU32(p, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v)));
    }
    static float* Get(uint8_t const* p) { return reinterpret_cast<float*>(uintptr_t{platform::le::GetU32(p)}); }
};

static_assert(std::endian::native == std::endian::little, "flat forms are viewed in place");

}  // namespace

template <class T>
CAlignedMem<T>::CAlignedMem(unsigned int size, T* data, unsigned int alignment) : m_alignment(alignment), m_size(size) {
    // The capacity stays 0 for attached samples, so they are never freed here. The alignment is
    // still kept, for a block this object may allocate later.
    if (data) {
        m_wr = data;
        m_rd = data;
        return;
    }
    alloc();
}

template <class T>
CAlignedMem<T>::CAlignedMem(CAlignedMem const& other) {
    copyFrom(other);
}

template <class T>
CAlignedMem<T>::CAlignedMem(CAlignedMem&& other) noexcept
    : m_wr(other.m_wr), m_rd(other.m_rd), m_alignment(other.m_alignment), m_size(other.m_size),
      m_capacity(other.m_capacity) {
    // Clearing the capacity passes the ownership on. The source keeps its pointers and size as a
    // mere view, so it must not be read once this object lets the block go.
    other.m_capacity = 0;
}

template <class T>
CAlignedMem<T>::~CAlignedMem() {
    release();
}

template <class T>
CAlignedMem<T>& CAlignedMem<T>::operator=(CAlignedMem const& other) {
    if (this == &other)
        return *this;
    // Emptying first makes alloc() get a fresh block with the other object's alignment and spares
    // it copying the old samples. If that allocation throws, the old contents are already gone.
    free();
    copyFrom(other);
    return *this;
}

template <class T>
CAlignedMem<T>& CAlignedMem<T>::operator=(CAlignedMem&& other) noexcept {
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
void CAlignedMem<T>::copyFrom(CAlignedMem const& other) {
    m_alignment = other.m_alignment;
    m_size = other.m_size;
    // Uses the alignment and size just taken over, so both must be set before it.
    alloc();
    if (m_size > 0)
        std::memcpy(m_wr, other.m_rd, sizeof(T) * m_size);
}

template <class T>
void CAlignedMem<T>::release() {
    // An owned block is always behind the read view (the write view is null after a read-only
    // read of converted samples).
    if (m_capacity > 0)
        std::free(const_cast<T*>(m_rd));
    // Prevents a second free. The views and the size are left as they were, so callers that go on
    // using the object set them next.
    m_capacity = 0;
}

template <class T>
void CAlignedMem<T>::free() {
    release();
    m_wr = nullptr;
    m_rd = nullptr;
    m_size = 0;
}

template <class T>
bool CAlignedMem<T>::alloc(unsigned int n) {
    m_size = n;
    return alloc();
}

// Makes sure the object owns room for m_size samples. An attached object is detached without
// copying; an owned block grows with its contents kept.
template <class T>
bool CAlignedMem<T>::alloc() {
    // A smaller size keeps the block, and one that still fits later needs no allocation. The write
    // view is set again because a read-only converted read leaves it null.
    if (m_capacity >= m_size) {
        if (m_capacity > 0)
            m_wr = const_cast<T*>(m_rd);
        return true;
    }
    auto* block = static_cast<T*>(AllocateAligned(sizeof(T) * std::size_t{m_size}, m_alignment));
    if (!block) {
        // A failure leaves an empty object and throws, so false is never returned.
        free();
        throw CAlignedMemBadAlloc();
    }
    if (m_capacity > 0) {
        // The old capacity is copied, as m_size already holds the new count: growing from 4 to 10
        // copies 4 samples and leaves 6 uninitialised.
        std::memcpy(block, m_rd, sizeof(T) * m_capacity);
        std::free(const_cast<T*>(m_rd));
    }
    m_wr = block;
    m_rd = block;
    m_capacity = m_size;
    return true;
}

template <class T>
void CAlignedMem<T>::assign(unsigned int n, T* data) {
    release();
    m_size = n;
    m_wr = data;
    m_rd = data;
}

template <class T>
void CAlignedMem<T>::salvage(T const* source, unsigned int n) {
    alloc(n);
    // memmove allows a source inside the own block, provided alloc() did not have to replace that
    // block.
    if (n > 0)
        std::memmove(m_wr, source, sizeof(T) * n);
}

template <class T>
void CAlignedMem<T>::unhitch() {
    if (m_capacity > 0) {
        m_wr = const_cast<T*>(m_rd);
        return;
    }
    if (m_size == 0)
        return;
    // alloc() would detach without copying, so the viewed samples are copied here by hand.
    T const* viewed = m_rd;
    auto* block = static_cast<T*>(AllocateAligned(sizeof(T) * std::size_t{m_size}, m_alignment));
    if (!block) {
        free();
        throw CAlignedMemBadAlloc();
    }
    std::memcpy(block, viewed, sizeof(T) * m_size);
    m_wr = block;
    m_rd = block;
    m_capacity = m_size;
}

template <class T>
void CAlignedMem<T>::dump(T* target) const {
    if (m_size > 0)
        std::memcpy(target, m_rd, sizeof(T) * m_size);
}

template <class T>
void CAlignedMem<T>::dump(CAlignedMem& target) const {
    if (&target == this)
        return;
    // A target that views outside memory gets its own block here, so that memory is not written
    // to.
    target.alloc(m_size);
    dump(target.m_wr);
}

template <class T>
unsigned int CAlignedMem<T>::flat_len() const {
    // Three shorts take 4 + 3 * 2 = 10 bytes; three pointers take 4 + 3 * 4 = 16, although they
    // fill 24 in memory.
    return static_cast<unsigned int>(4 + FlatSample<T>::kBytes * std::size_t{m_size});
}

template <class T>
unsigned int CAlignedMem<T>::write(void* target) const {
    auto* bytes = static_cast<uint8_t*>(target);
    platform::le::PutU32(bytes, m_size);
    if constexpr (FlatSample<T>::kInPlace)
        dump(reinterpret_cast<T*>(bytes + 4));
    else
        for (unsigned int i = 0; i < m_size; ++i)
            FlatSample<T>::Put(bytes + 4 + std::size_t{i} * FlatSample<T>::kBytes, m_rd[i]);
    return flat_len();
}

template <class T>
void CAlignedMem<T>::readConverted(void const* source, bool writable) {
    release();
    auto const* bytes = static_cast<uint8_t const*>(source);
    m_size = platform::le::GetU32(bytes);
    m_wr = nullptr;
    m_rd = nullptr;
    if (m_size == 0)
        return;
    alloc();
    for (unsigned int i = 0; i < m_size; ++i)
        m_wr[i] = FlatSample<T>::Get(bytes + 4 + std::size_t{i} * FlatSample<T>::kBytes);
    // The read view still reaches the block, so release() can free it and alloc() or unhitch() can
    // make it writable again.
    if (!writable)
        m_wr = nullptr;
}

template <class T>
unsigned int CAlignedMem<T>::read(void* source) {
    // The samples start 4 bytes into the source, which must outlive the view, so they lack the
    // block alignment; unhitch() gives an aligned copy. The count is not checked here.
    if constexpr (FlatSample<T>::kInPlace)
        assign(platform::le::GetU32(static_cast<uint8_t const*>(source)),
               reinterpret_cast<T*>(static_cast<uint8_t*>(source) + 4));
    else
        readConverted(source, true);
    return flat_len();
}

template <class T>
unsigned int CAlignedMem<T>::read(void const* source) {
    if constexpr (FlatSample<T>::kInPlace) {
        release();
        m_size = platform::le::GetU32(static_cast<uint8_t const*>(source));
        m_wr = nullptr;
        m_rd = reinterpret_cast<T const*>(static_cast<uint8_t const*>(source) + 4);
    } else
        readConverted(source, false);
    return flat_len();
}

template <class T>
unsigned int CAlignedMem<T>::read(void const* source, unsigned int available) {
    // The length test comes first so that the subtraction cannot wrap. Dividing avoids an overflow
    // for huge counts: 16 bytes leave room for (16 - 4) / 4 = 3 floats, and a count of 4 is
    // refused. An empty form that fits returns 4, so 0 always means refused.
    if (available < sizeof(uint32_t) || platform::le::GetU32(static_cast<uint8_t const*>(source)) >
                                            (available - sizeof(uint32_t)) / FlatSample<T>::kBytes) {
        free();
        return 0;
    }
    return read(source);
}

// The member definitions are in this file, so a new sample type needs a line here and its extern
// counterpart in the header.
template class CAlignedMem<unsigned char>;
template class CAlignedMem<short>;
template class CAlignedMem<int>;
template class CAlignedMem<unsigned long>;
template class CAlignedMem<unsigned int>;
template class CAlignedMem<float>;
template class CAlignedMem<float*>;
