// The single-value box on the graphic modules of a layout page: text boxes (plain and numeric),
// keys text boxes, the value-over-limit scatter of a curve plot and its rectangle selection, and
// multi-value displays with their labels and second values.

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "PellionTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/GTextBoxNumeric.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/Module.h"

#include "OrbelleTestSupport.h"

#include "Sibrant/SigPairs.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string U(CString const& text) { return platform::ToUtf8(text); }

// The palette colour of the scripted window library.
COLORREF Palette(int index) { return static_cast<COLORREF>(0x010101 * (index + 1)); }

std::vector<std::pair<float, float>> Punkte(CSigPairs const* paare) {
    std::vector<std::pair<float, float>> punkte;
    for (unsigned i = 0; paare != nullptr && i < paare->NPaare(); ++i)
        punkte.emplace_back(paare->Punkt(i), paare->Wert(i));
    return punkte;
}

// A layout page with the modules and the single-values tree: four measurements with value and
// limit (1, 10), (2, 20), (3, 30) marked, (4, 40) with the focus in group 2.
class EzakeweModule : public orbelletest::PageTest {
protected:
    EzakeweModule() {
        seite = OpenPage(PathIn("L1.sea"), L"L1", layout.get());
        praesentation.optionen = &optionen;
        baum.wurzel.umgebung = &praesentation;
        // Head line and statistics lines on.
        optionen.protokollSeite.nachkommastellen = 1;
        optionen.protokollSeite.tabellenkopfAnzeigen = 1;
        optionen.protokollSeite.mwStdAbwAnzeigen = 1;
        optionen.FlagsBerechnen();
        box = baum.Box(L"Ordnung 2");
        box->layoutWurzel = layout.get();
        for (int i = 0; i < 4; ++i) {
            CDatenReferenz* ref =
                baum.Messung(box, float(i + 1), float(10 * (i + 1)), 100.0f, 0.0f, false, i == 2, i == 3);
            ref->Messung()->EigenschaftenSetzen(1700000000 + 60 * i, CString(wchar_t(L'A' + i)), L"T", L"", L"", L"");
            if (i == 3)
                ref->Messung()->GruppeSetzen(2);
            messungen.push_back(ref->Messung());
        }
        EXPECT_EQ(box->Extrahieren(nullptr, 0), 4);
    }
    ~EzakeweModule() override {
        baum.wurzel.umgebung = nullptr;
        box->GraphZuordnungenLoesen();
        if (seite != nullptr)
            seite->PreDestroy();
    }

    template <class Modul>
    Modul* Machen(wchar_t const* klasse, wchar_t const* name) {
        auto* modul = dynamic_cast<Modul*>(seite->CreateSubModule(klasse, name, name, 12));
        EXPECT_NE(modul, nullptr) << U(klasse);
        return modul;
    }

    std::unique_ptr<CModule> layout = std::make_unique<CModule>();
    CLayoutViewContainer* seite = nullptr;
    CDarstellOptionen optionen;
    pelliontest::TestPraesentation praesentation;
    pelliontest::EzBaum baum;
    CDatenBoxEzakewe* box = nullptr;
    std::vector<CMessungReferenz*> messungen;
};

TEST_F(EzakeweModule, TextBoxesGetTheProtocolOrTheMeanInTheirColour) {
    auto* text = Machen<CGTextBox>(L"CGTextBox", L"T1");
    auto* zahl = Machen<CGTextBoxNumeric>(L"CGTextBoxNumeric", L"T2");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(zahl, nullptr);
    zahl->SetFormat(L"%.3f");
    box->farbe = 5;
    box->grenzFarbe = 7;
    box->grenzBox->farbe = 6;
    box->grenzBox->grenzFarbe = 8;

    EXPECT_EQ(box->TextBoxBeliefern(text, 0), 1);
    EXPECT_EQ(text->GetTextStr(), box->protokollText);
    EXPECT_EQ(text->TextColor(), Palette(5));
    // The value box's mean 2.5 in a numeric box.
    EXPECT_EQ(box->TextBoxBeliefern(zahl, 0), 1);
    EXPECT_EQ(U(zahl->GetTextStr()), "2.500");
    EXPECT_EQ(zahl->TextColor(), Palette(5));
    // The limit column: its mean 25 in the limit colour; a plain box its column text.
    EXPECT_EQ(box->grenzBox->TextBoxBeliefern(zahl, 0), 1);
    EXPECT_EQ(U(zahl->GetTextStr()), "25.000");
    EXPECT_EQ(zahl->TextColor(), Palette(8));
    EXPECT_EQ(box->grenzBox->TextBoxBeliefern(text, 0), 1);
    EXPECT_EQ(text->GetTextStr(), box->grenzBox->protokollText);
    EXPECT_EQ(text->TextColor(), Palette(8));
    EXPECT_EQ(box->TextBoxBeliefern(nullptr, 0), 0);
}

TEST_F(EzakeweModule, KeysAreTheProtocolLinesInTheirMeasurementsColours) {
    auto* keys = Machen<CGKeysTextBox>(L"CGKeysTextBox", L"K1");
    ASSERT_NE(keys, nullptr);
    keys->AddColorIndexKey(L"alt", 3, nullptr, false);
    struct Fall {
        uint32_t farbe;
        // Head line, A, B, C marked, D focus in group 2, then the two statistics lines.
        std::vector<int> farben;
    };
    // The presentation: focus 13, marking 14, default curve 15, group g 20 + g; a negative box
    // colour is replaced by the line's index.
    Fall const faelle[] = {
        {0, {15, 15, 15, 14, 13, 15, 15}}, {9, {9, 9, 9, 14, 13, 9, 9}}, {0xFFFFFFFFu, {0, 1, 2, 14, 13, 5, 6}}};
    for (Fall const& fall : faelle) {
        box->farbe = fall.farbe;
        EXPECT_EQ(box->KeysTextBoxBeliefern(keys, 0), 1);
        ASSERT_EQ(keys->Keys().size(), box->zeilen.size());
        ASSERT_EQ(keys->Keys().size(), fall.farben.size());
        for (size_t i = 0; i < keys->Keys().size(); ++i) {
            // The keys box keeps a line without its trailing blanks.
            CString zeile = box->zeilen[i].second;
            zeile.TrimRight();
            EXPECT_EQ(U(keys->Keys()[i].text), U(zeile)) << i;
            EXPECT_EQ(keys->Keys()[i].colourIndex, fall.farben[i]) << fall.farbe << " line " << i;
        }
    }
    // Group colours when the box has none and the focus is elsewhere.
    messungen[3]->FokusSetzen(false);
    box->farbe = 0;
    box->KeysTextBoxBeliefern(keys, 0);
    EXPECT_EQ(keys->Keys()[4].colourIndex, 22);
}

TEST_F(EzakeweModule, TheScatterOfValueOverLimitWithItsMarkedPoints) {
    auto* plot = Machen<CGSigCurvePlot>(L"CGSigCurvePlot", L"P1");
    ASSERT_NE(plot, nullptr);
    // With 0x20 and no source yet: nothing registered, the result 1.
    EXPECT_EQ(box->SigCurvePlotBeliefern(plot, 0x20, L"P"), 1);
    EXPECT_LT(box->QuellenId(L"P"), 1);
    EXPECT_TRUE(plot->GetMergedCurveList().empty());

    EXPECT_EQ(box->SigCurvePlotBeliefern(plot, 0, L"P"), 1);
    int const id = box->QuellenId(L"P");
    ASSERT_GT(id, 0);
    ASSERT_EQ(plot->SlotCurves(id).size(), 1u);
    auto const* kurve = dynamic_cast<CSigPairs const*>(plot->SlotCurves(id)[0]);
    ASSERT_NE(kurve, nullptr);
    using P = std::vector<std::pair<float, float>>;
    EXPECT_EQ(Punkte(kurve), (P{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
    EXPECT_EQ(Punkte(plot->SpecialPoints(id)), (P{{3, 30}}));

    // A second feed: the same id, the source emptied and filled anew.
    messungen[0]->Markieren(true);
    box->Extrahieren(nullptr, 0);
    EXPECT_EQ(box->SigCurvePlotBeliefern(plot, 0x20, L"P"), 1);
    EXPECT_EQ(box->QuellenId(L"P"), id);
    EXPECT_EQ(plot->SlotCurves(id).size(), 1u);
    EXPECT_EQ(Punkte(plot->SpecialPoints(id)), (P{{1, 10}, {3, 30}}));

    // Only marked measurements listed but none marked: no points, nothing to show.
    for (CMessungReferenz* m : messungen)
        m->Markieren(false);
    box->Extrahieren(nullptr, 1);
    EXPECT_EQ(box->SigCurvePlotBeliefern(plot, 0, L"P"), 0);
    // A column sub-box has no points.
    EXPECT_EQ(box->wertBox->SigCurvePlotBeliefern(plot, 0, L"Q"), 0);
    int frei = id;
    plot->CancelSource(frei);
    box->QuellenIdEntfernen(L"P");
}

TEST_F(EzakeweModule, MultiValueLabelsAndSecondValues) {
    auto* anzeige = Machen<CGMultiValueDisplay>(L"CGMultiValueDisplay", L"M1");
    ASSERT_NE(anzeige, nullptr);
    box->farbe = 4;
    box->grenzFarbe = 6;
    struct Fall {
        int pruefzustand, kanal, instrument, sensor;
        char const* label;
    };
    // The box's key: mode "M", channel "K", location "Ort", instrument "Pegel", parameter
    // "Ordnung 2", sensor "S".
    Fall const faelle[] = {
        {1, 1, 0, 0, "M Ort, K"},
        {0, 0, 0, 0, nullptr},
        {1, 0, 0, 0, "M"},
        {0, 1, 0, 0, "Ort, K"},
        {0, 0, 1, 0, "Pegel Ordnung 2"},
        {0, 0, 0, 1, "S"},
        {1, 1, 1, 1, "M Ort, K Pegel Ordnung 2 S"},
    };
    for (Fall const& fall : faelle) {
        SDarstellProtokollSeite& p = optionen.protokollSeite;
        p.labelPruefzustand = fall.pruefzustand;
        p.labelKanal = fall.kanal;
        p.labelInstrument = fall.instrument;
        p.labelSensor = fall.sensor;
        optionen.FlagsBerechnen();
        anzeige->ResetContent(0);
        box->QuellenIdEntfernen(L"M");
        box->WeiteresModulBeliefern(anzeige, 0, L"M");
        int const id = box->QuellenId(L"M");
        ASSERT_GT(id, 0);
        CGMultiValueDisplay::Slot const& slot = anzeige->SlotAt(id);
        EXPECT_EQ(U(slot.name), fall.label != nullptr ? fall.label : U(box->titel));
        EXPECT_FLOAT_EQ(slot.value, 2.5f);
        // Four points: the deviation of 1, 2, 3, 4 (population) as a band.
        EXPECT_EQ(slot.kind, 1);
        EXPECT_NEAR(slot.secondValue, 1.118034f, 1e-5);
    }
    // The label stays with the source once registered.
    int const id = box->QuellenId(L"M");
    // One listed measurement: the mean limit as a limit marker.
    messungen[2]->Markieren(true);
    box->Extrahieren(nullptr, 1);
    box->WeiteresModulBeliefern(anzeige, 0, L"M");
    EXPECT_EQ(box->QuellenId(L"M"), id);
    EXPECT_EQ(anzeige->SlotAt(id).kind, 4);
    EXPECT_FLOAT_EQ(anzeige->SlotAt(id).secondValue, box->grenzMittel);
    // A column sub-box takes its main box's points: one, so the limit kind too.
    box->lernMwBox->WeiteresModulBeliefern(anzeige, 0, L"S");
    EXPECT_EQ(anzeige->SlotAt(box->lernMwBox->QuellenId(L"S")).kind, 4);
    // None listed: 0 of kind 0.
    messungen[2]->Markieren(false);
    box->Extrahieren(nullptr, 1);
    box->WeiteresModulBeliefern(anzeige, 0, L"M");
    EXPECT_EQ(anzeige->SlotAt(id).kind, 0);
    EXPECT_EQ(anzeige->SlotAt(id).secondValue, 0.0f);
    // Other modules go to the base.
    auto* text = Machen<CGTextBox>(L"CGTextBox", L"T1");
    EXPECT_EQ(box->WeiteresModulBeliefern(text, 0, L"X"), 0);
    anzeige->ResetContent(0);
}

TEST_F(EzakeweModule, ARectangleMarksThePointsInsideAndOnItsBorders) {
    auto* plot = Machen<CGSigCurvePlot>(L"CGSigCurvePlot", L"P1");
    ASSERT_NE(plot, nullptr);
    CString const code = layout->SubModules().ModulePositionCode(plot);
    ASSERT_EQ(box->SigCurvePlotBeliefern(plot, 0, code), 1);
    unsigned long const id = static_cast<unsigned long>(box->QuellenId(code));
    ASSERT_GT(id, 0u);
    messungen[2]->Markieren(false);

    // x 2..3, y 20..30: the points (2, 20) and (3, 30) lie on the corners.
    double rechteck[4] = {2.0, 3.0, 20.0, 30.0};
    EXPECT_EQ(box->OnMessageFromGraphMod(0, rechteck, L"BeginnKurvenPlotSelektion", plot), 0);
    EXPECT_EQ(praesentation.aufrufe, std::vector<std::string>{"ListeAlleMarkenLoeschen"});
    praesentation.aufrufe.clear();
    // Another source id, or a module that does not hold the box's source: nothing.
    EXPECT_EQ(box->OnMessageFromGraphMod(id + 1, nullptr, L"KurvenPlotSelektion", plot), 0);
    EXPECT_EQ(box->OnMessageFromGraphMod(id, nullptr, L"KurvenPlotSelektion", seite), 0);
    for (CMessungReferenz const* m : messungen)
        EXPECT_FALSE(m->IstMarkiert());
    EXPECT_EQ(box->OnMessageFromGraphMod(id, nullptr, L"KurvenPlotSelektion", plot), 0);
    auto markierte = [this] {
        std::vector<bool> markiert;
        for (CMessungReferenz const* m : messungen)
            markiert.push_back(m->IstMarkiert());
        return markiert;
    };
    EXPECT_EQ(markierte(), (std::vector<bool>{false, true, true, false}));
    EXPECT_TRUE(praesentation.aufrufe.empty());

    // One rectangle serves every box: the plot sends it with source id 0 to its first user
    // only, and a box that is another user of the plot selects with that rectangle.
    for (CMessungReferenz* m : messungen)
        m->Markieren(false);
    CDatenBoxEzakewe* andere = baum.Box(L"andere");
    double eng[4] = {2.0, 2.0, 20.0, 20.0};
    double weit[4] = {-100, 100, -100, 100};
    andere->OnMessageFromGraphMod(0, eng, L"BeginnKurvenPlotSelektion", plot);
    box->OnMessageFromGraphMod(1, weit, L"BeginnKurvenPlotSelektion", plot);
    praesentation.aufrufe.clear();
    EXPECT_EQ(box->OnMessageFromGraphMod(id, nullptr, L"KurvenPlotSelektion", plot), 0);
    EXPECT_EQ(markierte(), (std::vector<bool>{false, true, false, false}));

    EXPECT_EQ(box->OnMessageFromGraphMod(0, nullptr, L"EndeKurvenPlotSelektion", plot), 0);
    EXPECT_EQ(praesentation.aufrufe, (std::vector<std::string>{"ZeigeListenSeite", "ListeNeuDarstellen(1)"}));
    // A sub-box answers no selection; unknown texts do nothing.
    messungen[0]->Markieren(false);
    double alles[4] = {-100, 100, -100, 100};
    box->OnMessageFromGraphMod(0, alles, L"BeginnKurvenPlotSelektion", plot);
    EXPECT_EQ(box->wertBox->OnMessageFromGraphMod(id, nullptr, L"KurvenPlotSelektion", plot), 0);
    EXPECT_EQ(box->OnMessageFromGraphMod(id, nullptr, L"Unbekannt", plot), 0);
    EXPECT_FALSE(messungen[0]->IstMarkiert());
    int frei = static_cast<int>(id);
    plot->CancelSource(frei);
    box->QuellenIdEntfernen(code);
}

}  // namespace
