// The cifX and CIF process images over simulated cards: the card driver shared with the port
// module, board names, area offsets, created settings, each failing opening call, separate
// channels per board, stretches outside the cards, host states.

#include "IoRig.h"

#include "io-backends/common/FieldbusPortModule.h"
#include "io-backends/simcard/Cifx.h"

#include "module-framework/CommandNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Log = std::vector<std::string>;
using simcard::Family;

// Counts the log lines that begin with the name; rfind from position 0 is a prefix test. Failed
// calls are logged too, so this counts attempts, not successes.
std::size_t CallsOf(Log const& log, char const* call) {
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](std::string const& line) { return line.rfind(call, 0) == 0; }));
}

// Two users of board 0 lead to one opening of the driver and one of the channel. The image,
// leaving first, writes its four output bytes off and leaves the channel open. The port module, as
// last user, closes the channel and then the driver, in that order because the channel depends on
// the open driver.
TEST(CifxImage, ImageAndPortModuleShareDriverAndChannelUntilBothHaveGone) {
    iotest::Rig rig;
    rig.Plug(Family::Cifx, 0, 256, 256);
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 4, 4);
    CFieldbusPortModule* port = rig.AddPort(L"CCifxPortModule");
    // The first two numbers are offset and length in the card's area. The logged exchange
    // (0,100,80,10) shows them as area 0, offset 100 and 80 bytes, followed by the timeout in
    // milliseconds.
    rig.Set(L"Port-InputPars", L"100 80 0");
    rig.Set(L"Port-OutputPars", L"100 80 0");
    rig.Start();
    EXPECT_EQ(simcard::TakeLog(), (Log{"xDriverOpen()=0", "xDriverEnumBoards(0,109)=0", "xChannelOpen(cifX0,0)=0"}));
    rig.Remove(image);
    EXPECT_EQ(simcard::TakeLog(), (Log{"xChannelIOWrite(0,0,4,10)=0"}))
        << "the outputs written off; the port module still holds the card";
    port->RegularCall();
    EXPECT_EQ(simcard::TakeLog(), (Log{"xChannelIORead(0,100,80,10)=0", "xChannelIOWrite(0,100,80,10)=0"}));
    rig.Remove(port);
    EXPECT_EQ(simcard::TakeLog(), (Log{"xChannelClose()=0", "xDriverClose()=0"}));
    EXPECT_EQ(simcard::BadHandleCalls(), 0);
}

TEST(CifxImage, BoardTwoOpensTheChannelOfCifx2) {
    iotest::Rig rig;
    rig.Plug(Family::Cifx, 2, 64, 64);
    rig.AddImage(L"CBufferManagerCifx", 2, 2);
    rig.Set(L"Image_CifBoard", L"2");
    rig.Start();
    EXPECT_EQ(simcard::TakeLog(), (Log{"xDriverOpen()=0", "xDriverEnumBoards(2,109)=0", "xChannelOpen(cifX2,0)=0"}));
}

// Image_CifStart holds the input offset and then the output offset. Image bytes count from 1 and
// card bytes from 0, so input byte 4 is card byte 16 + 4 - 1 = 19 and output byte 1 is card byte
// 32.
TEST(CifxImage, StartsPlaceTheImageInTheCardsAreas) {
    iotest::Rig rig;
    simcard::Card& card = rig.Plug(Family::Cifx, 0, 64, 64);
    card.SetInput(16, "\x01\x02\x03\x04");
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 4, 4);
    rig.Set(L"Image_CifStart", L"16 32");
    rig.Start();
    simcard::ClearLog();
    image->WriteByte(-1, 0x5A);
    image->RegularCall();
    EXPECT_EQ(simcard::TakeLog(), (Log{"xChannelIORead(0,16,4,10)=0", "xChannelIOWrite(0,32,4,10)=0"}));
    EXPECT_EQ(image->ReadByte(1), 1) << "input byte 1 is byte 16 of the input area";
    EXPECT_EQ(image->ReadByte(4), 4);
    // Six bytes from 31 on take in one byte before the image's four and one behind them, so 0x5A
    // has to stand in second place.
    EXPECT_EQ(simcard::Hex(card.Output(31, 6)), "005a00000000") << "output byte 1 is byte 32, nothing beyond";
}

TEST(CifxImage, MissingSettingsAreCreatedWithTheirDefaults) {
    iotest::Rig rig;
    rig.Plug(Family::Cifx, 0, 64, 64);
    // Negative lengths make AddImage leave the buffer line out of the configuration file.
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", -1, -1);
    rig.Start();
    EXPECT_EQ(rig.Setting(L"Image_CifStart"), L"0 0");
    EXPECT_EQ(rig.Setting(L"Image_CifBoard"), L"0");
    simcard::ClearLog();
    image->RegularCall();
    EXPECT_EQ(simcard::TakeLog(), (Log{"xChannelIORead(0,0,0,10)=0", "xChannelIOWrite(0,0,0,10)=0"}))
        << "without lengths the exchange moves no bytes";
}

// A failed opening is told in three ways: the driver's line with the result in hex, the message
// box, and the image's own line. Calls already made are not undone, so the failing call is the
// last one in the log.
TEST(CifxImage, EveryFailingOpeningCallIsReportedAndTheImageWorksInMemory) {
    struct Case {
        char const* call;
        wchar_t const* message;
        bool driverStaysOpen;
    } const cases[] = {
        {"xDriverOpen", L"CifxDrv: xDriverOpen failed 800a0001\n", false},
        {"xDriverEnumBoards", L"CifxDrv: xDriverEnumBoards failed 800a0001\n", true},
        {"xChannelOpen", L"CifxDrv: xChannelOpen failed 800a0001\n", true},
    };
    for (Case const& c : cases) {
        iotest::Rig rig;
        rig.Plug(Family::Cifx, 0, 64, 64);
        CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 2, 2);
        simcard::FailCall(c.call, static_cast<long>(cifx::CIFX_INVALID_PARAMETER));
        rig.Start();
        EXPECT_EQ(rig.Messages(c.message).size(), 1u) << c.call;
        EXPECT_EQ(rig.Boxes(),
                  (std::vector<std::wstring>{L"CifDrvDigIo: Could not establish connection with Board Nr 0"}))
            << c.call;
        EXPECT_TRUE(rig.Messages(L"CifDrvDigIo:").empty()) << c.call << ": the box alone says it";
        EXPECT_EQ(rig.Messages(L"Image: Could not establish connection with Board Nr 0\n").size(), 1u) << c.call;
        Log const log = simcard::TakeLog();
        EXPECT_EQ(log.back().rfind(c.call, 0), 0u) << "a failure closes nothing";
        // Output byte 2 is read back after a cycle, which shows that the cycle neither clears the
        // memory nor calls the card.
        image->WriteByte(-2, 0x42);
        image->RegularCall();
        EXPECT_EQ(image->ReadByte(-2), 0x42) << "the in-memory image serves";
        EXPECT_TRUE(simcard::TakeLog().empty()) << c.call;
        // A driver left open by the failure closes with the next card's last user.
        rig.End();
        rig.AddPort(L"CCifxPortModule");
        rig.tree.Start();
        rig.End();
        EXPECT_EQ(simcard::TakeLog().back(), "xDriverClose()=0");
    }
}

// The driver is opened once, while enumeration and channel are per board. Removing the port module
// closes one channel; the image's next exchange and the count of bad handles show that it was the
// right one.
TEST(CifxImage, TwoBoardsHeldAtOnceKeepTheirOwnChannels) {
    iotest::Rig rig;
    rig.Plug(Family::Cifx, 0, 64, 64);
    rig.Plug(Family::Cifx, 1, 64, 64);
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 2, 2);
    CFieldbusPortModule* port = rig.AddPort(L"CCifxPortModule");
    rig.Set(L"Port-CifBoardNr", L"1");
    rig.Start();
    EXPECT_EQ(simcard::TakeLog(), (Log{"xDriverOpen()=0", "xDriverEnumBoards(0,109)=0", "xChannelOpen(cifX0,0)=0",
                                       "xDriverEnumBoards(1,109)=0", "xChannelOpen(cifX1,0)=0"}));
    rig.Remove(port);
    EXPECT_EQ(simcard::TakeLog(), (Log{"xChannelClose()=0"})) << "the driver stays for board 0";
    image->RegularCall();
    EXPECT_EQ(simcard::TakeLog(), (Log{"xChannelIORead(0,0,2,10)=0", "xChannelIOWrite(0,0,2,10)=0"}));
    EXPECT_EQ(simcard::BadHandleCalls(), 0);
    EXPECT_TRUE(rig.Messages(L"exchange with the card failed").empty());
}

// An attempt to open would log xDriverOpen even with no card plugged, so an empty log means the
// number was refused beforehand.
TEST(CifxImage, BoardsOutsideZeroToThreeAreRefused) {
    for (wchar_t const* board : {L"4", L"-1"}) {
        iotest::Rig rig;
        rig.AddImage(L"CBufferManagerCifx", 2, 2);
        rig.Set(L"Image_CifBoard", board);
        rig.Start();
        EXPECT_TRUE(simcard::TakeLog().empty()) << board;
        EXPECT_EQ(rig.Messages((std::wstring(L"Image: Could not establish connection with Board Nr ") + board).c_str())
                      .size(),
                  1u);
    }
}

// Two different limits are tested. A negative offset is refused at the start without a driver
// call. An offset of 60 with 8 bytes ends at 68 on a card of 64, which shows up in the exchange,
// and the message comes once for three cycles. The write is not cut to the four bytes that would
// fit, so bytes 60 to 63 stay 0.
TEST(CifxImage, StretchesOutsideTheCardAreRefusedAndNothingIsWrittenBeyond) {
    {
        // This rig must be gone before the next is built, since both use the process-wide call log
        // and message box hook.
        iotest::Rig rig;
        rig.Plug(Family::Cifx, 0, 64, 64);
        rig.AddImage(L"CBufferManagerCifx", 4, 4);
        rig.Set(L"Image_CifStart", L"-4 0");
        rig.Start();
        EXPECT_EQ(rig.Messages(L"lies outside the card's areas").size(), 1u);
        EXPECT_TRUE(simcard::TakeLog().empty());
    }
    iotest::Rig rig;
    simcard::Card& card = rig.Plug(Family::Cifx, 0, 64, 64);
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 8, 8);
    rig.Set(L"Image_CifStart", L"60 60");
    rig.Start();
    image->WriteByte(-1, 0x77);
    for (int cycle = 0; cycle < 3; ++cycle)
        image->RegularCall();
    EXPECT_EQ(rig.Messages(L"exchange with the card failed (result 800b0007)").size(), 1u);
    EXPECT_EQ(simcard::Hex(card.Output(60, 4)), "00000000");
}

// DevExchangeIO takes the send offset and size before the receive offset and size, so the setting
// 4 8, input first, appears as (1,8,2,4,2,0). The first user sets the host state to 1, and the
// last one sets it back to 0 before leaving the board. The driver is not closed, unlike the cifX
// one.
TEST(CifImage, ImageAndPortModuleOnCardOneEndInHostStateZeroWithTheDriverOpen) {
    iotest::Rig rig;
    simcard::Card& card = rig.Plug(Family::Cif, 1, 128, 128);
    card.SetInput(4, "\x99");
    CBufferManager* image = rig.AddImage(L"CBufferManagerCif", 2, 2);
    rig.Set(L"Image_CifBoard", L"1");
    rig.Set(L"Image_CifStart", L"4 8");
    CFieldbusPortModule* port = rig.AddPort(L"CCifPortModule");
    rig.Set(L"Port-CifBoardNr", L"1");
    rig.Set(L"Port-InputPars", L"40 20 0");
    rig.Set(L"Port-OutputPars", L"40 20 0");
    rig.Start();
    EXPECT_EQ(simcard::TakeLog(), (Log{"DevOpenDriver(0)=0", "DevInitBoard(1,0)=0", "DevSetHostState(1,1,0)=0"}));
    EXPECT_EQ(card.block().hostState.load(), 1);
    image->WriteByte(-1, 0x31);
    image->RegularCall();
    port->RegularCall();
    EXPECT_EQ(simcard::TakeLog(), (Log{"DevExchangeIO(1,8,2,4,2,0)=0", "DevExchangeIO(1,40,20,40,20,0)=0"}));
    EXPECT_EQ(static_cast<unsigned char>(image->ReadByte(1)), 0x99);
    EXPECT_EQ(simcard::Hex(card.Output(8, 1)), "31");
    rig.Remove(image);
    EXPECT_EQ(simcard::TakeLog().size(), 1u) << "the outputs written off; the port module still holds the card";
    EXPECT_EQ(simcard::Hex(card.Output(8, 2)), "0000");
    rig.Remove(port);
    EXPECT_EQ(simcard::TakeLog(), (Log{"DevSetHostState(1,0,0)=0", "DevExitBoard(1)=0"}));
    EXPECT_EQ(card.block().hostState.load(), 0);
    EXPECT_EQ(simcard::BadHandleCalls(), 0);
}

TEST(CifImage, FailingOpeningShowsOnlyTheBoxTextForTheImageAndTheLineForThePort) {
    for (char const* call : {"DevOpenDriver", "DevInitBoard", "DevSetHostState"}) {
        iotest::Rig rig;
        rig.Plug(Family::Cif, 0, 64, 64);
        rig.AddImage(L"CBufferManagerCif", 2, 2);
        rig.AddPort(L"CCifPortModule");
        // One failure for the image's attempt and one for the port module's, since each entry is
        // used up by one call.
        simcard::FailCall(call, -5);
        simcard::FailCall(call, -5);
        rig.Start();
        EXPECT_EQ(rig.Boxes(),
                  (std::vector<std::wstring>{L"CifDrvDigIo: Could not establish connection with Board Nr 0"}))
            << call;
        EXPECT_TRUE(rig.Messages(L"CifDrvDigIo:").empty()) << call;
        // The cifX image adds a line of its own to the box; this one does not.
        EXPECT_TRUE(rig.Messages(L"Image: Could not").empty()) << call;
        Log const log = simcard::TakeLog();
        EXPECT_EQ(CallsOf(log, call), 2u) << call << ": the port module tries too";
        EXPECT_EQ(rig.Messages(L"PlcText: Could not establish connection with Board Nr 0\n").size(), 1u) << call;
    }
}

// 65530 + 16 = 65546 passes 65535, the largest 16-bit value; cut to 16 bits it would wrap to 10
// and seem to lie inside the card. The refusal comes before the driver is opened, so the host
// state stays 0.
TEST(CifImage, StretchesBeyondSixteenBitsAreRefusedNotCut) {
    iotest::Rig rig;
    simcard::Card& card = rig.Plug(Family::Cif, 0, 64, 64);
    rig.AddImage(L"CBufferManagerCif", 16, 16);
    rig.Set(L"Image_CifStart", L"65530 0");
    rig.Start();
    EXPECT_EQ(rig.Messages(L"lies outside the card's areas").size(), 1u);
    EXPECT_TRUE(simcard::TakeLog().empty());
    EXPECT_EQ(card.block().hostState.load(), 0);
}

}  // namespace

namespace {

// Each direction is lowered from 10000 to 8192, hence two messages. That is still more than the
// card's 64 bytes, so the exchange fails as a whole and the written 0x11 does not arrive.
TEST(CifxImage, HugeImageOnASmallCardIsReportedAndNothingIsWrittenBeyond) {
    iotest::Rig rig;
    simcard::Card& card = rig.Plug(Family::Cifx, 0, 64, 64);
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 10000, 10000);
    rig.Start();
    EXPECT_EQ(rig.Messages(L"Image: image length 10000 taken as 8192").size(), 2u);
    image->WriteByte(-1, 0x11);
    image->RegularCall();
    EXPECT_EQ(rig.Messages(L"exchange with the card failed").size(), 1u);
    EXPECT_EQ(simcard::Hex(card.Output(0, 2)), "0000");
}

}  // namespace

namespace {

// Stands in for the command centre: answers the detailed status with its own and records every
// flow-control command.
class CStatusCentre : public CModule, public CCommandDispatcherClient {
public:
    // Code 6 is the status question and gets the mask the test has set; other codes are answered
    // with 1. A null text is recorded as empty, so a command without one ends in a blank, as in "2
    // ".
    long OnFlowControl(unsigned long code, void const*, wchar_t const* text, void const*) {
        calls.emplace_back(std::to_wstring(code) + L" " + (text != nullptr ? text : L""));
        return code == 6 ? status : 1;
    }
    long status = 0;
    std::vector<std::wstring> calls;
};

// A card that says its fieldbus has no communication (the PLC is gone): at the first such cycle
// of a loss the image asks the centre's detailed status; an object in is ended: the measurement
// stopped with its report when one runs, the configured error entered, the object removed.
// Further cycles of the same loss send nothing; the link back is said once, and a second loss
// ends again.
TEST(CifxImage, NoCommunicationEndsTheTestUnderWayOncePerLoss) {
    using Calls = std::vector<std::wstring>;
    struct Case {
        long status;  // 2 inserted, 8 measuring
        wchar_t const* error;
        Calls calls;
    };
    // Status 2 | 8 with an error configured gives the full sequence. Without the measuring bit
    // there is no report, without a configured error no code 25, and with status 0 the question
    // stays alone. The removal, code 2, comes last, after report and error have been sent for the
    // object.
    for (Case const& c :
         {Case{2 | 8, L"24", Calls{L"6 Details", L"5 Report", L"25 24", L"2 "}},
          Case{2, L"24", Calls{L"6 Details", L"25 24", L"2 "}},
          Case{2 | 8, nullptr, Calls{L"6 Details", L"5 Report", L"2 "}}, Case{0, L"24", Calls{L"6 Details"}}}) {
        iotest::Rig rig;
        rig.Plug(Family::Cifx, 0, 64, 64);
        auto* centre = rig.tree.Add<CStatusCentre>(rig.tree.root, L"Centre", L"Centre");
        centre->status = c.status;
        rig.tree.dispatcher.AddClient(mcAblaufsteuerKommando, centre, AsCommandHandler(&CStatusCentre::OnFlowControl),
                                      L"Centre", nullptr);
        CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 4, 4);
        if (c.error != nullptr)
            rig.Set(L"Image_LinkLostError", c.error);
        rig.Start();
        image->RegularCall();
        EXPECT_TRUE(centre->calls.empty());
        for (int loss = 0; loss < 2; ++loss) {
            // Three failing reads for three cycles: the comparison after them expects the sequence
            // once, not three times.
            for (int i = 0; i < 3; ++i)
                simcard::FailCall("xChannelIORead", cifx::CIFX_DEV_NO_COM_FLAG);
            for (int i = 0; i < 3; ++i)
                image->RegularCall();
            EXPECT_EQ(centre->calls, c.calls) << c.status << " loss " << loss;
            // Emptied before the cycle that restores the link, so anything sent on recovery from
            // the first loss would show in the comparison for the second.
            centre->calls.clear();
            image->RegularCall();
            EXPECT_EQ(rig.Messages(L"communicates again").size(), static_cast<std::size_t>(loss + 1)) << c.status;
        }
        auto const said = rig.Messages(L"no communication with the PLC on board 0");
        ASSERT_EQ(said.size(), 2u) << c.status;
        // The added clause depends on an object being in, not on a measurement running: status 2
        // has it as well as 2 | 8.
        bool const inserted = (c.status & 2) != 0;
        EXPECT_EQ(said[0].find(L": the test under way ends by this fault and is archived as measured") !=
                      std::wstring::npos,
                  inserted)
            << c.status;
        EXPECT_TRUE(rig.Messages(L"exchange with the card failed").empty()) << "the loss is not a failing card";
        // The dispatcher was given a pointer to the centre, so the registration ends before the
        // rig's destructor deletes the centre with the tree.
        rig.tree.dispatcher.RemoveClient(static_cast<CCommandDispatcherClient const*>(centre));
    }
}

}  // namespace
