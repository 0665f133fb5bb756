// The query options, connection and archive search path dialogs, driven offscreen from inside
// their modal loops.

#include "databases/FenmarkWindows.h"
#include "databases/ResultDbArchiveFileService.h"
#include "databases/ui/ResultDbDialogs.h"
#include "databases/ui/ResultDbQueryDialog.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The tests run real modal dialogs and operate them from timers that fire inside DoModal. Each
// test first queues its steps with During, then calls DoModal, which returns once a step has
// pressed a closing button; the results are compared afterwards. Message boxes are answered by a
// hook that records their text, so none of them blocks the loop. A derived fixture repeats some
// tests in German and English by setting the resource language before the dialogs are built.
class ResultDbDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_boxes.push_back(text.GetString());
            return IDOK;
        });
    }
    void TearDown() override { platform::SetMessageBoxHook(m_previousBox); }
    // Runs the steps inside the dialog's modal loop, one after the other.
    void During(CDialog3d& dialog, std::vector<std::function<void()>> steps) {
        // The steps get 50 ms, 100 ms and so on, which fixes their order. During only queues them;
        // they run once an event loop turns, so it has to be called before DoModal.
        int delay = 50;
        for (auto& step : steps) {
            // The step is copied into the timer because the vector is gone when During returns.
            // The dialog is held by reference and must outlive its timers.
            QTimer::singleShot(delay, [&dialog, step] {
                // A step whose dialog has already been closed by an earlier one is skipped instead
                // of touching a window that no longer exists.
                if (dialog.IsWindow())
                    step();
            });
            delay += 50;
        }
    }
    // SendMessage returns after the command has been handled, so a step can rely on its effect in
    // the next statement.
    static void Press(CDialog3d& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    platform::MessageBoxHook m_previousBox;
    std::vector<std::wstring> m_boxes;
};

TEST_F(ResultDbDialogs, OptionsTakeNegativeShiftsAndZerosAndKeepTheDialogOnABadNumber) {
    CResultDbQueryOptionsDialog options;
    // Starts at a value other than zero, so the 0.0 expected at the end can only come from the
    // typed text.
    options.m_requeryDelay = 0.7f;
    During(options, {[&] {
                         options.SetDlgItemText(CResultDbQueryOptionsDialog::IdTimeShift, L"x1");
                         // The first OK meets a time shift that is not a number: a box is recorded
                         // and the dialog stays. The second step then corrects the field and
                         // presses OK again within the same DoModal call.
                         Press(options, IDOK);
                     },
                     [&] {
                         EXPECT_TRUE(options.IsWindowVisible()) << "stays open on a bad number";
                         options.SetDlgItemText(CResultDbQueryOptionsDialog::IdTimeShift, L"-3");
                         options.SetDlgItemText(CResultDbQueryOptionsDialog::IdThreshold, L"0");
                         options.SetDlgItemText(CResultDbQueryOptionsDialog::IdDelay, L"0.0");
                         options.CheckDlgButton(CResultDbQueryOptionsDialog::IdKindColumn, BST_CHECKED);
                         Press(options, IDOK);
                     }});
    EXPECT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(options.m_timeShift, -3);
    EXPECT_EQ(options.m_listThreshold, 0u);
    EXPECT_EQ(options.m_requeryDelay, 0.0f);
    EXPECT_EQ(options.m_kindColumn, TRUE);
    // No step touches the type column, so this is its preset value coming back unchanged.
    EXPECT_EQ(options.m_typeColumn, TRUE);
    EXPECT_FALSE(m_boxes.empty());
}

TEST_F(ResultDbDialogs, TheConnectionDialogShowsTheDefaultLoginAndHandsBackTheEditedOne) {
    CResultDbConnectionDialog empty(nullptr);
    CString server, user;
    During(empty, {[&] {
               // The fields are read while the dialog is open, since its controls are gone once
               // DoModal has returned.
               empty.GetDlgItemText(CResultDbConnectionDialog::IdServer, server);
               empty.GetDlgItemText(CResultDbConnectionDialog::IdUser, user);
               Press(empty, IDCANCEL);
           }});
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    EXPECT_EQ(server, L"(local)");
    EXPECT_EQ(user, L"sa");

    CResultDbConnectionInfo info;
    info.Set(L"host:5432", L"Results", L"reader", L"pw");
    CResultDbConnectionDialog dialog(&info);
    During(dialog, {[&] {
                        // With the database name empty, the connection test stops at the message
                        // about incomplete settings and leaves the dialog open for the next step.
                        dialog.SetDlgItemText(CResultDbConnectionDialog::IdDatabase, L"");
                        Press(dialog, CResultDbConnectionDialog::IdTest);
                    },
                    [&] {
                        dialog.SetDlgItemText(CResultDbConnectionDialog::IdDatabase, L"Other");
                        Press(dialog, IDOK);
                    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Exactly one box: the test button raised it, and the later OK with a complete login added
    // none.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"The settings for the data base and server connection are incomplete.");
    EXPECT_EQ(dialog.Info().Database(), L"Other");
    EXPECT_EQ(dialog.Info().Password(), L"pw");
    // The caller's object keeps its old database name. Edits reach the caller through Info(), not
    // through the pointer given to the constructor.
    EXPECT_EQ(info.Database(), L"Results");
}

TEST_F(ResultDbDialogs, SearchPathsEndWithASeparatorAndDuplicatesGo) {
    // Answers folder requests with a fixed path. The other two requests are refused because this
    // test does not need them.
    class Picker : public FenmarkWindows {
    public:
        bool AskConnectionSettings(CResultDbConnectionInfo&) override { return false; }
        bool OrganiseSearchPaths(CStringList&) override { return false; }
        bool PickFolder(const CString&, const CString&, CString& folder) override {
            folder = L"/picked";
            return true;
        }
    } picker;
    FenmarkWindows* previous = CurrentFenmarkWindows();
    CStringList paths;
    paths.AddTail(L"/a");
    paths.AddTail(L"/a/");
    paths.AddTail(L"/b/");
    CArchiveSearchPathsDialog dialog(&paths);
    During(dialog, {[&] {
               SetFenmarkWindows(&picker);
               dialog.OnBrowse();  // nothing selected: a new entry
               // With the new entry at the end the list is /a, /a/, /b/, /picked, so index 2 is
               // /b/. Moving it up gives /a, /b/, /a/, /picked; replacing index 0 gives /picked,
               // /b/, /a/, /picked. Adding separators and dropping repeats leaves the three
               // entries expected below.
               dialog.SendDlgItemMessage(CArchiveSearchPathsDialog::IdList, LB_SETCURSEL, 2, 0);
               dialog.OnMove(-1);
               dialog.SendDlgItemMessage(CArchiveSearchPathsDialog::IdList, LB_SETCURSEL, 0, 0);
               dialog.OnBrowse();  // replaces the first entry
               SetFenmarkWindows(previous);
               Press(dialog, IDOK);
           }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Repeats the restore done in the step, so the local picker is not left installed if that step
    // was skipped.
    SetFenmarkWindows(previous);
    std::vector<std::wstring> result;
    for (POSITION at = dialog.SearchPaths().GetHeadPosition(); at;)
        result.push_back(dialog.SearchPaths().GetNext(at).GetString());
    // /a and /a/ are one entry; the moved /b/ stands before it; the picked folder twice is once.
    EXPECT_EQ(result, (std::vector<std::wstring>{L"/picked/", L"/b/", L"/a/"}));
    EXPECT_EQ(paths.GetCount(), 3);
}

TEST_F(ResultDbDialogs, OrganisingSearchPathsRunsTheDialogThroughTheLibrary) {
    CResultDbArchiveFileService archive;
    archive.ArchivSuchpfadHinzunehmen(L"/x");
    // The library creates this dialog itself, so the test has no object to hand to During and
    // cancels whichever window is active after 100 ms.
    QTimer::singleShot(100, [&] {
        if (CWnd* active = CWnd::GetActiveWindow())
            active->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // Cancelling is reported as false and leaves the path in the list, which holds it with a
    // separator at its end: /x became /x/.
    EXPECT_FALSE(archive.ArchivSuchpfadeOrganisieren());
    EXPECT_EQ(archive.ArchivSuchpfade().GetHead(), L"/x/");
}

// The connection dialog and the query dialog's time selections in the user-interface language,
// German or English, with nothing of the other language.
struct LanguageCase {
    LANGID language;
    std::vector<std::wstring> connection;  // caption, the four labels, Test, OK, Cancel
    std::vector<std::wstring> times;       // the 14 time selections
};

// WithParamInterface adds just the parameter, because the base fixture is already a gtest Test and
// TestWithParam would bring in a second one.
class ResultDbDialogsLanguage : public ResultDbDialogs, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        ResultDbDialogs::SetUp();
        platform::SetResourceLanguage(GetParam().language);
    }
    void TearDown() override {
        // Resets the language after each case so that the following tests do not inherit it.
        platform::SetResourceLanguage(0);
        ResultDbDialogs::TearDown();
    }
};

TEST_P(ResultDbDialogsLanguage, ConnectionDialogAndTimeSelectionsSpeakTheLanguage) {
    CResultDbConnectionDialog connection(nullptr);
    std::vector<std::wstring> texts;
    During(connection, {[&] {
               CString caption;
               connection.GetWindowText(caption);
               texts.emplace_back(caption.GetString());
               // The order of the ids must match the order of LanguageCase::connection, since the
               // two lists are compared as a whole. A braced list in a range-for needs one element
               // type, hence the cast.
               for (int id :
                    {1012, 1005, 1008, 1014, static_cast<int>(CResultDbConnectionDialog::IdTest), IDOK, IDCANCEL}) {
                   CString text;
                   connection.GetDlgItemText(id, text);
                   texts.emplace_back(text.GetString());
               }
               Press(connection, IDCANCEL);
           }});
    EXPECT_EQ(connection.DoModal(), IDCANCEL);
    EXPECT_EQ(texts, GetParam().connection);

    CResultDbQueryDialog query;
    std::vector<std::wstring> times;
    During(query, {[&] {
               auto* combo = static_cast<CComboBox*>(query.GetDlgItem(CResultDbQueryDialog::IdTimeSelection));
               // If the combo box is missing the loop does not run, and the comparison fails on an
               // empty list instead of the test crashing.
               for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
                   CString text;
                   combo->GetLBText(i, text);
                   times.emplace_back(text.GetString());
               }
               Press(query, IDCANCEL);
           }});
    EXPECT_EQ(query.DoModal(), IDCANCEL);
    EXPECT_EQ(times, GetParam().times);
}

TEST_P(ResultDbDialogsLanguage, TheConnectionDialogShowsEveryTextWhole) {
    CResultDbConnectionDialog connection(nullptr);
    // The placeholder makes the test fail if the step never ran; an empty start value would look
    // like a pass.
    std::vector<std::wstring> cut{L"(not shown)"};
    During(connection, {[&] {
               cut = platform::ui::CutTexts(connection);
               Press(connection, IDCANCEL);
           }});
    EXPECT_EQ(connection.DoModal(), IDCANCEL);
    EXPECT_EQ(cut, std::vector<std::wstring>{});
}

// Two languages times two parameterised tests give four runs. The position of a text in the second
// list is the index of that time selection, for example 4 for the current month, 9 for the range
// in days and 10 for the exact range.
INSTANTIATE_TEST_SUITE_P(
    Languages, ResultDbDialogsLanguage,
    ::testing::Values(
        LanguageCase{MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
                     {L"Verbindung zur Ergebnisdatenbank", L"SQL Server Name:", L"Name der Ergebnisdatenbank:",
                      L"Datenbank Benutzername:", L"Passwort:", L"Verbindung testen", L"OK", L"Abbrechen"},
                     {L"Heute", L"Gestern", L"Diese Woche", L"Letzte Woche", L"Dieser Monat", L"Aktuelle 3 Monate",
                      L"Dieses Jahr", L"Letzte N Tage", L"Letzte N Wochen", L"Zeitbereich (Tage)",
                      L"Zeitbereich (exakt)", L"J\u00fcngste N Pr\u00fcfungen", L"N Pr\u00fcfungen vor Zeitpunkt",
                      L"N Pr\u00fcfungen ab Zeitpunkt"}},
        LanguageCase{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                     {L"Result Data Base Connection", L"SQL Server name:", L"Result data base name:",
                      L"Data base user name:", L"Password:", L"Test connection", L"OK", L"Cancel"},
                     {L"today", L"yesterday", L"current week", L"last week", L"current month", L"current 3 months",
                      L"current year", L"last n days", L"last n weeks", L"time range (days)", L"time range (exact)",
                      L"newest n measurements", L"n measurements before...", L"n measurements after..."}}));

}  // namespace
