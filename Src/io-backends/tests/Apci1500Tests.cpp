// The APCI-1500 back-end over the simulated board: its start, cycle and end calls, the board of
// the first slot reported, each failing start call with its clean-up, the board number.

#include "IoRig.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;
using simcard::Family;

// The slot is what the board search reports for this card; base address and interrupt come back in
// the start message. With 16 points each way the board has two ports in each direction.
simcard::Card& PlugBoard(iotest::Rig& rig, int board, uint32_t slot) {
    simcard::Card& card = rig.Plug(Family::Apci1500, board, 16, 16);
    card.block().baseAddress = 0xE800;
    card.block().irq = 11;
    card.block().slot = slot;
    return card;
}

// Calls of a full start for one board in slot 5. Zero is success except for the slot search, which
// answers the number of boards found. The test of failing start calls takes prefixes of this list,
// so its order matters there too.
Log const kStart{
    "APCI1500_InitCompiler(0)=0",          "APCI1500_GetPCISlot():5=1", "APCI1500_SetBoardInformation(5)=0",
    "APCI1500_GetHardwareInformation()=0", "APCI1500_TestInput()=0",    "APCI1500_OutputOn()=0",
    "APCI1500_OutputReset(0xFFFF)=0"};

// The image is one byte long, yet both ports are exchanged, the second with output masks of 0. A
// cycle reads both ports, switches the changed bits off on both, then switches the set bits on:
// 0x00 to 0x0F gives masks 0x0F and 0x0F, and 0x0F to 0x3C gives 0x33 and 0x3C.
TEST(Apci1500, OneByteEachWayStillExchangesBothPorts) {
    iotest::Rig rig;
    simcard::Card& card = PlugBoard(rig, 0, 5);
    card.SetInput(0, "\x11\x22");
    CBufferManager* image = rig.AddImage(L"CBufferManagerPCI1500", 1, 1);
    rig.Start();
    EXPECT_EQ(simcard::TakeLog(), kStart);
    EXPECT_EQ(rig.Messages(L"PCI1500 initialisiert. BaseAddr: E800, IRQ: 11, Slot: 5\n").size(), 1u);
    EXPECT_EQ(image->InputLength(), 1);
    image->WriteByte(-1, 0x0F);
    image->RegularCall();
    image->WriteByte(-1, 0x3C);
    image->RegularCall();
    EXPECT_EQ(simcard::TakeLog(),
              (Log{"APCI1500_Read8DigitalInput(1)=0", "APCI1500_Read8DigitalInput(2)=0",
                   "APCI1500_Set8DigitalOutputOff(1,0x0F)=0", "APCI1500_Set8DigitalOutputOff(2,0x00)=0",
                   "APCI1500_Set8DigitalOutputOn(1,0x0F)=0", "APCI1500_Set8DigitalOutputOn(2,0x00)=0",
                   "APCI1500_Read8DigitalInput(1)=0", "APCI1500_Read8DigitalInput(2)=0",
                   "APCI1500_Set8DigitalOutputOff(1,0x33)=0", "APCI1500_Set8DigitalOutputOff(2,0x00)=0",
                   "APCI1500_Set8DigitalOutputOn(1,0x3C)=0", "APCI1500_Set8DigitalOutputOn(2,0x00)=0"}));
    EXPECT_EQ(simcard::Hex(card.Output(0, 2)), "3c00");
    EXPECT_EQ(static_cast<unsigned char>(image->ReadByte(1)), 0x11);
    EXPECT_EQ(image->ReadByte(2), 0) << "byte 2 lies beyond the image's length";
    rig.End();
    // The outputs go off while the handle is still open; closing it comes last.
    EXPECT_EQ(simcard::TakeLog(),
              (Log{"APCI1500_OutputReset(0xFFFF)=0", "APCI1500_OutputOff()=0", "APCI1500_CloseBoardHandle()=0"}));
    EXPECT_EQ(simcard::Hex(card.Output(0, 2)), "0000");
    EXPECT_EQ(simcard::BadHandleCalls(), 0);
}

// Image_BoardNr is an index into the slots found, not the number a card was plugged under. The
// cards plugged as 0 and 2 are reported as slots 7 and 3, so index 1 picks slot 3. Without the
// setting the first slot, 7, is taken.
TEST(Apci1500, FirstReportedSlotIsUsedUnlessTheBoardNumberSaysOtherwise) {
    struct Case {
        wchar_t const* boardNr;
        char const* setBoard;
    } const cases[] = {{nullptr, "APCI1500_SetBoardInformation(7)=0"}, {L"1", "APCI1500_SetBoardInformation(3)=0"}};
    for (Case const& c : cases) {
        iotest::Rig rig;
        PlugBoard(rig, 0, 7);
        PlugBoard(rig, 2, 3);
        rig.AddImage(L"CBufferManagerPCI1500", 2, 2);
        if (c.boardNr != nullptr)
            rig.Set(L"Image_BoardNr", c.boardNr);
        rig.Start();
        Log const log = simcard::TakeLog();
        // Ends the test before log[2] could be read out of range.
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[1], "APCI1500_GetPCISlot():7,3=2");
        EXPECT_EQ(log[2], c.setBoard);
    }
}

// One board is found, so index 0 is the sole valid one and even 1 is refused. The upper limit
// comes from the search, which is why initialising and searching are logged before the refusal. No
// board was selected by then, so End has nothing to close.
TEST(Apci1500, BoardNumberBeyondTheBoardsFoundIsRefused) {
    for (wchar_t const* board : {L"1", L"4", L"-1"}) {
        iotest::Rig rig;
        PlugBoard(rig, 0, 7);
        rig.AddImage(L"CBufferManagerPCI1500", 2, 2);
        rig.Set(L"Image_BoardNr", board);
        rig.Start();
        EXPECT_EQ(simcard::TakeLog().size(), 2u) << board;
        EXPECT_EQ(rig.Messages(L"boards found").size(), 1u) << board;
        rig.End();
        EXPECT_TRUE(simcard::TakeLog().empty()) << board;
    }
}

// The clean-up depends on how far the start came. Up to the slot search nothing is undone; from
// SetBoardInformation on, its own failure included, the handle is closed; once OutputOn has
// succeeded, OutputOff comes before the closing.
TEST(Apci1500, EveryFailingStartCallIsReportedWithItsCleanUp) {
    struct Case {
        char const* call;
        long result;
        std::size_t before;  // start calls that succeed first
        char const* failing;
        wchar_t const* message;
        Log cleanUp;
    } const cases[] = {
        {"APCI1500_InitCompiler", 4, 0, "APCI1500_InitCompiler(0)=4", L"APCI1500_InitCompiler Error\n", {}},
        {"APCI1500_GetPCISlot", -3, 1, "APCI1500_GetPCISlot()=-3", L"No PCI1500 board or GetPCISlot Error: -3\n", {}},
        {"APCI1500_SetBoardInformation",
         2,
         2,
         "APCI1500_SetBoardInformation(5)=2",
         L"Set Board Information Error: 2\n",
         {"APCI1500_CloseBoardHandle()=0"}},
        {"APCI1500_GetHardwareInformation",
         5,
         3,
         "APCI1500_GetHardwareInformation()=5",
         L"Get Hardware Information Error: 5\n",
         {"APCI1500_CloseBoardHandle()=0"}},
        {"APCI1500_TestInput",
         6,
         4,
         "APCI1500_TestInput()=6",
         L"Test Input Error: 6\n",
         {"APCI1500_CloseBoardHandle()=0"}},
        {"APCI1500_OutputOn",
         7,
         5,
         "APCI1500_OutputOn()=7",
         L"Output On Error: 7\n",
         {"APCI1500_CloseBoardHandle()=0"}},
        {"APCI1500_OutputReset",
         8,
         6,
         "APCI1500_OutputReset(0xFFFF)=8",
         L"Output Reset Error: 8\n",
         {"APCI1500_OutputOff()=0", "APCI1500_CloseBoardHandle()=0"}},
    };
    for (Case const& c : cases) {
        iotest::Rig rig;
        PlugBoard(rig, 0, 5);
        CBufferManager* image = rig.AddImage(L"CBufferManagerPCI1500", 2, 2);
        simcard::FailCall(c.call, c.result);
        rig.Start();
        Log const log = simcard::TakeLog();
        // The expected log is built from the successful start: for OutputOn, five calls of kStart,
        // the failing line and one closing call, seven lines in all.
        Log expected(kStart.begin(), kStart.begin() + static_cast<std::ptrdiff_t>(c.before));
        expected.push_back(c.failing);
        expected.insert(expected.end(), c.cleanUp.begin(), c.cleanUp.end());
        EXPECT_EQ(log, expected) << c.call;
        EXPECT_EQ(rig.Messages(c.message).size(), 1u) << c.call;
        image->RegularCall();
        rig.End();
        EXPECT_TRUE(simcard::TakeLog().empty()) << c.call << ": no call after a failed start";
        EXPECT_EQ(simcard::BadHandleCalls(), 0) << c.call;
    }
}

// The message names the step and the port that failed, and it stays single although failures are
// queued for more than one call.
TEST(Apci1500, DeadBoardIsReportedOnce) {
    iotest::Rig rig;
    PlugBoard(rig, 0, 5);
    CBufferManager* image = rig.AddImage(L"CBufferManagerPCI1500", 2, 2);
    rig.Start();
    for (int i = 0; i < 3; ++i)
        simcard::FailCall("APCI1500_Set8DigitalOutputOn", -1);
    for (int cycle = 0; cycle < 3; ++cycle)
        image->RegularCall();
    EXPECT_EQ(rig.Messages(L"exchange with the card failed (switching on port 1)").size(), 1u);
}

}  // namespace
