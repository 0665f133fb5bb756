/*
 * Writes the errors of a measurement and their priorities, replacing the texts of an error by keys
 * of the text tables. Both AddErrors overloads feed StoreReport, which moves the TestStand rows
 * out of the way, writes the report from number 0 and deletes what an earlier report left beyond
 * it. The column members double as the row buffer: AddNewRow writes whatever they hold, so all of
 * them must be set before it is called. Priorities refer to errors by ident and number, so moves
 * and deletions handle the priority rows first, while the error rows can still be used to find
 * them.
 */
#include "production-database/ErrorDataTable.h"

#include "production-database/DatabaseReader.h"
#include "production-database/TransactionScope.h"

#include "archive/GtrReportStore.h"
#include "archive/ReportStore.h"

// ---- priorities ----

const CString CErrorPriorityInfo::TABLE = L"ErrorPriorityInfo";

CErrorPriorityInfo::CErrorPriorityInfo(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE) {}
CErrorPriorityInfo::~CErrorPriorityInfo() = default;

void CErrorPriorityInfo::AddNewRow() { CDatabaseTableAccessor::AddNewRow(m_all, true); }

// The old entry goes first, so the call works alike for an error with and without a priority. The
// token lives until both statements are done.
void CErrorPriorityInfo::SetPriority(long ident, long nr, long priority) {
    COpenConnection token = GetOpenConnection();
    DeleteEntry(ident, nr);
    InsertEntry(ident, nr, priority);
}

// Without a row for the error the result is false and priority keeps the caller's value.
bool CErrorPriorityInfo::GetPriority(long ident, long nr, long& priority) {
    m_ident = ident;
    m_nr = nr;
    CDatabaseReader reader = GetTableReader(CreateWhereString(m_key), {&m_priority}, WhereValues(m_key));
    if (reader->Empty())
        return false;
    priority = m_priority.m_value;
    return true;
}

void CErrorPriorityInfo::DeleteEntry(long ident, long nr) {
    m_ident = ident;
    m_nr = nr;
    ClearTable(CreateWhereString(m_key), WhereValues(m_key));
}

void CErrorPriorityInfo::InsertEntry(long ident, long nr, long priority) {
    m_ident = ident;
    m_nr = nr;
    m_priority = priority;
    AddNewRow();
}

// ---- errors ----

const CString CErrorDataTable::TABLE = L"ErrorData";
const CString CErrorDataTable::TEST_STAND = L"TestStand";

CErrorDataTable::CErrorDataTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE), m_codes(settings), m_units(settings, L"UnitId", false),
      m_modes(settings, L"ModeId", true), m_channels(settings, L"InstanceId", true),
      m_locations(settings, L"LocationId", true), m_instruments(settings, L"InstrumentId", true),
      m_parameters(settings, L"InstrParamId", true), m_priorities(settings) {}

CErrorDataTable::~CErrorDataTable() = default;

// Works on the key held in m_ident and m_nr: a new key inserts all twelve columns, a known one
// updates the other ten in place.
void CErrorDataTable::AddNewRow() {
    if (!RowExists(m_ident.m_value, m_nr.m_value)) {
        CDatabaseTableAccessor::AddNewRow(m_all, true);
        return;
    }
    CString assignments;
    CSqlValues values;
    for (CDatabaseColumn* column : m_all) {
        if (column == &m_ident || column == &m_nr)
            continue;
        // WhereExpression serves as the assignment too, so the columns in m_all have to compare
        // with equals. Text and values grow in the same order.
        assignments += (assignments.IsEmpty() ? L"" : L",") + column->WhereExpression();
        values.push_back(column->SqlValue());
    }
    const CDatabaseColumnList key{&m_ident, &m_nr};
    // The key values come last because WHERE follows SET: ten assigned values, then ident and
    // number.
    for (const platform::db::Value& value : WhereValues(key))
        values.push_back(value);
    ExecuteSqlCommand(L"UPDATE [" + TABLE + L"] SET " + assignments + L" WHERE " + CreateWhereString(key), values);
}

// A text for which the table gives no key yields -1, which StoreReport writes into the column like
// a key.
long CErrorDataTable::KeyOf(CIdTextTable& table, const CString& text) {
    long key = -1;
    if (!table.GetCutID(text, key, true))
        return -1;
    return key;
}

long CErrorDataTable::TestStandKey() { return KeyOf(m_locations, TEST_STAND); }

void CErrorDataTable::RegisterErrorCode(const wchar_t* text, long code) { m_codes.Store(code, text); }

// count includes the entries with code 0, while nr counts only the rows stored. With codes 7, 0, 9
// count is 3: TestStand rows end up at 3 or higher, the report takes 0 and 1, and nr ends at 2. An
// empty report returns before any statement, so the rows of an earlier one stay.
template <class Get>
void CErrorDataTable::StoreReport(long ident, unsigned count, Get entry) {
    if (count == 0)
        return;
    CTransactionScope scope(*this);
    ShiftTestStandErrors(ident, static_cast<long>(count));
    long nr = 0;
    for (unsigned i = 0; i < count; ++i) {
        const Entry e = entry(i);
        if (e.code == 0)
            continue;
        // The catalogue gets the code before the error row refers to it.
        RegisterErrorCode(e.text, e.code);
        m_ident = ident;
        m_nr = nr++;
        m_code = e.code;
        m_mode = KeyOf(m_modes, e.mode);
        m_channel = KeyOf(m_channels, e.channel);
        m_location = KeyOf(m_locations, e.location);
        m_instrument = KeyOf(m_instruments, e.instrument);
        m_parameter = KeyOf(m_parameters, e.parameter);
        m_value = e.value;
        m_limit = e.limit;
        m_position = e.position;
        m_unit = KeyOf(m_units, e.unit);
        AddNewRow();
    }
    // Rows of an earlier, longer report of the archive go, with their priorities.
    CDatabaseColumnLong identColumn(m_ident.ColumnName()), from(m_nr.ColumnName(), L">="),
        other(m_location.ColumnName(), L"<>");
    // nr is now the first number the report did not use. Rows from there on are stale unless their
    // location is TestStand; those were just moved there on purpose.
    identColumn = ident;
    from = nr;
    other = TestStandKey();
    const CDatabaseColumnList stale{&identColumn, &from, &other};
    const CString staleNumbers =
        L"SELECT [" + m_nr.ColumnName() + L"] FROM [" + TABLE + L"] WHERE " + CreateWhereString(stale);
    // Has to run before the error rows are deleted, because the subquery reads the stale numbers
    // from them. The ident is bound twice, for the outer condition and again for the subquery.
    ExecuteSqlCommand(L"DELETE FROM [" + CErrorPriorityInfo::TABLE + L"] WHERE " + identColumn.WhereExpression() +
                          L" AND [" + m_nr.ColumnName() + L"] IN (" + staleNumbers + L")",
                      {identColumn.SqlValue(), identColumn.SqlValue(), from.SqlValue(), other.SqlValue()});
    ClearTable(CreateWhereString(stale), WhereValues(stale));
    // Called while the transaction is still open, after the new rows are written and the stale
    // ones are gone.
    if (m_rejectSortAvailable) {
        CString call;
        call.Format(L"SELECT spXmlRejectSort(%ld)", ident);
        ExecuteSqlCommand(call);
    }
    scope.Commit();
}

void CErrorDataTable::AddErrors(long ident, CGtrReportStore* report) {
    if (!report)
        return;
    StoreReport(ident, report->FehlerAnzahl(), [report](unsigned i) {
        // The values must follow the member order of Entry. Neighbours of the same type, such as
        // limit and position, would change places without a compile error.
        return Entry{report->Fehlercode(i),      report->FehlerText(i),   report->FehlerGang(i),
                     report->FehlerKanal(i),     report->FehlerOrt(i),    report->FehlerInstrument(i),
                     report->FehlerParameter(i), report->FehlerWert(i),   report->FehlerGrenze(i),
                     report->FehlerPosition(i),  report->FehlerEinheit(i)};
    });
}

void CErrorDataTable::AddErrors(long ident, CReportStore* store) {
    if (!store)
        return;
    StoreReport(ident, store->Anzahl(), [store](unsigned i) {
        return Entry{store->EintragCode(i),      store->EintragText(i),
                     store->EintragMode(i),      CString(store->EintragChanPlusSensor(i)),
                     store->EintragLocation(i),  store->EintragInstrument(i),
                     store->EintragParameter(i), store->EintragWert(i),
                     store->EintragGrenze(i),    store->EintragPosition(i),
                     store->EintragEinheit(i)};
    });
}

// Takes finished keys for everything but the unit, whose text is looked up here. A row already
// stored under ident and nr is overwritten, since AddNewRow updates it.
void CErrorDataTable::AddError(long ident, long nr, const wchar_t* text, long code, long mode, long channel,
                               long location, long instrument, long parameter, float value, float limit, float position,
                               const wchar_t* unit) {
    RegisterErrorCode(text, code);
    const long unitKey = KeyOf(m_units, unit);
    m_ident = ident;
    m_nr = nr;
    m_code = code;
    m_mode = mode;
    m_channel = channel;
    m_location = location;
    m_instrument = instrument;
    m_parameter = parameter;
    m_value = value;
    m_limit = limit;
    m_position = position;
    m_unit = unitKey;
    AddNewRow();
}

void CErrorDataTable::AddSimpleError(long ident, long nr, const wchar_t* text, long code, const wchar_t* location) {
    const long mode = KeyOf(m_modes, L""), channel = KeyOf(m_channels, L""), instrument = KeyOf(m_instruments, L""),
               parameter = KeyOf(m_parameters, L""), place = KeyOf(m_locations, location);
    AddError(ident, nr, text, code, mode, channel, place, instrument, parameter, 0, 0, 0, L"");
}

// Calls the base AddNewRow directly, so no RowExists query is made and a number in use would not
// become an update. Every column is set, because the members still hold the row written last.
void CErrorDataTable::InsertTestStandError(long ident, long nr, long code) {
    m_mode = KeyOf(m_modes, L"");
    m_channel = KeyOf(m_channels, L"");
    m_location = TestStandKey();
    m_instrument = KeyOf(m_instruments, L"");
    m_parameter = KeyOf(m_parameters, L"");
    m_unit = KeyOf(m_units, L"");
    m_ident = ident;
    m_nr = nr;
    m_code = code;
    m_value = 0;
    m_limit = 0;
    m_position = 0;
    CDatabaseTableAccessor::AddNewRow(m_all, true);
}

// MaxNr gives -1 for a measurement without errors, so the first error gets number 0; after a
// highest number of 4 the next is 5.
void CErrorDataTable::AddErrorWithNextNr(long ident, const wchar_t* text, long code) {
    AddSimpleError(ident, MaxNr(ident) + 1, text, code, L"");
}

long CErrorDataTable::MaxNr(long ident) {
    CDatabaseColumnLong result(L"Result");
    m_ident = ident;
    // MAX over no rows still returns one row, holding NULL; COALESCE turns that into -1.
    CDatabaseReader reader =
        GetDatabaseReader(L"SELECT COALESCE(MAX([" + m_nr.ColumnName() + L"]), -1) AS [Result] FROM [" + TABLE +
                              L"] WHERE " + m_ident.WhereExpression(),
                          {&result}, {m_ident.SqlValue()});
    return reader->Empty() ? -1 : result.m_value;
}

// Uses columns of its own, so that the row waiting in the members is not disturbed when AddNewRow
// asks.
bool CErrorDataTable::RowExists(long ident, long nr) {
    CDatabaseColumnLong identColumn(m_ident.ColumnName()), nrColumn(m_nr.ColumnName());
    identColumn = ident;
    nrColumn = nr;
    return RowsExist({&identColumn, &nrColumn});
}

void CErrorDataTable::SetPriority(long ident, long nr, long priority) { m_priorities.SetPriority(ident, nr, priority); }

// Moves the rows as a block, keeping their order and gaps, until the lowest number equals count.
// With rows 2 and 3 and a count of 5 the shift is 3, giving 5 and 6. Nothing happens when there
// are no such rows or the lowest is already at count or above.
void CErrorDataTable::ShiftTestStandErrors(long ident, long count) {
    CDatabaseColumnLong identColumn(m_ident.ColumnName()), location(m_location.ColumnName());
    identColumn = ident;
    location = TestStandKey();
    const CDatabaseColumnList where{&identColumn, &location};
    CTransactionScope scope(*this);
    CDatabaseColumnLong low(m_nr.ColumnName());
    // HAVING suppresses the NULL row that MIN would return without matches, so Empty() means there
    // is nothing to move, and low is read only when a row came back.
    CDatabaseReader reader =
        GetDatabaseReader(L"SELECT MIN([" + m_nr.ColumnName() + L"]) AS [" + m_nr.ColumnName() + L"] FROM [" + TABLE +
                              L"] WHERE " + CreateWhereString(where) + L" HAVING COUNT(*) > 0",
                          {&low}, WhereValues(where));
    if (reader->Empty() || count <= low.m_value)
        return;
    // Through negative numbers, so that no two rows meet on one key on the way.
    const CString numbers =
        L"SELECT [" + m_nr.ColumnName() + L"] FROM [" + TABLE + L"] WHERE " + CreateWhereString(where);
    CSqlValues values = WhereValues(where);
    CString shift;
    shift.Format(L"%ld", count - low.m_value);
    const CString nr = L"[" + m_nr.ColumnName() + L"]";
    CSqlValues priorityValues{identColumn.SqlValue()};
    priorityValues.insert(priorityValues.end(), values.begin(), values.end());
    // Each number n becomes -1 - (n + shift), and the second pass applies -1 - n to get n + shift:
    // with shift 3, 2 becomes -6 and then 5. The extra -1 makes 0 negative as well, which a plain
    // change of sign would not. Priorities go first, as the subquery needs the old numbers in
    // ErrorData.
    ExecuteSqlCommand(L"UPDATE [" + CErrorPriorityInfo::TABLE + L"] SET " + nr + L" = -1 - (" + nr + L" + " + shift +
                          L") WHERE " + identColumn.WhereExpression() + L" AND " + nr + L" IN (" + numbers + L")",
                      priorityValues);
    ExecuteSqlCommand(L"UPDATE [" + TABLE + L"] SET " + nr + L" = -1 - (" + nr + L" + " + shift + L") WHERE " +
                          CreateWhereString(where),
                      values);
    // The rows on their way are recognised by their negative numbers; the subquery would no longer
    // match them, nor is it needed.
    ExecuteSqlCommand(L"UPDATE [" + CErrorPriorityInfo::TABLE + L"] SET " + nr + L" = -1 - " + nr + L" WHERE " +
                          identColumn.WhereExpression() + L" AND " + nr + L" < 0",
                      {identColumn.SqlValue()});
    ExecuteSqlCommand(L"UPDATE [" + TABLE + L"] SET " + nr + L" = -1 - " + nr + L" WHERE " + CreateWhereString(where),
                      values);
    scope.Commit();
}

// The priorities are deleted first, because their numbers are found through the error rows.
// Archive errors of the same ident are untouched, as the condition includes the TestStand
// location.
void CErrorDataTable::DeleteTestStandErrors(long ident) {
    CDatabaseColumnLong identColumn(m_ident.ColumnName()), location(m_location.ColumnName());
    identColumn = ident;
    location = TestStandKey();
    const CDatabaseColumnList where{&identColumn, &location};
    CTransactionScope scope(*this);
    // One ident for the outer condition, then ident and location for the subquery.
    CSqlValues values{identColumn.SqlValue()};
    for (const platform::db::Value& value : WhereValues(where))
        values.push_back(value);
    ExecuteSqlCommand(L"DELETE FROM [" + CErrorPriorityInfo::TABLE + L"] WHERE " + identColumn.WhereExpression() +
                          L" AND [" + m_nr.ColumnName() + L"] IN (SELECT [" + m_nr.ColumnName() + L"] FROM [" + TABLE +
                          L"] WHERE " + CreateWhereString(where) + L")",
                      values);
    ClearTable(CreateWhereString(where), WhereValues(where));
    scope.Commit();
}
