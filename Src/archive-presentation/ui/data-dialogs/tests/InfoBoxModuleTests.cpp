// Info boxes of an order source on a layout page with the window library loaded: the order
// markers in a curve plot and the harmonics in an array view; the plot pictured, its marker lines
// found by an independent PNG reader.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/ModuleMaker.h"
#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "Bellcove/ResourceSea.h"

#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The visualiser is a base of the spectrogram kinds: a kind of its own for the page.
class PellionInfoTestAnsicht : public CGArrayVisualizer {
    DECLARE_DYNCREATE(PellionInfoTestAnsicht)
};
// Supplies the runtime class that the registration below hands over, from which an object can be
// created by name.
IMPLEMENT_DYNCREATE(PellionInfoTestAnsicht, CGArrayVisualizer)

namespace {

// Runs before main, so the kind is known when the first test starts. The text must stay the same
// as the one given to CreateSubModule below.
CModuleRegister g_infoAnsicht(RUNTIME_CLASS(PellionInfoTestAnsicht), L"PellionInfoTestAnsicht");

// The page asks for its window through PageWindow; here that is a plain pointer which the fixture
// sets and clears. The page does not own the window.
class InfoSeite : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return fenster; }
    CWnd* fenster = nullptr;
};

// Answers just what these tests need: the options and one colour. Index 2 is the only one that is
// not 0, so a marker drawn with a wrong index shows up as black.
class InfoUmgebung : public CDatenBoxUmgebung {
public:
    CGtrExtraktor* Extraktor() const override { return nullptr; }
    int Sortierung() const override { return 0; }
    // The caller gets a pointer into this object, so the environment has to outlive the boxes that
    // use it. The cast is needed because the method is const while the options are handed out
    // writable.
    CDarstellOptionen* DarstellOptionen() const override { return const_cast<CDarstellOptionen*>(&optionen); }
    int Faerbungsmodus() const override { return 0; }
    int GruppenFarbe(int) const override { return 0; }
    int GruppenZweitfarbe(int) const override { return 0; }
    int TabellenFarbe(int) const override { return 0; }
    int LayoutFarbe(Layoutfarbe) const override { return 0; }
    unsigned long FarbeZuIndex(int index) const override { return index == 2 ? RGB(200, 0, 0) : 0; }
    CDarstellOptionen optionen;
};

// Builds the box tree wurzel, zkt, quelle, basis from the top down, with the order source quelle
// under test and basis below it supplying the order number.
class InfoBoxModule : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 500), nullptr, 0));
        sea.Create();
        seite.TheSea(&sea);
        seite.TheProjectSea(&sea);
        seite.fenster = &host;
        seite.Create(L"L1", nullptr);
        ASSERT_NE(pellion::GetPellionWindows(), nullptr) << "PellionUi fills the hook";

        wurzel.Initialisieren(&sammlung, 1, 0);
        // The root box is its own root, and the environment is hung on it alone.
        wurzel.wurzel = &wurzel;
        wurzel.umgebung = &umgebung;
        zkt.Initialisieren(&sammlung, 4, 7);
        // The upper end for the markers: with a base of 20 the array view gets 20 to 100, and the
        // plot's marker gets 100 as its limit.
        zkt.xMaximum = 100;
        wurzel.UnterboxEinfuegen(&zkt, nullptr);
        quelle.Initialisieren(&sammlung, 3, 35);
        quelle.farbe = 2;
        zkt.UnterboxEinfuegen(&quelle, nullptr);
        basis.Initialisieren(&sammlung, 3, 36);
        quelle.UnterboxEinfuegen(&basis, nullptr);
        // Both measurements carry the same two texts, so the source comes out with one order, "Rad
        // 7", and one number, 20.
        for (int i = 0; i < 2; ++i) {
            CMessungReferenz* m = sammlung.NeueMessung();
            m->EigenschaftenSetzen(1700000000 + i, L"S", L"T", L"", L"", L"");
            quelle.TextWertSetzen(L"Rad 7", quelle.NeueReferenz(m, 0));
            basis.TextWertSetzen(L"20", basis.NeueReferenz(m, 0));
        }
        // Comes last, because it works on the boxes and texts set up above; the test then asserts
        // zahlGueltig.
        quelle.Extrahieren(nullptr, 0);
    }
    void TearDown() override {
        // The source lets go of its graphs while the page's modules still exist. Then the page is
        // taken down, its window pointer cleared, the window destroyed and the messages left over
        // are handled.
        quelle.GraphZuordnungenLoesen();
        seite.PreDestroy();
        seite.fenster = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // Members are destroyed from the bottom up: the boxes go before the environment and the
    // measurement collection they were given, and the page before its sea and window.
    CWnd host;
    CResourceSea sea;
    InfoSeite seite;
    CMessungReferenzSammlung sammlung;
    InfoUmgebung umgebung;
    CDatenBoxWurzel wurzel;
    CDatenBoxZKT zkt;
    CDatenBoxInfo quelle;
    CDatenBoxInfo basis;
};

// The same source delivers in two forms: the array view gets a marker for each harmonic, the plot
// a single marker with the base value and the limit.
TEST_F(InfoBoxModule, OrderMarkersInAPlotAndHarmonicsInAnArrayView) {
    auto* ansicht = dynamic_cast<CGArrayVisualizer*>(seite.CreateSubModule(L"PellionInfoTestAnsicht", L"V", L"V", 12));
    auto* plot = dynamic_cast<CGSigCurvePlot*>(seite.CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
    ASSERT_NE(ansicht, nullptr);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(quelle.zahlGueltig);
    // A blue marker at 55, no multiple of 20, that the delivery has to clear away.
    ansicht->SetMarker(55, true, RGB(0, 0, 255));
    EXPECT_EQ(quelle.ArrayVisualizerBeliefern(ansicht, 0, L"V"), 1);
    std::vector<float> positionen;
    for (auto const& [position, farbe] : ansicht->OrderMarkers()) {
        positionen.push_back(position);
        EXPECT_EQ(farbe, RGB(200, 0, 0));
    }
    EXPECT_EQ(positionen, (std::vector<float>{20, 40, 60, 80, 100})) << "the earlier marker is gone";
    EXPECT_EQ(quelle.SigCurvePlotBeliefern(plot, 0, L"P"), 1);
    // The id was assigned under the name given to the delivery call, and the plot files the
    // markers under it.
    int const id = quelle.QuellenId(L"P");
    ASSERT_GT(id, 0);
    ASSERT_EQ(plot->SlotMarkers(id).size(), 1u);
    EXPECT_EQ(plot->SlotMarkers(id)[0]->value, 20.0);
    EXPECT_EQ(plot->SlotMarkers(id)[0]->limit, 100.0);
}

TEST_F(InfoBoxModule, TheOrderMarkersDrawnInAPlot) {
    // A page of 10 x 10 cm at 1000 x 1000 pixels: the plot's area 100..900 pixels for x 0..100.
    seatest::TempFolder ordner;
    CResourceSea seitenSea;
    std::unique_ptr<CLayoutViewContainer> blatt = orbelleuitest::TenCentimetrePage(seitenSea, ordner.Path());
    auto* plot = dynamic_cast<CGSigCurvePlot*>(blatt->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
    ASSERT_NE(plot, nullptr);
    // One centimetre is 100 pixels, so position 1 and size 8 give the area from pixel 100 to 900.
    plot->SetPos(1, 1);
    plot->SetSize(8, 8);
    plot->SetFrameWidth(0);
    plot->SetXYScaling(0.0, 100.0, 10.0, -10.0, 10.0, 5.0);
    quelle.farbe = 2;
    ASSERT_EQ(quelle.SigCurvePlotBeliefern(plot, 0, L"P"), 1);
    std::string const bild = orbelleuitest::RenderPage(*blatt, 1000, 1000, ordner.Path(), "pellion-info-orders.png");
    // The plot is asked for its own colour of index 2; the red of the test environment is what the
    // array view shows.
    COLORREF const farbe = plot->ColourForIndex(2);
    // 800 pixels for 100 units are 8 pixels per unit: x = 20 lies at pixel 260, and the strip runs
    // from 258 to 263. The next place checked is 80 pixels away, so a strip cannot catch a
    // neighbour's line.
    auto linie = [&](int x) {
        return orbelleuitest::CountColour(bild, RECT{100 + 8 * x - 2, 300, 100 + 8 * x + 3, 700}, farbe);
    };
    // More than 100 hits in a strip 400 rows high: a line with gaps still passes, a few stray
    // pixels do not. The harmonic at 100 falls on the plot's right edge and is not checked.
    for (int harmonische : {20, 40, 60, 80})
        EXPECT_GT(linie(harmonische), 100) << "a marker line at " << harmonische;
    for (int leer : {10, 30, 50, 70})
        EXPECT_EQ(linie(leer), 0) << "no marker at " << leer;
    // This plot dies with the local page while quelle lives on in the fixture, so the link is
    // undone on both sides here. The id has to be read before the source forgets it.
    int id = quelle.QuellenId(L"P");
    plot->CancelSource(id);
    quelle.QuellenIdEntfernen(L"P");
    blatt->PreDestroy();
}

}  // namespace
