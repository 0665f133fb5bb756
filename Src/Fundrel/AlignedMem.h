#pragma once
// The sample array of the system: a typed buffer whose own storage is aligned for vector
// instructions, which may instead view samples in outside memory, and which flattens to a 32-bit
// sample count followed by the samples, little-endian. In the flat form `unsigned long` samples
// and pointers take 4 bytes each (their widths where the form was defined), so those two are
// converted when flattened and read into an owned copy; the others are viewed in place.

#include <new>
#include "Fundrel/FundrelExport.h"

// The allocation failure of aligned buffers, with the text "bad allocation".
class FUNDREL_EXPORT CAlignedMemBadAlloc : public std::bad_alloc {
public:
    char const* what() const noexcept override;
};

template <class T>
class FUNDREL_EXPORT CAlignedMem {
public:
    // With `data`: attached read-write to `size` samples there; without: owning `size` samples.
    explicit CAlignedMem(unsigned int size = 0, T* data = nullptr, unsigned int alignment = 32);
    CAlignedMem(CAlignedMem const& other);
    CAlignedMem(CAlignedMem&& other) noexcept;
    ~CAlignedMem();

    CAlignedMem& operator=(CAlignedMem const& other);
    CAlignedMem& operator=(CAlignedMem&& other) noexcept;

    // Releases the own block and becomes empty.
    void free();
    // Sets the size and makes sure the object owns storage for it (never shrinks the block).
    bool alloc(unsigned int n);
    // Releases the own block, then views n samples at `data` read-write.
    void assign(unsigned int n, T* data);

    T* data() { return m_wr; }
    T const* data() const { return m_rd; }
    unsigned int size() const { return m_size; }

    // Owns a copy of n samples from `source`.
    void salvage(T const* source, unsigned int n);
    // When viewing outside samples, takes a private copy of them.
    void unhitch();
    void dump(T* target) const;
    void dump(CAlignedMem& target) const;

    unsigned int flat_len() const;
    unsigned int write(void* target) const;
    // Attach to a flat form in place: read-write, or read-only for a const source. Samples that
    // are converted (see above) are copied into own storage instead, read-write or read-only.
    unsigned int read(void* source);
    unsigned int read(void const* source);
    // The same for a flat form from outside in `available` bytes at `source`: attaches read-only
    // and returns the bytes taken, or 0 with an empty buffer when the form does not fit in them.
    unsigned int read(void const* source, unsigned int available);

private:
    bool alloc();
    void readConverted(void const* source, bool writable);
    void copyFrom(CAlignedMem const& other);
    void release();

    T* m_wr = nullptr;
    T const* m_rd = nullptr;
    unsigned int m_alignment = 32;
    unsigned int m_size = 0;
    unsigned int m_capacity = 0;  // samples in owned storage; 0 when nothing is owned
};

extern template class FUNDREL_EXPORT CAlignedMem<unsigned char>;
extern template class FUNDREL_EXPORT CAlignedMem<short>;
extern template class FUNDREL_EXPORT CAlignedMem<int>;
extern template class FUNDREL_EXPORT CAlignedMem<unsigned long>;
extern template class FUNDREL_EXPORT CAlignedMem<unsigned int>;
extern template class FUNDREL_EXPORT CAlignedMem<float>;
extern template class FUNDREL_EXPORT CAlignedMem<float*>;
