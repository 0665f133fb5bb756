// The ADDI-DATA back-end over the simulated board: the calls of its start, cycle and end as the
// library saw them, each failing start call, the board number, and reported exchange failures.

#include "IoRig.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;
using simcard::Family;

// Log lines of the four calls that open a working board, each written as name(arguments)=result.
// Success differs by call: the driver's opening answers 0, the other three answer 1. Both counts
// are points, so 32 stands for four groups of eight.
Log Start(int inputs, int outputs) {
    return {"ADDIDATA_OpenWin32Driver(0)=0", "ADDIDATA_GetNumberOfDigitalInputs():" + std::to_string(inputs) + "=1",
            "ADDIDATA_GetNumberOfDigitalOutputs():" + std::to_string(outputs) + "=1", "ADDIDATA_EnableDigitalIo()=1"};
}

Log With(Log log, Log const& more) {
    log.insert(log.end(), more.begin(), more.end());
    return log;
}

// The length in use is the smaller of the configured bytes and the board's whole groups of eight.
// With 4 bytes configured, 12 inputs give 12 / 8 = 1 byte, the four odd points being dropped, and
// 16 outputs give 2. The start reads each input group in use once and then switches each output
// group off with mask 0xFF.
TEST(AddiData, StartLowersTheImageToTheBoardsWholeGroups) {
    struct Case {
        int configuredIn, configuredOut;
        uint32_t boardIn, boardOut;
        int in, out;
        Log log;
    } const cases[] = {
        {8, 8, 32, 32, 4, 4,
         With(Start(32, 32), {"ADDIDATA_Read8DigitalInputs(0)=1", "ADDIDATA_Read8DigitalInputs(1)=1",
                              "ADDIDATA_Read8DigitalInputs(2)=1", "ADDIDATA_Read8DigitalInputs(3)=1",
                              "ADDIDATA_Set8DigitalOutputsOff(0,0xFF)=1", "ADDIDATA_Set8DigitalOutputsOff(1,0xFF)=1",
                              "ADDIDATA_Set8DigitalOutputsOff(2,0xFF)=1", "ADDIDATA_Set8DigitalOutputsOff(3,0xFF)=1"})},
        {4, 4, 12, 16, 1, 2,
         With(Start(12, 16), {"ADDIDATA_Read8DigitalInputs(0)=1", "ADDIDATA_Set8DigitalOutputsOff(0,0xFF)=1",
                              "ADDIDATA_Set8DigitalOutputsOff(1,0xFF)=1"})},
        {2, 4, 32, 0, 2, 0,
         With(Start(32, 0), {"ADDIDATA_Read8DigitalInputs(0)=1", "ADDIDATA_Read8DigitalInputs(1)=1"})},
    };
    for (Case const& c : cases) {
        iotest::Rig rig;
        rig.Plug(Family::AddiData, 0, c.boardIn, c.boardOut);
        CBufferManager* image = rig.AddImage(L"CBufferManagerAddi", c.configuredIn, c.configuredOut);
        rig.Start();
        EXPECT_EQ(image->InputLength(), c.in) << c.boardIn;
        EXPECT_EQ(image->OutputLength(), c.out) << c.boardOut;
        EXPECT_EQ(simcard::TakeLog(), c.log) << c.boardIn;
        EXPECT_EQ(rig.Messages(L"ADDIDATA initialisiert.").size(), 1u);
    }
}

// Going from 0x0F to 0x3C, the changed bits are 0x0F ^ 0x3C = 0x33. Switching those off leaves
// 0x0C, and switching on 0x3C then gives the new state. Bits 2 and 3 are set in both values and
// stay out of the first mask, so they do not drop for a moment.
TEST(AddiData, OutputsSwitchOffWhatChangedThenOnWhatIsSet) {
    iotest::Rig rig;
    simcard::Card& card = rig.Plug(Family::AddiData, 0, 8, 8);
    CBufferManager* image = rig.AddImage(L"CBufferManagerAddi", 1, 1);
    rig.Start();
    // Negative addresses are outputs and positive ones inputs, both counted from 1, so -1 is the
    // first output byte.
    image->WriteByte(-1, 0x0F);
    image->RegularCall();
    simcard::ClearLog();
    image->WriteByte(-1, 0x3C);
    card.SetInput(0, "\xA5");
    image->RegularCall();
    EXPECT_EQ(simcard::TakeLog(), (Log{"ADDIDATA_Read8DigitalInputs(0)=1", "ADDIDATA_Set8DigitalOutputsOff(0,0x33)=1",
                                       "ADDIDATA_Set8DigitalOutputsOn(0,0x3C)=1"}));
    EXPECT_EQ(simcard::Hex(card.Output(0, 1)), "3c");
    EXPECT_EQ(static_cast<unsigned char>(image->ReadByte(1)), 0xA5) << "inputs are fresh for the I/O modules";
    rig.End();
    EXPECT_EQ(simcard::TakeLog(), (Log{"ADDIDATA_Set8DigitalOutputsOff(0,0xFF)=1", "ADDIDATA_CloseWin32Driver()=1"}));
    EXPECT_EQ(simcard::Hex(card.Output(0, 1)), "00") << "every output is off at the end";
    EXPECT_EQ(simcard::BadHandleCalls(), 0);
}

// The log is taken once, after End, so it covers start, cycle and end together. The fragment
// searched for is the common part of the On and the Off call and catches both.
TEST(AddiData, BoardWithoutOutputsGetsNoOutputCallEver) {
    iotest::Rig rig;
    rig.Plug(Family::AddiData, 0, 8, 0);
    CBufferManager* image = rig.AddImage(L"CBufferManagerAddi", 4, 4);
    rig.Start();
    image->WriteByte(-1, 0x7F);
    image->RegularCall();
    rig.End();
    for (std::string const& call : simcard::TakeLog())
        EXPECT_EQ(call.find("Set8DigitalOutputs"), std::string::npos) << call;
}

// The counts follow from the start's order: four opening calls, four group reads, four
// switch-offs. The second read is call 4 + 2 = 6 and the third switch-off is call 4 + 4 + 3 = 11.
// Once the driver is open a failure adds one closing call; when the opening itself fails there is
// nothing to close.
TEST(AddiData, EveryFailingStartCallIsReportedAndTheBoardLeftAlone) {
    struct Case {
        char const* call;
        long result;
        // Calls of that name to let through first: 1 makes the second read fail, which the message
        // counts from one as Byte 2.
        int skip;
        wchar_t const* message;
        std::size_t calls;  // the start's calls up to and with the failing one
        bool closes;
    } const cases[] = {
        {"ADDIDATA_OpenWin32Driver", 3, 0, L"ADDIDATA_OpenWin32Driver Error\n", 1, false},
        {"ADDIDATA_GetNumberOfDigitalInputs", 0, 0, L"ADDIDATA_GetNumberOfDigitalInputs Error\n", 2, true},
        {"ADDIDATA_GetNumberOfDigitalOutputs", 0, 0, L"ADDIDATA_GetNumberOfDigitalOutputs Error\n", 3, true},
        {"ADDIDATA_Read8DigitalInputs", 0, 1, L"ADDIDATA_Read8DigitalInputs Error Byte 2\n", 6, true},
        {"ADDIDATA_Set8DigitalOutputsOff", 0, 2, L"ADDIDATA_Set8DigitalOutputsOff Error Byte 3\n", 11, true},
    };
    for (Case const& c : cases) {
        iotest::Rig rig;
        rig.Plug(Family::AddiData, 0, 32, 32);
        CBufferManager* image = rig.AddImage(L"CBufferManagerAddi", 4, 4);
        simcard::FailCall(c.call, c.result, c.skip);
        rig.Start();
        Log const log = simcard::TakeLog();
        // Ends the test on a mismatch, because the next lines index the log by c.calls.
        ASSERT_EQ(log.size(), c.calls + (c.closes ? 1 : 0)) << c.call;
        EXPECT_EQ(log[c.calls - 1].rfind(c.call, 0), 0u) << log[c.calls - 1];
        if (c.closes) {
            EXPECT_EQ(log.back(), "ADDIDATA_CloseWin32Driver()=1") << c.call;
        }
        EXPECT_EQ(rig.Messages(c.message).size(), 1u) << c.call;
        EXPECT_TRUE(rig.Messages(L"initialisiert").empty()) << c.call;
        // A set output gives the cycle something to switch, so silence afterwards shows that the
        // board is left out.
        image->WriteByte(-1, 1);
        image->RegularCall();
        rig.End();
        EXPECT_TRUE(simcard::TakeLog().empty()) << c.call << ": a failed board is never touched again";
        EXPECT_EQ(simcard::BadHandleCalls(), 0) << c.call;
    }
}

TEST(AddiData, BoardNumberChoosesTheBoardAndOutsideBoardsAreRefused) {
    {
        iotest::Rig rig;
        rig.Plug(Family::AddiData, 1, 8, 8);
        rig.AddImage(L"CBufferManagerAddi", 1, 1);
        rig.Set(L"Image_BoardNr", L"1");
        rig.Start();
        Log const log = simcard::TakeLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], "ADDIDATA_OpenWin32Driver(1)=0");
        EXPECT_EQ(rig.Messages(L"ADDIDATA initialisiert.").size(), 1u);
    }
    // The nearest numbers on either side of the range. The empty log shows that the refusal comes
    // before the driver is opened.
    for (wchar_t const* board : {L"4", L"-1"}) {
        iotest::Rig rig;
        rig.Plug(Family::AddiData, 0, 8, 8);
        rig.AddImage(L"CBufferManagerAddi", 1, 1);
        rig.Set(L"Image_BoardNr", board);
        rig.Start();
        EXPECT_TRUE(simcard::TakeLog().empty()) << board;
        EXPECT_EQ(rig.Messages(L"outside 0 to 3").size(), 1u) << board;
    }
}

// Setting looks up read-only and so does not create the entry it asks for. The cifX image differs
// here: it writes its missing settings with defaults.
TEST(AddiData, AbsentBoardNumberCreatesNoEntry) {
    iotest::Rig rig;
    rig.Plug(Family::AddiData, 0, 8, 8);
    rig.AddImage(L"CBufferManagerAddi", 1, 1);
    rig.Start();
    EXPECT_EQ(rig.Setting(L"Image_BoardNr"), L"<none>");
}

TEST(AddiData, DeadBoardIsReportedOnceAndItsRecoveryToo) {
    iotest::Rig rig;
    rig.Plug(Family::AddiData, 0, 8, 8);
    CBufferManager* image = rig.AddImage(L"CBufferManagerAddi", 1, 1);
    rig.Start();
    // Queued after Start, which reads the inputs too and would use up the first failure. Each
    // entry fails one call, and a board of 8 inputs is read once a cycle, so cycles 1 to 3 fail
    // and cycle 4 brings the recovery message.
    for (int skip = 0; skip < 3; ++skip)
        simcard::FailCall("ADDIDATA_Read8DigitalInputs", 0, 0);
    for (int cycle = 0; cycle < 4; ++cycle)
        image->RegularCall();
    EXPECT_EQ(rig.Messages(L"exchange with the card failed").size(), 1u);
    EXPECT_EQ(rig.Messages(L"exchange with the card works again").size(), 1u);
}

}  // namespace
