// The program's rendering run (-render) on a project with one layout page over 20 archives of 50
// measurements, against the program's own start and end alone (a -render without its files ends
// with the usage message): rounds of each in turn, as child processes. "beyond_start_s" is what
// loading the archives and writing the page add to the start; every round checks that the
// picture and the printed page were written anew, and the start's rounds must agree (median
// within 1.5 of their best) for a figure.
#include "platform/testing/BuildPaths.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kArchives = 20;
constexpr int kPerArchive = 50;
constexpr double kMostSpread = 1.5;

// Starts the file with the UTF-8 byte order mark and ends each line with CR LF. An empty list
// still leaves a file, holding the mark alone.
void WriteSea(fs::path const& file, std::initializer_list<char const*> lines) {
    std::ofstream out(file, std::ios::binary);
    out << "\xEF\xBB\xBF";
    for (char const* line : lines)
        out << line << "\r\n";
}

// The file begins with `magic`.
bool Begins(fs::path const& file, std::string const& magic) {
    std::ifstream in(file, std::ios::binary);
    std::string head(magic.size(), '\0');
    // A file shorter than the signature makes the read fail, so it counts as not matching.
    return in.read(head.data(), static_cast<std::streamsize>(head.size())) && head == magic;
}

double Median(std::vector<double> values) {
    // Sorts its own copy, so the caller's order stays. With an even count the upper of the two
    // middle values is taken: of ten, the sixth smallest. The list must not be empty.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_RenderAgainstStart(benchmark::State& state) {
    using platform::testing::ShellQuoted;
    platform::testing::TempFolder folder;
    fs::path const project = folder.Path() / "project";
    fs::path const out = folder.Path() / "out";
    // The registry and home folders keep the child processes apart from the settings of the user
    // who runs the benchmark.
    for (fs::path const& d : {project, out, folder.Path() / "registry", folder.Path() / "home"})
        fs::create_directories(d);
    WriteSea(project / "Revoraraduzo.bse", {"ApplicationFile: Application.sea", "ConfigurationFile: Config.sea"});
    WriteSea(project / "Application.sea",
             {"PreferenceFile: Preferences.sea", "ArchivPresent-LayoutListe: {", "\tSpektrum.sea", "}"});
    WriteSea(project / "Preferences.sea", {"X: 1"});
    WriteSea(project / "Config.sea", {"C: 1"});
    WriteSea(project / "Associate.sea", {});
    // The LayoutName at the end is the name that the -render argument asks for below.
    WriteSea(project / "Spektrum.sea",
             {"PageFormat: 29.7 21.0 0 0 100", "Page.Modules: {", "\tCGFrame G G 12", "\tCGFrame F F 12", "}",
              "G_CGRectangle: 1 1 2 2 0", "G_CGRectangle_RGB: 0 0 255", "G_CGRectangle_Transparent: 0",
              "F_CGRectangle: 9 1 2 2 0", "F_CGRectangle_RGB: 255 0 0", "F_CGRectangle_Transparent: 0",
              "LayoutName: Spektrum"});
    fs::path const archives = folder.Path() / "archives";
    std::string printed;
    std::string const make = platform::testing::TreePath("Src/archive-presentation/testdata/make_archives.py");
    // The archives are made once, ahead of the timed rounds, and a non-zero exit code ends the
    // benchmark before anything is measured.
    if (platform::testing::RunCommand("/usr/bin/python3 " + ShellQuoted(make) + " --bench " +
                                          ShellQuoted(archives.string()) + " " + std::to_string(kArchives) + " " +
                                          std::to_string(kPerArchive),
                                      printed) != 0) {
        state.SkipWithError("the archives could not be written");
        return;
    }
    fs::path const png = out / "page.png";
    fs::path const pdf = out / "page.pdf";
    // env -i empties the environment, so the program sees just the variables set here. Both
    // commands share this beginning; the full one goes on with the PDF path, the archives and the
    // project, while the short one stops after the picture path and so ends with the usage
    // message.
    std::string const program =
        "env -i QT_QPA_PLATFORM=offscreen SONVARA_REGISTRY_DIR=" + ShellQuoted((folder.Path() / "registry").string()) +
        " HOME=" + ShellQuoted((folder.Path() / "home").string()) + " " +
        ShellQuoted(platform::testing::BinPath("Revoraraduzo")) + " -render Spektrum " + ShellQuoted(png.string());
    std::string render = program + " " + ShellQuoted(pdf.string());
    for (int a = 0; a < kArchives; ++a) {
        char name[32];
        // Gives bench-00.mzq to bench-19.mzq, the names under which the archives are expected in
        // their folder.
        std::snprintf(name, sizeof name, "bench-%02d.mzq", a);
        render += " " + ShellQuoted((archives / name).string());
    }
    render += " " + ShellQuoted((project / "Revoraraduzo.bse").string()) + " 2>&1";
    std::string const startOnly = program + " 2>&1";
    // Wall-clock time around the whole child process, on a clock that is never set back. Starting
    // the process counts in both commands, so it largely drops out of their difference.
    auto timed = [&](std::string const& command, int& code) {
        auto const begin = std::chrono::steady_clock::now();
        code = platform::testing::RunCommand(command, printed);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    std::vector<double> renders, starts;
    for (auto _ : state) {
        // Without this, a picture or PDF from the round before could pass the signature check. The
        // removal lies outside the span that `timed` measures.
        fs::remove(png);
        fs::remove(pdf);
        int code = 0;
        renders.push_back(timed(render, code));
        if (code != 0 || !Begins(png, "\x89PNG") || !Begins(pdf, "%PDF")) {
            state.SkipWithError(("the page was not rendered: " + printed).c_str());
            return;
        }
        // The start follows each rendering directly, so that a slow phase of the machine tends to
        // touch both series.
        starts.push_back(timed(startOnly, code));
        // Exit code 2 is what the start alone must give; with another code the process did not end
        // as intended and its time would be no baseline.
        if (code != 2) {
            state.SkipWithError(("the start alone did not end with its usage message: " + printed).c_str());
            return;
        }
    }
    // The best rounds are compared because other load on the machine mostly makes a run longer,
    // seldom shorter.
    double const bestStart = *std::min_element(starts.begin(), starts.end());
    double const bestRender = *std::min_element(renders.begin(), renders.end());
    state.counters["render_s"] = bestRender;
    state.counters["start_s"] = bestStart;
    state.counters["start_spread"] = Median(starts) / bestStart;
    // With a best start of 0.2 s, a median of 0.3 s is the limit; above it the difference below is
    // not given out, though the counters set so far remain.
    if (Median(starts) / bestStart > kMostSpread) {
        state.SkipWithError("the start's rounds differ too much for a figure (median over best beyond 1.5)");
        return;
    }
    // A best rendering of 2.0 s over a best start of 0.5 s gives 1.5 s beyond the start and a
    // ratio of 4.
    state.counters["beyond_start_s"] = bestRender - bestStart;
    state.counters["of_start"] = bestRender / bestStart;
}
// Ten iterations give ten values in each series. The benchmark's own time covers both commands
// together, so the counters are the figures to read.
BENCHMARK(BM_RenderAgainstStart)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
