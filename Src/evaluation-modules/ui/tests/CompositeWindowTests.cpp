// The composite action test's windows on the offscreen platform, on a module in a tree over
// composite.lake: the scope window with the six items of a signal in the panes and colours of
// "-ScopeCurveSettings", its settings dialog, and the module dialog's result table with its link
// and edit cells.

#include "ShiftTestSupport.h"

#include "evaluation-modules/CompositeActionTestModule.h"
#include "evaluation-modules/ui/CompositeWindows.h"
#include "evaluation-modules/ui/EzakeweWindows.h"
#include "evaluation-modules/ui/OstrelUiLibrary.h"

#include "plot/ui/Scope.h"

#include "FacettaTestSupport.h"
#include "RefusedInput.h"

#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Samples per block. Revolution() also uses it for the step 1/kN, so a block spans exactly 1 on
// its x axis; changing it keeps that span and alters only the resolution.
unsigned const kN = 1024;

// Builds a test profile around 26.2: one sine of amplitude 0.03 over the block, shifted by k
// radians, and a ripple of 0.003 with 23 cycles. Both run through whole cycles, so they average
// out and the mean stays 26.2 for any k. The result table test relies on this when it expects
// 52.4, twice the mean.
std::vector<float> Gear(unsigned k) {
    std::vector<float> x(kN);
    for (unsigned i = 0; i < kN; ++i) {
        double const angle = 2.0 * 3.14159265358979 * i / kN;
        x[i] = static_cast<float>(26.2 + 0.03 * std::sin(angle + k) + 0.003 * std::sin(23.0 * angle));
    }
    return x;
}

// Adds a main frame to the module tree, because the scope opens as an MDI child and ScopeFrame()
// finds it through that frame. Each test calls BuildModule() first; Cat(), Revolution() and
// Curves() need the module it creates.
class CompositeWindows : public shifttest::ShiftTree {
protected:
    std::string LakeName() const override { return "composite.lake"; }
    // The main window is made and registered before the tree is set up, so that it is already
    // there for anything that asks for it from then on.
    void SetUp() override {
        platform::ui::StartForTests();
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 900)));
        AfxSetMainWnd(m_main);
        shifttest::ShiftTree::SetUp();
    }
    // Undoes SetUp() in reverse: the tree goes while the main frame still exists, then the frame,
    // then the messages its destruction left in the queue.
    void TearDown() override {
        shifttest::ShiftTree::TearDown();
        m_main->DestroyWindow();
        AfxSetMainWnd(nullptr);
        platform::ui::PumpPending();
    }
    void BuildModule() {
        Build(L"CCompositeActionTestModule", {{L"M-Params", L"0 0 1"}}, true, {L"ResultOutput"});
        Command(L"BeginMode", 3);
        Pump();
    }
    CCompositeActionTestModule& Cat() { return *dynamic_cast<CCompositeActionTestModule*>(Module()); }
    // Sends one block as one train. The tree is pumped first and the window messages after it, so
    // what the module posts to its windows has also been handled when this returns and a test can
    // read the controls at once.
    void Revolution(unsigned k) {
        CSignalieee32 signal = tessiltest::MakeSignal(Gear(k), kN, 1.0f / kN, CMeasuringUnit::muCount);
        signal.clavis() = CClavis(3, 0, 1, 1, 0, 30).Base();
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
        Pump();
        platform::ui::PumpPending();
    }
    // Gives the active MDI child, or null when there is none or it is of another type. Call it
    // while the scope is the active child.
    CStandaloneFrameWnd* ScopeFrame() { return dynamic_cast<CStandaloneFrameWnd*>(m_main->MDIGetActive()); }
    // The curve numbers of the signal's six items.
    std::vector<int> Curves() {
        std::vector<int> curves;
        // The key equals the one Revolution() puts on its signal except for the leading -1 in
        // place of 3. If the callback does not run, the vector stays empty, which the size check
        // in the scope test catches. An item without a curve yields -1.
        Cat().WithSideCar(CClavis(-1, 0, 1, 1, 0, 30), [&](auto& car) {
            for (unsigned i = 0; i < CCompositeActionTestModule::kItems; ++i)
                curves.push_back(car.Item(i).curve);
        });
        return curves;
    }
    CMDIFrameWnd* m_main = nullptr;
};

TEST_F(CompositeWindows, TheScopeShowsTheItemsInTheirStoredPanesAndColours) {
    // Six key numbers come first, then a triple for each of the six items: shown, pane, colour. "1
    // 1 5" is the third item, shown in pane 1 with colour 5; the last, "0 0 8", is hidden. The
    // line is stored before the module is built.
    CSeaBase::PreferenceSea()->AddListLine(L"M-ScopeCurveSettings",
                                           L"-1 0 1 1 0 30 1 0 3 1 0 4 1 1 5 1 1 6 1 1 7 0 0 8");
    BuildModule();
    Cat().ProcessContextMenu(1);
    ASSERT_TRUE(Cat().ScopeOpen());
    CStandaloneFrameWnd* frame = ScopeFrame();
    ASSERT_NE(frame, nullptr);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"M Scopes"));
    auto* view = dynamic_cast<CnScopeView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CnScope& scope = *view->DasScope();

    Command(L"StartAcousticMeasurement");
    Revolution(0);
    Revolution(1);
    std::vector<int> const curves = Curves();
    ASSERT_EQ(curves.size(), 6u);
    // These are the colours and panes of the first five triples in the stored line. The sixth item
    // is hidden and gets its own check after the loop.
    unsigned const colours[5] = {3, 4, 5, 6, 7}, panes[5] = {0, 0, 1, 1, 1};
    for (unsigned i = 0; i < 5; ++i) {
        ASSERT_GE(curves[i], 0) << i;
        EXPECT_EQ(scope.KurvenFarbe(static_cast<unsigned>(curves[i])), static_cast<int>(colours[i])) << i;
        EXPECT_EQ(scope.KurvenPane(static_cast<unsigned>(curves[i])), static_cast<int>(panes[i])) << i;
        EXPECT_FALSE(scope.KurveIstAusgeblendet(curves[i])) << i;
    }
    EXPECT_EQ(curves[5], -1) << "the tooth-to-tooth mark is not shown";
    scope.AutoscaleAusfuehren(1 | 2, -1);
    EXPECT_GT(facettatest::RenderPicture(*frame, "composite_scope.png"), 0u);

    // The settings dialog hides the filtered curve; the scope lets it go.
    Cat().ScopeDialog().Open();
    auto* settings = dynamic_cast<CCompositeActionTestScopeDlgWindow*>(ostrelui::WindowOf(&Cat().ScopeDialog()));
    ASSERT_NE(settings, nullptr);
    // Control 1071 belongs to the third item: unticking it and pressing OK turns Curves()[2] to -1
    // while the measurement is still running.
    EXPECT_EQ(settings->IsDlgButtonChecked(1071), BST_CHECKED);
    EXPECT_EQ(settings->IsDlgButtonChecked(1060), BST_UNCHECKED);
    settings->CheckDlgButton(1071, BST_UNCHECKED);
    ASSERT_TRUE(facettatest::ClickControl(*settings, IDOK));
    EXPECT_EQ(Curves()[2], -1);
    Command(L"StopAcousticMeasurement");
    Pump();

    // Closed by hand: the open state and the curve settings are stored.
    frame->DestroyWindow();
    platform::ui::PumpPending();
    EXPECT_FALSE(Cat().ScopeOpen());
    // The fallback is true, so a missing entry would fail here; only a stored false passes.
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"M-FrameOpen", 0, true));
    CResourceList list(CSeaBase::PreferenceSea(), L"M-ScopeCurveSettings");
    // The stored line has been replaced, not joined by a second one for the same key.
    ASSERT_EQ(list.NrElements(), 1u);
    list.GotoHead();
    CString line;
    list.GetCurrentLine()->GetLineValuePart(line);
    // Compared with the line stored at the start, only the third triple has changed, from "1 1 5"
    // to "0 1 5". Pane and colour survive the hiding.
    EXPECT_EQ(std::wstring(line.GetString()), L"-1 0 1 1 0 30 1 0 3 1 0 4 0 1 5 1 1 6 1 1 7 0 0 8");
}

TEST_F(CompositeWindows, TheModuleDialogOpensWithItsSettingsBeforeAnySignal) {
    BuildModule();
    ASSERT_FALSE(Cat().CurrentType());
    Cat().OnPopupDialog();
    auto* window = dynamic_cast<CCompositeActionTestModuleDlgWindow*>(ostrelui::WindowOf(&Cat().ModuleDialog()));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->List().GetItemCount(), 0);
    EXPECT_EQ(facettatest::ControlText(*window, CCompositeActionTestModuleDlgWindow::IdRevolutions), CString(L"0"));
    EXPECT_EQ(window->IsDlgButtonChecked(CCompositeActionTestModuleDlgWindow::IdStopStreaming), BST_CHECKED);
}

TEST_F(CompositeWindows, TheResultTableListsTheSignalWithItsLinkAndCorrectionCells) {
    BuildModule();
    Command(L"StartAcousticMeasurement");
    Revolution(0);
    Command(L"StopAcousticMeasurement");
    Pump();
    Cat().OnPopupDialog();
    auto* window = dynamic_cast<CCompositeActionTestModuleDlgWindow*>(ostrelui::WindowOf(&Cat().ModuleDialog()));
    ASSERT_NE(window, nullptr);
    CXListCtrl& list = window->List();
    ASSERT_EQ(list.GetItemCount(), 1);
    // GetColumn fills only what the mask names and writes the heading into the caller's buffer, so
    // both the pointer and its length must be set before the call.
    LVCOLUMNW column{};
    wchar_t text[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 64;
    ASSERT_TRUE(list.GetColumn(5, &column));
    EXPECT_EQ(std::wstring(text), L"Zero Adjust");
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"Rotor A"));
    // 52.4 is the diameter to the mean radius 26.2 of Gear(). Only four characters are compared,
    // so the number of further decimals does not matter.
    EXPECT_EQ(list.GetItemText(0, 1).Left(4), CString(L"52.4"));
    EXPECT_EQ(list.GetItemText(0, 5), CString(L"Click to adjust"));
    EXPECT_TRUE(list.GetItemProperty(0, 5, XLC_HYPERLINK));
    EXPECT_TRUE(list.GetItemProperty(0, 6, XLC_EDIT));
    EXPECT_EQ(facettatest::ControlText(*window, CCompositeActionTestModuleDlgWindow::IdRevolutions), CString(L"0"));
    EXPECT_EQ(window->IsDlgButtonChecked(CCompositeActionTestModuleDlgWindow::IdReverse), BST_UNCHECKED);
    EXPECT_EQ(facettatest::ControlText(*window, CCompositeActionTestModuleDlgWindow::IdMode), CString(L"Run up"));
    EXPECT_GT(facettatest::RenderPicture(*window, "composite_dialog.png"), 0u);

    // Resizing sizes the columns to their contents again.
    list.SetColumnWidth(0, 4);
    CRect frame;
    window->GetWindowRect(&frame);
    // SWP_NOMOVE makes the two zeros irrelevant. The size must really change, or no resize would
    // reach the window.
    window->SetWindowPos(nullptr, 0, 0, frame.Width() + 40, frame.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    // Column 0 was just squeezed to 4 pixels, so it can hold "Rotor A" again only if the resize
    // recalculated it.
    EXPECT_GE(list.GetColumnWidth(0), list.GetStringWidth(L"Rotor A"));

    // An edited correction, then the link: the row shows the correction as its diameter.
    list.SetItemText(0, 6, L"52.3");
    // The test calls the list's callback itself, in the order a user would cause: first the edited
    // cell 6, then the link in cell 5, which takes over the correction. The diameter then goes
    // from 52.4 to 52.3.
    list.m_StateCallback(0, 6);
    list.m_StateCallback(0, 5);
    EXPECT_EQ(list.GetItemText(0, 1).Left(4), CString(L"52.3"));
    EXPECT_EQ(list.GetItemText(0, 6).Left(4), CString(L"52.3"));

    // Apply takes the fields.
    window->SetDlgItemText(CCompositeActionTestModuleDlgWindow::IdRevolutions, L"7");
    window->CheckDlgButton(CCompositeActionTestModuleDlgWindow::IdReverse, BST_CHECKED);
    ASSERT_TRUE(facettatest::ClickControl(*window, CProcModuleDialogWindow::IdApply));
    EXPECT_EQ(Cat().Revolutions(), 7u);
    EXPECT_TRUE(Cat().SensorReverse());
}

// A count of revolutions that is no whole number is told at Apply and at OK, and nothing reaches
// the module: "abc" would otherwise be 0, every revolution.
TEST_F(CompositeWindows, ACountOfRevolutionsThatIsNoNumberIsToldAndNothingIsApplied) {
    BuildModule();
    // 7 differs from everything a lenient conversion could make of the texts below: 0 from "abc",
    // 5 from "5 turns", 2 from "2.5". An unchanged 7 therefore proves the refusal.
    Cat().SetSettings(7, false, true);
    Cat().OnPopupDialog();
    auto* window = dynamic_cast<CCompositeActionTestModuleDlgWindow*>(ostrelui::WindowOf(&Cat().ModuleDialog()));
    ASSERT_NE(window, nullptr);
    // A valid change next to the bad field. It must not be taken either, which shows that a
    // refusal covers the whole dialog.
    window->CheckDlgButton(CCompositeActionTestModuleDlgWindow::IdReverse, BST_CHECKED);
    for (wchar_t const* text : {L"abc", L"5 turns", L"2.5"}) {
        SCOPED_TRACE(platform::ToUtf8(CString(text)));
        window->SetDlgItemText(CCompositeActionTestModuleDlgWindow::IdRevolutions, text);
        std::vector<std::wstring> const told = ostreluitest::ToldAtApplyAndOk(*window);
        // One message from Apply and one from OK; the next check wants the same text from both.
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0], told[1]);
        EXPECT_TRUE(window->IsWindow()) << "the window stays for the correction";
        EXPECT_EQ(Cat().Revolutions(), 7u);
        EXPECT_FALSE(Cat().SensorReverse());
    }
}

}  // namespace
