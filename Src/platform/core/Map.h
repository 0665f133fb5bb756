/*
 * Stores each pair in one heap node that belongs to two structures: m_index finds it by key, and
 * the pNext/pPrev chain gives the order of iteration. Lookups use the index and walks use the
 * chain; operator[] adds to both, and RemoveKey and RemoveAll take from both, so the two hold the
 * same pairs. The classes after the template fix the key and value types, and CTypedPtrMap casts
 * between their pointers and the caller's types.
 */
#pragma once
// CMap: the MFC hash map. Pairs live in nodes chained in insertion order, found through a
// standard hash index; a POSITION is a node's address, so iteration visits every pair once and
// survives removing the pair just returned. Keys hash with std::hash (CString included).

#include "platform/core/List.h"

#include <type_traits>
#include <unordered_map>
#include "platform/core/PlatformCoreExport.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    using BASE_KEY = KEY;
    using BASE_ARG_KEY = ARG_KEY;
    using BASE_VALUE = VALUE;
    using BASE_ARG_VALUE = ARG_VALUE;

    class CPair {
    public:
        // Const because m_index finds the pair by its own copy of the key; a change here would
        // make the two disagree.
        const KEY key;
        VALUE value;

    protected:
        // value() starts a pointer as null and a WORD as 0.
        explicit CPair(const KEY& keyval) : key(keyval), value() {}
    };

private:
    class CAssoc : public CPair {
    public:
        explicit CAssoc(const KEY& keyval) : CPair(keyval) {}
        CAssoc* pNext = nullptr;
        CAssoc* pPrev = nullptr;
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10) { UNREFERENCED_PARAMETER(nBlockSize); }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_index.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_index.empty(); }

    // rValue is left as it was when the key is missing.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        const CPair* pair = PLookup(key);
        if (pair == nullptr)
            return FALSE;
        rValue = pair->value;
        return TRUE;
    }

    const CPair* PLookup(ARG_KEY key) const {
        auto it = m_index.find(ToKey(key));
        return it != m_index.end() ? it->second : nullptr;
    }

    CPair* PLookup(ARG_KEY key) {
        auto it = m_index.find(ToKey(key));
        return it != m_index.end() ? it->second : nullptr;
    }

    // The value under key; a new pair with a value-initialised value when the key is new.
    VALUE& operator[](ARG_KEY key) {
        // k is either a reference to the caller's key or a newly built KEY, so a string argument
        // is converted once and serves both the search and the new pair.
        decltype(auto) k = ToKey(key);
        auto it = m_index.find(k);
        if (it != m_index.end())
            return it->second->value;
        CAssoc* assoc = new CAssoc(k);
        // New pairs join at the tail, while setting an existing key keeps its place: A, B, then A
        // again still iterates as A, B.
        assoc->pPrev = m_pTail;
        (m_pTail != nullptr ? m_pTail->pNext : m_pHead) = assoc;
        m_pTail = assoc;
        m_index.emplace(assoc->key, assoc);
        // The reference stays valid while other pairs are added, because growing the index moves
        // no node.
        return assoc->value;
    }

    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key) {
        auto it = m_index.find(ToKey(key));
        if (it == m_index.end())
            return FALSE;
        // The node is deleted last, since its links are still read while its neighbours are joined
        // to each other.
        CAssoc* assoc = it->second;
        m_index.erase(it);
        (assoc->pPrev != nullptr ? assoc->pPrev->pNext : m_pHead) = assoc->pNext;
        (assoc->pNext != nullptr ? assoc->pNext->pPrev : m_pTail) = assoc->pPrev;
        delete assoc;
        return TRUE;
    }

    void RemoveAll() {
        m_index.clear();
        while (m_pHead != nullptr) {
            // The link is read first because it goes away with the node.
            CAssoc* next = m_pHead->pNext;
            delete m_pHead;
            m_pHead = next;
        }
        m_pTail = nullptr;
    }

    // Null when the map is empty.
    POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_pHead); }

    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        if (rNextPosition == nullptr)
            platform::ThrowCollectionArgument("CMap: null POSITION");
        const CAssoc* assoc = reinterpret_cast<const CAssoc*>(rNextPosition);
        // Key and value are copied out, then the position moves on. After the last pair it is
        // null, and one more call throws.
        rKey = assoc->key;
        rValue = assoc->value;
        rNextPosition = reinterpret_cast<POSITION>(assoc->pNext);
    }

    const CPair* PGetFirstAssoc() const { return m_pHead; }
    CPair* PGetFirstAssoc() { return m_pHead; }
    // The next pair is read from pAssoc itself, so ask for it before removing pAssoc.
    const CPair* PGetNextAssoc(const CPair* pAssoc) const { return Next(pAssoc); }
    CPair* PGetNextAssoc(const CPair* pAssoc) { return Next(pAssoc); }

    // Makes room in the index for hashSize pairs without a rehash; pairs already stored stay.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
        UNREFERENCED_PARAMETER(bAllocNow);
        m_index.reserve(hashSize);
    }

    UINT GetHashTableSize() const { return static_cast<UINT>(m_index.bucket_count()); }

private:
    // A key that already is a KEY passes through by reference, uncopied; another type, such as
    // LPCTSTR for a CString key, is converted to a new KEY.
    template <class A>
    static decltype(auto) ToKey(A&& key) {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, KEY>)
            return static_cast<const KEY&>(key);
        else
            return KEY(key);
    }

    // The downcast holds because the map creates its pairs only as CAssoc nodes.
    static CAssoc* Next(const CPair* pAssoc) {
        if (pAssoc == nullptr)
            platform::ThrowCollectionArgument("CMap: no pair");
        return static_cast<const CAssoc*>(pAssoc)->pNext;
    }

    std::unordered_map<KEY, CAssoc*> m_index;
    CAssoc* m_pHead = nullptr;
    CAssoc* m_pTail = nullptr;
};

// Keys are passed as LPCTSTR but stored and compared as CString, so equal text finds the pair
// whatever its address.
class PLATFORMCORE_EXPORT CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNCREATE(CMapStringToPtr)

public:
    using CMap::CMap;
};

class PLATFORMCORE_EXPORT CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)

public:
    using CMap::CMap;
};

class PLATFORMCORE_EXPORT CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)

public:
    using CMap::CMap;
};

class PLATFORMCORE_EXPORT CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNCREATE(CMapPtrToPtr)

public:
    using CMap::CMap;
};

class PLATFORMCORE_EXPORT CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNCREATE(CMapWordToPtr)

public:
    using CMap::CMap;
};

class PLATFORMCORE_EXPORT CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNCREATE(CMapPtrToWord)

public:
    using CMap::CMap;
};

// Values are plain pointers: removing a pair frees the node and leaves the object alone.
class PLATFORMCORE_EXPORT CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)

public:
    using CMap::CMap;
};

// A map of typed pointers over one of the named maps.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
    using BaseArgKey = typename BASE_CLASS::BASE_ARG_KEY;
    using BaseKey = typename BASE_CLASS::BASE_KEY;
    using BaseValue = typename BASE_CLASS::BASE_VALUE;

public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(BaseArgKey key, VALUE& rValue) const {
        BaseValue value{};
        if (!BASE_CLASS::Lookup(key, value))
            return FALSE;
        rValue = static_cast<VALUE>(value);
        return TRUE;
    }

    // The stored pointer itself is viewed as a VALUE, so assigning through the result updates the
    // map; a new key first gets a null entry.
    VALUE& operator[](BaseArgKey key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }

    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
        // The base call fills variables of its own types, so the pair is read into locals and cast
        // afterwards.
        BaseKey key{};
        BaseValue value{};
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = static_cast<KEY>(key);
        rValue = static_cast<VALUE>(value);
    }
};
