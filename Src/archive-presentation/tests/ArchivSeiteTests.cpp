// Loading archives into the presentation's collection: the archives and expected collections of
// testdata/make_archives.py.

#include "PraesentationTestSupport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"

#include "archive/MessungReferenz.h"
#include "archive/tests/FortschrittTestSupport.h"

#include "Bellcove/ResourceList.h"

#include "platform/core/UiLanguage.h"
#include "platform/core/UserFolders.h"
#include "platform/testing/Environment.h"
#include "platform/testing/Processes.h"

#include "PellionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

using pelliontest::Aufteilen;
using pelliontest::PraesentationTest;

namespace {

class ArchivSeite : public PraesentationTest {
protected:
    CGtrArPrArchive& Seite() { return *m_modul->ArchivSeite(); }
};

// Records the announcements of the dispatcher's "PräsentationTutEtwas".
struct Ansagen : CCommandDispatcherClient {
    explicit Ansagen(CCommandDispatcher& dispatcher) : m_dispatcher(dispatcher) {
        dispatcher.AddClient(pellion::kTutEtwas, this, AsCommandHandler(&Ansagen::Melden), L"test", nullptr);
    }
    ~Ansagen() { m_dispatcher.RemoveClient(static_cast<CCommandDispatcherClient const*>(this)); }
    long Melden(unsigned long, void const* data, wchar_t const* text, void const*) {
        SFernbedienungTexte fuenf;
        SQuinterTexte sechs;
        CFernbedienung::TexteUebernehmen(data, fuenf, sechs);
        befehle.emplace_back(text);
        pfade.emplace_back(fuenf.text1.GetString());
        return 0;
    }
    CCommandDispatcher& m_dispatcher;
    std::vector<std::wstring> befehle;
    std::vector<std::wstring> pfade;
};

}  // namespace

TEST_F(ArchivSeite, EveryArchiveOfTheCatalogueGivesItsReadableMeasurements) {
    for (auto const& zeile : m_katalog["archive"]) {
        SCOPED_TRACE(zeile[0]);
        Machen();
        int const erwartet = std::stoi(zeile[1]);
        EXPECT_EQ(Seite().ArchivEinlesen(Archiv(zeile[0].c_str()), true, nullptr), erwartet > 0);
        EXPECT_EQ(Seriennummern(), Erwartet(zeile.size() > 2 ? zeile[2] : ""));
        // A load that reads nothing removes its entry.
        EXPECT_EQ(Seite().AnzahlArchive(), erwartet > 0 ? 1 : 0);
        if (erwartet > 0) {
            EXPECT_EQ(Seite().Archiv(0).archivId, 0);
            EXPECT_EQ(Seite().Archiv(0).name, CString(Aufteilen(zeile[0], '.')[0].c_str()));
        }
        m_modul.reset();
    }
    // No valid measurement: string 308 naming the file; only deleted ones: no message.
    EXPECT_EQ(Meldungen(L"none.mzq enth\u00e4lt keine g\u00fcltigen Messungen"), 1u);
    EXPECT_EQ(Meldungen(L"only-deleted.mzq enth\u00e4lt"), 0u);
}

TEST_F(ArchivSeite, OneArchiveTwiceReadsOnlyDuplicatesAndKeepsTheFirstLoad) {
    Machen();
    CString const pfad = Archiv("three.mzq");
    ASSERT_TRUE(Seite().ArchivEinlesen(pfad, true, nullptr));
    EXPECT_FALSE(Seite().ArchivEinlesen(pfad, true, nullptr));
    EXPECT_EQ(Meldungen(L"3 doppelte Messungen ignoriert."), 1u);
    EXPECT_EQ(Seriennummern(), Erwartet("S3-0,S3-1,S3-2"));
    // The entry the first load shares stays listed.
    ASSERT_EQ(Seite().AnzahlArchive(), 1);
    EXPECT_EQ(Seite().Archiv(0).archivId, 0);
}

TEST_F(ArchivSeite, DuplicatesAcrossFilesAreDropped) {
    auto const& dup = m_katalog["dup"].at(0);
    Machen();
    ASSERT_TRUE(Seite().ArchivEinlesen(Archiv(dup[0].c_str()), true, nullptr));
    EXPECT_EQ(Seite().ArchivEinlesen(Archiv(dup[1].c_str()), true, nullptr), std::stoi(dup[3]) > 0);
    EXPECT_EQ(Meldungen((std::to_wstring(std::stoi(dup[2])) + L" doppelte Messungen ignoriert.").c_str()), 1u);
    EXPECT_EQ(Seriennummern(), Erwartet("D1,D2,D3,D4"));
    // The first file keeps its measurements; the second owns only the new one.
    CMessungReferenzSammlung const& messungen = *m_modul->Messungen();
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        EXPECT_EQ(messungen.Messung(i)->ArchivId(), messungen.Messung(i)->Seriennummer() == L"D4" ? 1 : 0);
}

// A duplicate is the same in time, serial number, type, test bench and kind; an entry that
// differs in one of them is read, and an entry repeating one read before in the same load is not,
// also when the load brought its names.
TEST_F(ArchivSeite, OnlyWhatIsTheSameInEveryKeyIsADuplicate) {
    auto const& near = m_katalog["near"].at(0);
    Machen();
    ASSERT_TRUE(Seite().ArchivEinlesen(Archiv(near[0].c_str()), true, nullptr));
    CMessungReferenzSammlung const& messungen = *m_modul->Messungen();
    ASSERT_EQ(messungen.Anzahl(), 1u);
    int64_t const basis = messungen.Messung(0)->Zeitpunkt() - 600;
    std::vector<std::string> const erwartet = Aufteilen(near[3], ',');
    EXPECT_EQ(Seite().ArchivEinlesen(Archiv(near[1].c_str()), true, nullptr), !erwartet.empty());
    EXPECT_EQ(Meldungen((std::to_wstring(std::stoi(near[2])) + L" doppelte Messungen ignoriert.").c_str()), 1u);
    std::vector<std::string> gelesen;
    for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
        CMessungReferenz const* m = messungen.Messung(i);
        if (m->ArchivId() == 1)
            gelesen.push_back(platform::ToUtf8(m->TypName()) + "/" + platform::ToUtf8(m->PrfstdName()) + "/" +
                              std::to_string(m->MessArtCode()) + "/" + platform::ToUtf8(m->Seriennummer()) + "/" +
                              std::to_string(m->Zeitpunkt() - basis));
    }
    std::vector<std::string> sortiert = erwartet;
    std::sort(sortiert.begin(), sortiert.end());
    std::sort(gelesen.begin(), gelesen.end());
    EXPECT_EQ(gelesen, sortiert);
}

TEST_F(ArchivSeite, ProgressFromThreeEntriesCaptionedAndCancelKeepsWhatWasRead) {
    cairnel_test::RecordedProgress fortschritt;
    Machen();
    ASSERT_TRUE(Seite().ArchivEinlesen(Archiv("two.mzq"), true, nullptr));
    EXPECT_TRUE(fortschritt.windows.empty()) << "two entries show no progress";
    ASSERT_TRUE(Seite().ArchivEinlesen(Archiv("three.mzq"), true, nullptr));
    ASSERT_EQ(fortschritt.windows.size(), 1u);
    EXPECT_TRUE(fortschritt.windows[0].cancellable);
    EXPECT_EQ(fortschritt.windows[0].range, 3);
    EXPECT_EQ(fortschritt.windows[0].steps, 3);
    EXPECT_EQ(fortschritt.windows[0].caption, L"Daten lesen...  three.mzq");
    EXPECT_TRUE(fortschritt.windows[0].shown);
    EXPECT_TRUE(fortschritt.windows[0].hidden);

    fortschritt.cancelAfter = 7;
    ASSERT_TRUE(Seite().ArchivEinlesen(Archiv("forty.mzq"), true, nullptr));
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 5u + 7u);
}

TEST_F(ArchivSeite, MinimumSizeTimes1024IsRefusedAndOneByteMoreRead) {
    for (auto const& zeile : m_katalog["size"])
        ASSERT_EQ(std::filesystem::file_size(m_ordner.Path() / zeile[0]), std::stoull(zeile[1]));
    Ansagen ansagen(m_dispatcher);
    Machen();
    Seite().m_mindestGroesse = 1;
    EXPECT_EQ(Seite().ArchiveLaden({Archiv("size-1024.mzq"), Archiv("size-1025.mzq"), Archiv("missing.mzq")}, nullptr),
              1);
    EXPECT_EQ(Seriennummern(), Erwartet("SZ-1025"));
    EXPECT_EQ(Meldungen(L"nicht eingelesen, da diese Datei kleiner als 1 kB ist"), 1u);
    EXPECT_EQ(Meldungen(L"size-1024.mzq\nnicht eingelesen"), 1u);
    // The box tells at once why the small file was not loaded.
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(
        m_boxen[0].text,
        (PellionLoadString(150) + L"\n\n" + PellionFormatString2(293, Archiv("size-1024.mzq"), L"1")).GetString());
    // The announcement carries the path, in German for a German user.
    ASSERT_EQ(ansagen.befehle.size(), 1u);
    EXPECT_EQ(ansagen.befehle[0], L"Archive:ArchivLaden");
    EXPECT_EQ(ansagen.pfade[0], Archiv("size-1025.mzq").GetString());
    EXPECT_FALSE(m_modul->DialogSchliessenVerboten());

    // No minimum: every size.
    Machen();
    Seite().m_mindestGroesse = 0;
    platform::testing::ScopedEnv englisch("LC_MESSAGES", "en_US.UTF-8");
    EXPECT_EQ(Seite().ArchiveLaden({Archiv("size-1024.mzq"), Archiv("size-1025.mzq")}, nullptr), 2);
    EXPECT_EQ(ansagen.befehle.back(), L"Archive:LoadArchive");
}

TEST_F(ArchivSeite, FilterRowsOfTheCatalogue) {
    for (auto const& f : m_katalog["filter"]) {
        SCOPED_TRACE(f[0]);
        Machen();
        CGtrArPrArchive& seite = Seite();
        seite.m_filterAktiv = 1;
        seite.m_bewertung = std::stoi(f[2]);
        seite.m_zeitFilter = std::stoi(f[3]);
        seite.m_vonZeit = std::stoll(f[4]);
        seite.m_bisZeit = std::stoll(f[5]);
        seite.m_filterTyp = CString(f[6].c_str());
        seite.m_filterSerNr = CString(f[7].c_str());
        seite.m_filterPrfst = CString(f[8].c_str());
        int const paar = std::stoi(f[9]);
        seite.m_infoTitel[paar] = CString(f[10].c_str());
        seite.m_infoWert[paar] = CString(f[11].c_str());
        std::vector<std::string> const erwartet = Erwartet(f.size() > 12 ? f[12] : "");
        EXPECT_EQ(seite.ArchivEinlesen(Archiv(f[1].c_str()), true, nullptr), !erwartet.empty());
        EXPECT_EQ(Seriennummern(), erwartet);
        m_modul.reset();
    }
}

TEST_F(ArchivSeite, RestoringThreeArchivesTheFirstFailing) {
    m_sea.Set(L"ArchivPresent-Persistenz", L"%d", 1);
    for (char const* name : {"gone.mzq", "two.mzq", "three.mzq"})
        m_sea.AddListLine(L"ArchivPresent-ArchivListe", Archiv(name));
    cairnel_test::RecordedProgress fortschritt;
    m_antworten = {IDOK, IDYES};
    Machen();
    EXPECT_EQ(Seriennummern(), Erwartet("S2-1,S2-2,S3-0,S3-1,S3-2"));
    // The reader's failure to open the missing file is shown (no icon), then the question.
    ASSERT_EQ(m_boxen.size(), 2u);
    EXPECT_NE(m_boxen[0].text.find(Archiv("gone.mzq").GetString()), std::wstring::npos);
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK));
    EXPECT_EQ(m_boxen[1].text, L"Mit dem Laden weiterer Archive fortfahren?");
    EXPECT_EQ(m_boxen[1].typ, unsigned(MB_YESNO | MB_ICONQUESTION));
    ASSERT_EQ(fortschritt.windows.size(), 1u);
    EXPECT_EQ(fortschritt.windows[0].caption, L"Daten lesen...  three.mzq (3/3)");
    EXPECT_EQ(Seite().AnzahlArchive(), 2);

    // Any answer but Yes ends the restoring.
    m_modul.reset();
    m_boxen.clear();
    m_antworten = {IDOK, IDNO};
    Machen();
    EXPECT_TRUE(Seriennummern().empty());
    EXPECT_EQ(m_boxen.size(), 2u);
}

TEST_F(ArchivSeite, IdsFromZeroAndTheRemoteCommands) {
    Machen();
    long ergebnis = 0;
    SFernbedienungTexte texte;
    char const* namen[] = {"two.mzq", "three.mzq", "dup-a.mzq"};
    for (char const* name : namen) {
        texte.text1 = Archiv(name);
        CFernbedienung::Fernbedienen(&m_dispatcher, L"Archive:LoadArchive", texte, SQuinterTexte(), &ergebnis);
        EXPECT_EQ(ergebnis, 1) << name;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_modul->ArchivIdZu(Archiv(namen[i])), i);
        EXPECT_EQ(m_modul->ArchivNameZu(i), Archiv(namen[i]));
    }
    EXPECT_EQ(m_modul->Darstellungen(true), 3) << "each load ends with a refresh of the markings";
    // Removing id 0 by its path: its measurements go, the others stay.
    texte.text1 = Archiv("two.mzq");
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Archive:RemoveArchive", texte, SQuinterTexte(), &ergebnis);
    EXPECT_EQ(ergebnis, 1);
    EXPECT_EQ(Seriennummern(), Erwartet("D1,D2,D3,S3-0,S3-1,S3-2"));
    EXPECT_EQ(Seite().AnzahlArchive(), 2);
    EXPECT_EQ(Seite().ArchivZuId(0), nullptr);
    // Failures give 16; other "Archive:" commands and other prefixes 0.
    texte.text1 = Archiv("none.mzq");
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Archive:ArchivLaden", texte, SQuinterTexte(), &ergebnis);
    EXPECT_EQ(ergebnis, 16);
    texte.text1 = Archiv("never-loaded.mzq");
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Archive:ArchivEntfernen", texte, SQuinterTexte(), &ergebnis);
    EXPECT_EQ(ergebnis, 16);
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Archive:Unknown", texte, SQuinterTexte(), &ergebnis);
    EXPECT_EQ(ergebnis, 0);
    // A name suffix from text 2 is kept with the entry.
    texte.text1 = Archiv("forty.mzq");
    texte.text2 = L"-X";
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Archive:ArchivLaden", texte, SQuinterTexte(), &ergebnis);
    EXPECT_EQ(ergebnis, 1);
    // Ids are never reused: the failed load took 3.
    EXPECT_EQ(m_modul->ArchivIdZu(Archiv("none.mzq")), 3);
    ASSERT_NE(Seite().ArchivZuId(4), nullptr);
    EXPECT_EQ(CGtrArPrArchive::ListenZeile(*Seite().ArchivZuId(4)), L"forty \"-X\"");
    EXPECT_EQ(CGtrArPrArchive::ListenZeile(*Seite().ArchivZuId(4), 40), L"forty \"-X\" [40]");
}

TEST_F(ArchivSeite, TheListGrowsBeyondSixteenAndRemovingMovesTheLastEntry) {
    Machen();
    for (int i = 0; i < 17; ++i)
        Seite().ArchivAnmelden(CString((L"/nowhere/a" + std::to_wstring(i) + L".mzq").c_str()));
    EXPECT_EQ(Seite().AnzahlArchive(), 17);
    EXPECT_EQ(Seite().Kapazitaet(), 32);
    EXPECT_TRUE(Seite().ArchivAustragen(1, false));
    EXPECT_EQ(Seite().Archiv(1).archivId, 16);
    EXPECT_EQ(Seite().Archiv(1).name, L"a16");
    EXPECT_FALSE(Seite().ArchivAustragen(1, false));
}

TEST_F(ArchivSeite, CutAndDamagedArchivesReportAndNothingIsReadPastAChunk) {
    Machen();
    // The catalogue walk stops at the cut; read with exceptions, the archive is refused whole,
    // with the reader's texts in the output window and in a box.
    EXPECT_FALSE(Seite().ArchivEinlesen(Archiv("cut.mzq"), true, nullptr));
    EXPECT_TRUE(Seriennummern().empty());
    EXPECT_EQ(Meldungen(L"Unexpected EOF in ReadChunkData [CGtrChunkStore MainChunkStore"), 1u);
    EXPECT_EQ(Meldungen(L"cut.mzq enth\u00e4lt keine g\u00fcltigen Messungen"), 1u);
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0].text.rfind(L"Unexpected EOF in ReadChunkData\n", 0), 0u);
    EXPECT_EQ(Seite().AnzahlArchive(), 0);
    ASSERT_TRUE(Seite().ArchivEinlesen(Archiv("two.mzq"), true, nullptr));
    // Garbage in place of an archive: refused with a message, nothing read.
    seatest::WriteBytes(Archiv("garbage.mzq"), std::string(5000, '\x7f'));
    EXPECT_FALSE(Seite().ArchivEinlesen(Archiv("garbage.mzq"), true, nullptr));
    EXPECT_EQ(Seriennummern(), Erwartet("S2-1,S2-2"));
    EXPECT_GE(m_berichte.Containing(L"garbage.mzq").size(), 1u);
}

TEST_F(ArchivSeite, SettingsRoundTripWithTheirStoredForms) {
    Machen();
    CGtrArPrArchive& seite = Seite();
    seite.m_persistenz = 1;
    seite.m_bewertung = 0;
    seite.m_zeitFilter = 1;
    seite.m_vonZeit = 0x65000000;
    seite.m_bisZeit = 0x65000abc;
    seite.m_filterTyp = L"Typ-B";
    seite.m_infoTitel[1] = L"Schicht";
    seite.m_infoWert[1] = L"Nacht";
    seite.m_pruefzustand = L"Hochlauf";
    seite.m_datenArt = 2;
    seite.m_mindestGroesse = 7;
    ASSERT_TRUE(seite.ArchivEinlesen(Archiv("two.mzq"), true, nullptr));
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    CString zeile;
    m_sea.GetLine(L"ArchivPresent-FilterZeit", zeile);
    EXPECT_NE(zeile.Find(L"0 1 65000000 65000abc"), -1) << platform::ToUtf8(zeile);
    CResourceList liste(&m_sea, L"ArchivPresent-ArchivListe");
    ASSERT_EQ(liste.NrElements(), 1u);

    m_modul.reset();
    Machen();
    CGtrArPrArchive& wieder = Seite();
    EXPECT_EQ(wieder.m_bewertung, 0);
    EXPECT_EQ(wieder.m_vonZeit, 0x65000000);
    EXPECT_EQ(wieder.m_bisZeit, 0x65000abc);
    EXPECT_EQ(wieder.m_filterTyp, L"Typ-B");
    EXPECT_EQ(wieder.m_infoTitel[1], L"Schicht");
    EXPECT_EQ(wieder.m_infoWert[1], L"Nacht");
    EXPECT_EQ(wieder.m_pruefzustand, L"Hochlauf");
    EXPECT_EQ(wieder.m_datenArt, 2);
    EXPECT_EQ(wieder.m_mindestGroesse, 7);
    EXPECT_EQ(Seriennummern(), Erwartet("S2-1,S2-2")) << "restored at start";
}

// Many small files: the box names the first three and counts the rest.
TEST_F(ArchivSeite, TheBoxNamesTheFirstThreeSmallFilesAndCountsTheOthers) {
    Machen();
    Seite().m_mindestGroesse = 1000;
    std::vector<CString> pfade;
    for (auto const& zeile : m_katalog["archive"])
        pfade.push_back(Archiv(zeile[0].c_str()));
    ASSERT_GE(pfade.size(), 5u);
    EXPECT_EQ(Seite().ArchiveLaden(pfade, nullptr), 0);
    ASSERT_EQ(m_boxen.size(), 1u);
    std::wstring const& text = m_boxen[0].text;
    size_t genannt = 0;
    for (size_t at = text.find(L"kleiner als 1000 kB"); at != std::wstring::npos;
         at = text.find(L"kleiner als 1000 kB", at + 1))
        ++genannt;
    EXPECT_EQ(genannt, 3u);
    CString weitere;
    weitere.Format(L"%d", int(pfade.size()) - 3);
    EXPECT_NE(text.find(PellionFormatString(316, weitere).GetString()), std::wstring::npos)
        << platform::ToUtf8(text.c_str());
}

// The last folder is a folder of this machine: the default's drive letter and a stored one are
// taken to the user's folders, the dialogs start in the nearest folder that exists, and a path
// with '/' separators moves the last folder.
TEST_F(ArchivSeite, TheLastFolderIsThisMachinesAndTheDialogsStartInAnExistingFolder) {
    platform::testing::ScopedEnv daten("XDG_DATA_HOME", (m_ordner / "daten").c_str());
    Machen();
    CString const standard = platform::UserFolderOf(L"C:\\Brenlo\\Measurement\\Zentavo\\");
    EXPECT_EQ(Seite().m_letzterOrdner, standard);
    EXPECT_EQ(standard, CString((m_ordner / "daten/sonvara/Brenlo/Measurement/Zentavo/").c_str()));
    // Nothing of it exists yet: the dialogs start in the test's folder, the nearest that does.
    EXPECT_EQ(Seite().DialogOrdner(), CString(m_ordner.Path().c_str()) + L"/");
    std::filesystem::create_directories(m_ordner / "daten/sonvara/Brenlo");
    EXPECT_EQ(Seite().DialogOrdner(), CString((m_ordner / "daten/sonvara/Brenlo/").c_str()));
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    CString zeile;
    m_sea.GetLine(L"ArchivPresent-Arbeitsverzeichnis", zeile);
    EXPECT_EQ(zeile.Find(L"C:"), -1) << platform::ToUtf8(zeile);

    m_modul.reset();
    m_sea.Set(L"ArchivPresent-Arbeitsverzeichnis", L"%s", CString(L"D:\\Messungen\\"));
    Machen();
    EXPECT_EQ(Seite().m_letzterOrdner, CString((m_ordner / "daten/sonvara/Messungen/").c_str()));
    Seite().m_mindestGroesse = 0;
    ASSERT_EQ(Seite().ArchiveLaden({Archiv("two.mzq")}, nullptr), 1);
    EXPECT_EQ(Seite().m_letzterOrdner, CString(m_ordner.Path().c_str()) + L"/");
}

// The folder is the user's: the project's sea gets it only when the user went to another one; a
// stored one stays as it stands (a drive letter form is each user's own folder).
TEST_F(ArchivSeite, TheLastFolderIsWrittenOnlyOnceTheUserWentToAnother) {
    platform::testing::ScopedEnv daten("XDG_DATA_HOME", (m_ordner / "daten").c_str());
    Machen();
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    EXPECT_FALSE(m_sea.HasEntry(L"ArchivPresent-Arbeitsverzeichnis"));

    m_modul.reset();
    m_sea.Set(L"ArchivPresent-Arbeitsverzeichnis", L"%s", CString(L"D:\\Messungen\\"));
    Machen();
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    CString zeile;
    m_sea.GetLine(L"ArchivPresent-Arbeitsverzeichnis", zeile);
    EXPECT_NE(zeile.Find(L"D:\\Messungen\\"), -1) << platform::ToUtf8(zeile);
    Seite().m_mindestGroesse = 0;
    ASSERT_EQ(Seite().ArchiveLaden({Archiv("two.mzq")}, nullptr), 1);
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    m_sea.GetLine(L"ArchivPresent-Arbeitsverzeichnis", zeile);
    EXPECT_NE(zeile.Find(CString(m_ordner.Path().c_str()) + L"/"), -1) << platform::ToUtf8(zeile);
}

TEST_F(ArchivSeite, OverlongSettingsAreCutNamingTheKeyAndLateTimesBounded) {
    m_sea.Set(L"ArchivPresent-FilterTyp", L"%s", CString(std::wstring(100, L'T').c_str()));
    m_sea.Set(L"ArchivPresent-Arbeitsverzeichnis", L"%s", CString((L"/" + std::wstring(300, L'o')).c_str()));
    Machen();
    EXPECT_EQ(Seite().m_filterTyp.GetLength(), 79);
    EXPECT_EQ(Seite().m_letzterOrdner.GetLength(), 259);
    EXPECT_EQ(Meldungen(L"ArchivPresent-FilterTyp: 100 characters, cut to 79."), 1u);
    EXPECT_EQ(Meldungen(L"ArchivPresent-Arbeitsverzeichnis: 301 characters, cut to 259."), 1u);
    // A time past what 32 bits hold is written as the last one they hold, named.
    Seite().m_bisZeit = 0x100000005LL;
    m_modul->OnSpecialMode(0, nullptr, L"$Shutdown", nullptr);
    EXPECT_EQ(Meldungen(L"ArchivPresent-FilterZeit: time 4294967301 does not fit"), 1u);
    CString zeile;
    m_sea.GetLine(L"ArchivPresent-FilterZeit", zeile);
    EXPECT_NE(zeile.Find(L"ffffffff"), -1) << platform::ToUtf8(zeile);
}

TEST_F(ArchivSeite, OneMeasurementByPosition) {
    Machen();
    auto const& zeilen = m_katalog["archive"];
    (void)zeilen;
    CMessungReferenz* erste = m_modul->ArchivMessungLaden(Archiv("three.mzq"), 0);
    ASSERT_NE(erste, nullptr);
    EXPECT_EQ(erste->Seriennummer(), L"S3-0");
    EXPECT_EQ(m_modul->ArchivMessungLaden(Archiv("three.mzq"), 0), erste) << "found again, not read again";
    EXPECT_EQ(m_modul->ArchivMessungLaden(Archiv("three.mzq"), 12345), nullptr);
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 1u);
}

TEST_F(ArchivSeite, FolderLoadingCountsLoadedAndFailedAndStops) {
    Machen();
    Seite().m_mindestGroesse = 0;
    int gemeldet = 0;
    int const geladen = Seite().OrdnerLaden(CString(m_ordner.Path().c_str()), [&](CString const& datei, int, int) {
        EXPECT_EQ(datei.Right(4), L".mzq");
        ++gemeldet;
        return true;
    });
    int mitMessungen = 0;
    int ohne = 0;
    std::set<std::string> alle;
    for (auto const& zeile : m_katalog["archive"]) {
        (std::stoi(zeile[1]) > 0 ? mitMessungen : ohne) += 1;
        for (std::string const& nummer : Aufteilen(zeile.size() > 2 ? zeile[2] : "", ','))
            alle.insert(nummer);
    }
    EXPECT_EQ(geladen, mitMessungen);
    EXPECT_EQ(gemeldet, mitMessungen + ohne);
    EXPECT_EQ(Seriennummern(), std::vector<std::string>(alle.begin(), alle.end()));
    EXPECT_EQ(Seite().m_letzterOrdner, CString(m_ordner.Path().c_str()) + L"/");
    ASSERT_FALSE(m_boxen.empty());
    EXPECT_EQ(m_boxen.back().text, PellionLoadString(150).GetString());
    EXPECT_EQ(m_boxen.back().typ, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_FALSE(m_modul->DialogSchliessenVerboten());

    // A minimum refuses small files before they are tried; a stop ends the loop.
    Machen();
    Seite().m_mindestGroesse = 1;
    gemeldet = 0;
    EXPECT_EQ(Seite().OrdnerLaden(CString(m_ordner.Path().c_str()),
                                  [&](CString const&, int, int) { return ++gemeldet <= 1; }),
              1);
    EXPECT_EQ(gemeldet, 2);
    EXPECT_GE(Meldungen(L"kleiner als 1 kB ist"), 1u);
    ASSERT_FALSE(m_boxen.empty());
    EXPECT_NE(m_boxen.back().text.find(L"kleiner als 1 kB ist"), std::wstring::npos);

    // An empty folder: string 7.
    m_boxen.clear();
    std::filesystem::create_directory(m_ordner / "leer");
    EXPECT_EQ(Seite().OrdnerLaden(CString((m_ordner / "leer").c_str()), nullptr), 0);
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0].text, PellionFormatString(7, CString((m_ordner / "leer/").c_str())).GetString());
}

// A read-only archive is a regular file like any other: the folder loading reads it; what is
// not a regular file (a folder named like an archive) counts as failed.
TEST_F(ArchivSeite, FolderLoadingReadsReadOnlyArchives) {
    std::filesystem::path const ordner = m_ordner / "nur-lesen";
    std::filesystem::create_directory(ordner);
    std::filesystem::copy_file(m_ordner / "two.mzq", ordner / "two.mzq");
    std::filesystem::permissions(ordner / "two.mzq",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    std::filesystem::create_directory(ordner / "kein-archiv.mzq");
    Machen();
    Seite().m_mindestGroesse = 0;
    EXPECT_EQ(Seite().OrdnerLaden(CString(ordner.c_str()), nullptr), 1);
    EXPECT_EQ(Seriennummern(), Erwartet("S2-1,S2-2"));
    ASSERT_FALSE(m_boxen.empty());
    EXPECT_EQ(m_boxen.back().text, PellionLoadString(150).GetString()) << "the folder counts as not loaded";
    std::filesystem::permissions(ordner / "two.mzq", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(ArchivSeite, CleaningUpCompactsTheFileAndReadsNothing) {
    Machen();
    CString const pfad = Archiv("some-deleted.mzq");
    ASSERT_TRUE(Seite().ArchivEinlesen(pfad, true, nullptr));
    auto const vorher = std::filesystem::file_size(m_ordner / "some-deleted.mzq");
    EXPECT_TRUE(Seite().ArchivAufraeumen(m_modul->ArchivIdZu(pfad)));
    EXPECT_TRUE(Seriennummern().empty()) << "not read again";
    EXPECT_EQ(Seite().AnzahlArchive(), 0);
    EXPECT_LT(std::filesystem::file_size(m_ordner / "some-deleted.mzq"), vorher);
    std::string ausgabe;
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " +
                      platform::testing::ShellQuoted(pelliontest::TestDaten("../../archive/testdata/archive_tool.py")) +
                      " catalogue " + platform::testing::ShellQuoted(platform::ToUtf8(pfad)),
                  ausgabe),
              0)
        << ausgabe;
    EXPECT_EQ(ausgabe.find("deleted@"), std::string::npos) << ausgabe;
    EXPECT_EQ(std::count(ausgabe.begin(), ausgabe.end(), '\n'), 2) << ausgabe;
    // And it reads the two measurements again.
    ASSERT_TRUE(Seite().ArchivEinlesen(pfad, true, nullptr));
    EXPECT_EQ(Seriennummern(), Erwartet("SD-0,SD-2"));
}
