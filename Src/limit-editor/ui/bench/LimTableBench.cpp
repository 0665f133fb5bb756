// The limit table pane's speed on Qt's offscreen platform: 300 entries filled (the most it fills
// without asking), and a "*" change of the limit kind over 10 000 entries with its one write of
// the table. Every run checks the rows it made and what the database holds afterwards.
//
//   LimTableBench (the curve-limit model's script writes the databases)

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/LimTablePane.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/BenchRounds.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The window, pane and scratch folder that both benchmarks share; the databases are made anew by
// Open.
struct Bench {
    fs::path folder;
    CFrameWnd* frame = nullptr;
    CLimTablePane pane;

    // The registry folder is set before the UI starts, so settings land in the scratch folder. The
    // hook answers each message box with OK, as nobody is there to close one and the run would
    // hang.
    Bench() {
        std::string pattern = (fs::temp_directory_path() / "kestrim-table-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        setenv("SONVARA_REGISTRY_DIR", (folder / "registry").string().c_str(), 1);
        platform::SetMessageBoxHook([](const CString&, const CString&, UINT) { return IDOK; });
        platform::ui::StartForTests();
        frame = new CFrameWnd;
        if (!frame->Create(nullptr, L"Kestrim", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)) ||
            !pane.Create(L"Limit Table", frame, CRect(0, 0, 880, 420), TRUE, 1234,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
            std::abort();
    }
    ~Bench() {
        // Takes the place of delete, since a CFrameWnd frees itself when its window is destroyed.
        frame->DestroyWindow();
        fs::remove_all(folder);
    }
    // A database of `count` entries, opened by a new document.
    std::unique_ptr<CKestrimDoc> Open(int count) {
        // The name carries the count, so the two sizes do not collide. Leftovers of the previous
        // run are removed, as a change already written would spoil the next one.
        const std::string database = (folder / ("Params" + std::to_string(count) + ".mdb")).string();
        fs::remove(database);
        fs::remove(database + ".kestrim-bak");
        if (std::system(("python3 '" + platform::testing::TreePath(KESTRIM_TESTDATA "/limit_table_model.py") +
                         "' make '" + database + "' " + std::to_string(count) + " 12 1")
                            .c_str()) != 0)
            std::abort();
        auto document = std::make_unique<CKestrimDoc>();
        if (!document->OnOpenDocument(CString(platform::Utf8ToWide(database).c_str())))
            std::abort();
        return document;
    }
    // Asks the sqlite3 program, so the answer comes from the file and not from the document's
    // memory. The statement stands in single quotes for the shell and must contain none itself. If
    // the program cannot be started the text is empty, which fails the caller's comparison.
    static std::string Count(const std::string& database, const char* sql) {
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

// Built on first use and kept until exit, so the UI is started once for both benchmarks.
Bench& Shared() {
    static Bench bench;
    return bench;
}

// Expects 301 rows: the 300 entries and the "*" row above them.
void FillThreeHundred(benchmark::State& state) {
    Bench& bench = Shared();
    const auto document = bench.Open(300);
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        bench.pane.ShowSelection(document.get(), document->AllLimitKeys());
        if (bench.pane.List().GetItemCount() != 301 || bench.pane.PlaceholderShown())
            loopFailure.Note("the pane did not fill every entry");
    }
    loopFailure.RefuseAfterLoop(state);
}

void StarChangeOfTenThousand(benchmark::State& state) {
    Bench& bench = Shared();
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        // Making the database and filling the pane are kept out of the measured time.
        state.PauseTiming();
        const auto document = bench.Open(10000);
        bench.pane.ShowSelection(document.get(), document->AllLimitKeys());
        // 10 000 entries are more than the pane fills unasked; this call on row 1 makes it go on,
        // and the count of 10 000 + 1 rows checks that it did.
        bench.pane.OnCellChanged(1, 0);
        if (bench.pane.List().GetItemCount() != 10001)
            loopFailure.Note("the pane did not fill every entry");
        const int kind = 4;  // the limit-kind column
        bench.pane.List().SetComboSelection(0, kind, CLimTablePane::KindOff);
        state.ResumeTiming();
        // Row 0 is the "*" row, so this single call changes the limit kind of all entries and
        // writes the table.
        bench.pane.OnCellChanged(0, kind);
        state.PauseTiming();
        // Both sides are checked: the file must hold 10 000 switched-off entries, and the table in
        // memory must have no change marks left.
        const std::string database = platform::WideToUtf8(document->ParamDbPath().GetString());
        if (Bench::Count(database, "SELECT COUNT(*) FROM LimCValue WHERE EvalOn = 0") != "10000\n" ||
            !document->LimCValueTable().ChangeMarks().empty())
            loopFailure.Note("the change was not written whole");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
}

}  // namespace

BENCHMARK(FillThreeHundred)->Unit(benchmark::kMillisecond);
// The count is fixed because each iteration builds a new database outside the measured time, which
// an automatically chosen count would not take into account.
BENCHMARK(StarChangeOfTenThousand)->Unit(benchmark::kMillisecond)->Iterations(3);
