// The mirror's settings dialog, the multi-mirror window and the file reader window on Qt's
// offscreen platform.
#include "basic-modules/FileReaderMDlg.h"
#include "basic-modules/MirrorModule.h"
#include "basic-modules/MultiMirrorModule.h"
#include "basic-modules/ui/FileReaderDlg.h"
#include "basic-modules/ui/MirrorModuleDlg.h"
#include "basic-modules/ui/MultiMirrorDlg.h"

#include "module-framework/CommandDispatcher.h"

#include "dialog-toolkit/ui/SmallControls.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using facettatest::ClickControl;
using facettatest::ControlEnabled;
using facettatest::ControlText;
using MD = CMirrorModuleDlg;

class MirrorWindows : public ::testing::Test {
public:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }

protected:
    MirrorWindows() {
        // No error-code table of an earlier test.
        CQtParamInstance().PurgeTables();
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            m_boxes.push_back(text.GetString());
            return IDOK;
        });
    }
    ~MirrorWindows() override {
        platform::SetMessageBoxHook(m_previousBox);
        CQtParamInstance().PurgeTables();
    }

    MD& Open(CMirrorModule& module) {
        module.OnPopupDialog();
        auto* dialog = dynamic_cast<MD*>(module.Dialog());
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsOpen());
        return *dialog;
    }
    static bool Checked(CWnd& dialog, int id) {
        return static_cast<CButton*>(dialog.GetDlgItem(id))->GetCheck() == BST_CHECKED;
    }
    static void Spin(CWnd& dialog, int delta) {
        NMUPDOWN change{};
        change.hdr.hwndFrom = dialog.GetDlgItem(MD::IdStepSpin)->m_hWnd;
        change.hdr.idFrom = UINT_PTR(MD::IdStepSpin);
        change.hdr.code = UDN_DELTAPOS;
        change.iDelta = delta;
        dialog.SendMessage(WM_NOTIFY, WPARAM(MD::IdStepSpin), reinterpret_cast<LPARAM>(&change));
    }
    void Picture(CWnd& window, const char* name) { EXPECT_GT(facettatest::RenderPicture(window, name), 1000u) << name; }

    seatest::ScopedSeas m_seas;
    seatest::TempFolder m_folder{"mirrorui"};
    std::vector<std::wstring> m_boxes;
    platform::MessageBoxHook m_previousBox;
};

TEST_F(MirrorWindows, FolderGetsItsSeparatorAndItsFilesListed) {
    fs::create_directories(m_folder / "data");
    for (char const* name : {"b.dat", "a.dat", "c.txt"})
        std::ofstream(m_folder / "data" / name) << "x";
    CMirrorModule module;
    stemwood::MirrorSettings settings;
    settings.mask = L"*.dat";
    module.SetSettings(settings);
    MD& dialog = Open(module);
    CString const typed = m_folder.WidePath() + L"/data";
    dialog.SetDlgItemText(MD::IdSource, typed);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(MD::IdSource, EN_KILLFOCUS),
                       reinterpret_cast<LPARAM>(dialog.GetDlgItem(MD::IdSource)->m_hWnd));
    EXPECT_EQ(ControlText(dialog, MD::IdSource), typed + L"/");
    CListBox& files = dialog.SourceFiles();
    ASSERT_EQ(files.GetCount(), 2);
    CString first;
    CString second;
    files.GetText(0, first);
    files.GetText(1, second);
    EXPECT_EQ(first, CString(L"a.dat"));
    EXPECT_EQ(second, CString(L"b.dat"));
    Picture(dialog, "stemwood-mirror-settings.png");
}

TEST_F(MirrorWindows, BothFileListsAreTipListsThatKeepTheirNamesSorted) {
    fs::create_directories(m_folder / "in");
    fs::create_directories(m_folder / "out");
    for (auto const& folder : {m_folder / "in", m_folder / "out"})
        for (char const* name : {"b.dat", "a.dat"})
            std::ofstream(folder / name) << "x";
    CMirrorModule module;
    stemwood::MirrorSettings settings;
    settings.source = m_folder.WidePath() + L"/in/";
    settings.destination = m_folder.WidePath() + L"/out/";
    module.SetSettings(settings);
    MD& dialog = Open(module);
    for (int id : {MD::IdSourceFiles, MD::IdDestinationFiles}) {
        auto* list = dynamic_cast<CListBoxX*>(CWnd::FromHandlePermanent(dialog.GetDlgItem(id)->m_hWnd));
        ASSERT_NE(list, nullptr) << id;
        ASSERT_EQ(list->GetCount(), 2) << id;
        CString first;
        list->GetText(0, first);
        EXPECT_EQ(first, CString(L"a.dat")) << id;
    }
}

TEST_F(MirrorWindows, EveryTextShowsWholeInGermanAndInEnglish) {
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        CMirrorModule module;
        MD& dialog = Open(module);
        EXPECT_EQ(platform::ui::CutTexts(dialog), std::vector<std::wstring>{}) << language;
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        platform::SetResourceLanguage(0);
    }
}

TEST_F(MirrorWindows, MoveGreysTheCopyOnlyOptions) {
    CMirrorModule module;
    stemwood::MirrorSettings settings;
    settings.newerOnly = 1;
    settings.deleteObsolete = 1;
    module.SetSettings(settings);
    MD& dialog = Open(module);
    EXPECT_TRUE(ControlEnabled(dialog, MD::IdNewerOnly));
    EXPECT_TRUE(Checked(dialog, MD::IdNewerOnly));
    ASSERT_TRUE(ClickControl(dialog, MD::IdMove));
    for (int id : {MD::IdNewerOnly, MD::IdDeleteObsolete}) {
        EXPECT_FALSE(ControlEnabled(dialog, id)) << id;
        EXPECT_FALSE(Checked(dialog, id)) << id;
    }
    ASSERT_TRUE(ClickControl(dialog, MD::IdCopy));
    for (int id : {MD::IdNewerOnly, MD::IdDeleteObsolete}) {
        EXPECT_TRUE(ControlEnabled(dialog, id)) << id;
        EXPECT_FALSE(Checked(dialog, id)) << "still cleared";
    }
}

TEST_F(MirrorWindows, ApplyAndPerformNowHandTheDialogToTheModule) {
    struct Notified : CMirrorModule {
        void OnDialogNotify(CDialog* dialog, int what) override {
            calls.emplace_back(dialog, what);
            CMirrorModule::OnDialogNotify(dialog, what);
        }
        std::vector<std::pair<CDialog*, int>> calls;
    } module;
    MD& dialog = Open(module);
    ASSERT_TRUE(ClickControl(dialog, MD::IdApply));
    ASSERT_TRUE(ClickControl(dialog, MD::IdPerformNow));
    using Calls = std::vector<std::pair<CDialog*, int>>;
    EXPECT_EQ(module.calls, (Calls{{&dialog, 0}, {&dialog, 0}, {&dialog, 1}}));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST_F(MirrorWindows, StepSpinShowsTheCommandNames) {
    CSeaBase::ApplicationSea()->LookupSetString(L"M-Command", L"MyCommand", 0);
    CCommandDispatcher dispatcher;
    CMirrorModule module;
    module.ConnectCommandDispatcher(&dispatcher);
    module.Create(L"M", nullptr);
    MD& dialog = Open(module);
    EXPECT_EQ(ControlText(dialog, MD::IdCommandName), CString(L"MyCommand"));
    Spin(dialog, 1);
    EXPECT_EQ(ControlText(dialog, MD::IdCommandName), CString(L"DiesesArchivPr\u00E4sentieren"));
    Spin(dialog, 1);
    EXPECT_EQ(ControlText(dialog, MD::IdCommandName), CString(L"DiesesArchivKleben"));
    EXPECT_EQ(ControlText(dialog, MD::IdCommandStep), CString(L"2"));
    Spin(dialog, 4);
    EXPECT_EQ(ControlText(dialog, MD::IdCommandStep), CString(L"2")) << "beyond 5";
    ASSERT_TRUE(ClickControl(dialog, MD::IdApply));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Changes of 'Dispatcher command' will take effect\nonly after program restart!");
    EXPECT_EQ(module.Settings().commandName, CString(L"DiesesArchivKleben"));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"M-Command", 0, L""), CString(L"DiesesArchivKleben"));
    Spin(dialog, -1);
    Spin(dialog, -1);
    EXPECT_EQ(ControlText(dialog, MD::IdCommandName), CString(L"MyCommand")) << "the name shown at opening";
    ASSERT_TRUE(ClickControl(dialog, MD::IdApply));
    EXPECT_EQ(m_boxes.size(), 1u) << "back at the opening step";
    dispatcher.ProcessCommand(L"SetSpecialMode", 3, nullptr, nullptr);
}

TEST_F(MirrorWindows, InnerMirrorHasNoSizeControlsAndUnknownCodesAreListed) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Multi-MaxTargetDirSize", 100, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Multi-MaxTargetDirSize", 1, 1);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Multi-MaxTargetDirSize", 4711, 2);
    CCommandDispatcher dispatcher;
    CMultiMirrorModule multi;
    multi.ConnectCommandDispatcher(&dispatcher);
    multi.Create(L"Multi", nullptr);
    multi.AddFolder(true, m_folder.WidePath() + L"/s");
    multi.AddFolder(false, m_folder.WidePath() + L"/d");
    multi.OpenMirrorSettings(L"", L"");
    auto* dialog = dynamic_cast<MD*>(multi.InnerMirror()->Dialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsOpen());
    for (int id : {MD::IdMaxSize, MD::IdReportSizeError, MD::IdErrorCode, MD::IdDeleteOldest})
        EXPECT_FALSE(ControlEnabled(*dialog, id)) << id;
    EXPECT_EQ(ControlText(*dialog, MD::IdSource), m_folder.WidePath() + L"/s/");
    CComboBoxX& codes = dialog->ErrorCodes();
    ASSERT_EQ(codes.GetCount(), 2);
    CString entry;
    codes.GetLBText(1, entry);
    EXPECT_EQ(entry, CString(L"4711: (?)"));
    EXPECT_EQ(facettatest::SelectedComboText(*dialog, MD::IdErrorCode), CString(L"4711: (?)"));

    // The multi-mirror's own window.
    multi.OnPopupDialog();
    auto* window = dynamic_cast<CMultiMirrorDlg*>(multi.Window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SourceList().GetItemCount(), 1);
    EXPECT_TRUE(ControlEnabled(*window, CMultiMirrorDlg::IdPerformNow));
    window->SourceList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(ClickControl(*window, CMultiMirrorDlg::IdRemoveSource));
    EXPECT_TRUE(multi.Sources().empty());
    EXPECT_FALSE(ControlEnabled(*window, CMultiMirrorDlg::IdPerformNow));
    window->ChooseForTests(m_folder.WidePath() + L"/d");
    ASSERT_TRUE(ClickControl(*window, CMultiMirrorDlg::IdAddSource));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Error: Source and destination directories are the same.");
    EXPECT_TRUE(multi.Sources().empty());
    Picture(*window, "stemwood-multi-mirror.png");
    dispatcher.ProcessCommand(L"SetSpecialMode", 3, nullptr, nullptr);
}

TEST_F(MirrorWindows, FileReaderWindowAppliesAndSends) {
    CFileReaderMDlg reader;
    reader.SetName(L"Reader");
    reader.OnPopupDialog();
    auto* window = dynamic_cast<CFileReaderDlg*>(reader.Window());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_TRUE(ControlEnabled(*window, CFileReaderDlg::IdSend));
    window->SetDlgItemText(CFileReaderDlg::IdFile, L"/x/recorded.bin");
    window->SetDlgItemText(CFileReaderDlg::IdBlockLength, L"512");
    EXPECT_EQ(reader.BlockLength(), 0) << "typed, not applied";
    ASSERT_TRUE(ClickControl(*window, CFileReaderDlg::IdApply));
    EXPECT_EQ(reader.BlockLength(), 512);
    EXPECT_EQ(reader.File(), CString(L"/x/recorded.bin"));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Reader-Block", 0, 0), 512);
    ASSERT_TRUE(ClickControl(*window, CFileReaderDlg::IdSend));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Error: No Wire");
    Picture(*window, "stemwood-file-reader.png");
}

}  // namespace
