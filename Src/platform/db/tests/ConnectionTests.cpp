/*
 * Runs the connection layer against real databases, with most of the tests repeated on SQLite and
 * PostgreSQL. The parameterised tests get an open connection from their fixture, create their own
 * tables through bracketed SQL and read the results back with Fetch and Cell. Where the servers
 * differ, the expected value comes from the dialect or from the backend parameter. The plain tests
 * at the end build their own databases and connections, since they need a refused connection
 * string, two SQLite connections on one file, or a forked process.
 */
#include "platform/db/Connection.h"
#include "platform/db/testing/PostgresCluster.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;
using platform::db::testing::TestDatabase;

namespace {

// GoogleTest builds a new fixture object for each test and backend, so no table or open
// transaction passes from one test to the next through these members.
class ConnectionTest : public ::testing::TestWithParam<Backend> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the bodies can rely on an open
    // connection.
    void SetUp() override {
        ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
        ASSERT_TRUE(m_database.Open(m_connection)) << Reason();
    }
    static std::string Reason() { return platform::db::testing::Diagnosis(); }

    // Declared before the connection and therefore destroyed after it: the connection is gone by
    // the time the database is torn down.
    TestDatabase m_database{GetParam()};
    Connection m_connection;
};

}  // namespace

TEST_P(ConnectionTest, TextsRoundTripThroughBoundParameters) {
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [Mixed] ([Id] INTEGER, [Name] " +
                                              m_connection.Dialect().TextType(40) + L", [X] REAL)"))
        << Reason();
    // Both kinds of quote and letters outside ASCII: text pasted into the SQL would break at the
    // apostrophe, and a wrong encoding would change the umlauts or the euro sign.
    const std::wstring text = L"O'Brien \"quoted\" Äöü €";
    ASSERT_TRUE(
        m_connection.ExecuteBracketed(L"INSERT INTO [Mixed] ([Id], [Name], [X]) VALUES (?, ?, ?)", {7, text, 2.5}))
        << Reason();
    Statement rows;
    // The text is bound in the WHERE clause as well, so a row comes back only if the parameter
    // matches what the insert stored.
    ASSERT_TRUE(m_connection.QueryBracketed(rows, L"SELECT [Id], [Name], [X] FROM [Mixed] WHERE [Name] = ?", {text}))
        << Reason();
    ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    int32_t id = 0;
    EXPECT_TRUE(rows.Cell(0).ToInt32(id));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(rows.Cell(1).ToText(), text);
    double x = 0;
    EXPECT_TRUE(rows.Cell(2).ToDouble(x));
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(rows.Columns()[0].kind, ColumnKind::Integer32);
    EXPECT_EQ(rows.Columns()[1].kind, ColumnKind::Text);
    EXPECT_EQ(rows.Fetch(), FetchResult::End);
    // The log may hold the SQL with its question marks but not the bound values. Part of the name
    // is enough to find a value that was written into a statement.
    for (const std::wstring& sql : m_connection.Log().Entries())
        EXPECT_EQ(sql.find(L"Brien"), std::wstring::npos) << platform::WideToUtf8(sql);
}

// GoogleTest expands the suite when it starts, so this also covers the tests of the suite that are
// defined further down.
INSTANTIATE_TEST_SUITE_P(Backends, ConnectionTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// Three inserts, three endings: 1 goes with the explicit Rollback, 2 with the guard that leaves
// its block without Commit, and 3 is committed. The table must then hold just 3.
TEST_P(ConnectionTest, ARollbackUndoesAndAGuardRollsBackUnlessCommitted) {
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [T] ([Id] INTEGER)")) << Reason();
    ASSERT_TRUE(m_connection.Begin());
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {1}));
    ASSERT_TRUE(m_connection.Rollback());
    {
        // No Commit in this block: the destructor has to roll back, and it must leave the
        // connection ready for the next guard to begin a transaction.
        Transaction transaction(m_connection);
        ASSERT_TRUE(transaction.Started());
        ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {2}));
    }
    {
        Transaction transaction(m_connection);
        ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {3}));
        ASSERT_TRUE(transaction.Commit());
    }
    Statement rows;
    ASSERT_TRUE(m_connection.QueryBracketed(rows, L"SELECT [Id] FROM [T]"));
    ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    EXPECT_EQ(rows.Cell(0).ToText(), L"3");
    EXPECT_EQ(rows.Fetch(), FetchResult::End);
}

// A transaction inside an open one is a savepoint: what it commits stays for the outer one, what
// it leaves undone goes, a failure inside it spoils nothing outside, and the outer rollback
// takes everything.
TEST_P(ConnectionTest, NestedTransactionsAreSavepointsOfTheOpenOne) {
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [T] ([Id] INTEGER)")) << Reason();
    // Lists the ids in order with a blank after each, so rows 1, 2 and 5 give "1 2 5 " with the
    // blank at the end.
    auto ids = [&] {
        Statement rows;
        std::wstring all;
        EXPECT_TRUE(m_connection.QueryBracketed(rows, L"SELECT [Id] FROM [T] ORDER BY [Id]")) << Reason();
        while (rows.Fetch() == FetchResult::Row)
            all += rows.Cell(0).ToText() + L" ";
        return platform::WideToUtf8(all);
    };
    {
        Transaction outer(m_connection);
        ASSERT_TRUE(outer.Started());
        ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {1}));
        {
            Transaction kept(m_connection);
            ASSERT_TRUE(kept.Started()) << Reason();
            // The depth counts savepoints only: 0 in the outer transaction alone, 1 inside `kept`,
            // and back to 1 once `inner` has ended.
            EXPECT_EQ(m_connection.SavepointDepth(), 1);
            ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {2}));
            {
                // Two deep, undone: only its own row goes.
                Transaction inner(m_connection);
                ASSERT_TRUE(inner.Started()) << Reason();
                ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {3}));
            }
            EXPECT_EQ(m_connection.SavepointDepth(), 1);
            // Committing `kept` keeps row 2 for the outer transaction only. Row 3 has already gone
            // with `inner`.
            ASSERT_TRUE(kept.Commit()) << Reason();
        }
        {
            // A failing statement, then the end without a commit: the outer transaction goes on.
            Transaction failing(m_connection);
            ASSERT_TRUE(failing.Started());
            ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {4}));
            // On PostgreSQL an error makes the server refuse further statements until a rollback,
            // here the one to the savepoint at the end of this block. That rollback takes row 4
            // too.
            EXPECT_FALSE(m_connection.ExecuteBracketed(L"DELETE FROM [Missing]"));
            TakeLastError();
        }
        EXPECT_EQ(m_connection.SavepointDepth(), 0);
        // This insert works on PostgreSQL only if the failed block went back to its savepoint, so
        // it shows that the outer transaction is still usable.
        ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {5})) << Reason();
        EXPECT_EQ(ids(), "1 2 5 ");
        ASSERT_TRUE(outer.Commit()) << Reason();
    }
    EXPECT_EQ(ids(), "1 2 5 ");
    // The outer rollback takes what a savepoint kept.
    {
        // `outer` ends without Commit, so row 6 goes although its savepoint was committed, and the
        // list stays as it was.
        Transaction outer(m_connection);
        {
            Transaction kept(m_connection);
            ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {6}));
            ASSERT_TRUE(kept.Commit());
        }
    }
    EXPECT_EQ(ids(), "1 2 5 ");
    // Without a transaction there is no savepoint.
    EXPECT_FALSE(m_connection.SetSavepoint());
    // Outside a transaction both calls must return false and leave an error to be taken.
    EXPECT_FALSE(m_connection.ReleaseSavepoint());
    EXPECT_TRUE(TakeLastError().has_value());
    const auto& log = m_connection.Log().Entries();
    // The savepoint rolled back to here is that of `inner`, the second one open at that moment.
    // Finding the statement in the log shows that the undo went through a savepoint and did not
    // end the outer transaction.
    EXPECT_NE(std::find(log.begin(), log.end(), L"ROLLBACK TO SAVEPOINT sonvara_2"), log.end());
}

TEST_P(ConnectionTest, AFailureSpoilsTheTransactionWhereTheDialectSaysSo) {
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [T] ([Id] INTEGER)")) << Reason();
    ASSERT_TRUE(m_connection.Begin());
    EXPECT_FALSE(m_connection.ExecuteBracketed(L"DELETE FROM [Missing]"));
    EXPECT_TRUE(TakeLastError().has_value());
    // The same insert fails on PostgreSQL, where the missing table has spoiled the transaction,
    // and succeeds on SQLite, where the failed statement undoes only itself.
    const bool next = m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {1});
    EXPECT_EQ(next, !m_connection.Dialect().FailureAbortsTransaction());
    // Needed on both servers: it clears the aborted state on PostgreSQL and ends the open
    // transaction on SQLite, so that the last insert runs outside any transaction.
    m_connection.Rollback();
    EXPECT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [T] ([Id]) VALUES (?)", {1})) << Reason();
}

TEST_P(ConnectionTest, TheCatalogueListsTablesColumnsAndRowKeys) {
    const SqlDialect& dialect = m_connection.Dialect();
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [Mixed_Case] ([Id] INTEGER, [Name] " +
                                              dialect.TextType(20) + L", [X] REAL, [When] " + dialect.TimestampType() +
                                              L", PRIMARY KEY ([Id]))"))
        << Reason();
    // This name differs from the first only where that one has an underscore, which SQL patterns
    // read as any character. A catalogue lookup that took the name as a pattern would find both
    // tables and return five columns, not four.
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [MixedXCase] ([A] INTEGER)")) << Reason();
    std::vector<std::wstring> tables;
    ASSERT_TRUE(m_connection.Tables(tables)) << Reason();
    // The order from the catalogue is not relied on. Sorted by character code, X (0x58) comes
    // before the underscore (0x5F).
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (std::vector<std::wstring>{L"MixedXCase", L"Mixed_Case"}));
    std::vector<ColumnInfo> columns;
    ASSERT_TRUE(m_connection.Columns(L"Mixed_Case", columns)) << Reason();
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[1].name, L"Name");
    EXPECT_EQ(columns[0].kind, ColumnKind::Integer32);
    EXPECT_EQ(columns[1].kind, ColumnKind::Text);
    EXPECT_EQ(columns[1].size, 20u);
    // REAL is a four-byte type on PostgreSQL and an eight-byte one on SQLite, so either kind is
    // right.
    EXPECT_TRUE(columns[2].kind == ColumnKind::Real32 || columns[2].kind == ColumnKind::Real64);
    EXPECT_EQ(columns[3].kind, ColumnKind::Timestamp);
    bool exists = false;
    // The call succeeds and the answer is no: success and existence are reported apart, and names
    // are compared with their case.
    EXPECT_TRUE(m_connection.TableExists(L"mixed_case", exists));
    EXPECT_FALSE(exists);
    std::vector<std::wstring> key;
    ASSERT_TRUE(m_connection.RowKey(L"Mixed_Case", key));
    // SQLite identifies a row by its implicit rowid even when a primary key is declared.
    // PostgreSQL has no such column in its dialect, so the primary key is used.
    EXPECT_EQ(key, std::vector<std::wstring>{GetParam() == Backend::Sqlite ? L"rowid" : L"Id"});
    ASSERT_TRUE(m_connection.RowKey(L"MixedXCase", key));
    // Without a primary key PostgreSQL gives an empty key, yet the call still succeeds. A caller
    // has to check for the empty list before it addresses single rows.
    EXPECT_EQ(key.empty(), GetParam() == Backend::Postgres);
}

// Numbers come back as the database holds them, integers at the ends of their ranges, reals of
// up to fifteen digits (the SQLite driver carries no more) and NULL, both from the leading numeric
// columns (bound to the fetch) and from those after a text column (read cell by cell).
TEST_P(ConnectionTest, NumbersReadBackExactlyWhetherBoundOrReadCellByCell) {
    // The dialect's double type is used because REAL on PostgreSQL has only 32 bits and would not
    // hold these values.
    const std::wstring real = m_connection.Dialect().DoubleType();
    ASSERT_TRUE(m_connection.ExecuteBracketed(L"CREATE TABLE [N] ([K] INTEGER, [A] BIGINT, [B] " + real +
                                              L", [C] INTEGER, [Name] " + m_connection.Dialect().TextType(8) +
                                              L", [D] BIGINT, [E] " + real + L")"))
        << Reason();
    // The literals go into the INSERT as SQL text, so the writing side binds nothing and the test
    // is about reading alone. `expected` starts at column A: K only fixes the order and is not
    // selected.
    struct Row {
        const wchar_t* literals;
        std::vector<Value> expected;
    };
    // The smallest 64-bit integer is written as -9223372036854775807 - 1, because the positive
    // number 9223372036854775808 does not fit a signed 64-bit literal. The row of NULLs stands
    // between two full rows, so a value left over from the fetch before would show up.
    const std::vector<Row> rows = {
        {L"1, 9223372036854775807, 0.1, 2147483647, 'x', -9223372036854775807 - 1, 1.23456789012345e308",
         {int64_t{9223372036854775807}, 0.1, 2147483647, L"x", int64_t{-9223372036854775807 - 1},
          1.23456789012345e308}},
        {L"2, NULL, NULL, NULL, NULL, NULL, NULL", {Value(), Value(), Value(), Value(), Value(), Value()}},
        {L"3, -1, -2.5e-300, -2147483648, 'z', 0, 4.94065645841247e-324",
         {int64_t{-1}, -2.5e-300, int64_t{-2147483648LL}, L"z", int64_t{0}, 4.94065645841247e-324}},
    };
    for (const Row& row : rows)
        ASSERT_TRUE(m_connection.ExecuteBracketed(L"INSERT INTO [N] VALUES (" + std::wstring(row.literals) + L")"))
            << Reason();
    Statement read;
    ASSERT_TRUE(m_connection.QueryBracketed(read, L"SELECT [A], [B], [C], [Name], [D], [E] FROM [N] ORDER BY [K]"))
        << Reason();
    for (const Row& row : rows) {
        ASSERT_EQ(read.Fetch(), FetchResult::Row) << Reason();
        for (size_t column = 0; column < row.expected.size(); ++column) {
            // The expected value's kind chooses the comparison. NULL comes first, so that an empty
            // text or a zero cannot pass for it.
            const Value& cell = read.Cell(column);
            const Value& expected = row.expected[column];
            const std::string where = platform::WideToUtf8(row.literals) + ", column " + std::to_string(column);
            if (expected.IsNull()) {
                EXPECT_TRUE(cell.IsNull()) << where;
            } else if (expected.IsReal()) {
                double value = 0;
                ASSERT_TRUE(cell.ToDouble(value)) << where;
                // Exact equality, with no tolerance: the digits given have to come back as the
                // very same double.
                EXPECT_EQ(value, std::get<double>(expected.Raw())) << where;
            } else if (expected.IsInteger()) {
                // Value keeps integers as int64_t whatever their column width, so the INTEGER
                // column C is compared in the same way as the BIGINT ones.
                int64_t value = 0;
                ASSERT_TRUE(cell.ToInt64(value)) << where;
                EXPECT_EQ(value, std::get<int64_t>(expected.Raw())) << where;
            } else {
                EXPECT_EQ(cell.ToText(), expected.ToText()) << where;
            }
        }
    }
    EXPECT_EQ(read.Fetch(), FetchResult::End);
}

TEST_P(ConnectionTest, LongTextsAndNewRowIdsComeBackWhole) {
    const SqlDialect& dialect = m_connection.Dialect();
    // Both forms make the server number the rows itself. Only the way to ask for the new number
    // differs, and that is what the dialect calls below are for.
    const std::wstring create = GetParam() == Backend::Sqlite
                                    ? L"CREATE TABLE [T] ([Id] INTEGER PRIMARY KEY, [Text] TEXT)"
                                    : L"CREATE TABLE [T] ([Id] SERIAL PRIMARY KEY, [Text] TEXT)";
    ASSERT_TRUE(m_connection.ExecuteBracketed(create)) << Reason();
    std::wstring text;
    // Gives 30000 letters and 300 euro signs, one at every hundredth step: 30300 characters but
    // 30900 bytes in UTF-8. A read that stops at a buffer's end or mixes up the two lengths loses
    // text.
    for (int i = 0; i < 30000; ++i)
        text += static_cast<wchar_t>(L'a' + i % 26) + std::wstring(i % 100 == 0 ? L"\u20ac" : L"");
    Statement rows;
    std::wstring insert = L"INSERT INTO [T] ([Text]) VALUES (?)" + dialect.InsertReturning(L"Id");
    ASSERT_TRUE(m_connection.QueryBracketed(rows, insert, {text})) << Reason();
    // An empty query means that the INSERT itself returns the id, so its own result row is
    // fetched. Otherwise the id takes a second query, which must follow on the same connection
    // before another insert.
    if (dialect.LastInsertIdQuery().empty()) {
        ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    } else {
        ASSERT_TRUE(m_connection.Query(rows, dialect.LastInsertIdQuery())) << Reason();
        ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    }
    EXPECT_EQ(rows.Cell(0).ToText(), L"1");
    ASSERT_TRUE(m_connection.QueryBracketed(rows, L"SELECT [Text] FROM [T] WHERE [Id] = ?", {1}));
    ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    EXPECT_EQ(rows.Cell(0).ToText(), text);
}

TEST_P(ConnectionTest, TheLogKeepsTheLatestStatementsOnly) {
    StatementLog log(3);
    for (int i = 0; i < 5; ++i)
        log.Add(std::to_wstring(i));
    // Count goes on counting what was added, 5, while Entries keeps the last three. That is why
    // the check below can compare counts even when the log is full.
    EXPECT_EQ(log.Count(), 5u);
    EXPECT_EQ(log.Entries(), (std::deque<std::wstring>{L"2", L"3", L"4"}));
    const uint64_t before = m_connection.Log().Count();
    // The bracket after "a" ends the name and the second one is left over, so the translation
    // refuses the text. It must not reach the log, which would otherwise show a statement that was
    // never run.
    EXPECT_FALSE(m_connection.ExecuteBracketed(L"SELECT [a]b]"));
    EXPECT_EQ(m_connection.Log().Count(), before);
    EXPECT_TRUE(TakeLastError().has_value());
}

// A semicolon ends a setting in a connection string, so a database name such as "db;Driver=x"
// would add a setting of its own. The builders return an empty string for such input; a blank is
// allowed.
TEST(ConnectionStrings, RefuseCharactersTheyCannotCarry) {
    EXPECT_TRUE(Connection::SqliteConnectionString(L"/tmp/a;b.db").empty());
    EXPECT_TRUE(Connection::SqliteConnectionString(L"/tmp/a{b}.db").empty());
    EXPECT_FALSE(Connection::SqliteConnectionString(L"/tmp/a b.db").empty());
    EXPECT_TRUE(Connection::PostgresConnectionString(L"/tmp", 5432, L"db;Driver=x", L"u").empty());
    Connection connection;
    // The empty string of a refused path is handed straight to Open, which must fail with an
    // error, so a caller that skips the check still learns of it.
    EXPECT_FALSE(connection.Open(Backend::Sqlite, Connection::SqliteConnectionString(L"/tmp/a;b.db")));
    EXPECT_TRUE(TakeLastError().has_value());
}

// Another connection's write lock on a SQLite file: a statement waits the connection's lock wait,
// then fails as busy (SQLite's code 5); released within the wait, the statement goes through.
TEST(SqliteLockWait, AStatementWaitsForAnotherWritersLockAsLongAsTheConnectionSays) {
    using Clock = std::chrono::steady_clock;
    TestDatabase database(Backend::Sqlite);
    Connection holder;
    ASSERT_TRUE(database.Open(holder)) << platform::db::testing::Diagnosis();
    ASSERT_TRUE(holder.Execute(L"CREATE TABLE t (x INTEGER)")) << platform::db::testing::Diagnosis();
    // First case: the lock stays, and the write gives up after about 300 ms. Second case: the lock
    // goes after 300 ms, well within the 5000 allowed, and the write succeeds.
    const struct {
        long waitMs;
        int releaseAfterMs;  // -1: the lock stays
        bool written;
    } cases[] = {{300, -1, false}, {5000, 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waitMs);
        ASSERT_TRUE(holder.Begin());
        // The uncommitted insert makes the holder keep SQLite's write lock until its rollback.
        ASSERT_TRUE(holder.Execute(L"INSERT INTO t VALUES (1)")) << platform::db::testing::Diagnosis();
        Connection writer;
        ASSERT_TRUE(writer.Open(Backend::Sqlite, Connection::SqliteConnectionString(database.Database(), c.waitMs)));
        std::thread release;
        // While this thread runs, the main thread uses only `writer`. It joins before it touches
        // `holder` again, so the holder's connection is not used by two threads at once.
        if (c.releaseAfterMs >= 0)
            release = std::thread([&holder, &c] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.releaseAfterMs));
                holder.Rollback();
            });
        const auto start = Clock::now();
        const bool written = writer.Execute(L"INSERT INTO t VALUES (2)");
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // Taken before the holder's rollback, so that it is the writer's error that is examined.
        const auto error = TakeLastError();
        if (release.joinable())
            release.join();
        else
            holder.Rollback();
        EXPECT_EQ(written, c.written);
        // The limits are 280 to 4300 ms for the first case and 280 to 5000 ms for the second. The
        // 20 ms allow for timer rounding. The lower limit catches a write that did not wait, the
        // upper one a wait that ignores the setting.
        EXPECT_GE(waited, c.written ? c.releaseAfterMs - 20 : c.waitMs - 20);
        EXPECT_LT(waited, c.written ? c.waitMs : c.waitMs + 4000);
        if (!c.written) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->nativeCode, 5) << platform::WideToUtf8(error->description);
        }
    }
    Statement rows;
    // The holder's rows were rolled back in both cases and the first write failed, so the single
    // row is the 2 of the second case.
    ASSERT_TRUE(holder.Query(rows, L"SELECT x FROM t"));
    ASSERT_EQ(rows.Fetch(), FetchResult::Row);
    EXPECT_EQ(rows.Cell(0).ToText(), L"2");
    EXPECT_EQ(rows.Fetch(), FetchResult::End);
}

// A child forked from the test process (as a death test is) runs the process's exit handlers
// when it ends: the cluster stays up for the tests after it.
TEST(TestClusters, AForkedChildThatEndsLeavesTheClusterRunning) {
    TestDatabase before(Backend::Postgres);
    ASSERT_TRUE(before.Ready()) << before.Failure();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // std::exit runs the exit handlers and static destructors but does not unwind the stack, so
    // the child does not destroy its copy of `before`.
    if (child == 0)
        std::exit(0);
    int status = 0;
    // Waiting for the child makes sure that its exit handlers have finished before the cluster is
    // tried again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // A second database, made and opened after the child's end, shows that the cluster still
    // accepts work and not just that `before` was set up in time.
    TestDatabase after(Backend::Postgres);
    ASSERT_TRUE(after.Ready()) << after.Failure();
    Connection connection;
    EXPECT_TRUE(after.Open(connection)) << platform::db::testing::Diagnosis();
}
