// The extended list with many rows on the offscreen platform: filling it against the same cells
// kept in plain vectors, its first paint and painting after one page down against the same paint
// of a list of 1,000 rows, in turns in one run. Painting is to cost the same for 1,000 rows as
// for 100,000: only the visible rows are drawn. Each run checks the rows filled, the cells drawn
// and the page shown.

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 10;
// The short list every paint is measured against.
constexpr int kShortList = 1000;
// The reference's rounds must agree this well (upper over lower quartile).
constexpr double kMostSpread = 1.5;

using platform::testing::PairedRounds;
using platform::testing::Refusals;
using platform::testing::TimedSeconds;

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

// The long list (0) and the short one (1), kept for the program's life.
Lists& Shared(int which) {
    static auto* lists = new Lists[2];
    return lists[which];
}

// The cells of the fill in a plain vector that keeps its storage from fill to fill, as the list
// keeps its rows: the same texts, numbers and drawing calls, row by row.
struct PlainCell {
    std::wstring text;
    int value = 0;
    std::function<void(int, int, CDC*, const CRect&)> draw;
};

size_t PlainFill(std::vector<PlainCell>& cells, int rows, int& drawn) {
    cells.resize(static_cast<size_t>(rows) * kColumns);
    for (int r = 0; r < rows; ++r) {
        PlainCell* row = cells.data() + static_cast<size_t>(r) * kColumns;
        row[0].text = L"Kanal";
        for (int c = 1; c < kColumns - 1; ++c)
            row[c].value = r * kColumns + c;
        row[kColumns - 1].draw = [&drawn](int, int, CDC*, const CRect&) { ++drawn; };
    }
    benchmark::DoNotOptimize(cells.data());
    return cells.size() / kColumns;
}

// The refusal of a reference whose rounds disagree; true when refused.
bool Unsteady(benchmark::State& state, Refusals const& refusals, PairedRounds const& rounds) {
    state.counters["reference_spread"] = rounds.ReferenceSpread();
    return refusals.RefuseUnsteady(state, "the reference's rounds", rounds.ReferenceSpread(), kMostSpread);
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

// The fill's time against the same cells put into a plain vector, in turns ("of_plain": the fill's
// time over theirs), the memory the filled list holds (the heap in use over that of a new, empty
// list: a list emptied again keeps some of its rooms), the resident growth and the process's
// peak; the rows and a cell's text are checked afterwards. Each run fills a new list, so every
// repetition measures the same; the benchmark's own time covers both sides.
void BM_Fill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const Refusals refusals("BM_Fill/" + std::to_string(rows));
    if (refusals.Earlier(state))
        return;
    Lists lists;
    const double empty = HeapInUseMB();
    const double emptyResident = ResidentMB();
    std::vector<PlainCell> plain;
    int plainDrawn = 0;
    size_t plainRows = 0;
    PairedRounds rounds;
    // A round of a short list fills it several times, so that a round is long enough to time.
    const int fills = std::max(1, 20000 / rows);
    for (auto _ : state) {
        const double fill = TimedSeconds([&] {
            for (int f = 0; f < fills; ++f)
                lists.Fill(rows);
        });
        const double reference = TimedSeconds([&] {
            for (int f = 0; f < fills; ++f)
                plainRows = PlainFill(plain, rows, plainDrawn);
        });
        rounds.Add(fill / fills, reference / fills);
    }
    // The plain cells go before the heap is looked at: what is held is the list's.
    std::vector<PlainCell>().swap(plain);
    state.counters["rows"] = rows;
    state.counters["fill_ms"] = rounds.MedianSubject() * 1e3;
    state.counters["plain_ms"] = rounds.MedianReference() * 1e3;
    state.counters["of_plain"] = rounds.Ratio();
    state.counters["held_MB"] = HeapInUseMB() - empty;
    state.counters["resident_growth_MB"] = ResidentMB() - emptyResident;
    state.counters["peak_MB"] = PeakMB();
    const int last = rows - 1;
    if (lists.list.GetItemCount() != rows ||
        lists.list.GetItemText(last, 4) != CString(std::to_wstring(last * kColumns + 4).c_str()) ||
        lists.list.GetItemText(last, 0) != CString(L"Kanal") || plainRows != size_t(rows))
        refusals.Refuse(state, "rows not filled");
    else if (HeapInUseMB() - empty <= 0.0)
        refusals.Refuse(state, "the filled list holds no memory: the heap's figure is not the list's");
    else
        Unsteady(state, refusals, rounds);
}

// Whether a paint of the list showed `row` and drew every row shown (a partly visible last row
// too), none more.
bool PaintedPage(Lists& lists, int row, int drawn) {
    const int page = lists.list.GetCountPerPage();
    const int top = lists.list.GetTopIndex();
    const int shown = std::min(lists.list.GetItemCount() - top, page);
    const bool right = page > 0 && top <= row && row < top + page && drawn >= shown && drawn <= shown + 1;
    if (!right)
        std::fprintf(stderr, "row %d: top %d, page %d, %d rows drawn\n", row, top, page, drawn);
    return right;
}

// The long list filled with `rows` rows, the short one with its own.
Lists& FilledPair(int rows) {
    Shared(0).Fill(rows);
    Shared(1).Fill(kShortList);
    return Shared(0);
}

// The first page of the long list against that of the short one, in turns ("of_short": the long
// list's time over the short one's, 1 when only the visible rows are drawn).
void BM_FirstPaint(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const Refusals refusals("BM_FirstPaint/" + std::to_string(rows));
    if (refusals.Earlier(state))
        return;
    Lists& lists = FilledPair(rows);
    Lists& reference = Shared(1);
    bool right = true;
    PairedRounds rounds;
    for (auto _ : state) {
        int drawn = 0, shortDrawn = 0;
        const double paint = TimedSeconds([&] {
            lists.list.EnsureVisible(0, FALSE);
            drawn = lists.Paint();
        });
        const double shortPaint = TimedSeconds([&] {
            reference.list.EnsureVisible(0, FALSE);
            shortDrawn = reference.Paint();
        });
        right = right && PaintedPage(lists, 0, drawn) && PaintedPage(reference, 0, shortDrawn);
        rounds.Add(paint, shortPaint);
    }
    state.counters["rows"] = rows;
    state.counters["rows_drawn"] = lists.drawn;
    state.counters["of_short"] = rounds.Ratio();
    if (!right)
        refusals.Refuse(state, "a paint did not show the first page or drew another count of rows");
    else
        Unsteady(state, refusals, rounds);
}

// One page down at a time through the long list against the same through the short one, in turns.
void BM_PageDownPaint(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const Refusals refusals("BM_PageDownPaint/" + std::to_string(rows));
    if (refusals.Earlier(state))
        return;
    Lists& lists = FilledPair(rows);
    Lists& reference = Shared(1);
    lists.list.EnsureVisible(0, FALSE);
    reference.list.EnsureVisible(0, FALSE);
    lists.Paint();
    reference.Paint();
    const int page = std::max(lists.list.GetCountPerPage(), 1);
    int tops[2] = {0, 0};
    bool right = true;
    PairedRounds rounds;
    for (auto _ : state) {
        double times[2] = {0.0, 0.0};
        Lists* both[2] = {&lists, &reference};
        for (int which = 0; which < 2; ++which) {
            Lists& list = *both[which];
            const int count = which == 0 ? rows : kShortList;
            int& top = tops[which];
            int drawn = 0;
            top = top + page < count - page ? top + page : 0;
            times[which] = TimedSeconds([&] {
                list.list.EnsureVisible(top + page - 1, FALSE);
                drawn = list.Paint();
            });
            right = right && PaintedPage(list, top + page - 1, drawn);
        }
        rounds.Add(times[0], times[1]);
    }
    state.counters["rows"] = rows;
    state.counters["rows_drawn"] = lists.drawn;
    state.counters["page"] = page;
    state.counters["of_short"] = rounds.Ratio();
    if (!right)
        refusals.Refuse(state, "a paint did not show the page asked for or drew another count of rows");
    else
        Unsteady(state, refusals, rounds);
}

}  // namespace

BENCHMARK(BM_Fill)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->Apply(platform::testing::OneFigure);
BENCHMARK(BM_FirstPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(platform::testing::OneFigure);
BENCHMARK(BM_PageDownPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(platform::testing::OneFigure);
