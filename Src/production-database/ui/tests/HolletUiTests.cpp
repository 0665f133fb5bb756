// The production database's windows on Qt's offscreen platform: opened as the engine opens them,
// driven by real clicks, checked control by control and pictured.

#include "HolletTestSupport.h"

#include "production-database/CollectorBase.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/HolletWindows.h"
#include "production-database/ProdDbCollectorDialog.h"
#include "production-database/ui/DatabaseConnectionDialog.h"
#include "production-database/ui/DatabaseConnectionListDialog.h"
#include "production-database/ui/NameDialog.h"
#include "production-database/ui/ProdDbCollectorWindow.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "FacettaTestSupport.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using facettatest::ClickControl;
using facettatest::ControlEnabled;
using facettatest::ControlText;
using holletest::Backend;
using D = CDatabaseConnectionDialog;

// Message boxes answered with OK and their texts kept.
class Boxes {
public:
    Boxes() {
        m_previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            texts.emplace_back(text.GetString());
            types.push_back(type);
            return IDOK;
        });
    }
    ~Boxes() { platform::SetMessageBoxHook(m_previous); }
    std::vector<std::wstring> texts;
    std::vector<UINT> types;

private:
    platform::MessageBoxHook m_previous;
};

// The connection dialog made modeless, as a test can drive it.
class ConnectionWindow : public CDatabaseConnectionDialog {
public:
    using CDatabaseConnectionDialog::CDatabaseConnectionDialog;
    bool Open() { return Create(kTemplateId) != FALSE; }
};

// The width of a control in the dialog's units (rounded as the dialog maps them).
bool HasWidthInUnits(CDialog& dialog, int id, int units) {
    CRect place;
    dialog.GetDlgItem(id)->GetWindowRect(&place);
    CRect expected(0, 0, units, 0);
    dialog.MapDialogRect(&expected);
    return place.Width() == expected.Width();
}

class WindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { facettatest::StartWindowsAndSeas(); }
    seatest::ScopedSeas m_seas;
    holletest::ScopedSecrets m_secrets;
    Boxes m_boxes;
};

TEST_F(WindowsTest, TheLibraryFillsTheHook) { EXPECT_NE(hollet::GetHolletWindows(), nullptr); }

TEST_F(WindowsTest, TheLibrarysWaitShowsTheWaitCursorUntilTheOutermostEnds) {
    const HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(cross);
    {
        const hollet::WaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        { const hollet::WaitCursor inner; }
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), cross);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(WindowsTest, ConnectionOptionsAreShownAsLinesAndWrittenBackUnchanged) {
    CDatabaseConnectionData settings(L"Edit");
    settings.ConnectionString(L"Driver=SQLite3;Database=/tmp/none.db;");
    settings.UserName(L"meier");
    settings.ConnectionTimeout(7);
    settings.CommandTimeout(40);
    ConnectionWindow dialog(settings);
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(ControlText(dialog, D::IdOptions), CString(L"Driver=SQLite3;\r\nDatabase=/tmp/none.db;\r\n"))
        << "two option lines and an empty third one";
    EXPECT_EQ(ControlText(dialog, D::IdUserName), CString(L"meier"));
    EXPECT_EQ(ControlText(dialog, D::IdConnectionTimeout), CString(L"7"));
    EXPECT_EQ(ControlText(dialog, D::IdCommandTimeout), CString(L"40"));
    EXPECT_EQ(ControlText(dialog, D::IdTestTimeout), CString(L"3"));
    EXPECT_EQ(ControlText(dialog, IDOK), CString(L"&Apply"));
    EXPECT_TRUE(HasWidthInUnits(dialog, D::IdSecondsLabel, 42));
    EXPECT_TRUE(HasWidthInUnits(dialog, D::IdConnectionTimeoutLabel, 75));
    EXPECT_GT(facettatest::RenderPicture(dialog, "connection-dialog.png"), 2000u);
    const int version = settings.Version();
    ASSERT_TRUE(ClickControl(dialog, IDOK));
    EXPECT_EQ(settings.ConnectionString(), CString(L"Driver=SQLite3;Database=/tmp/none.db;"));
    EXPECT_EQ(settings.UserName(), CString(L"meier"));
    EXPECT_EQ(settings.ConnectionTimeout(), 7);
    EXPECT_GT(settings.Version(), version);
    dialog.DestroyWindow();
}

TEST_F(WindowsTest, ANumberFieldWithoutANumberKeepsTheDialogAndChangesNothing) {
    CDatabaseConnectionData settings(L"Edit");
    settings.CommandTimeout(40);
    settings.UserName(L"alt");
    ConnectionWindow dialog(settings);
    ASSERT_TRUE(dialog.Open());
    dialog.SetDlgItemText(D::IdUserName, L"neu");
    dialog.SetDlgItemText(D::IdCommandTimeout, L"viel");
    const int version = settings.Version();
    ClickControl(dialog, IDOK);
    EXPECT_EQ(settings.Version(), version);
    EXPECT_EQ(settings.UserName(), CString(L"alt"));
    EXPECT_EQ(settings.CommandTimeout(), 40);
    EXPECT_TRUE(dialog.IsWindow());
    dialog.DestroyWindow();
}

TEST_F(WindowsTest, GermanTextsComeWithTheGermanLanguage) {
    CDatabaseConnectionData settings(L"Edit");
    platform::SetResourceLanguage(0x0407);
    ConnectionWindow dialog(settings);
    ASSERT_TRUE(dialog.Open());
    platform::SetResourceLanguage(0);
    EXPECT_EQ(ControlText(dialog, IDOK), CString(L"Änderungen &aktivieren"));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Datenbank Verbindungseinstellungen"));
    // The longer German labels are wider.
    EXPECT_EQ(ControlText(dialog, D::IdSecondsLabel), CString(L"&Sekunden max."));
    EXPECT_TRUE(HasWidthInUnits(dialog, D::IdSecondsLabel, 50));
    EXPECT_TRUE(HasWidthInUnits(dialog, D::IdConnectionTimeoutLabel, 76));
    EXPECT_GT(facettatest::RenderPicture(dialog, "connection-dialog-de.png"), 2000u);
    dialog.DestroyWindow();
}

// ---- The test button against the servers ----

class ConnectionTest : public holletest::HolletTest {
protected:
    static void SetUpTestSuite() { facettatest::StartWindowsAndSeas(); }
    Boxes m_boxes;
};

TEST_P(ConnectionTest, AWorkingConnectionIsReportedAndTheSettingsStay) {
    ConnectionWindow dialog(m_settings);
    ASSERT_TRUE(dialog.Open());
    const int version = m_settings.Version();
    ClickControl(dialog, D::IdTest);
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0], L"Database successfully connected.");
    EXPECT_EQ(m_settings.Version(), version);
    dialog.DestroyWindow();
}

TEST_P(ConnectionTest, AFailedLoginGivesText11AndLeavesTheSettings) {
    ConnectionWindow dialog(m_settings);
    ASSERT_TRUE(dialog.Open());
    // The test cluster trusts every known login, so an unknown one stands for a wrong password.
    dialog.SetDlgItemText(D::IdUserName, L"nobody-here");
    dialog.SetDlgItemText(D::IdPassword, L"falsch-123");
    if (GetParam() == Backend::Sqlite) {
        CString options = ControlText(dialog, D::IdOptions);
        options.Replace(L".db", L"/missing/none.db");
        dialog.SetDlgItemText(D::IdOptions, options);
    }
    const CString before = m_settings.ConnectionString();
    const CString password = m_settings.Password();
    const int version = m_settings.Version();
    ClickControl(dialog, D::IdTest);
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0].rfind(L"Database connection failed:\n\n", 0), 0u) << m_boxes.texts[0];
    EXPECT_GT(m_boxes.texts[0].size(), 40u) << "the database's own text follows";
    EXPECT_EQ(m_boxes.texts[0].find(L"falsch-123"), std::wstring::npos) << "the password stays hidden";
    EXPECT_EQ(m_boxes.types[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(m_settings.ConnectionString(), before);
    EXPECT_EQ(m_settings.Version(), version);
    EXPECT_EQ(m_settings.Password(), password);
    dialog.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// A server socket that takes connections and never says a word.
class SilentServer {
public:
    explicit SilentServer(const std::string& path) {
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_ready = m_socket >= 0 && path.size() < sizeof address.sun_path &&
                  ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::listen(m_socket, 8) == 0;
    }
    ~SilentServer() {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    bool Ready() const { return m_ready; }

private:
    int m_socket = -1;
    bool m_ready = false;
};

TEST_F(WindowsTest, TheTestGivesUpAfterItsOwnTimeOutAgainstAServerThatNeverAnswers) {
    // A socket path has room for 107 bytes only.
    char folder[] = "/tmp/hollet-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string socketPath = std::string(folder) + "/.s.PGSQL.5999";
    struct Cleanup {
        const std::string& socket;
        const char* folder;
        ~Cleanup() {
            ::unlink(socket.c_str());
            ::rmdir(folder);
        }
    } cleanup{socketPath, folder};
    SilentServer server(socketPath);
    ASSERT_TRUE(server.Ready());
    CDatabaseConnectionData settings(L"Silent");
    settings.ConnectionString(
        platform::db::Connection::PostgresConnectionString(platform::Utf8ToWide(folder), 5999, L"none", L"nobody")
            .c_str());
    // Without the test's own time-out the test would wait a minute.
    settings.ConnectionTimeout(60);
    ConnectionWindow dialog(settings);
    ASSERT_TRUE(dialog.Open());
    const auto start = std::chrono::steady_clock::now();
    ClickControl(dialog, D::IdTest);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0].rfind(L"Database connection failed:", 0), 0u) << m_boxes.texts[0];
    EXPECT_NE(m_boxes.texts[0].find(L"timeout"), std::wstring::npos) << holletest::Narrow(m_boxes.texts[0].c_str());
    EXPECT_LT(waited, std::chrono::seconds(30));
    EXPECT_EQ(settings.ConnectionTimeout(), 60) << "the edited settings keep their time-out";
    dialog.DestroyWindow();
}

// ---- The list dialog ----

using L = CDatabaseConnectionListDialog;

// The list dialog made modeless, with the names it is given instead of the name dialog, and the
// connection dialog answered as told.
class ListWindow : public CDatabaseConnectionListDialog, public hollet::HolletWindows {
public:
    explicit ListWindow(CDatabaseConnectionDataList& list) : CDatabaseConnectionListDialog(list) {
        m_previous = hollet::GetHolletWindows();
        hollet::RegisterHolletWindows(this);
    }
    ~ListWindow() override {
        hollet::RegisterHolletWindows(m_previous);
        if (IsWindow())
            DestroyWindow();
    }
    bool Open() { return Create(kTemplateId) != FALSE; }
    bool Select(const wchar_t* name) {
        auto* names = static_cast<CListBox*>(GetDlgItem(IdNames));
        const bool found = names->SelectString(-1, name) >= 0;
        SendMessage(WM_COMMAND, MAKEWPARAM(IdNames, LBN_SELCHANGE), 0);
        return found;
    }
    std::vector<CString> Names() {
        auto* names = static_cast<CListBox*>(GetDlgItem(IdNames));
        std::vector<CString> texts(static_cast<size_t>(names->GetCount()));
        for (int i = 0; i < names->GetCount(); ++i)
            names->GetText(i, texts[static_cast<size_t>(i)]);
        return texts;
    }

    int RunConnectionDialog(CDatabaseConnectionData&) override {
        ++connectionDialogs;
        return connectionAnswer;
    }
    int RunConnectionListDialog(CDatabaseConnectionDataList&) override { return 1; }
    bool ShowCollectorDialog(CProdDbCollectorDialog&) override { return false; }
    void RefreshCollectorDialog(CProdDbCollectorDialog&) override {}
    void CloseCollectorDialog(CProdDbCollectorDialog&) override {}
    void SetCheck(CCmdUI*, bool) override {}

    std::deque<CString> answers;  // an empty text cancels the name dialog
    std::vector<CString> asked;
    int connectionDialogs = 0;
    int connectionAnswer = IDOK;

protected:
    bool AskName(const CString& initial, CString& name) override {
        asked.push_back(initial);
        if (answers.empty() || answers.front().IsEmpty()) {
            if (!answers.empty())
                answers.pop_front();
            return false;
        }
        name = answers.front();
        answers.pop_front();
        return true;
    }

private:
    hollet::HolletWindows* m_previous;
};

TEST_F(WindowsTest, NewThenCancelRemovesTheEntryAndItsSeaLines) {
    CDatabaseConnectionDataList list(L"Verbindungen");
    ListWindow dialog(list);
    ASSERT_TRUE(dialog.Open());
    EXPECT_FALSE(ControlEnabled(dialog, IDOK)) << "no current entry";
    for (int id : {L::IdRename, L::IdDelete, L::IdCopy, L::IdEdit, L::IdActivate})
        EXPECT_FALSE(ControlEnabled(dialog, id)) << id;

    dialog.answers = {L"Werk 2"};
    dialog.connectionAnswer = IDCANCEL;
    ClickControl(dialog, L::IdNew);
    EXPECT_EQ(dialog.connectionDialogs, 1);
    EXPECT_TRUE(dialog.Names().empty());
    EXPECT_EQ(list.GetEntry(L"Werk 2"), nullptr);
    EXPECT_TRUE(holletest::SeaListLines(L"Verbindungen").empty()) << "no list line stays";

    dialog.answers = {L"Werk 1"};
    dialog.connectionAnswer = IDOK;
    ClickControl(dialog, L::IdNew);
    EXPECT_EQ(dialog.Names(), (std::vector<CString>{L"Werk 1"}));
    EXPECT_NE(list.GetEntry(L"Werk 1"), nullptr);
    EXPECT_EQ(holletest::SeaListLines(L"Verbindungen"), (std::vector<std::wstring>{L"Werk 1=0"}));
    EXPECT_EQ(dialog.asked, (std::vector<CString>{L"", L""}));

    // Escape and the window's close do nothing without a current entry, nor does Enter.
    platform::ui::SendKey(dialog.GetDlgItem(L::IdNames)->m_hWnd, VK_ESCAPE);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(dialog.IsWindowVisible());

    ASSERT_TRUE(dialog.Select(L"Werk 1"));
    EXPECT_TRUE(ControlEnabled(dialog, L::IdActivate));
    ClickControl(dialog, L::IdActivate);
    EXPECT_EQ(list.GetCurrentName(), CString(L"Werk 1"));
    EXPECT_EQ(ControlText(dialog, L::IdActiveName), CString(L"Werk 1"));
    EXPECT_FALSE(ControlEnabled(dialog, L::IdActivate)) << "the current one is selected";
    EXPECT_TRUE(ControlEnabled(dialog, IDOK));
    EXPECT_GT(facettatest::RenderPicture(dialog, "connection-list-dialog.png"), 2000u);
}

TEST_F(WindowsTest, CopyRenameWithTheSameNameDoNothingOthersWork) {
    CDatabaseConnectionDataList list(L"Verbindungen");
    list.AddNewEntry(L"A");
    ListWindow dialog(list);
    ASSERT_TRUE(dialog.Open());
    ASSERT_TRUE(dialog.Select(L"A"));
    dialog.answers = {L"A", L"A"};
    ClickControl(dialog, L::IdCopy);
    ASSERT_TRUE(dialog.Select(L"A"));
    ClickControl(dialog, L::IdRename);
    EXPECT_EQ(dialog.Names(), (std::vector<CString>{L"A"}));
    EXPECT_EQ(dialog.connectionDialogs, 0);
    EXPECT_EQ(dialog.asked, (std::vector<CString>{L"A", L"A"}));

    ASSERT_TRUE(dialog.Select(L"A"));
    dialog.answers = {L"B"};
    ClickControl(dialog, L::IdCopy);
    ASSERT_TRUE(dialog.Select(L"B"));
    dialog.answers = {L"C"};
    ClickControl(dialog, L::IdRename);
    EXPECT_EQ(dialog.Names(), (std::vector<CString>{L"A", L"C"}));
    ASSERT_TRUE(dialog.Select(L"A"));
    ClickControl(dialog, L::IdEdit);
    EXPECT_EQ(dialog.connectionDialogs, 2);
    ClickControl(dialog, L::IdDelete);
    EXPECT_EQ(dialog.Names(), (std::vector<CString>{L"C"}));
    EXPECT_FALSE(ControlEnabled(dialog, L::IdDelete)) << "nothing selected after the rebuild";
}

// ---- The name dialog ----

class NameWindow : public CNameDialog {
public:
    using CNameDialog::CNameDialog;
    bool Open() { return Create(kTemplateId) != FALSE; }
};

TEST_F(WindowsTest, TheNameDialogShowsThePromptAndTheInitialName) {
    NameWindow dialog(L"Werk 1", nullptr);
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(ControlText(dialog, CNameDialog::IdPrompt), CString(L"Please enter a name for the new object"));
    EXPECT_EQ(ControlText(dialog, CNameDialog::IdName), CString(L"Werk 1"));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Please enter a name"));
    EXPECT_GT(facettatest::RenderPicture(dialog, "name-dialog.png"), 1000u);
    ClickControl(dialog, IDOK);
    EXPECT_EQ(dialog.Name(), CString(L"Werk 1"));
    if (dialog.IsWindow())
        dialog.DestroyWindow();
}

// ---- The collector's window ----

TEST_F(WindowsTest, TheCollectorWindowShowsItsSettingsAndTheLastData) {
    CString inbox = L"Eingang\\";
    CProdDbCollectorDialog values(nullptr, nullptr, &inbox);
    values.SetDialogTitle(L"Sammler Halle 3");
    values.ShowLastMeasurement(L"G7", L"4711", 2, L"P1", CTime(2026, 3, 4, 5, 6, 7), L"n.i.O.");
    values.m_keepInBackup = 1;
    values.SetFileProgressRange(4);
    values.StepFileProgress();
    values.ShowDialog();
    CProdDbCollectorWindow* window = ProdDbCollectorWindow(values);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_TRUE(values.Displayed());
    using W = CProdDbCollectorWindow;
    EXPECT_EQ(ControlText(*window, W::IdInbox), CString(L"Eingang\\"));
    EXPECT_EQ(ControlText(*window, W::IdType), CString(L"G7"));
    EXPECT_EQ(ControlText(*window, W::IdSerial), CString(L"4711"));
    EXPECT_EQ(ControlText(*window, W::IdRepetition), CString(L"2"));
    EXPECT_EQ(ControlText(*window, W::IdResult), CString(L"n.i.O."));
    EXPECT_EQ(ControlText(*window, W::IdTime).Left(11), CString(L"4.3.2026 05"));
    EXPECT_EQ(window->IsDlgButtonChecked(W::IdKeepInBackup), BST_CHECKED);
    EXPECT_FALSE(ControlEnabled(*window, W::IdCodePage));
    EXPECT_TRUE(ControlEnabled(*window, W::IdLogFolder));
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Sammler Halle 3"));
    EXPECT_GT(facettatest::RenderPicture(*window, "collector-dialog.png"), 3000u);

    // The log-book box switches its folder's controls; OK hands the inbox over.
    ClickControl(*window, W::IdWriteLogBook);
    EXPECT_EQ(values.m_writeLogBook, 0);
    EXPECT_FALSE(ControlEnabled(*window, W::IdLogFolder));
    EXPECT_FALSE(ControlEnabled(*window, W::IdChooseLogFolder));
    window->SetDlgItemText(W::IdInbox, L"Neu\\");
    window->SetDlgItemText(W::IdArchivesPerRound, L"5");
    ClickControl(*window, IDOK);
    EXPECT_EQ(inbox, CString(L"Neu\\"));
    EXPECT_EQ(values.m_archivesPerRound, 5);
    EXPECT_TRUE(values.SettingsChanged());
    EXPECT_FALSE(values.Displayed());
    EXPECT_FALSE(window->IsWindow());
}

TEST_F(WindowsTest, VerboseIsSwitchedWithAMessageAndTheSeaEntry) {
    CString inbox = L"Eingang\\";
    CProdDbCollectorDialog values(nullptr, nullptr, &inbox);
    values.ShowDialog();
    CProdDbCollectorWindow* window = ProdDbCollectorWindow(values);
    ASSERT_NE(window, nullptr);
    ClickControl(*window, CProdDbCollectorWindow::IdVerbose);
    ClickControl(*window, CProdDbCollectorWindow::IdVerbose);
    ClickControl(*window, CProdDbCollectorWindow::IdVerbose);
    EXPECT_EQ(m_boxes.texts,
              (std::vector<std::wstring>{L"Verbose switched ON", L"Verbose switched OFF", L"Verbose switched ON"}));
    int verbose = 0;
    CSeaBase::MessagesSea()->LookupInt(3, L"CollectorVerbose", verbose);
    EXPECT_EQ(verbose, 1);
    ClickControl(*window, IDCANCEL);
    EXPECT_FALSE(values.Displayed());
}

TEST_F(WindowsTest, AChosenFolderIsKeptRelativeToTheProjectWithASeparator) {
    platform::testing::TempFolder project{"hollet-project"};
    seatest::ScopedProjectFolder folder(project.File(""));
    EXPECT_EQ(CProdDbCollectorWindow::FolderAfterChoice(project.File("Alt\\"), project.File("Logbuch")),
              CString(L"Logbuch\\"));
    EXPECT_EQ(CProdDbCollectorWindow::FolderAfterChoice(project.File("Alt\\"), CString()), CString(L"Alt\\"));
}

}  // namespace
