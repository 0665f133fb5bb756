/*
 * Keeps text values in reference-counted records and copies a record only when a shared one is
 * written. A read goes from node to handle to record and looks the key up afresh; a write passes
 * through write() and modify(), which may leave the handle on a different record. The server's
 * m_all owns the records, while m_free lists those whose count fell to 0. A record is created with
 * count 0, and newInfoObject() adds the reference that its taker later gives back.
 */
#include "legacy/InfoObject.h"

#include <cerrno>
#include <cmath>
#include <cwchar>
#include <limits>
#include <stdexcept>

namespace {

// Locks for a scope; a failing lock or unlock is reported, nothing else.
class Locked {
public:
    explicit Locked(CCriticalSection& section) : m_section(section) { VERIFY(m_section.Lock()); }
    ~Locked() { VERIFY(m_section.Unlock()); }
    Locked(Locked const&) = delete;
    Locked& operator=(Locked const&) = delete;

private:
    CCriticalSection& m_section;
};

[[noreturn]] void NotANumber() { throw std::domain_error("Not a number"); }

}  // namespace

CInfoObjectServerBase::CInfoObjectServerBase() = default;

CInfoObjectServerBase::~CInfoObjectServerBase() = default;

CInfoObject& CInfoObjectServerBase::newInfoObject() {
    CInfoObject* record = nullptr;
    {
        // m_serverLock is taken before m_freeLock; deleteInfoObject() takes m_freeLock alone, so
        // the two cannot wait for each other in a circle.
        Locked server(m_serverLock);
        Locked free(m_freeLock);
        if (m_free.empty()) {
            m_all.emplace_back(createInfoObject());
            record = m_all.back().get();
        } else {
            record = m_free.back();
            m_free.pop_back();
            // A recycled record must not pass for equal to a clone of what it held before.
            record->m_id = nextID();
        }
    }
    // No list or handle offers the record to another thread at this point, so its count can go
    // from 0 to 1 outside the locks.
    record->addRef();
    return *record;
}

void CInfoObjectServerBase::deleteInfoObject(CInfoObject& record) {
    // Of several holders letting go at once, only the one that brings the count to 0 goes on to
    // empty the record.
    if (record.releaseRef() != 0)
        return;
    // Emptied before it is listed: once in m_free, another thread may take it immediately.
    record.m_values.RemoveAll();
    Locked free(m_freeLock);
    m_free.push_back(&record);
}

CInfoObject::CInfoObject(CInfoObjectServerBase& server) : m_values(10), m_server(&server) {}

CInfoObject::~CInfoObject() = default;

unsigned CInfoObject::addRef() { return m_refs.fetch_add(1) + 1; }

unsigned CInfoObject::releaseRef() { return m_refs.fetch_sub(1) - 1; }

bool CInfoObject::releaseIfShared() {
    unsigned refs = m_refs.load();
    // Test and decrement must be one atomic step: two holders that both read 2 and then subtracted
    // would leave 0, with nobody recycling the record. A failed exchange reloads refs, so the loop
    // tests the current count.
    while (refs > 1)
        if (m_refs.compare_exchange_weak(refs, refs - 1))
            return true;
    return false;
}

CInfoObject& CInfoObject::modify(bool deep) {
    CInfoObject* target = this;
    // On true the caller's reference to this record is already gone, so the caller must continue
    // with the returned one.
    if (releaseIfShared())
        target = &clone(deep);
    target->m_id = m_server->nextID();
    return *target;
}

CInfoObject& CInfoObject::clone(bool) {
    CInfoObject& copy = m_server->newInfoObject();
    // Replaces the ID set by newInfoObject(): equal IDs stand for equal contents, which copy()
    // relies on.
    copy.m_id = m_id;
    CString key, value;
    for (POSITION pos = m_values.GetStartPosition(); pos;) {
        m_values.GetNextAssoc(pos, key, value);
        copy.m_values.SetAt(key, value);
    }
    return copy;
}

CInfoHandleBase::CInfoHandleBase(CInfoObjectServerBase& server) : m_record(&server.newInfoObject()) {}

CInfoHandleBase::CInfoHandleBase(CInfoHandleBase const& other, bool deep) : m_record(other.m_record) {
    if (deep)
        m_record = &other.m_record->clone(deep);
    else
        m_record->addRef();
}

CInfoHandleBase::~CInfoHandleBase() { m_record->Server()->deleteInfoObject(*m_record); }

bool CInfoHandleBase::copy(CInfoHandleBase const& other, bool deep) {
    if (&other == this)
        return false;
    if (deep) {
        // One shared record must be split although its IDs match; two separate records with one ID
        // already hold the same values and need no clone.
        if (m_record == other.m_record || m_record->ID() != other.m_record->ID()) {
            CInfoObject& copied = other.m_record->clone(deep);
            m_record->Server()->deleteInfoObject(*m_record);
            m_record = &copied;
        }
        return true;
    }
    if (m_record != other.m_record) {
        other.m_record->addRef();
        m_record->Server()->deleteInfoObject(*m_record);
        m_record = other.m_record;
    }
    return true;
}

CInfoNode CInfoHandleBase::operator[](CString const& key) { return CInfoNode(this, &key); }

CInfoNode CInfoHandleBase::operator[](CString const& key) const {
    return CInfoNode(const_cast<CInfoHandleBase*>(this), &key);
}

void CInfoHandleBase::write(CString const& key, CString const& value) {
    CInfoObject& target = m_record->modify(false);
    target.m_values.SetAt(key, value);
    // If the record changed, modify() has already dropped the old reference, so the pointer is
    // replaced without a release.
    m_record = &target;
}

bool CInfoNode::exists() const { return m_handle->m_record->m_values.Lookup(*m_key, m_value) != FALSE; }

CInfoNode::operator CString() const { return exists() ? m_value : CString(); }

CString const& CInfoNode::Number() const {
    if (!exists())
        NotANumber();
    return m_value;
}

namespace {

[[noreturn]] void OutOfRange() { throw std::out_of_range("Out of range"); }

// A number too large for the type comes back infinite, one too small as 0: both would change it.
template <class T>
T ScanReal(CString const& text, T (*convert)(wchar_t const*, wchar_t**)) {
    wchar_t* end = nullptr;
    // The conversion sets errno on failure but does not clear it on success, so an old ERANGE
    // would be mistaken for a new one.
    errno = 0;
    const T v = convert(text.GetString(), &end);
    if (end == text.GetString())
        NotANumber();
    if (errno == ERANGE && (std::isinf(v) || v == 0))
        OutOfRange();
    return v;
}

}  // namespace

CInfoNode::operator double() const { return ScanReal<double>(Number(), std::wcstod); }

CInfoNode::operator float() const { return ScanReal<float>(Number(), std::wcstof); }

CInfoNode::operator int() const {
    CString const& text = Number();
    wchar_t* end = nullptr;
    errno = 0;
    // Scanned wider than int so that 3000000000 is seen as too large; "12.7" gives 12.
    const long long v = std::wcstoll(text.GetString(), &end, 10);
    if (end == text.GetString())
        NotANumber();
    if (errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        OutOfRange();
    return static_cast<int>(v);
}

CInfoHandleBase& CInfoNode::operator=(CString const& value) {
    m_handle->write(*m_key, value);
    return *m_handle;
}

CInfoHandleBase& CInfoNode::operator=(double value) {
    CString text;
    // Keeps six significant digits: 1234567.0 is stored as 1.23457e+06 and reads back as 1234570.
    text.Format(L"%g", value);
    m_handle->write(*m_key, text);
    return *m_handle;
}
