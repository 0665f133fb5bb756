// The calibrator's windows on Qt's offscreen platform (run by hand): the 333 ms tick with 200
// records and the dialog open must take under 5 ms with every listed row looked at; a redraw of
// the channel-information window under 20 ms, its picture not blank.

#include "CalibratorTestSupport.h"

#include "calibration/ui/CalibNodeInfo.h"
#include "calibration/ui/CalibratorDlg.h"
#include "calibration/ui/MensorUiLibrary.h"

#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A calibrator with 200 signals, fed blocks of 32 channels, with a factor run going.
struct WideRig {
    WideRig() : rig(200) {
        // The last argument 0 keeps a platform that is already set in the environment. The
        // variable has to stand before Qt starts.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform::ui::StartForTests();
        rig.WriteCalibrationFile(0.05f, 0.05f, 0.1f);
        rig.Generate(64);
        rig.Widen(32);
        rig.Create();
    }
    void Feed(unsigned count) {
        for (unsigned k = 0; k < count; ++k, ++next) {
            // Runs through the blocks 1 to 63 and starts again: next = 62 loads block 63, next =
            // 63 loads block 1.
            rig.Load(1 + next % 63);
            rig.calibrator->OnCalibrationBlock(rig.block.get());
            rig.calibrator->OnRegularCallback();
            platform::ui::PumpPending();
        }
    }
    mensor_test::CalibratorRig rig;
    // Goes on over Feed and the measured loop, so the signal does not jump back between them.
    unsigned next = 0;
};

void TickWithTheDialogOpen(benchmark::State& state) {
    WideRig wide;
    wide.rig.calibrator->OnPopupDialog();
    wide.Feed(8);
    CCalibratorDlg* dialog = mensorui::DialogOf(wide.rig.calibrator.get());
    // The rig has 200 records, but its blocks carry 32 channels, and those are the rows expected.
    // Without them the figure would say nothing, so the run is skipped with an error.
    if (dialog == nullptr || dialog->List().GetItemCount() != 32) {
        state.SkipWithError("the dialog lists no 32 rows");
        return;
    }
    for (int id = 1; id <= 32; ++id)
        wide.rig.calibrator->SelectForCalibration(id, CCalibrator::modeFactor);
    wide.rig.calibrator->StartCalibration(CCalibrator::modeFactor);
    unsigned long long rows = 0;
    for (auto _ : state) {
        // Loading and handing over the block are kept out of the time; what is measured is the
        // tick alone.
        state.PauseTiming();
        wide.rig.Load(1 + wide.next++ % 63);
        wide.rig.calibrator->OnCalibrationBlock(wide.rig.block.get());
        state.ResumeTiming();
        wide.rig.calibrator->OnRegularCallback();
        rows += dialog->RowsUpdated();
    }
    // The sum is divided by the iterations, which gives the rows looked at per tick.
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
    state.counters["records"] = static_cast<double>(wide.rig.calibrator->Records().size());
}
BENCHMARK(TickWithTheDialogOpen)->Unit(benchmark::kMicrosecond);

void ChannelInfoRedraw(benchmark::State& state) {
    WideRig wide;
    facettatest::MainFrame main;
    if (!main.Open()) {
        state.SkipWithError("no main frame");
        return;
    }
    wide.rig.calibrator->SelectSignal(1);
    wide.rig.calibrator->ShowNodeInfo();
    wide.Feed(24);
    CCalibNodeInfoFrameUser* user = mensorui::NodeInfoOf(wide.rig.calibrator.get());
    if (user == nullptr || !user->IsOpen()) {
        state.SkipWithError("the window did not open");
        return;
    }
    for (auto _ : state) {
        // When the curves are locked elsewhere, this round redraws without new data instead of
        // waiting.
        if (wide.rig.calibrator->TryLockCurves()) {
            user->Update();
            wide.rig.calibrator->UnlockCurves();
        }
        // RDW_UPDATENOW paints inside the call, so the painting falls into the measured time.
        user->Frame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::ui::PumpPending();
    }
    std::uintmax_t const picture = facettatest::RenderPicture(*user->Frame(), "mensor-channel-info-bench.png");
    state.counters["picture bytes"] = static_cast<double>(picture);
    // A picture of one colour compresses to very few bytes, so the file size tells a blank window
    // from a drawn one.
    if (picture < 2000)
        state.SkipWithError("the picture is blank");
}
BENCHMARK(ChannelInfoRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
