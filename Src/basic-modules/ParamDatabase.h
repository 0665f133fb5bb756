#pragma once
// The parameter database as the parameter-database module reads it: a database opened read-only
// (optionally exclusively), its stored parameterised queries, and read-only row sets over tables,
// stored queries and statements. Stored queries live in the database's table "StoredQueries"
// ([Name], [SqlText], [ParameterNames]): the SQL text is written with bracketed names and marks
// each parameter as {Name}; the parameter names are listed comma-separated, each optionally in
// brackets. Every parameter value reaches the server as a bound parameter.
//
// Every failure is reported to the output window (category "Parameter data base") as
// "description (code)\n" in the caller's style, and answered with a failure value.
//
// Threads: one database and its row sets are used by one thread at a time.

#include "platform/core/CString.h"
#include "platform/db/Connection.h"

#include "Bellcove/PrWin.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "basic-modules/StemwoodEngineExport.h"

namespace stemwood {

// Reports the last database failure of this thread (or a generic one when none is pending).
STEMWOODENGINE_EXPORT void ReportDatabaseError(PrWin::Style style);

class STEMWOODENGINE_EXPORT CParamDatabase {
public:
    static constexpr const wchar_t* kStoredQueries = L"StoredQueries";

    CParamDatabase();
    ~CParamDatabase();
    CParamDatabase(const CParamDatabase&) = delete;
    CParamDatabase& operator=(const CParamDatabase&) = delete;

    // A SQLite file, never created; failures reported with `style`.
    bool OpenFile(const CString& path, bool exclusive, PrWin::Style style);
    // Any backend by its connection string (a shared server database).
    bool OpenConnection(platform::db::Backend backend, const std::wstring& connectionString, bool exclusive,
                        PrWin::Style style);
    bool IsOpen() const { return m_connection->IsOpen(); }
    void Close();

    platform::db::Connection& Connection() { return *m_connection; }
    // Whether a table of exactly this name exists (false also when the catalogue fails).
    bool HasTable(const std::wstring& name);
    // The stored query of that name: its SQL text and parameter names; false when none.
    bool FindStoredQuery(const std::wstring& name, std::wstring& sql, std::vector<std::wstring>& parameters);

private:
    bool MakeReadOnly(bool exclusive, PrWin::Style style);

    std::unique_ptr<platform::db::Connection> m_connection;
};

// A stored query opened by name, whose parameters are set by name before a row set is opened on
// it.
class STEMWOODENGINE_EXPORT CParamQueryDef {
public:
    // The number of parameters, -1 (reported, style 3) when the query cannot be found.
    int Open(CParamDatabase& database, const std::wstring& name);
    int ParameterCount() const { return static_cast<int>(m_parameters.size()); }
    // False (reported, style 3) for a name the query does not have.
    bool SetParamValue(const std::wstring& name, const std::wstring& value);
    const std::wstring& Name() const { return m_name; }
    const std::wstring& Sql() const { return m_sql; }
    // The statement with '?' for every parameter mark and the values in their order; false
    // (reported) when a parameter has no value or a mark names none.
    bool Bind(std::wstring& sql, std::vector<platform::db::Value>& values) const;

private:
    std::wstring m_name;
    std::wstring m_sql;
    std::vector<std::wstring> m_parameters;
    std::vector<std::pair<bool, std::wstring>> m_values;
};

// A read-only snapshot: after a successful open it stands on its first row or at its end.
class STEMWOODENGINE_EXPORT CParamRecordSet {
public:
    // "[name]": the stored query (without parameters) or the table of that name. Failures
    // reported with style 3.
    bool Open(CParamDatabase& database, const std::wstring& source);
    bool Open(CParamDatabase& database, const CParamQueryDef& query);
    void Close() { m_rows.Close(); }
    bool IsOpen() const { return m_rows.IsOpen(); }
    bool IsEOF() const { return !m_rows.OnRow(); }
    // False (reported, style 3) when the next row cannot be read.
    bool MoveNext();

    size_t FieldCount() const { return m_rows.ColumnCount(); }
    const platform::db::ColumnInfo& Field(size_t index) const { return m_rows.Columns()[index]; }
    const platform::db::Value& Value(size_t index) const { return m_rows.Cell(index); }
    // The field's index by exact name; -1 when none.
    int FieldIndex(const std::wstring& name) const;
    // What the record set was opened on, for messages.
    const std::wstring& Name() const { return m_name; }

private:
    bool Run(CParamDatabase& database, const std::wstring& bracketed, const std::vector<platform::db::Value>& values);

    platform::db::Statement m_rows;
    std::wstring m_name;
};

// The data versions of a type from the stored query "QueryCaching" with the parameter
// "[Getriebe-Typ]", its columns [BoxVersion], [GeneralVersion] and [CachePath] taken by name:
// (type version, general version); (-1, -1) when it returns no row or fails (a missing column
// reported, style 3).
STEMWOODENGINE_EXPORT std::pair<long, long> ReadCachingVersions(CParamDatabase& database, const std::wstring& type);

// Parameter names without blanks and surrounding brackets, for comparisons.
STEMWOODENGINE_EXPORT std::wstring PlainParameterName(const std::wstring& name);

}  // namespace stemwood
