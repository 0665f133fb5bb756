// The single-value box's feeds drawn on a page with the window library loaded: the value-over-
// limit scatter with its marked points, a text box in the limit colour, keys in their
// measurements' colours and the second values of a multi-value display; the pictures read by an
// independent PNG reader.

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/GTextBoxNumeric.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"

#include "PageRendering.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Layout colours: marking 2, default curve 3, focus 4; group colours 10 + g.
class BilderUmgebung : public CDatenBoxUmgebung {
public:
    CGtrExtraktor* Extraktor() const override { return nullptr; }
    int Sortierung() const override { return 0; }
    // The interface is const but hands out a changeable pointer, hence the cast; a test can set
    // options through the member below.
    CDarstellOptionen* DarstellOptionen() const override { return const_cast<CDarstellOptionen*>(&optionen); }
    int Faerbungsmodus() const override { return 0; }
    int GruppenFarbe(int g) const override { return 10 + g; }
    int GruppenZweitfarbe(int g) const override { return 10 + g; }
    int TabellenFarbe(int) const override { return 0; }
    int LayoutFarbe(Layoutfarbe welche) const override {
        switch (welche) {
        case Markierung: return 2;
        case KurveNormal: return 3;
        case Fokus: return 4;
        default: return 1;
        }
    }
    CDarstellOptionen optionen;
};

// Four measurements (value, limit): (1, 10), (2, 20), (3, 30) marked, (4, 40) with the focus.
class EzakeweBilder : public ::testing::Test {
protected:
    void SetUp() override {
        blatt = orbelleuitest::TenCentimetrePage(seitenSea, ordner.Path());
        // The root is set up by hand: it is its own root and carries the surroundings and the box
        // list. That is done before the group is hung in, so that the boxes below can reach them.
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.umgebung = &umgebung;
        wurzel.boxListe = &liste;
        gruppe.Initialisieren(&sammlung, 2, 19);
        wurzel.UnterboxEinfuegen(&gruppe, nullptr);
        CQuinterMFC q(L"M", L"K", L"Ort", L"Pegel", L"Ordnung 2", L"S");
        box = dynamic_cast<CDatenBoxEzakewe*>(gruppe.EzakeweBoxHolen(q, 0));
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < 4; ++i) {
            CMessungReferenz* m = sammlung.NeueMessung();
            // The measurements are 60 seconds apart and named A to D. With i = 2 the value is 3,
            // the limit 30 and the measurement marked; with i = 3 they are 4 and 40, with the
            // focus.
            m->EigenschaftenSetzen(1700000000 + 60 * i, CString(wchar_t(L'A' + i)), L"T", L"", L"", L"");
            m->Markieren(i == 2);
            m->FokusSetzen(i == 3);
            messungen.push_back(m);
            box->WerteSetzen(box->NeueReferenz(m, 0), float(i + 1), float(10 * (i + 1)), 1.0f, 0.0f, L"dB", nullptr);
        }
        ASSERT_EQ(box->Extrahieren(nullptr, 0), 4);
    }
    void TearDown() override {
        // The order matters: the box lets go of the modules while they still exist, then the page
        // is taken down, and the boxes are deleted last. CObList holds bare pointers and does not
        // delete them itself.
        box->GraphZuordnungenLoesen();
        blatt->PreDestroy();
        for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;)
            delete static_cast<CDatenBox*>(liste.GetNext(pos));
    }

    template <class Modul>
    Modul* Machen(wchar_t const* klasse, float x, float y, float breite, float hoehe) {
        // Positions and sizes are in centimetres on the ten centimetre page. The tests render it
        // 1000 pixels wide, so one centimetre is 100 pixels. A class name that does not fit Modul
        // makes the cast give null, which the caller has to check.
        auto* modul = dynamic_cast<Modul*>(blatt->CreateSubModule(klasse, klasse, klasse, 12));
        EXPECT_NE(modul, nullptr);
        if (modul != nullptr) {
            modul->SetPos(x, y);
            modul->SetSize(breite, hoehe);
            // Without a frame, no frame pixels can get into the colour counts.
            modul->SetFrameWidth(0);
        }
        return modul;
    }

    int Zaehlen(std::string const& bild, int links, int oben, int rechts, int unten, COLORREF farbe) {
        return orbelleuitest::CountColour(bild, RECT{links, oben, rechts, unten}, farbe);
    }

    seatest::TempFolder ordner;
    CResourceSea seitenSea;
    std::unique_ptr<CLayoutViewContainer> blatt;
    CMessungReferenzSammlung sammlung;
    CObList liste;
    BilderUmgebung umgebung;
    CDatenBoxWurzel wurzel;
    CDatenBox gruppe;
    CDatenBoxEzakewe* box = nullptr;
    std::vector<CMessungReferenz*> messungen;
};

TEST_F(EzakeweBilder, TheScatterShowsEveryPointAndCrossesTheMarkedOnes) {
    // The plot over the page's 100..900 pixels: x 0..5, y 0..50.
    auto* plot = Machen<CGSigCurvePlot>(L"CGSigCurvePlot", 1, 1, 8, 8);
    ASSERT_NE(plot, nullptr);
    plot->SetXYScaling(0.0, 5.0, 1.0, 0.0, 50.0, 10.0);
    ASSERT_EQ(box->SigCurvePlotBeliefern(plot, 0, L"P"), 1);
    std::string const bild = orbelleuitest::RenderPage(*blatt, 1000, 1000, ordner.Path(), "pellion-single-values.png");
    // Index 3 is what the surroundings give for the normal curve and 2 what they give for the
    // marking. If both came out as the same colour, the counts below would prove nothing.
    COLORREF const kurve = plot->ColourForIndex(3);
    COLORREF const marke = plot->ColourForIndex(2);
    ASSERT_NE(kurve, marke);
    auto bei = [&](double x, double y, COLORREF farbe) {
        // The plot is 800 pixels wide and high, so one unit is 800 / 5 = 160 pixels in x and 800 /
        // 50 = 16 in y, with y counted upwards from 900. Point (3, 30) lies at 580, 420.
        // Neighbouring points are 160 pixels apart, so the small squares around them do not
        // overlap.
        int const px = 100 + static_cast<int>(160 * x), py = 900 - static_cast<int>(16 * y);
        return Zaehlen(bild, px - 8, py - 8, px + 9, py + 9, farbe);
    };
    // The cross may cover the curve colour of point 3, so for that point either colour counts.
    for (int i = 1; i <= 4; ++i)
        EXPECT_GT(bei(i, 10 * i, kurve) + (i == 3 ? bei(i, 10 * i, marke) : 0), 0) << "point " << i;
    EXPECT_GT(bei(3, 30, marke), 0) << "the marked point is crossed";
    for (int i : {1, 2, 4})
        EXPECT_EQ(bei(i, 10 * i, marke), 0) << "point " << i << " is not marked";
    // The number is looked up first, because the box no longer knows it under this name once the
    // entry is removed.
    int id = box->QuellenId(L"P");
    plot->CancelSource(id);
    box->QuellenIdEntfernen(L"P");
}

TEST_F(EzakeweBilder, TextAndKeysInTheirColours) {
    auto* text = Machen<CGTextBox>(L"CGTextBox", 0.5, 0.5, 4, 1.5);
    auto* zahl = Machen<CGTextBoxNumeric>(L"CGTextBoxNumeric", 5.5, 0.5, 4, 1.5);
    ASSERT_NE(zahl, nullptr);
    auto* keys = Machen<CGKeysTextBox>(L"CGKeysTextBox", 0.5, 3, 9, 6);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(keys, nullptr);
    // A colour of its own for the limit column, apart from the box's 0, so the pixels found can be
    // told from other text.
    box->grenzBox->grenzFarbe = 5;
    box->farbe = 0;
    ASSERT_EQ(box->grenzBox->TextBoxBeliefern(text, 0), 1);
    // The numeric box: the limit column's mean 25 in the limit colour.
    zahl->SetFormat(L"%.1f");
    ASSERT_EQ(box->grenzBox->TextBoxBeliefern(zahl, 0), 1);
    // The mean of the four limits: (10 + 20 + 30 + 40) / 4 = 25, written with the one decimal set
    // above.
    EXPECT_EQ(zahl->GetTextStr(), CString(L"25.0"));
    ASSERT_EQ(box->KeysTextBoxBeliefern(keys, 0), 1);
    std::string const bild = orbelleuitest::RenderPage(*blatt, 1000, 1000, ordner.Path(), "pellion-single-texts.png");
    COLORREF const grenze = text->TextColor();
    EXPECT_GT(Zaehlen(bild, 50, 50, 450, 200, grenze), 0) << "the limit column in its colour";
    EXPECT_EQ(zahl->TextColor(), grenze);
    EXPECT_GT(Zaehlen(bild, 550, 50, 950, 200, grenze), 0) << "the numeric box in the limit colour";
    // The keys: the marked and the focus measurement's lines in their own colours.
    ASSERT_EQ(keys->Keys().size(), box->zeilen.size());
    COLORREF farben[2] = {};
    // The rows need not stand in the order of messungen, so the measurement is looked up in each
    // row, and key i belongs to row i. A row without a reference is passed over.
    for (size_t i = 0; i < box->zeilen.size(); ++i) {
        CMessungReferenz const* m = box->zeilen[i].first != nullptr ? box->zeilen[i].first->Messung() : nullptr;
        if (m == messungen[2])
            farben[0] = keys->EffectiveColour(keys->Keys()[i]);
        if (m == messungen[3])
            farben[1] = keys->EffectiveColour(keys->Keys()[i]);
    }
    // Also fails if neither measurement was found, since both colours would then still be 0.
    ASSERT_NE(farben[0], farben[1]);
    for (COLORREF farbe : farben)
        EXPECT_GT(Zaehlen(bild, 50, 300, 950, 900, farbe), 0);
}

TEST_F(EzakeweBilder, SecondValuesOfTheMultiValueDisplay) {
    box->farbe = 3;
    box->grenzFarbe = 2;
    struct Fall {
        int markierteFilter;
        // The kind expected in the display's slot, with which the loop also recognises the last
        // case.
        int art;
        bool zweiteFarbe;
    };
    // Four listed: the deviation as a band; one (only marked): the mean limit as a marker;
    // none: no second value.
    Fall const faelle[] = {{0, 1, true}, {1, 4, true}, {1, 0, false}};
    auto* anzeige = Machen<CGMultiValueDisplay>(L"CGMultiValueDisplay", 1, 1, 8, 8);
    ASSERT_NE(anzeige, nullptr);
    int n = 0;
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.art);
        // Filter 1 lists marked measurements only. Taking the mark off the one that has it leaves
        // no row, so the last case has to stay last.
        if (fall.art == 0)
            messungen[2]->Markieren(false);
        box->Extrahieren(nullptr, fall.markierteFilter);
        // Display and box both forget the former source, so each case is delivered as a new one
        // and its number has to be asked for again.
        anzeige->ResetContent(0);
        box->QuellenIdEntfernen(L"M");
        box->WeiteresModulBeliefern(anzeige, 0, L"M");
        int const id = box->QuellenId(L"M");
        ASSERT_GT(id, 0);
        EXPECT_EQ(anzeige->SlotAt(id).kind, fall.art);
        std::string const bild = orbelleuitest::RenderPage(
            *blatt, 1000, 1000, ordner.Path(), ("pellion-single-mvd-" + std::to_string(n++) + ".png").c_str());
        COLORREF const zweite = anzeige->SlotAt(id).secondColour;
        ASSERT_NE(zweite, anzeige->SlotAt(id).colour);
        // The bar is expected in each case, the one without listed rows included; only the second
        // value may be absent.
        EXPECT_GT(Zaehlen(bild, 100, 100, 900, 900, anzeige->SlotAt(id).colour), 0) << "the bar";
        int const pixel = Zaehlen(bild, 100, 100, 900, 900, zweite);
        if (fall.zweiteFarbe)
            EXPECT_GT(pixel, 0) << "the second value drawn";
        else
            EXPECT_EQ(pixel, 0) << "no second value";
    }
    anzeige->ResetContent(0);
}

}  // namespace
