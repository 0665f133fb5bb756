// The single-value box's statistics, current values, limit test, evaluation with a parameter
// set, info text and context menu, against numpy on a fixture of 30 measurements a box.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pelliontest::EzBaum;

// What the Python model prints: the measurements to feed into a box and the results expected from
// it. Both vectors are indexed by box number and grow together, so boxen[i] and statistik[i]
// belong to the same box.
struct EzFixtur {
    struct Messung {
        float wert, grenze, position, lernMw;
        bool verborgen, markiert, fokus;
    };
    struct Statistik {
        // The order of these fields is the order in which a statistics row is read. n counts the
        // measurements that Extrahieren is expected to list, which may be fewer than those in the
        // box.
        unsigned n;
        double mittel, quadrate, abw;
        float min, max;
        double grenzMittel;
        // Two learned averages are kept because the box yields different ones: lernMwAktuell is
        // expected after an extraction, lernMwLetzter after StatistikBerechnen alone.
        float posMin, posMax, wert, grenze, position, lernMwAktuell, lernMwLetzter;
    };
    std::vector<std::vector<Messung>> boxen;
    std::vector<Statistik> statistik;
};

EzFixtur const& Fixtur() {
    // Built on first use by running Python once, then shared by the tests, which read it and do
    // not change it.
    static EzFixtur const fixtur = [] {
        EzFixtur f;
        std::string ausgabe;
        int const code = platform::testing::RunCommand(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("single_values.py")), ausgabe);
        EXPECT_EQ(code, 0) << ausgabe;
        std::istringstream in(ausgabe);
        std::string art;
        unsigned box = 0;
        // The row's kind and box number come first and decide how the rest is read. A number that
        // cannot be parsed puts the stream into its failed state, which ends the loop, so later
        // rows would be missing.
        while (in >> art >> box) {
            if (f.boxen.size() <= box) {
                f.boxen.resize(box + 1);
                f.statistik.resize(box + 1);
            }
            // "M" rows are appended in the order printed; a row of another kind fills the box's
            // single statistics entry, and a second one would overwrite it.
            if (art == "M") {
                EzFixtur::Messung m{};
                int v = 0, k = 0, o = 0;
                in >> m.wert >> m.grenze >> m.position >> m.lernMw >> v >> k >> o;
                m.verborgen = v != 0;
                m.markiert = k != 0;
                m.fokus = o != 0;
                f.boxen[box].push_back(m);
            } else {
                EzFixtur::Statistik& s = f.statistik[box];
                in >> s.n >> s.mittel >> s.quadrate >> s.abw >> s.min >> s.max >> s.grenzMittel >> s.posMin >>
                    s.posMax >> s.wert >> s.grenze >> s.position >> s.lernMwAktuell >> s.lernMwLetzter;
            }
        }
        return f;
    }();
    return fixtur;
}

// Builds a fresh box from the fixture's measurements, in their order, so a test may change it
// without affecting others. An unknown number throws through at().
CDatenBoxEzakewe* FixturBox(EzBaum& baum, unsigned nummer) {
    CDatenBoxEzakewe* box = baum.Box((L"P" + std::to_wstring(nummer)).c_str());
    for (EzFixtur::Messung const& m : Fixtur().boxen.at(nummer))
        baum.Messung(box, m.wert, m.grenze, m.position, m.lernMw, m.verborgen, m.markiert, m.fokus);
    return box;
}

TEST(EzakeweStatistik, StatisticsAndCurrentValuesAgreeWithNumpy) {
    // Fatal, because statistik is indexed below without a range check.
    ASSERT_EQ(Fixtur().boxen.size(), 3u);
    for (unsigned nummer = 0; nummer < 3; ++nummer) {
        SCOPED_TRACE("box " + std::to_string(nummer));
        EzBaum baum;
        CDatenBoxEzakewe* box = FixturBox(baum, nummer);
        EzFixtur::Statistik const& s = Fixtur().statistik[nummer];
        // The box holds all 30 references, while the extraction below returns s.n: hidden
        // measurements stay in the box but are not listed.
        ASSERT_EQ(box->datenReferenzBox->Anzahl(), 30u);
        EXPECT_EQ(box->Extrahieren(nullptr, 0), static_cast<int>(s.n));
        EXPECT_TRUE(box->geladen);
        EXPECT_TRUE(box->hatWerte);
        // Means are sums and carry rounding, hence a tolerance relative to their size. Minimum,
        // maximum and the current values are picked from the input without arithmetic and are
        // compared exactly.
        EXPECT_NEAR(box->mittelwert, s.mittel, 1e-12 * std::fabs(s.mittel));
        EXPECT_NEAR(box->quadratMittel, s.quadrate, 1e-12 * s.quadrate);
        // numpy's deviation is a two-pass one; within a hundredth of 1000 the one-pass
        // difference in double precision still holds it to 1e-7 (32-bit squares would not).
        EXPECT_NEAR(box->standardAbw, s.abw, 1e-7);
        // With nearly equal values the mean square less the squared mean can round to just below
        // zero, and its square root would be NaN.
        EXPECT_FALSE(std::isnan(box->standardAbw));
        EXPECT_EQ(box->minimum, s.min);
        EXPECT_EQ(box->maximum, s.max);
        EXPECT_NEAR(box->grenzMittel, s.grenzMittel, 1e-6 * std::fabs(s.grenzMittel));
        EXPECT_EQ(box->positionMin, s.posMin);
        EXPECT_EQ(box->positionMax, s.posMax);
        EXPECT_EQ(box->wert, s.wert);
        EXPECT_EQ(box->grenze, s.grenze);
        EXPECT_EQ(box->position, s.position);
        EXPECT_EQ(box->lernMw, s.lernMwAktuell);
        // Recomputed: the same statistics, the last learned average, the current value kept.
        box->wert = -7;
        // The -7 set above is a marker: finding it again at the end shows that recomputing the
        // statistics leaves the current value alone, whereas lernMw does change.
        box->StatistikBerechnen();
        EXPECT_NEAR(box->mittelwert, s.mittel, 1e-12 * std::fabs(s.mittel));
        EXPECT_NEAR(box->standardAbw, s.abw, 1e-7);
        EXPECT_EQ(box->lernMw, s.lernMwLetzter);
        EXPECT_EQ(box->wert, -7.0f);
    }
}

TEST(EzakeweStatistik, EqualValuesHaveNoDeviation) {
    EzBaum baum;
    CDatenBoxEzakewe* box = FixturBox(baum, 2);
    box->Extrahieren(nullptr, 0);
    // Compared exactly, so even a tiny rounding residue under the square root would fail.
    EXPECT_EQ(box->standardAbw, 0.0);
}

TEST(EzakeweStatistik, OneMeasurementAndNone) {
    EzBaum baum;
    CDatenBoxEzakewe* box = baum.Box(L"Eins");
    EXPECT_EQ(box->Extrahieren(nullptr, 0), 0) << "no references: nothing done";
    EXPECT_FALSE(box->geladen);
    // Flag 0x20 refreshes what an earlier extraction loaded. Before the first one it returns 0,
    // and the same holds below after a measurement has been added; a call without the flag is
    // needed to load the box.
    EXPECT_EQ(box->Extrahieren(nullptr, 0x20), 0) << "refresh of a box never extracted";
    baum.Messung(box, 3.5f, 4, 1, 2);
    EXPECT_EQ(box->Extrahieren(nullptr, 0x20), 0);
    EXPECT_FALSE(box->hatWerte);
    EXPECT_EQ(box->Extrahieren(nullptr, 0), 1);
    EXPECT_EQ(box->minimum, 3.5f);
    EXPECT_EQ(box->maximum, 3.5f);
    EXPECT_EQ(box->mittelwert, 3.5);
    // One value is its own mean, minimum and maximum, and its deviation is 0, not undefined.
    EXPECT_EQ(box->standardAbw, 0.0);
    // Both point sets exist after an extraction, even though no measurement here is marked.
    ASSERT_NE(box->allePunkte, nullptr);
    ASSERT_NE(box->markiertePunkte, nullptr);
}

TEST(EzakeweStatistik, ListedCountsByTheMarkBits) {
    EzBaum baum;
    CDatenBoxEzakewe* box = baum.Box(L"Marken");
    // One visible marked measurement, two visible unmarked ones and a hidden marked one. The
    // hidden one appears in no count below.
    baum.Messung(box, 1, 2, 0, 0, false, true);
    baum.Messung(box, 2, 2, 0, 0, false, false);
    baum.Messung(box, 3, 2, 0, 0, false, false);
    baum.Messung(box, 4, 2, 0, 0, true, true);
    struct Fall {
        int flags;
        int erwartet;
    };
    // Bit 1 keeps the marked, bit 2 the unmarked, 0 lists both: 1, 2 and 3 lines. The entries with
    // 0x20 must come after a plain one, since a refresh needs a loaded box.
    for (Fall const fall : {Fall{0, 3}, Fall{1, 1}, Fall{2, 2}, Fall{0x20, 3}, Fall{0x21, 1}}) {
        EXPECT_EQ(box->Extrahieren(nullptr, fall.flags), fall.erwartet) << fall.flags;
        // (1 + 2 + 3) / 3 = 2 whatever the bits select. Counting the hidden 4 as well would give
        // 2.5.
        EXPECT_EQ(box->mittelwert, 2.0) << "the statistics take every visible measurement";
    }
    // All listed ones left out by the bits.
    EzBaum anderer;
    CDatenBoxEzakewe* nurMarkierte = anderer.Box(L"Keine");
    anderer.Messung(nurMarkierte, 1, 2, 0, 0);
    // -1 says that there are measurements but the bits left none to list; 0 is the result for a
    // box without any.
    EXPECT_EQ(nurMarkierte->Extrahieren(nullptr, 1), -1);
    EXPECT_EQ(nurMarkierte->wertBox->Extrahieren(nullptr, 1), -1) << "a sub-box passes its main box's result on";
}

TEST(EzakeweStatistik, LimitViolationOfTheFocusOrTheFirstReference) {
    struct Fall {
        float wert, grenze;
        bool verborgen, fokus;
        bool erwartet;
    };
    // The second measurement: value 1, limit 5.
    Fall const faelle[] = {
        {6, 5, false, false, true},
        {5, 5, false, false, false},
        {4, 5, false, false, false},
        {6, 5, true, false, true},
        {2, 1, false, true, true},
        {6, 5, false, true, true},
        // No finite value, or no limit to compare with: violated.
        {std::numeric_limits<float>::quiet_NaN(), 5, false, false, true},
        {std::numeric_limits<float>::infinity(), 5, false, false, true},
        {-std::numeric_limits<float>::infinity(), 5, false, false, true},
        {1, std::numeric_limits<float>::quiet_NaN(), false, false, true},
        {1, std::numeric_limits<float>::infinity(), false, false, false},
    };
    // Violated means strictly above the limit: 6 against 5 is, 5 against 5 is not. A value that is
    // not finite counts as violated, even -inf, and so does a NaN limit, but 1 against an infinite
    // limit is within it. Without a focus the first reference decides, hidden or not.
    for (Fall const& fall : faelle) {
        EzBaum baum;
        CDatenBoxEzakewe* box = baum.Box(L"Grenze");
        baum.Messung(box, fall.wert, fall.grenze, 0, 0, fall.verborgen, false, false);
        baum.Messung(box, 1, 5, 0, 0, false, false, fall.fokus);
        // The table's erwartet speaks of the first measurement. With the focus on the second one,
        // 1 against 5, the answer must be false: the row with 6 against 5 and focus shows that the
        // first is then ignored.
        bool const erwartet = fall.fokus ? false : fall.erwartet;
        EXPECT_EQ(box->GrenzeVerletzt(), erwartet) << fall.wert << " " << fall.grenze << " " << fall.fokus;
        EXPECT_EQ(box->grenzBox->GrenzeVerletzt(), erwartet) << "a sub-box asks its main box";
    }
    EzBaum leer;
    // Without measurements there is nothing to violate a limit.
    EXPECT_FALSE(leer.Box(L"Leer")->GrenzeVerletzt());
}

// Takes exactly the seven factors in the order of FaktorenSetzen: constant, mean, deviation,
// minimum, maximum, then two more that both act on the mean in these tests. The length is not
// checked, so a shorter list would be read past its end.
CAuswLinearkombiParametersatz EzSatz(std::vector<float> f) {
    CAuswLinearkombiParametersatz satz(L"s");
    satz.FaktorenSetzen(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    return satz;
}

TEST(EzakeweStatistik, EvaluationByEachFactorAloneAndCombined) {
    EzBaum baum;
    CDatenBoxEzakewe* box = FixturBox(baum, 0);
    EzFixtur::Statistik const& s = Fixtur().statistik[0];
    CQuinterMFC const alle = CQuinterMFC::TheAsterisks();
    struct Fall {
        std::vector<float> f;
        double erwartet;
    };
    // One factor at a time first, so that a mix-up shows which one is wrong, then combinations. In
    // the last row the final two factors, 2 and -1, both multiply the mean and together add it
    // once.
    Fall const faelle[] = {
        {{5, 0, 0, 0, 0, 0, 0}, 5},
        {{0, 1, 0, 0, 0, 0, 0}, s.mittel},
        {{0, 0, 1, 0, 0, 0, 0}, s.abw},
        {{0, 0, 0, 1, 0, 0, 0}, s.min},
        {{0, 0, 0, 0, 1, 0, 0}, s.max},
        {{0, 0, 0, 0, 0, 1, 0}, s.mittel},
        {{0, 0, 0, 0, 0, 0, 1}, s.mittel},
        {{5, 1, 3, 0, 0, 0, 0}, 5 + s.mittel + 3 * s.abw},
        {{-1, 0.5f, 2, 0.25f, 0.75f, 2, -1}, -1 + 0.5 * s.mittel + 2 * s.abw + 0.25 * s.min + 0.75 * s.max + s.mittel},
    };
    // Not loaded: true, nothing evaluated.
    CAuswLinearkombiParametersatz standard = EzSatz({5, 1, 3, 0, 0, 0, 0});
    // True does not prove an evaluation: the box has not been extracted, so the call succeeds and
    // ausgewertet stays false. Callers that need the result have to look at the flag.
    EXPECT_TRUE(box->Auswerten(&standard, 1, &alle));
    EXPECT_FALSE(box->ausgewertet);
    box->Extrahieren(nullptr, 0);
    for (Fall const& fall : faelle) {
        CAuswLinearkombiParametersatz satz = EzSatz(fall.f);
        // Reset for each case, or the flag left by the previous one would hide an evaluation that
        // did not happen.
        box->ausgewertet = false;
        ASSERT_TRUE(box->Auswerten(&satz, 1, &alle));
        EXPECT_TRUE(box->ausgewertet);
        // The sum is formed in single precision, so the tolerance is relative; the added 1e-6
        // keeps it above zero if the expected result is 0.
        EXPECT_NEAR(box->wert, fall.erwartet, 1e-4 * std::fabs(fall.erwartet) + 1e-6);
    }
    // Out of scope: the kind's bit missing, or a filter that does not match.
    CQuinterMFC anderer = CQuinterMFC::TheAsterisks();
    anderer.Instrument(L"Anderes");
    EXPECT_FALSE(box->Auswerten(&standard, 2, &alle));
    // The loop above left the flag set, so this also shows that an evaluation out of scope
    // withdraws an earlier result.
    EXPECT_FALSE(box->ausgewertet);
    EXPECT_FALSE(box->Auswerten(&standard, 1, &anderer));
    // Sub-boxes copy the main box's result.
    ASSERT_TRUE(box->Auswerten(&standard, 1, &alle));
    // The sub-boxes get kind mask 0 and no filter, which the main box's scope test would have no
    // match for; they still succeed because they take over its values without testing the scope.
    for (CDatenBoxEzakewe* teil : {box->wertBox, box->grenzBox, box->positionBox, box->lernMwBox, box->einheitBox}) {
        teil->ausgewertet = false;
        EXPECT_TRUE(teil->Auswerten(&standard, 0, nullptr));
        EXPECT_TRUE(teil->ausgewertet);
        EXPECT_EQ(teil->wert, box->wert);
        EXPECT_EQ(teil->grenze, box->grenze);
        EXPECT_EQ(teil->position, box->position);
        EXPECT_EQ(teil->lernMw, box->lernMw);
    }
    EXPECT_EQ(box->Extrahieren(nullptr, 0x60), 1) << "refreshed, an evaluated box lists one line";
    // Without bit 0x40 the refresh lists measurements again, 27 of the box's 30, although the box
    // is still evaluated.
    EXPECT_EQ(box->Extrahieren(nullptr, 0x20), 27);
}

TEST(EzakeweStatistik, EvaluationSumsInSinglePrecisionTermByTerm) {
    // Near 1e8 a float steps by 8: each partial sum 1e8 + 3 falls back to 1e8, while one rounding
    // of the whole sum, 1e8 + 6, would give 100000008.
    EzBaum baum;
    CDatenBoxEzakewe* box = baum.Box(L"Einfach");
    // A single measurement of 3 makes mean, minimum and maximum all 3, so the factors alone decide
    // how many threes are added, and in which grouping.
    baum.Messung(box, 3, 4, 1, 2);
    ASSERT_EQ(box->Extrahieren(nullptr, 0), 1);
    CQuinterMFC const alle = CQuinterMFC::TheAsterisks();
    struct Fall {
        std::vector<float> f;
        float erwartet;
    } const faelle[] = {
        {{1e8f, 1, 0, 1, 0, 0, 0}, 1e8f},  // constant, mean, minimum
        {{1e8f, 0, 0, 0, 1, 1, 0}, 1e8f},  // constant, maximum, regression
        {{1e8f, 1, 0, 0, 0, 0, 0}, 1e8f},
        {{1e8f, 0, 0, 1, 1, 0, 0}, 100000008.0f},  // 3 + 3 within one term
    };
    for (Fall const& fall : faelle) {
        CAuswLinearkombiParametersatz satz = EzSatz(fall.f);
        ASSERT_TRUE(box->Auswerten(&satz, 1, &alle));
        // Exact comparison, since the grouping is the point. A lone 3 is less than half the step
        // of 8 and is lost, even twice in a row; minimum and maximum are added to each other
        // first, and their 6 rounds up to a full step.
        EXPECT_EQ(box->wert, fall.erwartet) << fall.f[1] << " " << fall.f[3] << " " << fall.f[4] << " " << fall.f[5];
    }
}

TEST(EzakeweStatistik, ColumnValuesAndData) {
    EzBaum baum;
    CDatenBoxEzakewe* box = baum.Box(L"Spalten", 1);
    CDatenReferenz* ref = baum.Messung(box, 1, 2, 3, 4);
    // A measurement that does not belong to the box; asking a column for its value must return
    // false.
    CMessungReferenz fremd;
    struct Fall {
        CDatenBoxEzakewe* teil;
        float erwartet;
    };
    // The limit, position and learned-average columns give their own number. The unit and extra
    // columns have none and give the measured value, as the main box does.
    for (Fall const fall : {Fall{box, 1}, Fall{box->wertBox, 1}, Fall{box->grenzBox, 2}, Fall{box->positionBox, 3},
                            Fall{box->lernMwBox, 4}, Fall{box->einheitBox, 1}, Fall{box->zusatzBox, 1}}) {
        // Preset to a number that no column returns, so a call that reports success without
        // writing the value is noticed.
        float wert = -1;
        ASSERT_TRUE(fall.teil->SpaltenWert(ref->Messung(), wert)) << fall.teil->untertyp;
        EXPECT_EQ(wert, fall.erwartet) << fall.teil->untertyp;
        EXPECT_FALSE(fall.teil->SpaltenWert(&fremd, wert));
        EXPECT_TRUE(fall.teil->HatDaten(false));
        // The box was not extracted here, yet the main box answers true with this argument and its
        // sub-boxes false.
        EXPECT_EQ(fall.teil->HatDatenGeladen(true), fall.teil == box);
    }
    EzBaum leer;
    EXPECT_FALSE(leer.Box(L"Leer")->HatDaten(true));
    EXPECT_FALSE(leer.Box(L"Leer")->HatDatenGeladen(true));
}

TEST(EzakeweStatistik, InfoAndValueTexts) {
    EzBaum baum;
    CDatenBoxEzakewe* box = baum.Box(L"Info");
    EXPECT_EQ(box->InfoText(), CString(L"Einzahlkennwerte / Info:\nkeine Daten-Einträge."));
    EXPECT_EQ(box->WertText(), CString());
    // One entry has its own singular wording, and the value text is then the measurement's value
    // itself.
    baum.Messung(box, 1, 2, 3, 0);
    EXPECT_EQ(box->InfoText(), CString(L"Einzahlkennwerte / Info:\nein Daten-Eintrag:\n 1.00 /  2.00 /  3.00"));
    EXPECT_EQ(box->WertText(), CString(L" 1.00"));
    // Hidden, so it is neither counted nor listed: seven measurements are in the box by the end,
    // and the text speaks of 6.
    baum.Messung(box, 0, 0, 0, 0, true);
    for (int i = 2; i <= 6; ++i)
        baum.Messung(box, static_cast<float>(i), 0, 0, 0);
    CString const text = box->InfoText();
    // The first five visible entries are written out and the sixth is replaced by the dots.
    EXPECT_EQ(text, CString(L"Einzahlkennwerte / Info:\n6 Daten-Einträge:\n 1.00 /  2.00 /  3.00\n 2.00 /  0.00 /  "
                            L"0.00\n 3.00 /  0.00 /  0.00\n 4.00 /  0.00 /  0.00\n 5.00 /  0.00 /  0.00\n..."));
    // With several measurements the value text is the mean of the visible ones, (1 + 2 + 3 + 4 + 5
    // + 6) / 6 = 3.5. It needs no extraction beforehand.
    EXPECT_EQ(box->WertText(), CString(L" 3.50"));
    EXPECT_EQ(box->wertBox->WertText(), CString(L" 3.50")) << "a sub-box gives its main box's";
    // A sub-box lists its lines.
    box->wertBox->zeilen = {{nullptr, L"a"}, {nullptr, L"b"}};
    // The count still comes from the measurements, 6, while the lines below it are the two stored
    // in the sub-box.
    EXPECT_EQ(platform::ToUtf8(box->wertBox->InfoText()),
              "Einzahlkennwerte / Info / " + platform::ToUtf8(box->wertBox->name) + ":\n6 Daten-Einträge:\na\nb");
}

// Records the menu entries the boxes add.
class EzMenueFenster : public pellion::PellionWindows {
public:
    // Pretends that the menu already has anfang entries and grows with each insertion, as a box
    // may derive a position from the count.
    int MenuCount(CMenu*) override { return anfang + static_cast<int>(eintraege.size()); }
    void InsertMenuEntry(CMenu*, int position, unsigned id, CString const& text) override {
        eintraege.push_back(std::to_string(position) + " " + std::to_string(id) + " " + platform::ToUtf8(text));
    }
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return 0; }
    // Runs the work at once on the calling thread, without a progress object, and hands back its
    // result.
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        return arbeit(nullptr);
    }
    // The evaluation window: made for a box, counting its shows.
    struct Auswertung : CEzakeweAuswertungFenster {
        explicit Auswertung(CDatenBoxEzakewe* b) : box(b) {}
        void Zeigen() override { ++gezeigt; }
        CDatenBoxEzakewe* box;
        int gezeigt = 0;
    };
    // Gives a new window to the caller and keeps no pointer to it; gemacht counts the calls so
    // that the test can tell reuse from a second window.
    CEzakeweAuswertungFenster* EzakeweAuswertungErzeugen(CDatenBoxEzakewe* box) override {
        ++gemacht;
        return new Auswertung(box);
    }
    int anfang = 3;
    int gemacht = 0;
    std::vector<std::string> eintraege;
};

TEST(EzakeweStatistik, ContextMenuAndTheEvaluationWindow) {
    EzMenueFenster fenster;
    // Registered by address: fenster must stay alive until the registration is taken back further
    // down.
    pellion::RegisterPellionWindows(&fenster);
    seatest::ReportRecorder berichte;
    EzBaum baum;
    CDatenBoxEzakewe* box = baum.Box(L"Menue");
    // Merely a non-null token. The overrides leave their menu parameter unnamed and so cannot
    // touch it; reading it as a real CMenu would be invalid.
    auto* menue = reinterpret_cast<CMenu*>(&fenster);
    EXPECT_EQ(box->KontextMenueErgaenzen(menue), 0) << "without data nothing";
    EXPECT_TRUE(fenster.eintraege.empty());
    baum.Messung(box, 1, 2, 3, 0);
    // The result is 1 although two entries are inserted, so it is not the number of entries.
    EXPECT_EQ(box->KontextMenueErgaenzen(menue), 1);
    // With three entries present the export goes to position 2, before the last one, and the
    // evaluation is added with position -1. A sub-box offers the export alone, as checked next.
    EXPECT_EQ(fenster.eintraege, (std::vector<std::string>{"2 6002 Excel export...", "-1 6001 Evaluation..."}));
    fenster.eintraege.clear();
    EXPECT_EQ(box->grenzBox->KontextMenueErgaenzen(menue), 1);
    EXPECT_EQ(fenster.eintraege, std::vector<std::string>{"2 6002 Excel export..."});

    EXPECT_TRUE(box->KontextMenueKommando(1));
    auto* dialog = dynamic_cast<EzMenueFenster::Auswertung*>(box->auswertungDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->box, box);
    // A column sub-box shows its main box's window.
    box->grenzBox->AuswertungZeigen();
    EXPECT_EQ(box->grenzBox->auswertungDialog, nullptr);
    // From here on no new window can be made. The next call works all the same because the box
    // kept the one it has.
    pellion::RegisterPellionWindows(nullptr);
    box->AuswertungZeigen();
    EXPECT_EQ(box->auswertungDialog, dialog);
    EXPECT_EQ(fenster.gemacht, 1) << "made once";
    // Shown by the menu command, by the sub-box and by the direct call after the registration was
    // withdrawn.
    EXPECT_EQ(dialog->gezeigt, 3);
    // Without the window library a sub-box's show is reported and makes nothing.
    CDatenBoxEzakewe* ohne = baum.Box(L"Ohne");
    baum.Messung(ohne, 1, 2, 3, 0);
    // This box has no window yet and none can be made, so the call must report the fact and return
    // with auswertungDialog still null.
    ohne->AuswertungZeigen();
    EXPECT_EQ(ohne->auswertungDialog, nullptr);
    EXPECT_EQ(berichte.Containing(L"the single-value evaluation").size(), 1u);
}

}  // namespace
