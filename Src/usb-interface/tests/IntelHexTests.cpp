// The strict Intel HEX reader: a table of texts with what it must make of them, and every
// fixture of testdata/hex read by an independent Python reader (binascii) that must agree.

#include "LinkwellTestSupport.h"

#include "usb-interface/IntelHex.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Texts are fed to CIntelHex::read, and the records it keeps are taken from the call operator as a
// map from address to bytes. The table fixes which texts are accepted and where their records lie;
// a further test covers copying and reading again with the same object. The last test runs a
// Python script on each fixture and compares its printed lines with lines built here from our
// records.
struct HexCase {
    char const* name;
    char const* text;
    bool accepted;
    // Address and byte count of each record, in address order.
    std::vector<std::pair<uint32_t, size_t>> records;
};

void PrintTo(HexCase const& c, std::ostream* out) { *out << c.name; }

class IntelHexRows : public ::testing::TestWithParam<HexCase> {};

TEST_P(IntelHexRows, ReadsAsTheFormatSays) {
    HexCase const& c = GetParam();
    std::istringstream stream(c.text);
    CIntelHex hex;
    // A refused row is checked for the refusal only; what the reader then holds is left open.
    EXPECT_EQ(hex.read(stream), c.accepted);
    if (!c.accepted)
        return;
    std::vector<std::pair<uint32_t, size_t>> records;
    for (auto const& [address, bytes] : hex())
        records.emplace_back(address, bytes.size());
    EXPECT_EQ(records, c.records);
}

// All bytes of a line, checksum included, add up to 0 modulo 256: 01 + 41 + BE = 0x100. Most
// refused rows have a correct sum, so that only the named defect can refuse them. In the sign rows
// a lenient number parser would take +F as 15, and 01 + 0F + F0 is again 0x100. A segment of
// 0x1000 times 16 gives 0x10000, which with record address 4 makes 0x10004. Lower case is accepted
// in data but not in the end line.
INSTANTIATE_TEST_SUITE_P(
    IntelHex, IntelHexRows,
    ::testing::Values(
        HexCase{"LastLineWithoutLineFeed", ":0100000041BE\n:00000001FF", true, {{0, 1}}},
        HexCase{"NothingAfterTheEndIsRead", ":0100000041BE\n:00000001FF\n:zz\n", true, {{0, 1}}},
        HexCase{"LowerCaseEndFails", ":0100000041BE\n:00000001ff\n", false, {}},
        HexCase{"ZeroCountRecordHasNoBytes", ":00002000E0\n:00000001FF\n", true, {{0x20, 0}}},
        HexCase{"AdjacentRecordsStaySeparate",
                ":10000000000102030405060708090A0B0C0D0E0F78\n:10001000101112131415161718191A1B1C1D1E1F68\n"
                ":00000001FF\n",
                true,
                {{0, 16}, {16, 16}}},
        HexCase{"ExtendedSegmentTimes16", ":020000021000EC\n:0400040001020304EE\n:00000001FF\n", true, {{0x10004, 4}}},
        HexCase{"LowerCaseDigits", ":04001000aabbccddde\n:00000001FF\n", true, {{0x10, 4}}},
        HexCase{"CarriageReturnFails", ":0100000041BE\r\n:00000001FF\r\n", false, {}},
        HexCase{"EmptyLinesAreSkipped", "\n\n:0100000041BE\n\n:00000001FF\n", true, {{0, 1}}},
        HexCase{"NoColonFails", "0100000041BE\n:00000001FF\n", false, {}},
        HexCase{"WrongChecksumFails", ":0100000041BF\n:00000001FF\n", false, {}},
        HexCase{"CountDisagreesFails", ":0200000041BD\n:00000001FF\n", false, {}},
        HexCase{"RepeatedAddressFails", ":0100000041BE\n:0100000042BD\n:00000001FF\n", false, {}},
        HexCase{"LinearAddressFails", ":020000040001F9\n:00000001FF\n", false, {}},
        HexCase{"StartAddressFails", ":0400000500000000F7\n:00000001FF\n", false, {}},
        HexCase{"NoEndFails", ":0100000041BE\n", false, {}}, HexCase{"EmptyTextFails", "", false, {}},
        // Records shorter than their frame carry no type; a segment needs its two bytes.
        HexCase{"LineOfNoBytesFails", ":\n:00000001FF\n", false, {}},
        HexCase{"LineOfOneByteFails", ":00\n:00000001FF\n", false, {}},
        HexCase{"LineOfFourBytesFails", ":00000000\n:00000001FF\n", false, {}},
        HexCase{"SegmentOfOneByteFails", ":0100000200FD\n:00000001FF\n", false, {}},
        // Only hexadecimal digits make a pair: no blank, sign or single last digit.
        HexCase{"BlankInAPairFails", ":01000000 FF0\n:00000001FF\n", false, {}},
        HexCase{"PlusInAPairFails", ":01000000+FF0\n:00000001FF\n", false, {}},
        HexCase{"MinusInAPairFails", ":01000000-100\n:00000001FF\n", false, {}},
        HexCase{"SingleLastDigitFails", ":0100000041BE0\n:00000001FF\n", false, {}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(IntelHex, CopiesKeepTheirRecords) {
    std::istringstream stream(":0100000041BE\n:00000001FF\n");
    CIntelHex hex;
    ASSERT_TRUE(hex.read(stream));
    CIntelHex copy(hex);
    CIntelHex assigned;
    assigned = hex;
    std::istringstream other(":0100100042AD\n:00000001FF\n");
    // Reading again replaces the records: address 0 would sort before 0x10 if the old one had
    // stayed. The copies were taken earlier and must not follow the change.
    ASSERT_TRUE(hex.read(other));
    EXPECT_EQ(copy().begin()->first, 0u);
    EXPECT_EQ(assigned().begin()->second, std::vector<uint8_t>{0x41});
    EXPECT_EQ(hex().begin()->first, 0x10u);
}

TEST(IntelHex, AgreesWithAnIndependentReaderOnEveryFixture) {
    int accepted = 0;
    for (auto const& entry : std::filesystem::directory_iterator(linkwelltest::TestData() + "/hex")) {
        std::string const path = entry.path().string();
        std::vector<std::string> const lines = platform::testing::CommandOutputLines(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(linkwelltest::TestData() + "/hex_reference.py") + " " +
            platform::testing::ShellQuoted(path));
        // The first line is the script's verdict and is read below, so an empty output has to stop
        // the test here.
        ASSERT_FALSE(lines.empty()) << path;
        // Binary mode keeps carriage returns in the text, which the reader must refuse.
        std::ifstream file(path, std::ios::binary);
        CIntelHex hex;
        bool const read = hex.read(file);
        EXPECT_EQ(read, lines[0] == "accepted") << path;
        // Records are compared only when both readers accept; a disagreement has already been
        // recorded by the check above.
        if (!read || lines[0] != "accepted")
            continue;
        ++accepted;
        std::vector<std::string> ours{"accepted"};
        for (auto const& [address, bytes] : hex()) {
            std::string hexBytes;
            // Two digits and the closing zero that snprintf writes.
            char digits[3];
            for (uint8_t byte : bytes) {
                std::snprintf(digits, sizeof digits, "%02x", byte);
                hexBytes += digits;
            }
            // Address and count are decimal, the bytes lower-case hex. A record at 0x20 without
            // bytes gives 32 and 0 with a blank at the end, and the script's line has to match to
            // the character.
            ours.push_back(std::to_string(address) + " " + std::to_string(bytes.size()) + " " + hexBytes);
        }
        EXPECT_EQ(ours, lines) << path;
    }
    // Keeps the test from passing when the folder is empty or nearly all fixtures are refused.
    EXPECT_GE(accepted, 4);
}

}  // namespace
