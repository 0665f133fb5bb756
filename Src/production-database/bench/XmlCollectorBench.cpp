// One round of the XML collector: 20 result files of 50 errors each entered from its inbox (main
// data, errors, priorities, BLOBs) on one timer message; the rows are counted after each round
// (not timed). The target is 1 s a round, so that the collector keeps up with a bench that tests
// every 30 s. The reference in the same run reads the same 20 files only. On a fresh SQLite
// file, and on a fresh PostgreSQL database (see HolletBenchSupport.h).
#include "HolletBenchSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ProdDbXmlCollector.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Runcible/CentralMessageService.h"
#include "legacy/MainThreadSynch.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/CodePage.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace fs = std::filesystem;

namespace {

constexpr int kFilesPerRound = 20;
constexpr int kErrorsPerFile = 50;

// The round's files, the n-th round's serials apart from the others'.
void WriteXmlFiles(const fs::path& inbox, int round) {
    for (int f = 0; f < kFilesPerRound; ++f) {
        std::ofstream out(inbox / ("r" + std::to_string(f) + ".xml"), std::ios::binary);
        out << "<?xml version=\"1.0\"?>\r\n<Result>\r\n<Candidate>\r\n<Serial>B" << ::getpid() << "-" << round << "-"
            << f << "</Serial>\r\n<Type>G7</Type>\r\n<TestStand>P1</TestStand>\r\n<Timestamp>\r\n"
            << "<Date Day=\"5\" Month=\"1\" Year=\"2026\"/>\r\n<Time Hour=\"8\" Minute=\"" << f % 60
            << "\" Second=\"0\"/>\r\n</Timestamp>\r\n</Candidate>\r\n<TestResult>\r\n<ResultCode>0</ResultCode>\r\n"
            << "<ErrorCodes>\r\n";
        for (int e = 0; e < kErrorsPerFile; ++e)
            out << "<Error Code=\"" << 100 + e << "\" Typ=\"" << (e % 10 == 0 ? "Abrechnung" : "Mech")
                << "\">\r\n<Text>Fehler " << e << "</Text>\r\n</Error>\r\n";
        out << "</ErrorCodes>\r\n</TestResult>\r\n</Result>\r\n";
    }
}

long CountAll(CDatabaseAccessor& accessor, const wchar_t* table) {
    CDatabaseColumnLong count(L"count");
    CDatabaseReader reader =
        accessor.GetDatabaseReader(CString(L"SELECT COUNT(*) AS [count] FROM [") + table + L"]", {&count}, {});
    return reader->Empty() ? -1 : count.m_value;
}

class XmlTree {
public:
    XmlTree(holletbench::BenchDatabase& database, const fs::path& folder) : m_inbox(folder / "inbox") {
        fs::create_directories(m_inbox);
        m_seas.InitMemoryOnly();
        CMainThreadSynch::IsMainThread();
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->LookupSetInt(L"MainData-RepairThreshold", -1);
        application->LookupSetString(L"Xml-Inbox", platform::Utf8ToWide(m_inbox.string() + "/").c_str());
        application->LookupSetString(L"Xml-LogbuchPfad", platform::Utf8ToWide((folder / "log").string() + "/").c_str());
        m_sea.Create();
        m_sea.AddListLine(L"Root.Modules", L"CDatabaseSettingsModule Db Db");
        m_sea.AddListLine(L"Root.Modules", L"CModuleOutputWire Ticks TickWire 21");
        m_sea.AddListLine(L"Db.Modules", L"CProdDbXmlCollector Xml Xml");
        m_sea.AddListLine(L"Xml.Modules", L"CModuleInputWire TimerInput TickWire 17");
        m_manager.Create(&m_sea, L"Root.Modules");
        auto* db = dynamic_cast<CDatabaseSettingsModule*>(m_manager.FindModule(L"Db"));
        m_ticks = dynamic_cast<CModuleOutputWire*>(m_manager.FindModule(L"Ticks"));
        if (db == nullptr || m_ticks == nullptr)
            return;
        CDatabaseConnectionData& settings = db->GetSettings();
        settings.ConnectionString(database.Settings().ConnectionString());
        settings.UserName(database.Settings().UserName());
        settings.Password(database.Settings().Password());
        m_ready = true;
    }
    ~XmlTree() { m_manager.DeleteModules(); }
    bool Ready() const { return m_ready; }
    void Tick() { m_ticks->SendData(nullptr, 1, nullptr); }
    const fs::path& Inbox() const { return m_inbox; }

private:
    fs::path m_inbox;
    CSeaBase m_seas;
    CCentralMessageService m_service;
    CResourceSea m_sea;
    CModuleTreeManager m_manager;
    CModuleOutputWire* m_ticks = nullptr;
    bool m_ready = false;
};

void XmlRound(benchmark::State& state, holletbench::BenchDatabase& database) {
    if (!database.Ready()) {
        state.SkipWithError(database.Failure().c_str());
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("hollet-xml-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        XmlTree tree(database, folder);
        CDatabaseAccessor accessor(database.Settings());
        if (!tree.Ready()) {
            state.SkipWithError("the collector's tree could not be made");
            return;
        }
        if (CountAll(accessor, L"TypeClassId") == 0)
            accessor.ExecuteSqlCommand(L"INSERT INTO [TypeClassId] ([ID], [Text]) VALUES (1, 'Getriebe')");
        // Google Benchmark calls the function more than once on the same PostgreSQL database: the
        // rounds are numbered across the calls, so that every round's serials are new.
        static int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            WriteXmlFiles(tree.Inbox(), ++round);
            const long main = CountAll(accessor, L"MainData"), errors = CountAll(accessor, L"ErrorData");
            const long blobs = CountAll(accessor, L"BlobData");
            state.ResumeTiming();
            tree.Tick();
            state.PauseTiming();
            if (CountAll(accessor, L"MainData") != main + kFilesPerRound ||
                CountAll(accessor, L"ErrorData") != errors + kFilesPerRound * kErrorsPerFile ||
                CountAll(accessor, L"BlobData") != blobs + kFilesPerRound || !fs::is_empty(tree.Inbox())) {
                state.SkipWithError("the round did not enter every file");
                break;
            }
            state.ResumeTiming();
        }
    }
    fs::remove_all(folder);
}

void XmlReadOnly(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("hollet-xml-read-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    WriteXmlFiles(folder, 1);
    CXmlCandidate candidate;
    CXmlTestResult result;
    CString reason;
    for (auto _ : state)
        for (int f = 0; f < kFilesPerRound; ++f) {
            const CString path(platform::Utf8ToWide((folder / ("r" + std::to_string(f) + ".xml")).string()).c_str());
            if (!CXmlResultFile::Read(path, candidate, result, reason) ||
                result.errors.size() != size_t(kErrorsPerFile))
                state.SkipWithError("a file was not read whole");
        }
    fs::remove_all(folder);
}
BENCHMARK(XmlReadOnly)->Unit(benchmark::kMillisecond);

void SqliteXmlRound(benchmark::State& state) {
    holletbench::BenchDatabase database;
    XmlRound(state, database);
}
BENCHMARK(SqliteXmlRound)->Unit(benchmark::kMillisecond);

void PostgresXmlRound(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    XmlRound(state, database);
}
BENCHMARK(PostgresXmlRound)->Unit(benchmark::kMillisecond);

}  // namespace
