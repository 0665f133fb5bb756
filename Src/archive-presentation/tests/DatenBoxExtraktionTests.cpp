// The mode-curve extraction box over five test steps: values, distance to the limit and to the
// learned mean, the common grid and resampling against numpy (testdata/limit_eval.py), the limit
// rows of the same steps, order labels and section marks, "PlotArrayAndLimits" with and
// without limits, and its menu entry.

#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "PellionTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace extraktion_tests {

// Records what the box asks of the window library.
class Fenster : public pellion::PellionWindows {
public:
    // Takes the place of the registered window library as long as the object lives. The destructor
    // puts the former one back, so that later tests do not call a dead object.
    Fenster() : m_vorher(pellion::GetPellionWindows()) { pellion::RegisterPellionWindows(this); }
    ~Fenster() override { pellion::RegisterPellionWindows(m_vorher); }
    int MenuCount(CMenu*) override { return eintraege; }
    void InsertMenuEntry(CMenu*, int position, unsigned id, CString const& text) override {
        eingefuegt.push_back(std::to_string(position) + " " + std::to_string(id) + " " + platform::ToUtf8(text));
    }
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return 0; }
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        return arbeit(nullptr);
    }
    void CheckMenuEntry(CMenu*, unsigned id, bool an) override { geprueft.push_back({id, an}); }
    void ArrayMitGrenzenZeigen(CGArrayVisualizer*, CSigCurveArray* daten, CSigCurveArray* grenzen) override {
        arrays.push_back({daten, grenzen});
    }

    int eintraege = 3;
    std::vector<std::string> eingefuegt;
    std::vector<std::pair<unsigned, bool>> geprueft;
    std::vector<std::pair<CSigCurveArray*, CSigCurveArray*>> arrays;

private:
    pellion::PellionWindows* m_vorher;
};

// One test step as the fixture sets it up: the first x, the distance of the points, their number,
// and whether the step has a limit curve.
struct Stufe {
    float x0, dx;
    int punkte;
    bool grenze;
};

class ModeKurvenExtraktionTest : public ::testing::Test {
protected:
    void SetUp() override {
        sprache = platform::GetResourceLanguage();
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
        wurzel.wurzel = &wurzel;
        wurzel.name = L"Root";
        for (int m = 0; m < 3; ++m)
            sammlung.NeueMessung();
        // Five test steps; the third without limit; one of a finer step, one shorter.
        Stufe const stufen[] = {
            {0, 0.5f, 20, true}, {0, 0.5f, 20, true}, {0, 0.5f, 20, false}, {2, 0.25f, 40, true}, {5, 0.5f, 10, true}};
        for (int s = 0; s < 5; ++s) {
            auto box = std::make_unique<CDatenBoxZKT>();
            box->Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
            box->wurzel = &wurzel;
            CString const mode = CString(L"Gang ") + CString(std::to_wstring(s + 1).c_str());
            box->TexteSetzen(mode, L"", L"Mic", L"Achse", L"");
            box->name = mode;
            wurzel.UnterboxEinfuegen(box.get(), nullptr);
            for (unsigned m = 0; m < 3; ++m) {
                CDatenReferenz* referenz = box->NeueReferenz(sammlung.Messung(m), 0);
                // Each value is step + 0.5 * measurement + a sine, so the steps differ from each
                // other and two neighbouring measurements of one step differ by a constant 0.5.
                // The distance of measurement 0 to measurement 1 is therefore about -0.5 at every
                // point.
                std::vector<float> werte;
                for (int i = 0; i < stufen[s].punkte; ++i)
                    werte.push_back(float(s) + 0.5f * float(m) + std::sin(0.3f * float(i) + float(s)));
                Kurve(box->kurven, stufen[s], werte)->SetExtData(referenz);
                // The limit belongs to measurement 0, the one that gets the focus; the other two
                // have none, and the third step has none at all.
                if (stufen[s].grenze && m == 0) {
                    std::vector<float> grenze;
                    for (int i = 0; i < stufen[s].punkte; ++i)
                        grenze.push_back(3.0f + 0.1f * float(i));
                    Kurve(box->grenzKurven, stufen[s], grenze)->SetExtData(referenz);
                }
            }
            // Extracted: the references are in (each new one clears the flag).
            box->geladen = true;
            stufe.push_back(stufen[s]);
            // The address is taken before box is moved from below. boxen owns the boxes, and
            // quellen just holds their addresses. stufe and boxen grow together, so one index
            // serves both.
            quellen.AddTail(box.get());
            boxen.push_back(std::move(box));
        }
        sammlung.FokusMessungSetzen(sammlung.Messung(0));
        extraktion.Initialisieren(&sammlung, 7, 7);
        extraktion.wurzel = &wurzel;
        extraktion.name = L"Betr.Spktg. Achse, Mic";
        extraktion.grenzFarbe = 33;
        extraktion.QuellBoxenSetzen(quellen);
    }
    void TearDown() override { platform::SetResourceLanguage(sprache); }

    static CSigCurveExt* Kurve(CSigCurveList& liste, Stufe const& s, std::vector<float> const& werte) {
        CSigCurveExt* kurve = liste.NeueKurve(s.punkte);
        // The range ends at x0 + dx * punkte, one step past the last point. The fourth step goes
        // from 2 to 2 + 0.25 * 40 = 12, with its last point at 11.75.
        kurve->SetXMinMax(s.x0, s.x0 + s.dx * float(s.punkte));
        kurve->ResetVMinMax();
        for (size_t i = 0; i < werte.size(); ++i)
            kurve->SetAt(unsigned(i), werte[i]);
        return kurve;
    }
    static std::vector<float> Werte(CSigCurveExt const* kurve) {
        return std::vector<float>(kurve->FData(), kurve->FData() + kurve->DLen());
    }

    // numpy's grid (n, start, step) and rows for the curves of the steps.
    std::vector<double> Raster(std::vector<std::vector<float>> const& kurven) {
        // Writes the curves to a JSON file, runs the script on it and reads its numbers back.
        // Curve s gets the start and the step of stufe[s], so kurven has to be in the order of the
        // test steps and no longer than stufe.
        std::ostringstream auftrag;
        // Nine significant digits bring each float back exactly; with the default of six, numpy
        // would compute from slightly different values than the box.
        auftrag.precision(9);
        auftrag << R"({"mode": "grid", "curves": [)";
        for (size_t s = 0; s < kurven.size(); ++s) {
            auftrag << (s ? "," : "") << "[" << stufe[s].x0 << "," << stufe[s].dx << ",[";
            for (size_t i = 0; i < kurven[s].size(); ++i)
                auftrag << (i ? "," : "") << kurven[s][i];
            auftrag << "]]";
        }
        auftrag << "]}";
        std::ofstream(ordner.Path() / "raster.json") << auftrag.str();
        std::string ausgabe;
        EXPECT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("limit_eval.py")) +
                          " " + platform::testing::ShellQuoted((ordner.Path() / "raster.json").string()),
                      ausgabe),
                  0)
            << ausgabe;
        std::vector<double> werte;
        std::istringstream strom(ausgabe);
        for (double wert; strom >> wert;)
            werte.push_back(wert);
        return werte;
    }
    void ArrayVergleichen(CSigCurveArray const& array, std::vector<std::vector<float>> const& kurven) {
        // The numbers are n, start and step of the grid, then for each curve n pairs of a lower
        // and an upper bound. With 48 points and five curves that makes 3 + 2 * 48 * 5 = 483
        // numbers.
        std::vector<double> const erwartet = Raster(kurven);
        ASSERT_GE(erwartet.size(), 3u);
        auto const n = static_cast<unsigned>(erwartet[0]);
        // The ranges of the steps together go from 0 to 12, and the finest step is 0.25: 12 / 0.25
        // = 48 points.
        EXPECT_EQ(n, 48u);
        ASSERT_EQ(erwartet.size(), 3u + 2u * n * kurven.size());
        ASSERT_EQ(array.ALen(), kurven.size());
        for (unsigned z = 0; z < kurven.size(); ++z) {
            CSigCurveExt const* zeile = array.Kurve(z);
            ASSERT_NE(zeile, nullptr);
            ASSERT_EQ(zeile->DLen(), n);
            EXPECT_FLOAT_EQ(zeile->XMin(), float(erwartet[1]));
            EXPECT_FLOAT_EQ(zeile->XDelta(), float(erwartet[2]));
            EXPECT_EQ(zeile->Date(), float(z));
            EXPECT_EQ(zeile->ExtData(), boxen[z].get());
            for (unsigned i = 0; i < n; ++i) {
                // Pair i of row z begins at 3 + 2 * (z * n + i); with n = 48, row 1 begins at
                // index 99. The value has to lie between the two bounds, with 1e-5 of room for
                // rounding.
                double const unten = erwartet[3 + 2 * (z * n + i)], oben = erwartet[4 + 2 * (z * n + i)];
                EXPECT_GE((*zeile)[int(i)], unten - 1e-5) << z << " " << i;
                EXPECT_LE((*zeile)[int(i)], oben + 1e-5) << z << " " << i;
            }
        }
    }
    // Null as the third argument means that no limit is asked for. The values are copied, so the
    // callers can compute with them and leave the box as it is. Without a curve the check fails
    // and the result is empty.
    std::vector<float> Fokuskurve(int s, unsigned m = 0) {
        CSigCurveExt* kurve = nullptr;
        EXPECT_TRUE(boxen[size_t(s)]->KurvenZurMessung(sammlung.Messung(m), &kurve, nullptr));
        return kurve != nullptr ? Werte(kurve) : std::vector<float>();
    }
    // A step without a limit gives zeros, one per point, to match the row of zeros in the box; the
    // third step gives 20 of them. The distance to the limit is then the value itself.
    std::vector<float> Grenze(int s) {
        CSigCurveExt* kurve = nullptr;
        CSigCurveExt* grenze = nullptr;
        boxen[size_t(s)]->KurvenZurMessung(sammlung.Messung(0), &kurve, &grenze);
        return grenze != nullptr ? Werte(grenze) : std::vector<float>(size_t(stufe[size_t(s)].punkte), 0.0f);
    }

    platform::testing::TempFolder ordner;
    LANGID sprache = 0;
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    std::vector<std::unique_ptr<CDatenBoxZKT>> boxen;
    std::vector<Stufe> stufe;
    CObList quellen;
    CDatenBoxExtraktModeKurven extraktion;
};

TEST_F(ModeKurvenExtraktionTest, ValuesOfEveryTestStepOnTheCommonGridWithLimitsOfTheSameStep) {
    EXPECT_EQ(extraktion.Extrahieren(nullptr, 0), 5);
    std::vector<std::vector<float>> werte, grenzen;
    for (int s = 0; s < 5; ++s) {
        werte.push_back(Fokuskurve(s));
        grenzen.push_back(Grenze(s));
    }
    ArrayVergleichen(extraktion.datenArray, werte);
    // Limit row i is step i's limit; the step without one keeps a row of zeros.
    ArrayVergleichen(extraktion.grenzArray, grenzen);
    EXPECT_EQ(extraktion.grenzArray.Kurve(1)->Color(), 33);
    EXPECT_EQ(platform::ToUtf8(extraktion.datenArray.TEinheit()), "Mode");
    // Each curve carries its test step's box and mode.
    ASSERT_EQ(extraktion.kurven.Anzahl(), 5);
    EXPECT_EQ(extraktion.kurven.GetAt(extraktion.kurven.GetHeadPosition())->ExtData(), boxen[0].get());
    EXPECT_EQ(platform::ToUtf8(CString(extraktion.kurven.GetAt(extraktion.kurven.GetTailPosition())->ExtName())),
              "Gang 5");
    // The two limit containers differ: grenzArray has a row for every step, filled with zeros
    // where there is no limit, while grenzKurven holds just the four real curves.
    EXPECT_EQ(extraktion.grenzKurven.Anzahl(), 4);
}

TEST_F(ModeKurvenExtraktionTest, DistancesToTheLimitAndToTheLearnedMean) {
    extraktion.extraktionsArt = CDatenBoxExtraktModeKurven::ArtAbstandGrenze;
    ASSERT_EQ(extraktion.Extrahieren(nullptr, 0), 5);
    std::vector<std::vector<float>> abstaende;
    for (int s = 0; s < 5; ++s) {
        std::vector<float> wert = Fokuskurve(s);
        std::vector<float> const grenze = Grenze(s);
        for (size_t i = 0; i < wert.size(); ++i)
            wert[i] -= grenze[i];
        abstaende.push_back(wert);
    }
    ArrayVergleichen(extraktion.datenArray, abstaende);
    // Once the data are distances to the limit, the limit itself is the zero line, so every point
    // of every limit row has to be 0.
    for (unsigned z = 0; z < extraktion.grenzArray.ALen(); ++z)
        for (unsigned i = 0; i < extraktion.grenzArray.Kurve(z)->DLen(); ++i)
            ASSERT_EQ(extraktion.grenzArray.Wert(int(z), int(i)), 0.0f) << z << " " << i;

    // To the mean: nobody marked, the focus first: the second measurement is marked and learned.
    extraktion.extraktionsArt = CDatenBoxExtraktModeKurven::ArtAbstandMittelwert;
    ASSERT_EQ(extraktion.Extrahieren(nullptr, 0), 5);
    // The distance of the focus to itself would be 0 everywhere, so another measurement has to be
    // learned from. The mark that shows the choice stays in sammlung after the extraction.
    EXPECT_FALSE(sammlung.Messung(0)->IstMarkiert());
    EXPECT_TRUE(sammlung.Messung(1)->IstMarkiert());
    EXPECT_FALSE(sammlung.Messung(2)->IstMarkiert());
    std::vector<std::vector<float>> zumMittel;
    for (int s = 0; s < 5; ++s) {
        std::vector<float> wert = Fokuskurve(s);
        // The mean over one marked measurement is its own curve, so the curve of measurement 1
        // serves as the expected mean; the distances come to about -0.5.
        std::vector<float> const mittel = Fokuskurve(s, 1);
        for (size_t i = 0; i < wert.size(); ++i)
            wert[i] -= mittel[i];
        zumMittel.push_back(wert);
    }
    ArrayVergleichen(extraktion.datenArray, zumMittel);
}

TEST_F(ModeKurvenExtraktionTest, OneMeasurementTurnsTheMeanDistanceIntoValuesForGood) {
    CMessungReferenzSammlung eine;
    eine.NeueMessung();
    CDatenBoxExtraktModeKurven box;
    box.Initialisieren(&eine, 7, 7);
    box.QuellBoxenSetzen(quellen);
    // With one measurement there is no second one to learn a mean from. The extraction changes the
    // member itself to ArtWerte, so later runs and the caller see values as the kind.
    box.extraktionsArt = CDatenBoxExtraktModeKurven::ArtAbstandMittelwert;
    // The sources hold no curve of that measurement: no rows, but the kind is changed.
    EXPECT_EQ(box.Extrahieren(nullptr, 0), 0);
    EXPECT_EQ(box.extraktionsArt, CDatenBoxExtraktModeKurven::ArtWerte);
    EXPECT_EQ(eine.FokusMessung(), eine.Messung(0));
    EXPECT_EQ(box.datenArray.ALen(), 0u);
    // No sources: nothing.
    CDatenBoxExtraktModeKurven ohne;
    ohne.Initialisieren(&sammlung, 7, 7);
    EXPECT_EQ(ohne.Extrahieren(nullptr, 0), 0);
}

TEST_F(ModeKurvenExtraktionTest, OrderLabelsAndSectionMarksFromTheOrderSources) {
    // An info box of subtype 35 below a test step serves as order source: zahlenWert is the base
    // order and summenText its name. It goes below boxen[0], so row 0 can name its orders and the
    // other rows cannot.
    auto info = std::make_unique<CDatenBoxInfo>();
    info->Initialisieren(&sammlung, CDatenBox::TypInfo, 35);
    info->summenText = L"Welle";
    info->zahlenWert = 10.0f;
    info->zahlGueltig = true;
    boxen[0]->UnterboxEinfuegen(info.get(), nullptr);
    auto klein = std::make_unique<CDatenBoxInfo>();
    klein->Initialisieren(&sammlung, CDatenBox::TypInfo, 35);
    klein->summenText = L"Klein";
    // Marks at each multiple of 0.05 would be 900 over a section that ends at 45, so a base order
    // this small is left out of the marks.
    klein->zahlenWert = 0.05f;
    klein->zahlGueltig = true;
    boxen[0]->UnterboxEinfuegen(klein.get(), nullptr);
    ASSERT_EQ(extraktion.Extrahieren(nullptr, 0), 5);

    struct Fall {
        float x;
        char const* text;
    };
    // 20.0 is twice the base order 10, hence H2. 21.5 lies 1.5 above H2 and is shown with that
    // rest. 33.0 is 3.0 away from the nearest multiple, 30, and gets the plain order without a
    // name.
    for (Fall const& fall :
         {Fall{20.0f, "20.0 = Welle H2"}, Fall{21.5f, "21.5 = Welle H2+1.5"}, Fall{33.0f, "O 33.0"}}) {
        CString text = L"alt";
        extraktion.OrdnungsText(0, fall.x, text);
        EXPECT_EQ(platform::ToUtf8(text), fall.text) << fall.x;
    }
    // Through the plot message; a row without sources keeps "O%5.1f", one past the rows nothing.
    struct {
        // The struct is handed over as an untyped pointer, so the order and the types of its
        // fields are the contract with the receiver: header, x, row and the address of the text to
        // fill.
        int32_t kopf;
        float x;
        int32_t zeile;
        CString* text;
    } punkt{0, 20.0f, 1, nullptr};
    CString text = L"alt";
    punkt.text = &text;
    // Row 1 belongs to boxen[1], which has no order source. The format pads 20.0 to five places,
    // which gives the blank after the O.
    extraktion.OnMessageFromGraphMod(0, &punkt, L"SpektrogrammDatenpunktInfo", nullptr);
    EXPECT_EQ(platform::ToUtf8(text), "O 20.0");
    punkt.zeile = 9;
    text = L"alt";
    extraktion.OnMessageFromGraphMod(0, &punkt, L"SpektrogrammDatenpunktInfo", nullptr);
    EXPECT_EQ(platform::ToUtf8(text), "alt");

    CSigCurveExt schnitt(10);
    // Up to 45 the multiples 10, 20, 30 and 40 fit, while 50 lies outside. ExtData names the test
    // step whose order sources are used for the marks.
    schnitt.SetXMinMax(0.0f, 45.0f);
    schnitt.SetExtData(boxen[0].get());
    auto marken = extraktion.SchnittMarken(&schnitt);
    std::vector<std::string> gesehen;
    for (auto const& marke : marken)
        gesehen.push_back(std::to_string(int(marke.x)) + " " + platform::ToUtf8(marke.text) + " " +
                          std::to_string(marke.farbe));
    // The small base order draws nothing.
    EXPECT_EQ(gesehen, (std::vector<std::string>{"10 Welle 0", "20 H2 0", "30 H3 0", "40 H4 0"}));
    extraktion.KontextMenueKommando(3);
    EXPECT_TRUE(extraktion.SchnittMarken(&schnitt).empty());
    // info and klein end with this test, before the boxes of the fixture do, so boxen[0] must not
    // keep their addresses.
    boxen[0]->unterboxen.RemoveAll();
}

TEST_F(ModeKurvenExtraktionTest, ArrayViewGetsTheLimitsOnlyWithFlagFourAndTheMenuEntry) {
    Fenster fenster;
    // Fenster ignores the module pointer, so its own address serves as one. Before the first
    // extraction there is nothing to show, and the result is 0.
    EXPECT_EQ(extraktion.ArrayVisualizerBeliefern(reinterpret_cast<CGArrayVisualizer*>(&fenster), 4, L""), 0);
    ASSERT_EQ(extraktion.Extrahieren(nullptr, 0), 5);
    auto* modul = reinterpret_cast<CGArrayVisualizer*>(&fenster);
    EXPECT_EQ(extraktion.ArrayVisualizerBeliefern(modul, 4, L""), 1);
    EXPECT_EQ(extraktion.ArrayVisualizerBeliefern(modul, 0, L""), 1);
    ASSERT_EQ(fenster.arrays.size(), 2u);
    EXPECT_EQ(fenster.arrays[0].first, &extraktion.datenArray);
    EXPECT_EQ(fenster.arrays[0].second, &extraktion.grenzArray);
    EXPECT_EQ(fenster.arrays[1].second, nullptr);
    EXPECT_EQ(platform::ToUtf8(extraktion.datenArray.Name()), "Betr.Spktg. Achse, Mic");

    // No base entries for this box: inserted before the last item, checked while marks are on.
    EXPECT_EQ(extraktion.KontextMenueErgaenzen(reinterpret_cast<CMenu*>(&fenster)), 1);
    EXPECT_EQ(fenster.eingefuegt, (std::vector<std::string>{"2 6003 Order source"}));
    EXPECT_TRUE(extraktion.KontextMenueKommando(3));
    extraktion.KontextMenueErgaenzen(reinterpret_cast<CMenu*>(&fenster));
    EXPECT_EQ(fenster.geprueft, (std::vector<std::pair<unsigned, bool>>{{6003, true}, {6003, false}}));
}

}  // namespace extraktion_tests

namespace extraktion_bilden_tests {

// A global, since the callback is a plain function without an object. It outlives each test, so
// SetUp sets it back to 0.
int g_rueckrufe = 0;
void Rueckruf() { ++g_rueckrufe; }

// A tree with spectra and curves of one quantity in several test steps, another channel, a step
// without data and the extractions group.
class ExtraktionBildenTest : public ::testing::Test {
protected:
    void SetUp() override {
        sprache = platform::GetResourceLanguage();
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        alteMeldung = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            meldungen.push_back(platform::ToUtf8(text));
            return IDOK;
        });
        g_rueckrufe = 0;
        wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
        wurzel.wurzel = &wurzel;
        wurzel.boxListe = &boxListe;
        wurzel.rueckruf = CVoidDelegate(new CStaticVoidDelegate_Imp(&Rueckruf));
        messung = sammlung.NeueMessung();
        spektren = Gruppe(20);
        kurven = Gruppe(21);
        extraktionen = Gruppe(24);
        // The tests address boxen by index: 0 to 2 are the Mic spectra of Gang 1 to 3, 3 is Gang 4
        // without data, 4 is the Vib spectrum, 5 and 6 are the curves.
        for (int s = 1; s <= 3; ++s)
            Box(spektren, 7, s, L"Mic", true);
        Box(spektren, 7, 4, L"Mic", false);
        Box(spektren, 7, 1, L"Vib", true);
        Box(kurven, 8, 1, L"Mic", true);
        Box(kurven, 8, 2, L"Mic", true);
    }
    void TearDown() override {
        // The boxes built by the extraction are in this list and are deleted here. GetNext moves p
        // on before the box it returns is deleted.
        for (POSITION p = boxListe.GetHeadPosition(); p != nullptr;)
            delete static_cast<CDatenBox*>(boxListe.GetNext(p));
        platform::SetMessageBoxHook(alteMeldung);
        platform::SetResourceLanguage(sprache);
    }
    CDatenBox* Gruppe(int untertyp) {
        gruppen.push_back(std::make_unique<CDatenBox>());
        CDatenBox* gruppe = gruppen.back().get();
        gruppe->Initialisieren(&sammlung, CDatenBox::TypGruppe, untertyp);
        gruppe->wurzel = &wurzel;
        wurzel.UnterboxEinfuegen(gruppe, nullptr);
        return gruppe;
    }
    CDatenBoxZKT* Box(CDatenBox* gruppe, int untertyp, int stufe, wchar_t const* kanal, bool daten) {
        auto box = std::make_unique<CDatenBoxZKT>();
        box->Initialisieren(&sammlung, CDatenBox::TypZKT, untertyp);
        box->wurzel = &wurzel;
        CString const mode = CString(L"Gang ") + CString(std::to_wstring(stufe).c_str());
        box->TexteSetzen(mode, L"", kanal, L"Achse", L"");
        box->datenQuinter = box->quinter;
        box->name = mode;
        // A reference to a measurement is what makes the box count as one with data; leaving it
        // out gives the step without data.
        if (daten)
            box->NeueReferenz(messung, 0);
        gruppe->UnterboxEinfuegen(box.get(), nullptr);
        boxen.push_back(std::move(box));
        return boxen.back().get();
    }
    std::vector<std::string> Quellen(CDatenBoxExtraktModeKurven const* box) {
        std::vector<std::string> namen;
        for (POSITION p = box->quellBoxen.GetHeadPosition(); p != nullptr;) {
            auto const* quelle = static_cast<CDatenBox const*>(box->quellBoxen.GetNext(p));
            namen.push_back(platform::ToUtf8(quelle->name) + "/" + platform::ToUtf8(quelle->QuinterTexte().channel) +
                            "/" + std::to_string(quelle->untertyp));
        }
        return namen;
    }

    LANGID sprache = 0;
    platform::MessageBoxHook alteMeldung;
    std::vector<std::string> meldungen;
    CMessungReferenzSammlung sammlung;
    CMessungReferenz* messung = nullptr;
    CObList boxListe;
    CDatenBoxWurzel wurzel;
    std::vector<std::unique_ptr<CDatenBox>> gruppen;
    std::vector<std::unique_ptr<CDatenBoxZKT>> boxen;
    CDatenBox* spektren = nullptr;
    CDatenBox* kurven = nullptr;
    CDatenBox* extraktionen = nullptr;
};

TEST_F(ExtraktionBildenTest, TwiceForOneQuantityLeavesOneBoxWithTheSecondRunsSources) {
    // Started from one spectrum, the call collects the boxes of the same quantity, channel and
    // subtype that have data. The 2 becomes extraktionsArt and true becomes ordnungsMarken, as the
    // checks below show.
    auto* erste = CDatenBoxExtraktModeKurven::ExtraktionBilden(boxen[0].get(), 2, true);
    ASSERT_NE(erste, nullptr);
    EXPECT_EQ(erste->eltern, extraktionen);
    EXPECT_EQ(platform::ToUtf8(erste->name), "Betr.Spktg. Achse, Mic");
    EXPECT_EQ(platform::ToUtf8(erste->QuinterTexte().mode), "Betr.Spktg.");
    EXPECT_EQ(erste->typ, 7);
    EXPECT_EQ(erste->untertyp, 7);
    // The steps with data, not the other channel, not the step without data.
    EXPECT_EQ(Quellen(erste), (std::vector<std::string>{"Gang 1/Mic/7", "Gang 2/Mic/7", "Gang 3/Mic/7"}));
    EXPECT_EQ(erste->extraktionsArt, 2);
    EXPECT_TRUE(erste->ordnungsMarken);
    EXPECT_EQ(g_rueckrufe, 1);

    // Changes the sources between the two runs: boxen[1] loses its one reference and drops out,
    // while boxen[2] gets a second one and still counts as a single source.
    boxen[2]->NeueReferenz(messung, 0);
    boxen[1]->ReferenzEntfernen(messung);
    // The start box itself has no data any more. The call still finds the extraction of its
    // quantity and fills it again, now without Gang 2.
    EXPECT_EQ(CDatenBoxExtraktModeKurven::ExtraktionBilden(boxen[1].get(), 0, false), erste);
    EXPECT_EQ(extraktionen->unterboxen.GetCount(), 1);
    EXPECT_EQ(boxListe.GetCount(), 1);
    EXPECT_EQ(Quellen(erste), (std::vector<std::string>{"Gang 1/Mic/7", "Gang 3/Mic/7"}));
    EXPECT_EQ(erste->extraktionsArt, 0);
    EXPECT_FALSE(erste->ordnungsMarken);

    // Curves of the same quantity: an extraction box of their own.
    auto* kurvenBox = CDatenBoxExtraktModeKurven::ExtraktionBilden(boxen[5].get(), 1, true);
    ASSERT_NE(kurvenBox, nullptr);
    EXPECT_NE(kurvenBox, erste);
    EXPECT_EQ(kurvenBox->untertyp, 8);
    EXPECT_EQ(Quellen(kurvenBox), (std::vector<std::string>{"Gang 1/Mic/8", "Gang 2/Mic/8"}));
    EXPECT_EQ(extraktionen->unterboxen.GetCount(), 2);
    // A quantity of which only one step has data: one source.
    auto* vib = CDatenBoxExtraktModeKurven::ExtraktionBilden(boxen[4].get(), 0, true);
    ASSERT_NE(vib, nullptr);
    EXPECT_EQ(Quellen(vib), (std::vector<std::string>{"Gang 1/Vib/7"}));
    // Another kind of box: nothing.
    EXPECT_EQ(CDatenBoxExtraktModeKurven::ExtraktionBilden(spektren, 0, true), nullptr);
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(ExtraktionBildenTest, WithoutTheExtractionsGroupNothingIsBuiltAndTheUserIsTold) {
    wurzel.unterboxen.RemoveAt(wurzel.unterboxen.Find(extraktionen));
    EXPECT_EQ(CDatenBoxExtraktModeKurven::ExtraktionBilden(boxen[0].get(), 0, true), nullptr);
    EXPECT_FALSE(boxen[0]->ExtraktionOhneDialog(1002));
    EXPECT_EQ(meldungen.size(), 2u);
    EXPECT_EQ(boxListe.GetCount(), 0);
    EXPECT_EQ(g_rueckrufe, 0);
}

TEST_F(ExtraktionBildenTest, TheMissingGroupMessageIsInTheResourceLanguage) {
    wurzel.unterboxen.RemoveAt(wurzel.unterboxen.Find(extraktionen));
    std::string const pfad = platform::ToUtf8(boxen[0]->PfadName());
    EXPECT_EQ(CDatenBoxExtraktModeKurven::ExtraktionBilden(boxen[0].get(), 0, true), nullptr);
    // Switched between two equal calls, so the text has to be looked up when the message is shown.
    // TearDown puts the old language back.
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    EXPECT_EQ(CDatenBoxExtraktModeKurven::ExtraktionBilden(boxen[0].get(), 0, true), nullptr);
    EXPECT_EQ(meldungen,
              (std::vector<std::string>{
                  pfad + ": no extractions group (type 2, subtype 24) in the data tree; nothing extracted.",
                  pfad + ": keine Extraktionsgruppe (Typ 2, Untertyp 24) im Datenbaum; nichts extrahiert."}));
}

TEST_F(ExtraktionBildenTest, ReportCodesGiveKindAndOrderMarks) {
    struct Fall {
        int code;
        int art;
        bool marken;
    };
    // The code carries both settings: 1000 is added for the order marks, and the rest is the kind.
    // So 1002 gives kind 2 with marks, and 2 gives kind 2 without.
    for (Fall const& fall : {Fall{1002, 2, true}, Fall{2, 2, false}, Fall{1000, 0, true}, Fall{1, 1, false}}) {
        SCOPED_TRACE(fall.code);
        ASSERT_TRUE(boxen[0]->ExtraktionOhneDialog(fall.code));
        // All codes start from the same box and fill the same extraction again, so the head of the
        // group is the box that the call above has just set.
        auto const* box = static_cast<CDatenBoxExtraktModeKurven const*>(extraktionen->unterboxen.GetHead());
        EXPECT_EQ(box->extraktionsArt, fall.art);
        EXPECT_EQ(box->ordnungsMarken, fall.marken);
    }
}

TEST_F(ExtraktionBildenTest, ContextMenuPerSubtype) {
    extraktion_tests::Fenster fenster;
    auto* menue = reinterpret_cast<CMenu*>(&fenster);
    CDatenBoxZKT* spektrogramm = Box(spektren, 9, 1, L"Mic", true);
    struct Fall {
        CDatenBoxZKT* box;
        // Compared with the return value and not with the length of eintraege: for boxen[0] the
        // result is 2 while three entries are recorded.
        int anzahl;
        std::vector<std::string> eintraege;
    };
    // The Excel entry goes before the last of the three items, and the other two come with
    // position -1. boxen[3] has no data and so gets no entry.
    Fall const faelle[] = {
        {spektrogramm, 1, {"2 6002 Excel export..."}},
        {boxen[0].get(), 2, {"2 6002 Excel export...", "-1 6001 Build extract...", "-1 6006 Clipboard Export"}},
        {boxen[5].get(), 2, {"2 6002 Excel export...", "-1 6001 Build extract...", "-1 6006 Clipboard Export"}},
        {boxen[3].get(), 0, {}},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(platform::ToUtf8(fall.box->name) + " " + std::to_string(fall.box->untertyp));
        fenster.eingefuegt.clear();
        EXPECT_EQ(fall.box->KontextMenueErgaenzen(menue), fall.anzahl);
        EXPECT_EQ(fenster.eingefuegt, fall.eintraege);
    }
    // A grouping level with data below it, of no subtype: no entry.
    auto ebene = std::make_unique<CDatenBoxZKT>();
    ebene->Initialisieren(&sammlung, CDatenBox::TypZKT, 0);
    ebene->UnterboxEinfuegen(spektrogramm, nullptr);
    fenster.eingefuegt.clear();
    EXPECT_EQ(ebene->KontextMenueErgaenzen(menue), 0);
    EXPECT_TRUE(fenster.eingefuegt.empty());
    // spektrogramm belongs to boxen, so it is taken out again before ebene is destroyed.
    ebene->unterboxen.RemoveAll();
}

}  // namespace extraktion_bilden_tests
