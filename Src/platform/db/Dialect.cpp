/*
 * Rewrites bracketed statement text into the quoting of SQLite or PostgreSQL and supplies the SQL
 * fragments in which the two differ. Translate scans the text once and hands each bracketed name
 * to QuoteName, which lets Quotable judge it before the subclass's Quote wraps it. Quote checks
 * and escapes nothing itself, so a name must reach it through QuoteName. The dialect objects hold
 * no state, and DialectOf gives out one shared instance of each.
 */
#include "platform/db/Dialect.h"

#include "platform/core/CodePage.h"

namespace platform::db {

namespace {

// PostgreSQL cuts longer names silently; the same limit holds everywhere so that a name works
// on every server or on none.
constexpr size_t kLongestNameBytes = 63;

bool Quotable(const std::wstring& name) {
    if (name.empty())
        return false;
    for (wchar_t c : name)
        // A single quote, too: the drivers read it inside a name as the start of a literal and
        // miscount the parameter markers after it.
        if (c < 0x20 || c == 0x7F || c == L'"' || c == L'\'' || c == L'[' || c == L']' || c == L'`')
            return false;
    // The limit counts encoded bytes, not characters: 32 letters of two bytes each make 64 bytes
    // and are refused, while 63 ASCII letters pass.
    return platform::WideToUtf8(name).size() <= kLongestNameBytes;
}

class SqliteDialect final : public SqlDialect {
public:
    Backend Kind() const override { return Backend::Sqlite; }
    const wchar_t* Name() const override { return L"SQLite"; }
    std::wstring TextType(unsigned characters) const override {
        return L"NVARCHAR(" + std::to_wstring(characters) + L")";
    }
    std::wstring DoubleType() const override { return L"DOUBLE"; }
    std::wstring TimestampType() const override { return L"DATETIME"; }
    std::wstring BinaryType() const override { return L"BLOB"; }
    // Empty here goes with a filled LastInsertIdQuery; the PostgreSQL class has it the other way
    // round, so a caller finds one of the two ways to learn a new key.
    std::wstring InsertReturning(const std::wstring&) const override { return {}; }
    std::wstring LastInsertIdQuery() const override { return L"SELECT last_insert_rowid()"; }
    std::wstring ImplicitRowKey() const override { return L"rowid"; }
    bool FailureAbortsTransaction() const override { return false; }
    bool HasSchemas() const override { return false; }
    std::wstring EmptyTableStatement(const std::wstring& quotedTable) const override {
        // SQLite has no TRUNCATE statement; a DELETE without a WHERE clause empties the table.
        return L"DELETE FROM " + quotedTable;
    }
    std::wstring CurrentTimeQuery() const override { return L"SELECT datetime('now', 'localtime')"; }
    std::wstring CaselessLike() const override { return L"LIKE"; }
    std::wstring MaintenanceDatabase() const override { return {}; }

protected:
    std::wstring Quote(const std::wstring& name) const override { return L"[" + name + L"]"; }
};

class PostgresDialect final : public SqlDialect {
public:
    Backend Kind() const override { return Backend::Postgres; }
    const wchar_t* Name() const override { return L"PostgreSQL"; }
    std::wstring TextType(unsigned characters) const override {
        return L"VARCHAR(" + std::to_wstring(characters) + L")";
    }
    std::wstring DoubleType() const override { return L"DOUBLE PRECISION"; }
    std::wstring TimestampType() const override { return L"TIMESTAMP"; }
    std::wstring BinaryType() const override { return L"BYTEA"; }
    std::wstring InsertReturning(const std::wstring& keyColumn) const override {
        std::wstring quoted;
        // A refused key name also gives an empty clause, so the INSERT it is appended to would
        // return no key.
        if (!QuoteName(keyColumn, quoted))
            return {};
        // The leading blank lets the clause be appended directly to the INSERT text.
        return L" RETURNING " + quoted;
    }
    std::wstring LastInsertIdQuery() const override { return {}; }
    std::wstring ImplicitRowKey() const override { return {}; }
    bool FailureAbortsTransaction() const override { return true; }
    bool HasSchemas() const override { return true; }
    std::wstring EmptyTableStatement(const std::wstring& quotedTable) const override {
        return L"TRUNCATE TABLE " + quotedTable;
    }
    std::wstring CurrentTimeQuery() const override {
        // The format drops fractions of a second, which gives the same shape as SQLite's
        // datetime().
        return L"SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')";
    }
    std::wstring CaselessLike() const override { return L"ILIKE"; }
    std::wstring MaintenanceDatabase() const override { return L"postgres"; }

protected:
    std::wstring Quote(const std::wstring& name) const override { return L"\"" + name + L"\""; }
};

}  // namespace

SqlDialect::~SqlDialect() = default;

bool SqlDialect::QuoteName(const std::wstring& name, std::wstring& quoted) const {
    // On refusal `quoted` keeps its former content, unlike `sql` in Translate, which is cleared.
    if (!Quotable(name))
        return false;
    quoted = Quote(name);
    return true;
}

// For PostgreSQL, "SELECT [a] FROM [b] WHERE [c] = '[x]'" becomes "SELECT "a" FROM "b" WHERE "c" =
// '[x]'". Outside a literal a bracket always delimits a name, so an array subscript cannot be
// written in such a text.
bool SqlDialect::Translate(const std::wstring& bracketed, std::wstring& sql) const {
    std::wstring out;
    out.reserve(bracketed.size() + 16);
    bool inLiteral = false;
    for (size_t i = 0; i < bracketed.size(); ++i) {
        const wchar_t c = bracketed[i];
        if (inLiteral) {
            out += c;
            if (c == L'\'')
                inLiteral = false;  // a doubled quote re-enters on the next character
            continue;
        }
        if (c == L'\'') {
            inLiteral = true;
            out += c;
            continue;
        }
        // The name branch below skips its own closing bracket, so one met here was never opened.
        if (c == L']') {
            sql.clear();
            return false;
        }
        if (c != L'[') {
            out += c;
            continue;
        }
        // The first closing bracket ends the name. In "[a[b]" the name is therefore "a[b", which
        // Quotable refuses for its inner bracket.
        const size_t close = bracketed.find(L']', i + 1);
        std::wstring quoted;
        if (close == std::wstring::npos || !QuoteName(bracketed.substr(i + 1, close - i - 1), quoted)) {
            sql.clear();
            return false;
        }
        out += quoted;
        // Stands on the closing bracket; the loop's increment then moves past it.
        i = close;
    }
    // A literal still open at the end would have hidden later brackets from translation, so the
    // whole text is refused.
    if (inLiteral) {
        sql.clear();
        return false;
    }
    sql = std::move(out);
    return true;
}

const SqlDialect& DialectOf(Backend backend) {
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    // The cast gives both branches a common type, since neither subclass converts to the other.
    // Any value but Postgres gets SQLite.
    return backend == Backend::Postgres ? static_cast<const SqlDialect&>(postgres) : sqlite;
}

}  // namespace platform::db
