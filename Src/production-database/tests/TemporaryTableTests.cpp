/*
 * Checks sets of idents that live in database tables of their own, on SQLite and PostgreSQL.
 * Making a CTemporaryTable creates a table named by prefix, a 14-digit time and a tag of its
 * owner, and also drops old tables whose owner is gone; the table goes when the object does. The
 * tests compare the set operations with Python's sets, occupy names in advance to force later
 * times, and hold an owner's lock by hand to show what clearing spares. The last test starts this
 * program again under a frozen clock and passes the expected time in HOLLET_FROZEN_CLOCK.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileLock.h"
#include "platform/testing/Processes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace holletest;

namespace {

const CString kPrefix = L"Messungen";
const wchar_t* const kOldStamp = L"20200101000000";

// A tag of an owner that no process has.
const wchar_t* const kGoneOwner = L"_0badf00d_77";
// The tag of an owner that the clearing test plays itself by holding its lock.
const wchar_t* const kLiveOwner = L"_0badf00d_78";
// The same owner as a PostgreSQL advisory lock key: the hexadecimal part of the tag fills the
// upper 32 bits and the number after it the lower ones, giving 0x0badf00d0000004e. It has to match
// kLiveOwner, or the lock would protect another owner.
constexpr int64_t kLiveOwnerKey = (int64_t{0x0badf00d} << 32) | 78;

// Idents separated by single spaces, {1, 5} as "1 5". An empty list gives an empty text, which
// Python's split turns into an empty set.
std::wstring Joined(const std::vector<long>& ids) {
    std::wstring text;
    for (const long id : ids)
        text += (text.empty() ? L"" : L" ") + std::to_wstring(id);
    return text;
}

class TemporaryTables : public HolletTest {
protected:
    // Sorted by the server as numbers, so -7 comes before 1, the same order as Python's sorted.
    std::vector<std::wstring> Idents(const CTemporaryTable& set) {
        return Rows(L"SELECT \"Ident\" FROM \"" + std::wstring(set.TableName().GetString()) + L"\" ORDER BY 1");
    }
    // Each server keeps its table names in a catalogue of its own. The pattern is put straight
    // into the statement, so it must not contain a quote.
    std::vector<std::wstring> Tables(const wchar_t* like) {
        if (GetParam() == Backend::Sqlite)
            return Rows(std::wstring(L"SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '") + like +
                        L"' ORDER BY 1");
        return Rows(std::wstring(L"SELECT tablename FROM pg_tables WHERE tablename LIKE '") + like + L"' ORDER BY 1");
    }
    // Makes a table by hand under any name, to stand for one left behind by another owner or to
    // occupy a name.
    void MakeTable(const CString& name) {
        CDatabaseAccessor accessor(m_settings);
        accessor.ExecuteSqlCommand(L"CREATE TABLE [" + name + L"] ([Ident] INTEGER PRIMARY KEY NOT NULL)");
    }
    void Fill(CTemporaryTable& set, const std::vector<long>& ids) {
        auto inserter = set.GetBatchInserter();
        for (const long id : ids)
            set.AddNewRow(id);
        // Runs the batch here so that a refused ident throws in the test. Left to the inserter's
        // end, the failure would only be reported.
        inserter.Flush();
    }
    // What Python's set answers: the sorted idents of `expression` over the sets a and b.
    std::vector<std::wstring> Python(const std::vector<long>& a, const std::vector<long>& b, const char* expression) {
        std::string output;
        // The expression becomes part of the script while the idents go in as arguments, so a and
        // b are the same two sets for each expression.
        const int code = platform::testing::RunPythonScript(
            std::string(
                "import sys\na = set(map(int, sys.argv[1].split()))\nb = set(map(int, sys.argv[2].split()))\n") +
                "for i in sorted(" + expression + "): print(i)\n",
            {platform::WideToUtf8(Joined(a)), platform::WideToUtf8(Joined(b))}, output);
        EXPECT_EQ(code, 0);
        std::vector<std::wstring> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            lines.push_back(platform::Utf8ToWide(line));
        return lines;
    }
    // Reads the time back out of the name: 20260614120000 gives 2026, 06, 14, 12, 00 and 00. It
    // skips the length of kPrefix, so it fits only sets made with that prefix.
    CTime StampOf(const CTemporaryTable& set) {
        const CString stamp = set.TableName().Mid(kPrefix.GetLength(), 14);
        auto number = [&stamp](int from, int count) { return std::stoi(stamp.Mid(from, count).GetString()); };
        return CTime(number(0, 4), number(4, 2), number(6, 2), number(8, 2), number(10, 2), number(12, 2));
    }
};

TEST_P(TemporaryTables, ANewSetIsEmptyAndNamedByPrefixTimeAndOwner) {
    // Taken before the set is made, so the age below cannot be negative. The two seconds allow for
    // the clock moving on while the table is created.
    const CTime before = CTime::GetCurrentTime();
    CTemporaryTable set(m_settings, kPrefix);
    const CString& name = set.TableName();
    EXPECT_EQ(name.Left(kPrefix.GetLength()), kPrefix);
    EXPECT_EQ(name.Mid(kPrefix.GetLength() + 14), CTemporaryTable::OwnerTag());
    const long long age = (StampOf(set) - before).GetTotalSeconds();
    EXPECT_GE(age, 0);
    EXPECT_LE(age, 2);
    EXPECT_EQ(set.Rows(), 0);
    EXPECT_FALSE(set.Contains(1));
    set.AddNewRow(17);
    set.AddNewRow(-3);
    EXPECT_TRUE(set.Contains(17));
    EXPECT_EQ(set.Rows(), 2);
    set.RemoveRow(17);
    EXPECT_FALSE(set.Contains(17));
    EXPECT_EQ(Idents(set), (std::vector<std::wstring>{L"-3"}));
}

TEST_P(TemporaryTables, SetAlgebraAgreesWithPythonsSets) {
    struct Case {
        const char* name;
        std::vector<long> a, b;
        char operation;  // '=' copy, '-' difference, '&' intersection
        const char* python;
    };
    const std::vector<long> some{1, 5, 9, 200000, -7};
    const std::vector<Case> cases{
        {"copy", some, {3, 4}, '=', "b"},
        {"copy of an empty set", some, {}, '=', "b"},
        {"difference of overlapping sets", some, {5, 6, -7}, '-', "a - b"},
        {"difference of disjoint sets", some, {2, 3}, '-', "a - b"},
        {"intersection of overlapping sets", some, {9, 10, 1}, '&', "a & b"},
        {"intersection of disjoint sets", some, {2, 3}, '&', "a & b"},
        {"intersection with an empty set", some, {}, '&', "a & b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Different prefixes keep the two names apart even when both tables are made in the same
        // second.
        CTemporaryTable a(m_settings, L"SetA");
        CTemporaryTable b(m_settings, L"SetB");
        Fill(a, c.a);
        Fill(b, c.b);
        if (c.operation == '=')
            a = b;
        else if (c.operation == '-')
            a -= b;
        else
            a &= b;
        EXPECT_EQ(Idents(a), Python(c.a, c.b, c.python));
        EXPECT_EQ(a.Rows(), static_cast<int>(Python(c.a, c.b, c.python).size()));
        // The right-hand set must come out of each operation unchanged.
        EXPECT_EQ(Idents(b), Python(c.a, c.b, "b"));
    }
}

TEST_P(TemporaryTables, ASetWithItself) {
    CTemporaryTable set(m_settings, kPrefix);
    Fill(set, {4, 8, 15});
    const CTemporaryTable& same = set;
    // Emptying the target before reading the source would lose the rows here, since both are the
    // same table.
    set = same;
    EXPECT_EQ(set.Rows(), 3);
    set &= same;
    EXPECT_EQ(Idents(set), (std::vector<std::wstring>{L"4", L"8", L"15"}));
    set -= same;
    EXPECT_EQ(set.Rows(), 0);
}

TEST_P(TemporaryTables, AnIdentAddedTwiceIsRefused) {
    CTemporaryTable set(m_settings, kPrefix);
    set.AddNewRow(5);
    // Ident is the table's key, so the server refuses the second 5 and the first one stays.
    EXPECT_THROW(set.AddNewRow(5), CDatabaseAccessorException);
    EXPECT_EQ(set.Rows(), 1);
}

TEST_P(TemporaryTables, TwoSetsMadeAtOnceAreNamedASecondApart) {
    CTemporaryTable first(m_settings, kPrefix);
    CTemporaryTable second(m_settings, kPrefix);
    // Within one second the second set finds its name taken and moves its time on by one. If the
    // clock ticks once between the two, the difference is 1 as well.
    EXPECT_EQ((StampOf(second) - StampOf(first)).GetTotalSeconds(), 1)
        << Narrow(first.TableName()) << " " << Narrow(second.TableName());
    if (const char* frozen = std::getenv("HOLLET_FROZEN_CLOCK")) {
        // Set only in the child started by the last test. The prefix Messungen has 9 characters,
        // so the 14 digits begin at position 9.
        EXPECT_EQ(Narrow(first.TableName()).substr(9, 14), frozen);
    }
}

TEST_P(TemporaryTables, TenNamesTakenFailWithTheLastName) {
    const CTime now = CTime::GetCurrentTime();
    // Taken from a second before now to beyond ten seconds after (in case the clock moves on).
    for (int second = -1; second <= 12; ++second)
        MakeTable(kPrefix + (now + CTimeSpan(second)).Format(L"%Y%m%d%H%M%S") + CTemporaryTable::OwnerTag());
    // Compared again after the failure, to show that the refused set neither left a table nor
    // removed one.
    const auto before = Tables(L"Messungen%");
    try {
        CTemporaryTable set(m_settings, kPrefix);
        ADD_FAILURE() << "made " << Narrow(set.TableName());
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_EQ(failure.ErrorMessage().Find(L"Cannot create temporary table " + kPrefix), 0)
            << Narrow(failure.ErrorMessage());
    }
    EXPECT_EQ(Tables(L"Messungen%"), before);
}

TEST_P(TemporaryTables, LeftOversOfGoneOwnersOlderThanTwoDaysAreDropped) {
    const CString young = (CTime::GetCurrentTime() - CTimeSpan(1, 0, 0, 0)).Format(L"%Y%m%d%H%M%S");
    const CString old = kOldStamp;
    // One minute past the limit, so the two days are tested closely and not just with a stamp from
    // years ago.
    const CString justOld = (CTime::GetCurrentTime() - CTimeSpan(2, 0, 1, 0)).Format(L"%Y%m%d%H%M%S");
    const std::vector<CString> dropped{kPrefix + old + kGoneOwner, kPrefix + justOld + kGoneOwner};
    // Each name misses one condition for being dropped. Read with the prefix Messungen, the one
    // beginning Messungen7 has 14 digits, 72020010100000, but is followed by 0_0badf00d_77, which
    // does not begin like an owner's tag.
    const std::vector<CString> kept{
        kPrefix + old + kLiveOwner,                // its owner lives
        kPrefix + young + kGoneOwner,              // younger than two days
        kPrefix + L"2020010100000x" + kGoneOwner,  // 14 characters, not all digits
        kPrefix + L"X" + old + kGoneOwner,         // another prefix
        L"Messungen7" + old + kGoneOwner,          // a prefix ending in a digit
        kPrefix + old,                             // no owner
    };
    for (const CString& name : dropped)
        MakeTable(name);
    for (const CString& name : kept)
        MakeTable(name);
    // The live owner holds its lock.
    std::unique_ptr<platform::FileLock> fileLock;
    CDatabaseConnectionData ownerSettings(nullptr);
    PointAt(ownerSettings, m_database);
    CDatabaseAccessor owner(ownerSettings);
    // An advisory lock belongs to the session that took it and ends with it. The owner therefore
    // gets a connection of its own, held open until the end of the test.
    COpenConnection ownerSession = owner.GetOpenConnection();
    if (GetParam() == Backend::Sqlite) {
        // On SQLite the owner's lock is a file beside the database, with the two parts of the tag
        // in its name.
        fileLock =
            std::make_unique<platform::FileLock>(platform::WideToUtf8(m_database.Database()) + "-owner-0badf00d-78");
        ASSERT_TRUE(fileLock->Held());
    } else {
        CDatabaseColumnLong done(L"Done");
        // The lock function returns no value that a column could read, so counting its one row
        // gives the reader a number. The lock is shared, and the unlock further down has to be the
        // shared one too.
        owner.GetDatabaseReader(
            L"SELECT COUNT(*) AS [Done] FROM (SELECT pg_advisory_lock_shared(CAST(? AS BIGINT))) AS [L]", {&done},
            {kLiveOwnerKey});
    }
    {
        CTemporaryTable set(m_settings, kPrefix);
        std::vector<std::wstring> expected;
        for (const CString& name : kept)
            expected.push_back(name.GetString());
        expected.push_back(set.TableName().GetString());
        // Both lists are sorted here because the servers may order the names differently from
        // std::wstring.
        std::sort(expected.begin(), expected.end());
        auto tables = Tables(L"Messungen%");
        std::sort(tables.begin(), tables.end());
        EXPECT_EQ(tables, expected);
    }
    // Once the owner is gone its table goes too; a prefix ending in a digit is never cleared.
    fileLock.reset();
    if (GetParam() == Backend::Postgres) {
        CDatabaseColumnLong done(L"Done");
        // Has to run on the same session that took the lock; from another one it would release
        // nothing.
        owner.GetDatabaseReader(
            L"SELECT CASE WHEN pg_advisory_unlock_shared(CAST(? AS BIGINT)) THEN 1 ELSE 0 END AS [Done]", {&done},
            {kLiveOwnerKey});
    }
    { CTemporaryTable set(m_settings, kPrefix); }
    { CTemporaryTable set(m_settings, L"Messungen7"); }
    auto tables = Tables(L"Messungen%");
    EXPECT_EQ(std::count(tables.begin(), tables.end(), std::wstring((kPrefix + old + kLiveOwner).GetString())), 0);
    EXPECT_EQ(std::count(tables.begin(), tables.end(), std::wstring((L"Messungen7" + old + kGoneOwner).GetString())),
              1);
    // Of the kept tables only the live owner's has gone. The sets made since then have taken their
    // own tables with them.
    EXPECT_EQ(tables.size(), kept.size() - 1);
}

TEST_P(TemporaryTables, ASetWhoseTableSomeoneDroppedGoesQuietlyAlsoInsideATransaction) {
    CDatabaseAccessor accessor(m_settings);
    CTransactionScope scope(accessor);
    {
        CTemporaryTable set(m_settings, kPrefix);
        // The set goes at the end of the block and finds no table to drop. On PostgreSQL a failed
        // DROP would spoil the whole transaction, and the row written after it could not be
        // committed.
        accessor.ExecuteSqlCommand(L"DROP TABLE [" + set.TableName() + L"]");
    }
    // The transaction goes on.
    accessor.ExecuteSqlCommand(L"INSERT INTO [BenchId] ([Name]) VALUES (?)", {L"after"});
    scope.Commit();
    EXPECT_EQ(Rows(L"SELECT \"Name\" FROM \"BenchId\""), (std::vector<std::wstring>{L"after"}));
}

TEST_P(TemporaryTables, ANameTakenInsideACallersTransactionMovesOnAndTheTransactionGoesOn) {
    const CTime now = CTime::GetCurrentTime();
    // Occupies the seconds from -1 to 2, so the first free name is at 3, or later if the clock has
    // moved on. On PostgreSQL a CREATE TABLE that fails on a taken name would spoil the caller's
    // transaction, yet the row "kept" has to be stored.
    for (int second = -1; second <= 2; ++second)
        MakeTable(kPrefix + (now + CTimeSpan(second)).Format(L"%Y%m%d%H%M%S") + CTemporaryTable::OwnerTag());
    CDatabaseAccessor accessor(m_settings);
    CTransactionScope scope(accessor);
    {
        CTemporaryTable set(m_settings, kPrefix);
        EXPECT_GE((StampOf(set) - now).GetTotalSeconds(), 3);
        set.AddNewRow(12);
        EXPECT_TRUE(set.Contains(12));
    }
    accessor.ExecuteSqlCommand(L"INSERT INTO [BenchId] ([Name]) VALUES (?)", {L"kept"});
    scope.Commit();
    EXPECT_EQ(Rows(L"SELECT \"Name\" FROM \"BenchId\""), (std::vector<std::wstring>{L"kept"}));
}

TEST_P(TemporaryTables, APrefixTheServerCannotNameIsRefused) {
    // Brackets, quotes and line breaks would end or break the quoted name in a statement. The last
    // prefix has 45 characters; with 14 digits and a tag like _0badf00d_77 that makes 71, more
    // than the 63 bytes PostgreSQL keeps of a name.
    for (const wchar_t* prefix : {L"Bad]Prefix", L"Bad\"Prefix", L"Bad[Prefix", L"Bad\nPrefix", L"Quote'Prefix",
                                  L"APrefixMuchTooLongForAnyTableNameOfTheServer_"}) {
        SCOPED_TRACE(Narrow(prefix));
        try {
            CTemporaryTable set(m_settings, prefix);
            ADD_FAILURE() << "made " << Narrow(set.TableName());
        } catch (const CDatabaseAccessorException& failure) {
            EXPECT_GE(failure.ErrorMessage().Find(L"the prefix cannot name a table"), 0)
                << Narrow(failure.ErrorMessage());
        }
    }
    // The refusal has to come before anything is created.
    EXPECT_TRUE(Tables(L"%Prefix%").empty());
}

TEST_P(TemporaryTables, IdentsTravelAsValuesNotInTheStatements) {
    CTemporaryTable set(m_settings, kPrefix);
    set.AddNewRow(987654);
    EXPECT_TRUE(set.Contains(987654));
    set.RemoveRow(987654);
    // Looks both in the statements of the set itself and in what was logged, since a value written
    // into the SQL text would show up there.
    for (const std::wstring& sql : StatementLogOf(set).Entries())
        EXPECT_EQ(sql.find(L"987654"), std::wstring::npos) << platform::WideToUtf8(sql);
    for (const std::wstring& text : Logged())
        EXPECT_EQ(text.find(L"987654"), std::wstring::npos) << platform::WideToUtf8(text);
}

// The server's name becomes the last part of the test's name, and the filter in the child's
// command below relies on it.
INSTANTIATE_TEST_SUITE_P(Backends, TemporaryTables, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// The naming under a frozen clock (Debian's libfaketime): the test above run again in a child.
TEST(TemporaryTablesFrozen, TwoSetsInOneFrozenSecondAreNamedASecondApart) {
    if (std::getenv("HOLLET_FROZEN_CLOCK"))
        return;  // the child itself
    if (const std::string refusal = platform::testing::FakeClockRefusal(); !refusal.empty())
        GTEST_SKIP() << refusal;
    std::string output;
    // The running program itself, found through Linux's /proc, so the child runs the very same
    // tests.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The two times have to agree: 2026-06-14 12:00:00 for the clock is 20260614120000 in the
    // names. The filter picks the SQLite test alone, so the child needs no PostgreSQL server for
    // it.
    const int code = platform::testing::RunCommand(
        "HOLLET_FROZEN_CLOCK=20260614120000 " + platform::testing::FakeClockPrefix("2026-06-14 12:00:00") +
            platform::testing::ShellQuoted(self) +
            " --gtest_filter=Backends/TemporaryTables.TwoSetsMadeAtOnceAreNamedASecondApart/Sqlite 2>&1",
        output);
    EXPECT_EQ(code, 0) << output;
    // The exit code is not enough, because GoogleTest also ends with 0 when a filter matches no
    // test, for instance after a renaming.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
