// Reading the curve limits and the sixteen id tables, saving and loading a sea, and query
// criteria over 100 000 measurements of a result database, with the rows, lines and idents
// counted: on SQLite and on PostgreSQL, in a throw-away cluster the program starts as the tests
// start theirs, or in the running one SONVARA_PG_SOCKET names ("folder:port", user from
// SONVARA_PG_USER, else "sonvara"; the databases "fenmarkbench" and "fenmarkresults" are made
// anew). Each against the same rows through the database library's plain statements, in
// turns in one run: "of_plain" is the library's time over the plain statements'.
#include "databases/IdentCollectionTable.h"
#include "databases/ResultDbQueryInfo.h"
#include "databases/VyrDbConnection.h"
#include "databases/VyrDbIdNameTable.h"
#include "databases/VyrDbLimitTables.h"
#include "databases/VyrParamDbServices.h"

#include "Bellcove/ResourceSea.h"
#include "production-database/ResultTables.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace {

using platform::db::Backend;

// Measures three kinds of library work against plain statements on both backends, as benchmarks
// registered during static initialization. Each benchmark opens a connection to a database that is
// filled once per process. Every iteration then times the library's work and the plain statements'
// work, and hands the two times to PairedRounds as a pair. After the loop the row counts are
// checked against the number the filling code put in, and figures are reported only when they
// match. A failure at any stage goes through Refusals, which names the benchmark and backend.
constexpr int kCurveLimits = 100000;
// The plain statements' rounds must agree this well (upper over lower quartile).
constexpr double kMostSpread = 1.5;

using platform::testing::PairedRounds;
using platform::testing::Refusals;
using platform::testing::TimedSeconds;

// The id and name tables the service reads, as the fixture makes them.
constexpr const wchar_t* kIdNameTables[] = {
    L"Mode",      L"Instrument",    L"Channel",    L"Location", L"InstrumentParam", L"ApplicationSignal", L"Type",
    L"TestBench", L"AliasType",     L"AliasBench", L"PhysMode", L"SensorGroup",     L"ResamplingGroup",   L"Trigger",
    L"IpPolygon", L"LearnProcedure"};

// Every row of the query, each cell taken as a number or a text as the column holds it; the rows
// read, or -1 when the query failed.
int64_t PlainRows(platform::db::Connection& db, const std::wstring& query,
                  const std::vector<platform::db::Value>& parameters = {}) {
    platform::db::Statement rows;
    // QueryBracketed and ExecuteBracketed take SQL with names in square brackets, so one query
    // text serves both backends.
    if (!db.QueryBracketed(rows, query, parameters))
        return -1;
    int64_t count = 0;
    int64_t sum = 0;
    // Anything but a row ends the loop, so a fetch that fails midway gives a short count. The
    // callers notice it because they compare the count with the expected one.
    for (auto fetched = rows.Fetch(); fetched == platform::db::FetchResult::Row; fetched = rows.Fetch()) {
        for (size_t c = 0; c < rows.ColumnCount(); ++c) {
            // A cell that does not convert to a number adds its text length instead. Either way
            // the value is really fetched and converted, which keeps the plain side from being
            // only a walk over rows.
            int32_t number = 0;
            if (rows.Cell(c).ToInt32(number))
                sum += number;
            else
                sum += static_cast<int64_t>(rows.Cell(c).ToText().size());
        }
        ++count;
    }
    // Without this the optimizer could see that the sum is unused and drop work on the cells from
    // the measured time.
    benchmark::DoNotOptimize(sum);
    return count;
}

// The library's rounds and the plain statements' in turns: the figures, and a refusal of a plain
// side whose rounds disagree. False when refused.
bool Steady(benchmark::State& state, const Refusals& refusals, const PairedRounds& rounds) {
    // The counters are set before the spread is judged. The times come in seconds and are shown in
    // milliseconds, so 0.25 becomes 250.
    state.counters["library_ms"] = rounds.MedianSubject() * 1e3;
    state.counters["plain_ms"] = rounds.MedianReference() * 1e3;
    state.counters["of_plain"] = rounds.Ratio();
    state.counters["plain_spread"] = rounds.ReferenceSpread();
    return !refusals.RefuseUnsteady(state, "the plain statements' rounds", rounds.ReferenceSpread(), kMostSpread);
}

// The registered benchmark names and the names given to Refusals both end in this suffix, which
// keeps the two spelled alike.
std::string BackendName(Backend backend) { return backend == Backend::Postgres ? "/Postgres" : "/Sqlite"; }

std::string SqliteFile() {
    // The process id in the name keeps two benches running at once from filling the same file.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fenmark-bench-" + std::to_string(getpid()) + ".db")).string();
    return path;
}

// What is needed to reach a PostgreSQL server over its socket folder. PostgresServer sets all
// three members, so the defaults do not show in what it returns.
struct Server {
    std::wstring folder;
    int port = 5432;
    std::wstring user = L"sonvara";
};

// Does not check whether the cluster runs. If it does not, opening a database fails later and
// NotMade supplies the reason.
Server PostgresServer() {
    auto const& cluster = platform::db::testing::PostgresCluster::Instance();
    return {cluster.SocketFolder(), cluster.Port(), cluster.User()};
}

// Why a database of the backend was not made.
std::string NotMade(Backend backend, std::string const& what) {
    auto const& cluster = platform::db::testing::PostgresCluster::Instance();
    if (backend == Backend::Postgres && !cluster.Running())
        return what + " was not made: no PostgreSQL cluster: " + cluster.Failure();
    // Reached for SQLite, and for a running cluster on which the database could not be made,
    // filled or opened. There is no cluster failure to add then.
    return what + " was not made";
}

// Makes the curve limit table and eighteen small tables. All rows go in within one transaction,
// which on SQLite saves a sync to disk per row. The first failing step returns false before the
// commit, and the caller then does not mark the database as made.
bool Fill(platform::db::Connection& db) {
    const platform::db::SqlDialect& dialect = db.Dialect();
    // Builds "[TypeId] INTEGER, [BenchId] INTEGER, ..." with a comma before each name but the
    // first. The thirteen names must match the thirteen placeholders and the thirteen values of
    // the insert below in number and order.
    std::wstring columns;
    for (const wchar_t* name :
         {L"TypeId", L"BenchId", L"ModeId", L"InstrumentId", L"AnaChanId", L"LocationId", L"InstrParamId",
          L"ApplicationSignalId", L"EvalOn", L"MinBoundIdx", L"MaxBoundIdx", L"LimitType", L"FixLimitIdx"})
        columns += (columns.empty() ? L"[" : L", [") + std::wstring(name) + L"] INTEGER";
    if (!db.ExecuteBracketed(L"CREATE TABLE [LimCValue] (" + columns + L")") || !db.Begin())
        return false;
    platform::db::Statement insert;
    std::wstring sql;
    // Prepare gets SQL already in the backend's own form, so the bracketed text is translated
    // first. One prepared statement then serves all 100 000 rows.
    dialect.Translate(L"INSERT INTO [LimCValue] VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", sql);
    if (!insert.Prepare(db, sql))
        return false;
    // The first and seventh values together differ for every row: i = 12345 gives type 12, mode 5,
    // channel 4, location 0 and parameter 345. This matters because the benchmark counts the
    // entries of the library's table map, where rows with equal keys could fall together and leave
    // the count short.
    for (int i = 0; i < kCurveLimits; ++i)
        if (!insert.Execute({i / 1000, 1, i % 10, 1003, i % 7, i % 5, i % 1000, 1, 1, 10, 11, 0, -1}))
            return false;
    insert.Close();
    const std::wstring name = dialect.TextType(64);
    // Id, name and extra columns in the places the service reads them from.
    const std::pair<const wchar_t*, const wchar_t*> tables[] = {{L"Mode", L"I,N"},
                                                                {L"Instrument", L"I,N"},
                                                                {L"Channel", L"I,N"},
                                                                {L"Location", L"I,N"},
                                                                {L"InstrumentParam", L"I,X,N"},
                                                                {L"ApplicationSignal", L"I,N"},
                                                                {L"Type", L"I,N"},
                                                                {L"TestBench", L"I,N"},
                                                                {L"AliasType", L"N,X,I"},
                                                                {L"AliasBench", L"N,X,I"},
                                                                {L"PhysMode", L"I,N"},
                                                                {L"SensorGroup", L"I,N"},
                                                                {L"ResamplingGroup", L"I,N"},
                                                                {L"Trigger", L"I,N"},
                                                                {L"IpPolygon", L"I,X,N"},
                                                                {L"LearnProcedure", L"I,N"},
                                                                {L"ChannelProperty", L"I,X"},
                                                                {L"AppSignalProperty", L"I,X"}};
    for (const auto& [table, layout] : tables) {
        std::wstring create = L"CREATE TABLE [" + std::wstring(table) + L"] (";
        std::wstring add = L"INSERT INTO [" + std::wstring(table) + L"] VALUES (";
        const std::wstring kinds = layout;
        // The letters stand at even places with commas between, hence the step of two. The column
        // number is the place in the string: "I,X,N" gives [C0] INTEGER, [C2] INTEGER and [C4] as
        // text.
        for (size_t i = 0; i < kinds.size(); i += 2) {
            create += (i ? L", [C" : L"[C") + std::to_wstring(i) + L"] " + (kinds[i] == L'N' ? name : L"INTEGER");
            add += i ? L", ?" : L"?";
        }
        if (!db.ExecuteBracketed(create + L")"))
            return false;
        // The expected total in LimitsAndIdTables counts on exactly 100 rows per table. The
        // integer cells hold the row number, 0 to 99, so the ids are distinct while every name is
        // the same.
        for (int row = 0; row < 100; ++row) {
            std::vector<platform::db::Value> values;
            for (size_t i = 0; i < kinds.size(); i += 2)
                values.push_back(kinds[i] == L'N' ? platform::db::Value(L"name") : platform::db::Value(row));
            if (!db.ExecuteBracketed(add + L")", values))
                return false;
        }
    }
    return db.Commit();
}

// Opens the connection on the backend's bench database, made once per process.
bool Open(Backend backend, CVyrDbConnection& connection) {
    // Index 0 is SQLite and 1 is PostgreSQL. The flag turns true only after the whole filling
    // succeeded, and the later benchmarks and runs then use the database as it stands.
    static bool made[2] = {false, false};
    bool& done = made[backend == Backend::Postgres];
    if (backend == Backend::Sqlite) {
        if (!done) {
            platform::db::Connection db;
            // The filling connection lives only in this block, so it is gone before the library's
            // connection opens the same file.
            done = db.Open(backend,
                           platform::db::Connection::SqliteConnectionString(platform::Utf8ToWide(SqliteFile()))) &&
                   Fill(db);
        }
        return done && connection.OpenAccessDb(platform::Utf8ToWide(SqliteFile()).c_str());
    }
    const Server server = PostgresServer();
    if (!done) {
        platform::db::Connection admin, db;
        const auto at = [&](const wchar_t* database) {
            return platform::db::Connection::PostgresConnectionString(server.folder, server.port, database,
                                                                      server.user);
        };
        // The work starts from the "postgres" database because a server cannot drop or create the
        // database a session is connected to. Neither statement may run inside a transaction, so
        // each is executed on its own. FORCE ends sessions still connected to the old database,
        // which would otherwise block the drop. The chain stops at the first failure.
        done = admin.Open(backend, at(L"postgres")) &&
               admin.Execute(L"DROP DATABASE IF EXISTS fenmarkbench WITH (FORCE)") &&
               admin.Execute(L"CREATE DATABASE fenmarkbench") && db.Open(backend, at(L"fenmarkbench")) && Fill(db);
    }
    // The library takes folder and port as one text, "folder:port".
    const std::wstring address = server.folder + L":" + std::to_wstring(server.port);
    return done && connection.OpenSqlServerDb(address.c_str(), L"fenmarkbench", server.user.c_str(), L"");
}

// Compares the library's curve limit and id table readers with a SELECT * over the same seventeen
// tables on the same connection.
void LimitsAndIdTables(benchmark::State& state, Backend backend) {
    const Refusals refusals("LimitsAndIdTables" + BackendName(backend));
    if (refusals.Earlier(state))
        return;
    CVyrDbConnection connection;
    if (!Open(backend, connection)) {
        refusals.RefuseBeforeRounds(state, NotMade(backend, "the database"));
        return;
    }
    size_t rows = 0;
    int64_t plainRows = 0;
    bool read = true;
    PairedRounds rounds;
    for (auto _ : state) {
        // The library's objects are built inside the timed part, so each round starts with empty
        // tables, and making and destroying them counts as library time.
        const double library = TimedSeconds([&] {
            CVyrDbLimCValueTable limits;
            CVyrDbIdNameService names;
            // The two readers report differently: ReadData of the limits is true on success, that
            // of the names is 0. The flag is only ever cleared, so one failed round is enough to
            // refuse the result.
            if (!limits.ReadData(&connection) || names.ReadData(&connection) != 0)
                read = false;
            // The curve limit reader leaves its session open for the connection to close. Ending
            // it here keeps open uses from piling up over the rounds.
            connection.EndSession();
            rows = limits.GetTableMap().size();
            for (unsigned i = 0; i < CVyrDbIdNameService::kTables; ++i)
                rows += names.IdNameTable(i).GetCount();
        });
        const double plain = TimedSeconds([&] {
            // A failed query adds -1 instead of its rows, so the total cannot reach the expected
            // number unnoticed.
            plainRows = PlainRows(connection.Database(), L"SELECT * FROM [LimCValue]");
            for (const wchar_t* table : kIdNameTables)
                plainRows += PlainRows(connection.Database(), L"SELECT * FROM [" + std::wstring(table) + L"]");
        });
        rounds.Add(library, plain);
    }
    state.counters["rows"] = static_cast<double>(rows);
    // With sixteen id tables this is 100 000 + 16 * 100 = 101 600. A change to the row counts in
    // Fill must be followed here.
    const size_t expected = kCurveLimits + CVyrDbIdNameService::kTables * 100;
    // The failed read is reported first because it would usually make the counts wrong too, and
    // the message about missing rows would hide the cause.
    if (!read)
        refusals.Refuse(state, "a table was not read");
    else if (rows != expected || plainRows != int64_t(expected))
        refusals.Refuse(state, "rows are missing: " + std::to_string(rows) + " through the library, " +
                                   std::to_string(plainRows) + " through plain statements, of " +
                                   std::to_string(expected));
    else
        Steady(state, refusals, rounds);
}

// The plain side: the same lines written by a prepared insert in one transaction into a table of
// their own, and read back.
int64_t PlainSeaLines(platform::db::Connection& db, const std::vector<std::pair<std::wstring, std::wstring>>& lines) {
    std::wstring insert;
    db.Dialect().Translate(L"INSERT INTO [PlainSea] ([Name], [Line]) VALUES (?, ?)", insert);
    platform::db::Statement statement;
    // The rows of the round before are deleted first. Otherwise the second round would read back
    // 10 000 lines instead of 5000.
    bool written = db.Begin() && db.ExecuteBracketed(L"DELETE FROM [PlainSea]") && statement.Prepare(db, insert);
    // Stops at the first insert that fails, since written is tested before each one.
    for (size_t i = 0; written && i < lines.size(); ++i)
        written = statement.Execute({platform::db::Value(lines[i].first), platform::db::Value(lines[i].second)});
    statement.Close();
    // Commit stands first so that it runs even after a failed insert. The other way round, the
    // short circuit would skip it and leave the transaction open for the next round's Begin.
    written = db.Commit() && written;
    return written ? PlainRows(db, L"SELECT [Name], [Line] FROM [PlainSea]") : -1;
}

// Saves a sea of 5000 lines under one name and loads it into a second, empty sea in each round.
// The plain side writes and reads the same names and values.
void SeaOfFiveThousandLines(benchmark::State& state, Backend backend) {
    const Refusals refusals("SeaOfFiveThousandLines" + BackendName(backend));
    if (refusals.Earlier(state))
        return;
    CVyrDbConnection connection;
    if (!Open(backend, connection)) {
        refusals.RefuseBeforeRounds(state, NotMade(backend, "the database"));
        return;
    }
    platform::db::Connection& db = connection.Database();
    const std::wstring text = db.Dialect().TextType(255);
    // The database outlives a single run of this function, so on a repeated run the table may
    // already be there.
    if (!db.ExecuteBracketed(L"CREATE TABLE IF NOT EXISTS [PlainSea] ([Name] " + text + L", [Line] " + text + L")")) {
        refusals.RefuseBeforeRounds(state, "the plain table was not made");
        return;
    }
    CResourceSea sea;
    std::vector<std::pair<std::wstring, std::wstring>> plainLines;
    for (int i = 0; i < 5000; ++i) {
        // The library's sea and the plain list must get the same entries, "Entry0" to "Entry4999",
        // or the two sides would not do comparable work.
        sea.SetLine(CString(L"Entry") + std::to_wstring(i).c_str(), L"some value of an entry");
        plainLines.emplace_back(L"Entry" + std::to_wstring(i), L"some value of an entry");
    }
    int lines = 0;
    int64_t plainRead = 0;
    bool transferred = true;
    CString lastLine;
    PairedRounds rounds;
    for (auto _ : state) {
        const double library = TimedSeconds([&] {
            CVyrParamDbServices services;
            CResourceSea loaded;
            // The old value of transferred stands last, so a failure in an earlier round is kept
            // without keeping this round from saving and loading.
            transferred = services.SaveResSeaAs(&sea, L"BenchSea", &connection) &&
                          services.LoadResSeaAs(&loaded, L"BenchSea", &connection) && transferred;
            lines = loaded.NrLines();
            // The number of lines alone would not show a changed value, so the text of the last
            // entry is compared as well.
            loaded.GetLine(L"Entry4999", lastLine);
        });
        const double plain = TimedSeconds([&] { plainRead = PlainSeaLines(db, plainLines); });
        rounds.Add(library, plain);
    }
    state.counters["lines"] = lines;
    if (!transferred)
        refusals.Refuse(state, "the sea was not saved and loaded");
    else if (lines != 5000 || lastLine != CString(L"some value of an entry") || plainRead != 5000)
        refusals.Refuse(state, "lines are missing or changed: " + std::to_string(lines) + " loaded, " +
                                   std::to_string(plainRead) + " read back plainly");
    else
        Steady(state, refusals, rounds);
}

// The filled rows, the query's time range and the expected count all derive from this number.
constexpr int kMeasurements = 100000;

// The result tables with 100 000 main rows made on the server itself (no row crosses the client):
// time a second apart from the base, type i % 5 + 1, property i % 4.
bool FillResults(platform::db::Connection& db, std::time_t base) {
    // The search path makes the unqualified CREATE and INSERT statements below work in schema dbo.
    // It lasts only for this session, so the plain query on another connection has to name the
    // schema itself.
    const bool postgres = db.Kind() == Backend::Postgres;
    if (postgres && (!db.Execute(L"CREATE SCHEMA dbo") || !db.Execute(L"SET search_path TO dbo")))
        return false;
    for (const std::wstring& statement : ResultTables::Statements(db.Kind()))
        if (!db.ExecuteBracketed(statement))
            return false;
    // The base time is handed to the server as local time text, in a form both backends read. Its
    // 19 characters fit the buffer with room for the end.
    std::tm local{};
    localtime_r(&base, &local);
    wchar_t start[32];
    std::wcsftime(start, 32, L"%Y-%m-%d %H:%M:%S", &local);
    const std::wstring columns = L"INSERT INTO [MainData] ([PkIdent], [Serial], [Ordinal], [Type], [BaseType], "
                                 L"[TypeClass], [TestBench], [Factory], [Time], [TestKind], [Result], [Property], "
                                 L"[ThisLast]) ";
    // Row i = 7 becomes ident 8, serial "SN7", type 3, test bench 2, result 1 and property 3,
    // seven seconds after the base.
    const std::wstring rows = L"SELECT i + 1, 'SN' || i, 1, i % 5 + 1, 0, 0, i % 3 + 1, 0, ";
    // Both ways of counting include their upper end: generate_series runs up to it, and the
    // recursive query adds one while i is below it. Numbers 0 to 99999 therefore make 100 000
    // rows.
    const std::wstring last = std::to_wstring(kMeasurements - 1);
    // The backends differ only in how they count up i and how they add i seconds to the start
    // time. On PostgreSQL the cast gives the parameter a timestamp type to which the interval can
    // be added.
    return postgres ? db.ExecuteBracketed(columns + rows +
                                              L"CAST(? AS TIMESTAMP) + i * INTERVAL '1 second', 0, i % 2, i % 4, 1 "
                                              L"FROM generate_series(0, " +
                                              last + L") AS i",
                                          {platform::db::Value(start)})
                    : db.ExecuteBracketed(L"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                              last + L") " + columns + rows +
                                              L"datetime(?, '+' || i || ' seconds'), 0, i % 2, i % 4, 1 FROM n",
                                          {platform::db::Value(start)});
}

// Works as Open does, with databases and flags of its own. The base time matters only for the call
// that fills the database; later calls find the rows as they are, so callers must keep passing the
// same base.
bool OpenResults(Backend backend, CVyrDbConnection& connection, std::time_t base) {
    static bool made[2] = {false, false};
    bool& done = made[backend == Backend::Postgres];
    static const std::string file = SqliteFile() + ".results";
    if (backend == Backend::Sqlite) {
        if (!done) {
            platform::db::Connection db;
            done = db.Open(backend, platform::db::Connection::SqliteConnectionString(platform::Utf8ToWide(file))) &&
                   FillResults(db, base);
        }
        return done && connection.OpenAccessDb(platform::Utf8ToWide(file).c_str());
    }
    const Server server = PostgresServer();
    const auto at = [&](const wchar_t* database) {
        return platform::db::Connection::PostgresConnectionString(server.folder, server.port, database, server.user);
    };
    if (!done) {
        platform::db::Connection admin, db;
        done = admin.Open(backend, at(L"postgres")) &&
               admin.Execute(L"DROP DATABASE IF EXISTS fenmarkresults WITH (FORCE)") &&
               admin.Execute(L"CREATE DATABASE fenmarkresults") && db.Open(backend, at(L"fenmarkresults")) &&
               FillResults(db, base);
    }
    const std::wstring address = server.folder + L":" + std::to_wstring(server.port);
    return done && connection.OpenSqlServerDb(address.c_str(), L"fenmarkresults", server.user.c_str(), L"");
}

// Types {1, 3} with property bit 0 over the whole range: compiled, run into the ident table and
// counted; plainly, the same rows selected by their keys.
void CriteriaOverAHundredThousand(benchmark::State& state, Backend backend) {
    const Refusals refusals("CriteriaOverAHundredThousand" + BackendName(backend));
    if (refusals.Earlier(state))
        return;
    // Static because the rows are made once per process, and a fresh time on a repeated run would
    // move the query's range away from them. Going back 200 000 seconds puts even the newest row
    // 100 001 seconds in the past.
    static const std::time_t base = std::time(nullptr) - 2 * kMeasurements;
    CVyrDbConnection connection;
    CIdentCollectionTable collection;
    if (!OpenResults(backend, connection, base) || !collection.Create(&connection)) {
        refusals.RefuseBeforeRounds(state, NotMade(backend, "the result database"));
        return;
    }
    CResultDbQueryInfo query;
    query.m_timeSelection = 10;
    // The rows run from base to base + 99999, so this range is one second wider at either end. It
    // excludes no row whether its limits count as inside or not, and the result depends on type
    // and property alone.
    query.m_firstTime = base - 1;
    query.m_secondTime = base + kMeasurements;
    query.m_types = {1, 3};
    query.m_propertyBits = {0};
    unsigned expected = 0;
    // Types 1 and 3 belong to i % 5 of 0 and 2, and property bit 0 is set when i is odd. Of every
    // ten numbers only those ending in 5 and 7 pass, which makes 20 000 in all.
    for (int i = 0; i < kMeasurements; ++i)
        expected += (i % 5 == 0 || i % 5 == 2) && (i % 4) % 2 == 1;
    // On PostgreSQL the result tables stand in schema dbo, as the library addresses them.
    const std::wstring mainData = backend == Backend::Postgres ? L"[dbo].[MainData]" : L"[MainData]";
    unsigned count = 0;
    int64_t plainCount = 0;
    bool ran = true;
    PairedRounds rounds;
    for (auto _ : state) {
        const double library = TimedSeconds([&] {
            // Create is part of the measured library time. The old value of ran comes last, so an
            // earlier failure is remembered but the round still runs.
            ran = collection.Create(&connection) && query.CollectMatchingIdents(&collection) && ran;
            count = collection.Count();
        });
        const double plain = TimedSeconds([&] {
            // The time range is left out because it excludes nothing, so both sides must arrive at
            // the same count.
            plainCount = PlainRows(connection.Database(), L"SELECT [PkIdent] FROM " + mainData +
                                                              L" WHERE [Type] IN (1, 3) AND [Property] % 2 = 1");
        });
        rounds.Add(library, plain);
    }
    state.counters["idents"] = count;
    if (!ran)
        refusals.Refuse(state, "the criteria did not run");
    else if (count != expected || plainCount != int64_t(expected))
        refusals.Refuse(state, "the ident count is wrong: " + std::to_string(count) + " by the criteria, " +
                                   std::to_string(plainCount) + " plainly, of " + std::to_string(expected));
    else
        Steady(state, refusals, rounds);
}

// The lambda runs while the program's static objects are initialized, so the benchmarks are known
// before main starts. The constant itself only gives the registration a place to happen.
const bool g_registered = [] {
    for (Backend const backend : {Backend::Sqlite, Backend::Postgres}) {
        const std::string name = BackendName(backend);
        // The fixed iteration count sets how many pairs of rounds the medians rest on, instead of
        // leaving it to the benchmark library. An odd count has a single middle value.
        benchmark::RegisterBenchmark(("LimitsAndIdTables" + name).c_str(), LimitsAndIdTables, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(7)
            ->Apply(platform::testing::OneFigure);
        benchmark::RegisterBenchmark(("SeaOfFiveThousandLines" + name).c_str(), SeaOfFiveThousandLines, backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(15)
            ->Apply(platform::testing::OneFigure);
        benchmark::RegisterBenchmark(("CriteriaOverAHundredThousand" + name).c_str(), CriteriaOverAHundredThousand,
                                     backend)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(15)
            ->Apply(platform::testing::OneFigure);
    }
    return true;
}();

struct RemoveFile {
    ~RemoveFile() {
        std::filesystem::remove(SqliteFile());
        std::filesystem::remove(SqliteFile() + ".results");
    }
} g_removeFile;

}  // namespace
