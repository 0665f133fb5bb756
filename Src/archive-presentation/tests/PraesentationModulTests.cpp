// The presentation module: its settings, borrowed projects, titles, list refreshes and its own
// remote-control commands; the switch-in of borrowed projects.

#include "PraesentationTestSupport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/PraesentationFenster.h"

#include "databases/ResultDbArchiveFileService.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/Rapport.h"

#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceEntry.h"

#include "platform/core/FolderWatch.h"
#include "platform/core/MessageQueue.h"
#include "platform/testing/Processes.h"

#include "KombiProtokoll.h"
#include "PellionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using pelliontest::PraesentationTest;

namespace {

// Checks the presentation module from outside: a test puts settings lines and archives in place,
// has Machen() create m_modul and then compares what the module reports, writes or shows. The
// order matters, because settings lines are read at creation; a test that needs other start values
// drops m_modul and calls Machen() again. Settings come back as text through m_sea after
// OnSpecialMode has been sent a save text. Message boxes do not wait for a user: they are
// collected in m_boxen, and m_antworten holds the prepared answers. Borrowed projects are made of
// small sea files that name one another, and list refreshes are followed through counters on the
// module and a callback on the list.
class PraesentationModul : public PraesentationTest {
protected:
    // GetLine's own result is dropped, so the caller judges by the text alone. The report options
    // test takes a non-empty text as proof that the line was created.
    CString Zeile(wchar_t const* key) {
        CString zeile;
        m_sea.GetLine(key, zeile);
        return zeile;
    }
    // The module with two.mzq loaded; its list, whose window counts the showings of its rows.
    CGtrArPrListe& ListeMitZweiMessungen(int& gezeigt) {
        Machen();
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and so does not
        // compile in a function that returns a reference.
        EXPECT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
        m_modul->ArchivLadenAbschliessen();
        CGtrArPrListe& liste = *m_modul->ListenSeite();
        // The callback keeps a reference to the caller's counter, while the module lives on in the
        // fixture after the test body. Callers therefore set an empty callback before their
        // counter goes out of scope. Calls with zeigen false are not counted; the result true
        // stands for a window that exists.
        liste.ZeilenFensterSetzen([&gezeigt](bool zeigen) {
            gezeigt += zeigen ? 1 : 0;
            return true;
        });
        return liste;
    }
    // Writes a sea file.
    CString See(char const* name, std::vector<std::string> const& zeilen) {
        // The returned full path is what a test enters in BorrowedProjectsList. Inside the files
        // the next sea is named by its bare file name, so all of them must lie in the same folder.
        CString const pfad = Archiv(name);
        seatest::WriteBytes(pfad, seatest::SeaText(zeilen));
        return pfad;
    }
};

}  // namespace

TEST_F(PraesentationModul, OptionsAreCreatedAndTheReservedValueWrittenAsOne) {
    Machen();
    EXPECT_NE(Zeile(L"ArchivPresent-Optionen").Find(L"0 1 1"), -1)
        << platform::ToUtf8(Zeile(L"ArchivPresent-Optionen"));
    // The three numbers are the database page's visibility, the reserved value and the automatic
    // refresh: 0 1 1 gives a hidden page and a refresh that is on.
    EXPECT_FALSE(m_modul->DatenbankSeiteSichtbar());
    EXPECT_TRUE(m_modul->AutoRefreshMessungen());

    // The line is read at creation, so the changed numbers need a new module. From 1 5 0 it takes
    // 1 and 0 for the page and the refresh; the 5 comes back as 1 on saving.
    m_modul.reset();
    m_sea.Set(L"ArchivPresent-Optionen", L"%d %d %d", 1, 5, 0);
    Machen();
    EXPECT_TRUE(m_modul->DatenbankSeiteSichtbar());
    EXPECT_FALSE(m_modul->AutoRefreshMessungen());
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    EXPECT_NE(Zeile(L"ArchivPresent-Optionen").Find(L"1 1 0"), -1)
        << platform::ToUtf8(Zeile(L"ArchivPresent-Optionen"));
    // Other texts do nothing.
    m_sea.Set(L"ArchivPresent-Optionen", L"%d %d %d", 0, 9, 1);
    // The 9 serves as a marker. A save at this point would replace the line by the module's own 1
    // 1 0, so finding 0 9 1 untouched proves that $Idle wrote nothing.
    EXPECT_EQ(m_modul->OnSpecialMode(0, nullptr, L"$Idle", nullptr), 0);
    EXPECT_NE(Zeile(L"ArchivPresent-Optionen").Find(L"0 9 1"), -1);
}

// The pages read their settings at creation and write them at saving each in its order: in a
// fresh sea their entries follow one another in that order.
TEST_F(PraesentationModul, ThePagesReadAndWriteTheirSettingsInTheirOrder) {
    // Gives for each key the index of its first line in the sea, or -1 when there is none; the
    // loop condition ends the search at the first hit.
    auto stellen = [this](std::vector<wchar_t const*> const& keys) {
        std::vector<int> stellen;
        for (wchar_t const* key : keys) {
            int stelle = -1;
            for (int i = 0; i < m_sea.NrLines() && stelle < 0; ++i)
                if (m_sea.GetLineAt(i)->Name() == key)
                    stelle = i;
            stellen.push_back(stelle);
        }
        return stellen;
    };
    // Checking the first index against -1 is enough: a missing key further on breaks the sorting,
    // as in 0, 3, -1. The adjacent_find part rejects equal neighbours, which is_sorted lets pass.
    // At least one key is required, since front() of an empty vector is undefined.
    auto aufsteigend = [](std::vector<int> const& stellen) {
        return stellen.front() >= 0 && std::is_sorted(stellen.begin(), stellen.end()) &&
               std::adjacent_find(stellen.begin(), stellen.end()) == stellen.end();
    };
    Machen();
    // Layouts, archives, data, report, list, groups.
    std::vector<int> const gelesen = stellen({L"ArchivPresent-Farben", L"ArchivPresent-Persistenz",
                                              L"ArchivPresent-DarstellungsOptionen", L"ArchivPresent-RapportOptionen",
                                              L"ArchivPresent-Liste-WelcheSpalten", L"ArchivPresent-Gruppen-Optionen"});
    EXPECT_TRUE(aufsteigend(gelesen)) << ::testing::PrintToString(gelesen);
    // The directory list is expected among the written lines but not among those read above, so a
    // search path is entered first to give it content.
    m_modul->SQLSeite()->ArchivDateien().ArchivSuchpfade().AddTail(m_ordner.WidePath());
    for (wchar_t const* modus : {L"$FileSave", L"$Shutdown"}) {
        // Without emptying the sea the lines made at creation would keep their places and the
        // check would see the reading order. The two orders differ: layouts are read before
        // archives, but archives are written before layouts.
        m_sea.PurgeDataBase();
        m_modul->OnSpecialMode(0, nullptr, modus, nullptr);
        // Database, archives, layouts, data, report, list, groups.
        std::vector<int> const geschrieben =
            stellen({L"GtrArchivPresent-DirectoryList", L"ArchivPresent-Persistenz", L"ArchivPresent-Farben",
                     L"ArchivPresent-DarstellungsOptionen", L"ArchivPresent-RapportOptionen",
                     L"ArchivPresent-Liste-WelcheSpalten", L"ArchivPresent-Gruppen-Optionen"});
        EXPECT_TRUE(aufsteigend(geschrieben))
            << platform::ToUtf8(modus) << " " << ::testing::PrintToString(geschrieben);
    }
}

// After the project's settings changed the module takes the base sea's Unicode flag again and
// its data page the time-zone correction.
TEST_F(PraesentationModul, NewProjectSettingsAreTheBaseSeasUnicodeFlagAndTheTimeZoneCorrection) {
    CResourceSea* basis = m_seas.Seas().BaseSea();
    ASSERT_NE(basis, nullptr);
    Machen();
    // Each round first expects the old value and then the new one, so the flag has to change every
    // time: the module must start with true, and the rounds take it to false, true and false
    // again.
    for (bool const unicode : {false, true, false}) {
        basis->SaveAsUnicode(unicode);
        EXPECT_NE(m_modul->SaveAsUnicode(), unicode) << "read only when asked";
        m_modul->NeueProjektEinstellungen();
        EXPECT_EQ(m_modul->SaveAsUnicode(), unicode);
    }
    ASSERT_NE(m_modul->DatenBaum(), nullptr);
    // The bias is taken over even when the correction is off: 0 120 gives a false flag and still a
    // bias of 120.
    for (auto const& [an, bias] : {std::pair(0, 120), std::pair(1, -60)}) {
        m_sea.Set(L"ZeitzonenOrtszeitKorrektur", L"%d %d", an, bias);
        m_modul->NeueProjektEinstellungen();
        EXPECT_EQ(m_modul->DatenBaum()->zeitzonenKorrektur, an != 0);
        EXPECT_EQ(m_modul->DatenBaum()->festerAufnahmeBias, bias);
    }
}

// Without a sea of its own the module takes the system's application sea, and the Unicode flag
// from the base sea.
TEST_F(PraesentationModul, WithoutItsOwnSeaTheUnicodeFlagIsTheBaseSeas) {
    CResourceSea* basis = m_seas.Seas().BaseSea();
    CResourceSea* anwendung = CSeaBase::ApplicationSea();
    ASSERT_NE(basis, nullptr);
    ASSERT_NE(anwendung, nullptr);
    ASSERT_NE(basis, anwendung);
    seatest::ScopedProjectFolder const projekt(m_ordner.WidePath());
    for (bool const unicode : {false, true}) {
        // The two seas get opposite flags, so the module's value tells which one it was read from.
        // This works only because they were shown above to be different objects; otherwise the
        // second call would overwrite the first.
        basis->SaveAsUnicode(unicode);
        anwendung->SaveAsUnicode(!unicode);
        // Built by hand instead of with Machen(), because Create must get no sea here. The module
        // is made anew in each round, as the test is about the flag it holds right after creation.
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->ConnectCommandDispatcher(&m_dispatcher);
        m_modul->Create(L"ArchivPresent", nullptr);
        EXPECT_EQ(m_modul->ApplicationSea(), anwendung);
        EXPECT_EQ(m_modul->SaveAsUnicode(), unicode);
        m_modul.reset();
    }
}

TEST_F(PraesentationModul, TheReportOptionsAreReadAtCreationAndWrittenOnSave) {
    // The numbers land in the page's fields in the order checked below, from DruckenIgnorieren = 1
    // to Verbose = 2. The replacement text holds a comma and blanks and must still arrive whole.
    m_sea.Set(L"ArchivPresent-RapportOptionen", L"%d %d %d %d %d %d", 1, 0, 1, 0, 1, 2);
    m_sea.Set(L"ArchivPresent-ZusatzErsetzung1", L"%d %s", 1, L"[A]=1, [B]=2");
    Machen();
    CGtrArPrRapport& seite = *m_modul->RapportSeite();
    EXPECT_EQ(seite.DruckenIgnorieren, 1);
    EXPECT_EQ(seite.ZuordnungenAufAnfang, 0);
    EXPECT_EQ(seite.KeineFehlermeldungen, 1);
    EXPECT_EQ(seite.DialogeUnsichtbar, 0);
    EXPECT_EQ(seite.Wiederholen, 1);
    EXPECT_EQ(seite.Verbose, 2);
    EXPECT_EQ(seite.ZusatzErsetzung1An, 1);
    EXPECT_EQ(seite.ZusatzErsetzung1, L"[A]=1, [B]=2");
    // The missing second one is created with its defaults.
    EXPECT_EQ(seite.ZusatzErsetzung2An, 0);
    EXPECT_NE(Zeile(L"ArchivPresent-ZusatzErsetzung2"), L"");

    // Of the six numbers just Verbose changes, so the saved line must be the loaded 1 0 1 0 1
    // followed by 0. This also shows that saving takes the page's present fields and not the
    // values once read.
    seite.Verbose = 0;
    seite.ZusatzErsetzung2An = 1;
    seite.ZusatzErsetzung2 = L"[C]=3";
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    EXPECT_NE(Zeile(L"ArchivPresent-RapportOptionen").Find(L"1 0 1 0 1 0"), -1)
        << platform::ToUtf8(Zeile(L"ArchivPresent-RapportOptionen"));
    EXPECT_NE(Zeile(L"ArchivPresent-ZusatzErsetzung2").Find(L"[C]=3"), -1)
        << platform::ToUtf8(Zeile(L"ArchivPresent-ZusatzErsetzung2"));
}

TEST_F(PraesentationModul, BorrowedReportsAreCollectedWithTheirKeys) {
    // The way to the reports has three steps: the base sea names the application sea, that one
    // names the report sea, and the report sea holds the list and one options line per report.
    CString const basis = See("base.sea", {"ApplicationFile: app.sea"});
    See("app.sea", {"GtrRapportSeePfad: reports.sea"});
    See("reports.sea", {"Rapports: {", "Lauf A:1", "Zweiter", "Dritter Lauf", "}", "Lauf_A>1-Optionen: 3 0",
                        "Zweiter-Optionen: 1 1", "Dritter_Lauf-Optionen: 0 0"});
    for (int modus : {1, 2}) {
        SCOPED_TRACE(modus);
        m_sea.Set(L"BorrowedProjects", L"%d", modus);
        // m_sea outlives the rounds, so without the deletion the second round would find the same
        // base sea in the list twice.
        m_sea.Delete(L"BorrowedProjectsList");
        m_sea.AddListLine(L"BorrowedProjectsList", basis);
        // Set to 1 beforehand so that the false found after creation can be told from an untouched
        // line. Collecting borrowed reports switches it off in mode 2 as well.
        m_sea.Set(L"SaveLayouts", L"%d", 1);
        Machen();
        EXPECT_EQ(m_modul->GelieheneProjekte(), modus == 1);
        auto const& rapports = m_modul->GelieheneRapports();
        // Two of the three reports are taken: those with the options 3 0 and 0 0, while Zweiter
        // with 1 1 is left out. The key is the name with the blank turned into an underscore and
        // the colon into a greater-than sign, so Lauf A:1 becomes Lauf_A>1.
        ASSERT_EQ(rapports.size(), 2u);
        EXPECT_EQ(rapports[0].first, L"Lauf_A>1");
        EXPECT_EQ(rapports[0].second, basis);
        EXPECT_EQ(rapports[1].first, L"Dritter_Lauf");
        EXPECT_EQ(m_sea.LookupGetBool(L"SaveLayouts", 0, true), false);
        EXPECT_EQ(m_sea.LookupGetBool(L"SaveRapports", 0, true), false);
        m_modul.reset();
    }
    EXPECT_TRUE(m_boxen.empty());
}

TEST_F(PraesentationModul, BorrowedReportsAreTheReportChoiceByTheirKeysWithoutData) {
    CString const basis = See("base.sea", {"ApplicationFile: app.sea"});
    See("app.sea", {"GtrRapportSeePfad: reports.sea"});
    See("reports.sea", {"Rapports: {", "Lauf A:1", "Zweiter", "Dritter Lauf", "}", "Lauf_A>1-Optionen: 3 0",
                        "Zweiter-Optionen: 1 1", "Dritter_Lauf-Optionen: 0 0"});
    pelliontest::KombiProtokoll protokoll;
    auto* const combo = reinterpret_cast<CComboBox*>(&protokoll);  // only passed through
    for (int modus : {1, 2}) {
        SCOPED_TRACE(modus);
        m_sea.Set(L"BorrowedProjects", L"%d", modus);
        m_sea.Delete(L"BorrowedProjectsList");
        m_sea.AddListLine(L"BorrowedProjectsList", basis);
        Machen();
        // The module's own collection: one report, which borrowed mode does not offer.
        m_modul->RapportSeite()->RapportListe.NeuerRapport(L"Eigener");
        // The log is shared by both rounds. Without clearing it the second round would find at
        // least two fillings and the size check would fail.
        protokoll.fuellungen.clear();
        // The mask does not filter borrowed keys.
        m_modul->OnExternesKommando(59, combo, L"dri", reinterpret_cast<void const*>(uintptr_t{6}));
        ASSERT_EQ(protokoll.fuellungen.size(), 1u);
        if (modus == 1) {
            // Filtering by dri would leave Dritter_Lauf alone; both keys are offered instead. The
            // selection 1 is the index of Dritter_Lauf, the entry that starts with dri when case
            // is ignored.
            EXPECT_EQ(protokoll.fuellungen[0].texte, (std::vector<std::wstring>{L"Lauf_A>1", L"Dritter_Lauf"}));
            EXPECT_EQ(protokoll.fuellungen[0].daten, (std::vector<void*>{nullptr, nullptr}));
            EXPECT_EQ(protokoll.fuellungen[0].auswahl, 1);
        } else {
            // Borrowed reports collected but the mode off: the module's own reports.
            EXPECT_EQ(protokoll.fuellungen[0].texte, (std::vector<std::wstring>{L"Eigener"}));
            // Eigener does not start with dri, and nothing is selected: -1.
            EXPECT_EQ(protokoll.fuellungen[0].auswahl, -1);
        }
        m_modul.reset();
    }
}

TEST_F(PraesentationModul, BorrowingFailuresAreShownAndCollectNothing) {
    m_sea.Set(L"BorrowedProjects", L"%d", 1);
    // This file exists but lacks the ApplicationFile entry, so it fails one step later than the
    // missing file: after opening, while the chain is followed.
    CString const ohne = See("without.sea", {"Other: 1"});
    m_sea.AddListLine(L"BorrowedProjectsList", Archiv("missing.sea"));
    m_sea.AddListLine(L"BorrowedProjectsList", ohne);
    Machen();
    EXPECT_TRUE(m_modul->GelieheneRapports().empty());
    EXPECT_FALSE(std::filesystem::exists(m_ordner / "missing.sea")) << "a missing project is not made";
    // The boxes come in the order of the list lines, one per failing project, so the first failure
    // does not stop the second from being tried. The ASSERT protects the indexing below.
    ASSERT_EQ(m_boxen.size(), 2u);
    EXPECT_NE(m_boxen[0].text.find(L"Fehler beim \u00d6ffnen der Datei\n"), std::wstring::npos);
    // A file that cannot be opened is a warning, a base sea without the needed entry an error.
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(m_boxen[1].text, std::wstring(L"Fehler beim 'Ausleihen' von ") + ohne.GetString() +
                                   L":\nEintrag 'ApplicationFile' nicht gefunden!");
    EXPECT_EQ(m_boxen[1].typ, unsigned(MB_OK | MB_ICONERROR));
}

TEST_F(PraesentationModul, ABorrowedProjectIsSwitchedInOnceBeforeItsReportRuns) {
    CString const basisA = See("a-base.sea", {"ApplicationFile: a-app.sea"});
    See("a-app.sea", {"GtrRapportSeePfad: a-reports.sea"});
    See("a-reports.sea", {"Rapports: {", "Lauf A:1", "}", "Lauf_A>1-Optionen: 3 0"});
    CString const basisB = See("b-base.sea", {"ApplicationFile: b-app.sea"});
    See("b-app.sea", {"GtrRapportSeePfad: b-reports.sea"});
    See("b-reports.sea", {"Rapports: {", "Zweiter", "}", "Zweiter-Optionen: 0 0"});
    m_sea.Set(L"BorrowedProjects", L"%d", 1);
    m_sea.AddListLine(L"BorrowedProjectsList", basisA);
    m_sea.AddListLine(L"BorrowedProjectsList", basisB);
    Machen();
    ASSERT_EQ(m_modul->GelieheneRapports().size(), 2u);
    struct Zaehler {
        int n = 0;
        void Plus() { ++n; }
    } gewechselt;
    // Attached after Machen(), so the counter covers the switches caused by StarteRapport and
    // nothing from creation.
    m_modul->LayoutsOderRapportsGeaendert =
        CVoidDelegate(new CClientVoidDelegate_Imp<Zaehler>(&gewechselt, &Zaehler::Plus));
    EXPECT_TRUE(m_modul->GeliehenesProjekt().IsEmpty());

    struct Schritt {
        wchar_t const* text;
        CString projekt;
        int wechsel;
        char const* see;
    } const schritte[] = {
        {L"Lauf_A>1 mit Argumenten", basisA, 1, "a-reports.sea"},
        {L"Lauf_A>1", basisA, 1, "a-reports.sea"},
        {L"Zweiter", basisB, 2, "b-reports.sea"},
        {L"Lauf_A>1", basisA, 3, "a-reports.sea"},
    };
    for (Schritt const& schritt : schritte) {
        SCOPED_TRACE(platform::ToUtf8(CString(schritt.text)));
        // The result is false although the project is switched in, so it does not tell whether the
        // switch worked; the project, the counter and the report sea do.
        EXPECT_FALSE(m_modul->StarteRapport(schritt.text, false, false, 1)) << "the run itself is still to come";
        EXPECT_EQ(m_modul->GeliehenesProjekt(), schritt.projekt);
        EXPECT_EQ(gewechselt.n, schritt.wechsel);
        ASSERT_NE(m_modul->RapportSeite()->RapportSee, nullptr);
        EXPECT_EQ(m_modul->RapportSeite()->RapportSee->Filename(), Archiv(schritt.see));
    }
    EXPECT_TRUE(m_boxen.empty());

    // A report of no borrowed project (the name ends at the first blank): shown, nothing switched.
    EXPECT_FALSE(m_modul->StarteRapport(L"Lauf A:1", false, false, 1));
    // Cutting Lauf A:1 at the blank leaves Lauf, while the collected key is Lauf_A>1. A borrowed
    // report is therefore found by its key and not by its display name.
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0].text, L"Projekt zum Rapport Lauf ist nicht bekannt.\nBitte im Applikationssee nachtragen.");
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(m_modul->GeliehenesProjekt(), basisA);

    // A borrowing that fails keeps the current project and its reports.
    std::filesystem::remove(m_ordner / "b-reports.sea");
    // Zweiter is still known from the collection made at creation, so the lookup of the name
    // succeeds and the failure comes from opening its report sea.
    m_boxen.clear();
    EXPECT_FALSE(m_modul->StarteRapport(L"Zweiter", false, false, 1));
    EXPECT_EQ(m_modul->GeliehenesProjekt(), basisA);
    // Still the total after the last step of the table: the delegate is not called when a switch
    // fails.
    EXPECT_EQ(gewechselt.n, 3);
    EXPECT_EQ(m_modul->RapportSeite()->RapportSee->Filename(), Archiv("a-reports.sea"));
    // The report page says so (on the output window without its windows).
    EXPECT_EQ(
        Meldungen((std::wstring(L"Fehler beim \u00d6ffnen der Datei\n") + Archiv("b-reports.sea").GetString()).c_str()),
        1u);
}

// Cancelling a running report is asked only while one runs and is chosen: Yes asks for the
// cancel (2), No keeps it running (6), otherwise 7 without a question.
TEST_F(PraesentationModul, TheCancelQuestionForARunningReport) {
    Machen();
    CGtrArPrRapport& seite = *m_modul->RapportSeite();
    CRapport* rapport = seite.RapportListe.NeuerRapport(L"Lauf");
    ASSERT_NE(rapport, nullptr);
    struct Fall {
        bool laeuft;
        bool gewaehlt;
        int antwort;
        int ergebnis;
    };
    // The first two cases have Yes ready as the answer, so a question asked by mistake would give
    // 2 instead of the expected 7 and be noticed in the result too.
    for (Fall const fall : {Fall{false, true, IDYES, 7}, Fall{true, false, IDYES, 7}, Fall{true, true, IDYES, 2},
                            Fall{true, true, IDNO, 6}}) {
        seite.RapportLaeuftFlag = fall.laeuft;
        seite.AktuellerRapport = fall.gewaehlt ? rapport : nullptr;
        m_boxen.clear();
        m_antworten = {fall.antwort};
        EXPECT_EQ(m_modul->RapportLaeuftAbbruchFragen(), fall.ergebnis) << fall.laeuft << fall.gewaehlt;
        bool const gefragt = fall.laeuft && fall.gewaehlt;
        ASSERT_EQ(m_boxen.size(), gefragt ? 1u : 0u);
        if (gefragt) {
            EXPECT_EQ(m_boxen[0].text,
                      L"Soll die Ausf\u00fchrung des derzeit laufenden Rapports \nabgebrochen werden?");
            // The low byte of the type holds the buttons and the icon, here 0x04 and 0x20. The
            // mask leaves out higher bits such as the default button, which this test does not
            // fix.
            EXPECT_EQ(m_boxen[0].typ & 0xFFu, unsigned(MB_YESNO | MB_ICONQUESTION));
            // The cancel request is asked of the class, not of the single report. It is checked
            // after Yes alone; the No case runs after the Yes case and makes no statement about
            // it.
            if (fall.antwort == IDYES) {
                EXPECT_TRUE(CRapport::Abgebrochen());
            }
        }
    }
    // Takes the page back to having no running report before the fixture ends with the module.
    seite.RapportLaeuftFlag = false;
    seite.AktuellerRapport = nullptr;
}

TEST_F(PraesentationModul, OutsideBorrowedProjectsModeNothingIsSwitchedIn) {
    CString const basis = See("a-base.sea", {"ApplicationFile: a-app.sea"});
    See("a-app.sea", {"GtrRapportSeePfad: a-reports.sea"});
    See("a-reports.sea", {"Rapports: {", "Lauf", "}", "Lauf-Optionen: 0 0"});
    m_sea.Set(L"BorrowedProjects", L"%d", 2);
    m_sea.AddListLine(L"BorrowedProjectsList", basis);
    Machen();
    ASSERT_EQ(m_modul->GelieheneRapports().size(), 1u) << "collected at start all the same";
    EXPECT_FALSE(m_modul->StarteRapport(L"Lauf", false, false, 1));
    // StarteRapport returns false in borrowed mode too, so the empty project is what shows that
    // mode 2 switched nothing.
    EXPECT_TRUE(m_modul->GeliehenesProjekt().IsEmpty());
    EXPECT_TRUE(m_boxen.empty());
}

TEST_F(PraesentationModul, TitlesAndLoadingThroughTheModule) {
    Machen();
    // No measurement is loaded or focused yet, so null gives the general text.
    EXPECT_EQ(m_modul->MessungTitel(nullptr), L"Archiv(e) laden");
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("three.mzq"), true));
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    CMessungReferenz* erste = messungen.Messung(0);
    // The title is made of Typ-, the type name from its fifth character on, the serial number and
    // the time, joined by underscores.
    EXPECT_EQ(m_modul->MessungTitel(erste),
              CString(L"Typ-") + erste->TypName().Mid(4) + L"_" + erste->Seriennummer() + L"_" + erste->ZeitText());
    // From here on null stands for the focused measurement.
    messungen.FokusMessungSetzen(messungen.Messung(1));
    EXPECT_EQ(m_modul->MessungTitel(nullptr), m_modul->MessungTitel(messungen.Messung(1)));
    EXPECT_EQ(m_modul->AnzahlMessungen(), 5);

    // Archives are numbered from 0 in loading order here: two.mzq is 0 and three.mzq is 1. Marking
    // touches archive 1 and grouping archive 0, so a mix-up of the two would show. A group of -1
    // means none.
    m_modul->ArchivMessungenMarkieren(1);
    m_modul->ArchivMessungenZuGruppe(0, 4);
    for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
        EXPECT_EQ(messungen.Messung(i)->IstMarkiert(), messungen.Messung(i)->ArchivId() == 1);
        EXPECT_EQ(messungen.Messung(i)->GruppenId(), messungen.Messung(i)->ArchivId() == 0 ? 4 : -1);
    }
    m_modul->GruppenAlleLoesen();
    EXPECT_EQ(messungen.Messung(0)->GruppenId(), -1);

    // With false as second argument the same call unloads: of 2 + 3 measurements the 3 of
    // three.mzq remain.
    EXPECT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), false));
    EXPECT_EQ(messungen.Anzahl(), 3u);
    EXPECT_TRUE(m_modul->ArchivLaden(nullptr, false)) << "null removes all archives";
    EXPECT_EQ(messungen.Anzahl(), 0u);
    EXPECT_EQ(m_modul->ArchivSeite()->AnzahlArchive(), 0);
    EXPECT_FALSE(m_modul->ArchivLaden(Archiv("none.mzq"), true));
}

TEST_F(PraesentationModul, CleaningUpTheListDeletesAFileOfOnlyDeletedMeasurements) {
    Machen();
    // Registering gives the file an id without loading it, so the module holds an entry for the
    // archive but no measurement from it.
    int const id = m_modul->ArchivSeite()->ArchivAnmelden(Archiv("only-deleted.mzq"));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    m_modul->ArchivListeBereinigen(m_modul->ArchivIdZu(Archiv("two.mzq")));
    EXPECT_TRUE(std::filesystem::exists(m_ordner / "two.mzq")) << "measurements of it are loaded";
    // This removes the file from the disk and its entry from the archive page; the id is no longer
    // valid afterwards. A file with loaded measurements stays, as the call before shows.
    m_modul->ArchivListeBereinigen(id);
    EXPECT_FALSE(std::filesystem::exists(m_ordner / "only-deleted.mzq"));
    EXPECT_EQ(m_modul->ArchivSeite()->ArchivZuId(id), nullptr);
}

TEST_F(PraesentationModul, ListRefreshesWaitForTheMessageLoopWhileTheSheetIsOpen) {
    Machen();
    // Darstellungen(true) counts the redraws of the markings, Darstellungen(false) the full ones.
    // The marking count is taken as a starting point because creation may already have added to
    // it.
    int const marken = m_modul->Darstellungen(true);
    m_modul->ListeNeuDarstellen(false);
    EXPECT_EQ(m_modul->Darstellungen(true), marken + 1) << "a closed sheet redraws only the markings";
    EXPECT_EQ(m_modul->Darstellungen(false), 0);

    m_modul->DialogOffen(true);
    int const aufbauten = m_modul->ListenAufbauten();
    // Two requests of different kinds are queued before messages are pumped. They are not merged:
    // the list is rebuilt twice, with one redraw of the markings and one full redraw.
    m_modul->ListeNeuDarstellen(true);
    m_modul->ListeNeuDarstellen(false);
    EXPECT_EQ(m_modul->ListenAufbauten(), aufbauten) << "nothing before the handler returns";
    platform::PumpPendingMessages();
    EXPECT_EQ(m_modul->ListenAufbauten(), aufbauten + 2);
    EXPECT_EQ(m_modul->Darstellungen(true), marken + 2);
    EXPECT_EQ(m_modul->Darstellungen(false), 1);

    // With the automatic refresh off the list is still rebuilt, which makes the total 3, but the
    // full redraw is left out and its count stays at 1.
    m_modul->AutoRefreshMessungen(false);
    m_modul->ListeNeuDarstellen(false);
    platform::PumpPendingMessages();
    EXPECT_EQ(m_modul->ListenAufbauten(), aufbauten + 3);
    EXPECT_EQ(m_modul->Darstellungen(false), 1);
}

// The deferred refresh rebuilds the list's rows with its sorting and has its window show them.
TEST_F(PraesentationModul, ADeferredRefreshRebuildsTheListsRows) {
    int gezeigt = 0;
    CGtrArPrListe& liste = ListeMitZweiMessungen(gezeigt);
    // Sort information 1 is set here and checked after each refresh: the deferred rebuild must
    // keep it rather than go back to a default.
    liste.ListeFuellen(1, false);
    ASSERT_EQ(liste.AnzahlZeilen(), 2);
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("three.mzq"), true));
    m_modul->ArchivLadenAbschliessen();
    ASSERT_EQ(m_modul->AnzahlMessungen(), 5);
    EXPECT_EQ(liste.AnzahlZeilen(), 2) << "a closed sheet's list is not rebuilt";
    m_modul->DialogOffen(true);
    // A refresh for markings alone rebuilds the rows as well. The first round takes the list from
    // 2 rows to 5; in the second the number is already right, so the counter of showings is what
    // proves the work.
    for (bool const nurMarken : {true, false}) {
        int const vorher = gezeigt;
        m_modul->ListeNeuDarstellen(nurMarken);
        EXPECT_EQ(gezeigt, vorher);
        platform::PumpPendingMessages();
        EXPECT_EQ(liste.AnzahlZeilen(), m_modul->AnzahlMessungen()) << nurMarken;
        EXPECT_EQ(gezeigt, vorher + 1) << nurMarken;
        EXPECT_EQ(liste.SortierInformation(), 1);
    }
    // Detaches the callback before the local counter it refers to goes away.
    liste.ZeilenFensterSetzen({});
}

// Clearing every mark goes through the list page while its window exists: rows rebuilt and
// shown, markings redrawn; without the window only the marks change.
TEST_F(PraesentationModul, ClearingAllMarksGoesThroughTheListPageWhileItsWindowExists) {
    int gezeigt = 0;
    CGtrArPrListe& liste = ListeMitZweiMessungen(gezeigt);
    for (bool const fenster : {false, true}) {
        gezeigt = 0;
        // The return value tells the list whether its window exists, so the same test plays both
        // cases. fenster is captured by value, since the loop variable ends with each round.
        liste.ZeilenFensterSetzen([&gezeigt, fenster](bool zeigen) {
            gezeigt += fenster && zeigen ? 1 : 0;
            return fenster;
        });
        liste.ListeFuellen(-1, false);
        ASSERT_EQ(liste.AnzahlZeilen(), 2);
        for (unsigned i = 0; i < m_modul->Messungen()->Anzahl(); ++i)
            m_modul->Messungen()->Messung(i)->Markieren(true);
        // Loaded without filling the list again, so 2 rows stand against 5 measurements. Whether
        // clearing the marks rebuilt the rows can then be read from their number: 5 with the
        // window, 2 without.
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("three.mzq"), true));
        m_modul->ArchivLadenAbschliessen();
        int const marken = m_modul->Darstellungen(true);
        m_modul->ListeAlleMarkenLoeschen();
        for (unsigned i = 0; i < m_modul->Messungen()->Anzahl(); ++i)
            EXPECT_FALSE(m_modul->Messungen()->Messung(i)->IstMarkiert()) << fenster << " " << i;
        EXPECT_EQ(liste.AnzahlZeilen(), fenster ? 5 : 2);
        // The counter was set to 0 before ListeFuellen, so the single showing covers the whole
        // round: filling the list does not show it, clearing the marks does.
        EXPECT_EQ(gezeigt, fenster ? 1 : 0);
        EXPECT_EQ(m_modul->Darstellungen(true), marken + (fenster ? 1 : 0));
        // Unloads the second archive so that the next round starts again with 2 measurements.
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("three.mzq"), false));
    }
    liste.ZeilenFensterSetzen({});
}

TEST_F(PraesentationModul, PopupTwiceRebuildsTheListAtMostOnce) {
    int gezeigt = 0;
    CGtrArPrListe& liste = ListeMitZweiMessungen(gezeigt);
    m_modul->OnPopupDialog();
    // The first popup may or may not rebuild the list; both are accepted. What is fixed is that
    // the second one adds no rebuild.
    int const nachErstem = m_modul->ListenAufbauten();
    EXPECT_LE(nachErstem, 1);
    EXPECT_LE(gezeigt, 1);
    if (nachErstem == 1) {
        EXPECT_EQ(liste.AnzahlZeilen(), 2);
    }
    int const zeilen = liste.AnzahlZeilen();
    // Gives the second popup a reason to rebuild: 5 measurements are loaded now, yet the rows and
    // the count must stay as the first popup left them.
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("three.mzq"), true));
    m_modul->OnPopupDialog();
    EXPECT_EQ(m_modul->ListenAufbauten(), nachErstem);
    EXPECT_EQ(liste.AnzahlZeilen(), zeilen);
    liste.ZeilenFensterSetzen({});
}

TEST_F(PraesentationModul, OwnRemoteCommands) {
    Machen();
    // A start value that no case expects, so a first call that leaves the result unwritten fails.
    long ergebnis = -5;
    // The text before the colon must name this module and the text after it a known command, with
    // exact case. ShowDialog and DialogZeigen are accepted alike; everything else listed gives 0.
    struct {
        wchar_t const* befehl;
        long erwartet;
    } const faelle[] = {{L"ArchivPresent:ShowDialog", 1},
                        {L"ArchivPresent:DialogZeigen", 1},
                        {L"ArchivPresent:Unknown", 0},
                        {L"GraphMod:ShowDialog", 0},
                        {L"ArchivPresent:showdialog", 0}};
    for (auto const& f : faelle) {
        CFernbedienung::Fernbedienen(&m_dispatcher, f.befehl, SFernbedienungTexte(), SQuinterTexte(), &ergebnis);
        EXPECT_EQ(ergebnis, f.erwartet) << platform::ToUtf8(CString(f.befehl));
    }
    // A null data pointer works with empty texts.
    EXPECT_EQ(m_dispatcher.ProcessCommand(pellion::kFernbedienen, 0, nullptr, L"ArchivPresent:ShowDialog"), 1);
}

TEST_F(PraesentationModul, ListExportReadByAnHtmlParser) {
    Machen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("odd-texts.mzq"), true));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("forty.mzq"), true));
    m_modul->ListeZusatzInfoSpalten(L"Schicht", L"Pr\u00fcfer");
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    // Measurement 4 is both marked and focused, 3 is just marked and 6 is hidden, so the export
    // has to settle which colour wins and which row is left out.
    messungen.Messung(3)->Markieren(true);
    messungen.Messung(4)->Markieren(true);
    messungen.FokusMessungSetzen(messungen.Messung(4));
    messungen.Messung(6)->Verbergen(true);
    CMessungReferenz* verborgen = messungen.Messung(6);

    CString const ziel = Archiv("export list.htm");
    platform::FileDialogRequest gefragt;
    // Stands in for the save dialog: it keeps the request for the checks below and supplies the
    // path. Both hooks refer to local variables and are therefore taken out right after the
    // export.
    auto const vorher = platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& pfad) {
        gefragt = request;
        pfad = ziel;
        return true;
    });
    std::vector<std::string> geoeffnet;
    platform::SetDefaultProgramHook([&geoeffnet](std::string const& datei) {
        geoeffnet.push_back(datei);
        return true;
    });
    m_modul->ListenExport();
    platform::SetSaveFileHook(vorher);
    platform::SetDefaultProgramHook(nullptr);
    EXPECT_EQ(gefragt.fileName, L"Allgemeine Daten.htm");
    EXPECT_EQ(gefragt.title, L"Export-Datei");
    EXPECT_EQ(gefragt.filter, L"Html files (*.htm)|*.htm|All files (*.*)|*.*||");
    EXPECT_EQ(geoeffnet, std::vector<std::string>{platform::ToUtf8(ziel)});

    std::string const bytes = seatest::ReadBytes(ziel);
    EXPECT_NE(bytes.find("A&lt;&amp;&quot;B"), std::string::npos);
    EXPECT_NE(bytes.find("C&gt;D"), std::string::npos);
    // In windows-1252 the euro sign is byte 0x80 and the a with diaeresis 0xE4. Greek capital
    // omega has no place there and is written as a decimal reference to its code point, 937.
    EXPECT_NE(bytes.find("Typ-&#937;\x80\xe4"), std::string::npos) << "windows-1252 bytes, others as references";

    std::string ausgabe;
    // The file name contains a blank, so the paths must be quoted for the shell. The script's
    // output is also the failure text if it does not end with 0.
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("read_export.py")) + " " +
                      platform::testing::ShellQuoted(platform::ToUtf8(ziel)),
                  ausgabe),
              0)
        << ausgabe;
    // The line end after the last row would leave an empty element, so empty ones at the end are
    // dropped before comparing.
    std::vector<std::string> zeilen = pelliontest::Aufteilen(ausgabe, '\n');
    while (!zeilen.empty() && zeilen.back().empty())
        zeilen.pop_back();
    // Six entries, not seven: the header row consists of two adjacent literals that the language
    // joins. The eight widths match its eight columns.
    std::vector<std::string> erwartet = {"charset\twindows-1252",
                                         "name\tAllgemeine Daten",
                                         "title\tAllgemeine Daten",
                                         "h1\tAllgemeine Daten",
                                         "width\t150,150,100,100,70,100,100,100",
                                         "row\t#c0c0c0\tZeitpunkt\tSeriennummer\tTyp\tPr\u00fcfstand\tBewertung\t"
                                         "Schicht\tPr\u00fcfer\tGruppe"};
    for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
        CMessungReferenz const* m = messungen.Messung(i);
        if (m == verborgen)
            continue;
        // Focus is tested before marking, so measurement 4 is expected in the focus colour
        // although it is marked.
        std::string const farbe = m->HatFokus() || m == messungen.FokusMessung() ? "#8080ff"
                                  : m->IstMarkiert()                             ? "#c0ffc0"
                                                                                 : "-";
        std::string zeile = "row\t" + farbe;
        for (CString const& text : {m->ZeitText(), m->Seriennummer(), m->TypName(), m->PrfstdName()})
            zeile += "\t" + platform::ToUtf8(text);
        // The colour after the at sign is expected for a rating code of 1; other codes add
        // nothing.
        zeile += "\t" + platform::ToUtf8(m->BewertungText()) + (m->BewertungCode() == 1 ? "@#ff4040" : "");
        // Three tabs: the two extra columns are empty for every row, then comes the group.
        zeile += "\t\t\t" + platform::ToUtf8(m->GruppenName());
        erwartet.push_back(zeile);
    }
    EXPECT_EQ(zeilen, erwartet);
    // Guards against an empty comparison: 6 head lines and 41 rows, which is 42 loaded
    // measurements less the hidden one.
    EXPECT_EQ(erwartet.size(), 6u + 41u);
}

TEST_F(PraesentationModul, AnExportThatCannotBeWrittenIsReported) {
    Machen();
    auto const vorher = platform::SetSaveFileHook([this](platform::SaveFileRequest const&, CString& pfad) {
        pfad = Archiv("no-such-folder/list.htm");
        return true;
    });
    bool geoeffnet = false;
    // The assignment records the call and is at the same time the hook's result, true.
    platform::SetDefaultProgramHook([&geoeffnet](std::string const&) { return geoeffnet = true; });
    m_modul->ListenExport();
    platform::SetSaveFileHook(vorher);
    platform::SetDefaultProgramHook(nullptr);
    // The file is handed to the default program after successful writing alone; here the box is
    // all that follows.
    EXPECT_FALSE(geoeffnet);
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0].text,
              std::wstring(L"Fehler beim \u00d6ffnen der Datei\n") + Archiv("no-such-folder/list.htm").GetString());
    EXPECT_EQ(m_boxen[0].typ, unsigned(MB_OK | MB_ICONERROR));
}

// The interactive loads go to the window library: the open sheet shows its archive page first
// (only when another page is active), then the page's file or folder dialog asks.
TEST_F(PraesentationModul, InteractiveLoadsShowTheArchivePageThenItsDialog) {
    pelliontest::SeitenBlatt blatt;
    Machen();
    // The sheet is a local object, so the former window is kept and registered again before the
    // test ends.
    pellion::PraesentationFenster* const vorher = pellion::GetPraesentationFenster();
    pellion::RegisterPraesentationFenster(&blatt);
    m_modul->DialogOffen(true);
    m_modul->ArchivLadenInteraktiv();
    m_modul->ArchivOrdnerLadenInteraktiv();
    // A appears once: the first load brings up the archive page, and the second finds it active
    // and goes straight to its dialog.
    EXPECT_EQ(blatt.aufrufe, L"A<Datei><Ordner>");
    // Without the sheet's window no page is chosen; the dialog still asks.
    blatt.aufrufe.clear();
    // Another page is made active, so an open sheet would have logged A first. Its absence is
    // therefore due to the closed sheet.
    blatt.aktiv = L'L';
    m_modul->DialogOffen(false);
    m_modul->ArchivOrdnerLadenInteraktiv();
    EXPECT_EQ(blatt.aufrufe, L"<Ordner>");
    pellion::RegisterPraesentationFenster(vorher);
}

// The attached query dialog is kept by the database page, which does not own it.
TEST_F(PraesentationModul, TheAttachedQueryDialogIsKeptByTheDatabasePage) {
    Machen();
    ASSERT_NE(m_modul->SQLSeite(), nullptr);
    EXPECT_EQ(m_modul->SQLSeite()->QueryDialog(), nullptr);
    // Raw storage that supplies an address; no dialog is constructed in it. The test holds as long
    // as attaching merely stores the pointer and does not use the object behind it.
    alignas(std::max_align_t) unsigned char platz[64] = {};
    auto* const dialog = reinterpret_cast<CResultDbQueryDialog*>(platz);
    m_modul->ResultDbQueryDialogAnbinden(dialog);
    EXPECT_EQ(m_modul->SQLSeite()->QueryDialog(), dialog);
    // Null detaches the dialog, which also keeps the page from holding the address of platz beyond
    // this test.
    m_modul->ResultDbQueryDialogAnbinden(nullptr);
    EXPECT_EQ(m_modul->SQLSeite()->QueryDialog(), nullptr);
}
