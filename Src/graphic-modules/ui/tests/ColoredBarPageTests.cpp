// The page of the coloured bars offscreen: the slider placed by the bar's value and setting it
// at once, the five preset swatches, the range applied and refused when the maximum is not
// above the minimum, Cancel taking the bar's values back.

#include "graphic-modules/GColoredBar.h"
#include "graphic-modules/ui/ColoredBarPage.h"

#include "PageRendering.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/SliderCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using facettatest::ControlText;
using P = CGColoredBarPP;

// SetUp builds a layout page over a sea in a temporary folder and a main frame that gathers the
// message boxes in frame->boxes. A test creates a bar on that page, opens its sheet through
// BarPage and acts on the controls by messages.
class ColoredBarPage : public ::testing::Test {
protected:
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        frame = std::make_unique<orbelleuitest::MainFrameAndBoxes>();
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
    }
    void TearDown() override {
        // PreDestroy runs while the page's sea and the main frame still exist, and the page is
        // released before the frame.
        page->PreDestroy();
        page.reset();
        frame.reset();
    }
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // SetPos alone sends the parent no message, so the scroll message is sent by hand. It carries
    // the slider's handle but position 0, so the place has to be read from the slider itself.
    static void Slide(CWnd& barPage, int position) {
        auto* slider = static_cast<CSliderCtrl*>(barPage.GetDlgItem(P::IdSlider));
        ASSERT_NE(slider, nullptr);
        slider->SetPos(position);
        barPage.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
    }
    // Returns null when no sheet opened, with sheet null too, so the callers assert on the
    // returned page before they use either.
    P* BarPage(CGColoredBar& bar, CGModPropSheet*& sheet) {
        sheet = orbelleuitest::OpenSheet(*windows, bar);
        return sheet != nullptr ? orbelleuitest::ActivatePage<P>(*sheet) : nullptr;
    }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::unique_ptr<orbelleuitest::MainFrameAndBoxes> frame;
    orbelle::OrbelleUiWindows* windows = nullptr;
};

TEST_F(ColoredBarPage, EachKindHasThePageWithItsSwatchesAndTheSliderAtItsValue) {
    for (wchar_t const* kind : {L"CGColoredBar", L"CGColoredHBar", L"CGColoredLRBar", L"CGColoredUDBar"}) {
        SCOPED_TRACE(CStringA(kind).GetString());
        auto* bar = dynamic_cast<CGColoredBar*>(page->CreateSubModule(kind, L"B", L"B", 12));
        ASSERT_NE(bar, nullptr);
        // With the range 0 to 100 the slider's place is the value itself; 37.9 shows as 37, where
        // rounding would give 38.
        bar->SetBarValue(37.9);
        CGModPropSheet* sheet = nullptr;
        P* barPage = BarPage(*bar, sheet);
        ASSERT_NE(barPage, nullptr);
        EXPECT_EQ(barPage->TabText(), CString(L"Balken Parameter"));
        EXPECT_EQ(static_cast<CSliderCtrl*>(barPage->GetDlgItem(P::IdSlider))->GetPos(), 37) << "cut to an integer";
        EXPECT_EQ(ControlText(*barPage, P::IdMin), CString(L"0"));
        EXPECT_EQ(ControlText(*barPage, P::IdMax), CString(L"100"));
        for (int i = 0; i < CGColoredBar::kPresetColours; ++i) {
            COLORREF const c = bar->PresetColor(i);
            char expected[32];
            std::snprintf(expected, sizeof expected, "%d %d %d", GetRValue(c), GetGValue(c), GetBValue(c));
            EXPECT_EQ(orbelleuitest::ControlColour(*barPage, P::IdFirstColour + i), expected) << i;
        }
        // The bar goes while its sheet is open, and the pending messages are worked off before the
        // next round creates a module under the same name B.
        page->SubmodulLoeschen(bar, true);
        platform::ui::PumpPending();
    }
}

TEST_F(ColoredBarPage, TheSliderSetsTheValueAtOnceAndApplyTakesTheRange) {
    auto* bar = dynamic_cast<CGColoredBar*>(page->CreateSubModule(L"CGColoredBar", L"B", L"B", 12));
    ASSERT_NE(bar, nullptr);
    CGModPropSheet* sheet = nullptr;
    P* barPage = BarPage(*bar, sheet);
    ASSERT_NE(barPage, nullptr);
    Slide(*barPage, 50);
    EXPECT_DOUBLE_EQ(bar->BarValue(), 50.0);

    barPage->SetDlgItemText(P::IdMin, L"10");
    // A decimal comma is accepted: the text is read as 20.5.
    barPage->SetDlgItemText(P::IdMax, L"20,5");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_TRUE(frame->boxes.empty());
    EXPECT_DOUBLE_EQ(bar->Minimum(), 10.0);
    EXPECT_DOUBLE_EQ(bar->Maximum(), 20.5);
    // The slider still stands at 50 of 100, so the value becomes 10 + 0.5 * (20.5 - 10) = 15.25;
    // the old value 50 would lie outside the new range.
    EXPECT_DOUBLE_EQ(bar->BarValue(), 15.25) << "the slider's place in the new range";
    CResourceEntry* range = sea.FindEntry(L"B_CGColoredBar_Range");
    ASSERT_NE(range, nullptr);
    // Field 1 holds the maximum. In the default C locale wcstod stops at a comma and would return
    // 20, so the sea line has to hold a point.
    EXPECT_DOUBLE_EQ(std::wcstod(range->Get(1).GetString(), nullptr), 20.5);
    EXPECT_DOUBLE_EQ(bar->BarValue(), 15.25) << "writing the settings keeps the value";

    Slide(*barPage, 100);
    EXPECT_DOUBLE_EQ(bar->BarValue(), 20.5);
}

TEST_F(ColoredBarPage, AMaximumNotAboveTheMinimumKeepsThePageWithItsMessage) {
    auto* bar = dynamic_cast<CGColoredBar*>(page->CreateSubModule(L"CGColoredBar", L"B", L"B", 12));
    ASSERT_NE(bar, nullptr);
    CGModPropSheet* sheet = nullptr;
    P* barPage = BarPage(*bar, sheet);
    ASSERT_NE(barPage, nullptr);
    int const index = sheet->GetActiveIndex();
    struct Language {
        bool german;
        wchar_t const* message;
    } const languages[] = {{true, L"Der Minimalwert muß kleiner als der Maximalwert sein!."},
                           {false, L"The minimum value must be smaller than the maximum value!"}};
    // The minimum typed is 10: a maximum of 10 is equal to it, 5 is below it and x is no number,
    // and the three are refused alike.
    for (Language const& language : languages)
        for (wchar_t const* max : {L"10", L"5", L"x"}) {
            orbelleuitest::TextLanguage texts(language.german);
            SCOPED_TRACE(CStringA(max).GetString());
            frame->boxes.clear();
            barPage->SetDlgItemText(P::IdMin, L"10");
            barPage->SetDlgItemText(P::IdMax, max);
            // Turning the page is what makes it check its fields. The refusal puts the bar's range
            // back into them, which is why both are typed anew in each round.
            sheet->SetActivePage(0);
            ASSERT_EQ(frame->boxes.size(), 1U);
            EXPECT_EQ(frame->boxes[0], CString(language.message));
            EXPECT_EQ(sheet->GetActiveIndex(), index) << "the page stays";
            EXPECT_EQ(ControlText(*barPage, P::IdMin), CString(L"0")) << "the bar's range again";
            EXPECT_EQ(ControlText(*barPage, P::IdMax), CString(L"100"));
            EXPECT_DOUBLE_EQ(bar->Maximum(), 100.0);
        }
    // Cancel takes the bar's values back into the page.
    barPage->SetDlgItemText(P::IdMax, L"70");
    // 70 lies above the minimum 0 and would be a valid maximum, so the 100 below is due to Cancel
    // and not to a refusal.
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_DOUBLE_EQ(bar->Maximum(), 100.0);
}

}  // namespace
