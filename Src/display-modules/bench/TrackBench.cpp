// The track scope's cost per packet of the station's track output: a scalar track of 200
// points over two trigger dimensions (testdata inspector.lake of the evaluation library), each
// packet regenerating its grid from the value store into its curve of a scope window on the
// offscreen platform. The counters say the share of one core at 1 000 packets a second (target
// below 0.1, tenfold headroom) and the module's time per packet over the same work done
// directly on the store and the plot (the reference); the run stops with an error when the
// track is not drawn.

#include "display-modules/track/TrackScopeModule.h"
#include "display-modules/ui/ScopeWindow.h"
#include "platform/testing/BuildPaths.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "plot/ui/ScopeView.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kTrackPoints = 200;
constexpr double kPacketsPerSecond = 1000.0;
// Test step 3: the trigger's two dimensions make the track a grid.
const QClavis kTrack(3, 2001, 1, 1, 152, 7);

struct TrackSetup {
    TrackSetup() {
        platform::ui::StartForTests();
        main.Open();
        CParameterLake::Lake().clear();
        lakeRead = CParameterLake::Lake().read(
            CString(platform::testing::TreePath(VERDAN_TESTDATA "/inspector.lake").c_str()));
        tablesRead = lakeRead && instance.ReadTablesFromCandidateLake();
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &values);
        for (int i = 0; i < kTrackPoints; ++i)
            values.TrackScalarStore().InsertValue(kTrack, (int64_t(i % 20) << 16) | (i / 20),
                                                  60.0f + static_cast<float>(i % 7), CMeasuringUnit(), 1,
                                                  SignalBase::measuring_expire_t(1), 1);
        track.Create(L"TrackBench", nullptr);
        track.AddTrack(CClavis(0, 2001, 1, 1, 152, 7), false);
        track.ViewZeigen();
        step.key = CClavis(3, 0, 0, 0, 0, 0);
        point.key = CClavis(3, 2001, 1, 1, 152, 7);
        point.hasIndex = true;
        track.HandleTrackPacket(step);
        track.HandleTrackPacket(point);
    }
    seatest::ScopedSeas seas;
    facettatest::MainFrame main;
    CQtParamInstance instance;
    bool lakeRead = false, tablesRead = false;
    CQEvValueStore values;
    CTrackScopeModule track;
    panoret::TrackPacket step, point;
};

TrackSetup& SharedTrack() {
    static TrackSetup* setup = new TrackSetup;
    return *setup;
}

void TrackPacketsAgainstTheStoreAndThePlot(benchmark::State& state) {
    TrackSetup& setup = SharedTrack();
    CnScopeView* view = panoretui::ScopeViewOf(setup.track);
    STrackKurve entry;
    if (!setup.tablesRead || view == nullptr || !setup.track.Ready()) {
        state.SkipWithError("no parameter tables or no track scope window");
        return;
    }
    if (!setup.track.FindTrack(CClavis(0, 2001, 1, 1, 152, 7), &entry) || entry.curve < 0) {
        state.SkipWithError("the track is not drawn");
        return;
    }
    CQEvTrackScalarStore const& store = setup.values.TrackScalarStore();
    bool const grid = store.GetTrackDimension(kTrack) > 1;
    CVisDataPolygon polygon;
    CVisDataGrid cells;
    using Clock = std::chrono::steady_clock;
    Clock::duration module{}, reference{};
    long packets = 0;
    for (auto _ : state) {
        auto const start = Clock::now();
        setup.track.HandleTrackPacket(setup.point);
        auto const middle = Clock::now();
        if (grid) {
            store.GenerateArrayData(kTrack, 0, cells);
            view->NeueDaten(entry.curve, &cells, false);
        } else {
            store.GeneratePolygonData(kTrack, 0, polygon);
            view->NeueDaten(entry.curve, &polygon, false);
        }
        auto const end = Clock::now();
        module += middle - start;
        reference += end - middle;
        ++packets;
    }
    // The packets reached the curve: it is still registered and holds the whole track.
    CVisDataItem const* shown = view->DasScope()->FindeKurvenDaten(entry.curve);
    auto const* line = dynamic_cast<CVisDataPolygon const*>(shown);
    auto const* area = dynamic_cast<CVisDataGrid const*>(shown);
    bool const whole = grid ? area != nullptr && area->XLen() > 0
                            : line != nullptr && line->NPoints() == static_cast<unsigned>(kTrackPoints);
    if (!whole) {
        state.SkipWithError("the packets did not reach the curve");
        return;
    }
    double const perPacket = std::chrono::duration<double>(module).count() / static_cast<double>(packets);
    double const referencePerPacket = std::chrono::duration<double>(reference).count() / static_cast<double>(packets);
    state.counters["core_share"] = perPacket * kPacketsPerSecond;
    state.counters["module_over_reference"] = referencePerPacket > 0 ? perPacket / referencePerPacket : 0.0;
    state.SetItemsProcessed(packets);
}
BENCHMARK(TrackPacketsAgainstTheStoreAndThePlot)->Unit(benchmark::kMicrosecond);

}  // namespace
