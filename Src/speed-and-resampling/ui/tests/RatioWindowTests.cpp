// The ratio checker's window on Qt's offscreen platform: sources, rotors and key from the
// module, rotors disabled for a differential test, Apply handing the values to the module, and
// the progress texts; a picture.

#include "VarnockTestSupport.h"
#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/speed-checks/UebersetzungsPruefer.h"
#include "speed-and-resampling/ui/ResampUi.h"
#include "speed-and-resampling/ui/UebersetzungsPrueferDlg.h"

#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace varnocktest;
using U = CUebersetzungsPrueferDlg;

// Opens the ratio checker's window on a module with known settings, feeds it progress records by
// hand and compares the texts of its controls. Make prepares the module and Open shows its window,
// in that order, so that the window finds the settings in place. Values flow from the module to
// the controls on opening, and back to the module with Apply.
class RatioWindowTest : public VarnockWindowsTest {
protected:
    // The instrument goes into key[0] and selects the kind of test, ratio or differential. Both
    // sources are 20, and the two rotors differ so that a mix-up of their combos would show.
    CUebersetzungsPruefer* Make(int instrument) {
        auto* module = new CUebersetzungsPruefer;
        module->SetUserIfName(L"Ratio");
        module->Create(L"Ratio", &root);
        root.AddModule(module);
        RatioCheckSettings s;
        s.source1 = 20;
        s.source2 = 20;
        s.rotor1 = 1;
        s.rotor2 = 3;
        s.key[0] = instrument;
        module->ApplySettings(s);
        return module;
    }
    // The checks are EXPECT because gtest's ASSERT macros need a function returning void, and this
    // one returns the window.
    U& Open(CUebersetzungsPruefer& module) {
        module.OnPopupDialog();
        platform::ui::PumpPending();
        U* window = varnockui::RatioWindowOf(module);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->IsOpen());
        return *window;
    }
};

TEST_F(RatioWindowTest, ShowsTheModulesValuesAndTheCheck) {
    CUebersetzungsPruefer* module = Make(CUebersetzungsPruefer::kRatioTest);
    U& w = Open(*module);
    CString caption;
    w.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Ratio"));
    EXPECT_EQ(facettatest::ControlText(w, U::IdSource1), CString(L"Speed"));
    EXPECT_EQ(facettatest::ControlText(w, U::IdSource2), CString(L"Speed")) << "speed sources only";
    EXPECT_EQ(facettatest::ControlText(w, U::IdRotor2), CString(L"Rotor B"));
    EXPECT_EQ(facettatest::ControlText(w, U::IdRotor1), CString(L"Rotor A"));
    EXPECT_TRUE(facettatest::ControlEnabled(w, U::IdRotor1));
    // The target shown is ratio2, not ratio1. The deviation is (2.525 - 2.5) / 2.5 = 0.01, shown
    // as "1.0 %", and 0.8 seconds appear as 800 milliseconds.
    CUebersetzungsPruefer::Progress p;
    p.flag = 1;
    p.measured = 2.525f;
    p.ratio1 = 1.0f;
    p.ratio2 = 2.5f;
    p.seconds = 0.8f;
    w.ShowProgress(p);
    // The leading blank pads the number to six characters; "12.000" in the differential test fills
    // them without one.
    EXPECT_EQ(facettatest::ControlText(w, U::IdMeasured), CString(L" 2.525"));
    EXPECT_EQ(facettatest::ControlText(w, U::IdTarget), CString(L" 2.500"));
    EXPECT_EQ(facettatest::ControlText(w, U::IdDeviation), CString(L"1.0 %"));
    EXPECT_EQ(facettatest::ControlText(w, U::IdTime), CString(L"800"));
    EXPECT_GT(facettatest::RenderPicture(w, "varnock-ratio-check.png"), 2000u);
    // The record keeps its numbers, so the empty texts result from the flag alone.
    p.flag = 0;
    w.ShowProgress(p);
    EXPECT_EQ(facettatest::ControlText(w, U::IdMeasured), CString(L""));
    EXPECT_EQ(facettatest::ControlText(w, U::IdDeviation), CString(L""));
    // Apply: the combos' choices reach the module.
    auto* rotor2 = static_cast<CComboBoxX*>(w.GetDlgItem(U::IdRotor2));
    // Selects by rotor number, not by list position; a negative result means no such entry. The
    // module still has rotor 3, so finding 1 there afterwards proves that Apply passed the choice
    // on.
    ASSERT_GE(rotor2->SelectItemData(1), 0);
    ASSERT_TRUE(facettatest::ClickControl(w, U::IdApply));
    EXPECT_EQ(module->Settings().rotor2, 1);
    // Apply sends the whole set of settings, so the values left alone must come back unchanged.
    EXPECT_EQ(module->Settings().source2, 20);
    EXPECT_EQ(module->Settings().key[0], CUebersetzungsPruefer::kRatioTest);
    ASSERT_TRUE(facettatest::ClickControl(w, IDCANCEL));
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(RatioWindowTest, DifferentialTestHasNoRotors) {
    CUebersetzungsPruefer* module = Make(CUebersetzungsPruefer::kDifferentialTest);
    U& w = Open(*module);
    EXPECT_FALSE(facettatest::ControlEnabled(w, U::IdRotor1));
    EXPECT_FALSE(facettatest::ControlEnabled(w, U::IdRotor2));
    CUebersetzungsPruefer::Progress p;
    p.flag = 1;
    // In a differential test the measured field shows the smallest value, and the target is the
    // fixed text "> 0" instead of a ratio.
    p.smallest = 12.0f;
    w.ShowProgress(p);
    EXPECT_EQ(facettatest::ControlText(w, U::IdTarget), CString(L"> 0"));
    EXPECT_EQ(facettatest::ControlText(w, U::IdMeasured), CString(L"12.000"));
    w.DestroyWindow();
}

}  // namespace
