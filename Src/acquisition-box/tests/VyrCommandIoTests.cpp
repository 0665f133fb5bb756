// The register protocol on a simulated box through the container and the USB interface module:
// the records of a table of calls against an independent writer, register reads, the FIFO reset,
// the drain of stale replies, the communication reset, and a box that is not open.

#include "FenwickTestSupport.h"

#include "acquisition-box/VyrCommandIo.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace {

using fenwicktest::BoxFixture;
using fenwicktest::Hex;

// Maps each case name to its expected hex text by cutting a line at its first blank. A missing
// file gives an empty map, which the size check in the test below catches. If a name occurs twice,
// the later line wins.
std::map<std::string, std::string> GoldenRecords() {
    std::ifstream file(fenwicktest::TestData() + "/records.txt");
    std::map<std::string, std::string> cases;
    std::string line;
    while (std::getline(file, line)) {
        size_t const blank = line.find(' ');
        cases[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return cases;
}

class CommandIo : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can dereference the
    // container without checking it again.
    void SetUp() override {
        box.Build();
        ASSERT_NE(&box.Container(), nullptr);
    }
    // Connected through the box system stand-in, so that the box decides on numbering.
    void ConnectWithBox(int model, int masterVersion) {
        box.system.modelCode = model;
        box.system.masterVersion = masterVersion;
        ASSERT_TRUE(box.Container().Connect());
        box.Box().ClearLog();
    }
    // Writes 1 to register 8 of module 0x41 in the simulated box directly, so nothing shows up in
    // the record log. Without an enabled channel the box refuses the start command.
    void EnableChannels() { box.Box().SetRegister(0x41, 8, {1}); }

    BoxFixture box;
};

TEST_F(CommandIo, RecordsEqualTheIndependentWriter) {
    std::map<std::string, std::string> const golden = GoldenRecords();
    ASSERT_EQ(golden.size(), 11u);
    // An 11-byte record spends four bytes on length, module, code and register, as in 04 00 03 f4
    // 01, which leaves seven for values. Nine values therefore cannot fit into one such record.
    uint8_t const nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    using Call = std::function<bool(CVyrBoxModuleInterface*)>;
    struct Case {
        char const* name;
        // Chooses the way the box is opened: true goes through Connect(), where numbering is
        // decided, false opens the command pipes only.
        bool numbered;
        Call call;
    };
    std::vector<Case> const cases = {
        {"nine_values_to_a_module", false,
         [&](auto* b) { return CVyrCommandIo(b).WriteRegisterValues(0x41, 0x0F, nine, 9); }},
        {"nine_values_to_all_modules", false,
         [&](auto* b) { return CVyrCommandIo(b).WriteRegisterValuesAllModules(0x0A, nine, 9); }},
        {"write_to_module_0", false, [](auto* b) { return CVyrCommandIo(b).WriteRegister(0x00, 0xF2, 0); }},
        {"write_to_master_b7", false, [](auto* b) { return CVyrCommandIo(b).WriteRegister(0x01, 0xB7, 0x55); }},
        {"start_conversion", false, [](auto* b) { return CVyrCommandIo(b).Command(0xF4); }},
        {"stop_conversion", false, [](auto* b) { return CVyrCommandIo(b).Command(0xF2); }},
        {"reset", false, [](auto* b) { return CVyrCommandIo(b).Command(0xF5); }},
        {"acknowledge_alone", false, [](auto* b) { return CVyrCommandIo(b).CommandValues(0xF0, 0, 0, nullptr, 0); }},
        {"read_register", false,
         [](auto* b) {
             // Register 0xB0 holds nine data bytes here. The return value counts those alone, not
             // the leading bytes of the reply.
             uint8_t buffer[64];
             return CVyrCommandIo(b).ReadRegister(0x41, 0xB0, buffer, sizeof buffer) == 9;
         }},
        {"numbered_across_objects", true,
         [](auto* b) {
             // Each call makes a new CVyrCommandIo, so the expected records only come out if the
             // running number lives outside that object.
             bool ok = CVyrCommandIo(b).Command(0xF2);
             // The call stands before "&& ok", so it is made even after a failure and the log
             // still gets all its records.
             ok = CVyrCommandIo(b).WriteRegister(0x41, 8, 1) && ok;
             return CVyrCommandIo(b).WriteRegisterAllModules(10, 48) && ok;
         }},
        {"numbered_wraps", true,
         [](auto* b) {
             bool ok = true;
             // 257 is one more than the 256 values of a byte, so a number kept in one byte has to
             // start over within this loop.
             for (int i = 0; i < 257; ++i)
                 ok = CVyrCommandIo(b).Command(0xF2) && ok;
             return ok;
         }},
    };
    for (Case const& c : cases) {
        // A fixture per case keeps the log, the registers and the running number of one call out
        // of the next.
        BoxFixture fresh;
        fresh.Build();
        // Needed by start_conversion, which the box would otherwise answer with an error, making
        // the call return false.
        fresh.Box().SetRegister(0x41, 8, {1});
        if (c.numbered) {
            ASSERT_TRUE(fresh.Container().Connect());
        } else {
            fresh.OpenCommands();
        }
        // Connect() may have sent records of its own; only those of the call under test are to be
        // compared.
        fresh.Box().ClearLog();
        EXPECT_TRUE(c.call(&fresh.Container())) << c.name;
        // Records without an acknowledge go out while the call has returned already.
        platform::testing::Eventually([&] { return Hex(fresh.Box().Log()) == golden.at(c.name); });
        // Repeats the comparison that the wait above has polled, so that a mismatch is reported
        // with both texts. A name missing from the golden file makes at() throw.
        EXPECT_EQ(Hex(fresh.Box().Log()), golden.at(c.name)) << c.name;
        EXPECT_TRUE(fresh.Texts(L"CVyr").empty()) << c.name;
    }
}

// Besides the seven known codes the table takes unused neighbours such as 0x05 and 0xF1, so a
// lookup by range instead of by exact code would be noticed. The codes are kept as int so that a
// failure prints a number and not a character.
TEST(CommandIoNames, EveryCodeHasItsDisplayName) {
    std::pair<int, std::wstring> const names[] = {
        {0x03, L"Write register"},
        {0x04, L"Read register"},
        {0xF0, L"Acknowledge"},
        {0xF2, L"Stop conversion"},
        {0xF3, L"Write register all modules"},
        {0xF4, L"Start conversion"},
        {0xF5, L"Reset"},
        {0x00, L"Unknown"},
        {0x05, L"Unknown"},
        {0xF1, L"Unknown"},
        {0xFF, L"Unknown"},
    };
    for (auto const& [code, name] : names)
        EXPECT_EQ(CVyrCommandIo::CommandName(static_cast<uint8_t>(code)), name) << code;
}

TEST_F(CommandIo, NoNumberingBelowModelTwoOrMasterSeven) {
    // Each pair misses just one condition: model 1 with a high master version, then model 2 with
    // version 6, one below the limit.
    for (auto [model, version] : {std::pair{1, 9}, std::pair{2, 6}}) {
        BoxFixture fresh;
        fresh.Build();
        fresh.system.modelCode = model;
        fresh.system.masterVersion = version;
        ASSERT_TRUE(fresh.Container().Connect());
        fresh.Box().ClearLog();
        EXPECT_TRUE(CVyrCommandIo(&fresh.Container()).Command(0xF2));
        // Two records of 11 bytes: length 1 with code 0xF2, then length 1 with code 0xF0 for the
        // acknowledge. The bytes after the code stay zero, as no number is added.
        EXPECT_EQ(Hex(fresh.Box().Log()), "01f2000000000000000000 01f0000000000000000000");
    }
}

TEST_F(CommandIo, ReadRegisterGivesTheDataLengthAndZeroesTheRest) {
    box.OpenCommands();
    box.Box().SetRegister(0x41, 0x20, {0x11, 0x22, 0x33, 0x44});
    uint8_t buffer[64];
    // The 0xAA pattern makes the zeroes of ReadRegister() visible: 4 data bytes leave 64 - 4 = 60
    // cleared ones.
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    EXPECT_EQ(CVyrCommandIo(&box.Container()).ReadRegister(0x41, 0x20, buffer, 64), 4);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(std::count(buffer + 4, buffer + 64, 0), 60);
    uint8_t small[2] = {0xAA, 0xAA};
    // The result is the length of the register, not the number of bytes copied. With room for 1
    // byte it is still 4, so a caller must not take it as the filled part of its buffer. The
    // second element guards against writing past the given size.
    EXPECT_EQ(CVyrCommandIo(&box.Container()).ReadRegister(0x41, 0x20, small, 1), 4);
    EXPECT_EQ(small[0], 0x11);
    EXPECT_EQ(small[1], 0xAA);
}

TEST_F(CommandIo, ErrorRepliesFailTheCommandWithTheirText) {
    box.OpenCommands();
    // No channel is enabled yet, so this has to come before EnableChannels().
    EXPECT_FALSE(CVyrCommandIo(&box.Container()).Command(0xF4));
    EXPECT_EQ(box.Texts(L"Command error"),
              std::vector<std::wstring>{L"VYR system error: CVyrRegisterReadbackMessage: Command error!\nReported from "
                                        L"'Master PIC': Vyr Error Source is 'Master PIC', Type is 'start command "
                                        L"without any enabled channels'\n"});
    uint8_t buffer[8];
    // A failed read gives 0, the same as no data; the reason is found only in the report.
    EXPECT_EQ(CVyrCommandIo(&box.Container()).ReadRegister(0x42, 0xB0, buffer, sizeof buffer), 0);
    EXPECT_EQ(box.Texts(L"unknown command/address").size(), 1u);
    EnableChannels();
    EXPECT_TRUE(CVyrCommandIo(&box.Container()).Command(0xF4));
    EXPECT_TRUE(box.Box().Running());
    // The box is running since the previous start, so this is a second kind of refusal and not the
    // missing channel again.
    EXPECT_FALSE(CVyrCommandIo(&box.Container()).Command(0xF4));
    EXPECT_EQ(box.Texts(L"system already running").size(), 1u);
}

TEST_F(CommandIo, AReplyThatFitsNothingIsReportedAndThePipeDrained) {
    box.OpenCommands();
    // Nine bytes whose first byte announces the eight that follow, so the length is consistent and
    // yet the reply matches no known form.
    box.Box().QueueStale({8, 0, 1, 0xF0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(CVyrCommandIo(&box.Container()).WriteRegister(0x41, 8, 1));
    EXPECT_EQ(box.Texts(L"Format error").size(), 1u);
    // EmptyCommandInputPipe() reports only when it fails, so silence means that the drain came to
    // its end.
    EXPECT_TRUE(box.Texts(L"EmptyCommandInputPipe").empty());
    std::vector<boxsim::Record> const log = box.Box().Log();
    ASSERT_EQ(log.size(), 4u);
    // The drain shows up as a read of register 0xD0 at module 1, followed by an acknowledge.
    // ResetCommunication() below ends with the same two records.
    EXPECT_EQ(log[2][1], 0x01);
    EXPECT_EQ(log[2][3], 0xD0);
    // In step again.
    EXPECT_TRUE(CVyrCommandIo(&box.Container()).WriteRegister(0x41, 8, 2));
    EXPECT_EQ(box.Box().Register(0x41, 8), std::vector<uint8_t>{2});
}

TEST_F(CommandIo, CommandFifoResetIsFalseAfterAStaleReply) {
    box.OpenCommands();
    // A well-formed read reply: length 5, module 0x41, code 0x04, register 0x08, value 1. It is
    // wrong only because nobody asked for it.
    box.Box().QueueStale({5, 0, 0x41, 0x04, 0x08, 1});
    CVyrCommandIo io(&box.Container());
    EXPECT_FALSE(io.CommandFifoReset());
    std::vector<std::wstring> const faulty = box.Texts(L"faulty response");
    ASSERT_EQ(faulty.size(), 1u);
    EXPECT_EQ(faulty[0], L"Flush error: CVyrCommandIo::CommandFifoReset() received faulty response on box ''\tMessage: "
                         L"'0x05 0000 0x41 0x04 0x08 0x01 '\n");
    EXPECT_EQ(box.reports.Containing(L"faulty response")[0].category, PrWin::CatDebugging);
    EXPECT_EQ(box.reports.Containing(L"faulty response")[0].style, PrWin::StyleLine);
    // A wrong reply and no reply give different reports; this text belongs to the time out.
    EXPECT_TRUE(box.Texts(L"CommandFifoReset() failed").empty());
    // The first call has used up the stale reply, so the same object now succeeds.
    EXPECT_TRUE(io.CommandFifoReset());
    EXPECT_EQ(box.Box().Register(0x00, 0xF2), std::vector<uint8_t>{0});
}

TEST_F(CommandIo, EmptyCommandInputPipe) {
    box.OpenCommands();
    CVyrCommandIo io(&box.Container());
    // An old acknowledge from module 1 is skipped on the way and does not count as a failure.
    box.Box().QueueStale({3, 0, 1, 0xF0});
    EXPECT_TRUE(io.EmptyCommandInputPipe());
    box.Box().InjectError(0x10, 12);
    EXPECT_TRUE(io.EmptyCommandInputPipe());
    // Only the error type differs from the injection before: 12 is accepted as the end of the
    // drain, 13 is not.
    box.Box().InjectError(0x10, 13);
    box.Box().QueueStale({3, 0, 1, 0xF0});
    EXPECT_FALSE(io.EmptyCommandInputPipe());
    std::vector<std::wstring> const failed = box.Texts(L"EmptyCommandInputPipe() failed");
    ASSERT_EQ(failed.size(), 1u);
    // The failure report lists what was read, the stale acknowledge first and then the error
    // reply, whose last byte 0x0d is the injected 13. The box name is empty because the pipes were
    // opened without Connect().
    EXPECT_EQ(failed[0],
              L"Flush error: CVyrCommandIo::EmptyCommandInputPipe() failed on box '', received\n\tMessage: '0x03 0000 "
              L"0x01 0xf0 '\tMessage: '0x05 0000 0x01 0xf7 0x10 0x0d '\n");
}

TEST_F(CommandIo, ResetCommunicationRunsEveryStep) {
    box.OpenCommands();
    // The injected error makes the result false, but the seven records below show that a failed
    // step does not stop the later ones.
    box.Box().InjectError(0x01, 2);
    EXPECT_FALSE(CVyrCommandIo(&box.Container()).ResetCommunication(true));
    EXPECT_EQ(Hex(box.Box().Log()), "01f2000000000000000000 01f0000000000000000000 040003f401000000000000 "
                                    "040003f200000000000000 040003f000000000000000 030104d000000000000000 "
                                    "01f0000000000000000000");
    EXPECT_EQ(box.Box().Register(0x00, 0xF4), std::vector<uint8_t>{1});
    // The injected error is spent, so a second run succeeds.
    EXPECT_TRUE(CVyrCommandIo(&box.Container()).ResetCommunication(false));
}

TEST_F(CommandIo, ABoxThatIsNotOpen) {
    CVyrCommandIo io(&box.Container());
    uint8_t buffer[4] = {9, 9, 9, 9};
    // True does not prove that a command reached a box: with the pipes closed the calls succeed
    // without sending anything.
    EXPECT_TRUE(io.Command(0xF4));
    EXPECT_TRUE(io.WriteRegister(0x41, 8, 1));
    EXPECT_EQ(io.ReadRegister(0x41, 8, buffer, sizeof buffer), 0);
    EXPECT_TRUE(io.EmptyCommandInputPipe());
    EXPECT_TRUE(io.ResetCommunication(true));
    // Has to stand before CommandFifoReset(), the one call here that reports a closed box.
    EXPECT_TRUE(box.reports.Reports().empty());
    EXPECT_FALSE(io.CommandFifoReset());
    EXPECT_EQ(
        box.Texts(L"CommandFifoReset() failed"),
        std::vector<std::wstring>{L"Flush error: CVyrCommandIo::CommandFifoReset() failed on box '', time out\n"});
    EXPECT_TRUE(box.Box().Log().empty());
}

TEST_F(CommandIo, ALateReplyCountsAsNone) {
    box.OpenCommands();
    box.Box().DelayReplies(3400);
    // The delay outlasts the wait for the acknowledge. The write itself was carried out, as the
    // read below gets the value 1, so false does not mean that the register is unchanged.
    EXPECT_FALSE(CVyrCommandIo(&box.Container()).WriteRegister(0x41, 8, 1));
    EXPECT_TRUE(box.Texts(L"CVyr").empty());
    // The read's own reply comes before the late acknowledge, which stays behind as stale.
    uint8_t buffer[4];
    EXPECT_EQ(CVyrCommandIo(&box.Container()).ReadRegister(0x41, 8, buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], 1);
    size_t const sent = box.Box().RepliesSent();
    // Waits until the late acknowledge is really out; drained earlier, the pipe could still
    // receive it afterwards.
    ASSERT_TRUE(platform::testing::Eventually([&] { return box.Box().RepliesSent() == sent + 1; }));
    EXPECT_TRUE(CVyrCommandIo(&box.Container()).EmptyCommandInputPipe());
}

}  // namespace

namespace {

TEST(CommandIoWrites, NoFreeTransferIsATimeOutWithTheBoxName) {
    BoxFixture box;
    box.Build();
    // Connect() gives the box its name 'A', which the report must show, and it has to come before
    // output is held, since it needs working transfers.
    ASSERT_TRUE(box.Container().Connect());
    box.Device().HoldOut(0x01, true);
    CVyrCommandIo io(&box.Container());
    // Writes without an acknowledge take the four transfers of the queue.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(io.WriteRegister(0x00, 0xF0, 0));
    // The fifth write finds all four transfers still held, so it fails before it can wait for any
    // acknowledge.
    EXPECT_FALSE(io.WriteRegister(0x41, 8, 1));
    EXPECT_EQ(box.Texts(L"CommandValues"),
              std::vector<std::wstring>{L"Time out: CVyrCommandIo::CommandValues() failed on box 'A'\n"});
    // Lets the held transfers go before the fixture is torn down.
    box.Device().HoldOut(0x01, false);
}

}  // namespace
