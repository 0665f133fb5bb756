#include "basic-modules/ParamDatabase.h"

#include "platform/core/CodePage.h"

#include <cwctype>
#include <filesystem>

namespace stemwood {

using platform::db::Backend;
using platform::db::FetchResult;
using platform::db::Value;

namespace {

constexpr const wchar_t* kSource = L"Parameter database";

void Fail(const std::wstring& description) { platform::db::SetLastError(kSource, description); }

std::vector<std::wstring> SplitNames(const std::wstring& list) {
    std::vector<std::wstring> names;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(L',', start);
        const std::wstring name = PlainParameterName(list.substr(start, comma - start));
        if (!name.empty())
            names.push_back(name);
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    return names;
}

// The index of a column by its name, letter case ignored as the server's catalogue does; -1 when none.
int ColumnByName(const CParamRecordSet& rows, const std::wstring& name) {
    auto lower = [](std::wstring text) {
        for (wchar_t& c : text)
            c = static_cast<wchar_t>(std::towlower(c));
        return text;
    };
    const std::wstring wanted = lower(name);
    for (size_t i = 0; i < rows.FieldCount(); ++i)
        if (lower(rows.Field(i).name) == wanted)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

void ReportDatabaseError(PrWin::Style style) {
    const auto error = platform::db::TakeLastError();
    if (error) {
        PrWin::Output(PrWin::CatParameterDataBase, style, L"%s (%d)\n", CString(error->description.c_str()),
                      error->nativeCode);
        return;
    }
    // No diagnostic: the generic failure code, spelt out as its parts.
    const long code = static_cast<long>(0x80004005L);
    PrWin::Output(PrWin::CatParameterDataBase, style,
                  L"ERROR:CDaoException\n  SCODE_CODE\t=%d\n  SCODE_FACILITY\t=%d\n  SCODE_SEVERITY\t=%d\n"
                  L"  ResultFromScode\t=%d\n",
                  static_cast<int>(code & 0xFFFF), static_cast<int>((code >> 16) & 0x1FFF), code < 0 ? 1 : 0,
                  static_cast<int>(code));
}

std::wstring PlainParameterName(const std::wstring& name) {
    size_t first = 0, last = name.size();
    while (first < last && std::iswspace(name[first]))
        ++first;
    while (last > first && std::iswspace(name[last - 1]))
        --last;
    if (last - first >= 2 && name[first] == L'[' && name[last - 1] == L']')
        ++first, --last;
    return name.substr(first, last - first);
}

// ---- CParamDatabase ----

CParamDatabase::CParamDatabase() : m_connection(std::make_unique<platform::db::Connection>()) {}

CParamDatabase::~CParamDatabase() = default;

bool CParamDatabase::OpenFile(const CString& path, bool exclusive, PrWin::Style style) {
    Close();
    std::error_code error;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(platform::ToUtf8(path), error)) {
        Fail(L"Could not find file '" + std::wstring(path.GetString()) + L"'.");
        ReportDatabaseError(style);
        return false;
    }
    return OpenConnection(Backend::Sqlite, platform::db::Connection::SqliteConnectionString(path.GetString()),
                          exclusive, style);
}

bool CParamDatabase::OpenConnection(Backend backend, const std::wstring& connectionString, bool exclusive,
                                    PrWin::Style style) {
    Close();
    if (connectionString.empty())
        Fail(L"The database cannot be named in a connection string.");
    if (connectionString.empty() || !m_connection->Open(backend, connectionString)) {
        ReportDatabaseError(style);
        return false;
    }
    return MakeReadOnly(exclusive, style);
}

bool CParamDatabase::MakeReadOnly(bool exclusive, PrWin::Style style) {
    bool done = true;
    if (m_connection->Kind() == Backend::Sqlite) {
        // An exclusive lock is taken by the first read and then kept until the database closes.
        if (exclusive)
            done = m_connection->Execute(L"PRAGMA locking_mode = EXCLUSIVE") &&
                   m_connection->Execute(L"SELECT count(*) FROM sqlite_master");
        done = done && m_connection->Execute(L"PRAGMA query_only = 1");
    } else {
        done = m_connection->Execute(L"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    }
    if (!done) {
        ReportDatabaseError(style);
        Close();
    }
    return done;
}

void CParamDatabase::Close() {
    if (m_connection->IsOpen())
        m_connection->Close();
}

bool CParamDatabase::HasTable(const std::wstring& name) {
    bool exists = false;
    return m_connection->TableExists(name, exists) && exists;
}

bool CParamDatabase::FindStoredQuery(const std::wstring& name, std::wstring& sql,
                                     std::vector<std::wstring>& parameters) {
    if (!HasTable(kStoredQueries))
        return false;
    platform::db::Statement rows;
    if (!m_connection->QueryBracketed(rows, L"SELECT [SqlText], [ParameterNames] FROM [StoredQueries] WHERE [Name] = ?",
                                      {Value(name)}) ||
        rows.Fetch() != FetchResult::Row)
        return false;
    sql = rows.Cell(0).ToText();
    parameters = SplitNames(rows.Cell(1).ToText());
    return true;
}

// ---- CParamQueryDef ----

int CParamQueryDef::Open(CParamDatabase& database, const std::wstring& name) {
    m_name = PlainParameterName(name);
    m_values.clear();
    if (!database.IsOpen() || !database.FindStoredQuery(m_name, m_sql, m_parameters)) {
        Fail(L"Item not found in this collection: query '" + m_name + L"'.");
        ReportDatabaseError(PrWin::StyleWarning);
        m_parameters.clear();
        return -1;
    }
    m_values.assign(m_parameters.size(), {false, std::wstring()});
    return ParameterCount();
}

bool CParamQueryDef::SetParamValue(const std::wstring& name, const std::wstring& value) {
    const std::wstring plain = PlainParameterName(name);
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i] == plain) {
            m_values[i] = {true, value};
            return true;
        }
    Fail(L"Item not found in this collection: parameter '" + plain + L"' of query '" + m_name + L"'.");
    ReportDatabaseError(PrWin::StyleWarning);
    return false;
}

bool CParamQueryDef::Bind(std::wstring& sql, std::vector<Value>& values) const {
    sql.clear();
    values.clear();
    for (const auto& [set, value] : m_values)
        if (!set) {
            Fail(L"Too few parameters. Expected " + std::to_wstring(m_parameters.size()) + L".");
            return false;
        }
    bool literal = false;
    for (size_t i = 0; i < m_sql.size(); ++i) {
        const wchar_t c = m_sql[i];
        if (c == L'\'')
            literal = !literal;
        if (literal || c != L'{') {
            sql += c;
            continue;
        }
        const size_t close = m_sql.find(L'}', i);
        const std::wstring name =
            close == std::wstring::npos ? std::wstring() : PlainParameterName(m_sql.substr(i + 1, close - i - 1));
        size_t index = 0;
        while (index < m_parameters.size() && m_parameters[index] != name)
            ++index;
        if (close == std::wstring::npos || index == m_parameters.size()) {
            Fail(L"The query '" + m_name + L"' marks a parameter it does not declare.");
            return false;
        }
        sql += L'?';
        values.emplace_back(m_values[index].second);
        i = close;
    }
    return true;
}

// ---- CParamRecordSet ----

bool CParamRecordSet::Open(CParamDatabase& database, const std::wstring& source) {
    Close();
    m_name = source;
    const bool named =
        source.size() >= 2 && source.front() == L'[' && source.back() == L']' && source.find(L']') == source.size() - 1;
    const std::wstring name = named ? source.substr(1, source.size() - 2) : source;
    m_name = name;
    std::wstring sql;
    std::vector<std::wstring> parameters;
    if (database.FindStoredQuery(name, sql, parameters)) {
        CParamQueryDef query;
        if (query.Open(database, name) < 0)
            return false;
        return Open(database, query);
    }
    if (!named || !database.HasTable(name)) {
        Fail(L"No table or query named '" + name + L"'.");
        ReportDatabaseError(PrWin::StyleWarning);
        return false;
    }
    return Run(database, L"SELECT * FROM [" + name + L"]", {});
}

bool CParamRecordSet::Open(CParamDatabase& database, const CParamQueryDef& query) {
    Close();
    m_name = query.Name();
    std::wstring sql;
    std::vector<platform::db::Value> values;
    if (!query.Bind(sql, values)) {
        ReportDatabaseError(PrWin::StyleWarning);
        return false;
    }
    return Run(database, sql, values);
}

bool CParamRecordSet::Run(CParamDatabase& database, const std::wstring& bracketed,
                          const std::vector<platform::db::Value>& values) {
    if (!database.IsOpen() || !database.Connection().QueryBracketed(m_rows, bracketed, values) ||
        m_rows.Fetch() == FetchResult::Error) {
        if (!database.IsOpen())
            Fail(L"The database is not open.");
        ReportDatabaseError(PrWin::StyleWarning);
        m_rows.Close();
        return false;
    }
    return true;
}

bool CParamRecordSet::MoveNext() {
    if (m_rows.Fetch() != FetchResult::Error)
        return true;
    ReportDatabaseError(PrWin::StyleWarning);
    return false;
}

int CParamRecordSet::FieldIndex(const std::wstring& name) const {
    for (size_t i = 0; i < FieldCount(); ++i)
        if (Field(i).name == name)
            return static_cast<int>(i);
    return -1;
}

std::pair<long, long> ReadCachingVersions(CParamDatabase& database, const std::wstring& type) {
    CParamQueryDef query;
    CParamRecordSet versions;
    if (query.Open(database, L"QueryCaching") < 0 || !query.SetParamValue(L"[Getriebe-Typ]", type) ||
        !versions.Open(database, query))
        return {-1, -1};
    // The columns are bound by name, in whatever order the query answers them.
    int columns[3] = {-1, -1, -1};
    const wchar_t* const names[3] = {L"BoxVersion", L"GeneralVersion", L"CachePath"};
    for (size_t i = 0; i < 3; ++i) {
        columns[i] = ColumnByName(versions, names[i]);
        if (columns[i] < 0) {
            Fail(L"Item not found in this collection: field '" + std::wstring(names[i]) +
                 L"' of query 'QueryCaching'.");
            ReportDatabaseError(PrWin::StyleWarning);
            return {-1, -1};
        }
    }
    if (versions.IsEOF())
        return {-1, -1};
    int32_t typeVersion = -1, generalVersion = -1;
    if (!versions.Value(static_cast<size_t>(columns[0])).ToInt32(typeVersion))
        typeVersion = -1;
    if (!versions.Value(static_cast<size_t>(columns[1])).ToInt32(generalVersion))
        generalVersion = -1;
    return {typeVersion, generalVersion};
}

}  // namespace stemwood
