/*
 * Runs the preferences dialog against a temporary folder with two saved layouts and checks which
 * files it lists, creates, switches to, deletes, backs up and restores. The fixture saves
 * Layout1.sea and Layout2.sea, makes Layout1.sea the file in use and attaches the dialog to a
 * dispatcher of its own. A recorder on that dispatcher turns the change notices into short
 * strings, so a test can compare their order. The preference and application seas are reached
 * through static functions and outlive a single test, so the fixture sets the entries it relies on
 * each time.
 */
#include "MainTestSupport.h"
#include "SeaTestSupport.h"

#include "main-application/ui/PreferencesManageDlg.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ChangeRecorder : public CCommandDispatcherClient {
public:
    // The entry joins number and text, as in "0 save"; a null text becomes a dash, as in "1 -".
    // The tests compare these strings literally, so a new format breaks their expected lists.
    long Handle(unsigned long number, void const*, wchar_t const* text, void const*) {
        CString entry;
        entry.Format(L"%lu %s", number, text != nullptr ? text : L"-");
        calls.push_back(entry);
        return 0;
    }
    std::vector<CString> calls;
};

using maintest::App;

class Favourites : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        maintest::ForgetEntries(
            {L"PreferenceFile", L"PrefencesFavourites", L"FixWindowPositions", L"CurrentUserLevel"});
        // The trailing slash is needed because file names are appended directly to m_folder below.
        m_folder = platform::FromNativePath(m_temp.Path().string()) + L"/";
        m_previousPreferences = CSeaBase::PreferenceSea()->Filename();
        // The two files differ in WindowState, "one" in Layout1.sea and "two" in Layout2.sea, so a
        // later lookup tells which of them is loaded.
        CSeaBase::PreferenceSea()->LookupSetString(L"WindowState", L"one", 0);
        CSeaBase::PreferenceSea()->SaveAs(m_folder + L"Layout1.sea");
        CSeaBase::PreferenceSea()->LookupSetString(L"WindowState", L"two", 0);
        CSeaBase::PreferenceSea()->SaveAs(m_folder + L"Layout2.sea");
        // Layout2.sea was saved last, so the sea is pointed back at Layout1.sea to agree with the
        // PreferenceFile entry set next.
        CSeaBase::PreferenceSea()->ChangeFileBase(m_folder + L"Layout1.sea", false);
        App().LookupSetString(L"PreferenceFile", L"Layout1.sea", 0);
        CResourceList list(&App(), L"PrefencesFavourites");
        list.AddLineTail()->SetText(L"Layout2.sea", 0);
        // No file of this name is written: it is the favourite whose file is missing.
        list.AddLineTail()->SetText(L"Gone.sea", 0);
        m_dispatcher.AddClient(mcPreferencesChanging, &m_changes, AsCommandHandler(&ChangeRecorder::Handle), L"test",
                               nullptr);
        m_dialog.SetProjectFolder(m_folder);
        m_dialog.Attach(&m_registry, &m_dispatcher);
    }
    void TearDown() override {
        m_dialog.Attach(nullptr, nullptr);
        maintest::ForgetEntries(
            {L"PreferenceFile", L"PrefencesFavourites", L"FixWindowPositions", L"CurrentUserLevel"});
    }

    // SendMessage returns after the handler has run, so results can be checked right after Press.
    // Without a name, the text already in the name box stays.
    void Press(int id, const wchar_t* name = nullptr) {
        if (name != nullptr)
            m_dialog.SetDlgItemText(CPreferencesManageDlg::IdName, name);
        m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    std::vector<CString> Entries() {
        std::vector<CString> entries;
        for (int i = 0; i < m_dialog.List().GetCount(); ++i) {
            CString text;
            m_dialog.List().GetText(i, text);
            entries.push_back(text);
        }
        return entries;
    }
    bool Exists(const wchar_t* name) const { return fs::exists(m_temp.Path() / platform::NativePath(name)); }

    seatest::TempFolder m_temp;
    CString m_folder;
    CString m_previousPreferences;
    CSeaBase m_registry;
    ChangeRecorder m_changes;
    CCommandDispatcher m_dispatcher;
    // Members are destroyed in reverse order, so the dialog goes before the dispatcher, registry
    // and recorder it was attached to, and the temporary folder goes last.
    CPreferencesManageDlg m_dialog;
};

}  // namespace

TEST_F(Favourites, ListHoldsTheFileInUse) {
    m_dialog.ShowDialog();
    ASSERT_TRUE(m_dialog.IsOpen());
    // SetUp listed only Layout2.sea and Gone.sea; opening the dialog adds Layout1.sea. The
    // expected order is alphabetical, and the missing file is still shown.
    EXPECT_EQ(Entries(), (std::vector<CString>{L"Gone.sea", L"Layout1.sea", L"Layout2.sea"}));
    EXPECT_EQ(m_dialog.Name(), CString(L"Layout1.sea"));
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, maintest::PicturePath("favourites-dialog.png")));
    CResourceList list(&App(), L"PrefencesFavourites");
    EXPECT_TRUE(list.GotoLine(L"Layout1.sea")) << "the file in use became a favourite";
}

// A favourites key that holds a value (a damaged file): the file in use is written as a list over it.
TEST_F(Favourites, TheFileInUseIsWrittenOverAValueOfTheListsName) {
    App().Delete(L"PrefencesFavourites");
    // Deleting the list first and then setting a line leaves a plain value under the key, which
    // IsListEntry tells apart from a list.
    App().SetLine(L"PrefencesFavourites", L"damaged");
    m_dialog.ShowDialog();
    ASSERT_TRUE(m_dialog.IsOpen());
    EXPECT_EQ(Entries(), (std::vector<CString>{L"Layout1.sea"}));
    ASSERT_TRUE(App().IsListEntry(L"PrefencesFavourites"));
    CResourceList list(&App(), L"PrefencesFavourites");
    EXPECT_TRUE(list.GotoLine(L"Layout1.sea"));
    // A second favourite shows that the rewritten entry works as a list, not just that it holds
    // one name.
    Press(CPreferencesManageDlg::IdCreate, L"Station");
    EXPECT_TRUE(CResourceList(&App(), L"PrefencesFavourites").GotoLine(L"Station.sea"));
}

TEST_F(Favourites, CreateRefusesTakenAndBadNamesAndSavesNewFiles) {
    maintest::BoxRecorder boxes;
    m_dialog.ShowDialog();
    // Neither the case nor the missing extension makes this name new: "layout2" still collides
    // with Layout2.sea.
    Press(CPreferencesManageDlg::IdCreate, L"layout2");
    Press(CPreferencesManageDlg::IdCreate, L"Bad|name");
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], CString(L"The chosen name is already in use.\nPlease enter a different name."));
    EXPECT_EQ(boxes.Texts()[1], CString(L"A name may not contain the characters \\/:*?\"<>|"));
    // A refused name must be turned down before the "save" notice goes out.
    EXPECT_TRUE(m_changes.calls.empty());

    // An extension that was typed is kept, so Layout2.alt does not collide with Layout2.sea.
    // "Station" below has none and gets .sea.
    Press(CPreferencesManageDlg::IdCreate, L"Layout2.alt");
    EXPECT_TRUE(Exists(L"Layout2.alt"));
    Press(CPreferencesManageDlg::IdCreate, L"Station");
    EXPECT_TRUE(Exists(L"Station.sea"));
    // Each creation sends two notices, 0 with "save" and 2 with "done", so two new files give four
    // entries.
    EXPECT_EQ(m_changes.calls, (std::vector<CString>{L"0 save", L"2 done", L"0 save", L"2 done"}));
    EXPECT_EQ(App().LookupGetString(L"PreferenceFile", 0, L""), CString(L"Station.sea"));
    EXPECT_EQ(m_dialog.Name(), CString(L"Station.sea"));
}

TEST_F(Favourites, SwitchingWritesTheFileInUseUnlessPositionsAreFixed) {
    CSeaBase::PreferenceSea()->LookupSetString(L"WindowState", L"changed", 0);
    // The three refusals are the file already in use, a favourite without a file and an empty
    // name. None of them may send a notice, or listeners would react to a switch that does not
    // happen.
    EXPECT_FALSE(m_dialog.SwitchTo(L"Layout1.sea"));
    EXPECT_FALSE(m_dialog.SwitchTo(L"Gone.sea"));
    EXPECT_FALSE(m_dialog.SwitchTo(L""));
    EXPECT_TRUE(m_changes.calls.empty());

    EXPECT_TRUE(m_dialog.SwitchTo(L"Layout2.sea"));
    // Notice 0 precedes 1, and both come without text. With fixed positions, further down, 0 is
    // left out together with the writing of the old file.
    EXPECT_EQ(m_changes.calls, (std::vector<CString>{L"0 -", L"1 -"}));
    EXPECT_EQ(App().LookupGetString(L"PreferenceFile", 0, L""), CString(L"Layout2.sea"));
    EXPECT_EQ(CSeaBase::PreferenceSea()->LookupGetString(L"WindowState", 0, L""), CString(L"two"));
    // The edit made in memory reached Layout1.sea before Layout2.sea replaced it; otherwise the
    // switch would lose it.
    EXPECT_NE(maintest::ReadFile(m_folder + L"Layout1.sea").find("changed"), std::string::npos);

    // Emptied so that the next comparison sees the second switch alone.
    m_changes.calls.clear();
    App().LookupSetBool(L"FixWindowPositions", true, 0);
    CSeaBase::PreferenceSea()->LookupSetString(L"WindowState", L"not kept", 0);
    EXPECT_TRUE(m_dialog.SwitchTo(L"Layout1.sea"));
    EXPECT_EQ(m_changes.calls, (std::vector<CString>{L"1 -"}));
    EXPECT_EQ(maintest::ReadFile(m_folder + L"Layout2.sea").find("not kept"), std::string::npos);
}

TEST_F(Favourites, DeleteRefusesTheActiveFileAndTakesTheSelectedName) {
    maintest::BoxRecorder boxes;
    m_dialog.ShowDialog();
    // No name is passed, so the box still holds Layout1.sea, the file in use, and the deletion is
    // refused.
    Press(CPreferencesManageDlg::IdDelete);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(L"Cannot delete currently active settings"));
    EXPECT_TRUE(Exists(L"Layout1.sea"));

    const int entry = m_dialog.List().FindStringExact(-1, L"Layout2.sea");
    m_dialog.List().SetCurSel(entry);
    // SetCurSel sends no LBN_SELCHANGE to the parent, so the test sends the notification a user's
    // click would cause.
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CPreferencesManageDlg::IdList, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(m_dialog.List().m_hWnd));
    // Typed but not taken: the selection decides.
    m_dialog.SetDlgItemText(CPreferencesManageDlg::IdName, L"Layout1.sea");
    Press(CPreferencesManageDlg::IdDelete);
    EXPECT_FALSE(Exists(L"Layout2.sea"));
    EXPECT_TRUE(Exists(L"Layout1.sea"));
    EXPECT_EQ(Entries(), (std::vector<CString>{L"Gone.sea", L"Layout1.sea"}));
    // Deleting removes the stored favourite as well as the file and the visible row.
    CResourceList list(&App(), L"PrefencesFavourites");
    EXPECT_FALSE(list.GotoLine(L"Layout2.sea"));
}

TEST_F(Favourites, OperatorLevelMayNotCreateOrDelete) {
    // Level 0 disables creating and deleting, while switching between existing files stays
    // possible.
    App().LookupSetInt(L"CurrentUserLevel", 0, 0);
    m_dialog.ShowDialog();
    EXPECT_FALSE(m_dialog.GetDlgItem(CPreferencesManageDlg::IdCreate)->IsWindowEnabled());
    EXPECT_FALSE(m_dialog.GetDlgItem(CPreferencesManageDlg::IdDelete)->IsWindowEnabled());
    EXPECT_TRUE(m_dialog.GetDlgItem(CPreferencesManageDlg::IdSwitch)->IsWindowEnabled());
}

// The German label is two lines high and the list below it shorter; English keeps one line.
TEST_F(Favourites, TheLabelAndTheListTakeTheLayoutOfTheLanguage) {
    struct Case {
        LANGID language;
        CRect label;
        CRect list;
    };
    // The rectangles are in dialog units. The English label is 11 units high and the list 86 (18
    // to 104); in German they are 17 and 77 (27 to 104), so the list keeps its lower edge.
    const Case cases[] = {{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), {7, 7, 138, 18}, {7, 18, 138, 104}},
                          {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), {7, 7, 138, 24}, {7, 27, 138, 104}}};
    const LANGID before = platform::GetResourceLanguage();
    for (const Case& c : cases) {
        platform::SetResourceLanguage(c.language);
        m_dialog.ShowDialog();
        ASSERT_TRUE(m_dialog.IsOpen());
        // GetWindowRect gives screen coordinates, while the expected rectangles are relative to
        // the dialog, hence the conversion.
        auto placeOf = [&](CWnd& control) {
            CRect place;
            control.GetWindowRect(&place);
            m_dialog.ScreenToClient(&place);
            return place;
        };
        // MapDialogRect overwrites its argument with pixels, so copies are converted and the table
        // stays unchanged.
        CRect label = c.label, list = c.list;
        m_dialog.MapDialogRect(&label);
        m_dialog.MapDialogRect(&list);
        // GW_CHILD returns the first child in the window order, so the label has to stay the first
        // control of the dialog.
        EXPECT_EQ(label, placeOf(*m_dialog.GetWindow(GW_CHILD))) << c.language;
        EXPECT_EQ(list, placeOf(m_dialog.List())) << c.language;
        // Closing here lets the next pass open the dialog anew in the other language.
        m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_FALSE(m_dialog.IsOpen());
    }
    platform::SetResourceLanguage(before);
}

TEST_F(Favourites, TheDialogOpensCentredOnTheMainWindow) {
    // A CFrameWnd deletes itself once its window is destroyed, so it is made with new and ended by
    // DestroyWindow, without a delete.
    CFrameWnd* main = new CFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 30, 640, 530)));
    CWnd* const before = AfxGetMainWnd();
    AfxSetMainWnd(main);
    // The centres are (340, 280) and (450, 280), so a dialog that kept its first position would
    // fail the second pass by 110 pixels.
    for (const CRect& place : {CRect(40, 30, 640, 530), CRect(200, 100, 700, 460)}) {
        main->MoveWindow(place);
        platform::ui::PumpPending();
        CRect frame;
        // The frame is measured after the move instead of trusting the requested place, since the
        // window may end up elsewhere.
        main->GetWindowRect(&frame);
        m_dialog.ShowDialog();
        ASSERT_TRUE(m_dialog.IsOpen());
        CRect dialog;
        m_dialog.GetWindowRect(&dialog);
        EXPECT_NEAR(dialog.CenterPoint().x, frame.CenterPoint().x, 3) << frame.left << "," << frame.top;
        EXPECT_NEAR(dialog.CenterPoint().y, frame.CenterPoint().y, 3) << frame.left << "," << frame.top;
        m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_FALSE(m_dialog.IsOpen());
    }
    // The former main window is put back first, so the application never points to a destroyed
    // frame.
    AfxSetMainWnd(before);
    main->DestroyWindow();
    platform::ui::PumpPending();
}

TEST_F(Favourites, BackupAndRestoreCopyTheFavouritesButTheFileInUse) {
    seatest::TempFolder backup;
    const CString target = platform::FromNativePath(backup.Path().string());
    // The backup succeeds although Gone.sea has no file to copy; the missing favourite is skipped.
    EXPECT_TRUE(m_dialog.BackupFiles(target));
    EXPECT_TRUE(fs::exists(backup.Path() / "Layout2.sea"));
    EXPECT_FALSE(fs::exists(backup.Path() / "Layout1.sea"));
    EXPECT_FALSE(fs::exists(backup.Path() / "Gone.sea"));

    fs::remove(m_temp.Path() / "Layout2.sea");
    // The added line makes the backup differ from the file first saved, so the comparison below
    // proves that the content came from the backup.
    std::ofstream(backup.Path() / "Layout2.sea", std::ios::app) << "\n";
    EXPECT_TRUE(m_dialog.RestoreFiles(target));
    EXPECT_TRUE(Exists(L"Layout2.sea"));
    EXPECT_EQ(maintest::ReadFile(m_folder + L"Layout2.sea"), maintest::ReadFile(target + L"/Layout2.sea"));

    // Two folder levels are absent here, and the backup reports failure.
    EXPECT_FALSE(m_dialog.BackupFiles(platform::FromNativePath((m_temp.Path() / "missing" / "deeper").string())));
}
