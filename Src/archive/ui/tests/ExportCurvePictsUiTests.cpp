// The curve export module with its windows on the offscreen platform: pictures drawn by the plot
// control and read by an independent PNG reader, the report's curve chapters read by
// html.parser against the value store, and the settings and item dialogs driven through their
// controls, each pictured.
#include "CairnelUiTestSupport.h"
#include "ExportCurvePictsTestSupport.h"

#include "archive/CairnelStrings.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/ExportCurvePictsDlg.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include "dialog-toolkit/ui/XListCtrl.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"
#include "plot/ui/Scope.h"

#include "FacettaTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cairnel_test::SingleKey;
using cairnel_test::SpectrumKey;
using SD = CExportCurvePictsDlg;
using Item = CExportCurvePicts::CExportItem_t;

// Adds windows to the base fixture, which supplies the module tree, the dispatcher and the export
// folder. Export tests build the export, fill the value store, run a test and read the files.
// Dialog tests open the dialog and send it the messages its controls would send.
class CurveExportUiTest : public cairnel_test::CurveExportTest {
protected:
    // The window platform and the seas come first, because the base set-up and the main window
    // build on them.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        CurveExportTest::SetUp();
        m_main.Open();
    }
    void TearDown() override {
        if (m_root) {
            // The shutdown command needs the module tree alive, so it goes out before the tree is
            // destroyed. The main window and the base follow in the reverse order of SetUp. A null
            // m_root skips both steps.
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        m_main.Close();
        CurveExportTest::TearDown();
    }
    // Returns the checker's output line by line. The tests use its "png" mode for pictures and its
    // "html" mode for reports.
    std::vector<std::string> Python(std::vector<std::string> const& arguments) {
        return platform::testing::CommandOutputLines(CheckerCommand(arguments));
    }
    // Can be called again after the window was closed and then opens it anew. The dialog object
    // outlives its window, which is why tests may still ask IsWindow() after Cancel. The checks
    // are EXPECT because ASSERT works only in functions that return void.
    SD& Dialog() {
        m_export->OnPopupDialog();
        SD* dialog = SD::Of(*m_export);
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsWindow());
        return *dialog;
    }
    // SendMessage returns after the handler has run, so a test can check the result on the next
    // line. The message does not alter the button's own check mark, so tests that need one set it
    // with CheckDlgButton first.
    void Click(CWnd& window, int id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Runs the item dialog that `action` opens: `check` sees it up, then OK or Cancel ends it.
    bool RunItemDialog(SD& dialog, std::function<void()> const& action,
                       std::function<void(CExportCurvePictsItemDlg&)> const& check, int button = IDOK) {
        bool seen = false;
        // Held in a std::function so that it can schedule itself again. It captures locals by
        // reference, which holds because action() does not return before the item dialog has
        // ended.
        std::function<void()> step = [&] {
            CExportCurvePictsItemDlg& item = *dialog.m_itemDialog;
            // On a busy machine the timer may come before the dialog is up: try again.
            if (!item.IsWindow() || !item.IsWindowVisible()) {
                QTimer::singleShot(20, step);
                return;
            }
            // Set just before the check runs. Callers expect true, so a check that was never
            // reached fails the test instead of passing unnoticed.
            seen = true;
            check(item);
            // The button comes after the check, so whatever the check typed into the controls is
            // there when OK takes it in.
            Click(item, button);
        };
        // The timer must be set before action(), which stays inside the item dialog until it
        // closes. The dialog's own event loop fires the timer.
        QTimer::singleShot(50, step);
        action();
        return seen;
    }
    // Reads what the list shows, not what the module holds. In these tests column 1 carries the
    // key's text and column 2 the ranges or "(autoscale)".
    CString RowText(SD& dialog, int row, int column) { return dialog.m_list.GetItemText(row, column); }

    cairnel_test::MainWindowForTests m_main;
};

TEST_F(CurveExportUiTest, PicturesAreDrawnByThePlotAtTheSetSize) {
    const QClavis spectrum = SpectrumKey(3);
    // Format 0 writes pictures. The second item is a single value and not a curve.
    BuildExport(0, {ItemOf(AsCClavis(spectrum)), ItemOf(AsCClavis(SingleKey(3)))});
    m_export->Einstellungen().sizeStep = 3;
    m_export->Verbose(true);
    std::vector<float> values;
    // The sine runs between 10 and 50 around 30. One period takes about 50 points, so the 100
    // values show two waves.
    for (int i = 0; i < 100; ++i)
        values.push_back(30.0f + 20.0f * std::sin(float(i) / 8.0f));
    Spectrum(spectrum, values, true);
    SingleValue(SingleKey(3), 2.0f);
    RunTest(L"SN<1>");
    const auto files = ExportFiles();
    // Two items but one file: the single value gives no picture, and the name of the file carries
    // the key text of the spectrum.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find(platform::WideToUtf8(KeyText(AsCClavis(spectrum)).GetString())), std::string::npos);
    CnScope* scope = cairnelui::CurveExportScope(m_export->Plot());
    ASSERT_NE(scope, nullptr);
    // Size step 3 goes with the area for 30, and step 6 further down with the area for 60, so the
    // argument is ten times the step.
    const CRect area = scope->GraphicArea(30);
    const auto lines = Python({"png", (m_exportFolder / files[0]).string()});
    // The first line carries width, height and the number of colours, the second the figures for
    // red, green and blue.
    ASSERT_EQ(lines.size(), 2u);
    int width = 0, height = 0, colours = 0, red = 0, green = 0, blue = 0;
    std::istringstream(lines[0]) >> width >> height >> colours;
    std::istringstream(lines[1]) >> red >> green >> blue;
    EXPECT_EQ(width, area.Width());
    EXPECT_EQ(height, area.Height());
    EXPECT_GT(colours, 2) << "not blank";
    EXPECT_GT(green, 500) << "the measured curve in its colour (palette 3, green)";
    EXPECT_GT(red, 500) << "the limit curve in its colour (palette 2, red)";
    // A copy is kept in the picture folder, because the exported file is removed below.
    // Overwriting lets the test run again over an earlier copy.
    fs::copy_file(m_exportFolder / files[0], facettatest::PictureFolder() + "/curve-export-picture.png",
                  fs::copy_options::overwrite_existing);
    // Twice the size step, twice the picture.
    m_export->Einstellungen().sizeStep = 6;
    // With the old picture gone, the checker can only read one that the second run wrote. It
    // appears under the same name, so the size is not part of the name.
    fs::remove(m_exportFolder / files[0]);
    RunTest(L"SN<1>");
    const auto larger = Python({"png", (m_exportFolder / files[0]).string()});
    ASSERT_EQ(larger.size(), 2u);
    std::istringstream(larger[0]) >> width >> height;
    EXPECT_EQ(width, scope->GraphicArea(60).Width());
    // Two pixels of tolerance, as the larger area need not be exactly double the smaller one.
    EXPECT_NEAR(width, 2 * area.Width(), 2);
    // A frame the user closed is made anew by the next export.
    CWnd* frame = scope->ParentView()->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    // Closing the frame ends the scope too, so the pointer from above must not be used after this.
    // The lines below ask for the scope again through the plot.
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(cairnelui::CurveExportScope(m_export->Plot()), nullptr);
    fs::remove(m_exportFolder / files[0]);
    RunTest(L"SN<1>");
    EXPECT_NE(cairnelui::CurveExportScope(m_export->Plot()), nullptr);
    EXPECT_EQ(ExportFiles(), files);
}

TEST_F(CurveExportUiTest, ReportHasOneChapterPerCurveWithTheValuesOfTheStore) {
    const QClavis first = SpectrumKey(3);
    const QClavis second = SpectrumKey(3, 4);
    // Format 1 writes one HTML report for all items. The third key gets no values, so it has no
    // chapter and causes the single "has no curve data" message checked at the end.
    BuildExport(1, {ItemOf(AsCClavis(first)), ItemOf(AsCClavis(second)), ItemOf(AsCClavis(SpectrumKey(5)))});
    // The true asks for a limit curve as well, which lies one above each value: 1, 2, 3 gives the
    // second column 2, 3, 4. The second spectrum has no limit and therefore one column.
    Spectrum(first, {1, 2, 3}, true);
    Spectrum(second, {4.5f, 5, 6}, false);
    RunTest(L"SN2");
    const auto files = ExportFiles();
    ASSERT_EQ(files.size(), 1u);
    // Only adds quotes and converts to UTF-8. Nothing is escaped, so a text with a quote or a
    // backslash would break the JSON.
    auto text = [](CString const& value) { return "\"" + platform::WideToUtf8(value.GetString()) + "\""; };
    // The titles come from the same string and key functions the program offers, so the
    // expectation follows the current language. The order counts: the test properties first, then
    // the curves in item order. No comment was set, so its row is listed as absent.
    const std::string expected =
        "{\"chapters\": [" + text(CairnelLoadString(cairnel_text::TestProperties)) + ", " +
        text(KeyText(AsCClavis(first))) + ", " + text(KeyText(AsCClavis(second))) +
        "],\n\"properties\": {\"title\": " + text(CairnelLoadString(cairnel_text::TestProperties)) +
        ", \"verdict\": " + text(CairnelLoadString(cairnel_text::TestResult)) +
        ", \"verdict_colour\": \"#40ff40\", \"rows\": {" + text(CairnelLoadString(cairnel_text::SerialNumber)) +
        ": \"SN2\"}, \"absent\": [" + text(CairnelLoadString(cairnel_text::Comment)) + "]}" +
        ",\n\"curves\": [{\"title\": " + text(KeyText(AsCClavis(first))) +
        ", \"columns\": [[1, 2, 3], [2, 3, 4]]}, {\"title\": " + text(KeyText(AsCClavis(second))) +
        ", \"columns\": [[4.5, 5, 6]]}]}";
    // Written beside the export folder and not into it, so that it does not count among the
    // exported files.
    const fs::path expectation = m_exportFolder.parent_path() / (m_exportFolder.filename().string() + ".json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the checker opens it.
    std::ofstream(expectation) << expected;
    EXPECT_EQ(Python({"html", (m_exportFolder / files[0]).string(), expectation.string()}),
              std::vector<std::string>{"OK"})
        << expected;
    EXPECT_EQ(m_reports.Containing(L"has no curve data").size(), 1u);
}

TEST_F(CurveExportUiTest, SettingsDialogShowsTheFormatsControlsAndKeepsTakenValues) {
    // Starts in the HTML format, so the properties are visible and the picture size is hidden.
    // After the switch to pictures it is the other way round.
    BuildExport(1, {ItemOf(AsCClavis(SpectrumKey(3))), ItemOf(CClavis(-1, 2100, -1, -1, -1, -1))});
    SD& dialog = Dialog();
    EXPECT_TRUE(dialog.m_open);
    EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
    EXPECT_EQ(RowText(dialog, 0, 1), KeyText(AsCClavis(SpectrumKey(3))));
    EXPECT_EQ(RowText(dialog, 1, 2), CString(L"(autoscale)"));
    EXPECT_TRUE(dialog.GetDlgItem(SD::IdProperties)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(SD::IdSize)->IsWindowVisible());
    // The edit shows the folder with a trailing backslash, even though the path itself has none.
    EXPECT_EQ(facettatest::ControlText(dialog, SD::IdFolder), CString(m_exportFolder.c_str()) + L"\\");
    EXPECT_EQ(dialog.m_size.GetRangeMin(), 1);
    EXPECT_EQ(dialog.m_size.GetRangeMax(), 20);
    EXPECT_EQ(dialog.m_size.GetPos(), 10);
    EXPECT_EQ(dialog.m_folderEdit.GetMode(), CMFCEditBrowseCtrl::BrowseMode_Folder);
    EXPECT_GT(facettatest::RenderPicture(dialog, "curve-export-settings-html.png"), 3000u);
    // Changed before the format switch and unrelated to it. The 55 found in the module afterwards
    // shows that the switch takes in the other controls too.
    dialog.SetDlgItemText(SD::IdMaxSize, L"55");
    // The click message does not move the check marks, so both are set by hand before the handler
    // reads them.
    dialog.CheckDlgButton(SD::IdHtml, BST_UNCHECKED);
    dialog.CheckDlgButton(SD::IdPictures, BST_CHECKED);
    Click(dialog, SD::IdPictures);
    EXPECT_EQ(m_export->Einstellungen().format, 0);
    EXPECT_EQ(m_export->Einstellungen().maxSizeMiB, 55u) << "every control taken in by the switch";
    EXPECT_FALSE(dialog.GetDlgItem(SD::IdProperties)->IsWindowVisible());
    EXPECT_TRUE(dialog.GetDlgItem(SD::IdSize)->IsWindowVisible());
    EXPECT_GT(facettatest::RenderPicture(dialog, "curve-export-settings-pictures.png"), 3000u);
    // Cancel closes the window but does not bring back the old format. What the switch took in
    // stays in the module, while the stored option still reads 1.
    Click(dialog, IDCANCEL);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_FALSE(dialog.m_open);
    EXPECT_EQ(m_export->Einstellungen().format, 0) << "kept in the members";
    // Field 4 of the stored options is the format and field 1 the maximum size. The default of -1
    // tells a missing entry from a stored 0.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"ExportCurvePict-Options", 4, -1), 1) << "not yet stored";
    // Apply stores, the names set included.
    SD& again = Dialog();
    again.m_names.SetSelection(std::set<int>{1, 7});
    // Apply writes the settings and leaves the window open, so the OK click below still has a
    // dialog to close.
    Click(again, SD::IdApply);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"ExportCurvePict-Options", 4, -1), 0);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"ExportCurvePict-Options", 1, -1), 55);
    EXPECT_EQ(m_export->Einstellungen().names, (std::set<int>{1, 7}));
    Click(again, IDOK);
    EXPECT_FALSE(again.IsWindow());
}

TEST_F(CurveExportUiTest, ListButtonsAndCheckBoxesChangeTheModulesItems) {
    // The modes 1, 3 and 5 serve as labels, so the order of the items can be read back after each
    // step.
    BuildExport(0, {ItemOf(CClavis(1, 2100, -1, -1, -1, -1)), ItemOf(CClavis(3, 2100, -1, -1, -1, -1)),
                    ItemOf(CClavis(5, 2100, -1, -1, -1, -1))});
    SD& dialog = Dialog();
    // Walks the module's items and not the rows of the list, so the checks see whether the module
    // itself was reordered.
    auto modes = [this] {
        std::vector<int> list;
        for (int i = 0; i < m_export->ItemCount(); ++i)
            list.push_back(m_export->Item(i)->key.Mode());
        return list;
    };
    // The message carries the row and then the column. Column 0 switches the item's active flag,
    // column 2 its autoscale. With autoscale off, the row shows the ranges in place of
    // "(autoscale)".
    dialog.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, 1, 0);
    EXPECT_FALSE(m_export->Item(1)->active);
    dialog.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, 1, 2);
    EXPECT_FALSE(m_export->Item(1)->autoscale);
    EXPECT_EQ(RowText(dialog, 1, 2), CString(L"x(0, 100) / y(0, 100) / z(0, 100)"));
    EXPECT_EQ(dialog.m_list.GetCheckbox(1, 0), 0);
    dialog.m_list.SetCurSel(0);
    Click(dialog, SD::IdUp);
    EXPECT_EQ(modes(), (std::vector<int>{1, 3, 5})) << "up on the first row";
    dialog.m_list.SetCurSel(2);
    Click(dialog, SD::IdDown);
    EXPECT_EQ(modes(), (std::vector<int>{1, 3, 5})) << "down on the last row";
    // The refused Down left row 2 selected, so Up now swaps rows 2 and 1: 1, 3, 5 becomes 1, 5, 3.
    // The selection moves along with the item to row 1.
    Click(dialog, SD::IdUp);
    EXPECT_EQ(modes(), (std::vector<int>{1, 5, 3}));
    EXPECT_EQ(dialog.m_list.GetSelectedItem(), 1);
    dialog.m_list.SetCurSel(0);
    Click(dialog, SD::IdDown);
    EXPECT_EQ(modes(), (std::vector<int>{5, 1, 3}));
    dialog.m_list.SetCurSel(0);
    // Deleting does not keep the order. From 5, 1, 3 the first goes and the last, 3, fills its
    // place, which gives 3, 1. An index to the last item is therefore stale after a delete.
    Click(dialog, SD::IdDelete);
    EXPECT_EQ(modes(), (std::vector<int>{3, 1})) << "the last takes the deleted one's place";
    EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
    EXPECT_GT(facettatest::RenderPicture(dialog, "curve-export-settings-list.png"), 3000u);
    Click(dialog, IDCANCEL);
    EXPECT_EQ(modes(), (std::vector<int>{3, 1})) << "list changes are not undone";
}

TEST_F(CurveExportUiTest, ItemDialogEditsDuplicatesAndStartsNewItemsFromTheLastKey) {
    BuildExport(0, {ItemOf(AsCClavis(SpectrumKey(3)))});
    SD& dialog = Dialog();
    dialog.m_list.SetCurSel(0);
    // The range edits are enabled because the format is pictures. Unticking autoscale and typing
    // 2500 reach the item only through the OK that ends the dialog.
    EXPECT_TRUE(RunItemDialog(
        dialog, [&] { Click(dialog, SD::IdEdit); },
        [&](CExportCurvePictsItemDlg& item) {
            EXPECT_TRUE(facettatest::ControlEnabled(item, CExportCurvePictsItemDlg::IdXMin));
            EXPECT_EQ(item.m_key.retrieve(), AsCClavis(SpectrumKey(3)));
            item.CheckDlgButton(CExportCurvePictsItemDlg::IdAutoscale, BST_UNCHECKED);
            item.SetDlgItemText(CExportCurvePictsItemDlg::IdXMax, L"2500");
            EXPECT_GT(facettatest::RenderPicture(item, "curve-export-item.png"), 2000u);
        }));
    EXPECT_FALSE(m_export->Item(0)->autoscale);
    EXPECT_DOUBLE_EQ(m_export->Item(0)->xMax, 2500.0);
    EXPECT_EQ(RowText(dialog, 0, 2), CString(L"x(0, 2500) / y(0, 100) / z(0, 100)"));
    // New starts with the last key, autoscale on and the ranges 0 to 100.
    EXPECT_TRUE(RunItemDialog(
        dialog, [&] { Click(dialog, SD::IdNew); },
        [&](CExportCurvePictsItemDlg& item) {
            EXPECT_EQ(item.IsDlgButtonChecked(CExportCurvePictsItemDlg::IdAutoscale), BST_CHECKED);
            // Trim drops blanks around the number, so only the value is compared.
            EXPECT_EQ(facettatest::ControlText(item, CExportCurvePictsItemDlg::IdXMax).Trim(), CString(L"100"));
        }));
    ASSERT_EQ(m_export->ItemCount(), 2);
    EXPECT_EQ(m_export->Item(1)->key, AsCClavis(SpectrumKey(3)));
    EXPECT_TRUE(m_export->Item(1)->autoscale);
    // The new item goes to the end of the list and is selected there.
    EXPECT_EQ(dialog.m_list.GetSelectedItem(), 1);
    // Duplicate copies the selection; Cancel adds nothing.
    dialog.m_list.SetCurSel(0);
    EXPECT_TRUE(RunItemDialog(
        dialog, [&] { Click(dialog, SD::IdDuplicate); }, [](CExportCurvePictsItemDlg&) {}, IDCANCEL));
    EXPECT_EQ(m_export->ItemCount(), 2);
    EXPECT_TRUE(RunItemDialog(
        dialog, [&] { Click(dialog, SD::IdDuplicate); }, [](CExportCurvePictsItemDlg&) {}));
    ASSERT_EQ(m_export->ItemCount(), 3);
    // The copy is appended at index 2 with the edited range, and the original at index 0 keeps its
    // own.
    EXPECT_DOUBLE_EQ(m_export->Item(2)->xMax, 2500.0);
    EXPECT_DOUBLE_EQ(m_export->Item(0)->xMax, 2500.0);
    Click(dialog, IDCANCEL);
}

// A double click edits the row like the Edit button.
TEST_F(CurveExportUiTest, HtmlFormatShowsTheRangesDisabledAndKeepsThem) {
    // Differs from the defaults in autoscale and yMax, so a dialog that reset the ranges on OK
    // would show in the last checks.
    Item fixed = ItemOf(AsCClavis(SpectrumKey(3)));
    fixed.autoscale = false;
    fixed.yMax = 7;
    BuildExport(1, {fixed});
    SD& dialog = Dialog();
    dialog.m_list.SetCurSel(0);
    // The message names row 0 and column 1. OK ends the dialog although its range controls are
    // disabled, and the item must come out unchanged.
    EXPECT_TRUE(RunItemDialog(
        dialog, [&] { dialog.SendMessage(WM_XLISTCTRL_ITEM_DBLCLICKED, 0, 1); },
        [&](CExportCurvePictsItemDlg& item) {
            for (UINT id : {CExportCurvePictsItemDlg::IdAutoscale, CExportCurvePictsItemDlg::IdXMin,
                            CExportCurvePictsItemDlg::IdYMax, CExportCurvePictsItemDlg::IdZMax})
                EXPECT_FALSE(facettatest::ControlEnabled(item, int(id))) << id;
            EXPECT_GT(facettatest::RenderPicture(item, "curve-export-item-html.png"), 2000u);
        }));
    EXPECT_FALSE(m_export->Item(0)->autoscale);
    EXPECT_DOUBLE_EQ(m_export->Item(0)->yMax, 7.0);
    Click(dialog, IDCANCEL);
}

TEST_F(CurveExportUiTest, ListSaysNotYetLoadedBeforeTheParameterTables) {
    BuildExport(1, {ItemOf(AsCClavis(SpectrumKey(3)))});
    // A database without tables is not loaded.
    CParameterLake::Lake().clear();
    // Reading again from the emptied lake is what makes the instance uninitialised. The dialog
    // must be opened after this, since its list is to be filled in that state.
    m_instance.ReadTablesFromCandidateLake();
    ASSERT_FALSE(m_instance.Initialized());
    SD& dialog = Dialog();
    ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
    EXPECT_EQ(RowText(dialog, 0, 1), CairnelLoadString(cairnel_text::NotYetLoaded));
    // The row is there but carries no item pointer, so the handler of the check box message has
    // nothing to change.
    EXPECT_EQ(dialog.m_list.GetItemDataPtr(0), nullptr);
    dialog.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, 0, 0);
    EXPECT_TRUE(m_export->Item(0)->active) << "a row without an item does nothing";
    Click(dialog, IDCANCEL);
}

TEST_F(CurveExportUiTest, ExportTestButtonWritesWithoutTheActiveSetting) {
    BuildExport(1, {ItemOf(AsCClavis(SpectrumKey(3)))});
    // No test run takes place here. The values, the serial number and the folder, which the button
    // needs, are therefore set up by hand.
    Spectrum(SpectrumKey(3), {1, 2, 3}, true);
    McSetSerial(L"SN9");
    fs::create_directories(m_exportFolder);
    SD& dialog = Dialog();
    dialog.CheckDlgButton(SD::IdActive, BST_UNCHECKED);
    // The button takes in the controls before it exports, so the cleared box reaches the module as
    // 0, and the file is written all the same.
    Click(dialog, SD::IdExportTest);
    EXPECT_EQ(m_export->Einstellungen().active, 0);
    EXPECT_EQ(ExportFiles().size(), 1u);
    Click(dialog, IDOK);
}

}  // namespace
