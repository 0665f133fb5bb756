// Sorting a viewer's list of a result set by a column: 10,000 rows, sorted in turn by two
// columns whose orders differ, so every sort moves the rows. The goal is under 0.2 s a sort; the
// reference is a plain sort of the same texts in the same run. Each sort's order is checked.

#include "legacy/ui/ListControlAssistant.h"

#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;

struct List {
    CWnd host;
    CListCtrl control;
    CListControlAssistant assistant{control};
    std::vector<std::wstring> serials;
    std::vector<std::wstring> types;

    List() {
        platform::ui::StartForTests();
        host.CreateEx(0, nullptr, L"Benchmark", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
        control.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 790, 560), &host, 1);
        assistant.AddColumn(L"Serial", LVCFMT_LEFT, L"SN-0000000");
        assistant.AddColumn(L"Type", LVCFMT_LEFT, L"Gearbox 0000");
        std::mt19937 random(17);
        for (int row = 0; row < kRows; ++row) {
            wchar_t serial[32];
            wchar_t type[32];
            std::swprintf(serial, 32, L"SN-%07u", static_cast<unsigned>(random() % 10000000));
            std::swprintf(type, 32, L"Gearbox %04u", static_cast<unsigned>(random() % 10000));
            const int index = assistant.AddRow(row + 1, serial, -1);
            assistant.SetValue(index, 1, type);
            serials.emplace_back(serial);
            types.emplace_back(type);
        }
        std::sort(serials.begin(), serials.end());
        std::sort(types.begin(), types.end());
        platform::ui::PumpPending();
    }

    bool Sorted(int column) {
        auto const& expected = column == 0 ? serials : types;
        for (int row = 0; row < kRows; ++row)
            if (std::wstring(assistant.GetValue(row, column).GetString()) != expected[static_cast<size_t>(row)])
                return false;
        return true;
    }
};

List& Shared() {
    static auto* list = new List;
    return *list;
}

void BM_AssistantSortsTenThousandRows(benchmark::State& state) {
    List& list = Shared();
    int column = 0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        column = 1 - column;
        list.assistant.Sort(column);
        state.PauseTiming();
        if (!list.Sorted(column))
            loopFailure.Note("the rows are not in ascending order");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    state.counters["rows"] = kRows;
}

// The reference: the same texts sorted as a plain vector, copied fresh each time.
void BM_ReferencePlainSortOfTheTexts(benchmark::State& state) {
    List& list = Shared();
    std::mt19937 random(5);
    std::vector<std::wstring> texts = list.serials;
    std::shuffle(texts.begin(), texts.end(), random);
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        std::vector<std::wstring> copy = texts;
        std::sort(copy.begin(), copy.end());
        if (copy != list.serials)
            loopFailure.Note("the reference is not sorted");
        benchmark::DoNotOptimize(copy.data());
    }
    loopFailure.RefuseAfterLoop(state);
    state.counters["rows"] = kRows;
}

BENCHMARK(BM_AssistantSortsTenThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferencePlainSortOfTheTexts)->Unit(benchmark::kMillisecond);

}  // namespace
