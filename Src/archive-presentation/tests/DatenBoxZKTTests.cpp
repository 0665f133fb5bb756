#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/tests/CairnelTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MainChunkStore.h"
#include "archive/MessungReferenz.h"
#include "archive/StoreModule.h"
#include "archive/ValMonStore.h"

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using pelliontest::TestPraesentation;

namespace {

TEST(DatenBoxZKT, KeyTextsAndDescription) {
    struct Fall {
        wchar_t const* mode;
        wchar_t const* channel;
        wchar_t const* location;
        wchar_t const* parameter;
        int untertyp;
        std::wstring schluessel;
    };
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
        std::fill(std::begin(puffer), std::end(puffer), L'#');
        box.SchluesselText(puffer);
        EXPECT_EQ(std::wstring(puffer), fall.schluessel) << fall.untertyp;
    }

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

// y = skala * (i % 13) over `punkte` points.
CSigCurveExt Spektrum(unsigned punkte, float skala) {
    CSigCurveExt kurve(punkte);
    for (unsigned i = 0; i < punkte; ++i)
        kurve.FData()[i] = skala * float(i % 13);
    kurve.SetVIMinMax(0, int(punkte) - 1);
    kurve.SetName(L"Spektrum");
    return kurve;
}

CSigPairs Paare(unsigned anzahl, float skala) {
    CSigPairs paare;
    for (unsigned i = 0; i < anzahl; ++i)
        paare.NeuesPaar(float(100 * i), skala * float(i));
    return paare;
}

// One archived test: spectra K1 (scale `skala`, with a limit of twice it when `grenze`) and K2,
// and a value-monitor track of point lists on K1 (a limit polygon with `grenze`).
void MessungSchreiben(CFile& datei, float skala, bool grenze) {
    cairnel_test::ArchiveTree baum;
    baum.main->MessungDatenSetzen(1700000000, L"Typ", L"", L"", L"S");
    CSigCurveExt const spektrum = Spektrum(64, skala);
    CSigCurveExt const limit = Spektrum(64, 2 * skala);
    baum.spectra->LiefereMccZu(L"Hochlauf", L"K1", L"Lager", L"Spec", L"Max", L"")
        ->FillDataContent(&spektrum, grenze ? &limit : nullptr);
    CSigCurveExt const anderes = Spektrum(64, 100.0f);
    baum.spectra->LiefereMccZu(L"Hochlauf", L"K2", L"Lager", L"Spec", L"Max", L"")->FillDataContent(&anderes, nullptr);
    CSigPairs const paare = Paare(5, skala);
    CSigPairs const polygon = Paare(3, 10 * skala);
    baum.tracks->LiefereVmcZu(L"Hochlauf", L"K1", L"Lager", L"", L"", L"")
        ->FillDataContent(&paare, grenze ? &polygon : nullptr, nullptr, nullptr);
    cairnel_test::WriteTree(baum, datei);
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
    for (std::string zeile; std::getline(zeilen, zeile);) {
        std::vector<std::string> teile;
        std::istringstream felder(zeile);
        for (std::string feld; std::getline(felder, feld, '|');)
            teile.push_back(feld);
        if (teile.size() < 4 || teile[3] != "K1")
            continue;
        auto const at = teile[1].find('@');
        positionen[teile[0] + "|" + teile[1].substr(0, at)] = std::stoull(teile[1].substr(at + 1));
    }
    return positionen;
}

class DatenBeschaffenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(extraktor.Initialisieren(true));
        dateiA = ordner.File("A.mzq");
        dateiB = ordner.File("B.mzq");
        {
            CFile a(dateiA, CFile::modeCreate | CFile::modeWrite);
            MessungSchreiben(a, 1.0f, true);
            MessungSchreiben(a, 2.0f, false);
            CFile b(dateiB, CFile::modeCreate | CFile::modeWrite);
            MessungSchreiben(b, 3.0f, true);
        }
        positionenA = Positionen(dateiA);
        positionenB = Positionen(dateiB);
        ASSERT_EQ(positionenA.size(), 4u);
        ASSERT_EQ(positionenB.size(), 2u);
        praesentation.extraktor = &extraktor;
        wurzel.umgebung = &praesentation;
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
        box.wurzel = &wurzel;
        box.TexteSetzen(L"Hochlauf", L"Spec", L"K1", L"Lager", L"Max");
        box.datenQuinter = box.quinter;
        for (int i = 0; i < 3; ++i)
            messungen[i] = sammlung.NeueMessung();
        praesentation.archive[messungen[0]] = dateiA;
        praesentation.archive[messungen[1]] = dateiA;
        praesentation.archive[messungen[2]] = dateiB;
        alterHaken = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            meldungen.push_back(platform::ToUtf8(text));
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(alterHaken);
        box.DatenBeschaffen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // A reference of measurement i standing at the chunk of `typ` of test `test` in its file.
    CDatenReferenz* Referenz(int i, int test, char const* typ) {
        auto& positionen = i < 2 ? positionenA : positionenB;
        CDatenReferenz* referenz = box.NeueReferenz(messungen[i], positionen.at(std::to_string(test) + "|" + typ));
        return referenz;
    }

    seatest::TempFolder ordner;
    CString dateiA, dateiB;
    std::map<std::string, uint64_t> positionenA, positionenB;
    CGtrExtraktor extraktor;
    TestPraesentation praesentation;
    CDatenBoxWurzel wurzel;
    CMessungReferenzSammlung sammlung;
    CMessungReferenz* messungen[3] = {};
    CDatenBoxZKT box;
    std::vector<std::string> meldungen;
    platform::MessageBoxHook alterHaken;
};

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
        // Stored in steps of a 255th of the range: whole values tell the files apart.
        return kurve != nullptr ? std::round(kurve->FData()[1]) : -1.0f;
    };
    auto ersetzen = [&](float skala) {
        CString const neu = ordner.File("neu.mzq");
        {
            CFile datei(neu, CFile::modeCreate | CFile::modeWrite);
            MessungSchreiben(datei, skala, true);
            MessungSchreiben(datei, skala, false);
        }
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
    referenz->StartImFile(positionenA.at("0|GtMC") + 4);
    EXPECT_FALSE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    EXPECT_FALSE(extraktor.IstOffen());
    // The value-monitor chunk read as spectra.
    referenz->StartImFile(positionenA.at("0|GtVC"));
    EXPECT_FALSE(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, nullptr, nullptr));
    EXPECT_EQ(kurve, nullptr);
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
    std::ifstream ein(pelliontest::TestDaten("fetch-throws.bin"), std::ios::binary);
    std::vector<char> const bytes((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 5u);
    CString const kaputt = ordner.File("kaputt.mzq");
    {
        std::ofstream aus(platform::ToUtf8(kaputt), std::ios::binary);
        aus.write(bytes.data() + 5, std::streamsize(bytes.size() - 5));
    }
    box.UntertypSetzen(8);
    CDatenReferenz* referenz = Referenz(0, 0, "GtVC");
    referenz->StartImFile(459);
    praesentation.archive[messungen[0]] = kaputt;
    CSigCurveExt* kurve = nullptr;
    CSigPairs* paare = nullptr;
    EXPECT_THROW(box.DatenBeschaffen(&extraktor, referenz, &kurve, nullptr, &paare, nullptr), CStorageException);
    EXPECT_FALSE(extraktor.IstOffen());
    // The next fetch opens its archive afresh.
    box.TexteSetzen(L"Hochlauf", L"", L"K1", L"Lager", L"");
    box.datenQuinter = box.quinter;
    EXPECT_TRUE(box.DatenBeschaffen(&extraktor, Referenz(2, 0, "GtVC"), &kurve, nullptr, &paare, nullptr));
    EXPECT_EQ(extraktor.Pfad(), dateiB);
}

}  // namespace

namespace {

TEST(DatenBoxZKT, GetterFindsOrMakesLevels) {
    CMessungReferenzSammlung sammlung;
    CObList liste;
    CDatenBoxWurzel wurzel;
    wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
    wurzel.wurzel = &wurzel;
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
    gruppe.unterboxen.RemoveAll();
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
    messung->ZeitTextBilden();
    CMessungReferenz* zweiteArt = sammlung.NeueMessung();
    zweiteArt->EigenschaftenSetzen(1700000060, L"SN-18", L"Getriebe B", L"Basis", L"Stand 4", L"Linie 1");
    zweiteArt->SetzeQmr73Messung(true);
    zweiteArt->ZeitTextBilden();
    ASSERT_FALSE(messung->ZeitText().IsEmpty());
    ASSERT_TRUE(zweiteArt->IstQmr73Messung());

    CDarstellOptionen optionen;
    TestPraesentation praesentation;
    praesentation.optionen = &optionen;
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
