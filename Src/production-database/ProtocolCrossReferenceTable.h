#pragma once
// The table "ProtocolCrossReference": one row for every distinct key of a protocol value ever
// collected (mode, instance, location, instrument and parameter, each the id of its name in its
// id table), numbered by "PkIdent" from 1. The stores of a measurement are passed through before
// their values are written, so that every key has its row. Channels are keyed with their sensor
// ("channel,sensor"), by protocol items and single values alike.
//
// A process-wide cache per connection and table holds the keys whose row the database confirmed;
// it starts again when the settings' version rises. A key is entered once, also by two writers
// at once: the table holds a unique index over the five ids, and an insert that meets a row
// entered meanwhile (its key, or its number) leaves it alone and looks again.
//
// Threads: one thread per object; the cache is locked.

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/IdNamePairs.h"
#include "production-database/IdStringTable.h"

#include <array>
#include <memory>
#include "production-database/HolletExport.h"

class CEzakeweStore;
class CGtrProtocolStore;
template <class Key, class Value>
class CConnectionCache;

class HOLLET_EXPORT CProtocolCrossReferenceTable : public CDatabaseTableAccessor {
public:
    static const CString TABLE;
    // Inserts that meet a row entered by another writer before one of them holds.
    static constexpr int kInsertAttempts = 10;

    explicit CProtocolCrossReferenceTable(const CDatabaseConnectionData& settings);
    ~CProtocolCrossReferenceTable() override;

    // Inserts the current five ids with the next number.
    void AddNewRow() override;
    void EnsureRowsExist(CGtrProtocolStore& store);
    void EnsureRowsExist(CEzakeweStore& store);
    // Appends one quinter per row; an id without a name gets an empty one.
    void GetQuinterList(CIdNameQuinterList& out);

private:
    using Key = std::array<long, 5>;
    void SetKey(const CString& mode, const CString& instance, const CString& location, const CString& instrument,
                const CString& parameter);
    void EnsureRowExists();
    bool RowExists();
    // Rows the insert added (0 when it met a row of another writer).
    long InsertRow();

    CDatabaseColumnLong m_pkIdent{L"PkIdent"};
    CDatabaseColumnLong m_mode{L"FkMode"};
    CDatabaseColumnLong m_instance{L"FkInstance"};
    CDatabaseColumnLong m_location{L"FkLocation"};
    CDatabaseColumnLong m_instrument{L"FkInstrument"};
    CDatabaseColumnLong m_parameter{L"FkParam"};
    CIdTextTable m_modes;
    CIdTextTable m_instances;
    CIdTextTable m_locations;
    CIdTextTable m_instruments;
    CIdTextTable m_parameters;
    CDatabaseColumnLong m_rowExists{L"RowExists"};
    CDatabaseColumnList m_data{&m_mode, &m_instance, &m_location, &m_instrument, &m_parameter};
    std::unique_ptr<CConnectionCache<Key, bool>> m_known;
};
