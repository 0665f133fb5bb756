/*
 * Makes one database per test, chooses where its files live and can fill it from a SQLite file.
 * The constructor either names a file in the test's folder or has the shared cluster create a
 * database, and m_ready records the outcome for Open(), CopyFrom() and the destructor. For
 * PostgreSQL, CopyFrom() reads each table over a second connection, rebuilds it in the target's
 * dialect and inserts its rows in one transaction per table. A failure at a later table therefore
 * leaves the earlier ones in place.
 */
#include "platform/db/testing/PostgresCluster.h"

#include "platform/core/CodePage.h"

#include <cstdint>
#include <filesystem>

#include <unistd.h>

namespace platform::db::testing {

std::string Diagnosis();

namespace {

// Chooses the target's type from the kind of the source column, not from the type text it was
// declared with.
std::wstring TypeOf(const SqlDialect& dialect, const ColumnInfo& column) {
    switch (column.kind) {
    case ColumnKind::Integer16: return L"SMALLINT";
    case ColumnKind::Integer32: return dialect.IntegerType();
    case ColumnKind::Integer64: return L"BIGINT";
    case ColumnKind::Real32: return dialect.RealType();
    case ColumnKind::Real64: return dialect.DoubleType();
    case ColumnKind::Timestamp: return dialect.TimestampType();
    case ColumnKind::Text:
        // Only a length from 1 to 10000 is kept: 50 becomes TextType(50), while 0 (no known
        // length) or 20000 becomes plain TEXT.
        if (column.size > 0 && column.size <= 10000)
            return dialect.TextType(static_cast<unsigned>(column.size));
        return L"TEXT";
    default: return L"TEXT";
    }
}

}  // namespace

std::filesystem::path DatabaseFolderBase() {
    // Worked out once, on the first call, so that all test databases of the process share one base
    // even if the free space changes later.
    static std::filesystem::path const base = [] {
        std::filesystem::path const memory = "/dev/shm";
        std::error_code error;
        std::filesystem::space_info const space = std::filesystem::space(memory, error);
        // The error is tested first because a failed space() reports the largest possible number
        // as available. The threshold is 1 GiB, and creating entries in a folder takes both write
        // and search permission.
        if (!error && space.available >= (std::uintmax_t{1} << 30) && access(memory.c_str(), W_OK | X_OK) == 0)
            return memory;
        return std::filesystem::temp_directory_path();
    }();
    return base;
}

TestDatabase::TestDatabase(Backend backend) : m_backend(backend) {
    if (backend == Backend::Sqlite) {
        m_database = platform::Utf8ToWide((m_folder / "test.db").string());
        m_connectionString = Connection::SqliteConnectionString(m_database);
        m_ready = true;
        return;
    }
    PostgresCluster& cluster = PostgresCluster::Instance();
    // On failure m_ready stays false and m_failure holds the reason from the cluster.
    if (!cluster.CreateDatabase(m_database, m_failure))
        return;
    m_connectionString = cluster.ConnectionString(m_database);
    m_ready = true;
}

TestDatabase::~TestDatabase() {
    // m_database may already hold a name when the creation failed, so m_ready, not the name, tells
    // whether there is a database to drop.
    if (m_backend == Backend::Postgres && m_ready)
        PostgresCluster::Instance().DropDatabase(m_database);
}

bool TestDatabase::Open(Connection& connection) const {
    return m_ready && connection.Open(m_backend, m_connectionString);
}

bool TestDatabase::CopyFrom(const std::wstring& sqlitePath, std::string& failure) {
    if (!m_ready) {
        failure = m_failure;
        return false;
    }
    if (m_backend == Backend::Sqlite) {
        std::error_code error;
        // The target is the very file the connection string names, so a later Open() sees the
        // copy. A file already there is replaced.
        std::filesystem::copy_file(platform::WideToUtf8(sqlitePath), m_folder / "test.db",
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            failure = "cannot copy " + platform::WideToUtf8(sqlitePath) + ": " + error.message();
        return !error;
    }
    Connection source;
    Connection target;
    if (!source.Open(Backend::Sqlite, Connection::SqliteConnectionString(sqlitePath)) || !Open(target)) {
        failure = "cannot open the databases: " + Diagnosis();
        return false;
    }
    std::vector<std::wstring> tables;
    if (!source.Tables(tables)) {
        failure = "cannot list the tables: " + Diagnosis();
        return false;
    }
    const SqlDialect& sourceDialect = source.Dialect();
    const SqlDialect& dialect = target.Dialect();
    for (const std::wstring& table : tables) {
        // The name is quoted twice, since the SELECT runs in the source's dialect and the CREATE
        // and INSERT in the target's.
        std::wstring quotedSource, quoted;
        if (!sourceDialect.QuoteName(table, quotedSource) || !dialect.QuoteName(table, quoted)) {
            failure = "a table name cannot be quoted: " + platform::WideToUtf8(table);
            return false;
        }
        Statement rows;
        std::vector<std::wstring> key;
        // SQLite's rowid is no column of the copy; a declared primary key is.
        Statement keys;
        if (!source.Query(rows, L"SELECT * FROM " + quotedSource)) {
            failure = "cannot read " + platform::WideToUtf8(table) + ": " + Diagnosis();
            return false;
        }
        std::vector<ColumnInfo> declared;
        source.Columns(table, declared);
        std::wstring create = L"CREATE TABLE " + quoted + L" (";
        std::wstring insert = L"INSERT INTO " + quoted + L" VALUES (";
        for (size_t i = 0; i < rows.ColumnCount(); ++i) {
            ColumnInfo column = rows.Columns()[i];
            // The declared length replaces the one the query reports only when both agree on the
            // kind: a text column declared with 40 becomes TextType(40).
            if (i < declared.size() && declared[i].kind == column.kind && declared[i].size > 0)
                column.size = declared[i].size;
            std::wstring name;
            if (!dialect.QuoteName(column.name, name)) {
                failure = "a column name cannot be quoted: " + platform::WideToUtf8(column.name);
                return false;
            }
            create += (i ? L", " : L"") + name + L" " + TypeOf(dialect, column);
            // Grows one marker per column: three columns give VALUES (?, ?, ?). No column names
            // are listed, so the order must match that of the CREATE TABLE.
            insert += i ? L", ?" : L"?";
        }
        Statement primary;
        std::wstring keyText;
        // SQLite numbers the key columns from 1 in pk and gives 0 to the others. Sorting by pk
        // keeps the order of a composite key: a key declared as (b, a) on columns a, b is rebuilt
        // as (b, a). A table without a key gets no PRIMARY KEY clause.
        if (source.Query(primary, L"SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", {table})) {
            while (primary.Fetch() == FetchResult::Row) {
                std::wstring name;
                dialect.QuoteName(primary.Cell(0).ToText(), name);
                keyText += (keyText.empty() ? L"" : L", ") + name;
            }
        }
        if (!keyText.empty())
            create += L", PRIMARY KEY (" + keyText + L")";
        create += L")";
        insert += L")";
        if (!target.Execute(create)) {
            failure = "cannot create " + platform::WideToUtf8(table) + ": " + Diagnosis();
            return false;
        }
        Statement adding;
        if (!adding.Prepare(target, insert)) {
            failure = "cannot prepare the copy of " + platform::WideToUtf8(table) + ": " + Diagnosis();
            return false;
        }
        Transaction transaction(target);
        for (FetchResult r = rows.Fetch(); r == FetchResult::Row; r = rows.Fetch()) {
            std::vector<Value> values;
            // Cells are taken in column order, which is the order of the markers in the prepared
            // INSERT.
            for (size_t i = 0; i < rows.ColumnCount(); ++i)
                values.push_back(rows.Cell(i));
            if (!adding.Execute(values)) {
                failure = "cannot copy a row of " + platform::WideToUtf8(table) + ": " + Diagnosis();
                return false;
            }
        }
        if (!transaction.Commit()) {
            failure = "cannot commit the copy of " + platform::WideToUtf8(table) + ": " + Diagnosis();
            return false;
        }
    }
    return true;
}

}  // namespace platform::db::testing
