// The "Schnitte" dialog of a section exporter on Qt's offscreen platform, opened from the
// module's special menu entry: the plots and the text box offered, the enabling, OK and
// "Abbruch".

#include "spectrogram-3d/ui/GArraySectionExporter.h"
#include "spectrogram-3d/ui/GArrayVisualizerPP.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Dialog = CGArrayVisualizerPP;

// Runs the dialog from inside the test: WhenShown stores a step, OnSpecial then opens the dialog,
// and the step works its controls and ends with OK or Cancel. OnSpecial is expected to return once
// the dialog is closed, so results gathered by the step and the exporter's state are checked after
// it. SetUp builds a page with two plots, a text box and an exporter fed with three curves, all on
// one private sea.
class SectionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // A fatal failure in SetUp keeps the test body from running, so no test opens a dialog
        // without the loaded UI library.
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        sea.Create();
        page = std::make_unique<CLayoutViewContainer>();
        // The page is given the address of the member sea, so the sea has to be created before and
        // must outlive the page.
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        first = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P1", L"P1", 12));
        second = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P2", L"P2", 12));
        box = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
        exporter =
            dynamic_cast<CGArraySectionExporter*>(page->CreateSubModule(L"CGArraySectionExporter", L"E", L"E", 12));
        ASSERT_NE(exporter, nullptr);
        data = std::make_unique<CSigCurveArray>(3);
        data->Expandieren(3);
        for (unsigned row = 0; row < 3; ++row) {
            CSigCurveExt curve(20);
            // Sample i of row r is i + r, so neighbouring rows differ by 1 at each sample.
            for (unsigned i = 0; i < 20; ++i)
                curve.SetAt(i, static_cast<float>(i + row));
            curve.SetXMinMax(0.0F, 200.0F);
            curve.ResetVMinMax();
            // The rows are dated 10, 20 and 30; a z position of 20 therefore means row 1.
            curve.Date(10.0F * static_cast<float>(row + 1));
            data->KurveSetzen(row, &curve);
        }
        exporter->PlotSigCurveArray(data.get(), nullptr);
    }
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        // Handles the messages left over from taking the page down, before the next test starts.
        platform::ui::PumpPending();
    }
    static void WhenShown(std::function<void(CWnd&)> step) { orbelleuitest::WhenShown(Dialog::IdFirstPlot, step); }
    static bool Enabled(CWnd& window, int id) {
        CWnd* control = window.GetDlgItem(id);
        // A missing control counts as disabled, so a true result proves both that the control
        // exists and that it can be used.
        return control != nullptr && control->IsWindowEnabled() != FALSE;
    }
    static void Choose(CWnd& dialog, int id, int index) {
        // SetCurSel changes the selection without telling the parent, so the CBN_SELCHANGE that a
        // user's choice would cause is sent by hand. Without it the dialog would not learn of the
        // choice.
        static_cast<CComboBox*>(dialog.GetDlgItem(id))->SetCurSel(index);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    }
    static void Press(CWnd& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    // Plain pointers to modules made through the page; they are good only until TearDown resets
    // it.
    CGSigCurvePlot* first = nullptr;
    CGSigCurvePlot* second = nullptr;
    CGTextBox* box = nullptr;
    CGArraySectionExporter* exporter = nullptr;
    std::unique_ptr<CSigCurveArray> data;
};

TEST_F(SectionDialog, OkTakesThePlotsThePositionsAndTheTextBox) {
    int counts[3] = {};
    bool enabledBefore = true, enabledAfter = false;
    WhenShown([&](CWnd& dialog) {
        // Entry 0 of the plot lists stands for no plot, so P1 is index 1 and P2 index 2. The text
        // box list is built alike: two entries, the box at index 1.
        for (int i = 0; i < 3; ++i)
            counts[i] = static_cast<CComboBox*>(dialog.GetDlgItem(i == 0   ? Dialog::IdFirstPlot
                                                                  : i == 1 ? Dialog::IdSecondPlot
                                                                           : Dialog::IdValueBox))
                            ->GetCount();
        // Read before the first choice, since choosing a plot is what enables the position field.
        enabledBefore = Enabled(dialog, Dialog::IdXPosition);
        Choose(dialog, Dialog::IdFirstPlot, 1);
        enabledAfter = Enabled(dialog, Dialog::IdXPosition) && Enabled(dialog, Dialog::IdFirstY);
        Choose(dialog, Dialog::IdSecondPlot, 2);
        Choose(dialog, Dialog::IdValueBox, 1);
        dialog.SetDlgItemText(Dialog::IdXPosition, L"55");
        dialog.SetDlgItemText(Dialog::IdZPosition, L"20");
        dialog.SendDlgItemMessage(Dialog::IdFirstY, BM_SETCHECK, BST_CHECKED, 0);
        std::filesystem::path const folder = platform::testing::PictureFolder("trivolt");
        std::filesystem::create_directories(folder);
        // The picture has to be taken before OK, which closes the dialog.
        EXPECT_TRUE(platform::ui::RenderToPng(dialog, (folder / "section-dialog.png").wstring().c_str()));
        Press(dialog, Dialog::IdOk);
    });
    exporter->OnSpecial(CPoint());
    EXPECT_EQ(counts[0], 3) << "\"(Kein Plot)\" and the two plots";
    EXPECT_EQ(counts[2], 2) << "the text box of the page";
    EXPECT_FALSE(enabledBefore) << "no plot chosen";
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(exporter->SchnittPlotX(), first);
    EXPECT_EQ(exporter->SchnittPlotZ(), second);
    EXPECT_EQ(exporter->ValueTextBox(), box);
    EXPECT_FLOAT_EQ(exporter->XSectionPosition(), 55.0F);
    EXPECT_FLOAT_EQ(exporter->ZSectionPosition(), 20.0F);
    EXPECT_EQ(exporter->AutomaticAxes()[1], 1);
    // The z position 20 is the date of row 1. The pointers are compared, so the exporter must work
    // on the very array it was given.
    EXPECT_EQ(exporter->SchnittKurveZ(), data->Kurve(1));
    EXPECT_NE(box->Text(), CString(L"-")) << "the value at the crossing";
}

// A position that is no number keeps the dialog open with one message; OK with a number closes it.
TEST_F(SectionDialog, OkWithAPositionThatIsNoNumberAsksForANumber) {
    LANGID const before = platform::GetResourceLanguage();
    // The message is compared word for word, so the language is fixed to German. It is a
    // process-wide setting and is put back at the end.
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    std::vector<CString> messages;
    // The hook answers in place of a real message box, which would wait for a user, and keeps the
    // text for the check.
    platform::MessageBoxHook const previous =
        platform::SetMessageBoxHook([&messages](CString const& text, CString const&, UINT) {
            messages.push_back(text);
            return IDOK;
        });
    std::vector<bool> openAfterRefusal;
    WhenShown([&](CWnd& dialog) {
        Choose(dialog, Dialog::IdFirstPlot, 1);
        Choose(dialog, Dialog::IdSecondPlot, 2);
        // Each round first fills both fields with good numbers and then spoils one, so a refusal
        // can come only from that field. "inf" is refused too, although C++ number parsing accepts
        // it.
        for (auto [id, text] : {std::pair{Dialog::IdXPosition, L"abc"}, std::pair{Dialog::IdZPosition, L"inf"}}) {
            dialog.SetDlgItemText(Dialog::IdXPosition, L"55");
            dialog.SetDlgItemText(Dialog::IdZPosition, L"20");
            dialog.SetDlgItemText(id, text);
            Press(dialog, Dialog::IdOk);
            openAfterRefusal.push_back(dialog.IsWindowVisible() != FALSE);
        }
        // The second round left 55 in the x field and "inf" in the z field, so only z needs a
        // number before OK succeeds.
        dialog.SetDlgItemText(Dialog::IdZPosition, L"30");
        Press(dialog, Dialog::IdOk);
    });
    exporter->OnSpecial(CPoint());
    platform::SetMessageBoxHook(previous);
    platform::SetResourceLanguage(before);
    // One message for each of the two refused presses; the third press, with 55 and 30, adds none.
    EXPECT_EQ(messages, (std::vector<CString>(2, L"Bitte eine Zahl eingeben.")));
    EXPECT_EQ(openAfterRefusal, (std::vector<bool>{true, true}));
    EXPECT_FLOAT_EQ(exporter->XSectionPosition(), 55.0F);
    EXPECT_FLOAT_EQ(exporter->ZSectionPosition(), 30.0F);
    EXPECT_EQ(exporter->SchnittPlotX(), first);
}

// A plot and a position are entered and then dropped with Cancel. The exporter must still show
// what it had before the dialog: no plot and position 0.
TEST_F(SectionDialog, AbbruchChangesNothing) {
    WhenShown([&](CWnd& dialog) {
        Choose(dialog, Dialog::IdFirstPlot, 1);
        dialog.SetDlgItemText(Dialog::IdXPosition, L"77");
        Press(dialog, Dialog::IdCancel);
    });
    exporter->OnSpecial(CPoint());
    EXPECT_EQ(exporter->SchnittPlotX(), nullptr);
    EXPECT_FLOAT_EQ(exporter->XSectionPosition(), 0.0F);
}

}  // namespace
