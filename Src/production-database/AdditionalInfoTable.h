#pragma once
// The additional information of the measurements: free key/value texts kept normalised in
// "AdditionalKeys" and "AdditionalValues" (id/name tables) and linked in "AdditionalInfo", one
// row per ident, key and value, each triple stored once. Keys and values are cut to their
// columns' length (the cut reported); apostrophes in values are stored as U+2032.
//
// The three columns are the current row: after a write they hold the written ids, while a reader
// of ReadInfos is walked the row it stands on. SetAdditionalValues replaces one key's value for a
// set of measurements in one transaction.
//
// Threads: one thread per object.

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/IdStringTable.h"

#include "production-database/HolletExport.h"

class CGtrInfoStore;
class CTemporaryTable;

class HOLLET_EXPORT CAdditionalInfoTable : public CDatabaseTableAccessor {
public:
    static const CString TABLE;

    explicit CAdditionalInfoTable(const CDatabaseConnectionData& settings);
    ~CAdditionalInfoTable() override;

    // Writes the triple held unless it is stored (batched while an inserter lives).
    void AddNewRow() override;
    // Nothing is written when the key or value gets no id.
    void AddNewRow(long ident, const CString& key, CString value);
    void AddNewRows(long ident, CGtrInfoStore* store);
    // Every triple of the idents listed in the table's column "Ident".
    CDatabaseReader ReadInfos(const CString& identTable);
    long GetIdent() const { return m_ident.m_value; }
    CString GetKey();
    CString GetValue();
    // The stored value of the key for the ident; empty when there is none.
    CString GetValue(long ident, const CString& key);
    void SetAdditionalValues(const CTemporaryTable& idents, long keyId, long valueId);

    CIdNameTable& Keys() { return m_keys; }
    CIdNameTable& Values() { return m_values; }

private:
    CDatabaseColumnLong m_ident{L"FkIdent"};
    CDatabaseColumnLong m_key{L"KeyId"};
    CDatabaseColumnLong m_value{L"ValueId"};
    CIdNameTable m_keys;
    CIdNameTable m_values;
    CDatabaseColumnList m_row{&m_ident, &m_key, &m_value};
};
