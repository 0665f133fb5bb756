/*
 * Checks how a connection to a database file opens, refuses, closes and reports failures. Each
 * test works on its own copy of a fixture file in a temporary folder, so it may drop tables or
 * hold locks without touching the file other tests copy from. A message box hook stands in for the
 * real boxes and keeps their texts, while a report recorder gives access to the logged messages.
 * The tests compare both with the connection's answers, since a failure may show in a box, in the
 * log or in both. Hooks, message level and number locale belong to the whole process and are put
 * back after use.
 */
#include "FenmarkTestSupport.h"

#include "databases/VyrDbConnection.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/TempFolder.h"

#include <chrono>
#include <clocale>
#include <filesystem>

using namespace fenmarktest;

namespace {

// A copy of a fixture file in the test's folder, and the message boxes shown meanwhile.
class ParameterFile : public ::testing::Test {
protected:
    // The source is shared by the whole process, hence the copy. EXPECT is used because ASSERT
    // cannot leave a function that returns a value; with an empty source copy_file then throws,
    // and the test fails there.
    CString Copy(const char* kind, const char* name) {
        std::string failure;
        const std::string source = FixturePath(kind, failure);
        EXPECT_FALSE(source.empty()) << failure;
        std::filesystem::copy_file(source, m_folder / name);
        return m_folder.File(name);
    }
    void SetUp() override {
        // The call hands back the hook that was set before, which TearDown needs. The mask drops
        // the button bits of the type, so only the icon is compared.
        m_previous = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            m_boxes.push_back(text.GetString());
            EXPECT_EQ(type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
            return IDOK;
        });
    }
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { platform::SetMessageBoxHook(m_previous); }

    platform::testing::TempFolder m_folder;
    seatest::ReportRecorder m_reports;
    std::vector<std::wstring> m_boxes;
    platform::MessageBoxHook m_previous;
};

}  // namespace

TEST_F(ParameterFile, ASecondOpenAnswersWhetherTheSameFileIsOpen) {
    const CString path = Copy("current", "Params.db");
    const CString other = Copy("older", "Other.db");
    CVyrDbConnection connection;
    ASSERT_TRUE(connection.OpenAccessDb(path));
    EXPECT_TRUE(connection.OpenAccessDb(path));
    // While a file is open, asking for another one answers false and does not switch; DatabaseName
    // below still gives the first path.
    EXPECT_FALSE(connection.OpenAccessDb(other));
    CString upper = path;
    upper.Replace(L"Params.db", L"PARAMS.db");
    // Paths are compared with case, so PARAMS.db counts as another file than Params.db.
    EXPECT_FALSE(connection.OpenAccessDb(upper));
    EXPECT_EQ(connection.DatabaseName(), path);
    EXPECT_EQ(connection.ConnectionKind(), CVyrDbConnection::FileDatabase);
    connection.CloseConnection();
    EXPECT_EQ(connection.ConnectionKind(), CVyrDbConnection::NoConnection);
    EXPECT_TRUE(connection.OpenAccessDb(other));
}

TEST_F(ParameterFile, AParameterDatabaseIsOpenedAndProved) {
    CVyrParamDbConnection connection;
    ASSERT_TRUE(connection.OpenParameterDb(Copy("current", "Params.db")));
    EXPECT_TRUE(connection.HasIpParamAndStore());
    EXPECT_TRUE(connection.HasIpLearnParams());
    // The checks made during the open give back their session, so no use stays counted.
    EXPECT_EQ(connection.SessionUses(), 0);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ParameterFile, AFileWithoutTheSignalTableIsNoParameterDatabase) {
    const CString path = Copy("current", "Params.db");
    {
        // The inner block destroys this connection before the tested one opens the file.
        platform::db::Connection raw;
        ASSERT_TRUE(raw.Open(platform::db::Backend::Sqlite,
                             platform::db::Connection::SqliteConnectionString(path.GetString())));
        ASSERT_TRUE(raw.ExecuteBracketed(L"DROP TABLE [ApplicationSignal]"));
    }
    CVyrParamDbConnection connection;
    // The file itself is a valid database, so only the check for the table can refuse it. The
    // connection must then be closed again, not left open on the wrong file.
    EXPECT_FALSE(connection.OpenParameterDb(path));
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(m_boxes, std::vector<std::wstring>{L"'" + std::wstring(path.GetString()) +
                                                 L"' is not a Vyr parameter data base."});
}

TEST_F(ParameterFile, AMissingFileIsReportedAndLeavesTheConnectionClosed) {
    CVyrParamDbConnection connection;
    // SQLite by default creates a file that is missing; here the open has to fail instead. The box
    // stays general, and the path is found only in the reports.
    EXPECT_FALSE(connection.OpenParameterDb(m_folder.File("missing.db")));
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(m_boxes, std::vector<std::wstring>{L"Error when opening the data base."});
    EXPECT_FALSE(m_reports.Containing(L"missing.db").empty());
}

TEST_F(ParameterFile, FailuresAreReportedAtTheMessageLevel) {
    CVyrDbConnection connection;
    ASSERT_TRUE(connection.OpenAccessDb(Copy("current", "Params.db")));
    CVyrDbRowSet rows;
    EXPECT_FALSE(connection.ExecuteCommand(rows, L"SELECT [Nothing] FROM [Mode]"));
    // The level is set on the class, not on one connection, so it outlives this test and is set
    // back to StyleLine below.
    CVyrDbConnection::SetMessageLevel(PrWin::StyleAlarm);
    EXPECT_FALSE(connection.ExecuteCommand(rows, L"SELECT [Nothing] FROM [Mode] WHERE 1 = 1"));
    CVyrDbConnection::SetMessageLevel(PrWin::StyleLine);
    const auto reports = m_reports.Containing(L"[Nothing]");
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].style, PrWin::StyleLine);
    EXPECT_EQ(reports[1].style, PrWin::StyleAlarm);
    EXPECT_EQ(reports[0].category, PrWin::CatInternal);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this prefix.
    EXPECT_EQ(reports[0].text.rfind(L"SQLite ODBC: => SELECT [Nothing] FROM [Mode]\n\t", 0), 0u)
        << platform::WideToUtf8(reports[0].text);
    // Both failures were already reported by ExecuteCommand, so nothing is left to print.
    CVyrDbConnection::PrintLastError(L"nothing pending");
    EXPECT_TRUE(m_reports.Containing(L"nothing pending").empty());
}

// A write while another program holds the file's write lock fails after the connection's lock
// wait, set before the open; the database is unchanged.
TEST_F(ParameterFile, AFileLockWaitSetBeforeTheOpenEndsAWriteThatMeetsAnotherWritersLock) {
    const CString path = Copy("current", "Params.db");
    platform::db::Connection other;
    ASSERT_TRUE(
        other.Open(platform::db::Backend::Sqlite, platform::db::Connection::SqliteConnectionString(path.GetString())));
    ASSERT_TRUE(other.Begin());
    // The condition matches no row, yet SQLite takes the write lock for the statement and keeps it
    // until the transaction ends.
    ASSERT_TRUE(other.ExecuteBracketed(L"UPDATE [Version] SET [Version] = [Version] WHERE 0 = 1"));
    CVyrDbConnection connection;
    EXPECT_EQ(connection.FileLockWait(), 0);
    connection.SetFileLockWait(250);
    ASSERT_TRUE(connection.OpenAccessDb(path));
    EXPECT_EQ(connection.FileLockWait(), 250);
    // The steady clock is not moved by changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    CVyrDbRowSet rows;
    EXPECT_FALSE(connection.ExecuteCommand(rows, L"DELETE FROM [Version]"));
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The lower bound leaves 20 ms of tolerance below the 250 ms wait; the upper one shows that
    // the wait really ended by itself.
    EXPECT_GE(waited, 230);
    EXPECT_LT(waited, 5000);
    EXPECT_FALSE(m_reports.Containing(L"locked").empty());
    other.Rollback();
    platform::db::Statement count;
    // Had the DELETE gone through, the count would be 0.
    ASSERT_TRUE(other.QueryBracketed(count, L"SELECT COUNT(*) FROM [Version]"));
    ASSERT_EQ(count.Fetch(), platform::db::FetchResult::Row);
    EXPECT_NE(count.Cell(0).ToText(), L"0");
}

TEST_F(ParameterFile, TheFileDialogAsksForAParameterDatabase) {
    platform::OpenFileRequest asked;
    bool confirm = true;
    // The hook captures local variables by reference, so it has to be replaced before the test
    // returns.
    auto previous = platform::SetOpenFileHook([&](const platform::OpenFileRequest& request, CString& path) {
        asked = request;
        // As a dialog that switched the numbers to the user's locale.
        std::setlocale(LC_NUMERIC, "de_DE.utf8");
        if (confirm)
            path = L"/data/GearQdb.mdb";
        return confirm;
    });
    CString path = L"unchanged";
    EXPECT_TRUE(CVyrParamDbConnection::QueryParamDbPath(path, L"/data"));
    // With a null locale setlocale only asks for the current one. A German setting would write
    // decimals with a comma, so the query must restore "C" on success and on cancel alike.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(path, L"/data/GearQdb.mdb");
    EXPECT_EQ(asked.initialFolder, L"/data");
    EXPECT_EQ(asked.title, L"Browse for parameter data base...");
    EXPECT_EQ(asked.filter, L"Parameter data bases|*Qdb.mdb|Access data bases|*.mdb|All file types|*.*||");
    EXPECT_EQ(asked.defaultExtension, L"");
    EXPECT_EQ(asked.fileName, L"");
    // New style, the file must exist, the current folder stays, not among the recent files.
    EXPECT_EQ(asked.flags, static_cast<DWORD>(OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | 0x02000000));
    confirm = false;
    // A cancelled dialog leaves the caller's path as it was, and a null folder reaches the dialog
    // as an empty text.
    EXPECT_FALSE(CVyrParamDbConnection::QueryParamDbPath(path, nullptr));
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(path, L"/data/GearQdb.mdb");
    EXPECT_EQ(asked.initialFolder, L"");
    platform::SetOpenFileHook(previous);
    std::setlocale(LC_NUMERIC, "C");
}
