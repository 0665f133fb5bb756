// The scope's cost per train against the plot's own: 32 quantities of 4 096 points, each train
// drawn into its registered curve of a scope window on the offscreen platform. The counters say
// the share of one core at 10 trains a second per quantity (target below 0.1) and the module's
// time per train over the plot's NeueDaten alone (target at most 1.2); the run stops with an
// error when a curve is not drawn.

#include "display-modules/scope/ScopeModule.h"
#include "display-modules/ui/ScopeWindow.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "plot/ui/ScopeView.h"

#include "Runcible/Train.h"

#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kQuantities = 32;
constexpr int kPoints = 4096;
constexpr double kTrainsPerSecond = 10.0 * kQuantities;

struct Setup {
    Setup() {
        platform::ui::StartForTests();
        main.Open();
        scope.Create(L"Bench", nullptr);
        scope.ViewZeigen();
        for (int q = 0; q < kQuantities; ++q) {
            CDescription description;
            description.XDims(1);
            description.YDims(1);
            description.X(0).size(kPoints);
            description.X(0).delta(0.5f);
            description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muHertz, 0, 1, 1.0f, 0);
            auto signal = std::make_unique<CSignalieee32>(description);
            signal->reshape_array();
            for (int i = 0; i < kPoints; ++i)
                signal->begin()[i] = std::sin(0.01f * static_cast<float>(i * (q + 1)));
            signal->clavis().Mode(1);
            signal->clavis().Instrument(1001);
            signal->clavis().Channel(q);
            signal->clavis().Location(1);
            signal->clavis().Parameter(150);
            signal->clavis().Sensor(7);
            trains.emplace_back();
            trains.back().couple(*signal);
            signals.push_back(std::move(signal));
        }
    }
    seatest::ScopedSeas seas;
    facettatest::MainFrame main;
    CScopeModule scope;
    std::vector<std::unique_ptr<CSignalieee32>> signals;
    std::vector<CTrain> trains;
};

Setup& Shared() {
    static Setup* setup = new Setup;
    return *setup;
}

void ScopeTrainsAgainstThePlot(benchmark::State& state) {
    Setup& setup = Shared();
    CnScopeView* view = panoretui::ScopeViewOf(setup.scope);
    if (view == nullptr || !setup.scope.ViewReady()) {
        state.SkipWithError("no scope window");
        return;
    }
    // Each quantity once, so that every curve is registered.
    for (int q = 0; q < kQuantities; ++q)
        setup.scope.Datenverarbeitung(setup.signals[q].get(), setup.trains[q]);
    if (setup.scope.Kurven().size() != kQuantities) {
        state.SkipWithError("not every quantity has its curve");
        return;
    }
    for (auto const& [key, entry] : setup.scope.Kurven())
        if (entry.curve < 0) {
            state.SkipWithError("a curve is not drawn");
            return;
        }
    using Clock = std::chrono::steady_clock;
    Clock::duration module{}, plot{};
    long trains = 0;
    for (auto _ : state) {
        auto const start = Clock::now();
        for (int q = 0; q < kQuantities; ++q)
            setup.scope.Datenverarbeitung(setup.signals[q].get(), setup.trains[q]);
        auto const middle = Clock::now();
        // The plot alone on the same data (the module's item holds the last quantity's).
        for (auto const& [key, entry] : setup.scope.Kurven())
            view->NeueDaten(entry.curve, setup.scope.CurrentItem(), false);
        auto const end = Clock::now();
        module += middle - start;
        plot += end - middle;
        trains += kQuantities;
    }
    double const perTrain = std::chrono::duration<double>(module).count() / static_cast<double>(trains);
    double const plotPerTrain = std::chrono::duration<double>(plot).count() / static_cast<double>(trains);
    state.counters["core_share"] = perTrain * kTrainsPerSecond;
    state.counters["module_over_plot"] = plotPerTrain > 0 ? perTrain / plotPerTrain : 0.0;
    state.SetItemsProcessed(trains);
}
BENCHMARK(ScopeTrainsAgainstThePlot)->Unit(benchmark::kMicrosecond);

}  // namespace
