// The single-value key filter, offscreen and modeless: it shows the target pattern, typed parts
// and emptied edits ("*") go into its pattern and the target on Apply and OK, "Rücksetzen"
// shows six "*" without touching the target, "Prüfen" stays disabled, a second show keeps the
// one window, Cancel closes and changes nothing.

#include "archive-presentation/ui/data-dialogs/EzakeweClavisFilter.h"

#include "archive/QuinterMFC.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include "FacettaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using CF = CEzakeweClavisFilter;

class ClavisFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    }
    void TearDown() override { platform::SetResourceLanguage(0); }
    static void Tippen(CF& filter, int id, const wchar_t* text) {
        filter.SetDlgItemText(id, L"");
        platform::ui::SendText(filter.GetDlgItem(id)->GetSafeHwnd(), text);
        platform::ui::PumpPending();
    }
    CQuinterMFC m_ziel{L"Hochlauf", L"K1", L"Lager", L"Pegel", L"Ordnung 2", L"S7"};
};

TEST_F(ClavisFilterTest, ApplyAndOkTakeTheEditsEmptyOnesAsAsterisks) {
    CF filter;
    filter.ziel = &m_ziel;
    filter.Zeigen();
    ASSERT_TRUE(filter.Offen());
    const HWND fenster = filter.GetSafeHwnd();
    EXPECT_EQ(facettatest::ControlText(filter, CF::IdModus), L"Hochlauf");
    EXPECT_EQ(facettatest::ControlText(filter, CF::IdInstrument), L"Pegel");
    EXPECT_EQ(facettatest::ControlText(filter, CF::IdParameter), L"Ordnung 2");
    EXPECT_EQ(facettatest::ControlText(filter, CF::IdOrt), L"Lager");
    EXPECT_EQ(facettatest::ControlText(filter, CF::IdKanal), L"K1");
    EXPECT_EQ(facettatest::ControlText(filter, CF::IdSensor), L"S7");
    EXPECT_FALSE(facettatest::ControlEnabled(filter, CF::IdPruefen));
    // A second show keeps the window.
    filter.Zeigen();
    EXPECT_EQ(filter.GetSafeHwnd(), fenster);
    facettatest::RenderPicture(filter, "pellion-clavis-filter.png");
    // Emptied instrument and sensor, another parameter: Apply.
    Tippen(filter, CF::IdInstrument, L"");
    Tippen(filter, CF::IdSensor, L"");
    Tippen(filter, CF::IdParameter, L"Ordnung 4");
    EXPECT_TRUE(facettatest::ClickControl(filter, CF::IdUebernehmen));
    const CQuinterMFC erwartet(L"Hochlauf", L"K1", L"Lager", CQuinterMFC::Asterisk(), L"Ordnung 4",
                               CQuinterMFC::Asterisk());
    EXPECT_EQ(filter.Muster(), erwartet);
    EXPECT_EQ(m_ziel, erwartet);
    EXPECT_EQ(facettatest::ControlText(filter, CF::IdSensor), CQuinterMFC::Asterisk());
    EXPECT_TRUE(filter.Offen());
    // Reset shows six asterisks; the target keeps its pattern until OK.
    EXPECT_TRUE(facettatest::ClickControl(filter, CF::IdRuecksetzen));
    for (int id : {CF::IdModus, CF::IdInstrument, CF::IdParameter, CF::IdOrt, CF::IdKanal, CF::IdSensor})
        EXPECT_EQ(facettatest::ControlText(filter, id), CQuinterMFC::Asterisk()) << id;
    EXPECT_EQ(m_ziel, erwartet);
    Tippen(filter, CF::IdKanal, L"K2");
    EXPECT_TRUE(facettatest::ClickControl(filter, IDOK));
    EXPECT_FALSE(filter.Offen());
    EXPECT_FALSE(filter.IsWindow());
    EXPECT_EQ(m_ziel, CQuinterMFC(CQuinterMFC::Asterisk(), L"K2", CQuinterMFC::Asterisk(), CQuinterMFC::Asterisk(),
                                  CQuinterMFC::Asterisk(), CQuinterMFC::Asterisk()));
}

TEST_F(ClavisFilterTest, CancelClosesAndChangesNothingAndTheNextShowReadsTheTargetAgain) {
    CF filter;
    filter.ziel = &m_ziel;
    const CQuinterMFC vorher = m_ziel;
    filter.Zeigen();
    Tippen(filter, CF::IdModus, L"Auslauf");
    EXPECT_TRUE(facettatest::ClickControl(filter, IDCANCEL));
    EXPECT_FALSE(filter.Offen());
    EXPECT_EQ(m_ziel, vorher);
    filter.Zeigen();
    EXPECT_EQ(facettatest::ControlText(filter, CF::IdModus), L"Hochlauf");
    EXPECT_TRUE(facettatest::ClickControl(filter, IDCANCEL));
    // Without a target the filter works on its own pattern.
    CF allein;
    allein.Zeigen();
    EXPECT_EQ(facettatest::ControlText(allein, CF::IdModus), L"");
    EXPECT_TRUE(facettatest::ClickControl(allein, IDOK));
    EXPECT_EQ(allein.Muster(), CQuinterMFC::TheAsterisks());
}

}  // namespace
