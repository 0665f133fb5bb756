// The Intel HEX reader on any text: an accepted text's records, written out again as HEX, read
// back to the same records; no record holds more than 255 bytes.
#include "usb-interface/IntelHex.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Data records under extended segment addresses, as a writer of the format would.
std::string Write(CIntelHex::Records const& records) {
    std::string text;
    char digits[3];
    auto hex = [&](std::string& line, unsigned value) {
        std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
        line += digits;
    };
    for (auto const& [address, bytes] : records) {
        uint32_t const segment = address >> 4;
        uint32_t const offset = address & 0xF;
        std::string line = ":02000002";
        hex(line, segment >> 8);
        hex(line, segment);
        hex(line, (0x100 - ((2 + 2 + (segment >> 8) + segment) & 0xFF)));
        text += line;
        text += '\n';
        std::string record(1, ':');
        unsigned sum = static_cast<unsigned>(bytes.size()) + (offset >> 8) + offset;
        hex(record, static_cast<unsigned>(bytes.size()));
        hex(record, offset >> 8);
        hex(record, offset);
        hex(record, 0);
        for (uint8_t byte : bytes) {
            hex(record, byte);
            sum += byte;
        }
        hex(record, 0x100 - (sum & 0xFF));
        text += record;
        text += '\n';
    }
    text += ":00000001FF\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    std::istringstream input(std::string(reinterpret_cast<char const*>(data), size));
    CIntelHex hex;
    if (!hex.read(input))
        return 0;
    for (auto const& [address, bytes] : hex())
        FUZZ_CHECK(bytes.size() <= 255);
    // Segments reach at most 0xFFFF0 + 0xFFFF.
    FUZZ_CHECK(hex().empty() || hex().rbegin()->first <= 0xFFFF0u + 0xFFFFu);
    std::istringstream again(Write(hex()));
    CIntelHex copy;
    FUZZ_CHECK(copy.read(again));
    FUZZ_CHECK(copy() == hex());
    return 0;
}
