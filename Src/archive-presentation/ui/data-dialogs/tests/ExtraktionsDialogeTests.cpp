// The extraction assistant and the data-source choice offscreen, pictured: the assistant from
// the limit-curve box's menu command builds or renews the extraction box, Cancel changes nothing;
// the choice keeps the ticked boxes. And the limit-curve box's clipboard copy through the window
// library in the user's number format.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/ui/data-dialogs/DBoxAuswahlDlg.h"
#include "archive-presentation/ui/data-dialogs/DatenExtrakionsAssistent.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "Bellcove/ResourceSea.h"

#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Environment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace extraktions_dialoge_tests {

// A limit-curve box whose extraction hands it one curve per measurement.
class KurvenBox : public CDatenBoxZKT {
public:
    int Extrahieren(CGtrExtraktor*, int) override {
        kurven.AllesInDenVorrat();
        CSigCurveExt* kurve = kurven.NeueKurve(3);
        kurve->SetXMinMax(10.0f, 11.5f);
        kurve->ResetVMinMax();
        for (unsigned i = 0; i < 3; ++i)
            kurve->SetAt(i, 1.25f + float(i));
        geladen = true;
        return 1;
    }
};

class ExtraktionsDialoge : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        alteMeldung = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            meldungen.push_back(platform::ToUtf8(text));
            return IDOK;
        });
        wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
        wurzel.wurzel = &wurzel;
        wurzel.boxListe = &boxListe;
        messung = sammlung.NeueMessung();
        for (int untertyp : {20, 24}) {
            gruppen.push_back(std::make_unique<CDatenBox>());
            gruppen.back()->Initialisieren(&sammlung, CDatenBox::TypGruppe, untertyp);
            gruppen.back()->name = untertyp == 20 ? L"Spektren" : L"Extraktionen";
            gruppen.back()->wurzel = &wurzel;
            wurzel.UnterboxEinfuegen(gruppen.back().get(), nullptr);
        }
        for (int s = 1; s <= 3; ++s) {
            auto box = std::make_unique<CDatenBoxZKT>();
            box->Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
            box->wurzel = &wurzel;
            CString const mode = CString(L"Gang ") + CString(std::to_wstring(s).c_str());
            box->TexteSetzen(mode, L"", L"Mic", L"Achse", L"");
            box->datenQuinter = box->quinter;
            box->name = mode;
            box->NeueReferenz(messung, 0);
            gruppen[0]->UnterboxEinfuegen(box.get(), nullptr);
            boxen.push_back(std::move(box));
        }
    }
    void TearDown() override {
        for (POSITION p = boxListe.GetHeadPosition(); p != nullptr;)
            delete static_cast<CDatenBox*>(boxListe.GetNext(p));
        platform::SetMessageBoxHook(alteMeldung);
        platform::SetResourceLanguage(0);
    }
    CDatenBoxExtraktModeKurven* Extraktion() {
        return gruppen[1]->unterboxen.IsEmpty()
                   ? nullptr
                   : static_cast<CDatenBoxExtraktModeKurven*>(gruppen[1]->unterboxen.GetHead());
    }

    platform::MessageBoxHook alteMeldung;
    std::vector<std::string> meldungen;
    CMessungReferenzSammlung sammlung;
    CMessungReferenz* messung = nullptr;
    CObList boxListe;
    CDatenBoxWurzel wurzel;
    std::vector<std::unique_ptr<CDatenBox>> gruppen;
    std::vector<std::unique_ptr<CDatenBoxZKT>> boxen;
};

TEST_F(ExtraktionsDialoge, AssistantFromTheMenuBuildsAndRenewsTheExtraction) {
    // Cancel: nothing.
    size_t gelaufen = facettatest::DuringModal([&] { EXPECT_TRUE(boxen[1]->KontextMenueKommando(1)); }, {[&] {
                                                   CWnd* dialog = CWnd::GetActiveWindow();
                                                   ASSERT_NE(dialog, nullptr);
                                                   dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
                                               }});
    EXPECT_EQ(gelaufen, 1u);
    EXPECT_EQ(Extraktion(), nullptr);

    // The defaults shown, then the distance to the mean without order marks.
    for (int lauf = 0; lauf < 2; ++lauf) {
        CDatenExtrakionsAssistent assistent;
        assistent.BoxSetzen(boxen[size_t(lauf)].get());
        INT_PTR ergebnis = 0;
        facettatest::DuringModal(
            [&] { ergebnis = assistent.DoModal(); }, {[&] {
                CString titel;
                assistent.GetWindowText(titel);
                EXPECT_EQ(platform::ToUtf8(titel), "Extraktion erstellen");
                EXPECT_EQ(platform::ToUtf8(facettatest::ControlText(assistent, CDatenExtrakionsAssistent::IdTitel)),
                          "Spektren / Gang " + std::to_string(lauf + 1));
                EXPECT_EQ(assistent.IsDlgButtonChecked(CDatenExtrakionsAssistent::IdGrenzabstand), 1u);
                EXPECT_EQ(assistent.IsDlgButtonChecked(CDatenExtrakionsAssistent::IdOrdnungsmarken), 1u);
                if (lauf == 0) {
                    EXPECT_GT(facettatest::RenderPicture(assistent, "pellion-extraction-assistant.png"), 0u);
                }
                assistent.CheckRadioButton(CDatenExtrakionsAssistent::IdWerte, CDatenExtrakionsAssistent::IdMwAbstand,
                                           lauf == 0 ? CDatenExtrakionsAssistent::IdMwAbstand
                                                     : CDatenExtrakionsAssistent::IdWerte);
                assistent.CheckDlgButton(CDatenExtrakionsAssistent::IdOrdnungsmarken, lauf);
                assistent.SendMessage(WM_COMMAND, IDOK, 0);
            }});
        EXPECT_EQ(ergebnis, IDOK);
        CDatenBoxExtraktModeKurven* box = Extraktion();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(gruppen[1]->unterboxen.GetCount(), 1);
        EXPECT_EQ(box->quellBoxen.GetCount(), 3);
        EXPECT_EQ(box->extraktionsArt, lauf == 0 ? 2 : 0);
        EXPECT_EQ(box->ordnungsMarken, lauf == 1);
    }
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(ExtraktionsDialoge, DataSourceChoiceKeepsTheTickedBoxes) {
    for (bool alleAb : {false, true}) {
        CObList liste;
        for (auto const& box : boxen)
            liste.AddTail(box.get());
        CDBoxAuswahlDlg dialog(&liste, gruppen[0].get());
        INT_PTR ergebnis = 0;
        facettatest::DuringModal(
            [&] { ergebnis = dialog.DoModal(); }, {[&] {
                auto* tabelle = static_cast<CXListCtrl*>(dialog.GetDlgItem(CDBoxAuswahlDlg::IdListe));
                ASSERT_NE(tabelle, nullptr);
                ASSERT_EQ(tabelle->GetItemCount(), 3);
                for (int zeile = 0; zeile < 3; ++zeile) {
                    EXPECT_EQ(facettatest::ListRowTexts(dialog, CDBoxAuswahlDlg::IdListe, zeile, 1),
                              std::vector<std::wstring>{L"Gang " + std::to_wstring(zeile + 1)});
                    EXPECT_EQ(tabelle->GetCheckbox(zeile, 0), 1);
                }
                EXPECT_EQ(platform::ToUtf8(facettatest::ControlText(dialog, CDBoxAuswahlDlg::IdHinweis)),
                          "Wählen Sie aus, welche Datenquellen exportiert werden sollen:");
                if (!alleAb) {
                    EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-data-source-choice.png"), 0u);
                }
                for (int zeile = 0; zeile < 3; ++zeile)
                    if (alleAb || zeile == 1)
                        tabelle->SetCheckbox(zeile, 0, 0);
                dialog.CheckDlgButton(CDBoxAuswahlDlg::IdExcel, 1);
                dialog.SendMessage(WM_COMMAND, IDOK, 0);
            }});
        EXPECT_EQ(ergebnis, IDOK);
        EXPECT_EQ(dialog.excelOeffnen, 1);
        std::vector<CDatenBox*> geblieben;
        for (POSITION p = liste.GetHeadPosition(); p != nullptr;)
            geblieben.push_back(static_cast<CDatenBox*>(liste.GetNext(p)));
        std::vector<CDatenBox*> erwartet;
        if (!alleAb)
            erwartet = {boxen[0].get(), boxen[2].get()};
        EXPECT_EQ(geblieben, erwartet);
    }
}

TEST_F(ExtraktionsDialoge, ClipboardCopyInTheUsersNumberFormat) {
    KurvenBox box;
    box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
    box.wurzel = &wurzel;
    box.name = L"Pegel";
    box.NeueReferenz(messung, 0);
    struct Umgebung : CDatenBoxUmgebung {
        CGtrExtraktor* Extraktor() const override { return nullptr; }
        int Sortierung() const override { return 0; }
        CDarstellOptionen* DarstellOptionen() const override { return nullptr; }
        int Faerbungsmodus() const override { return 0; }
        int GruppenFarbe(int) const override { return 0; }
        int GruppenZweitfarbe(int) const override { return 0; }
        int TabellenFarbe(int) const override { return 0; }
        int LayoutFarbe(Layoutfarbe) const override { return 0; }
    } umgebung;
    wurzel.umgebung = &umgebung;
    wurzel.UnterboxEinfuegen(&box, nullptr);
    char const* vorher = std::setlocale(LC_NUMERIC, nullptr);
    std::string const prozess = vorher != nullptr ? vorher : "";
    struct Fall {
        char const* gebietsschema;
        char const* text;
    };
    for (Fall const& fall : {Fall{"de_DE.UTF-8", "10\t1,25\r\n10,5\t2,25\r\n11\t3,25\r\n"},
                             Fall{"C", "10\t1.25\r\n10.5\t2.25\r\n11\t3.25\r\n"}}) {
        platform::testing::ScopedEnv alle("LC_ALL", fall.gebietsschema);
        EXPECT_TRUE(box.KontextMenueKommando(6));
        CString kopiert;
        ASSERT_TRUE(Clipboard::StringFromClipboard(kopiert));
        EXPECT_EQ(platform::ToUtf8(kopiert), fall.text);
        EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), prozess);
    }
    wurzel.unterboxen.RemoveAt(wurzel.unterboxen.Find(&box));
    wurzel.umgebung = nullptr;
}

// The extraction of three test steps in an array view on a page (the test-step axis "Mode"),
// with its limits for flag 4, pictured.
TEST_F(ExtraktionsDialoge, ArrayViewShowsTheTestStepsAndTheirLimits) {
    sammlung.FokusMessungSetzen(messung);
    for (size_t s = 0; s < boxen.size(); ++s) {
        CDatenBoxZKT& box = *boxen[s];
        CDatenReferenz* referenz = box.DRefZurMessung(messung);
        for (CSigCurveList* liste : {&box.kurven, &box.grenzKurven}) {
            CSigCurveExt* kurve = liste->NeueKurve(64);
            kurve->SetXMinMax(0.0f, 32.0f);
            kurve->ResetVMinMax();
            for (unsigned i = 0; i < 64; ++i)
                kurve->SetAt(i, liste == &box.kurven ? 40.0f + 10.0f * std::sin(0.2f * float(i) + float(s)) : 60.0f);
            kurve->SetExtData(referenz);
        }
        box.geladen = true;
    }
    CDatenBoxExtraktModeKurven* extraktion = CDatenBoxExtraktModeKurven::ExtraktionBilden(boxen[0].get(), 0, true);
    ASSERT_NE(extraktion, nullptr);
    ASSERT_EQ(extraktion->Extrahieren(nullptr, 0), 3);

    seatest::TempFolder ordner;
    CResourceSea seitenSea;
    std::unique_ptr<CLayoutViewContainer> blatt = orbelleuitest::TenCentimetrePage(seitenSea, ordner.Path());
    auto* ansicht = dynamic_cast<CGArrayVisualizer*>(blatt->CreateSubModule(L"PellionInfoTestAnsicht", L"V", L"V", 12));
    ASSERT_NE(ansicht, nullptr);
    ansicht->SetPos(1, 1);
    ansicht->SetSize(8, 8);
    EXPECT_EQ(extraktion->ArrayVisualizerBeliefern(ansicht, 0, L"V"), 1);
    EXPECT_EQ(ansicht->DieDaten(), &extraktion->datenArray);
    EXPECT_FALSE(ansicht->HatGrenzen());
    EXPECT_EQ(extraktion->ArrayVisualizerBeliefern(ansicht, 4, L"V"), 1);
    EXPECT_TRUE(ansicht->HatGrenzen());
    EXPECT_TRUE(ansicht->ZIsTestStep());
    EXPECT_EQ(ansicht->Kurvenzahl(), 3);
    EXPECT_FALSE(orbelleuitest::RenderPage(*blatt, 600, 600, std::filesystem::path(facettatest::PictureFolder()),
                                           "pellion-extraction-array.png")
                     .empty());
    blatt->PreDestroy();
}

}  // namespace extraktions_dialoge_tests
