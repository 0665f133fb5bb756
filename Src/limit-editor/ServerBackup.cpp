/*
 * Backs up a fixed list of tables as copies inside the same database. Make creates work copies;
 * afterwards Keep renames them to a numbered backup, Restore writes them back into the tables, or
 * Drop discards them. Make, Keep and Restore each do their work in one transaction and report the
 * database's error text on failure. The table name prefixes are the only record of which copies
 * exist, so every step has to build and parse them alike.
 */
#include "limit-editor/ServerBackup.h"

#include "databases/VyrDbConnection.h"

#include "platform/db/Connection.h"

#include <algorithm>
#include <set>

namespace {

constexpr wchar_t kWork[] = L"kestrim_work__";
// The version number and "__" follow this prefix, as in "kestrim_backup_12__Type".
constexpr wchar_t kBackup[] = L"kestrim_backup_";

// Quoting keeps the mixed case of the table names. An embedded quote is not doubled, so the name
// must contain none.
std::wstring Quoted(const std::wstring& name) { return L"\"" + name + L"\""; }

std::wstring NumberedPrefix(unsigned long version) { return kBackup + std::to_wstring(version) + L"__"; }

CString Failure() {
    // Takes the pending error, so call it straight after the failed statement, before another one
    // runs.
    const auto error = platform::db::TakeLastError();
    return error ? CString(error->description.c_str()) : CString(L"the server refused the statement");
}

// A failed lookup counts as a missing table.
bool Exists(platform::db::Connection& database, const std::wstring& table) {
    bool exists = false;
    return database.TableExists(table, exists) && exists;
}

// "kestrim_backup_<digits>__<table>": the version, or false for any other name.
bool VersionOf(const std::wstring& name, unsigned long& version) {
    const std::wstring prefix = kBackup;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const size_t end = name.find(L"__", prefix.size());
    // Ten digits are enough for the largest 32-bit number, 4294967295, and cannot overflow the
    // 64-bit sum below. The check after the loop then refuses 4294967296 and above.
    if (end == std::wstring::npos || end == prefix.size() || end - prefix.size() > 10)
        return false;
    unsigned long long value = 0;
    for (size_t i = prefix.size(); i < end; ++i) {
        if (name[i] < L'0' || name[i] > L'9')
            return false;
        value = value * 10 + static_cast<unsigned>(name[i] - L'0');
    }
    if (value > 0xFFFFFFFFull)
        return false;
    version = static_cast<unsigned long>(value);
    return true;
}

bool DropCopies(platform::db::Connection& database, const std::wstring& prefix) {
    // IF EXISTS lets missing copies pass, so false means that a statement really failed.
    for (const std::wstring& table : CServerBackup::Tables())
        if (!database.Execute(L"DROP TABLE IF EXISTS " + Quoted(prefix + table)))
            return false;
    return true;
}

}  // namespace

// Backup, rename, restore and drop all walk this list; a table that is not in it is neither saved
// nor restored.
const std::vector<std::wstring>& CServerBackup::Tables() {
    static const std::vector<std::wstring> tables = {L"LimCValue",
                                                     L"IpPolygon",
                                                     L"IpPolygonProperty",
                                                     L"IpPolygonValue",
                                                     L"InstrCalcParameter",
                                                     L"InstrumentProperty",
                                                     L"InstrumentParam",
                                                     L"IpCalcParameter",
                                                     L"Location",
                                                     L"LocationProperty",
                                                     L"Type",
                                                     L"TypeProperty",
                                                     L"BaseOrder",
                                                     L"Version",
                                                     L"CurrentVersion",
                                                     L"TypeVersion",
                                                     L"KestrimSeaBase",
                                                     L"KestrimExtraNameIdAssociations"};
    return tables;
}

bool CServerBackup::Make(CVyrDbConnection& connection, CString& failure) {
    platform::db::Connection& database = connection.Database();
    platform::db::Transaction transaction(database);
    // Work copies left from an earlier run must go first, or CREATE TABLE would fail on the
    // existing name.
    if (!transaction.Started() || !DropCopies(database, kWork)) {
        failure = Failure();
        return false;
    }
    // CREATE TABLE AS copies columns and rows but not keys or indexes, so the copies cannot stand
    // in for the originals. Tables the database lacks are skipped.
    for (const std::wstring& table : Tables())
        if (Exists(database, table) &&
            !database.Execute(L"CREATE TABLE " + Quoted(kWork + table) + L" AS SELECT * FROM " + Quoted(table))) {
            failure = Failure();
            return false;
        }
    if (!transaction.Commit()) {
        failure = Failure();
        return false;
    }
    return true;
}

bool CServerBackup::Keep(CVyrDbConnection& connection, unsigned long version, CString& failure) {
    platform::db::Connection& database = connection.Database();
    {
        platform::db::Transaction transaction(database);
        const std::wstring numbered = NumberedPrefix(version);
        // Clears an earlier backup with the same number, which would otherwise block the renames.
        bool done = transaction.Started() && DropCopies(database, numbered);
        for (const std::wstring& table : Tables())
            if (done && Exists(database, kWork + table))
                done = database.Execute(L"ALTER TABLE " + Quoted(kWork + table) + L" RENAME TO " +
                                        Quoted(numbered + table));
        if (!done || !transaction.Commit()) {
            failure = Failure();
            return false;
        }
    }
    // The block above has ended the transaction, so trouble while removing old backups cannot undo
    // the new one.
    std::vector<unsigned long> versions = KeptVersions(connection);
    // Versions ascend, so the lowest numbers go first: with a limit of 3, versions 1, 2, 4, 7, 9
    // lose 1 and 2. Adding on the left avoids an unsigned underflow when there are fewer versions
    // than the limit. A failed drop is ignored, and the version is listed again at the next Keep.
    for (size_t i = 0; i + kKeptBackups < versions.size(); ++i)
        DropCopies(database, NumberedPrefix(versions[i]));
    return true;
}

bool CServerBackup::Restore(CVyrDbConnection& connection, CString& failure) {
    platform::db::Connection& database = connection.Database();
    platform::db::Transaction transaction(database);
    bool done = transaction.Started();
    // Rows are replaced inside the existing table, which keeps its keys and indexes. SELECT *
    // matches columns by position, so the table's columns must not have changed since Make. Tables
    // without a work copy are left alone, and with no copies at all the call still succeeds.
    for (const std::wstring& table : Tables())
        if (done && Exists(database, kWork + table))
            done = database.Execute(L"DELETE FROM " + Quoted(table)) &&
                   database.Execute(L"INSERT INTO " + Quoted(table) + L" SELECT * FROM " + Quoted(kWork + table)) &&
                   database.Execute(L"DROP TABLE " + Quoted(kWork + table));
    if (!done || !transaction.Commit()) {
        failure = Failure();
        return false;
    }
    return true;
}

// A failure goes unreported; the next Make tries to drop the leftovers again.
void CServerBackup::Drop(CVyrDbConnection& connection) { DropCopies(connection.Database(), kWork); }

std::vector<unsigned long> CServerBackup::KeptVersions(CVyrDbConnection& connection) {
    std::vector<std::wstring> names;
    // A backup has one table per saved original, so its number turns up many times. The set merges
    // these and sorts by number, 9 before 10, which Keep relies on. If the table names cannot be
    // read, the list is empty and Keep removes nothing.
    std::set<unsigned long> versions;
    if (connection.Database().Tables(names))
        for (const std::wstring& name : names) {
            unsigned long version = 0;
            if (VersionOf(name, version))
                versions.insert(version);
        }
    return {versions.begin(), versions.end()};
}
