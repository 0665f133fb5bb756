// The camshaft source's settings window on Qt's offscreen platform: the source's values,
// refused patterns and thresholds, Apply with a valid pattern, the status after a block; a
// picture.

#include "VarnockTestSupport.h"
#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/speed-checks/DrehzahlNockenwelle.h"
#include "speed-and-resampling/ui/DrehzahlNockenwelleDlg.h"
#include "speed-and-resampling/ui/ResampUi.h"

#include "FacettaTestSupport.h"
#include "TessilTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

using namespace varnocktest;
using N = CDrehzahlNockenwelleDlg;

// Walks one window through its life: stored values shown, a block recognised, bad input refused,
// good input taken by OK. The steps build on each other, since the refusals are checked against
// the settings made at the start.
TEST_F(VarnockWindowsTest, CamshaftWindowRefusesBadPatternsAndAppliesGoodOnes) {
    auto* source = new CDrehzahlNockenwelleNp;
    source->SetUserIfName(L"Cam");
    source->Create(L"Cam", &root);
    root.AddModule(source);
    CamshaftSettings s;
    s.sensor = 12;
    s.lower = 0.3f;
    s.upper = 0.7f;
    source->ApplySettings(s);
    source->OpenSettingsDialog();
    platform::ui::PumpPending();
    N* w = varnockui::CamshaftWindowOf(*source);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsOpen());
    EXPECT_EQ(facettatest::ControlText(*w, N::IdSensor), CString(L"Clock"));
    EXPECT_EQ(facettatest::ControlText(*w, N::IdPattern), CString(L"..--"));
    EXPECT_EQ(facettatest::ControlText(*w, N::IdPulses), CString(L"4"));
    EXPECT_EQ(facettatest::ControlText(*w, N::IdUpper), CString(L"0.7"));
    EXPECT_EQ(w->IsDlgButtonChecked(N::IdHigh), BST_CHECKED);

    // A square wave block: the pattern is recognised and the window shows it.
    CDescription description = InputDescription(kBlock, kRate);
    CSignalieee32 block(description);
    block.reshape_array();
    block.set_id(5);
    unsigned i = 0;
    // Writes pulses of 102, 102, 307 and 307 high samples, each followed by 205 low ones: two
    // short and two long, matching the pattern "..--". One turn takes 307 + 307 + 512 + 512 = 1638
    // samples, and the inner limit cuts the last turn at the block's end.
    while (i < kBlock)
        for (unsigned h : {102u, 102u, 307u, 307u})
            for (unsigned k = 0; k < h + 205 && i < kBlock; ++k, ++i)
                block.begin()[i] = k < h ? 1.0f : 0.0f;
    CTrain train;
    source->ProcessSignal(block, train);
    // The statistics are requested between two blocks, so the second block can deliver them;
    // Refresh then brings them into the fields.
    ASSERT_TRUE(facettatest::ClickControl(*w, N::IdStatistics));
    CTrain again;
    source->ProcessSignal(block, again);
    w->Refresh();
    EXPECT_EQ(facettatest::ControlText(*w, N::IdStatus), CString(L"OK"));
    // The detector's long-term statistics of a 0/1 square wave, its interval not empty.
    EXPECT_GT(std::wcstof(facettatest::ControlText(*w, N::IdMax).GetString(), nullptr),
              std::wcstof(facettatest::ControlText(*w, N::IdMin).GetString(), nullptr));
    // The mean is shown together with a plus-minus sign, so the text is searched instead of being
    // read as one number.
    EXPECT_NE(std::wstring(facettatest::ControlText(*w, N::IdMean).GetString()).find(L"\u00b1"), std::wstring::npos);
    EXPECT_GT(facettatest::RenderPicture(*w, "varnock-camshaft.png"), 2000u);

    // The pulses field still holds 4 here: four equal characters, a pattern of three characters
    // and one with a foreign character are all refused.
    for (wchar_t const* bad : {L"....", L"..-", L".x-"}) {
        w->SetDlgItemText(N::IdPattern, bad);
        EXPECT_FALSE(w->Apply()) << bad;
    }
    EXPECT_EQ(source->Settings().pattern, CString(L"..--"));
    ASSERT_TRUE(facettatest::ClickControl(*w, IDOK));
    EXPECT_TRUE(w->IsOpen()) << "a refused pattern keeps the window";
    // A threshold that is no number is told, and nothing is taken.
    w->SetDlgItemText(N::IdPattern, L"..--");
    // Both fields are reset to valid numbers in each pass and then one is spoiled, so the single
    // message must come from that one. The valid 0.8 or 0.2 in the other field differs from the
    // stored 0.7 and 0.3, which would reveal a half-taken input.
    for (int id : {N::IdUpper, N::IdLower}) {
        w->SetDlgItemText(N::IdUpper, L"0.8");
        w->SetDlgItemText(N::IdLower, L"0.2");
        w->SetDlgItemText(id, L"0,5x");
        tessiltest::MessageBoxRecorder boxes;
        EXPECT_FALSE(w->Apply()) << id;
        ASSERT_EQ(boxes.Texts().size(), 1u) << id;
        EXPECT_EQ(boxes.Texts()[0], L"Please enter a number.");
        EXPECT_FLOAT_EQ(source->Settings().upper, 0.7f) << id;
        EXPECT_FLOAT_EQ(source->Settings().lower, 0.3f) << id;
    }
    w->SetDlgItemText(N::IdUpper, L"0.7");
    w->SetDlgItemText(N::IdLower, L"0.3");
    // Pattern and pulse count change together: three characters go with 3 pulses.
    w->SetDlgItemText(N::IdPattern, L".*-");
    w->SetDlgItemText(N::IdPulses, L"3");
    w->CheckRadioButton(N::IdHigh, N::IdLow, N::IdLow);
    ASSERT_TRUE(facettatest::ClickControl(*w, IDOK));
    EXPECT_FALSE(w->IsOpen());
    CamshaftSettings const taken = source->Settings();
    EXPECT_EQ(taken.pattern, CString(L".*-"));
    EXPECT_EQ(taken.pulsesPerRev, 3);
    EXPECT_FALSE(taken.high);
    // The sensor was not touched in the window and must come back unchanged.
    EXPECT_EQ(taken.sensor, 12);
}

}  // namespace
