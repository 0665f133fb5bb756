// Two controls on one loopback bus exchange scripted frames; python-can reads the bus log and
// it must agree with what each read monitor saw.

#include "can-libraries/Corvane/CanControl.h"
#include "can-libraries/Corvane/tests/CorvaneTestSupport.h"
#include "platform/can/Loopback.h"
#include "platform/can/tests/CanTestEnvironment.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace ZorCanDriverKvaser;
using corvane::testing::Recorder;
using platform::can::testing::CanTestEnvironment;

namespace {

// Sends a fixed script of frames between two controls and has an outside reader judge the result.
// Each control's read monitor feeds a Recorder, whose frames are written out as text, one line per
// frame, while the loopback bus keeps its own log. A Python script then compares that log with
// both text files. The clock moves only when the test advances it, and each frame must arrive
// before the next step.
void WriteMonitor(std::filesystem::path const& path, std::vector<CanMessage> const& frames) {
    std::ofstream out(path);
    for (CanMessage const& frame : frames) {
        char line[96];
        // The first scripted frame gives "123 0 4 00010203" followed by its time.
        std::snprintf(line, sizeof(line), "%X %d %u ", static_cast<unsigned>(frame.id),
                      (frame.flags & canMSG_EXT) != 0 ? 1 : 0, frame.dlc);
        out << line;
        // The dash keeps the data column filled, so a frame without data still has five fields.
        if (frame.dlc == 0)
            out << "-";
        for (uint32_t i = 0; i < frame.dlc; ++i) {
            std::snprintf(line, sizeof(line), "%02X", frame.data[i]);
            out << line;
        }
        out << " " << frame.time << "\n";
    }
}

}  // namespace

TEST(CandumpCheck, PythonCanReadsTheLogAsTheReadMonitorsSawTheFrames) {
    CanTestEnvironment environment;
    std::filesystem::path const log = environment.Folder() / "bus.log";
    ASSERT_TRUE(platform::can::SetLoopbackClock(0, 0));
    // Logging starts before either control goes on bus, so the log holds the whole exchange.
    ASSERT_TRUE(platform::can::StartLoopbackLog(0, log.string()));
    CanIo ioA(L"a", 0), ioB(L"b", 1);
    CanControl a(L"a", ioA), b(L"b", ioB);
    Recorder seenByA, seenByB;
    a.AddCanReadMonitor(seenByA.Callback());
    b.AddCanReadMonitor(seenByB.Callback());
    ASSERT_TRUE(a.Start(false, BITRATE_500K, FD_ARBITRATION_1M, FD_DATA_2M));
    ASSERT_TRUE(b.Start(false, BITRATE_500K, FD_ARBITRATION_1M, FD_DATA_2M));
    ASSERT_TRUE(a.GoOnBus());
    ASSERT_TRUE(b.GoOnBus());
    // Without these waits the first frame could go out before both channels are on bus.
    ASSERT_TRUE(corvane::testing::Reaches(ioA, CanIo::eOnBus));
    ASSERT_TRUE(corvane::testing::Reaches(ioB, CanIo::eOnBus));
    struct Step {
        CanControl* sender;
        int32_t id;
        uint32_t flags;
        uint32_t dlc;
        uint64_t advance;  // microseconds before the frame
    };
    // The 130 step leaves the 125 microsecond raster: the clock then stands at 1505, twelve ticks
    // and 5 microseconds.
    Step const script[] = {
        {&a, 0x123, 0, 4, 125},
        {&b, 0x7FF, 0, 8, 1000},
        {&a, 0x000, 0, 0, 250},
        {&b, 0x1FFF, canMSG_EXT, 2, 130},
        {&a, 0x2000, 0, 3, 4875},  // extended by the channel's rule
        {&b, 0x1FFFFFFF, canMSG_EXT, 1, 1000000},
        {&a, 0x55, 0, 5, 375},
        {&b, 0x8, canMSG_EXT, 6, 12500},
        {&a, 0x3AB, 0, 7, 125},
    };
    // Runs on across frames: the 36 data bytes are 0 to 35, so no value repeats and a mixed-up
    // payload shows.
    uint8_t next = 0;
    // Frames each side must have seen, counted for the receiver and not the sender; they end at 4
    // for a and 5 for b.
    size_t toA = 0, toB = 0;
    for (Step const& step : script) {
        ASSERT_TRUE(platform::can::AdvanceLoopbackClock(0, step.advance));
        CanMessage message;
        message.id = step.id;
        message.flags = step.flags;
        message.dlc = step.dlc;
        for (uint32_t i = 0; i < step.dlc; ++i)
            message.data[i] = next++;
        step.sender->SendDirect(message);
        (step.sender == &a ? toB : toA) += 1;
        // Waiting before the clock moves on keeps the steps from overlapping.
        ASSERT_TRUE(seenByA.WaitFor(toA));
        ASSERT_TRUE(seenByB.WaitFor(toB));
    }
    a.Stop();
    b.Stop();
    platform::can::StopLoopbackLog(0);
    WriteMonitor(environment.Folder() / "a.txt", seenByA.Frames());
    WriteMonitor(environment.Folder() / "b.txt", seenByB.Frames());

    char const* testdata = std::getenv("SONVARA_TESTDATA");
    // Must stop here on null, since a std::string is built from the pointer below.
    ASSERT_NE(testdata, nullptr);
    std::string output;
    // Error output is merged in, so a Python traceback appears in the failure message.
    int const status = platform::testing::RunCommand(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(std::string(testdata) + "/check_candump.py") + " " +
            platform::testing::ShellQuoted(log.string()) + " " +
            platform::testing::ShellQuoted((environment.Folder() / "a.txt").string()) + " " +
            platform::testing::ShellQuoted((environment.Folder() / "b.txt").string()) + " 2>&1",
        output);
    EXPECT_EQ(status, 0) << output;
    // Nine is the number of script steps; the exact match also fails on any extra output.
    EXPECT_EQ(output, "ok 9\n");
}
