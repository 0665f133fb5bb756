// The viewer's project start against the archive presentation's own creation with its module
// tree, and a project switch, on a small project in a fresh folder. The start and the switch
// check that the project runs afterwards. The start also checks and reads the project's seas,
// which the presentation alone is given: the reference side reads them too, timed apart
// (seas_s). The ratio sets the start against the reading and the presentation together (like
// for like); ratio_beside_seas sets the start less that reading against the presentation alone.
// The process's first start, which alone makes the registry's keys and the presentation's key
// file (each written through to the disk), is measured apart (first_start_s); the timed rounds
// compare a warm start with a warm presentation. Each side's end (the engine's shutdown, the
// presentation's and the seas' release) is timed too (start_end_s, presentation_end_s) and the
// ratio with the ends is given (ratio_with_ends, the reading again on the reference side); the
// counters together must cover the round's time ("covered", at least kLeastCovered), else the
// figures are refused as missing part of the work. Goal: a ratio of at most 1.5.
#include "presentation/engine/RevoraraduzoEngine.h"

#include "SeaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/secrets/SealedSecret.h"
#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The presentation's database page seals a login: its key file stays in the bench's folder.
class KeyInFolder {
public:
    explicit KeyInFolder(std::filesystem::path const& folder)
        : m_before(platform::secrets::SetKeyFile((folder / "secret.key").wstring())) {}
    ~KeyInFolder() { platform::secrets::SetKeyFile(m_before); }
    KeyInFolder(KeyInFolder const&) = delete;
    KeyInFolder& operator=(KeyInFolder const&) = delete;

private:
    std::wstring m_before;
};

CString WriteProject(std::filesystem::path const& folder) {
    std::filesystem::create_directories(folder);
    auto wide = [&](char const* name) { return CString((folder / name).c_str()); };
    seatest::WriteBytes(wide("Revoraraduzo.bse"),
                        seatest::SeaText({"ApplicationFile: Application.sea", "ConfigurationFile: Config.sea"}));
    seatest::WriteBytes(wide("Application.sea"),
                        seatest::SeaText({"PreferenceFile: Preferences.sea", "ApplicationWindowTitle: Bank"}));
    seatest::WriteBytes(wide("Preferences.sea"), seatest::SeaText({"Fenster: 1 2 3 4"}));
    seatest::WriteBytes(wide("Config.sea"), seatest::SeaText({"C: 1"}));
    return wide("Revoraraduzo.bse");
}

struct Quiet {
    Quiet() {
        platform::SetMessageBoxHook(
            [](CString const&, CString const&, UINT type) { return platform::DefaultMessageBoxAnswer(type); });
    }
};

constexpr double kLeastCovered = 0.9;

// One start of the project, ended again: its time, or a negative one when it did not run; the
// end's time (shutdown and the engine's release) is added to `end`.
double OneStart(CString const& base, double& end) {
    auto const begin = std::chrono::steady_clock::now();
    auto engine = std::make_unique<CRevoraraduzoEngine>();
    bool const running = engine->StartUp({base}) == CRevoraraduzoEngine::Start::Running && engine->ProjektLaeuft() &&
                         engine->Presentation()->Modul() != nullptr;
    auto const started = std::chrono::steady_clock::now();
    engine->ShutDown();
    engine.reset();
    end += Seconds(std::chrono::steady_clock::now() - started);
    return running ? Seconds(started - begin) : -1.0;
}

// The presentation alone, on the same seas; the seas' own reading and the base's check, which
// the start cannot leave out, are counted apart, and so is the release of the presentation and
// the seas (`end`). False with the problem named.
bool OnePresentation(CString const& base, double& reading, double& own, double& end, char const*& problem) {
    auto const checking = std::chrono::steady_clock::now();
    if (!CSeaBase::CheckBaseSea(base)) {
        problem = "the base is not valid";
        return false;
    }
    CSeaBase seas;
    if (!seas.Init(base)) {
        problem = "the seas could not be read";
        return false;
    }
    auto const made = std::chrono::steady_clock::now();
    reading += Seconds(made - checking);
    auto presentation = MakePellionPresentation(CSeaBase::ApplicationSea(), CSeaBase::DefaultPath());
    own += Seconds(std::chrono::steady_clock::now() - made);
    bool const ok = presentation && presentation->Modul() != nullptr;
    auto const ending = std::chrono::steady_clock::now();
    presentation.reset();
    seas.Cleanup();
    end += Seconds(std::chrono::steady_clock::now() - ending);
    problem = ok ? nullptr : "the presentation was not made";
    return ok;
}

void BM_StartAgainstPresentation(benchmark::State& state) {
    static Quiet const quiet;
    platform::testing::TempFolder folder;
    KeyInFolder const key(folder.Path());
    setenv("SONVARA_REGISTRY_DIR", folder.Path().c_str(), 1);
    CString const base = WriteProject(folder.Path() / "p");
    char const* problem = nullptr;
    double unused = 0.0;
    double const first = OneStart(base, unused);
    if (first < 0.0) {
        state.SkipWithError("the project does not run");
        return;
    }
    if (!OnePresentation(base, unused, unused, unused, problem)) {
        state.SkipWithError(problem);
        return;
    }
    double start = 0.0;
    double startEnd = 0.0;
    double own = 0.0;
    double ownEnd = 0.0;
    double reading = 0.0;
    double rounds = 0.0;
    for (auto _ : state) {
        auto const round = std::chrono::steady_clock::now();
        double const seconds = OneStart(base, startEnd);
        if (seconds < 0.0) {
            state.SkipWithError("the project does not run");
            return;
        }
        start += seconds;
        if (!OnePresentation(base, reading, own, ownEnd, problem)) {
            state.SkipWithError(problem);
            return;
        }
        rounds += Seconds(std::chrono::steady_clock::now() - round);
    }
    double const n = double(state.iterations());
    double const covered = rounds > 0 ? (start + startEnd + own + ownEnd + reading) / rounds : 0.0;
    state.counters["first_start_s"] = first;
    state.counters["start_s"] = start / n;
    state.counters["start_end_s"] = startEnd / n;
    state.counters["presentation_s"] = own / n;
    state.counters["presentation_end_s"] = ownEnd / n;
    state.counters["seas_s"] = reading / n;
    state.counters["covered"] = covered;
    if (covered < kLeastCovered) {
        state.SkipWithError("the counters miss part of the round's time");
        return;
    }
    state.counters["ratio"] = own + reading > 0 ? start / (own + reading) : 0.0;
    state.counters["ratio_beside_seas"] = own > 0 ? (start - reading) / own : 0.0;
    state.counters["ratio_with_ends"] =
        own + reading + ownEnd > 0 ? (start + startEnd) / (own + reading + ownEnd) : 0.0;
    state.counters["goal"] = 1.5;
}

void BM_Switch(benchmark::State& state) {
    static Quiet const quiet;
    platform::testing::TempFolder folder;
    KeyInFolder const key(folder.Path());
    setenv("SONVARA_REGISTRY_DIR", folder.Path().c_str(), 1);
    CString const bases[] = {WriteProject(folder.Path() / "a"), WriteProject(folder.Path() / "b")};
    CRevoraraduzoEngine engine;
    if (engine.StartUp({bases[0]}) != CRevoraraduzoEngine::Start::Running) {
        state.SkipWithError("the first project does not run");
        return;
    }
    int n = 0;
    double longest = 0.0;
    for (auto _ : state) {
        CString const& next = bases[++n % 2];
        auto const begin = std::chrono::steady_clock::now();
        bool const switched = engine.ProjektWechseln(next) && engine.ProjektLaeuft() && engine.BasePath() == next;
        longest = std::max(longest, Seconds(std::chrono::steady_clock::now() - begin));
        if (!switched) {
            state.SkipWithError("the switch did not start the project");
            break;
        }
    }
    engine.ShutDown();
    state.counters["longest_s"] = longest;
    state.counters["goal_s"] = 1.0;
}

}  // namespace

BENCHMARK(BM_StartAgainstPresentation)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Switch)->Unit(benchmark::kMillisecond)->Iterations(20);
