// The database page against result databases filled by db_fixture.py, on SQLite and PostgreSQL:
// connections, the commands handed to the customer query, and loads compared with the fixture's
// model over the rows the server's own client exports.

#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/database/DravikQuerySettings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "production-database/DatabaseConnectionData.h"
#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "result-views/Progress.h"

#include "Bellcove/ResourceSea.h"

#include "Fundrel/PasswordHash.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include "SeaTestSupport.h"
#include "SearchTestSupport.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using holletest::Backend;
using platform::testing::ShellQuoted;

// Text is compared as UTF-8 std::string so that umlauts in the German labels match the narrow
// literals and a failed expectation prints readably.
std::string Utf8(CString const& text) { return platform::WideToUtf8(text.GetString()); }

// A root that remembers its progress and, when asked, interrupts after a number of updates.
class Wurzel : public _ProgressContainer {
public:
    // Every progress update lands here with the fraction of the whole that is done. An
    // interruption is an exception thrown out of the update itself, so it leaves the load in the
    // middle of whatever step reported the progress.
    void Notify() override {
        fortschritt = ComputeProgress();
        // Updates are counted only when an interruption is asked for, because -1 ends the
        // condition before the increment. The comparison is made after counting: 0 throws at the
        // first update, 2 lets two pass and throws at the third.
        if (abbrechenNach >= 0 && ++updates > abbrechenNach)
            throw CUserInterruption();
    }
    void Info(const CString& text) override { texte.push_back(Utf8(text)); }
    float fortschritt = 0;
    int abbrechenNach = -1;
    int updates = 0;
    std::vector<std::string> texte;
};

// Stands in for all windows the page and the module can open. Each override answers from a field
// the test sets beforehand and records what it was given, so a test steers the dialogs through
// fields and reads the calls back from the vectors and counters.
class Fenster : public pellion::PellionWindows, public CDatenbankFenster {
public:
    int MenuCount(CMenu*) override { return 0; }
    void InsertMenuEntry(CMenu*, int, unsigned, CString const&) override {}
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return 2; }
    // Each bar gets its own root, so the update count starts again at 0 for every command. The bar
    // is counted before the work runs, which means that interrupted work counts too. An exception
    // from the work is not caught here.
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        ++balken;
        Wurzel wurzel;
        wurzel.abbrechenNach = abbrechenNach;
        CContainerProgress top(wurzel, 1.0f);
        return arbeit(&top);
    }
    // An empty `waehlen` leaves the list as it is, like a closed dialog. A name equal to the
    // current one is the case "chosen again, but nothing changed".
    void VerbindungWaehlen(CDatabaseConnectionDataList& list) override {
        if (!waehlen.IsEmpty())
            list.SetCurrent(waehlen);
    }
    std::unique_ptr<CDravikAbfrage> AbfrageDialogMachen(CDravikAbfrageAuftrag auftrag) override;
    // The row count is noted while the dialog is open, since the table may have changed by the
    // time the test looks. The count is recorded for a refused confirmation as well.
    bool LoeschenBestaetigen(CTemporaryTable& table, CString const& passwordHash) override {
        loeschDialoge.push_back(table.Rows());
        loeschHashes.push_back(passwordHash);
        return bestaetigen;
    }
    void ZusatzInfosEditieren(CTemporaryTable& table, CString const& passwordHash) override {
        zusatzDialoge.push_back(table.Rows());
        zusatzHashes.push_back(passwordHash);
    }
    // An empty `zusatz` plays the Cancel of the dialog: the caller's string stays untouched and
    // false is returned.
    bool NamenszusatzFragen(CString& extension) override {
        if (zusatz.empty())
            return false;
        extension = zusatz.c_str();
        return true;
    }

    int balken = 0;
    int abbrechenNach = -1;
    bool bestaetigen = true;
    std::vector<int> loeschDialoge;
    std::vector<CString> loeschHashes;
    std::vector<int> zusatzDialoge;
    std::vector<CString> zusatzHashes;
    CString waehlen;
    std::wstring zusatz;
    int dialoge = 0;
    std::vector<CDravikAbfrageAuftrag> auftraege;
    // Counters shared by all query dialogs of a test. They live in the window object and not in
    // the dialog, because the page owns the dialog and may drop or replace it while the test still
    // needs the numbers.
    struct Zustand {
        int gezeigt = 0, verborgen = 0, abfragen = 0;
        // Rows of each result shown.
        std::vector<int> ergebnisse;
    } zustand;
    // The direct queries: each kind asked with the text it got, answered (unless `abbrechen`)
    // with a new result of `neuesErgebnis` rows and the text `eingabe`.
    bool DirektAbfragen(unsigned art, CTemporaryTable& aktuell, CString& text,
                        std::function<void(CTemporaryTable&)> const& neu) override {
        // Kind, row count and incoming text are recorded before the Cancel is considered, so a
        // cancelled dialog can be checked for what it was offered.
        direkt.push_back({art, aktuell.Rows()});
        direktTexte.push_back(text);
        // A cancelled query leaves `text` alone and does not call `neu`. It still returns true,
        // the same value as an answered one.
        if (abbrechen)
            return true;
        // The result lives only until this method returns, so whatever `neu` does with it has to
        // happen during the call. Its rows are the idents 1 to `neuesErgebnis`; with 4 the
        // receiver sees a table of four rows.
        CTemporaryTable ergebnis(aktuell.Settings(), L"DirektTest");
        for (long ident = 1; ident <= neuesErgebnis; ++ident)
            ergebnis.AddNewRow(ident);
        // The text is replaced before the result is handed over, so the callback already runs with
        // the new text in the caller's variable.
        text = eingabe;
        neu(ergebnis);
        return true;
    }
    std::vector<std::pair<unsigned, int>> direkt;
    std::vector<CString> direktTexte;
    long neuesErgebnis = 0;
    bool abbrechen = false;
    CString eingabe;
};

// A query dialog without a window. It counts being shown, hidden and queried, and notes the size
// of each result it gets. It holds only a reference to the counters, so the `Fenster` they belong
// to must outlive it.
class Abfrage : public CDravikAbfrage {
public:
    explicit Abfrage(Fenster::Zustand& z) : m_z(z) {}
    void Zeigen() override { ++m_z.gezeigt; }
    void Verbergen() override { ++m_z.verborgen; }
    void CheckMeasurement(long) override {}
    void UncheckAll() override {}
    int FillTable(CTemporaryTable&, bool) override { return 0; }
    int ReadListFile(CTemporaryTable&, CString const&, bool) override { return 0; }
    CString StandardReport(long ident) override { return CString(std::to_wstring(ident).c_str()); }
    void ShowResult(CTemporaryTable& result) override { m_z.ergebnisse.push_back(result.Rows()); }
    void RunQuery() override { ++m_z.abfragen; }

private:
    Fenster::Zustand& m_z;
};

// Defined here and not in the class because it needs the complete type `Abfrage`. The order is
// kept in `auftraege`, so that a test can call the callbacks of its commands as the dialog would.
std::unique_ptr<CDravikAbfrage> Fenster::AbfrageDialogMachen(CDravikAbfrageAuftrag auftrag) {
    ++dialoge;
    auftraege.push_back(std::move(auftrag));
    return std::make_unique<Abfrage>(zustand);
}

// Sets up a freshly filled database, a module and a page for each test. The page under test is
// `m_seite`, a second one beside the page the module owns. Both work on the module's collection of
// measurements, which the helpers below read and fill directly.
class DatenbankSeiteTest : public holletest::SearchTest {
protected:
    // 60 lies above the default limit of 50 for the full load, so loading everything takes the
    // short load, while the small tables of the other tests stay below the limit. `Alle()` counts
    // to this number whatever count `Fuellen` was given.
    static constexpr int kAnzahl = 60;

    DatenbankSeiteTest() {
        // Message boxes are answered here instead of opening. Their texts collect in `m_boxen`;
        // the answers come from `m_antworten`, first in, first out, and when that is empty the
        // box's type decides the answer.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            m_boxen.push_back(Utf8(text));
            if (!m_antworten.empty()) {
                const int antwort = m_antworten.front();
                m_antworten.pop_front();
                return antwort;
            }
            return platform::DefaultMessageBoxAnswer(typ);
        });
        // The labels and messages follow the thread's UI language. The tests compare German texts,
        // so German is set here and the earlier language is kept for the destructor.
        m_sprache = GetThreadUILanguage();
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    }
    // The page goes before the module it was given a pointer to. Both go before the windows are
    // unregistered and the message box hook is put back, so that nothing they do on the way out
    // meets real windows.
    ~DatenbankSeiteTest() override {
        m_seite.reset();
        m_modul.reset();
        pellion::RegisterPellionWindows(nullptr);
        RegisterDatenbankFenster(nullptr);
        platform::SetMessageBoxHook(m_vorher);
        SetThreadUILanguage(m_sprache);
    }

    // Derived fixtures override this to fill the database differently. They call `Fuellen`
    // directly and not this method, since each call of `Fuellen` runs the base setup.
    void SetUp() override { Fuellen(false); }

    // Builds everything a test needs: the base setup, the script made by the Python fixture, the
    // two connections, then the module and the page. Its assertions return only from this method.
    // Called from SetUp, a fatal failure keeps the test body from running.
    void Fuellen(bool special, int anzahl = kAnzahl) {
        HolletTest::SetUp();
        // A fatal failure in a called function does not end the caller. Without this check the
        // script would be run against a database that was not set up.
        if (HasFatalFailure())
            return;
        const std::string script = (m_database.Folder().Path() / "page.sql").string();
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_DB_FIXTURE)) + " make " +
                          std::to_string(anzahl) + (special ? " special" : "") + " > " + ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);
        // Two connections, the first current, both on the test database.
        CDatabaseConnectionDataList liste(L"SQL-DbConnectionList");
        // The entries are made before the module and the page are constructed, and both are then
        // expected to find "Werk" as their current connection.
        for (const wchar_t* name : {L"Werk", L"Labor"}) {
            CDatabaseConnectionData* eintrag = liste.AddNewEntry(name);
            ASSERT_NE(eintrag, nullptr);
            holletest::PointAt(*eintrag, m_database);
        }
        liste.SetCurrent(L"Werk");
        // The second differs in a value, so that choosing it is a change.
        liste.GetEntry(L"Labor")->CommandTimeout(31);
        // The windows are registered before the module and page are built, and under both
        // interfaces, because `Fenster` implements the general windows and the ones of the
        // database page.
        pellion::RegisterPellionWindows(&m_fenster);
        RegisterDatenbankFenster(&m_fenster);
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->ConnectCommandDispatcher(&m_dispatcher);
        m_modul->AttachApplicationSea(&m_sea, CString(m_database.Folder().Path().wstring().c_str()));
        m_modul->Create(L"ArchivPresent", nullptr);
        m_seite = std::make_unique<CGtrArPrSQL>();
        m_seite->PraesentationSetzen(m_modul.get());
        // The page's hand-over to the data page ends in this fixture. So the tests see which
        // idents are passed on and with which kind of load, without the data itself being read.
        m_seite->DatenSeiteLaden = ArgDelegate::MakeClient(this, &DatenbankSeiteTest::DatenSeite);
    }

    // The idents are read from the table at the moment of the hand-over. "(none)" marks a missing
    // name extension, which keeps it apart from one that is present but empty.
    void DatenSeite(CDatenbankLadeAuftrag& auftrag) {
        m_hand.push_back({Idents(auftrag.table), auftrag.fullLoad,
                          auftrag.nameExtension ? Utf8(*auftrag.nameExtension) : std::string("(none)")});
    }

    // The table is made on the page's own connection, as the page has to read it and delete rows
    // from it. The caller owns it.
    std::unique_ptr<CTemporaryTable> Tabelle(std::vector<long> const& idents) {
        auto table = std::make_unique<CTemporaryTable>(m_seite->Verbindung(), L"PageTest");
        for (long ident : idents)
            table->AddNewRow(ident);
        return table;
    }
    static std::vector<long> Alle() {
        std::vector<long> idents;
        for (long i = 1; i <= kAnzahl; ++i)
            idents.push_back(i);
        return idents;
    }
    // Reads the table with plain SQL instead of its own methods. The sorting makes the comparison
    // independent of the order in which rows were entered or removed.
    std::vector<long> Idents(CTemporaryTable const& table) {
        std::vector<long> idents;
        for (const std::wstring& row :
             Rows(L"SELECT \"Ident\" FROM \"" + std::wstring(table.TableName().GetString()) + L"\" ORDER BY \"Ident\""))
            idents.push_back(std::stol(row));
        return idents;
    }

    // The fixture's model of the idents, and what the presentation holds of them.
    std::vector<std::string> Modell(std::vector<long> const& idents) {
        const auto folder = m_database.Folder().Path();
        const std::string rowsPath = (folder / "rows.txt").string(), identsPath = (folder / "idents.txt").string();
        {
            // Both streams live only in this block. Leaving it closes and flushes them, and the
            // script started below must find the files complete.
            std::ofstream rows(rowsPath);
            const std::pair<const char*, const wchar_t*> sections[] = {
                {"main",
                 L"SELECT \"PkIdent\", \"Serial\", \"Type\", \"BaseType\", \"TestBench\", \"Factory\", \"Time\", "
                 L"\"TestKind\", \"Result\", \"Property\" FROM \"MainData\""},
                {"types", L"SELECT \"ID\", \"Name\" FROM \"TypeId\""},
                {"base_types", L"SELECT \"ID\", \"Text\" FROM \"BaseTypeId\""},
                {"benches", L"SELECT \"ID\", \"Name\" FROM \"BenchId\""},
                {"factories", L"SELECT \"ID\", \"Text\" FROM \"FactoryID\""},
                {"files", L"SELECT \"ID\", \"Name\" FROM \"Files\""},
                {"archive", L"SELECT \"FkIdent\", \"FkFilename\", \"Offset\" FROM \"ArchiveData\" WHERE "
                            L"\"FkStoreModule\" = 0"}};
            for (const auto& [name, sql] : sections) {
                rows << "#" << name << "\n";
                for (const std::wstring& row : Rows(sql))
                    rows << platform::WideToUtf8(row) << "\n";
            }
            std::ofstream list(identsPath);
            for (long ident : idents)
                list << ident << "\n";
        }
        std::string output;
        // An expectation and not an assertion, because a fatal assertion returns without a value
        // and this method has to return the lines. After a failure the comparison with the loaded
        // lines fails as well.
        EXPECT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    ShellQuoted(platform::testing::TreePath(PELLION_DB_FIXTURE)) +
                                                    " model " + ShellQuoted(rowsPath) + " " + ShellQuoted(identsPath),
                                                output),
                  0)
            << output;
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Writes each presented measurement in the line format of the model, with fields separated by
    // "|". Both sides must list the same fields in the same order, so a field added here has to be
    // added in the fixture script too.
    std::vector<std::string> Geladen() const {
        CMessungReferenzSammlung const& s = *m_modul->Messungen();
        // The collection holds its measurements in the order they were entered. Keying by the
        // number sorts them by ident, with 9 before 10, which sorting the finished lines as text
        // would turn round.
        std::map<int, std::string> byIdent;
        for (unsigned i = 0; i < s.Anzahl(); ++i) {
            CMessungReferenz const* m = s.Messung(i);
            // Negative idents belong to measurements that come only from an archive. The database
            // model knows nothing of them.
            if (m->PkIdent() < 0)
                continue;
            std::ostringstream line;
            line << m->PkIdent() << "|" << Utf8(m->Seriennummer()) << "|" << m->Zeitpunkt() << "|" << Utf8(m->TypName())
                 << "|" << Utf8(m->BasTypName()) << "|" << Utf8(m->PrfstdName()) << "|" << Utf8(m->LinienName()) << "|"
                 << m->BewertungCode() << "|" << m->MessArtCode() << "|" << m->TestPropsFlags() << "|"
                 << (m->ArchivId() >= 0 ? Utf8(s.ArchivName(m->ArchivId())) : "") << "|" << m->StartImFile();
            // An archive id below 0 means that there is no archive position; the name is then left
            // empty instead of being looked up.
            byIdent[m->PkIdent()] = line.str();
        }
        std::vector<std::string> lines;
        for (auto const& [ident, line] : byIdent)
            lines.push_back(line);
        return lines;
    }
    // The idents as a set, negative ones included. An ident entered twice shows only once here, so
    // a test for duplicates has to look at `Anzahl()`.
    std::set<int> Praesentiert() const {
        std::set<int> idents;
        CMessungReferenzSammlung const& s = *m_modul->Messungen();
        for (unsigned i = 0; i < s.Anzahl(); ++i)
            idents.insert(s.Messung(i)->PkIdent());
        return idents;
    }
    // Puts a measurement into the presentation without the database. Its names read "alt" and the
    // serial is the caller's, so a load that overwrote it would show. Tests use negative idents
    // for measurements known only from an archive.
    CMessungReferenz* Vorhanden(int ident, CString const& serial, int gruppe = -1) {
        CMessungReferenz* m = m_modul->Messungen()->NeueMessung();
        m->HerkunftSetzen(ident, -1, 0);
        m->EigenschaftenSetzen(0, serial, L"alt", L"alt", L"alt", L"alt");
        m->GruppeSetzen(gruppe);
        return m;
    }
    // The settings are kept under a name that begins with the connection's, so these apply to
    // "Werk". Both values are assigned on each call: setting the load limit alone turns the
    // automatic closing on again.
    void Einstellen(unsigned ladenMax, bool schliessen = true) {
        CDravikQuerySettings einstellungen(L"Werk_DravDlg");
        einstellungen.m_protokollwerteLadenMax = ladenMax;
        einstellungen.m_autoCloseQueryDialog = schliessen;
    }

    // One hand-over to the data page as `DatenSeite` saw it: the idents left in the table, whether
    // the full load was asked for, and the name extension.
    struct Uebergabe {
        std::vector<long> idents;
        bool voll;
        std::string zusatz;
    };
    // Declared ahead of the module and the page, so it also outlives them if they are destroyed as
    // members. The page's query dialog refers to the counters inside it.
    Fenster m_fenster;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    std::unique_ptr<CGtrArchivPresent> m_modul;
    std::unique_ptr<CGtrArPrSQL> m_seite;
    std::vector<Uebergabe> m_hand;
    std::vector<std::string> m_boxen;
    std::deque<int> m_antworten;
    platform::MessageBoxHook m_vorher;
    LANGID m_sprache = 0;
    // Fixes the time zone, so that the times compared with the model do not depend on the machine
    // the tests run on.
    holletest::ScopedZone m_zone{"UTC"};
};

TEST_P(DatenbankSeiteTest, LoadEntersEveryMeasurementAsTheModelSays) {
    auto table = Tabelle(Alle());
    Wurzel wurzel;
    CContainerProgress top(wurzel, 1.0f);
    // The count is taken before the load, so that the statements of building the page and the
    // table stay out of the check below.
    const uint64_t before = holletest::StatementLogOf(m_seite->HauptDaten()).Count();
    m_seite->MessungenLaden(*table, top, nullptr, nullptr);
    EXPECT_EQ(Geladen(), Modell(Alle()));
    // Results 1..4 and the others: 1, 0, 2, 3 and 2; factories 0 and 1 give "-".
    CMessungReferenzSammlung const& s = *m_modul->Messungen();
    EXPECT_EQ(s.FindeMessung(1)->BewertungCode(), 1);
    EXPECT_EQ(s.FindeMessung(2)->BewertungCode(), 0);
    EXPECT_EQ(s.FindeMessung(3)->BewertungCode(), 2);
    EXPECT_EQ(s.FindeMessung(4)->BewertungCode(), 3);
    EXPECT_EQ(s.FindeMessung(5)->BewertungCode(), 2);
    EXPECT_EQ(s.FindeMessung(6)->BewertungCode(), 2);
    EXPECT_EQ(Utf8(s.FindeMessung(3)->LinienName()), "-");
    EXPECT_EQ(Utf8(s.FindeMessung(4)->LinienName()), "-");
    EXPECT_EQ(Utf8(s.FindeMessung(5)->LinienName()), "Linie 2");
    // Ident 10 has no archive position in the fixture and must still be presented, with -1 as its
    // archive.
    EXPECT_EQ(s.FindeMessung(10)->ArchivId(), -1);
    // No name was passed to the load, so the measurements belong to no group.
    EXPECT_EQ(s.FindeMessung(1)->GruppenId(), -1);
    // The archive positions in one statement; no value stands in a statement's text.
    const auto& log = holletest::StatementLogOf(m_seite->HauptDaten());
    int archivAbfragen = 0;
    // The start is counted back from the end of the log, which picks out just the load's own
    // statements. With 40 entries, a count of 40 and 33 before the load, the loop runs over the
    // last seven, from index 33.
    for (size_t i = log.Entries().size() - static_cast<size_t>(log.Count() - before); i < log.Entries().size(); ++i) {
        const std::wstring& sql = log.Entries()[i];
        archivAbfragen += sql.find(L"ArchiveData") != std::wstring::npos ? 1 : 0;
        // Serials look like "S00003" and a factory is called "Linie 2". Finding such a piece in a
        // statement would mean that a value had been written into the SQL text instead of being
        // bound.
        EXPECT_EQ(sql.find(L"S000"), std::wstring::npos) << platform::WideToUtf8(sql);
        EXPECT_EQ(sql.find(L"Linie"), std::wstring::npos) << platform::WideToUtf8(sql);
    }
    EXPECT_EQ(archivAbfragen, 1);
    // All were new: the table keeps them all; 60 above the default of 50: the short load.
    ASSERT_EQ(m_hand.size(), 1u);
    EXPECT_EQ(m_hand[0].idents, Alle());
    EXPECT_FALSE(m_hand[0].voll);
    EXPECT_EQ(m_hand[0].zusatz, "(none)");
    EXPECT_EQ(wurzel.texte, (std::vector<std::string>{"Archivpositionen abfragen...", "Archivpositionen einlesen..."}));
    // First and second part done, the third (short load: 25) still open: 30 of 55.
    EXPECT_NEAR(wurzel.fortschritt, 30.0f / 55.0f, 1e-5);
}

TEST_P(DatenbankSeiteTest, PresentedMeasurementsKeepTheirStateAndLeaveTheTable) {
    // The groups exist before the load. Passing the name "A" must then find this group and use its
    // id, and ident 3 must not be moved out of "B".
    CMessungGruppenInfo* gruppe = m_modul->Messungen()->GruppeAnlegen();
    gruppe->m_name = L"A";
    CMessungGruppenInfo* andere = m_modul->Messungen()->GruppeAnlegen();
    andere->m_name = L"B";
    Vorhanden(3, L"alt-3", andere->m_id);
    Vorhanden(-5, L"nur Archiv");
    auto table = Tabelle({2, 3, 4});
    CString name(L"A");
    m_seite->MessungenLaden(*table, CContainerProgress::Silent, &name, nullptr);
    CMessungReferenzSammlung const& s = *m_modul->Messungen();
    EXPECT_EQ(Utf8(s.FindeMessung(3)->Seriennummer()), "alt-3");
    EXPECT_EQ(s.FindeMessung(3)->GruppenId(), andere->m_id);
    EXPECT_EQ(s.FindeMessung(2)->GruppenId(), gruppe->m_id);
    EXPECT_EQ(s.FindeMessung(4)->GruppenId(), gruppe->m_id);
    // The load removes ident 3 from the caller's table, because it is already presented. What
    // remains is what is new, and that is what the data page gets.
    EXPECT_EQ(Idents(*table), (std::vector<long>{2, 4}));
    ASSERT_EQ(m_hand.size(), 1u);
    EXPECT_EQ(m_hand[0].idents, (std::vector<long>{2, 4}));
    // All present already: nothing new, an empty table for the data page.
    auto again = Tabelle({2, 3, 4});
    m_seite->MessungenLaden(*again, CContainerProgress::Silent, nullptr, nullptr);
    EXPECT_EQ(again->Rows(), 0);
    // The data page is called even when nothing is new, so its receiver has to cope with an empty
    // table.
    ASSERT_EQ(m_hand.size(), 2u);
    EXPECT_TRUE(m_hand[1].idents.empty());
    EXPECT_EQ(Praesentiert(), (std::set<int>{-5, 2, 3, 4}));
}

TEST_P(DatenbankSeiteTest, FullLoadUpToTheSettingThenTheShortOne) {
    struct Fall {
        unsigned ladenMax;
        size_t neue;
        bool voll;
        float fortschritt;
    };
    // The limit is inclusive: five new ones with a limit of 5 get the full load, with a limit of 4
    // the short one. At 0 even a single new measurement gets the short load. The third part weighs
    // 200 in the full load and 25 in the short one, so 30 finished units are about 0.13 or 0.55 of
    // the bar.
    for (const Fall& fall :
         {Fall{5, 5, true, 30.0f / 230.0f}, Fall{4, 5, false, 30.0f / 55.0f}, Fall{0, 1, false, 30.0f / 55.0f}}) {
        SCOPED_TRACE(fall.ladenMax);
        // The cases reuse the idents from 11 on. Left presented from the case before, they would
        // not count as new and would be taken out of the table.
        m_seite->DatenbankMessungenEntfernen();
        m_hand.clear();
        Einstellen(fall.ladenMax);
        std::vector<long> idents;
        for (size_t i = 0; i < fall.neue; ++i)
            idents.push_back(static_cast<long>(i + 11));
        auto table = Tabelle(idents);
        Wurzel wurzel;
        CContainerProgress top(wurzel, 1.0f);
        m_seite->MessungenLaden(*table, top, nullptr, nullptr);
        ASSERT_EQ(m_hand.size(), 1u);
        EXPECT_EQ(m_hand[0].voll, fall.voll);
        EXPECT_NEAR(wurzel.fortschritt, fall.fortschritt, 1e-5);
    }
}

TEST_P(DatenbankSeiteTest, ReplacingMakesThePresentationTheTables) {
    for (int ident : {1, 2, 3})
        Vorhanden(ident, L"alt");
    Vorhanden(-7, L"nur Archiv");
    auto table = Tabelle({2, 3, 4, 5});
    Wurzel wurzel;
    CContainerProgress top(wurzel, 1.0f);
    m_seite->MessungenErsetzen(*table, top);
    // Ident 1 is not in the table and leaves, and so does the archive-only -7, which a mere change
    // of connection would keep. Idents 2 and 3 are kept as they are and not loaded again; only 4
    // and 5 are.
    EXPECT_EQ(Praesentiert(), (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(Utf8(m_modul->Messungen()->FindeMessung(2)->Seriennummer()), "alt");
    ASSERT_EQ(m_hand.size(), 1u);
    EXPECT_EQ(m_hand[0].idents, (std::vector<long>{4, 5}));
    // 5 + 5 + 90 x (30 of 230 of the inner load, full: 2 new at most 50).
    EXPECT_TRUE(m_hand[0].voll);
    // In numbers: 90 x 30 / 230 is about 11.74, with the two finished parts 21.74 of 100, so the
    // bar stands at about 0.217.
    EXPECT_NEAR(wurzel.fortschritt, (5.0f + 5.0f + 90.0f * 30.0f / 230.0f) / 100.0f, 1e-5);
}

TEST_P(DatenbankSeiteTest, TheModulesOwnPageTakesTheCurrentConnectionAndEmptiesWithIt) {
    // This test works on the page the module created itself, not on `m_seite`. The one dialog
    // counted below was therefore opened by the module's page.
    CGtrArPrSQL* eigene = m_modul->SQLSeite();
    ASSERT_NE(eigene, nullptr);
    EXPECT_EQ(eigene->Verbindungen().GetCurrentName(), L"Werk");
    for (int ident : {1, 2})
        Vorhanden(ident, L"db");
    Vorhanden(-7, L"nur Archiv");
    m_modul->KomplettEntleeren();
    std::set<int> const danach = Praesentiert();
    EXPECT_EQ(danach.count(1) + danach.count(2), 0u) << "the database measurements leave with the emptying";
    EXPECT_EQ(m_modul->DatenbankAssistentRufen(), 1);
    ASSERT_EQ(m_fenster.dialoge, 1);
    EXPECT_EQ(m_fenster.auftraege.back().name, L"Werk");
    EXPECT_NE(eigene->AbfrageDialog(), nullptr);

    // The context menu's connection entry is the module's page's connection choice.
    Vorhanden(3, L"db");
    m_fenster.waehlen = L"Labor";
    m_modul->ProcessContextMenu(4);
    EXPECT_EQ(eigene->Verbindungen().GetCurrentName(), L"Labor");
    // Changing the connection drops the open query dialog along with the database measurements,
    // since both belong to the connection left behind.
    EXPECT_EQ(eigene->AbfrageDialog(), nullptr);
    EXPECT_EQ(Praesentiert().count(3), 0u);
}

TEST_P(DatenbankSeiteTest, ChoosingAnotherConnectionRemovesOnlyDatabaseMeasurements) {
    ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
    // Ident 0 is the border case: it counts as a database measurement and leaves with 4, while -1
    // stays.
    for (int ident : {0, 4})
        Vorhanden(ident, L"db");
    Vorhanden(-1, L"archiv");
    m_fenster.waehlen = L"Werk";
    m_seite->DatenbankVerbindungWaehlen();
    // Choosing the connection that is already current must have no effect: the measurements and
    // the open dialog stay.
    EXPECT_EQ(Praesentiert(), (std::set<int>{-1, 0, 4}));
    EXPECT_NE(m_seite->AbfrageDialog(), nullptr);
    m_fenster.waehlen = L"Labor";
    m_seite->DatenbankVerbindungWaehlen();
    EXPECT_EQ(Praesentiert(), (std::set<int>{-1}));
    EXPECT_EQ(m_seite->AbfrageDialog(), nullptr);
    // 31 was set only in the entry "Labor", so it shows that the page really works with the new
    // entry's data and not just under its name.
    EXPECT_EQ(m_seite->Verbindung().CommandTimeout(), 31);
}

TEST_P(DatenbankSeiteTest, AnotherConnectionWipesTheLayoutPages) {
    const std::filesystem::path ordner = m_database.Folder().Path();
    const auto pfad = [&](const char* name) { return CString((ordner / name).wstring().c_str()); };
    seatest::WriteBytes(pfad("L1.sea"), seatest::SeaText({"LayoutName: Eins"}));
    // The list names the layout file without a folder, and both files are written to the same one.
    seatest::WriteBytes(pfad("Liste.sea"), seatest::SeaText({"ArchivPresent-LayoutListe: {", "\tL1.sea", "}"}));
    CResourceSea liste;
    ASSERT_TRUE(liste.Create(pfad("Liste.sea")));
    m_modul->LayoutSeite()->SeaLookup(1, L"ArchivPresent", &liste, false);
    CLayoutViewContainer* seite = m_modul->LayoutSeite()->SeiteAn(0);
    ASSERT_NE(seite, nullptr);
    // The layout holds nothing but its name, so the text box is added by hand. Pages are wiped
    // only in boxes marked as clearable, hence the call of `SetClearable`.
    auto* text = dynamic_cast<CGTextBox*>(seite->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
    ASSERT_NE(text, nullptr);
    text->SetClearable(1);
    text->SetTextStr(L"Werk 7");
    m_fenster.waehlen = L"Werk";
    m_seite->DatenbankVerbindungWaehlen();
    EXPECT_EQ(Utf8(text->GetTextStr()), "Werk 7") << "the same connection changes nothing";
    m_fenster.waehlen = L"Labor";
    m_seite->DatenbankVerbindungWaehlen();
    // A wiped page's text boxes show the wipe's text.
    EXPECT_EQ(Utf8(text->GetTextStr()), "-");
}

TEST_P(DatenbankSeiteTest, TheQueryGetsItsCommandsInOrderOnce) {
    ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
    // The second call must find the dialog that is already open. One creation and one showing are
    // expected for both calls together.
    ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
    ASSERT_EQ(m_fenster.dialoge, 1);
    EXPECT_EQ(m_fenster.zustand.gezeigt, 1);
    const CDravikAbfrageAuftrag& a = m_fenster.auftraege[0];
    EXPECT_EQ(Utf8(a.name), "Werk");
    std::vector<std::string> befehle, knoepfe;
    // The positions matter beyond the labels, as other tests call commands by index: 3, 4 and 5
    // are the direct queries. Each command needs a callback; hints are given only for the buttons.
    for (const CQueryCommand& c : a.commands) {
        befehle.push_back(Utf8(c.label));
        EXPECT_TRUE(c.hint.IsEmpty());
        EXPECT_FALSE(c.flag);
        EXPECT_FALSE(c.callback.IsNull());
    }
    for (const CQueryCommand& c : a.buttons)
        knoepfe.push_back(Utf8(c.label) + " / " + Utf8(c.hint));
    EXPECT_EQ(befehle, (std::vector<std::string>{"A/B-Vergleich...", "Auswertung...", "Statistik...",
                                                 "Seriennummern abfragen...", "Nach Fehlercodes abfragen...",
                                                 "Spezielle Abfrage...", "Zusatz-Daten ändern...",
                                                 "Laden mit Namenszusatz..."}));
    EXPECT_EQ(knoepfe,
              (std::vector<std::string>{
                  "Hilftabellen aktualisieren / Tabellen der Typen, Prüfstände, Zusatzinfos etc. aktualisieren",
                  "Löschen... / Markierte Messungen aus der Datenbank löschen",
                  "Expertenmodus / Messungen einlesen und Experten-Dialog öffnen"}));
    // The labels are made when `Befehle()` and `Knoepfe()` are called, in the language set at that
    // time. So the same page gives English ones here without being built anew.
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    std::vector<std::string> english;
    for (const CQueryCommand& c : m_seite->Befehle())
        english.push_back(Utf8(c.label));
    for (const CQueryCommand& c : m_seite->Knoepfe())
        english.push_back(Utf8(c.label) + " / " + Utf8(c.hint));
    EXPECT_EQ(english, (std::vector<std::string>{
                           "A/B Comparison...", "Evaluation...", "Statistics...", "Query serial numbers...",
                           "Query by defect codes...", "Direct Database Query...", "Edit additional Infos...",
                           "Load with name extension...",
                           "Reread DB-tables / Re-read tables for types, test benches, and other infos",
                           "Delete... / Remove checked measurements from the database",
                           "Expert Mode / Load measurements and enable experts dialog"}));
    // The menu entry calls the page: "Expertenmodus" loads the table.
    auto table = Tabelle({7, 8});
    a.buttons[2].callback(*table);
    EXPECT_EQ(Praesentiert(), (std::set<int>{7, 8}));
    // "Hilftabellen aktualisieren": a new dialog.
    CDravikAbfrage* alt = m_seite->AbfrageDialog();
    a.buttons[0].callback(*table);
    EXPECT_EQ(m_fenster.dialoge, 2);
    EXPECT_NE(m_seite->AbfrageDialog(), nullptr);
    (void)alt;
}

TEST_P(DatenbankSeiteTest, WithoutACurrentConnectionTheAssistantAnswersTwo) {
    // Only the current entry is removed; "Labor" is still in the list. The page must not fall back
    // on it but answer 2 and open no dialog.
    m_seite->Verbindungen().RemoveEntry(L"Werk");
    EXPECT_EQ(m_seite->AbfrageDialogOeffnen(), 2);
    EXPECT_EQ(m_fenster.dialoge, 0);
}

TEST_P(DatenbankSeiteTest, ExpertModeAndNameExtension) {
    ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
    auto table = Tabelle({1, 2});
    m_seite->OnExpertenmodus(*table);
    EXPECT_EQ(Praesentiert(), (std::set<int>{1, 2}));
    // No settings have been stored yet, so this also checks the default: the dialog closes by
    // itself after the load.
    EXPECT_EQ(m_fenster.zustand.verborgen, 1);
    EXPECT_EQ(m_fenster.balken, 1);
    // Not hidden when "AutoCloseQueryDialog" is off.
    Einstellen(50, false);
    auto next = Tabelle({3});
    m_seite->OnExpertenmodus(*next);
    EXPECT_EQ(m_fenster.zustand.verborgen, 1);
    // Cancel of the name extension: nothing.
    auto more = Tabelle({4, 5});
    m_seite->OnLadenMitNamenszusatz(*more);
    EXPECT_EQ(Praesentiert(), (std::set<int>{1, 2, 3}));
    // The bar is still at two from the loads before. The question for the extension comes first,
    // and its Cancel ends the command before a bar is opened.
    EXPECT_EQ(m_fenster.balken, 2);
    m_fenster.zusatz = L"_neu";
    // The same table serves again, as the cancelled call must have left its rows untouched.
    m_seite->OnLadenMitNamenszusatz(*more);
    EXPECT_EQ(Praesentiert(), (std::set<int>{1, 2, 3, 4, 5}));
    ASSERT_EQ(m_hand.size(), 3u);
    EXPECT_EQ(m_hand[2].zusatz, "_neu");
    // The dialog is hidden here although the automatic closing is still switched off. Only the
    // expert mode was seen above to follow that setting.
    EXPECT_EQ(m_fenster.zustand.verborgen, 2);
    EXPECT_TRUE(m_boxen.empty());
}

// Interrupted, the load takes back what it entered (else a later load would find those
// measurements presented and never give them archive positions and data); what was loaded
// before stays, and the same load then completes.
TEST_P(DatenbankSeiteTest, ACancelledBarShowsNothingAndKeepsWhatWasLoaded) {
    ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
    // Ident 7 is loaded beforehand and is also in the tables below. Taking back an interrupted
    // load must remove 1, 2 and 3 but not 7, which that load did not enter.
    auto vorher = Tabelle({7});
    m_seite->OnExpertenmodus(*vorher);
    ASSERT_EQ(Praesentiert(), (std::set<int>{7}));
    const int verborgen = m_fenster.zustand.verborgen;
    // The three values interrupt at the first, second and third update, so the taking back is
    // tried at different points of the load.
    for (int nach : {0, 1, 2}) {
        SCOPED_TRACE(nach);
        m_fenster.abbrechenNach = nach;
        // Each round builds its own table, because a load removes presented idents from the one it
        // is given and an interruption may come after that.
        auto table = Tabelle({1, 2, 3, 7});
        m_seite->OnExpertenmodus(*table);
        EXPECT_TRUE(m_boxen.empty());
        EXPECT_EQ(Praesentiert(), (std::set<int>{7}));
        EXPECT_EQ(m_hand.size(), 1u) << "the data page is not reached";
        EXPECT_EQ(m_fenster.zustand.verborgen, verborgen) << "nothing shown after the Cancel";
    }
    m_fenster.abbrechenNach = -1;
    auto table = Tabelle({1, 2, 3, 7});
    m_seite->OnExpertenmodus(*table);
    EXPECT_EQ(Praesentiert(), (std::set<int>{1, 2, 3, 7}));
    // An archive id proves that the repeated load treated the three as new. Had they been left
    // over from an interrupted round, they would have been skipped and stayed without a position.
    for (int ident : {1, 2, 3})
        EXPECT_GE(m_modul->Messungen()->FindeMessung(ident)->ArchivId(), 0) << ident;
    ASSERT_EQ(m_hand.size(), 2u);
    EXPECT_EQ(m_hand[1].idents, (std::vector<long>{1, 2, 3}));
}

// A database failure during the load is shown; the presentation keeps what it held before.
TEST_P(DatenbankSeiteTest, AFailedLoadIsShownAndKeepsWhatWasLoadedBefore) {
    Vorhanden(7, L"alt");
    // With the table gone, the main data can still be read but the query for the archive positions
    // fails. Idents 1 and 2 must therefore leave again, and the data page must not be called.
    Rows(L"DROP TABLE \"ArchiveData\"");
    auto table = Tabelle({1, 2, 7});
    m_seite->OnExpertenmodus(*table);
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(Praesentiert(), (std::set<int>{7}));
    EXPECT_EQ(Utf8(m_modul->Messungen()->FindeMessung(7)->Seriennummer()), "alt");
    EXPECT_TRUE(m_hand.empty());
}

TEST_P(DatenbankSeiteTest, DisplayReplacesAndStartsTheReport) {
    Vorhanden(9, L"alt");
    auto table = Tabelle({1, 2});
    m_seite->OnAnzeigen(L"Standard", *table);
    // Ident 9 is not in the table and leaves: displaying replaces the presentation and does not
    // add to it.
    EXPECT_EQ(Praesentiert(), (std::set<int>{1, 2}));
}

TEST_P(DatenbankSeiteTest, DeletionNeedsTheStoredPasswordHash) {
    ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
    const std::wstring geheim = L"Zahnrad-7";
    auto table = Tabelle({3, 4});
    const CString hash = password_check::Hashed(geheim.c_str());
    ASSERT_TRUE(hash.Find(L"$argon2id$") == 0);
    // Without a hash of the current form no dialog opens and nothing is deleted.
    struct Fall {
        const char* name;
        const wchar_t* gespeichert;  // null: no entry
    };
    // Has the length and prefix of a stored digest in the older form. It must be refused just like
    // clear text, since only the current form counts as a hash.
    const CString sha = CString(password_check::kHashPrefix) + CString(std::wstring(64, L'a').c_str());
    const Fall faelle[] = {
        {"no entry", nullptr},
        {"clear text stored", geheim.c_str()},
        {"older digest stored", sha.GetString()},
        {"empty entry", L""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        m_boxen.clear();
        // The entry is deleted first in each round. Otherwise the value of the round before would
        // remain in the case that stands for no entry at all.
        m_sea.Delete(L"AddInfoEditPassword");
        if (fall.gespeichert)
            m_sea.LookupSetString(L"AddInfoEditPassword", fall.gespeichert);
        // The page takes the hash from the settings only in this lookup. Without it the page would
        // go on using what it read before, and the case would not be tested.
        m_seite->SeaLookup(lookup::read);
        m_seite->OnLoeschen(*table);
        ASSERT_EQ(m_boxen.size(), 1u);
        EXPECT_NE(m_boxen[0].find("kein Passwort-Hash"), std::string::npos) << m_boxen[0];
        // The records of the dialogs are not cleared between the cases, so this covers the earlier
        // cases too.
        EXPECT_TRUE(m_fenster.loeschDialoge.empty());
        // The rows are counted in the database itself, so the check does not rest on what the page
        // says about the deletion.
        EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\" WHERE \"PkIdent\" IN (3, 4)"),
                  std::vector<std::wstring>{L"2"});
    }
    // The dialog gets the stored hash itself; Cancel deletes nothing and says nothing.
    m_sea.LookupSetString(L"AddInfoEditPassword", hash);
    m_seite->SeaLookup(lookup::read);
    m_boxen.clear();
    m_fenster.bestaetigen = false;
    m_seite->OnLoeschen(*table);
    EXPECT_TRUE(m_boxen.empty());
    EXPECT_EQ(m_fenster.loeschHashes, std::vector<CString>{hash});
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\" WHERE \"PkIdent\" IN (3, 4)"), std::vector<std::wstring>{L"2"});
    // A cancelled deletion does not run the query again, as the list has not changed.
    EXPECT_EQ(m_fenster.zustand.abfragen, 0);
    // Confirmed: the two go and the list is queried again.
    m_fenster.bestaetigen = true;
    m_seite->OnLoeschen(*table);
    // The text after the check is evaluated only if the check fails, that is, when there is at
    // least one box to print.
    EXPECT_TRUE(m_boxen.empty()) << m_boxen[0];
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\" WHERE \"PkIdent\" IN (3, 4)"), std::vector<std::wstring>{L"0"});
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\""), std::vector<std::wstring>{std::to_wstring(kAnzahl - 2)});
    EXPECT_EQ(m_fenster.zustand.abfragen, 1);
    // Two elements of value 2: the cancelled and the confirmed dialog were each opened once, on a
    // table of two rows.
    EXPECT_EQ(m_fenster.loeschDialoge, (std::vector<int>(2, 2)));
    // The hash is never written back, logged or sent.
    m_sea.Delete(L"AddInfoEditPassword");
    m_seite->SeaLookup(lookup::write);
    EXPECT_EQ(m_sea.FindEntry(L"AddInfoEditPassword"), nullptr);
    for (const auto& report : m_reports.Reports())
        EXPECT_EQ(report.text.find(hash.GetString()), std::wstring::npos);
    // Here the whole log is searched and not just the last command, so that the refused and
    // cancelled attempts are covered as well.
    for (const std::wstring& sql : holletest::StatementLogOf(m_seite->HauptDaten()).Entries())
        EXPECT_EQ(sql.find(hash.GetString()), std::wstring::npos);
}

TEST_P(DatenbankSeiteTest, TheAdditionalInfoEditorOpensOnlyWithTheStoredPasswordHash) {
    auto table = Tabelle({3, 4, 5});
    const CString hash = password_check::Hashed(L"Lack-42");
    // The cast gives all elements of the list the same type; a bare nullptr would have its own and
    // the element type could not be deduced.
    for (const wchar_t* gespeichert : {static_cast<const wchar_t*>(nullptr), L"Lack-42", L""}) {
        // A trace cannot be made from a null pointer, so the case without an entry gets its name
        // separately.
        SCOPED_TRACE(gespeichert ? holletest::Narrow(CString(gespeichert)) : std::string("no entry"));
        m_boxen.clear();
        m_sea.Delete(L"AddInfoEditPassword");
        if (gespeichert)
            m_sea.LookupSetString(L"AddInfoEditPassword", gespeichert);
        m_seite->SeaLookup(lookup::read);
        m_seite->OnZusatzdatenAendern(*table);
        ASSERT_EQ(m_boxen.size(), 1u);
        EXPECT_NE(m_boxen[0].find("kein Passwort-Hash"), std::string::npos) << m_boxen[0];
        EXPECT_TRUE(m_fenster.zusatzDialoge.empty());
    }
    m_sea.LookupSetString(L"AddInfoEditPassword", hash);
    m_seite->SeaLookup(lookup::read);
    m_boxen.clear();
    m_seite->OnZusatzdatenAendern(*table);
    EXPECT_TRUE(m_boxen.empty());
    // One dialog with all three rows. The refused attempts before it have left no record.
    EXPECT_EQ(m_fenster.zusatzDialoge, std::vector<int>{3});
    EXPECT_EQ(m_fenster.zusatzHashes, std::vector<CString>{hash});
}

// The editor writes at each entry: whatever it ends with, the table's measurements leave the
// presentation (archive-only ones and others stay) and the query runs again; refused, nothing.
TEST_P(DatenbankSeiteTest, AfterTheAdditionalInfoEditorTheTablesMeasurementsLeaveAndTheQueryRunsAgain) {
    ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
    for (int ident : {2, 3, 4, 9})
        Vorhanden(ident, L"db");
    Vorhanden(-3, L"nur Archiv");
    auto table = Tabelle({3, 4, 5});
    m_seite->OnZusatzdatenAendern(*table);
    // Without a hash the editor does not open and nothing can have been written, so the
    // presentation stays complete and no query is run.
    EXPECT_EQ(m_boxen.size(), 1u) << "no hash: refused";
    EXPECT_EQ(Praesentiert(), (std::set<int>{-3, 2, 3, 4, 9}));
    EXPECT_EQ(m_fenster.zustand.abfragen, 0);
    m_sea.LookupSetString(L"AddInfoEditPassword", password_check::Hashed(L"Lack-42"));
    m_seite->SeaLookup(lookup::read);
    m_seite->OnZusatzdatenAendern(*table);
    // Of the table's idents 3, 4 and 5 only 3 and 4 were presented, and both leave. Ident 5 has
    // nothing to remove and must do no harm.
    EXPECT_EQ(Praesentiert(), (std::set<int>{-3, 2, 9}));
    EXPECT_EQ(m_fenster.zustand.abfragen, 1);
    EXPECT_EQ(table->Rows(), 3) << "the table stays as it was";
    EXPECT_EQ(m_modul->Messungen()->FindeMessung(9)->PkIdent(), 9);
}

// Runs each test of the fixture once per database. The function gives the readable ending of the
// test names.
INSTANTIATE_TEST_SUITE_P(Backends, DatenbankSeiteTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

// The same setup on special data, which contains evaluation results. Tests written for the base
// fixture are not repeated under a derived one; each derived fixture has its own tests and needs
// its own instantiation.
class AuswertungTest : public DatenbankSeiteTest {
protected:
    void SetUp() override { Fuellen(true); }
};

TEST_P(AuswertungTest, DecliningToEvaluateEvaluationResultsLeavesThePresentation) {
    Vorhanden(1, L"alt");
    // In the special data this table includes evaluation results, while idents 1 and 2 used
    // further down are ordinary measurements.
    auto table = Tabelle({4, 5, 6});
    // The answer has to be queued before the command runs, because the question is asked and
    // answered within the call.
    m_antworten.push_back(IDNO);
    m_seite->OnAuswertung(*table);
    EXPECT_EQ(Praesentiert(), (std::set<int>{1}));
    ASSERT_EQ(m_boxen.size(), 1u);
    EXPECT_EQ(m_boxen[0], "Es wurden Auswerteergebnisse mit ausgewählt. Wollen Sie diese wirklich nochmal auswerten?");
    m_antworten.push_back(IDYES);
    m_seite->OnAuswertung(*table);
    // After a Yes the table replaces the presentation, so ident 1 is gone.
    EXPECT_EQ(Praesentiert(), (std::set<int>{4, 5, 6}));
    // Without evaluation results no question.
    auto plain = Tabelle({1, 2});
    m_boxen.clear();
    // False means "not declined", which includes the case that there was nothing to ask about.
    EXPECT_FALSE(m_seite->AuswertungenAbweisen(*plain));
    EXPECT_TRUE(m_boxen.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, AuswertungTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace

namespace {

// The same data as the base fixture with 200 measurements instead of 60, for a load that removes
// many rows while reading.
class GrosseTabelleTest : public DatenbankSeiteTest {
protected:
    void SetUp() override { Fuellen(false, 200); }
};

// Removing idents from the set while its reader walks it (one connection) still reads every row.
TEST_P(GrosseTabelleTest, IdentsLeaveTheSetWhileItsReaderWalksIt) {
    std::vector<long> idents;
    // Every second ident is already presented, so the load has to take 100 rows out of the table,
    // alternating with 100 that stay and are entered.
    for (long i = 1; i <= 200; ++i) {
        idents.push_back(i);
        if (i % 2 == 0)
            Vorhanden(static_cast<int>(i), L"alt");
    }
    auto table = Tabelle(idents);
    m_seite->MessungenLaden(*table, CContainerProgress::Silent, nullptr, nullptr);
    std::vector<long> odd;
    for (long i = 1; i <= 200; i += 2)
        odd.push_back(i);
    EXPECT_EQ(Idents(*table), odd);
    // 100 from before and 100 new ones. A row read twice would raise the number, and a skipped odd
    // one would lower it.
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 200u);
    EXPECT_EQ(Utf8(m_modul->Messungen()->FindeMessung(200)->Seriennummer()), "alt");
    // The neighbours 199 and 200 show both outcomes at the end of the table: one was read from the
    // database, the other kept its old state.
    EXPECT_EQ(Utf8(m_modul->Messungen()->FindeMessung(199)->Seriennummer()), "S00199");
}

INSTANTIATE_TEST_SUITE_P(Backends, GrosseTabelleTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace

// Although it stands below the instantiation, this test runs on both databases, because the
// combinations are made only when the test program starts.
TEST_P(DatenbankSeiteTest, TheDirectQueryCommandsOpenTheirDialogsOnTheResultAndShowTheNewOne) {
    ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
    const CDravikAbfrageAuftrag& a = m_fenster.auftraege.at(0);
    auto table = Tabelle({3, 4, 5});
    // "Seriennummern abfragen...", "Nach Fehlercodes abfragen...", "Spezielle Abfrage...".
    EXPECT_TRUE(m_seite->LetzteSeriennummer().IsEmpty());
    const wchar_t* eingaben[] = {L"S00003;S00004", L"17", L"[PkIdent] > 3"};
    // Each command gets a result of a different size, 3, 4 and 5 rows, so the sizes noted by the
    // query dialog show which result came from which command. The texts are picked by the same
    // number less 3.
    for (size_t befehl : {3u, 4u, 5u}) {
        m_fenster.neuesErgebnis = static_cast<long>(befehl);
        m_fenster.eingabe = eingaben[befehl - 3];
        a.commands.at(befehl).callback(*table);
    }
    // All three dialogs are offered the caller's table of three rows, not the result of the dialog
    // before.
    EXPECT_EQ(m_fenster.direkt, (std::vector<std::pair<unsigned, int>>{{4021u, 3}, {4022u, 3}, {236u, 3}}));
    EXPECT_EQ(m_fenster.zustand.ergebnisse, (std::vector<int>{3, 4, 5}));
    // The serial and defect-code dialogs share the page's last text; the special query does not
    // change it, nor does a cancelled dialog.
    EXPECT_EQ(m_fenster.direktTexte, (std::vector<CString>{L"", L"S00003;S00004", L"17"}));
    // The third dialog was given "17" and answered with another text, yet the page still holds
    // "17".
    EXPECT_EQ(m_seite->LetzteSeriennummer(), CString(L"17"));
    m_fenster.abbrechen = true;
    m_fenster.eingabe = L"verworfen";
    a.commands.at(3).callback(*table);
    EXPECT_EQ(m_fenster.direktTexte.back(), CString(L"17"));
    EXPECT_EQ(m_seite->LetzteSeriennummer(), CString(L"17"));
    // Still the three results from above: the cancelled dialog has passed on none.
    EXPECT_EQ(m_fenster.zustand.ergebnisse.size(), 3u);
    // "Hilftabellen aktualisieren" keeps it.
    a.buttons.at(0).callback(*table);
    EXPECT_EQ(m_seite->LetzteSeriennummer(), CString(L"17"));
    EXPECT_TRUE(m_boxen.empty());
}
