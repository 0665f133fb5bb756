// The navigation pane's individual-polygons branch of 20 000 fixed limits (goal 2 s) and the
// individual polygons wizard creating 1 000 polygons on SQLite (goal 5 s), on Qt's offscreen
// platform. Each run checks the leaves made and the rows written; the plain insert of the same
// number of tree items runs beside it as the reference.
//
//   NaviBench (navi_tree_model.py writes the databases)

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/NaviPane.h"
#include "platform/testing/BuildPaths.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Times filling the pane's branch and the wizard's Confirm on one window set that all benchmarks
// share. Shared() builds the setup on first use: a temporary folder, a frame window and the pane
// inside it. Open() has the Python script write a database into that folder and returns a document
// on it. Preparation and checks run with the timer paused, so only the fill, the inserts or
// Confirm are meant to be measured. As the pane outlives each benchmark, an iteration must first
// put the tree into its starting state.
struct NaviBenchSetup {
    fs::path folder;
    CFrameWnd* frame = nullptr;
    CNaviPane pane;
    int opened = 0;

    NaviBenchSetup() {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "kestrim-navi-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        setenv("SONVARA_REGISTRY_DIR", (folder / "registry").string().c_str(), 1);
        platform::SetMessageBoxHook([](const CString&, const CString&, UINT) { return IDOK; });
        platform::ui::StartForTests();
        frame = new CFrameWnd;
        // The pane is created only after the frame, which is its parent window. Without both
        // nothing can be measured, hence the abort.
        if (!frame->Create(nullptr, L"Kestrim", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 700)) ||
            !pane.Create(L"Navigation", frame, CRect(0, 0, 480, 660), TRUE, 133,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
            std::abort();
    }
    ~NaviBenchSetup() {
        // Destroying the frame also destroys the pane's child window, before the pane member
        // itself is destructed.
        frame->DestroyWindow();
        fs::remove_all(folder);
    }
    // The counter gives each call its own file, Params1.mdb, then Params2.mdb, so a run that
    // writes never starts on a database an earlier run has changed. The caller owns the document.
    std::unique_ptr<CKestrimDoc> Open(const char* variant, int count) {
        const std::string database = (folder / ("Params" + std::to_string(++opened) + ".mdb")).string();
        if (std::system(("python3 '" + platform::testing::TreePath(KESTRIM_TESTDATA "/navi_tree_model.py") +
                         "' make '" + database + "' " + variant + " " + std::to_string(count))
                            .c_str()) != 0)
            std::abort();
        auto document = std::make_unique<CKestrimDoc>();
        if (!document->OnOpenDocument(CString(platform::Utf8ToWide(database).c_str())))
            std::abort();
        return document;
    }
    // The statement stands between single quotes on the command line, so it must not contain one.
    // A count comes back with its line end, as "1000\n"; if the pipe cannot be opened the result
    // is empty and the comparison fails.
    static std::string Query(const std::string& database, const char* sql) {
        std::string text;
        FILE* pipe = popen(("sqlite3 '" + database + "' '" + sql + "'").c_str(), "r");
        char line[64];
        while (pipe && fgets(line, sizeof line, pipe))
            text += line;
        if (pipe)
            pclose(pipe);
        return text;
    }
};

NaviBenchSetup& Shared() {
    static NaviBenchSetup bench;
    return bench;
}

size_t Leaves(CNaviPane& pane) {
    std::list<HTREEITEM> leaves;
    pane.Tree().FindAllItems(leaves, CNaviPane::KindIndividualPolygon, -1, nullptr, TVI_ROOT, false);
    return leaves.size();
}

void IndividualBranchOfTwentyThousand(benchmark::State& state) {
    NaviBenchSetup& bench = Shared();
    // One document serves all iterations, as the timed call only fills the tree from it.
    const auto document = bench.Open("many", 20000);
    for (auto _ : state) {
        state.PauseTiming();
        bench.pane.Refresh(document.get(), CNaviPane::KindRoot, -1, nullptr);
        state.ResumeTiming();
        bench.pane.FillIndividualPolygons(true);
        state.PauseTiming();
        if (Leaves(bench.pane) != 20000) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("the branch does not hold every fixed limit");
            break;
        }
        // The next iteration begins with PauseTiming, which needs a running timer.
        state.ResumeTiming();
    }
}

// The reference: 20 000 items appended to one node of a plain tree.
void PlainInsertOfTwentyThousand(benchmark::State& state) {
    NaviBenchSetup& bench = Shared();
    CViewTree& tree = bench.pane.Tree();
    for (auto _ : state) {
        state.PauseTiming();
        // Clears what the previous iteration or another benchmark left in the shared pane.
        tree.ResetContent();
        HTREEITEM root = tree.InsertTreeItem(L"root", TVI_ROOT);
        state.ResumeTiming();
        for (int i = 0; i < 20000; ++i)
            tree.InsertTreeItem(L"Level: Lp", 4, 4, root, CNaviPane::KindIndividualPolygon, i);
        state.PauseTiming();
        std::list<HTREEITEM> all;
        // 20 000 leaves and their root.
        if (tree.CollectAllItems(all, TVI_ROOT) != 20001) {
            state.SkipWithError("items missing");
            break;
        }
        state.ResumeTiming();
    }
}

void WizardCreatesOneThousand(benchmark::State& state) {
    NaviBenchSetup& bench = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        // Confirm writes to the database, so each iteration opens a fresh one.
        const auto document = bench.Open("learned", 1000);
        CIndividPolyWizard& wizard = document->IndividualWizard();
        for (const auto& [key, value] : document->LimCValueTable().GetTableMap())
            wizard.Candidates().push_back(key);
        wizard.FillList(nullptr);
        state.ResumeTiming();
        wizard.Confirm(nullptr);
        state.PauseTiming();
        const std::string database = platform::WideToUtf8(document->ParamDbPath().GetString());
        // The sqlite3 processes start only if the wizard itself reports 1 000. The property count
        // expects three rows more than the polygons created.
        if (wizard.LastOutcome().done != 1000 ||
            NaviBenchSetup::Query(database, "SELECT COUNT(*) FROM LimCValue WHERE LimitType = 1") != "1000\n" ||
            NaviBenchSetup::Query(database, "SELECT COUNT(*) FROM IpPolygonProperty WHERE Usage = 2") != "1003\n") {
            state.SkipWithError("the polygons were not made and written");
            break;
        }
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(IndividualBranchOfTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainInsertOfTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(3);
// The fixed count keeps the run short, since each iteration has a new database written first.
BENCHMARK(WizardCreatesOneThousand)->Unit(benchmark::kMillisecond)->Iterations(2);
