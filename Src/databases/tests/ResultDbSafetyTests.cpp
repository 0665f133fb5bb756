// Connection information (status, messages, the sealed password) and what the query side does
// with bad input and hostile conditions: long id sets and criteria, statements in the free
// condition, writes through the condition.

#include "ResultDbTestSupport.h"

#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbMainTable.h"
#include "databases/ResultDbQueryInfo.h"
#include "databases/FenmarkWindows.h"

#include "Bellcove/ResourceSea.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/secrets/SealedSecret.h"

#include <fstream>
#include <sstream>

using namespace fenmarktest;
using platform::db::Backend;

namespace {

// While in scope, collects the text of each box and answers it with the value of answer. The
// lambda captures this, so the object must stay where it is until the destructor has put the
// previous hook back.
class MessageBoxes {
public:
    MessageBoxes() {
        m_previous = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            texts.push_back(text.GetString());
            return answer;
        });
    }
    ~MessageBoxes() { platform::SetMessageBoxHook(m_previous); }
    std::vector<std::wstring> texts;
    // Read when a box comes up, so a test may change it between two calls. Cancel as the default
    // ends an unexpected question instead of going on with it.
    int answer = IDCANCEL;

private:
    platform::MessageBoxHook m_previous;
};

class ConnectionInfo : public ::testing::Test {
protected:
    // Points the key file into the temporary folder, so sealing a password in a test does not
    // touch the key in use before. The call hands back the earlier path, which TearDown sets
    // again.
    void SetUp() override { m_previousKey = platform::secrets::SetKeyFile(m_folder.File("secret.key").GetString()); }
    void TearDown() override { platform::secrets::SetKeyFile(m_previousKey); }
    platform::testing::TempFolder m_folder{"fenmark-info"};
    std::wstring m_previousKey;
    seatest::ReportRecorder m_reports;
};

CString ServerOfCluster() {
    const auto& cluster = platform::db::testing::PostgresCluster::Instance();
    return (cluster.SocketFolder() + L":" + std::to_wstring(cluster.Port())).c_str();
}

}  // namespace

TEST_F(ConnectionInfo, AnEmptyPasswordIsIncompleteWithoutTouchingTheNetwork) {
    MessageBoxes boxes;
    CResultDbConnectionInfo info;
    EXPECT_EQ(info.User(), L"sa");
    EXPECT_EQ(info.Server(), L"(local)");
    EXPECT_TRUE(info.IsEmpty());
    EXPECT_FALSE(info.IsValid());
    EXPECT_EQ(info.ConnectionStatus(), CResultDbConnectionInfo::CnUnknown);
    // A server name that would hang if it were tried.
    info.Set(L"10.255.255.1:5432", L"db", L"user", L"");
    // The empty password alone makes the settings incomplete, and that must be found before any
    // attempt to connect; otherwise this address would hold the test up until a timeout. The
    // argument true allows the message box.
    EXPECT_FALSE(info.TestConnection(true));
    EXPECT_EQ(info.ConnectionStatus(), CResultDbConnectionInfo::CnIncomplete);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"The settings for the data base and server connection are incomplete.");
    info.Set(L"s", L"d", L"u", L"p");
    EXPECT_TRUE(info.IsValid());
    // SetEmpty changes what IsEmpty answers but must not wipe the texts: server and password still
    // read s and p.
    info.SetEmpty();
    EXPECT_TRUE(info.IsEmpty());
    EXPECT_EQ(info.Server(), L"s");
    EXPECT_EQ(info.Password(), L"p");
}

TEST_F(ConnectionInfo, EqualityTakesTheTextsExactlyAndIgnoresTheStatus) {
    CResultDbConnectionInfo a, b;
    a.Set(L"Server", L"d", L"u", L"p");
    b.Set(L"server", L"d", L"u", L"p");
    EXPECT_NE(a, b);
    b.Set(L"Server", L"d", L"u", L"p");
    EXPECT_EQ(a, b);
    a.TestConnection(false);  // fails: no such server
    // One object has now failed a test and the other was not tested at all, yet both must still
    // compare equal.
    EXPECT_EQ(a.ConnectionStatus(), CResultDbConnectionInfo::CnFailed);
    EXPECT_EQ(a, b);
}

TEST_F(ConnectionInfo, TheStatusFollowsTheTestsAndTheLoginMessageHidesThePassword) {
    ASSERT_TRUE(platform::db::testing::PostgresCluster::Instance().Running())
        << platform::db::testing::PostgresCluster::Instance().Failure();
    const std::wstring user = platform::db::testing::PostgresCluster::Instance().User();
    MessageBoxes boxes;
    CResultDbConnectionInfo info;
    info.Set(ServerOfCluster(), L"postgres", user.c_str(), L"Geheim-9x");
    EXPECT_TRUE(info.TestConnection(true)) << ResultDbDiagnosis();
    EXPECT_EQ(info.ConnectionStatus(), CResultDbConnectionInfo::CnOk);
    EXPECT_TRUE(boxes.texts.empty());
    info.Set(ServerOfCluster(), L"no_such_database", user.c_str(), L"Geheim-9x");
    EXPECT_FALSE(info.TestConnection(false));
    EXPECT_EQ(info.ConnectionStatus(), CResultDbConnectionInfo::CnFailed);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(info.TestConnection(true));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"Successfully connected to data base server, but the given data base could not be "
                              L"opened.");
    // A login the server refuses: Cancel stops there, OK tries the database as well.
    boxes.texts.clear();
    info.Set(ServerOfCluster(), L"postgres", L"nobody_here", L"Geheim-9x");
    EXPECT_FALSE(info.TestConnection(true));
    EXPECT_EQ(info.ConnectionStatus(), CResultDbConnectionInfo::CnAborted);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // The mask has eight stars while the password has nine characters, so the message does not
    // give the length away either.
    EXPECT_NE(boxes.texts[0].find(L"(nobody_here, ********)"), std::wstring::npos);
    EXPECT_NE(boxes.texts[0].find(std::wstring(L"“") + ServerOfCluster().GetString() + L"”"), std::wstring::npos);
    EXPECT_EQ(boxes.texts[0].find(L"Geheim"), std::wstring::npos);
    // The texts are not cleared before this call, so the expected two are the box of the cancelled
    // call and one more. The database attempt after OK fails too, but brings no further box, and
    // the status becomes CnFailed instead of CnAborted.
    boxes.answer = IDOK;
    EXPECT_FALSE(info.TestConnection(true));
    EXPECT_EQ(info.ConnectionStatus(), CResultDbConnectionInfo::CnFailed);
    EXPECT_EQ(boxes.texts.size(), 2u);
    for (const auto& report : m_reports.Reports())
        EXPECT_EQ(report.text.find(L"Geheim"), std::wstring::npos);
    info.Set(ServerOfCluster(), L"postgres", user.c_str(), L"Geheim-9x");
    CVyrResultDbConnection connection;
    ASSERT_TRUE(connection.OpenResultDb(&info));
    CTime now;
    ASSERT_TRUE(connection.GetServerDateTime(now));
    EXPECT_LT(std::abs(now.GetTime() - std::time(nullptr)), 60);
}

namespace {
// Records the wait cursor's changes, together with the message boxes shown between them.
class WaitRecorder : public FenmarkWindows {
public:
    // The previous windows are fetched in the initialiser list, before the body installs this
    // object. The other way round m_previous would point at the object itself, and the destructor
    // would leave a dead pointer installed.
    WaitRecorder() : m_previous(CurrentFenmarkWindows()) { SetFenmarkWindows(this); }
    ~WaitRecorder() override { SetFenmarkWindows(m_previous); }
    bool AskConnectionSettings(CResultDbConnectionInfo&) override { return false; }
    bool OrganiseSearchPaths(CStringList&) override { return false; }
    bool PickFolder(const CString&, const CString&, CString&) override { return false; }
    // The trailing blank lets one comparison with a text such as "on off " check number, order and
    // balance of the calls.
    void ShowWaitCursor(bool shown) override { steps += shown ? "on " : "off "; }
    std::string steps;

private:
    FenmarkWindows* m_previous;
};
}  // namespace

TEST_F(ConnectionInfo, TheWaitCursorStandsWhileConnectingAndGoesForTheMessage) {
    ASSERT_TRUE(platform::db::testing::PostgresCluster::Instance().Running())
        << platform::db::testing::PostgresCluster::Instance().Failure();
    const std::wstring user = platform::db::testing::PostgresCluster::Instance().User();
    MessageBoxes boxes;
    WaitRecorder windows;
    CResultDbConnectionInfo info;
    info.Set(ServerOfCluster(), L"postgres", user.c_str(), L"pw");
    EXPECT_TRUE(info.TestConnection(true));
    EXPECT_EQ(windows.steps, "on off ");
    // A refused login: off for the question; Cancel ends there, OK tries the database with it on.
    info.Set(ServerOfCluster(), L"postgres", L"nobody_here", L"pw");
    windows.steps.clear();
    EXPECT_FALSE(info.TestConnection(true));
    EXPECT_EQ(windows.steps, "on off ");
    boxes.answer = IDOK;
    windows.steps.clear();
    EXPECT_FALSE(info.TestConnection(true));
    EXPECT_EQ(windows.steps, "on off on off ");
    // An incomplete setting tries nothing.
    info.Set(ServerOfCluster(), L"postgres", user.c_str(), L"");
    windows.steps.clear();
    EXPECT_FALSE(info.TestConnection(true));
    EXPECT_EQ(windows.steps, "");
}

TEST_F(ConnectionInfo, ASettingsWriteLeavesNoByteOfThePasswordInTheSeaFile) {
    const CString file = m_folder.File("settings.sea");
    {
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(file));
        CResultDbConnectionInfo info;
        info.Set(L"host:5432", L"Results", L"reader", L"Pw-8f3kQ");
        info.TestConnection(false);
        const auto status = info.ConnectionStatus();
        info.SeaLookup(&sea, L"ResultDbConnection", lookup::write);
        EXPECT_EQ(info.ConnectionStatus(), status);
        ASSERT_TRUE(sea.UpdateFile());
    }
    std::ifstream in(platform::ToUtf8(file), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().find("Pw-8f3kQ"), std::string::npos);
    // The same search for two-byte characters. The length 6 must be given because the literal
    // holds zero bytes; without it the search text would end at the first one and be a single P.
    EXPECT_EQ(bytes.str().find("P\0w\0-\0", 0, 6), std::string::npos);
    // Shows that the password was written in sealed form; the two searches above would also pass
    // if it had been left out.
    EXPECT_NE(bytes.str().find("sealed1:"), std::string::npos);
    CResourceSea sea;
    ASSERT_TRUE(sea.OpenFileBase(file));
    CResultDbConnectionInfo read;
    read.SeaLookup(&sea, L"ResultDbConnection", lookup::readonly);
    EXPECT_EQ(read.Password(), L"Pw-8f3kQ");
    EXPECT_EQ(read.Database(), L"Results");
    EXPECT_EQ(read.ConnectionStatus(), CResultDbConnectionInfo::CnUnknown);
    // A plain value of an older installation reads as the password; a missing entry keeps all.
    sea.LookupSetString(L"Old", L"h", 0);
    sea.LookupSetString(L"Old", L"d", 1);
    sea.LookupSetString(L"Old", L"u", 2);
    sea.LookupSetString(L"Old", L"plain-pw", 3);
    read.SeaLookup(&sea, L"Old", lookup::readonly);
    EXPECT_EQ(read.Password(), L"plain-pw");
    read.SeaLookup(&sea, L"Missing", lookup::readonly);
    EXPECT_EQ(read.Password(), L"plain-pw");
    EXPECT_EQ(read.ConnectionStatus(), CResultDbConnectionInfo::CnUnknown);
}

namespace {

// Gives each test a loaded database and an ident table on the open connection. An ASSERT inside
// Load leaves just Load, so without ASSERT_NO_FATAL_FAILURE SetUp would go on with a half-made
// database.
class QuerySafety : public ResultDbTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Load(std::time(nullptr)));
        ASSERT_TRUE(m_collection.Create(&m_connection)) << ResultDbDiagnosis();
    }
    // Counts through the separate client of Rows and not through m_connection, so the count adds
    // nothing to the statement log the tests compare. An empty answer gives 0, which cannot pass
    // for the positive number counted before.
    unsigned MainRows() {
        const auto rows = Rows(L"SELECT COUNT(*) FROM " +
                               std::wstring(GetParam() == Backend::Postgres ? L"dbo." : L"") + L"\"MainData\"");
        return rows.empty() ? 0u : static_cast<unsigned>(std::stoul(rows[0]));
    }
    // The object stays usable: a plain query afterwards collects the current year.
    void ExpectUsable(CResultDbQueryInfo& query) {
        // Reset comes first to drop the condition under test, so the time selection must be set
        // again. Create empties the ready table; idents found afterwards can therefore only come
        // from this query.
        query.Reset();
        query.m_timeSelection = 6;
        ASSERT_TRUE(m_collection.Create(&m_connection));
        EXPECT_TRUE(query.CollectMatchingIdents(&m_collection)) << ResultDbDiagnosis();
        EXPECT_GT(m_collection.Count(), 0u);
    }
    // As a member of the derived fixture it is destroyed before m_connection in the base, so the
    // connection object outlives the table.
    CIdentCollectionTable m_collection;
};

}  // namespace

TEST_P(QuerySafety, OverlongSetsAndCriteriaAreRefusedWithAMessage) {
    CResultDbQueryInfo query;
    query.m_timeSelection = 6;
    ASSERT_TRUE(query.CollectMatchingIdents(&m_collection));
    const unsigned before = m_collection.Count();
    // Each round exceeds the limit by one means alone: 10000 type ids of six digits, which is
    // 60000 characters without separators; a condition of over 4000 characters; or 300 values in
    // one m_aiValues set. The fresh object keeps the kinds apart.
    for (int kind = 0; kind < 3; ++kind) {
        CResultDbQueryInfo bad;
        bad.m_timeSelection = 6;
        if (kind == 0)
            for (int id = 0; id < 10000; ++id)
                bad.m_types.insert(id + 100000);
        bad.m_types.erase(-1);
        if (kind == 1)
            bad.m_queryFilter = CString(L"[Type] <> 1 AND ") + CString(L'x', 4000) + L" = 1";
        if (kind == 2) {
            bad.m_aiKeys[0] = 1;
            for (int id = 0; id < 300; ++id)
                bad.m_aiValues[0].insert(id);
        }
        const size_t reports = m_reports.Containing(L"SQL expression exceeded text size limit").size();
        const uint64_t sent = m_connection.Database().Log().Count();
        EXPECT_FALSE(bad.CollectMatchingIdents(&m_collection)) << kind;
        EXPECT_EQ(m_reports.Containing(L"SQL expression exceeded text size limit").size(), reports + 1) << kind;
        // Only the count went to the server; the table holds what it held.
        EXPECT_EQ(m_connection.Database().Log().Count(), sent + 1) << kind;
        EXPECT_EQ(m_collection.Count(), before) << kind;
        EXPECT_STREQ(bad.SqlExpression(), L"");
    }
    ExpectUsable(query);
}

TEST_P(QuerySafety, AFreeConditionMustStayOneCondition) {
    const unsigned rows = MainRows();
    ASSERT_GT(rows, 0u);
    // The texts try different ways out of the place the condition takes in the statement: a
    // semicolon, a bracket that closes too early, a comment that could swallow what follows, and a
    // quote or bracket left open.
    for (const wchar_t* condition :
         {L"1=1; DELETE FROM [dbo].[MainData]", L"1=1) COMMIT; DELETE FROM [MainData] WHERE (1=1",
          L"COMMIT; DELETE FROM dbo.\"MainData\"", L"1=1 -- ", L"1=1 /* x */", L"'open", L"(1=1", L"1=1)"}) {
        CResultDbQueryInfo query;
        query.m_timeSelection = 6;
        query.m_queryFilter = condition;
        const uint64_t sent = m_connection.Database().Log().Count();
        EXPECT_FALSE(query.CollectMatchingIdents(&m_collection)) << platform::WideToUtf8(condition);
        EXPECT_EQ(m_connection.Database().Log().Count(), sent + 1) << platform::WideToUtf8(condition);
    }
    EXPECT_EQ(MainRows(), rows);
    CResultDbQueryInfo quoted;
    quoted.m_timeSelection = 6;
    // Inside quotes the same characters are plain text, and balanced brackets are allowed. A check
    // that merely searched for ; or -- would refuse this valid condition.
    quoted.m_queryFilter = L"[Serial] <> 'a;b--c/*d' AND ([Type] > 0)";
    EXPECT_TRUE(quoted.CollectMatchingIdents(&m_collection)) << ResultDbDiagnosis();
    ExpectUsable(quoted);
}

// What only PostgreSQL has: expressions that write, and logins.
class ServerSafety : public QuerySafety {};

TEST_P(ServerSafety, TheFreeConditionCannotWriteInItsReadOnlyTransaction) {
    // A call of nextval is one well-formed condition, so the checks on the text let it pass
    // although it writes. Here the read-only transaction has to stop it.
    ASSERT_NO_FATAL_FAILURE(Run(L"CREATE SEQUENCE [dbo].[Counter]"));
    CResultDbQueryInfo query;
    query.m_timeSelection = 6;
    query.m_queryFilter = L"nextval('dbo.\"Counter\"') > 0";
    EXPECT_FALSE(query.CollectMatchingIdents(&m_collection));
    EXPECT_FALSE(m_reports.Containing(L"read-only").empty());
    EXPECT_EQ(Rows(L"SELECT last_value FROM dbo.\"Counter\""), std::vector<std::wstring>{L"1"});
    // PostgreSQL refuses further statements in a transaction that has failed, so the query must
    // end it itself; otherwise ExpectUsable could not succeed on this connection.
    EXPECT_FALSE(m_connection.Database().InTransaction());
    ExpectUsable(query);
}

TEST_P(ServerSafety, ALoginThatMayOnlyReadKeepsTheRows) {
    // Roles belong to the whole PostgreSQL cluster and not to one database, so process id and
    // database name keep parallel runs apart.
    const std::wstring role = L"reader_" + std::to_wstring(getpid()) + L"_" + m_database.Database();
    ASSERT_NO_FATAL_FAILURE(Run(L"CREATE ROLE [" + role + L"] LOGIN"));
    ASSERT_NO_FATAL_FAILURE(Run(L"GRANT USAGE ON SCHEMA [dbo] TO [" + role + L"]"));
    ASSERT_NO_FATAL_FAILURE(Run(L"GRANT SELECT ON ALL TABLES IN SCHEMA [dbo] TO [" + role + L"]"));
    // The ident table is created as a temporary table, so even a login that just reads needs this
    // right; SELECT on the result tables is not enough to collect.
    ASSERT_NO_FATAL_FAILURE(Run(L"GRANT TEMPORARY ON DATABASE [" + m_database.Database() + L"] TO [" + role + L"]"));
    const unsigned rows = MainRows();
    {
        CVyrResultDbConnection reader;
        ASSERT_TRUE(reader.OpenSqlServerDb(Server().c_str(), m_database.Database().c_str(), role.c_str(), L""))
            << ResultDbDiagnosis();
        CIdentCollectionTable collection;
        ASSERT_TRUE(collection.Create(&reader)) << ResultDbDiagnosis();
        CResultDbQueryInfo query;
        query.m_timeSelection = 6;
        EXPECT_TRUE(query.CollectMatchingIdents(&collection)) << ResultDbDiagnosis();
        EXPECT_GT(collection.Count(), 0u);
        EXPECT_FALSE(reader.Database().Execute(L"DELETE FROM dbo.\"MainData\""));
        platform::db::TakeLastError();
        collection.Close();
    }
    EXPECT_EQ(MainRows(), rows);
    // PostgreSQL does not drop a role that still holds rights. DROP OWNED takes the grants away
    // and therefore has to come first.
    ASSERT_NO_FATAL_FAILURE(Run(L"DROP OWNED BY [" + role + L"]"));
    ASSERT_NO_FATAL_FAILURE(Run(L"DROP ROLE [" + role + L"]"));
}

INSTANTIATE_TEST_SUITE_P(Servers, QuerySafety, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);
// A suite of its own, so tests that need roles, sequences or server processes run on PostgreSQL
// alone. The test below this line still takes part, as GoogleTest joins tests and parameters when
// the program starts.
INSTANTIATE_TEST_SUITE_P(Servers, ServerSafety, ::testing::Values(Backend::Postgres),
                         platform::db::testing::BackendName);

TEST_P(ServerSafety, ALostServerGivesAMessageAndTheObjectsStayUsable) {
    CResultDbQueryInfo query;
    query.m_timeSelection = 6;
    ASSERT_TRUE(query.CollectMatchingIdents(&m_collection));
    const unsigned count = m_collection.Count();
    // The server ends this connection's backend, as it does when it is stopped.
    {
        // A second connection is needed because the first is to be ended. The condition spares
        // this one by its process id and keeps to the current database, so other databases on the
        // cluster are not disturbed.
        platform::db::Connection admin;
        ASSERT_TRUE(m_database.Open(admin));
        platform::db::Statement rows;
        ASSERT_TRUE(admin.Query(rows, L"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                                      L"current_database() AND pid <> pg_backend_pid()"));
        // The server ends a process while it produces that row, so the rows are fetched to the end
        // although their values are not used.
        while (rows.Fetch() == platform::db::FetchResult::Row) {
        }
    }
    const size_t reports = m_reports.Containing(L"Error in SQL expression!").size();
    EXPECT_FALSE(query.CollectMatchingIdents(&m_collection));
    EXPECT_EQ(m_reports.Containing(L"Error in SQL expression!").size(), reports + 1);
    EXPECT_EQ(m_collection.GetCount(), 0u);
    EXPECT_FALSE(m_collection.ReadData());
    CResultDbMainTable main;
    EXPECT_FALSE(main.ReadData(m_collection));
    // A new connection serves the same objects again.
    m_connection.CloseConnection();
    const auto& cluster = platform::db::testing::PostgresCluster::Instance();
    ASSERT_TRUE(
        m_connection.OpenSqlServerDb(Server().c_str(), m_database.Database().c_str(), cluster.User().c_str(), L""));
    // PostgreSQL drops temporary tables with their session. Close makes the object let go of the
    // lost table, so that Create sets up a new one instead of emptying one it takes for ready.
    m_collection.Close();
    ASSERT_TRUE(m_collection.Create(&m_connection)) << ResultDbDiagnosis();
    EXPECT_TRUE(query.CollectMatchingIdents(&m_collection)) << ResultDbDiagnosis();
    EXPECT_EQ(m_collection.Count(), count);
}
