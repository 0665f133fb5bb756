// A gauge view of 32 instruments of all six types that takes a new value in each and repaints
// them, as a display module does 20 times a second. The counter "core_share_at_20Hz" is the share
// of one core that 20 such frames a second take (time of one frame x 20).

#include "plot/ui/GaugeContainer.h"

#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace {

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void GaugeViewOf32Instruments(benchmark::State& state) {
    platform::ui::StartForTests();
    CWnd host;
    host.CreateEx(0, L"STATIC", L"Gauges", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1600, 900), nullptr, 0);
    CAnalogAnzeiger gauges;
    gauges.Create(&host, CRect(0, 0, 1600, 900));
    std::vector<int> ids;
    for (int i = 0; i < 32; ++i) {
        int const id = gauges.QuelleAnmelden(CAnalogAnzeigePane::displaytype_e(i % 6), true, true, true);
        CAnalogAnzeigePane* pane = gauges.Pane(id);
        pane->MarkeSetzen(70, true, false);
        pane->GrenzeSetzen(90, true, false);
        pane->NamenSetzen(L"Channel");
        ids.push_back(id);
    }
    gauges.OnSize(CRect(0, 0, 1600, 900));
    platform::ui::PumpPending();
    double const startCpu = ProcessSeconds();
    int64_t frames = 0;
    float phase = 0;
    for (auto _ : state) {
        for (int id : ids)
            gauges.NeueDaten(50.0f + 45.0f * std::sin(phase + float(id)), id);
        // The panes were invalidated by their values; one pass of the event loop paints them.
        platform::ui::PumpPending();
        phase += 0.1f;
        ++frames;
    }
    double const cpuPerFrame = (ProcessSeconds() - startCpu) / double(frames);
    state.counters["cpu_ms_per_frame"] = cpuPerFrame * 1000.0;
    state.counters["core_share_at_20Hz"] = cpuPerFrame * 20.0;
    host.DestroyWindow();
}

BENCHMARK(GaugeViewOf32Instruments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
