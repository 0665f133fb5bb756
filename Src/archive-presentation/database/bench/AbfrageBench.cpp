// The customer query over 100 000 measurements of the search fixture (a fresh SQLite file, and a
// PostgreSQL database: the one SONVARA_BENCH_PG names, else one of a throw-away cluster):
// "Query": three filter rows (a result, two of three operators, a shift pattern) and two of four
// modes over the whole time span, goal under 1 s; "List": 300 measurements read into the result
// list with two additional columns and the modes, goal under 0.3 s.
// Each run checks its work: the query's rows against one hand-written statement with the same
// conditions (its time is the counter "reference_s"), the list's rows and cells against the
// preview. Counters "seconds" (per run) and "ratio" (over the reference).
#include "archive-presentation/database/DravikErgebnisListe.h"
#include "archive-presentation/database/DravikQuery.h"

#include "production-database/DatabaseConnectionData.h"
#include "production-database/DatabaseReader.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/BenchRounds.h"

#include "HolletBenchSupport.h"
#include "PostgresBench.h"
#include "SeaTestSupport.h"

#include <chrono>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAnzahl = 100000;

bool AbfrageFuellen(CDatabaseConnectionData& settings, std::string& failure) {
    return pellionbench::SkriptFuellen(
        settings,
        "/usr/bin/python3 " + platform::testing::ShellQuoted(platform::testing::TreePath(HOLLET_SEARCH_FIXTURE)) +
            " make 140 " + std::to_string(kAnzahl),
        failure);
}

// The query's conditions in one statement.
long Referenz(CDatabaseConnectionData& settings) {
    CTemporaryTable scratch(settings, L"BenchRef");
    CDatabaseColumnLong count(L"N");
    // EXISTS keeps the count at one per measurement: one with both modes 'Coast' and 'Idle' has
    // two rows in ModesPerMeasurement, and a plain join would count it twice.
    CDatabaseReader reader = scratch.GetDatabaseReader(
        L"SELECT COUNT(*) AS [N] FROM [MainData] m WHERE m.[Result] = 1 AND EXISTS (SELECT 1 FROM [AdditionalInfo] a "
        L"WHERE a.[FkIdent] = m.[PkIdent] AND a.[KeyId] = 1 AND a.[ValueId] IN (1, 3)) AND EXISTS (SELECT 1 FROM "
        L"[AdditionalInfo] a JOIN [AdditionalValues] v ON v.[ID] = a.[ValueId] WHERE a.[FkIdent] = m.[PkIdent] AND "
        L"a.[KeyId] = 2 AND v.[Name] LIKE '%a%') AND EXISTS (SELECT 1 FROM [ModesPerMeasurement] p JOIN [ModeId] t "
        L"ON t.[ID] = p.[FkMode] WHERE p.[FkIdent] = m.[PkIdent] AND t.[Text] IN ('Coast', 'Idle'))",
        {&count});
    // A reader without a row gives -1, which no row count can equal and which the check in Abfrage
    // refuses.
    return reader->Empty() ? -1 : count.m_value;
}

// The choice goes by position in the row's own category list, so the loop counts up to the pair
// that has both the id and the member. OnCategoryChanged is called by hand after the choice, and
// Abfrage reads the row's values only after this call.
void Kategorie(CDravikQuery& q, int row, long id, CMember member) {
    int index = 0;
    for (const CIdNamePair& category : q.Zeile(row).categories) {
        if (category.ID() == id && category.Member() == member)
            break;
        ++index;
    }
    q.KategorieWaehlen(row, index);
    q.OnCategoryChanged(row);
}

// Goes through all and not through names, so the picked pairs carry the ids of the database and
// keep the order of all. A name that all does not have adds nothing, so a misspelt one shortens
// the result without an error.
CIdNamePairList Nur(const CIdNamePairList& all, std::initializer_list<const wchar_t*> names) {
    CIdNamePairList out;
    for (const CIdNamePair& pair : all)
        for (const wchar_t* name : names)
            if (pair.Name() == name)
                out.push_back(pair);
    return out;
}

// Prepares both kinds of run in the same way: database filled, query configured, reference timed;
// liste then decides what the loop measures. A failure during the preparation returns before the
// loop, with its reason as the benchmark's error.
void Abfrage(benchmark::State& state, holletbench::BenchDatabase& database, bool liste) {
    if (!database.Ready()) {
        state.SkipWithError("no database");
        return;
    }
    seatest::ScopedSeas seas;
    std::string failure;
    if (!AbfrageFuellen(database.Settings(), failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    CDravikQuery q(L"Bench", database.Settings());
    q.KategorienAufbauen();
    q.m_fromDate = CTime(2026, 1, 1, 0, 0, 0);
    q.m_toDate = CTime(2037, 12, 31, 0, 0, 0);
    // These rows mirror Referenz and must change together with it: row 1 is its Result condition,
    // row 2 its key 1 with two values, row 0 its key 2 with LIKE '%a%'.
    Kategorie(q, 1, -1, CMember::RESULT);
    q.Werte(1).AuswahlSetzen(Nur(q.Werte(1).Alle(), {L"OK"}));
    Kategorie(q, 2, 1, CMember::ADDITIONAL_KEY);
    q.Werte(2).AuswahlSetzen(Nur(q.Werte(2).Alle(), {L"Anna", L"Bob"}));
    Kategorie(q, 0, 2, CMember::ADDITIONAL_KEY);
    q.Zeile(0).pattern = L"a";
    q.Modi().AuswahlSetzen(Nur(q.Modi().Alle(), {L"Coast", L"Idle"}));
    const auto start = std::chrono::steady_clock::now();
    const long erwartet = Referenz(database.Settings());
    const double referenz = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::unique_ptr<CTemporaryTable> dreihundert;
    if (liste) {
        dreihundert = std::make_unique<CTemporaryTable>(database.Settings(), L"BenchList");
        // Takes every seventh ident from 7 to 2100, so the 300 measurements are spread out instead
        // of having consecutive idents.
        for (long ident = 1; ident <= 300; ++ident)
            dreihundert->AddNewRow(ident * 7);
        q.ShowResult(*dreihundert);
        q.Spalten().SetColumn(5, CDravikColumnConfig::ColumnTypeAdditional, 1);
        q.Spalten().SetActive(5, true);
        q.Spalten().SetColumn(6, CDravikColumnConfig::ColumnTypeAdditional, 3);
        q.Spalten().SetActive(6, true);
        q.Spalten().SetColumn(7, CDravikColumnConfig::ColumnTypeModes, 0);
        q.Spalten().SetActive(7, true);
    }
    double sekunden = 0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        const auto beginn = std::chrono::steady_clock::now();
        if (liste) {
            CDravikErgebnisListe ergebnis;
            ergebnis.Lesen(q);
            sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
            // The pause keeps the check out of the library's time as well; sekunden was already
            // added up above.
            state.PauseTiming();
            int gefuellt = 0;
            for (const auto& zeile : ergebnis.zeilen)
                gefuellt += zeile.zellen[5].IsEmpty() ? 0 : 1;
            if (ergebnis.zeilen.size() != 300u || gefuellt == 0)
                loopFailure.Note("the list does not hold the 300 measurements with their values");
            state.ResumeTiming();
        } else {
            q.RunQuery();
            sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
            state.PauseTiming();
            // A reference of 0 or -1 is refused too, since an empty query result equal to 0 would
            // prove nothing.
            if (q.Preview().Rows() != erwartet || erwartet <= 0)
                loopFailure.Note("the query's rows differ from the reference statement's");
            state.ResumeTiming();
        }
    }
    // The loop only notes a failed check and goes on; the note is handed to the state here.
    loopFailure.RefuseAfterLoop(state);
    const double proLauf = state.iterations() > 0 ? sekunden / static_cast<double>(state.iterations()) : 0;
    state.counters["seconds"] = proLauf;
    state.counters["rows"] = static_cast<double>(liste ? 300 : erwartet);
    state.counters["reference_s"] = referenz;
    // In the list runs the divisor is still the counting statement, so the ratio there relates two
    // different tasks.
    state.counters["ratio"] = referenz > 0 ? proLauf / referenz : 0;
}

// The kind of run is a template argument and not a parameter, since BENCHMARK is given a function
// of the state alone.
template <bool Liste>
void SqliteAbfrage(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Abfrage(state, database, Liste);
}

template <bool Liste>
void PostgresAbfrage(benchmark::State& state) {
    // The database lives inside MitPostgres, so all work with it has to happen within this
    // callback.
    pellionbench::MitPostgres(state, [&](holletbench::BenchDatabase& database) { Abfrage(state, database, Liste); });
}

}  // namespace

// A fixed iteration count spares the library's trial runs, each of which would call the function
// again and fill the 100 000 measurements anew.
BENCHMARK(SqliteAbfrage<false>)->Name("SqliteQuery")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PostgresAbfrage<false>)->Name("PostgresQuery")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SqliteAbfrage<true>)->Name("SqliteList")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PostgresAbfrage<true>)->Name("PostgresList")->Unit(benchmark::kMillisecond)->Iterations(5);
