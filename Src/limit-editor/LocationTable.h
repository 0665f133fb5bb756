#pragma once
// CLocationTable: the document's locations with their property flags, the types and the base
// orders per (type, location), read from the parameter database on every load; the kinematics
// dialog takes its candidates from it.

#include "limit-editor/IpCalcParamTables.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <utility>
#include "limit-editor/KestrimEngineExport.h"

class CKestrimDoc;
class CVyrDbConnection;

struct KESTRIMENGINE_EXPORT CLocationRecord {
    static constexpr uint32_t kRotorLocation = 1;
    static constexpr uint32_t kConvertorLocation = 2;

    int Id = -1;
    CString Name;
    uint32_t Flags = 0;
};

struct KESTRIMENGINE_EXPORT CTypeRecord {
    int Id = -1;
    CString Name;
    uint32_t Flags = 0;
};

KESTRIMENGINE_EXPORT void ResetPooled(CLocationRecord& location);
KESTRIMENGINE_EXPORT void ResetPooled(CTypeRecord& type);

class KESTRIMENGINE_EXPORT CLocationTable {
public:
    explicit CLocationTable(CKestrimDoc* document) : m_document(document) {}
    CLocationTable(const CLocationTable&) = delete;
    CLocationTable& operator=(const CLocationTable&) = delete;

    // False when no session starts or "Location" or "LocationProperty" cannot be read (the
    // database error is printed); the other tables may be missing.
    bool ReadData(CVyrDbConnection* connection);

    CLocationRecord* FindLocation(int id) const;
    CTypeRecord* FindType(int id) const;
    // 0 for a pair without a row.
    float BaseOrder(int typeId, int locationId) const;

    const CPooledPtrArray<CLocationRecord>& Locations() const { return m_locations; }
    const CPooledPtrArray<CTypeRecord>& Types() const { return m_types; }
    const std::map<std::pair<int, int>, float>& BaseOrders() const { return m_baseOrders; }
    CKestrimDoc* Document() const { return m_document; }

private:
    bool ReadLocations(CVyrDbConnection& connection);
    bool ReadLocationProperties(CVyrDbConnection& connection);
    void ReadTypes(CVyrDbConnection& connection);
    void ReadTypeProperties(CVyrDbConnection& connection);
    void ReadBaseOrders(CVyrDbConnection& connection);

    CKestrimDoc* m_document;
    CPooledPtrArray<CLocationRecord> m_locations{16};
    CPooledPtrArray<CTypeRecord> m_types{16};
    std::map<std::pair<int, int>, float> m_baseOrders;
};
