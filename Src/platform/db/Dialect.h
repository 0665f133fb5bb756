#pragma once
// What differs between the SQL of the database servers the system talks to. Statements are
// written once with bracketed names ("SELECT [Version] FROM [Version]"); the dialect turns the
// brackets into its own quoting, so one quoting rule holds for every name, mixed case kept. A
// name it cannot quote (empty, longer than 63 bytes of UTF-8, holding a control character, a
// single or double quote, a bracket or a backquote) is refused, never passed on. Built: SQLite (brackets kept)
// and PostgreSQL (double quotes); a further server is one more subclass.

#include <string>
#include "platform/db/PlatformDbExport.h"

namespace platform::db {

enum class Backend {
    Sqlite,
    Postgres
};

class PLATFORMDB_EXPORT SqlDialect {
public:
    virtual ~SqlDialect();

    virtual Backend Kind() const = 0;
    virtual const wchar_t* Name() const = 0;

    // True when the name can be quoted; `quoted` receives it in the dialect's quoting.
    bool QuoteName(const std::wstring& name, std::wstring& quoted) const;
    // The statement with every [name] in the dialect's quoting; false (and `sql` empty) when a
    // bracket is unbalanced or a name refused. Text inside '...' literals is left alone.
    bool Translate(const std::wstring& bracketed, std::wstring& sql) const;

    // The column type of a Unicode text of at most `characters` characters.
    virtual std::wstring TextType(unsigned characters) const = 0;
    // Column types of 32-bit integers, 4-byte and 8-byte reals, date and time.
    virtual std::wstring IntegerType() const { return L"INTEGER"; }
    virtual std::wstring RealType() const { return L"REAL"; }
    virtual std::wstring DoubleType() const = 0;
    virtual std::wstring TimestampType() const = 0;
    // The column type of bytes of any length.
    virtual std::wstring BinaryType() const = 0;

    // New row ids: the clause appended to an INSERT so that it returns the new key in column
    // `keyColumn` (empty where the server cannot), and the query that answers the last new id
    // of this connection (empty where the INSERT returns it).
    virtual std::wstring InsertReturning(const std::wstring& keyColumn) const = 0;
    virtual std::wstring LastInsertIdQuery() const = 0;

    // The hidden key column that every row has (SQLite's rowid), or empty when rows are keyed by
    // their table's primary key only.
    virtual std::wstring ImplicitRowKey() const = 0;

    // Whether a failed statement spoils the open transaction, so that every later statement of
    // it fails until it is rolled back (PostgreSQL): callers ask the catalogue instead of trying
    // a statement and looking at its failure.
    virtual bool FailureAbortsTransaction() const = 0;

    // Whether tables live in named schemas ("dbo"."MainData"); where not, a schema prefix is
    // dropped.
    virtual bool HasSchemas() const = 0;
    // The statement that empties a table (the name already quoted).
    virtual std::wstring EmptyTableStatement(const std::wstring& quotedTable) const = 0;
    // A query of one row and one column: the server's local time to the second, as
    // "YYYY-MM-DD hh:mm:ss".
    virtual std::wstring CurrentTimeQuery() const = 0;
    // The comparison operator of a LIKE pattern that ignores letter case.
    virtual std::wstring CaselessLike() const = 0;
    // The database that every server has, for a login test; empty where no login exists.
    virtual std::wstring MaintenanceDatabase() const = 0;

protected:
    virtual std::wstring Quote(const std::wstring& name) const = 0;
};

// The dialect object of a backend; lives as long as the program.
PLATFORMDB_EXPORT const SqlDialect& DialectOf(Backend backend);

}  // namespace platform::db
