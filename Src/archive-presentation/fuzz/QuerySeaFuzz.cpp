// The customer query's filters from any application sea: what is read is sound (a time-span type
// 0 to 3, counts of 0 or more, a pattern of at most 999 characters, categories of the rows' lists,
// choices out of their entries), and written into a fresh sea and read again it gives the same
// filters.
#include "archive-presentation/database/DravikQuery.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/ResultTables.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"
#include "platform/db/Connection.h"
#include "platform/secrets/SealedSecret.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One small result database for every input, its connection open for the whole run (every
// accessor of the settings shares it): an ODBC connection per query costs more than the input.
struct Datenbank {
    // By the time this body runs, the members below are initialised and the connection is open.
    // The tables have to be created before the rows go in. The rows are few but give the filters
    // something to choose from: two types, test benches, modes and additional keys, and one
    // measurement with three additional values.
    Datenbank() {
        ResultTables::Create(zugang);
        for (const wchar_t* sql :
             {L"INSERT INTO [TypeId] ([ID], [Name], [BaseType]) VALUES (1, 'T1', 2), (2, 'T2', 2)",
              L"INSERT INTO [BaseTypeId] ([ID], [Text]) VALUES (2, 'B')",
              L"INSERT INTO [BenchId] ([ID], [Name]) VALUES (1, 'P1'), (2, 'P 2')",
              L"INSERT INTO [ResultID] ([ID], [Text]) VALUES (1, 'OK'), (2, 'NOK')",
              L"INSERT INTO [ModeId] ([ID], [Text]) VALUES (1, 'Run'), (2, 'Coast')",
              L"INSERT INTO [AdditionalKeys] ([ID], [Name]) VALUES (1, 'Operator'), (2, 'Shift')",
              L"INSERT INTO [AdditionalValues] ([ID], [Name]) VALUES (1, 'Anna'), (2, 'Bob'), (3, 'Early')",
              L"INSERT INTO [MainData] ([PkIdent], [Serial], [Ordinal], [Type], [BaseType], [TypeClass], "
              L"[TestBench], [Factory], [Time], [TestKind], [Result], [ThisLast]) VALUES (1, 'S1', 1, 1, 2, 1, 1, "
              L"1, '2026-03-01 06:00:00', 1, 1, 1)",
              L"INSERT INTO [AdditionalInfo] ([FkIdent], [KeyId], [ValueId]) VALUES (1, 1, 1), (1, 1, 2), (1, 2, 3)"})
            zugang.ExecuteSqlCommand(sql);
        // The table list is taken once, after the setup, and is the reference for every later
        // input.
        FUZZ_CHECK(offen.Connection().Tables(tabellen));
    }
    // The tables as made: the query's temporary tables are gone after each input.
    bool Unveraendert() {
        // The comparison includes the order of the names. A failed listing counts as a change too,
        // so it cannot pass unnoticed.
        std::vector<std::wstring> jetzt;
        return offen.Connection().Tables(jetzt) && jetzt == tabellen;
    }
    // Before the connection opens: no windows, the run's key file and a fresh database file.
    static bool Einrichten(CDatabaseConnectionData& verbindung) {
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        platform::SetMessageBoxHook(
            [](CString const&, CString const&, UINT type) { return platform::DefaultMessageBoxAnswer(type); });
        platform::secrets::SetKeyFile((fuzz::ScratchFolder() / "secret.key").wstring());
        const std::filesystem::path datei = fuzz::ScratchFolder() / "query.db";
        // A file left by an earlier run would already hold the tables and the fixed IDs inserted
        // above. Removing a file that does not exist is no error.
        std::filesystem::remove(datei);
        verbindung.ConnectionString(platform::db::Connection::SqliteConnectionString(datei.wstring()).c_str());
        // The result carries no information; it lets the setup run as the initialiser of a member.
        return true;
    }
    CDatabaseConnectionData verbindung{L"Fuzz"};
    // Members are initialised in the order they are declared, and this one depends on it:
    // verbindung exists already, and Einrichten gives it the connection string before zugang and
    // offen use it. Moving this line below them would open the connection without that setup.
    bool eingerichtet = Einrichten(verbindung);
    CDatabaseAccessor zugang{verbindung};
    COpenConnection offen{zugang.GetOpenConnection()};
    std::vector<std::wstring> tabellen;
};

// A plain copy of a query's filters that outlives the query. The defaulted comparison goes member
// by member, and vectors must agree in length as well as content.
struct Filter {
    int typ, erste, letzte, serie;
    long long von, vonZeit, bis, bisZeit;
    std::wstring muster;
    std::vector<int> kategorien;
    std::vector<std::wstring> texte;
    bool operator==(const Filter&) const = default;
};

// Writes each pair as ID, colon, name and semicolon, in list order: both test benches give
// "1:P1;2:P 2;". An empty list gives an empty text, and the same pairs in another order give a
// different one.
std::wstring Liste(const CIdNamePairList& list) {
    std::wstring text;
    for (const CIdNamePair& pair : list)
        text += std::to_wstring(pair.ID()) + L":" + pair.Name().GetString() + L";";
    return text;
}

// Copies the filters and checks them on the way, so the query read back passes the same checks as
// the first. Each row adds two numbers to kategorien, the category's ID and its member, and one or
// two texts; the four fixed lists follow the rows.
Filter Lesen(CDravikQuery& q) {
    Filter f{q.m_timeSpanType,
             q.m_firstCount,
             q.m_lastCount,
             q.m_useSerial,
             q.m_fromDate.GetTime(),
             q.m_fromTime.GetTime(),
             q.m_toDate.GetTime(),
             q.m_toTime.GetTime(),
             q.m_serial.GetString(),
             {},
             {}};
    for (int row = 0; row < CDravikQuery::kRows; ++row) {
        CDravikQuery::FilterRow& zeile = q.Zeile(row);
        // The value -1 stands for no chosen category; any other has to be an index into this row's
        // own list.
        FUZZ_CHECK(zeile.chosen >= -1 && zeile.chosen < static_cast<int>(zeile.categories.size()));
        // A category that is gone is stored as "---".
        const CIdNamePair kategorie = q.GewaehlteKategorie(row);
        const bool keine = zeile.chosen < 0;
        // Without a choice, fixed values replace whatever GewaehlteKategorie returned. A row at -1
        // therefore compares equal to one that comes back with the wildcard entry chosen, provided
        // that entry has the same ID and member.
        f.kategorien.push_back(keine ? static_cast<int>(CIdNamePair::WILDCARD_ID) : static_cast<int>(kategorie.ID()));
        f.kategorien.push_back(keine ? CMember::ADDITIONAL_KEY.Int() : kategorie.Member().Int());
        f.texte.push_back(zeile.pattern.GetString());
        if (zeile.selection != nullptr)
            f.texte.push_back(Liste(zeile.selection->Auswahl()));
    }
    for (CMultiselectionListe* auswahl : {&q.Typen(), &q.Basistypen(), &q.Pruefstaende(), &q.Modi()}) {
        // ID and name must both match an entry of the full list; a known ID with a foreign name
        // fails.
        for (const CIdNamePair& pair : auswahl->Auswahl())
            FUZZ_CHECK(std::any_of(auswahl->Alle().begin(), auswahl->Alle().end(),
                                   CIdNamePair::HasIdAndName(pair.ID(), pair.Name())));
        f.texte.push_back(Liste(auswahl->Auswahl()));
    }
    return f;
}

}  // namespace

// The filters go from sea into q, are copied by hand into schreiber, saved to geschrieben and read
// from there by wieder. Only the values copied here and what SeaLookup stores can carry a filter
// to the final comparison.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Datenbank datenbank;
    if (size > 64 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("input.sea", data, size).c_str());
    CResourceSea sea;
    if (!sea.Create(path))
        return 0;
    // Declared outside the block because the queries that fill it are gone when it is compared.
    Filter gelesen;
    CResourceSea geschrieben;
    {
        CDravikQuery q(L"Werk", datenbank.verbindung, &sea);
        // The category lists are built before the lookup, since a row's choice is an index into
        // them. All three queries keep this order.
        q.KategorienAufbauen();
        q.SeaLookup(false);
        FUZZ_CHECK(q.m_timeSpanType >= 0 && q.m_timeSpanType <= 3);
        FUZZ_CHECK(q.m_firstCount >= 0 && q.m_lastCount >= 0);
        FUZZ_CHECK(q.m_serial.GetLength() <= 999);
        gelesen = Lesen(q);
        // Into a fresh sea: the selections keep their own keys there.
        CDravikQuery schreiber(L"Werk", datenbank.verbindung, &geschrieben);
        schreiber.KategorienAufbauen();
        // Reading the still empty sea gives the writer the state of a query without stored
        // filters, which the copies below then overwrite.
        schreiber.SeaLookup(false);
        schreiber.m_timeSpanType = q.m_timeSpanType;
        schreiber.m_firstCount = q.m_firstCount;
        schreiber.m_lastCount = q.m_lastCount;
        schreiber.m_useSerial = q.m_useSerial;
        schreiber.m_serial = q.m_serial;
        schreiber.m_fromDate = q.m_fromDate;
        schreiber.m_fromTime = q.m_fromTime;
        schreiber.m_toDate = q.m_toDate;
        schreiber.m_toTime = q.m_toTime;
        for (int row = 0; row < CDravikQuery::kRows; ++row) {
            // The index is carried over unchanged, which relies on both queries building the same
            // list from the same database. The category comes first and the change is announced
            // before pattern and selection are set, so that handling it cannot undo them.
            schreiber.KategorieWaehlen(row, q.Zeile(row).chosen);
            schreiber.OnCategoryChanged(row);
            schreiber.Zeile(row).pattern = q.Zeile(row).pattern;
            // Rows without a selection are skipped. Where the source has one, the writer's row
            // must have its own by now.
            if (CMultiselectionListe* auswahl = q.Zeile(row).selection)
                schreiber.Zeile(row).selection->AuswahlSetzen(auswahl->Auswahl());
        }
        schreiber.Typen().AuswahlSetzen(q.Typen().Auswahl());
        schreiber.Basistypen().AuswahlSetzen(q.Basistypen().Auswahl());
        schreiber.Pruefstaende().AuswahlSetzen(q.Pruefstaende().Auswahl());
        schreiber.Modi().AuswahlSetzen(q.Modi().Auswahl());
        schreiber.SeaLookup(true);
    }
    {
        CDravikQuery wieder(L"Werk", datenbank.verbindung, &geschrieben);
        wieder.KategorienAufbauen();
        wieder.SeaLookup(false);
        // Lesen runs its range and membership checks on the reread query before the comparison.
        FUZZ_CHECK(Lesen(wieder) == gelesen);
    }
    // Checked after both blocks, when all three queries have been destroyed and their temporary
    // tables should be gone with them.
    FUZZ_CHECK(datenbank.Unveraendert());
    return 0;
}
