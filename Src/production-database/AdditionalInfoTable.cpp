#include "production-database/AdditionalInfoTable.h"

#include "production-database/DatabaseReader.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "archive/GtrInfoStore.h"

const CString CAdditionalInfoTable::TABLE = L"AdditionalInfo";

CAdditionalInfoTable::CAdditionalInfoTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE), m_keys(settings, L"AdditionalKeys", false),
      m_values(settings, L"AdditionalValues", false) {}

CAdditionalInfoTable::~CAdditionalInfoTable() = default;

void CAdditionalInfoTable::AddNewRow() {
    if (!RowsExist(m_row))
        CDatabaseTableAccessor::AddNewRow(m_row, true);
}

void CAdditionalInfoTable::AddNewRow(long ident, const CString& key, CString value) {
    COpenConnection token = GetOpenConnection();
    m_values.TruncateIfTooLong(value);
    value.Replace(L'\'', L'\u2032');
    long keyId = 0, valueId = 0;
    if (!m_keys.GetCutID(key, keyId, true) || !m_values.GetID(value, valueId, true))
        return;
    m_ident = ident;
    m_key = keyId;
    m_value = valueId;
    AddNewRow();
}

void CAdditionalInfoTable::AddNewRows(long ident, CGtrInfoStore* store) {
    if (!store)
        return;
    const CMapStringToString& infos = *store->ZusatzInfos();
    if (infos.IsEmpty())
        return;
    COpenConnection token = GetOpenConnection();
    for (POSITION at = infos.GetStartPosition(); at;) {
        CString key, value;
        infos.GetNextAssoc(at, key, value);
        AddNewRow(ident, key, value);
    }
}

CDatabaseReader CAdditionalInfoTable::ReadInfos(const CString& identTable) {
    return GetDatabaseReader(L"SELECT [FkIdent],[KeyId],[ValueId] FROM [" + TABLE + L"] INNER JOIN [" + identTable +
                                 L"] ON [" + CTemporaryTable::IDENT + L"]=[FkIdent]",
                             m_row);
}

CString CAdditionalInfoTable::GetKey() {
    CString text;
    m_keys.GetName(m_key.m_value, text);
    return text;
}

CString CAdditionalInfoTable::GetValue() {
    CString text;
    m_values.GetName(m_value.m_value, text);
    return text;
}

CString CAdditionalInfoTable::GetValue(long ident, const CString& key) {
    long keyId = 0;
    if (!m_keys.GetCutID(key, keyId, false))
        return CString();
    m_ident = ident;
    m_key = keyId;
    const CDatabaseColumnList where{&m_ident, &m_key};
    CDatabaseReader reader = GetTableReader(CreateWhereString(where), {&m_value}, WhereValues(where));
    CString text;
    if (!reader->Empty())
        m_values.GetName(m_value.m_value, text);
    return text;
}

void CAdditionalInfoTable::SetAdditionalValues(const CTemporaryTable& idents, long keyId, long valueId) {
    m_key = keyId;
    m_value = valueId;
    const CString subquery = L"SELECT [" + idents.m_ident.ColumnName() + L"] FROM [" + idents.TableName() + L"]";
    // Delete and insert together: a failed insert keeps the old values.
    CTransactionScope scope(*this);
    ExecuteSqlCommand(L"DELETE FROM [" + TABLE + L"] WHERE [" + m_ident.ColumnName() + L"] IN (" + subquery +
                          L") AND " + m_key.WhereExpression(),
                      {m_key.SqlValue()});
    ExecuteSqlCommand(L"INSERT INTO [" + TABLE + L"]([" + m_ident.ColumnName() + L"],[" + m_key.ColumnName() + L"],[" +
                          m_value.ColumnName() + L"]) SELECT [" + idents.m_ident.ColumnName() +
                          L"],CAST(? AS INTEGER),CAST(? AS INTEGER) FROM [" + idents.TableName() + L"]",
                      {m_key.SqlValue(), m_value.SqlValue()});
    scope.Commit();
}
