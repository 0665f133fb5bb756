#include "production-database/MainDataTable.h"

#include "production-database/DatabaseReader.h"
#include "production-database/TransactionScope.h"

#include "Bellcove/PrWin.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFullRenumbering = 10;

// ---- the per-connection state ----

struct CacheSlots {
    std::mutex mutex;
    std::map<std::pair<int, std::wstring>, int> versions;
    std::map<std::pair<int, std::wstring>, int> states;
};

CacheSlots& Slots() {
    static CacheSlots slots;
    return slots;
}

// The insert of one row, with the key the server gives it.
class CMainDataInsert : public CIdentityTableAccessor {
public:
    explicit CMainDataInsert(const CDatabaseConnectionData& settings) : CIdentityTableAccessor(settings, L"MainData") {}
    void AddNewRow() override { CIdentityTableAccessor::AddNewRow(m_columns, m_pkIdent); }

    CDatabaseColumnLong m_pkIdent{L"PkIdent"};
    CDatabaseColumnString m_serial{L"Serial"};
    CDatabaseColumnLong m_ordinal{L"Ordinal"};
    CDatabaseColumnLong m_type{L"Type"};
    CDatabaseColumnLong m_baseType{L"BaseType"};
    CDatabaseColumnLong m_typeClass{L"TypeClass"};
    CDatabaseColumnLong m_property{L"Property"};
    CDatabaseColumnLong m_testBench{L"TestBench"};
    CDatabaseColumnLong m_factory{L"Factory"};
    CDatabaseColumnTime m_time{L"Time"};
    CDatabaseColumnLong m_utcOffset{L"UtcOffset"};
    CDatabaseColumnLong m_testKind{L"TestKind"};
    CDatabaseColumnLong m_result{L"Result"};
    CDatabaseColumnLong m_thisLast{L"ThisLast"};

private:
    CDatabaseColumnList m_columns{&m_serial,   &m_ordinal,   &m_type,    &m_baseType, &m_typeClass,
                                  &m_property, &m_testBench, &m_factory, &m_time,     &m_utcOffset,
                                  &m_testKind, &m_result,    &m_thisLast};
};

struct GroupRow {
    long ident = 0;
    long ordinal = 0;
    long property = 0;
};

CSqlValues With(CSqlValues values, std::initializer_list<platform::db::Value> more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

}  // namespace

// ---- CPerConnectionCache ----

CPerConnectionCache::CPerConnectionCache(const CDatabaseConnectionData& settings, const CString& table)
    : m_settings(settings), m_table(table) {
    CacheSlots& slots = Slots();
    std::lock_guard lock(slots.mutex);
    const std::pair<int, std::wstring> key{settings.UniqueIdentifier(), std::wstring(table.GetString())};
    m_version = &slots.versions.try_emplace(key, settings.Version()).first->second;
    m_state = &slots.states.try_emplace(key, 0).first->second;
}

int CPerConnectionCache::State() const {
    std::lock_guard lock(Slots().mutex);
    if (m_settings.Version() > *m_version) {
        *m_state = 0;
        *m_version = m_settings.Version();
    }
    return *m_state;
}

void CPerConnectionCache::SetState(int state) const {
    std::lock_guard lock(Slots().mutex);
    *m_state = state;
}

// ---- COrdinalAssi ----

CAdoDataMainTable::COrdinalAssi::COrdinalAssi(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, L"MainData") {}

CAdoDataMainTable::COrdinalAssi::~COrdinalAssi() = default;

void CAdoDataMainTable::COrdinalAssi::AddNewRow() {
    ASSERT(false);
    throw CDatabaseAccessorException(L"COrdinalAssi::AddNewRow: the ordinal assistant inserts no rows.");
}

CString CAdoDataMainTable::COrdinalAssi::InstantExpression(const CString& table) const {
    COpenConnection token = GetOpenConnection();
    if (token.Connection().Kind() == platform::db::Backend::Postgres)
        return L"(" + table + L"[Time] - " + table + L"[UtcOffset] * INTERVAL '1 minute')";
    return L"datetime(" + table + L"[Time], (-" + table + L"[UtcOffset]) || ' minutes')";
}

CString CAdoDataMainTable::COrdinalAssi::TimeSubquery() const {
    return L"(SELECT " + InstantExpression(L"p.") + L" FROM [" + TableName() + L"] AS p WHERE p.[" +
           m_pkIdent.ColumnName() + L"] = ?)";
}

CString CAdoDataMainTable::COrdinalAssi::CreateTop2SelectString(const CString& condition,
                                                                const CDatabaseColumnList& columns) const {
    return CreateSelectString(condition, columns);
}

long CAdoDataMainTable::COrdinalAssi::RowsBetween(long earlier, long later) const {
    CDatabaseColumnLong count(L"Result");
    const CString instant = InstantExpression();
    CDatabaseReader reader =
        GetDatabaseReader(L"SELECT COUNT([PkIdent]) AS [Result] FROM [" + TableName() + L"] WHERE " + instant +
                              L" >= " + TimeSubquery() + L" AND " + instant + L" <= " + TimeSubquery(),
                          {&count}, {static_cast<int>(earlier), static_cast<int>(later)});
    return reader->Empty() ? 0 : count.m_value;
}

void CAdoDataMainTable::COrdinalAssi::AssignAll(const CString& condition, const CSqlValues& values, long newIdent,
                                                int& ordinal, int threshold) {
    const CDatabaseColumnList columns{&m_pkIdent, &m_ordinal, &m_property};
    std::vector<GroupRow> rows;
    {
        CDatabaseReader reader = GetDatabaseReader(CreateSelectString(condition, columns) + L" ORDER BY " +
                                                       InstantExpression() + L" ASC, [PkIdent] ASC",
                                                   columns, values);
        if (!reader->Empty())
            do
                rows.push_back({m_pkIdent.m_value, m_ordinal.m_value, m_property.m_value});
            while (reader->MoveNext());
    }
    long repair = 1;
    for (size_t k = 0; k < rows.size(); ++k) {
        const GroupRow& row = rows[k];
        const long place = static_cast<long>(k + 1);
        if (row.ordinal != place)
            ExecuteSqlCommand(L"UPDATE [" + TableName() + L"] SET [Ordinal] = ? WHERE [PkIdent] = ?",
                              {static_cast<int>(place), static_cast<int>(row.ident)});
        if (threshold >= 0) {
            // Once marked, every later row is marked too.
            if (k > 0 && repair == 1 && RowsBetween(rows[k - 1].ident, row.ident) > threshold)
                repair = 2;
            if (row.property != repair)
                ExecuteSqlCommand(L"UPDATE [" + TableName() + L"] SET [Property] = ? WHERE [PkIdent] = ?",
                                  {static_cast<int>(repair), static_cast<int>(row.ident)});
        }
        if (row.ident == newIdent)
            ordinal = static_cast<int>(place);
    }
}

void CAdoDataMainTable::COrdinalAssi::AssignLatest(const CString& condition, const CSqlValues& values, long newIdent,
                                                   int& ordinal, int threshold) {
    // The new row and the one before it in time (the new row has the largest identity of rows
    // of its time).
    const CDatabaseColumnList columns{&m_pkIdent, &m_ordinal, &m_property};
    const CString instant = InstantExpression();
    std::vector<GroupRow> rows;
    {
        CDatabaseReader reader = GetDatabaseReader(
            CreateTop2SelectString(L"(" + condition + L") AND " + instant + L" <= " + TimeSubquery(), columns) +
                L" ORDER BY " + instant + L" DESC, [PkIdent] DESC LIMIT 2",
            columns, With(values, {static_cast<int>(newIdent)}));
        if (!reader->Empty())
            do
                rows.push_back({m_pkIdent.m_value, m_ordinal.m_value, m_property.m_value});
            while (reader->MoveNext());
    }
    if (rows.empty() || rows.front().ident != newIdent)
        throw CDatabaseAccessorException(L"COrdinalAssi::AssignLatest: the new row is not in its group.");
    ordinal = static_cast<int>(rows.front().ordinal);
    if (threshold < 0)
        return;
    long mark = 1;
    if (rows.size() == 2 && (rows[1].property == 2 || RowsBetween(rows[1].ident, newIdent) > threshold))
        mark = 2;
    ExecuteSqlCommand(L"UPDATE [" + TableName() + L"] SET [Property] = ? WHERE [PkIdent] = ?",
                      {static_cast<int>(mark), static_cast<int>(newIdent)});
    if (mark == 2)
        ExecuteSqlCommand(L"UPDATE [" + TableName() + L"] SET [Property] = 2 WHERE (" + condition + L") AND " +
                              instant + L" > " + TimeSubquery(),
                          With(values, {static_cast<int>(newIdent)}));
}

// ---- CAdoDataMainTable ----

CAdoDataMainTable::CAdoDataMainTable(const CDatabaseConnectionData& settings)
    : CAdoKeysTable(&settings), m_ordinalAssi(settings), m_nextColumnState(settings, L"MainData") {
    m_tableName = L"MainData";
    m_propertyOwner.LoadSettings();
    m_propertyOwner.SaveSettings();
}

CAdoDataMainTable::~CAdoDataMainTable() = default;

int CAdoDataMainTable::UtcOffsetMinutes(CTime time) {
    struct tm local {};
    if (!time.GetLocalTm(&local))
        return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

CString CAdoDataMainTable::IsoTimeText(CTime time) {
    CString text = CDatabaseColumnTime::SqlText(time);
    text.Replace(L' ', L'T');
    return text;
}

CString CAdoDataMainTable::GermanTimeText(CTime time) {
    struct tm local {};
    CString text;
    if (time.GetLocalTm(&local))
        text.Format(L"%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                    local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

CString CAdoDataMainTable::SerialTypeCondition() const { return L"([Serial] = ? AND [Type] = ?)"; }

CSqlValues CAdoDataMainTable::SerialTypeValues() const { return {m_serial.Left(m_serialLength).GetString(), m_type}; }

void CAdoDataMainTable::ReportFailure(const CString& description) {
    m_recordsAffected = 0;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s %s\n", L"CAdoDataMainTable",
                  description.Left(199).GetString());
}

long CAdoDataMainTable::GroupNumber(const wchar_t* expression) const {
    CDatabaseColumnLong number(L"Result");
    CDatabaseReader reader = m_ordinalAssi.GetDatabaseReader(L"SELECT " + CString(expression) + L" AS [Result] FROM [" +
                                                                 m_tableName + L"] WHERE " + SerialTypeCondition(),
                                                             {&number}, SerialTypeValues());
    return reader->Empty() ? 0 : number.m_value;
}

int CAdoDataMainTable::CheckedGroupNumber(const wchar_t* expression) {
    if (m_settings->ConnectionString().IsEmpty() || m_tableName.IsEmpty())
        return 1;
    try {
        return static_cast<int>(GroupNumber(expression));
    } catch (const CDatabaseAccessorException& failure) {
        ReportFailure(failure.ErrorMessage());
        return 0;
    }
}

int CAdoDataMainTable::MaxOrdinal() { return CheckedGroupNumber(L"COALESCE(MAX([Ordinal]), 0)"); }

int CAdoDataMainTable::RowCount() { return CheckedGroupNumber(L"COUNT(*)"); }

int CAdoDataMainTable::QuerySerialLength() {
    if (m_settings->ConnectionString().IsEmpty())
        return 0;
    try {
        COpenConnection token = m_ordinalAssi.GetOpenConnection();
        std::vector<platform::db::ColumnInfo> columns;
        if (!token.Connection().Columns(m_tableName.GetString(), columns))
            CDatabaseAccessor::RaiseAccessorError(L"Cannot look up the columns of the table '" + m_tableName + L"'");
        for (const auto& column : columns)
            if (CString(column.name.c_str()).CompareNoCase(L"Serial") == 0) {
                const int length = static_cast<int>(column.size);
                if (length != 0)
                    m_serialLength = length;
                return length;
            }
        return 0;
    } catch (const CDatabaseAccessorException& failure) {
        ReportFailure(failure.ErrorMessage());
        return 0;
    }
}

bool CAdoDataMainTable::FindMeasurement(int& ident, int& result, int& testKind, int& property) {
    CDatabaseColumnLong pkIdent(L"PkIdent"), resultColumn(L"Result"), kind(L"TestKind"), flags(L"Property");
    CDatabaseReader reader = m_ordinalAssi.GetDatabaseReader(
        L"SELECT [PkIdent], [Result], [TestKind], [Property] FROM [" + m_tableName + L"] WHERE " +
            SerialTypeCondition() + L" AND ([Time] = ?) AND ([UtcOffset] = ?)",
        {&pkIdent, &resultColumn, &kind, &flags},
        With(SerialTypeValues(),
             {CDatabaseColumnTime::SqlText(m_timeValue).GetString(), UtcOffsetMinutes(m_timeValue)}));
    if (reader->Empty())
        return false;
    ident = static_cast<int>(pkIdent.m_value);
    result = static_cast<int>(resultColumn.m_value);
    testKind = static_cast<int>(kind.m_value);
    property = static_cast<int>(flags.m_value);
    return true;
}

bool CAdoDataMainTable::MeasurementExists() {
    if (m_settings->ConnectionString().IsEmpty() || m_tableName.IsEmpty())
        return true;
    try {
        CDatabaseColumnLong count(L"Result");
        CDatabaseReader reader = m_ordinalAssi.GetDatabaseReader(
            L"SELECT COUNT(*) AS [Result] FROM [" + m_tableName + L"] WHERE " + SerialTypeCondition() +
                L" AND ([Time] = ?) AND ([UtcOffset] = ?)",
            {&count},
            With(SerialTypeValues(),
                 {CDatabaseColumnTime::SqlText(m_timeValue).GetString(), UtcOffsetMinutes(m_timeValue)}));
        m_recordsAffected = reader->Empty() ? 0 : count.m_value;
        return m_recordsAffected >= 1;
    } catch (const CDatabaseAccessorException& failure) {
        ReportFailure(failure.ErrorMessage());
        return false;
    }
}

bool CAdoDataMainTable::UpdateColumn(const wchar_t* column, int ident, int value) {
    return ExecuteSql(L"UPDATE [MainData] SET [" + CString(column) + L"] = ? WHERE ([PkIdent] = ?)", {value, ident});
}

bool CAdoDataMainTable::UpdateResult(int ident, int value) { return UpdateColumn(L"Result", ident, value); }

bool CAdoDataMainTable::UpdateTestKind(int ident, int value) { return UpdateColumn(L"TestKind", ident, value); }

bool CAdoDataMainTable::UpdateProperty(int ident, int value) { return UpdateColumn(L"Property", ident, value); }

void CAdoDataMainTable::LockGroup() {
    COpenConnection token = m_ordinalAssi.GetOpenConnection();
    // SQLite has one writer at a time: the first statement of the insert, a write, waits for it.
    if (token.Connection().Kind() == platform::db::Backend::Postgres)
        m_ordinalAssi.ExecuteSqlCommand(L"SELECT pg_advisory_xact_lock(hashtext(?), ?)", SerialTypeValues());
}

long CAdoDataMainTable::InsertRow(int ordinal) {
    CMainDataInsert insert(*m_settings);
    insert.m_serial = m_serial.Left(m_serialLength);
    insert.m_ordinal = ordinal;
    insert.m_type = m_type;
    insert.m_baseType = m_baseType;
    insert.m_typeClass = m_typeClass;
    insert.m_property = m_property;
    insert.m_testBench = m_testBench;
    insert.m_factory = m_factory;
    insert.m_time = m_timeValue;
    insert.m_utcOffset = UtcOffsetMinutes(m_timeValue);
    insert.m_testKind = m_testKind;
    insert.m_result = m_result;
    insert.m_thisLast = m_thisLast;
    insert.AddNewRow();
    return insert.m_pkIdent.m_value;
}

bool CAdoDataMainTable::NeueZeile() {
    if (m_settings->ConnectionString().IsEmpty() || m_tableName.IsEmpty())
        return false;
    m_pkIdent = 0;
    m_recordsAffected = 0;
    m_insertFailure.reset();
    try {
        CTransactionScope transaction(m_ordinalAssi);
        LockGroup();
        const CString condition = SerialTypeCondition();
        const CSqlValues values = SerialTypeValues();
        m_ordinalAssi.ExecuteSqlCommand(
            L"UPDATE [" + m_tableName + L"] SET [ThisLast] = 0 WHERE " + condition + L" AND ([ThisLast] = 1)", values);
        m_thisLast = 0;
        const long inserted = GroupNumber(L"COALESCE(MAX([Ordinal]), 0)") + 1;
        const long ident = InsertRow(static_cast<int>(inserted));
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Row inserted into '%s' for %s %s --> %ld\n",
                      m_tableName.GetString(), m_serial.GetString(), IsoTimeText(m_timeValue).GetString(), ident);
        m_ordinalAssi.ExecuteSqlCommand(L"UPDATE [" + m_tableName +
                                            L"] SET [ThisLast] = 1 WHERE [PkIdent] IN (SELECT [PkIdent] FROM [" +
                                            m_tableName + L"] WHERE " + condition + L" ORDER BY " +
                                            m_ordinalAssi.InstantExpression() + L" DESC, [PkIdent] DESC LIMIT 1)",
                                        values);
        int ordinal = -1;
        const int threshold = m_repairThreshold.Value();
        if (GroupNumber(L"COUNT(*)") < kFullRenumbering)
            m_ordinalAssi.AssignAll(condition, values, ident, ordinal, threshold);
        else
            m_ordinalAssi.AssignLatest(condition, values, ident, ordinal, threshold);
        UpdateTimeOfNextMeasurement(m_serial, m_type);
        transaction.Commit();
        m_pkIdent = static_cast<int>(ident);
        m_ordinal = ordinal;
        return true;
    } catch (const CDatabaseAccessorException& failure) {
        m_ordinal = -1;
        m_insertFailure = failure;
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleAlarm, L"CAdoDataMainTable::NeueZeile(): %s\n",
                      failure.ErrorMessage().GetString());
        return false;
    }
}

void CAdoDataMainTable::UpdateTimeOfNextMeasurement(const CString& serial, int type) {
    int state = m_nextColumnState.State();
    if (state == 0) {
        state = m_ordinalAssi.ColumnExists(m_timeOfNextMeasurement) ? 1 : 2;
        m_nextColumnState.SetState(state);
    }
    if (state != 1)
        return;
    // The serial as the group has it: cut to the column's length.
    m_ordinalAssi.ExecuteSqlCommand(L"UPDATE [" + m_tableName + L"] SET [TimeOfNextMeasurement] = r.[Time] FROM [" +
                                        m_tableName + L"] AS r WHERE [" + m_tableName + L"].[Serial] = ? AND [" +
                                        m_tableName + L"].[Type] = ? AND r.[Serial] = [" + m_tableName +
                                        L"].[Serial] AND r.[Type] = [" + m_tableName + L"].[Type] AND r.[Ordinal] = [" +
                                        m_tableName + L"].[Ordinal] + 1",
                                    {serial.Left(m_serialLength).GetString(), type});
}

void CAdoDataMainTable::ReadRow() {
    m_pkIdent = static_cast<int>(LongField(L"PkIdent"));
    m_serial = TextField(L"Serial");
    m_ordinal = static_cast<int>(LongField(L"Ordinal"));
    m_type = static_cast<int>(LongField(L"Type"));
    m_baseType = static_cast<int>(LongField(L"BaseType"));
    m_typeClass = static_cast<int>(LongField(L"TypeClass"));
    m_property = static_cast<int>(LongField(L"Property"));
    m_testBench = static_cast<int>(LongField(L"TestBench"));
    m_factory = static_cast<int>(LongField(L"Factory"));
    CDatabaseColumnTime time(L"Time");
    time.m_value = m_timeValue;
    if (time.ReadValue(Field(L"Time")) == nullptr) {
        // The local time text is ambiguous in the hour repeated at the end of summer time: the
        // stored offset tells which of the two instants it is.
        CTime instant = time.m_value;
        const int offset = static_cast<int>(LongField(L"UtcOffset"));
        const CTime other(instant.GetTime() + (UtcOffsetMinutes(instant) - offset) * 60);
        if (UtcOffsetMinutes(instant) != offset && UtcOffsetMinutes(other) == offset)
            instant = other;
        m_timeValue = instant;
    }
    m_testKind = static_cast<int>(LongField(L"TestKind"));
    m_result = static_cast<int>(LongField(L"Result"));
    m_thisLast = static_cast<int>(LongField(L"ThisLast"));
}

int CAdoDataMainTable::ReadTable(CNameKeyMap& /*map*/, const CString& /*tableName*/) { return 0; }
