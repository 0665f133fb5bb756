#pragma once
// Shared, copy-on-write sets of named text values. A server owns and recycles the records; a
// handle refers to one record and shares it with its copies; a node reads or writes one key
// through a handle, as text or as a number. Writing through a handle whose record is shared
// first gives the handle its own copy. Holders notice changes only by comparing ID().
//
// Threads: the server's lists are locked, and reference counts are atomic, so records may be
// taken and released, and handles of one record copied and dropped, on several threads. A
// single handle and the nodes on it belong to one thread at a time. All handles must be gone
// before their server.

#include "platform/core/CString.h"
#include "platform/core/Map.h"
#include "platform/core/Sync.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>
#include "legacy/AntrelExport.h"

class CInfoObject;

class ANTREL_EXPORT CInfoObjectServerBase {
public:
    CInfoObjectServerBase(CInfoObjectServerBase const&) = delete;
    CInfoObjectServerBase& operator=(CInfoObjectServerBase const&) = delete;

    // A new modification ID.
    virtual unsigned long nextID() = 0;

    // A record with one more reference: the one released last, with a fresh ID, or a new one.
    CInfoObject& newInfoObject();
    // Drops one reference; at 0 the record is emptied and kept for reuse.
    void deleteInfoObject(CInfoObject& record);
    CInfoObjectServerBase* Server() { return this; }

protected:
    CInfoObjectServerBase();
    // Deletes every record ever created.
    virtual ~CInfoObjectServerBase();
    // A new record bound to this server.
    virtual CInfoObject* createInfoObject() = 0;

private:
    CCriticalSection m_serverLock;
    CCriticalSection m_freeLock;
    std::vector<std::unique_ptr<CInfoObject>> m_all;
    std::deque<CInfoObject*> m_free;
};

class ANTREL_EXPORT CInfoObject {
public:
    virtual ~CInfoObject();
    CInfoObject(CInfoObject const&) = delete;
    CInfoObject& operator=(CInfoObject const&) = delete;

    unsigned addRef();
    unsigned releaseRef();
    // The record to write to: this one when it is not shared, else a copy (this record losing
    // the caller's reference); either way with a new ID.
    CInfoObject& modify(bool deep);
    unsigned long ID() const { return m_id; }
    unsigned refCount() const { return m_refs.load(); }

protected:
    explicit CInfoObject(CInfoObjectServerBase& server);
    // A new record of the same server with this record's ID and values.
    virtual CInfoObject& clone(bool deep);
    CInfoObjectServerBase* Server() const { return m_server; }

private:
    friend class CInfoObjectServerBase;
    friend class CInfoHandleBase;
    friend class CInfoNode;

    // Drops one reference when another holder remains; false (nothing done) when the caller
    // holds the only one.
    bool releaseIfShared();

    CMapStringToString m_values;
    CInfoObjectServerBase* m_server;
    std::atomic<unsigned> m_refs{0};
    unsigned long m_id = 0;
};

class CInfoNode;

class ANTREL_EXPORT CInfoHandleBase {
public:
    unsigned RefCount() const { return m_record->refCount(); }
    CInfoNode operator[](CString const& key);
    CInfoNode operator[](CString const& key) const;
    CInfoHandleBase& operator=(CInfoHandleBase const&) = delete;

protected:
    explicit CInfoHandleBase(CInfoObjectServerBase& server);
    // deep: a copy of the other's record; else the other's record, shared.
    CInfoHandleBase(CInfoHandleBase const& other, bool deep);
    CInfoHandleBase(CInfoHandleBase const& other) : CInfoHandleBase(other, false) {}
    ~CInfoHandleBase();
    // False for the handle itself. Deep: a copy of the other's record unless both records carry
    // one ID (equal contents) or are one; not deep: the other's record, shared.
    bool copy(CInfoHandleBase const& other, bool deep);
    CInfoObject const& Record() const { return *m_record; }

private:
    friend class CInfoNode;
    void write(CString const& key, CString const& value);

    CInfoObject* m_record;
};

class ANTREL_EXPORT CInfoNode {
public:
    // key must outlive the node.
    CInfoNode(CInfoHandleBase* handle, CString const* key) : m_handle(handle), m_key(key) {}
    CInfoNode(CInfoNode const&) = default;
    ~CInfoNode() = default;
    CInfoNode& operator=(CInfoNode const&) = delete;

    bool exists() const;
    bool operator!() const { return !exists(); }
    // The value, or an empty text when the key is missing.
    operator CString() const;
    // The value read as a number, text after it ignored; "inf", "-inf" and "nan" read as those
    // values. Throws std::domain_error "Not a number" for a missing key or a text that does not
    // begin with a number, std::out_of_range "Out of range" for a number the type cannot hold
    // (an int beyond its range, a magnitude that would become infinite or 0).
    operator double() const;
    operator float() const;
    operator int() const;
    bool operator==(CString const& text) const { return static_cast<CString>(*this).Compare(text) == 0; }
    bool operator!=(CString const& text) const { return !(*this == text); }
    CInfoHandleBase& operator=(CString const& value);
    // The value as "%g": a non-finite value as "inf", "-inf" or "nan", which read back as such.
    CInfoHandleBase& operator=(double value);

private:
    // The value text; throws "Not a number" when the key is missing.
    CString const& Number() const;

    CInfoHandleBase* m_handle;
    CString const* m_key;
    mutable CString m_value;
};
