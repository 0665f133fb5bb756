// The project dialogs offscreen: favourites and their entry dialog, new project, project
// folder, project settings and file types; what their buttons do and what they leave behind.
#include "presentation/ui/MainFrm.h"
#include "presentation/ui/ProjektAnlegenDialog.h"
#include "presentation/ui/ProjektEigenschaftenDialog.h"
#include "presentation/ui/ProjektFavoritenDialog.h"
#include "presentation/ui/ProjektOptionenDialog.h"
#include "presentation/ui/ProjektPfadDialog.h"
#include "presentation/ui/RegisterFileTypesDlg.h"

#include "presentation/engine/ProjektAnlegen.h"
#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoStrings.h"

#include "EngineTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FolderWatch.h"
#include "platform/core/Registry.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/PictureFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"

#include <filesystem>

namespace {

using namespace revoraraduzotest;
namespace text = revoraraduzo_text;
using Start = CRevoraraduzoEngine::Start;

// The window is shown and its pending messages are handled before rendering, so the picture holds
// the painted controls. The window stays visible afterwards. A failed rendering is reported with
// EXPECT, so the calling test goes on.
void Picture(CWnd& window, char const* name) {
    window.ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    std::filesystem::path const picture = platform::testing::PictureFolder("revoraraduzo") / name;
    EXPECT_TRUE(platform::ui::RenderToPng(window, CString(picture.c_str())));
}

// SendMessage returns after the handler has run, so the effect can be checked on the next line.
// The message bypasses the button itself: a check box does not toggle, which is why the tests call
// SetCheck first.
void Click(CWnd& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }

// A missing control also gives false, so a false result means either unchecked or absent. The cast
// is unchecked; the id has to belong to a button.
bool Checked(CWnd& dialog, int id) {
    auto* button = static_cast<CButton*>(dialog.GetDlgItem(id));
    return button != nullptr && button->GetCheck() == BST_CHECKED;
}

// False stands for disabled as well as for an id the dialog does not have.
bool Enabled(CWnd& dialog, int id) {
    CWnd* control = dialog.GetDlgItem(id);
    return control != nullptr && control->IsWindowEnabled() != FALSE;
}

CString Text(CWnd& dialog, int id) {
    CString value;
    dialog.GetDlgItemText(id, value);
    return value;
}

class ProjectDialogsTest : public EngineTest {
protected:
    // 0x0407 is German. The language is set before a test body creates a dialog, because the tests
    // compare German texts such as "Registrieren". The constructor runs anew for each test, so a
    // test that switches to English does not affect the next one.
    ProjectDialogsTest() { SetThreadUILanguage(0x0407); }
};

TEST_F(ProjectDialogsTest, TheFavouritesListAndItsButtons) {
    CProjektFavoriten favourites;
    CString const data = CProjektFavoriten::Datenordner() + L"/Motor/Revoraraduzo.bse";
    // The entries go in as Zeta, Alpha, Motor; the list is expected to show Alpha, Motor, Zeta, so
    // the order on screen is by label and not by insertion.
    favourites.Sammlung().Setzen(L"Zeta", L"/p/z.bse");
    favourites.Sammlung().Setzen(L"Alpha", L"/p/a.bse");
    favourites.Sammlung().Setzen(L"Motor", data);
    // Zeta becomes the current project. This decides its image in the list, and its path turns up
    // again when an entry is added below.
    favourites.AktuellesProjektSetzen(L"/p/z.bse");
    // The second callback takes the place of the entry dialog. It sets the label, leaves the path
    // as it was handed over and returns true to accept the entry. The first one, for the list
    // dialog, stays empty because the test creates that dialog itself.
    favourites.SetDialoge({}, [](CProjektFavoriten::Eintrag& entry) {
        entry.bezeichnung = L"Neu";
        return true;
    });
    CProjektFavoritenDialog dialog(favourites);
    ASSERT_TRUE(dialog.Create(CProjektFavoritenDialog::kTemplateId, nullptr));
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(CProjektFavoritenDialog::kListe));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    ASSERT_NE(list->GetImageList(LVSIL_SMALL), nullptr);
    EXPECT_EQ(list->GetImageList(LVSIL_SMALL)->GetImageCount(), 3);
    // The image tells the kind of entry: 2 for the current project (Zeta), 1 for a base file below
    // the data folder (Motor), 0 for the remaining one (Alpha). The path pointer of the Motor row
    // points into the string data, which therefore has to outlive the table.
    struct Row {
        wchar_t const* label;
        wchar_t const* path;
        int image;
    } const rows[] = {{L"Alpha", L"/p/a.bse", 0}, {L"Motor", data, 1}, {L"Zeta", L"/p/z.bse", 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->GetItemText(i, 0), CString(rows[i].label)) << i;
        EXPECT_EQ(list->GetItemText(i, 1), CString(rows[i].path)) << i;
        LVITEM item{};
        // The mask limits the query to the image index; the zeroed structure leaves iSubItem at 0,
        // the label column.
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ASSERT_TRUE(list->GetItem(&item));
        EXPECT_EQ(item.iImage, rows[i].image) << i;
    }
    Picture(dialog, "favourites.png");

    // "Wechseln" without a selection: string 21, the dialog stays.
    Click(dialog, IDOK);
    // Comparing the whole vector also proves that exactly one box appeared.
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::EintragSelektieren).GetString()});
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));

    // Remove "Alpha" (No, then Yes); add one.
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(dialog.Auswahl(), CString(L"Alpha"));
    // The two answers are used up in order by the two confirmations: the first click on remove
    // gets No and leaves three rows, the second gets Yes and leaves two.
    m_answers = {IDNO, IDYES};
    Click(dialog, CProjektFavoritenDialog::kEntfernen);
    EXPECT_EQ(list->GetItemCount(), 3);
    // Row 0 is still "Alpha", as the refused removal changed nothing. Selecting it again keeps
    // this step independent of whether the selection survived the first click.
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(dialog, CProjektFavoritenDialog::kEntfernen);
    EXPECT_EQ(list->GetItemCount(), 2);
    // By now m_boxes also holds the earlier messages, so the last one is checked.
    EXPECT_EQ(m_boxes.back().text, RevoraraduzoFormat(text::FavoritLoeschen, L"Alpha").GetString());
    Click(dialog, CProjektFavoritenDialog::kHinzufuegen);
    EXPECT_EQ(list->GetItemCount(), 3);
    // The callback supplied no path, so this one was filled in beforehand: it is the path of the
    // current project.
    EXPECT_EQ(favourites.Sammlung().PfadZuBezeichnung(L"Neu"), CString(L"/p/z.bse"));

    // Choose "Motor": the project is chosen and the dialog closes.
    LVFINDINFO find{};
    // The row is searched by its label, since removing "Alpha" and adding "Neu" has shifted the
    // rows. FindItem gives a negative index when nothing matches.
    find.flags = LVFI_STRING;
    find.psz = L"Motor";
    int const motor = list->FindItem(&find);
    ASSERT_GE(motor, 0);
    list->SetItemState(motor, LVIS_SELECTED, LVIS_SELECTED);
    Click(dialog, IDOK);
    EXPECT_TRUE(favourites.ProjektGewaehlt());
    EXPECT_EQ(favourites.AktuellerPfad(), data);
    // OK may already have destroyed the window, so it is destroyed here just if it still exists.
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
}

// Each case gets a fresh entry and dialog, while the collection of known labels is shared. A
// refused case has to show exactly one message; the accepted one has to show none and fill the
// entry.
TEST_F(ProjectDialogsTest, TheEntryDialogRefusesWhatCannotBeStored) {
    CProjektFavoritenSammlung known;
    // A "|" in a label is stored as "/", as the last case shows with "x|y" becoming "x/y". The
    // label "a|b" therefore collides with the "a/b" entered here, although the two texts differ.
    known.Setzen(L"a/b", L"/p/ab.bse");
    struct Case {
        wchar_t const* label;
        wchar_t const* path;
        unsigned message;  // 0: accepted
    } const cases[] = {
        {L"", L"/p/x.bse", text::BezeichnungFehlt},
        {L"a|b", L"/p/x.bse", text::BezeichnungVorhanden},
        {L"neu", L"", text::BasisdateiFehlt},
        {L"x|y", L"/p/x.bse", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.label));
        // The boxes collect over the whole test; without clearing, the second case would also find
        // the message of the first.
        m_boxes.clear();
        CProjektFavoriten::Eintrag entry;
        // The entry points to the collection against which the label is checked for duplicates, so
        // known has to live longer than the dialog.
        entry.sammlung = &known;
        CProjektEigenschaftenDialog dialog(entry);
        ASSERT_TRUE(dialog.Create(CProjektEigenschaftenDialog::kTemplateId, nullptr));
        dialog.SetDlgItemText(CProjektEigenschaftenDialog::kBezeichnung, c.label);
        dialog.SetDlgItemText(CProjektEigenschaftenDialog::kPfad, c.path);
        if (c.message == 0)
            Picture(dialog, "favourite-entry.png");
        Click(dialog, IDOK);
        if (c.message != 0) {
            EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(c.message).GetString()});
            EXPECT_EQ(m_boxes[0].type, static_cast<unsigned>(MB_OK | MB_ICONQUESTION));
        } else {
            EXPECT_TRUE(m_boxes.empty());
            // The entry receives the converted label and not the text typed into the field.
            EXPECT_EQ(entry.bezeichnung, CString(L"x/y"));
            EXPECT_EQ(entry.pfad, CString(L"/p/x.bse"));
        }
        if (::IsWindow(dialog.m_hWnd))
            dialog.DestroyWindow();
    }
    // "Auswahl..." sets the path from the file dialog.
    CProjektFavoriten::Eintrag entry;
    CProjektEigenschaftenDialog dialog(entry);
    ASSERT_TRUE(dialog.Create(CProjektEigenschaftenDialog::kTemplateId, nullptr));
    dialog.SetDlgItemText(CProjektEigenschaftenDialog::kPfad, L"/daten/alt/x.bse");
    // This queues the answer for the file dialog, so it has to be in place before the button is
    // clicked.
    m_chosenFiles.push_back(L"/daten/neu/Revoraraduzo.bse");
    Click(dialog, CProjektEigenschaftenDialog::kAuswahl);
    EXPECT_EQ(Text(dialog, CProjektEigenschaftenDialog::kPfad), CString(L"/daten/neu/Revoraraduzo.bse"));
    ASSERT_EQ(m_fileRequests.size(), 1u);
    // The file dialog opens in the folder of the path already in the field: "/daten/alt/x.bse"
    // gives "/daten/alt".
    EXPECT_EQ(m_fileRequests[0].initialFolder, CString(L"/daten/alt"));
    dialog.DestroyWindow();
}

TEST_F(ProjectDialogsTest, TheNewProjectDialogWritesOnOkOnly) {
    // The folder exists and is empty, so that after Cancel an empty folder proves that nothing was
    // written.
    std::filesystem::create_directories(Path("neu"));
    {
        CProjektAnlegenDialog dialog;
        ASSERT_TRUE(dialog.Create(CProjektAnlegenDialog::kTemplateId, nullptr));
        Picture(dialog, "new-project.png");
        Click(dialog, IDOK);
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::BasisdateiFehlt).GetString()});
        EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
        // The path is one that could be written to, so Cancel alone is the reason that no file
        // appears.
        dialog.SetDlgItemText(CProjektAnlegenDialog::kPfad, Wide("neu/Revoraraduzo.bse"));
        Click(dialog, IDCANCEL);
        EXPECT_TRUE(std::filesystem::is_empty(Path("neu")));
    }
    CProjektAnlegenDialog dialog;
    ASSERT_TRUE(dialog.Create(CProjektAnlegenDialog::kTemplateId, nullptr));
    // The folder "fehlt" is not created, so writing the base file fails. The message names the
    // full path, and the dialog stays open so that another path can be entered.
    CString const missing = Wide("fehlt/Revoraraduzo.bse");
    dialog.SetDlgItemText(CProjektAnlegenDialog::kPfad, missing);
    m_boxes.clear();
    Click(dialog, IDOK);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoFormat(text::DateiFehler, missing).GetString()});
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));

    // The hook answers in place of the save dialog, and the previous hook is put back right after
    // the click. The "ü" in the name checks that it survives the way through the text field,
    // Basisdatei() and the file system.
    auto const previous = platform::SetSaveFileHook([this](platform::SaveFileRequest const&, CString& path) {
        path = Wide("neu/Prüfstand.bse");
        return true;
    });
    Click(dialog, CProjektAnlegenDialog::kAuswahl);
    platform::SetSaveFileHook(previous);
    EXPECT_EQ(Text(dialog, CProjektAnlegenDialog::kPfad), Wide("neu/Prüfstand.bse"));
    // The same dialog that was refused before now succeeds. Besides the base file under the chosen
    // name, two files with fixed names are written next to it.
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.Basisdatei(), Wide("neu/Prüfstand.bse"));
    EXPECT_TRUE(std::filesystem::exists(Path("neu/Prüfstand.bse")));
    EXPECT_TRUE(std::filesystem::exists(Path("neu/PresentConfig.sea")));
    EXPECT_TRUE(std::filesystem::exists(Path("neu/Application.sea")));
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
}

TEST_F(ProjectDialogsTest, TheProjectFolderDialogShowsTheProjectAndKeepsItsOptions) {
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({Project("ordner")}), Start::Running);
    // Storing 1 makes the archive box start checked, so that the later 0 can come from nowhere but
    // the dialog's OK.
    CRevoraraduzoEngine::WriteProfileInt(L"Settings", L"NetquillProjectOverride", 1);
    std::vector<std::string> opened;
    // The hook records the path and reports success instead of starting a program. It refers to
    // the local vector opened, so it has to be replaced before that vector goes out of scope.
    auto const previous = platform::SetDefaultProgramHook([&](std::string const& file) {
        opened.push_back(file);
        return true;
    });
    {
        CProjektPfadDialog dialog;
        ASSERT_TRUE(dialog.Create(CProjektPfadDialog::kTemplateId, nullptr));
        // The folder is shown with its trailing slash, the base file as a bare name without the
        // folder.
        EXPECT_EQ(Text(dialog, CProjektPfadDialog::kOrdner), Wide("ordner/"));
        EXPECT_EQ(Text(dialog, CProjektPfadDialog::kBasisdatei), CString(L"Revoraraduzo.bse"));
        // RememberProject has not been stored at this point, and yet the box is checked: a missing
        // value counts as on.
        EXPECT_TRUE(Checked(dialog, CProjektPfadDialog::kProjektMerken));
        EXPECT_TRUE(Checked(dialog, CProjektPfadDialog::kArchivProjekt));
        Picture(dialog, "project-folder.png");
        Click(dialog, CProjektPfadDialog::kOeffnen);
        static_cast<CButton*>(dialog.GetDlgItem(CProjektPfadDialog::kProjektMerken))->SetCheck(BST_UNCHECKED);
        Click(dialog, IDCANCEL);
    }
    EXPECT_EQ(opened, std::vector<std::string>{Path("ordner/").string()});
    platform::SetDefaultProgramHook(previous);
    // Cancel wrote nothing: the value is still not stored.
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"Settings", L"RememberProject", 7), 7u);
    {
        CProjektPfadDialog dialog;
        ASSERT_TRUE(dialog.Create(CProjektPfadDialog::kTemplateId, nullptr));
        static_cast<CButton*>(dialog.GetDlgItem(CProjektPfadDialog::kProjektMerken))->SetCheck(BST_UNCHECKED);
        static_cast<CButton*>(dialog.GetDlgItem(CProjektPfadDialog::kArchivProjekt))->SetCheck(BST_UNCHECKED);
        Click(dialog, IDOK);
    }
    // With the same default of 7, a result of 0 proves that the value was really stored.
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"Settings", L"RememberProject", 7), 0u);
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"Settings", L"NetquillProjectOverride", 7), 0u);

    // In English.
    SetThreadUILanguage(0x0409);
    CProjektPfadDialog dialog;
    ASSERT_TRUE(dialog.Create(CProjektPfadDialog::kTemplateId, nullptr));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Project Folder"));
    EXPECT_EQ(Text(dialog, CProjektPfadDialog::kOeffnen), CString(L"Open in Windows file explorer"));
    Picture(dialog, "project-folder-en.png");
    dialog.DestroyWindow();
    engine->ShutDown();
}

TEST_F(ProjectDialogsTest, TheSettingsDialogShowsAndWritesTheProjectsSettings) {
    auto engine = Engine();
    // The values are found by position from 0. In StandardExportFormat, position 1 (Rows) checks
    // the rows box, 2 (1) the rounding box, and 3 (4) gives the digits. In
    // ZeitzonenOrtszeitKorrektur, position 0 (0) selects local time and 1 (-120) the zone.
    ASSERT_EQ(engine->StartUp({Project("p", {"StandardExportFormat: htm Rows 1 4", "UseAnsiCodepage: 1252",
                                             "ZeitzonenOrtszeitKorrektur: 0 -120"})}),
              Start::Running);
    CProjektOptionen options;
    CProjektOptionenDialog dialog(options);
    ASSERT_TRUE(dialog.Create(CProjektOptionenDialog::kTemplateId, nullptr));
    EXPECT_TRUE(Checked(dialog, CProjektOptionenDialog::kZeilen));
    EXPECT_FALSE(Checked(dialog, CProjektOptionenDialog::kSpalten));
    EXPECT_TRUE(Checked(dialog, CProjektOptionenDialog::kRunden));
    EXPECT_EQ(Text(dialog, CProjektOptionenDialog::kStellen), CString(L"4"));
    EXPECT_TRUE(Enabled(dialog, CProjektOptionenDialog::kStellen));
    EXPECT_EQ(Text(dialog, CProjektOptionenDialog::kCodepage), CString(L"1252"));
    EXPECT_TRUE(Checked(dialog, CProjektOptionenDialog::kOrtszeit));
    EXPECT_TRUE(Checked(dialog, CProjektOptionenDialog::kMaxVerbergen));
    EXPECT_TRUE(Enabled(dialog, CProjektOptionenDialog::kUnicode));
    auto* zones = static_cast<CComboBox*>(dialog.GetDlgItem(CProjektOptionenDialog::kZeitzonen));
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->GetCount(), 32);
    CString selected;
    zones->GetLBText(zones->GetCurSel(), selected);
    // The zone is stored in minutes with the opposite sign, UTC minus local time: -120 stands for
    // UTC +2h.
    EXPECT_EQ(selected, CString(L"UTC +2h (Osten): MESZ"));
    Picture(dialog, "project-settings.png");

    // Rounding off: the digits follow.
    static_cast<CButton*>(dialog.GetDlgItem(CProjektOptionenDialog::kRunden))->SetCheck(BST_UNCHECKED);
    Click(dialog, CProjektOptionenDialog::kRunden);
    EXPECT_FALSE(Enabled(dialog, CProjektOptionenDialog::kStellen));
    EXPECT_FALSE(Enabled(dialog, CProjektOptionenDialog::kDrehfeld));

    // A code page the platform cannot convert: refused, the dialog stays.
    dialog.SetDlgItemText(CProjektOptionenDialog::kCodepage, L"437");
    Click(dialog, IDOK);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoFormat(text::CodepageUngueltig, L"437").GetString()});
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    // The refused OK left the stored code page as it was; the check runs before the field gets its
    // next value.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"UseAnsiCodepage", 0, 0), 1252);

    // 65001 is the Windows number for UTF-8 and is accepted.
    dialog.SetDlgItemText(CProjektOptionenDialog::kCodepage, L"65001");
    // No selection in the zone list is written as -1, as the last lookup below shows.
    zones->SetCurSel(-1);
    // Both boxes are set by hand because SetCheck changes the one box and does not clear the
    // others in its group.
    static_cast<CButton*>(dialog.GetDlgItem(CProjektOptionenDialog::kSpalten))->SetCheck(BST_CHECKED);
    static_cast<CButton*>(dialog.GetDlgItem(CProjektOptionenDialog::kZeilen))->SetCheck(BST_UNCHECKED);
    Click(dialog, IDOK);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // The setting was loaded as "Rows" and is written as "cols". The lookups here use defaults
    // that differ from the expected values, so a missing entry would fail the test.
    EXPECT_EQ(sea->LookupGetString(L"StandardExportFormat", 1, CString()), CString(L"cols"));
    EXPECT_EQ(sea->LookupGetInt(L"StandardExportFormat", 2, 7), 0);
    EXPECT_EQ(sea->LookupGetInt(L"UseAnsiCodepage", 0, 0), 65001);
    EXPECT_EQ(sea->LookupGetInt(L"ZeitzonenOrtszeitKorrektur", 1, 0), -1);
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
    engine->ShutDown();
}

TEST_F(ProjectDialogsTest, AZoneNotListedAndTheLockedUnicodeBox) {
    auto engine = Engine();
    // The 1 at position 0 checks kUrsprung, where the 0 in the previous test checked kOrtszeit. No
    // zone in the list matches 45, so the combo box starts without a selection.
    ASSERT_EQ(engine->StartUp({Project("p", {"ZeitzonenOrtszeitKorrektur: 1 45"})}), Start::Running);
    // The protection status is global. It is raised while the dialog is created and set back
    // before OK writes the settings. The Unicode box stays disabled after that, so its state is
    // decided at creation.
    CSeaBase::SetGlobalWriteProtectionStatus(2);
    CProjektOptionen options;
    CProjektOptionenDialog dialog(options);
    ASSERT_TRUE(dialog.Create(CProjektOptionenDialog::kTemplateId, nullptr));
    CSeaBase::SetGlobalWriteProtectionStatus(0);
    EXPECT_FALSE(Enabled(dialog, CProjektOptionenDialog::kUnicode));
    EXPECT_TRUE(Checked(dialog, CProjektOptionenDialog::kUrsprung));
    auto* zones = static_cast<CComboBox*>(dialog.GetDlgItem(CProjektOptionenDialog::kZeitzonen));
    EXPECT_EQ(zones->GetCurSel(), CB_ERR);
    Picture(dialog, "project-settings-locked.png");
    // OK without a selection does not keep the 45: -1 replaces it both in the stored settings and
    // in the options object.
    Click(dialog, IDOK);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"ZeitzonenOrtszeitKorrektur", 1, 0), -1);
    EXPECT_EQ(options.zeitzone, -1);
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
    engine->ShutDown();
}

TEST_F(ProjectDialogsTest, TheRegistrationDialogRegistersOnOkAndNothingOnCancel) {
    // Each call builds a new target for one dialog. Its folders lie inside the test's own, and the
    // tool is replaced by a function that runs nothing and returns 0 for success, so the desktop
    // of the machine is left alone.
    auto target = [this] {
        revoraraduzo::DateitypenZiel result = revoraraduzo::StandardDateitypenZiel(L"/opt/sonvara/bin/R", false);
        result.datenOrdner = Path("data").string();
        result.umgebungsOrdner = Path("env").string();
        result.werkzeug = [](std::vector<std::string> const&) { return 0; };
        return result;
    };
    std::string const hive = platform::RegistryHiveFile(HKEY_CLASSES_ROOT);
    {
        CRegisterFileTypesDlg dialog(target());
        ASSERT_TRUE(dialog.Create(CRegisterFileTypesDlg::kTemplateId, nullptr));
        EXPECT_TRUE(Enabled(dialog, IDOK));
        EXPECT_EQ(Text(dialog, IDOK), CString(L"Registrieren"));
        Picture(dialog, "register-file-types.png");
        Click(dialog, IDCANCEL);
    }
    // This half has to come before the OK below, which creates the hive file and the data folder.
    // It also shows that merely opening the dialog writes nothing.
    EXPECT_FALSE(std::filesystem::exists(hive));
    EXPECT_FALSE(std::filesystem::exists(Path("data")));
    CRegisterFileTypesDlg dialog(target());
    ASSERT_TRUE(dialog.Create(CRegisterFileTypesDlg::kTemplateId, nullptr));
    Click(dialog, IDOK);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::DateitypenRegistriert).GetString()});
    EXPECT_TRUE(std::filesystem::exists(hive));
    // The desktop entry lands in "applications" below the data folder given in the target.
    EXPECT_TRUE(std::filesystem::exists(Path("data/applications/revoraraduzo.desktop")));
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
}

TEST_F(ProjectDialogsTest, TheMenuCommandsReachTheDialogs) {
    auto engine = Engine();
    auto* frame = new CMainFrame(*engine);
    ASSERT_TRUE(frame->Erstellen(L"Revoraraduzo", CRect(0, 0, 500, 300)));
    ASSERT_EQ(engine->StartUp({Project("p")}), Start::Running);
    std::vector<std::string> shown;
    RevoraraduzoProjektDialoge dialogs;
    // Each callback notes its name instead of opening a dialog. Those with a result return false,
    // so no new project and no changed settings are reported back. They refer to the local vector
    // shown, which has to exist for as long as commands are sent.
    dialogs.neuesProjekt = [&](CString&) {
        shown.push_back("new project");
        return false;
    };
    dialogs.projektVerzeichnis = [&] { shown.push_back("project folder"); };
    dialogs.einstellungen = [&](CProjektOptionen&) {
        shown.push_back("settings");
        return false;
    };
    dialogs.dateitypen = [&] { shown.push_back("file types"); };
    engine->SetProjektDialoge(dialogs);
    int favourites = 0;
    // The favourites list is set on the favourites object and not through SetProjektDialoge, so it
    // gets its own counter.
    engine->Favoriten().SetDialoge([&](CProjektFavoriten&) { ++favourites; }, {});
    // The casts give the braced list a single element type. The frame receives the ids as menu
    // commands, and since SendMessage waits for the handler, the names are noted in exactly this
    // order.
    for (unsigned id : {unsigned(revoraraduzo::kNeuesProjekt), unsigned(revoraraduzo::kProjektVerzeichnis),
                        unsigned(revoraraduzo::kEinstellungen), unsigned(revoraraduzo::kDateitypen),
                        unsigned(revoraraduzo::kFavoriten)})
        frame->SendMessage(WM_COMMAND, id);
    EXPECT_EQ(shown, (std::vector<std::string>{"new project", "project folder", "settings", "file types"}));
    EXPECT_EQ(favourites, 1);
    // The frame was built on a reference to the engine, so it goes first and the engine shuts down
    // after it.
    frame->DestroyWindow();
    engine->ShutDown();
}

}  // namespace
