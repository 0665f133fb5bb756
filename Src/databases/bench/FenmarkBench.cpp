// Reading the curve limits and the sixteen id tables, and saving and loading a sea, with the rows
// and lines counted: on SQLite always, on PostgreSQL too when SONVARA_PG_SOCKET names a running
// server ("folder:port", user from SONVARA_PG_USER, else "sonvara"; the database "fenmarkbench" is
// made anew).
#include "databases/VyrDbConnection.h"
#include "databases/VyrDbIdNameTable.h"
#include "databases/VyrDbLimitTables.h"
#include "databases/VyrParamDbServices.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using platform::db::Backend;

constexpr int kCurveLimits = 100000;

std::string SqliteFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fenmark-bench-" + std::to_string(getpid()) + ".db")).string();
    return path;
}

struct Server {
    std::wstring folder;
    int port = 5432;
    std::wstring user = L"sonvara";
};

Server PostgresServer() {
    Server server;
    const std::string text = std::getenv("SONVARA_PG_SOCKET");
    const size_t colon = text.rfind(':');
    server.folder = platform::Utf8ToWide(text.substr(0, colon));
    if (colon != std::string::npos)
        server.port = std::atoi(text.c_str() + colon + 1);
    if (const char* user = std::getenv("SONVARA_PG_USER"))
        server.user = platform::Utf8ToWide(user);
    return server;
}

bool Fill(platform::db::Connection& db) {
    const platform::db::SqlDialect& dialect = db.Dialect();
    std::wstring columns;
    for (const wchar_t* name :
         {L"TypeId", L"BenchId", L"ModeId", L"InstrumentId", L"AnaChanId", L"LocationId", L"InstrParamId",
          L"ApplicationSignalId", L"EvalOn", L"MinBoundIdx", L"MaxBoundIdx", L"LimitType", L"FixLimitIdx"})
        columns += (columns.empty() ? L"[" : L", [") + std::wstring(name) + L"] INTEGER";
    if (!db.ExecuteBracketed(L"CREATE TABLE [LimCValue] (" + columns + L")") || !db.Begin())
        return false;
    platform::db::Statement insert;
    std::wstring sql;
    dialect.Translate(L"INSERT INTO [LimCValue] VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", sql);
    if (!insert.Prepare(db, sql))
        return false;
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
        for (size_t i = 0; i < kinds.size(); i += 2) {
            create += (i ? L", [C" : L"[C") + std::to_wstring(i) + L"] " + (kinds[i] == L'N' ? name : L"INTEGER");
            add += i ? L", ?" : L"?";
        }
        if (!db.ExecuteBracketed(create + L")"))
            return false;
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
    static bool made[2] = {false, false};
    bool& done = made[backend == Backend::Postgres];
    if (backend == Backend::Sqlite) {
        if (!done) {
            platform::db::Connection db;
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
        done = admin.Open(backend, at(L"postgres")) &&
               admin.Execute(L"DROP DATABASE IF EXISTS fenmarkbench WITH (FORCE)") &&
               admin.Execute(L"CREATE DATABASE fenmarkbench") && db.Open(backend, at(L"fenmarkbench")) && Fill(db);
    }
    const std::wstring address = server.folder + L":" + std::to_wstring(server.port);
    return done && connection.OpenSqlServerDb(address.c_str(), L"fenmarkbench", server.user.c_str(), L"");
}

void LimitsAndIdTables(benchmark::State& state, Backend backend) {
    CVyrDbConnection connection;
    if (!Open(backend, connection)) {
        state.SkipWithError("the database was not made");
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        CVyrDbLimCValueTable limits;
        CVyrDbIdNameService names;
        if (!limits.ReadData(&connection) || names.ReadData(&connection) != 0) {
            state.SkipWithError("a table was not read");
            return;
        }
        connection.EndSession();
        rows = limits.GetTableMap().size();
        for (unsigned i = 0; i < CVyrDbIdNameService::kTables; ++i)
            rows += names.IdNameTable(i).GetCount();
    }
    if (rows != kCurveLimits + CVyrDbIdNameService::kTables * 100)
        state.SkipWithError("rows are missing");
    state.counters["rows"] = static_cast<double>(rows);
}

void SeaOfFiveThousandLines(benchmark::State& state, Backend backend) {
    CVyrDbConnection connection;
    if (!Open(backend, connection)) {
        state.SkipWithError("the database was not made");
        return;
    }
    CResourceSea sea;
    for (int i = 0; i < 5000; ++i)
        sea.SetLine(CString(L"Entry") + std::to_wstring(i).c_str(), L"some value of an entry");
    int lines = 0;
    for (auto _ : state) {
        CVyrParamDbServices services;
        CResourceSea loaded;
        if (!services.SaveResSeaAs(&sea, L"BenchSea", &connection) ||
            !services.LoadResSeaAs(&loaded, L"BenchSea", &connection)) {
            state.SkipWithError("the sea was not saved and loaded");
            return;
        }
        lines = loaded.NrLines();
    }
    if (lines != 5000)
        state.SkipWithError("lines are missing");
    state.counters["lines"] = lines;
}

const bool g_registered = [] {
    benchmark::RegisterBenchmark("LimitsAndIdTables/Sqlite", LimitsAndIdTables, Backend::Sqlite)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SeaOfFiveThousandLines/Sqlite", SeaOfFiveThousandLines, Backend::Sqlite)
        ->Unit(benchmark::kMillisecond);
    if (std::getenv("SONVARA_PG_SOCKET")) {
        benchmark::RegisterBenchmark("LimitsAndIdTables/Postgres", LimitsAndIdTables, Backend::Postgres)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("SeaOfFiveThousandLines/Postgres", SeaOfFiveThousandLines, Backend::Postgres)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

struct RemoveFile {
    ~RemoveFile() { std::filesystem::remove(SqliteFile()); }
} g_removeFile;

}  // namespace
