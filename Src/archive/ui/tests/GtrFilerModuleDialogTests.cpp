// The gluing module with its dialog: settings, the commands it answers, the control states and
// the picture of the dialog.
#include "CairnelTestSupport.h"

#include "archive/GtrExtraktor.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/GtrFilerModuleDialog.h"
#include "archive/ui/GtrFilerZuFussDialog.h"

#include "Bellcove/SeaBase.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/Module.h"
#include "module-framework/RawDataWires.h"

#include "FacettaTestSupport.h"
#include "dialog-toolkit/ui/FacettaLibrary.h"
#include "dialog-toolkit/ui/FacettaResources.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EditBrowse.h"
#include "platform/ui/Icons.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using GD = CGtrFilerModuleDialog;

// Gives each test a parent module with a dispatcher, stored settings for the gluing module and a
// target folder. A test creates the module below m_parent, which reads those settings, then drives
// it by commands, a wire or its dialog and looks at the files in "target".
class GlueModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The counter gives each test a folder of its own. Target files grow by appending, so
        // leftovers from another test would spoil the size checks.
        m_folder = cairnel_test::TempPath("glue-module-" + std::to_string(++s_count));
        fs::create_directories(m_folder / "target");
        CResourceSea* sea = CSeaBase::ApplicationSea();
        sea->LookupSetString(L"Kleber-Zielverzeichnis", CString((m_folder / "target").c_str()));
        sea->LookupSetString(L"Kleber-Basisname", L"G_");
        // Field 0 is the active flag and field 1 the sorting, here 3. The settings must be stored
        // before a test creates the module, which reads them then.
        for (auto [field, value] : {std::pair{0, 1}, {1, 3}, {2, 0}, {3, 0}, {4, 1}})
            sea->LookupSetInt(L"Kleber-Optionen", value, unsigned(field));
        sea->LookupSetInt(L"Kleber-MaxGroesse", 5000);
        sea->LookupSetInt(L"Kleber-ArchivePostProcessStep", 2);
        m_parent.Create(L"Kleber", nullptr);
        // The parent needs its dispatcher before a module is created below it, as the module
        // registers its commands there.
        m_parent.CommandDispatcher() = &m_dispatcher;
        // Records each box and returns its default answer, so that no test waits for a user. The
        // hook captures this fixture, so TearDown has to put the previous one back before the
        // fixture dies.
        m_boxesBefore = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            m_boxes.push_back(text);
            return platform::DefaultMessageBoxAnswer(type);
        });
    }
    void TearDown() override { platform::SetMessageBoxHook(m_boxesBefore); }

    // Writes an archive with the given number of alike measurements, one after the other in the
    // same file. The type ends up in the name of the target: base name G_ and type T7 give
    // G_T7.mzq. The file is closed when the function returns.
    fs::path Archive(char const* name, wchar_t const* type, int tests = 1) {
        const fs::path path = m_folder / name;
        CFile file(CString(path.c_str()).GetString(), CFile::modeCreate | CFile::modeWrite);
        for (int i = 0; i < tests; ++i) {
            cairnel_test::ArchiveTree tree;
            tree.main->MessungDatenSetzen(1707130800, type, L"", L"PS1", L"SN");
            cairnel_test::WriteTree(tree, file);
        }
        return path;
    }

    // googletest makes a new fixture object for each test, so the counter has to be static to go
    // on counting.
    static inline int s_count = 0;
    fs::path m_folder;
    CCommandDispatcher m_dispatcher;
    CModule m_parent;
    std::vector<CString> m_boxes;
    platform::MessageBoxHook m_boxesBefore;
};

TEST_F(GlueModuleTest, SettingsAndCommands) {
    GD module;
    module.Create(&m_parent);
    EXPECT_EQ(module.m_baseName, CString(L"G_"));
    EXPECT_EQ(module.Sortierung(), 3);
    EXPECT_TRUE(module.Aktiv());
    EXPECT_EQ(module.m_options[CGtrFiler::OptKeepOriginals], 1);
    EXPECT_EQ(module.m_maxSizeKb, 5000);
    EXPECT_EQ(module.RegisteredStep(), 2u);
    // The folder was stored without a trailing backslash, and the module adds it. The seven
    // characters are "target" and the backslash.
    EXPECT_EQ(module.m_targetDir.Right(7), CString(L"target\\"));
    EXPECT_EQ(m_dispatcher.NrClients(L"DiesesArchivKleben"), 1);
    EXPECT_EQ(m_dispatcher.NrClients(L"DiesesArchivPräsentieren"), 0);

    // The post-processing command glues the whole file.
    const fs::path source = Archive("a.mzq", L"T7");
    EXPECT_EQ(m_dispatcher.ProcessCommand(L"DiesesArchivKleben", 1, nullptr, CString(source.c_str()).GetString()), 1);
    // The target did not exist before, so gluing a single archive gives an exact copy of it.
    EXPECT_EQ(cairnel_test::ReadBytes(m_folder / "target" / "G_T7.mzq"), cairnel_test::ReadBytes(source));

    // One measurement and its undo.
    CGtrExtraktor reader;
    // The reader has to be opened, surveyed and given its first entry before the order is sent,
    // since the command works on the chunk it holds.
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(CString(source.c_str()), nullptr));
    ASSERT_EQ(reader.ArchivBesichtigen(), 1);
    ASSERT_TRUE(reader.ChunkExtrahieren(reader.ErsterEintrag()));
    // Gluing fills this protocol, and the undo command below gets the same object to know what to
    // take back. It must outlive both commands.
    CKleberProtokoll protocol;
    KleberAuftrag order{&reader, &protocol, CString(source.c_str())};
    EXPECT_EQ(m_dispatcher.ProcessCommand(L"DieseMessungKleben", 1, &order, nullptr), 1);
    reader.ArchivSchliessen();
    // The measurement has the same type as before and goes to the end of the same target, which
    // doubles its size. The undo brings the file back to one measurement.
    EXPECT_EQ(fs::file_size(m_folder / "target" / "G_T7.mzq"), 2 * fs::file_size(source));
    EXPECT_EQ(m_dispatcher.ProcessCommand(L"KlebevorgangRückgängig", 1, &protocol, nullptr), 1);
    EXPECT_EQ(fs::file_size(m_folder / "target" / "G_T7.mzq"), fs::file_size(source));
}

TEST_F(GlueModuleTest, AnInputWireDeliversArchivesAndShutdownWritesTheSettings) {
    auto* wire = new CModuleInputWire;
    wire->Create(L"Input", &m_parent);
    m_parent.AddModule(wire);
    GD module;
    module.Create(&m_parent);
    // Sent after the wire and the module both exist below the parent, so that both are there when
    // the mode changes.
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, nullptr);
    const fs::path source = Archive("w.mzq", L"T9");
    CModuleWireEnvelope envelope{};
    EXPECT_EQ(wire->ProcessData(&envelope, 1, CString(source.c_str()).GetString()), 1);
    EXPECT_TRUE(fs::exists(m_folder / "target" / "G_T9.mzq"));

    // Changed in the member only. The stored 5000 is replaced by the mode command with 3, not by
    // the assignment.
    module.m_maxSizeKb = 77;
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, nullptr);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Kleber-MaxGroesse", 0, 0), 77);
}

TEST_F(GlueModuleTest, DialogEnablesItsControlsAndClampsOnOk) {
    GD module;
    module.Create(&m_parent);
    module.OpenDialog();
    ASSERT_TRUE(module.IsWindow());
    EXPECT_EQ(facettatest::ControlText(module, 1071), CString(L"by day + type + test bench"));
    EXPECT_TRUE(facettatest::ControlEnabled(module, 1066));
    // Moving without gluing disables these four ways of sorting, while sorting by type, 1059,
    // stays available.
    EXPECT_TRUE(facettatest::ClickControl(module, GD::IdOnlyMove));
    EXPECT_EQ(module.m_options[CGtrFiler::OptOnlyMove], 1);
    for (int id : {1066, 1067, 1062, 1068})
        EXPECT_FALSE(facettatest::ControlEnabled(module, id)) << id;
    EXPECT_TRUE(facettatest::ControlEnabled(module, 1059));
    EXPECT_GT(facettatest::RenderPicture(module, "archive-gluing.png"), 2000u);
    EXPECT_TRUE(facettatest::ClickControl(module, 1070));
    EXPECT_EQ(module.Sortierung(), 7);
    // Switching the module off disables its other controls, but the sorting chosen before, 7, is
    // kept and stored by OK.
    EXPECT_TRUE(facettatest::ClickControl(module, GD::IdActive));
    EXPECT_FALSE(module.Aktiv());
    for (int id : {1113, 1057, 1070, 1061, 1134})
        EXPECT_FALSE(facettatest::ControlEnabled(module, id)) << id;

    // Above the limit, so OK cuts it down to kMaxSizeLimit, both in the member and in the store.
    // The cut brings up no message box of its own.
    module.SetDlgItemText(GD::IdMaxSize, L"3000000");
    // The step was 2 when the module registered. Changing it causes the one expected box, which
    // says that it takes effect after a restart.
    module.SetDlgItemText(GD::IdStep, L"3");
    module.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(module.m_maxSizeKb, CGtrFiler::kMaxSizeLimit);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_GE(m_boxes[0].Find(L"will take effect only after program restart"), 0);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_EQ(sea->LookupGetInt(L"Kleber-MaxGroesse", 0, 0), CGtrFiler::kMaxSizeLimit);
    EXPECT_EQ(sea->LookupGetInt(L"Kleber-ArchivePostProcessStep", 0, 0), 3);
    EXPECT_EQ(sea->LookupGetInt(L"Kleber-Optionen", 1, 0), 7);
    // The default is 1 here, so a 0 can only come from a stored entry.
    EXPECT_EQ(sea->LookupGetInt(L"Kleber-Optionen", 0, 1), 0);
}

TEST_F(GlueModuleTest, GermanCaptionsFolderBrowseAndStepSpin) {
    // Set before the dialog is opened, so that its controls are created with the German texts.
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    GD module;
    module.Create(&m_parent);
    module.OpenDialog();
    ASSERT_TRUE(module.IsWindow());
    CString title;
    module.GetWindowText(title);
    EXPECT_EQ(title, L"Archive Kleben");
    // The doubled ampersands are part of the window text. The control draws them as one, since a
    // single one would mark the next letter as a shortcut.
    for (auto [id, text] :
         std::initializer_list<std::pair<int, wchar_t const*>>{{1057, L"nach Wochen"},
                                                               {1058, L"nach Tagen"},
                                                               {1066, L"Wochentage"},
                                                               {1059, L"nach Typen"},
                                                               {1060, L"Typen && Wochen"},
                                                               {1067, L"alles in Zieldatei"},
                                                               {1069, L"Tage && Typen"},
                                                               {1070, L"Tage && Pr\u00fcfst\u00e4nde"},
                                                               {1071, L"Tage && Typen && Pr\u00fcfst\u00e4nde"},
                                                               {GD::IdManual, L"zu Fu\u00df..."},
                                                               {GD::IdActive, L"Kleber ist aktiv"},
                                                               {GD::IdOnlyMove, L"Nur verschieben, nicht kleben"}})
        EXPECT_EQ(facettatest::ControlText(module, id), CString(text)) << id;
    // The target folder's edit browses for folders.
    auto* folder =
        dynamic_cast<CMFCEditBrowseCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(module.m_hWnd, GD::IdTargetDir)));
    // A permanent entry exists only for windows with a C++ object attached. A plain edit without
    // its browse class would give null here.
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetMode(), CMFCEditBrowseCtrl::BrowseMode_Folder);
    // The step's spin runs from 1 to 5 and writes into the step's edit.
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(module.m_hWnd, GD::IdStepSpin)));
    ASSERT_NE(spin, nullptr);
    int lower = 0, upper = 0;
    spin->GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 5);
    // The buddy is the edit the spin writes to, so setting position 4 must show up as the text of
    // the step.
    ASSERT_NE(spin->GetBuddy(), nullptr);
    EXPECT_EQ(spin->GetBuddy()->GetDlgCtrlID(), int(GD::IdStep));
    spin->SetPos(4);
    EXPECT_EQ(facettatest::ControlText(module, GD::IdStep), CString(L"4"));
    EXPECT_GT(facettatest::RenderPicture(module, "archive-gluing-german.png"), 2000u);
    module.CloseWindow();
    platform::SetResourceLanguage(0);
}

// The dialog's window carries the library's gluing icon, big and small, not the dialogs' default.
TEST_F(GlueModuleTest, TheDialogWindowShowsTheGluingIcon) {
    // Icons are compared by what they paint, as two handles can differ and still show the same
    // picture. A null icon paints nothing and gives the blank picture.
    auto const pixels = [](HICON icon) {
        return facettatest::PaintedPixels(
            32, 32, [icon](CDC& dc) { ::DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL); });
    };
    std::vector<unsigned char> const gluing = pixels(::LoadIconW(CairnelUiDLL.hModule, MAKEINTRESOURCEW(GD::kIconId)));
    ASSERT_NE(gluing, pixels(nullptr)) << "the library has the icon";
    // If the gluing icon looked like the default dialog icon, the comparisons at the end would
    // prove nothing.
    ASSERT_NE(gluing, pixels(::LoadIconW(FacettaInstance(), MAKEINTRESOURCEW(IDI_FACETTA_DIALOG))));
    GD module;
    module.Create(&m_parent);
    module.OpenDialog();
    ASSERT_TRUE(module.IsWindow());
    ASSERT_NE(module.GetIcon(TRUE), nullptr);
    ASSERT_NE(module.GetIcon(FALSE), nullptr);
    // TRUE asks for the big icon and FALSE for the small one. Both are painted at 32 by 32, so
    // they can be compared with the same pixels.
    EXPECT_EQ(pixels(module.GetIcon(TRUE)), gluing);
    EXPECT_EQ(pixels(module.GetIcon(FALSE)), gluing);
    module.CloseWindow();
}

TEST_F(GlueModuleTest, ManualGluingTakesEveryArchiveOfAFolder) {
    fs::create_directories(m_folder / "manual");
    // Six measurements in one archive bring up the progress indicator.
    for (auto [name, type, tests] : {std::tuple{"a.mzq", L"T7", 1}, {"b.mzq", L"T8", 6}, {"c.mzq", L"T7", 1}})
        fs::rename(Archive(name, type, tests), m_folder / "manual" / name);
    GD module;
    module.Create(&m_parent);
    module.OpenDialog();
    ASSERT_TRUE(module.IsWindow());
    bool seen = false;
    // Runs from a timer while the manual dialog is open. The active window is recognised by its
    // caption, and as long as another one is active the step schedules itself again.
    std::function<void()> step = [&] {
        CWnd* manual = CWnd::FromHandle(GetActiveWindow());
        CString caption;
        if (manual != nullptr)
            manual->GetWindowText(caption);
        // On a busy machine the timer may come before the dialog is up: try again.
        if (caption != CString(L"Manual Archive Concatenation")) {
            QTimer::singleShot(20, step);
            return;
        }
        seen = true;
        EXPECT_TRUE(facettatest::ControlEnabled(*manual, CGtrFilerZuFussDialog::IdChooseFile));
        EXPECT_GT(facettatest::RenderPicture(*manual, "archive-gluing-manual.png"), 1000u);
        manual->SetDlgItemText(CGtrFilerZuFussDialog::IdFolder, CString((m_folder / "manual").c_str()));
        // OK glues the archives of the folder and ends the dialog, which lets the click below
        // return.
        manual->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    // Must come before the click, which returns only when the manual dialog has closed. The locals
    // captured by reference live until then.
    QTimer::singleShot(100, step);
    EXPECT_TRUE(facettatest::ClickControl(module, GD::IdManual));
    EXPECT_TRUE(seen);
    // Sorted by type.
    EXPECT_EQ(fs::file_size(m_folder / "target" / "G_T7.mzq"), 2 * fs::file_size(m_folder / "manual" / "a.mzq"));
    // a and c share type T7 and end up in one target of twice the size of a. The six measurements
    // of b stay together in the T8 target. The sources are still there to be measured, as the
    // settings keep the originals.
    EXPECT_EQ(fs::file_size(m_folder / "target" / "G_T8.mzq"), fs::file_size(m_folder / "manual" / "b.mzq"));
    module.CloseWindow();
}

}  // namespace
