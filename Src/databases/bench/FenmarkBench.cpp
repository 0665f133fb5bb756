// Reading the limit and id/name tables and saving and loading a sea on SQLite, with the rows and
// lines counted.
#include "databases/VyrDbConnection.h"
#include "databases/VyrDbIdNameTable.h"
#include "databases/VyrDbLimitTables.h"
#include "databases/VyrParamDbServices.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

std::string BenchFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fenmark-bench-" + std::to_string(getpid()) + ".db")).string();
    return path;
}

// A parameter database of 100 000 curve limits and sixteen id tables of 100 rows.
void MakeDatabase() {
    static bool made = false;
    if (made)
        return;
    made = true;
    platform::db::Connection db;
    if (!db.Open(platform::db::Backend::Sqlite,
                 platform::db::Connection::SqliteConnectionString(platform::Utf8ToWide(BenchFile()))))
        std::abort();
    std::wstring columns;
    for (const wchar_t* name :
         {L"TypeId", L"BenchId", L"ModeId", L"InstrumentId", L"AnaChanId", L"LocationId", L"InstrParamId",
          L"ApplicationSignalId", L"EvalOn", L"MinBoundIdx", L"MaxBoundIdx", L"LimitType", L"FixLimitIdx"})
        columns += (columns.empty() ? L"[" : L", [") + std::wstring(name) + L"] INTEGER";
    db.ExecuteBracketed(L"CREATE TABLE [LimCValue] (" + columns + L")");
    platform::db::Statement insert;
    db.Begin();
    insert.Prepare(db, L"INSERT INTO [LimCValue] VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < 100000; ++i)
        insert.Execute({i / 1000, 1, i % 10, 1003, i % 7, i % 5, i % 1000, 1, 1, 10, 11, 0, -1});
    insert.Close();
    for (const wchar_t* table :
         {L"Mode", L"Instrument", L"Channel", L"Location", L"ApplicationSignal", L"Type", L"TestBench", L"PhysMode",
          L"SensorGroup", L"ResamplingGroup", L"Trigger", L"LearnProcedure"}) {
        db.ExecuteBracketed(L"CREATE TABLE [" + std::wstring(table) + L"] ([Id] INTEGER, [Name] NVARCHAR(64))");
        for (int i = 0; i < 100; ++i)
            db.ExecuteBracketed(L"INSERT INTO [" + std::wstring(table) + L"] VALUES (?, ?)", {i, L"name"});
    }
    for (const wchar_t* table : {L"InstrumentParam", L"IpPolygon", L"AliasType", L"AliasBench"}) {
        db.ExecuteBracketed(L"CREATE TABLE [" + std::wstring(table) +
                            L"] ([A] INTEGER, [B] INTEGER, [C] NVARCHAR(64))");
        for (int i = 0; i < 100; ++i)
            db.ExecuteBracketed(L"INSERT INTO [" + std::wstring(table) + L"] VALUES (?, ?, ?)", {i, 1, L"name"});
    }
    // Name columns first where the service reads them so.
    for (const wchar_t* table : {L"AliasType", L"AliasBench"}) {
        db.ExecuteBracketed(L"DROP TABLE [" + std::wstring(table) + L"]");
        db.ExecuteBracketed(L"CREATE TABLE [" + std::wstring(table) +
                            L"] ([N] NVARCHAR(64), [B] INTEGER, [A] INTEGER)");
        for (int i = 0; i < 100; ++i)
            db.ExecuteBracketed(L"INSERT INTO [" + std::wstring(table) + L"] VALUES (?, ?, ?)", {L"name", 1, i});
    }
    for (const wchar_t* table : {L"ChannelProperty", L"AppSignalProperty"})
        db.ExecuteBracketed(L"CREATE TABLE [" + std::wstring(table) + L"] ([Id] INTEGER, [Bits] INTEGER)");
    db.Commit();
}

void LimitsAndIdTables(benchmark::State& state) {
    MakeDatabase();
    CVyrDbConnection connection;
    if (!connection.OpenAccessDb(platform::Utf8ToWide(BenchFile()).c_str())) {
        state.SkipWithError("the database did not open");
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
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(LimitsAndIdTables)->Unit(benchmark::kMillisecond);

void SeaOfFiveThousandLines(benchmark::State& state) {
    MakeDatabase();
    CVyrDbConnection connection;
    if (!connection.OpenAccessDb(platform::Utf8ToWide(BenchFile()).c_str())) {
        state.SkipWithError("the database did not open");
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
    state.counters["lines"] = lines;
}
BENCHMARK(SeaOfFiveThousandLines)->Unit(benchmark::kMillisecond);

struct RemoveFile {
    ~RemoveFile() { std::filesystem::remove(BenchFile()); }
} g_removeFile;

}  // namespace
