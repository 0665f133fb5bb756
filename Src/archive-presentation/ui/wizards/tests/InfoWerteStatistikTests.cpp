// The info-value statistics offscreen: its rows (count 4 and 0 give bars 80 and 0 and texts 100
// and 0 percent; every count 0 gives 0 percent), an empty list, sorting by a heading click, a
// second request that activates the open window, closing, and a picture.

#include "archive-presentation/ui/wizards/InfoWerteStatistikFenster.h"

#include "archive-presentation/data-boxes/dRefInfoList.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring W(CString const& text) { return text.GetString(); }

class InfoWerteStatistik : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        liste.m_Name = L"Charge";
    }
    void TearDown() override { platform::SetResourceLanguage(0); }

    // `anzahl` measurements with the text, `nichtOk` of them not OK.
    void Werte(wchar_t const* text, int anzahl, int nichtOk) {
        for (int i = 0; i < anzahl; ++i) {
            CDatenReferenz* referenz = nullptr;
            if (i < nichtOk) {
                referenzen.push_back(std::make_unique<CDatenReferenz>());
                CMessungReferenz* messung = sammlung.NeueMessung();
                messung->ErgebnisSetzen(0, 1, 0);
                referenzen.back()->MessungSetzen(messung);
                referenz = referenzen.back().get();
            }
            liste.Hinzufuegen(referenz, text);
        }
    }
    CInfoWerteStatistikFensterUi* Fenster() {
        return dynamic_cast<CInfoWerteStatistikFensterUi*>(
            liste.StatistikFenster() != nullptr ? liste.StatistikFenster()->Fenster() : nullptr);
    }
    std::vector<std::wstring> Zeile(int z) {
        CInfoWerteStatistikFensterUi* f = Fenster();
        // The share's cell is a progress bar: its bar and its text drawn by its format.
        XLISTCTRLDATA const* zelle = f->liste.GetRowItemDataDirect(z, 2);
        if (zelle == nullptr || (zelle->flags & XLC_PROGRESS) == 0)
            return {W(f->liste.GetItemText(z, 0)), W(f->liste.GetItemText(z, 1)), L"(no bar)"};
        XLISTCTRLEXTRA const& extra = zelle->ExtraOrDefault();
        CString text;
        text.Format(extra.progressFormat, extra.progressTextValue);
        return {W(f->liste.GetItemText(z, 0)), W(f->liste.GetItemText(z, 1)),
                std::to_wstring(extra.progress) + L"|" + W(text)};
    }

    seatest::ScopedSeas m_seas;
    CMessungReferenzSammlung sammlung;
    std::vector<std::unique_ptr<CDatenReferenz>> referenzen;
    CdRefInfoList liste;
};

TEST_F(InfoWerteStatistik, BarsAndSharesOfTheCountsAndTheirEdges) {
    struct Fall {
        std::vector<int> anzahlen;
        std::vector<int> balken;
        std::vector<int> prozente;
    };
    // Scale: the largest count plus half the number of values; shares of the sum, rounded.
    Fall const faelle[] = {
        {{4, 0}, {80, 0}, {100, 0}},
        {{0, 0}, {0, 0}, {0, 0}},
        {{3, 1, 1}, {75, 25, 25}, {60, 20, 20}},
        {{2}, {100}, {100}},
        {{}, {}, {}},
    };
    for (Fall const& fall : faelle) {
        CdRefInfoList werte;
        for (size_t i = 0; i < fall.anzahlen.size(); ++i) {
            CString const text(std::to_wstring(i).c_str());
            for (int k = 0; k < fall.anzahlen[i]; ++k)
                werte.Hinzufuegen(nullptr, text);
            if (fall.anzahlen[i] == 0)
                werte.m_Texte.AddTail(text);
        }
        werte.Zaehlen();
        CInfoWerteStatistikDlg statistik(&werte);
        std::vector<SInfoStatistikZeile> const zeilen = statistik.Zeilen();
        ASSERT_EQ(zeilen.size(), fall.balken.size());
        for (size_t i = 0; i < zeilen.size(); ++i) {
            EXPECT_EQ(zeilen[i].balken, fall.balken[i]) << i;
            EXPECT_EQ(zeilen[i].prozent, fall.prozente[i]) << i;
        }
    }
    // A text of 600 characters is shown with 499.
    CdRefInfoList lang;
    lang.Hinzufuegen(nullptr, CString(L'x', 600));
    lang.Zaehlen();
    EXPECT_EQ(CInfoWerteStatistikDlg(&lang).Zeilen().at(0).text.GetLength(), 499);
}

TEST_F(InfoWerteStatistik, TheWindowListsSortsActivatesAndCloses) {
    Werte(L"C2", 1, 0);
    Werte(L"C1", 4, 3);
    liste.Zaehlen();
    liste.StatistikZeigen();
    CInfoWerteStatistikFensterUi* f = Fenster();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->IsWindow());
    CString titel;
    f->GetWindowText(titel);
    EXPECT_EQ(W(titel), L"Statistik Charge");
    ASSERT_EQ(f->liste.GetItemCount(), 2);
    // Source order; scale 4 + 1: bars 20 and 80, shares 20 and 80 percent.
    EXPECT_EQ(Zeile(0), (std::vector<std::wstring>{L"C2", L"1 (0)", L"20|20%"}));
    EXPECT_EQ(Zeile(1), (std::vector<std::wstring>{L"C1", L"4 (3)", L"80|80%"}));
    COLORREF text = 0, grund = 0;
    ASSERT_TRUE(f->liste.GetItemColors(1, 2, text, grund));
    EXPECT_EQ(grund, CdRefInfoList::FarbeGemischt);
    ASSERT_TRUE(f->liste.GetItemColors(0, 2, text, grund));
    EXPECT_EQ(grund, CdRefInfoList::FarbeAlleOk);
    EXPECT_EQ(f->liste.GetItemData(1), 4);
    EXPECT_GT(facettatest::RenderPicture(*f, "pellion-info-statistics.png"), 0u);

    // Headings: the name sorts by text, the count by count (largest first), the share nothing.
    auto klicken = [&](int spalte) {
        CRect feld;
        f->liste.Header().GetItemRect(spalte, &feld);
        platform::ui::SendClick(f->liste.Header().m_hWnd, feld.CenterPoint().x, feld.CenterPoint().y);
        platform::ui::PumpPending();
    };
    klicken(0);
    EXPECT_EQ(Zeile(0)[0], L"C1");
    klicken(2);
    EXPECT_EQ(Zeile(0)[0], L"C1");
    liste.NachTextSortieren();
    klicken(1);
    EXPECT_EQ(Zeile(0)[0], L"C1");
    EXPECT_EQ(Zeile(1)[0], L"C2");

    // A second request activates the same window and fills it again.
    Werte(L"C3", 2, 0);
    liste.Zaehlen();
    liste.StatistikZeigen();
    EXPECT_EQ(Fenster(), f);
    EXPECT_EQ(f->liste.GetItemCount(), 3);

    // OK closes the window; the object stays and shows again.
    f->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(f->IsWindow());
    EXPECT_FALSE(f->gezeigt);
    liste.StatistikZeigen();
    EXPECT_TRUE(f->IsWindow());
    EXPECT_EQ(f->liste.GetItemCount(), 3);
}

TEST_F(InfoWerteStatistik, AnEmptyListLeavesAnEmptyTable) {
    liste.Zaehlen();
    liste.StatistikZeigen();
    CInfoWerteStatistikFensterUi* f = Fenster();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->liste.GetItemCount(), 0);
    EXPECT_EQ(f->liste.Header().GetItemCount(), 3);
    f->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(f->IsWindow());
}

}  // namespace
