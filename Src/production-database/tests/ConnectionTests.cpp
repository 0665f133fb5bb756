/*
 * Runs the database accessor against SQLite and PostgreSQL and checks how it opens and shares
 * connections, what it logs and how its failures read. The parameterised tests build an accessor
 * from the fixture's settings, run commands or hold a connection token, and compare the outcome
 * with the recorded reports, the status sea or rows queried separately. Settings are changed
 * before the accessor is built on them. The plain tests do without the fixture: they call the
 * masking function, time a slow statement on PostgreSQL, or build exceptions by hand and check how
 * these are classified.
 */
#include "HolletTestSupport.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseColumn.h"
#include "production-database/DatabaseReader.h"

#include "Bellcove/SeaBase.h"
#include "platform/core/CodePage.h"

#include "platform/testing/Waiting.h"

#include <chrono>
#include <string>

using namespace holletest;

namespace {

// Adds a session count to the common fixture. pg_stat_activity exists on PostgreSQL only, so the
// tests look at GetParam() before they call Sessions().
class Connection : public HolletTest {
protected:
    // Server sessions of the test database other than the client's own (PostgreSQL).
    long Sessions() {
        // The query runs in a session of its own, which pg_backend_pid() takes out of the count;
        // what remains are the sessions opened through the accessors.
        const auto rows = Rows(L"SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                               L"pg_backend_pid()");
        // No row gives -1, which matches none of the expected counts 0, 1 and 2, so a failed query
        // cannot pass for "no sessions".
        return rows.empty() ? -1 : std::stol(rows.front());
    }
};

TEST_P(Connection, AnEmptyCommandReturnsZeroAndLogsNothing) {
    CDatabaseAccessor accessor(m_settings);
    // Counted after the accessor exists, so reports made while constructing it do not enter the
    // comparison.
    const size_t before = m_reports.Reports().size();
    EXPECT_EQ(accessor.ExecuteSqlCommand(L""), 0);
    EXPECT_EQ(accessor.ExecuteSqlCommandW(L""), 0);
    EXPECT_EQ(m_reports.Reports().size(), before);
}

TEST_P(Connection, ACommandIsLoggedAndCountsItsRows) {
    CDatabaseAccessor accessor(m_settings);
    // The return value is the number of rows the command touched: 1 for each insert, then 2 for
    // the update, which has no WHERE and so reaches both rows. This needs TypeId to be empty when
    // the test starts.
    EXPECT_EQ(accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([Name]) VALUES (?)", {L"G1"}), 1);
    EXPECT_EQ(accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([Name]) VALUES (?)", {L"G2"}), 1);
    EXPECT_EQ(accessor.ExecuteSqlCommand(L"UPDATE [TypeId] SET [Name] = [Name] || ?", {L"x"}), 2);
    const auto logged = m_reports.Containing(L"UPDATE [TypeId]");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].category, PrWin::CatInternal);
    EXPECT_EQ(logged[0].style, PrWin::StyleLine);
    // The report holds the command as the caller wrote it, with brackets and the question mark,
    // plus a line break. The bound value "x" does not appear.
    EXPECT_EQ(logged[0].text, L"UPDATE [TypeId] SET [Name] = [Name] || ?\n");
    // Names stand in double quotes here because this query does not pass through the accessor,
    // whose commands use the bracket form that PostgreSQL itself does not accept.
    EXPECT_EQ(Rows(L"SELECT \"Name\" FROM \"TypeId\" ORDER BY \"ID\""), (std::vector<std::wstring>{L"G1x", L"G2x"}));
}

TEST_P(Connection, AccessorsOnOneSettingsObjectShareOneSessionEqualSettingsOpenTwo) {
    // A second object with equal contents. Sharing goes by the identity of the settings object, so
    // equality alone must not lead to a common connection.
    CDatabaseConnectionData equal(L"Other");
    PointAt(equal, m_database);
    ASSERT_TRUE(equal == m_settings);
    CDatabaseAccessor first(m_settings);
    CDatabaseAccessor second(m_settings);
    CDatabaseAccessor third(equal);
    COpenConnection a = first.GetOpenConnection();
    COpenConnection b = second.GetOpenConnection();
    // Comparing addresses shows that both tokens refer to one connection object, not to two that
    // look alike.
    EXPECT_EQ(&a.Connection(), &b.Connection());
    if (GetParam() == Backend::Postgres) {
        EXPECT_EQ(Sessions(), 1);
    }
    {
        // This token ends with the block. The check after it shows that closing the second
        // connection leaves the first one open.
        COpenConnection c = third.GetOpenConnection();
        EXPECT_NE(&c.Connection(), &a.Connection());
        if (GetParam() == Backend::Postgres) {
            EXPECT_EQ(Sessions(), 2);
        }
    }
    EXPECT_TRUE(a.Connection().IsOpen());
}

TEST_P(Connection, ATokenSharesAnOpeningWithoutOneEachCommandOpensAndCloses) {
    CDatabaseAccessor accessor(m_settings);
    {
        // While this token lives, commands of the accessor run on its connection; the end of the
        // block gives it back.
        COpenConnection token = accessor.GetOpenConnection();
        platform::db::Connection& connection = token.Connection();
        const uint64_t before = connection.Log().Count();
        accessor.ExecuteSqlCommand(L"DELETE FROM [TypeId]");
        accessor.ExecuteSqlCommand(L"DELETE FROM [BenchId]");
        // Exactly two more entries in this connection's log prove that both commands ran here and
        // that neither opened a connection of its own.
        EXPECT_EQ(connection.Log().Count(), before + 2);
        EXPECT_TRUE(connection.IsOpen());
    }
    if (GetParam() == Backend::Postgres) {
        // The server removes a session a little after the client has disconnected, so the count is
        // polled; a single look could still find 1.
        EXPECT_TRUE(platform::testing::Eventually([&] { return Sessions() == 0; }));
        // With no token held, this command has to open a connection itself and close it again,
        // which brings the count back to 0.
        accessor.ExecuteSqlCommand(L"DELETE FROM [TypeId]");
        EXPECT_TRUE(platform::testing::Eventually([&] { return Sessions() == 0; }));
    }
}

TEST_P(Connection, TheLastAccessorTakesTheSharedConnectionAlong) {
    // The count covers the whole process, so the test compares with the value found at the start
    // instead of assuming 0.
    const size_t before = CDatabaseAccessor::RegisteredProxies();
    {
        CDatabaseAccessor accessor(m_settings);
        EXPECT_EQ(CDatabaseAccessor::RegisteredProxies(), before + 1);
    }
    EXPECT_EQ(CDatabaseAccessor::RegisteredProxies(), before);
}

TEST_P(Connection, AWrongLoginGivesFalseAndNoThrow) {
    // SQLite knows no login, so a database path in a folder that does not exist stands in for the
    // refused user.
    if (GetParam() == Backend::Postgres)
        m_settings.UserName(L"nobody_here");
    else
        m_settings.ConnectionString(L"Driver=SQLite3;Database=/nonexistent/folder/x.db;");
    m_settings.Password(L"WrongSecret");
    CDatabaseAccessor accessor(m_settings);
    // The two ways in differ: the attempt reports failure by its return value, while a command on
    // the same accessor throws.
    EXPECT_FALSE(accessor.AttemptOpenSqlConnection());
    try {
        accessor.ExecuteSqlCommand(L"DELETE FROM [TypeId]");
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& failure) {
        // Only the start of the message is compared, up to "SQL state ", since what follows comes
        // from the driver and differs between backends.
        const CString opening = L"Couldn't open DB-connection with settings:\n" +
                                CDatabaseAccessor::MaskedConnectionString(m_settings.ConnectionString()) +
                                L"\n\nSQL state ";
        EXPECT_EQ(failure.ErrorMessage().Left(opening.GetLength()), opening)
            << platform::WideToUtf8(failure.ErrorMessage().GetString());
        EXPECT_EQ(failure.ErrorMessage().Find(L"WrongSecret"), -1);
    }
    for (const auto& report : m_reports.Reports())
        EXPECT_EQ(report.text.find(L"WrongSecret"), std::wstring::npos);
}

TEST_P(Connection, AnOleDbConnectionStringIsRefused) {
    // "Provider=" marks an OLE DB string. The message must quote that key and name ODBC, so that
    // the reader sees which form is wanted.
    m_settings.ConnectionString(L"Provider=sqloledb;Data Source=(local);Initial Catalog=BrenloData_ProdDb;");
    CDatabaseAccessor accessor(m_settings);
    EXPECT_FALSE(accessor.AttemptOpenSqlConnection());
    try {
        accessor.GetOpenConnection();
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_NE(failure.ErrorMessage().Find(L"Provider="), -1);
        EXPECT_NE(failure.ErrorMessage().Find(L"ODBC"), -1);
    }
}

TEST_P(Connection, FailureTextsHideThePasswordOfTheConnectionString) {
    CString text = m_settings.ConnectionString();
    // Both spellings of the key are appended. In ODBC, braces let a value contain a semicolon;
    // masking that stopped at the first semicolon would leave "String2}" readable, which is why
    // "String2" is searched for by itself below.
    m_settings.ConnectionString(text + L"PWD=InString1;Password={In;String2};");
    // The opening has to fail to produce a message. PostgreSQL refuses the user name; for SQLite
    // the string is replaced as a whole, so the password keys are written out again.
    if (GetParam() == Backend::Postgres)
        m_settings.UserName(L"nobody_here");
    else
        m_settings.ConnectionString(L"Driver=SQLite3;Database=/nonexistent/x.db;PWD=InString1;Password={In;String2};");
    CDatabaseAccessor accessor(m_settings);
    try {
        accessor.GetOpenConnection();
        ADD_FAILURE() << "no exception";
    } catch (CDatabaseAccessorException& failure) {
        EXPECT_EQ(failure.ErrorMessage().Find(L"InString1"), -1) << Narrow(failure.ErrorMessage());
        EXPECT_EQ(failure.ErrorMessage().Find(L"String2"), -1) << Narrow(failure.ErrorMessage());
        EXPECT_NE(failure.ErrorMessage().Find(L"PWD=***"), -1);
        // Sends the same failure through the log, so that the text kept in the status sea can be
        // searched as well.
        CDatabaseAccessor::LogError(failure, nullptr, L"Test");
    }
    const CString status = CSeaBase::StatusSea()
                               ? CSeaBase::StatusSea()->LookupGetString(L"Collector_DbAccessor_LastError", 0, L"")
                               : CString();
    EXPECT_EQ(status.Find(L"InString1"), -1);
}

TEST(MaskedConnectionString, HidesTheValuesOfPasswordKeysOnly) {
    // Keys match regardless of case and of blanks before the equals sign. The text up to and
    // including that sign stays and the value goes with its blanks: "password = b " becomes
    // "password =***". A value in braces counts as one, and UID stays readable.
    const struct {
        const wchar_t* given;
        const wchar_t* masked;
    } cases[] = {
        {L"Driver=SQLite3;Database=/x.db;", L"Driver=SQLite3;Database=/x.db;"},
        {L"Driver=X;UID=sa;PWD=80716;", L"Driver=X;UID=sa;PWD=***;"},
        {L"pwd=a;password = b ;Server=s", L"pwd=***;password =***;Server=s"},
        {L"Password={a;b};Database=d", L"Password=***;Database=d"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDatabaseAccessor::MaskedConnectionString(c.given), c.masked) << Narrow(c.given);
}

TEST_P(Connection, FailureTextsShortenCommandsOf200CharactersAndMore) {
    CDatabaseAccessor accessor(m_settings);
    // The two sides of the limit: 199 characters are quoted whole, 200 are shortened.
    for (const int length : {199, 200}) {
        std::wstring command = L"INSERT INTO [Missing] ([A]) VALUES (?) -- ";
        // The fixed part has 42 characters, so a length of 200 takes 157 times "x" and a closing
        // "!". The filler follows "--" and is an SQL comment; the command fails because of the
        // table Missing. The "!" shows that the tail quoted is the real end.
        command += std::wstring(static_cast<size_t>(length) - command.size() - 1, L'x') + L"!";
        ASSERT_EQ(command.size(), static_cast<size_t>(length));
        try {
            accessor.ExecuteSqlCommand(command.c_str(), {1});
            ADD_FAILURE() << "no exception";
        } catch (const CDatabaseAccessorException& failure) {
            // For 200 characters the message shows the first 97 and the last 97, with dots and a
            // line break between them; the 6 in the middle are left out.
            const std::wstring expected =
                L"Couldn't execute command:\n" +
                (length < 200 ? command : command.substr(0, 97) + L" ...\n... " + command.substr(command.size() - 97)) +
                L"\n\nSQL state ";
            EXPECT_EQ(std::wstring(failure.ErrorMessage().GetString()).substr(0, expected.size()), expected) << length;
        }
        try {
            // The W variant quotes the command in full at both lengths.
            accessor.ExecuteSqlCommandW(command.c_str(), {1});
            ADD_FAILURE() << "no exception";
        } catch (const CDatabaseAccessorException& failure) {
            EXPECT_EQ(failure.ErrorMessage().Find((L"Couldn't execute command:\n" + command + L"\n\n").c_str()), 0);
        }
    }
}

TEST_P(Connection, AValueTooLargeIsCaughtAsBothClasses) {
    CDatabaseAccessor accessor(m_settings);
    CDatabaseColumnLong number(L"Big");
    // A bare question mark in a select list has no type of its own on PostgreSQL, hence the cast
    // there.
    const wchar_t* query =
        GetParam() == Backend::Postgres ? L"SELECT CAST(? AS BIGINT) AS [Big]" : L"SELECT ? AS [Big]";
    try {
        // 1 << 40 is 1099511627776: it fits a BIGINT but not 32 bits, so the query is valid and
        // the value is refused on its way into the column. 22003 is the standard state for a
        // number out of range.
        accessor.GetDatabaseReader(query, {&number}, {int64_t{1} << 40});
        ADD_FAILURE() << "no exception";
    } catch (const CDatabaseAccessorOverflowException& failure) {
        EXPECT_EQ(failure.SqlState(), L"22003");
    }
    // The same failure caught through the base class. The cast succeeds only if the thrown object
    // is still of the derived class, so handlers written for either class work.
    try {
        accessor.GetDatabaseReader(query, {&number}, {int64_t{1} << 40});
    } catch (const CDatabaseAccessorException& failure) {
        EXPECT_EQ(failure.SqlState(), L"22003");
        EXPECT_NE(dynamic_cast<const CDatabaseAccessorOverflowException*>(&failure), nullptr);
    }
    // SQLite does not enforce declared text lengths, so 51 characters are refused on PostgreSQL
    // only, with 22001, the state for text that is too long.
    if (GetParam() == Backend::Postgres) {
        try {
            accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([Name]) VALUES (?)", {std::wstring(51, L'n')});
            ADD_FAILURE() << "no exception";
        } catch (const CDatabaseAccessorOverflowException& failure) {
            EXPECT_EQ(failure.SqlState(), L"22001");
        }
    }
}

// SQLite has no statement that waits: on PostgreSQL only.
TEST(CommandTimeOut, EndsALongStatement) {
    seatest::ScopedSeas seas;
    ScopedSecrets secrets;
    seatest::ReportRecorder reports;
    platform::db::testing::TestDatabase database(Backend::Postgres);
    ASSERT_TRUE(database.Ready()) << database.Failure();
    CDatabaseConnectionData settings(nullptr);
    PointAt(settings, database);
    // The limit of 1 second must be set before the accessor runs the statement, which would
    // otherwise sleep for 5.
    settings.CommandTimeout(1);
    CDatabaseAccessor accessor(settings);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(accessor.ExecuteSqlCommand(L"SELECT pg_sleep(5)"), CDatabaseAccessorException);
    // An exception alone would not show that the statement was cut short. 4 seconds leave room for
    // a slow machine and still lie below the full 5.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_P(Connection, LogErrorReportsToOutputAndStatusSea) {
    CDatabaseAccessorException failure(L"the message");
    // The text is built as context, colon, blank, message. The output report adds a line break;
    // the entry in the status sea has none.
    CDatabaseAccessor::LogError(failure, nullptr, L"Collecting");
    const auto reports = m_reports.Containing(L"Collecting: the message");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].category, PrWin::CatParameterDataBase);
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
    EXPECT_EQ(reports[0].text, L"Collecting: the message\n");
    ASSERT_NE(CSeaBase::StatusSea(), nullptr);
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetString(L"Collector_DbAccessor_LastError", 0, L""),
              L"Collecting: the message");
    // The time differs from run to run, so only the length of its text is checked.
    EXPECT_EQ(CSeaBase::StatusSea()->LookupGetString(L"Collector_DbAccessor_LastErrorTime", 0, L"").GetLength(), 19);
    // A long report is cut to 4095 characters, the context included.
    CDatabaseAccessorException longFailure(CString(std::wstring(5000, L'm').c_str()));
    CDatabaseAccessor::LogError(longFailure, L"Source", L"Long");
    // "Long: " takes 6 of the 4095 characters, which leaves 4089 of the 5000 given. The line break
    // of the report comes on top of the limit. The source name passed to LogError does not show up
    // in the text.
    const std::wstring cut = L"Long: " + std::wstring(4089, L'm');
    EXPECT_EQ(
        std::wstring(CSeaBase::StatusSea()->LookupGetString(L"Collector_DbAccessor_LastError", 0, L"").GetString()),
        cut);
    const auto longReports = m_reports.Containing(L"Long: ");
    ASSERT_EQ(longReports.size(), 1u);
    EXPECT_EQ(longReports[0].text, cut + L"\n");
}

TEST_P(Connection, NoValueOrPasswordReachesAnyLoggedText) {
    m_settings.Password(GetParam() == Backend::Postgres ? L"" : L"PassWord-77");
    CDatabaseAccessor accessor(m_settings);
    // The apostrophe would end the literal if the value were pasted into the command. The insert
    // and the search below work because the value travels as a parameter.
    accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([Name]) VALUES (?)", {L"Secret-Type'; DROP TABLE x"});
    CDatabaseColumnString name(L"Name");
    name = L"Secret-Type'; DROP TABLE x";
    // The condition goes into the query text and the value into the parameter list, so the logged
    // query has nothing of the name in it.
    CDatabaseReader reader = accessor.GetDatabaseReader(L"SELECT [Name] FROM [TypeId] WHERE " + name.WhereExpression(),
                                                        {&name}, {name.SqlValue()});
    EXPECT_EQ(reader->Rows(), 1);
    for (const auto& report : m_reports.Reports()) {
        EXPECT_EQ(report.text.find(L"Secret-Type"), std::wstring::npos) << platform::WideToUtf8(report.text);
        EXPECT_EQ(report.text.find(L"PassWord-77"), std::wstring::npos);
    }
    COpenConnection token = accessor.GetOpenConnection();
    // The connection keeps a statement log apart from the reports, so it is searched too.
    for (const auto& statement : token.Connection().Log().Entries())
        EXPECT_EQ(statement.find(L"Secret-Type"), std::wstring::npos);
}

// Each TEST_P above runs once per backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, Connection, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace

namespace {

TEST(AccessorFailure, TellsAFaultOfTheDatabaseFromAValueItRefused) {
    // One failure as a driver reports it, with the two answers expected. The answers are
    // independent: the table holds all four combinations.
    struct Case {
        const char* name;
        const wchar_t* state;
        int native;
        const wchar_t* message;
        bool outside;   // the same values succeed once the fault is cleared
        bool conflict;  // another writer stood in the way
    };
    // The SQLite rows share the state HY000, so the native code has to decide. 517 is an extended
    // code whose low byte is 5 (517 - 2 * 256), hence busy as well. Code 19 covers both a
    // duplicate key and a missing value, which only the message tells apart. The PostgreSQL rows
    // have native code 0 and are told apart by their state.
    const Case cases[] = {
        {"SQLite busy", L"HY000", 5, L"database is locked (5)", true, true},
        {"SQLite read-only", L"HY000", 8, L"attempt to write a readonly database (8)", true, false},
        {"SQLite disc full", L"HY000", 13, L"database or disk is full (13)", true, false},
        {"SQLite I/O error", L"HY000", 10, L"disk I/O error (10)", true, false},
        {"SQLite extended busy code", L"HY000", 517, L"database is locked", true, true},
        {"SQLite unique key", L"HY000", 19, L"UNIQUE constraint failed: TypeId.Name (19)", false, true},
        {"SQLite missing value", L"HY000", 19, L"NOT NULL constraint failed: TypeId.Name (19)", false, false},
        {"SQLite missing table", L"HY000", 1, L"no such table: Gone (1)", false, false},
        {"PostgreSQL read-only", L"25006", 0, L"cannot execute UPDATE in a read-only transaction", true, false},
        {"PostgreSQL disc full", L"53100", 0, L"could not extend file", true, false},
        {"PostgreSQL shutdown", L"57P01", 0, L"terminating connection due to administrator command", true, false},
        {"PostgreSQL connection lost", L"08006", 0, L"server closed the connection", true, false},
        {"PostgreSQL deadlock", L"40P01", 0, L"deadlock detected", true, true},
        {"PostgreSQL unique key", L"23505", 0, L"duplicate key value violates \"TypeId_Name_key\"", false, true},
        {"PostgreSQL text too long", L"22001", 0, L"value too long", false, false},
        {"PostgreSQL missing table", L"42P01", 0, L"relation does not exist", false, false},
        {"a key sequence that cannot be moved on", L"55000", 0, L"The key sequence of table 'MainData' could not be",
         true, false},
        {"the library's own", L"", 0, L"Haupttabelleneintrag fehlgeschlagen.", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor takes the message first, then state and native code, unlike the order of
        // the fields in Case.
        const CDatabaseAccessorException failure(c.message, c.state, c.native);
        EXPECT_EQ(failure.OutsideTheData(), c.outside);
        EXPECT_EQ(failure.ConcurrentConflict(), c.conflict);
    }
}

}  // namespace
