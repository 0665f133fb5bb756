// Box replies: the names of the tables, the classification of a reply with what it reports, and
// the raw and worded texts.

#include "acquisition-box/VyrMessage.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds box replies byte by byte and checks how they are named, classified and worded. Reply()
// copies the bytes into the message's buffer and then sets the length, which tells Check() and the
// text functions how much of the buffer counts. The copy has no bounds check, so a list must fit
// the buffer. In a well-formed list the first byte counts the bytes after it; receiver, sender,
// command, register and values follow.
CVyrRegisterReadbackMessage Reply(std::vector<unsigned char> const& bytes, int module = 0x41, int reg = 0x08) {
    CVyrRegisterReadbackMessage message(module, reg);
    std::copy(bytes.begin(), bytes.end(), message.Data());
    message.SetLength(static_cast<int>(bytes.size()));
    return message;
}

TEST(VyrMessage, TablesNameAddressesSourcesAndCodes) {
    struct Case {
        unsigned address;
        wchar_t const* kind;
    };
    for (Case const& c : std::vector<Case>{{0x00, L"Host interface"},
                                           {0x05, L"Master PIC"},
                                           {0x0F, L"Reserved"},
                                           {0x10, L"Power Control"},
                                           {0x1C, L"Analog (other)"},
                                           {0x3F, L"DAC"},
                                           {0x7F, L"ADC"},
                                           {0xCF, L"Digital Speed"},
                                           {0xD3, L"Empty slot"},
                                           {0xFE, L"Global"},
                                           {0xFF, L"Power-up"}})
        EXPECT_EQ(fenwick::ModuleKindName(c.address), c.kind) << c.address;
    // The tables differ: 0x10 is "Power Control" as a module address but "FX2" as an error source.
    // A source without a name falls back to its number, as 0x02 does.
    EXPECT_EQ(fenwick::ErrorSourceName(0x10), L"FX2");
    EXPECT_EQ(fenwick::ErrorSourceName(0xE6), L"EP6");
    EXPECT_EQ(fenwick::ErrorSourceName(0x02), L"Module 0x02");
    // A code without a text shows its number in hex; zero comes out as 0000, without the 0x, as
    // zero bytes do in the raw text.
    EXPECT_EQ(fenwick::ErrorCodeText(6), L"Code 0x06");
    EXPECT_EQ(fenwick::ErrorCodeText(0), L"Code 0000");
    EXPECT_EQ(fenwick::ErrorCodeText(12), L"system already running");
    EXPECT_EQ(fenwick::ErrorCodeText(42), L"Slot: Read length");
    EXPECT_EQ(fenwick::ErrorCodeText(43), L"Code 0x2b");
    EXPECT_EQ(fenwick::ErrorCodeText(76), L"FPGA: Write, no acknowledge");
    EXPECT_EQ(fenwick::ErrorCodeText(94), L"Boot: Process");
    EXPECT_EQ(fenwick::ErrorCodeText(95), L"Code 0x5f");
    int named = 0;
    // rfind() from position 0 tests only the start of the text, so whatever does not begin with
    // the fallback "Code " counts as named.
    for (unsigned code = 0; code < 256; ++code)
        named += fenwick::ErrorCodeText(code).rfind(L"Code ", 0) != 0 ? 1 : 0;
    // The five groups hold 66 codes.
    EXPECT_EQ(named, 66);
}

TEST(VyrMessage, ClassificationAndWhatItReports) {
    struct Case {
        char const* what;
        std::vector<unsigned char> bytes;
        int outcome;
        wchar_t const* report;  // null: nothing reported
    };
    // In an error reply, source and code follow the command: 0x10 and 0x0C give "FX2" and "system
    // already running", while code 0 makes the same reply a format error. An acknowledge may carry
    // one extra byte but not five. Register 0x09 fails because Reply() expects 0x08. In the
    // one-byte reply the absent addresses are worded as 0. The last case claims 9 following bytes
    // where there are 4.
    std::vector<Case> const cases = {
        {"time-out", {}, CVyrRegisterReadbackMessage::TimeOut, L"Time out: CVyrRegisterReadbackMessage: Timeout!\n"},
        {"acknowledge", {3, 0, 1, 0xF0}, CVyrRegisterReadbackMessage::Acknowledge, nullptr},
        {"numbered acknowledge", {4, 0, 1, 0xF0, 7}, CVyrRegisterReadbackMessage::Acknowledge, nullptr},
        {"read-back", {6, 0, 0x41, 0x04, 0x08, 1, 2}, CVyrRegisterReadbackMessage::Readback, nullptr},
        {"error reply",
         {5, 0, 1, 0xF7, 0x10, 0x0C},
         CVyrRegisterReadbackMessage::CommandError,
         L"VYR system error: CVyrRegisterReadbackMessage: Command error!\nReported from 'Master PIC': Vyr Error "
         L"Source is 'FX2', Type is 'system already running'\n"},
        {"error reply with code 0",
         {5, 0, 1, 0xF7, 0x10, 0x00},
         CVyrRegisterReadbackMessage::FormatError,
         L"Format error: CVyrRegisterReadbackMessage: Format error!\n  Unexpected reply of length 6 from Master PIC "
         L"(0x01) to Host interface (0000).\n  Command is 0xf7, register is 0x10, and values are \n  0000 \n"},
        {"acknowledge of 9 bytes",
         {8, 0, 1, 0xF0, 0, 0, 0, 0, 0},
         CVyrRegisterReadbackMessage::FormatError,
         L"Format error: CVyrRegisterReadbackMessage: Format error!\n  Unexpected reply of length 9 from Master PIC "
         L"(0x01) to Host interface (0000).\n  Command is 0xf0, register is 0000, and values are \n  0000 0000 0000 "
         L"0000 \n"},
        {"another register",
         {5, 0, 0x41, 0x04, 0x09, 1},
         CVyrRegisterReadbackMessage::FormatError,
         L"Format error: CVyrRegisterReadbackMessage: Format error!\n  Unexpected reply of length 6 from ADC (0x41) to "
         L"Host interface (0000).\n  Command is 0x04, register is 0x09, and values are \n  0x01 \n"},
        {"one byte",
         {0x05},
         CVyrRegisterReadbackMessage::FormatError,
         L"Format error: CVyrRegisterReadbackMessage: Format error!\n  Unexpected reply of length 1 from Host "
         L"interface (0000) to Host interface (0000)\n"},
        {"length byte that lies", {9, 0, 0x41, 0x04, 0x08}, CVyrRegisterReadbackMessage::FormatError, nullptr},
    };
    for (Case const& c : cases) {
        // The recorder must exist before Check() runs, and a new one per case keeps earlier
        // reports out of the count.
        seatest::ReportRecorder reports;
        CVyrRegisterReadbackMessage const message = Reply(c.bytes);
        EXPECT_EQ(message.Check(), c.outcome) << c.what;
        std::vector<seatest::ReportRecorder::Report> const all = reports.Reports();
        // A null report means silence except for a format error: there one report is still
        // required, and only its text goes unchecked.
        if (c.report == nullptr && c.outcome != CVyrRegisterReadbackMessage::FormatError) {
            EXPECT_TRUE(all.empty()) << c.what;
            continue;
        }
        // A wrong count ends the test here, because all[0] would read past the end of an empty
        // list.
        ASSERT_EQ(all.size(), 1u) << c.what;
        if (c.report != nullptr) {
            EXPECT_EQ(all[0].text, c.report) << c.what;
        }
        EXPECT_EQ(all[0].category, PrWin::CatInternal);
        EXPECT_EQ(all[0].style, PrWin::StyleWarning);
    }
}

TEST(VyrMessage, RawTextAndErrorText) {
    EXPECT_EQ(Reply({3, 0, 1, 0xF0}).RawText(), L"Message: '0x03 0000 0x01 0xf0 '");
    EXPECT_EQ(Reply({}).RawText(), L"Message: ''");
    // Sender 0x41 has no name among the error sources, so its number is shown; 0x01 is the source
    // and 0x11 the code. Unlike the report from Check(), this text has no line break at its end.
    EXPECT_EQ(CVyrErrorMessage(Reply({5, 0, 0x41, 0xF7, 0x01, 0x11})).ErrorText(),
              L"Reported from 'Module 0x41': Vyr Error Source is 'Master PIC', Type is 'no sampling frequency set'");
}

TEST(VyrMessage, PrefixErrorKind) {
    std::wstring text = L"CVyrCommandIo::CommandValues() failed on box 'B1'";
    // The string is changed in place: the kind and a colon go in front, a line break behind. An
    // empty text gets no colon.
    fenwick::PrefixErrorKind(text, fenwick::TimeOutKind);
    EXPECT_EQ(text, L"Time out: CVyrCommandIo::CommandValues() failed on box 'B1'\n");
    std::wstring empty;
    fenwick::PrefixErrorKind(empty, fenwick::FlushError);
    EXPECT_EQ(empty, L"Flush error\n");
}

// SetLength() takes a signed count and limits it to 0 to 64; without the lower limit, -3 would
// become a huge unsigned length.
TEST(VyrMessage, LengthIsKeptWithinTheReply) {
    CVyrMessage message;
    message.SetLength(1000);
    EXPECT_EQ(message.Length(), 64u);
    message.SetLength(-3);
    EXPECT_EQ(message.Length(), 0u);
}

}  // namespace
