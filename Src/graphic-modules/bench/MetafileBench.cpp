// A metafile of 10 000 records (a grid of 50 x 50 cells, each a brush made, selected, a
// rectangle filled and the brush deleted), converted once and played into an offscreen bitmap,
// against the same cells filled by plain device-context calls. The target: playing the
// converted picture (BM_PlayConverted) at most twice the plain calls (BM_PlainCalls).
// BM_Convert measures the conversion itself. Playing checks that its picture matches the plain
// one (edges of the cells may differ by the smoothing of the vector picture).

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCells = 50;
constexpr int kCell = 10;
constexpr int kSide = kCells * kCell;
constexpr size_t kPlaceable = 22;

// The records of make_wmf.py's grid, without the placeable header.
std::vector<unsigned char> const& Records() {
    static std::vector<unsigned char> const records = [] {
        platform::testing::TempFolder folder;
        std::string const file = (folder / "grid.wmf").string();
        platform::testing::CommandOutput("/usr/bin/python3 " + platform::testing::TreePath(MAKE_WMF_SCRIPT) + " " +
                                         file + " grid " + std::to_string(kCells) + " " + std::to_string(kCells));
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes.size() > kPlaceable ? std::vector<unsigned char>(bytes.begin() + kPlaceable, bytes.end())
                                         : std::vector<unsigned char>();
    }();
    return records;
}

HENHMETAFILE Convert() {
    return SetWinMetaFileBits(static_cast<UINT>(Records().size()), Records().data(), nullptr, nullptr);
}

COLORREF CellColour(int column, int row) {
    COLORREF const colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    return colours[(column + row) % 3];
}

// A white bitmap of the grid's size in a memory DC.
struct Surface {
    Surface() {
        platform::ui::StartForTests();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kSide, kSide);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kSide, kSide, RGB(255, 255, 255));
    }
    ~Surface() { dc.SelectObject(old); }
    std::vector<COLORREF> Pixels() {
        std::vector<COLORREF> pixels;
        for (int y = kCell / 2; y < kSide; y += kCell)
            for (int x = kCell / 2; x < kSide; x += kCell)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

void PlainCalls(CDC& dc) {
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column) {
            CBrush brush(CellColour(column, row));
            CRect const cell(column * kCell, row * kCell, (column + 1) * kCell, (row + 1) * kCell);
            dc.FillRect(&cell, &brush);
        }
}

void BM_Convert(benchmark::State& state) {
    platform::ui::StartForTests();
    for (auto _ : state) {
        HENHMETAFILE picture = Convert();
        if (picture == nullptr) {
            state.SkipWithError("the grid does not convert");
            return;
        }
        DeleteEnhMetaFile(picture);
    }
    state.counters["records"] = static_cast<double>(4 * kCells * kCells);
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);

void BM_PlayConverted(benchmark::State& state) {
    Surface surface;
    HENHMETAFILE picture = Convert();
    if (picture == nullptr) {
        state.SkipWithError("the grid does not convert");
        return;
    }
    RECT const target{0, 0, kSide, kSide};
    for (auto _ : state)
        PlayEnhMetaFile(surface.dc.m_hDC, picture, &target);
    DeleteEnhMetaFile(picture);
    Surface plain;
    PlainCalls(plain.dc);
    if (surface.Pixels() != plain.Pixels())
        state.SkipWithError("the played picture differs from the plain calls' picture");
}
BENCHMARK(BM_PlayConverted)->Unit(benchmark::kMillisecond);

void BM_PlainCalls(benchmark::State& state) {
    Surface surface;
    for (auto _ : state)
        PlainCalls(surface.dc);
}
BENCHMARK(BM_PlainCalls)->Unit(benchmark::kMillisecond);

}  // namespace
