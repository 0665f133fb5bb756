// The mosaic window over a large type: 20 test steps by 20 instruments (400 data tiles) over
// 20 000 single values, 2 000 curves and 500 tracks. A refresh of the tile values runs every
// 100 ms during a test: target a fifth of it, 20 ms; a full rebuild (tree, mosaic, values)
// within 100 ms. Each run checks that every data tile found a result.
#include "evaluation/DiggerWindowModule.h"
#include "evaluation/QEvValueStore.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kSteps = 20;
constexpr int kInstruments = 20;

// Per test step: instruments 1 to 16 hold 1 000 single values, 17 to 19 100 curves, 20 25 tracks.
int LocationsOf(int instrument) {
    if (instrument <= 16)
        return instrument <= 8 ? 62 : 63;
    if (instrument <= 19)
        return instrument == 17 ? 34 : 33;
    return 25;
}

class Windows : public verdan::DiggerWindows {
public:
    bool Open(CDiggerWindowModule&) override { return true; }
    bool IsOpen(CDiggerWindowModule const&) const override { return true; }
    void BringToFront(CDiggerWindowModule&) override {}
    void Close(CDiggerWindowModule&) override {}
    void ShowTree(CDiggerWindowModule&) override {}
    void SelectTreeItem(CDiggerWindowModule&, int) override {}
    void ShowMosaic(CDiggerWindowModule&) override {}
    void ZoomTile(CDiggerWindowModule&, int) override {}
    void ShowSettings(CDiggerWindowModule&) override {}
    void SavePosition(CDiggerWindowModule&) override {}
    void LoadPosition(CDiggerWindowModule&) override {}
    void SetCheck(CCmdUI*, bool) override {}
    void ShowErrorList(CDiggerWindowModule&) override {}
    bool NowExit() const override { return false; }
    void Forget(CDiggerWindowModule const&) override {}
};

struct Large {
    CSeaBase seas;
    CQtParamInstance instance;
    CQEvValueStore values;
    Windows windows;
    std::unique_ptr<CDiggerWindowModule> module;
    bool ready = false;

    Large() {
        seas.InitMemoryOnly();
        std::string lake = "\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n<TMode>: {\n";
        for (int m = 1; m <= kSteps; ++m)
            lake += "\t" + std::to_string(m) + " Step" + std::to_string(m) + "\n";
        lake += "}\n<TInstrument>: {\n";
        for (int i = 1; i <= kInstruments; ++i)
            lake += "\t" + std::to_string(1000 + i) + " Instrument" + std::to_string(i) + "\n";
        lake += "}\n<TInstrumentParam>: {\n";
        for (int i = 1; i <= kInstruments; ++i)
            lake += "\t" + std::to_string(100 + i) + " " + std::to_string(1000 + i) + " P 3 0 0\n";
        lake += "}\n<TLocation>: {\n";
        for (int l = 1; l <= 63; ++l)
            lake += "\t" + std::to_string(l) + " Rotor" + std::to_string(l) + "\n";
        lake += "}\n<TIpParamAndStore>: {\n";
        for (int m = 1; m <= kSteps; ++m)
            for (int i = 1; i <= kInstruments; ++i)
                for (int l = 1; l <= LocationsOf(i); ++l)
                    lake += "\t" + std::to_string(m) + " " + std::to_string(1000 + i) + " 1 " + std::to_string(l) +
                            " " + std::to_string(100 + i) + " 7 12 0.5 3 5 10\n";
        lake += "}\n<TLimSValue>: {\n";
        for (int m = 1; m <= kSteps; ++m)
            for (int i = 1; i <= 16; ++i)
                for (int l = 1; l <= LocationsOf(i); ++l)
                    lake += "\t" + std::to_string(m) + " " + std::to_string(1000 + i) + " 1 " + std::to_string(l) +
                            " " + std::to_string(100 + i) + " 7 1 0 60\n";
        lake += "}\n";
        std::filesystem::path const file =
            std::filesystem::temp_directory_path() / ("digger-bench-" + std::to_string(::getpid()) + ".lake");
        std::ofstream(file, std::ios::binary) << lake;
        bool const read = CParameterLake::Lake().read(CString(file.c_str())) && instance.ReadTablesFromCandidateLake();
        std::filesystem::remove(file);
        if (!read)
            return;
        CMeasuringUnit const unit;
        unsigned stored[3] = {0, 0, 0};
        for (int m = 1; m <= kSteps; ++m)
            for (int i = 1; i <= kInstruments; ++i)
                for (int l = 1; l <= LocationsOf(i); ++l) {
                    QClavis const key(m, 1000 + i, 1, l, 100 + i, 7);
                    float const level = static_cast<float>((m * 31 + i * 7 + l) % 50);
                    if (i <= 16) {
                        values.SingleValueMap()[key] = QEvStoreSValue(level, 0, QVInstrumentParam::evalUpper, 60, 40);
                        ++stored[0];
                    } else if (i > 16 && i <= 19) {
                        QEvSigLimitCurve curve;
                        curve.SetMinLimDist(60.0f - level, 0);
                        values.SigCurveLimitMap()[key] = curve;
                        ++stored[1];
                    } else if (i == 20) {
                        QEvStoreTrackPoint& point = values.TrackScalarStore().InsertValue(
                            key, 1, level, unit, 22, SignalBase::measuring_expire_t(1), 1);
                        point.LimitState = 2;
                        point.UpperLimit = 60;
                        point.Reference = 40;
                        ++stored[2];
                    }
                }
        verdan::RegisterDiggerWindows(&windows);
        module = std::make_unique<CDiggerWindowModule>();
        module->SetName(L"Bench");
        module->SetStores(&values, nullptr);
        ready = stored[0] == 20000 && stored[1] == 2000 && stored[2] == 500 && module->FensterOeffnen();
    }
};

Large& TheLarge() {
    static Large large;
    return large;
}

// Every data tile of the top mosaic found a result and has a rating.
bool EveryTileRated(CDiggerWindowModule const& module) {
    int data = 0;
    for (verdan::DiggerTile const& tile : module.Tiles()) {
        if (tile.header)
            continue;
        ++data;
        if (tile.colour < 0 || tile.colour > 31) {
            std::fprintf(stderr, "tile %d,%d colour %d level %d\n", tile.column, tile.row, tile.colour, tile.level);
            return false;
        }
    }
    if (data != kSteps * kInstruments)
        std::fprintf(stderr, "%d data tiles\n", data);
    return data == kSteps * kInstruments;
}

void BM_DiggerRefresh(benchmark::State& state) {
    Large& large = TheLarge();
    if (!large.ready) {
        state.SkipWithError("fixture");
        return;
    }
    large.module->Auffrischen(true);
    for (auto _ : state)
        large.module->WerteEintragen();
    if (!EveryTileRated(*large.module))
        state.SkipWithError("a tile without rating");
}
BENCHMARK(BM_DiggerRefresh)->Unit(benchmark::kMillisecond);

void BM_DiggerReportRefresh(benchmark::State& state) {
    Large& large = TheLarge();
    if (!large.ready) {
        state.SkipWithError("fixture");
        return;
    }
    large.module->Auffrischen(true);
    for (auto _ : state)
        large.module->Auffrischen(false);
    if (!EveryTileRated(*large.module))
        state.SkipWithError("a tile without rating");
}
BENCHMARK(BM_DiggerReportRefresh)->Unit(benchmark::kMillisecond);

void BM_DiggerRebuild(benchmark::State& state) {
    Large& large = TheLarge();
    if (!large.ready) {
        state.SkipWithError("fixture");
        return;
    }
    for (auto _ : state)
        large.module->Auffrischen(true);
    if (!EveryTileRated(*large.module))
        state.SkipWithError("a tile without rating");
}
BENCHMARK(BM_DiggerRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
