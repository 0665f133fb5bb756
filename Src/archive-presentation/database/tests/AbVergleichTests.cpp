// The A/B comparison's engine on result databases of db_fixture.py (SQLite and PostgreSQL):
// the group tables of the four kinds from check marks and list files of a Python writer against
// the Python model, loading the groups into the presentation (again, with the old members
// released), and its settings through the application sea.
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/wizards/AbVergleichAssistent.h"

#include "archive/MessungReferenz.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/MeasurementListFile.h"
#include "production-database/TemporaryTable.h"
#include "result-views/ProgressTree.h"

#include "Bellcove/ResourceSea.h"
#include "module-framework/CommandDispatcher.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include "SearchTestSupport.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A named namespace: the unity batch puts this file beside others with the same helper names.
namespace abvergleichtest {

using holletest::Backend;
using platform::testing::ShellQuoted;

std::string Utf8(CString const& text) { return platform::WideToUtf8(text.GetString()); }

// Writes idents in the form the model takes and gives, {1, 2, 3} as "1,2,3". An empty list becomes
// "-", because an empty word would vanish from the command line and shift the arguments after it.
std::string Liste(std::vector<long> const& idents) {
    if (idents.empty())
        return "-";
    std::string text;
    for (long ident : idents)
        text += (text.empty() ? "" : ",") + std::to_string(ident);
    return text;
}

// The customer query as the wizard sees it: a result of every fixture row with check marks.
class Abfrage : public CDravikAbfrage {
public:
    // Both containers are kept by reference, so a test that changes m_haken after the dialog was
    // opened changes what the next FillTable returns.
    Abfrage(std::vector<long> const& zeilen, std::set<long> const& haken) : m_zeilen(zeilen), m_haken(haken) {}
    void Zeigen() override {}
    void Verbergen() override { ++verborgen; }
    void CheckMeasurement(long) override {}
    void UncheckAll() override {}
    // Clears the table and fills it with one side of the check marks. With rows 1 to 12 and marks
    // on 3, 7 and 9, checked gives those three and unchecked the other nine. Without marks both
    // give all twelve: checked then counts every row, and no row is marked to be left out of
    // unchecked.
    int FillTable(CTemporaryTable& table, bool checked) override {
        table.ClearTable(L"");
        for (long ident : m_zeilen)
            if (checked ? (m_haken.empty() || m_haken.count(ident) != 0) : m_haken.count(ident) == 0)
                table.AddNewRow(ident);
        return table.Rows();
    }
    // List files go through CMeasurementListFile itself, so the tests cover its reading of the
    // Python writer's format as well; add only chooses between its two ways of reading.
    int ReadListFile(CTemporaryTable& table, CString const& path, bool add) override {
        return add ? CMeasurementListFile::ReadAdd(table, path, nullptr)
                   : CMeasurementListFile::Read(table, path, nullptr);
    }
    CString StandardReport(long ident) override { return CString(("Rapport " + std::to_string(ident)).c_str()); }
    void ShowResult(CTemporaryTable&) override {}
    void RunQuery() override {}
    int verborgen = 0;

private:
    std::vector<long> const& m_zeilen;
    std::set<long> const& m_haken;
};

// Answers for the windows of both interfaces, so that everything runs without a user: the
// yes-or-no questions get false, work with a progress bar runs at once in the caller's thread, and
// the query dialog is the class above.
class Fenster : public pellion::PellionWindows, public CDatenbankFenster {
public:
    int MenuCount(CMenu*) override { return 0; }
    void InsertMenuEntry(CMenu*, int, unsigned, CString const&) override {}
    void DisableMenuEntry(CMenu*, unsigned) override {}
    int DarstellOptionenZeigen(CDarstellOptionen&, CWnd*) override { return 2; }
    int MitFortschrittsbalken(std::function<int(CContainerProgress*)> const& arbeit) override {
        CSilentContainerProgress still;
        return arbeit(&still);
    }
    void VerbindungWaehlen(CDatabaseConnectionDataList&) override {}
    // zeilen and haken must be set before this is called. The caller owns the dialog; letzte only
    // points at the newest one and is valid no longer than the caller keeps it.
    std::unique_ptr<CDravikAbfrage> AbfrageDialogMachen(CDravikAbfrageAuftrag) override {
        auto abfrage = std::make_unique<Abfrage>(*zeilen, *haken);
        letzte = abfrage.get();
        return abfrage;
    }
    bool LoeschenBestaetigen(CTemporaryTable&, CString const&) override { return false; }
    bool NamenszusatzFragen(CString&) override { return false; }

    std::vector<long> const* zeilen = nullptr;
    std::set<long> const* haken = nullptr;
    Abfrage* letzte = nullptr;
};

// Builds what the wizard works on: a filled database, a current connection, the presentation, the
// database page with its query dialog open, and the wizard itself. The tests set m_haken and the
// wizard's public fields and then call the wizard's steps directly.
class AbVergleichTest : public holletest::SearchTest {
protected:
    static constexpr int kAnzahl = 12;

    AbVergleichTest() {
        // Message boxes are recorded and answered with their default, so none can halt the run.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            m_boxen.push_back(Utf8(text));
            return platform::DefaultMessageBoxAnswer(typ);
        });
        for (long i = 1; i <= kAnzahl; ++i)
            m_zeilen.push_back(i);
        m_fenster.zeilen = &m_zeilen;
        m_fenster.haken = &m_haken;
    }
    // The wizard goes before the page and the module it was given, and all three while the windows
    // and the hook are still in place; left to member destruction, they would go only after both
    // were taken away. The hook captures this, so it must not outlive the fixture.
    ~AbVergleichTest() override {
        m_assistent.reset();
        m_seite.reset();
        m_modul.reset();
        pellion::RegisterPellionWindows(nullptr);
        RegisterDatenbankFenster(nullptr);
        platform::SetMessageBoxHook(m_vorher);
    }

    void SetUp() override {
        HolletTest::SetUp();
        // A failed ASSERT in the called SetUp only returns from that function, so the failure has
        // to be asked for here.
        if (HasFatalFailure())
            return;
        const std::string script = (m_database.Folder().Path() / "ab.sql").string();
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    ShellQuoted(platform::testing::TreePath(PELLION_DB_FIXTURE)) +
                                                    " make " + std::to_string(kAnzahl) + " > " + ShellQuoted(script),
                                                output),
                  0)
            << output;
        RunScript(script);
        CDatabaseConnectionDataList liste(L"SQL-DbConnectionList");
        CDatabaseConnectionData* eintrag = liste.AddNewEntry(L"Werk");
        ASSERT_NE(eintrag, nullptr);
        holletest::PointAt(*eintrag, m_database);
        liste.SetCurrent(L"Werk");
        pellion::RegisterPellionWindows(&m_fenster);
        RegisterDatenbankFenster(&m_fenster);
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->ConnectCommandDispatcher(&m_dispatcher);
        m_modul->AttachApplicationSea(&m_sea, CString(m_database.Folder().Path().wstring().c_str()));
        m_modul->Create(L"ArchivPresent", nullptr);
        m_seite = std::make_unique<CGtrArPrSQL>();
        m_seite->PraesentationSetzen(m_modul.get());
        m_seite->DatenSeiteLaden = ArgDelegate::MakeClient(this, &AbVergleichTest::DatenSeite);
        ASSERT_EQ(m_seite->AbfrageDialogOeffnen(), 1);
        m_assistent = std::make_unique<CWizardAbVergleich>(m_modul.get());
        m_assistent->DatenbankAnbinden(&m_seite->Verbindung(), m_seite.get());
    }
    void DatenSeite(CDatenbankLadeAuftrag&) {}

    // A list file of the Python writer in the test's folder.
    CString ListenDatei(std::string const& name, std::vector<long> const& idents) {
        std::string const pfad = (m_database.Folder().Path() / name).string();
        // Paths are quoted for the shell, as names such as "liste 0-2.ml" contain a blank.
        std::string befehl = "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_AB_MODEL)) +
                             " list " + ShellQuoted(pfad);
        for (long ident : idents)
            befehl += " " + std::to_string(ident);
        std::string output;
        EXPECT_EQ(platform::testing::RunCommand(befehl, output), 0) << output;
        return CString(platform::Utf8ToWide(pfad).c_str());
    }

    // Asks the model for the expected groups, one line each in the form Gruppen gives. The
    // arguments go by position (kind, all rows, marked rows, then the lists), which is why a group
    // without a list still needs its "-".
    std::vector<std::string> Modell(int art, std::vector<std::vector<long>> const& listen) {
        std::string befehl = "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_AB_MODEL)) +
                             " groups " + std::to_string(art) + " " + Liste(m_zeilen) + " " +
                             Liste({m_haken.begin(), m_haken.end()});
        for (std::vector<long> const& liste : listen)
            befehl += " " + Liste(liste);
        std::string output;
        EXPECT_EQ(platform::testing::RunCommand(befehl, output), 0) << output;
        std::vector<std::string> zeilen;
        std::istringstream in(output);
        for (std::string zeile; std::getline(in, zeile);)
            zeilen.push_back(zeile);
        return zeilen;
    }

    // Reads the table by SQL instead of asking the wizard, so that the wizard's row counts can be
    // checked against something independent. The sorting makes the result comparable whatever
    // order the rows came in; no table gives no idents.
    std::vector<long> Idents(CTemporaryTable const* table) {
        std::vector<long> idents;
        if (table == nullptr)
            return idents;
        for (const std::wstring& row : Rows(L"SELECT \"Ident\" FROM \"" + std::wstring(table->TableName().GetString()) +
                                            L"\" ORDER BY \"Ident\""))
            idents.push_back(std::stol(row));
        return idents;
    }
    // Gives lines such as "A 3,7,9", and "D -" for an empty or missing table.
    std::vector<std::string> Gruppen() {
        std::vector<std::string> zeilen;
        for (int g = 0; g < CWizardAbVergleich::Gruppen; ++g)
            zeilen.push_back(std::string(1, char('A' + g)) + " " + Liste(Idents(m_assistent->Tabelle(g))));
        return zeilen;
    }

    Fenster m_fenster;
    std::vector<long> m_zeilen;
    std::set<long> m_haken;
    // The dispatcher and the sea are declared before the module that gets their addresses, so they
    // are destroyed after it.
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    std::unique_ptr<CGtrArchivPresent> m_modul;
    std::unique_ptr<CGtrArPrSQL> m_seite;
    std::unique_ptr<CWizardAbVergleich> m_assistent;
    std::vector<std::string> m_boxen;
    platform::MessageBoxHook m_vorher;
    holletest::ScopedZone m_zone{"UTC"};
};

TEST_P(AbVergleichTest, TheFourKindsFillTheGroupsAsTheModelSays) {
    struct Fall {
        int art;
        std::set<long> haken;
        std::vector<std::vector<long>> listen;  // the list files of A to D (empty: none)
    };
    // In the first case group A takes 3, 7 and 9 and B the other nine, while C and D come from
    // files. Ident 3 is then wanted by both A and C, and 99 is none of the twelve rows; what the
    // groups keep of such idents is for the model to say.
    Fall const faelle[] = {
        {0, {3, 7, 9}, {{}, {}, {1, 2, 3}, {2, 4, 99}}},
        // No check mark: A every row, B every row as unchecked.
        {0, {}, {{}, {}, {5}, {}}},
        {1, {2, 5}, {{}, {5, 6, 7}, {6, 8}, {1, 12}}},
        // A measurement in the lists of A and B counts for A.
        {2, {}, {{1, 2, 3, 4}, {3, 4, 5, 6}, {6, 7}, {}}},
        {3, {2, 4, 5}, {{}, {}, {}, {}}},
        {3, {2, 4}, {{}, {}, {}, {}}},
        {3, {1, 2, 4, 5, 8}, {{}, {}, {}, {}}},
    };
    int nummer = 0;
    for (Fall const& fall : faelle) {
        m_haken = fall.haken;
        // The fields are set after the start, because a start itself can change list names and
        // paths. Each case ends with AssistentBeenden, so no case sees the tables of the one
        // before.
        m_assistent->AssistentNeustarten();
        m_assistent->art = fall.art;
        for (int g = 0; g < CWizardAbVergleich::Gruppen; ++g) {
            std::vector<long> const& liste = fall.listen[size_t(g)];
            m_assistent->listenPfade[size_t(g)] =
                liste.empty() ? CString()
                              : ListenDatei("liste " + std::to_string(nummer) + "-" + std::to_string(g) + ".ml", liste);
        }
        // TabellenFuerArt fills the groups that the kind takes from the query, ListenLaden those
        // that come from files, so the groups can be compared only after both.
        m_assistent->TabellenFuerArt();
        m_assistent->ListenLaden();
        EXPECT_EQ(Gruppen(), Modell(fall.art, fall.listen)) << "case " << nummer;
        for (int g = 0; g < CWizardAbVergleich::Gruppen; ++g)
            EXPECT_EQ(m_assistent->GruppenRows(g), int(Idents(m_assistent->Tabelle(g)).size()));
        m_assistent->AssistentBeenden();
        EXPECT_EQ(m_assistent->Tabelle(0), nullptr);
        ++nummer;
    }
}

// Back on the kinds page and on with another kind: the tables that kind fixes are filled again,
// and a group taken from a list without a file holds nothing of the earlier pass.
TEST_P(AbVergleichTest, AnotherKindAfterGoingBackRefillsItsTablesAndEmptiesListGroupsWithoutAFile) {
    m_haken = {1, 2};
    m_assistent->AssistentNeustarten();
    m_assistent->art = CWizardAbVergleich::GespeicherteListen;
    std::vector<std::vector<long>> const listen = {{5, 6}, {7}, {8, 9}, {}};
    m_assistent->listenPfade = {ListenDatei("zurueck-a.ml", listen[0]), ListenDatei("zurueck-b.ml", listen[1]),
                                ListenDatei("zurueck-c.ml", listen[2]), CString()};
    m_assistent->TabellenFuerArt();
    m_assistent->ListenLaden();
    ASSERT_EQ(Gruppen(), Modell(CWizardAbVergleich::GespeicherteListen, listen));

    // With the files still remembered, a group the kind fixes keeps its rows; without files, the
    // groups from lists are empty.
    std::array<CString, 4> const pfade = m_assistent->listenPfade;
    std::vector<std::vector<long>> const ohne(4);
    // All four passes go on in the same run without a new start. For each kind the pass with files
    // comes before the one without, so groups filled by the first have to be emptied by the
    // second.
    for (int art : {CWizardAbVergleich::MarkierteMitNichtMarkierten, CWizardAbVergleich::AktuelleMitGespeicherten})
        for (bool gemerkt : {true, false}) {
            m_assistent->art = art;
            // For the first kind, with marks on 1 and 2, A must stay 1,2 although its remembered
            // file holds 5 and 6, while C takes 8 and 9 from its file.
            m_assistent->listenPfade = gemerkt ? pfade : std::array<CString, 4>{};
            m_assistent->TabellenFuerArt();
            m_assistent->ListenLaden();
            EXPECT_EQ(Gruppen(), Modell(art, gemerkt ? listen : ohne)) << "kind " << art << " remembered " << gemerkt;
        }
}

TEST_P(AbVergleichTest, AFileTheReaderRefusesGivesItsGroupNoRows) {
    m_assistent->AssistentNeustarten();
    m_assistent->art = CWizardAbVergleich::GespeicherteListen;
    // The text breaks off within a tag. The temporary stream is closed at the end of its
    // statement, so the whole text is written before the reader opens the file.
    std::string const kaputt = (m_database.Folder().Path() / "kaputt.ml").string();
    { std::ofstream(kaputt) << "<MessungenListe><PkIdents"; }
    // ListeLaden returns the number of rows: two for the complete file, none for the broken one
    // and none for a path that does not exist.
    EXPECT_EQ(m_assistent->ListeLaden(ListenDatei("a.ml", {1, 2}), 0), 2);
    EXPECT_EQ(m_assistent->ListeLaden(CString(platform::Utf8ToWide(kaputt).c_str()), 1), 0);
    EXPECT_EQ(m_assistent->GruppenRows(1), 0);
    EXPECT_EQ(m_assistent->ListeLaden(CString(L"/nirgends/b.ml"), 2), 0);
}

TEST_P(AbVergleichTest, GroupsAreLoadedAndReusedWithTheirOldMembersReleased) {
    m_haken = {2, 3};
    m_assistent->AssistentNeustarten();
    m_assistent->art = CWizardAbVergleich::AktuelleMitGespeicherten;
    // B and D have no name and show as their letters, so B's members are looked up under "B"
    // below.
    m_assistent->namen = {L"Serie neu", L"", L"Alt", L""};
    // Ident 3 is both marked for A and listed in B's file. A wins: A loads 2 and 3, B only 4 and
    // 5, and the collection holds four measurements instead of five.
    m_assistent->listenPfade[1] = ListenDatei("b.ml", {3, 4, 5});
    m_assistent->TabellenFuerArt();
    m_assistent->ListenLaden();
    ASSERT_TRUE(m_assistent->GruppenLaden(nullptr));
    EXPECT_EQ(m_fenster.letzte->verborgen, 1);
    CMessungReferenzSammlung const& s = *m_modul->Messungen();
    std::map<std::string, std::vector<int>> mitglieder;
    for (unsigned i = 0; i < s.Anzahl(); ++i)
        mitglieder[Utf8(s.Messung(i)->GruppenName())].push_back(s.Messung(i)->PkIdent());
    for (auto& [name, idents] : mitglieder)
        std::sort(idents.begin(), idents.end());
    EXPECT_EQ(mitglieder["Serie neu"], (std::vector<int>{2, 3}));
    EXPECT_EQ(mitglieder["B"], (std::vector<int>{4, 5}));
    EXPECT_EQ(s.Anzahl(), 4u);
    // Kept to compare addresses in the second run: the same object must come back, not a new group
    // of the same name.
    CMessungGruppe* gruppeA = m_assistent->Gruppe(0);
    ASSERT_NE(gruppeA, nullptr);

    // A second run with a new wizard: the groups of the same names are reused, the old members
    // released before the new ones come.
    m_assistent->AssistentBeenden();
    // The new wizard knows the names only from the settings the first one left behind.
    m_assistent = std::make_unique<CWizardAbVergleich>(m_modul.get());
    m_assistent->DatenbankAnbinden(&m_seite->Verbindung(), m_seite.get());
    m_haken = {7};
    m_assistent->AssistentNeustarten();
    EXPECT_EQ(Utf8(m_assistent->namen[0]), "Serie neu");
    m_assistent->art = CWizardAbVergleich::MarkierteMitNichtMarkierten;
    m_assistent->TabellenFuerArt();
    m_assistent->ListenLaden();
    m_assistent->GruppenBilden();
    EXPECT_EQ(m_assistent->Gruppe(0), gruppeA);
    ASSERT_TRUE(m_assistent->GruppenLaden(nullptr));
    mitglieder.clear();
    for (unsigned i = 0; i < s.Anzahl(); ++i)
        mitglieder[Utf8(s.Messung(i)->GruppenName())].push_back(s.Messung(i)->PkIdent());
    // With the mark moved to 7, A holds only 7 and B the other eleven. Idents 2 and 3 went from A
    // to B, and the total is twelve, each measurement once.
    EXPECT_EQ(mitglieder["Serie neu"], (std::vector<int>{7}));
    EXPECT_EQ(mitglieder["B"].size(), size_t(kAnzahl - 1));
    EXPECT_EQ(s.Anzahl(), unsigned(kAnzahl));
    EXPECT_EQ(Utf8(m_assistent->StandardRapportGruppeA()), "Rapport 7");
    EXPECT_EQ(Utf8(CWizardAbVergleich::RapportText(L"Vergleich")), "Vergleich [A/B-Vergleich]=true");
}

TEST_P(AbVergleichTest, WithoutCheckMarksGroupBFindsEveryRowAlreadyInA) {
    m_haken.clear();
    m_assistent->AssistentNeustarten();
    m_assistent->art = CWizardAbVergleich::MarkierteMitNichtMarkierten;
    m_assistent->TabellenFuerArt();
    m_assistent->ListenLaden();
    // Both tables start with all twelve rows. Loading A takes every measurement, so B finds none
    // left, its table ends with 0 rows and the collection holds twelve, not 24.
    EXPECT_EQ(m_assistent->GruppenRows(0), kAnzahl);
    EXPECT_EQ(m_assistent->GruppenRows(1), kAnzahl);
    ASSERT_TRUE(m_assistent->GruppenLaden(nullptr));
    CMessungReferenzSammlung const& s = *m_modul->Messungen();
    EXPECT_EQ(s.Anzahl(), unsigned(kAnzahl));
    for (unsigned i = 0; i < s.Anzahl(); ++i)
        EXPECT_EQ(Utf8(s.Messung(i)->GruppenName()), "A");
    EXPECT_EQ(m_assistent->GruppenRows(1), 0);
}

TEST_P(AbVergleichTest, TheSettingsRoundTripWithBlanksInNamesAndPaths) {
    m_assistent->AssistentNeustarten();
    m_assistent->art = CWizardAbVergleich::AufVierGruppenVerteilt;
    m_assistent->namen = {L"Gruppe eins", L"Zwei", L"Drei und vier", L"D"};
    m_assistent->kurvenFarben = {11, 12, 13, 14};
    m_assistent->grenzFarben = {21, 22, 23, 24};
    m_assistent->listenMerken = 1;
    m_assistent->rapportIndex = 3;
    m_assistent->sortierSpalte = 9;
    // Ending stores the settings. The lists are set only afterwards and written by
    // EinstellungenLookup(2), whose counterpart with 1 reads them back below.
    m_assistent->AssistentBeenden();
    // The list names and paths are kept as the lists page leaves them after a run.
    m_assistent->listenNamen = {L"Liste A", L"", L"C", L""};
    m_assistent->listenPfade = {L"/mit leer/a b.ml", L"", L"/c.ml", L""};
    m_assistent->EinstellungenLookup(2);

    // The second wizard sits on the same presentation and gets no database, so the expected values
    // can reach it only through the stored settings.
    CWizardAbVergleich zweiter(m_modul.get());
    zweiter.EinstellungenLookup(1);
    EXPECT_EQ(zweiter.art, 3);
    EXPECT_EQ(Utf8(zweiter.namen[0]), "Gruppe eins");
    EXPECT_EQ(Utf8(zweiter.namen[2]), "Drei und vier");
    EXPECT_EQ(zweiter.kurvenFarben, (std::array<int, 4>{11, 12, 13, 14}));
    EXPECT_EQ(zweiter.grenzFarben, (std::array<int, 4>{21, 22, 23, 24}));
    EXPECT_EQ(zweiter.listenMerken, 1);
    EXPECT_EQ(zweiter.rapportIndex, 3);
    EXPECT_EQ(zweiter.sortierSpalte, 9);
    EXPECT_EQ(Utf8(zweiter.listenNamen[0]), "Liste A");
    EXPECT_EQ(Utf8(zweiter.listenPfade[0]), "/mit leer/a b.ml");
    EXPECT_EQ(Utf8(zweiter.listenPfade[2]), "/c.ml");
    // An empty name shows as its letter.
    zweiter.namen[1] = L"";
    EXPECT_EQ(Utf8(zweiter.GruppenName(1)), "B");
}

// A new run keeps remembered lists (a name without a path goes) and clears the others.
TEST_P(AbVergleichTest, ANewRunKeepsRememberedListsAndClearsTheOthers) {
    m_assistent->AssistentNeustarten();
    m_assistent->listenMerken = 1;
    // Each slot is a case of its own: a full pair, a name without a path, a path with a blank, and
    // an empty pair. Only the second changes, its name being cleared.
    m_assistent->listenNamen = {L"Liste A", L"Ohne Pfad", L"C", L""};
    m_assistent->listenPfade = {L"/a.ml", L"", L"/listen/c d.ml", L""};
    m_assistent->AssistentBeenden();
    m_assistent->AssistentNeustarten();
    EXPECT_EQ(m_assistent->listenMerken, 1);
    EXPECT_EQ(m_assistent->listenNamen, (std::array<CString, 4>{L"Liste A", L"", L"C", L""}));
    EXPECT_EQ(m_assistent->listenPfade, (std::array<CString, 4>{L"/a.ml", L"", L"/listen/c d.ml", L""}));
    ASSERT_NE(m_assistent->Tabelle(0), nullptr);

    // listenMerken is stored at the end of this run and takes effect at the next start, which then
    // empties all names and paths.
    m_assistent->listenMerken = 0;
    m_assistent->AssistentBeenden();
    m_assistent->AssistentNeustarten();
    EXPECT_EQ(m_assistent->listenMerken, 0);
    EXPECT_EQ(m_assistent->listenNamen, (std::array<CString, 4>{}));
    EXPECT_EQ(m_assistent->listenPfade, (std::array<CString, 4>{}));
}

// A start reads what is stored and adds nothing: keys the sea lacks stay missing, their values stay.
TEST_P(AbVergleichTest, AStartLeavesSettingsThatAreNotStoredMissing) {
    m_assistent->AssistentNeustarten();
    // A key that the start had written with its default value would be found here.
    for (wchar_t const* schluessel :
         {L"A/B-VergleichsWizard-Optionen", L"A/B-VergleichsWizard-RapportIndex", L"A/B-VergleichsWizard-Sortierspalte",
          L"A/B-VergleichsWizard-GruppenFarben", L"A/B-VergleichsWizard-GruppenFarben2",
          L"A/B-VergleichsWizard-ListenMerken", L"A/B-VergleichsWizard-Liste-A", L"A/B-VergleichsWizard-Liste-D"})
        EXPECT_EQ(m_sea.FindEntry(schluessel), nullptr) << Utf8(schluessel);
    EXPECT_EQ(m_assistent->art, CWizardAbVergleich::MarkierteMitNichtMarkierten);
    EXPECT_EQ(m_assistent->rapportIndex, -1);
}

// Each test runs once per backend and gets the backend's name as a suffix, in which GoogleTest
// allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, AbVergleichTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return std::string(info.param == Backend::Sqlite ? "Sqlite" : "Postgres");
                         });

}  // namespace abvergleichtest
