/*
 * Keeps a set of numbers in a database table of its own, so that SQL statements can work with the
 * set, and drops the table when the object goes. The table's name carries a time stamp and a tag
 * of host and process. A living set normally holds a lock for that owner: an advisory lock on
 * PostgreSQL, a lock file named after the database on SQLite. Creating a set first sweeps old
 * tables of the same prefix whose owner's lock turns out to be free. Names and lock keys must
 * therefore be built alike in all processes sharing the database.
 */
#include "production-database/TemporaryTable.h"

#include "production-database/DatabaseReader.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileLock.h"
#include "platform/core/Thread.h"

#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

const CString CTemporaryTable::IDENT = L"Ident";

namespace {

using platform::db::Backend;

// The name's layout in characters: the time format gives 4 + 5 * 2 = 14 digits and TagOf pads the
// host to 8. ParseName counts back by these widths, so they change together.
constexpr int kStampDigits = 14;
constexpr int kHostDigits = 8;
const wchar_t* const kStampFormat = L"%Y%m%d%H%M%S";

struct Owner {
    uint32_t host = 0;
    uint32_t process = 0;
};

// The hash goes into table names and lock keys that other processes compare, so it must come out
// the same in each of them, which std::hash does not promise.
uint32_t HostHash(const CString& host) {
    uint32_t hash = 2166136261u;  // FNV-1a over the UTF-8 bytes
    for (const unsigned char byte : platform::WideToUtf8(host.GetString())) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

Owner ThisOwner() {
    static const Owner owner{HostHash(GetComputerName()), static_cast<uint32_t>(GetCurrentProcessId())};
    return owner;
}

CString TagOf(const Owner& owner) {
    CString tag;
    tag.Format(L"_%08x_%u", owner.host, owner.process);
    return tag;
}

// The advisory lock key of an owner on PostgreSQL.
int64_t LockKey(const Owner& owner) {
    // Host in the upper 32 bits, process in the lower: host 1 and process 5 give 4294967301. The
    // host is widened first, as shifting a 32-bit value by 32 is undefined.
    return static_cast<int64_t>((static_cast<uint64_t>(owner.host) << 32) | owner.process);
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexValue(wchar_t c) {
    if (IsDigit(c))
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

// A name of the prefix's sets: the prefix, 14 digits of the time and an owner tag. As the
// trailing digits of prefix and time are stripped together, a prefix ending in a digit matches
// no name.
bool ParseName(const CString& name, const CString& prefix, CTime& made, Owner& owner) {
    // Reads from the right. For the prefix "Tmp" and the name "Tmp20240131120000_00ab12cd_4711",
    // 4711 is the process, the 8 characters between the underscores are the host, and the head
    // "Tmp20240131120000" has 3 + 14 characters. Ten digits hold the largest 32-bit process
    // number; with an eleventh, a digit stands where the underscore must be and the name is
    // refused.
    int at = name.GetLength();
    int digits = 0;
    while (at > 0 && IsDigit(name[at - 1]) && digits < 10) {
        --at;
        ++digits;
    }
    if (digits == 0 || at < kHostDigits + 2 || name[at - 1] != L'_' || name[at - kHostDigits - 2] != L'_')
        return false;
    const uint64_t process = std::wcstoull(name.Mid(at).GetString(), nullptr, 10);
    if (process > UINT32_MAX)
        return false;
    uint32_t host = 0;
    for (int i = at - kHostDigits - 1; i < at - 1; ++i) {
        const int value = HexValue(name[i]);
        if (value < 0)
            return false;
        host = host << 4 | static_cast<uint32_t>(value);
    }
    const CString head = name.Left(at - kHostDigits - 2);
    if (head.GetLength() != prefix.GetLength() + kStampDigits)
        return false;
    int base = head.GetLength();
    // Given the length checked above, what is left equals the prefix only if all 14 characters
    // after it are digits, so std::stoi below gets nothing else.
    while (base > 0 && IsDigit(head[base - 1]))
        --base;
    if (head.Left(base) != prefix)
        return false;
    const CString stamp = head.Right(kStampDigits);
    auto number = [&stamp](int from, int count) { return std::stoi(stamp.Mid(from, count).GetString()); };
    made = CTime(number(0, 4), number(4, 2), number(6, 2), number(8, 2), number(10, 2), number(12, 2));
    if (made.GetTime() == -1)
        return false;
    owner = {host, static_cast<uint32_t>(process)};
    return true;
}

// The SQLite file of a connection string ("Database=..."), empty when it names none.
std::string SqliteFile(const CString& connectionString) {
    int at = 0;
    // In "Driver=x;Database={a;b.db}" the second value starts with a brace, so its end is looked
    // for behind the closing brace and the semicolon inside stays part of the name: the result is
    // "a;b.db". A database in memory has no file and gives the empty string.
    while (at < connectionString.GetLength()) {
        int end = connectionString.Find(L';', at);
        const int equals = connectionString.Find(L'=', at);
        if (equals < 0)
            break;
        if (connectionString.GetLength() > equals + 1 && connectionString[equals + 1] == L'{') {
            const int closing = connectionString.Find(L'}', equals);
            end = closing < 0 ? -1 : connectionString.Find(L';', closing);
        }
        CString key = connectionString.Mid(at, equals - at);
        key.Trim();
        key.MakeLower();
        CString value = end < 0 ? connectionString.Mid(equals + 1) : connectionString.Mid(equals + 1, end - equals - 1);
        value.Trim();
        if (value.GetLength() >= 2 && value[0] == L'{' && value[value.GetLength() - 1] == L'}')
            value = value.Mid(1, value.GetLength() - 2);
        if (key == L"database" && !value.IsEmpty() && value != L":memory:")
            return platform::WideToUtf8(value.GetString());
        if (end < 0)
            break;
        at = end + 1;
    }
    return {};
}

std::string OwnerFile(const std::string& database, const Owner& owner) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "-owner-%08x-%u", owner.host, owner.process);
    return database + tag;
}

// The owner locks of this process on SQLite files: one held lock file per database, counted
// by the sets that need it.
struct FileOwnerLock {
    std::unique_ptr<platform::FileLock> lock;
    int sets = 0;
};
std::mutex g_ownerMutex;
std::map<std::string, FileOwnerLock>& FileOwnerLocks() {
    static std::map<std::string, FileOwnerLock> locks;
    return locks;
}

bool TakeFileOwnerLock(const std::string& database) {
    const std::string file = OwnerFile(database, ThisOwner());
    std::lock_guard lock(g_ownerMutex);
    FileOwnerLock& entry = FileOwnerLocks()[file];
    if (!entry.lock) {
        entry.lock = std::make_unique<platform::FileLock>(file);
        if (!entry.lock->Held()) {
            // An entry whose lock is not held must not stay, or the next set would take it for a
            // held one.
            FileOwnerLocks().erase(file);
            return false;
        }
    }
    ++entry.sets;
    return true;
}

void ReleaseFileOwnerLock(const std::string& database) {
    const std::string file = OwnerFile(database, ThisOwner());
    std::lock_guard lock(g_ownerMutex);
    const auto found = FileOwnerLocks().find(file);
    if (found == FileOwnerLocks().end() || --found->second.sets > 0)
        return;
    std::error_code ignored;
    // The file is removed while the entry still owns the lock; erasing the entry then destroys the
    // lock object. A removal that fails is ignored.
    std::filesystem::remove(platform::FileLock::LockFileOf(file), ignored);
    FileOwnerLocks().erase(found);
}

// Asks the owner's lock whether the owner is gone; when it is, `release` gets what to do once
// its tables are dropped.
class OwnerCheck {
public:
    OwnerCheck(const CDatabaseAccessor& accessor, Backend backend) : m_accessor(accessor), m_backend(backend) {
        if (backend == Backend::Sqlite)
            m_database = SqliteFile(accessor.Settings().ConnectionString());
    }
    // The locks that Gone took are given back only here, after the caller's drops. Each advisory
    // lock is released on its own, so that one failed query does not skip the rest. The file locks
    // themselves end with m_files, after this body.
    ~OwnerCheck() {
        for (auto& [key, lock] : m_files) {
            std::error_code ignored;
            std::filesystem::remove(platform::FileLock::LockFileOf(key), ignored);
        }
        for (const int64_t key : m_advisory) {
            try {
                CDatabaseColumnLong done(L"Done");
                m_accessor.GetDatabaseReader(
                    L"SELECT CASE WHEN pg_advisory_unlock(CAST(? AS BIGINT)) THEN 1 ELSE 0 END AS [Done]", {&done},
                    {key});
            } catch (const CDatabaseAccessorException&) {
            }
        }
    }
    OwnerCheck(const OwnerCheck&) = delete;
    OwnerCheck& operator=(const OwnerCheck&) = delete;

    // True only if the owner's lock could be taken, now or earlier, or its lock file does not
    // exist. This process is excluded first, since its own sets may be in use.
    bool Gone(const Owner& owner) {
        if (owner.host == ThisOwner().host && owner.process == ThisOwner().process)
            return false;
        if (m_backend == Backend::Postgres) {
            const int64_t key = LockKey(owner);
            // An owner may have several tables. A key already held is not locked again, because
            // PostgreSQL counts repeated locks and the destructor unlocks each key once.
            for (const int64_t held : m_advisory)
                if (held == key)
                    return true;
            CDatabaseColumnLong got(L"Got");
            // The try does not wait. It asks for the exclusive lock, which is refused while a set
            // of that owner holds the shared one.
            m_accessor.GetDatabaseReader(
                L"SELECT CASE WHEN pg_try_advisory_lock(CAST(? AS BIGINT)) THEN 1 ELSE 0 END AS [Got]", {&got}, {key});
            if (got.m_value != 1)
                return false;
            m_advisory.push_back(key);
            return true;
        }
        if (m_database.empty())
            return false;
        const std::string file = OwnerFile(m_database, owner);
        if (m_files.count(file))
            return true;
        std::error_code error;
        // A missing file means that no owner holds it; an error while looking leaves the question
        // open, and the owner counts as alive.
        if (!std::filesystem::exists(platform::FileLock::LockFileOf(file), error))
            return !error;
        auto lock = std::make_unique<platform::FileLock>(file, platform::FileLock::Wait::No);
        if (!lock->Held())
            return false;
        m_files.emplace(file, std::move(lock));
        return true;
    }

private:
    const CDatabaseAccessor& m_accessor;
    Backend m_backend;
    std::string m_database;
    std::map<std::string, std::unique_ptr<platform::FileLock>> m_files;
    std::vector<int64_t> m_advisory;
};

}  // namespace

CString CTemporaryTable::OwnerTag() { return TagOf(ThisOwner()); }

// The table is created before the base class gets its name, through an accessor of its own.
// m_connection is held for the object's life, because a PostgreSQL advisory lock belongs to the
// session that took it.
CTemporaryTable::CTemporaryTable(const CDatabaseConnectionData& settings, const CString& prefix)
    : CDatabaseTableAccessor(settings, CreateTable(settings, prefix)), m_connection(GetOpenConnection()) {
    platform::db::Connection& connection = m_connection.Connection();
    if (connection.Kind() == Backend::Sqlite) {
        const std::string database = SqliteFile(Settings().ConnectionString());
        // Without a lock file the set still works; its table then counts as its owner's gone.
        m_ownerLock = !database.empty() && TakeFileOwnerLock(database);
        return;
    }
    try {
        CDatabaseColumnLong done(L"Done");
        // The lock function returns void, so it is wrapped in a count to get a readable column.
        // The lock is shared, so several sets of this process can hold the same key in their own
        // sessions.
        GetDatabaseReader(L"SELECT COUNT(*) AS [Done] FROM (SELECT pg_advisory_lock_shared(CAST(? AS BIGINT))) AS [L]",
                          {&done}, {LockKey(ThisOwner())});
        m_ownerLock = true;
    } catch (const CDatabaseAccessorException&) {
        // The destructor does not run for a constructor that throws, so the table is dropped here.
        // The inner catch keeps a failed drop from replacing the first error.
        try {
            ExecuteSqlCommand(L"DROP TABLE IF EXISTS [" + TableName() + L"]");
        } catch (const CDatabaseAccessorException&) {
        }
        throw;
    }
}

// The table goes before the lock: released first, the lock would tell other processes that the
// owner is gone while its table still stands.
CTemporaryTable::~CTemporaryTable() {
    try {
        // Someone else may have dropped it; inside a transaction a failing drop would spoil it.
        ExecuteSqlCommand(L"DROP TABLE IF EXISTS [" + TableName() + L"]");
    } catch (const CDatabaseAccessorException&) {
        // The connection is gone: the table stays for a later clean-up.
    }
    if (!m_ownerLock)
        return;
    if (m_connection.Connection().Kind() == Backend::Sqlite) {
        ReleaseFileOwnerLock(SqliteFile(Settings().ConnectionString()));
        return;
    }
    try {
        CDatabaseColumnLong done(L"Done");
        GetDatabaseReader(L"SELECT CASE WHEN pg_advisory_unlock_shared(CAST(? AS BIGINT)) THEN 1 ELSE 0 END AS [Done]",
                          {&done}, {LockKey(ThisOwner())});
    } catch (const CDatabaseAccessorException&) {
        // The lock ends with the session.
    }
}

CString CTemporaryTable::CreateTable(const CDatabaseConnectionData& settings, const CString& prefix) {
    CDatabaseAccessor accessor(settings);
    COpenConnection token = accessor.GetOpenConnection();
    const platform::db::SqlDialect& dialect = token.Connection().Dialect();
    const CTime start = CTime::GetCurrentTime();
    const CString tag = OwnerTag();
    {
        // The longest name and its constraint's must be names the server takes.
        const CString longest = prefix + start.Format(kStampFormat) + tag;
        std::wstring quoted;
        if (!dialect.QuoteName(longest.GetString(), quoted) ||
            !dialect.QuoteName((L"UQ_" + longest).GetString(), quoted)) {
            CString text;
            text.Format(L"Cannot create temporary table %s: the prefix cannot name a table.\n",
                        (prefix.GetLength() > 80 ? prefix.Left(80) + L"..." : prefix).GetString());
            throw CDatabaseAccessorException(text);
        }
    }
    DeleteOldInstances(settings, prefix, start - CTimeSpan(kLeftOverDays, 0, 0, 0));
    CTime stamp = start;
    // Two sets of one prefix made by one process in the same second want the same name. A failed
    // attempt moves the stamp on by one second, from 20240131120000 to 20240131120001, without
    // waiting for the clock.
    for (int attempt = 0;; ++attempt) {
        const CString name = prefix + stamp.Format(kStampFormat) + tag;
        try {
            // A name taken is found in the catalogue, so that no failing statement spoils a
            // caller's transaction.
            bool taken = false;
            if (!token.Connection().TableExists(name.GetString(), taken))
                CDatabaseAccessor::RaiseAccessorError(L"Cannot look up the table '" + name + L"' in the catalogue");
            if (taken)
                throw CDatabaseAccessorException(L"The table exists already.");
            accessor.ExecuteSqlCommand(L"CREATE TABLE [" + name + L"] ([" + IDENT + L"] " +
                                       dialect.IntegerType().c_str() + L" PRIMARY KEY NOT NULL, CONSTRAINT [UQ_" +
                                       name + L"] UNIQUE ([" + IDENT + L"]))");
            return name;
        } catch (CDatabaseAccessorException& failure) {
            if ((CTime::GetCurrentTime() - start).GetTotalSeconds() > 10)
                throw;
            if (attempt + 1 < kNameAttempts) {
                stamp += CTimeSpan(1);
                continue;
            }
            CString text;
            text.Format(L"Cannot create temporary table %s: %s\n", name.GetString(),
                        failure.ErrorMessage().GetString());
            failure.ErrorMessage(text);
            throw;
        }
    }
}

// A database failure ends the sweep without an error, so that creating the new set does not depend
// on it.
void CTemporaryTable::DeleteOldInstances(const CDatabaseConnectionData& settings, const CString& prefix, CTime before) {
    try {
        CDatabaseAccessor accessor(settings);
        COpenConnection token = accessor.GetOpenConnection();
        platform::db::Connection& connection = token.Connection();
        std::vector<std::wstring> names;
        if (!connection.Tables(names)) {
            platform::db::TakeLastError();
            return;
        }
        // Declared after the accessor and the token, so it is destroyed before them and can still
        // release its locks on the open connection.
        OwnerCheck owners(accessor, connection.Kind());
        for (const std::wstring& table : names) {
            const CString name = table.c_str();
            CTime made;
            Owner owner;
            // Name and age are tested first, because Gone asks the database or the file system and
            // may take a lock. A table made exactly at the limit stays.
            if (!ParseName(name, prefix, made, owner) || made >= before || !owners.Gone(owner))
                continue;
            accessor.ExecuteSqlCommand(L"DROP TABLE IF EXISTS [" + name + L"]");
        }
    } catch (const CDatabaseAccessorException&) {
        // What was left stays for a later clean-up.
    }
}

void CTemporaryTable::AddNewRow() { CDatabaseTableAccessor::AddNewRow({&m_ident}, true); }

void CTemporaryTable::AddNewRow(long ident) {
    m_ident = ident;
    AddNewRow();
}

void CTemporaryTable::RemoveRow(long ident) {
    // A column of its own leaves m_ident, the value for the next insert, unchanged.
    CDatabaseColumnLong column(IDENT);
    column = ident;
    ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE " + column.WhereExpression(), {column.SqlValue()});
}

int CTemporaryTable::Rows() const {
    CDatabaseColumnLong result(L"Result");
    CDatabaseReader reader = GetDatabaseReader(L"SELECT COUNT(*) AS [Result] FROM [" + TableName() + L"]", {&result});
    return reader->Empty() ? 0 : static_cast<int>(result.m_value);
}

bool CTemporaryTable::Contains(long ident) const {
    CDatabaseColumnLong column(IDENT);
    column = ident;
    CDatabaseColumnLong result(L"Result");
    CDatabaseReader reader =
        GetDatabaseReader(L"SELECT COUNT(*) AS [Result] FROM [" + TableName() + L"] WHERE " + column.WhereExpression(),
                          {&result}, {column.SqlValue()});
    return !reader->Empty() && result.m_value >= 1;
}

const CTemporaryTable& CTemporaryTable::operator=(const CTemporaryTable& other) {
    // Clearing first would empty the source as well if both were the same table.
    if (&other == this)
        return *this;
    ClearTable(L"");
    ExecuteSqlCommand(L"INSERT INTO [" + TableName() + L"] ([" + IDENT + L"]) SELECT [" + IDENT + L"] FROM [" +
                      other.TableName() + L"]");
    return *this;
}

// The set difference: {1, 2, 3} minus {2, 5} leaves {1, 3}. A set minus itself is empty, which
// needs no subquery.
const CTemporaryTable& CTemporaryTable::operator-=(const CTemporaryTable& other) {
    if (&other == this) {
        ClearTable(L"");
        return *this;
    }
    ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE [" + IDENT + L"] IN (SELECT [" + IDENT + L"] FROM [" +
                      other.TableName() + L"])");
    return *this;
}

const CTemporaryTable& CTemporaryTable::operator&=(const CTemporaryTable& other) {
    if (&other == this)
        return *this;
    // The intersection: {1, 2, 3} with {2, 3, 4} leaves {2, 3}, and an empty other set leaves
    // nothing. NOT IN relies on the column being NOT NULL: a single null from the subquery would
    // keep every row.
    ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE [" + IDENT + L"] NOT IN (SELECT [" + IDENT +
                      L"] FROM [" + other.TableName() + L"])");
    return *this;
}
