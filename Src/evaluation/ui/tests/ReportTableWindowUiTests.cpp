// The report and table windows offscreen over the report fixture: the report view fed by the
// module and printed to a PDF (read with pdftotext) for a failed run, the table's list with its
// colours, icons and clipboard text, and the mosaic's error list. Pictures go to the picture
// folder.
#include "ReportWindowTestSupport.h"

#include "evaluation/DiggerWindowModule.h"
#include "evaluation/TableWindowModule.h"
#include "evaluation/ui/DiggerWindow.h"
#include "evaluation/ui/ReportWindow.h"
#include "evaluation/ui/ReportWindowDialog.h"
#include "evaluation/ui/TableWindow.h"
#include "evaluation/ui/TableWindowSettingsDlg.h"

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/FensterManager.h"
#include "result-views/ui/BerichtsView.h"
#include "result-views/ui/DiggerFrameWnd.h"
#include "result-views/ui/XListView.h"

#include "platform/core/FileSystem.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Processes.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using verdantest::OutputCapture;
using verdantest::ReportFixture;

// The library's hooks as it filled them when it loaded; other tests put stand-ins in their place.
verdan::DiggerWindows* const g_diggerHook = verdan::GetDiggerWindows();
verdan::ReportWindows* const g_reportHook = verdan::GetReportWindows();
verdan::TableWindows* const g_tableHook = verdan::GetTableWindows();

// Adds a visible main frame and the library's own window hooks to the report fixture. The modules
// are held here and not in the tests, so that TearDown can release them at a fixed point: before
// the base fixture goes, whose stores they were given by address, and before the main frame is
// destroyed.
class ReportTableWindowUiTest : public ReportFixture {
protected:
    // The hooks are registered again for each test, because an earlier test in the same process
    // may have left its own. If Create fails, the assertion skips the test body but TearDown still
    // runs. The handle is then still null, so the IsWindow check there leaves the frame alone.
    void SetUp() override {
        platform::ui::StartForTests();
        ReportFixture::SetUp();
        verdan::RegisterDiggerWindows(g_diggerHook);
        verdan::RegisterReportWindows(g_reportHook);
        verdan::RegisterTableWindows(g_tableHook);
        // Created with new and not deleted in the fixture: an MFC frame window deletes itself once
        // its window is destroyed. A smart pointer here would free it twice.
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 760)));
        AfxSetMainWnd(m_main);
        // Kept apart from the object, since the handle can still be asked with IsWindow after the
        // frame has deleted itself, when m_main would dangle.
        m_mainHwnd = m_main->m_hWnd;
    }
    void TearDown() override {
        // The modules go first and the pending messages are worked off while the stores and the
        // main frame still exist. A message for a module's window that came later would find
        // neither.
        m_report.reset();
        m_table.reset();
        platform::ui::PumpPending();
        ReportFixture::TearDown();
        // Cleared before the frame is destroyed, so that nothing picks up a dying window as the
        // application's main window while the last messages run.
        AfxSetMainWnd(nullptr);
        if (::IsWindow(m_mainHwnd))
            ::DestroyWindow(m_mainHwnd);
        platform::ui::PumpPending();
    }
    // Makes a new module on each call and destroys the one before, so a reference from an earlier
    // call dangles. Call it once in a test and keep the reference. The module has the shop but no
    // window yet; BerichtsfensterOeffnen makes that.
    CReportWindowModule& Report() {
        m_report = std::make_unique<CReportWindowModule>();
        m_report->SetUserIfName(L"Report");
        m_report->Create(L"Report", nullptr);
        m_report->SetResultShop(&m_shop);
        return *m_report;
    }

    CMDIFrameWnd* m_main = nullptr;
    HWND m_mainHwnd = nullptr;
    std::unique_ptr<CReportWindowModule> m_report;
    std::unique_ptr<CTableWindowModule> m_table;
};

// Prints twice with the same end-of-run call, first with the report window open and then with it
// closed. Since the arguments and the options are the same, only the window can explain why the
// second file is missing.
TEST_F(ReportTableWindowUiTest, TheReportViewShowsTheReportAndPrintsAFailedRun) {
    FillShop();
    CReportWindowModule& report = Report();
    // The options are changed in a copy and handed back whole, so the fields not named here keep
    // the module's values.
    verdan::ReportOptions options = report.Options();
    options.printAutomatically = 1;
    ASSERT_TRUE(report.SetOptions(options));
    ASSERT_TRUE(report.BerichtsfensterOeffnen());
    CBerichtsView* view = verdanui::ReportView(report);
    ASSERT_NE(view, nullptr);
    verdanui::ReportFrame(report)->MoveWindow(0, 0, 900, 600);
    // The test calls the refresh and the cyclic update itself, then lets the view paint, so the
    // emptiness check below sees a filled table.
    report.OnRefreshReport(0, nullptr, nullptr, nullptr);
    report.ZyklischAktualisieren();
    view->UpdateWindow();
    platform::ui::PumpPending();
    // Only asks for a picture with something in it. The picture is not compared with a reference,
    // so a changed look does not fail here.
    EXPECT_GT(facettatest::RenderPicture(*view, "report-window.png"), 0u);
    EXPECT_FALSE(view->TabelleIstLeer());

    platform::testing::TempFolder temp;
    std::string const pdf = (temp / "report.pdf").string();
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf));
    report.OnEndOfRun(2, nullptr, nullptr, nullptr);
    platform::ui::SetDefaultPrinterOutput(L"");
    // An assertion and not an expectation, as the text checks below make no sense without the
    // file.
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The final dash sends the text to standard output, and error output is dropped. If pdftotext
    // cannot run, the text is empty and both searches below fail, printing what was read.
    std::string const text = platform::testing::CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("SN0815"), std::string::npos) << text;
    EXPECT_NE(text.find("Level far too high"), std::string::npos) << text;

    // Closed, the next failed run prints nothing.
    report.OnUserIfCommand(0);
    platform::ui::PumpPending();
    EXPECT_EQ(verdanui::ReportView(report), nullptr);
    // A name of its own is needed: report.pdf still exists from the first print, so an existence
    // check on it could not tell whether this run printed.
    std::string const second = (temp / "second.pdf").string();
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(second));
    report.OnEndOfRun(2, nullptr, nullptr, nullptr);
    platform::ui::SetDefaultPrinterOutput(L"");
    EXPECT_FALSE(std::filesystem::exists(second));
}

// Leads one dialog object through Apply, four refused inputs, Cancel and a second showing with OK.
// Each stage starts from the options the previous one left, so the order of the blocks matters.
TEST_F(ReportTableWindowUiTest, TheReportOptionsDialogTakesValidOptionsAndRefusesBadOnes) {
    using Dlg = CReportWindowDialog;
    CReportWindowModule& report = Report();
    // The report window is opened although the dialog is the subject, because the last block
    // checks that the chosen font size reaches the view.
    ASSERT_TRUE(report.BerichtsfensterOeffnen());
    report.ProcessContextMenu(CReportWindowModule::menuOptions);
    platform::ui::PumpPending();
    CReportWindowDialog* dialog = verdanui::ReportOptionsDialog(report);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindow());
    ASSERT_TRUE(dialog->Shown());
    int lower = 0;
    int upper = 0;
    // The limits are read from the spin button itself. The sizes tried further down are chosen
    // around this range of 6 to 24.
    static_cast<CSpinButtonCtrl*>(dialog->GetDlgItem(Dlg::IdFontSpin))->GetRange32(lower, upper);
    EXPECT_EQ(lower, 6);
    EXPECT_EQ(upper, 24);
    EXPECT_EQ(dialog->GetDlgItemInt(Dlg::IdFontSize), 10u);
    EXPECT_EQ(dialog->GetDlgItemInt(Dlg::IdMaximum), 50u);
    // The stored default font is not installed: its substitute is shown, the name stays.
    CMFCFontComboBox& fonts = dialog->FontBox();
    ASSERT_GT(fonts.GetCount(), 0);
    EXPECT_GE(fonts.FindStringExact(-1, L"DejaVu Sans"), 0);
    // A precondition of the machine, not of the dialog: were this font installed, the box would
    // show it directly and the substitute case would go untested.
    ASSERT_LT(fonts.FindStringExact(-1, L"Microsoft Sans Serif"), 0);
    EXPECT_FALSE(fonts.GetSelFontName().IsEmpty());
    EXPECT_GT(facettatest::RenderPicture(*dialog, "report-options.png"), 0u);
    // A change the test can recognise: the box is still expected to be ticked when the dialog is
    // shown again at the end.
    dialog->CheckDlgButton(Dlg::IdSensor, 1);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(Dlg::IdApply, BN_CLICKED), 0);
    EXPECT_EQ(report.Options().sensor, 1);
    // The box shows a substitute, but its name must not be written back when the user chose
    // nothing. Otherwise a mere Apply on a machine without the font would lose the stored choice.
    EXPECT_EQ(report.Options().fontName, CString(L"Microsoft Sans Serif"));
    EXPECT_TRUE(dialog->Shown()) << "Apply leaves the dialog open";

    // Bad values: one message each, the options stay, the dialog stays open on OK.
    std::vector<CString> boxes;
    // The hook holds a reference to the local vector, so the previous hook has to be put back
    // before this test ends. Each box is answered with its default, so no test waits for a click.
    platform::MessageBoxHook const previous =
        platform::SetMessageBoxHook([&boxes](CString const& text, CString const&, UINT type) {
            boxes.push_back(text);
            return platform::DefaultMessageBoxAnswer(type);
        });
    // At this point the copy holds size 10 and maximum 50, the values that each refused input must
    // leave untouched.
    verdan::ReportOptions const kept = report.Options();
    struct Bad {
        wchar_t const* fontSize;
        wchar_t const* maximum;
    };
    // Sizes 0, -5 and 4 lie below the spin range and 100 above it. In the last pair the maximum of
    // -5 is valid by itself, as the next block shows, so the size alone causes the one message.
    for (Bad const bad : {Bad{L"0", L"50"}, Bad{L"-5", L"50"}, Bad{L"100", L"50"}, Bad{L"4", L"-5"}}) {
        boxes.clear();
        // Made anew in each pass, so that only this pass's reports are counted.
        OutputCapture output;
        dialog->SetDlgItemText(Dlg::IdFontSize, bad.fontSize);
        dialog->SetDlgItemText(Dlg::IdMaximum, bad.maximum);
        // A valid change beside the bad number. Were the options taken over field by field until
        // the first error, this tick could slip through, and the allSteps check below would show
        // it.
        dialog->CheckDlgButton(Dlg::IdAllSteps, 1);
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        platform::ui::PumpPending();
        // The message may come as a box or as a report; the sum of both must be exactly one, so
        // neither silence nor a double message passes.
        EXPECT_EQ(boxes.size() + output.reports().size(), 1u) << static_cast<wchar_t const*>(bad.fontSize);
        EXPECT_TRUE(dialog->Shown());
        EXPECT_EQ(report.Options().allSteps, kept.allSteps);
        EXPECT_EQ(report.Options().fontSize, kept.fontSize);
        EXPECT_EQ(report.Options().maximum, kept.maximum);
    }
    platform::SetMessageBoxHook(previous);

    // A maximum of 0 or less lists every defect: Apply takes it.
    dialog->SetDlgItemText(Dlg::IdFontSize, L"10");
    dialog->SetDlgItemText(Dlg::IdMaximum, L"-5");
    dialog->CheckDlgButton(Dlg::IdAllSteps, 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(Dlg::IdApply, BN_CLICKED), 0);
    EXPECT_EQ(report.Options().maximum, -5);
    // Back to 50, so that the Cancel block below has a known value to compare with.
    dialog->SetDlgItemText(Dlg::IdMaximum, L"50");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(Dlg::IdApply, BN_CLICKED), 0);
    EXPECT_EQ(report.Options().maximum, 50);

    // Cancel takes nothing over.
    dialog->SetDlgItemText(Dlg::IdFontSize, L"20");
    dialog->SetDlgItemText(Dlg::IdMaximum, L"3");
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog->Shown());
    // Only the window is gone. The dialog object lives on and the same pointer is used again
    // below.
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(report.Options().fontSize, 10);
    EXPECT_EQ(report.Options().maximum, 50);

    // Shown again with the module's options; OK takes size, maximum and a chosen font to the view.
    report.ProcessContextMenu(CReportWindowModule::menuOptions);
    platform::ui::PumpPending();
    ASSERT_TRUE(dialog->IsWindow());
    // The sensor tick comes from the first Apply. The steps box, ticked in the refused passes, was
    // unticked before the later Apply, so it comes back empty.
    EXPECT_EQ(dialog->IsDlgButtonChecked(Dlg::IdSensor), 1u);
    EXPECT_EQ(dialog->IsDlgButtonChecked(Dlg::IdAllSteps), 0u);
    dialog->SetDlgItemText(Dlg::IdFontSize, L"14");
    dialog->SetDlgItemText(Dlg::IdMaximum, L"3");
    // Needs DejaVu Serif on the machine; without the selection the font name check below would
    // fail for the wrong reason.
    ASSERT_TRUE(dialog->FontBox().SelectFont(L"DejaVu Serif"));
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog->Shown());
    EXPECT_EQ(report.Options().fontSize, 14);
    EXPECT_EQ(report.Options().maximum, 3);
    EXPECT_EQ(report.Options().fontName, CString(L"DejaVu Serif"));
    CBerichtsView* view = verdanui::ReportView(report);
    ASSERT_NE(view, nullptr);
    verdanui::ReportFrame(report)->MoveWindow(0, 0, 900, 600);
    platform::ui::PumpPending();
    EXPECT_GT(facettatest::RenderPicture(*view, "report-window-font.png"), 0u);
    EXPECT_EQ(view->Schriftgroesse(), 14) << "the view takes the size as it draws";
}

// Two values, of which only the first has an error entry, give one marked and one plain row, so
// the marking can be checked against its absence.
TEST_F(ReportTableWindowUiTest, TheTableListShowsColoursIconsAndCopiesItself) {
    m_values.SingleValueMap()[QClavis(3, 1001, 1, 1, 150, 7)] =
        QEvStoreSValue(0.01234f, 1200, QVInstrumentParam::evalUpper, 0.5f, 0.25f);
    m_values.SingleValueMap()[QClavis(3, 1001, 1, 1, 151, 7)] =
        QEvStoreSValue(3.2f, 1300, QVInstrumentParam::evalUpper, 12.5f, 2);
    // The key equals that of the first value, and that is what ties the error to row 0. The value
    // with 151 in its key has no entry and stays plain.
    m_shop.AddErrorEntry(QClavis(3, 1001, 1, 1, 150, 7), 12, 0.01234f, 0.005f, 0, 0);
    m_table = std::make_unique<CTableWindowModule>();
    m_table->SetUserIfName(L"Values");
    m_table->Create(L"Table", nullptr);
    m_table->SetStores(&m_values, &m_shop);
    // The rows are built before the window exists, so the list has to fill itself from them on
    // opening.
    m_table->OnRefreshReport(3, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_table->TabellenfensterOeffnen());
    CXListView* view = verdanui::TableView(*m_table);
    ASSERT_NE(view, nullptr);
    verdanui::TableFrame(*m_table)->MoveWindow(0, 0, 800, 400);
    CXListCtrl& list = view->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(m_table->Rows().size()));
    ASSERT_GE(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, m_table->ValueColumn()), CString(L"0.0123"));
    COLORREF text = 0;
    COLORREF back = 0;
    ASSERT_TRUE(list.GetItemColors(0, m_table->ValueColumn(), text, back));
    // The error colour replaces the usual row colour in the value cell. Row 1 has no error and
    // shows the colour for odd rows, while column 0 keeps the instrument's colour even in the
    // error row.
    EXPECT_EQ(back, verdan::kTableErrorColour);
    ASSERT_TRUE(list.GetItemColors(1, m_table->ValueColumn(), text, back));
    EXPECT_EQ(back, verdan::kTableOddRowColour);
    ASSERT_TRUE(list.GetItemColors(0, 0, text, back));
    EXPECT_EQ(back, verdan::TableInstrumentColour(1001));
    LVITEM item{};
    // The mask asks for the image alone; the zeroed structure leaves the subitem at 0, the first
    // column, where the row's icon sits.
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    list.GetItem(&item);
    EXPECT_EQ(item.iImage, verdan::kTableErrorImage);
    EXPECT_EQ(verdanui::TableRowIcons().GetImageCount(), 5);
    view->UpdateWindow();
    platform::ui::PumpPending();
    EXPECT_GT(facettatest::RenderPicture(*view, "table-window.png"), 0u);

    m_table->ProcessContextMenu(CTableWindowModule::menuCopy);
    CString copied;
    ASSERT_TRUE(Clipboard::StringFromClipboard(copied));
    // Finding the column heading and the values of both rows shows that the copy covers the
    // heading and more than a selected row, since nothing was selected here.
    EXPECT_NE(copied.Find(Clavis::InstrumentName()), -1);
    EXPECT_NE(copied.Find(L"0.0123"), -1);
    EXPECT_NE(copied.Find(L"3.200"), -1);
}

// The table window is not opened in this test, and that is the state in which the copy entry must
// be grey.
TEST_F(ReportTableWindowUiTest, TheTableMenuNamesItsOwnWindowAndGreysTheCopyWhileClosed) {
    m_table = std::make_unique<CTableWindowModule>();
    m_table->SetUserIfName(L"Values");
    m_table->Create(L"Table", nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The entry already in the menu supplies the base number: the module's own commands are then
    // found at 500 plus their menu number. The test below does the same with 400 and finds 401 to
    // 403.
    menu.AppendMenu(MF_STRING, 500, L"Module");
    ASSERT_EQ(m_table->BuildContextMenu(&menu), 3);
    CString first;
    // Read by position, because the window entry has to land in front of the entry that was there
    // before.
    menu.GetMenuString(0, first, MF_BYPOSITION);
    EXPECT_EQ(first, CString(L"Table window"));
    EXPECT_NE(menu.GetMenuState(500 + CTableWindowModule::menuCopy, MF_BYCOMMAND) & MF_GRAYED, 0u);
    CString copy;
    menu.GetMenuString(500 + CTableWindowModule::menuCopy, copy, MF_BYCOMMAND);
    EXPECT_EQ(copy, CString(L"Copy Table to Clipboard"));
}

// The returned count covers only the entries the module adds. The report's menu ends with three
// entries but returns 2, since "Module" was there beforehand.
TEST_F(ReportTableWindowUiTest, TheReportAndTableMenusBeginWithTheirWindowAndEndWithOptions) {
    m_table = std::make_unique<CTableWindowModule>();
    m_table->SetUserIfName(L"Values");
    m_table->Create(L"Table", nullptr);
    using Items = std::vector<std::pair<std::wstring, UINT>>;
    // Both modules are owned by the fixture, so the plain pointers in the table stay valid for the
    // whole loop. The table module has to be made before the array, which takes its address.
    struct Case {
        char const* what;
        CModule* module;
        int count;
        Items items;
    } const cases[] = {
        {"report", &Report(), 2, {{L"Report window", 401}, {L"Module", 400}, {L"Options", 402}}},
        {"table",
         m_table.get(),
         3,
         {{L"Table window", 401}, {L"Module", 400}, {L"Options", 402}, {L"Copy Table to Clipboard", 403}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 400, L"Module");
        EXPECT_EQ(c.module->BuildContextMenu(&menu), c.count);
        Items items;
        // Collecting text and number by position makes the comparison cover the order too, not
        // just the presence of the entries.
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            items.emplace_back(text.GetString(), menu.GetMenuItemID(i));
        }
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(ReportTableWindowUiTest, TheMosaicsErrorListShowsTheShopsEntries) {
    FillShop();
    // A local object, unlike the other modules: it is destroyed at the end of the test body,
    // before TearDown starts on the stores whose addresses it was given.
    CDiggerWindowModule digger;
    digger.SetUserIfName(L"Mosaic");
    digger.Create(L"Digger", nullptr);
    digger.SetStores(&m_values, &m_shop);
    ASSERT_TRUE(digger.FensterOeffnen());
    CDiggerFrameWnd* frame = verdanui::DiggerFrame(digger);
    ASSERT_NE(frame, nullptr);
    CXListCtrl& list = frame->GetListView()->GetListCtrl();
    // The 12 rows are what FillShop puts into the shop; a change to that fixture data has to be
    // followed here.
    EXPECT_EQ(list.GetItemCount(), 12);
    EXPECT_EQ(list.GetColumnCount(), 7);
    CString pane;
    frame->GetListView()->TextField().GetWindowText(pane);
    EXPECT_EQ(pane, CString(L"---"));
    EXPECT_EQ(frame->GetListView()->TextFieldColor(), static_cast<unsigned>(QuarnDefs::color_red));
    frame->MoveWindow(0, 0, 900, 640);
    platform::ui::PumpPending();
    EXPECT_GT(facettatest::RenderPicture(*frame->GetListView(), "mosaic-error-list.png"), 0u);
}

// Works on the settings dialog alone; the table window stays closed throughout. It checks the
// switch between two list layouts, the resizing and the rule that at least one key column remains.
TEST_F(ReportTableWindowUiTest, TheTableSettingsDialogSwitchesListsKeepsAKeyColumnAndResizes) {
    using Dlg = CTableWindowSettingsDlg;
    m_table = std::make_unique<CTableWindowModule>();
    m_table->SetUserIfName(L"Values");
    m_table->Create(L"Table", nullptr);
    m_table->SetStores(&m_values, &m_shop);
    // The -1 starts in set 4 and not in set 1, so the switch below can be seen to move it while
    // the real keys 3, 5 and 8 stay.
    m_table->Selections()[1] = {3, 5};
    m_table->Selections()[4] = {-1, 8};
    m_table->ProcessContextMenu(CTableWindowModule::menuSettings);
    platform::ui::PumpPending();
    CTableWindowSettingsDlg* dialog = verdanui::TableSettingsDialog(*m_table);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindow());
    EXPECT_EQ(dialog->KeyList(Dlg::IdInstruments).Order(), Clavis::qInstrument);
    EXPECT_FALSE(dialog->GetDlgItem(Dlg::IdSteps)->IsWindowEnabled()) << "current test step only";
    dialog->CheckDlgButton(Dlg::IdInstrumentsAndParameters, 1);
    // CheckDlgButton sets the tick without telling the dialog, so the click is sent separately.
    // Without it the lists would not switch.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(Dlg::IdInstrumentsAndParameters, BN_CLICKED), 0);
    // The switch moves the -1: set 1 goes from {3, 5} to {-1, 3, 5} and set 4 from {-1, 8} to {8}.
    // The chosen keys survive, so switching back loses no selection.
    EXPECT_EQ(m_table->Selections()[1], (std::set<int>{-1, 3, 5}));
    EXPECT_EQ(m_table->Selections()[4], (std::set<int>{8}));
    // The same list control now carries the other kind of key, so code must ask the list for its
    // order and not rely on the control's id.
    EXPECT_EQ(dialog->KeyList(Dlg::IdInstruments).Order(), Clavis::qParameter);
    EXPECT_GT(facettatest::RenderPicture(*dialog, "table-settings.png"), 0u);

    // Resized, the second list moves its left edge by 17 % of the change.
    CRect before;
    dialog->GetDlgItem(Dlg::IdInstruments)->GetWindowRect(&before);
    CRect frame;
    dialog->GetWindowRect(&frame);
    dialog->MoveWindow(frame.left, frame.top, frame.Width() + 200, frame.Height() + 100);
    platform::ui::PumpPending();
    CRect after;
    dialog->GetDlgItem(Dlg::IdInstruments)->GetWindowRect(&after);
    EXPECT_NEAR(after.left - before.left, 34, 1);
    // Of the 200 added in width the right edge takes 120, or 60 %, and the left edge 34, so the
    // list becomes 86 wider. The bottom edge follows the full 100 in height. The tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(after.right - before.right, 120, 1);
    EXPECT_NEAR(after.bottom - before.bottom, 100, 1);

    // No key column left: OK shows the instrument column.
    for (int id : {Dlg::IdTestStep, Dlg::IdInstrument, Dlg::IdParameter, Dlg::IdLocationChannel, Dlg::IdSensor})
        dialog->CheckDlgButton(id, 0);
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog->Shown());
    // The 1 at index 1 is the instrument column that OK put back. The ones at 5, 6 and 9 belong to
    // columns the loop above did not untick, so they show that the rule leaves the rest alone.
    EXPECT_EQ(m_table->Settings().columns, (std::array<int, 10>{0, 1, 0, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(m_table->Settings().instrumentsAndParameters, 1);
}

}  // namespace
