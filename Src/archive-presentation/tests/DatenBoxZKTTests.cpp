/*
 * Exercises one kind of data box from its key texts up to its finished curves, point lists and
 * spectrogram arrays, against archives that Python scripts write into a temporary folder during
 * the run. A reference ties a measurement to the offset of a chunk; DatenBeschaffen fetches what
 * stands there through an extractor, and Extrahieren does so for the box's references and fills
 * lists, arrays and states. The fixtures build on each other: DatenBeschaffenTest writes the
 * archives, ExtraktionTest adds options, states and references, and two more switch the chunk
 * type; DatenBoxZKTFixture instead compares with a catalogue of the written values. The set-ups
 * share an order: files first, then box and root, then the texts, then the copy of quinter into
 * datenQuinter, and only then references and fetches.
 */
#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/PellionStrings.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MainChunkStore.h"
#include "archive/MessungReferenz.h"
#include "archive/StoreModule.h"
#include "archive/ValMonStore.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "result-views/Progress.h"
#include "result-views/ProgressTree.h"

#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using pelliontest::TestPraesentation;

namespace {

// The key is type, dash, subtype, then an underscore before each of mode, channel and location, so
// four null texts still give 4-0 with three underscores. The parameter brings its own underscore
// only when it isn't empty. The instrument is passed in for every case and shows up in none of the
// keys.
TEST(DatenBoxZKT, KeyTextsAndDescription) {
    struct Fall {
        wchar_t const* mode;
        wchar_t const* channel;
        wchar_t const* location;
        wchar_t const* parameter;
        int untertyp;
        std::wstring schluessel;
    };
    // Of the appended part 199 characters survive: the 9 of _Auslauf_ and 190 of these 300 x. The
    // location and the parameter behind them are therefore cut off entirely, while the type part
    // of three characters in front isn't counted.
    std::wstring const lang(300, L'x');
    Fall const faelle[] = {
        {L"Hochlauf", L"K1", L"Lager", L"Pegel", 7, L"4-7_Hochlauf_K1_Lager_Pegel"},
        // An empty parameter: three texts and no fourth underscore.
        {L"Hochlauf", L"K1", L"Lager", L"", 8, L"4-8_Hochlauf_K1_Lager"},
        {L"Hochlauf", L"K1", L"Lager", nullptr, 9, L"4-9_Hochlauf_K1_Lager"},
        // Blanks inside every text come out as underscores; the type part stays.
        {L"Hoch lauf", L"K 1", L" Lager ", L"Max Pegel", 7, L"4-7_Hoch_lauf_K_1__Lager__Max_Pegel"},
        {nullptr, nullptr, nullptr, nullptr, 0, L"4-0___"},
        // Too long for the buffer of the appended part: cut to 199 characters.
        {L"Auslauf", lang.c_str(), L"Lager", L"P", 7, (L"4-7_Auslauf_" + lang).substr(0, 3 + 199)},
    };
    for (Fall const& fall : faelle) {
        CDatenBoxZKT box;
        box.UntertypSetzen(fall.untertyp);
        box.TexteSetzen(fall.mode, L"Mikrofon", fall.channel, fall.location, fall.parameter);
        wchar_t puffer[CDatenBox::SchluesselLaenge];
        // Filling the buffer first makes the terminator part of the check: a key written without
        // its closing zero would run on into the # characters and compare unequal.
        std::fill(std::begin(puffer), std::end(puffer), L'#');
        box.SchluesselText(puffer);
        EXPECT_EQ(std::wstring(puffer), fall.schluessel) << fall.untertyp;
    }

    // A fresh box, to see what TexteSetzen changes besides the texts: it drops the evaluated flag,
    // since an evaluation belongs to the old key. The description puts the location before the
    // channel, the reverse of the key text, and CQuinterMFC takes channel, location and then
    // instrument, while TexteSetzen takes the instrument second.
    CDatenBoxZKT box;
    EXPECT_EQ(box.typ, 4);
    EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CDatenBox)));
    EXPECT_STREQ(box.GetRuntimeClass()->m_lpszClassName, "CDatenBoxZKT");
    EXPECT_FLOAT_EQ(box.xSkalierung, 1.0f);
    box.name = L"Pegel";
    box.ausgewertet = true;
    box.TexteSetzen(L"Hochlauf", L"Mikrofon", L"K1", L"Lager", L"RMS");
    EXPECT_FALSE(box.ausgewertet);
    EXPECT_EQ(box.BeschreibungText(), L"Pegel Hochlauf Lager K1");
    EXPECT_EQ(box.quinter, CQuinterMFC(L"Hochlauf", L"K1", L"Lager", L"Mikrofon", L"RMS", L""));
    // A null text empties its key text.
    box.TexteSetzen(L"Hochlauf", nullptr, L"K1", L"Lager", nullptr);
    EXPECT_EQ(box.QuinterTexte().instrument, L"");
    EXPECT_EQ(box.QuinterTexte().parameter, L"");
    EXPECT_EQ(box.quinter, CQuinterMFC(L"Hochlauf", L"K1", L"Lager", L"", L"", L""));
}

// A null criterion matches whatever the box holds, whereas an empty one matches only an empty
// text: asking for the instrument with an empty string fails against Mikrofon, and asking for an
// empty parameter succeeds. The comparison is exact, so a small first letter or a trailing blank
// is enough for a mismatch.
TEST(DatenBoxZKT, MatchingTexts) {
    CDatenBoxZKT box;
    box.TexteSetzen(L"Hochlauf", L"Mikrofon", L"K1", L"Lager", L"");
    struct Fall {
        wchar_t const* mode;
        wchar_t const* instrument;
        wchar_t const* channel;
        wchar_t const* location;
        wchar_t const* parameter;
        bool passt;
    };
    Fall const faelle[] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr, true},   {L"Hochlauf", L"Mikrofon", L"K1", L"Lager", L"", true},
        {L"Hochlauf", nullptr, L"K1", nullptr, nullptr, true}, {L"hochlauf", nullptr, nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, L"K2", nullptr, nullptr, false},    {nullptr, nullptr, nullptr, L"Lager ", nullptr, false},
        {nullptr, L"", nullptr, nullptr, nullptr, false},      {nullptr, nullptr, nullptr, nullptr, L"RMS", false},
    };
    for (Fall const& fall : faelle)
        EXPECT_EQ(box.PasstZuTexten(fall.mode, fall.instrument, fall.channel, fall.location, fall.parameter),
                  fall.passt)
            << (fall.mode ? platform::ToUtf8(fall.mode) : "-");
}

// One archived test per entry (scale, with a limit, spectrogram rows), written by
// testdata/make_archives.py --fetch: spectra K1 (scale `skala` over x 0..50 skala, named
// "Spektrum", with a limit of twice it when `grenze`) and K2, and a value-monitor track of point
// lists on K1 (a limit polygon with `grenze`); with `zeilen`, a spectrogram on K1 of that many
// rows of 32 lines, row r all 10 skala + r, dated r, with a limit array of 100 skala.
struct Testmessung {
    float skala;
    bool grenze;
    // With zero rows no spectrogram is written, and the test then has just two chunks on K1, which
    // is what the counts in SetUp build on.
    unsigned zeilen = 0;
};

void ArchivSchreiben(CString const& pfad, std::vector<Testmessung> const& messungen) {
    // Each measurement becomes one argument of the script: scale 1, with a limit and 4 rows, gives
    // 1,1,4. The paths go through ShellQuoted because the command passes through a shell. A
    // failing script is reported with its output but doesn't end the test here, since EXPECT is
    // not fatal; the fatal counts follow in SetUp.
    std::string befehl = "/usr/bin/python3 " +
                         platform::testing::ShellQuoted(pelliontest::TestDaten("make_archives.py")) + " --fetch " +
                         platform::testing::ShellQuoted(platform::ToUtf8(pfad));
    for (Testmessung const& m : messungen) {
        std::ostringstream teil;
        teil << " " << m.skala << "," << (m.grenze ? 1 : 0) << "," << m.zeilen;
        befehl += teil.str();
    }
    std::string ausgabe;
    EXPECT_EQ(platform::testing::RunCommand(befehl, ausgabe), 0) << ausgabe;
}

// "<test>|<chunk type>" to the chunk's offset, as testdata/store_positions.py sees the file; only
// the stores of K1.
std::map<std::string, uint64_t> Positionen(CString const& pfad) {
    std::string ausgabe;
    int const status = platform::testing::RunCommand(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("store_positions.py")) + " " +
            platform::testing::ShellQuoted(platform::ToUtf8(pfad)),
        ausgabe);
    EXPECT_EQ(status, 0) << ausgabe;
    std::map<std::string, uint64_t> positionen;
    std::istringstream zeilen(ausgabe);
    // A line splits at the bars into at least four fields, of which the first is the test, the
    // second the chunk type and offset joined by an at sign, and the fourth the channel. From test
    // 0 and GtMC@1234 comes the entry 0|GtMC with the value 1234.
    for (std::string zeile; std::getline(zeilen, zeile);) {
        std::vector<std::string> teile;
        std::istringstream felder(zeile);
        for (std::string feld; std::getline(felder, feld, '|');)
            teile.push_back(feld);
        // The map key leaves the channel out, so a chunk of K2 with the same test and type would
        // overwrite the offset of K1 if it got past this check.
        if (teile.size() < 4 || teile[3] != "K1")
            continue;
        auto const at = teile[1].find('@');
        positionen[teile[0] + "|" + teile[1].substr(0, at)] = std::stoull(teile[1].substr(at + 1));
    }
    return positionen;
}

// Three measurements over two files: 0 and 1 are tests 0 and 1 of file A, with scales 1 and 2, and
// 2 is test 0 of file B, with scale 3. Measurements 0 and 2 have limits, 1 has none. That gives
// the tests a change of test within a file, a change of file, and a case without a limit.
class DatenBeschaffenTest : public ::testing::Test {
protected:
    // The row counts in zeilen are read while the archives are written, so a derived fixture has
    // to set them before it calls this method. The offsets can be read only once the files exist,
    // and references in turn need the offsets.
    void SetUp() override {
        ASSERT_TRUE(extraktor.Initialisieren(true));
        dateiA = ordner.File("A.mzq");
        dateiB = ordner.File("B.mzq");
        ArchivSchreiben(dateiA, {{1.0f, true, zeilen[0]}, {2.0f, false, zeilen[1]}});
        ArchivSchreiben(dateiB, {{3.0f, true, zeilen[2]}});
        positionenA = Positionen(dateiA);
        positionenB = Positionen(dateiB);
        // Each test contributes a spectrum chunk and a track chunk on K1, and a spectrogram chunk
        // if it has rows, the comparison counting as 0 or 1. With 4, 5 and 6 rows that makes 4 + 1
        // + 1 = 6 for file A and 2 + 1 = 3 for file B.
        ASSERT_EQ(positionenA.size(), 4u + (zeilen[0] > 0) + (zeilen[1] > 0));
        ASSERT_EQ(positionenB.size(), 2u + (zeilen[2] > 0));
        praesentation.extraktor = &extraktor;
        wurzel.umgebung = &praesentation;
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
        box.wurzel = &wurzel;
        box.TexteSetzen(L"Hochlauf", L"Spec", L"K1", L"Lager", L"Max");
        // The copy has to come after TexteSetzen, which is what sets quinter; taken earlier it
        // would hold the key from before the texts.
        box.datenQuinter = box.quinter;
        for (int i = 0; i < 3; ++i)
            messungen[i] = sammlung.NeueMessung();
        praesentation.archive[messungen[0]] = dateiA;
        praesentation.archive[messungen[1]] = dateiA;
        praesentation.archive[messungen[2]] = dateiB;
        // The hook records the message texts and answers OK, so that no dialog waits for a click
        // during the run. It captures this fixture, which ends with the test, and for that reason
        // the earlier hook is kept and put back in TearDown.
        alterHaken = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            meldungen.push_back(platform::ToUtf8(text));
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(alterHaken);
        // A call with nothing but null pointers makes the fetch forget the archive it has open, as
        // OneOpenPerFileUntilForgotten shows. Done here, it keeps a later test from going on with
        // an archive of this one.
        box.DatenBeschaffen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // The archive of testdata/fetch-throws.bin (a track whose information chunk the reader refuses
    // at 459), past the fuzz target's first five bytes; empty when it cannot be had.
    CString KaputtesArchiv() {
        std::ifstream ein(pelliontest::TestDaten("fetch-throws.bin"), std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration. A file that can't be opened gives an empty vector, and the length
        // check below turns that into an empty path, which the callers assert against before they
        // use it.
        std::vector<char> const bytes((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
        if (bytes.size() <= 5)
            return CString();
        CString const kaputt = ordner.File("kaputt.mzq");
        std::ofstream aus(platform::ToUtf8(kaputt), std::ios::binary);
        aus.write(bytes.data() + 5, std::streamsize(bytes.size() - 5));
        return kaputt;
    }

    // A reference of measurement i standing at the chunk of `typ` of test `test` in its file.
    CDatenReferenz* Referenz(int i, int test, char const* typ) {
        // Measurements 0 and 1 look in file A, 2 in file B; Referenz(1, 1, "GtVC") finds 1|GtVC
        // among the offsets of A. A key that isn't there makes at() throw and the test fail,
        // instead of giving a reference at offset 0. The new reference is entered in the box at
        // the same time, so a call can matter even when its result is dropped.
        auto& positionen = i < 2 ? positionenA : positionenB;
        CDatenReferenz* referenz = box.NeueReferenz(messungen[i], positionen.at(std::to_string(test) + "|" + typ));
        return referenz;
    }

    // Spectrogram rows per measurement; none by default.
    unsigned zeilen[3] = {0, 0, 0};
    seatest::TempFolder ordner;
    CString dateiA, dateiB;
    std::map<std::string, uint64_t> positionenA, positionenB;
    CGtrExtraktor extraktor;
    TestPraesentation praesentation;
    CDatenBoxWurzel wurzel;
    CMessungReferenzSammlung sammlung;
    CMessungReferenz* messungen[3] = {};
    // Members are destroyed in reverse order of declaration, so the box goes before the
    // collection, the root, the presentation and the extractor that it was given pointers to. Keep
    // it below them.
    CDatenBoxZKT box;
    std::vector<std::string> meldungen;
    platform::MessageBoxHook alterHaken;
};

// The cases go from file A to another test of A and on to file B, so the box has to follow both a
// change of position and a change of archive. The extractor is still open on the right file after
// each fetch, as the path check at the end of the loop shows.
TEST_F(DatenBeschaffenTest, SpectraWithAndWithoutLimitsFromTwoFiles) {
    struct Fall {
        int messung, test;
        float skala;
        bool grenze;
    };
    Fall const faelle[] = {{0, 0, 1.0f, true}, {1, 1, 2.0f, false}, {2, 0, 3.0f, true}};
    for (Fall const& fall : faelle) {
        CDatenReferenz* referenz = Referenz(fall.messung, fall.test, "GtMC");
        CSigCurveExt* kurve = nullptr;
        CSigCurveExt* grenze = nullptr;
        CSigPairs* paare = nullptr;
        CSigPairs* grenzPaare = nullptr;
        // Cleared per case, because the second case has no limit and follows one that has; a flag
        // left standing would spoil its check.
        box.zusatzMerker = false;
        ASSERT_TRUE(box.DatenBeschaffen(&extraktor, referenz, &kurve, &grenze, &paare, &grenzPaare)) << fall.messung;
        ASSERT_NE(kurve, nullptr);
        ASSERT_EQ(kurve->DLen(), 64u);
        for (unsigned i : {0u, 5u, 12u, 13u, 63u})
            EXPECT_NEAR(kurve->FData()[i], fall.skala * float(i % 13), 0.05f * fall.skala) << fall.messung << " " << i;
        EXPECT_EQ(paare, nullptr);
        EXPECT_EQ(grenzPaare, nullptr);
        EXPECT_EQ(box.zusatzMerker, fall.grenze);
        if (fall.grenze) {
            ASSERT_NE(grenze, nullptr);
            EXPECT_NEAR(grenze->FData()[12], 2 * fall.skala * 12.0f, 0.1f * fall.skala);
        } else {
            EXPECT_EQ(grenze, nullptr);
        }
        EXPECT_EQ(extraktor.Pfad(), praesentation.archive[messungen[fall.messung]]);
    }
    EXPECT_TRUE(meldungen.empty());
}

// Subtype 8 reads the track instead of the spectra and hands out pairs. Its five points lie at 0
// to 400 with values of 0 to 4 times the scale, so the last is 4 for measurement 0 and 12 for
// measurement 2; the third corner of the limit polygon is at 20 and 60.
TEST_F(DatenBeschaffenTest, PointListsAndLimitPolygons) {
    box.UntertypSetzen(8);
    box.TexteSetzen(L"Hochlauf", L"", L"K1", L"Lager", L"");
    box.datenQuinter = box.quinter;
    for (int messung : {0, 2}) {
        CSigCurveExt* kurve = nullptr;
        CSigCurveExt* grenze = nullptr;
        CSigPairs* paare = nullptr;
        CSigPairs* grenzPaare = nullptr;
        ASSERT_TRUE(
            box.DatenBeschaffen(&extraktor, Referenz(messung, 0, "GtVC"), &kurve, &grenze, &paare, &grenzPaare));
        float const skala = messung == 0 ? 1.0f : 3.0f;
        ASSERT_NE(paare, nullptr);
        ASSERT_EQ(paare->NPaare(), 5u);
        EXPECT_FLOAT_EQ(paare->Punkt(4), 400.0f);
        EXPECT_FLOAT_EQ(paare->Wert(4), 4 * skala);
        ASSERT_NE(grenzPaare, nullptr);
        ASSERT_EQ(grenzPaare->NPaare(), 3u);
        EXPECT_FLOAT_EQ(grenzPaare->Wert(2), 20 * skala);
        // The polygon is the limit: no limit curve is handed out beside it.
        EXPECT_EQ(grenze, nullptr);
        EXPECT_TRUE(box.zusatzMerker);
    }
    // Without a polygon the flag stays clear.
    box.zusatzMerker = false;
    CSigPairs* paare = nullptr;
    CSigPairs* grenzPaare = nullptr;
    // The curve outputs may be null when the caller doesn't want them; only the pair outputs are
    // given here.
    ASSERT_TRUE(box.DatenBeschaffen(&extraktor, Referenz(1, 1, "GtVC"), nullptr, nullptr, &paare, &grenzPaare));
    ASSERT_NE(paare, nullptr);
    EXPECT_FLOAT_EQ(paare->Wert(1), 2.0f);
    EXPECT_EQ(grenzPaare, nullptr);
    EXPECT_FALSE(box.zusatzMerker);
}

// A file replaced under its name after it was opened: a fetch that reuses the open archive still
// reads the old file, one that opens it anew the new one.
TEST_F(DatenBeschaffenTest, OneOpenPerFileUntilForgotten) {
    CDatenReferenz* erste = Referenz(0, 0, "GtMC");
    CDatenReferenz* zweite = Referenz(1, 1, "GtMC");
    CSigCurveExt* kurve = nullptr;
    auto holen = [&](CDatenReferenz* referenz) {
        kurve = nullptr;
        EXPECT_TRUE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
        // Whole values tell the files apart.
        return kurve != nullptr ? std::round(kurve->FData()[1]) : -1.0f;
    };
    // The new archive is written under another name and renamed over A. An open handle then goes
    // on reading the old file, which writing in place would have changed. The two entries have the
    // limits of the first archive, with and without, so that the references can keep their
    // offsets.
    auto ersetzen = [&](float skala) {
        CString const neu = ordner.File("neu.mzq");
        ArchivSchreiben(neu, {{skala, true}, {skala, false}});
        std::filesystem::rename(platform::ToUtf8(neu), platform::ToUtf8(dateiA));
    };
    EXPECT_FLOAT_EQ(holen(erste), 1.0f);
    ersetzen(7.0f);
    // Same file: the open archive is reused and reads the replaced file's bytes.
    EXPECT_FLOAT_EQ(holen(zweite), 2.0f);
    // Another file, then back: opened again.
    Referenz(2, 0, "GtMC");
    EXPECT_FLOAT_EQ(holen(box.DRefZurMessung(messungen[2])), 3.0f);
    EXPECT_FLOAT_EQ(holen(erste), 7.0f);
    ersetzen(9.0f);
    // Forgotten: the next fetch opens again, also for the same file.
    EXPECT_TRUE(box.DatenBeschaffen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FLOAT_EQ(holen(zweite), 9.0f);
    // A second extractor's archive does not count as this one's.
    CGtrExtraktor anderer;
    // At this point extraktor still has the file of scale 9 open, and the name is about to be
    // given to a file of scale 11. The second extractor has nothing open, so it opens the name and
    // reads 11, while the first one goes on with its own open file and still reads 9.
    ASSERT_TRUE(anderer.Initialisieren(true));
    ersetzen(11.0f);
    kurve = nullptr;
    ASSERT_TRUE(box.DatenBeschaffen(&anderer, erste, &kurve, nullptr, nullptr, nullptr));
    EXPECT_FLOAT_EQ(std::round(kurve->FData()[1]), 11.0f);
    EXPECT_FLOAT_EQ(holen(zweite), 9.0f);
    // Closed behind the box's back: opened again.
    extraktor.ArchivSchliessen();
    EXPECT_FLOAT_EQ(holen(zweite), 11.0f);
}

// The failures are tried one at a time, and what was changed is put back before the next, so each
// false has a single cause. The curve pointer has to stay null through all of them, and until the
// subtypes are tried no message appears: failures of file or position are silent.
TEST_F(DatenBeschaffenTest, FailuresFetchNothing) {
    CDatenReferenz* referenz = Referenz(0, 0, "GtMC");
    CSigCurveExt* kurve = nullptr;
    // No archive for the measurement.
    praesentation.archive.erase(messungen[0]);
    EXPECT_FALSE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    // A missing file.
    praesentation.archive[messungen[0]] = ordner.File("fehlt.mzq");
    EXPECT_FALSE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    EXPECT_FALSE(extraktor.IstOffen());
    // A position where no such chunk stands: the archive is closed.
    praesentation.archive[messungen[0]] = dateiA;
    // Four bytes past the start of the spectrum chunk lies its inside, where no chunk header
    // begins. The offset of the track chunk further down is a real chunk, but of the wrong type
    // for subtype 7.
    referenz->StartImFile(positionenA.at("0|GtMC") + 4);
    EXPECT_FALSE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    EXPECT_FALSE(extraktor.IstOffen());
    // The value-monitor chunk read as spectra.
    referenz->StartImFile(positionenA.at("0|GtVC"));
    EXPECT_FALSE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    EXPECT_EQ(kurve, nullptr);
    // Back at the right position, so that the failures that follow can come only from the subtype.
    referenz->StartImFile(positionenA.at("0|GtMC"));
    EXPECT_TRUE(meldungen.empty());
    // Subtypes without a store: reported per measurement.
    for (int untertyp : {10, 9, 0}) {
        box.untertyp = untertyp;
        meldungen.clear();
        EXPECT_FALSE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
        ASSERT_EQ(meldungen.size(), 1u) << untertyp;
        EXPECT_EQ(meldungen[0], "Unbekannter Subtyp in CDatenBoxZKT::DatenBeschaffen()!");
    }
    EXPECT_EQ(kurve, nullptr);
    // Back to spectra: found again.
    box.untertyp = 7;
    EXPECT_TRUE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    EXPECT_NE(kurve, nullptr);
}

// A track whose information chunk the reader refuses with an exception (found by the fuzz
// target): first byte and position as the fuzz target takes them, then the archive.
TEST_F(DatenBeschaffenTest, ReaderExceptionClosesTheArchive) {
    CString const kaputt = KaputtesArchiv();
    ASSERT_FALSE(kaputt.IsEmpty());
    box.UntertypSetzen(8);
    CDatenReferenz* referenz = Referenz(0, 0, "GtVC");
    // The reference is first made at a valid offset, because Referenz looks it up in the map, and
    // is then moved to the place in the damaged archive where the reader throws.
    referenz->StartImFile(459);
    praesentation.archive[messungen[0]] = kaputt;
    CSigCurveExt* kurve = nullptr;
    CSigPairs* paare = nullptr;
    // The exception reaches the caller instead of becoming a false, yet the extractor must not be
    // left open on the damaged file. Otherwise the next fetch could take it for an archive that is
    // still in use.
    EXPECT_THROW(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, &paare, nullptr), CStorageException);
    EXPECT_FALSE(extraktor.IstOffen());
    // The next fetch opens its archive afresh.
    box.TexteSetzen(L"Hochlauf", L"", L"K1", L"Lager", L"");
    box.datenQuinter = box.quinter;
    EXPECT_TRUE(box.DatenBeschaffen(&extraktor, Referenz(2, 0, "GtVC"), &kurve, nullptr, &paare, nullptr));
    EXPECT_EQ(extraktor.Pfad(), dateiB);
}

// Three measurements in two files: 0 marked (SN-0), 1 with the focus (SN-1, no limit), 2 in
// group 3 (SN-2); legends by serial number; the presentation's colours of TestPraesentation.
class ExtraktionTest : public DatenBeschaffenTest {
protected:
    // The base comes first, since it makes the measurements and writes the files. References are
    // made last, at chunks of the type named by typ, so a derived fixture must choose typ before
    // it calls this method.
    void SetUp() override {
        DatenBeschaffenTest::SetUp();
        praesentation.optionen = &optionen;
        // Only the serial number is left on, so a legend reads SN-0 with a blank behind it.
        // FlagsBerechnen has to follow a change of the page fields like this one, before the flags
        // are used.
        optionen.kurvenSeite.ursprungsbezeichnung = 0;
        optionen.kurvenSeite.seriennummer = 1;
        optionen.FlagsBerechnen();
        // The gaps of 10 and 20 seconds are uneven on purpose of the order: placed by time, the
        // rows can't be mistaken for rows counted 0, 1, 2.
        int64_t const zeiten[3] = {1700000000, 1700000010, 1700000030};
        for (int i = 0; i < 3; ++i)
            messungen[i]->EigenschaftenSetzen(zeiten[i], CString(L"SN-") + wchar_t(L'0' + i), L"Typ", L"", L"", L"");
        messungen[0]->Markieren(true);
        messungen[1]->FokusSetzen(true);
        messungen[2]->GruppeSetzen(3);
        for (int i = 0; i < 3; ++i)
            Referenz(i, i == 2 ? 0 : i, typ);
    }

    // The entries of `liste` as (serial number, colour, status, scale factor or legend).
    template <class Liste>
    std::vector<std::string> Eintraege(Liste& liste) {
        // One entry reads like SN-0 14 1 'SN-0 ': serial number, colour, state, and the legend in
        // quotes so that its trailing blank is visible. The serial number comes through the
        // reference kept as the entry's external data, so the text also proves that curve and
        // measurement belong together; an entry without a reference shows a dash.
        std::vector<std::string> ergebnis;
        for (POSITION position = liste.GetHeadPosition(); position != nullptr;) {
            CSignal* eintrag = liste.GetNext(position);
            auto const* referenz = static_cast<CDatenReferenz const*>(eintrag->ExtData());
            std::string text = referenz != nullptr ? platform::ToUtf8(referenz->Messung()->Seriennummer()) : "-";
            text += " " + std::to_string(eintrag->Color()) + " " + std::to_string(eintrag->SigType()) + " '" +
                    platform::ToUtf8(eintrag->ExtName()) + "'";
            ergebnis.push_back(text);
        }
        return ergebnis;
    }

    // Read once, at the end of SetUp. The derived fixtures overwrite it before they call the base.
    char const* typ = "GtMC";
    CDarstellOptionen optionen;
};

TEST_F(ExtraktionTest, SpectraColouredByStateWithLimitsAndArrays) {
    optionen.kurvenSeite.ordnungenSkalieren = 1;
    optionen.FlagsBerechnen();
    // With scaling of orders switched on, this value arrives as the scale factor of curves and
    // limits. It isn't multiplied into the ranges: XMax stays 50, 100 and 150, and xMaximum is the
    // largest of them, 150, not 375.
    box.xSkalierung = 2.5f;
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3);
    EXPECT_TRUE(box.geladen);
    EXPECT_TRUE(box.zusatzMerker);
    EXPECT_EQ(box.zusatzFarbe, 14u);
    EXPECT_EQ(box.kurvenName, L"Spektrum");
    // Marked 14 and state 1, focus 13 and 2, group 3's colour 23 and 0; limits: the marked one's
    // highlighted 12, the group's second colour 43, state | 0x80.
    EXPECT_EQ(Eintraege(box.kurven),
              (std::vector<std::string>{"SN-0 14 1 'SN-0 '", "SN-1 13 2 'SN-1 '", "SN-2 23 0 'SN-2 '"}));
    EXPECT_EQ(Eintraege(box.grenzKurven), (std::vector<std::string>{"SN-0 12 129 'SN-0 '", "SN-2 43 128 'SN-2 '"}));
    EXPECT_TRUE(box.paare.IstLeer());
    EXPECT_TRUE(box.grenzPaare.IstLeer());
    float const skalen[3] = {1, 2, 3};
    int i = 0;
    for (POSITION position = box.kurven.GetHeadPosition(); position != nullptr; ++i) {
        CSigCurveExt const* kurve = box.kurven.GetNext(position);
        EXPECT_FLOAT_EQ(kurve->ScaleFactor(), 2.5f);
        EXPECT_FLOAT_EQ(kurve->XMax(), 50 * skalen[i]);
        EXPECT_NEAR(kurve->FData()[12], 12 * skalen[i], 0.05f * skalen[i]);
    }
    EXPECT_FLOAT_EQ(box.grenzKurven.GetHead() != nullptr
                        ? box.grenzKurven.GetAt(box.grenzKurven.GetHeadPosition())->ScaleFactor()
                        : 0,
                    2.5f);
    EXPECT_FLOAT_EQ(box.xMaximum, 150.0f);
    // The archive is closed after the run.
    EXPECT_FALSE(extraktor.IstOffen());

    // Rows in reference order at 0, 1, 2, named by serial number; the limit rows are the limits
    // or, for the measurement without, its curve.
    ASSERT_NE(box.datenArray, nullptr);
    ASSERT_NE(box.grenzArray, nullptr);
    ASSERT_EQ(box.datenArray->ALen(), 3u);
    ASSERT_EQ(box.grenzArray->ALen(), 3u);
    // Counted rows ("n").
    EXPECT_EQ(box.datenArray->TUnit().unit(), unsigned(CMeasuringUnit::muCount));
    for (unsigned r = 0; r < 3; ++r) {
        CSigCurveExt const* zeile = box.datenArray->Kurve(r);
        CSigCurveExt const* grenze = box.grenzArray->Kurve(r);
        ASSERT_NE(zeile, nullptr);
        ASSERT_NE(grenze, nullptr);
        EXPECT_FLOAT_EQ(zeile->Date(), float(r));
        EXPECT_FLOAT_EQ(grenze->Date(), float(r));
        EXPECT_EQ(zeile->ExtName(), CString(L"SN-") + wchar_t(L'0' + r));
        EXPECT_EQ(grenze->ExtName(), zeile->ExtName());
        EXPECT_EQ(zeile->ExtData(), box.DRefZurMessung(messungen[r]));
        EXPECT_EQ(zeile->DLen(), 64u);
        EXPECT_NEAR(zeile->FData()[12], 12 * skalen[r], 0.05f * skalen[r]);
        // Row 1 belongs to the measurement without a limit, and its limit row is simply its own
        // curve: 12 times 2 is 24. The others have twice their curve, 24 and 72. The state shows
        // the same difference, since row 1 keeps the plain 2 while the true limits carry 0x80 on
        // top of 1 and 0.
        float const grenzSkala = r == 1 ? 1.0f : 2.0f;
        EXPECT_NEAR(grenze->FData()[12], grenzSkala * 12 * skalen[r], 0.1f * skalen[r]) << r;
        EXPECT_EQ(grenze->SigType(), r == 1 ? 2u : (r == 0 ? 129u : 128u));
    }

    // Entries of one measurement; the limit only where asked.
    CSigCurveExt* kurve = nullptr;
    CSigCurveExt* grenze = nullptr;
    ASSERT_TRUE(box.KurvenZurMessung(messungen[2], &kurve, &grenze));
    EXPECT_EQ(kurve->ExtName(), L"SN-2 ");
    ASSERT_NE(grenze, nullptr);
    EXPECT_EQ(grenze->SigType(), 128u);
    // This measurement has a curve but no limit: the call still succeeds and sets the limit
    // pointer, left over from the call before, back to null.
    ASSERT_TRUE(box.KurvenZurMessung(messungen[1], &kurve, &grenze));
    EXPECT_EQ(grenze, nullptr);
    EXPECT_TRUE(box.KurvenZurMessung(messungen[0], &kurve, nullptr));
    CSigPairs* punkte = nullptr;
    EXPECT_FALSE(box.PaareZurMessung(messungen[0], &punkte, nullptr));
    // A measurement to which the box has no reference. The lookup answers false for it, as it does
    // above for point lists in a box that holds curves.
    CMessungReferenz* fremde = sammlung.NeueMessung();
    EXPECT_FALSE(box.KurvenZurMessung(fremde, &kurve, &grenze));

    // The data page got a channel-information box per measurement, from the spectra's store.
    ASSERT_EQ(praesentation.kanalInfos.size(), 3u);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(praesentation.kanalInfos[size_t(m)].box, &box);
        EXPECT_EQ(praesentation.kanalInfos[size_t(m)].messung, messungen[m]);
        EXPECT_EQ(praesentation.kanalInfos[size_t(m)].kanal, L"K1");
    }
    EXPECT_TRUE(praesentation.speicherInfos.empty());

    // Orders not scaled: factor 1. The page has its boxes now: none added.
    optionen.kurvenSeite.ordnungenSkalieren = 0;
    optionen.FlagsBerechnen();
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3);
    EXPECT_EQ(praesentation.kanalInfos.size(), 3u);
    EXPECT_FLOAT_EQ(box.kurven.GetAt(box.kurven.GetHeadPosition())->ScaleFactor(), 1.0f);
    EXPECT_TRUE(meldungen.empty());
}

// Filter 1 takes the marked measurements, 2 the unmarked ones and 0 takes them regardless. The
// marks are given as bits, so 0b110 marks measurements 1 and 2. If the filter leaves nothing over,
// the result is -1, not 0; 0 means that references were tried and nothing could be read.
TEST_F(ExtraktionTest, FiltersAndRecolouring) {
    struct Fall {
        int flags;
        unsigned marked;  // which measurements are marked, as bits
        int anzahl;
        std::vector<std::string> serien;
    };
    Fall const faelle[] = {
        {1, 0b001, 1, {"SN-0"}}, {2, 0b001, 2, {"SN-1", "SN-2"}}, {1, 0b000, -1, {}},
        {2, 0b111, -1, {}},      {1, 0b110, 2, {"SN-1", "SN-2"}}, {0, 0b000, 3, {"SN-0", "SN-1", "SN-2"}},
    };
    for (Fall const& fall : faelle) {
        for (int i = 0; i < 3; ++i)
            messungen[i]->Markieren((fall.marked >> i) & 1);
        EXPECT_EQ(box.Extrahieren(&extraktor, fall.flags), fall.anzahl) << fall.flags << " " << fall.marked;
        std::vector<std::string> serien;
        for (POSITION position = box.kurven.GetHeadPosition(); position != nullptr;)
            serien.push_back(
                platform::ToUtf8(static_cast<CDatenReferenz const*>(box.kurven.GetNext(position)->ExtData())
                                     ->Messung()
                                     ->Seriennummer()));
        EXPECT_EQ(serien, fall.serien) << fall.flags << " " << fall.marked;
    }
    // Flag 0x10 keeps the earlier curves.
    messungen[0]->Markieren(true);
    // The last case of the table left three curves behind. This run adds the one of SN-0 and
    // counts only what it added, hence 1 as the result and 4 in the list.
    EXPECT_EQ(box.Extrahieren(&extraktor, 0x10 | 1), 1);
    EXPECT_EQ(box.kurven.Anzahl(), 4);

    // Loaded data with 0x20: only recoloured, the archives not read (they are gone).
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3);
    std::filesystem::remove(platform::ToUtf8(dateiA));
    std::filesystem::remove(platform::ToUtf8(dateiB));
    // New states for the recolouring: nobody is marked, and the focus moves to measurement 2,
    // which is also in group 3. The focus wins over the group, giving colour 13 and state 2
    // instead of 23 and 0; the two others fall back to colour 15 and state 0.
    messungen[0]->Markieren(false);
    messungen[1]->FokusSetzen(false);
    messungen[2]->FokusSetzen(true);
    EXPECT_EQ(box.Extrahieren(&extraktor, 0x20), 3);
    EXPECT_EQ(Eintraege(box.kurven),
              (std::vector<std::string>{"SN-0 15 0 'SN-0 '", "SN-1 15 0 'SN-1 '", "SN-2 13 2 'SN-2 '"}));
    // Out of the group's colours for the limit: the focus one highlighted.
    EXPECT_EQ(Eintraege(box.grenzKurven), (std::vector<std::string>{"SN-0 11 128 'SN-0 '", "SN-2 12 130 'SN-2 '"}));
    // The arrays follow.
    ASSERT_EQ(box.datenArray->ALen(), 3u);
    EXPECT_EQ(box.datenArray->Kurve(2)->SigType(), 2u);
    EXPECT_EQ(box.datenArray->Kurve(2)->Color(), 13);
    // Recolouring with a filter leaving out all.
    EXPECT_EQ(box.FarbenNachfuehren(1), -1);
    // Without the flag the data are read again: nothing there now.
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 0);
    EXPECT_TRUE(box.kurven.IstLeer());
}

TEST_F(ExtraktionTest, ReorderedRecolouringMovesEntries) {
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3);
    // Sorted ascending by serial number (column 1), whatever direction the box had.
    messungen[0]->EigenschaftenSetzen(1700000000, L"SN-9", L"Typ", L"", L"", L"");
    box.datenReferenzBox->Sortieren(-1, 0);
    praesentation.sortierung = 1;
    EXPECT_EQ(box.FarbenNachfuehren(8), 3);
    std::vector<std::string> serien;
    // The call in the loop moves the index on to the next visible reference itself and makes it
    // negative after the last, which is why the loop header has no step.
    for (int index = box.datenReferenzBox->ErsterSichtbarerIndex(); index >= 0;)
        serien.push_back(
            platform::ToUtf8(box.datenReferenzBox->NaechsteSichtbareReferenz(index)->Messung()->Seriennummer()));
    std::vector<std::string> eintraege;
    for (POSITION position = box.kurven.GetHeadPosition(); position != nullptr;)
        eintraege.push_back(platform::ToUtf8(
            static_cast<CDatenReferenz const*>(box.kurven.GetNext(position)->ExtData())->Messung()->Seriennummer()));
    EXPECT_EQ(serien, (std::vector<std::string>{"SN-1", "SN-2", "SN-9"}));
    EXPECT_EQ(eintraege, serien);
    ASSERT_EQ(box.datenArray->ALen(), 3u);
    EXPECT_EQ(platform::ToUtf8(box.datenArray->Kurve(0)->ExtName()), serien[0]);
}

// Traced for the first case: the span is 30 seconds and there are three rows, so 10 seconds give
// 10 * 3 / 30 = 1 and 30 seconds give 3. In the third case the span is 60 and the measurement in
// the middle lands at 1.5. The earliest measurement needn't come first, and no coordinate may turn
// negative.
TEST_F(ExtraktionTest, RowsPlacedByMeasurementTime) {
    optionen.spektrogrammSeite.zeitachse = 1;
    struct Fall {
        int64_t zeiten[3];
        float koordinaten[3];
    };
    // Per measurement: (t - earliest) * rows / span; a span of 0 puts all at 0.
    Fall const faelle[] = {
        {{1700000000, 1700000010, 1700000030}, {0.0f, 1.0f, 3.0f}},
        {{1700000000, 1700000000, 1700000000}, {0.0f, 0.0f, 0.0f}},
        {{1700000060, 1700000000, 1700000030}, {3.0f, 0.0f, 1.5f}},
        {{1700000060, 1700000000, 1700000030}, {3.0f, 0.0f, 1.5f}},
    };
    int durchgang = 0;
    for (Fall const& fall : faelle) {
        for (int i = 0; i < 3; ++i)
            messungen[i]->EigenschaftenSetzen(fall.zeiten[i], CString(L"SN-") + wchar_t(L'0' + i), L"Typ", L"", L"",
                                              L"");
        // The last pass sorts by serial number, descending: not by time.
        if (++durchgang == 4) {
            praesentation.sortierung = 1;
            box.datenReferenzBox->Sortieren(1, 0);
        }
        ASSERT_EQ(box.Extrahieren(&extraktor, 0), 3);
        for (unsigned r = 0; r < 3; ++r) {
            // Rows come in the order of the sorted references, not of the measurements, so the
            // measurement is found through the row's reference. If it weren't one of the three,
            // the search would give index 3, which the assertion below stops before it is used on
            // the table.
            auto const* referenz = static_cast<CDatenReferenz const*>(box.datenArray->Kurve(r)->ExtData());
            ASSERT_NE(referenz, nullptr);
            int const messung =
                int(std::find(std::begin(messungen), std::end(messungen), referenz->Messung()) - std::begin(messungen));
            ASSERT_LT(messung, 3);
            EXPECT_FLOAT_EQ(box.datenArray->Kurve(r)->Date(), fall.koordinaten[messung]) << durchgang << " " << r;
            EXPECT_GE(box.datenArray->Kurve(r)->Date(), 0.0f);
        }
    }
}

// Row coordinates of the arrays against numpy (testdata/row_coordinates.py): by time and by
// index, for times of ties, gaps of seconds and of days, in time order and against it.
TEST_F(ExtraktionTest, RowCoordinatesAgainstNumpy) {
    // A fixed seed makes the same times in every run, so a failure can be repeated from the pass
    // number in the trace. The unsigned multiplication wraps around by definition, and the shift
    // takes 16 bits from above the lowest ones.
    uint32_t zufall = 12345;
    auto naechste = [&zufall] {
        zufall = zufall * 1103515245u + 12345u;
        return (zufall >> 8) & 0xffff;
    };
    int geprueft = 0;
    for (int durchgang = 0; durchgang < 24; ++durchgang) {
        SCOPED_TRACE(durchgang);
        // Two passes out of three place by time and the third by index, while the sort order
        // changes with every pass. As 2 and 3 have no common divisor, each placement meets each
        // sort order.
        bool const nachZeit = durchgang % 3 != 2;
        optionen.spektrogrammSeite.zeitachse = nachZeit ? 1 : 0;
        optionen.FlagsBerechnen();
        for (int i = 0; i < 3; ++i) {
            int64_t zeit = 1700000000;
            // Kind 0 leaves the common start time and so produces ties, 1 stays within a minute, 2
            // goes up to 65535 days and 3 up to 65535 seconds. The days are widened to 64 bits
            // before the multiplication, because 65535 * 86400 doesn't fit into 32.
            unsigned const art = naechste() % 4;
            if (art == 1)
                zeit += naechste() % 60;
            else if (art == 2)
                zeit += int64_t(naechste()) * 86400;
            else if (art == 3)
                zeit += naechste();
            messungen[i]->EigenschaftenSetzen(zeit, CString(L"SN-") + wchar_t(L'0' + i), L"Typ", L"", L"", L"");
        }
        // Every other pass sorts by serial number, descending: not by time.
        praesentation.sortierung = durchgang % 2;
        box.datenReferenzBox->Sortieren(praesentation.sortierung, 0);
        ASSERT_EQ(box.Extrahieren(&extraktor, 0), 3);
        ASSERT_EQ(box.datenArray->ALen(), 3u);
        std::string befehl = "/usr/bin/python3 " +
                             platform::testing::ShellQuoted(pelliontest::TestDaten("row_coordinates.py")) +
                             (nachZeit ? " time" : " index");
        // The times are handed over in row order, and the script's answers are read back in that
        // order, one coordinate per row. Both arrays must agree with them, since a limit row
        // belongs at the same place as its data row.
        for (unsigned r = 0; r < 3; ++r) {
            auto const* referenz = static_cast<CDatenReferenz const*>(box.datenArray->Kurve(r)->ExtData());
            ASSERT_NE(referenz, nullptr);
            befehl += " " + std::to_string(referenz->Messung()->Zeitpunkt());
        }
        std::string ausgabe;
        ASSERT_EQ(platform::testing::RunCommand(befehl, ausgabe), 0) << ausgabe;
        std::istringstream zeilen(ausgabe);
        for (unsigned r = 0; r < 3; ++r) {
            float erwartet = -1.0f;
            ASSERT_TRUE(zeilen >> erwartet) << ausgabe;
            EXPECT_FLOAT_EQ(box.datenArray->Kurve(r)->Date(), erwartet) << r;
            EXPECT_FLOAT_EQ(box.grenzArray->Kurve(r)->Date(), erwartet) << r;
            ++geprueft;
        }
    }
    // 24 passes of three rows. The count proves that the comparisons really ran.
    EXPECT_EQ(geprueft, 72);
}

// A level of subtype 0 only groups others: it answers 1 without touching the extractor, which may
// therefore be null. A box without references answers 0 and never opens an archive. With subtype
// 10 each of the three references is tried and reported on its own, so the run goes on after a
// failure.
TEST_F(ExtraktionTest, GroupingLevelAndNoReferences) {
    CDatenBoxZKT ebene;
    ebene.Initialisieren(&sammlung, CDatenBox::TypZKT, 0);
    EXPECT_EQ(ebene.Extrahieren(nullptr, 0), 1);
    CDatenBoxZKT leer;
    leer.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
    leer.wurzel = &wurzel;
    EXPECT_EQ(leer.Extrahieren(&extraktor, 0), 0);
    EXPECT_FALSE(extraktor.IstOffen());
    // A subtype without a store: reported per measurement, nothing fetched.
    box.untertyp = 10;
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 0);
    EXPECT_EQ(meldungen.size(), 3u);
}

// Runs the same three measurements on their tracks instead of their spectra. The chunk type has to
// be set before the base makes the references, and subtype and texts after it, because the base
// sets those for spectra.
class KurvenExtraktionTest : public ExtraktionTest {
protected:
    void SetUp() override {
        typ = "GtVC";
        ExtraktionTest::SetUp();
        box.UntertypSetzen(8);
        box.TexteSetzen(L"Hochlauf", L"", L"K1", L"Lager", L"");
        box.datenQuinter = box.quinter;
    }
};

// A reader exception during the run: the archive is closed and the exception passes on; the
// next run reads again.
TEST_F(KurvenExtraktionTest, ReaderExceptionClosesTheArchiveAndPassesOn) {
    // The damaged file sits with the middle measurement, so by then the run has already read
    // measurement 0 from file A. Closing has to work in the middle of a run, not just at its
    // start. Afterwards path and offset are both put back, and the full count of 3 shows that
    // nothing is left over from the broken run.
    CString const kaputt = KaputtesArchiv();
    ASSERT_FALSE(kaputt.IsEmpty());
    // The second measurement stands in the damaged file.
    praesentation.archive[messungen[1]] = kaputt;
    box.DRefZurMessung(messungen[1])->StartImFile(459);
    EXPECT_THROW(box.Extrahieren(&extraktor, 0), CStorageException);
    EXPECT_FALSE(extraktor.IstOffen());
    praesentation.archive[messungen[1]] = dateiA;
    box.DRefZurMessung(messungen[1])->StartImFile(positionenA.at("1|GtVC"));
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3);
    EXPECT_FALSE(extraktor.IstOffen());
}

// States and colours are those of the spectra, but the entries land in the pair lists and the
// curve lists stay empty. For measurement 2, with scale 3, the last point has the value 12 and the
// last corner of the polygon 60. The page gets store boxes here instead of channel boxes, and a
// second run adds none.
TEST_F(KurvenExtraktionTest, PointListsAndPolygons) {
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3);
    EXPECT_TRUE(box.kurven.IstLeer());
    EXPECT_EQ(Eintraege(box.paare),
              (std::vector<std::string>{"SN-0 14 1 'SN-0 '", "SN-1 13 2 'SN-1 '", "SN-2 23 0 'SN-2 '"}));
    EXPECT_EQ(Eintraege(box.grenzPaare), (std::vector<std::string>{"SN-0 12 129 'SN-0 '", "SN-2 43 128 'SN-2 '"}));
    EXPECT_TRUE(box.grenzKurven.IstLeer());
    // Curves boxes build no arrays.
    EXPECT_TRUE(box.datenArray == nullptr || box.datenArray->ALen() == 0);
    CSigPairs* punkte = nullptr;
    CSigPairs* polygon = nullptr;
    ASSERT_TRUE(box.PaareZurMessung(messungen[2], &punkte, &polygon));
    EXPECT_EQ(punkte->NPaare(), 5u);
    EXPECT_FLOAT_EQ(punkte->Wert(4), 12.0f);
    ASSERT_NE(polygon, nullptr);
    EXPECT_FLOAT_EQ(polygon->Wert(2), 60.0f);
    EXPECT_FALSE(box.KurvenZurMessung(messungen[2], nullptr, nullptr));
    // Store-information boxes, once per measurement; no channel information for curves.
    ASSERT_EQ(praesentation.speicherInfos.size(), 3u);
    EXPECT_EQ(praesentation.speicherInfos[1].messung, messungen[1]);
    EXPECT_EQ(praesentation.speicherInfos[1].kanal, L"K1");
    EXPECT_TRUE(praesentation.kanalInfos.empty());
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3);
    EXPECT_EQ(praesentation.speicherInfos.size(), 3u);
}

// A curve without a point list: below 10 000 points it becomes a point list, from there on a
// curve.
TEST_F(KurvenExtraktionTest, LongCurvesStayCurves) {
    // The two lengths lie directly on either side of the boundary: 9999 still turns into pairs,
    // 10000 stays a curve. Each pass makes its own box, so the lists hold one entry and nothing
    // from the fixture's box or the other pass.
    for (unsigned punkte : {9999u, 10000u}) {
        CString const pfad = ordner.File("lang.mzq");
        std::string ausgabe;
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("make_archives.py")) +
                          " --fetch " + platform::testing::ShellQuoted(platform::ToUtf8(pfad)) + " long," +
                          std::to_string(punkte),
                      ausgabe),
                  0)
            << ausgabe;
        auto const positionen = Positionen(pfad);
        CDatenBoxZKT lang;
        lang.Initialisieren(&sammlung, CDatenBox::TypZKT, 8);
        lang.wurzel = &wurzel;
        lang.TexteSetzen(L"Hochlauf", L"", L"K1", L"Lager", L"");
        lang.datenQuinter = lang.quinter;
        lang.NeueReferenz(messungen[2], positionen.at("0|GtVC"));
        // Measurement 2 pointed to file B until now. From here its offset belongs to the long
        // archive, so path and reference have to be changed together.
        praesentation.archive[messungen[2]] = pfad;
        ASSERT_EQ(lang.Extrahieren(&extraktor, 0), 1) << punkte;
        if (punkte < 10000) {
            ASSERT_EQ(lang.paare.Anzahl(), 1u);
            EXPECT_TRUE(lang.kurven.IstLeer());
            EXPECT_EQ(lang.paare.GetAt(lang.paare.GetHeadPosition())->NPaare(), punkte);
        } else {
            EXPECT_TRUE(lang.paare.IstLeer());
            ASSERT_EQ(lang.kurven.Anzahl(), 1);
            EXPECT_EQ(lang.kurven.GetAt(lang.kurven.GetHeadPosition())->DLen(), punkte);
        }
        std::filesystem::remove(platform::ToUtf8(pfad));
    }
}

// The row counts have to stand before the base runs, because it writes the archives with them. The
// numbers are chosen around the note about too few rows: 4 rows bring it up, 5 don't. They also
// differ from each other, so an array can be recognised by its length.
class SpektrogrammExtraktionTest : public ExtraktionTest {
protected:
    void SetUp() override {
        typ = "GtVs";
        zeilen[0] = 4;
        zeilen[1] = 5;
        zeilen[2] = 6;
        ExtraktionTest::SetUp();
        box.UntertypSetzen(9);
    }
};

// A spectrogram fetch between two spectrum fetches with one extractor: the array fetch opens and
// closes its own archive, so the next spectrum fetch opens its file again instead of reading a
// closed or another one.
TEST_F(SpektrogrammExtraktionTest, AnArrayFetchBetweenCurveFetchesLeavesNoStaleArchive) {
    // A second box for spectra shares the extractor with the spectrogram box. Its reference leads
    // to file A and the array fetch to file B, so a path that was wrongly remembered would show as
    // a wrong path or a wrong value at the end.
    CDatenBoxZKT spektren;
    spektren.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
    spektren.wurzel = &wurzel;
    spektren.TexteSetzen(L"Hochlauf", L"Spec", L"K1", L"Lager", L"Max");
    spektren.datenQuinter = spektren.quinter;
    CDatenReferenz* referenz = spektren.NeueReferenz(messungen[0], positionenA.at("0|GtMC"));
    CSigCurveExt* kurve = nullptr;
    ASSERT_TRUE(spektren.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    EXPECT_EQ(extraktor.Pfad(), dateiA);
    // Measurement 2's spectrogram stands in file B.
    ASSERT_TRUE(box.ArrayDatenBeschaffen(&extraktor, box.DRefZurMessung(messungen[2]), nullptr));
    EXPECT_FALSE(extraktor.IstOffen());
    ASSERT_NE(box.datenArray, nullptr);
    EXPECT_EQ(box.datenArray->ALen(), 6u);
    kurve = nullptr;
    ASSERT_TRUE(spektren.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    EXPECT_TRUE(extraktor.IstOffen());
    EXPECT_EQ(extraktor.Pfad(), dateiA);
    ASSERT_NE(kurve, nullptr);
    EXPECT_FLOAT_EQ(kurve->FData()[1], 1.0f);
    // The local box ends with this test, so the archive its fetch has left open is forgotten
    // first.
    spektren.DatenBeschaffen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(SpektrogrammExtraktionTest, FocusArraysAndThePool) {
    // The focus measurement (1) has 5 rows: no note.
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 1);
    EXPECT_TRUE(meldungen.empty());
    EXPECT_FALSE(extraktor.IstOffen());
    ASSERT_NE(box.datenArray, nullptr);
    ASSERT_EQ(box.datenArray->ALen(), 5u);
    EXPECT_TRUE(box.zusatzMerker);
    // Row r of the written spectrogram holds 10 times the scale plus r. Measurement 1 has scale 2,
    // so its rows are 20 to 24 and its limit rows 200. The limit array comes with the spectrogram
    // even though the spectrum of this measurement has no limit, which is why the flag is set.
    for (unsigned r = 0; r < 5; ++r) {
        EXPECT_FLOAT_EQ(box.datenArray->Kurve(r)->Date(), float(r));
        EXPECT_NEAR(box.datenArray->Kurve(r)->FData()[3], 20.0f + float(r), 0.2f);
    }
    ASSERT_EQ(box.grenzArray->ALen(), 5u);
    EXPECT_EQ(box.grenzArray->Kurve(0)->Color(), 1);
    EXPECT_NEAR(box.grenzArray->Kurve(0)->FData()[0], 200.0f, 1.0f);
    // Legend: the serial number.
    EXPECT_EQ(box.datenArray->Name(), L"SN-1 ");
    EXPECT_EQ(box.grenzArray->Name(), L"SN-1 ");
    // The rows are the lists' entries too.
    EXPECT_EQ(box.kurven.Anzahl(), 5);
    EXPECT_EQ(box.grenzKurven.Anzahl(), 5);
    EXPECT_EQ(box.arrayVorratBenutzt, 0u);

    // Bit 1 names the arrays by the plot title.
    optionen.kurvenSeite.ursprungsbezeichnung = 1;
    optionen.FlagsBerechnen();
    box.name = L"Pegel";
    // All measurements: the others' arrays in the pool, in reference order, in their curve colours.
    optionen.spektrogrammSeite.alleMessungenLaden = 1;
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 1);
    EXPECT_TRUE(box.alleArrays);
    EXPECT_EQ(box.datenArray->Name(), L"Pegel SN-1 ");
    ASSERT_EQ(box.arrayVorratBenutzt, 2u);
    EXPECT_GE(box.arrayVorratGroesse, 3u);
    unsigned const laengen[2] = {4, 6};
    int const farben[2] = {14, 23};
    for (unsigned a = 0; a < 2; ++a) {
        CSigCurveArray const* array = box.arrayVorrat[a];
        ASSERT_EQ(array->ALen(), laengen[a]);
        for (unsigned r = 0; r < array->ALen(); ++r) {
            EXPECT_EQ(array->Kurve(r)->Color(), farben[a]);
            EXPECT_FLOAT_EQ(array->Kurve(r)->Date(), float(r));
        }
    }
    // A measurement whose file is missing gives its pool array back.
    CSigCurveArray* erstes = box.arrayVorrat[0];
    praesentation.archive[messungen[0]] = ordner.File("fehlt.mzq");
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 1);
    EXPECT_EQ(box.arrayVorratBenutzt, 1u);
    EXPECT_EQ(box.arrayVorrat[0], erstes);
    EXPECT_EQ(box.arrayVorrat[0]->ALen(), 6u);

    // A focus with 4 rows: the note, once.
    messungen[1]->FokusSetzen(false);
    messungen[0]->FokusSetzen(true);
    praesentation.archive[messungen[0]] = dateiA;
    optionen.spektrogrammSeite.alleMessungenLaden = 0;
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 1);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], platform::ToUtf8(PellionLoadString(132)));
    EXPECT_EQ(box.arrayVorratBenutzt, 0u);

    // Evaluated with 0x40: the evaluation becomes the data, the limits go.
    box.ausgewertet = true;
    box.auswerteArray = new CSigCurveArray(*box.datenArray);
    box.auswerteArray->Expandieren(2);
    EXPECT_EQ(box.Extrahieren(&extraktor, 0x40), 1);
    EXPECT_EQ(box.datenArray->ALen(), 2u);
    EXPECT_EQ(box.grenzArray->ALen(), 0u);
}

// The pool never shrinks: asking for 1 when 2 exist keeps both and only sets the used count back
// to 0. Growing to 5 keeps the first two pointers, so whoever holds one can go on using it, and
// the new places are filled with empty arrays, not null.
TEST(DatenBoxZKT, PoolGrowsKeepingItsArrays) {
    CDatenBoxZKT box;
    box.ArrayVorratAnlegen(2);
    ASSERT_EQ(box.arrayVorratGroesse, 2u);
    CSigCurveArray* erste[2] = {box.arrayVorrat[0], box.arrayVorrat[1]};
    box.arrayVorratBenutzt = 2;
    box.ArrayVorratAnlegen(1);
    EXPECT_EQ(box.arrayVorratGroesse, 2u);
    EXPECT_EQ(box.arrayVorratBenutzt, 0u);
    box.ArrayVorratAnlegen(5);
    ASSERT_EQ(box.arrayVorratGroesse, 5u);
    EXPECT_EQ(box.arrayVorrat[0], erste[0]);
    EXPECT_EQ(box.arrayVorrat[1], erste[1]);
    for (unsigned i = 2; i < 5; ++i) {
        ASSERT_NE(box.arrayVorrat[i], nullptr);
        EXPECT_EQ(box.arrayVorrat[i]->ALen(), 0u);
    }
}

// The focus measurement's data against its limit: a value at its limit keeps it.
TEST(DatenBoxZKT, LimitViolationOfTheFocusMeasurement) {
    CMessungReferenzSammlung sammlung;
    CMessungReferenz* fokus = sammlung.NeueMessung();
    fokus->FokusSetzen(true);
    CMessungReferenz* andere = sammlung.NeueMessung();
    // Eleven lines over 0 to 10 at one value, with a single line in the middle lifted to the peak.
    // One line above the limit must be enough to count as a violation.
    auto kurve = [](float wert, float spitze) {
        CSigCurveExt k(11);
        k.SetXMinMax(0, 10);
        k.SetVIMinMax(0, 10);
        for (unsigned i = 0; i < 11; ++i)
            k.FData()[i] = wert;
        k.FData()[5] = spitze;
        return k;
    };
    // Six points at 0, 2, 4 and so on up to 10, with the peak at 6. Against a limit curve the
    // points fall on only some of its lines, so the list has to be compared by position and not by
    // index.
    auto paare = [](float wert, float spitze) {
        CSigPairs p;
        for (unsigned i = 0; i <= 10; i += 2)
            p.NeuesPaar(float(i), i == 6 ? spitze : wert);
        return p;
    };
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Fall {
        char const* art;  // "kk" curve/limit curve, "pp" list/polygon, "pk" list/limit curve
        float spitze;
        bool verletzt;
    };
    // The limit is 5 in each case: 5.0 keeps it, 5.5 breaks it, and a value that isn't a number
    // counts as breaking it. A plain greater-than would let the last one through, since
    // comparisons with it are false.
    Fall const faelle[] = {
        {"kk", 4.0f, false}, {"kk", 5.0f, false}, {"kk", 5.5f, true}, {"kk", nan, true},
        {"pp", 4.0f, false}, {"pp", 5.0f, false}, {"pp", 5.5f, true}, {"pp", nan, true},
        {"pk", 4.0f, false}, {"pk", 5.0f, false}, {"pk", 5.5f, true}, {"pk", nan, true},
    };
    for (Fall const& fall : faelle) {
        CDatenBoxZKT box;
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, 8);
        CDatenReferenz* anderer = box.NeueReferenz(andere, 0);
        CDatenReferenz* referenz = box.NeueReferenz(fokus, 0);
        std::string const art = fall.art;
        // The other measurement far above its limit does not count.
        CSigCurveExt const hoch = kurve(100, 100);
        box.kurven.NeueKurve(&hoch)->SetExtData(anderer);
        CSigCurveExt const tief = kurve(0, 0);
        box.grenzKurven.NeueKurve(&tief)->SetExtData(anderer);
        if (art == "kk") {
            CSigCurveExt const daten = kurve(1, fall.spitze);
            box.kurven.NeueKurve(&daten)->SetExtData(referenz);
        } else {
            CSigPairs const daten = paare(1, fall.spitze);
            box.paare.NeuesObjekt(&daten)->SetExtData(referenz);
        }
        if (art == "pp") {
            CSigPairs const grenze = paare(5, 5);
            box.grenzPaare.NeuesObjekt(&grenze)->SetExtData(referenz);
        } else {
            CSigCurveExt const grenze = kurve(5, 5);
            box.grenzKurven.NeueKurve(&grenze)->SetExtData(referenz);
        }
        // The data are complete at this point, yet nothing is reported until the box counts as
        // loaded.
        EXPECT_FALSE(box.GrenzeVerletzt()) << "not loaded";
        box.geladen = true;
        EXPECT_EQ(box.GrenzeVerletzt(), fall.verletzt) << art << " " << fall.spitze;
        // Without a limit nothing is violated.
        box.grenzKurven.AllesInDenVorrat();
        box.grenzPaare.AllesInDenVorrat();
        EXPECT_FALSE(box.GrenzeVerletzt()) << art;
    }
    CDatenBoxZKT leer;
    leer.Initialisieren(&sammlung, CDatenBox::TypZKT, 8);
    leer.geladen = true;
    EXPECT_FALSE(leer.GrenzeVerletzt());
}

}  // namespace

namespace {

// ZKTBoxHolen takes mode, channel, location, parameter and instrument, in another order than
// TexteSetzen. It looks among the direct children for a box that matches and makes one if there is
// none. Null criteria become empty texts in a new box but match anything in a search, which is why
// one box can answer several calls.
TEST(DatenBoxZKT, GetterFindsOrMakesLevels) {
    CMessungReferenzSammlung sammlung;
    CObList liste;
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
    wurzel.wurzel = &wurzel;
    // Every box the getter makes is also entered here. The order differs from that of the
    // children, which are kept by key, and the list is what the test deletes the boxes through at
    // the end.
    wurzel.boxListe = &liste;
    wurzel.name = L"Daten";

    CDatenBox* kanal = wurzel.ZKTBoxHolen(L"Hochlauf", L"K2", nullptr, nullptr, nullptr);
    ASSERT_NE(kanal, nullptr);
    EXPECT_TRUE(kanal->IsKindOf(RUNTIME_CLASS(CDatenBoxZKT)));
    EXPECT_EQ(kanal->typ, 4);
    EXPECT_EQ(kanal->untertyp, 0);
    EXPECT_EQ(kanal->name, L"K2");
    EXPECT_EQ(kanal->eltern, &wurzel);
    EXPECT_EQ(kanal->wurzel, &wurzel);
    ASSERT_NE(kanal->datenReferenzBox, nullptr);
    EXPECT_EQ(kanal->datenReferenzBox->DieMRefSammlung(), &sammlung);
    EXPECT_EQ(kanal->quinter, CQuinterMFC(L"Hochlauf", L"K2", L"", L"", L"", L""));
    // Found again, also by fewer criteria; a differing text makes a new one, inserted in key order.
    EXPECT_EQ(wurzel.ZKTBoxHolen(L"Hochlauf", L"K2", nullptr, nullptr, nullptr), kanal);
    EXPECT_EQ(wurzel.ZKTBoxHolen(nullptr, L"K2", nullptr, nullptr, nullptr), kanal);
    CDatenBox* erster = wurzel.ZKTBoxHolen(L"Hochlauf", L"K1", nullptr, nullptr, nullptr);
    ASSERT_NE(erster, kanal);
    ASSERT_EQ(wurzel.unterboxen.GetCount(), 2);
    EXPECT_EQ(wurzel.unterboxen.GetHead(), erster);
    EXPECT_EQ(wurzel.unterboxen.GetTail(), kanal);
    // Empty is not "any": an empty location differs from none given only when asked for.
    EXPECT_EQ(wurzel.ZKTBoxHolen(L"Hochlauf", L"K1", L"", nullptr, nullptr), erster);

    // The levels below: named after the first non-empty of parameter, location, instrument,
    // channel, mode; the path names follow.
    struct Fall {
        wchar_t const* mode;
        wchar_t const* channel;
        wchar_t const* location;
        wchar_t const* parameter;
        wchar_t const* instrument;
        wchar_t const* name;
    };
    Fall const faelle[] = {
        {L"Hochlauf", L"K2", L"Lager", L"Pegel", L"Mikrofon", L"Pegel"},
        {L"Hochlauf", L"K2", L"Lager", L"", L"Mikrofon", L"Lager"},
        {L"Hochlauf", L"K2", L"", nullptr, L"Mikrofon", L"Mikrofon"},
        {L"Hochlauf", L"", L"", L"", nullptr, L"Hochlauf"},
    };
    // Each of the four cases must make a box and not find one, so the count is compared with the
    // number of children and, with the two channel levels, with the root's list of six. The path
    // names begin at K2: the name of the root isn't part of them.
    int neue = 0;
    for (Fall const& fall : faelle) {
        CDatenBox* box = kanal->ZKTBoxHolen(fall.mode, fall.channel, fall.location, fall.parameter, fall.instrument);
        ASSERT_NE(box, nullptr);
        ++neue;
        EXPECT_EQ(box->name, fall.name);
        EXPECT_EQ(box->eltern, kanal);
        EXPECT_EQ(box->PfadName(), CString(L"K2 / ") + fall.name);
        EXPECT_TRUE(static_cast<CDatenBoxZKT*>(box)->PasstZuTexten(fall.mode, fall.instrument, fall.channel,
                                                                   fall.location, fall.parameter));
    }
    // Null criteria match any text: the first level in key order ("Hochlauf", "", ...) answers.
    CDatenBox* beliebig = kanal->ZKTBoxHolen(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(beliebig, kanal->unterboxen.GetHead());
    EXPECT_EQ(beliebig->name, L"Hochlauf");
    // Of the three that match, the first in key order: the empty location sorts before "Lager".
    EXPECT_EQ(kanal->ZKTBoxHolen(L"Hochlauf", L"K2", nullptr, nullptr, L"Mikrofon")->name, L"Mikrofon");
    EXPECT_EQ(kanal->unterboxen.GetCount(), neue);
    // Every box made is in the root's list, in the order made.
    EXPECT_EQ(liste.GetCount(), 2 + neue);
    EXPECT_EQ(liste.GetHead(), kanal);
    for (POSITION position = liste.GetHeadPosition(); position != nullptr;)
        delete static_cast<CDatenBox*>(liste.GetNext(position));
}

}  // namespace

namespace {

// What the title shows depends on the subtype. With the option on, spectra give their curve name
// and curves their mode, channel, location and parameter, leaving out an empty parameter; with it
// off, the path name is used. A report level is recognised by its exact name, so the spelling in
// small letters counts as an ordinary box.
TEST(DatenBoxZKT, PlotTitles) {
    CMessungReferenzSammlung sammlung;
    CDarstellOptionen optionen;
    TestPraesentation praesentation;
    praesentation.optionen = &optionen;
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
    wurzel.wurzel = &wurzel;
    wurzel.umgebung = &praesentation;
    auto* spektren = static_cast<CDatenBoxZKT*>(wurzel.ZKTBoxHolen(L"Hochlauf", L"K1", nullptr, nullptr, nullptr));
    spektren->UntertypSetzen(7);
    spektren->kurvenName = L"Ordnung 2";
    auto* bericht = static_cast<CDatenBoxZKT*>(spektren->ZKTBoxHolen(L"Hochlauf", L"K1", L"Lager", L"X", nullptr));
    bericht->UntertypSetzen(7);
    bericht->kurvenName = L"eigener";
    auto* kurven = static_cast<CDatenBoxZKT*>(wurzel.ZKTBoxHolen(L"Auslauf", L"K 2", L"Lager", L"Pegel", nullptr));
    kurven->UntertypSetzen(8);
    auto* ohneParameter = static_cast<CDatenBoxZKT*>(wurzel.ZKTBoxHolen(L"Auslauf", L"K3", L"Welle", L"", nullptr));
    ohneParameter->UntertypSetzen(8);

    struct Fall {
        CDatenBoxZKT* box;
        wchar_t const* name;
        bool imTitel;
        wchar_t const* titel;
    };
    Fall const faelle[] = {
        {spektren, L"K1", false, L"K1"},
        {spektren, L"K1", true, L"Ordnung 2"},
        {bericht, L"X", false, L"K1 / X"},
        {bericht, L"X", true, L"eigener"},
        // A report level stands for its parent.
        {bericht, L"SpecReport", false, L"K1"},
        {bericht, L"SpecProtocol", true, L"Ordnung 2"},
        {bericht, L"specreport", true, L"eigener"},
        {kurven, L"Pegel", false, L"Pegel"},
        {kurven, L"Pegel", true, L"Auslauf / K 2 / Lager / Pegel"},
        {ohneParameter, L"Welle", true, L"Auslauf / K3 / Welle"},
    };
    for (Fall const& fall : faelle) {
        fall.box->name = fall.name;
        optionen.kurvenSeite.kurvenNameImTitel = fall.imTitel ? 1 : 0;
        optionen.FlagsBerechnen();
        EXPECT_EQ(fall.box->PlotTitel(), fall.titel) << platform::ToUtf8(fall.titel);
    }
    // The parent's curve name empty: its path name.
    spektren->kurvenName.Empty();
    bericht->name = L"SpecReport";
    EXPECT_EQ(bericht->PlotTitel(), L"K1");
    // Without options the bit counts as off.
    praesentation.optionen = nullptr;
    EXPECT_EQ(kurven->PlotTitel(), L"Pegel");
    // A report level under a box of another kind is itself.
    CDatenBox gruppe;
    gruppe.Initialisieren(&sammlung, CDatenBox::TypGruppe, 1);
    gruppe.name = L"Gruppe";
    CDatenBoxZKT allein;
    allein.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
    allein.name = L"SpecReport";
    gruppe.UnterboxEinfuegen(&allein, nullptr);
    EXPECT_EQ(allein.PlotTitel(), L"Gruppe / SpecReport");
    // The box was linked into the group by address and lives on the stack. It is taken out before
    // both end, so that the group doesn't hold a pointer to a box that has already gone.
    gruppe.unterboxen.RemoveAll();
    // The child stands before its parent in this list, so it is deleted while its parent still
    // exists.
    for (CDatenBox* box : {static_cast<CDatenBox*>(bericht), static_cast<CDatenBox*>(spektren),
                           static_cast<CDatenBox*>(kurven), static_cast<CDatenBox*>(ohneParameter)})
        delete box;
}

}  // namespace

namespace {

TEST(DatenBoxZKT, LegendsByFlagBit) {
    CMessungReferenzSammlung sammlung;
    CMessungReferenz* messung = sammlung.NeueMessung();
    messung->EigenschaftenSetzen(1700000000, L"SN-17", L"Getriebe A", L"Basis", L"Stand 3", L"Linie 1");
    // The time text is built from the properties, so this call has to follow EigenschaftenSetzen.
    // The assertion further down keeps the test from comparing against an empty time.
    messung->ZeitTextBilden();
    CMessungReferenz* zweiteArt = sammlung.NeueMessung();
    zweiteArt->EigenschaftenSetzen(1700000060, L"SN-18", L"Getriebe B", L"Basis", L"Stand 4", L"Linie 1");
    // For this kind of measurement the origin field takes the name of the signal instead of the
    // channel of the box: Drehzahl instead of K1, and nothing at all if no signal is given.
    zweiteArt->SetzeQmr73Messung(true);
    zweiteArt->ZeitTextBilden();
    ASSERT_FALSE(messung->ZeitText().IsEmpty());
    ASSERT_TRUE(zweiteArt->IstQmr73Messung());

    CDarstellOptionen optionen;
    TestPraesentation praesentation;
    praesentation.optionen = &optionen;
    // Extra information is stored per measurement and name. Only the first measurement has an
    // entry, so the second shows what happens without one: the part stays empty.
    praesentation.zusatzInfos[{messung, L"Kommentar"}] = L"erster Lauf";
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
    wurzel.wurzel = &wurzel;
    wurzel.umgebung = &praesentation;
    auto* box = static_cast<CDatenBoxZKT*>(wurzel.ZKTBoxHolen(L"Hochlauf", L"K1", L"Lager", L"Pegel", nullptr));
    CSigCurveExt signal(4);
    signal.SetName(L"Drehzahl");

    CString const zeit = messung->ZeitText();
    struct Fall {
        int feld;  // which field of the curves page is on; -1 none
        CMessungReferenz* messung;
        CSignal const* signal;
        CString legende;
    };
    Fall const faelle[] = {
        {-1, messung, &signal, L""},           {0, messung, &signal, L"K1 "},
        {0, zweiteArt, &signal, L"Drehzahl "}, {0, zweiteArt, nullptr, L""},
        {1, messung, nullptr, L"Pegel "},      {2, messung, nullptr, L"SN-17 "},
        {3, messung, nullptr, zeit + L" "},    {4, messung, nullptr, L"Getriebe A "},
        {5, messung, nullptr, L"Stand 3 "},    {6, messung, nullptr, L"erster Lauf"},
        {6, zweiteArt, nullptr, L""},
    };
    // Field 7 switches everything on at once and -1 nothing; the numbers between switch on exactly
    // one part. Each part ends with a blank, apart from the extra information, which is taken as
    // it is and comes last.
    auto setzen = [&](int feld) {
        auto& k = optionen.kurvenSeite;
        k.ursprungsbezeichnung = feld == 0 || feld == 7;
        k.datenName = feld == 1 || feld == 7;
        k.seriennummer = feld == 2 || feld == 7;
        k.zeitpunkt = feld == 3 || feld == 7;
        k.typ = feld == 4 || feld == 7;
        k.pruefstand = feld == 5 || feld == 7;
        k.zusatzInfo = feld == 6 || feld == 7;
        k.zusatzInfoText = L"Kommentar";
        optionen.FlagsBerechnen();
    };
    for (Fall const& fall : faelle) {
        setzen(fall.feld);
        EXPECT_EQ(box->KurvenLegende(fall.messung, fall.signal), fall.legende) << fall.feld;
    }
    // All at once, in their order.
    setzen(7);
    EXPECT_EQ(box->KurvenLegende(messung, &signal), L"K1 Pegel SN-17 " + zeit + L" Getriebe A Stand 3 erster Lauf");
    // Without options: nothing.
    praesentation.optionen = nullptr;
    EXPECT_EQ(box->KurvenLegende(messung, &signal), L"");
    delete box;
}

}  // namespace

// Rows of an array share one length, so the curve with 4 lines has to be stretched to the 7 of the
// longest. It also has no limit, and its limit row is the stretched curve itself, while the second
// measurement has both.
TEST(DatenBoxZKT, ArrayRowsTakeTheLongestCurvesLength) {
    CMessungReferenzSammlung sammlung;
    CDatenBoxZKT box;
    box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
    // A ramp of 4 lines, then 7 lines of 100 + i; a limit only for the second.
    CDatenReferenz* ersteReferenz = box.NeueReferenz(sammlung.NeueMessung(), 0);
    CDatenReferenz* zweiteReferenz = box.NeueReferenz(sammlung.NeueMessung(), 0);
    CSigCurveExt* kurz = box.kurven.NeueKurve(4);
    kurz->SetExtData(ersteReferenz);
    for (unsigned i = 0; i < 4; ++i)
        kurz->FData()[i] = float(i);
    kurz->SetVIMinMax(0, 3);
    CSigCurveExt* lang = box.kurven.NeueKurve(7);
    for (unsigned i = 0; i < 7; ++i)
        lang->FData()[i] = 100.0f + float(i);
    lang->SetVIMinMax(0, 6);
    lang->SetExtData(zweiteReferenz);
    // The limit starts from the second curve and is then overwritten with 500. The checks below
    // still expect 100 + i in the data row, so writing to the limit must leave the curve
    // untouched.
    CSigCurveExt* grenze = box.grenzKurven.NeueKurve(lang);
    for (unsigned i = 0; i < 7; ++i)
        grenze->FData()[i] = 500.0f;
    grenze->SetExtData(zweiteReferenz);

    ASSERT_TRUE(box.KurvenArraysBilden());
    ASSERT_EQ(box.datenArray->ALen(), 2u);
    ASSERT_EQ(box.grenzArray->ALen(), 2u);
    for (CSigCurveArray const* array : {box.datenArray, box.grenzArray})
        for (unsigned r = 0; r < 2; ++r)
            EXPECT_EQ(array->Kurve(r)->DLen(), 7u) << r;
    // The short ramp stretched: from its first to its last value, never falling; its limit row is
    // itself. The source curve keeps its 4 lines.
    for (CSigCurveExt const* zeile : {box.datenArray->Kurve(0), box.grenzArray->Kurve(0)}) {
        // Only the ends and the rising order are checked, with room at the last value, so the test
        // doesn't tie itself to one way of interpolating between the lines.
        EXPECT_FLOAT_EQ(zeile->FData()[0], 0.0f);
        EXPECT_NEAR(zeile->FData()[6], 3.0f, 0.5f);
        for (unsigned i = 1; i < 7; ++i)
            EXPECT_GE(zeile->FData()[i], zeile->FData()[i - 1]) << i;
    }
    EXPECT_EQ(kurz->DLen(), 4u);
    EXPECT_FLOAT_EQ(kurz->FData()[3], 3.0f);
    for (unsigned i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(box.datenArray->Kurve(1)->FData()[i], 100.0f + float(i));
        EXPECT_FLOAT_EQ(box.grenzArray->Kurve(1)->FData()[i], 500.0f);
    }
    EXPECT_FLOAT_EQ(box.datenArray->Kurve(0)->Date(), 0.0f);
    EXPECT_FLOAT_EQ(box.datenArray->Kurve(1)->Date(), 1.0f);
    EXPECT_EQ(box.datenArray->Kurve(0)->ExtData(), ersteReferenz);
    EXPECT_EQ(box.grenzArray->Kurve(1)->ExtData(), zweiteReferenz);
}

namespace {

// One spectrum of testdata/make_archives.py --boxes, as its boxes.txt lists it.
struct FixtureSpektrum {
    std::string datei, seriennummer, kanal;
    int test = 0;
    uint64_t position = 0;
    float xMin = 0, xMax = 0;
    // An empty limit means that the spectrum was written without one; the tests decide by that
    // whether a limit is expected at all.
    std::vector<float> werte, grenze;
};

// Turns 1,2.5 into the two numbers, and a single dash into an empty list. Text that isn't a number
// makes stof throw, so a damaged catalogue ends the test instead of giving zeros.
std::vector<float> Zahlen(std::string const& text) {
    std::vector<float> zahlen;
    if (text == "-")
        return zahlen;
    std::istringstream felder(text);
    for (std::string feld; std::getline(felder, feld, ',');)
        zahlen.push_back(std::stof(feld));
    return zahlen;
}

// A point list of the same script, with its limit polygon (empty without).
struct FixturePunkte {
    std::string datei, seriennummer;
    uint64_t position = 0;
    std::vector<float> x, y, polygonX, polygonY;
};

// The tab-separated fields of the lines of boxes.txt of that kind.
std::vector<std::vector<std::string>> KatalogZeilen(std::filesystem::path const& ordner, char const* art,
                                                    size_t felderAnzahl = 10) {
    std::vector<std::vector<std::string>> zeilen;
    std::ifstream katalog(ordner / "boxes.txt");
    for (std::string zeile; std::getline(katalog, zeile);) {
        std::vector<std::string> teile;
        std::istringstream felder(zeile);
        for (std::string feld; std::getline(felder, feld, '\t');)
            teile.push_back(feld);
        // The number of fields is checked before the first one is read, so an empty line does no
        // harm. Splitting with getline gives no field after a tab at the end of a line, so an
        // empty last list needs its dash or the line would be one field short and skipped. If the
        // catalogue can't be opened, the result is empty and the counts asserted by the callers
        // fail.
        if (teile.size() == felderAnzahl && teile[0] == art)
            zeilen.push_back(teile);
    }
    return zeilen;
}

std::vector<FixturePunkte> BoxPunkteLesen(std::filesystem::path const& ordner) {
    // Reads the catalogue that BoxArchiveSchreiben has the script write, so it works only after
    // that has run, which SetUp takes care of.
    std::vector<FixturePunkte> listen;
    for (std::vector<std::string> const& teile : KatalogZeilen(ordner, "points")) {
        FixturePunkte p;
        p.datei = teile[1];
        p.seriennummer = teile[3];
        p.position = std::stoull(teile[5]);
        p.x = Zahlen(teile[6]);
        p.y = Zahlen(teile[7]);
        p.polygonX = Zahlen(teile[8]);
        p.polygonY = Zahlen(teile[9]);
        listen.push_back(p);
    }
    return listen;
}

std::vector<FixtureSpektrum> BoxArchiveSchreiben(std::filesystem::path const& ordner) {
    std::string ausgabe;
    EXPECT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("make_archives.py")) +
                      " --boxes " + platform::testing::ShellQuoted(ordner.string()),
                  ausgabe),
              0)
        << ausgabe;
    std::vector<FixtureSpektrum> spektren;
    for (std::vector<std::string> const& teile : KatalogZeilen(ordner, "spectrum")) {
        FixtureSpektrum s;
        s.datei = teile[1];
        s.test = std::stoi(teile[2]);
        s.seriennummer = teile[3];
        s.kanal = teile[4];
        s.position = std::stoull(teile[5]);
        s.xMin = std::stof(teile[6]);
        s.xMax = std::stof(teile[7]);
        s.werte = Zahlen(teile[8]);
        s.grenze = Zahlen(teile[9]);
        spektren.push_back(s);
    }
    return spektren;
}

// The archives of the fixture script: three measurements in two files, each with the spectra K1
// (two with a limit) and K2, extracted by one box per channel, and a point list (two with a limit
// polygon); the curves, point lists and limits are those the script wrote, value for value, under
// their measurements' states.
class DatenBoxZKTFixture : public ::testing::Test {
protected:
    void SetUp() override {
        spektren = BoxArchiveSchreiben(ordner.Path());
        ASSERT_TRUE(extraktor.Initialisieren(true));
        praesentation.extraktor = &extraktor;
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.umgebung = &praesentation;
    }

    // The measurement of that serial number in that file of the folder, made when new.
    CMessungReferenz* Messung(std::string const& seriennummer, std::string const& datei) {
        // The reference into the map creates the entry first, so the size already counts the new
        // measurement: the first one gets the time 1700000001, and each further one lies a second
        // later. The file is used only when the measurement is made; later calls with the same
        // serial number return the one that exists.
        CMessungReferenz*& m = messungen[seriennummer];
        if (m == nullptr) {
            m = sammlung.NeueMessung();
            m->EigenschaftenSetzen(1700000000 + int64_t(messungen.size()), CString(seriennummer.c_str()), L"Typ", L"",
                                   L"", L"");
            praesentation.archive[m] = CString((ordner.Path() / datei).c_str());
        }
        return m;
    }

    // A limit-curve box of that subtype and key under the root.
    void BoxAnlegen(CDatenBoxZKT& box, int untertyp, wchar_t const* instrument, wchar_t const* kanal,
                    wchar_t const* parameter) {
        // The box is put under the root before it gets its texts, and the key is copied last.
        // References are left to the caller, because their offsets come from the catalogue.
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, untertyp);
        wurzel.UnterboxEinfuegen(&box, nullptr);
        box.TexteSetzen(L"Hochlauf", instrument, kanal, L"Lager", parameter);
        box.datenQuinter = box.quinter;
    }

    platform::testing::TempFolder ordner;
    std::vector<FixtureSpektrum> spektren;
    CGtrExtraktor extraktor;
    TestPraesentation praesentation;
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    std::map<std::string, CMessungReferenz*> messungen;
};

TEST_F(DatenBoxZKTFixture, SpectraPointListsAndLimitsOfTheScriptsArchives) {
    ASSERT_EQ(spektren.size(), 6u);
    for (FixtureSpektrum const& s : spektren)
        Messung(s.seriennummer, s.datei);
    ASSERT_EQ(messungen.size(), 3u);
    messungen["SA-0"]->Markieren(true);
    messungen["SB-0"]->FokusSetzen(true);
    // The states to expect: 1 for marked, 0 for none, 2 for the focus. For limits the tests add
    // 0x80, so the limit of SA-0 has 129.
    std::map<std::string, unsigned> const zustaende = {{"SA-0", 1}, {"SA-1", 0}, {"SB-0", 2}};

    for (char const* kanal : {"K1", "K2"}) {
        CDatenBoxZKT box;
        CString const kanalText(kanal);
        BoxAnlegen(box, 7, L"Spec", kanalText, L"Max");
        // Holds pointers into spektren instead of copies, which works because that list isn't
        // changed after SetUp.
        std::map<CMessungReferenz const*, FixtureSpektrum const*> erwartet;
        size_t grenzen = 0;
        for (FixtureSpektrum const& s : spektren) {
            if (s.kanal != kanal)
                continue;
            box.NeueReferenz(messungen[s.seriennummer], s.position);
            erwartet[messungen[s.seriennummer]] = &s;
            // The limits are counted from the catalogue, per channel. K2 has none, so for it the
            // flag must stay clear and the limit list empty.
            grenzen += s.grenze.empty() ? 0 : 1;
        }
        EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3) << kanal;
        EXPECT_EQ(box.zusatzMerker, grenzen > 0) << kanal;
        ASSERT_EQ(box.kurven.Anzahl(), 3) << kanal;
        ASSERT_EQ(size_t(box.grenzKurven.Anzahl()), grenzen) << kanal;
        for (bool grenze : {false, true}) {
            CSigCurveList& liste = grenze ? box.grenzKurven : box.kurven;
            for (POSITION position = liste.GetHeadPosition(); position != nullptr;) {
                CSigCurveExt const* kurve = liste.GetNext(position);
                auto const* referenz = static_cast<CDatenReferenz const*>(kurve->ExtData());
                ASSERT_NE(referenz, nullptr);
                FixtureSpektrum const& s = *erwartet.at(referenz->Messung());
                // The same loop serves both lists. The values are compared for exact equality and
                // not within a tolerance, as they must come back from the archive as the script
                // wrote them.
                std::vector<float> const& werte = grenze ? s.grenze : s.werte;
                ASSERT_EQ(kurve->DLen(), werte.size()) << s.seriennummer << " " << kanal;
                for (size_t i = 0; i < werte.size(); ++i)
                    EXPECT_EQ(kurve->FData()[i], werte[i]) << s.seriennummer << " " << kanal << " " << i;
                EXPECT_FLOAT_EQ(kurve->XMin(), s.xMin);
                EXPECT_FLOAT_EQ(kurve->XMax(), s.xMax);
                EXPECT_EQ(kurve->SigType(), zustaende.at(s.seriennummer) | (grenze ? 0x80u : 0u)) << s.seriennummer;
            }
        }
        // A row per measurement; the limit array holds its limit, or its curve without one.
        ASSERT_NE(box.datenArray, nullptr);
        ASSERT_NE(box.grenzArray, nullptr);
        ASSERT_EQ(box.datenArray->ALen(), 3u);
        ASSERT_EQ(box.grenzArray->ALen(), 3u);
        for (unsigned zeile = 0; zeile < 3; ++zeile) {
            CSigCurveExt const* daten = box.datenArray->Kurve(zeile);
            CSigCurveExt const* grenze = box.grenzArray->Kurve(zeile);
            ASSERT_NE(daten, nullptr);
            ASSERT_NE(grenze, nullptr);
            FixtureSpektrum const& s = *erwartet.at(static_cast<CDatenReferenz const*>(daten->ExtData())->Messung());
            // Without a limit the row of the limit array has to equal the data row, so the
            // expected values change over to the spectrum itself.
            std::vector<float> const& grenzWerte = s.grenze.empty() ? s.werte : s.grenze;
            ASSERT_EQ(daten->DLen(), s.werte.size());
            ASSERT_EQ(grenze->DLen(), grenzWerte.size());
            for (size_t i = 0; i < s.werte.size(); ++i) {
                EXPECT_EQ(daten->FData()[i], s.werte[i]) << s.seriennummer << " " << i;
                EXPECT_EQ(grenze->FData()[i], grenzWerte[i]) << s.seriennummer << " " << i;
            }
        }
        EXPECT_EQ(extraktor.IstOffen(), false) << kanal;
    }

    // The point lists of the value-monitor track, two with a limit polygon.
    std::vector<FixturePunkte> const listen = BoxPunkteLesen(ordner.Path());
    ASSERT_EQ(listen.size(), 3u);
    CDatenBoxZKT box;
    BoxAnlegen(box, 8, L"", L"K1", L"");
    std::map<CMessungReferenz const*, FixturePunkte const*> erwartet;
    // Each measurement has one list, so the reference found on an entry leads straight to its
    // expected points. The pointers go into listen, which is const and outlives them.
    for (FixturePunkte const& p : listen) {
        box.NeueReferenz(messungen.at(p.seriennummer), p.position);
        erwartet[messungen.at(p.seriennummer)] = &p;
    }
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 3);
    EXPECT_TRUE(box.zusatzMerker);
    ASSERT_EQ(box.paare.Anzahl(), 3u);
    ASSERT_EQ(box.grenzPaare.Anzahl(), 2u);
    for (bool grenze : {false, true}) {
        CSigPairsList& liste = grenze ? box.grenzPaare : box.paare;
        for (POSITION position = liste.GetHeadPosition(); position != nullptr;) {
            CSigPairs const* paare = liste.GetNext(position);
            auto const* referenz = static_cast<CDatenReferenz const*>(paare->ExtData());
            ASSERT_NE(referenz, nullptr);
            FixturePunkte const& p = *erwartet.at(referenz->Messung());
            std::vector<float> const& xs = grenze ? p.polygonX : p.x;
            std::vector<float> const& ys = grenze ? p.polygonY : p.y;
            ASSERT_FALSE(xs.empty()) << p.seriennummer;
            ASSERT_EQ(paare->NPaare(), xs.size()) << p.seriennummer;
            for (unsigned i = 0; i < xs.size(); ++i) {
                EXPECT_EQ(paare->Punkt(i), xs[i]) << p.seriennummer << " " << i;
                EXPECT_EQ(paare->Wert(i), ys[i]) << p.seriennummer << " " << i;
            }
            EXPECT_EQ(paare->SigType(), zustaende.at(p.seriennummer) | (grenze ? 0x80u : 0u)) << p.seriennummer;
        }
    }
}

// A track's curve without a point list: the script's 9 999 lines come as a point list, its
// 10 000 lines as a curve, each with the lines the script wrote.
TEST_F(DatenBoxZKTFixture, LongTrackCurvesByTheirLength) {
    CDatenBoxZKT box;
    BoxAnlegen(box, 8, L"", L"K1", L"");
    std::map<CMessungReferenz const*, unsigned> linien;
    // Lines of this kind have six fields, with the offset in the fifth and the number of lines in
    // the sixth. Both measurements go into one box, so a single run has to decide per curve
    // whether it becomes pairs or stays a curve.
    for (std::vector<std::string> const& teile : KatalogZeilen(ordner.Path(), "long", 6)) {
        CMessungReferenz* m = Messung(teile[3], teile[1]);
        box.NeueReferenz(m, std::stoull(teile[4]));
        linien[m] = unsigned(std::stoul(teile[5]));
    }
    ASSERT_EQ(linien.size(), 2u);
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 2);
    ASSERT_EQ(box.paare.Anzahl(), 1u);
    ASSERT_EQ(box.kurven.Anzahl(), 1);
    CSigPairs const* paare = box.paare.GetAt(box.paare.GetHeadPosition());
    CSigCurveExt const* kurve = box.kurven.GetAt(box.kurven.GetHeadPosition());
    EXPECT_EQ(linien.at(static_cast<CDatenReferenz const*>(paare->ExtData())->Messung()), 9999u);
    EXPECT_EQ(linien.at(static_cast<CDatenReferenz const*>(kurve->ExtData())->Messung()), 10000u);
    ASSERT_EQ(paare->NPaare(), 9999u);
    ASSERT_EQ(kurve->DLen(), 10000u);
    // The written lines repeat 0 to 12. The picks take in both ends and the step from 12 back to
    // 0, so neither a shift by one nor a lost last line goes unnoticed.
    for (unsigned i : {0u, 1u, 12u, 13u, 5000u, 9998u})
        EXPECT_EQ(paare->Wert(i), float(i % 13)) << i;
    for (unsigned i : {0u, 1u, 12u, 13u, 5000u, 9999u})
        EXPECT_EQ(kurve->FData()[i], float(i % 13)) << i;
    EXPECT_FLOAT_EQ(kurve->XMax(), 10000.0f);
}

// The script's spectrograms: the focus measurement's rows and limit rows in the box's arrays, and
// with every measurement loaded the others' arrays in the pool, row for row as written.
TEST_F(DatenBoxZKTFixture, SpectrogramsOfTheFocusAndThePool) {
    struct Zeile {
        float datum;
        std::vector<float> werte, grenze;
    };
    std::map<CMessungReferenz const*, std::vector<Zeile>> erwartet;
    CDarstellOptionen optionen;
    optionen.spektrogrammSeite.alleMessungenLaden = 1;
    optionen.FlagsBerechnen();
    praesentation.optionen = &optionen;
    // Notes recorded; the earlier hook back however the test ends.
    std::vector<std::string> meldungen;
    // A failed assertion leaves the test at once, and only a destructor still runs then. The hook
    // refers to meldungen, which is declared before it and so outlives it: the earlier hook is
    // back before the list is gone.
    struct HakenZurueck {
        platform::MessageBoxHook alt;
        ~HakenZurueck() { platform::SetMessageBoxHook(alt); }
    } const haken{platform::SetMessageBoxHook([&meldungen](CString const& text, CString const&, UINT) {
        meldungen.push_back(platform::ToUtf8(text));
        return IDOK;
    })};
    CDatenBoxZKT box;
    BoxAnlegen(box, 9, L"Spec", L"K1", L"Max");
    for (std::vector<std::string> const& teile : KatalogZeilen(ordner.Path(), "spectrogram", 9)) {
        CMessungReferenz* m = Messung(teile[3], teile[1]);
        // The catalogue has one line per row, but a measurement needs only one reference, made at
        // its first row. The check has to come before the access by index below, which would
        // itself create the entry.
        if (erwartet.count(m) == 0)
            box.NeueReferenz(m, std::stoull(teile[4]));
        std::vector<Zeile>& zeilen = erwartet[m];
        // The row number in the catalogue must equal the number of rows collected so far, so the
        // rows come in order and without gaps, and the index can be used for the comparison.
        ASSERT_EQ(size_t(std::stoul(teile[5])), zeilen.size());
        zeilen.push_back({std::stof(teile[6]), Zahlen(teile[7]), Zahlen(teile[8])});
    }
    ASSERT_EQ(erwartet.size(), 3u);
    CMessungReferenz* fokus = messungen.at("SA-1");
    fokus->FokusSetzen(true);

    // The assertions inside leave only this function and not the test, so a difference in one
    // array doesn't keep the others from being compared. Dates are compared for data rows only.
    auto gleich = [](CSigCurveArray const* array, std::vector<Zeile> const& zeilen, bool grenze) {
        ASSERT_NE(array, nullptr);
        ASSERT_EQ(array->ALen(), zeilen.size());
        for (unsigned r = 0; r < array->ALen(); ++r) {
            CSigCurveExt const* kurve = array->Kurve(r);
            ASSERT_NE(kurve, nullptr);
            std::vector<float> const& werte = grenze ? zeilen[r].grenze : zeilen[r].werte;
            ASSERT_EQ(kurve->DLen(), werte.size()) << r;
            for (size_t i = 0; i < werte.size(); ++i)
                EXPECT_EQ(kurve->FData()[i], werte[i]) << r << " " << i;
            if (!grenze) {
                EXPECT_EQ(kurve->Date(), zeilen[r].datum) << r;
            }
            EXPECT_FLOAT_EQ(kurve->XMax(), 320.0f);
        }
    };
    EXPECT_EQ(box.Extrahieren(&extraktor, 0), 1);
    EXPECT_FALSE(extraktor.IstOffen());
    EXPECT_TRUE(box.zusatzMerker);
    gleich(box.datenArray, erwartet.at(fokus), false);
    gleich(box.grenzArray, erwartet.at(fokus), true);
    // The others in reference order.
    ASSERT_EQ(box.arrayVorratBenutzt, 2u);
    gleich(box.arrayVorrat[0], erwartet.at(messungen.at("SA-0")), false);
    gleich(box.arrayVorrat[1], erwartet.at(messungen.at("SB-0")), false);
    // Five rows and more: no note.
    EXPECT_TRUE(meldungen.empty());
}

// A progress root that is cancelled at its n-th update, as the progress bar is after a click on
// Cancel: the interruption comes out of that update.
class AbbruchNach : public _ProgressContainer {
public:
    explicit AbbruchNach(int n) : m_n(n) {}
    // Each update counts, and the chosen one throws. With n = 3 the first two pass and the third
    // interrupts; a load with fewer updates than n runs to its end.
    void Notify() override {
        if (++meldungen == m_n)
            throw CUserInterruption();
    }
    void Info(CString const&) override {}
    int meldungen = 0;

private:
    int m_n;
};

// "Load all data" of a group cancelled at every update in turn: the interruption reaches the caller with the
// archive closed, a box is loaded wholly or not at all, in tree order, and the next load, with
// the same extractor, fetches everything again.
TEST_F(DatenBoxZKTFixture, ACancelledLoadLeavesTheArchiveClosed) {
    for (FixtureSpektrum const& s : spektren)
        Messung(s.seriennummer, s.datei);
    bool zwischenDenBoxen = false;
    bool durchgelaufen = false;
    // The cancel moves one update further with each pass until a load gets through uninterrupted.
    // The bound of 100 only keeps the loop finite; reaching it without a full load fails the check
    // at the end.
    for (int n = 1; n < 100 && !durchgelaufen; ++n) {
        SCOPED_TRACE(n);
        // A new tree per pass, so the boxes begin unloaded and nothing from the pass before can
        // make a cancelled load look complete.
        CDatenBoxWurzel baum;
        baum.Initialisieren(&sammlung, 1, 0);
        baum.wurzel = &baum;
        baum.umgebung = &praesentation;
        CDatenBox gruppe;
        gruppe.Initialisieren(&sammlung, CDatenBox::TypGruppe, 20);
        gruppe.name = L"Spektren";
        baum.UnterboxEinfuegen(&gruppe, nullptr);
        CDatenBoxZKT k1, k2;
        for (CDatenBoxZKT* box : {&k1, &k2}) {
            CString const kanal = box == &k1 ? L"K1" : L"K2";
            box->Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
            box->name = kanal;
            gruppe.UnterboxEinfuegen(box, nullptr);
            box->TexteSetzen(L"Hochlauf", L"Spec", kanal, L"Lager", L"Max");
            box->datenQuinter = box->quinter;
            for (FixtureSpektrum const& s : spektren)
                if (CString(s.kanal.c_str()) == kanal)
                    box->NeueReferenz(messungen.at(s.seriennummer), s.position);
        }
        AbbruchNach oben(n);
        CContainerProgress* fortschritt = nullptr;
        std::unique_ptr<CContainerProgress> behaelter;
        bool abgebrochen = false;
        try {
            // Built inside the try block, so that an interruption thrown while the container is
            // being made is caught like one from the load.
            behaelter = std::make_unique<CContainerProgress>(oben, 1.0F);
            fortschritt = behaelter.get();
            EXPECT_EQ(gruppe.AlleExtrahieren(&extraktor, 255, &CQuinterMFC::TheAsterisks(), fortschritt), 6);
            durchgelaufen = true;
        } catch (CUserInterruption const&) {
            abgebrochen = true;
        }
        EXPECT_FALSE(extraktor.IstOffen());
        // Three curves or none: a box that was interrupted halfway must not keep the curves it
        // already had. The second box may be loaded only if the first one is, because the load
        // follows the tree.
        for (CDatenBoxZKT* box : {&k1, &k2})
            EXPECT_EQ(box->kurven.Anzahl(), box->geladen ? 3 : 0) << platform::ToUtf8(box->name);
        EXPECT_TRUE(k1.geladen || !k2.geladen);
        // Proves that at least one cancel hit the moment when the first box was finished and the
        // second wasn't. If none did, the checks on the order above would say little.
        if (abgebrochen && k1.geladen && !k2.geladen)
            zwischenDenBoxen = true;
        if (abgebrochen) {
            // Loading again after the cancel.
            EXPECT_EQ(gruppe.AlleExtrahieren(&extraktor, 255, &CQuinterMFC::TheAsterisks(), nullptr), 6);
            EXPECT_FALSE(extraktor.IstOffen());
            for (CDatenBoxZKT* box : {&k1, &k2}) {
                EXPECT_TRUE(box->geladen);
                EXPECT_EQ(box->kurven.Anzahl(), 3);
            }
        }
    }
    EXPECT_TRUE(durchgelaufen);
    EXPECT_TRUE(zwischenDenBoxen) << "no cancel fell between the two boxes";
}

}  // namespace

namespace {

// numpy's combination (testdata/limit_eval.py) of the fixture's spectrograms of the three
// measurements on the dates of the result.
std::vector<double> ArraysErwartet(std::filesystem::path const& ordner, std::string const& auftrag) {
    // The stream is a temporary, destroyed at the end of this statement, so the file is closed and
    // complete before the script opens it.
    std::ofstream(ordner / "arrays.json") << auftrag;
    std::string ausgabe;
    EXPECT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("limit_eval.py")) + " " +
                      platform::testing::ShellQuoted((ordner / "arrays.json").string()),
                  ausgabe),
              0)
        << ausgabe;
    std::vector<double> werte;
    std::istringstream strom(ausgabe);
    for (double wert; strom >> wert;)
        werte.push_back(wert);
    return werte;
}

TEST_F(DatenBoxZKTFixture, SpectrogramEvaluationOverTheMeasurementsArrays) {
    CDatenBoxZKT box;
    BoxAnlegen(box, 9, L"Spec", L"K1", L"Max");
    // Per measurement in reference order: its rows' dates and values.
    std::vector<CMessungReferenz*> reihenfolge;
    std::map<CMessungReferenz*, std::pair<std::vector<float>, std::vector<std::vector<float>>>> zeilen;
    for (std::vector<std::string> const& teile : KatalogZeilen(ordner.Path(), "spectrogram", 9)) {
        CMessungReferenz* m = Messung(teile[3], teile[1]);
        if (zeilen.count(m) == 0) {
            box.NeueReferenz(m, std::stoull(teile[4]));
            reihenfolge.push_back(m);
        }
        // The map keeps dates and rows per measurement, but it is ordered by pointer. The separate
        // list reihenfolge keeps the order of the references, and the arrays are later written out
        // by that.
        zeilen[m].first.push_back(std::stof(teile[6]));
        zeilen[m].second.push_back(Zahlen(teile[7]));
    }
    ASSERT_EQ(reihenfolge.size(), 3u);
    // Writes a list in brackets and formats each element with the function given, so a list of
    // rows is made by handing it itself as the formatter. Nine significant digits are enough for a
    // float to be read back unchanged.
    auto liste = [](auto const& werte, auto f) {
        std::ostringstream text;
        text.precision(9);
        text << "[";
        for (size_t i = 0; i < werte.size(); ++i)
            text << (i ? "," : "") << f(werte[i]);
        text << "]";
        return text.str();
    };
    auto zahl = [](float v) {
        std::ostringstream t;
        t.precision(9);
        t << v;
        return t.str();
    };
    float const faktoren[][5] = {{2, 0, 0, 1, 1}, {0, 1, 2, 0, 0}};
    for (auto const& f : faktoren) {
        CAuswLinearkombiParametersatz satz(L"Test");
        satz.FaktorenSetzen(f[0], f[1], f[2], f[3], f[4], 0, 0);
        satz.aufweitung = 0;
        // No Extrahieren comes before this: the evaluation fetches the arrays of the measurements
        // itself and closes the archive again.
        ASSERT_TRUE(box.Auswerten(&satz, 255, &CQuinterMFC::TheAsterisks()));
        EXPECT_TRUE(box.ausgewertet);
        EXPECT_FALSE(extraktor.IstOffen());
        CSigCurveArray const* ergebnis = box.auswerteArray;
        ASSERT_NE(ergebnis, nullptr);
        ASSERT_GT(ergebnis->ALen(), 0u);
        // The dates of the result are taken from the box and handed to the script, which combines
        // the spectrograms at exactly these dates. The test thus compares the values and leaves
        // the choice of the dates to the box.
        std::vector<float> daten;
        for (unsigned z = 0; z < ergebnis->ALen(); ++z)
            daten.push_back(ergebnis->TPos(z));
        std::string arrays, termine;
        for (CMessungReferenz* m : reihenfolge) {
            arrays += (arrays.empty() ? "" : ",") +
                      liste(zeilen[m].second, [&](std::vector<float> const& r) { return liste(r, zahl); });
            termine += (termine.empty() ? "" : ",") + liste(zeilen[m].first, zahl);
        }
        std::vector<double> const erwartet =
            ArraysErwartet(ordner.Path(), R"({"mode": "arrays", "arrays": [)" + arrays + R"(], "dates": [)" + termine +
                                              R"(], "at": )" + liste(daten, zahl) + R"(, "factors": )" +
                                              liste(std::vector<float>(f, f + 5), zahl) + "}");
        unsigned const punkte = ergebnis->Kurve(0)->DLen();
        ASSERT_EQ(erwartet.size(), size_t(ergebnis->ALen()) * punkte);
        // The script's numbers come as one run, row after row, so point i of row z stands at z *
        // punkte + i. The tolerance is a thousandth of the value plus a thousandth, which still
        // leaves room where the expected value is 0.
        for (unsigned z = 0; z < ergebnis->ALen(); ++z)
            for (unsigned i = 0; i < punkte; ++i)
                EXPECT_NEAR(ergebnis->Wert(int(z), int(i)), erwartet[z * punkte + i],
                            1e-3 * (1 + std::fabs(erwartet[z * punkte + i])))
                    << z << " " << i;
    }
}

}  // namespace
