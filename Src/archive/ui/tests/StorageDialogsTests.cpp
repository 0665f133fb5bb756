// The storage module's windows on the offscreen platform: the settings dialog (the time stamp
// comes back, "Write files" and verbose act at once, an unknown error code is kept), the
// archiving-options dialog whose controls change what the module archives, the module's
// context-menu entries and its archive-structure view; pictures of both dialogs.
#include "CairnelUiTestSupport.h"
#include "StorageTestSupport.h"

#include "archive/ArchivInhaltOptionen.h"
#include "archive/GtrExtraktor.h"
#include "archive/StorageDialogs.h"
#include "archive/ui/ArchivInhaltDialog.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/StorageDialog3.h"
#include "archive/ui/StorageDialogsUi.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ui/ModuleTree.h"
#include "module-framework/TestRunState.h"

#include "dialog-toolkit/ui/XListCtrlEditors.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace cairnel_test;

namespace {

using S = CStorageDialog3;
using A = CArchivInhaltDialog;

class StorageDialogsTest : public StorageLearnTest {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        StorageLearnTest::SetUp();
        RegisterLearnStores();
    }
    S& Settings() {
        S* dialog = cairnelui::StorageSettingsWindowOf(*m_storage);
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog != nullptr && dialog->IsWindow());
        return *dialog;
    }
    A& Options() {
        A* dialog = cairnelui::StorageOptionsWindowOf(*m_storage);
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog != nullptr && dialog->IsWindow());
        return *dialog;
    }
    bool Checked(CWnd& window, int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }
    // Types into a list cell through its in-place editor and ends the edit with Return.
    void EditCell(CXListCtrl& list, int row, int column, wchar_t const* text) {
        EXPECT_TRUE(facettatest::EditListCell(list, row, column, text, VK_RETURN)) << row << "/" << column;
    }
    void ClickCell(CXListCtrl& list, int row, int column) {
        CRect rect;
        list.GetSubItemRect(row, column, LVIR_BOUNDS, rect);
        platform::ui::SendClick(list.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        platform::ui::PumpPending();
    }
};

TEST_F(StorageDialogsTest, TheSettingsDialogBringsTheTimeStampBack) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Storage-NamensAufbau", 1 | 2 | 8);
    CResourceList results(CSeaBase::MessagesSea(), L"LongResultNames");
    results.AddLineTail()->SetString(L"Passed", 0);
    McSetGlobalResult(0);
    Build();
    SingleValue(SingleKey(3), 1.0f);
    Run(L"4711", L"T7");
    m_storage->OnPopupDialog();
    S& dialog = Settings();
    // The parts of the name just built.
    EXPECT_EQ(facettatest::ControlText(dialog, 1062), CString(L"Archive"));
    EXPECT_EQ(facettatest::ControlText(dialog, 1106), CString(L"P7"));
    EXPECT_EQ(facettatest::ControlText(dialog, 1108), CString(L"GBX"));
    EXPECT_EQ(facettatest::ControlText(dialog, 1102), CString(L"T7"));
    EXPECT_EQ(facettatest::ControlText(dialog, 1098), CString(L"4711"));
    EXPECT_EQ(facettatest::ControlText(dialog, 1033), McGetInsertCandidateTime());
    EXPECT_EQ(facettatest::ControlText(dialog, 1210), CString(L"Passed"));
    EXPECT_TRUE(Checked(dialog, 1093));
    EXPECT_FALSE(Checked(dialog, 1094));
    EXPECT_FALSE(facettatest::ControlEnabled(dialog, 1104));
    EXPECT_NE(dialog.ToolTip().GetToolCount(), 0);
    EXPECT_GT(facettatest::RenderPicture(dialog, "storage-settings.png"), 3000u);

    // Serial number off, time stamp off: Apply checks the time stamp again.
    ASSERT_TRUE(facettatest::ClickControl(dialog, 1093));
    EXPECT_FALSE(Checked(dialog, 1093));
    ASSERT_TRUE(facettatest::ClickControl(dialog, S::IdApply));
    EXPECT_TRUE(Checked(dialog, 1094));
    EXPECT_EQ(m_storage->NamensAufbau(), 1u | 4u | 8u);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Storage-NamensAufbau", 0, 0), 13);
    // A size that is no number: OK is refused with the prompt, the dialog stays open with it.
    {
        int prompts = 0;
        const platform::MessageBoxHook previous =
            platform::SetMessageBoxHook([&prompts](CString const&, CString const&, UINT) {
                ++prompts;
                return IDOK;
            });
        dialog.SetDlgItemText(S::IdMaxSize, L"many");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        platform::SetMessageBoxHook(previous);
        EXPECT_EQ(prompts, 1);
        ASSERT_TRUE(dialog.IsWindow());
        EXPECT_EQ(facettatest::ControlText(dialog, S::IdMaxSize), CString(L"many"));
        dialog.SetDlgItemText(S::IdMaxSize, L"0");
    }
    // OK applies and closes.
    dialog.SetDlgItemText(1062, L"Box");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_EQ(m_storage->BaseName(), CString(L"Box"));
    // Cancel takes nothing over.
    m_storage->OnPopupDialog();
    Settings().SetDlgItemText(1062, L"Lost");
    Settings().SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(m_storage->BaseName(), CString(L"Box"));
}

TEST_F(StorageDialogsTest, WriteFilesAndVerboseActAtOnce) {
    Build();
    // An error code the database does not know.
    m_storage->MaxDirSize(50, true, 77, false);
    m_storage->OnPopupDialog();
    S& dialog = Settings();
    EXPECT_EQ(facettatest::SelectedComboText(dialog, S::IdErrorCode), CString(L"77: (?)"));
    EXPECT_EQ(facettatest::ControlText(dialog, S::IdMaxSize), CString(L"50"));

    ASSERT_TRUE(facettatest::ClickControl(dialog, S::IdActive));
    EXPECT_FALSE(m_storage->Verbose());
    ASSERT_TRUE(facettatest::ClickControl(dialog, S::IdVerbose));
    EXPECT_TRUE(m_storage->Verbose());
    EXPECT_FALSE(m_storage->Aktiv());
    EXPECT_FALSE(CSeaBase::ApplicationSea()->LookupGetBool(L"Storage-Aktiv", 0, true));
    for (UINT id : {1011, 1118, 1198, 1199, 1200, 1010, 1062, 1101, 1093, 1094, 1105, 1211})
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, int(id))) << id;
    EXPECT_TRUE(facettatest::ControlEnabled(dialog, 1107)) << "base type keeps its state";
    EXPECT_GT(facettatest::RenderPicture(dialog, "storage-settings-off.png"), 3000u);
    ASSERT_TRUE(facettatest::ClickControl(dialog, S::IdActive));
    EXPECT_TRUE(m_storage->Aktiv());
    EXPECT_TRUE(facettatest::ControlEnabled(dialog, 1011));
    // The base name edit follows its check box.
    ASSERT_TRUE(facettatest::ClickControl(dialog, 1010));
    EXPECT_FALSE(facettatest::ControlEnabled(dialog, 1062));
    ASSERT_TRUE(facettatest::ClickControl(dialog, 1010));
    EXPECT_TRUE(facettatest::ControlEnabled(dialog, 1062));

    // The unknown code stays the module's when applied.
    ASSERT_TRUE(facettatest::ClickControl(dialog, S::IdApply));
    EXPECT_EQ(m_storage->MaxDirSizeErrorCode(), 77);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Storage-MaxDirSize", 2, 0), 77);
    // "Options..." opens the archiving options.
    ASSERT_TRUE(facettatest::ClickControl(dialog, S::IdOptions));
    EXPECT_TRUE(Options().IsWindow());
    Options().DestroyWindow();
    dialog.DestroyWindow();
}

TEST_F(StorageDialogsTest, NumbersAreReadTheCWayAfterTheExportDialog) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "no German locale";
    cairnel::StorageDialogs* dialogs = cairnel::GetStorageDialogs();
    ASSERT_NE(dialogs, nullptr);
    // Nothing proposed: the offscreen dialog stays open, as a cancelled one.
    CString path;
    EXPECT_FALSE(dialogs->AskExportFile(path));
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(StorageDialogsTest, TheOptionsDialogChangesWhatTheModuleArchives) {
    Build();
    McSetSpeicherstrategie(1);
    // Not ordered for storage (mask 2): archived only with store-all.
    Spectrum(SpectrumKey(5), {1, 2, 3}, false, 2);
    SingleValue(SingleKey(3), 1.0f);
    McSetSerial(L"1");
    McSetType(L"T");
    Command(mcInsertCandidate, 0, L"T");
    m_storage->ProcessContextMenu(2);
    A& dialog = Options();
    EXPECT_FALSE(facettatest::ControlEnabled(dialog, A::IdExport)) << "a test runs";
    CXListCtrl& list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"S"));
    EXPECT_EQ(list.GetItemText(1, 1), CString(L"10"));
    EXPECT_EQ(list.GetItemText(1, 2), CString(L"1"));
    EXPECT_EQ(facettatest::ControlText(dialog, A::IdStrategy), CString(L"0x1 "));
    for (int id : {A::IdDepth, A::IdSpectrogramHistory, A::IdByCounter})
        EXPECT_FALSE(facettatest::ControlEnabled(dialog, id)) << id;

    // Enable S with three cycles; a refused number keeps the old one.
    ClickCell(list, 1, 0);
    EXPECT_TRUE(m_storage->ArchivInhalt().EntryAt(1).enabled);
    EditCell(list, 1, 1, L"0");
    EXPECT_EQ(list.GetItemText(1, 1), CString(L"10"));
    EditCell(list, 1, 1, L"3");
    EXPECT_EQ(m_storage->ArchivInhalt().EntryAt(1).cycles, 3);
    EXPECT_EQ(list.GetItemText(1, 1), CString(L"3"));

    ASSERT_TRUE(facettatest::ClickControl(dialog, A::IdHistory));
    EXPECT_EQ(m_storage->ArchivOptionen().history, 1) << "taken over at once";
    EXPECT_TRUE(facettatest::ControlEnabled(dialog, A::IdDepth));
    ASSERT_TRUE(facettatest::ClickControl(dialog, A::IdHistory));
    EXPECT_FALSE(facettatest::ControlEnabled(dialog, A::IdDepth));
    ASSERT_TRUE(facettatest::ClickControl(dialog, A::IdStoreAll));
    dialog.SetDlgItemText(A::IdStrategy, L"0x3");
    dialog.SetDlgItemText(A::IdExtension, L"-Avg");
    EXPECT_GT(facettatest::RenderPicture(dialog, "storage-archiving-options.png"), 3000u);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_EQ(McGetSpeicherstrategie(), 3u);
    EXPECT_EQ(m_storage->ArchivOptionen().storeAll, 1);

    // The archive holds the unordered spectrum, and the extra learn archive is written.
    Command(mcEndOfTest);
    Command(mcRemoveCandidate);
    const auto keys = ArchivedKeys(Path("Archive 1.mzq"));
    ASSERT_EQ(keys.size(), 1u);
    ASSERT_EQ(keys[0].size(), 1u);
    EXPECT_EQ(keys[0][0].substr(0, 10), "mcc|Drive|");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Archive -Avg S.mzq"));

    // Between tests the export is free and the countdown shows the cycles.
    m_storage->ProcessContextMenu(2);
    EXPECT_TRUE(facettatest::ControlEnabled(Options(), A::IdExport));
    EXPECT_EQ(Options().List().GetItemText(1, 2), CString(L"3"));
    EXPECT_EQ(facettatest::ControlText(Options(), A::IdExtension), CString(L"-Avg"));
    // Cancel takes nothing over.
    ASSERT_TRUE(facettatest::ClickControl(Options(), A::IdStoreAll));
    Options().SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(m_storage->ArchivOptionen().storeAll, 1);
}

TEST_F(StorageDialogsTest, ContextMenuEntriesAndTheStructureView) {
    Build();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The framework's first entry gives the base of the module's ids.
    menu.AppendMenu(MF_STRING, 5000, L"Module Info");
    m_storage->Verbose(true);
    EXPECT_EQ(m_storage->BuildContextMenu(&menu), 3);
    ASSERT_EQ(menu.GetMenuItemCount(), 5);
    const wchar_t* texts[] = {L"Archive Structure", L"Module Info", L"Archive contents", L"Enter test comment...",
                              L"Verbose"};
    const UINT ids[] = {5001, 5000, 5002, 5003, 5004};
    for (int i = 0; i < 5; ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        EXPECT_EQ(text, CString(texts[i])) << i;
        EXPECT_EQ(menu.GetMenuItemID(i), ids[i]) << i;
    }
    EXPECT_NE(menu.GetMenuState(5004, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(menu.GetMenuState(5002, MF_BYCOMMAND) & MF_CHECKED, 0u);
    menu.DestroyMenu();

    // The module's command opens and closes the structure view; its state is checked.
    cairnel_test::MainWindowForTests main;
    main.Open();
    m_storage->OnUserIfCommand(0);
    platform::ui::PumpPending();
    CModuleTree* view = cairnelui::ChunkTreeWindowOf(*m_storage->Extraktor()->StoreModuleTree());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ViewIsOpen());
    CCmdUI ui;
    m_storage->OnUpdateUserIfCommand(0, &ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    m_storage->OnUserIfCommand(0);
    platform::ui::PumpPending();
    EXPECT_FALSE(view->ViewIsOpen());
    m_storage->OnUpdateUserIfCommand(1, &ui);
    EXPECT_EQ(ui.m_nCheck, 0);
    // Entry 1, "Archive Structure", opens it too.
    m_storage->ProcessContextMenu(1);
    platform::ui::PumpPending();
    EXPECT_TRUE(view->ViewIsOpen());
    view->CloseView();
    main.Close();
    platform::ui::PumpPending();
}

}  // namespace
