// The report window and the table window's export over a large test object. A report is built
// at every refresh while results arrive: a second build of a 500-defect report makes no line
// (counted; the run fails otherwise), target under 5 ms. An export of 20 000 rows, read back and
// its rows counted, target under 1 s. Filling the table window with 5 000 keys (rows counted in
// the module and in the window's list), target at most twice the list control's own insertion of
// the same texts (the benchmark after it).
#include "evaluation/ReportWindowModule.h"
#include "evaluation/ResultShop.h"
#include "evaluation/TableWindowModule.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ui/TableWindow.h"

#include "dialog-toolkit/ui/XListCtrl.h"
#include "result-views/ui/XListView.h"

#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLocations = 200;
constexpr int kSensors = 100;

// The parameter database shared by the benchmarks below. A read that reports failure leaves ready
// false; each benchmark tests that first and skips.
struct LargeType {
    CSeaBase seas;
    CQtParamInstance instance;
    bool ready = false;

    LargeType() {
        seas.InitMemoryOnly();
        // The text begins with a UTF-8 byte order mark. Its last hex escape ends there only
        // because the next character is no hex digit; a letter from A to F in that place would be
        // taken into the escape.
        std::string lake = "\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n"
                           "<TMode>: {\n\t1 Idle\n\t2 Drive\n}\n<TInstrument>: {\n\t1001 Level\n}\n"
                           "<TInstrumentParam>: {\n\t150 1001 RMS 2 0 0\n}\n<TChannel>: {\n\t1 Housing\n}\n"
                           "<TErrorCode>: {\n\t12 1012 \"Level too high\" 5 2 0\n}\n<TLocation>: {\n";
        for (int l = 1; l <= kLocations; ++l)
            lake += "\t" + std::to_string(l) + " Rotor" + std::to_string(l) + "\n";
        lake += "}\n<TApplicationSignal>: {\n";
        for (int s = 1; s <= kSensors; ++s)
            lake += "\t" + std::to_string(s) + " Sensor" + std::to_string(s) + "\n";
        lake += "}\n<TIpParamAndStore>: {\n";
        // One row per location and sensor, 20 000 in all, with the key parts in the order QClavis
        // takes them: step 1, 1001, channel 1, location, 150, sensor.
        for (int l = 1; l <= kLocations; ++l)
            for (int s = 1; s <= kSensors; ++s)
                lake += "\t1 1001 1 " + std::to_string(l) + " 150 " + std::to_string(s) + " 12 0.5 3 5 10\n";
        lake += "}\n";
        // The process number keeps runs at the same time from overwriting each other's file.
        std::filesystem::path const file =
            std::filesystem::temp_directory_path() / ("report-bench-" + std::to_string(::getpid()) + ".lake");
        std::ofstream(file, std::ios::binary) << lake;
        ready = CParameterLake::Lake().read(CString(file.c_str())) && instance.ReadTablesFromCandidateLake();
        std::filesystem::remove(file);
    }
};

// Built on the first call and kept until the program ends. The benchmarks call it before their
// timed loops, so loading never counts.
LargeType& Type() {
    static LargeType type;
    return type;
}

void BM_ReportSecondBuildOf500Defects(benchmark::State& state) {
    if (!Type().ready) {
        state.SkipWithError("the large type could not be read");
        return;
    }
    CResultShop shop;
    // The keys repeat every 200 entries: i = 0, 200 and 400 all give step 1, location 1, sensor 1,
    // with the values 12, 212 and 412.
    for (int i = 0; i < 500; ++i)
        shop.AddErrorEntry(QClavis(1 + i % 2, 1001, 1, 1 + i % kLocations, 150, 1 + i % kSensors), 12,
                           12.0f + static_cast<float>(i), 10.0f, 5.0f, static_cast<float>(i));
    static_cast<CResultShop_SequencerInterface&>(shop).ModeStateMap()[1] = QEval::measure_done;
    CReportWindowModule module;
    module.Create(L"Report", nullptr);
    module.SetResultShop(&shop);
    verdan::ReportOptions all = module.Options();
    all.maximum = 0;
    module.SetOptions(all);
    // The first build makes the lines outside the timing, under the options set just before; its
    // count is the mark that later rounds must not pass.
    module.BerichtAufbauen();
    size_t const made = module.LinesMade();
    for (auto _ : state) {
        module.BerichtAufbauen();
        benchmark::DoNotOptimize(module.BodyText().GetLength());
    }
    if (module.LinesMade() != made)
        state.SkipWithError("a second build made lines");
    state.counters["lines"] = static_cast<double>(module.ReportTable().size());
}
BENCHMARK(BM_ReportSecondBuildOf500Defects)->Unit(benchmark::kMillisecond);

void BM_TableExportOf20000Rows(benchmark::State& state) {
    if (!Type().ready) {
        state.SkipWithError("the large type could not be read");
        return;
    }
    CQEvValueStore values;
    // The values go straight into the map, all marked evalUpper whatever their size, from 0.5 at
    // location 1 to 100 at location 200.
    for (int l = 1; l <= kLocations; ++l)
        for (int s = 1; s <= kSensors; ++s)
            values.SingleValueMap()[QClavis(1, 1001, 1, l, 150, s)] =
                QEvStoreSValue(static_cast<float>(l) * 0.5f, 0, QVInstrumentParam::evalUpper, 60, 40);
    // Declared after the values it is given a pointer to, so it is destroyed before them.
    CTableWindowModule module;
    module.Create(L"Table", nullptr);
    module.SetStores(&values, nullptr);
    module.Settings().currentStepOnly = 0;
    std::filesystem::path const file =
        std::filesystem::temp_directory_path() / ("report-bench-" + std::to_string(::getpid()) + ".htm");
    size_t rows = 0;
    for (auto _ : state) {
        if (!module.ExportTo(CString(file.c_str()))) {
            state.SkipWithError("the export failed");
            // Leaving the loop rather than the function still lets the file be removed.
            break;
        }
        std::ifstream in(file, std::ios::binary);
        std::string line;
        rows = 0;
        // Only lines that begin with the bare table row tag count, so each exported row has to
        // start on its own line. Reading the file back is part of the time.
        while (std::getline(in, line))
            rows += line.rfind("<tr>", 0) == 0 ? 1 : 0;
    }
    std::filesystem::remove(file);
    if (rows != static_cast<size_t>(kLocations * kSensors))
        state.SkipWithError("the export lacks rows");
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TableExportOf20000Rows)->Unit(benchmark::kMillisecond);

// A table module over 5 000 single values of step 1 (50 locations, 100 sensors), all shown.
struct FilledTable {
    // The module is handed a pointer to the values, so they must stay declared before it to
    // outlive it.
    CQEvValueStore values;
    CTableWindowModule module;
    FilledTable() {
        for (int l = 1; l <= 50; ++l)
            for (int s = 1; s <= kSensors; ++s)
                values.SingleValueMap()[QClavis(1, 1001, 1, l, 150, s)] =
                    QEvStoreSValue(static_cast<float>(l) * 0.5f, 0, QVInstrumentParam::evalUpper, 60, 40);
        module.SetUserIfName(L"Table");
        module.Create(L"Table", nullptr);
        module.SetStores(&values, nullptr);
        module.Settings().currentStepOnly = 0;
    }
};
// 50 locations by 100 sensors; it must follow the loops in FilledTable.
constexpr size_t kTableKeys = 5000;

struct MainWindow {
    // Initialised before the constructor body, so the frame object exists before StartForTests
    // runs, while its window is created after it. MFC frame windows delete themselves when
    // destroyed, hence the heap.
    CMDIFrameWnd* frame = new CMDIFrameWnd;
    MainWindow() {
        platform::ui::StartForTests();
        frame->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 760));
        AfxSetMainWnd(frame);
    }
};

// The object is never deleted, so no destructor of it runs while the program ends.
MainWindow& Main() {
    static auto* main = new MainWindow;
    return *main;
}

void BM_TableWindowFillOf5000Keys(benchmark::State& state) {
    if (!Type().ready) {
        state.SkipWithError("the large type could not be read");
        return;
    }
    Main();
    FilledTable table;
    CTableWindowModule& module = table.module;
    // Both the opening and the view are tested, since the list is taken from the view without a
    // further check.
    if (!module.TabellenfensterOeffnen() || verdanui::TableView(module) == nullptr) {
        state.SkipWithError("the table window could not be opened");
        return;
    }
    CXListCtrl& list = verdanui::TableView(module)->GetListCtrl();
    for (auto _ : state) {
        module.TabelleFuellen();
        // Pending messages are handled inside the timing, so that work the filling leaves to them
        // is counted too.
        platform::ui::PumpPending();
    }
    // All rounds fill the same window, so a filling that added to the old rows instead of
    // replacing them would show here as too many.
    if (module.Rows().size() != kTableKeys || static_cast<size_t>(list.GetItemCount()) != kTableKeys)
        state.SkipWithError("the table lacks rows");
    state.counters["rows"] = static_cast<double>(list.GetItemCount());
    module.OnUserIfCommand(0);
    platform::ui::PumpPending();
}
BENCHMARK(BM_TableWindowFillOf5000Keys)->Unit(benchmark::kMillisecond);

// The same texts inserted straight into a list control of as many columns.
void BM_ListInsertionOfTheTableTexts(benchmark::State& state) {
    if (!Type().ready) {
        state.SkipWithError("the large type could not be read");
        return;
    }
    Main();
    FilledTable table;
    CTableWindowModule& module = table.module;
    // The module serves only as a source of texts here; its window is not opened, and nothing up
    // to the loop is timed.
    module.SpaltenAnlegen();
    module.TabelleFuellen();
    std::vector<std::vector<CString>> texts;
    for (verdan::TableRow const& row : module.Rows()) {
        texts.emplace_back();
        for (verdan::TableCell const& cell : row.cells)
            texts.back().push_back(cell.text);
    }
    // The first row sets the number of columns for the list, so it must not be empty.
    if (texts.size() != kTableKeys || texts.front().empty()) {
        state.SkipWithError("the table lacks rows");
        return;
    }
    CWnd host;
    host.CreateEx(0, nullptr, L"Benchmark", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1000, 640, nullptr, nullptr);
    CXListCtrl list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 990, 600), &host, 1);
    for (size_t c = 0; c < texts.front().size(); ++c)
        list.AddColumn(L"Column", LVCFMT_LEFT, 95);
    for (auto _ : state) {
        // The columns stay and only the items go, so each round inserts 5 000 rows into an empty
        // list.
        list.DeleteAllItems();
        list.SetBatchInsertMode(true);
        for (std::vector<CString> const& row : texts) {
            // AddItem sets column 0 and returns the row index for the other texts, hence the loop
            // from 1.
            int const item = list.AddItem(row[0]);
            for (size_t c = 1; c < row.size(); ++c)
                list.SetItemText(item, static_cast<int>(c), row[c]);
        }
        list.SetBatchInsertMode(false);
        // Counted here as in the window benchmark, so that the two times can be compared.
        platform::ui::PumpPending();
    }
    if (static_cast<size_t>(list.GetItemCount()) != kTableKeys)
        state.SkipWithError("the list lacks rows");
    state.counters["rows"] = static_cast<double>(list.GetItemCount());
    // The child window goes before its parent, while both objects still exist.
    list.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_ListInsertionOfTheTableTexts)->Unit(benchmark::kMillisecond);

}  // namespace
