// The limit-curve box's evaluation against numpy (testdata/limit_eval.py): point-wise mean,
// deviation, minimum and maximum of 30 curves, each factor alone and combined, widening and
// smoothing; point lists over overlapping ranges and the refusal of disjoint or unsorted ones;
// spectrogram arrays; and the learned limit over all, marked and unmarked measurements.

#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"
#include "legacy/KurvenLernWerkzeug.h"

#include "Sibrant/SigCurveArray.h"

#include "PellionTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zkt_auswertung_tests {

using Werte = std::vector<float>;

// Deterministic values in [-10, 10).
class Zufall {
public:
    // The start value fixes the whole sequence, so a failing case gives the same numbers again on
    // the next run.
    explicit Zufall(uint32_t start) : m_x(start) {}
    float Naechste() {
        // Unsigned arithmetic wraps modulo 2^32, and the generator relies on that wrap.
        m_x = m_x * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. A shifted state of 2^23 gives 0.5, then 0.5 * 20
        // - 10 = 0; the largest quotient stays below 1, so 10 itself is not reached.
        return float(m_x >> 8) / float(1u << 24) * 20.0f - 10.0f;
    }

private:
    uint32_t m_x;
};

// Writes the values as a JSON array for the script; an empty list gives "[]". The point-list test
// also uses it to compare two float lists as text.
std::string Liste(Werte const& werte) {
    std::ostringstream text;
    // Nine significant digits bring a float back unchanged, so the script computes with the same
    // values as the box.
    text.precision(9);
    text << "[";
    for (size_t i = 0; i < werte.size(); ++i)
        text << (i ? "," : "") << werte[i];
    return text.str() + "]";
}

// Joins whatever text f makes of each element, so calls can be nested: with Liste as f, a list of
// curves becomes an array of arrays.
template <class T, class F>
std::string ListeVon(std::vector<T> const& teile, F f) {
    std::string text = "[";
    for (size_t i = 0; i < teile.size(); ++i)
        text += (i ? "," : "") + f(teile[i]);
    return text + "]";
}

// Builds a root with one limit-curve box below it, fresh for each test. A test fills the box,
// evaluates it and compares the result with the numbers the script computes from the same input.
class AuswertungTest : public ::testing::Test {
protected:
    void SetUp() override {
        sprache = platform::GetResourceLanguage();
        // The refusal test compares the warning word for word, so the language has to be fixed
        // before anything is evaluated.
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        // The handler collects the messages for the tests to check. It captures this fixture, so
        // TearDown has to put the former handler back before the fixture is gone.
        alterAusgang =
            PrWin::InstallOutputHandler([this](PrWin::Category kategorie, PrWin::Style stil, wchar_t const* text) {
                ausgaben.push_back({kategorie, stil, platform::ToUtf8(CString(text))});
            });
        wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Root";
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
        box.name = L"Pegel";
        box.wurzel = &wurzel;
        wurzel.UnterboxEinfuegen(&box, nullptr);
        // An arbitrary colour that the tests look for on the results, to see that an evaluation
        // takes it from the box.
        box.auswerteFarbe = 9;
    }
    void TearDown() override {
        PrWin::InstallOutputHandler(alterAusgang);
        platform::SetResourceLanguage(sprache);
    }

    // numpy's numbers for the job.
    std::vector<double> Erwartet(std::string const& auftrag) {
        // The stream is a temporary that closes at the end of this statement, so the job file is
        // complete before Python reads it.
        std::ofstream(ordner.Path() / "auftrag.json") << auftrag;
        std::string ausgabe;
        int const code = platform::testing::RunCommand(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("limit_eval.py")) + " " +
                platform::testing::ShellQuoted((ordner.Path() / "auftrag.json").string()),
            ausgabe);
        // A failed script shows its output here but does not stop the test; the callers' size
        // checks catch the numbers that are then absent.
        EXPECT_EQ(code, 0) << ausgabe;
        std::vector<double> werte;
        std::istringstream strom(ausgabe);
        // Reading ends at the first word that is not a number, so stray text in the output
        // shortens the list.
        for (double wert; strom >> wert;)
            werte.push_back(wert);
        return werte;
    }

    // n curves of m points over 0 .. m * 0.5, each measurement marked when `markiert` says so.
    std::vector<Werte> Kurven(int n, int m, std::vector<bool> const& markiert = {}) {
        // Seeded anew in each call, so the same n and m give the same curves.
        Zufall zufall(12345);
        std::vector<Werte> alle;
        for (int k = 0; k < n; ++k) {
            CMessungReferenz* messung = sammlung.NeueMessung();
            // The size is tested before the index: a `markiert` shorter than n, or the empty
            // default, leaves the remaining measurements unmarked.
            messung->Markieren(k < int(markiert.size()) && markiert[size_t(k)]);
            CSigCurveExt* kurve = box.kurven.NeueKurve(m);
            // The points are about 0.5 apart in x: 64 points cover 0 to 32. The smoothing widths
            // of the curve test depend on this spacing.
            kurve->SetXMinMax(0.0f, 0.5f * float(m));
            kurve->ResetVMinMax();
            Werte werte;
            for (int i = 0; i < m; ++i) {
                // The added 0 to 6 gives the curves a common sawtooth over the points; the values
                // lie between -10 and 16.
                werte.push_back(zufall.Naechste() + float(i % 7));
                kurve->SetAt(unsigned(i), werte.back());
            }
            // Ties the curve to its measurement through the reference. The learning test goes the
            // same way back to clear the marks.
            kurve->SetExtData(box.NeueReferenz(messung, 0));
            alle.push_back(werte);
        }
        return alle;
    }

    // All data kinds and a filter of asterisks, so the scope does not decide the outcome; tests of
    // the scope call the box directly.
    bool Auswerten(CAuswLinearkombiParametersatz& satz) {
        return box.Auswerten(&satz, 255, &CQuinterMFC::TheAsterisks());
    }

    // The tolerance grows with the value: 2e-4 at 0, 2.2e-3 at 10. The ASSERT on the length
    // protects the indexing, but leaves only this helper, not the calling test.
    static void Vergleichen(CSigCurve const& kurve, std::vector<double> const& erwartet) {
        ASSERT_EQ(kurve.DLen(), erwartet.size());
        for (size_t i = 0; i < erwartet.size(); ++i)
            EXPECT_NEAR(kurve[int(i)], erwartet[i], 2e-4 * (1.0 + std::fabs(erwartet[i]))) << i;
    }

    struct Ausgabe {
        PrWin::Category kategorie;
        PrWin::Style stil;
        std::string text;
    };
    platform::testing::TempFolder ordner;
    LANGID sprache = 0;
    PrWin::OutputHandler alterAusgang;
    std::vector<Ausgabe> ausgaben;
    // Declared before the root and the box, which are initialised with its address, so it is
    // destroyed after both.
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    CDatenBoxZKT box;
};

TEST_F(AuswertungTest, CurvesGiveTheWeightedStatisticsWidenedAndSmoothed) {
    std::vector<Werte> const kurven = Kurven(30, 64);
    // The smoothing appears twice because the box takes it in x units and the script in points: at
    // a spacing of 0.5, a width of 1.5 is 3 points and 1.0 is 2.
    struct Fall {
        float faktoren[5];
        int aufweitung;
        float glaettung;
        int glaettungsPunkte;
    };
    Fall const faelle[] = {
        {{3, 0, 0, 0, 0}, 0, 0, 0},    {{0, 1, 0, 0, 0}, 0, 0, 0},
        {{0, 0, 1, 0, 0}, 0, 0, 0},    {{0, 0, 0, 1, 0}, 0, 0, 0},
        {{0, 0, 0, 0, 1}, 0, 0, 0},    {{5, 1, 3, -0.5f, 0.25f}, 0, 0, 0},
        {{3, 0, 0, 0, 0}, 2, 1.5f, 3}, {{0, 1, 2, 0, 0}, 2, 0, 0},
        {{0, 1, 2, 0, 0}, 0, 1.5f, 3}, {{1, 0.5f, 1, 0.5f, 0.5f}, 3, 1.0f, 2},
    };
    // Built once, because the cases differ only in their parameters and evaluate the same 30
    // curves.
    std::string const alle = ListeVon(kurven, Liste);
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.faktoren[0]) + " " + std::to_string(fall.faktoren[1]) + " " +
                     std::to_string(fall.faktoren[2]) + " " + std::to_string(fall.aufweitung) + " " +
                     std::to_string(fall.glaettung));
        CAuswLinearkombiParametersatz satz(L"Test");
        satz.FaktorenSetzen(fall.faktoren[0], fall.faktoren[1], fall.faktoren[2], fall.faktoren[3], fall.faktoren[4], 0,
                            0);
        satz.aufweitung = fall.aufweitung;
        satz.glaettung = fall.glaettung;
        ASSERT_TRUE(Auswerten(satz));
        EXPECT_TRUE(box.ausgewertet);
        // An ASSERT, since the lines below dereference the curve.
        ASSERT_NE(box.auswerteKurve, nullptr);
        EXPECT_EQ(box.auswerteKurve->Color(), 9);
        Vergleichen(*box.auswerteKurve, Erwartet(R"({"mode": "curves", "curves": )" + alle + R"(, "factors": )" +
                                                 Liste(Werte(fall.faktoren, fall.faktoren + 5)) + R"(, "widen": )" +
                                                 std::to_string(fall.aufweitung) + R"(, "smooth": )" +
                                                 std::to_string(fall.glaettungsPunkte) + "}"));
    }
}

TEST_F(AuswertungTest, OneCurveGivesItsOwnMeanAndSubtypeEightOfCurvesAPointList) {
    std::vector<Werte> const kurven = Kurven(1, 16);
    CAuswLinearkombiParametersatz satz(L"Test");
    // With a single curve the deviation is 0, so mean plus twice the deviation is the curve
    // itself: a point of 4.5 gives 4.5 + 2 * 0.
    satz.FaktorenSetzen(0, 1, 2, 0, 0, 0, 0);
    // Widening would bring neighbouring points into the result, while the loop below compares each
    // point with its own input.
    satz.aufweitung = 0;
    ASSERT_TRUE(Auswerten(satz));
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ((*box.auswerteKurve)[i], kurven[0][size_t(i)]);
    // A box of curves of the point-list kind: evaluated by the curve steps into a point list, and
    // reported false since it has no point lists.
    box.untertyp = 8;
    // Cleared so that the true found afterwards can only come from the next call. That call
    // returns false and still sets the flag, so return value and flag are separate answers.
    box.ausgewertet = false;
    EXPECT_FALSE(Auswerten(satz));
    EXPECT_TRUE(box.ausgewertet);
    ASSERT_NE(box.auswertePaare, nullptr);
    EXPECT_EQ(box.auswertePaare->NPaare(), 16u);
    EXPECT_EQ(box.auswertePaare->Color(), 9);
    // Out of scope (spectra not chosen) or without a subtype: false, the flag cleared.
    box.untertyp = 7;
    EXPECT_FALSE(box.Auswerten(&satz, 2, &CQuinterMFC::TheAsterisks()));
    EXPECT_FALSE(box.ausgewertet);
    box.untertyp = 0;
    EXPECT_FALSE(Auswerten(satz));
}

TEST_F(AuswertungTest, PointListsEvaluateOverTheirCommonRangeAndRefuseOthers) {
    struct Liste2 {
        std::vector<float> x, y;
    };
    // Replaces the box's input lists but leaves auswertePaare alone, so the previous result is
    // still there when the next evaluation starts. All lists get the name that the result is
    // expected to carry.
    auto setzen = [&](std::vector<Liste2> const& listen) {
        box.paare.AllesInDenVorrat();
        for (Liste2 const& liste : listen) {
            CSigPairs* paare = box.paare.NeuesObjekt(int(liste.x.size()));
            for (size_t i = 0; i < liste.x.size(); ++i)
                paare->NeuesPaar(liste.x[i], liste.y[i]);
            paare->SetName(L"Kraft");
        }
    };
    // Both ends are included: 0 to 100 gives 11 points. Multiples of 10 are exact in a float, so
    // the last step meets `bis` exactly.
    auto gerade = [](float von, float bis, float a, float b) {
        Liste2 liste;
        for (float x = von; x <= bis; x += 10.0f) {
            liste.x.push_back(x);
            liste.y.push_back(a + b * x);
        }
        return liste;
    };
    box.untertyp = 8;
    // The lists share 50 to 100. At 50 they have 30 and 67.5, at 100 both have 55, so minimum and
    // maximum differ at the start of the common range and meet at its end.
    std::vector<Liste2> const ueberlappend = {gerade(0, 100, 5, 0.5f), gerade(50, 150, 80, -0.25f)};
    // Curved lists whose points lie between those of the lists evaluated before: every point of
    // both stays in the sum, none is taken for a neighbour.
    auto welle = [](float von, float bis, float a, float b) {
        Liste2 liste;
        for (float x = von; x <= bis; x += 10.0f) {
            liste.x.push_back(x);
            liste.y.push_back(a + b * std::sin(x / 7.0f));
        }
        return liste;
    };
    // One list has its points at 20, 30, 40 and so on, the other at 55, 65, 75, so within the
    // common range 55 to 100 they lie 5 apart.
    std::vector<Liste2> const versetzt = {welle(20, 100, 5, 3), welle(55, 145, 4, -2)};
    // The first factor is 0 in every row; it is tried alone at the end of the test.
    float const faktoren[][5] = {{0, 0, 0, 1, 0}, {0, 0, 0, 0, 1},     {0, 1, 0, 0, 0},
                                 {0, 1, 2, 0, 0}, {0, 0.5f, 1, 1, -1}, {0, 0, 0, 1, 1}};
    // Each evaluation keeps the result of the one before: the lists change from one to the next.
    for (auto const* listen : {&ueberlappend, &versetzt, &ueberlappend})
        for (auto const& f : faktoren) {
            SCOPED_TRACE(Liste(Werte(f, f + 5)) + " " + Liste((*listen)[0].x));
            setzen(*listen);
            CAuswLinearkombiParametersatz satz(L"Test");
            satz.FaktorenSetzen(f[0], f[1], f[2], f[3], f[4], 0, 0);
            ASSERT_TRUE(Auswerten(satz));
            ASSERT_NE(box.auswertePaare, nullptr);
            EXPECT_STREQ(box.auswertePaare->Name(), L"Kraft");
            // The sum has the points of the lists' common grid, each with the statistics there.
            CSigPairs const raster = box.paare.Intervalle();
            std::vector<float> stellen;
            for (unsigned i = 0; i < box.auswertePaare->NPaare(); ++i)
                stellen.push_back(box.auswertePaare->Punkt(i));
            std::vector<float> rasterStellen;
            for (unsigned i = 0; i < raster.NPaare(); ++i)
                rasterStellen.push_back(raster.Punkt(i));
            EXPECT_EQ(Liste(stellen), Liste(rasterStellen));
            // The script computes at the places the box itself returned. Those were checked
            // against the grid just before, so a difference here is one of values, not of places.
            std::vector<double> const erwartet =
                Erwartet(R"({"mode": "pairs", "lists": )" +
                         ListeVon(*listen, [](Liste2 const& l) { return "[" + Liste(l.x) + "," + Liste(l.y) + "]"; }) +
                         R"(, "at": )" + Liste(stellen) + R"(, "factors": )" + Liste(Werte(f, f + 5)) + "}");
            ASSERT_EQ(erwartet.size(), stellen.size());
            for (size_t i = 0; i < stellen.size(); ++i)
                EXPECT_NEAR(box.auswertePaare->Wert(unsigned(i)), erwartet[i], 1e-3 * (1 + std::fabs(erwartet[i])))
                    << stellen[i];
        }
    // The result's point tolerance: a 250th of the whole range.
    setzen({gerade(20, 100, 5, 0.5f), gerade(50, 150, 80, -0.25f)});
    CAuswLinearkombiParametersatz toleranzSatz(L"Test");
    toleranzSatz.FaktorenSetzen(0, 1, 0, 1, 0, 0, 0);
    ASSERT_TRUE(Auswerten(toleranzSatz));
    // The range runs from the smallest to the largest x of both lists, 130 / 250 = 0.52; the
    // common part 50 to 100 would give only 0.2.
    EXPECT_FLOAT_EQ(box.auswertePaare->Punktgleichheit(), (150.0f - 20.0f) / 250.0f);
    // A point list added to the result later keeps its own points there, with the sum's values.
    setzen(versetzt);
    ASSERT_TRUE(Auswerten(toleranzSatz));
    // A copy that stays as it is, for reference, while `summe` takes up the added list.
    CSigPairs const ergebnis(*box.auswertePaare);
    CSigPairs summe(ergebnis);
    CSigPairs summand;
    std::vector<float> xs;
    // From 57 in steps of 10 the points lie 2 above one grid point and 3 below the next, such as
    // 57 between 55 and 60, so none coincides with a point already there.
    for (float x = 57; x <= 147; x += 10) {
        summand.NeuesPaar(x, x / 10);
        xs.push_back(x);
    }
    summe += summand;
    float von = 0, bis = 0;
    ergebnis.XBereich(von, bis, 1);
    int innen = 0;
    for (float x : xs) {
        if (x < von || x > bis)
            continue;
        // Counted because the loop skips places outside the range; without the count, a result
        // with an empty range would pass unnoticed.
        ++innen;
        EXPECT_TRUE(summe.HatWertBei(x, 1e-3f)) << x;
        EXPECT_NEAR(summe.WertBei(x), ergebnis.WertBei(x) + x / 10, 1e-4f) << x;
    }
    EXPECT_EQ(innen, 5) << "57 to 97 lie in the result's range";
    // Disjoint or unsorted lists: string 255 as a warning, not evaluated, the exception.
    Liste2 unsortiert = gerade(0, 100, 1, 1);
    // Exchanges x = 20 and x = 50, giving 0, 10, 50, 30, 40, 20, 60. The range still overlaps the
    // other list's, so only the order can cause the refusal.
    std::swap(unsortiert.x[2], unsortiert.x[5]);
    for (auto const& listen : {std::vector<Liste2>{gerade(0, 40, 1, 1), gerade(50, 150, 1, 1)},
                               std::vector<Liste2>{unsortiert, gerade(0, 100, 2, 1)}}) {
        setzen(listen);
        ausgaben.clear();
        // Set beforehand, so that the false below shows that the refusal itself clears the flag.
        box.ausgewertet = true;
        CAuswLinearkombiParametersatz satz(L"Test");
        satz.FaktorenSetzen(0, 1, 0, 0, 0, 0, 0);
        EXPECT_THROW(Auswerten(satz), CDatenBoxException);
        EXPECT_FALSE(box.ausgewertet);
        // An ASSERT, because ausgaben[0] is read next. The messages were cleared for this pair of
        // lists, so exactly one belongs to it.
        ASSERT_EQ(ausgaben.size(), 1u);
        EXPECT_EQ(ausgaben[0].kategorie, PrWin::CatInternal);
        EXPECT_EQ(ausgaben[0].stil, PrWin::StyleWarning);
        EXPECT_EQ(ausgaben[0].text, "Pegel: \nevaluation not processed because of range or sorting problems.\n");
        // Without a statistics factor nothing is checked: the old result's values become 0.
        satz.FaktorenSetzen(4, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(Auswerten(satz));
        for (unsigned i = 0; i < box.auswertePaare->NPaare(); ++i)
            EXPECT_EQ(box.auswertePaare->Wert(i), 0.0f);
    }
}

TEST_F(AuswertungTest, SpectrogramArraysCombinePointByPoint) {
    box.untertyp = 9;
    // Outside the loop, so each row of factors gets new values; `werte` is therefore emptied and
    // filled again along with the arrays.
    Zufall zufall(777);
    std::vector<std::vector<Werte>> werte;
    float const faktoren[][5] = {{2, 0, 0, 1, 1}, {0, 1, 0, 0, 0}, {1, 1, 2, 0, 0}, {0, 0, 1, -1, 0.5f}};
    for (auto const& f : faktoren) {
        SCOPED_TRACE(Liste(Werte(f, f + 5)));
        CObList arrays;
        werte.clear();
        for (int a = 0; a < 3; ++a) {
            auto* array = new CSigCurveArray(4);
            array->Expandieren(4);
            werte.emplace_back();
            for (int z = 0; z < 4; ++z) {
                CSigCurveExt zeile(8);
                zeile.SetXMinMax(0.0f, 8.0f);
                zeile.ResetVMinMax();
                Werte reihe;
                for (unsigned i = 0; i < 8; ++i) {
                    reihe.push_back(zufall.Naechste());
                    zeile.SetAt(i, reihe.back());
                }
                zeile.Date(float(z));
                array->KurveSetzen(unsigned(z), &zeile);
                werte.back().push_back(reihe);
            }
            array->TBereich(0.0f, 3.0f, 1.0f);
            arrays.AddTail(array);
        }
        CAuswLinearkombiParametersatz satz(L"Test");
        satz.FaktorenSetzen(f[0], f[1], f[2], f[3], f[4], 0, 0);
        satz.aufweitung = 0;
        // Kept in a variable so that the arrays are freed before the ASSERT, which would otherwise
        // leave the test without deleting them. The result is read only after its inputs are gone.
        bool const ok = box.ArraysKombinieren(arrays, &satz);
        for (POSITION p = arrays.GetHeadPosition(); p != nullptr;)
            delete static_cast<CSigCurveArray*>(arrays.GetNext(p));
        ASSERT_TRUE(ok);
        EXPECT_TRUE(box.ausgewertet);
        // The rows at the dates of the assistant's common grid.
        ASSERT_EQ(box.auswerteArray->ALen(), 4u);
        Werte daten;
        for (unsigned z = 0; z < 4; ++z)
            daten.push_back(box.auswerteArray->TPos(z));
        std::vector<double> const erwartet = Erwartet(
            R"({"mode": "arrays", "arrays": )" +
            ListeVon(werte, [](std::vector<Werte> const& a) { return ListeVon(a, Liste); }) + R"(, "factors": )" +
            Liste(Werte(f, f + 5)) + R"(, "dates": [0, 1, 2, 3], "at": )" + Liste(daten) + "}");
        // 4 rows of 8 points; the index z * 8 + i below runs up to 31.
        ASSERT_EQ(erwartet.size(), 32u);
        for (unsigned z = 0; z < 4; ++z)
            for (unsigned i = 0; i < 8; ++i)
                EXPECT_NEAR(box.auswerteArray->Wert(int(z), int(i)), erwartet[z * 8 + i],
                            2e-4 * (1 + std::fabs(erwartet[z * 8 + i])))
                    << z << " " << i;
    }
    // Nothing to combine: false.
    CObList leer;
    CAuswLinearkombiParametersatz satz(L"Test");
    EXPECT_FALSE(box.ArraysKombinieren(leer, &satz));
}

TEST_F(AuswertungTest, LearnedLimitOverAllMarkedOrUnmarkedMeasurements) {
    // Six of the 30 are marked, so choices 0, 1 and 2 should learn from 30, 6 and 24 curves.
    std::vector<bool> markiert(30, false);
    for (int k : {1, 4, 5, 11, 20, 29})
        markiert[size_t(k)] = true;
    std::vector<Werte> const kurven = Kurven(30, 48, markiert);
    std::string const alle = ListeVon(kurven, Liste);
    for (int auswahl : {0, 1, 2}) {
        SCOPED_TRACE(auswahl);
        // For choice 2 the comparison (auswahl == 1) is false and so equals an unmarked entry:
        // curve 0, unmarked, is taken for 0 and 2, curve 1, marked, for 0 and 1.
        std::vector<int> genommen;
        for (int k = 0; k < 30; ++k)
            if (auswahl == 0 || (auswahl == 1) == markiert[size_t(k)])
                genommen.push_back(k);
        // Reset in each round, otherwise the flag of the previous choice would satisfy the check.
        box.ausgewertet = false;
        ASSERT_TRUE(box.GrenzeLernen(1.5f, 2.0f, 6, 7, auswahl));
        EXPECT_TRUE(box.ausgewertet);
        // Three colours are kept apart: the box's curve has the evaluation colour 9, while the
        // tool's mean and limit have the 6 and 7 passed in.
        EXPECT_EQ(box.auswerteKurve->Color(), 9);
        EXPECT_EQ(box.lernWerkzeug->Mittelwert()->Color(), 6);
        EXPECT_EQ(box.lernWerkzeug->Grenzkurve()->Color(), 7);
        EXPECT_EQ(box.lernWerkzeug->NrGelernt(), int(genommen.size()));
        Vergleichen(*box.auswerteKurve, Erwartet(R"({"mode": "learn", "curves": )" + alle + R"(, "take": )" +
                                                 ListeVon(genommen, [](int k) { return std::to_string(k); }) +
                                                 R"(, "factor": 1.5, "offset": 2.0})"));
        ASSERT_NE(box.GelernterMittelwert(), nullptr);
    }
    // No marked measurement: nothing to learn from for choice 1.
    for (POSITION p = box.kurven.GetHeadPosition(); p != nullptr;)
        static_cast<CDatenReferenz*>(box.kurven.GetNext(p)->ExtData())->Messung()->Markieren(false);
    EXPECT_FALSE(box.GrenzeLernen(1.0f, 0.0f, 6, 7, 1));
    // An empty box has nothing to learn: true.
    box.kurven.AllesInDenVorrat();
    EXPECT_TRUE(box.GrenzeLernen(1.0f, 0.0f, 6, 7, 0));
    // The box is still empty, which just gave true, so the false shows that the absent subtype is
    // decided first.
    box.untertyp = 0;
    EXPECT_FALSE(box.GrenzeLernen(1.0f, 0.0f, 6, 7, 0));
}

}  // namespace zkt_auswertung_tests
