// The report generator with the real archive presentation: a report project (a base file with two
// layout pages and a report that opens both) reports the archive Cairnel's storage module writes,
// and prints one PDF page per open report page, read back with pdfinfo and pdftoppm; the settings
// dialog offscreen, with the project's report macros listed by the presentation.

#include "display-modules/report/JorvelReportGenerator.h"
#include "display-modules/ui/ReportGeneratorDialog.h"

#include "StorageTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace cairnel_test;

namespace {

namespace fs = std::filesystem;

// The left edge of the red pixels of each page picture, as a fraction of the width.
char const kRedLeft[] = R"(
import glob, os, sys
sys.path.insert(0, os.path.join(os.environ['SONVARA_TESTDATA'], '..', '..', 'platform', 'ui', 'tests'))
import png_pixels
for name in sorted(glob.glob(sys.argv[1] + '*.png')):
    width, height, channels, rows = png_pixels.read_png(name)
    xs = [x for y in range(height) for x in range(width)
          if rows[y][x * channels] > 200 and rows[y][x * channels + 1] < 80 and rows[y][x * channels + 2] < 80]
    print('%.3f' % (min(xs) / width) if xs else 'none')
)";

class ReportEndToEnd : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        facettatest::StartWindowsAndSeas();
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        McSetInsertCandidateTime(CTime(2024, 3, 7, 14, 5, 9));
        McSetBaseType(L"GBX");
        McOverridePlatformName(L"P7", true);
        m_boxHook = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            m_boxes.push_back(text.GetString());
            return platform::DefaultMessageBoxAnswer(type);
        });
        ASSERT_TRUE(m_main.Open());
        // The project: two layout pages with a red frame each, at 1 and 9 cm, and the report "Bericht"
        // that brings both to the front.
        m_project = m_projectFolder.Path() / "Report base.sea";
        std::vector<std::string> base = {"ArchivPresent-LayoutListe: {"};
        for (int i = 0; i < 2; ++i) {
            std::string const name = "L" + std::to_string(i);
            seatest::WriteBytes(
                CString((m_projectFolder.Path() / (name + ".sea")).c_str()),
                seatest::SeaText({"PageFormat: 29.7 21.0 0 0 100", "Page.Modules: {", "\tCGFrame F F 12", "}",
                                  "F_CGRectangle: " + std::to_string(1 + 8 * i) + " 1 2 2 0",
                                  "F_CGRectangle_RGB: 255 0 0", "F_CGRectangle_Transparent: 0",
                                  "LayoutName: Seite" + std::to_string(i)}));
            base.push_back("\t" + name + ".sea");
        }
        base.push_back("}");
        seatest::WriteBytes(CString(m_project.c_str()), seatest::SeaText(base));
        seatest::WriteBytes(
            CString((m_projectFolder.Path() / "Rapports.sea").c_str()),
            seatest::SeaText({"Rapports: {", "\tBericht Bericht", "}", "Bericht: {", "\tLayouts:OnVordergrund Seite0",
                              "\tLayouts:OnVordergrund Seite1", "}", "Bericht-Optionen: 0 0"}));
        SingleValue(SingleKey(3), 1.0f);
    }
    void TearDown() override {
        platform::ui::SetDefaultPrinterOutput(CString());
        StorageTest::TearDown();
        platform::ui::PumpPending();
        m_main.Close();
        platform::SetMessageBoxHook(m_boxHook);
        SetThreadUILanguage(0x0400);
    }
    void Settings(int autoPrint, int leaveOpen) {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        int const values[] = {1, autoPrint, leaveOpen, 0, 1};
        for (unsigned i = 0; i < 5; ++i)
            sea->LookupSetInt(L"Reports-ModulAktiv", values[i], i);
        sea->LookupSetString(L"Reports-ReportTemplate", CString(m_project.c_str()), 0);
        sea->LookupSetString(L"Reports-ReportTemplate", L"Bericht", 1);
    }
    CJorvelReportGenerator* BuildWithGenerator() {
        Build();
        auto* generator = new CJorvelReportGenerator;
        generator->SetUserIfName(L"Reports");
        generator->Create(L"Reports", m_root.get());
        m_root->AddModule(generator);
        generator->OnSpecialCreate();
        return generator;
    }
    std::string Pdfinfo(fs::path const& pdf, char const* field) {
        return platform::testing::CommandOutput("pdfinfo '" + pdf.string() + "' | grep '^" + field + ":'");
    }

    seatest::TempFolder m_projectFolder;
    fs::path m_project;
    facettatest::MainFrame m_main;
    std::vector<std::wstring> m_boxes;

private:
    platform::MessageBoxHook m_boxHook;
};

TEST_F(ReportEndToEnd, ArchiveOfTheStorageModuleIsReportedAndPrintedOnePagePerOpenReportPage) {
    Settings(1, 1);
    CJorvelReportGenerator* generator = BuildWithGenerator();
    ASSERT_TRUE(generator->ProjectLoaded()) << "the boxes: " << m_boxes.size();
    fs::path const pdf = m_projectFolder.Path() / "job.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    Run(L"4711");
    Command(mcPostRemoveCandidate);
    platform::ui::PumpPending();
    ASSERT_TRUE(fs::exists(pdf)) << "nothing printed; boxes: " << m_boxes.size();
    EXPECT_NE(Pdfinfo(pdf, "Pages").find(" 2"), std::string::npos) << Pdfinfo(pdf, "Pages");
    std::string const stem = (m_projectFolder.Path() / "page").string();
    platform::testing::CommandOutput("pdftoppm -r 20 -png '" + pdf.string() + "' '" + stem + "'");
    std::string output;
    ASSERT_EQ(platform::testing::RunPythonScript(kRedLeft, {stem}, output), 0) << output;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(output.substr(at, end - at));
    ASSERT_EQ(lines.size(), 2u) << output;
    EXPECT_NEAR(std::stod(lines[0]), 1 / 29.7 + 0.011, 0.012) << output;
    EXPECT_NEAR(std::stod(lines[1]), 9 / 29.7 + 0.011, 0.012) << output;
    // A picture of the first page for a look.
    fs::path const first = fs::path(facettatest::PictureFolder()) / "report-generator-first-page";
    platform::testing::CommandOutput("pdftoppm -r 40 -png -singlefile '" + pdf.string() + "' '" + first.string() + "'");
    EXPECT_TRUE(fs::exists(first.string() + ".png"));
    EXPECT_TRUE(fs::exists(NativePath(generator->CopyPath())));
    // The next insert closes the pages and deletes the copy.
    CString const copy = generator->CopyPath();
    McSetSerial(L"4712");
    Command(mcInsertCandidate, 0, L"GBX-1");
    EXPECT_FALSE(fs::exists(NativePath(copy)));
}

TEST_F(ReportEndToEnd, DialogListsTheProjectsMacrosAndEnablesItsControls) {
    Settings(0, 1);
    CJorvelReportGenerator* generator = BuildWithGenerator();
    ASSERT_TRUE(generator->ProjectLoaded());
    generator->ShowDialog();
    CJorvelReportGeneratorDlg* dialog = panoretui::ReportGeneratorDialog(*generator);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Open());
    EXPECT_TRUE(generator->Settings().open);
    CString title;
    dialog->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Reports")) << "the module's display name";
    EXPECT_EQ(facettatest::SelectedComboText(*dialog, CJorvelReportGeneratorDlg::IdMacros), CString(L"Bericht"));
    for (int id : {int(CJorvelReportGeneratorDlg::IdSetup), int(CJorvelReportGeneratorDlg::IdMacros),
                   int(CJorvelReportGeneratorDlg::IdStartNow)})
        EXPECT_TRUE(facettatest::ControlEnabled(*dialog, id)) << id;
    EXPECT_EQ(facettatest::ControlText(*dialog, CJorvelReportGeneratorDlg::IdProject), CString(m_project.c_str()));
    EXPECT_GT(facettatest::RenderPicture(*dialog, "report-generator-dialog.png"), 0u);
    // A click on the active box takes the values over at once; Cancel keeps them.
    dialog->CheckDlgButton(CJorvelReportGeneratorDlg::IdActive, 0);
    CWnd* box = dialog->GetDlgItem(CJorvelReportGeneratorDlg::IdActive);
    ASSERT_NE(box, nullptr);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CJorvelReportGeneratorDlg::IdActive, BN_CLICKED),
                        reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
    EXPECT_EQ(generator->Settings().active, 0);
    ASSERT_TRUE(facettatest::ClickControl(*dialog, IDCANCEL));
    EXPECT_FALSE(generator->Settings().open);
    EXPECT_EQ(generator->Settings().active, 0);
    // Without a project: the placeholder alone, the project's controls off.
    generator->UnloadReportProject();
    generator->ShowDialog();
    ASSERT_TRUE(dialog->Open());
    EXPECT_EQ(facettatest::SelectedComboText(*dialog, CJorvelReportGeneratorDlg::IdMacros),
              CString(panoret::kNoReportMacro));
    EXPECT_FALSE(facettatest::ControlEnabled(*dialog, CJorvelReportGeneratorDlg::IdStartNow));
    // Apply with the same path loads nothing, not even when no project is loaded.
    ASSERT_TRUE(facettatest::ClickControl(*dialog, CJorvelReportGeneratorDlg::IdApply));
    EXPECT_FALSE(generator->ProjectLoaded());
    ASSERT_TRUE(facettatest::ClickControl(*dialog, IDOK));
    EXPECT_FALSE(dialog->Open());
}

TEST_F(ReportEndToEnd, ContextMenuOffersSettingsAtTheTopAndDisplayAtTheEnd) {
    Settings(0, 1);
    CJorvelReportGenerator* generator = BuildWithGenerator();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 500, L"Tree entry");
    EXPECT_EQ(generator->BuildContextMenu(&menu), 2);
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    CString text;
    // The fixture runs in German.
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"Einstellungen..."));
    EXPECT_EQ(menu.GetMenuItemID(0), 501u);
    menu.GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"Anzeige"));
    EXPECT_EQ(menu.GetMenuItemID(2), 502u);
    // 1 shows the settings dialog, 2 the presentation's own dialog.
    generator->ProcessContextMenu(CJorvelReportGenerator::menuSettings);
    CJorvelReportGeneratorDlg* dialog = panoretui::ReportGeneratorDialog(*generator);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Open());
    generator->ProcessContextMenu(CJorvelReportGenerator::menuDisplay);
    EXPECT_TRUE(m_boxes.empty());
    generator->CloseDialog();
    EXPECT_FALSE(dialog->Open());
    EXPECT_FALSE(generator->Settings().open);
}

}  // namespace
