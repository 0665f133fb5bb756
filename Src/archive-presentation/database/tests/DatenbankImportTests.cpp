// The data tree filled from result databases written by db_fixture.py and db_tree_fixture.py
// through the servers' own clients, on SQLite and PostgreSQL, against db_tree_fixture.py's model
// of the tree: information, single values of the protocol or "(nicht geladen)", curves by the
// levels of newer and older measurements, the local-time correction and unknown idents.

#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "production-database/DatabaseConnectionData.h"
#include "production-database/TemporaryTable.h"

#include "result-views/ProgressTree.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"

#include "SearchTestSupport.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using platform::testing::ShellQuoted;

std::string ImportUtf8(CString const& text) { return platform::WideToUtf8(text.GetString()); }

// A root that keeps the texts it is told and its last progress.
class ImportFortschritt : public _ProgressContainer {
public:
    void Notify() override { stand = ComputeProgress(); }
    void Info(const CString& text) override { texte.push_back(ImportUtf8(text)); }
    float stand = 0;
    std::vector<std::string> texte;
};

class DatenbankImportTest : public holletest::SearchTest {
protected:
    DatenbankImportTest() : m_sprache(platform::GetResourceLanguage()) {
        // The single-value columns are named in English, as the model names them.
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            m_boxen.push_back(ImportUtf8(text));
            return platform::DefaultMessageBoxAnswer(typ);
        });
    }
    ~DatenbankImportTest() override {
        m_modul.reset();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(m_sprache);
    }

    void SetUp() override {
        HolletTest::SetUp();
        if (HasFatalFailure())
            return;
        auto const folder = m_database.Folder().Path();
        std::string const basis = (folder / "base.sql").string(), baum = (folder / "tree.sql").string();
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " + ShellQuoted(PELLION_DB_FIXTURE) + " make 8 > " +
                                                    ShellQuoted(basis),
                                                output),
                  0)
            << output;
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " + ShellQuoted(PELLION_DB_TREE_FIXTURE) +
                                                    " make > " + ShellQuoted(baum),
                                                output),
                  0)
            << output;
        RunScript(basis);
        RunScript(baum);
        CDatabaseConnectionDataList liste(L"SQL-DbConnectionList");
        CDatabaseConnectionData* eintrag = liste.AddNewEntry(L"Werk");
        ASSERT_NE(eintrag, nullptr);
        holletest::PointAt(*eintrag, m_database);
        liste.SetCurrent(L"Werk");
        NeuesModul();
    }

    // A fresh module on a fresh sea (its "AdditionalInfoOrder" empty).
    void NeuesModul() {
        m_modul.reset();
        m_sea = std::make_unique<CResourceSea>();
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->AttachApplicationSea(m_sea.get(), CString(m_database.Folder().Path().wstring().c_str()));
        m_modul->Create(L"ArchivPresent", nullptr);
    }

    std::unique_ptr<CTemporaryTable> Tabelle(std::vector<long> const& idents) {
        auto table = std::make_unique<CTemporaryTable>(m_modul->SQLSeite()->Verbindung(), L"ImportTest");
        for (long ident : idents)
            table->AddNewRow(ident);
        return table;
    }

    // The measurements of the idents in the collection, as the database page enters them.
    void Eintragen(std::vector<long> const& idents) {
        for (long ident : idents)
            m_modul->Messungen()->NeueMessung()->HerkunftSetzen(int(ident), -1, 0);
    }

    std::vector<std::string> Modell(std::string const& optionen, std::vector<long> const& idents) {
        std::string liste;
        for (long ident : idents)
            liste += (liste.empty() ? "" : ",") + std::to_string(ident);
        std::string ausgabe;
        EXPECT_EQ(platform::testing::RunCommand("/usr/bin/python3 " + ShellQuoted(PELLION_DB_TREE_FIXTURE) +
                                                    " model " + optionen + " " + liste,
                                                ausgabe),
                  0)
            << ausgabe;
        std::vector<std::string> zeilen;
        std::istringstream strom(ausgabe);
        for (std::string zeile; std::getline(strom, zeile);)
            zeilen.push_back(zeile);
        return zeilen;
    }

    static std::string Zeilen(std::vector<std::string> const& modell, char const* art) {
        std::string text;
        for (std::string const& zeile : modell)
            if (zeile.rfind(std::string(art) + " ", 0) == 0)
                text += zeile + "\n";
        return text;
    }

    // The tree as the model writes it: boxes the filling made by name, the skeleton's "*".
    std::string Dump(CDatenBox* box, int tiefe) {
        CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
        bool const gemacht = baum.eigeneBoxen.Find(box) != nullptr &&
                             !(box->typ == CDatenBox::TypInfo && box->untertyp != 6 && box->eltern == &baum.weitereInfos) &&
                             box->eltern != &baum.allgemeineDaten && box->eltern != &baum.berichtsTexte;
        bool const texte = (box->typ == CDatenBox::TypInfo && box->untertyp == 6) ||
                           (box->typ == CDatenBox::TypEzakewe && box->untertyp == 0);
        std::vector<std::pair<int, std::string>> refs;
        if (box->datenReferenzBox != nullptr)
            for (unsigned i = 0; i < box->datenReferenzBox->Anzahl(); ++i) {
                CDatenReferenz* r = (*box->datenReferenzBox)[i];
                int const ident = r->Messung()->PkIdent();
                std::string text = std::to_string(ident) + "@" + std::to_string(r->StartImFile());
                if (texte)
                    text += "=" + ImportUtf8(r->TextWert());
                refs.emplace_back(ident, text);
            }
        std::sort(refs.begin(), refs.end());
        std::string liste;
        for (auto const& [ident, text] : refs)
            liste += (liste.empty() ? "" : ",") + text;
        std::string zeile = "box " + std::to_string(tiefe) + " " + std::to_string(box->typ) + " " +
                            std::to_string(box->untertyp) + " " + (gemacht ? ImportUtf8(box->name) : "*") + " | " +
                            liste + "\n";
        for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr;)
            zeile += Dump(static_cast<CDatenBox*>(box->unterboxen.GetNext(p)), tiefe + 1);
        return zeile;
    }

    std::string Messungen(std::vector<long> const& idents) {
        std::string text;
        for (long ident : idents) {
            CMessungReferenz* m = m_modul->Messungen()->FindeMessung(int(ident));
            text += "newer " + std::to_string(ident) + " " + (m->IstQmr73Messung() ? "0" : "1") + "\n";
            text += "zone " + std::to_string(ident) + " " + std::to_string(m->ZeitzonenKorrektur()) + "\n";
        }
        return text;
    }
    static std::string Verschraenkt(std::vector<std::string> const& modell) {
        std::string text;
        for (std::string const& zeile : modell)
            if (zeile.rfind("newer ", 0) == 0 || zeile.rfind("zone ", 0) == 0)
                text += zeile + "\n";
        return text;
    }

    static std::vector<long> Acht() { return {1, 2, 3, 4, 5, 6, 7, 8}; }

    LANGID m_sprache;
    platform::MessageBoxHook m_vorher;
    std::vector<std::string> m_boxen;
    std::unique_ptr<CResourceSea> m_sea;
    std::unique_ptr<CGtrArchivPresent> m_modul;
};

TEST_P(DatenbankImportTest, TheTreeIsTheModels) {
    struct Fall {
        char const* name;
        bool mitDaten;
        wchar_t const* suffix;
        bool maxImmer;
        int lokal;
        int fest;
        char const* optionen;
    };
    Fall const faelle[] = {
        {"protocol", true, nullptr, false, -60, -1, "--local -60"},
        {"suffix, Max always, fixed bias", true, L"_B", true, 0, 30, "--suffix _B --max --local 0 --fixed 30"},
        {"not loaded", false, nullptr, false, 60, 60, "--not-loaded --local 60 --fixed 60"},
    };
    for (Fall const& fall : faelle) {
        SCOPED_TRACE(fall.name);
        NeuesModul();
        m_sea->LookupSetBool(L"KurvenParameterMaxImmerZeigen", fall.maxImmer);
        CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
        baum.lokalerBias = fall.lokal;
        baum.festerAufnahmeBias = fall.fest;
        baum.zeitzonenKorrektur = true;
        Eintragen(Acht());
        auto table = Tabelle(Acht());
        ImportFortschritt wurzel;
        CContainerProgress oben(wurzel, 1.0f);
        EXPECT_EQ(m_modul->DatenbankInhaltEinlesen(*table, oben, fall.mitDaten, fall.suffix), 1);
        std::vector<std::string> const modell = Modell(fall.optionen, Acht());
        ASSERT_FALSE(modell.empty());
        EXPECT_EQ(Dump(&baum.wurzel, 0), Zeilen(modell, "box"));
        EXPECT_EQ(Messungen(Acht()), Verschraenkt(modell));
        EXPECT_FLOAT_EQ(wurzel.stand, 1.0f);
        EXPECT_EQ(wurzel.texte,
                  (std::vector<std::string>{"Querying additional information...", "Reading additional information...",
                                            "Querying single values...", "Reading single values...",
                                            "Querying curves...", "Reading curves..."}));
        // New information names join "AdditionalInfoOrder" sorted, the standard ones switched on.
        CResourceList liste(static_cast<CResourceSea const*>(m_sea.get()), L"AdditionalInfoOrder");
        std::vector<std::string> zeilen;
        for (liste.GotoHead(); liste.IsValid(); liste.GotoNext())
            zeilen.push_back(ImportUtf8(liste.GetCurrentLine()->EintragText(0)) + "=" +
                             ImportUtf8(liste.GetCurrentLine()->EintragText(1)));
        EXPECT_EQ(zeilen, (std::vector<std::string>{"Alpha=0", "Operator=0", "Shift=0", "WaveFileName=1", "Zeta=0",
                                                    "{LocalTimeZone}=0", "{SoftwareVersion}=1"}));
        EXPECT_TRUE(m_boxen.empty());
    }
}

// Idents of the query the collection does not hold are skipped; a second import of the same
// measurements adds nothing.
TEST_P(DatenbankImportTest, UnknownIdentsAreSkippedAndASecondImportChangesNothing) {
    Eintragen(Acht());
    auto table = Tabelle({1, 2, 3, 4, 5, 6, 7, 8, 50});
    ImportFortschritt wurzel;
    CContainerProgress oben(wurzel, 1.0f);
    m_modul->DatenBaum()->lokalerBias = 0;
    ASSERT_EQ(m_modul->DatenbankInhaltEinlesen(*table, oben, true, nullptr), 1);
    std::vector<std::string> const modell = Modell("--local 0", Acht());
    std::string const baum = Dump(&m_modul->DatenBaum()->wurzel, 0);
    EXPECT_EQ(baum, Zeilen(modell, "box"));
    int const boxen = int(m_modul->DatenBaum()->eigeneBoxen.GetCount());
    ImportFortschritt nochmal;
    CContainerProgress oben2(nochmal, 1.0f);
    ASSERT_EQ(m_modul->DatenbankInhaltEinlesen(*table, oben2, true, nullptr), 1);
    EXPECT_EQ(Dump(&m_modul->DatenBaum()->wurzel, 0), baum);
    EXPECT_EQ(int(m_modul->DatenBaum()->eigeneBoxen.GetCount()), boxen);
}

// Without protocol rows of the query the single values come from the measurements' archives; an
// archive that does not open leaves the measurement out, and the rest of the import goes on.
TEST_P(DatenbankImportTest, WithoutProtocolRowsArchivesThatDoNotOpenAreSkipped) {
    Eintragen({8});
    auto table = Tabelle({8});
    ImportFortschritt wurzel;
    CContainerProgress oben(wurzel, 1.0f);
    m_modul->DatenBaum()->lokalerBias = 0;
    ASSERT_EQ(m_modul->DatenbankInhaltEinlesen(*table, oben, true, nullptr), 1);
    std::vector<std::string> const modell = Modell("--local 0", {8});
    EXPECT_EQ(Dump(&m_modul->DatenBaum()->wurzel, 0), Zeilen(modell, "box"));
    EXPECT_EQ(m_modul->DatenBaum()->einzahlKennwerte.unterboxen.GetCount(), 1);
    EXPECT_FLOAT_EQ(wurzel.stand, 1.0f);
}

// The database page's load reaches the tree: the module sets its data-page delegate.
TEST_P(DatenbankImportTest, TheDatabasePagesLoadFillsTheTree) {
    m_modul->DatenBaum()->lokalerBias = 0;
    auto table = Tabelle(Acht());
    ImportFortschritt wurzel;
    CContainerProgress oben(wurzel, 1.0f);
    CString const zusatz(L"_N");
    m_modul->SQLSeite()->MessungenLaden(*table, oben, nullptr, &zusatz);
    EXPECT_EQ(m_modul->AnzahlMessungen(), 8);
    std::vector<std::string> const modell = Modell("--suffix _N --local 0", Acht());
    EXPECT_EQ(Dump(&m_modul->DatenBaum()->wurzel, 0), Zeilen(modell, "box"));
    EXPECT_FLOAT_EQ(wurzel.stand, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Backends, DatenbankImportTest,
                         ::testing::Values(holletest::Backend::Sqlite, holletest::Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
