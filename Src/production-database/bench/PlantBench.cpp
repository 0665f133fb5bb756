// The plant's load: 1, 2, 4 and 8 collector processes (the inbox host), each with an inbox of its
// own as a bench has, file 1,000 archives of two tests each into one fresh PostgreSQL database of
// a throw-away cluster at the same time. Every archive's bench is one of eight, all of one type,
// so the collectors enter the same key-table rows at once. A run counts only when every
// measurement is in MainData exactly once, every inbox is empty and no file went to "garbage";
// otherwise the benchmark reports the error instead of a rate. The time runs from the first
// timer tick to the end of the last collector's round that emptied its inbox.
#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

namespace fs = std::filesystem;
using platform::testing::ChildProcess;

constexpr int kArchives = 1000;
constexpr int kTestsPerArchive = 2;
constexpr int kBenches = 8;
constexpr int kMeasurements = kArchives * kTestsPerArchive;

// The archives, written once for every run: "a0000.mzq" … with the serials "PL<archive><test>".
class ArchiveStock {
public:
    static ArchiveStock& Instance() {
        static ArchiveStock stock;
        return stock;
    }
    bool Ready() const { return m_ready; }
    const std::string& Failure() const { return m_failure; }
    const std::vector<fs::path>& Files() const { return m_files; }

private:
    ArchiveStock() {
        const std::string script =
            "import os, sys\n"
            "sys.path.insert(0, os.path.dirname(sys.argv[1]))\n"
            "import inbox_model\n"
            "at = inbox_model.tool(sys.argv[2])\n"
            "archives, tests, benches = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])\n"
            "for i in range(archives):\n"
            "    specs = ['PL%04d%d:%d::G7:P%d' % (i, j, j % 2, i % benches + 1) for j in range(tests)]\n"
            "    inbox_model.write(at, os.path.join(sys.argv[3], 'a%04d.mzq' % i), specs)\n";
        std::string output;
        const int rc = platform::testing::RunPythonScript(
            script,
            {platform::testing::TreePath(HOLLET_INBOX_MODEL), platform::testing::TreePath(HOLLET_ARCHIVE_TOOL),
             m_folder.Path(), std::to_string(kArchives), std::to_string(kTestsPerArchive), std::to_string(kBenches)},
            output);
        for (const auto& entry : fs::directory_iterator(m_folder.Path()))
            m_files.push_back(entry.path());
        std::sort(m_files.begin(), m_files.end());
        m_ready = rc == 0 && m_files.size() == size_t(kArchives);
        if (!m_ready)
            m_failure = "the archives could not be written (" + std::to_string(m_files.size()) + " of " +
                        std::to_string(kArchives) + "): " + output;
    }

    platform::testing::TempFolder m_folder{"hollet-plant-stock"};
    std::vector<fs::path> m_files;
    bool m_ready = false;
    std::string m_failure;
};

// One collector process on its inbox, store and log folders below `root`.
class Collector {
public:
    Collector(const fs::path& root, int index, const std::string& connection, const std::string& user)
        : m_inbox(root / ("inbox" + std::to_string(index))) {
        const fs::path target = root / ("target" + std::to_string(index));
        const fs::path log = root / ("log" + std::to_string(index));
        for (const fs::path& folder : {m_inbox, target, log})
            fs::create_directories(folder);
        ChildProcess::Streams streams;
        streams.pipeInput = true;
        streams.pipeOutput = true;
        streams.errorFile = (log / "stderr.txt").string();
        m_host = std::make_unique<ChildProcess>(std::vector<std::string>{platform::testing::BinPath(HOLLET_INBOX_HOST),
                                                                         m_inbox.string(), target.string(),
                                                                         log.string(), connection, user},
                                                streams);
    }

    const fs::path& Inbox() const { return m_inbox; }

    // Sends the command and waits for its answer; false with `failure` set.
    bool Send(const std::string& command, std::string& failure) {
        if (!m_host->Started() || !m_host->WriteLine(command)) {
            failure = "the collector in " + m_inbox.string() + " did not take \"" + command + "\"";
            return false;
        }
        // The host's own reports (empty lines too) may come before its answer. An ended host
        // gives empty lines at once, one after another.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        int emptyInARow = 0;
        for (;;) {
            const std::string line = m_host->ReadLine(std::chrono::seconds(10));
            if (line == "ok")
                return true;
            emptyInARow = line.empty() ? emptyInARow + 1 : 0;
            const bool silent = line.empty() && (emptyInARow > 1000 || std::chrono::steady_clock::now() > deadline);
            if (silent || line.rfind("failed", 0) == 0) {
                failure = "the collector in " + m_inbox.string() + " answered \"" + command + "\" with \"" +
                          (line.empty() ? std::string("nothing") : line) + "\"";
                return false;
            }
        }
    }

    size_t FilesLeft() const {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(m_inbox))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    size_t Garbage() const {
        const fs::path garbage = m_inbox / "garbage";
        size_t count = 0;
        if (fs::is_directory(garbage))
            for (const auto& entry : fs::directory_iterator(garbage))
                count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    // Ticks until the inbox is empty (20 archives a round; a bound against a round that files
    // nothing); false with `failure` set.
    bool FileAll(std::string& failure) {
        for (int round = 0; round < kArchives; ++round) {
            if (FilesLeft() == 0)
                return true;
            if (!Send("tick", failure))
                return false;
        }
        failure = "the collector in " + m_inbox.string() + " left " + std::to_string(FilesLeft()) + " files";
        return false;
    }

    bool Quit(std::string& failure) {
        const bool ok = Send("quit", failure);
        return m_host->Wait() == 0 && ok;
    }

private:
    fs::path m_inbox;
    std::unique_ptr<ChildProcess> m_host;
};

// A count read by the PostgreSQL client; -1 when it gave none.
long long Count(const platform::db::testing::TestDatabase& database, const wchar_t* sql) {
    const std::vector<std::wstring> rows = platform::db::testing::ClientRows(database, sql);
    try {
        return rows.size() == 1 ? std::stoll(rows.front()) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

void BM_PlantCollectors(benchmark::State& state) {
    const int collectors = int(state.range(0));
    ArchiveStock& stock = ArchiveStock::Instance();
    if (!stock.Ready()) {
        state.SkipWithError(stock.Failure().c_str());
        return;
    }
    auto& cluster = platform::db::testing::PostgresCluster::Instance();
    if (!cluster.Running()) {
        const std::string message = "PostgreSQL could not be started: " + cluster.Failure();
        state.SkipWithError(message.c_str());
        return;
    }
    for (auto _ : state) {
        platform::db::testing::TestDatabase database(platform::db::Backend::Postgres);
        if (!database.Ready()) {
            state.SkipWithError(("no PostgreSQL database: " + database.Failure()).c_str());
            return;
        }
        const std::string connection = platform::WideToUtf8(database.ConnectionString());
        const std::string user = platform::WideToUtf8(cluster.User());
        const fs::path root = database.Folder().Path();
        std::vector<std::unique_ptr<Collector>> hosts;
        for (int n = 0; n < collectors; ++n)
            hosts.push_back(std::make_unique<Collector>(root, n, connection, user));
        // Each bench's inbox gets every collectors-th archive.
        for (size_t i = 0; i < stock.Files().size(); ++i)
            fs::copy_file(stock.Files()[i], hosts[i % size_t(collectors)]->Inbox() / stock.Files()[i].filename());
        std::string failure;
        if (!hosts[0]->Send("create", failure)) {
            state.SkipWithError(failure.c_str());
            return;
        }

        std::vector<std::string> failures(static_cast<size_t>(collectors));
        const auto start = std::chrono::steady_clock::now();
        {
            std::vector<std::thread> threads;
            for (int n = 0; n < collectors; ++n)
                threads.emplace_back([&, n] { hosts[size_t(n)]->FileAll(failures[size_t(n)]); });
            for (std::thread& thread : threads)
                thread.join();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);

        for (int n = 0; n < collectors; ++n) {
            std::string& text = failures[size_t(n)];
            if (text.empty() && hosts[size_t(n)]->Garbage() != 0)
                text = std::to_string(hosts[size_t(n)]->Garbage()) + " files in the garbage of " +
                       hosts[size_t(n)]->Inbox().string();
            std::string quit;
            if (!hosts[size_t(n)]->Quit(quit) && text.empty())
                text = quit.empty() ? "the collector in " + hosts[size_t(n)]->Inbox().string() + " did not end cleanly"
                                    : quit;
            if (!text.empty() && failure.empty())
                failure = text;
        }
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
        const long long rows = Count(database, L"SELECT COUNT(*) FROM \"MainData\"");
        const long long serials = Count(database, L"SELECT COUNT(DISTINCT \"Serial\") FROM \"MainData\"");
        const long long ours = Count(database, L"SELECT COUNT(DISTINCT \"Serial\") FROM \"MainData\" WHERE "
                                               L"\"Serial\" LIKE 'PL%'");
        if (rows != kMeasurements || serials != kMeasurements || ours != kMeasurements) {
            const std::string message = "MainData holds " + std::to_string(rows) + " rows of " +
                                        std::to_string(serials) + " serials for " + std::to_string(kMeasurements) +
                                        " measurements";
            state.SkipWithError(message.c_str());
            return;
        }
        state.counters["measurements_per_s"] = double(kMeasurements) / seconds;
    }
    state.counters["collectors"] = collectors;
    state.SetItemsProcessed(int64_t(state.iterations()) * kMeasurements);
}
BENCHMARK(BM_PlantCollectors)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
