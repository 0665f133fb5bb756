#include "databases/VyrParamDbServices.h"

#include "databases/VyrDbConnection.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <ctime>

using platform::db::Value;

namespace {

struct LanguageCode {
    const wchar_t* code;
    unsigned short language;
};

constexpr LanguageCode kLanguages[] = {{L"CCZ", 1029}, {L"CG", 1031},  {L"CE", 1033},  {L"CF", 1036}, {L"CI", 1040},
                                       {L"CJP", 1041}, {L"CCN", 2052}, {L"CPT", 2070}, {L"CS", 3082}};
constexpr unsigned short kNoLanguage = 1024;

// Gives the session use back on every path.
class SessionUse {
public:
    explicit SessionUse(CVyrDbConnection* connection)
        : m_connection(connection), m_started(connection && connection->StartSession()) {}
    ~SessionUse() {
        if (m_connection && m_connection->Connected())
            m_connection->EndSession();
    }
    SessionUse(const SessionUse&) = delete;
    SessionUse& operator=(const SessionUse&) = delete;
    bool Started() const { return m_started; }

private:
    CVyrDbConnection* m_connection;
    bool m_started;
};

// The first column of the first row of a query; NULL reads as 0.
bool SelectNumber(CVyrDbConnection* connection, const wchar_t* text, const std::vector<Value>& parameters, long& value,
                  bool& found) {
    CVyrDbRowSet rows;
    found = false;
    const bool selected = connection->SelectCommand(rows, text, false, parameters);
    // The query's own session use; the caller's stays.
    connection->EndSession();
    if (!selected)
        return false;
    if (!rows.OnRow())
        return true;
    found = true;
    int32_t number = 0;
    if (!rows.IsNull(1) && !rows.GetInt(1, number)) {
        platform::db::SetLastError(connection->Dialect().Name(), L"The value is no 32-bit integer.");
        CVyrDbConnection::PrintLastError(text);
        return false;
    }
    value = number;
    return true;
}

bool Run(CVyrDbConnection* connection, const wchar_t* text, const std::vector<Value>& parameters = {}) {
    CVyrDbRowSet command;
    const bool executed = connection->ExecuteCommand(command, text, parameters);
    connection->EndSession();
    return executed;
}

CString NowText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t text[32];
    std::wcsftime(text, 32, L"%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::wstring Unquoted(const wchar_t* doubled) {
    std::wstring text;
    for (const wchar_t* p = doubled; *p; ++p) {
        text += *p;
        if (*p == L'\'' && p[1] == L'\'')
            ++p;
    }
    return text;
}

}  // namespace

CVyrParamDbServices::CVyrParamDbServices() = default;
CVyrParamDbServices::~CVyrParamDbServices() = default;

CVyrParamDbServices::CVyrParamDbServices(const CVyrParamDbServices& other)
    : CResSeaTableInterface(), m_connection(other.m_connection), m_tableName(other.m_tableName),
      m_seaIndex(other.m_seaIndex), m_lineIndex(other.m_lineIndex), m_firstLineIndex(other.m_firstLineIndex) {}

CVyrParamDbServices& CVyrParamDbServices::operator=(const CVyrParamDbServices& other) {
    m_connection = other.m_connection;
    m_tableName = other.m_tableName;
    m_seaIndex = other.m_seaIndex;
    m_lineIndex = other.m_lineIndex;
    m_firstLineIndex = other.m_firstLineIndex;
    m_command.Close();
    return *this;
}

bool CVyrParamDbServices::CheckIsParamDb(CVyrDbConnection* connection, bool* hasIpParamAndStore,
                                         bool* hasIpLearnParams) {
    if (!connection || !connection->StartSession())
        return false;
    std::vector<std::wstring> tables;
    if (!connection->Database().Tables(tables)) {
        CVyrDbConnection::PrintLastError(nullptr);
        connection->CloseConnection();
        return false;
    }
    bool alias = false, mode = false, signal = false, stores = false, learn = false;
    for (const std::wstring& name : tables) {
        alias |= name == L"AliasType";
        mode |= name == L"Mode";
        signal |= name == L"ApplicationSignal";
        stores |= name == L"IpParamAndStore";
        learn |= name == L"IpLearnParams";
    }
    connection->EndSession();
    if (hasIpParamAndStore)
        *hasIpParamAndStore = stores;
    if (hasIpLearnParams)
        *hasIpLearnParams = learn;
    return alias && mode && signal;
}

unsigned short CVyrParamDbServices::GetParamDbLanguage(CVyrDbConnection* connection) {
    SessionUse session(connection);
    if (!session.Started())
        return kNoLanguage;
    CVyrDbRowSet table;
    if (!connection->OpenTableQuiet(table, L"Language") || table.MoveNext() == CVyrDbRowSet::MoveFailed) {
        CVyrDbConnection::PrintLastError(nullptr);
        return kNoLanguage;
    }
    CString code;
    if (!table.OnRow() || !table.GetText(1, code))
        return kNoLanguage;
    for (const LanguageCode& entry : kLanguages)
        if (code == entry.code)
            return entry.language;
    return kNoLanguage;
}

void CVyrParamDbServices::SetParamDbLanguage(unsigned short language, CVyrDbConnection* connection) {
    SessionUse session(connection);
    if (!session.Started())
        return;
    for (const LanguageCode& entry : kLanguages)
        if (entry.language == language) {
            connection->SetStringValue(CString(L"Language"), 1, 0, entry.code);
            return;
        }
}

long CVyrParamDbServices::GetDbVersion(CVyrDbConnection* connection) {
    SessionUse session(connection);
    if (!session.Started())
        return -2;
    long version = 0;
    bool found = false;
    if (!SelectNumber(connection, L"SELECT Max([Version]) AS maxid FROM [Version];", {}, version, found))
        return -1;
    return version;
}

long CVyrParamDbServices::GetGeneralDataVersion(CVyrDbConnection* connection) {
    SessionUse session(connection);
    if (!session.Started())
        return -2;
    long version = 0;
    bool found = false;
    if (!SelectNumber(connection, L"SELECT [GeneralVersion] AS result FROM [CurrentVersion];", {}, version, found) ||
        !found)
        return -1;
    return version;
}

long CVyrParamDbServices::GetTypeDataVersion(CVyrDbConnection* connection, const wchar_t* typeName) {
    SessionUse session(connection);
    if (!session.Started())
        return -2;
    long type = 0;
    bool found = false;
    if (!SelectNumber(connection, L"SELECT [TypeId] FROM [AliasType] WHERE [AliasName] = ?;",
                      {Value(typeName ? typeName : L"")}, type, found) ||
        !found)
        return -1;
    long version = 0;
    if (!SelectNumber(connection, L"SELECT [Version] FROM [TypeVersion] WHERE [Id] = ?;", {Value(int64_t{type})},
                      version, found) ||
        !found)
        return -1;
    return version;
}

unsigned long CVyrParamDbServices::IncreaseDbVersion(const CString& comment, CVyrDbConnection* connection,
                                                     bool generalData, const std::set<int>& types) {
    SessionUse session(connection);
    if (!session.Started())
        return 0;
    platform::db::Transaction transaction(connection->Database());
    if (!transaction.Started()) {
        CVyrDbConnection::PrintLastError(L"CurrentVersion");
        return 0;
    }
    long counter = 0, version = 0;
    bool found = false;
    if (!SelectNumber(connection, L"SELECT Max([CurrentVersion]) AS maxid FROM [CurrentVersion];", {}, counter,
                      found) ||
        !SelectNumber(connection, L"SELECT Max([Version]) AS maxid FROM [Version];", {}, version, found))
        return 0;
    ++counter;
    ++version;
    bool written = Run(connection, L"UPDATE [CurrentVersion] SET [CurrentVersion] = ?;", {Value(int64_t{counter})});
    if (written && generalData)
        written = Run(connection, L"UPDATE [CurrentVersion] SET [GeneralVersion] = ?;", {Value(int64_t{counter})});
    if (written)
        written = Run(connection,
                      L"INSERT INTO [Version] ([Version], [Date], [Operator], [Comment], [VersionCounter]) "
                      L"VALUES (?, ?, ?, ?, ?);",
                      {Value(int64_t{version}), Value(NowText().GetString()), Value(L"Kestrim"),
                       Value(comment.IsEmpty() ? L"(Kestrim)" : comment.GetString()), Value(int64_t{counter})});
    if (written && types.count(-1))
        written = Run(connection, L"UPDATE [TypeVersion] SET [Version] = ?;", {Value(int64_t{counter})});
    else
        for (auto id = types.begin(); written && id != types.end(); ++id)
            written = Run(connection, L"UPDATE [TypeVersion] SET [Version] = ? WHERE [Id] = ?;",
                          {Value(int64_t{counter}), Value(*id)});
    if (!written || !transaction.Commit()) {
        CVyrDbConnection::PrintLastError(L"Version");
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"The data base version was not raised: a statement failed and every change was undone.\n");
        return 0;
    }
    return static_cast<unsigned long>(version);
}

// Saving seas: the sea hands its lines over one by one; they are collected, checked against the
// widths of their columns, and written in one transaction, so that a failed save leaves the
// table as it was.

bool CVyrParamDbServices::SaveResSeaAs(CResourceSea* sea, const wchar_t* table, CVyrDbConnection* connection) {
    return TransferSeas({sea}, table ? table : L"", connection, true);
}

bool CVyrParamDbServices::SaveSeabaseAs(const wchar_t* prefix, CVyrDbConnection* connection) {
    return TransferSeas({CSeaBase::ApplicationSea(), CSeaBase::PreferenceSea()}, SeaBaseTable(prefix), connection,
                        true);
}

CString CVyrParamDbServices::SeaBaseTable(const wchar_t* prefix) {
    CString table;
    table.Format(L"%sSeaBase", prefix ? prefix : L"");
    return table;
}

// Sea i of the table has the sea index i. Saved, the second one starts at the thousand after the
// next hundred of line indices.
bool CVyrParamDbServices::TransferSeas(std::initializer_list<CResourceSea*> seas, const CString& table,
                                       CVyrDbConnection* connection, bool save) {
    for (CResourceSea* sea : seas)
        if (!sea)
            return false;
    SessionUse session(connection);
    if (!session.Started())
        return false;
    m_connection = connection;
    m_tableName = table;
    const bool done = save ? SaveSeas(seas) : LoadSeas(seas);
    m_connection = nullptr;
    return done;
}

bool CVyrParamDbServices::LoadSeas(std::initializer_list<CResourceSea*> seas) {
    int index = 0;
    for (CResourceSea* sea : seas)
        if (!LoadSea(sea, index++))
            return false;
    return true;
}

bool CVyrParamDbServices::SaveSeas(std::initializer_list<CResourceSea*> seas) {
    m_rows.clear();
    m_tooLong = false;
    m_lineIndex = m_firstLineIndex;
    m_seaIndex = 0;
    for (CResourceSea* sea : seas) {
        if (m_seaIndex > 0)
            m_lineIndex = ((m_lineIndex + 100) / 1000 + 1) * 1000;
        sea->SaveToTable(this);
        ++m_seaIndex;
    }
    return WriteSeaRows(m_tableName);
}

bool CVyrParamDbServices::WriteSeaRows(const wchar_t* table) {
    if (m_tooLong) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"Table '%s': a sea line is longer than its column (%d characters of name, %d of values); "
                      L"nothing was saved.\n",
                      table, static_cast<int>(kSeaNameChars), static_cast<int>(kSeaValueChars));
        return false;
    }
    platform::db::Transaction transaction(m_connection->Database());
    if (!transaction.Started() || !PreapreSeaTable()) {
        CVyrDbConnection::PrintLastError(table);
        return false;
    }
    std::wstring insert;
    CString bracketed;
    bracketed.Format(
        L"INSERT INTO [%s] ([LineIdx], [SeaIdx], [ResName], [ListIdx], [ResValues]) VALUES (?, ?, ?, ?, ?);", table);
    platform::db::Statement adding;
    if (!m_connection->Dialect().Translate(bracketed.GetString(), insert) ||
        !adding.Prepare(m_connection->Database(), insert)) {
        CVyrDbConnection::PrintLastError(table);
        return false;
    }
    for (const SeaRow& row : m_rows) {
        if (!adding.Execute(
                {Value(row.line), Value(row.sea), Value(row.name), Value(int64_t{row.listIndex}), Value(row.values)})) {
            CVyrDbConnection::PrintLastError(bracketed);
            return false;
        }
    }
    adding.Close();
    if (!transaction.Commit()) {
        CVyrDbConnection::PrintLastError(table);
        return false;
    }
    return true;
}

bool CVyrParamDbServices::PreapreSeaTable() {
    bool exists = false;
    if (!m_connection->Database().TableExists(m_tableName.GetString(), exists))
        return false;
    CString text;
    if (exists) {
        text.Format(L"DELETE FROM [%s];", m_tableName);
    } else {
        const platform::db::SqlDialect& dialect = m_connection->Dialect();
        text.Format(L"CREATE TABLE [%s] ([LineIdx] INT, [SeaIdx] INT, [ResName] %s, [ListIdx] INT, [ResValues] %s);",
                    m_tableName, dialect.TextType(kSeaNameChars).c_str(), dialect.TextType(kSeaValueChars).c_str());
    }
    if (!m_connection->Database().ExecuteBracketed(text.GetString()))
        return false;
    return true;
}

bool CVyrParamDbServices::StartTableSave() { return true; }

void CVyrParamDbServices::SaveNextLine(const wchar_t* name, const wchar_t* values, unsigned int listCounter) {
    if (!PrepareLineValues(name, values))
        return;
    SetCurrentListCounter(listCounter);
    // The prepared texts have every apostrophe doubled for a literal; parameters take them as
    // they are.
    SeaRow row{m_lineIndex, m_seaIndex, Unquoted(m_name), listCounter, Unquoted(m_values)};
    if (row.name.size() > kSeaNameChars || row.values.size() > kSeaValueChars)
        m_tooLong = true;
    m_rows.push_back(std::move(row));
    m_lineIndex += 5;
}

void CVyrParamDbServices::FinishTableSave() {}

bool CVyrParamDbServices::LoadResSeaAs(CResourceSea* sea, const wchar_t* table, CVyrDbConnection* connection) {
    return TransferSeas({sea}, table ? table : L"", connection, false);
}

bool CVyrParamDbServices::LoadSeabaseAs(const wchar_t* prefix, CVyrDbConnection* connection) {
    return TransferSeas({CSeaBase::ApplicationSea(), CSeaBase::PreferenceSea()}, SeaBaseTable(prefix), connection,
                        false);
}

bool CVyrParamDbServices::LoadSea(CResourceSea* sea, int seaIndex) {
    bool exists = false;
    if (!m_connection->Database().TableExists(m_tableName.GetString(), exists) || !exists) {
        if (!exists)
            platform::db::SetLastError(m_connection->Dialect().Name(), L"The table does not exist.");
        CVyrDbConnection::PrintLastError(m_tableName);
        return false;
    }
    m_seaIndex = seaIndex;
    sea->ReadFromTable(this, false);
    return true;
}

bool CVyrParamDbServices::StartTableRead() {
    CString text;
    text.Format(L"SELECT [ResName], [ListIdx], [ResValues] FROM [%s] WHERE [SeaIdx] = ? ORDER BY [LineIdx]",
                m_tableName);
    const bool selected = m_connection->SelectCommand(m_command, text, false, {Value(m_seaIndex)});
    // An empty sea has no first line to hand over; the sea then finishes no read.
    if (selected && m_command.OnRow() && CopyCurrentRow())
        return true;
    m_command.Close();
    m_connection->EndSession();
    return false;
}

bool CVyrParamDbServices::ReadNextLine() { return m_command.MoveNext() == CVyrDbRowSet::Moved && CopyCurrentRow(); }

bool CVyrParamDbServices::CopyCurrentRow() {
    CString name, values;
    int32_t counter = 0;
    m_command.GetText(1, name);
    m_command.GetText(3, values);
    if (!m_command.GetInt(2, counter) || counter < 0)
        counter = 0;
    m_name.Reserve(static_cast<size_t>(name.GetLength()) + 1);
    m_values.Reserve(static_cast<size_t>(values.GetLength()) + 1);
    std::wcscpy(m_name, name.GetString());
    std::wcscpy(m_values, values.GetString());
    SetCurrentListCounter(static_cast<unsigned>(counter));
    return true;
}

void CVyrParamDbServices::FinishTableRead() {
    // The read's query held a session use of its own.
    if (m_command.IsOpen() && m_connection)
        m_connection->EndSession();
    m_command.Close();
}
