// The OBD tester, vehicle simulator and sequencer wrappers: made and released around a channel's
// control they do not own, their calls reaching the components.

#include "can-libraries/Cormant/CanSequencer.h"
#include "can-libraries/Cormant/ObdTester.h"
#include "can-libraries/Cormant/tests/CormantTestSupport.h"

#include "can-libraries/components/ComponentTimer.h"
#include "can-libraries/components/Sequencer.h"

#include "platform/can/tests/CanTestEnvironment.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace ZorCanDriverKvaser;
using platform::can::testing::CanTestEnvironment;

namespace {

// Gives each test a channel that is on bus. Members are destroyed in reverse order: the control
// waits for its worker, which uses the channel, then the channel closes, and the environment goes
// last.
class Wrappers : public cormanttest::Context {
protected:
    void SetUp() override {
        Context::SetUp();
        // With `fd` false the channel takes the classic 500K rate; the two FD rates are passed but
        // not used.
        ASSERT_TRUE(control.Start(false, BITRATE_500K, FD_ARBITRATION_1M, FD_DATA_2M));
        ASSERT_TRUE(control.GoOnBus());
        ASSERT_TRUE(platform::testing::Eventually([&] { return io.State() == CanIo::eOnBus; }));
    }
    void TearDown() override {
        // Ends the worker first, so that no callback runs while the clock is switched back and the
        // base fixture is taken down.
        control.Stop();
        Brenlo::ZorCanLib::ComponentClock::UseReal();
        Context::TearDown();
    }
    CanTestEnvironment environment;
    CanIo io{L"w", 1};
    CanControl control{L"w", io};
};

TEST_F(Wrappers, MadeAndDeletedAtOnceTheyLeaveTheChannelAsItWas) {
    unsigned const queued = control.QueueSize();
    delete new Cormant::COBDTester(L"Tester", &control);
    delete new Cormant::COBDVehicleSimulator(L"Vehicle", &control);
    delete new Cormant::CCanSequencer(L"Seq", &control);
    EXPECT_EQ(control.Status(), CanControl::eOnBus);
    EXPECT_EQ(control.QueueSize(), queued);
    EXPECT_NE(control.Thread(), nullptr);
    // The channel still carries frames: a read-back left behind would take the request.
    std::atomic<int> answered{0};
    // The comma expression counts the frame and then returns true, which takes it. The counter is
    // atomic because the callback runs on the worker while the test thread polls.
    CallbackToken const token = control.AddCanReadback([&](CanMessage const&) { return ++answered, true; });
    platform::can::Frame request;
    request.id = 0x7DF;
    request.dlc = 3;
    // An OBD request: two bytes follow, service 1 and parameter 0x0C, sent to the broadcast
    // identifier 0x7DF.
    request.data[0] = 2;
    request.data[1] = 1;
    request.data[2] = 0x0C;
    ASSERT_TRUE(platform::can::InjectLoopbackFrames(0, {request}));
    EXPECT_TRUE(platform::testing::Eventually([&] { return answered.load() == 1; }));
    control.RemoveCanReadback(token);
}

TEST_F(Wrappers, TheTimersAnswerAsTheComponentsDo) {
    Cormant::COBDTester tester(L"Tester", &control);
    EXPECT_FALSE(tester.IsTimerEnabled());
    tester.StopTimer();
    EXPECT_FALSE(tester.IsTimerEnabled());
    tester.SetTimer(20);
    tester.StartTimer();
    EXPECT_TRUE(tester.IsTimerEnabled());
    tester.ShutDown();
    EXPECT_FALSE(tester.IsTimerEnabled());

    Cormant::CCanSequencer sequencer(L"Seq", &control);
    sequencer.StopTimer();
    EXPECT_FALSE(sequencer.IsTimerEnabled());
    sequencer.StartTimer();
    EXPECT_TRUE(sequencer.IsTimerEnabled());
    sequencer.StopTimer();
    EXPECT_FALSE(sequencer.IsTimerEnabled());
    bool opened = false;
    // The hook is static and holds a reference to `opened`, so it is cleared at the end of the
    // test.
    Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook([&](auto& s) {
        opened = s.InstanceName() == L"Seq";
        return true;
    });
    sequencer.ChangeSettings();
    EXPECT_TRUE(opened);
    Brenlo::ZorCanLib::Sequencer::SequencerController::SetDialogHook({});
}

TEST_F(Wrappers, TheSimulatorAnswersWhileActive) {
    Cormant::COBDVehicleSimulator vehicle(L"Vehicle", &control);
    // A second channel plays the tester: the request has to cross the bus to reach the vehicle on
    // channel 1, and the answer has to come back.
    CanIo otherIo(L"o", 2);
    CanControl other(L"o", otherIo);
    ASSERT_TRUE(other.Start(false, BITRATE_500K, FD_ARBITRATION_1M, FD_DATA_2M));
    ASSERT_TRUE(other.GoOnBus());
    ASSERT_TRUE(platform::testing::Eventually([&] { return otherIo.State() == CanIo::eOnBus; }));
    std::atomic<int> answers{0};
    other.AddCanReadMonitor([&](CanMessage const& frame) {
        // Counts just 0x7E8, the identifier with which the first control unit answers a request
        // sent to 0x7DF.
        if (frame.id == 0x7E8)
            ++answers;
        return true;
    });
    CanMessage request;
    request.id = 0x7DF;
    request.dlc = 3;
    request.data[0] = 2;
    request.data[1] = 1;
    request.data[2] = 0x0D;
    vehicle.Activate(true);
    other.SendDirect(request);
    EXPECT_TRUE(platform::testing::Eventually([&] { return answers.load() == 1; }));
    vehicle.Activate(false);
    // The monitor counts in `answers`, which is declared after `other` and so destroyed before it.
    // Stopping here ends the worker while the counter still exists.
    other.Stop();
}

TEST_F(Wrappers, FailuresOfTheComponentsLeaveTheConstructor) {
    EXPECT_THROW(Cormant::COBDTester(L"", &control), std::exception);
    EXPECT_THROW(Cormant::COBDVehicleSimulator(L"Vehicle", nullptr), std::exception);
    EXPECT_THROW(Cormant::CCanSequencer(L"Seq", nullptr), std::exception);
    // The failed constructions must not have taken the channel off bus.
    EXPECT_EQ(control.Status(), CanControl::eOnBus);
}

}  // namespace
