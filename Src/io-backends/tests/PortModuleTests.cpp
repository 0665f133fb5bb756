// The fieldbus text port over a simulated cifX card, cycle by cycle: when commands are taken in
// plain and counter mode, replies and their counters, cut replies and their message, refused
// stretches; and a PLC simulator in a second process playing a command and its reply.

#include "IoRig.h"

#include "io-backends/common/FieldbusPortModule.h"

#include <gtest/gtest.h>

namespace {

using simcard::Family;
using Lines = std::vector<std::wstring>;

// A started port over a card of 512 input and 512 output bytes. Each settings string is "start
// length counter mode", so "0 80 1" means 80 bytes from offset 0 in counter mode.
struct PortRig {
    explicit PortRig(wchar_t const* input = L"0 80 0", wchar_t const* output = L"0 80 0",
                     wchar_t const* className = L"CCifxPortModule", bool start = true) {
        // The fifth letter tells the classes apart: "CCifPortModule" has 'P' there and gets a Cif
        // card, "CCifxPortModule" has 'x' and gets a Cifx card.
        card =
            &rig.Plug(className[2] == L'i' && className[3] == L'f' && className[4] == L'P' ? Family::Cif : Family::Cifx,
                      0, 512, 512);
        port = rig.AddPort(className);
        rig.Set(L"Port-InputPars", input);
        rig.Set(L"Port-OutputPars", output);
        // The stretches are set before the start. A test that needs input on the card before the
        // port's start passes false and starts the rig itself.
        if (start)
            rig.Start();
    }
    void Cycles(int n) {
        for (int i = 0; i < n; ++i)
            port->RegularCall();
    }
    Lines Taken() { return rig.tree.decoder->Lines(); }
    iotest::Rig rig;
    simcard::Card* card = nullptr;
    CFieldbusPortModule* port = nullptr;
};

// Takes ints so that values above 0x7F can be written plainly, and appends one by one so that zero
// bytes stay in the string.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

TEST(PortModule, PlainCommandIsTakenInTheThirdEqualCycleOnce) {
    PortRig plc;
    plc.card->SetInput(0, std::string("START") + '\0');
    // Two equal reads are not enough: a command is taken only when it has stood unchanged for
    // three cycles, so a text the PLC is still writing is not taken half done.
    plc.Cycles(2);
    EXPECT_TRUE(plc.Taken().empty());
    plc.Cycles(1);
    EXPECT_EQ(plc.Taken(), (Lines{L"START"}));
    plc.Cycles(10);
    EXPECT_EQ(plc.Taken(), (Lines{L"START"})) << "not again while the stretch stays";
}

TEST(PortModule, WithdrawnCommandClearsTheReplyStretch) {
    PortRig plc;
    plc.rig.Set(L"Port-Monitor", L"1");
    // PortRig has already started the port, so the flag is set on the module as well as in the
    // settings.
    plc.port->m_monitor = 1;
    plc.card->SetInput(0, "GO");
    plc.Cycles(3);
    plc.rig.tree.decoder->Answer(L"OK");
    // An answer reaches the card with the cycle that follows it, not at the moment it is given.
    plc.Cycles(1);
    EXPECT_EQ(plc.card->Output(0, 3), std::string("OK") + '\0');
    // Two zero bytes cover the whole of "GO", which leaves the command stretch empty.
    plc.card->SetInput(0, std::string(2, '\0'));
    plc.Cycles(3);
    EXPECT_EQ(plc.card->Output(0, 2), "OK") << "cleared in the third empty read, written with the next cycle";
    plc.Cycles(1);
    EXPECT_EQ(simcard::Hex(plc.card->Output(0, 80)), std::string(160, '0'));
    // The withdrawal is logged as an empty text once for each direction, though the stretch stays
    // empty over several cycles.
    EXPECT_EQ(plc.rig.Messages(L"[Port: I]'\n").size(), 1u);
    EXPECT_EQ(plc.rig.Messages(L"[Port: O]'\n").size(), 1u);
    EXPECT_EQ(plc.rig.Messages(L"[Port: I]\t'GO'\n").size(), 1u);
    EXPECT_EQ(plc.rig.Messages(L"[Port: O]\t'OK'\n").size(), 1u);
}

TEST(PortModule, CounterModeTakesANewCounterAndIgnoresChangesUnderTheSameOne) {
    PortRig plc(L"0 80 1");
    // The layout in counter mode is a counter byte, a length byte, then the text: here counter 5,
    // length 3, "ABC".
    plc.card->SetInput(0, Bytes({0x05, 0x03, 'A', 'B', 'C'}));
    plc.Cycles(3);
    EXPECT_EQ(plc.Taken(), (Lines{L"ABC"}));
    // Only byte 0 changes. The new counter makes the same text a second command, which plain mode
    // would not take again.
    plc.card->SetInput(0, Bytes({0x06}));
    plc.Cycles(3);
    EXPECT_EQ(plc.Taken(), (Lines{L"ABC", L"ABC"}));
    // Offset 4 is the third letter after the two leading bytes, so the text is now "ABD". Counter
    // 6 was already taken, and six cycles bring nothing more.
    plc.card->SetInput(4, "D");
    plc.Cycles(6);
    EXPECT_EQ(plc.Taken(), (Lines{L"ABC", L"ABC"}));
}

// Counter and length take two bytes of the 80, which leaves at most 78 for text. 0x4E is exactly
// 78 and 0x7F is 127, which is cut to 78. 0x80 and 0xFF must count as 128 and 255, not as negative
// numbers, and are cut as well. 0x10 is within the limit and gives 16.
TEST(PortModule, CounterModeLengthIsClampedToTheStretch) {
    struct Case {
        int lengthByte;
        std::size_t taken;
    } const cases[] = {{0xFF, 78}, {0x80, 78}, {0x4E, 78}, {0x7F, 78}, {0x10, 16}};
    for (Case const& c : cases) {
        PortRig plc(L"0 80 1");
        std::string text(78, 'x');
        plc.card->SetInput(0, Bytes({0x01, c.lengthByte}) + text);
        plc.Cycles(3);
        ASSERT_EQ(plc.Taken().size(), 1u) << c.lengthByte;
        EXPECT_EQ(plc.Taken()[0].size(), c.taken) << c.lengthByte;
    }
}

TEST(PortModule, CounterModeCommandUnderCounterZeroIsTakenInTheFirstCycle) {
    PortRig plc(L"0 80 1", L"0 80 0", L"CCifxPortModule", false);
    // The input is on the card before the start, so the port's very first read finds the command.
    // Under counter 0 one cycle is enough here, where the other commands need three.
    plc.card->SetInput(0, Bytes({0x00, 0x03, 'A', 'B', 'C'}));
    plc.rig.Start();
    plc.Cycles(1);
    EXPECT_EQ(plc.Taken(), (Lines{L"ABC"}));
}

// The text goes out under the old counter and the counter follows a cycle later. A PLC that waits
// for the counter to change then finds the text already complete.
TEST(PortModule, CounterModeReplyGetsItsCounterOneCycleAfterItsText) {
    PortRig plc(L"0 80 0", L"0 80 1");
    plc.Cycles(1);  // the empty command stretch at start clears the reply stretch once
    plc.rig.tree.decoder->Answer(L"OK");
    plc.Cycles(1);
    // After the first cycle the length 2 and "OK" are there, but the counter is still 0. It
    // becomes 1 with the next cycle.
    EXPECT_EQ(plc.card->Output(0, 80), Bytes({0x00, 0x02, 'O', 'K'}) + std::string(76, '\0'));
    plc.Cycles(1);
    EXPECT_EQ(plc.card->Output(0, 4), Bytes({0x01, 0x02, 'O', 'K'}));
}

TEST(PortModule, CounterModeLengthByteTellsWhatTheStretchHolds) {
    PortRig plc(L"0 80 0", L"0 10 1");
    plc.Cycles(1);
    plc.rig.tree.decoder->Answer(L"ABCDEFGHIJKLMNOPQRST");
    // Two cycles, one for the text and one for its counter.
    plc.Cycles(2);
    // Ten bytes less counter and length leave eight, so the reply of 20 letters ends at 'H' and
    // the length byte says 8, while the message names the full 20. The eleventh byte lies past the
    // stretch and must stay zero.
    EXPECT_EQ(plc.card->Output(0, 11), Bytes({0x01, 0x08}) + "ABCDEFGH" + '\0');
    EXPECT_EQ(plc.rig.Messages(L"length 20 of reply 'ABCDEFGHIJKLMNOPQRST' exceedes").size(), 1u);
}

TEST(PortModule, OverlongReplyIsCutWithItsMessage) {
    PortRig plc;
    std::wstring const reply(100, L'r');
    plc.rig.tree.decoder->Answer(reply.c_str());
    plc.Cycles(1);
    // Reading 81 bytes takes in the first one behind the stretch, which shows that the cut reply
    // does not run over its end.
    EXPECT_EQ(plc.card->Output(0, 81), std::string(80, 'r') + '\0') << "80 bytes, no closing zero in the stretch";
    std::wstring const message = L"CCifxPortModule::OnInputKabel(): length 100 of reply '" + reply +
                                 L"' exceedes parameterized/possible maximum length 80. Truncated.\n";
    EXPECT_EQ(plc.rig.Messages(message.c_str()).size(), 1u);
}

TEST(PortModule, OutputLengthAbove255GivesTheMessageForEveryReply) {
    PortRig plc(L"0 80 0", L"0 300 0");
    plc.rig.tree.decoder->Answer(L"OK");
    plc.Cycles(1);
    EXPECT_EQ(plc.rig.Messages(L"length 2 of reply 'OK' exceedes parameterized/possible maximum length 300").size(),
              1u);
    // The message does not hold the reply back: the card has the whole "OK" after one cycle.
    EXPECT_EQ(plc.card->Output(0, 3), std::string("OK") + '\0');
}

TEST(PortModule, CifPortNamesItsOwnClassInTheMessage) {
    PortRig plc(L"0 80 0", L"0 4 0", L"CCifPortModule");
    // No cycle is run here: the length is checked and the message given as soon as the reply
    // arrives.
    plc.rig.tree.decoder->Answer(L"TOOLONG");
    EXPECT_EQ(plc.rig.Messages(L"CCifPortModule::OnInputKabel(): length 7 of reply 'TOOLONG'").size(), 1u);
}

TEST(PortModule, CommandFillingThePlainStretchIsTakenWhole) {
    PortRig plc;
    // With all 80 bytes used there is no closing zero, so the length of the stretch has to end the
    // command.
    plc.card->SetInput(0, std::string(80, 'c'));
    plc.Cycles(3);
    EXPECT_EQ(plc.Taken(), (Lines{std::wstring(80, L'c')}));
}

TEST(PortModule, CommandsAreWindows1252) {
    PortRig plc;
    // The literal is split after \xFC because the 'f' that follows would otherwise be read as a
    // further hex digit. In Windows-1252 0xFC is u with diaeresis and 0x80 is the euro sign.
    plc.card->SetInput(0, "Pr\xFC"
                          "fung \x80");
    plc.Cycles(3);
    EXPECT_EQ(plc.Taken(), (Lines{L"Pr\u00FCfung \u20AC"}));
    plc.rig.tree.decoder->Answer(L"\u00C4nderung");
    plc.Cycles(1);
    EXPECT_EQ(plc.card->Output(0, 8), "\xC4nderung");
}

// The cases are a negative start or length, a counter stretch of one byte that cannot hold counter
// and length, and stretches that are too long or lie too far out, such as 65530 + 80 = 65610. One
// bad stretch is enough to refuse both.
TEST(PortModule, UnusableStretchesAreRefusedWithOneMessage) {
    struct Case {
        wchar_t const* input;
        wchar_t const* output;
    } const cases[] = {{L"-1 80 0", L"0 80 0"},       {L"0 -5 0", L"0 80 0"},    {L"0 80 0", L"0 1 1"},
                       {L"0 1 1", L"0 80 0"},         {L"0 70000 0", L"0 80 0"}, {L"0 80 0", L"65530 80 0"},
                       {L"0 80 0", L"0 2000000000 0"}};
    for (Case const& c : cases) {
        PortRig plc(c.input, c.output);
        EXPECT_EQ(plc.rig.Messages(L"stretches refused").size(), 1u) << c.input << " / " << c.output;
        EXPECT_FALSE(plc.port->HasBuffers());
        // The log is emptied after the start, so an empty log at the end shows that neither the
        // four cycles nor the reply called the card's library.
        simcard::ClearLog();
        plc.card->SetInput(0, "X");
        plc.Cycles(4);
        plc.rig.tree.decoder->Answer(L"OK");
        EXPECT_TRUE(simcard::TakeLog().empty());
        EXPECT_TRUE(plc.Taken().empty());
    }
}

TEST(PortModule, SettingsAppliedReopenTheCardForTheNewStretches) {
    PortRig plc;
    // Drops the calls made at the start, so that the log holds just the reopening and one cycle.
    simcard::ClearLog();
    plc.port->ApplySettings(0, 10, 20, 1, 30, 40, 0);
    EXPECT_EQ(plc.rig.Setting(L"Port-InputPars"), L"10 20 1");
    EXPECT_EQ(plc.rig.Setting(L"Port-OutputPars"), L"30 40 0");
    plc.Cycles(1);
    std::vector<std::string> const log = simcard::TakeLog();
    // The order matters: the channel is closed before the driver, and the driver is opened again
    // before the channel. The one cycle then reads 20 bytes from offset 10 and writes 40 from
    // offset 30. The last 10 in both calls is the timeout.
    EXPECT_EQ(log, (std::vector<std::string>{"xChannelClose()=0", "xDriverClose()=0", "xDriverOpen()=0",
                                             "xDriverEnumBoards(0,109)=0", "xChannelOpen(cifX0,0)=0",
                                             "xChannelIORead(0,10,20,10)=0", "xChannelIOWrite(0,30,40,10)=0"}));
}

TEST(PortModule, PlcSimulatorInASecondProcessPlaysCommandsAndReadsReplies) {
    // Commands are plain at offset 0. Replies are in counter mode at offset 100, so that the
    // script can tell one reply from the next.
    PortRig plc(L"0 80 0", L"100 80 1");
    std::size_t answered = 0;
    std::string errors;
    // The empty text between the commands withdraws START, and the script waits until the reply's
    // counter byte is back at 0. The reply to STOP still carries counter 2: the port goes on
    // counting although the stretch was cleared.
    int const exitCode = plc.rig.RunSimPlc(
        "card cifx 0\n"
        "text 0 80 \"START\"\n"
        "waitctext 100 1 \"OK START\" 5000\n"
        "text 0 80 \"\"\n"
        "wait 100 00 5000\n"
        "text 0 80 \"STOP\"\n"
        "waitctext 100 2 \"OK STOP\" 5000\n",
        [&] {
            plc.port->RegularCall();
            Lines const taken = plc.Taken();
            // Taken() gives the whole list each time, so the count kept outside the lambda makes
            // sure that each command is answered once.
            for (; answered < taken.size(); ++answered)
                plc.rig.tree.decoder->Answer((L"OK " + taken[answered]).c_str());
        },
        &errors);
    EXPECT_EQ(exitCode, 0) << errors;
    EXPECT_EQ(plc.Taken(), (Lines{L"START", L"STOP"}));
    EXPECT_NE(simcard::Card::Open(Family::Cifx, 0), nullptr) << "the simulator leaves the card plugged in";
}

TEST(PortModule, DialogWithoutTheWindowLibrarySaysSo) {
    for (wchar_t const* className : {L"CCifxPortModule", L"CCifPortModule"}) {
        PortRig plc(L"0 80 0", L"0 80 0", className);
        // With no window library loaded the call must return with just a message, which names the
        // port's own class.
        plc.port->OnPopupDialog();
        std::wstring const message = std::wstring(className) + L": no window library loaded (IoBackendsUi)\n";
        EXPECT_EQ(plc.rig.Messages(message.c_str()).size(), 1u) << className;
    }
}

}  // namespace
