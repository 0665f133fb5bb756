// The window library fills a caller's combo box for the engine: the report choice of the hosts'
// numbered command lands in real boxes, unsorted and sorted, with its item data and selection.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/Rapport.h"

#include "platform/ui/ComboBox.h"

#include "FacettaTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two live drop-down lists, one keeping insertion order and one with CBS_SORT, are filled through
// the report list and directly through pellion::KombiFuellen, then read back by text, item data
// and selection. The fixture creates both as children of a top-level window, the sorted one under
// the next id. Since a sorting box may place an item elsewhere than the caller's list does, the
// tests check contents and selection separately. The helpers return plain strings so that a whole
// box can be compared at once.
constexpr UINT kKombiId = 4711;

class KombiFuellen : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(m_fenster.CreateEx(0, nullptr, L"Kombis", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(
            m_unsortiert.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 5, 205, 155), &m_fenster, kKombiId));
        ASSERT_TRUE(m_sortiert.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(5, 5, 205, 155),
                                      &m_fenster, kKombiId + 1));
    }
    void TearDown() override {
        // The boxes go before their parent, which would otherwise destroy its child windows along
        // with itself.
        m_unsortiert.DestroyWindow();
        m_sortiert.DestroyWindow();
        m_fenster.DestroyWindow();
    }
    static std::vector<std::wstring> Texte(CComboBox const& combo) {
        std::vector<std::wstring> texte;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            texte.emplace_back(text.GetString());
        }
        return texte;
    }
    // GetCurSel gives a negative value when nothing is selected; "-" stands for that, so one
    // comparison covers both cases.
    static std::wstring Gewaehlt(CComboBox const& combo) {
        int const i = combo.GetCurSel();
        if (i < 0)
            return L"-";
        CString text;
        combo.GetLBText(i, text);
        return text.GetString();
    }

    CWnd m_fenster;
    CComboBox m_unsortiert;
    CComboBox m_sortiert;
};

TEST_F(KombiFuellen, TheReportChoiceReplacesTheContentKeepsTheReportsAndSelectsByPrefix) {
    ASSERT_NE(pellion::GetPellionWindows(), nullptr);
    CGtrArPrRapport seite;
    CRapport* const zweiter = seite.RapportListe.NeuerRapport(L"Zweiter Lauf");
    // The mark keeps this report out of the choice: four reports are made, yet the boxes are
    // expected to hold three.
    seite.RapportListe.NeuerRapport(L"Hilfsbericht")->Merkmale = 1;
    CRapport* const erster = seite.RapportListe.NeuerRapport(L"Anlauf");
    CRapport* const dritter = seite.RapportListe.NeuerRapport(L"zweiter Versuch");
    // An old, selected entry is placed in both boxes so that the tests can tell replacing from
    // appending.
    for (CComboBox* combo : {&m_unsortiert, &m_sortiert}) {
        combo->AddString(L"alt");
        combo->SetCurSel(0);
    }

    // "zw" fits "Zweiter Lauf" and "zweiter Versuch" when case is ignored; the earlier one in the
    // list wins.
    seite.RapportAuswahlFuellen(&m_unsortiert, L"zw", 0);
    EXPECT_EQ(Texte(m_unsortiert), (std::vector<std::wstring>{L"Zweiter Lauf", L"Anlauf", L"zweiter Versuch"}));
    EXPECT_EQ(m_unsortiert.GetItemDataPtr(0), zweiter);
    EXPECT_EQ(m_unsortiert.GetItemDataPtr(1), erster);
    EXPECT_EQ(m_unsortiert.GetItemDataPtr(2), dritter);
    EXPECT_EQ(Gewaehlt(m_unsortiert), L"Zweiter Lauf") << "the first in list order, whatever the case";

    // A sorting box: the item the list chose is selected where the box placed it.
    seite.RapportAuswahlFuellen(&m_sortiert, L"zweiter v", 0);
    EXPECT_EQ(Texte(m_sortiert), (std::vector<std::wstring>{L"Anlauf", L"Zweiter Lauf", L"zweiter Versuch"}));
    EXPECT_EQ(Gewaehlt(m_sortiert), L"zweiter Versuch");
    EXPECT_EQ(m_sortiert.GetItemDataPtr(2), dritter);

    // No text, or one nothing begins with: the box is refilled and nothing is selected.
    for (wchar_t const* text : {L"", L"Hilfs"}) {
        seite.RapportAuswahlFuellen(&m_unsortiert, text, 0);
        EXPECT_EQ(m_unsortiert.GetCount(), 3);
        EXPECT_EQ(Gewaehlt(m_unsortiert), L"-") << text;
    }
}

TEST_F(KombiFuellen, ItemsWithoutDataAndAnEmptyList) {
    std::vector<pellion::KombiEintrag> const eintraege{{L"B>1", nullptr}, {L"A_2", nullptr}};
    // "b" chooses "B>1", which is index 0 in the list but index 1 in the sorted box. Selecting by
    // list index would wrongly give "A_2".
    pellion::KombiFuellen(&m_sortiert, eintraege, L"b", L"test");
    EXPECT_EQ(Texte(m_sortiert), (std::vector<std::wstring>{L"A_2", L"B>1"}));
    EXPECT_EQ(m_sortiert.GetItemDataPtr(0), nullptr);
    EXPECT_EQ(Gewaehlt(m_sortiert), L"B>1");
    // An empty list still clears the box, so the two earlier items and their selection do not
    // linger.
    pellion::KombiFuellen(&m_sortiert, {}, L"b", L"test");
    EXPECT_EQ(m_sortiert.GetCount(), 0);
    EXPECT_EQ(Gewaehlt(m_sortiert), L"-");
}

}  // namespace
