// The limit-curve box's feeds drawn on a page with the window library loaded: in a signal-curve
// plot the curves lie on one line, so the one drawn last shows (focus over marked over grouped
// over ungrouped), the limits by the assignment flags; a scope and a spectrogram get the same
// box. The pictures are read by an independent PNG reader.

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "spectrogram-3d/ui/GArrayVisualizer.h"
#include "spectrogram-3d/ui/GnScope.h"

#include "Bellcove/ResourceSea.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Limits 5 (normal) and 6 (marked or focus), focus 4, marking 2, default curve 3; groups 10 + g.
class ZKTBilderUmgebung : public CDatenBoxUmgebung {
public:
    CGtrExtraktor* Extraktor() const override { return nullptr; }
    int Sortierung() const override { return 0; }
    CDarstellOptionen* DarstellOptionen() const override { return const_cast<CDarstellOptionen*>(&optionen); }
    int Faerbungsmodus() const override { return 0; }
    int GruppenFarbe(int g) const override { return 10 + g; }
    int GruppenZweitfarbe(int) const override { return 5; }
    int TabellenFarbe(int) const override { return 0; }
    int LayoutFarbe(Layoutfarbe welche) const override {
        switch (welche) {
        case GrenzeNormal: return 5;
        case GrenzeHervorgehoben: return 6;
        case Fokus: return 4;
        case Markierung: return 2;
        default: return 3;
        }
    }
    CDarstellOptionen optionen;
};

// Four measurements of spectra: A ungrouped, B in group 0, C marked, D with the focus, entered in
// the order D, C, B, A; every curve rises from 0 to 5 over x 0..10, every limit curve falls from
// 5 to 0.
class ZKTBilder : public ::testing::Test {
protected:
    void SetUp() override {
        blatt = orbelleuitest::TenCentimetrePage(seitenSea, ordner.Path());
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.umgebung = &umgebung;
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
        box.name = L"Pegel";
        wurzel.UnterboxEinfuegen(&box, nullptr);
        box.layoutWurzel = blatt.get();
        for (wchar_t name : std::wstring(L"DCBA")) {
            CMessungReferenz* m = sammlung.NeueMessung();
            m->EigenschaftenSetzen(1700000000 + 60 * (L'D' - name), CString(name), L"Typ", L"", L"", L"");
            if (name == L'B')
                m->GruppeSetzen(0);
            m->Markieren(name == L'C');
            m->FokusSetzen(name == L'D');
            messungen[name - L'A'] = m;
            CDatenReferenz* referenz = box.NeueReferenz(m, 0);
            CSigCurveExt const kurve = Rampe(true);
            CSigCurveExt const grenze = Rampe(false);
            box.kurven.NeueKurve(&kurve)->SetExtData(referenz);
            box.grenzKurven.NeueKurve(&grenze)->SetExtData(referenz);
        }
        box.zusatzMerker = true;
        box.geladen = true;
        // Colours and states by the measurements, and the arrays, as after an extraction.
        ASSERT_EQ(box.FarbenNachfuehren(0), 4);
    }
    void TearDown() override {
        box.GraphZuordnungenLoesen();
        blatt->PreDestroy();
    }

    static CSigCurveExt Rampe(bool steigend) {
        CSigCurveExt k(11);
        k.SetXMinMax(0, 10);
        k.SetVIMinMax(0, 10);
        for (unsigned i = 0; i < 11; ++i)
            k.FData()[i] = 0.5f * float(steigend ? i : 10 - i);
        return k;
    }

    template <class Modul>
    Modul* Machen(wchar_t const* klasse, wchar_t const* name) {
        auto* modul = dynamic_cast<Modul*>(blatt->CreateSubModule(klasse, name, name, 12));
        EXPECT_NE(modul, nullptr);
        if (modul != nullptr) {
            modul->SetPos(1, 1);
            modul->SetSize(8, 8);
            modul->SetFrameWidth(0);
        }
        return modul;
    }

    seatest::TempFolder ordner;
    CResourceSea seitenSea;
    std::unique_ptr<CLayoutViewContainer> blatt;
    CMessungReferenzSammlung sammlung;
    ZKTBilderUmgebung umgebung;
    CDatenBoxWurzel wurzel;
    CDatenBoxZKT box;
    CMessungReferenz* messungen[4] = {};
};

TEST_F(ZKTBilder, ThePlotDrawsFocusOverMarkedOverGroupedOverUngrouped) {
    // The plot over the page's 100..900 pixels; the curves cross the limits in its middle.
    auto* plot = Machen<CGSigCurvePlot>(L"CGSigCurvePlot", L"P");
    ASSERT_NE(plot, nullptr);
    // Pixels of that colour index in the middle of the plot, away from axes and legend.
    auto zaehlen = [&](std::string const& bild, int index) {
        return orbelleuitest::CountColour(bild, RECT{300, 300, 700, 700}, plot->ColourForIndex(index));
    };
    struct Fall {
        int flags;
        bool unmarkiert;  // marks and focus taken away
        char const* bild;
        int linie;   // the colour index of the curves' line
        int grenze;  // that of the limits' line, -1 for none
    };
    Fall const faelle[] = {
        {0, false, "pellion-zkt-plot.png", 4, -1},
        {4, false, "pellion-zkt-plot-limits.png", 4, 6},
        {4 | 0x40, false, "pellion-zkt-plot-no-limits.png", 4, -1},
        {4, true, "pellion-zkt-plot-unmarked.png", 10, 5},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.bild);
        if (fall.unmarkiert) {
            messungen[2]->Markieren(false);
            messungen[3]->FokusSetzen(false);
            ASSERT_EQ(box.FarbenNachfuehren(0), 4);
        }
        ASSERT_EQ(box.SigCurvePlotBeliefern(plot, fall.flags, L"P"), 1);
        std::string const bild = orbelleuitest::RenderPage(*blatt, 1000, 1000, ordner.Path(), fall.bild);
        EXPECT_GT(zaehlen(bild, fall.linie), 100) << "the curve drawn last";
        for (int andere : {2, 3, 4, 10}) {
            if (andere != fall.linie) {
                EXPECT_EQ(zaehlen(bild, andere), 0) << andere;
            }
        }
        for (int index : {5, 6})
            EXPECT_EQ(zaehlen(bild, index) > 100, index == fall.grenze) << index;
    }
}

TEST_F(ZKTBilder, TheScopeAndTheSpectrogramTakeTheSameBox) {
    auto* scope = Machen<CGnScope>(L"CGnScope", L"N");
    ASSERT_NE(scope, nullptr);
    ASSERT_EQ(box.ScopeBeliefern(scope, 0, L"N"), 1);
    int const id = box.QuellenId(L"N");
    ASSERT_GT(id, 0);
    EXPECT_TRUE(scope->SlotTaken(id));
    EXPECT_EQ(scope->Entries().size(), 4u);
    EXPECT_GT(orbelleuitest::RenderPage(*blatt, 1000, 1000, ordner.Path(), "pellion-zkt-scope.png").size(), 0u);
    // Fed again under its id: the entries do not double.
    ASSERT_EQ(box.ScopeBeliefern(scope, 0, L"N"), 1);
    EXPECT_EQ(scope->Entries().size(), 4u);
    // Out of the way of the spectrogram.
    scope->SetPos(20, 20);

    auto* spektrogramm = Machen<CGArrayVisualizer>(L"CGSpektrogramm", L"S");
    ASSERT_NE(spektrogramm, nullptr);
    ASSERT_NE(box.datenArray, nullptr);
    ASSERT_EQ(box.datenArray->ALen(), 4u);
    ASSERT_EQ(box.ArrayVisualizerBeliefern(spektrogramm, 4, L"S"), 1);
    EXPECT_EQ(spektrogramm->DieDaten(), box.datenArray);
    EXPECT_EQ(spektrogramm->DieGrenzen(), box.grenzArray);
    // The section at the focus row (D, the first, at 0); without a focus at the marked row (C, at
    // 1), then at the focus row again.
    EXPECT_FLOAT_EQ(spektrogramm->ZSectionPosition(), 0.0f);
    messungen[3]->FokusSetzen(false);
    ASSERT_EQ(box.FarbenNachfuehren(0), 4);
    ASSERT_EQ(box.ArrayVisualizerBeliefern(spektrogramm, 0, L"S"), 1);
    EXPECT_EQ(spektrogramm->DieGrenzen(), nullptr);
    EXPECT_FLOAT_EQ(spektrogramm->ZSectionPosition(), 1.0f);
    messungen[3]->FokusSetzen(true);
    ASSERT_EQ(box.FarbenNachfuehren(0), 4);
    ASSERT_EQ(box.ArrayVisualizerBeliefern(spektrogramm, 4, L"S"), 1);
    EXPECT_FLOAT_EQ(spektrogramm->ZSectionPosition(), 0.0f);
    EXPECT_GT(orbelleuitest::RenderPage(*blatt, 1000, 1000, ordner.Path(), "pellion-zkt-spectrogram.png").size(), 0u);
}

}  // namespace
