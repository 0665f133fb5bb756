// The single-value evaluation without its windows, against numpy (testdata/
// single_value_evaluation.py): 40 visible measurements in 3 groups and a 13th group index, one
// hidden; the rows' slots, marks in both modes (a value equal to its limit white), group text
// colours; the summary rows; the distributions of every used slot, in percent of all rows,
// against numpy.histogram over the automatic interval and resolution and over given intervals
// widened to the values within three standard deviations; the nearest plot colour against Python; sorting and the
// slots rebuilt in list order; the options' settings with and without saving; the key filter's
// empty parts; no visible measurement, equal values, not-a-number values and a value 0 in a
// group.

#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-boxes/EzakeweAuswertung.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"
#include "archive/QuinterMFC.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pelliontest::EzBaum;

// Everything the Python script prints, sorted into fields by Daten() according to the letter at
// the start of each output line. The tests read it only through a const reference, so they share
// one copy and none of them can change the expectations of another.
struct Referenz {
    struct Messung {
        // The fields are filled in the order of an M line: value, limit, position, group, station,
        // hidden flag. A negative gruppe means that the measurement belongs to no group; Gruppen()
        // relies on that.
        float wert, grenze, position;
        int gruppe, stand;
        bool verborgen;
    };
    struct Zeile {
        // mark1 and mark2 are the expected marks in mark modes 1 and 2; mode 0 expects none. text
        // is 0 for a row without group text colour, 1 for black text and otherwise light grey.
        int slot, mark1, mark2, text;
    };
    std::vector<Messung> messungen;
    std::map<int, COLORREF> gruppen;
    std::vector<Zeile> zeilen;
    double mittel = 0, abw = 0, lern = 0;
    // von and bis are the ends the classes are laid over; the ungerundet pair is the same interval
    // before rounding, which VerteilungenBilden writes back to intervallVon and intervallBis. A
    // test that mixes up the two pairs compares the wrong stage.
    float von = 0, bis = 0, schritt = 0, ungerundetVon = 0, ungerundetBis = 0;
    // The key is the slot, the vector holds one percentage per class from the lower end upwards.
    // verteilung is for the values, grenzVerteilung for the limits.
    std::map<int, std::vector<double>> verteilung, grenzVerteilung;
    // A given interval (automatic interval off) and the value distributions over it.
    struct Gegeben {
        float min, max, von, bis, schritt;
        std::map<int, std::vector<double>> verteilung;
    };
    std::vector<Gegeben> gegeben;
    std::vector<COLORREF> palette;
    // A colour and the palette index that Python finds nearest to it.
    std::vector<std::pair<COLORREF, int>> naechste;
};

// Runs the script once per process, at the first call, and parses its output into a function-local
// static. The lambda returns a value, so it can use EXPECT_EQ but not ASSERT_EQ: if the script
// fails, the first calling test reports it and the others get whatever was parsed. The size
// assertions in the tests stop them before they index into missing rows.
Referenz const& Daten() {
    static Referenz const daten = [] {
        Referenz r;
        std::string ausgabe;
        EXPECT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " +
                          platform::testing::ShellQuoted(pelliontest::TestDaten("single_value_evaluation.py")),
                      ausgabe),
                  0)
            << ausgabe;
        std::istringstream in(ausgabe);
        std::string art;
        // Reads word by word: each branch must take exactly the fields of its record, or the next
        // number is read as a record letter and skipped as unknown.
        while (in >> art) {
            if (art == "M") {
                Referenz::Messung m{};
                int v = 0;
                in >> m.wert >> m.grenze >> m.position >> m.gruppe >> m.stand >> v;
                m.verborgen = v != 0;
                r.messungen.push_back(m);
            } else if (art == "G") {
                int k = 0, rot = 0, gruen = 0, blau = 0;
                in >> k >> rot >> gruen >> blau;
                r.gruppen[k] = RGB(rot, gruen, blau);
            } else if (art == "R") {
                // The row number is only read to get past it. The rows are stored in output order,
                // so the R lines have to come in list order for zeilen[i] to match row i of the
                // evaluation.
                int row = 0;
                Referenz::Zeile z{};
                in >> row >> z.slot >> z.mark1 >> z.mark2 >> z.text;
                r.zeilen.push_back(z);
            } else if (art == "S") {
                in >> r.mittel >> r.abw >> r.lern;
            } else if (art == "U") {
                in >> r.ungerundetVon >> r.ungerundetBis;
            } else if (art == "I") {
                in >> r.von >> r.bis >> r.schritt;
            } else if (art == "D" || art == "L") {
                int slot = 0;
                in >> slot;
                // The number of classes varies and is not printed, so the rest of the line goes
                // into its own stream and is read until that stream fails. Reading from in
                // directly would set the failure on in and end the outer loop. For example "D 4 25
                // 50 25" gives slot 4 the percentages 25, 50 and 25.
                std::string rest;
                std::getline(in, rest);
                std::istringstream zahlen(rest);
                std::vector<double>& ziel = art == "D" ? r.verteilung[slot] : r.grenzVerteilung[slot];
                for (double x; zahlen >> x;)
                    ziel.push_back(x);
            } else if (art == "J") {
                // The case number is not stored; the position in gegeben takes its place. The J
                // lines must therefore come in the order 0, 1, 2, because the K lines look their
                // case up by that number.
                int fall = 0;
                Referenz::Gegeben g{};
                in >> fall >> g.min >> g.max >> g.von >> g.bis >> g.schritt;
                r.gegeben.push_back(g);
            } else if (art == "K") {
                int fall = 0, slot = 0;
                in >> fall >> slot;
                std::string rest;
                std::getline(in, rest);
                std::istringstream zahlen(rest);
                // at() throws if a K line comes before the J line of its case, so a changed output
                // order shows up at once.
                std::vector<double>& ziel = r.gegeben.at(static_cast<size_t>(fall)).verteilung[slot];
                for (double x; zahlen >> x;)
                    ziel.push_back(x);
            } else if (art == "Q") {
                // One Q line carries the whole palette, indices 0 to 28. Since the tests look
                // colours up with at(), a search that asks for an index outside this range throws
                // and fails the test.
                for (int k = 0; k < 29; ++k) {
                    int rot = 0, gruen = 0, blau = 0;
                    in >> rot >> gruen >> blau;
                    r.palette.push_back(RGB(rot, gruen, blau));
                }
            } else if (art == "P") {
                int rot = 0, gruen = 0, blau = 0, index = 0;
                in >> rot >> gruen >> blau >> index;
                r.naechste.emplace_back(RGB(rot, gruen, blau), index);
            }
        }
        return r;
    }();
    return daten;
}

// Holds one box in a tree of its own and a map from measurement to group index that stands in for
// the group lookup. The thread's UI language is set to German for the life of the fixture, because
// the tests compare summary texts such as "Mittelwert:" literally.
class EzakeweAuswertungTest : public ::testing::Test {
protected:
    EzakeweAuswertungTest() {
        // Read before the change, so the destructor can put back the language that later tests in
        // this process expect.
        m_sprache = GetThreadUILanguage();
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_box = m_baum.Box(L"Pegel");
    }
    ~EzakeweAuswertungTest() override { SetThreadUILanguage(m_sprache); }
    // Fills the box with the script's measurements, the hidden one included, since leaving it out
    // is the job of Fuellen. The counter is raised before use: the first measurement is SN1, and
    // each is 60 later in time than the one before.
    void Fixtur() {
        int sekunde = 0;
        for (Referenz::Messung const& m : Daten().messungen) {
            CDatenReferenz* ref = m_baum.Messung(m_box, m.wert, m.grenze, m.position, 0, m.verborgen);
            ++sekunde;
            ref->Messung()->EigenschaftenSetzen(1767225600 + 60 * sekunde,
                                                CString((L"SN" + std::to_wstring(sekunde)).c_str()), L"T", L"B",
                                                m.stand == 1 ? CString(L"PS 1") : CString(L"PS 2"), L"L");
            // The key is the address of the measurement that the evaluation hands to the group
            // lookup, so the map finds it only while the tree keeps that same object alive.
            m_gruppen[ref->Messung()] = m.gruppe;
        }
    }
    // Returns false for a measurement without an entry or with a negative index and then leaves
    // index and farbe untouched. The lambda captures this, so it must not outlive the fixture. A
    // group index without a G line makes at() throw.
    CEzakeweAuswertung::GruppenAbfrage Gruppen() {
        return [this](CMessungReferenz const& messung, int& index, COLORREF& farbe) {
            auto gefunden = m_gruppen.find(&messung);
            if (gefunden == m_gruppen.end() || gefunden->second < 0)
                return false;
            index = gefunden->second;
            farbe = Daten().gruppen.at(index);
            return true;
        };
    }
    static CEzakeweAuswertung::Palette Palette() {
        return [](int index) { return Daten().palette.at(static_cast<size_t>(index)); };
    }

    seatest::ScopedSeas m_seen;
    EzBaum m_baum;
    CDatenBoxEzakewe* m_box = nullptr;
    std::map<CMessungReferenz const*, int> m_gruppen;

private:
    LANGID m_sprache = 0;
};

TEST_F(EzakeweAuswertungTest, RowsMarksSlotsAndSummaryAgreeWithNumpy) {
    Fixtur();
    // An assertion that ends the test, because the loop below indexes zeilen up to 39.
    ASSERT_EQ(Daten().zeilen.size(), 40u);
    for (int modus : {0, 1, 2}) {
        SCOPED_TRACE("mark mode " + std::to_string(modus));
        // A fresh evaluation per mode, so no mark or slot of the previous mode can hide a missing
        // one.
        CEzakeweAuswertung a;
        a.Fuellen(*m_box, true, modus, Gruppen(), Palette());
        ASSERT_EQ(a.anzahl, 40);
        ASSERT_EQ(a.zeilen.size(), 40u);
        EXPECT_TRUE(a.pruefstandSpalte);
        // The value column is 3 with the test station column and 2 without it, as the test with
        // equal values shows. Callers have to ask WertSpalte() and not use a fixed number.
        EXPECT_EQ(a.WertSpalte(), 3);
        for (size_t i = 0; i < a.zeilen.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            Referenz::Zeile const& z = Daten().zeilen[i];
            SEzakeweZeile const& zeile = a.zeilen[i];
            EXPECT_EQ(zeile.slot, z.slot);
            // The mode picks which expected column applies; mode 0 marks nothing, whatever the
            // script says.
            const bool markiert = modus == 1 ? z.mark1 != 0 : modus == 2 ? z.mark2 != 0 : false;
            EXPECT_EQ(zeile.wertHintergrund, markiert ? CEzakeweAuswertung::kMarke : CEzakeweAuswertung::kWeiss);
            EXPECT_EQ(zeile.gruppenFarbe, z.text != 0);
            if (z.text != 0) {
                EXPECT_EQ(zeile.serienText, z.text == 1 ? RGB(0, 0, 0) : CEzakeweAuswertung::kHellgrau);
            }
            // werte[slot] is indexed by the row in the list, not by a running number within the
            // slot. Row 7 in slot 4 has its value at werte[4][7], and the places of other slots'
            // rows stay in between.
            EXPECT_EQ(zeile.wert, a.werte[static_cast<size_t>(zeile.slot)][i]);
        }
        CString mittel, abw;
        // The number is padded to six characters, so a mean of 2.5 gives two blanks after the
        // colon, one from the text and one from the padding. The same holds for the 0.000 of the
        // third summary row.
        mittel.Format(L"Mittelwert: %6.3f", Daten().mittel);
        abw.Format(L"Standardabw.: %6.3f", Daten().abw);
        EXPECT_EQ(a.mittelText, mittel);
        EXPECT_EQ(a.abweichungText, abw);
        EXPECT_EQ(a.lernText, L"Lern-MW:  0.000");
        // Slot 0 has plot colour 3, the groups the palette colour nearest to theirs.
        EXPECT_EQ(a.farbe[0], CEzakeweAuswertung::kSlot0Farbe);
        // For these two slots the slot number equals the group index, so the group's colour can be
        // looked up by slot.
        for (int slot : {1, 4}) {
            EXPECT_TRUE(a.benutzt[static_cast<size_t>(slot)]);
            EXPECT_EQ(a.farbe[static_cast<size_t>(slot)],
                      CEzakeweAuswertung::NaechsteFarbe(Daten().gruppen.at(slot), Palette()));
        }
        EXPECT_EQ(std::count(a.benutzt.begin(), a.benutzt.end(), true), 3);
    }
    // Groups off: every row in slot 0.
    CEzakeweAuswertung a;
    // The group lookup is still passed, so it is the flag alone that has to switch the groups off.
    a.Fuellen(*m_box, false, 0, Gruppen(), Palette());
    for (SEzakeweZeile const& zeile : a.zeilen)
        EXPECT_EQ(zeile.slot, 0);
    EXPECT_EQ(std::count(a.benutzt.begin(), a.benutzt.end(), true), 1);
}

TEST_F(EzakeweAuswertungTest, DistributionsAgreeWithNumpyHistogram) {
    Fixtur();
    CEzakeweAuswertung a;
    a.Fuellen(*m_box, true, 0, Gruppen(), Palette());
    SEzakeweOptionen optionen;
    // Works on the rows and slots that Fuellen has built, so it has to come after it.
    a.VerteilungenBilden(optionen);
    // Given back: the interval of the values and limits before rounding, and the step.
    EXPECT_FLOAT_EQ(a.intervallVon, Daten().ungerundetVon);
    EXPECT_FLOAT_EQ(a.intervallBis, Daten().ungerundetBis);
    EXPECT_FLOAT_EQ(a.aufloesung, Daten().schritt);
    // Every slot is compared over the same interval and step, so the classes of different slots
    // line up and can be drawn over each other.
    for (auto const& [slot, erwartet] : Daten().verteilung) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        SEzakeweVerteilung const& v = a.verteilung[static_cast<size_t>(slot)];
        EXPECT_FLOAT_EQ(v.von, Daten().von);
        EXPECT_FLOAT_EQ(v.bis, Daten().bis);
        EXPECT_FLOAT_EQ(v.schritt, Daten().schritt);
        ASSERT_EQ(v.prozent.size(), erwartet.size());
        for (size_t k = 0; k < erwartet.size(); ++k)
            EXPECT_NEAR(v.prozent[k], erwartet[k], 1e-9) << k;
        // at() throws if the script gives a slot a value distribution but no limit distribution.
        std::vector<double> const& grenzen = Daten().grenzVerteilung.at(slot);
        ASSERT_EQ(a.grenzVerteilung[static_cast<size_t>(slot)].prozent.size(), grenzen.size());
        for (size_t k = 0; k < grenzen.size(); ++k)
            EXPECT_NEAR(a.grenzVerteilung[static_cast<size_t>(slot)].prozent[k], grenzen[k], 1e-9) << k;
    }
}

TEST_F(EzakeweAuswertungTest, AGivenIntervalIsWidenedToTheValuesWithinThreeDeviations) {
    Fixtur();
    CEzakeweAuswertung a;
    a.Fuellen(*m_box, true, 0, Gruppen(), Palette());
    ASSERT_EQ(Daten().gegeben.size(), 3u);
    for (Referenz::Gegeben const& fall : Daten().gegeben) {
        SCOPED_TRACE("interval " + std::to_string(fall.min) + " to " + std::to_string(fall.max));
        // Only the interval is given; the resolution stays at its default. min and max are the
        // request, von and bis the widened result.
        SEzakeweOptionen optionen;
        optionen.autoIntervall = false;
        optionen.intervallMin = fall.min;
        optionen.intervallMax = fall.max;
        // The evaluation is filled once and its distributions are formed three times, so each call
        // has to replace the previous classes and not add to them.
        a.VerteilungenBilden(optionen);
        for (auto const& [slot, erwartet] : fall.verteilung) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            SEzakeweVerteilung const& v = a.verteilung[static_cast<size_t>(slot)];
            EXPECT_FLOAT_EQ(v.von, fall.von);
            EXPECT_FLOAT_EQ(v.bis, fall.bis);
            EXPECT_FLOAT_EQ(v.schritt, fall.schritt);
            ASSERT_EQ(v.prozent.size(), erwartet.size());
            for (size_t k = 0; k < erwartet.size(); ++k)
                EXPECT_NEAR(v.prozent[k], erwartet[k], 1e-9) << k;
        }
    }
}

// Calls the class counting directly. A class includes its lower end and excludes its upper end,
// except the last one, which also takes the end of the interval.
TEST(EzakeweVerteilung, ClassesKeepEveryValueInsideTheInterval) {
    struct Fall {
        const char* name;
        std::vector<float> werte;
        float von, bis, schritt;
        std::vector<double> prozent;
        // With 0 the percentages refer to the values that are numbers, including those outside the
        // interval. Any other count is taken as it is: one value of 8 gives 12.5.
        unsigned nenner = 0;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // First case: 3.0 would fall into a fourth class and goes into the third, so the counts 1, 1,
    // 2 of 4 give 25, 25, 50. Second case: -1 and 4 are in no class but still count, so the two
    // others are 25 each and the sum is only 50. Cut class: 0 to 2.5 in steps of 1 needs three
    // classes, and 2.4 lies in the short third one. The case with too many would need about 1e12
    // classes and returns none instead of allocating them.
    const Fall faelle[] = {
        {"upper end in the last class", {0.0f, 1.0f, 2.0f, 3.0f}, 0, 3, 1, {25, 25, 50}},
        {"outside dropped, counted", {-1.0f, 0.5f, 4.0f, 2.5f}, 0, 3, 1, {25, 0, 25}},
        {"not a number left out", {nan, 1.0f, 1.5f}, 0, 2, 1, {0, 100}},
        {"last class cut by the upper end", {0.0f, 2.4f}, 0, 2.5f, 1, {50, 0, 50}},
        {"no classes for no resolution", {1.0f}, 0, 1, 0, {}},
        {"no classes for too many", {1.0f}, 0, 1e9f, 1e-3f, {}},
        {"percent of a given count", {0.5f, 1.5f, nan}, 0, 2, 1, {12.5, 12.5}, 8},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.name);
        SEzakeweVerteilung v =
            CEzakeweAuswertung::Verteilung(fall.werte, fall.von, fall.bis, fall.schritt, fall.nenner);
        // For the cases without classes this is the whole check, as the loop then does not run.
        ASSERT_EQ(v.prozent.size(), fall.prozent.size());
        for (size_t k = 0; k < v.prozent.size(); ++k)
            EXPECT_NEAR(v.prozent[k], fall.prozent[k], 1e-12) << k;
    }
}

TEST(EzakeweFarbe, TheNearestPlotColourIsPythons) {
    auto palette = [](int index) { return Daten().palette.at(static_cast<size_t>(index)); };
    ASSERT_EQ(Daten().naechste.size(), 200u);
    for (auto const& [farbe, index] : Daten().naechste)
        EXPECT_EQ(CEzakeweAuswertung::NaechsteFarbe(farbe, palette), index) << std::hex << farbe;
    // Equal distances: the first index; 3 never.
    auto grau = [](int) { return RGB(100, 100, 100); };
    // With all colours equally far away the result is 1 and not 0, so the search never offers
    // index 0 here.
    EXPECT_EQ(CEzakeweAuswertung::NaechsteFarbe(RGB(0, 0, 0), grau), 1);
    // Index 3 is an exact match and is still passed over. It is the colour of slot 0, and a group
    // that got it could not be told from the rows in that slot.
    auto nurDrei = [](int index) { return index == 3 ? RGB(1, 2, 3) : RGB(255, 255, 255); };
    EXPECT_NE(CEzakeweAuswertung::NaechsteFarbe(RGB(1, 2, 3), nurDrei), 3);
}

TEST_F(EzakeweAuswertungTest, SortingRebuildsTheSlotsInListOrder) {
    Fixtur();
    CEzakeweAuswertung a;
    a.Fuellen(*m_box, true, 0, Gruppen(), Palette());
    // The value column sorts in descending order, the position and serial columns below in
    // ascending order.
    a.Sortieren(a.WertSpalte(), Palette());
    for (size_t i = 1; i < a.zeilen.size(); ++i)
        EXPECT_GE(a.zeilen[i - 1].wert, a.zeilen[i].wert);
    // The values are stored by list row, so a sort that moved only the rows would leave each slot
    // pointing at the values of the old order.
    for (size_t i = 0; i < a.zeilen.size(); ++i)
        EXPECT_EQ(a.werte[static_cast<size_t>(a.zeilen[i].slot)][i], a.zeilen[i].wert);
    a.Sortieren(a.WertSpalte() + 2, Palette());
    for (size_t i = 1; i < a.zeilen.size(); ++i)
        EXPECT_LE(a.zeilen[i - 1].position, a.zeilen[i].position);
    // The serials are compared as text, not as numbers: SN10 comes before SN2.
    a.Sortieren(1, Palette());
    for (size_t i = 1; i < a.zeilen.size(); ++i)
        EXPECT_LE(a.zeilen[i - 1].serie.Compare(a.zeilen[i].serie), 0);
}

TEST_F(EzakeweAuswertungTest, NoVisibleMeasurementEqualAndNotANumberValues) {
    // None visible: no rows, the slots untouched.
    m_baum.Messung(m_box, 1, 2, 3, 0, true);
    CEzakeweAuswertung a;
    // A planted value that shows whether Fuellen clears the slots before it finds no rows. As it
    // stays, werte can hold values of an earlier box after such a call, and the empty zeilen is
    // what tells a caller that there is nothing to show.
    a.werte[0] = {7.0f};
    a.Fuellen(*m_box, true, 1, Gruppen(), Palette());
    EXPECT_TRUE(a.zeilen.empty());
    EXPECT_EQ(a.werte[0], std::vector<float>{7.0f});
    // Equal values: one class holds them all.
    EzBaum baum;
    CDatenBoxEzakewe* gleich = baum.Box(L"Gleich");
    for (int i = 0; i < 5; ++i)
        baum.Messung(gleich, 4.25f, 4.25f, 0, 0);
    // Without groups the lookup may be null. Value and limit are equal here, so mark mode 2 has to
    // leave every row white.
    a.Fuellen(*gleich, false, 2, nullptr, Palette());
    ASSERT_EQ(a.zeilen.size(), 5u);
    for (SEzakeweZeile const& zeile : a.zeilen)
        EXPECT_EQ(zeile.wertHintergrund, CEzakeweAuswertung::kWeiss);
    EXPECT_FALSE(a.pruefstandSpalte);
    EXPECT_EQ(a.WertSpalte(), 2);
    // Equal values span an interval of width 0. The step must still come out above 0, because a
    // step of 0 yields no classes and the sum below would be 0 instead of 100.
    a.VerteilungenBilden(SEzakeweOptionen());
    double summe = 0;
    for (double p : a.verteilung[0].prozent)
        summe += p;
    EXPECT_GT(a.verteilung[0].schritt, 0.0f);
    EXPECT_DOUBLE_EQ(summe, 100.0);
    // Not-a-number values are listed and left out of the distribution.
    EzBaum nanBaum;
    CDatenBoxEzakewe* nanBox = nanBaum.Box(L"NaN");
    nanBaum.Messung(nanBox, std::numeric_limits<float>::quiet_NaN(), 1, 0, 0);
    nanBaum.Messung(nanBox, 1.0f, 2, 0, 0);
    nanBaum.Messung(nanBox, 3.0f, 2, 0, 0);
    a.Fuellen(*nanBox, false, 1, nullptr, Palette());
    ASSERT_EQ(a.zeilen.size(), 3u);
    SEzakeweOptionen ohneGrenzen;
    ohneGrenzen.grenzVerteilung = false;
    a.VerteilungenBilden(ohneGrenzen);
    summe = 0;
    for (double p : a.verteilung[0].prozent)
        summe += p;
    // Two of the three rows are numbers and make up the full 100 percent. If the third counted in
    // the base, the sum would be about 66.7.
    EXPECT_DOUBLE_EQ(summe, 100.0);
    EXPECT_LE(a.verteilung[0].von, 1.0f);
    EXPECT_GE(a.verteilung[0].bis, 3.0f);
    // Column 2 is the value column here, as there is no test station column. Not-a-number compares
    // false with everything, so the descending order needs a rule for it, and that rule puts it
    // last.
    a.Sortieren(2, Palette());
    EXPECT_TRUE(std::isnan(a.zeilen.back().wert));
    // Groups on: a value 0 counts in its group's distribution; percent of all rows.
    EzBaum nullBaum;
    CDatenBoxEzakewe* nullBox = nullBaum.Box(L"Null");
    // Both zeros go into group 1; the measurements 2 and 4 get no entry and so fall into slot 0.
    for (int i = 0; i < 2; ++i)
        m_gruppen[nullBaum.Messung(nullBox, 0.0f, 1, 0, 0)->Messung()] = 1;
    nullBaum.Messung(nullBox, 2.0f, 1, 0, 0);
    nullBaum.Messung(nullBox, 4.0f, 1, 0, 0);
    a.Fuellen(*nullBox, true, 0, Gruppen(), Palette());
    a.VerteilungenBilden(ohneGrenzen);
    // Two of four rows in each slot give 50 percent each. A slot's values also have places for the
    // rows of other slots, so a real 0 must not be mistaken for such a gap, or the sum for slot 1
    // would be 0.
    for (size_t slot : {0u, 1u}) {
        summe = 0;
        for (double p : a.verteilung[slot].prozent)
            summe += p;
        EXPECT_DOUBLE_EQ(summe, 50.0) << slot;
    }
}

// The flag decides at reading time, not at writing time: the three keys are written either way,
// and with the flag off the reader keeps its initial values for the rest.
TEST(EzakeweOptionen, SavingOffWritesAllKeysButReadsBackOnlyTheFlag) {
    seatest::ScopedSeas seen;
    for (bool speichern : {false, true}) {
        SCOPED_TRACE(speichern ? "saving on" : "saving off");
        CResourceSea sea;
        SEzakeweOptionen geschrieben;
        geschrieben.speichern = speichern;
        geschrieben.gruppen = true;
        geschrieben.markenModus = 2;
        geschrieben.autoIntervall = false;
        geschrieben.autoAufloesung = false;
        geschrieben.grenzVerteilung = false;
        // The three numbers have exact binary forms, so they can be compared for equality after
        // the round trip.
        geschrieben.intervallMin = -2.5f;
        geschrieben.intervallMax = 7.25f;
        geschrieben.aufloesung = 0.5f;
        // Mode 2 writes to the sea and mode 3 reads from it; the same function serves both
        // directions.
        geschrieben.Lookup(&sea, 2);
        for (const wchar_t* key : {L"EzakeweAuswertOptionen-EinstellungenSpeichern",
                                   L"EzakeweAuswertOptionen-Allgemein", L"EzakeweAuswertOptionen-Verteilung"})
            EXPECT_TRUE(sea.HasEntry(key)) << platform::WideToUtf8(key);
        SEzakeweOptionen gelesen;
        gelesen.Lookup(&sea, 3);
        EXPECT_EQ(gelesen.speichern, speichern);
        const SEzakeweOptionen anfang;
        // With saving off the expectation is a freshly constructed object, so the test follows the
        // defaults if they change.
        const SEzakeweOptionen& erwartet = speichern ? geschrieben : anfang;
        EXPECT_EQ(gelesen.gruppen, erwartet.gruppen);
        EXPECT_EQ(gelesen.markenModus, erwartet.markenModus);
        EXPECT_EQ(gelesen.autoIntervall, erwartet.autoIntervall);
        EXPECT_EQ(gelesen.autoAufloesung, erwartet.autoAufloesung);
        EXPECT_EQ(gelesen.grenzVerteilung, erwartet.grenzVerteilung);
        EXPECT_EQ(gelesen.intervallMin, erwartet.intervallMin);
        EXPECT_EQ(gelesen.intervallMax, erwartet.intervallMax);
        EXPECT_EQ(gelesen.aufloesung, erwartet.aufloesung);
    }
}

TEST(EzakeweFilter, EmptyPartsBecomeAsterisksInTheEditsOrder) {
    CQuinterMFC muster;
    // The order of the parts is mode, instrument, parameter, location, channel, sensor.
    // EzakeweFilterTeile returns them in the same order, so index 4 is the channel again.
    EzakeweFilterSetzen(muster, {L"Hochlauf", L"", L"Pegel", L"", L"K1", L""});
    EXPECT_EQ(muster.Mode(), L"Hochlauf");
    EXPECT_EQ(muster.Instrument(), CQuinterMFC::Asterisk());
    EXPECT_EQ(muster.Parameter(), L"Pegel");
    EXPECT_EQ(muster.Location(), CQuinterMFC::Asterisk());
    EXPECT_EQ(muster.Channel(), L"K1");
    EXPECT_EQ(muster.Sensor(), CQuinterMFC::Asterisk());
    const std::array<CString, 6> teile = EzakeweFilterTeile(muster);
    EXPECT_EQ(teile[0], L"Hochlauf");
    EXPECT_EQ(teile[4], L"K1");
    CQuinterMFC alle;
    // Six empty parts must equal the pattern that matches everything, so a filter left blank does
    // not filter.
    EzakeweFilterSetzen(alle, {});
    EXPECT_EQ(alle, CQuinterMFC::TheAsterisks());
}

}  // namespace
