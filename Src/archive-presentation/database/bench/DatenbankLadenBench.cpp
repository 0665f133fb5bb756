// 1 000 measurements of database/tests/db_fixture.py loaded into a presentation through the
// database page (the short load: more than "ProtokollwerteLadenMax"), from a fresh SQLite file
// and from a PostgreSQL database: the one SONVARA_BENCH_PG="Driver=PostgreSQL Unicode;..." names, else
// one of a throw-away cluster started as the tests start theirs.
// After each run the presentation must hold all of them, else the benchmark stops with an error.
// For reference, the same run times Python fetching the rows the load reads (the measurement
// rows with their names and the archive positions; sqlite3, and psycopg2 on PostgreSQL):
// counters "python_s" and "ratio" (load time over Python's).
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"

#include "production-database/DatabaseConnectionData.h"
#include "production-database/TemporaryTable.h"

#include "result-views/ProgressTree.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/BenchRounds.h"

#include "HolletBenchSupport.h"
#include "PostgresBench.h"
#include "SeaTestSupport.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAnzahl = 1000;

// A field of an ODBC connection string ("Name=value;"), empty without it.
std::string Feld(const std::wstring& text, const std::wstring& name) {
    size_t start = text.find(name);
    while (start != std::wstring::npos && start > 0 && text[start - 1] != L';')
        start = text.find(name, start + 1);
    if (start == std::wstring::npos)
        return {};
    start += name.size();
    const size_t end = text.find(L';', start);
    return platform::WideToUtf8(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
}

std::string SqlitePfad(const CString& connection) { return Feld(connection.GetString(), L"Database="); }

bool Fuellen(CDatabaseConnectionData& settings, std::string& failure) {
    return pellionbench::SkriptFuellen(
        settings,
        "/usr/bin/python3 " + platform::testing::ShellQuoted(platform::testing::TreePath(PELLION_DB_FIXTURE)) +
            " make " + std::to_string(kAnzahl),
        failure);
}

void Laden(benchmark::State& state, holletbench::BenchDatabase& database, bool sqlite) {
    if (!database.Ready()) {
        state.SkipWithError("no database (for PostgreSQL: SONVARA_BENCH_PG is not set)");
        return;
    }
    seatest::ScopedSeas seas;
    std::string failure;
    if (!Fuellen(database.Settings(), failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    {
        CDatabaseConnectionDataList liste(L"SQL-DbConnectionList");
        CDatabaseConnectionData* eintrag = liste.AddNewEntry(L"Bench");
        *eintrag = database.Settings();
        liste.SetCurrent(L"Bench");
    }
    CCommandDispatcher dispatcher;
    CResourceSea sea;
    CGtrArchivPresent modul;
    modul.ConnectCommandDispatcher(&dispatcher);
    modul.AttachApplicationSea(&sea, L"/tmp");
    modul.Create(L"ArchivPresent", nullptr);
    CGtrArPrSQL seite;
    seite.PraesentationSetzen(&modul);
    CTemporaryTable tabelle(seite.Verbindung(), L"BenchLoad");
    for (long i = 1; i <= kAnzahl; ++i)
        tabelle.AddNewRow(i);
    double sekunden = 0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        state.PauseTiming();
        seite.DatenbankMessungenEntfernen();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        seite.MessungenLaden(tabelle, CContainerProgress::Silent, nullptr, nullptr);
        sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (modul.Messungen()->Anzahl() != static_cast<unsigned>(kAnzahl) ||
            modul.Messungen()->FindeMessung(kAnzahl) == nullptr)
            loopFailure.Note("the presentation does not hold the 1 000 measurements");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    const double proLauf = state.iterations() > 0 ? sekunden / static_cast<double>(state.iterations()) : 0;
    state.counters["seconds"] = proLauf;
    // The same rows fetched by Python: sqlite3 on the file, psycopg2 over the server's socket
    // (connected before the clock starts, as the load's connection is open before it).
    const std::string abfragen =
        "t=time.perf_counter()\n"
        "cur.execute('SELECT m.\"PkIdent\",m.\"Time\",m.\"Serial\",t.\"Name\",b.\"Text\",p.\"Name\",m.\"Factory\","
        "f.\"Text\",m.\"Result\",m.\"TestKind\",m.\"Property\" FROM \"MainData\" m JOIN \"TypeId\" t ON "
        "t.\"ID\"=m.\"Type\" JOIN \"BaseTypeId\" b ON b.\"ID\"=m.\"BaseType\" JOIN \"BenchId\" p ON "
        "p.\"ID\"=m.\"TestBench\" JOIN \"FactoryID\" f ON f.\"ID\"=m.\"Factory\" ORDER BY m.\"Time\",m.\"PkIdent\"')\n"
        "a=cur.fetchall()\n"
        "cur.execute('SELECT a.\"FkIdent\",n.\"Name\",a.\"Offset\" FROM \"ArchiveData\" a JOIN \"Files\" n ON "
        "n.\"ID\"=a.\"FkFilename\" WHERE a.\"FkStoreModule\"=0')\n"
        "c=cur.fetchall()\n"
        "print(time.perf_counter()-t, len(a), len(c))\n";
    const std::wstring verbindung = database.Settings().ConnectionString().GetString();
    std::string script, argumente;
    if (sqlite) {
        script = "import sqlite3,sys,time\ncon=sqlite3.connect(sys.argv[1])\ncur=con.cursor()\n" + abfragen;
        argumente = platform::testing::ShellQuoted(SqlitePfad(database.Settings().ConnectionString()));
    } else {
        script = "import psycopg2,sys,time\n"
                 "con=psycopg2.connect(host=sys.argv[1],port=int(sys.argv[2]),dbname=sys.argv[3],user=sys.argv[4])\n"
                 "cur=con.cursor()\n" +
                 abfragen;
        for (const wchar_t* feld : {L"Servername=", L"Port=", L"Database=", L"Username="})
            argumente += " " + platform::testing::ShellQuoted(Feld(verbindung, feld));
    }
    std::string ausgabe;
    if (platform::testing::RunCommand("/usr/bin/python3 -c " + platform::testing::ShellQuoted(script) + " " + argumente,
                                      ausgabe) != 0) {
        state.SkipWithError(("the Python reference failed: " + ausgabe).c_str());
        return;
    }
    std::istringstream in(ausgabe);
    double python = 0;
    int zeilen = 0;
    in >> python >> zeilen;
    if (zeilen != kAnzahl) {
        state.SkipWithError("the Python reference did not read the 1 000 rows");
        return;
    }
    state.counters["python_s"] = python;
    state.counters["ratio"] = python > 0 ? proLauf / python : 0;
}

void SqliteLaden(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Laden(state, database, true);
}

void PostgresLaden(benchmark::State& state) {
    pellionbench::MitPostgres(state, [&](holletbench::BenchDatabase& database) { Laden(state, database, false); });
}

}  // namespace

BENCHMARK(SqliteLaden)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PostgresLaden)->Unit(benchmark::kMillisecond)->Iterations(5);
