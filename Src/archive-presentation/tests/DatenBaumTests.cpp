/*
 * Checks the data tree that gathers, per kind of data, boxes with references to the measurements
 * of one or more archives, and the listing and tree view built on it. The fixture writes small
 * archives with known stores, and a Python script reads the same files and prints the boxes it
 * expects as text lines. Tests call Erzeugen on a tree, feed it measurements through
 * DatenInhaltEinlesen, dump the boxes in the script's line format and compare the two texts.
 * Measurements are identified by their place in the fixture's messungen, so that vector has to
 * follow the order of the script's lines. Settings and the order list live in a sea shared by the
 * trees of one test, so state left there by one tree reaches the next.
 */
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/data-page/DatenAuflistung.h"
#include "archive-presentation/data-page/DatenBaumAnsicht.h"

#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/tests/CairnelTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"
#include "archive/MessungReferenz.h"
#include "archive/ValMonStore.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Describes one store to write. DatenBaumSchreiben passes the six texts on in this order, and any
// letter besides S, s, k and K ends in its spectrogram branch.
struct DatenBaumSpeicher {
    char art;                 // 'S' spectrum, 'K' curve, 'G' spectrogram; 's', 'k': without content
    wchar_t const* texte[6];  // mode, channel, location, instrument, parameter, sensor
};

// Describes one measurement: its information pairs are written first, then its stores, both in
// vector order.
struct DatenBaumMessung {
    std::vector<std::pair<CString, CString>> infos;
    std::vector<DatenBaumSpeicher> speicher;
};

// Gives every filled spectrum the same content, the values 0 to 15, so that the tests depend on
// keys and positions and not on curve data. The value range 0 to 15 set below matches those
// samples.
CSigCurveExt DatenBaumSpektrum() {
    CSigCurveExt kurve(16);
    for (unsigned i = 0; i < 16; ++i)
        kurve.FData()[i] = float(i);
    kurve.SetXMinMax(0, 150);
    kurve.SetVIMinMax(0, 15);
    return kurve;
}

// Writes the measurements one after the other into a single file, so the first starts at byte 0
// and the others behind it. An existing file of that name is replaced, which lets a test reuse one
// path for several cases. The file object ends with the function, before a reader opens the
// archive.
void DatenBaumSchreiben(CString const& pfad, std::vector<DatenBaumMessung> const& messungen) {
    CFile datei(pfad, CFile::modeCreate | CFile::modeWrite);
    for (DatenBaumMessung const& m : messungen) {
        // Each measurement gets a fresh tree; with a shared one, the stores of the earlier
        // measurements would be written again with the later ones.
        cairnel_test::ArchiveTree baum;
        baum.main->MessungDatenSetzen(1700000000, L"Typ", L"", L"", L"S");
        for (auto const& [name, wert] : m.infos)
            baum.info->ZusatzInfoSetzen(name, wert);
        for (DatenBaumSpeicher const& s : m.speicher) {
            auto const& t = s.texte;
            if (s.art == 'S') {
                CSigCurveExt const kurve = DatenBaumSpektrum();
                baum.spectra->LiefereMccZu(t[0], t[1], t[2], t[3], t[4], t[5])->FillDataContent(&kurve, nullptr);
            } else if (s.art == 's') {
                // Asking for the store is what creates it; without FillDataContent it goes into
                // the archive with its key but no curve.
                baum.spectra->LiefereMccZu(t[0], t[1], t[2], t[3], t[4], t[5]);
            } else if (s.art == 'k') {
                baum.tracks->LiefereVmcZu(t[0], t[1], t[2], t[3], t[4], t[5]);
            } else if (s.art == 'K') {
                // Four pairs: (0, 0), (10, 1), (20, 2) and (30, 3).
                CSigPairs paare;
                for (int i = 0; i < 4; ++i)
                    paare.NeuesPaar(float(10 * i), float(i));
                baum.tracks->LiefereVmcZu(t[0], t[1], t[2], t[3], t[4], t[5])
                    ->FillDataContent(&paare, nullptr, nullptr, nullptr);
            } else {
                // The smallest array with more than one row: the same curve is put in twice, at
                // the positions 0 and 1. Both rows and both positions are set before
                // KurvenKomplett is called.
                CSigCurveArray array{2};
                CSigCurveExt zeile = DatenBaumSpektrum();
                array.ErsteKurve(&zeile);
                array.WeitereKurve(&zeile, 0);
                array.TPos(0, 0.0f);
                array.TPos(1, 1.0f);
                array.KurvenKomplett(0);
                baum.tracks->LiefereVmsZu(t[0], t[1], t[2], t[3], t[4], t[5])->FillDataContent(&array, nullptr);
            }
        }
        cairnel_test::WriteTree(baum, datei);
    }
}

// A newer archive: two measurements with the same stores; spectra of one curve and of two
// curves on a channel, a sensor, a parameter besides "Max", a curve, two spectrograms.
std::vector<DatenBaumMessung> DatenBaumNeuere() {
    // Returning the same description twice makes both measurements carry equal keys, so each box
    // of this archive is expected to collect two references instead of doubling.
    DatenBaumMessung m;
    // Later tests count on these names: "Schicht" is also in the older archive and ends with three
    // references, while the two names in braces end with two.
    m.infos = {{L"{SoftwareVersion}", L"Sonvara 1.0"}, {L"{LocalTimeZone}", L"-60"}, {L"Schicht", L"Frueh"}};
    // K1 has a single spectrum with an empty parameter, K2 one with an empty parameter beside
    // "RMS". The pair is there for the "Max" level, which depends on whether an empty parameter
    // stands alone.
    m.speicher = {
        {'S', {L"Hochlauf", L"K1", L"Lager", L"Spec", L"", L""}},
        {'S', {L"Hochlauf", L"K2", L"Lager", L"Spec", L"", L""}},
        {'S', {L"Hochlauf", L"K2", L"Lager", L"Spec", L"RMS", L""}},
        {'S', {L"Auslauf", L"K3", L"Getriebe", L"Mikro", L"Max", L"S7"}},
        {'S', {L"Auslauf", L"K3", L"Getriebe", L"Mikro", L"Terz", L"S7"}},
        {'K', {L"Hochlauf", L"K1", L"Lager", L"Track", L"", L""}},
        {'K', {L"Hochlauf", L"K1", L"Lager", L"Track", L"Ord2", L""}},
        {'G', {L"Hochlauf", L"K1", L"Lager", L"Spec", L"Max", L""}},
        {'G', {L"Hochlauf", L"K2", L"Lager", L"Spec", L"Peak", L""}},
        {'G', {L"Hochlauf", L"K3", L"Lager", L"Spec", L"", L""}},
    };
    return {m, m};
}

// An older archive: no "{SoftwareVersion}"; end spectra with a "-" location, a location level,
// an empty location, a curve and a spectrogram.
std::vector<DatenBaumMessung> DatenBaumAeltere() {
    DatenBaumMessung m;
    m.infos = {{L"Schicht", L"Spaet"}};
    // The K2 entries with the empty and the "-2" location are looked up by name in the test on
    // older spectra, which expects both in one box. Changing these keys means changing that test
    // too.
    m.speicher = {
        {'S', {L"Hochlauf", L"K1", L"-1", L"EndSpectra", L"", L""}},
        {'S', {L"Hochlauf", L"K1", L"Lager", L"Spec", L"", L""}},
        {'S', {L"Hochlauf", L"K2", L"", L"Spec", L"", L""}},
        {'S', {L"Hochlauf", L"K2", L"-2", L"Spec", L"P", L""}},
        {'S', {L"Hochlauf", L"K4", L"", L"", L"", L""}},
        {'K', {L"Hochlauf", L"K1", L"Lager", L"Track", L"", L""}},
        {'G', {L"Hochlauf", L"K1", L"Lager", L"Spec", L"Max", L""}},
    };
    return {m};
}

// The script's output is narrow text, so everything taken from the tree is turned into UTF-8
// before it is compared; this matters for names such as "Prüfstand".
std::string DatenBaumUtf8(CString const& text) { return platform::ToUtf8(text.GetString()); }

// Common ground of the tests. GoogleTest builds a new object per test, so folder, sea, reader and
// measurements start empty each time, but trees created one after another within a test share
// them. The trees hold pointers to these members and are locals of the test body, so they end
// before the members do.
class DatenBaumTest : public ::testing::Test {
protected:
    // The skeleton's names in German, as the tables give them.
    DatenBaumTest() : m_sprache(platform::GetResourceLanguage()) {
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    }
    // Puts back the language found at construction, whatever the body has set in the meantime; one
    // test switches to English on its own.
    ~DatenBaumTest() override { platform::SetResourceLanguage(m_sprache); }

    // A failed assertion here keeps GoogleTest from running the test body, so the tests can rely
    // on an initialised reader and on both archives being written.
    void SetUp() override {
        ASSERT_TRUE(extraktor.Initialisieren(true));
        neuere = ordner.File("neu.mzq");
        aeltere = ordner.File("alt.mzq");
        DatenBaumSchreiben(neuere, DatenBaumNeuere());
        DatenBaumSchreiben(aeltere, DatenBaumAeltere());
        // Collects message texts instead of showing a window, and answers IDOK so that nothing
        // waits for a user. Tests check meldungen to prove that a path stayed silent or spoke
        // exactly once.
        alterHaken = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            meldungen.push_back(DatenBaumUtf8(text));
            return IDOK;
        });
    }
    // The hook captures this fixture, so it has to be taken out before the object is destroyed; a
    // later message would otherwise reach a dead object.
    void TearDown() override { platform::SetMessageBoxHook(alterHaken); }

    // The model's lines for the archives ("path[:suffix]"), with "--max" when asked.
    std::vector<std::string> Modell(std::vector<std::string> const& archive, bool maxImmer, bool einzahl = false) {
        // Each archive path is quoted on its own, with its optional ":suffix" inside the quotes,
        // so that blanks in a folder name do not split it into two arguments.
        std::string befehl =
            "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("data_tree.py"));
        if (maxImmer)
            befehl += " --max";
        if (einzahl)
            befehl += " --single";
        for (std::string const& a : archive)
            befehl += " " + platform::testing::ShellQuoted(a);
        std::string ausgabe;
        // A failing script marks the test as failed but does not end it, since this function
        // returns a value and cannot use a fatal assertion. The script's output is attached to the
        // failure.
        EXPECT_EQ(platform::testing::RunCommand(befehl, ausgabe), 0) << ausgabe;
        // The first word of a line tells its kind: "test" gives a measurement's number and
        // position, "box" a tree box, "newer" a measurement's generation and "row" a listing row.
        // Callers pick out the kind they need.
        std::vector<std::string> zeilen;
        std::istringstream strom(ausgabe);
        for (std::string zeile; std::getline(strom, zeile);)
            zeilen.push_back(zeile);
        return zeilen;
    }

    // Loads the archives as the model numbers them; the measurements in order.
    void Laden(CGtrArPrDatenBaum& baum, std::vector<std::string> const& modell,
               std::vector<std::pair<CString, CString>> const& archive) {
        // Index of the current archive in the list given by the caller, which must be in the same
        // order as the paths given to Modell.
        size_t a = 0;
        int vorige = -1;
        for (std::string const& zeile : modell) {
            if (zeile.rfind("test ", 0) != 0)
                continue;
            // Skips the five characters of "test " and reads the number and the byte position
            // behind it.
            std::istringstream felder(zeile.substr(5));
            int n = 0;
            uint64_t position = 0;
            felder >> n >> position;
            // The first measurement of an archive begins at byte 0, so a position of 0 means that
            // the next archive has started. The test on vorige keeps the very first line from
            // counting: positions 0, 900, 0 give the archives 0, 0, 1.
            if (vorige >= 0 && position == 0)
                ++a;
            vorige = n;
            CMessungReferenz* m = sammlung.NeueMessung();
            m->HerkunftSetzen(-1, int(a), position);
            // Added before reading and in the script's order, because Dump prints a measurement as
            // its index in this vector.
            messungen.push_back(m);
            // DatenInhaltEinlesen returns 1 for a measurement taken into the tree. A fatal failure
            // here leaves Laden but not the test that called it.
            ASSERT_EQ(baum.DatenInhaltEinlesen(m, archive[a].first, archive[a].second), 1) << zeile;
        }
    }

    // Turns a box and everything below it into the script's lines: depth, type, subtype and name,
    // then the references after the bar. A given name replaces that of the top box alone, as the
    // recursive call does not pass it on.
    std::string Dump(CDatenBox* box, int tiefe, char const* name = nullptr) {
        std::string zeile = "box " + std::to_string(tiefe) + " " + std::to_string(box->typ) + " " +
                            std::to_string(box->untertyp) + " " + (name != nullptr ? name : DatenBaumUtf8(box->name)) +
                            " | ";
        std::string refs;
        if (box->datenReferenzBox != nullptr)
            for (unsigned i = 0; i < box->datenReferenzBox->Anzahl(); ++i) {
                // Each reference is written as measurement number, "@" and file position, joined
                // by commas, as in "0@120,1@980". Both the order of the references and a duplicate
                // would show up in the comparison.
                CDatenReferenz* r = (*box->datenReferenzBox)[i];
                int n = 0;
                // A linear search for the measurement's index. One that is missing from messungen
                // comes out as the size of the vector, a number that no loaded measurement has.
                while (size_t(n) < messungen.size() && messungen[size_t(n)] != r->Messung())
                    ++n;
                refs += (refs.empty() ? "" : ",") + std::to_string(n) + "@" + std::to_string(r->StartImFile());
                // Information and single values show their reference's text.
                if (box->typ == CDatenBox::TypInfo || (box->typ == CDatenBox::TypEzakewe && box->untertyp == 0))
                    refs += "=" + DatenBaumUtf8(r->TextWert());
            }
        std::string text = zeile + refs + "\n";
        // Sub-boxes are printed in list order, so a box in the right place of the tree but at the
        // wrong position among its siblings also fails the comparison.
        for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr;)
            text += Dump(static_cast<CDatenBox*>(box->unterboxen.GetNext(p)), tiefe + 1);
        return text;
    }

    // Joins the three curve categories in a fixed order, spectra, curves, spectrograms, each
    // starting again at depth 0. ModellBaum keeps the order of the script, so the two have to
    // agree.
    std::string Kurvenbaum(CGtrArPrDatenBaum& baum) {
        return Dump(&baum.spektren, 0) + Dump(&baum.messKurven, 0) + Dump(&baum.spektrogramme, 0);
    }

    // Keeps the "box" lines and gives each its line end back, which getline had removed, so that
    // the result has the form Dump produces.
    static std::string ModellBaum(std::vector<std::string> const& modell) {
        std::string text;
        for (std::string const& zeile : modell)
            if (zeile.rfind("box ", 0) == 0)
                text += zeile + "\n";
        return text;
    }

    LANGID m_sprache;
    seatest::ScopedSeas seen;
    seatest::TempFolder ordner;
    CGtrExtraktor extraktor;
    // Source of the measurement references in all tests. It also goes to every tree through
    // Erzeugen, and to boxes built by hand through Initialisieren.
    CMessungReferenzSammlung sammlung;
    // Index here equals the measurement number in the script's output. A test that builds several
    // trees and compares each with its own model run has to clear it in between.
    std::vector<CMessungReferenz*> messungen;
    CString neuere, aeltere;
    // Holds the settings a tree reads and the list "AdditionalInfoOrder" it writes to. Since it
    // outlives a single tree, tests delete or set a key for each case.
    CResourceSea sea;
    // Texts of the messages raised since the start of the test or the last clear.
    std::vector<std::string> meldungen;
    platform::MessageBoxHook alterHaken;
};

// Pins the boxes that Erzeugen builds before any measurement is read; nothing may follow the bar,
// since there are no references yet.
TEST_F(DatenBaumTest, SkeletonInTheOrderOfTheTable) {
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    // The order is not that of the subtypes: 5 stands before 4 among the general data. Of these 25
    // boxes 14 are in eigeneBoxen, and the other eleven, such as the root and the categories, are
    // not in that list.
    std::string erwartet = "box 0 1 0 Inhalt | \n"
                           "box 1 2 16 Allgemeine Daten | \n"
                           "box 2 3 1 Zeitpunkt | \n"
                           "box 2 3 2 Seriennummer | \n"
                           "box 2 3 3 Typ | \n"
                           "box 2 3 5 Prüfstand | \n"
                           "box 2 3 4 Bewertung | \n"
                           "box 2 2 17 weitere Informationen | \n"
                           "box 3 3 44 Basistyp | \n"
                           "box 3 3 47 Projekt | \n"
                           "box 3 3 15 Dateiname | \n"
                           "box 3 3 30 " +
                           DatenBaumUtf8(CGtrChunkInfo::MessArtName(-1)) +
                           " | \n"
                           "box 3 3 46 Test Property Flags | \n"
                           "box 1 2 18 Berichtstexte | \n"
                           "box 2 6 12 Messbericht | \n"
                           "box 2 6 31 Alle Berichte (verbunden) | \n"
                           "box 2 6 13 Langer Bericht | \n"
                           "box 2 6 14 Fehlerberichte | \n"
                           "box 1 2 19 Einzahlkennwerte | \n"
                           "box 2 2 19 (nicht geladen) | \n"
                           "box 1 2 20 Spektren | \n"
                           "box 1 2 21 Messkurven | \n"
                           "box 1 2 22 Spektrogramme | \n"
                           "box 1 2 23 Schaltkräfte | \n"
                           "box 1 2 24 Extraktionen | \n";
    EXPECT_EQ(Dump(&baum.wurzel, 0), erwartet);
    EXPECT_EQ(baum.zeitpunkt->wurzel, &baum.wurzel);
    EXPECT_EQ(baum.wurzel.boxListe, &baum.eigeneBoxen);
    EXPECT_TRUE(baum.messBericht->IsKindOf(RUNTIME_CLASS(CDatenBoxBerichte)));
    EXPECT_TRUE(baum.allgemeineDaten.IsKindOf(RUNTIME_CLASS(CDatenBoxAlleInfos)));
    // Fourteen heap boxes: the five general data, five further information, four reports.
    EXPECT_EQ(baum.eigeneBoxen.GetCount(), 14);
}

TEST_F(DatenBaumTest, CurveLevelsAgainstTheModel) {
    // One combination of the options. The three cases below switch on neither, the "Max" setting,
    // and the name suffixes.
    struct Fall {
        bool maxImmer;
        bool zweiterSuffix;
    };
    for (Fall const fall : {Fall{false, false}, Fall{true, false}, Fall{false, true}}) {
        // The script numbers the measurements from 0 in every run, so the indexes of the round
        // before have to go.
        messungen.clear();
        CGtrArPrDatenBaum baum;
        // The setting must be in place before Erzeugen and the reading. It has to be deleted
        // explicitly, because the third round would otherwise still find the value the second one
        // stored.
        if (fall.maxImmer)
            sea.LookupSetBool(L"KurvenParameterMaxImmerZeigen", true);
        else
            sea.Delete(L"KurvenParameterMaxImmerZeigen");
        baum.Erzeugen(&sammlung, &extraktor, &sea);
        std::vector<std::pair<CString, CString>> archive = {{neuere, L""}, {aeltere, L""}};
        std::vector<std::string> pfade = {DatenBaumUtf8(neuere), DatenBaumUtf8(aeltere)};
        // Here the same file is loaded twice, once plain and once as "_B", with the older one as
        // "_A" between them. The suffix goes to the script behind a colon and to the tree as a
        // separate text, so both lists have to be changed together.
        if (fall.zweiterSuffix) {
            archive.push_back({neuere, L"_B"});
            pfade.push_back(DatenBaumUtf8(neuere) + ":_B");
            archive[1].second = L"_A";
            pfade[1] += ":_A";
        }
        std::vector<std::string> const modell = Modell(pfade, fall.maxImmer);
        ASSERT_FALSE(modell.empty());
        Laden(baum, modell, archive);
        EXPECT_EQ(Kurvenbaum(baum), ModellBaum(modell)) << fall.maxImmer << fall.zweiterSuffix;
        for (std::string const& zeile : modell)
            if (zeile.rfind("newer ", 0) == 0) {
                // The line holds the measurement's number and ends in 0 for an older one;
                // std::stoi stops at the blank behind the number. IstQmr73Messung is expected to
                // be true exactly for those ending in 0.
                size_t const n = size_t(std::stoi(zeile.substr(6)));
                EXPECT_EQ(messungen[n]->IstQmr73Messung(), zeile.back() == '0') << zeile;
            }
        // The leaves carry the store's quinter for the fetch and its location.
        auto* blatt = dynamic_cast<CDatenBoxZKT*>(baum.spektren.BoxSuchenGenau(
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CDatenBox::TypZKT, 7));
        // The box was cast with dynamic_cast, so this fails both when no box was found and when it
        // has another class.
        ASSERT_NE(blatt, nullptr);
        EXPECT_FALSE(blatt->datenQuinter.IsEmpty());
        EXPECT_EQ(blatt->ortText, CString(blatt->datenQuinter.Location()));
        EXPECT_TRUE(meldungen.empty());
    }
}

// An older spectrum without a location (or with one beginning with "-") takes the instrument
// level below the deepest box so far: below the instrument's own level when it has one, so
// that "Spec" holds a "Spec" of its own; an end spectrum gets the level once.
TEST_F(DatenBaumTest, OlderSpectraWithoutLocationTakeTheInstrumentLevelBelowTheDeepest) {
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    Laden(baum, Modell({DatenBaumUtf8(aeltere)}, false), {{aeltere, L""}});
    // Both channels must show the same shape although K1 gets there through "EndSpectra" and K2
    // through "Spec".
    for (wchar_t const* kanal : {L"K1", L"K2"}) {
        CDatenBox* ebene = baum.spektren.BoxSuchenGenau(L"Hochlauf", kanal, nullptr, nullptr, nullptr, nullptr, kanal,
                                                        CDatenBox::TypZKT, -1);
        ASSERT_NE(ebene, nullptr) << DatenBaumUtf8(kanal);
        CDatenBox* instrument =
            baum.spektren.BoxSuchenGenau(L"Hochlauf", kanal, nullptr, nullptr, nullptr, nullptr,
                                         kanal[1] == L'1' ? L"EndSpectra" : L"Spec", CDatenBox::TypZKT, -1);
        ASSERT_NE(instrument, nullptr) << DatenBaumUtf8(kanal);
        // Looks in the direct sub-boxes, so an instrument level that hangs any deeper fails here.
        EXPECT_NE(ebene->unterboxen.Find(instrument), nullptr) << DatenBaumUtf8(kanal);
    }
    // Two boxes named "Spec" lie on this path and the outer one is meant. The inner one has no
    // sub-boxes, so finding it instead would fail at the count below.
    CDatenBox* spec = baum.spektren.BoxSuchenGenau(L"Hochlauf", L"K2", nullptr, nullptr, nullptr, nullptr, L"Spec",
                                                   CDatenBox::TypZKT, -1);
    // Fatal on purpose, since the next line takes the head of the list and needs it to be filled.
    // A count of 1 also shows that the two K2 spectra share one box, and that the parameter "P"
    // has no level of its own.
    ASSERT_EQ(spec->unterboxen.GetCount(), 1);
    auto* innen = static_cast<CDatenBox*>(spec->unterboxen.GetHead());
    EXPECT_EQ(innen->name, CString(L"Spec"));
    EXPECT_EQ(innen->untertyp, 7) << "the spectra of the empty and of the \"-2\" location";
    EXPECT_TRUE(innen->unterboxen.IsEmpty());
}

// A spectrum store without a curve stays out of the tree; every curve store goes in, one
// without content too.
TEST_F(DatenBaumTest, CurveStoresGoInWithoutContentSpectraOnlyWithACurve) {
    // The information "{SoftwareVersion}" makes this a newer measurement, so the rules for older
    // spectra do not come into play.
    DatenBaumMessung m;
    m.infos = {{L"{SoftwareVersion}", L"Sonvara 1.0"}};
    m.speicher = {
        {'s', {L"Hochlauf", L"K1", L"Lager", L"Spec", L"", L""}},
        {'k', {L"Hochlauf", L"K1", L"Lager", L"Track", L"Ord2", L""}},
    };
    CString const pfad = ordner.File("leer.mzq");
    DatenBaumSchreiben(pfad, {m});
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    CMessungReferenz* messung = sammlung.NeueMessung();
    // The archive holds a single measurement, which starts at byte 0.
    messung->HerkunftSetzen(-1, 0, 0);
    messungen.push_back(messung);
    ASSERT_EQ(baum.DatenInhaltEinlesen(messung, pfad, nullptr), 1);
    // The store 's' has a complete key, so it is the missing curve alone that keeps even the mode
    // level from being created.
    EXPECT_TRUE(baum.spektren.unterboxen.IsEmpty()) << Dump(&baum.spektren, 0);
    CDatenBox* kurve = baum.messKurven.BoxMitTyp(CDatenBox::TypZKT, 8);
    ASSERT_NE(kurve, nullptr) << Dump(&baum.messKurven, 0);
    EXPECT_EQ(kurve->name, CString(L"Ord2"));
    ASSERT_NE(kurve->DRefZurMessung(messung), nullptr);
    // For curves, location and channel share one level, "Lager (K1)", under the mode. The file
    // position is taken from the reference itself, so this comparison pins the levels, the types
    // and the single reference, but not the position.
    EXPECT_EQ(Dump(&baum.messKurven, 0), "box 0 2 21 Messkurven | \n"
                                         "box 1 4 0 Hochlauf | \n"
                                         "box 2 4 0 Lager (K1) | \n"
                                         "box 3 4 0 Track | \n"
                                         "box 4 4 8 Ord2 | 0@" +
                                             std::to_string(kurve->DRefZurMessung(messung)->StartImFile()) + "\n");
}

// Archives written in Python: spectra with channel information and curves with track
// information (make_archives.py), the protocol chunk in both formats and the single-value chunk
// (the archive tool), one archive with a name suffix.
TEST_F(DatenBaumTest, ChannelTrackInformationAndSingleValuesAgainstTheModel) {
    // The single-value columns are named in English, as the model names them.
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // Quoted once here because both script calls below use the folder as an argument.
    std::string const pfad = platform::testing::ShellQuoted(ordner.Path().string());
    std::string ausgabe;
    // The two scripts write their archives into the test's folder, the first one "infos.mzq" and
    // the second one the two "chunks" archives used below. The assertion ends the test if either
    // fails, as nothing could be loaded then.
    for (std::string const& aufruf :
         {platform::testing::ShellQuoted(pelliontest::TestDaten("make_archives.py")) + " --infos " + pfad,
          platform::testing::ShellQuoted(pelliontest::TestDaten("../../archive/testdata/archive_tool.py")) +
              " chunkfixtures " + pfad})
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " + aufruf, ausgabe), 0) << ausgabe;
    std::string const kurven = (ordner / "infos.mzq").string();
    std::string const aktuell = (ordner / "chunks-current.mzq").string();
    std::string const alt = (ordner / "chunks-old.mzq").string();
    // The last argument asks the script for the single values as well, and the older archive gets
    // the suffix "_B", which Laden has to be given too.
    std::vector<std::string> const modell = Modell({kurven, aktuell, alt + ":_B"}, false, true);
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    Laden(baum, modell,
          {{ordner.File("infos.mzq"), L""},
           {ordner.File("chunks-current.mzq"), L""},
           {ordner.File("chunks-old.mzq"), L"_B"}});
    // The rest of the test uses fixed indexes: 0 and 1 lie in "infos.mzq" and 2 is the first one
    // of "chunks-current.mzq". A changed number of measurements in the scripts would move them.
    ASSERT_EQ(messungen.size(), 8u);
    // The resource language is English here, so the four category names are given explicitly as
    // the script prints them. Everything below them is compared as the tree names it.
    EXPECT_EQ(Dump(&baum.spektren, 0, "Spektren") + Dump(&baum.messKurven, 0, "Messkurven") +
                  Dump(&baum.spektrogramme, 0, "Spektrogramme") + Dump(&baum.einzahlKennwerte, 0, "Single values"),
              ModellBaum(modell));
    // The first spectrum and curve boxes are the older measurement's (its channel texts sort first);
    // the mixed channel's ratio scales its box.
    auto* blatt = dynamic_cast<CDatenBoxZKT*>(baum.spektren.BoxMitTyp(CDatenBox::TypZKT, 7));
    ASSERT_NE(blatt, nullptr);
    EXPECT_FLOAT_EQ(blatt->xSkalierung, 2.0f);
    // The channel information belongs to measurement 1 and not to 0, although the box was found
    // without regard to a measurement.
    EXPECT_TRUE(baum.HatKanalInfo(blatt, messungen[1]));
    EXPECT_FALSE(baum.HatKanalInfo(blatt, messungen[0]));
    CDatenBox* kurve = baum.messKurven.BoxMitTyp(CDatenBox::TypZKT, 8);
    ASSERT_NE(kurve, nullptr);
    EXPECT_TRUE(baum.HatSpurInfo(kurve, messungen[1]));
    EXPECT_FALSE(baum.HatSpurInfo(kurve, messungen[0]));
    // Reading a measurement again keeps one reference per box and its values.
    std::string const vorher = Kurvenbaum(baum) + Dump(&baum.einzahlKennwerte, 0);
    // The same reference object is read a second time, from the archive it came from. The dump
    // covers order, positions and texts, so an added, moved or lost reference would change it.
    ASSERT_EQ(baum.DatenInhaltEinlesen(messungen[2], ordner.File("chunks-current.mzq"), nullptr), 1);
    ASSERT_EQ(baum.DatenInhaltEinlesen(messungen[0], ordner.File("infos.mzq"), nullptr), 1);
    EXPECT_EQ(Kurvenbaum(baum) + Dump(&baum.einzahlKennwerte, 0), vorher);
}

// The tree window as the tree items see it: each box the window is asked to complete gets its
// sub-boxes' items, as the page inserts them.
struct DatenBaumFenster : pelliontest::DatenFensterProtokoll {
    // Records the request and then marks the sub-boxes as shown by giving them an item that is not
    // null, here their own address. Without the marking, a later reading would ask for the same
    // boxes again.
    void UnterboxenInBaum(CDatenBox* box) override {
        ergaenzt.push_back(box);
        std::vector<SDatenBaumEintrag> eintraege;
        CDatenBaumAnsicht::UnterboxenEintragen(*baum, box, 0, true, eintraege);
        for (SDatenBaumEintrag const& e : eintraege)
            e.box->baumEintrag = e.box;
    }
    // Must be set before the tree first calls the window, as UnterboxenInBaum dereferences it.
    CGtrArPrDatenBaum* baum = nullptr;
    // Requests in the order they came; the test compares this order too, the spectrum box before
    // the curve box.
    std::vector<CDatenBox*> ergaenzt;
};

TEST_F(DatenBaumTest, InformationJoiningAShownCurveBoxGoesIntoTheTree) {
    std::string ausgabe;
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("make_archives.py")) +
                      " --infos " + platform::testing::ShellQuoted(ordner.Path().string()),
                  ausgabe),
              0)
        << ausgabe;
    // Byte positions of the measurements in "infos.mzq", taken from the script so that the test
    // can load two of them one at a time.
    std::vector<uint64_t> positionen;
    for (std::string const& zeile : Modell({(ordner / "infos.mzq").string()}, false))
        if (zeile.rfind("test ", 0) == 0) {
            std::istringstream felder(zeile.substr(5));
            int n = 0;
            uint64_t position = 0;
            felder >> n >> position;
            positionen.push_back(position);
        }
    ASSERT_GE(positionen.size(), 2u);
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    DatenBaumFenster fenster;
    // The link goes both ways: the tree calls the window, and the window needs the tree to list
    // the sub-boxes.
    fenster.baum = &baum;
    baum.fenster = &fenster;
    // Loads one measurement of the archive. As messungen starts empty, measurement i ends up at
    // index i.
    auto laden = [&](size_t i) {
        CMessungReferenz* m = sammlung.NeueMessung();
        m->HerkunftSetzen(-1, 0, positionen[i]);
        messungen.push_back(m);
        ASSERT_EQ(baum.DatenInhaltEinlesen(m, ordner.File("infos.mzq"), nullptr), 1);
    };
    laden(0);
    laden(1);
    CDatenBox* blatt = baum.spektren.BoxMitTyp(CDatenBox::TypZKT, 7);
    CDatenBox* kurve = baum.messKurven.BoxMitTyp(CDatenBox::TypZKT, 8);
    ASSERT_NE(blatt, nullptr);
    ASSERT_NE(kurve, nullptr);
    // Confirms the starting point: the information belongs to measurement 1, so reading that one
    // again later is what meets the curve boxes.
    ASSERT_TRUE(baum.HatKanalInfo(blatt, messungen[1]));
    ASSERT_TRUE(baum.HatSpurInfo(kurve, messungen[1]));
    // The tree shows every box but the information below the two curve boxes.
    std::function<void(CDatenBox*, void*)> zeigen = [&](CDatenBox* box, void* item) {
        // Sets the items by hand. Each box gets its parent as its item, but below blatt and kurve
        // the item is null, and a null item is handed down to everything deeper. Calling it with
        // null for the root therefore marks the whole tree as not shown.
        box->baumEintrag = item;
        bool const info = box == blatt || box == kurve;
        for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr;)
            zeigen(static_cast<CDatenBox*>(box->unterboxen.GetNext(p)), info || item == nullptr ? nullptr : box);
    };
    zeigen(&baum.wurzel, &baum.wurzel);
    // Drops what the window may have recorded while the measurements were being loaded.
    fenster.ergaenzt.clear();
    ASSERT_EQ(baum.DatenInhaltEinlesen(messungen[1], ordner.File("infos.mzq"), nullptr), 1);
    // Both curve boxes have an item while the information below them has none, so each is reported
    // once, and no other box is.
    EXPECT_EQ(fenster.ergaenzt, (std::vector<CDatenBox*>{blatt, kurve}));
    // Now shown: the tree is left alone.
    fenster.ergaenzt.clear();
    ASSERT_EQ(baum.DatenInhaltEinlesen(messungen[1], ordner.File("infos.mzq"), nullptr), 1);
    EXPECT_TRUE(fenster.ergaenzt.empty());
    // A tree that does not show the curve boxes is not told either.
    zeigen(&baum.wurzel, nullptr);
    ASSERT_EQ(baum.DatenInhaltEinlesen(messungen[1], ordner.File("infos.mzq"), nullptr), 1);
    EXPECT_TRUE(fenster.ergaenzt.empty());
}

// The "Max" level of archives written in Python (make_archives.py --levels): an empty parameter
// alone on its mode, channel, location, instrument and sensor stops at the instrument, beside a
// second curve of them it gets "Max"; with "KurvenParameterMaxImmerZeigen" every one does. The
// older measurement's end spectra and "-" locations keep their instrument level.
TEST_F(DatenBaumTest, TheMaxLevelOfOneAndOfTwoCurvesAgainstTheModel) {
    // The helper returns the script's lines and cannot end this test itself, so its failures are
    // picked up by HasFailure on the next line.
    pelliontest::PythonZeilen("make_archives.py", {"--levels", ordner.Path().string()});
    ASSERT_FALSE(HasFailure());
    std::string const archiv = (ordner / "levels.mzq").string();
    // Boxes below the category of that subtype whose name is "Max".
    auto maxBoxen = [](CDatenBox& kategorie, int untertyp) {
        // Walks the whole category and counts by name and subtype together. A key level that is
        // called "Max" but is not a box of that subtype does not count.
        int n = 0;
        std::function<void(CDatenBox*)> zaehlen = [&](CDatenBox* box) {
            n += box->IstTyp(CDatenBox::TypZKT, untertyp) && box->name == L"Max" ? 1 : 0;
            for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr;)
                zaehlen(static_cast<CDatenBox*>(box->unterboxen.GetNext(p)));
        };
        zaehlen(&kategorie);
        return n;
    };
    for (bool const maxImmer : {false, true}) {
        messungen.clear();
        // Unlike the test with the curve levels, this one stores false explicitly, so a stored
        // false has to act like the missing setting does there.
        sea.LookupSetBool(L"KurvenParameterMaxImmerZeigen", maxImmer);
        CGtrArPrDatenBaum baum;
        baum.Erzeugen(&sammlung, &extraktor, &sea);
        std::vector<std::string> const modell = Modell({archiv}, maxImmer);
        Laden(baum, modell, {{ordner.File("levels.mzq"), L""}});
        ASSERT_EQ(messungen.size(), 2u);
        EXPECT_EQ(Kurvenbaum(baum), ModellBaum(modell)) << maxImmer;
        // Without the option only the pairs get "Max": one of spectra (K2, S1), one of curves (K1).
        EXPECT_EQ(maxBoxen(baum.spektren, 7), maxImmer ? 6 : 1);
        // The counts are checked beside the comparison with the script, so an error that both
        // sides share would still show: 1 grows to 4 for the curves, as 1 grows to 6 for the
        // spectra.
        EXPECT_EQ(maxBoxen(baum.messKurven, 8), maxImmer ? 4 : 1);
        // Confirms that the archive holds both generations, the newer measurement first.
        EXPECT_FALSE(messungen[0]->IstQmr73Messung());
        EXPECT_TRUE(messungen[1]->IstQmr73Messung());
    }
    sea.Delete(L"KurvenParameterMaxImmerZeigen");
    EXPECT_TRUE(meldungen.empty());
}

// Single-value and protocol chunks of unknown versions or with counts beyond their bytes: the
// measurement is not read or read without single values; no crash, nothing half made.
TEST_F(DatenBaumTest, BrokenSingleValueChunksAddNoSingleValues) {
    std::string const pfad = platform::testing::ShellQuoted(ordner.Path().string());
    std::string ausgabe;
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " +
                      platform::testing::ShellQuoted(pelliontest::TestDaten("../../archive/testdata/archive_tool.py")) +
                      " chunkfixtures " + pfad,
                  ausgabe),
              0)
        << ausgabe;
    for (char const* datei :
         {"chunk-ezkw-v3.mzq", "chunk-gtps-v2.mzq", "chunk-ezkw-count.mzq", "chunk-gtps-count.mzq"}) {
        // A new tree for each file, so that the count of sub-boxes below cannot come from an
        // earlier file.
        CGtrArPrDatenBaum baum;
        baum.Erzeugen(&sammlung, &extraktor, &sea);
        CMessungReferenz* m = sammlung.NeueMessung();
        m->HerkunftSetzen(-1, 0, 0);
        int const gelesen = baum.DatenInhaltEinlesen(m, ordner.File(datei), nullptr);
        // Both results are allowed here, since it depends on the damage whether the measurement is
        // refused as a whole or read without its single values.
        EXPECT_TRUE(gelesen == 0 || gelesen == 1) << datei;
        // Only the fixed "(nicht geladen)" stays below the single values.
        EXPECT_EQ(baum.einzahlKennwerte.unterboxen.GetCount(), 1) << datei;
        if (gelesen == 0) {
            // A refused measurement must not leave a reference even at the root.
            EXPECT_EQ(baum.wurzel.DRefZurMessung(m), nullptr) << datei;
        }
    }
}

TEST_F(DatenBaumTest, GeneralDataReportsAndInformation) {
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    std::vector<std::string> const modell = Modell({DatenBaumUtf8(neuere), DatenBaumUtf8(aeltere)}, false);
    Laden(baum, modell, {{neuere, L""}, {aeltere, L""}});
    // Two measurements come from the newer archive and one from the older. The counts of 3 and 2
    // in the rest of the test follow from this, and index 2 is the older one.
    ASSERT_EQ(messungen.size(), 3u);
    // Every one of these boxes gets a reference from each measurement, also where the archive
    // gives no value for it.
    for (CDatenBox* box :
         {static_cast<CDatenBox*>(&baum.wurzel), baum.zeitpunkt, baum.seriennummer, baum.typBox, baum.basistyp,
          baum.bewertung, baum.pruefstand, baum.projekt, baum.dateiname, baum.messArt, baum.eigenschaften})
        EXPECT_EQ(box->AnzahlSichtbare(false), 3u) << DatenBaumUtf8(box->name);
    // Information boxes in the order of "AdditionalInfoOrder": new names sorted in, the
    // software version's line true, others false.
    std::vector<std::string> namen;
    // Subtype 6 picks the boxes made from information names in the archives; the five fixed ones
    // in this category have other subtypes, for example 44 for "Basistyp".
    for (POSITION p = baum.weitereInfos.unterboxen.GetHeadPosition(); p != nullptr;) {
        auto* box = static_cast<CDatenBox*>(baum.weitereInfos.unterboxen.GetNext(p));
        if (box->untertyp == 6)
            namen.push_back(DatenBaumUtf8(box->name) + "=" + std::to_string(box->AnzahlSichtbare(false)));
    }
    // The names are in ordinal order, in which capital letters come before the opening brace.
    // "Schicht" is in all three measurements, the others in the first two.
    EXPECT_EQ(namen, (std::vector<std::string>{"Schicht=3", "{LocalTimeZone}=2", "{SoftwareVersion}=2"}));
    std::vector<std::string> zeilen;
    // Opens the list that the tree has filled in the sea while reading. Column 0 is the name,
    // column 1 the flag.
    CResourceList liste(&sea, L"AdditionalInfoOrder");
    for (liste.GotoHead(); liste.IsValid(); liste.GotoNext())
        zeilen.push_back(DatenBaumUtf8(liste.GetCurrentLine()->EintragText(0)) + " " +
                         DatenBaumUtf8(liste.GetCurrentLine()->EintragText(1)));
    // Sorted because this check is about names and flags; the order of the list has its own test.
    std::sort(zeilen.begin(), zeilen.end());
    EXPECT_EQ(zeilen, (std::vector<std::string>{"Schicht 0", "{LocalTimeZone} 0", "{SoftwareVersion} 1"}));
    // The value of each measurement's information travels with its reference.
    CDatenBox* schicht = baum.weitereInfos.BoxSuchenGenau(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          L"Schicht", CDatenBox::TypInfo, 6);
    ASSERT_NE(schicht, nullptr);
    EXPECT_EQ(schicht->DRefZurMessung(messungen[0])->TextWert(), L"Frueh");
    EXPECT_EQ(schicht->DRefZurMessung(messungen[2])->TextWert(), L"Spaet");
    // Neither archive holds reports.
    EXPECT_FALSE(baum.berichtsTexte.HatDaten(true));
    // Reading a measurement again adds no second reference anywhere.
    std::string const vorher = Kurvenbaum(baum);
    // Reads into the reference object that is already in the tree. The counts below stay at 3,
    // which shows that the existing references were taken over.
    ASSERT_EQ(baum.DatenInhaltEinlesen(messungen[0], neuere, nullptr), 1);
    EXPECT_EQ(Kurvenbaum(baum), vorher);
    EXPECT_EQ(baum.zeitpunkt->AnzahlSichtbare(false), 3u);
    EXPECT_EQ(schicht->AnzahlSichtbare(false), 3u);
    // Removing a measurement takes its references out of the whole tree.
    baum.MessungEntfernen(messungen[0]);
    EXPECT_EQ(baum.zeitpunkt->AnzahlSichtbare(false), 2u);
    EXPECT_EQ(schicht->DRefZurMessung(messungen[0]), nullptr);
    // Empties the tree of data but keeps its boxes: baum.zeitpunkt is used right afterwards and
    // has to be valid still.
    baum.KomplettEntleeren();
    EXPECT_EQ(baum.zeitpunkt->AnzahlSichtbare(false), 0u);
    EXPECT_FALSE(baum.spektren.HatDaten(true));
}

// Report boxes on archives of testdata/make_reports.py: an older measurement refers its four
// report boxes to its older report chunk, a newer one three of them (not the long report) to its
// report store (also an empty one); a report of the other kind is not referred to.
TEST_F(DatenBaumTest, ReportBoxesReferToTheReportChunkOfTheirKind) {
    // B-1 and B-2 hold report stores, B-3 and B-5 older report chunks, B-4 none.
    for (std::string const neuere : {"B-1,B-2", "B-3,B-4"}) {
        // The serial numbers behind "--newer" are written as newer measurements. The second round
        // swaps the roles, so measurements then have reports of the kind that does not fit their
        // generation.
        std::vector<std::string> argumente = {"--newer", neuere, ordner.Path().string()};
        CGtrArPrDatenBaum baum;
        baum.Erzeugen(&sammlung, &extraktor, &sea);
        // The script writes the same file name in both rounds, so it must have run again before
        // this archive is read.
        CString const archiv = ordner.File("berichte.mzq");
        std::vector<std::string> const zeilen = pelliontest::PythonZeilen("make_reports.py", argumente);
        ASSERT_EQ(zeilen.size(), 5u);
        for (std::string const& zeile : zeilen) {
            std::istringstream felder(zeile);
            std::string serie;
            // Positions of the measurement itself, of its report store and of its older report
            // chunk. A negative value means that there is none, hence the signed type.
            long long haupt = 0, speicher = 0, alt = 0;
            felder >> serie >> haupt >> speicher >> alt;
            // Plain text search of the serial number in the argument, "B-1" in "B-1,B-2"; it works
            // because no serial number here is the beginning of another.
            bool const neu = neuere.find(serie) != std::string::npos;
            CMessungReferenz* m = sammlung.NeueMessung();
            m->HerkunftSetzen(-1, 0, uint64_t(haupt));
            ASSERT_EQ(baum.DatenInhaltEinlesen(m, archiv, nullptr), 1) << zeile;
            EXPECT_EQ(m->IstQmr73Messung(), !neu) << zeile;
            // The generation decides which of the two positions counts. The other one is ignored
            // even if it is there, so B-3 written as newer is expected to have no report.
            long long const lage = neu ? speicher : alt;
            for (CDatenBox* box : {baum.messBericht, baum.alleBerichte, baum.langerBericht, baum.fehlerBerichte}) {
                CDatenReferenz* r = box->DRefZurMessung(m);
                bool const erwartet = lage >= 0 && !(neu && box == baum.langerBericht);
                // Fatal, so the position is not compared when the reference is missing or
                // unexpected.
                ASSERT_EQ(r != nullptr, erwartet) << zeile << " " << DatenBaumUtf8(box->name);
                if (r != nullptr) {
                    EXPECT_EQ(r->StartImFile(), uint64_t(lage)) << zeile << " " << DatenBaumUtf8(box->name);
                }
            }
        }
        EXPECT_TRUE(baum.berichtsTexte.HatDaten(true));
        // The long report belongs to older measurements. In the first round B-3 and B-5 are older
        // and have an older chunk, which makes 2. In the second B-3 is newer, and B-1 and B-2 are
        // older with stores only, so B-5 alone remains.
        EXPECT_EQ(baum.langerBericht->AnzahlSichtbare(false), neuere == "B-1,B-2" ? 2u : 1u) << neuere;
    }
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(DatenBaumTest, InformationOrderList) {
    // An existing list: a known name keeps its place and flag and goes before the next line's box.
    sea.AddListLine(L"AdditionalInfoOrder", L"Alpha 1");
    sea.AddListLine(L"AdditionalInfoOrder", L"Gamma 0");
    sea.AddListLine(L"AdditionalInfoOrder", L"$Zeitpunkt 0");
    sea.AddListLine(L"AdditionalInfoOrder", L"$Dateiname 1");
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    // A line decides where there is one: "$Zeitpunkt 0" gives false and "$Dateiname 1" gives true.
    // Without a line the default depends on the box, true for the serial number and false for the
    // basic type.
    EXPECT_FALSE(baum.ListenFlag(baum.zeitpunkt));
    EXPECT_TRUE(baum.ListenFlag(baum.seriennummer));
    EXPECT_TRUE(baum.ListenFlag(baum.dateiname));
    EXPECT_FALSE(baum.ListenFlag(baum.basistyp));
    bool flag = false;
    // The return value is the box to insert before. Behind "Gamma" there are only lines with "$",
    // which yield none, so the result is null and the new box goes to the end.
    EXPECT_EQ(baum.ZusatzInfoEinordnen(L"Gamma", flag), nullptr);
    EXPECT_FALSE(flag);
    // Built by hand in the order used for all heap boxes in these tests: first into the tree's own
    // list, then initialised, then named and inserted.
    auto* gamma = new CDatenBox;
    baum.eigeneBoxen.AddTail(gamma);
    gamma->Initialisieren(&sammlung, CDatenBox::TypInfo, 6);
    gamma->name = L"Gamma";
    baum.weitereInfos.UnterboxEinfuegen(gamma, nullptr);
    // Reset to false so that the true checked below has to come from the line "Alpha 1".
    flag = false;
    // "Alpha" stands in front of "Gamma", and that line has a box now, so the new box would go
    // before it.
    EXPECT_EQ(baum.ZusatzInfoEinordnen(L"Alpha", flag), gamma);
    EXPECT_TRUE(flag);
    // New names: sorted in before the first greater line (ordinal), true only for the five.
    struct Fall {
        wchar_t const* name;
        wchar_t const* wert;
    };
    // With the lines Alpha, Gamma, $Zeitpunkt, $Dateiname, the name "WaveFileName" finds no
    // greater line and goes to the end, and "Beta" goes before "Gamma". "GeneralDbVersion" passes
    // "Gamma" and the "$" lines and lands before "WaveFileName".
    for (Fall const f : {Fall{L"WaveFileName", L"1"}, Fall{L"Beta", L"0"}, Fall{L"zeta", L"0"},
                         Fall{L"GeneralDbVersion", L"1"}, Fall{L"Standard-Rapport", L"1"}}) {
        // For a new name the flag given by the caller is left as it is, while the line written to
        // the list has its own value. That is why "Beta" is checked for true here and for "0" in
        // the list.
        flag = true;
        baum.ZusatzInfoEinordnen(f.name, flag);
        EXPECT_TRUE(flag) << DatenBaumUtf8(f.name);
        // Opened anew in each round, after the tree has changed the list.
        CResourceList liste(&sea, L"AdditionalInfoOrder");
        ASSERT_NE(liste.GetLineByKey(f.name), nullptr);
        EXPECT_EQ(CString(liste.GetLineByKey(f.name)->EintragText(1)), f.wert);
    }
    std::vector<std::string> namen;
    CResourceList liste(&sea, L"AdditionalInfoOrder");
    for (liste.GotoHead(); liste.IsValid(); liste.GotoNext())
        namen.push_back(DatenBaumUtf8(liste.GetCurrentLine()->EintragText(0)));
    // "Gamma" < "GeneralDbVersion" and '$' sorts before the letters.
    EXPECT_EQ(namen, (std::vector<std::string>{"Alpha", "Beta", "Gamma", "$Zeitpunkt", "$Dateiname", "GeneralDbVersion",
                                               "Standard-Rapport", "WaveFileName", "zeta"}));
}

// Sets the time zone of the process for as long as the object lives and then restores the former
// one. The environment belongs to the whole process, so no other thread may work with local time
// meanwhile.
class DatenBaumZeitzone {
public:
    explicit DatenBaumZeitzone(char const* zone) {
        // The old value is copied before setenv, which may invalidate the pointer returned by
        // getenv.
        if (char const* alt = std::getenv("TZ"))
            m_alt = alt;
        setenv("TZ", zone, 1);
        // The C library takes over a changed TZ reliably only after tzset.
        tzset();
    }
    ~DatenBaumZeitzone() {
        // Distinguishes a variable that was not set from an empty one; the first has to be removed
        // again, not set to an empty text.
        if (m_alt)
            setenv("TZ", m_alt->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Former value of TZ, empty if the variable did not exist.
    std::optional<std::string> m_alt;
};

TEST_F(DatenBaumTest, LocalTimeCorrection) {
    // One combination of computer zone, recorded zone and setting, with the correction expected in
    // minutes.
    struct Fall {
        char const* zone;
        wchar_t const* aufnahme;     // "{LocalTimeZone}", null: none
        wchar_t const* einstellung;  // "ZeitzonenOrtszeitKorrektur", null: none
        int korrektur;
    };
    // Offsets count minutes from local time to UTC: Berlin -60, New York 300 in standard time. The
    // result is the computer's offset minus the recorded one, so UTC gives 0 - (-60) = 60 and New
    // York 300 + 60 = 360. Without a recorded zone, "1 120" supplies it: -60 - 120 = -180. A
    // leading 0 in the setting turns the correction off, and an unreadable "abc" gives 0 instead
    // of falling back to the setting.
    Fall const faelle[] = {
        {"Europe/Berlin", L"-60", nullptr, 0},
        {"UTC", L"-60", nullptr, 60},
        {"UTC", L"-60", L"0 -1", 0},
        {"Europe/Berlin", nullptr, L"1 120", -180},
        {"Europe/Berlin", nullptr, nullptr, 0},
        {"Europe/Berlin", L"abc", L"1 120", 0},
        {"UTC", L" 330", L"1 120", -330},
        {"America/New_York", L"-60", nullptr, 360},
    };
    for (Fall const& fall : faelle) {
        // Has to exist before the measurement is read and is undone at the end of each round, so
        // the zones do not mix.
        DatenBaumZeitzone zone(fall.zone);
        // The sea is shared by all rounds, so the setting of the previous case has to go before
        // this one is prepared.
        sea.Delete(L"ZeitzonenOrtszeitKorrektur");
        if (fall.einstellung != nullptr)
            sea.SetLine(L"ZeitzonenOrtszeitKorrektur", fall.einstellung);
        DatenBaumMessung m;
        m.infos = {{L"{SoftwareVersion}", L"1"}};
        if (fall.aufnahme != nullptr)
            m.infos.push_back({L"{LocalTimeZone}", fall.aufnahme});
        CString const pfad = ordner.File("zeit.mzq");
        DatenBaumSchreiben(pfad, {m});
        CGtrArPrDatenBaum baum;
        baum.Erzeugen(&sammlung, &extraktor, &sea);
        CMessungReferenz* messung = sammlung.NeueMessung();
        ASSERT_EQ(baum.DatenInhaltEinlesen(messung, pfad, nullptr), 1);
        EXPECT_EQ(messung->ZeitzonenKorrektur(), fall.korrektur)
            << fall.zone << " " << (fall.aufnahme ? DatenBaumUtf8(fall.aufnahme) : "-");
    }
}

TEST_F(DatenBaumTest, BadInputLeavesTheTreeAlone) {
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    // A cut archive: nothing is added; with exceptions on, the reader's failure is shown once.
    auto bytes = cairnel_test::ReadBytes(platform::NativePath(neuere));
    // The same damaged files are read in both modes; the refusal must be the same, and just the
    // message may differ.
    for (bool ausnahmen : {false, true}) {
        int abgelehnt = 0;
        // Both measurements in this file are equal, so half of it less one byte still ends within
        // the first one. All three cuts therefore leave no complete measurement.
        for (size_t schnitt : {size_t(10), bytes.size() / 3, bytes.size() / 2 - 1}) {
            CString const pfad = ordner.File("kurz.mzq");
            cairnel_test::WriteBytes(platform::NativePath(pfad),
                                     std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(schnitt)));
            baum.extraktorExceptions = ausnahmen;
            // Cleared for each cut, so that the count below belongs to this reading alone.
            meldungen.clear();
            CMessungReferenz* messung = sammlung.NeueMessung();
            int const ergebnis = baum.DatenInhaltEinlesen(messung, pfad, nullptr);
            if (ergebnis == 0) {
                ++abgelehnt;
                EXPECT_FALSE(baum.wurzel.HatDaten(true)) << schnitt;
                // With exceptions on, a failure gives one message. The cut after 10 bytes is
                // refused without one, and so is every cut with exceptions off.
                EXPECT_EQ(meldungen.size(), ausnahmen && schnitt > 10 ? 1u : 0u) << schnitt;
            }
            // The reader is not left on the cut archive, and its exception mode is back.
            EXPECT_FALSE(extraktor.IstOffen()) << schnitt;
            EXPECT_FALSE(extraktor.ExceptionsWerfen(false)) << schnitt;
        }
        // Needed because the checks above run only for a refused file; a cut that was accepted by
        // mistake would otherwise pass unnoticed.
        EXPECT_EQ(abgelehnt, 3) << ausnahmen;
    }
    // The same tree reads a valid archive next, in its normal mode again.
    baum.extraktorExceptions = false;
    // Long and many information names: sorted in, no crash, in bounded time (each name once
    // through the list); a name too long for a sea line gets no line.
    DatenBaumMessung m;
    m.infos = {{L"{SoftwareVersion}", L"1"}, {CString(std::wstring(1000, L'n').c_str()), L"x"}};
    // The names are created by number but are listed as text, where "Info10" comes before "Info2".
    // Many of them therefore have to be sorted into the middle of the list and not added at its
    // end.
    for (int i = 0; i < 60000; ++i)
        m.infos.push_back({CString((L"Info" + std::to_wstring(i)).c_str()), L"v"});
    CString const pfad = ordner.File("viele.mzq");
    DatenBaumSchreiben(pfad, {m});
    CMessungReferenz* messung = sammlung.NeueMessung();
    ASSERT_EQ(baum.DatenInhaltEinlesen(messung, pfad, nullptr), 1);
    // Five fixed information boxes and one for each of the 60002 names written above, the overlong
    // one included.
    EXPECT_GE(baum.weitereInfos.unterboxen.GetCount(), 5 + 60002);
    std::string vorige;
    CResourceList liste(&sea, L"AdditionalInfoOrder");
    size_t zeilen = 0;
    for (liste.GotoHead(); liste.IsValid(); liste.GotoNext(), ++zeilen) {
        std::string const name = DatenBaumUtf8(liste.GetCurrentLine()->EintragText(0));
        // A strict comparison, so it proves the order and also that no name has two lines. The
        // empty start value is less than any name.
        EXPECT_LT(vorige, name);
        vorige = name;
    }
    EXPECT_EQ(zeilen, 60002u);
    // A second tree on the same list: every name has its line; the boxes follow the lines.
    CGtrArPrDatenBaum zweiter;
    zweiter.Erzeugen(&sammlung, &extraktor, &sea);
    // This tree has no boxes of its own yet but finds all the lines in the sea, so each box has to
    // be placed by searching for the next line that has one.
    ASSERT_EQ(zweiter.DatenInhaltEinlesen(sammlung.NeueMessung(), pfad, nullptr), 1);
    std::vector<std::string> boxNamen;
    for (POSITION p = zweiter.weitereInfos.unterboxen.GetHeadPosition(); p != nullptr;) {
        auto* box = static_cast<CDatenBox*>(zweiter.weitereInfos.unterboxen.GetNext(p));
        // Leaves out the name with 1000 characters. The 60000 numbered names and
        // "{SoftwareVersion}" remain, which makes the 60001 checked below.
        if (box->untertyp == 6 && box->name.GetLength() < 1000)
            boxNamen.push_back(DatenBaumUtf8(box->name));
    }
    ASSERT_GE(boxNamen.size(), 60001u);
    EXPECT_TRUE(std::is_sorted(boxNamen.begin(), boxNamen.end()));
    EXPECT_EQ(zweiter.DatenInhaltEinlesen(sammlung.NeueMessung(), pfad, nullptr), 1);
}

TEST_F(DatenBaumTest, DataInMode) {
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    std::vector<std::string> const modell = Modell({DatenBaumUtf8(neuere), DatenBaumUtf8(aeltere)}, false);
    Laden(baum, modell, {{neuere, L""}, {aeltere, L""}});
    // One query: measurement index, mode, category number and the expected answer.
    struct Fall {
        size_t messung;
        wchar_t const* mode;
        int kategorie;
        bool hat;
    };
    // In the newer archive "Auslauf" holds nothing but spectra, so category 2 is true for it and
    // category 0 is not. The older measurement, index 2, has no such mode. An empty mode counts as
    // present, even with category 7.
    Fall const faelle[] = {
        {0, L"", 7, true},          {0, L"Hochlauf", 0, true},  {0, L"Auslauf", 0, false},
        {0, L"Auslauf", 2, true},   {2, L"Auslauf", 2, false},  {2, L"Hochlauf", 1, true},
        {0, L"Hochlauf", 3, false}, {0, L"Hochlauf", 4, false}, {1, L"Hochlauf", 1, true},
    };
    for (Fall const& f : faelle)
        EXPECT_EQ(baum.MessungHatDatenInMode(messungen[f.messung], f.mode, f.kategorie), f.hat)
            << f.messung << DatenBaumUtf8(f.mode) << f.kategorie;
}

TEST_F(DatenBaumTest, ListingRowsAgainstTheModel) {
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    std::vector<std::string> const modell = Modell({DatenBaumUtf8(neuere), DatenBaumUtf8(aeltere)}, false);
    Laden(baum, modell, {{neuere, L""}, {aeltere, L""}});
    // The script prints the normal rows before the comparing ones, and the loop below has to run
    // in the same order, since the rows are compared as one text.
    std::string erwartet;
    for (std::string const& zeile : modell)
        if (zeile.rfind("row ", 0) == 0)
            erwartet += zeile + "\n";
    std::string ist;
    for (bool vergleich : {false, true}) {
        std::vector<CDatenBox*> liste;
        CDatenAuflistung::Sammeln(baum.eigeneBoxen, &baum.wurzel, vergleich, liste);
        for (CDatenBox* box : liste) {
            // The script gives rows for curve boxes only; the rows of information boxes are
            // checked individually further down.
            if (box->typ != CDatenBox::TypZKT)
                continue;
            SDatenAuflistungZeile z;
            // False means that the box gets no row in this mode, which in comparison mode is the
            // case for data that every measurement has.
            if (!CDatenAuflistung::ZeileBilden(box, vergleich, baum.zeitpunkt, z))
                continue;
            std::string teile;
            for (int i = 1; i <= 6; ++i)
                teile += (i > 1 ? "|" : "") + DatenBaumUtf8(z.spalten[i]);
            // Column 0 is the name, 1 to 6 are joined by bars, then come column 7 and the three
            // colour values. Column 8 is filled in for the comparison alone, so the normal rows
            // end with an empty field.
            ist += std::string("row ") + (vergleich ? "compare " : "normal ") + DatenBaumUtf8(z.spalten[0]) + " | " +
                   teile + " | " + DatenBaumUtf8(z.spalten[7]) + " | " + std::to_string(z.rot) + "," +
                   std::to_string(z.gruen) + "," + std::to_string(z.blau) + " | " +
                   (vergleich ? DatenBaumUtf8(z.spalten[8]) : "") + "\n";
        }
    }
    EXPECT_EQ(ist, erwartet);

    // Normal collection skips boxes without data of their own, limit-curve levels and reports;
    // below a box only its subtree.
    std::vector<CDatenBox*> liste;
    CDatenAuflistung::Sammeln(baum.eigeneBoxen, &baum.wurzel, true, liste);
    for (CDatenBox* box : liste) {
        EXPECT_FALSE(box->IstTyp(CDatenBox::TypZKT, 0));
        EXPECT_NE(box->typ, CDatenBox::TypBerichte);
    }
    // The vector still holds the result of the call before. The expected size of 4 therefore also
    // requires that Sammeln starts with an empty list.
    CDatenAuflistung::Sammeln(baum.eigeneBoxen, &baum.spektrogramme, false, liste);
    EXPECT_EQ(liste.size(), 4u);
    for (CDatenBox* box : liste)
        EXPECT_TRUE(box->IstTyp(CDatenBox::TypZKT, 9) && box->LiegtUnter(&baum.spektrogramme));
    EXPECT_EQ(DatenBaumUtf8(CDatenAuflistung::Zusammenfassung(liste.size())), "4 verschiedene Einträge");

    // Information rows: every measurement has the time, so comparison mode gives no row, and a
    // category box never gets one; normal rows of boxes without quinters show their key texts.
    SDatenAuflistungZeile z;
    // The third argument is the box whose references stand for all measurements. Compared with
    // itself it can show no difference.
    EXPECT_FALSE(CDatenAuflistung::ZeileBilden(baum.zeitpunkt, true, baum.zeitpunkt, z));
    EXPECT_FALSE(CDatenAuflistung::ZeileBilden(&baum.spektren, true, baum.zeitpunkt, z));
    ASSERT_TRUE(CDatenAuflistung::ZeileBilden(baum.zeitpunkt, false, baum.zeitpunkt, z));
    EXPECT_EQ(DatenBaumUtf8(z.spalten[0]), "Allgemeine Daten: Zeitpunkt");
    EXPECT_EQ(z.anzahl, 3);
    EXPECT_EQ(std::vector<int>({z.rot, z.gruen, z.blau}), std::vector<int>({200, 200, 255}));
    CDatenBox* schicht = baum.weitereInfos.BoxSuchenGenau(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          L"{SoftwareVersion}", CDatenBox::TypInfo, 6);
    ASSERT_NE(schicht, nullptr);
    // The first two measurements have this information and the older one lacks it: the count is 1
    // for the difference, and the last column reads "1, 2".
    ASSERT_TRUE(CDatenAuflistung::ZeileBilden(schicht, true, baum.zeitpunkt, z));
    EXPECT_EQ(z.anzahl, 1);
    EXPECT_EQ(DatenBaumUtf8(z.spalten[8]), "1, 2");
    // A hidden measurement does not count.
    messungen[2]->Verbergen(true);
    // With the older measurement hidden, all visible ones have the information, so there is no
    // difference left to list.
    EXPECT_FALSE(CDatenAuflistung::ZeileBilden(schicht, true, baum.zeitpunkt, z));
    // Undone at once, because the next check again expects three measurements.
    messungen[2]->Verbergen(false);
    // Without a reference box the comparison falls back to the normal row.
    ASSERT_TRUE(CDatenAuflistung::ZeileBilden(baum.zeitpunkt, true, nullptr, z));
    EXPECT_EQ(z.anzahl, 3);
    // This box is in no tree. Its label still begins with "weitere Informationen", so the prefix
    // comes from type and subtype and not from a parent box.
    CDatenBox kanalInfo;
    kanalInfo.Initialisieren(&sammlung, CDatenBox::TypInfo, 33);
    kanalInfo.name = L"Ratio";
    kanalInfo.texte.instrument = L"OrderSrc1";
    ASSERT_TRUE(CDatenAuflistung::ZeileBilden(&kanalInfo, false, nullptr, z));
    EXPECT_EQ(DatenBaumUtf8(z.spalten[0]), "weitere Informationen: Ratio");
    EXPECT_EQ(DatenBaumUtf8(z.spalten[2]), "OrderSrc1");
    EXPECT_EQ(std::vector<int>({z.rot, z.gruen, z.blau}), std::vector<int>({200, 255, 200}));
}

TEST_F(DatenBaumTest, ListingOrderByColumn) {
    // The texts are chosen so that the columns give different results: "Hoch" comes after "Aus",
    // the second texts are equal, and "Lager" differs from "lager" only in case.
    CDatenBoxZKT a, b;
    a.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
    b.Initialisieren(&sammlung, CDatenBox::TypZKT, 8);
    a.name = L"b";
    b.name = L"a";
    a.TexteSetzen(L"Hoch", L"Mik", L"K2", L"Lager", L"Max");
    b.TexteSetzen(L"Aus", L"Mik", L"K1", L"lager", L"Max");
    struct Fall {
        int spalte;
        int vorzeichen;
    };
    // Column 0 by type first: 4 against 4, then the names.
    for (Fall const f :
         {Fall{0, 1}, Fall{1, 1}, Fall{2, 0}, Fall{3, 1}, Fall{4, -1}, Fall{5, 0}, Fall{6, 0}, Fall{7, 0}}) {
        // Compares two boxes by one column, like a sort would ask. Only the sign counts, so the
        // value is reduced to -1, 0 or 1 for the check.
        int const r = CDatenAuflistung::Vergleichen(&a, &b, f.spalte);
        EXPECT_EQ((r > 0) - (r < 0), f.vorzeichen) << f.spalte;
    }
    // The second quinters decide once both have one, even against the key texts.
    a.datenQuinter = CQuinterMFC(L"Z", L"K1", L"A", L"I", L"P", L"");
    // By the key texts a comes after b, K2 against K1. The quinters say the opposite, K1 against
    // K9, and they win as long as both boxes have one.
    b.datenQuinter = CQuinterMFC(L"Z", L"K9", L"A", L"I", L"P", L"");
    EXPECT_LT(CDatenAuflistung::Vergleichen(&a, &b, 3), 0);
    // With one quinter empty, the comparison goes back to the key texts, and a is behind b again.
    b.datenQuinter = CQuinterMFC();
    EXPECT_GT(CDatenAuflistung::Vergleichen(&a, &b, 3), 0);
    CDatenBox info;
    // The name "z" would sort last, but column 0 looks at the type first, and an information box
    // has type 3 against 4.
    info.Initialisieren(&sammlung, CDatenBox::TypInfo, 6);
    info.name = L"z";
    EXPECT_LT(CDatenAuflistung::Vergleichen(&info, &a, 0), 0);
    CMessungReferenz* m = sammlung.NeueMessung();
    // One reference against none: column 7 orders by the number of references, which was equal at
    // 0 before.
    a.NeueReferenz(m, 0);
    EXPECT_GT(CDatenAuflistung::Vergleichen(&a, &b, 7), 0);
}

TEST_F(DatenBaumTest, TreeViewItems) {
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    std::vector<std::string> const modell = Modell({DatenBaumUtf8(neuere), DatenBaumUtf8(aeltere)}, false);
    Laden(baum, modell, {{neuere, L""}, {aeltere, L""}});
    // Writes one line per item: as many blanks as its depth, the text, and the picture numbers for
    // the normal and the selected state.
    auto zeilen = [&](bool alleInfos) {
        std::vector<std::string> text;
        for (SDatenBaumEintrag const& e : CDatenBaumAnsicht::Eintraege(baum, alleInfos))
            text.push_back(std::string(size_t(e.tiefe), ' ') + DatenBaumUtf8(e.text) + " " + std::to_string(e.bild) +
                           "/" + std::to_string(e.bildSelektiert));
        return text;
    };
    std::vector<std::string> const ohne = zeilen(false);
    // The general data in the page's order; the categories: single values, curves, spectra,
    // spectrograms, test result before test bench; technical
    // information only with "ZeigeAlleInfosImBaum".
    std::vector<std::string> const kopf(ohne.begin(), ohne.begin() + 15);
    // Info boxes show their common value after the name; "***" where the two measurements differ
    // (the time and the serial number hide it).
    EXPECT_EQ(kopf, (std::vector<std::string>{
                        "Inhalt 0/0", " Allgemeine Daten 1/1", "  Zeitpunkt 12/16", "  Seriennummer 12/16",
                        "  Typ:  (not set) 12/16", "  Bewertung:  n.eval. 12/16", "  Prüfstand:  (not set) 12/16",
                        "  weitere Informationen 2/2", "   Basistyp:  (not set) 18/16", "   Projekt:  (not set) 18/16",
                        "   Dateiname:  *** 18/16",
                        "   " + DatenBaumUtf8(CGtrChunkInfo::MessArtName(-1)) + ":  (not set) 18/16",
                        "   Test Property Flags:  *** 18/16", "   Schicht:  *** 19/16", " Messkurven 1/1"}));
    // Besides the two extra lines nothing may change. They come right behind "Schicht", which is
    // entry 13, so they are found at 14 and 15.
    std::vector<std::string> const mit = zeilen(true);
    EXPECT_EQ(mit.size(), ohne.size() + 2);
    // New information names keep the list flag new boxes start with.
    EXPECT_EQ(mit[14], "   {LocalTimeZone}:  -60 19/16");
    // The older measurement has no such information, yet the text is shown and not "***": the
    // measurements that have it agree.
    EXPECT_EQ(mit[15], "   {SoftwareVersion}:  Sonvara 1.0 19/16");
    // Key levels by their first text: mode 10/15, channel 3/21, instrument or parameter 9/24, a
    // location holding curves 18/23; categories without data stay out.
    auto hat = [&](std::string const& zeile) { return std::find(ohne.begin(), ohne.end(), zeile) != ohne.end(); };
    for (char const* zeile :
         {"  Hochlauf 10/15", "   Lager (K1) 3/21", "    Track 9/24", "     Ord2 9/24", "   K1 3/21", "    Lager 18/23",
          " Spektren 1/1", "    Spec 6/22", "     Lager 9/24", " Spektrogramme 1/1"})
        EXPECT_TRUE(hat(zeile)) << zeile;
    for (char const* zeile : {" Berichtstexte 1/1", " Einzahlkennwerte 1/1", " Schaltkräfte 1/1", " Extraktionen 1/1"})
        EXPECT_FALSE(hat(zeile)) << zeile;
    // Every box with data of its own has an item.
    size_t mitDaten = 0;
    // Counted over all items and, independently, over the boxes of the whole tree. With all
    // information shown the two numbers must match, so no box with data is left without an item.
    for (SDatenBaumEintrag const& e : CDatenBaumAnsicht::Eintraege(baum, true))
        mitDaten += e.box->HatDaten(false) ? 1 : 0;
    size_t erwartet = 0;
    std::function<void(CDatenBox*)> zaehlen = [&](CDatenBox* box) {
        erwartet += box->HatDaten(false) ? 1 : 0;
        for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr;)
            zaehlen(static_cast<CDatenBox*>(box->unterboxen.GetNext(p)));
    };
    zaehlen(&baum.wurzel);
    EXPECT_EQ(mitDaten, erwartet);
}

TEST_F(DatenBaumTest, InformationQueries) {
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    std::vector<std::string> const modell = Modell({DatenBaumUtf8(neuere), DatenBaumUtf8(aeltere)}, false);
    Laden(baum, modell, {{neuere, L""}, {aeltere, L""}});
    struct Fall {
        size_t messung;
        wchar_t const* name;
        wchar_t const* wert;
        bool hat;
    };
    // An empty name is always fulfilled. Missing information does not equal an empty text, as the
    // query for "{SoftwareVersion}" shows, and values are compared without trimming, so "Frueh "
    // with a blank does not match.
    for (Fall const f :
         {Fall{0, L"", L"x", true}, Fall{0, L"Schicht", L"Frueh", true}, Fall{2, L"Schicht", L"Frueh", false},
          Fall{2, L"Schicht", L"Spaet", true}, Fall{2, L"{SoftwareVersion}", L"", false}, Fall{0, L"Fehlt", L"", false},
          Fall{0, L"Schicht", L"Frueh ", false}})
        EXPECT_EQ(baum.MessungHatEigenschaft(messungen[f.messung], f.name, f.wert), f.hat)
            << f.messung << DatenBaumUtf8(f.name) << DatenBaumUtf8(f.wert);
    EXPECT_EQ(baum.ZusatzInfoText(messungen[1], L"Schicht"), L"Frueh");
    // The name is known but this measurement has no value for it, so the answer is an empty text
    // and no message appears. A name unknown to the whole tree also gives an empty text but raises
    // the message checked below.
    EXPECT_EQ(baum.ZusatzInfoText(messungen[2], L"{SoftwareVersion}"), L"");
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(baum.ZusatzInfoText(messungen[0], L"Fehlt"), L"");
    EXPECT_EQ(meldungen, std::vector<std::string>{"Zusatzinformation 'Fehlt' nicht vorhanden."});
    // Extra labels of a list column.
    EXPECT_TRUE(baum.ZusatzInfosSetzen(L"Schicht", 1));
    EXPECT_EQ(messungen[0]->ExtraLabel(1), L"Frueh");
    EXPECT_EQ(messungen[2]->ExtraLabel(1), L"Spaet");
    EXPECT_FALSE(baum.ZusatzInfosSetzen(L"Fehlt", 1));
    // The failed call for an unknown name clears the column instead of leaving the old labels in
    // it.
    EXPECT_EQ(messungen[0]->ExtraLabel(1), L"");
    // The name exists, so it is the column number 3 that is refused here.
    EXPECT_FALSE(baum.ZusatzInfosSetzen(L"Schicht", 3));
    // No channel or track information in these archives.
    EXPECT_FALSE(baum.HatKanalInfo(&baum.spektren, messungen[0]));
    EXPECT_FALSE(baum.HatSpurInfo(&baum.messKurven, messungen[0]));
    // Builds two nested information boxes by hand below the curves, since neither archive has
    // track information.
    auto* spur = new CDatenBox;
    baum.eigeneBoxen.AddTail(spur);
    spur->Initialisieren(&sammlung, CDatenBox::TypInfo, 35);
    spur->name = L"Ordnungsgeber";
    auto* basis = new CDatenBox;
    baum.eigeneBoxen.AddTail(basis);
    basis->Initialisieren(&sammlung, CDatenBox::TypInfo, 36);
    baum.messKurven.UnterboxEinfuegen(spur, nullptr);
    spur->UnterboxEinfuegen(basis, nullptr);
    // Only the inner box gets a reference. A positive answer for measurement 1 thus shows that the
    // search goes below the first level, and the negative one for measurement 0 that it looks at
    // the measurement.
    basis->NeueReferenz(messungen[1], 0);
    EXPECT_TRUE(baum.HatSpurInfo(&baum.messKurven, messungen[1]));
    EXPECT_FALSE(baum.HatSpurInfo(&baum.messKurven, messungen[0]));
}

TEST_F(DatenBaumTest, InformationValuesOfDatabaseRows) {
    CGtrArPrDatenBaum baum;
    // Entered before the tree is created, so that "Linie" has a line with flag 0 but no box yet.
    sea.AddListLine(L"AdditionalInfoOrder", L"Linie 0");
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    std::vector<std::string> const modell = Modell({DatenBaumUtf8(neuere), DatenBaumUtf8(aeltere)}, false);
    Laden(baum, modell, {{neuere, L""}, {aeltere, L""}});
    int const vorher = baum.weitereInfos.unterboxen.GetCount();
    // Values that do not come from an archive: each call names the measurement, the information,
    // its text and the subtype for a new box. "Linie" is given twice and has to end up in one box
    // with two references.
    baum.ZusatzInfoEintragen(messungen[0], L"Linie", L"L7", 6);
    baum.ZusatzInfoEintragen(messungen[1], L"Linie", L"L8", 6);
    // This measurement already has "Spaet" from its archive; the new value has to replace it and
    // must not create a second box.
    baum.ZusatzInfoEintragen(messungen[2], L"Schicht", L"Nacht", 6);
    baum.ZusatzInfoEintragen(messungen[2], L"Werk", L"Nord", 45);
    // An empty name and a missing measurement are both ignored without creating a box.
    baum.ZusatzInfoEintragen(messungen[2], L"", L"leer", 6);
    baum.ZusatzInfoEintragen(nullptr, L"Leer", L"x", 6);
    EXPECT_EQ(baum.weitereInfos.unterboxen.GetCount(), vorher + 2) << "Linie and Werk are new";
    CDatenBox* linie = nullptr;
    CDatenBox* werk = nullptr;
    for (POSITION p = baum.weitereInfos.unterboxen.GetHeadPosition(); p != nullptr;) {
        auto* box = static_cast<CDatenBox*>(baum.weitereInfos.unterboxen.GetNext(p));
        if (box->name == L"Linie")
            linie = box;
        if (box->name == L"Werk")
            werk = box;
    }
    // Fatal, as all the following lines dereference these two boxes.
    ASSERT_NE(linie, nullptr);
    ASSERT_NE(werk, nullptr);
    EXPECT_TRUE(linie->IstTyp(CDatenBox::TypInfo, 6));
    EXPECT_TRUE(werk->IstTyp(CDatenBox::TypInfo, 45));
    EXPECT_FALSE(baum.ListenFlag(linie)) << "from its line";
    // "Werk" had no line before, so its box keeps the flag a new box starts with, in contrast to
    // "Linie".
    EXPECT_TRUE(baum.ListenFlag(werk));
    ASSERT_EQ(linie->datenReferenzBox->Anzahl(), 2u);
    // There is no place in an archive behind such a value, so its file position is 0 and the text
    // has to travel with the reference.
    EXPECT_EQ((*linie->datenReferenzBox)[0]->StartImFile(), 0u);
    EXPECT_EQ(baum.ZusatzInfoText(messungen[0], L"Linie"), L"L7");
    EXPECT_EQ(baum.ZusatzInfoText(messungen[1], L"Linie"), L"L8");
    EXPECT_TRUE(baum.MessungHatEigenschaft(messungen[2], L"Werk", L"Nord"));
    EXPECT_EQ(baum.ZusatzInfoText(messungen[2], L"Schicht"), L"Nacht");
}

}  // namespace
