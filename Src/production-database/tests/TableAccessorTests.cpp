/*
 * Runs the table accessors against SQLite and PostgreSQL and checks what reaches the database, the
 * reports and the application sea. The small accessors ErrorRows and Names set their columns and
 * then add a row, either at once or into a batch that gathers statements while a batch inserter
 * lives. The batch tests follow those statements through early runs, Flush and the inserter's end.
 * The key tests follow how an accessor finds out whether the server or the writer makes the ID;
 * computed keys are remembered in the sea as a 0 under "ProdDb-<table>-IdIsIdentity", identity
 * keys by having no entry. The fixture's Rows reads the results apart from the accessor under
 * test.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/DatabaseTableAccessor.h"
#include "production-database/TransactionScope.h"

#include "Bellcove/SeaBase.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include <unistd.h>

using namespace holletest;

namespace {

// A table whose rows are told apart by ident and nr: adding the same pair twice is refused, which
// the failure tests rely on.
class ErrorRows : public CDatabaseTableAccessor {
public:
    explicit ErrorRows(const CDatabaseConnectionData& settings) : CDatabaseTableAccessor(settings, L"ErrorData") {}
    void AddNewRow() override { CDatabaseTableAccessor::AddNewRow(m_columns, true); }
    void Add(long ident, long nr) {
        this->ident = ident;
        this->nr = nr;
        code = 3;
        AddNewRow();
    }
    // Overwrites the ident and nr columns with the values to look for, so whatever an earlier Add
    // left in them is gone afterwards.
    bool Exists(long ident, long nr) {
        this->ident = ident;
        this->nr = nr;
        return RowsExist({&this->ident, &this->nr});
    }
    CDatabaseColumnLong ident{L"FkIdent"}, nr{L"Nr"}, code{L"FkInternCode"};

private:
    // Built from the addresses of the columns above, so the values assigned just before AddNewRow
    // are the ones written. The order here is the column order in the INSERT text that the tests
    // search for.
    CDatabaseColumnList m_columns{&ident, &nr, &code};
};

// A table with an ID and a Name. The base class writes the new key into id, which is how Add can
// return it; inside a batch the key is known before the row has been written.
class Names : public CIdentityTableAccessor {
public:
    Names(const CDatabaseConnectionData& settings, const wchar_t* table) : CIdentityTableAccessor(settings, table) {}
    void AddNewRow() override { CIdentityTableAccessor::AddNewRow(CDatabaseColumnList{&name}, id); }
    long Add(const wchar_t* text) {
        name = text;
        AddNewRow();
        return id.m_value;
    }
    long Max() const { return GetMaxValue(id); }
    CDatabaseColumnLong id{L"ID"};
    CDatabaseColumnString name{L"Name"};
};

class TableAccessors : public HolletTest {
protected:
    // The name goes between double quotes, which both servers accept and which keeps its capitals
    // on PostgreSQL. The answer -1 means the query gave no row, so it cannot be taken for an empty
    // table.
    long Count(const wchar_t* table) {
        const auto rows = Rows(std::wstring(L"SELECT count(*) FROM \"") + table + L"\"");
        return rows.empty() ? -1 : std::stol(rows.front());
    }
    CResourceSea& Sea() { return *CSeaBase::ApplicationSea(); }
};

// Rows of the ident into the gathering batch until it has run early; how many (-1 when it never
// did).
long FillUntilEarlyRun(ErrorRows& table, long ident) {
    // Needs a live batch inserter; without one nothing would be pending after the first row and
    // the loop would end at 1. The test for added == 0 lets the loop start while nothing is
    // pending yet. The rows get nr 0 to added - 1, so the caller can go on with added or provoke a
    // duplicate with 0.
    long added = 0;
    while (table.PendingStatements() > 0 || added == 0) {
        table.Add(ident, added++);
        if (added >= 2000)
            return -1;
    }
    return added;
}

TEST_P(TableAccessors, TwoBatchedInsertsRunTogetherWhenTheInserterGoes) {
    ErrorRows table(m_settings);
    {
        // The block decides when the batch runs: both rows wait as statements until the inserter
        // goes at its end, so the count inside is still 0.
        auto inserter = table.GetBatchInserter();
        table.Add(1, 0);
        table.Add(1, 1);
        EXPECT_EQ(table.PendingStatements(), 2u);
        EXPECT_EQ(Count(L"ErrorData"), 0);
    }
    EXPECT_EQ(table.PendingStatements(), 0u);
    EXPECT_EQ(Count(L"ErrorData"), 2);
    // One line for the run of equal inserts, with its number of rows.
    const auto inserts =
        m_reports.Containing(L"INSERT INTO [ErrorData] ([FkIdent],[Nr],[FkInternCode]) VALUES (?,?,?)\n");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NE(inserts.front().text.find(L"-- 2 rows"), std::wstring::npos);
}

TEST_P(TableAccessors, ABatchPast50000CharactersRunsEarlyAndGoesOnGathering) {
    ErrorRows table(m_settings);
    long added = 0;
    {
        auto inserter = table.GetBatchInserter();
        added = FillUntilEarlyRun(table, 2);
        ASSERT_GT(added, 0);
        const long length =
            static_cast<long>(std::wcslen(L"INSERT INTO [ErrorData] ([FkIdent],[Nr],[FkInternCode]) VALUES (?,?,?)\n"));
        // The INSERT line has 71 characters with its line break. 704 rows make 49984, still within
        // the limit, and the 705th makes 50055 and sets off the run, so added is 705 here.
        EXPECT_GT(added * length, 50000);
        EXPECT_LE((added - 1) * length, 50000);
        // The early run is part of the batch's one transaction: another client sees none of it.
        EXPECT_EQ(Count(L"ErrorData"), 0);
        // The numbers go on after those of the early run, so these two rows clash with none of it
        // and simply wait for the end of the block.
        table.Add(2, added);
        table.Add(2, added + 1);
        EXPECT_EQ(table.PendingStatements(), 2u);
    }
    EXPECT_EQ(Count(L"ErrorData"), added + 2);
}

TEST_P(TableAccessors, ARowThatFailsAfterAnEarlyRunTakesTheWholeBatchBack) {
    ErrorRows table(m_settings);
    auto inserter = table.GetBatchInserter();
    ASSERT_GT(FillUntilEarlyRun(table, 4), 0);
    // Nr 0 was already sent by the early run, so this row can only fail once Flush runs it. The
    // count of 0 afterwards shows that the hundreds of rows run before it were taken back as well.
    table.Add(4, 0);
    EXPECT_THROW(inserter.Flush(), CDatabaseAccessorException);
    EXPECT_EQ(Count(L"ErrorData"), 0);
    // The next batch starts afresh.
    {
        // The first inserter is still in scope, but its batch ended with the failed Flush. The row
        // (4, 1) was also in that batch and would be refused here if any of it had stayed.
        auto next = table.GetBatchInserter();
        table.Add(4, 1);
    }
    EXPECT_EQ(Count(L"ErrorData"), 1);
}

TEST_P(TableAccessors, AFailingBatchReachesTheCallerByFlushAndLeavesNoneOfItsRows) {
    ErrorRows table(m_settings);
    auto inserter = table.GetBatchInserter();
    table.Add(3, 0);
    table.Add(3, 1);
    // Repeats the first row of the batch. Adding it does not fail, because nothing is sent before
    // Flush.
    table.Add(3, 0);
    try {
        inserter.Flush();
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_EQ(
            failure.ErrorMessage().Find(L"Cannot add new rows to table 'ErrorData'.\n\nCouldn't execute command:\n"), 0)
            << Narrow(failure.ErrorMessage());
    }
    EXPECT_EQ(Count(L"ErrorData"), 0);
    EXPECT_EQ(table.PendingStatements(), 0u);
    // The table is usable afterwards.
    table.Add(3, 5);
    // The new row is found although the inserter that failed is still in scope, and (3, 0), which
    // was in the failed batch twice, is not.
    EXPECT_TRUE(table.Exists(3, 5));
    EXPECT_FALSE(table.Exists(3, 0));
}

TEST_P(TableAccessors, ABatchThatFailsWithoutFlushIsReportedNotThrown) {
    ErrorRows table(m_settings);
    {
        auto inserter = table.GetBatchInserter();
        // Both inserters stand for the same batch. It has to run once, when the last of them goes,
        // and the single report expected below shows that the copy neither runs nor reports it
        // again.
        auto copy = inserter;
        table.Add(4, 0);
        table.Add(4, 0);
    }
    EXPECT_EQ(Count(L"ErrorData"), 0);
    EXPECT_EQ(m_reports.Containing(L"Cannot add new rows to table 'ErrorData'.").size(), 1u);
}

TEST_P(TableAccessors, AnIdentityInsertGivesItsKey) {
    Names types(m_settings, L"TypeId");
    // On an empty table the largest key reads as 0, so a key computed as the largest plus one
    // starts at 1.
    EXPECT_EQ(types.Max(), 0);
    EXPECT_EQ(types.Add(L"G1"), 1);
    EXPECT_EQ(types.Add(L"G2"), 2);
    EXPECT_TRUE(types.IdIsIdentity());
    EXPECT_EQ(types.Max(), 2);
    EXPECT_EQ(Rows(L"SELECT \"ID\", \"Name\" FROM \"TypeId\" ORDER BY \"ID\""),
              (std::vector<std::wstring>{L"1|G1", L"2|G2"}));
    // Server-made keys are what an accessor assumes when nothing is remembered, so a table that
    // has them leaves no entry behind.
    EXPECT_FALSE(Sea().HasEntry(L"ProdDb-TypeId-IdIsIdentity"));
}

TEST_P(TableAccessors, AFailureThatIsNotAboutTheKeyKeepsTheIdentityKind) {
    Names types(m_settings, L"TypeId");
    types.Add(L"G1");
    // The name G1 is refused as a duplicate, whichever way the key is made. Taking this for a
    // refused key would switch the table to computed keys for later accessors too.
    EXPECT_THROW(types.Add(L"G1"), CDatabaseAccessorException);
    EXPECT_TRUE(types.IdIsIdentity());
    // PostgreSQL spends a key of its sequence on the refused row.
    EXPECT_GE(types.Add(L"G2"), 2);
    EXPECT_EQ(Count(L"TypeId"), 2);
    EXPECT_FALSE(Sea().HasEntry(L"ProdDb-TypeId-IdIsIdentity"));
}

TEST_P(TableAccessors, RowsWithKeysOfTheirOwnLeaveTheNextKeyAfterTheLargestAndTheKindAsItWas) {
    CDatabaseAccessor accessor(m_settings);
    // A restore or an import: rows with their own keys, the server's sequence not moved.
    accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([ID], [Name]) VALUES (?, ?)", {1, L"G1"});
    accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([ID], [Name]) VALUES (?, ?)", {5, L"G5"});
    Names types(m_settings, L"TypeId");
    // PostgreSQL's sequence still stands at its start, where key 1 belongs to G1. The expected 6
    // is the largest key, 5, plus one.
    EXPECT_EQ(types.Add(L"G6"), 6);
    EXPECT_EQ(types.Add(L"G7"), 7);
    EXPECT_TRUE(types.IdIsIdentity());
    EXPECT_FALSE(Sea().HasEntry(L"ProdDb-TypeId-IdIsIdentity"));
    // PostgreSQL's sequence was moved on once, and the line says so.
    const auto lines = m_reports.Containing(L"The key sequence of table 'TypeId'");
    if (GetParam() == Backend::Postgres) {
        // Two rows were added but one line is expected: once moved past 5, the sequence gives 7 by
        // itself.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, L"The key sequence of table 'TypeId' was behind its largest key 5 (rows written with "
                                 L"their own keys, a restore or an import); it now goes on after it.\n");
    } else {
        EXPECT_TRUE(lines.empty());
    }
    // Inside a transaction, and for a row added unless present (the key tables' way).
    accessor.ExecuteSqlCommand(L"INSERT INTO [BenchId] ([ID], [Name]) VALUES (?, ?)", {3, L"B3"});
    Names benches(m_settings, L"BenchId");
    CTransactionScope scope(benches);
    // Key 1, where PostgreSQL's sequence would start, is free in this table, and still 4 is
    // expected. The new key must follow the largest one, 3, not merely avoid a clash. On
    // PostgreSQL a failed statement would also spoil the open transaction, and the row could not
    // be committed.
    EXPECT_EQ(benches.Add(L"B4"), 4);
    scope.Commit();
    EXPECT_EQ(Rows(L"SELECT \"ID\", \"Name\" FROM \"BenchId\" ORDER BY \"ID\""),
              (std::vector<std::wstring>{L"3|B3", L"4|B4"}));
}

TEST_P(TableAccessors, ASequenceThatCannotBeMovedOnNamesTheTableAndTheFix) {
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "SQLite's keys follow the largest one";
    CDatabaseAccessor accessor(m_settings);
    accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([ID], [Name]) VALUES (?, ?)", {1, L"G1"});
    // Users that may insert but not move the sequence on: one that may read it (the move is
    // refused) and one that may not (the key it gives is taken).
    struct Case {
        const char* name;
        // A format with one %s for the role, or null when the role gets no right on the sequence.
        const wchar_t* grant;
        // The SQLSTATE of the underlying refusal. It is looked for in the message text, since the
        // exception itself carries 55000 in both cases.
        const wchar_t* state;
    } const cases[] = {{"may read the sequence", L"GRANT USAGE ON SEQUENCE [TypeId_ID_seq] TO [%s]", L"42501"},
                       {"no right on the sequence", nullptr, L"23505"}};
    // Either lies outside the data: the same row goes in once the sequence is moved on.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString role;
        // Roles belong to the whole PostgreSQL server and not to one database, so the process id
        // and a counter keep the names of parallel runs and of the two cases apart.
        role.Format(L"inserter_%d_%d", int(getpid()), n++);
        accessor.ExecuteSqlCommand(L"CREATE ROLE [" + role + L"] LOGIN");
        accessor.ExecuteSqlCommand(L"GRANT SELECT, INSERT ON [TypeId] TO [" + role + L"]");
        if (c.grant != nullptr) {
            CString grant;
            grant.Format(c.grant, role.GetString());
            accessor.ExecuteSqlCommand(grant);
        }
        // A connection of its own under the new role, so the server checks that role's rights and
        // not those of the accessor that made the table's first row.
        CDatabaseConnectionData inserter(L"Inserter" + role);
        PointAt(inserter, m_database);
        inserter.UserName(role);
        {
            Names types(inserter, L"TypeId");
            try {
                types.Add(L"G2");
                ADD_FAILURE() << "the insert went through";
            } catch (const CDatabaseAccessorException& failure) {
                const CString text = failure.ErrorMessage();
                EXPECT_EQ(text.Find(L"The key sequence of table 'TypeId' could not be checked or moved on past its "
                                    L"largest key. As the table's owner run: SELECT setval(pg_get_serial_sequence("
                                    L"'\"TypeId\"', 'ID'), (SELECT MAX(\"ID\") FROM \"TypeId\"));"),
                          0)
                    << Narrow(text);
                EXPECT_NE(text.Find(c.state), -1) << Narrow(text);
                EXPECT_EQ(failure.SqlState(), L"55000");
                EXPECT_TRUE(failure.OutsideTheData());
                EXPECT_FALSE(failure.ConcurrentConflict());
            }
        }
        // PostgreSQL refuses to drop a role that still holds rights, so the grants have to go
        // first.
        accessor.ExecuteSqlCommand(L"DROP OWNED BY [" + role + L"]");
        accessor.ExecuteSqlCommand(L"DROP ROLE [" + role + L"]");
    }
    EXPECT_EQ(Rows(L"SELECT \"ID\", \"Name\" FROM \"TypeId\""), (std::vector<std::wstring>{L"1|G1"}));
}

TEST_P(TableAccessors, ATableWithoutAnIdentityKeyLearnsComputedKeys) {
    CDatabaseAccessor accessor(m_settings);
    accessor.ExecuteSqlCommand(L"CREATE TABLE [Plain] ([ID] INTEGER NOT NULL, [Name] VARCHAR(20))");
    {
        Names plain(m_settings, L"Plain");
        // The ID has neither a default nor a null allowed, so an insert without it fails. The
        // accessor then computes the key itself, and the 0 in the sea records that.
        EXPECT_EQ(plain.Add(L"a"), 1);
        EXPECT_FALSE(plain.IdIsIdentity());
        EXPECT_EQ(Sea().LookupGetInt(L"ProdDb-Plain-IdIsIdentity", 0, -1), 0);
        // Inside a batch every computed key counts the rows still waiting.
        auto inserter = plain.GetBatchInserter();
        EXPECT_EQ(plain.Add(L"b"), 2);
        // The largest stored key is still 1 while b waits; one waiting row and the new one make 3.
        EXPECT_EQ(plain.Add(L"c"), 3);
    }
    // Made after the block, so the batch has run and the largest key is 3. It knows the kind from
    // the sea before its first insert.
    Names again(m_settings, L"Plain");
    EXPECT_FALSE(again.IdIsIdentity());
    EXPECT_EQ(again.Add(L"d"), 4);
    EXPECT_EQ(Rows(L"SELECT \"ID\" FROM \"Plain\" ORDER BY \"ID\""),
              (std::vector<std::wstring>{L"1", L"2", L"3", L"4"}));
}

TEST_P(TableAccessors, ATableRememberedWithComputedKeysThatRefusesThemGoesBackToIdentityKeys) {
    CDatabaseAccessor accessor(m_settings);
    if (GetParam() == Backend::Postgres) {
        accessor.ExecuteSqlCommand(
            L"CREATE TABLE [Auto] ([ID] INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY, [Name] VARCHAR(20))");
    } else {
        accessor.ExecuteSqlCommand(L"CREATE TABLE [Auto] ([ID] INTEGER PRIMARY KEY, [Name] VARCHAR(20))");
        // Before the insert a key the server assigns reads -1; one the writer gives is refused.
        accessor.ExecuteSqlCommand(L"CREATE TRIGGER [AutoOnly] BEFORE INSERT ON [Auto] WHEN NEW.[ID] > 0 "
                                   L"BEGIN SELECT RAISE(ABORT, 'no key of the writer'); END");
    }
    // Plants a memory that does not fit the table, before the accessor is made, so that its first
    // insert starts with a computed key.
    Sea().LookupSetInt(L"ProdDb-Auto-IdIsIdentity", 0);
    Names table(m_settings, L"Auto");
    EXPECT_FALSE(table.IdIsIdentity());
    // The computed key 1 is refused, and the insert is repeated without a key. The server gives 1
    // as well, because the refused row used up none of its keys.
    EXPECT_EQ(table.Add(L"a"), 1);
    EXPECT_TRUE(table.IdIsIdentity());
    EXPECT_FALSE(Sea().HasEntry(L"ProdDb-Auto-IdIsIdentity"));
    EXPECT_EQ(table.Add(L"b"), 2);
    EXPECT_EQ(Rows(L"SELECT \"ID\", \"Name\" FROM \"Auto\" ORDER BY \"ID\""),
              (std::vector<std::wstring>{L"1|a", L"2|b"}));
}

TEST_P(TableAccessors, WhenBothKindsOfKeyFailTheRememberedKindStays) {
    CDatabaseAccessor accessor(m_settings);
    accessor.ExecuteSqlCommand(L"CREATE TABLE [Plain] ([ID] INTEGER NOT NULL, [Name] VARCHAR(20) UNIQUE)");
    Sea().LookupSetInt(L"ProdDb-Plain-IdIsIdentity", 0);
    Names plain(m_settings, L"Plain");
    EXPECT_EQ(plain.Add(L"a"), 1);
    // Fails both ways: with the computed key 2 because the name is taken, and without a key
    // because ID may not be null. Neither failure is a reason to change the remembered 0.
    EXPECT_THROW(plain.Add(L"a"), CDatabaseAccessorException);
    EXPECT_FALSE(plain.IdIsIdentity());
    EXPECT_EQ(Sea().LookupGetInt(L"ProdDb-Plain-IdIsIdentity", 0, -1), 0);
    EXPECT_EQ(plain.Add(L"b"), 2);
    EXPECT_EQ(Count(L"Plain"), 2);
}

TEST_P(TableAccessors, InsideATransactionAComputedKeyIsLearnedForTheNextOne) {
    CDatabaseAccessor accessor(m_settings);
    accessor.ExecuteSqlCommand(L"CREATE TABLE [Plain] ([ID] INTEGER NOT NULL, [Name] VARCHAR(20))");
    Names plain(m_settings, L"Plain");
    long first = 0;
    try {
        CTransactionScope scope(plain);
        // On SQLite the failed identity insert is followed by one with a computed key, and first
        // becomes 1. On PostgreSQL the exception leaves first at 0 and the row is lost with the
        // transaction.
        first = plain.Add(L"a");
        scope.Commit();
    } catch (const CDatabaseAccessorException&) {
        // PostgreSQL: the failed identity insert spoilt the transaction.
        EXPECT_EQ(GetParam(), Backend::Postgres);
    }
    EXPECT_FALSE(plain.IdIsIdentity());
    CTransactionScope scope(plain);
    const long next = plain.Add(L"b");
    scope.Commit();
    // Holds for both outcomes: key 2 after a stored row 1, or key 1 in a table that is still
    // empty. The row count below depends on first in the same way.
    EXPECT_EQ(next, first + 1);
    EXPECT_EQ(Rows(L"SELECT count(*) FROM \"Plain\""), (std::vector<std::wstring>{first ? L"2" : L"1"}));
}

TEST_P(TableAccessors, CatalogueQuestionsClearingAndDropping) {
    ErrorRows table(m_settings);
    EXPECT_TRUE(table.TableExists());
    EXPECT_TRUE(table.ColumnExists(table.nr));
    EXPECT_FALSE(table.ColumnExists(CDatabaseColumnLong(L"NoSuchColumn")));
    for (long nr = 0; nr < 4; ++nr)
        table.Add(5, nr);
    // Of the rows 0 to 3 this removes 2 and 3; the value travels as a parameter for the question
    // mark.
    table.ClearTable(L"[Nr] >= ?", {2});
    EXPECT_EQ(Count(L"ErrorData"), 2);
    table.ClearTable(L"");
    EXPECT_EQ(Count(L"ErrorData"), 0);
    EXPECT_EQ(table.CreateSelectString(L"[Nr] = ?", {&table.ident, &table.nr}),
              L"SELECT [FkIdent],[Nr] FROM [ErrorData] WHERE [Nr] = ?");
    table.SafeDropTable();
    EXPECT_FALSE(table.TableExists());
    // The table is gone by now, and dropping it again must not throw.
    table.SafeDropTable();
}

TEST_P(TableAccessors, IdentBasedTablesDeleteTheRowsOfAnIdent) {
    ErrorRows table(m_settings);
    for (long ident : {6, 7, 8})
        table.Add(ident, 0);
    CIdentBasedTable rows(m_settings, L"ErrorData", L"FkIdent");
    rows.DeleteRows(7);
    EXPECT_EQ(Rows(L"SELECT \"FkIdent\" FROM \"ErrorData\" ORDER BY 1"), (std::vector<std::wstring>{L"6", L"8"}));
    CDatabaseAccessor accessor(m_settings);
    accessor.ExecuteSqlCommand(L"CREATE TABLE [ResultSet] ([Ident] INTEGER PRIMARY KEY)");
    accessor.ExecuteSqlCommand(L"INSERT INTO [ResultSet] ([Ident]) VALUES (?)", {8});
    ErrorRows set(m_settings);
    CIdentBasedTable resultSet(m_settings, L"ResultSet", L"Ident");
    // Deletes the rows whose FkIdent occurs in the Ident column of the result set. That set holds
    // only 8, so of 6 and 8 the row 6 stays.
    rows.DeleteRowsIn(resultSet, L"Ident");
    EXPECT_EQ(Rows(L"SELECT \"FkIdent\" FROM \"ErrorData\""), (std::vector<std::wstring>{L"6"}));
}

// A root that keeps every progress it is told.
class RecordingRoot : public _ProgressContainer {
public:
    // Stores the overall fraction at each notification, so a test can look at the steps in between
    // and not just at the end.
    void Notify() override { fractions.push_back(ComputeProgress()); }
    void Info(const CString&) override {}
    std::vector<float> fractions;
};

TEST_P(TableAccessors, DeletingByResultSetRowByRowReportsItsProgress) {
    ErrorRows table(m_settings);
    for (long ident : {6, 7, 8, 9})
        table.Add(ident, 0);
    CDatabaseAccessor accessor(m_settings);
    accessor.ExecuteSqlCommand(L"CREATE TABLE [ResultSet] ([Ident] INTEGER PRIMARY KEY)");
    for (int ident : {7, 9})
        accessor.ExecuteSqlCommand(L"INSERT INTO [ResultSet] ([Ident]) VALUES (?)", {ident});
    CIdentBasedTable rows(m_settings, L"ErrorData", L"FkIdent");
    CIdentBasedTable resultSet(m_settings, L"ResultSet", L"Ident");
    RecordingRoot root;
    {
        // Takes up the whole of the root, so the fractions of the deletion arrive there unscaled.
        CContainerProgress container(root, 1.0f);
        rows.DeleteRowsIn(resultSet, L"Ident", &container);
    }
    EXPECT_EQ(Rows(L"SELECT \"FkIdent\" FROM \"ErrorData\" ORDER BY 1"), (std::vector<std::wstring>{L"6", L"8"}));
    ASSERT_FALSE(root.fractions.empty());
    EXPECT_EQ(root.fractions.back(), 1.0f);
    // The result set has two idents, so the first one done is 1/2 and the second 2/2. Both are
    // exact as floats, which is why comparing for equality works.
    EXPECT_NE(std::find(root.fractions.begin(), root.fractions.end(), 0.5f), root.fractions.end());
}

// Runs each TEST_P above once per server, with the server's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, TableAccessors, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
