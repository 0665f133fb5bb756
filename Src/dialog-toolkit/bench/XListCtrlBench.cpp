// The extended list with many rows on the offscreen platform: filling it, its first paint and
// painting after one page down. Painting is to cost the same for 1,000 rows as for 100,000:
// only the visible rows are drawn.

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kColumns = 10;

struct Lists {
    CWnd host;
    CXListCtrl list;

    Lists() {
        platform::ui::StartForTests();
        host.CreateEx(0, nullptr, L"Benchmark", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1000, 640, nullptr, nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 990, 600), &host, 1);
        list.SetFullRowSelect();
        for (int c = 0; c < kColumns; ++c)
            list.AddColumn(c == 0 ? L"Name" : L"Value", LVCFMT_LEFT, 95);
        platform::ui::PumpPending();
    }
    ~Lists() {
        list.DestroyWindow();
        host.DestroyWindow();
    }

    void Fill(int rows) {
        list.SetBatchInsertMode(true);
        list.DeleteAllItems();
        for (int r = 0; r < rows; ++r) {
            const int row = list.AddItem(L"Kanal");
            for (int c = 1; c < kColumns - 1; ++c)
                list.SetItemText(row, c, r * kColumns + c);
            // The last column counts the cells drawn (and draws a bar of its own).
            list.SetCustomDraw(row, kColumns - 1, [this](int, int, CDC* dc, const CRect& rect) {
                ++drawn;
                dc->FillSolidRect(&rect, RGB(250, 200, 0));
            });
        }
        list.SetProgress(0, 3, true, nullptr);
        list.UpdateProgress(0, 3, 40, 0);
        list.SetCheckbox(1, 2, 1);
        list.SetBatchInsertMode(false);
    }

    // One paint of the visible rows; the number of rows drawn.
    int Paint() {
        platform::ui::PumpPending();
        drawn = 0;
        list.Invalidate();
        list.UpdateWindow();
        return drawn;
    }

    int drawn = 0;
};

Lists& Shared() {
    static auto* lists = new Lists;
    return *lists;
}

// Resident and peak resident memory of the process, in MB.
double ResidentMB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * 4096.0 / 1e6;
}

// The heap's bytes in use, in MB: what the list holds, whether or not the allocator kept pages of
// an earlier fill (the resident size does not grow again once it has).
double HeapInUseMB() {
    struct mallinfo2 const info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

double PeakMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1e3;
}

// The fill's time, the memory the filled list holds (the heap in use over that of a new, empty
// list: a list emptied again keeps some of its rooms), the resident growth and the process's
// peak; the rows and a cell's text are checked afterwards. Each run fills a new list, so every
// repetition measures the same.
void BM_Fill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Lists lists;
    const double empty = HeapInUseMB();
    const double emptyResident = ResidentMB();
    for (auto _ : state)
        lists.Fill(rows);
    state.counters["rows"] = rows;
    state.counters["held_MB"] = HeapInUseMB() - empty;
    state.counters["resident_growth_MB"] = ResidentMB() - emptyResident;
    state.counters["peak_MB"] = PeakMB();
    const int last = rows - 1;
    if (lists.list.GetItemCount() != rows ||
        lists.list.GetItemText(last, 4) != CString(std::to_wstring(last * kColumns + 4).c_str()))
        state.SkipWithError("rows not filled");
    else if (HeapInUseMB() - empty <= 0.0)
        state.SkipWithError("the filled list holds no memory: the heap's figure is not the list's");
}

void BM_FirstPaint(benchmark::State& state) {
    Lists& lists = Shared();
    lists.Fill(static_cast<int>(state.range(0)));
    int drawn = 0;
    for (auto _ : state) {
        lists.list.EnsureVisible(0, FALSE);
        drawn = lists.Paint();
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["rows_drawn"] = drawn;
}

void BM_PageDownPaint(benchmark::State& state) {
    Lists& lists = Shared();
    const int rows = static_cast<int>(state.range(0));
    lists.Fill(rows);
    lists.list.EnsureVisible(0, FALSE);
    const int page = std::max(lists.list.GetCountPerPage(), 1);
    int top = 0;
    int drawn = 0;
    for (auto _ : state) {
        top = top + page < rows - page ? top + page : 0;
        lists.list.EnsureVisible(top + page - 1, FALSE);
        drawn = lists.Paint();
    }
    state.counters["rows"] = rows;
    state.counters["rows_drawn"] = drawn;
    state.counters["page"] = page;
}

}  // namespace

BENCHMARK(BM_Fill)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FirstPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
