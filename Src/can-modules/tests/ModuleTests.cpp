// The CAN source module: its settings in the application sea, the clock channel, start and stop
// (also during a WAV playback), the frame clock it runs itself without synchronisation, and
// frames from a loopback bus landing in the lanes at the byte of their box time.

#include "KorvidTestSupport.h"

#include "can-libraries/components/ApplicationContext.h"

#include "module-framework/CommandNames.h"

#include "platform/can/CanFaults.h"
#include "platform/can/Loopback.h"
#include "platform/core/CodePage.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace korvidtest {
namespace {

using ZorCanDriverKvaser::CanIo;

TEST(CanSourceModule, SourceLinesOfOneToEightElementsGetTheirDefaults) {
    ModuleRig rig({L"Engine", L"Gear 1 1 0", L"Axle 0 2 0 -4", L"Fd 1 3 0 -2 1 -1001 -1003"});
    rig.Lay(64, 1.0f / 51200);
    auto const sources = rig.module->sources();
    ASSERT_EQ(sources.size(), 4u);
    struct Want {
        wchar_t const* name;
        bool active;
        int channel;
        int bitrate;
        bool fd;
        int arbitration;
        int data;
    } const wants[] = {{L"Engine", false, -1, -2, false, -1000, -1001},
                       {L"Gear", true, 1, -2, false, -1000, -1001},
                       {L"Axle", false, 2, -4, false, -1000, -1001},
                       {L"Fd", true, 3, -2, true, -1001, -1003}};
    size_t n = 0;
    for (auto const& entry : sources) {
        Want const& w = wants[n++];
        CCanSource const& s = *entry.second;
        EXPECT_EQ(s.name(), w.name);
        EXPECT_EQ(s.active(), w.active) << n;
        EXPECT_EQ(s.channel(), w.channel) << n;
        EXPECT_EQ(s.bitrate(), w.bitrate) << n;
        EXPECT_EQ(s.fd(), w.fd) << n;
        EXPECT_EQ(s.arbitration_rate(), w.arbitration) << n;
        EXPECT_EQ(s.data_rate(), w.data) << n;
        EXPECT_EQ(s.type(), 0);
    }
    // Only a line whose next missing element is one of the rates grows.
    EXPECT_EQ(ModuleRig::SeaLines(L"CAN-Sources"),
              (std::vector<std::wstring>{L"Engine", L"Gear 1 1 0 -2 0 -1000 -1001", L"Axle 0 2 0 -4 0 -1000 -1001",
                                         L"Fd 1 3 0 -2 1 -1001 -1003"}));
    // The reserved bytes: 500 kbit/s classic and a 4 Mbit/s data rate.
    EXPECT_EQ(rig.module->byte_rate(), 62500u + 500000u);
    // A source without a channel cannot start.
    EXPECT_FALSE(sources.begin()->second->start());
}

TEST(CanSourceModule, WithoutSourcesNoLanesAreReservedAndBlocksPass) {
    ModuleRig rig({});
    rig.Lay(64, 1.0f / 51200);
    EXPECT_TRUE(rig.module->sources().empty());
    EXPECT_EQ(rig.module->byte_rate(), 0u);
    EXPECT_EQ(rig.rig.container->raw_channels(), 0u);
    EXPECT_EQ(rig.module->lane_width(), 0u);
    EXPECT_TRUE(rig.module->mux());
    EXPECT_TRUE(rig.module->start()) << "no source to fail";
    EXPECT_TRUE(rig.module->stop());
}

TEST(CanSourceModule, AnActiveSourceWithoutAChannelFailsTheStartButTheOthersStart) {
    ModuleRig rig({L"Nowhere 1 -1", L"One 1 1"});
    rig.Lay(64, 1.0f / 51200);
    EXPECT_FALSE(rig.module->start());
    EXPECT_EQ(rig.Named(L"One")->io().State(), ZorCanDriverKvaser::CanIo::eOnBus);
    EXPECT_TRUE(rig.module->stop());
    EXPECT_NE(rig.Named(L"One")->io().State(), ZorCanDriverKvaser::CanIo::eOnBus);
}

TEST(CanSourceModule, ARefusedBusOnFailsTheStartWithOneWarningAndTheSourceStaysOffBus) {
    ModuleRig rig({L"One 1 1"});
    rig.Lay(64, 1.0f / 51200);
    CCanSource* const source = rig.Named(L"One");
    ASSERT_NE(source, nullptr);
    source->set_debug(1);
    platform::can::InjectRefusal(1, platform::can::CanCall::BusOn, canERR_HARDWARE);
    EXPECT_FALSE(rig.module->start());
    EXPECT_EQ(source->io().State(), CanIo::eOpen);
    EXPECT_EQ(source->control().Status(), ZorCanDriverKvaser::CanControl::eOffBus);
    auto const warnings = rig.reports.Containing(L"CAN source 'One'");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, L"CAN source 'One': channel 1 did not go on bus; the source receives nothing.\n");
    EXPECT_EQ(warnings[0].style, PrWin::StyleWarning);
    EXPECT_TRUE(rig.reports.Containing(L"on bus 1").empty());
    EXPECT_TRUE(rig.module->stop());
    // The next start that is not refused goes on bus, without a warning.
    EXPECT_TRUE(rig.module->start());
    EXPECT_EQ(source->io().State(), CanIo::eOnBus);
    EXPECT_EQ(rig.reports.Containing(L"CAN source 'One'").size(), 1u);
    EXPECT_EQ(rig.reports.Containing(L"CCanSource::start(): on bus 1").size(), 1u);
    EXPECT_TRUE(rig.module->stop());
}

TEST(CanSourceModule, BadSettingsAreRefusedOneMessageEach) {
    CSeaBase::ApplicationSea();
    ModuleRig rig({L"X abc 1 0", L"Y 1 -5 0", L"Z 1 1 7", L"W 1 1 0 -77", L"V 1 1 0 -2 2", L"Vehicle 1 1 1",
                   L"Sequencer 1 2 2", L"Good 1 1"});
    CSeaBase::ApplicationSea()->LookupSetString(L"CanSource-Params", L"12ab");
    rig.Lay(64, 1.0f / 51200);
    std::vector<std::wstring> names;
    for (auto const& entry : rig.module->sources())
        names.emplace_back(entry.second->name().GetString());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Good", L"Sequencer", L"Vehicle"}));
    auto const lines = rig.reports.Containing(L"of 'CAN-Sources' has an invalid");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].text.find(L"active 'abc'"), std::wstring::npos);
    EXPECT_NE(lines[1].text.find(L"channel '-5'"), std::wstring::npos);
    EXPECT_NE(lines[2].text.find(L"type '7'"), std::wstring::npos);
    EXPECT_NE(lines[3].text.find(L"bit rate '-77'"), std::wstring::npos);
    EXPECT_NE(lines[4].text.find(L"FD channel '2'"), std::wstring::npos);
    // Vehicle simulation and sequencer sources are made like standard ones.
    EXPECT_TRUE(rig.reports.Containing(L"is not available").empty());
    EXPECT_EQ(rig.reports.Containing(L"is not a whole number of ticks: '12ab'").size(), 1u);
    EXPECT_EQ(rig.module->delay(), 0);
}

// The settings are read at creation and at every lookup: a refused delay is reported once per
// value, also one longer than a sea line may be (its line is never formed); a good one in
// between lets the same bad value be reported again.
TEST(CanSourceModule, ARefusedDelayIsReportedOncePerValue) {
    ModuleRig rig({L"Good 1 1"});
    std::wstring const longText(1 << 20, L'7');
    CSeaBase::ApplicationSea()->SetLine(L"CanSource-Params", (longText + L"x").c_str());
    rig.Lay(64, 1.0f / 51200);
    rig.module->read_params();
    EXPECT_EQ(rig.reports.Containing(L"is not a whole number of ticks").size(), 1u);
    EXPECT_EQ(rig.module->delay(), 0);
    CSeaBase::ApplicationSea()->LookupSetString(L"CanSource-Params", L"abc");
    rig.module->read_params();
    rig.module->read_params();
    EXPECT_EQ(rig.reports.Containing(L"is not a whole number of ticks: 'abc'").size(), 1u);
    CSeaBase::ApplicationSea()->LookupSetString(L"CanSource-Params", L"16");
    rig.module->read_params();
    EXPECT_EQ(rig.module->delay(), 16);
    CSeaBase::ApplicationSea()->LookupSetString(L"CanSource-Params", L"abc");
    rig.module->read_params();
    EXPECT_EQ(rig.reports.Containing(L"is not a whole number of ticks: 'abc'").size(), 2u);
    EXPECT_EQ(rig.module->delay(), 16) << "the delay stays";
}

TEST(CanSourceModule, SettingsAreWrittenInIdentifierOrderWithTheDelay) {
    ModuleRig rig({L"B 1 1 0 -1", L"A 0 2 0 -3 0 -1001 -1004"});
    CSeaBase::ApplicationSea()->LookupSetString(L"CanSource-Params", L"-8");
    rig.Lay(64, 1.0f / 51200);
    EXPECT_EQ(rig.module->delay(), -8);
    // The delay is signed on the CAN clock: a negative one does not become a huge offset.
    EXPECT_EQ(rig.module->can_capsule().Delay(), -8);
    rig.module->set_delay(24);
    rig.module->apply_delay();
    CSeaBase::ApplicationSea()->Delete(L"CAN-Sources");
    rig.module->write_params();
    EXPECT_EQ(ModuleRig::SeaLines(L"CAN-Sources"),
              (std::vector<std::wstring>{L"B 1 1 0 -1 0 -1000 -1001", L"A 0 2 0 -3 0 -1001 -1004"}));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"CanSource-Params", 0, L""), L"24");
}

// The component runtime is set up once per process: a fresh process (the threadsafe style runs
// the test program again) whose project folder is a temporary one.
TEST(CanSourceModuleDeathTest, WritingTheSettingsSetsUpTheComponentRuntimeWhichStoresItsSettings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Everything made in the fresh process goes before it ends.
    auto const stores = [] {
        platform::testing::TempFolder folder;
        ModuleRig rig({L"One 1 1"});
        CSeaBase::Table table = CSeaBase::TakeTable();
        table.defaultPath = CString(platform::Utf8ToWide(folder.Path().string() + "/").c_str());
        CSeaBase::PutTable(std::move(table));
        rig.Lay(64, 1.0f / 51200);
        // The first writing sets the runtime up (it reads its settings file), the next stores.
        rig.module->write_params();
        Brenlo::Project::ApplicationFile::SeaDict().Set(L"KorvidKey", L"KorvidValue");
        rig.module->write_params();
        std::ifstream file(folder.Path() / "Generic.xml");
        std::string const text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The runtime's messages reach the output window as debugging lines.
        Brenlo::Project::UiMessage::Raise(L"Korvid component message", 2);
        auto const messages = rig.reports.Containing(L"Korvid component message\n");
        bool const routed = messages.size() == 1 && messages[0].category == PrWin::CatDebugging &&
                            messages[0].style == static_cast<PrWin::Style>(2);
        return routed && text.find("KorvidKey") != std::string::npos && text.find("KorvidValue") != std::string::npos &&
               rig.reports.Containing(L"component runtime could not be initialised").empty();
    };
    EXPECT_EXIT(std::exit(stores() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// A runtime whose setup failed here still stores the settings it holds.
TEST(CanSourceModuleDeathTest, WritingTheSettingsStoresThemAlsoWhenTheRuntimeCouldNotBeSetUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto const stores = [] {
        platform::testing::TempFolder folder;
        ModuleRig rig({L"One 1 1"});
        // Settings loaded from a folder of their own, then a default path that does not exist.
        Brenlo::Project::ProjectDataPath::ApplicationDataDir(platform::Utf8ToWide(folder.Path().string()));
        Brenlo::Project::ApplicationFile::InsertXmlProjectFileIntoDict(L"Generic",
                                                                       Brenlo::Project::ApplicationFile::SeaDict());
        Brenlo::Project::ApplicationFile::SeaDict().Set(L"KorvidKey", L"KorvidValue");
        CSeaBase::Table table = CSeaBase::TakeTable();
        table.defaultPath = CString(platform::Utf8ToWide((folder.Path() / "missing").string() + "/").c_str());
        CSeaBase::PutTable(std::move(table));
        rig.Lay(64, 1.0f / 51200);
        rig.module->write_params();
        std::ifstream file(folder.Path() / "Generic.xml");
        std::string const text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return rig.reports.Containing(L"component runtime could not be initialised").size() == 1 &&
               text.find("KorvidValue") != std::string::npos;
    };
    EXPECT_EXIT(std::exit(stores() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(CanSourceModule, TwoSourcesOfOneNameKeepTheSecond) {
    ModuleRig rig({L"Same 1 1", L"Same 1 2 0 -3"});
    rig.Lay(64, 1.0f / 51200);
    auto const sources = rig.module->sources();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources.begin()->second->channel(), 2);
    EXPECT_EQ(sources.begin()->second->bitrate(), -3);
    EXPECT_EQ(SlowSampling::CSourceInfo::SourceInfo().sources().size(), 1u);
}

TEST(CanSourceModule, ASourceOnChannelZeroReopensTheClockChannel) {
    ModuleRig rig({L"One 1 1"});
    rig.Lay(64, 1.0f / 51200);
    EXPECT_EQ(rig.module->clock_channel().State(), CanIo::eClosed) << "no source on channel 0";
    EXPECT_FALSE(rig.module->open_clock_channel());
    ASSERT_NE(rig.module->create(0, L"Zero", 0, false, -1, -1000, -1001, true), nullptr);
    EXPECT_EQ(rig.module->clock_channel().State(), CanIo::eClosed) << "opened at the next start";
    ASSERT_TRUE(rig.module->start());
    EXPECT_EQ(rig.module->clock_channel().State(), CanIo::eOnBus);
    // Open: a second source there closes it and opens it again with its rates.
    ASSERT_NE(rig.module->create(0, L"Zero2", 0, false, -3, -1000, -1001, true), nullptr);
    EXPECT_EQ(rig.module->clock_channel().State(), CanIo::eOnBus);
    EXPECT_EQ(rig.module->sources().size(), 3u);
    // A vehicle simulation source there too; a kind that does not exist leaves it open.
    ASSERT_NE(rig.module->create(1, L"Vehicle", 0, false, -1, -1000, -1001, true), nullptr);
    EXPECT_EQ(rig.module->clock_channel().State(), CanIo::eOnBus);
    EXPECT_EQ(rig.module->create(7, L"Nothing", 0, false, -1, -1000, -1001, true), nullptr);
    EXPECT_EQ(rig.module->clock_channel().State(), CanIo::eOnBus);
    EXPECT_EQ(rig.module->sources().size(), 4u);
}

TEST(CanSourceModule, FilterListsLiveUnderNameAndChannel) {
    CSeaBase::ApplicationSea();
    ModuleRig rig({L"Engine 1 1"});
    CSeaBase::ApplicationSea()->AddListLine(L"Engine-1", L"100 200 0");
    rig.Lay(64, 1.0f / 51200);
    auto* source = dynamic_cast<CCanStandardSource*>(rig.module->sources().begin()->second);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->filter_key(), L"Engine-1");
    EXPECT_TRUE(source->filter_lookup(99));
    EXPECT_FALSE(source->filter_lookup(150));
    source->apply_filters();
    EXPECT_EQ(ModuleRig::SeaLines(L"Engine-1"),
              (std::vector<std::wstring>{L"0 99 1", L"100 200 0", L"201 1073741823 1"}));
}

TEST(CanSourceModule, StartAndStopDuringAWavPlaybackTouchNothing) {
    ModuleRig rig({L"Zero 1 0", L"One 1 1"});
    rig.Lay(64, 1.0f / 51200);
    auto const sources = rig.module->sources();
    CanIo::eState const clock = rig.module->clock_channel().State();
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, true);
    int const requests = rig.sync->requests;
    EXPECT_TRUE(rig.module->start());
    for (auto const& entry : sources)
        EXPECT_NE(entry.second->io().State(), CanIo::eOnBus) << entry.second->name().GetString();
    EXPECT_EQ(rig.module->clock_channel().State(), clock);
    EXPECT_EQ(rig.sync->requests, requests);
    EXPECT_TRUE(rig.module->stop());
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, false);
    // Without the playback the sources go on the bus.
    EXPECT_TRUE(rig.module->start());
    for (auto const& entry : sources)
        EXPECT_EQ(entry.second->io().State(), CanIo::eOnBus) << entry.second->name().GetString();
    EXPECT_TRUE(rig.module->stop());
}

TEST(CanSourceModule, WithoutSynchronisationTheFrameClockAdvancesByTheTicksOfEachBlock) {
    ModuleRig rig({L"One 1 1 0 -1"}, false);
    // 2 samples per tick, 21 samples per block: 10.5 ticks per block.
    rig.Lay(21, CCanSourceModule::kResolution / 2.0f);
    EXPECT_FALSE(rig.module->sync_is_enabled());
    EXPECT_FLOAT_EQ(rig.module->ticks_per_block(), 10.5f);
    ASSERT_TRUE(rig.module->start());
    korvid::BoxCapsule& frame = rig.sync->frame_time_capsule();
    std::vector<int64_t> advances;
    int64_t before = frame.GetTime();
    for (int block = 0; block < 7; ++block) {
        ASSERT_TRUE(rig.module->mux());
        advances.push_back(frame.GetTime() - before);
        before = frame.GetTime();
    }
    EXPECT_EQ(advances, (std::vector<int64_t>{10, 10, 11, 10, 11, 10, 11}));
}

TEST(CanSourceModule, AUsbTimeThatDoesNotRunIsReported) {
    ModuleRig rig({L"One 1 1"});
    rig.Lay(64, 1.0f / 51200);
    rig.sync->usbRaw = 700;
    ASSERT_TRUE(rig.module->start());
    size_t const before = rig.reports.Containing(L"USB-Time not running").size();
    rig.module->signal_change(1.0f / 51200, 64, 0);
    auto const lines = rig.reports.Containing(L"CCanSourceModule::signal_change(): USB-Time not running");
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back().style, PrWin::StyleLine);
    rig.sync->usbRaw += 3;
    rig.module->signal_change(1.0f / 51200, 64, 0);
    EXPECT_EQ(rig.reports.Containing(L"USB-Time not running").size(), before + 1);
}

// Frames from a loopback bus, at known box clocks: the byte of each as a Python model of the
// clock tie gives it, for a CAN bus delay of 0, 8 and -8 ticks, and after the 25-bit CAN clock
// capsule wrapped (the channel clock runs on past 2^25 ticks).
TEST(CanSourceModule, AFrameLandsAtTheByteOfItsBoxTime) {
    struct Run {
        int delay;
        int steps;  // blocks of 2^23 ticks before the frame's block
    } const runs[] = {{0, 0}, {8, 0}, {-8, 0}, {0, 5}};
    for (Run const& run : runs) {
        int const delay = run.delay;
        SCOPED_TRACE(delay);
        SCOPED_TRACE(run.steps);
        ModuleRig rig({L"Zero 1 0 0 -1", L"One 1 1 0 -1"});
        CSeaBase::ApplicationSea()->LookupSetString(L"CanSource-Params", std::to_wstring(delay).c_str());
        ModuleRig::Tie const tie = rig.StartAndTieOnKnownClocks(L"One");
        ASSERT_NE(tie.source, nullptr) << "started, the first block ties the clocks";
        CCanSource* const one = tie.source;
        unsigned long const late = tie.late;
        uint32_t const canRaw = tie.canRaw;
        unsigned long const step = 1ul << 20;  // USB frames of 2^23 ticks
        for (int k = 0; k < run.steps; ++k) {
            for (int bus : {0, 1})
                platform::can::AdvanceLoopbackClock(bus, uint64_t{step} * 8 * 125);
            rig.sync->usbRaw += step;
            rig.sync->frameRaw += step;
            ASSERT_TRUE(rig.module->mux());
        }
        unsigned long const passed = static_cast<unsigned long>(run.steps) * step + late;
        // One block later: the USB time 2 ms on, the block's frame time 1 ms, the CAN clocks 16
        // ticks; a frame arrives.
        for (int bus : {0, 1})
            platform::can::AdvanceLoopbackClock(bus, 16 * 125);
        rig.sync->usbRaw = 5002 + passed;
        rig.sync->frameRaw = 5001 + passed;
        ASSERT_EQ(one->io().State(), CanIo::eOnBus);
        ASSERT_EQ(one->channel(), 1);
        ASSERT_TRUE(rig.LoneFrameArrives(*one));
        ASSERT_TRUE(rig.module->mux());
        ASSERT_EQ(rig.module->frame_count(), 1u);

        std::vector<std::string> const model =
            Python("clock_model.py",
                   {"5000", std::to_string(5001 + late), std::to_string(canRaw), "16",
                    std::to_string(one->io().OnBusTime()), std::to_string(rig.module->clock_channel().OnBusTime()),
                    std::to_string(delay), std::to_string(rig.module->lane_width()), "4"});
        ASSERT_EQ(model.size(), 1u);
        ASSERT_EQ(rig.Lanes().size(), 256u * 4 * rig.module->lane_width());
        EXPECT_EQ(rig.LoneFrameByte(), model[0]);
    }
}

// Block times come at the USB frame's millisecond: here each block holds 64 ticks but the next
// begins 72 ticks later. A frame every 4 ticks: those that fall between two blocks are left over
// by the first (past its end) and carried into the second, none is lost.
TEST(CanSourceModule, FramesBetweenABlockEndAndALaterNextBlockAreNotLost) {
    ModuleRig rig({L"Zero 1 0 0 -1", L"One 1 1 0 -1"});
    ModuleRig::Tie const tie = rig.StartAndTieOnKnownClocks(L"One");
    ASSERT_NE(tie.source, nullptr) << "started, the first block ties the clocks";
    CCanSource const& one = *tie.source;
    // Per block 9 ms (72 ticks) of frames, then the block that begins at the first of them; the
    // late bus-on of the source moves them all by as much, a multiple of 8 ticks.
    constexpr int kBlocks = 5;
    constexpr int kPerBlock = 18;
    unsigned sent = 0;
    for (int block = 0; block < kBlocks + 3; ++block) {
        for (int k = 0; k < kPerBlock && block < kBlocks; ++k) {
            for (int bus : {0, 1})
                platform::can::AdvanceLoopbackClock(bus, 4 * 125);
            platform::can::Frame frame;
            frame.id = 0x100 + static_cast<uint32_t>(sent);
            frame.dlc = 8;
            ASSERT_TRUE(platform::can::InjectLoopbackFrames(1, {frame}));
            ++sent;
        }
        ASSERT_TRUE(platform::testing::Eventually([&] { return one.received_count() == sent; }));
        rig.sync->usbRaw = 5000 + 9ul * static_cast<unsigned long>(block);
        rig.sync->frameRaw = 5000 + 9ul * static_cast<unsigned long>(block);
        ASSERT_TRUE(rig.module->mux());
    }
    EXPECT_EQ(sent, unsigned{kBlocks * kPerBlock});
    EXPECT_EQ(rig.module->frame_count(), sent) << "every frame reached a block";
    EXPECT_TRUE(rig.module->pending().empty());
}

}  // namespace
}  // namespace korvidtest

namespace korvidtest {
namespace {

// The registry forgets its names with its sources: a source made after a cleared registry
// cannot share the identifier of another under a name an earlier container knew.
TEST(CanSourceRegistry, NamesOfAClearedRegistryAreForgotten) {
    auto& registry = SlowSampling::CSourceInfo::SourceInfo();
    {
        ModuleRig rig({L"First 0 -1", L"Second 0 -1"});
        rig.Lay(64, 1.0f / 51200);
    }
    ModuleRig rig({L"Third 0 -1", L"Second 0 -1", L"First 0 -1"});
    rig.Lay(64, 1.0f / 51200);
    EXPECT_EQ(rig.module->sources().size(), 3u);
    EXPECT_EQ(registry.sources().size(), 3u);
}

}  // namespace
}  // namespace korvidtest
