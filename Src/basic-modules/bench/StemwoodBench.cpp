// A typed lookup from a parameter database of 200 query-list rows and 50 000 data rows into the
// lake and its cache file (the cache file removed before every run), and a repeated lookup with
// equal versions, which reads neither the database's data nor the cache files again.
#include "basic-modules/ParameterDataBaseInterfaceModule.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using platform::db::Value;

constexpr int kLists = 200;
constexpr int kRowsPerQuery = 250;

struct Database {
    platform::testing::TempFolder folder{"stemwood-bench"};
    std::wstring path = platform::Utf8ToWide((folder / "params.db").string());

    Database() {
        platform::db::Connection db;
        if (!db.Open(platform::db::Backend::Sqlite, platform::db::Connection::SqliteConnectionString(path)))
            std::abort();
        const wchar_t* const statements[] = {
            L"CREATE TABLE [C++CandidateQuery] ([Name] TEXT, [QueryParameterName] TEXT, [P-Name] TEXT, "
            L"[QueryDataStructure] TEXT, [QueryDefaultParameter] TEXT, [QueryDataOption] TEXT)",
            L"CREATE TABLE [C++GeneralQuery] ([Name] TEXT, [QueryParameterName] TEXT, [P-Name] TEXT, "
            L"[QueryDataStructure] TEXT, [QueryDefaultParameter] TEXT, [QueryDataOption] TEXT)",
            L"CREATE TABLE [StoredQueries] ([Name] TEXT PRIMARY KEY, [SqlText] TEXT, [ParameterNames] TEXT)",
            L"CREATE TABLE [Data] ([Query] INTEGER, [TypeName] TEXT, [Section] TEXT, [Idx] TEXT, [ID] INTEGER, "
            L"[Low] REAL, [High] REAL, [Note] TEXT)",
            L"CREATE INDEX [DataByQuery] ON [Data] ([Query], [TypeName])",
            L"CREATE TABLE [TypeCache] ([TypeName] TEXT, [BoxVersion] INTEGER, [GeneralVersion] INTEGER, "
            L"[CachePath] TEXT)",
            L"INSERT INTO [TypeCache] VALUES ('GBX', 3, 4, '')",
            L"INSERT INTO [StoredQueries] VALUES ('QueryCaching', 'SELECT [BoxVersion], [GeneralVersion], [CachePath] "
            L"FROM [TypeCache] WHERE [TypeName] = {Getriebe-Typ}', '[Getriebe-Typ]')",
            L"INSERT INTO [C++GeneralQuery] VALUES ('qBench', '', '<QTestBenches>', 'SingleList', '', '')",
            L"INSERT INTO [StoredQueries] VALUES ('qBench', 'SELECT ''B''', '')",
        };
        for (const wchar_t* statement : statements)
            if (!db.ExecuteBracketed(statement))
                std::abort();
        db.Begin();
        db.ExecuteBracketed(L"INSERT INTO [C++CandidateQuery] VALUES ('qType', '[Getriebe-Typ]', '', "
                            L"'TableMultiLine', '', '')");
        db.ExecuteBracketed(L"INSERT INTO [StoredQueries] VALUES ('qType', 'SELECT ''<QType>'' AS [K], 1 AS [ID], "
                            L"{Getriebe-Typ} AS [AliasName], ''G'' AS [BaseName]', '[Getriebe-Typ]')");
        for (int list = 1; list < kLists; ++list) {
            const std::wstring name = L"q" + std::to_wstring(list);
            db.ExecuteBracketed(
                L"INSERT INTO [C++CandidateQuery] VALUES (?, '[Getriebe-Typ]', '', 'TableSnglLine', '', '')",
                {Value(name)});
            db.ExecuteBracketed(L"INSERT INTO [StoredQueries] VALUES (?, ?, '[Getriebe-Typ]')",
                                {Value(name), Value(L"SELECT [Section], [Idx], [ID], [Low], [High], [Note] FROM [Data] "
                                                    L"WHERE [Query] = " +
                                                    std::to_wstring(list) + L" AND [TypeName] = {Getriebe-Typ}")});
            for (int row = 0; row < (list <= kLists - 1 ? 50000 / (kLists - 1) + (list <= 50000 % (kLists - 1)) : 0);
                 ++row)
                db.ExecuteBracketed(L"INSERT INTO [Data] VALUES (?, 'GBX', ?, ?, ?, ?, ?, ?)",
                                    {Value(list), Value(L"<T" + std::to_wstring(list) + L">"),
                                     Value(L"<" + std::to_wstring(row) + L">"), Value(row), Value(row * 0.25),
                                     Value(row * 1.5 + 0.125), Value(row % 3 == 0 ? L"two words" : L"one")});
        }
        db.Commit();
    }
};

struct Rig {
    Database database;
    CSeaBase seas;
    std::unique_ptr<CParameterDataBaseInterfaceModule> module;
    CString cache;

    Rig() {
        seas.InitMemoryOnly();
        cache = CString(platform::Utf8ToWide((database.folder / "cache").string() + "/").c_str());
        CSeaBase::ApplicationSea()->LookupSetString(L"DataBase", database.path.c_str());
        CSeaBase::ApplicationSea()->LookupSetString(L"CachePath", cache);
        CSeaBase::ApplicationSea()->LookupSetString(L"PlatformName", L"B");
        module = std::make_unique<CParameterDataBaseInterfaceModule>();
        module->Create(L"ParamDb", nullptr);
    }
};

// Kept to the end of the process: the seas and the parameter lake outlive every benchmark.
Rig& TheRig() {
    static Rig* const rig = new Rig;
    return *rig;
}

size_t Entries(const CLake& lake) { return lake.nodes().size() - 1; }

void TypedLookupFromTheDatabase(benchmark::State& state) {
    Rig& rig = TheRig();
    const std::string file = platform::ToUtf8(rig.module->CacheFile(L"GBX"));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        rig.module->CandidateLake().clear();
        state.ResumeTiming();
        if (!rig.module->OnLookupCandidateDatabase(L"GBX", false))
            state.SkipWithError("the lookup failed");
    }
    state.counters["lake_entries"] = static_cast<double>(Entries(rig.module->CandidateLake()));
    state.counters["cache_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    if (Entries(rig.module->CandidateLake()) < 50000)
        state.SkipWithError("the lake misses rows");
}
BENCHMARK(TypedLookupFromTheDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void RepeatedLookupWithEqualVersions(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.module->OnLookupCandidateDatabase(L"GBX", false))
        state.SkipWithError("the first lookup failed");
    for (auto _ : state)
        if (!rig.module->OnLookupCandidateDatabase(L"GBX", false))
            state.SkipWithError("the lookup failed");
    state.counters["lake_entries"] = static_cast<double>(Entries(CParameterLake::Lake()));
}
BENCHMARK(RepeatedLookupWithEqualVersions)->Unit(benchmark::kMillisecond);

}  // namespace
