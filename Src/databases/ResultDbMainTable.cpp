/*
 * Reads measurements from the main table and looks up the names, keys and identities that belong
 * to them in the tables around it. Both ReadData overloads of the main table build their statement
 * on ColumnList and hand it to ReadDataContent, which fills a list of entries that later reads use
 * again. The name service loads its id tables once, and its GetQuinterKey overloads narrow down to
 * a single query by five names. Each query runs between StartSession and EndSession on the
 * caller's connection, and failures are reported through PrintLastError.
 */
#include "databases/ResultDbMainTable.h"

#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbTableInfo.h"
#include "databases/VyrDbConnection.h"

#include "Bellcove/PrWin.h"

#include <cwchar>

using platform::db::FetchResult;
using platform::db::Value;

namespace {

// Room for the pointers only; ReadDataContent makes the entries when rows need them.
constexpr unsigned kInitialCapacity = 16;

// A value that ToInt32 does not accept gives the fallback, whatever the conversion may have left
// in the number.
int32_t IntOr(const Value& value, int32_t fallback) {
    int32_t number = fallback;
    return value.ToInt32(number) ? number : fallback;
}

// The local time of a stored time: true with 0 for a year before 1900; false when it is no time.
bool LocalSeconds(const Value& value, CTime& time) {
    if (!value.IsText())
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    wchar_t separator = 0;
    // The separator is read as a character of its own, so that both T and a space are accepted,
    // which makes seven conversions. Whatever follows the seconds is ignored:
    // 2021-03-04T05:06:07.890 gives 05:06:07. On false the time is not touched, so the caller has
    // to set it beforehand.
    if (std::swscanf(value.ToText().c_str(), L"%4d-%2d-%2d%lc%2d:%2d:%2d", &year, &month, &day, &separator, &hour,
                     &minute, &second) != 7 ||
        (separator != L'T' && separator != L' ') || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 60)
        return false;
    time = year < 1900 ? CTime(0) : CTime(year, month, day, hour, minute, second, -1);
    return true;
}

// Runs a bracketed query with its values; a failure is reported.
bool Query(CVyrDbConnection& connection, platform::db::Statement& rows, const std::wstring& sql,
           const std::vector<Value>& parameters) {
    if (connection.Database().QueryBracketed(rows, sql, parameters))
        return true;
    CVyrDbConnection::PrintLastError(nullptr);
    return false;
}

}  // namespace

void CResultDbMainTableEntry::Reset() {
    m_ident = -1;
    m_serial[0] = L'\0';
    // -1 stands for a missing value, the same fallback that ReadDataContent passes to IntOr.
    m_ordinal = m_type = m_baseType = m_bench = m_factory = m_result = m_testKind = m_thisLast = -1;
}

// CResultDbMainTable

CResultDbMainTable::CResultDbMainTable() { m_entries.reserve(kInitialCapacity); }

CResultDbMainTable::~CResultDbMainTable() = default;

// The order of the columns fixes the cell numbers 0 to 11 that ReadDataContent uses, so the two
// have to change together. Only the identity carries the table name, since a joined collection
// table brings an identity column too. The text ends after the FROM table, ready for a join or a
// condition.
std::wstring CResultDbMainTable::ColumnList(const std::wstring& mainData) const {
    return L"SELECT " + mainData + L"." + CResultDbTableInfo::MainDataIdentColumnName() + L", " +
           CResultDbTableInfo::MainDataSerialColumnName() + L", " + CResultDbTableInfo::MainDataTimeColumnName() +
           L", " + CResultDbTableInfo::MainDataOrdinalColumnName() + L", " +
           CResultDbTableInfo::MainDataTypeColumnName() + L", " + CResultDbTableInfo::MainDataBaseTypeColumnName() +
           L", " + CResultDbTableInfo::MainDataBenchColumnName() + L", " +
           CResultDbTableInfo::MainDataFactoryColumnName() + L", " + CResultDbTableInfo::MainDataResultColumnName() +
           L", " + CResultDbTableInfo::MainDataTestKindColumnName() + L", " +
           CResultDbTableInfo::MainDataPropertyColumnName() + L", " + CResultDbTableInfo::MainDataThisLastColumnName() +
           L" FROM " + mainData;
}

// False means that no row was read, be it after an error or because nothing matched. A collection
// that was closed has no connection any more and ends here as well.
bool CResultDbMainTable::ReadData(CIdentCollectionTable& collection) {
    m_count = 0;
    CVyrDbConnection* connection = collection.DbConnection();
    if (!connection || !connection->StartSession())
        return false;
    const std::wstring mainData = ResultDbName(connection->Dialect(), CResultDbTableInfo::MainDataTableName());
    const std::wstring table = collection.BracketedName().GetString();
    // The inner join lets the server pick the rows, so the identities need not be read into the
    // collection object first.
    const std::wstring statement = ColumnList(mainData) + L" INNER JOIN " + table + L" ON " + mainData + L"." +
                                   CResultDbTableInfo::MainDataIdentColumnName() + L" = " + table + L".[PkIdent]";
    ReadDataContent(connection, statement, {});
    connection->EndSession();
    return m_count > 0;
}

bool CResultDbMainTable::ReadData(CVyrDbConnection* connection, int ident) {
    m_count = 0;
    if (!connection || !connection->StartSession())
        return false;
    const std::wstring mainData = ResultDbName(connection->Dialect(), CResultDbTableInfo::MainDataTableName());
    // The identity is bound to the placeholder and not written into the text.
    ReadDataContent(connection,
                    ColumnList(mainData) + L" WHERE " + CResultDbTableInfo::MainDataIdentColumnName() + L" = ?",
                    {Value(ident)});
    connection->EndSession();
    return m_count > 0;
}

bool CResultDbMainTable::ReadDataContent(CVyrDbConnection* connection, const std::wstring& statement,
                                         const std::vector<Value>& parameters) {
    platform::db::Statement rows;
    if (!Query(*connection, rows, statement, parameters))
        return false;
    FetchResult fetched;
    while ((fetched = rows.Fetch()) == FetchResult::Row) {
        // m_count is the number of valid entries, not the size of the vector. After a read of 20
        // rows, one of 3 rows fills the first three entries again and leaves 17 allocated but not
        // counted. An entry obtained earlier is therefore overwritten by the next read.
        if (m_count == m_entries.size())
            m_entries.push_back(std::make_unique<CResultDbMainTableEntry>());
        // A reused entry starts afresh, so that nothing of an earlier row shows through.
        CResultDbMainTableEntry& entry = *m_entries[m_count++];
        entry.Reset();
        entry.m_time = CTime(0);
        entry.m_ident = IntOr(rows.Cell(0), -1);
        const std::wstring serial = rows.Cell(1).ToText();
        // wcsncpy writes no terminator when the serial fills the whole length, so the next line
        // sets one. A longer serial is cut.
        std::wcsncpy(entry.m_serial, serial.c_str(), CResultDbMainTableEntry::kSerialLength);
        entry.m_serial[CResultDbMainTableEntry::kSerialLength] = L'\0';
        entry.m_timeValue = rows.Cell(2);
        // The result is not needed: when the text is no time, the CTime(0) set above stays. The
        // stored value itself is kept in m_timeValue.
        LocalSeconds(entry.m_timeValue, entry.m_time);
        entry.m_ordinal = IntOr(rows.Cell(3), -1);
        entry.m_type = IntOr(rows.Cell(4), -1);
        entry.m_baseType = IntOr(rows.Cell(5), -1);
        entry.m_bench = IntOr(rows.Cell(6), -1);
        entry.m_factory = IntOr(rows.Cell(7), -1);
        entry.m_result = IntOr(rows.Cell(8), -1);
        entry.m_testKind = IntOr(rows.Cell(9), -1);
        int64_t property = 0;
        // Read with 64 bits and reduced to the low 32, so that a column with a sign keeps its bit
        // pattern: -1 becomes 4294967295.
        if (rows.Cell(10).ToInt64(property))
            entry.m_property = static_cast<uint32_t>(property);
        entry.m_thisLast = IntOr(rows.Cell(11), -1);
    }
    // Rows read before the error are discarded too, so that a partial result is not taken for the
    // whole. Both ReadData overloads then return false, because they look only at m_count.
    if (fetched == FetchResult::Error) {
        CVyrDbConnection::PrintLastError(nullptr);
        m_count = 0;
        return false;
    }
    return true;
}

// CResultDbIdNameService

namespace {

// The position of a name here is the index in m_tables that ReadData fills from it, so the order
// must not be changed on its own.
constexpr const wchar_t* kIdNameTables[CResultDbIdNameService::kTables] = {
    L"dbo.TypeId",       L"dbo.BaseTypeId", L"dbo.BenchId",    L"dbo.FactoryID",    L"dbo.ModeId",
    L"dbo.InstrumentId", L"dbo.InstanceId", L"dbo.LocationId", L"dbo.InstrParamId", L"dbo.StoreModules"};

}  // namespace

CResultDbIdNameService::CResultDbIdNameService() = default;

CResultDbIdNameService::~CResultDbIdNameService() = default;

bool CResultDbIdNameService::ReadData(CVyrDbConnection* connection) {
    // The tables are read once and then kept, whichever connection is passed later; only Reset
    // makes the next call read them again. After a failure the flag stays false, so the next call
    // starts again with the first table.
    if (m_loaded)
        return true;
    if (!connection || !connection->StartSession())
        return false;
    for (unsigned i = 0; i < kTables; ++i) {
        if (m_tables[i].ReadData(connection, ResultDbTableName(connection->Dialect(), kIdNameTables[i]).c_str(), 1, 2,
                                 0) != 0) {
            PrWin::Output(PrWin::CatInternal, CVyrDbConnection::MessageLevel(),
                          L"Error: the table '%s' of the result data base cannot be read.\n",
                          CString(kIdNameTables[i]));
            connection->EndSession();
            return false;
        }
    }
    connection->EndSession();
    m_loaded = true;
    return true;
}

void CResultDbIdNameService::Reset() {
    for (CVyrDbIdNameTable& table : m_tables)
        table.Reset();
    m_loaded = false;
}

// The buffer must hold kFileNameLength characters and the terminator. It is written only on
// success.
bool CResultDbIdNameService::GetFileName(int id, wchar_t* buffer, CVyrDbConnection* connection) {
    if (!buffer || !connection || !connection->StartSession())
        return false;
    const platform::db::SqlDialect& dialect = connection->Dialect();
    platform::db::Statement rows;
    bool found = false;
    if (Query(*connection, rows,
              L"SELECT [Name] FROM " + ResultDbName(dialect, CResultDbTableInfo::FilenamesTableName()) +
                  L" WHERE [ID] = ?",
              {Value(id)})) {
        if (rows.Fetch() == FetchResult::Row && !rows.Cell(0).IsNull()) {
            const std::wstring name = rows.Cell(0).ToText();
            // A name that is too long is refused and not cut, because a cut name would denote a
            // different file.
            if (name.size() > kFileNameLength)
                PrWin::Output(PrWin::CatInternal, CVyrDbConnection::MessageLevel(),
                              L"Error: the file name of id %d is longer than %d characters.\n", id,
                              static_cast<int>(kFileNameLength));
            else {
                std::wcscpy(buffer, name.c_str());
                found = true;
            }
        } else
            CVyrDbConnection::PrintLastError(nullptr);
    }
    connection->EndSession();
    return found;
}

int CResultDbIdNameService::GetQuinterKey(CVyrDbConnection* connection, int mode, int instance, int location,
                                          int instrument, int parameter) {
    // The quinters are searched by name, so the ids are turned into names first; the instance
    // takes the place of the channel.
    return GetQuinterKey(connection, GetName(Modes, mode), GetName(Instances, instance), GetName(Locations, location),
                         GetName(Instruments, instrument), GetName(InstrParams, parameter));
}

int CResultDbIdNameService::GetQuinterKey(CVyrDbConnection* connection, const wchar_t* mode, const wchar_t* channel,
                                          const wchar_t* location, const wchar_t* instrument,
                                          const wchar_t* parameter) {
    if (!connection || !connection->StartSession())
        return -1;
    // A missing name is searched as empty text, so it matches only rows whose column is empty too.
    auto text = [](const wchar_t* name) { return Value(name ? name : L""); };
    platform::db::Statement rows;
    int key = -1;
    if (Query(*connection, rows,
              L"SELECT [Id] FROM " + ResultDbName(connection->Dialect(), CResultDbTableInfo::QuintersTableName()) +
                  L" WHERE [Mode] = ? AND [Channel] = ? AND [Location] = ? AND [Instrument] = ? AND [Parameter] = ?",
              {text(mode), text(channel), text(location), text(instrument), text(parameter)})) {
        // No match and a failed query both give -1. GetArchiveInfo takes a negative key as a
        // request for storage module 0, so a caller has to test the key before passing it on.
        if (rows.Fetch() == FetchResult::Row)
            key = IntOr(rows.Cell(0), -1);
        else
            CVyrDbConnection::PrintLastError(nullptr);
    }
    connection->EndSession();
    return key;
}

int CResultDbIdNameService::GetQuinterKey(CVyrDbConnection* connection, const wchar_t* mode, const wchar_t* channel,
                                          const wchar_t* location, const wchar_t* instrument, const wchar_t* parameter,
                                          const wchar_t* sensor) {
    // The channel column is searched for channel and sensor joined by a comma: Ch1 and S4 give
    // Ch1,S4. The comma stays without a sensor, so Ch1 alone gives "Ch1," and not the text that
    // the overload without a sensor would look for.
    std::wstring joined = std::wstring(channel ? channel : L"") + L"," + (sensor ? sensor : L"");
    // The cut takes characters from the end, so the sensor is shortened before the channel.
    if (joined.size() > kChannelLength)
        joined.resize(kChannelLength);
    return GetQuinterKey(connection, mode, joined.c_str(), location, instrument, parameter);
}

// CResultDbAdditionalInfoService

unsigned CResultDbAdditionalInfoService::CollectAiValues(CVyrDbConnection* connection, const CString& text,
                                                         std::set<int>& values) {
    // Cleared before the connection is tested, so a failure leaves an empty set and the result 0.
    values.clear();
    if (!connection || !connection->StartSession())
        return 0;
    const platform::db::SqlDialect& dialect = connection->Dialect();
    platform::db::Statement rows;
    // Finds the text anywhere in the name: flow becomes %flow%. An empty text becomes %%, which
    // matches every name that is not null, and a % or _ within the text acts as a wildcard.
    if (Query(*connection, rows,
              L"SELECT [ID] FROM " + ResultDbName(dialect, CResultDbTableInfo::AddInfoValuesTableName()) +
                  L" WHERE [Name] " + dialect.CaselessLike() + L" ?",
              {Value(std::wstring(L"%") + text.GetString() + L"%")})) {
        while (rows.Fetch() == FetchResult::Row) {
            int32_t id = 0;
            // An id that cannot be converted is left out, and the set keeps equal ids once, so the
            // result is the number of different ids.
            if (rows.Cell(0).ToInt32(id))
                values.insert(id);
        }
    }
    connection->EndSession();
    return static_cast<unsigned>(values.size());
}
