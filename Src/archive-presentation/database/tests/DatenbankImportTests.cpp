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
#include "platform/testing/BuildPaths.h"

#include "SearchTestSupport.h"

#include <algorithm>
#include <fstream>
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
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    ShellQuoted(platform::testing::TreePath(PELLION_DB_FIXTURE)) +
                                                    " make 8 > " + ShellQuoted(basis),
                                                output),
                  0)
            << output;
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    ShellQuoted(platform::testing::TreePath(PELLION_DB_TREE_FIXTURE)) +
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
        EXPECT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    ShellQuoted(platform::testing::TreePath(PELLION_DB_TREE_FIXTURE)) +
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
    std::string Dump(CDatenBox* box, int tiefe) { return Dump(*m_modul->DatenBaum(), box, tiefe, true); }

    // With `stellen` false the references are written without their offsets; with `berichte`
    // false the report boxes' references are left out.
    static std::string Dump(CGtrArPrDatenBaum& baum, CDatenBox* box, int tiefe, bool stellen,
                            std::map<CMessungReferenz*, int> const* idents = nullptr, bool berichte = true) {
        bool const gemacht =
            baum.eigeneBoxen.Find(box) != nullptr &&
            !(box->typ == CDatenBox::TypInfo && box->untertyp != 6 && box->eltern == &baum.weitereInfos) &&
            box->eltern != &baum.allgemeineDaten && box->eltern != &baum.berichtsTexte;
        bool const texte = (box->typ == CDatenBox::TypInfo && box->untertyp == 6) ||
                           (box->typ == CDatenBox::TypEzakewe && box->untertyp == 0);
        std::vector<std::pair<int, std::string>> refs;
        if (box->datenReferenzBox != nullptr && (berichte || box->eltern != &baum.berichtsTexte))
            for (unsigned i = 0; i < box->datenReferenzBox->Anzahl(); ++i) {
                CDatenReferenz* r = (*box->datenReferenzBox)[i];
                int const ident = idents != nullptr ? idents->at(r->Messung()) : r->Messung()->PkIdent();
                std::string text = std::to_string(ident) + (stellen ? "@" + std::to_string(r->StartImFile()) : "");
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
            zeile +=
                Dump(baum, static_cast<CDatenBox*>(box->unterboxen.GetNext(p)), tiefe + 1, stellen, idents, berichte);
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

// The archive import's dump with the level "Max" below the given instruments taken away: the
// deepest box moves up one level, with its subtype and references.
std::string OhneMaxEbene(std::string const& dump, std::vector<std::string> const& instrumente) {
    std::vector<std::string> zeilen;
    std::istringstream strom(dump);
    for (std::string zeile; std::getline(strom, zeile);)
        zeilen.push_back(zeile);
    std::string text;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        std::istringstream felder(zeilen[i]);
        std::string box, name;
        int tiefe = 0, typ = 0, untertyp = 0;
        felder >> box >> tiefe >> typ >> untertyp >> name;
        std::string const unten = i + 1 < zeilen.size() ? zeilen[i + 1] : "";
        std::string const vorn = "box " + std::to_string(tiefe + 1) + " 4 ";
        if (typ == 4 && untertyp == 0 && zeilen[i] == "box " + std::to_string(tiefe) + " 4 0 " + name + " | " &&
            std::find(instrumente.begin(), instrumente.end(), name) != instrumente.end() && unten.rfind(vorn, 0) == 0 &&
            unten.find(" Max | ") == vorn.size() + 1) {
            text += "box " + std::to_string(tiefe) + " 4 " + unten.substr(vorn.size(), 1) + " " + name +
                    unten.substr(unten.find(" | ")) + "\n";
            ++i;
        } else {
            text += zeilen[i] + "\n";
        }
    }
    return text;
}

// The same measurements written once as archives (make_archives.py: newer ones with the
// single-value chunk, older ones with the protocol chunk) and once as database rows give the same
// tree, the archive import's against the database import's, with the differences the import
// rules make: a database reference stands at position 0 or the archive row's offset, an archive
// reference at its chunk (offsets left out); the database import gives every measurement a
// reference in the four report boxes, the archives hold no reports; with
// "KurvenParameterMaxImmerZeigen" the archive import gives a store of an empty parameter the
// level "Max", the database import a level only for a non-empty parameter.
TEST_P(DatenbankImportTest, TheTreeIsTheArchiveImports) {
    auto const ordner = m_database.Folder().Path() / "archives";
    std::string ausgabe;
    ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                ShellQuoted(platform::testing::TreePath(PELLION_MAKE_ARCHIVES)) +
                                                " --database " + ShellQuoted(ordner.string()),
                                            ausgabe),
              0)
        << ausgabe;
    std::vector<std::string> leer;
    {
        std::istringstream zeilen(ausgabe);
        for (std::string zeile; std::getline(zeilen, zeile);)
            if (zeile.rfind("empty-parameter ", 0) == 0)
                leer.push_back(zeile.substr(16));
    }
    ASSERT_FALSE(leer.empty());
    // The model's measurement starts in the archive.
    ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                ShellQuoted(platform::testing::TreePath(PELLION_DATA_TREE)) + " " +
                                                ShellQuoted((ordner / "database.mzq").string()),
                                            ausgabe),
              0)
        << ausgabe;
    std::vector<uint64_t> starts;
    std::istringstream strom(ausgabe);
    for (std::string zeile; std::getline(strom, zeile);)
        if (zeile.rfind("test ", 0) == 0)
            starts.push_back(std::stoull(zeile.substr(zeile.rfind(' ') + 1)));
    ASSERT_EQ(starts.size(), 8u);
    struct Fall {
        char const* name;
        wchar_t const* suffix;
        bool maxImmer;
    };
    for (Fall const& fall : {Fall{"plain", nullptr, false}, Fall{"suffix, Max always", L"_B", true}}) {
        SCOPED_TRACE(fall.name);
        NeuesModul();
        m_sea->LookupSetBool(L"KurvenParameterMaxImmerZeigen", fall.maxImmer);
        m_modul->DatenBaum()->lokalerBias = 60;
        Eintragen(Acht());
        auto table = Tabelle(Acht());
        ImportFortschritt wurzel;
        CContainerProgress oben(wurzel, 1.0f);
        ASSERT_EQ(m_modul->DatenbankInhaltEinlesen(*table, oben, true, fall.suffix), 1);

        CResourceSea archivSea;
        archivSea.LookupSetBool(L"KurvenParameterMaxImmerZeigen", fall.maxImmer);
        CGtrArchivPresent archivModul;
        archivModul.AttachApplicationSea(&archivSea, CString(m_database.Folder().Path().wstring().c_str()));
        archivModul.Create(L"ArchivPresent", nullptr);
        archivModul.DatenBaum()->lokalerBias = 60;
        CString const archiv((ordner / "database.mzq").wstring().c_str());
        std::map<CMessungReferenz*, int> idents;
        for (size_t i = 0; i < starts.size(); ++i) {
            CMessungReferenz* m = archivModul.Messungen()->NeueMessung();
            m->HerkunftSetzen(-1, 0, starts[i]);
            idents[m] = int(i) + 1;
            ASSERT_EQ(archivModul.DatenInhaltEinlesen(m, archiv, fall.suffix), 1) << i;
        }
        std::map<CMessungReferenz*, int> db;
        for (long ident : Acht())
            db[m_modul->Messungen()->FindeMessung(int(ident))] = int(ident);
        CGtrArPrDatenBaum& aus = *m_modul->DatenBaum();
        CGtrArPrDatenBaum& von = *archivModul.DatenBaum();
        std::string const archivBaum = Dump(von, &von.wurzel, 0, false, &idents, false);
        EXPECT_EQ(Dump(aus, &aus.wurzel, 0, false, &db, false),
                  fall.maxImmer ? OhneMaxEbene(archivBaum, leer) : archivBaum);
        if (fall.maxImmer) {
            EXPECT_NE(OhneMaxEbene(archivBaum, leer), archivBaum);
        }
        for (POSITION p = aus.berichtsTexte.unterboxen.GetHeadPosition(); p != nullptr;)
            EXPECT_EQ(static_cast<CDatenBox*>(aus.berichtsTexte.unterboxen.GetNext(p))->AnzahlSichtbare(false), 8u);
        EXPECT_EQ(aus.berichtsTexte.unterboxen.GetCount(), 4);
        EXPECT_FALSE(von.berichtsTexte.HatDaten(true));
        for (long ident : Acht()) {
            CMessungReferenz* a = m_modul->Messungen()->FindeMessung(int(ident));
            CMessungReferenz* b = archivModul.Messungen()->Messung(int(ident) - 1);
            EXPECT_EQ(a->IstQmr73Messung(), b->IstQmr73Messung()) << ident;
            EXPECT_EQ(a->ZeitzonenKorrektur(), b->ZeitzonenKorrektur()) << ident;
        }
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

// Rows with NULL cells and with ids that name no row, one kind at a time for a measurement of
// its own: the import reads them, or refuses with the reader's error naming the column, which the
// database page shows; no crash, and a second import gives the same tree.
TEST_P(DatenbankImportTest, NullCellsAndIdsWithoutRowsAreReadOrRefusedByName) {
    struct Fall {
        char const* name;
        char const* sql;
        char const* spalte;  // the column the refusal names; null: read
        bool archivZeilen;   // its archive rows give the measurement its general references
    };
    Fall const faelle[] = {
        {"information ids without rows",
         "INSERT INTO \"AdditionalInfo\" (\"FkIdent\",\"KeyId\",\"ValueId\") VALUES (9,12,99),(9,99,10);", nullptr,
         false},
        {"protocol values NULL",
         "INSERT INTO \"ProtocolData\" (\"FkIdent\",\"FkMode\",\"FkChannel\",\"FkLocation\",\"FkInstrument\","
         "\"FkParameter\",\"Value\",\"ULimit\",\"LLimit\",\"Position\",\"FkUnit\",\"FkExtra\") VALUES "
         "(9,10,10,10,10,10,NULL,NULL,NULL,NULL,10,1);",
         nullptr, false},
        {"protocol ids without rows",
         "INSERT INTO \"ProtocolData\" (\"FkIdent\",\"FkMode\",\"FkChannel\",\"FkLocation\",\"FkInstrument\","
         "\"FkParameter\",\"Value\",\"ULimit\",\"LLimit\",\"Position\",\"FkUnit\",\"FkExtra\") VALUES "
         "(9,99,99,99,99,99,1.5,NULL,2.0,NULL,99,99);",
         nullptr, false},
        {"quinter texts NULL",
         "INSERT INTO \"Quinters\" (\"Id\",\"Mode\",\"Channel\",\"Location\",\"Instrument\",\"Parameter\") "
         "VALUES (90,NULL,NULL,NULL,NULL,NULL);"
         "INSERT INTO \"ArchiveData\" (\"FkIdent\",\"FkStoreModule\",\"FkQuinter\",\"FkFilename\",\"Offset\") "
         "VALUES (9,10,90,1,9010);",
         "Mode", true},
        {"archive rows naming no quinter or store module",
         "INSERT INTO \"ArchiveData\" (\"FkIdent\",\"FkStoreModule\",\"FkQuinter\",\"FkFilename\",\"Offset\") "
         "VALUES (9,99,10,1,9030),(9,10,99,1,9040);",
         nullptr, true},
    };
    std::ofstream(m_database.Folder().Path() / "leer.sql")
        << "DELETE FROM \"AdditionalInfo\" WHERE \"FkIdent\" = 9;DELETE FROM \"ProtocolData\" WHERE \"FkIdent\" = 9;"
           "DELETE FROM \"ArchiveData\" WHERE \"FkIdent\" = 9;DELETE FROM \"Quinters\" WHERE \"Id\" = 90;";
    for (Fall const& fall : faelle) {
        RunScript((m_database.Folder().Path() / "leer.sql").string());
        auto const datei = m_database.Folder().Path() / "fall.sql";
        std::ofstream(datei) << fall.sql;
        RunScript(datei.string());
        NeuesModul();
        Eintragen({9});
        CMessungReferenz* messung = m_modul->Messungen()->Messung(0);
        ASSERT_NE(messung, nullptr);
        auto table = Tabelle({9});
        CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
        std::string dumps[2];
        for (std::string& dump : dumps) {
            ImportFortschritt wurzel;
            CContainerProgress oben(wurzel, 1.0f);
            std::string fehler;
            try {
                EXPECT_EQ(m_modul->DatenbankInhaltEinlesen(*table, oben, true, nullptr), 1) << fall.name;
            } catch (CDatabaseAccessorException const& e) {
                fehler = ImportUtf8(e.ErrorMessage());
            }
            if (fall.spalte == nullptr) {
                EXPECT_EQ(fehler, "") << fall.name;
                EXPECT_FLOAT_EQ(wurzel.stand, 1.0f) << fall.name;
                EXPECT_EQ(baum.wurzel.DRefZurMessung(messung) != nullptr, fall.archivZeilen) << fall.name;
            } else {
                EXPECT_NE(fehler.find(std::string("'") + fall.spalte + "'"), std::string::npos) << fall.name << fehler;
            }
            dump = Dump(&baum.wurzel, 0);
            EXPECT_EQ(dump.find("(null)"), std::string::npos) << fall.name;
        }
        EXPECT_EQ(dumps[0], dumps[1]) << fall.name;
        EXPECT_TRUE(m_boxen.empty()) << fall.name << (m_boxen.empty() ? std::string() : m_boxen[0]);
    }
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
