/*
 * Keeps elements in separately allocated nodes linked both ways and hands out node addresses as
 * positions. Additions end in Link and removals in Unlink, the two places that change the links,
 * the head, the tail and the count, so these stay in step. FromPosition turns a position back into
 * a node and refuses null; the calls that give null a meaning deal with it first. The classes
 * after the template fix the element type, and CTypedPtrList casts their untyped pointers to and
 * from the caller's type.
 */
#pragma once
// CList: the MFC doubly linked list. A POSITION is the address of an element's node, so it
// stays valid while other elements are added or removed. A null position or an empty-list
// access, which MFC only asserts on, throws std::out_of_range here.

#include "platform/core/Array.h"

#include <vector>
#include "platform/core/PlatformCoreExport.h"

// The list owns its nodes but not what a pointer element points to: removing such an element frees
// the node alone.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    // Link fills this as an aggregate (next, previous, data), so the order of the fields matters.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is ignored, since each node is allocated on its own.
    explicit CList(INT_PTR nBlockSize = 10) { UNREFERENCED_PARAMETER(nBlockSize); }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pTail)->data; }

    // The value is moved out before Unlink deletes the node that holds it; an empty list throws
    // before anything changes.
    TYPE RemoveHead() {
        CNode* node = NonEmpty(m_pHead);
        TYPE value(std::move(node->data));
        Unlink(node);
        return value;
    }

    TYPE RemoveTail() {
        CNode* node = NonEmpty(m_pTail);
        TYPE value(std::move(node->data));
        Unlink(node);
        return value;
    }

    // On an empty list m_pHead and m_pTail are both null, so no neighbour is found and the new
    // node becomes head and tail at once.
    POSITION AddHead(ARG_TYPE newElement) { return LinkBefore(m_pHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return LinkAfter(m_pTail, newElement); }

    // Elements go in last to first, so the added list keeps its order: adding 1, 2 to a list
    // holding 3 puts 2 in front, then 1, giving 1, 2, 3.
    void AddHead(const CList* pNewList) {
        const std::vector<TYPE> copy = Values(pNewList);
        for (auto it = copy.rbegin(); it != copy.rend(); ++it)
            AddHead(*it);
    }

    // Values takes a copy first; walking the live list would never reach an end when a list is
    // appended to itself.
    void AddTail(const CList* pNewList) {
        for (const TYPE& value : Values(pNewList))
            AddTail(value);
    }

    void RemoveAll() {
        while (m_pHead != nullptr)
            Unlink(m_pHead);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }

    // The element at rPosition; rPosition moves on to the next one (null after the tail).
    TYPE& GetNext(POSITION& rPosition) {
        // rPosition moves on before the element is handed back, so the caller may remove that
        // element, by a position saved beforehand, and carry on with the loop.
        CNode* node = FromPosition(rPosition);
        rPosition = ToPosition(node->pNext);
        return node->data;
    }

    const TYPE& GetNext(POSITION& rPosition) const { return const_cast<CList*>(this)->GetNext(rPosition); }

    TYPE& GetPrev(POSITION& rPosition) {
        CNode* node = FromPosition(rPosition);
        rPosition = ToPosition(node->pPrev);
        return node->data;
    }

    const TYPE& GetPrev(POSITION& rPosition) const { return const_cast<CList*>(this)->GetPrev(rPosition); }

    TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
    const TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { FromPosition(position)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }

    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        return LinkBefore(position == nullptr ? m_pHead : FromPosition(position), newElement);
    }

    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        return LinkAfter(position == nullptr ? m_pTail : FromPosition(position), newElement);
    }

    // The first element equal to searchValue after startAfter (from the head when null).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        // Starting one node after startAfter lets a caller pass the last match back in and get the
        // next one.
        CNode* node = startAfter == nullptr ? m_pHead : FromPosition(startAfter)->pNext;
        for (; node != nullptr; node = node->pNext) {
            if (node->data == searchValue)
                return ToPosition(node);
        }
        return nullptr;
    }

    // The position of the element at a zero-based index; null when out of range.
    POSITION FindIndex(INT_PTR nIndex) const {
        // The range check keeps the walk from running past the tail. Index 2 in a list of three
        // takes two steps from the head, so the cost grows with the index.
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* node = m_pHead;
        while (nIndex-- > 0)
            node = node->pNext;
        return ToPosition(node);
    }

private:
    static POSITION ToPosition(CNode* node) { return reinterpret_cast<POSITION>(node); }

    // Only null is detected. Another value is taken as a node address, so it must come from this
    // list and its element must still be there.
    static CNode* FromPosition(POSITION position) {
        if (position == nullptr)
            platform::ThrowCollectionArgument("CList: null POSITION");
        return reinterpret_cast<CNode*>(position);
    }

    static CNode* NonEmpty(CNode* node) {
        if (node == nullptr)
            platform::ThrowCollectionArgument("CList: the list is empty");
        return node;
    }

    static std::vector<TYPE> Values(const CList* pList) {
        if (pList == nullptr)
            platform::ThrowCollectionArgument("CList: no list");
        std::vector<TYPE> values;
        values.reserve(static_cast<size_t>(pList->m_nCount));
        for (CNode* node = pList->m_pHead; node != nullptr; node = node->pNext)
            values.push_back(node->data);
        return values;
    }

    POSITION LinkBefore(CNode* next, ARG_TYPE newElement) {
        CNode* prev = next != nullptr ? next->pPrev : m_pTail;
        return Link(prev, next, newElement);
    }

    POSITION LinkAfter(CNode* prev, ARG_TYPE newElement) {
        CNode* next = prev != nullptr ? prev->pNext : m_pHead;
        return Link(prev, next, newElement);
    }

    // The node is built, and the element copied, before a link changes, so a copy that throws
    // leaves the list as it was. A null prev makes the node the new head, a null next the new
    // tail.
    POSITION Link(CNode* prev, CNode* next, ARG_TYPE newElement) {
        CNode* node = new CNode{next, prev, TYPE(newElement)};
        (prev != nullptr ? prev->pNext : m_pHead) = node;
        (next != nullptr ? next->pPrev : m_pTail) = node;
        ++m_nCount;
        return ToPosition(node);
    }

    // A missing neighbour means the node is at an end, so m_pHead or m_pTail is updated instead.
    // Removing the only node sets both to null.
    void Unlink(CNode* node) {
        (node->pPrev != nullptr ? node->pPrev->pNext : m_pHead) = node->pNext;
        (node->pNext != nullptr ? node->pNext->pPrev : m_pTail) = node->pPrev;
        --m_nCount;
        delete node;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

class PLATFORMCORE_EXPORT CPtrList : public CList<void*, void*> {
    DECLARE_DYNCREATE(CPtrList)

public:
    using CList::CList;
};

class PLATFORMCORE_EXPORT CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)

public:
    using CList::CList;
};

class PLATFORMCORE_EXPORT CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)

public:
    using CList::AddHead;
    using CList::AddTail;
    using CList::CList;
    using CList::Find;
    POSITION AddHead(LPCTSTR newElement) { return CList::AddHead(CString(newElement)); }
    POSITION AddTail(LPCTSTR newElement) { return CList::AddTail(CString(newElement)); }
    // Building a CString first makes the search compare text, not pointer addresses.
    POSITION Find(LPCTSTR searchValue, POSITION startAfter = nullptr) const {
        return CList::Find(CString(searchValue), startAfter);
    }
};

// A list of typed pointers over CPtrList or CObList.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // The non-const accessors view the stored pointer itself as a TYPE, so assigning through the
    // result changes the list; the const ones return a converted copy.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION position, TYPE newElement) { BASE_CLASS::SetAt(position, newElement); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    // AddHead(TYPE) hides the base overloads, so the whole-list forms are repeated here. The
    // argument converts to the CList base in preference to void* or CObject*, so the elements are
    // added and not the list's own address.
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};
