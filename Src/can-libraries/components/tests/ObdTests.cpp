// The OBD vehicle simulator and tester: on the loopback bus the tester asks and the simulator
// answers by the J1979 scalings (checked by a Python model over python-can's reading of the bus
// log); what is not a single-frame service-01 request gets no answer.

#include "ComponentTestSupport.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <cmath>
#include <atomic>
#include <thread>

using namespace Brenlo::ZorCanLib;
using namespace Brenlo::ZorCanLib::OBD;
using componenttest::Channel;
using componenttest::Node;
using platform::can::testing::CanTestEnvironment;
using ZorCanDriverKvaser::CanMessage;

namespace {

class Obd : public componenttest::Fresh {};

CanMessage Request(uint32_t id, std::vector<uint8_t> const& data, uint32_t flags = 0) {
    CanMessage frame;
    frame.id = static_cast<int32_t>(id);
    frame.dlc = static_cast<uint32_t>(data.size());
    frame.flags = flags;
    std::copy(data.begin(), data.end(), frame.data);
    return frame;
}

TEST_F(Obd, TheTesterAsksAndTheSimulatorAnswersByTheJ1979Scalings) {
    CanTestEnvironment environment;
    std::filesystem::path const log = environment.Folder() / "obd.log";
    ASSERT_TRUE(platform::can::StartLoopbackLog(0, log.string()));
    Channel testerChannel(0);
    Channel vehicleChannel(1);
    Tromvel::CanControl testerShell(&testerChannel.control);
    Tromvel::CanControl vehicleShell(&vehicleChannel.control);
    OBDVehicleSimulator vehicle(L"Vehicle", vehicleShell);
    double const values[] = {47.3, 87.0, 1726.5, 88.0, 33.3};  // load, coolant, rpm, speed, throttle
    uint8_t const pids[] = {kEngineLoad, kCoolantTemperature, kEngineSpeed, kVehicleSpeed, kThrottlePosition};
    for (size_t k = 0; k < 5; ++k)
        ASSERT_TRUE(vehicle.SetValue(pids[k], values[k]));
    vehicle.Active(true);
    OBDTester tester(L"Tester", testerShell);
    tester.SetPids({0x00, kEngineLoad, kCoolantTemperature, kEngineSpeed, kVehicleSpeed, kThrottlePosition});
    tester.SetTimer(50);
    tester.StartTimer();
    EXPECT_TRUE(tester.IsTimerEnabled());
    ComponentClock::Advance(49);
    ComponentClock::Advance(1);
    ASSERT_TRUE(platform::testing::Eventually([&] { return tester.Answers().size() == 6; }))
        << tester.Answers().size() << " answers, " << vehicle.Answered() << " answered";
    tester.StopTimer();
    EXPECT_FALSE(tester.IsTimerEnabled());
    auto const answers = tester.Answers();
    EXPECT_EQ(answers.at(0x00), (std::vector<uint8_t>{0x18, 0x18, 0x80, 0x00}));
    EXPECT_EQ(answers.at(kEngineSpeed), (std::vector<uint8_t>{0x1A, 0xFA}));
    EXPECT_NEAR(*DecodeValue(kEngineSpeed, answers.at(kEngineSpeed)), 1726.5, 1e-9);
    EXPECT_NEAR(*DecodeValue(kEngineLoad, answers.at(kEngineLoad)), 47.3, 100.0 / 255 / 2);
    EXPECT_EQ(*DecodeValue(kCoolantTemperature, answers.at(kCoolantTemperature)), 87.0);

    // Not requests: a multi-frame start, other lengths, another service, too short a frame, an
    // extended or a remote frame, another identifier; then an unknown PID and one good request.
    Node node;
    node.Frames();
    uint64_t const before = vehicle.Answered();
    struct Bad {
        uint32_t id;
        std::vector<uint8_t> data;
        uint32_t flags;
    } const bad[] = {
        {0x7DF, {0x10, 0x14, 0x01, 0x0C, 0, 0, 0, 0}, 0},
        {0x7DF, {0x03, 0x01, 0x0C, 0, 0, 0, 0, 0}, 0},
        {0x7DF, {0x01, 0x01, 0x0C}, 0},
        {0x7DF, {0x02, 0x02, 0x0C, 0, 0, 0, 0, 0}, 0},
        {0x7DF, {0x02, 0x01}, 0},
        {0x7DF, {0x02, 0x01, 0x0C}, canMSG_EXT},
        {0x7DF, {0x02, 0x01, 0x0C}, canMSG_RTR},
        {0x7E1, {0x02, 0x01, 0x0C}, 0},
        {0x7E0, {0x02, 0x01, 0x0F, 0, 0, 0, 0, 0}, 0},
    };
    for (Bad const& frame : bad)
        ASSERT_EQ(node.Send(static_cast<int32_t>(frame.id), frame.data, frame.flags), canOK);
    ASSERT_EQ(node.Send(0x7E0, {0x02, 0x01, 0x0D}), canOK);
    ASSERT_TRUE(node.WaitFor(0x7E8, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(node.FramesOf(0x7E8).size(), 1u);
    EXPECT_EQ(vehicle.Answered(), before + 1);
    CanMessage const answer = node.FramesOf(0x7E8).front();
    EXPECT_EQ(answer.dlc, 8u);
    EXPECT_EQ((std::vector<uint8_t>(answer.data, answer.data + 8)),
              (std::vector<uint8_t>{0x03, 0x41, 0x0D, 88, 0, 0, 0, 0}));
    vehicle.Active(false);
    platform::can::StopLoopbackLog(0);

    std::string output;
    std::string command = "/usr/bin/python3 " +
                          platform::testing::ShellQuoted(componenttest::TestData() + "/obd_check.py") + " " +
                          platform::testing::ShellQuoted(log.string());
    for (double v : values)
        command += " " + std::to_string(v);
    int const status = platform::testing::RunCommand(command + " 2>&1", output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "ok 7 7\n");
}

TEST_F(Obd, AnInactiveOrGoneSimulatorAnswersNothing) {
    CanTestEnvironment environment;
    Channel vehicleChannel(1);
    Tromvel::CanControl shell(&vehicleChannel.control);
    Node node;
    // Each request is seen on the channel before the next step.
    std::atomic<size_t> seen{0};
    vehicleChannel.control.AddCanReadMonitor([&](CanMessage const&) { return ++seen, true; });
    auto const sendAndSee = [&](std::vector<uint8_t> const& data) {
        size_t const before = seen.load();
        ASSERT_EQ(node.Send(0x7DF, data), canOK);
        ASSERT_TRUE(platform::testing::Eventually([&] { return seen.load() > before; }));
    };
    {
        OBDVehicleSimulator vehicle(L"Vehicle", shell);
        sendAndSee({0x02, 0x01, 0x0C});
        vehicle.Active(true);
        ASSERT_EQ(node.Send(0x7DF, {0x02, 0x01, 0x0C}), canOK);
        ASSERT_TRUE(node.WaitFor(0x7E8, 1));
        vehicle.Active(false);
        sendAndSee({0x02, 0x01, 0x0C});
        vehicle.Active(true);
    }
    // Gone while active: its read-back went with it.
    sendAndSee({0x02, 0x01, 0x0C});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(node.FramesOf(0x7E8).size(), 1u);
    EXPECT_EQ(vehicleChannel.control.Status(), ZorCanDriverKvaser::CanControl::eOnBus);
}

TEST_F(Obd, RequestsAreReadOnlyWhenTheyAreSingleFrameService01) {
    struct Case {
        CanMessage frame;
        int pid;  // -1: none
    } const cases[] = {
        {Request(0x7DF, {0x02, 0x01, 0x0C}), 0x0C},
        {Request(0x7E0, {0x02, 0x01, 0x00, 0x55, 0x55, 0x55, 0x55, 0x55}), 0x00},
        {Request(0x7DF, {0x02, 0x01, 0xFF}), 0xFF},
        {Request(0x7DF, {0x02, 0x01}), -1},
        {Request(0x7DF, {0x12, 0x01, 0x0C}), -1},
        {Request(0x7DF, {0x02, 0x01, 0x0C}, canMSG_ERROR_FRAME), -1},
        {Request(0x7DE, {0x02, 0x01, 0x0C}), -1},
        {Request(0x800007DF, {0x02, 0x01, 0x0C}), -1},
    };
    for (Case const& k : cases) {
        std::optional<uint8_t> const pid = ReadRequest(k.frame);
        EXPECT_EQ(pid ? static_cast<int>(*pid) : -1, k.pid) << std::hex << k.frame.id;
    }
    CanMessage tooLong = Request(0x7DF, {0x02, 0x01, 0x0C});
    tooLong.dlc = 15;
    EXPECT_FALSE(ReadRequest(tooLong));
}

TEST_F(Obd, ValuesAreScaledAndClampedIntoTheirRanges) {
    struct Case {
        uint8_t pid;
        double value;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {kEngineSpeed, 0.0, {0x00, 0x00}},     {kEngineSpeed, 16383.75, {0xFF, 0xFF}},
        {kEngineSpeed, 99999.0, {0xFF, 0xFF}}, {kEngineSpeed, -5.0, {0x00, 0x00}},
        {kEngineSpeed, 0.25, {0x00, 0x01}},    {kCoolantTemperature, -40.0, {0x00}},
        {kCoolantTemperature, 215.0, {0xFF}},  {kCoolantTemperature, -100.0, {0x00}},
        {kVehicleSpeed, 255.0, {0xFF}},        {kVehicleSpeed, 300.0, {0xFF}},
        {kEngineLoad, 100.0, {0xFF}},          {kEngineLoad, 50.0, {0x80}},
        {kThrottlePosition, 0.0, {0x00}},      {kThrottlePosition, 101.0, {0xFF}},
    };
    for (Case const& k : cases)
        EXPECT_EQ(EncodeValue(k.pid, k.value), k.bytes) << int(k.pid) << " " << k.value;
    EXPECT_FALSE(EncodeValue(kEngineSpeed, std::nan("")));
    EXPECT_FALSE(EncodeValue(kEngineSpeed, INFINITY));
    EXPECT_FALSE(EncodeValue(0x0F, 1.0));
    EXPECT_FALSE(AnswerFrame(0x0F, {}));
    EXPECT_FALSE(DecodeValue(kEngineSpeed, {0x12}));
    // An answer is read back only when its length byte fits the frame.
    CanMessage answer = *AnswerFrame(kEngineSpeed, {{kEngineSpeed, 1000.0}});
    EXPECT_EQ(ReadAnswer(answer)->second, (std::vector<uint8_t>{0x0F, 0xA0}));
    answer.data[0] = 9;
    EXPECT_FALSE(ReadAnswer(answer));
    answer.data[0] = 4;
    answer.dlc = 4;
    EXPECT_FALSE(ReadAnswer(answer));
}

TEST_F(Obd, SettingsLiveUnderTheInstanceNameAndBadOnesAreReported) {
    CanTestEnvironment environment;
    Channel channel(1);
    Tromvel::CanControl shell(&channel.control);
    {
        OBDVehicleSimulator vehicle(L"Vehicle A", shell);
        EXPECT_EQ(vehicle.Value(kEngineSpeed), 800.0);
        EXPECT_TRUE(vehicle.SetValue(kEngineSpeed, 2345.25));
        EXPECT_FALSE(vehicle.SetValue(kEngineSpeed, std::nan("")));
        EXPECT_FALSE(vehicle.SetValue(0x0F, 1.0));
        EXPECT_EQ(vehicle.Value(kEngineSpeed), 2345.25);
    }
    OBDVehicleSimulator again(L"Vehicle A", shell);
    EXPECT_EQ(again.Value(kEngineSpeed), 2345.25);
    OBDVehicleSimulator other(L"Vehicle B", shell);
    EXPECT_EQ(other.Value(kEngineSpeed), 800.0) << "one state per instance name";

    Brenlo::Project::ApplicationFile::SeaDict().Set(L"Vehicle C.OBD.Value.0D", L"12km");
    OBDVehicleSimulator bad(L"Vehicle C", shell);
    EXPECT_EQ(bad.Value(kVehicleSpeed), 0.0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], L"Vehicle C: the stored value of PID 0D is no number; its default is used");

    EXPECT_THROW(OBDVehicleSimulator(L"", shell), Brenlo::Project::ComponentError);
    EXPECT_THROW(Tromvel::CanControl(nullptr), Brenlo::Project::ComponentError);
}

TEST_F(Obd, TheTesterKeepsItsPidsAndRefusesATimerWithoutPause) {
    CanTestEnvironment environment;
    Channel channel(0);
    Tromvel::CanControl shell(&channel.control);
    {
        OBDTester tester(L"Tester", shell);
        EXPECT_EQ(tester.Pids(), ValuePids());
        tester.SetPids({kVehicleSpeed, 0x0F, kVehicleSpeed, 0x00});
        EXPECT_EQ(tester.Pids(), (std::vector<uint8_t>{kVehicleSpeed, 0x00}));
        tester.SetTimer(0);
        tester.SetTimer(-5);
        ASSERT_EQ(Messages().size(), 2u);
        EXPECT_EQ(Messages()[0], L"Tester: a timer period of 0 ms is refused; it stays 100 ms");
        bool asked = false;
        OBDTester::SetDialogHook([&](OBDTester& t) {
            asked = &t == &tester;
            t.SetPids({kEngineSpeed});
            return true;
        });
        tester.ChangeSettings();
        EXPECT_TRUE(asked);
    }
    OBDTester again(L"Tester", shell);
    EXPECT_EQ(again.Pids(), (std::vector<uint8_t>{kEngineSpeed}));
    OBDTester::SetDialogHook({});
    again.ChangeSettings();
    EXPECT_EQ(Messages().back(), L"Tester: no settings dialog is loaded");
}

}  // namespace
