// The preselection dialog offscreen: the order of each column (equal ones in reverse collection
// order, result code 1 first), hidden references never listed, a heading click that re-sorts and
// stays for the next dialog, OK marking the selected rows, OK without a selection, and a picture.

#include "archive-presentation/ui/wizards/VorauswahlDialog.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Messung {
    int64_t zeit;
    wchar_t const* serie;
    wchar_t const* typ;
    int bewertung;
    wchar_t const* pruefstand;
    bool verborgen;
};

// Collection order: the serial numbers S1 to S6 name them; S4 is hidden.
Messung const kMessungen[] = {
    {1700000300, L"B", L"T2", 0, L"P2", false},  // S1
    {1700000100, L"A", L"T1", 1, L"P1", false},  // S2
    {1700000200, L"B", L"T1", 2, L"P3", false},  // S3
    {1700000050, L"0", L"T0", 1, L"P0", true},   // S4
    {1700000400, L"C", L"T2", 1, L"P1", false},  // S5
    {1700000100, L"A", L"T3", 3, L"P2", false},  // S6
};

class Vorauswahl : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        CVorauswahlDialog::SortierspalteSetzen(0);
    }
    void TearDown() override {
        CVorauswahlDialog::SortierspalteSetzen(0);
        platform::SetResourceLanguage(0);
    }
    static void Fuellen(CVorauswahlDialog& dialog) {
        int n = 0;
        for (Messung const& m : kMessungen) {
            CMessungReferenz* r = dialog.sammlung.NeueMessung();
            r->EigenschaftenSetzen(m.zeit, m.serie, m.typ, L"", m.pruefstand, L"");
            r->ErgebnisSetzen(m.bewertung, 1, 0);
            r->Verbergen(m.verborgen);
            r->ExtraLabelSetzen(0, CString(("S" + std::to_string(++n)).c_str()));
        }
    }
    // The rows' measurements by their names S1 to S6.
    static std::vector<std::string> Namen(std::vector<CMessungReferenz*> const& zeilen) {
        std::vector<std::string> namen;
        for (CMessungReferenz const* r : zeilen)
            namen.push_back(platform::ToUtf8(r->ExtraLabel(0)));
        return namen;
    }
    static std::vector<std::string> ListenNamen(CVorauswahlDialog& dialog) {
        std::vector<std::string> namen;
        for (int z = 0; z < dialog.liste.GetItemCount(); ++z)
            namen.push_back(
                platform::ToUtf8(static_cast<CMessungReferenz const*>(dialog.liste.GetItemDataPtr(z))->ExtraLabel(0)));
        return namen;
    }
    seatest::ScopedSeas m_seas;
};

TEST_F(Vorauswahl, EachColumnsOrderWithEqualOnesInReverseAndHiddenOnesLeftOut) {
    CVorauswahlDialog dialog(nullptr);
    Fuellen(dialog);
    struct Fall {
        int spalte;
        std::vector<std::string> namen;
    };
    Fall const faelle[] = {
        // Time: S2 and S6 share theirs, the later in the collection first.
        {0, {"S6", "S2", "S3", "S1", "S5"}},
        // Serial: A (S6 before S2), B (S3 before S1), C.
        {1, {"S6", "S2", "S3", "S1", "S5"}},
        {2, {"S3", "S2", "S5", "S1", "S6"}},
        // Result code 1 first (S5 before S2), the rest equal in reverse order.
        {3, {"S5", "S2", "S6", "S3", "S1"}},
        {4, {"S5", "S2", "S6", "S1", "S3"}},
        // Any other column: all equal, the whole collection reversed.
        {7, {"S6", "S5", "S3", "S2", "S1"}},
    };
    for (Fall const& fall : faelle)
        EXPECT_EQ(Namen(CVorauswahlDialog::Reihenfolge(dialog.sammlung, fall.spalte)), fall.namen) << fall.spalte;
}

TEST_F(Vorauswahl, AHeadingClickSortsAndOkMarksTheSelectedRows) {
    CVorauswahlDialog dialog(nullptr);
    Fuellen(dialog);
    int gelaufen = 0;
    size_t const schritte = facettatest::DuringModal(
        [&] { EXPECT_EQ(dialog.DoModal(), IDOK); },
        {
            [&] {
                ASSERT_TRUE(dialog.IsWindow());
                CString titel;
                dialog.GetWindowText(titel);
                EXPECT_EQ(platform::ToUtf8(titel), "Messungen-Vorauswahl");
                EXPECT_EQ(ListenNamen(dialog), (std::vector<std::string>{"S6", "S2", "S3", "S1", "S5"}));
                EXPECT_EQ(platform::ToUtf8(dialog.liste.GetItemText(0, 1)), "A");
                EXPECT_EQ(platform::ToUtf8(dialog.liste.GetItemText(0, 2)), "T3");
                EXPECT_EQ(platform::ToUtf8(dialog.liste.GetItemText(0, 4)), "P2");
                // The bench column fills the rest of the width.
                CRect feld;
                dialog.liste.GetClientRect(&feld);
                int summe = 0;
                for (int s = 0; s < 5; ++s)
                    summe += dialog.liste.GetColumnWidth(s);
                EXPECT_GE(summe, feld.Width() - 1);
                CRect kopf;
                dialog.liste.Header().GetItemRect(3, &kopf);
                platform::ui::SendClick(dialog.liste.Header().m_hWnd, kopf.CenterPoint().x, kopf.CenterPoint().y);
                platform::ui::PumpPending();
                EXPECT_EQ(ListenNamen(dialog), (std::vector<std::string>{"S5", "S2", "S6", "S3", "S1"}));
                EXPECT_EQ(CVorauswahlDialog::Sortierspalte(), 3);
                dialog.liste.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                dialog.liste.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
                EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-preselection.png"), 0u);
                ++gelaufen;
                dialog.SendMessage(WM_COMMAND, IDOK, 0);
            },
        });
    EXPECT_EQ(schritte, 1u);
    EXPECT_EQ(gelaufen, 1);
    EXPECT_EQ(dialog.markiert, 2);
    std::vector<std::string> markierte;
    for (unsigned i = 0; i < dialog.sammlung.Anzahl(); ++i)
        if (dialog.sammlung.Messung(i)->IstMarkiert())
            markierte.push_back(platform::ToUtf8(dialog.sammlung.Messung(i)->ExtraLabel(0)));
    EXPECT_EQ(markierte, (std::vector<std::string>{"S3", "S5"}));

    // The next dialog keeps the column and shows the marks; OK without a selection marks nothing.
    CVorauswahlDialog zweiter(nullptr);
    Fuellen(zweiter);
    zweiter.sammlung.Messung(0)->Markieren(true);
    facettatest::DuringModal(
        [&] { EXPECT_EQ(zweiter.DoModal(), IDOK); },
        {
            [&] {
                EXPECT_EQ(ListenNamen(zweiter), (std::vector<std::string>{"S5", "S2", "S6", "S3", "S1"}));
                EXPECT_EQ(zweiter.liste.GetItemImage(4, 0), 1);
                EXPECT_EQ(zweiter.liste.GetItemImage(0, 0), 0);
                zweiter.SendMessage(WM_COMMAND, IDOK, 0);
            },
        });
    EXPECT_EQ(zweiter.markiert, 0);
    EXPECT_EQ(zweiter.ListeFuellen(-1), 6);
}

}  // namespace
