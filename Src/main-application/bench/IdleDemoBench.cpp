// The program idle on the demo project, headless: the share of one core it takes between 3 s
// and 13 s after its start (the goal: under 2 %), read from /proc, and the time SIGTERM takes to
// end a run whose output is flooded by a sea of 4,000 faulty lines (the goal: under 2 s).

#include "platform/testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh copy of the demo project in a folder of its own, removed at the end.
class DemoCopy {
public:
    DemoCopy() : m_folder(fs::temp_directory_path() / ("sonvara-bench-" + std::to_string(getpid()))) {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        fs::copy(platform::testing::TreePath(DEMO_PROJECT), m_folder / "Demo", fs::copy_options::recursive);
    }
    ~DemoCopy() {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    fs::path Project() const { return m_folder / "Demo"; }
    fs::path Folder() const { return m_folder; }

private:
    fs::path m_folder;
};

// Starts the program headless on the demo project, its output to a file.
pid_t StartDemo(const DemoCopy& demo) {
    const std::string registry = "SONVARA_REGISTRY_DIR=" + (demo.Folder() / "registry").string();
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", registry};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("SONVARA_REGISTRY_DIR=", 0) != 0)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = platform::testing::BinPath(SONVARA_PROGRAM);
    std::string base = (demo.Project() / "Demo.vyrprj").string();
    char* argv[] = {program.data(), base.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = (demo.Folder() / "output.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The processor time of a process so far, in seconds (user and system, all its threads).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // Fields 3 to 13 come before utime (14) and stime (15).
    for (int i = 3; i <= 13; ++i)
        fields >> field;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void BM_IdleDemoCorePercent(benchmark::State& state) {
    for (auto _ : state) {
        DemoCopy demo;
        const pid_t child = StartDemo(demo);
        if (child <= 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double before = CpuSeconds(child);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double used = CpuSeconds(child) - before;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        state.SetIterationTime(seconds);
        state.counters["core_percent"] = 100.0 * used / seconds;
    }
}
BENCHMARK(BM_IdleDemoCorePercent)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_SigtermUnderFloodSeconds(benchmark::State& state) {
    for (auto _ : state) {
        DemoCopy demo;
        {
            std::ofstream sea(demo.Project() / "Demo.sea", std::ios::app);
            for (int i = 0; i < 4000; ++i)
                sea << "bad line without a name " << i << "\n";
        }
        const pid_t child = StartDemo(demo);
        if (child <= 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::ifstream output(demo.Folder() / "output.txt");
            std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
            state.SkipWithError(("the program ended before the signal: " + text.substr(0, 300)).c_str());
            return;
        }
        const auto start = Clock::now();
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["sigterm_seconds"] = seconds;
    }
}
BENCHMARK(BM_SigtermUnderFloodSeconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
