// The clock tie on the box system of the simulated box: the module's wish for synchronisation
// reaches the box, the USB time is the master box's frame counter and the block's frame time
// comes from its sync word, both through the box system's sync interface; a frame from a
// loopback bus lands at the byte a Python model of the clock tie gives.

#include "KorvidTestSupport.h"

#include "VyrSystemSupport.h"

#include "acquisition-box/VyrSyncInterface.h"

#include "platform/can/Loopback.h"

#include <gtest/gtest.h>

namespace korvidtest {
namespace {

using ZorCanDriverKvaser::CanIo;

// The process's capsules start afresh: their unwrapping follows the raw values they read last.
void FreshCapsules() {
    CVyrSyncInterface::usb_time_capsule().Init(0);
    CVyrSyncInterface::frame_time_capsule().Init(0);
}

TEST(CanSourceModuleOnTheBox, AFrameLandsAtTheByteOfTheBoxClocks) {
    for (int delay : {0, 8}) {
        SCOPED_TRACE(delay);
        fenwicktest::ModuleFixture box;
        ASSERT_TRUE(box.system.Configured());
        boxsim::SimulatedBox& device = box.box.Device();
        FreshCapsules();
        // The master box's USB frame counter stands at 1000; the block in hand was stamped now.
        device.SetFrameNumber(1000);
        CVyrSyncInterface::SetFrameSyncWord((1000 * 8) & 0x3FFF);
        ModuleRig rig({L"Zero 1 0 0 -1", L"One 1 1 0 -1"}, true, Sync::Box);
        CSeaBase::ApplicationSea()->LookupSetString(L"CanSource-Params", std::to_wstring(delay).c_str());
        for (int bus : {0, 1})
            platform::can::SetLoopbackClock(bus, 1000000);
        // 4 samples per tick, 256 samples: 64 ticks per block.
        rig.Lay(256, CCanSourceModule::kResolution / 4.0f);
        EXPECT_TRUE(rig.module->sync_is_enabled()) << "the box system is configured";
        ASSERT_TRUE(box.system.ApplyChanges());
        EXPECT_TRUE(box.system.FindBox(0)->SyncRequested()) << "the module's wish reaches the box";

        ModuleRig::Tie const tie = rig.StartAndTie(L"One");
        ASSERT_NE(tie.source, nullptr) << "started, the first block ties the clocks";
        EXPECT_EQ(rig.module->start_time(), 1000 * 8);
        CCanSource* const one = tie.source;
        unsigned long const late = tie.late;
        uint32_t const canRaw = tie.canRaw;

        // The next block: one USB frame on, stamped by the box 3 microframes before; the CAN
        // clocks 24 ticks on; a frame arrives.
        for (int bus : {0, 1})
            platform::can::AdvanceLoopbackClock(bus, 24 * 125);
        unsigned long const frame2 = 1001 + late;
        unsigned const word = static_cast<unsigned>(frame2 * 8 - 3) & 0x3FFFu;
        device.SetFrameNumber(static_cast<int>(frame2));
        CVyrSyncInterface::SetFrameSyncWord(word);
        ASSERT_EQ(one->io().State(), CanIo::eOnBus);
        ASSERT_TRUE(rig.LoneFrameArrives(*one));
        ASSERT_TRUE(rig.module->mux());
        ASSERT_EQ(rig.module->frame_count(), 1u);

        std::vector<std::string> const model =
            Python("clock_model.py",
                   {"1000", std::to_string(frame2), std::to_string(canRaw), "24", std::to_string(one->io().OnBusTime()),
                    std::to_string(rig.module->clock_channel().OnBusTime()), std::to_string(delay),
                    std::to_string(rig.module->lane_width()), "4", std::to_string(word)});
        ASSERT_EQ(model.size(), 1u);
        EXPECT_EQ(rig.LoneFrameByte(), model[0]);
        EXPECT_TRUE(rig.module->stop());
    }
}

TEST(CanSourceModuleOnTheBox, AStandingUsbFrameCounterIsReported) {
    fenwicktest::ModuleFixture box;
    FreshCapsules();
    box.box.Device().SetFrameNumber(700);
    ModuleRig rig({L"One 1 1"}, true, Sync::Box);
    rig.Lay(64, 1.0f / 51200);
    ASSERT_TRUE(rig.module->start());
    EXPECT_EQ(rig.module->start_time(), 700 * 8);
    rig.module->signal_change(1.0f / 51200, 64, 0);
    auto const lines = rig.reports.Containing(L"CCanSourceModule::signal_change(): USB-Time not running");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.back().style, PrWin::StyleLine);
    box.box.Device().SetFrameNumber(703);
    rig.module->signal_change(1.0f / 51200, 64, 0);
    EXPECT_EQ(rig.reports.Containing(L"USB-Time not running").size(), 1u);
}

}  // namespace
}  // namespace korvidtest
