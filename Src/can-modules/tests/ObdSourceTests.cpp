// The vehicle simulation and sequencer sources in the CAN source module, on loopback buses and
// the components' clock standing still: the simulator answers while the source runs and puts no
// frame into the stream; the sequencer's single and regular lists by the source's settings,
// which live in the application-sea entry of its name.

#include "KorvidTestSupport.h"

#include "can-modules/engine/CanObdSources.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/ComponentTimer.h"
#include "can-libraries/components/Sequencer.h"

#include "platform/can/CanLib.h"
#include "platform/can/Loopback.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace korvidtest {
namespace {

using Brenlo::ZorCanLib::ComponentClock;
using ZorCanDriverKvaser::CanMessage;

// A raw handle on a loopback bus: sends, and keeps what it reads.
class Node {
public:
    explicit Node(int channel) : m_handle(canOpenChannel(channel, canOPEN_ACCEPT_VIRTUAL)) {
        EXPECT_GE(m_handle, 0);
        EXPECT_EQ(canBusOn(m_handle), canOK);
    }
    ~Node() { canClose(m_handle); }
    Node(Node const&) = delete;
    Node& operator=(Node const&) = delete;
    canStatus Send(int32_t id, std::vector<uint8_t> const& data) const {
        return canWrite(m_handle, id, data.data(), static_cast<uint32_t>(data.size()), 0);
    }
    size_t CountOf(int32_t id) {
        CanMessage m;
        while (canRead(m_handle, &m.id, m.data, &m.dlc, &m.flags, &m.time) == canOK)
            m_frames.push_back(m);
        size_t n = 0;
        for (CanMessage const& frame : m_frames)
            n += frame.id == id ? 1 : 0;
        return n;
    }
    bool WaitFor(int32_t id, size_t count) {
        return platform::testing::Eventually([&] { return CountOf(id) >= count; });
    }

private:
    CanHandle m_handle;
    std::vector<CanMessage> m_frames;
};

void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// Component settings of earlier tests gone, the components' clock standing at 0.
struct FreshComponents {
    FreshComponents() {
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
        ComponentClock::UseManual(0);
    }
    ~FreshComponents() { ComponentClock::UseReal(); }
};

// The component lists of a sequencer source: one frame 0x301 in the single list, 0x302 in the
// regular one.
void SetLists(wchar_t const* source) {
    std::wstring const instance = std::wstring(L"OBDTester-") + source;
    Brenlo::Project::ApplicationFile::SeaDict().Set(instance + L".Sequencer.Single", L"0,301,1,11");
    Brenlo::Project::ApplicationFile::SeaDict().Set(instance + L".Sequencer.Regular", L"0,302,1,22");
}

TEST(VehicleSource, AnswersWhileItRunsAndWritesNoFrameIntoTheStream) {
    FreshComponents components;
    ModuleRig rig({L"Vehicle 1 1 1"});
    rig.Lay(64, 1.0f / 51200);
    CCanSource* source = rig.Named(L"Vehicle");
    ASSERT_NE(dynamic_cast<CCanVehicleSender*>(source), nullptr);
    EXPECT_FALSE(source->has_settings());
    auto* sender = static_cast<CCanVehicleSender*>(source);
    EXPECT_FALSE(sender->holder().exists()) << "made at the first start";
    Node tester(1);
    ASSERT_TRUE(rig.module->start());
    EXPECT_TRUE(sender->holder().exists());
    EXPECT_EQ(sender->holder().name(), L"OBDVehicle-Vehicle");
    ASSERT_EQ(tester.Send(0x7DF, {0x02, 0x01, 0x0C}), canOK);
    ASSERT_TRUE(tester.WaitFor(0x7E8, 1));
    EXPECT_TRUE(ModuleRig::LoneFrameArrives(*source) || source->received_count() == 0);
    ASSERT_TRUE(rig.module->mux());
    EXPECT_TRUE(source->prepared().empty());
    EXPECT_EQ(rig.LoneFrameByte(), "") << "no record in the lanes";
    EXPECT_EQ(Hex(rig.Lanes()).find("55"), std::string::npos);
    ASSERT_TRUE(rig.module->stop());
    ASSERT_EQ(tester.Send(0x7DF, {0x02, 0x01, 0x0C}), canOK);
    Settle();
    EXPECT_EQ(tester.CountOf(0x7E8), 1u) << "inactive after stop";
    ASSERT_TRUE(rig.module->start());
    ASSERT_EQ(tester.Send(0x7DF, {0x02, 0x01, 0x0D}), canOK);
    ASSERT_TRUE(tester.WaitFor(0x7E8, 2));
}

TEST(SequencerSource, ExecuteAtStartWithoutActiveRunsTheSingleListOncePerStart) {
    FreshComponents components;
    SetLists(L"Seq");
    ModuleRig rig({L"Seq 1 1 2"});
    CSeaBase::ApplicationSea()->SetLine(L"Seq", L"10 0 1");
    rig.Lay(64, 1.0f / 51200);
    auto* probe = dynamic_cast<CCanObdProbe*>(rig.Named(L"Seq"));
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->has_settings());
    EXPECT_EQ(probe->settings(), (korvid::SequencerFields{true, false, 10}));
    Node bus(1);
    for (size_t start = 1; start <= 3; ++start) {
        ASSERT_TRUE(rig.module->start());
        ASSERT_TRUE(bus.WaitFor(0x301, start));
        ComponentClock::Advance(50);
        Settle();
        EXPECT_EQ(bus.CountOf(0x301), start);
        EXPECT_EQ(bus.CountOf(0x302), 0u) << "no regular action";
        ASSERT_TRUE(rig.module->stop());
    }
}

TEST(SequencerSource, TheRegularListRunsWhileActiveAndTheSwitchActsAtOnce) {
    FreshComponents components;
    SetLists(L"Seq");
    ModuleRig rig({L"Seq 1 1 2"});
    CSeaBase::ApplicationSea()->SetLine(L"Seq", L"20 1 0");
    rig.Lay(64, 1.0f / 51200);
    auto* probe = dynamic_cast<CCanObdProbe*>(rig.Named(L"Seq"));
    ASSERT_NE(probe, nullptr);
    Node bus(1);
    ASSERT_TRUE(rig.module->start());
    EXPECT_TRUE(probe->holder().timer_enabled());
    ComponentClock::Advance(20);
    ASSERT_TRUE(bus.WaitFor(0x302, 1));
    ComponentClock::Advance(20);
    ASSERT_TRUE(bus.WaitFor(0x302, 2));
    EXPECT_EQ(bus.CountOf(0x301), 0u) << "no single action without execute at start";
    // Unchecked in the dialog and applied during the run: stopped at once.
    korvid::SequencerFields fields = probe->dialog_fields();
    fields.active = false;
    ASSERT_TRUE(probe->apply_dialog(fields));
    EXPECT_FALSE(probe->holder().timer_enabled());
    ComponentClock::Advance(100);
    Settle();
    EXPECT_EQ(bus.CountOf(0x302), 2u);
    fields.active = true;
    ASSERT_TRUE(probe->apply_dialog(fields));
    ComponentClock::Advance(20);
    ASSERT_TRUE(bus.WaitFor(0x302, 3));
    // One shot during the run.
    probe->start_action();
    ASSERT_TRUE(bus.WaitFor(0x301, 1));
    ASSERT_TRUE(rig.module->stop());
    EXPECT_FALSE(probe->holder().timer_enabled());
    ComponentClock::Advance(100);
    Settle();
    EXPECT_EQ(bus.CountOf(0x302), 3u);
}

TEST(SequencerSource, ApplyStoresTheNewResolutionButTheRunningSequencerKeepsItsPeriod) {
    FreshComponents components;
    SetLists(L"Seq");
    ModuleRig rig({L"Seq 1 1 2"});
    CSeaBase::ApplicationSea()->SetLine(L"Seq", L"10 1 0");
    rig.Lay(64, 1.0f / 51200);
    auto* probe = dynamic_cast<CCanObdProbe*>(rig.Named(L"Seq"));
    ASSERT_NE(probe, nullptr);
    Node bus(1);
    ASSERT_TRUE(rig.module->start());
    ASSERT_TRUE(probe->apply_dialog({false, true, 50}));
    CString line;
    ASSERT_EQ(CSeaBase::ApplicationSea()->GetLine(L"Seq", line), 1);
    EXPECT_EQ(line, L"50 1 0");
    for (size_t k = 1; k <= 3; ++k) {
        ComponentClock::Advance(10);
        ASSERT_TRUE(bus.WaitFor(0x302, k)) << "still every 10 ms";
    }
    // Refused: a timer without pause.
    ASSERT_FALSE(probe->apply_dialog({true, true, 0}));
    EXPECT_EQ(rig.reports.Containing(L"a timer resolution of 0 ms is refused").size(), 1u);
    EXPECT_EQ(probe->settings(), (korvid::SequencerFields{false, true, 50}));
    ASSERT_TRUE(rig.module->stop());
}

TEST(SequencerSource, WithoutAnEntryItStartsWithTheDefaultsAndItsEndWritesThem) {
    FreshComponents components;
    ModuleRig rig({L"Fresh 1 1 2", L"Other 1 2 2"});
    rig.Lay(64, 1.0f / 51200);
    auto* probe = dynamic_cast<CCanObdProbe*>(rig.Named(L"Fresh"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->settings(), (korvid::SequencerFields{false, false, 10}));
    EXPECT_EQ(probe->dialog_fields(), probe->settings());
    EXPECT_EQ(probe->holder().stored_timer(), 10);
    // Before the first measurement the dialog's actions find no sequencer: nothing happens.
    bool asked = false;
    Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook([&](auto&) { return asked = true; });
    Node bus(1);
    probe->start_action();
    probe->change_settings();
    probe->set_active(true);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(probe->holder().exists());
    EXPECT_TRUE(probe->settings().active) << "kept for the start";
    probe->set_active(false);
    Settle();
    EXPECT_EQ(bus.CountOf(0x301), 0u);
    EXPECT_EQ(CSeaBase::ApplicationSea()->FindEntry(L"Fresh"), nullptr);
    rig.module->remove_source(probe);
    CString line;
    ASSERT_EQ(CSeaBase::ApplicationSea()->GetLine(L"Fresh", line), 1);
    EXPECT_EQ(line, L"10 0 0");
    // Each source has a sequencer state of its own.
    auto* other = dynamic_cast<CCanObdProbe*>(rig.Named(L"Other"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->holder().name(), L"OBDTester-Other");
    ASSERT_TRUE(rig.module->start());
    other->change_settings();
    EXPECT_TRUE(asked);
    ASSERT_TRUE(rig.module->stop());
    Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook({});
}

TEST(SequencerSource, AnEntryThatIsNotItsSettingsIsReportedAndTheDefaultsKept) {
    struct Case {
        wchar_t const* line;
        wchar_t const* bad;
    } const cases[] = {
        {L"0 1 1", L"timer resolution '0'"},           {L"-3 1 1", L"timer resolution '-3'"},
        {L"abc", L"timer resolution 'abc'"},           {L"10 2 0", L"active flag '2'"},
        {L"10 1 yes", L"execute-at-start flag 'yes'"},
    };
    for (Case const& k : cases) {
        FreshComponents components;
        ModuleRig rig({L"Seq 1 1 2"});
        CSeaBase::ApplicationSea()->SetLine(L"Seq", k.line);
        rig.Lay(64, 1.0f / 51200);
        auto* probe = dynamic_cast<CCanObdProbe*>(rig.Named(L"Seq"));
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->settings(), (korvid::SequencerFields{false, false, 10})) << platform::ToUtf8(CString(k.line));
        auto const reports = rig.reports.Containing(L"CCanObdProbe: the entry 'Seq' has an invalid");
        ASSERT_EQ(reports.size(), 1u) << platform::ToUtf8(CString(k.line));
        EXPECT_NE(reports[0].text.find(k.bad), std::wstring::npos)
            << platform::ToUtf8(CString(reports[0].text.c_str()));
    }
    // A shorter entry keeps the defaults of the missing elements.
    FreshComponents components;
    ModuleRig rig({L"Seq 1 1 2"});
    CSeaBase::ApplicationSea()->SetLine(L"Seq", L"25");
    rig.Lay(64, 1.0f / 51200);
    EXPECT_EQ(static_cast<CCanObdProbe*>(rig.Named(L"Seq"))->settings(), (korvid::SequencerFields{false, false, 25}));
}

// ThreadSanitizer: the simulator answering on the CAN worker while its source stops and goes.
TEST(VehicleSourceThreads, AnsweringWhileTheSourceStopsAndGoes) {
    FreshComponents components;
    ModuleRig rig({L"Vehicle 1 1 1"});
    rig.Lay(64, 1.0f / 51200);
    std::atomic<bool> done{false};
    std::thread flood([&] {
        Node tester(1);
        while (!done.load()) {
            tester.Send(0x7DF, {0x02, 0x01, 0x0C});
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            tester.CountOf(0x7E8);
        }
    });
    for (int k = 0; k < 20; ++k) {
        rig.module->start();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        rig.module->stop();
    }
    rig.module->start();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    rig.module->remove_source(rig.Named(L"Vehicle"));
    done.store(true);
    flood.join();
    EXPECT_TRUE(rig.module->sources().empty());
}

// ThreadSanitizer: the sequencer's timer ticking on the real clock while Apply changes it.
TEST(SequencerSourceThreads, TheTimerAgainstApply) {
    FreshComponents components;
    ComponentClock::UseReal();
    SetLists(L"Seq");
    ModuleRig rig({L"Seq 1 1 2"});
    CSeaBase::ApplicationSea()->SetLine(L"Seq", L"1 1 1");
    rig.Lay(64, 1.0f / 51200);
    auto* probe = dynamic_cast<CCanObdProbe*>(rig.Named(L"Seq"));
    ASSERT_NE(probe, nullptr);
    Node bus(1);
    ASSERT_TRUE(rig.module->start());
    for (int k = 0; k < 100; ++k) {
        probe->apply_dialog({k % 2 == 0, k % 3 != 0, 1 + k % 4});
        if (k % 10 == 0)
            probe->start_action();
        rig.module->mux();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    probe->apply_dialog({false, true, 1});
    EXPECT_TRUE(bus.WaitFor(0x302, 5));
    ASSERT_TRUE(rig.module->stop());
}

}  // namespace
}  // namespace korvidtest
