/*
 * Wraps std::vector in the MFC array interface, with signed indexes and sizes that are checked
 * before they reach the vector. Element access goes through Checked, and growth goes through
 * Reserve, which applies the growth step set by SetSize. Methods that insert or append copy their
 * argument first, because it may live in the same array and growing would move it. The named
 * arrays fix the element type, and CTypedPtrArray adds casts over a pointer array without storing
 * anything of its own.
 */
#pragma once
// CArray: the MFC growable array over std::vector, and the named arrays of bytes, words,
// double words, unsigned ints, pointers, objects and strings. An index out of range throws
// std::out_of_range instead of touching memory outside.

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <stdexcept>
#include <vector>
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// Throws std::out_of_range: collections never touch memory outside their elements.
[[noreturn]] PLATFORMCORE_EXPORT void ThrowCollectionArgument(const char* what);

}  // namespace platform

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
    // std::vector<bool> packs its elements into bits, so GetData and the reference-returning
    // accessors could not work on it.
    static_assert(!std::is_same_v<TYPE, bool>, "use BOOL elements: a bool array has no element addresses");

public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }

    // nGrowBy > 0: the storage grows at least by that many elements at a time.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
        if (nNewSize < 0)
            platform::ThrowCollectionArgument("CArray::SetSize: negative size");
        // A negative step, the default, keeps the one set earlier, so a plain SetSize(n) does not
        // undo it.
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize == 0) {
            // Swapping with an empty vector gives the memory back, which clear() would not do.
            // RemoveAll therefore frees the storage too, while the growth step stays.
            std::vector<TYPE>().swap(m_data);
            return;
        }
        // Reserving first lets the growth step decide the capacity; resize then finds enough room
        // and value-initializes the new elements, so numbers and pointers start as zero.
        Reserve(nNewSize);
        m_data.resize(static_cast<size_t>(nNewSize));
    }

    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    // Tests for empty explicitly, since data() of an empty vector that still has capacity need not
    // be null.
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Growing fills the gap with value-initialized elements: setting index 5 in an array of 2
    // makes the size 6 and leaves 2 to 4 at their default.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
        if (nIndex < 0)
            platform::ThrowCollectionArgument("CArray::SetAtGrow: negative index");
        TYPE value(newElement);  // the argument may refer into this array
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        m_data[static_cast<size_t>(nIndex)] = std::move(value);
    }

    INT_PTR Add(ARG_TYPE newElement) {
        const INT_PTR index = GetSize();
        SetAtGrow(index, newElement);
        return index;
    }

    // Appends the elements of src; returns the index of the first one.
    INT_PTR Append(const CArray& src) {
        const INT_PTR oldSize = GetSize();
        // Copied before anything grows, as src may be this array, and a vector must not insert a
        // range of its own elements. The copies are then moved in.
        std::vector<TYPE> copy(src.m_data);
        Reserve(oldSize + src.GetSize());
        m_data.insert(m_data.end(), std::make_move_iterator(copy.begin()), std::make_move_iterator(copy.end()));
        return oldSize;
    }

    // Takes over the elements but not the growth step of src.
    void Copy(const CArray& src) {
        if (this != &src)
            m_data = src.m_data;
    }

    // An index past the end grows the array first; the new element fills nCount places.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0)
            platform::ThrowCollectionArgument("CArray::InsertAt: negative index or count");
        TYPE value(newElement);
        // Covers appending as well as a gap: with 2 elements, inserting 3 at index 4 gives size 7,
        // where 2 and 3 hold defaults and 4 to 6 the new value.
        if (nIndex >= GetSize()) {
            SetSize(nIndex + nCount);
            std::fill_n(m_data.begin() + nIndex, nCount, value);
            return;
        }
        Reserve(GetSize() + nCount);
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), value);
    }

    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
        if (pNewArray == nullptr || nStartIndex < 0)
            platform::ThrowCollectionArgument("CArray::InsertAt: no array or negative index");
        // An empty source changes nothing, even when the start index lies past the end; the array
        // is not grown in that case.
        if (pNewArray->IsEmpty())
            return;
        std::vector<TYPE> copy(pNewArray->m_data);
        // Only a start beyond the end needs filling up; a start equal to the size is a plain
        // append.
        if (nStartIndex > GetSize())
            SetSize(nStartIndex);
        Reserve(GetSize() + static_cast<INT_PTR>(copy.size()));
        m_data.insert(m_data.begin() + nStartIndex, std::make_move_iterator(copy.begin()),
                      std::make_move_iterator(copy.end()));
    }

    // A count of 0 is accepted, also at the index just past the last element. The capacity stays
    // as it was; FreeExtra can ask for it back.
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
            platform::ThrowCollectionArgument("CArray::RemoveAt: range outside the array");
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    // Standard-library access for range-for and algorithms.
    auto begin() { return m_data.begin(); }
    // Iterators follow the rules of std::vector: a call that reallocates the storage makes them
    // invalid.
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

private:
    // The range is tested while the index is still signed, so -1 is caught as negative before the
    // conversion to size_t.
    size_t Checked(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize())
            platform::ThrowCollectionArgument("CArray: index out of range");
        return static_cast<size_t>(nIndex);
    }

    void Reserve(INT_PTR nSize) {
        const size_t wanted = static_cast<size_t>(nSize);
        const size_t capacity = m_data.capacity();
        if (wanted <= capacity)
            return;
        const size_t step = m_nGrowBy > 0 ? static_cast<size_t>(m_nGrowBy) : 0;
        // Doubling keeps repeated Add calls cheap even with a small step. With capacity 4, a step
        // of 10 and 5 wanted, the result is 14; with capacity 100 and 101 wanted it is 200.
        m_data.reserve(std::max({wanted, capacity * 2, capacity + step}));
    }

    std::vector<TYPE> m_data;
    INT_PTR m_nGrowBy = -1;
};

class PLATFORMCORE_EXPORT CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
};

class PLATFORMCORE_EXPORT CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
};

class PLATFORMCORE_EXPORT CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
};

class PLATFORMCORE_EXPORT CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNCREATE(CUIntArray)
};

class PLATFORMCORE_EXPORT CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNCREATE(CPtrArray)
};

// Holds bare pointers: removing elements or destroying the array does not delete the objects.
class PLATFORMCORE_EXPORT CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
};

class PLATFORMCORE_EXPORT CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)

public:
    using CArray::Add;
    // The using-declaration above is needed because this overload would otherwise hide the
    // inherited Add for CString.
    INT_PTR Add(LPCTSTR newElement) { return CArray::Add(CString(newElement)); }
};

// An array of typed pointers over CPtrArray or CObArray.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    // The cast is static, so nothing verifies at run time that the stored pointer really is a
    // TYPE.
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    // Returns a reference, so an assignment through the index stores into the array; the const
    // version returns the pointer by value.
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};
